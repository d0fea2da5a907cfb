// The print buffer: the clean document of a printout or its preview, made into pages by the print service.
#include "helpviewer/viewer/printbuffer.h"

#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/viewer/printpdf.h"
#include "helpviewer/viewer/printservice.h"

#include "platform/printchoices.h"
#include "platform/safesave.h"
#include "platform/systemprinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryFile>

namespace helpviewer {

namespace {

// "6 Seiten", "eine Seite".
QString pagesText(int count)
{
    return count == 1 ? QStringLiteral("eine Seite") : QStringLiteral("%1 Seiten").arg(count);
}

QString& serviceProgram()
{
    static QString program;
    return program;
}

} // namespace

TPrintBuffer::TPrintBuffer(QObject* owner) : QObject(owner) {}

TPrintBuffer::~TPrintBuffer()
{
    stopService();
}

void TPrintBuffer::SetServiceProgram(const QString& program)
{
    serviceProgram() = program;
}

qint64 TPrintBuffer::ServicePid() const
{
    return FService ? FService->processId() : 0;
}

void TPrintBuffer::startService()
{
    FReader = TPrintFrameReader{TPrintMessage::pmLoaded, TPrintMessage::pmPdf, TPrintMessage::pmResource};
    FService = new QProcess(this);
    // Its complaints reach the same place as the viewer's own.
    FService->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(FService, &QProcess::readyReadStandardOutput, this, &TPrintBuffer::readService);
    connect(FService, &QProcess::finished, this, &TPrintBuffer::serviceEnded);
    connect(FService, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash is followed by finished; a service that never started has nothing else to say.
        if (error == QProcess::FailedToStart)
            serviceEnded();
    });
    const QString& program = serviceProgram();
    FService->start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program,
                    {QString::fromLatin1(PrintServiceSwitch)});
}

void TPrintBuffer::stopService()
{
    QProcess* service = std::exchange(FService, nullptr);
    if (!service)
        return;
    service->disconnect(this);
    // Its engine may be broken, and nothing of it is needed: it is not asked to tidy up.
    service->kill();
    service->waitForFinished(5000);
    service->deleteLater();
}

void TPrintBuffer::serviceEnded()
{
    const bool working = Working();
    stopService();
    if (!working)
        return;
    endWork();
    emit lost();
}

void TPrintBuffer::send(TPrintMessage kind, quint32 id, QByteArrayView data)
{
    if (!FService)
        startService();
    // (A service that could not start at all is gone again.)
    if (FService)
        FService->write(PrintFrame(kind, id, data));
}

void TPrintBuffer::readService()
{
    const QPointer<QProcess> service = FService;
    FReader.Add(service->readAllStandardOutput());
    // A callback may end the service or start the next work: frames of a service that was ended are dropped.
    while (service && service == FService) {
        const std::optional<TPrintFrame> frame = FReader.Next();
        if (!frame)
            break;
        handle(*frame);
    }
    if (service && service == FService && FReader.Failed())
        serviceEnded();
}

void TPrintBuffer::handle(const TPrintFrame& frame)
{
    switch (frame.Kind) {
    case TPrintMessage::pmResource: {
        // Whatever work asked for it: the service waits for an answer.
        // (One larger than a message holds is not there.)
        const std::optional<QByteArray> bytes = HTMLStreamServer().ReadStream(QString::fromUtf8(frame.Data));
        const bool found = bytes && bytes->size() < MaxPrintFrameBytes(TPrintMessage::pmResourceData);
        send(TPrintMessage::pmResourceData, frame.Id, found ? QByteArray(1, 1) + *bytes : QByteArray(1, 0));
        break;
    }
    case TPrintMessage::pmLoaded:
        if (frame.Id == FJob && FLoaded)
            std::exchange(FLoaded, nullptr)(QString::fromUtf8(frame.Data));
        break;
    case TPrintMessage::pmPdf:
        if (frame.Id == FJob && FPages)
            std::exchange(FPages, nullptr)(frame.Data);
        break;
    default: break;
    }
}

void TPrintBuffer::endWork()
{
    ++FJob;
    FLoaded = nullptr;
    FPages = nullptr;
    FPrinting = false;
}

void TPrintBuffer::Cancel()
{
    if (!Working())
        return;
    endWork();
    // The engine would go on laying out or printing the document given up: a new service is free of it at once.
    stopService();
}

void TPrintBuffer::WriteToBuffer(const QString& head, const QString& body,
                                 std::function<void(const QString& title)> done)
{
    ++FJob;
    FLoaded = std::move(done);
    send(TPrintMessage::pmLoad, FJob,
         (QStringLiteral("<html><head>") + head + QStringLiteral("</head><body>") + body
          + QStringLiteral("</body></html>"))
             .toUtf8());
}

void TPrintBuffer::askPages(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> done)
{
    FPrinting = true;
    FPages = std::move(done);
    send(TPrintMessage::pmPages, ++FJob, PageLayoutData(layout));
}

bool TPrintBuffer::Print(QPrinter* printer)
{
    if (Working() || !FService)
        return false;
    FError.clear();
    // The whole document: its pages are counted before those asked for are taken.
    askPages(printer->pageLayout(), [this, printer](const QByteArray& pdf) { printedPdf(pdf, *printer); });
    return true;
}

void TPrintBuffer::printedPdf(const QByteArray& pdf, QPrinter& printer)
{
    const int count = PdfPageCount(pdf);
    const TChosenPages chosen = ChosenPages(printer, count);
    const QString nothing = QStringLiteral(" Es wurde nichts gedruckt.");
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    QByteArray ready;
    if (count <= 0)
        FError = QStringLiteral("Die Seiten konnten nicht erstellt werden.") + nothing;
    else if (chosen.OutsideDocument)
        FError = QStringLiteral("Das Dokument hat nur %1, die Seiten %2 gibt es darin nicht.")
                     .arg(pagesText(count), printer.pageRanges().toString())
                 + nothing;
    else if (chosen.Pages.isEmpty())
        FError = QStringLiteral("Unter den gewählten Seiten ist keine zu drucken.") + nothing;
    else if ((toFile || toQueue) && (ready = PdfForPrint(pdf, printer.docName(), chosen.Pages)).isEmpty())
        FError = QStringLiteral("Die gewählten Seiten konnten nicht zusammengestellt werden.") + nothing;

    const QString file = printer.outputFileName();
    if (!FError.isEmpty()) {
        // Nothing more to do.
    } else if (toFile) {
        if (SaveFileSafely(file, ready) != TSafeSaveResult::ssOk)
            FError = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(file);
    } else if (toQueue) {
        // The queue takes the document whole, as one job.
        QTemporaryFile job(QDir::tempPath() + QStringLiteral("/fwk-hilfe-XXXXXX.pdf"));
        QString error;
        if (!job.open() || job.write(ready) != ready.size() || !job.flush())
            FError = QStringLiteral("Die temporäre Druckdatei kann nicht angelegt werden.");
        else if (!PrintPdfFileOnQueue(printer, job.fileName(), printer.docName(), error))
            FError = error;
    } else if (!PaintPdfPages(pdf, chosen.Pages, printer)) {
        FError = QStringLiteral("Die Seiten konnten nicht gedruckt werden.");
    }
    FPrinting = false;
    emit printed(FError.isEmpty());
}

bool TPrintBuffer::RenderPages(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> done)
{
    if (Working() || !FService)
        return false;
    askPages(layout, [this, done = std::move(done)](const QByteArray& pdf) {
        FPrinting = false;
        done(pdf);
    });
    return true;
}

} // namespace helpviewer
