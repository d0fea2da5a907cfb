// The buffer browser: a hidden display that holds the clean document of a printout or its preview.
#include "helpviewer/viewer/printbuffer.h"

#include "helpviewer/htmledit/orvhtmledit.h"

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

// The number after Key in a PDF dictionary text ("/Size 15", "/Root 10 0 R"); -1 when missing.
qint64 pdfNumberAfter(const QByteArray& text, const QByteArray& key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return -1;
    qsizetype i = at + key.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    qsizetype end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    bool ok = false;
    const qint64 value = text.mid(i, end - i).toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

QByteArray PdfWithTitle(const QByteArray& pdf, const QString& title)
{
    // The engine's PDF names no title: an incremental update replaces its information dictionary by one with
    // the title. A file of another form than expected (cross-reference streams, no information) stays as it is.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (title.isEmpty() || startxref < 0 || trailerAt < 0 || trailerAt > startxref)
        return pdf;
    const QByteArray trailer = pdf.mid(trailerAt, startxref - trailerAt);
    const qint64 xrefOffset = pdfNumberAfter(pdf.mid(startxref, 32), "startxref");
    const qint64 size = pdfNumberAfter(trailer, "/Size");
    const qint64 info = pdfNumberAfter(trailer, "/Info");
    const qsizetype rootAt = trailer.indexOf("/Root");
    const qsizetype rootEnd = rootAt < 0 ? -1 : trailer.indexOf('R', rootAt + 5);
    if (xrefOffset <= 0 || xrefOffset >= pdf.size() || size <= 0 || info <= 0 || info >= size || rootEnd < 0
        || !pdf.mid(xrefOffset, 4).startsWith("xref"))
        return pdf;
    // The information object's place, from the first cross-reference section (it must hold the object).
    const qsizetype tableAt = pdf.indexOf('\n', xrefOffset) + 1;
    const qsizetype firstEnd = pdf.indexOf('\n', tableAt);
    const QList<QByteArray> range = pdf.mid(tableAt, firstEnd - tableAt).trimmed().split(' ');
    if (tableAt <= 0 || firstEnd < 0 || range.size() != 2)
        return pdf;
    const qint64 first = range[0].toLongLong(), count = range[1].toLongLong();
    if (info < first || info >= first + count)
        return pdf;
    const qsizetype entryAt = firstEnd + 1 + qsizetype(info - first) * 20;
    bool ok = false;
    const qint64 objectAt = pdf.mid(entryAt, 10).toLongLong(&ok);
    if (!ok || objectAt <= 0 || objectAt >= xrefOffset)
        return pdf;
    const qsizetype open = pdf.indexOf("<<", objectAt);
    const qsizetype close = pdf.indexOf(">>", open);
    const qsizetype objectEnd = pdf.indexOf("endobj", objectAt);
    if (open < 0 || close < 0 || objectEnd < 0 || close > objectEnd)
        return pdf;
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : title) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qint64 newObjectAt = pdf.size() + update.size();
    update += QByteArray::number(info) + " 0 obj\n" + pdf.mid(open, close - open) + "\n/Title <"
              + utf16.toHex().toUpper() + ">>>\nendobj\n";
    const qint64 newXrefAt = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(info) + " 1\n" + QByteArray::number(newObjectAt).rightJustified(10, '0')
              + " 00000 n \n";
    update += "trailer\n<</Size " + QByteArray::number(size) + "\n" + trailer.mid(rootAt, rootEnd + 1 - rootAt)
              + "\n/Info " + QByteArray::number(info) + " 0 R\n/Prev " + QByteArray::number(xrefOffset)
              + ">>\nstartxref\n" + QByteArray::number(newXrefAt) + "\n%%EOF\n";
    return pdf + update;
}

TPrintBuffer::TPrintBuffer(QWidget* owner) : QObject(owner), FBuffer(new TOrvHTMLEdit(owner))
{
    FBuffer->setObjectName(QStringLiteral("WBBuffer"));
    FBuffer->setAttribute(Qt::WA_DontShowOnScreen);
    FBuffer->hide();
    // The help file's scripts stay off; the agent runs in its own world all the same.
    FBuffer->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    FBuffer->OnBeforeNavigate = [](const QString&, bool& cancel) { cancel = true; };
    connect(FBuffer, &TOrvHTMLEdit::sourceSet, this, [this] {
        FBuffer->RunAgent(QStringLiteral("ttxAgent.prepareBuffer()"), [this](const QVariant& result) {
            if (auto done = std::exchange(FLoaded, nullptr))
                done(result.toMap().value(QStringLiteral("title")).toString());
        });
    });
    connect(FBuffer, &QWebEngineView::printFinished, this, [this](bool ok) {
        FPrinting = false;
        emit printed(ok);
    });
}

void TPrintBuffer::WriteToBuffer(const QString& head, const QString& body,
                                 std::function<void(const QString& title)> done)
{
    FLoaded = std::move(done);
    FBuffer->SetSource(QStringLiteral("<html><head>") + head + QStringLiteral("</head><body>") + body
                       + QStringLiteral("</body></html>"));
}

bool TPrintBuffer::Print(QPrinter* printer)
{
    if (FPrinting || FBuffer->Busy())
        return false;
    FPrinting = true;
    const QString file = printer->outputFileName();
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat && !file.isEmpty();
    const bool toQueue = printer->outputFormat() == QPrinter::NativeFormat && !printer->printerName().isEmpty();
    if (!toFile && !toQueue) {
        FBuffer->print(printer);
        return true;
    }
    QPointer<TPrintBuffer> self(this);
    FBuffer->page()->printToPdf(
        [self, file, toFile, printer, title = printer->docName()](const QByteArray& pdf) {
            if (!self)
                return;
            bool ok = !pdf.isEmpty();
            if (ok && toFile) {
                ok = SaveFileSafely(file, PdfWithTitle(pdf, title)) == TSafeSaveResult::ssOk;
            } else if (ok) {
                // The queue takes the document whole, as one job.
                QTemporaryFile job(QDir::tempPath() + QStringLiteral("/fwk-hilfe-XXXXXX.pdf"));
                QString error;
                ok = job.open() && job.write(PdfWithTitle(pdf, title)) > 0 && job.flush()
                     && PrintPdfFileOnQueue(*printer, job.fileName(), title, error);
            }
            self->FPrinting = false;
            emit self->printed(ok);
        },
        printer->pageLayout(), printer->pageRanges());
    return true;
}

bool TPrintBuffer::RenderPages(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> done)
{
    if (FPrinting || FBuffer->Busy())
        return false;
    FPrinting = true;
    QPointer<TPrintBuffer> self(this);
    FBuffer->page()->printToPdf(
        [self, done = std::move(done)](const QByteArray& pdf) {
            if (!self)
                return;
            self->FPrinting = false;
            done(pdf);
        },
        layout);
    return true;
}

} // namespace helpviewer
