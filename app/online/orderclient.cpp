// The order client: its scrambled text commands and the multipart upload with the progress of the file's own bytes.
#include "app/online/orderclient.h"

#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"

#include <QIODevice>

namespace ClientStuff {

// Sends voucher, order and upload-file commands to the order service, and posts a file as a
// multipart form. The text commands share one helper that adds the script path and echo key and
// leaves the exchange to the base class. The upload keeps file size, form overhead and callback in
// fields while its post runs, so that raw transfer counts can be turned into progress of the file
// alone.
bool THTTPClient::sendCommand(const QString& Command, const QString& Params)
{
    return sendTextCommand(OnlineWire::OrderScriptPath, OnlineWire::OrderEchoKey, Command, Params);
}

bool THTTPClient::CheckGutschein(const QString& Params)
{
    return sendCommand(QLatin1String(OnlineWire::OrderCmdCheckGutschein), Params);
}

bool THTTPClient::DeleteGutschein(const QString& Params)
{
    return sendCommand(QLatin1String(OnlineWire::OrderCmdDeleteGutschein), Params);
}

bool THTTPClient::SendBestellung(const QString& Params)
{
    return sendCommand(QLatin1String(OnlineWire::OrderCmdBestellung), Params);
}

// Takes a bare file name and builds the parameter text from an empty one, while the voucher and
// order commands receive theirs ready-made.
bool THTTPClient::DeleteUploadFile(const QString& Filename)
{
    return sendCommand(QLatin1String(OnlineWire::OrderCmdDeleteUpload),
                       AddQueryParam(QString(), QLatin1String(OnlineWire::OrderParamFile), Filename));
}

bool THTTPClient::ZipUploadFile(const QString& Filename)
{
    return sendCommand(QLatin1String(OnlineWire::OrderCmdZipUpload),
                       AddQueryParam(QString(), QLatin1String(OnlineWire::OrderParamFile), Filename));
}

void THTTPClient::work(qint64 Count, qint64 Total)
{
    // The announced total holds the form's own bytes besides the file: those are left out of the progress.
    if (FOverhead < 0 && Total > 0)
        FOverhead = Total - FStreamSize;
    // With 10400 bytes announced for a 10000-byte file the overhead is 400: a count of 300 reports
    // nothing, 5400 reports 5000 and 10400 the full 10000.
    if (FOnWork && FOverhead >= 0 && Count - FOverhead > 0)
        FOnWork(wmWrite, std::min(Count - FOverhead, FStreamSize));
}

bool THTTPClient::Upload(QIODevice& Stream, const QString& Filename, const TWorkEvent& OnWork)
{
    if (!requireAddress())
        return false;
    Stream.seek(0);
    const QByteArray content = Stream.readAll();
    // These fields are set before the post because work() reads them during it; the overhead of -1
    // means not yet known, so each upload works out its own.
    FStreamSize = content.size();
    FOverhead = -1;
    FOnWork = OnWork;

    QString safeName = Filename;
    // The name goes inside a quoted header value: a quote would end it early, and a line break
    // would begin a new header line.
    safeName.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QList<THttpFormPart> form{
        {QByteArray(),
         QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(OnlineWire::UploadFieldName)).toUtf8(),
         QByteArray(OnlineWire::UploadFieldValue)},
        {QByteArray(OnlineWire::UploadFilePart),
         QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
             .arg(QLatin1String(OnlineWire::UploadFilePart), safeName)
             .toUtf8(),
         content}};

    const QString url = OnlineBaseUrl() + QLatin1String(OnlineWire::UploadScriptPath);
    const THttpResult result = FTransfer.Post(QUrl(url, QUrl::TolerantMode), form, OnlineWire::MaxAnswerBytes,
                                              [this](qint64 Count, qint64 Total) { work(Count, Total); });
    FOnWork = nullptr;
    if (!result.Ok()) {
        FLastError = result.Error;
        return false;
    }
    // For a 10000-byte file the answer "10000" passes, with or without a line break after it.
    return QString::fromLatin1(result.Body).trimmed() == QString::number(FStreamSize);
}

} // namespace ClientStuff
