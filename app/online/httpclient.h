// The web-service client: scrambled commands, listings and downloads of templates, gallery files and textures.
#pragma once

#include "app/online/httptransfer.h"

#include <QDateTime>
#include <QStringList>

class QBuffer;

// The query helpers of the service.
QString BuildCommandQuery(const QString& Command, const QString& Params);
QString AddQueryParam(const QString& Query, const QString& Name, const QString& Value);
// "%" and the start index, then every ANSI byte XORed with the table as "%XX"; StartIndex < 0 picks one at random.
QString ScrambleQuery(const QString& Query, int StartIndex = -1);
// The reverse of ScrambleQuery; unreadable pairs count as 0.
QString DescrambleAnswer(const QString& Text);
// A stream answer in place: its first byte is the start index, every later byte is XORed with the table.
void DescrambleStream(QByteArray& Stream);
// The opposite direction of the same tables, for the service side (tests, benchmarks).
QByteArray ScrambleStream(const QByteArray& Plain, int StartIndex);
// YYYY-MM-DD hh:mm:ss read by positions; an impossible date or time gives an invalid (zero) value.
QDateTime ParseServerDateTime(const QString& Text);
// Blanks as "%20", umlauts as "A:" and so on, and "#", "?", "&", "+", "%" percent-encoded.
QString EncodeServerFileName(const QString& Text);
QString RestoreUmlauts(const QString& Text);

// What both clients of the service share: the synchronous transfer, the lines of the last text answer and the
// scrambled command with its echo test.
class TServiceClient {
public:
    bool AnswerAsBoolean(const QString& Name) const;
    QDateTime AnswerAsDateTime(const QString& Name) const;
    // 0 when the value is no integer.
    int AnswerAsInteger(const QString& Name) const;
    // Empty when Name is missing.
    QString AnswerAsString(const QString& Name) const;
    const QStringList& Answer() const { return FAnswer; }
    const QString& LastError() const { return FLastError; }

protected:
    // GET of the script with the scrambled query; nothing without a service address.
    THttpResult commandRequest(const char* ScriptPath, const QString& Command, const QString& Params,
                               const THttpProgress& Progress = {});
    // A text command: the answer's lines replace the last ones; True when the value under EchoKey is Command.
    bool sendTextCommand(const char* ScriptPath, const char* EchoKey, const QString& Command, const QString& Params,
                         const THttpProgress& Progress = {});
    // The reason when no address is set.
    bool requireAddress();

    THttpTransfer FTransfer;
    QStringList FAnswer;
    QString FLastError;
};

// Synchronous; one client per thread (HTTPClient()). Downloads answer False for anything but status 200 with more
// than 10 bytes; LastError tells why.
class THTTPClient : public TServiceClient {
public:
    THTTPClient() = default;

    bool CheckConnection();
    bool DownloadFile(const QString& Filename, QBuffer& Stream, qint64 Cap = OnlineWireAnswerCap);
    bool DownloadTextFile(const QString& Filename, QString& Text);
    bool DownloadTexturInfo(const QString& Filename, QString& Text);
    // A texture package: at most 256 MiB.
    bool DownloadTextur(const QString& Filename, QBuffer& Stream);
    // True when the last download failed only because the answer had 10 bytes or fewer.
    bool EmptyAnswer() const { return FEmptyAnswer; }
    // A template's layout: at most 64 MiB and beginning with the layout file's magic.
    bool DownloadVorlage(const QString& Filename, QBuffer& Stream);
    // The same path as DownloadVorlage for a template's preview (at most 4 MiB).
    bool DownloadVorlagenBild(const QString& Filename, QBuffer& Stream);
    bool GetDirEntries(const QString& DirName, QBuffer& Stream);
    bool GetTextFiles(const QString& DirName, QStringList& Filenames);
    // Downloads and inflates (at most MaxInflated bytes).
    bool ReadCompressed(const QString& ServerFile, QBuffer& Stream, qint64 Cap, qint64 MaxInflated);

    bool SendCommand(const QString& Command, const QString& Params);
    bool SendCommandStream(const QString& Command, const QString& Params, QBuffer& Stream);

    // The full address of a file below the service address (already encoded).
    static QString ServerFileUrl(const char* Base, const QString& Filename);

    static constexpr qint64 OnlineWireAnswerCap = 16ll << 20;

private:
    bool download(const QString& Url, QBuffer& Stream, qint64 Cap);
    void progress(qint64 Count, qint64 Total);

    qint64 FCountMax = 0;
    bool FEmptyAnswer = false;
};

// The client of the calling thread, made at its first use.
THTTPClient& HTTPClient();
