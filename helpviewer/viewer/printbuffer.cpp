// The buffer browser: a hidden display that holds the clean document of a printout or its preview.
#include "helpviewer/viewer/printbuffer.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/viewer/printpdf.h"

#include "platform/printchoices.h"
#include "platform/safesave.h"
#include "platform/systemprinters.h"

#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryFile>
#include <QVariantMap>
#include <QWebEngineSettings>

namespace helpviewer {

namespace {

// "6 Seiten", "eine Seite".
QString pagesText(int count)
{
    return count == 1 ? QStringLiteral("eine Seite") : QStringLiteral("%1 Seiten").arg(count);
}

} // namespace

TPrintBuffer::TPrintBuffer(QWidget* owner) : QObject(owner), FOwner(owner)
{
    makeBuffer();
}

void TPrintBuffer::makeBuffer()
{
    FBuffer = new TOrvHTMLEdit(FOwner);
    FBuffer->setObjectName(QStringLiteral("WBBuffer"));
    FBuffer->setAttribute(Qt::WA_DontShowOnScreen);
    FBuffer->hide();
    // The help file's scripts stay off; the agent runs in its own world all the same.
    FBuffer->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    FBuffer->OnBeforeNavigate = [](const QString&, bool& cancel) { cancel = true; };
    connect(FBuffer, &TOrvHTMLEdit::sourceSet, this, [this] {
        const int job = FJob;
        FBuffer->RunAgent(QStringLiteral("ttxAgent.prepareBuffer()"), [this, job](const QVariant& result) {
            if (job != FJob)
                return;
            if (auto done = std::exchange(FLoaded, nullptr))
                done(result.toMap().value(QStringLiteral("title")).toString());
        });
    });
    connect(FBuffer, &QWebEngineView::printFinished, this, [this](bool ok) {
        if (!FPrinting)
            return;
        FPrinting = false;
        FError = ok ? QString() : QStringLiteral("Die Seiten konnten nicht gedruckt werden.");
        emit printed(ok);
    });
    // A process that is gone answers nothing: its work ends here, or nothing would ever end it. The page takes the
    // next document in a new process (it stays: the engine does not survive losing a page whose process died while
    // it printed).
    connect(FBuffer, &TOrvHTMLEdit::renderProcessLost, this, [this] {
        if (!Working())
            return;
        endWork();
        emit lost();
    });
}

void TPrintBuffer::endWork()
{
    ++FJob;
    FLoaded = nullptr;
    FPrinting = false;
}

void TPrintBuffer::Cancel()
{
    if (!Working())
        return;
    endWork();
    // The engine still lays out or prints the document given up: a new page is free of it at once.
    TOrvHTMLEdit* old = FBuffer;
    old->disconnect(this);
    old->OnBeforeNavigate = nullptr;
    old->deleteLater();
    makeBuffer();
}

void TPrintBuffer::WriteToBuffer(const QString& head, const QString& body,
                                 std::function<void(const QString& title)> done)
{
    ++FJob;
    FLoaded = std::move(done);
    FBuffer->SetSource(QStringLiteral("<html><head>") + head + QStringLiteral("</head><body>") + body
                       + QStringLiteral("</body></html>"));
}

bool TPrintBuffer::Print(QPrinter* printer)
{
    if (FPrinting || FBuffer->Busy())
        return false;
    FPrinting = true;
    FError.clear();
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
    const bool toQueue = printer->outputFormat() == QPrinter::NativeFormat && !printer->printerName().isEmpty();
    if (!toFile && !toQueue) {
        FBuffer->print(printer);
        return true;
    }
    const int job = ++FJob;
    QPointer<TPrintBuffer> self(this);
    // The whole document: its pages are counted before those asked for are taken.
    FBuffer->page()->printToPdf(
        [self, job, printer](const QByteArray& pdf) {
            if (!self || self->FJob != job)
                return;
            self->printedPdf(pdf, *printer);
        },
        printer->pageLayout());
    return true;
}

void TPrintBuffer::printedPdf(const QByteArray& pdf, const QPrinter& printer)
{
    const int count = PdfPageCount(pdf);
    const TChosenPages chosen = ChosenPages(printer, count);
    const QString nothing = QStringLiteral(" Es wurde nichts gedruckt.");
    QByteArray ready;
    if (count <= 0)
        FError = QStringLiteral("Die Seiten konnten nicht erstellt werden.") + nothing;
    else if (chosen.OutsideDocument)
        FError = QStringLiteral("Das Dokument hat nur %1, die Seiten %2 gibt es darin nicht.")
                     .arg(pagesText(count), printer.pageRanges().toString())
                 + nothing;
    else if (chosen.Pages.isEmpty())
        FError = QStringLiteral("Unter den gewählten Seiten ist keine zu drucken.") + nothing;
    else if ((ready = PdfForPrint(pdf, printer.docName(), chosen.Pages)).isEmpty())
        FError = QStringLiteral("Die gewählten Seiten konnten nicht zusammengestellt werden.") + nothing;

    const QString file = printer.outputFileName();
    if (!FError.isEmpty()) {
        // Nothing more to do.
    } else if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (SaveFileSafely(file, ready) != TSafeSaveResult::ssOk)
            FError = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(file);
    } else {
        // The queue takes the document whole, as one job.
        QTemporaryFile job(QDir::tempPath() + QStringLiteral("/fwk-hilfe-XXXXXX.pdf"));
        QString error;
        if (!job.open() || job.write(ready) != ready.size() || !job.flush())
            FError = QStringLiteral("Die temporäre Druckdatei kann nicht angelegt werden.");
        else if (!PrintPdfFileOnQueue(printer, job.fileName(), printer.docName(), error))
            FError = error;
    }
    FPrinting = false;
    emit printed(FError.isEmpty());
}

bool TPrintBuffer::RenderPages(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> done)
{
    if (FPrinting || FBuffer->Busy())
        return false;
    FPrinting = true;
    const int job = ++FJob;
    QPointer<TPrintBuffer> self(this);
    FBuffer->page()->printToPdf(
        [self, job, done = std::move(done)](const QByteArray& pdf) {
            if (!self || self->FJob != job)
                return;
            self->FPrinting = false;
            done(pdf);
        },
        layout);
    return true;
}

} // namespace helpviewer
