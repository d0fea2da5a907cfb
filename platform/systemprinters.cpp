// The print system over Qt and libcups: queue list, settings within what a queue offers, metrics, PDF jobs.
// libcups (and the thirty libraries it pulls in) is loaded on a pool thread at start or with the first job, so that
// the program does not wait for it before main().
#include "platform/systemprinters.h"

#include "platform/loadedlibrary.h"
#include "platform/pdfsharing.h"
#include "platform/printchoices.h"
#include "platform/printer.h"
#include "platform/safesave.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QThreadPool>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <map>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The libcups functions this file calls, resolved from the loaded library.
#define FWK_CUPS_FUNCTIONS(X)                                                                                          \
    X(cupsAddOption)                                                                                                   \
    X(cupsFreeOptions)                                                                                                 \
    X(cupsPrintFile2)                                                                                                  \
    X(cupsLastErrorString)

struct TCupsApi {
    FWK_CUPS_FUNCTIONS(FWK_API_MEMBER)
};

// Never destroyed: a preload may still be running when the program ends.
TLoadedLibrary<TCupsApi>& cupsLibrary()
{
    static auto* library =
        new TLoadedLibrary<TCupsApi>(QStringLiteral(FWK_LIBCUPS_SONAME), [](QLibrary& Library, TCupsApi& Api) {
            bool complete = true;
            FWK_CUPS_FUNCTIONS(FWK_API_RESOLVE)
            return complete;
        });
    return *library;
}

// A job's options for the queue, collected before the library is needed.
using TQueueOptions = std::vector<std::pair<QByteArray, QByteArray>>;

void addMedia(TQueueOptions& options, const QPageSize& media)
{
    if (media.id() != QPageSize::Custom) {
        options.emplace_back("media", media.key().toUtf8());
    } else {
        const QSizeF mm = media.size(QPageSize::Millimeter);
        options.emplace_back("media", QStringLiteral("Custom.%1x%2mm").arg(mm.width()).arg(mm.height()).toUtf8());
    }
}

// Hands the PDF file to the queue as one job; false with Error set (in German) when the queue, or the print
// system, refuses it.
bool printOnQueue(const QString& Queue, const QString& PdfFile, const QString& Title, const TQueueOptions& Options,
                  QString& Error)
{
    const auto refused = [&](const QString& reason) {
        Error = QStringLiteral("Der Drucker \"%1\" hat den Druckauftrag abgelehnt: %2").arg(Queue, reason);
        return false;
    };
    const TCupsApi* cups = cupsLibrary().Api();
    if (!cups)
        return refused(QStringLiteral("Das Drucksystem ist nicht erreichbar (%1).").arg(cupsLibrary().MissingText()));
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : Options)
        count = cups->cupsAddOption(name.constData(), value.constData(), count, &options);
    // An instance of a queue ("Name/Instanz") prints on its queue.
    const QByteArray queue = Queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const int id = cups->cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(PdfFile).constData(),
                                        Title.toUtf8().constData(), count, options);
    cups->cupsFreeOptions(count, options);
    return id > 0 || refused(QString::fromUtf8(cups->cupsLastErrorString()));
}

// The PDF printer draws at 600 dpi unless its settings ask for one of the others; its sheet has no unprintable
// border.
constexpr int PdfResolution = 600;
constexpr int PdfResolutions[] = {300, 600, 1200};

int pdfResolutionOf(const TDevMode& dm)
{
    return std::find(std::begin(PdfResolutions), std::end(PdfResolutions), dm.PrintQuality) != std::end(PdfResolutions)
               ? dm.PrintQuality
               : PdfResolution;
}
// Papers of a queue that have no code of their own are numbered from here on.
constexpr int FirstQueuePaperCode = PaperUserDefined + 1;
constexpr int MaxCopies = 999;

int tenthsOfMm(double mm)
{
    return RoundHalfEven(mm * 10);
}

// One paper with the page size behind it.
struct TPaper {
    TPrinterPaper Paper;
    QPageSize Size;
};

TPaper paperOf(const QPageSize& size, int code)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const int a = tenthsOfMm(mm.width());
    const int b = tenthsOfMm(mm.height());
    return TPaper{TPrinterPaper{code, size.name(), std::min(a, b), std::max(a, b)}, size};
}

// The papers of a queue with their codes: the platform's paper number where the size has one, else numbers of
// their own after the user-defined size, in the queue's order.
std::vector<TPaper> queuePapers(const QPrinterInfo& info)
{
    std::vector<TPaper> papers;
    int nextCode = FirstQueuePaperCode;
    for (const QPageSize& size : info.supportedPageSizes()) {
        const int id = size.windowsId();
        const bool taken =
            std::any_of(papers.begin(), papers.end(), [id](const TPaper& p) { return p.Paper.Code == id; });
        papers.push_back(paperOf(size, id > 0 && !taken ? id : nextCode++));
    }
    return papers;
}

// The papers of the PDF printer: the usual sheets and envelopes; any other size is taken as user-defined.
std::vector<TPaper> pdfPapers()
{
    std::vector<TPaper> papers;
    for (QPageSize::PageSizeId id :
         {QPageSize::A2, QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::Letter,
          QPageSize::Legal, QPageSize::DLE, QPageSize::C5E, QPageSize::EnvelopeC6}) {
        const QPageSize size(id);
        papers.push_back(paperOf(size, size.windowsId()));
    }
    return papers;
}

QPageSize userSize(int Width, int Length)
{
    return QPageSize(QSizeF(Width / 10.0, Length / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QPageSize pageSizeOf(const TDevMode& dm, const std::vector<TPaper>& papers)
{
    if (dm.PaperSize == PaperUserDefined && dm.PaperWidth > 0 && dm.PaperLength > 0)
        return userSize(dm.PaperWidth, dm.PaperLength);
    for (const TPaper& p : papers)
        if (p.Paper.Code == dm.PaperSize)
            return p.Size;
    const QPageSize known(QPageSize::id(dm.PaperSize));
    return known.isValid() ? known : QPageSize(QPageSize::A4);
}

QPageLayout::Orientation orientationOf(const TDevMode& dm)
{
    return dm.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int duplexValue(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto: return 2;
    case QPrinter::DuplexShortSide: return 3;
    case QPrinter::DuplexNone: break;
    }
    return 1;
}

QPrinter::DuplexMode duplexMode(int value)
{
    return value == 2 ? QPrinter::DuplexLongSide : value == 3 ? QPrinter::DuplexShortSide : QPrinter::DuplexNone;
}

// The sheet in device pixels for a page size and borders in points: sizes from the paper's millimetres, so that
// an A4 sheet is 210 × 297 mm to the layout whatever whole points the PDF page rounds to.
TDeviceCaps capsOf(const QPageSize& size, QPageLayout::Orientation orientation, const QMarginsF& points, int res)
{
    QSizeF mm = size.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        mm.transpose();
    TDeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = res;
    caps.PhysWidth = RoundHalfEven(mm.width() / 25.4 * res);
    caps.PhysHeight = RoundHalfEven(mm.height() / 25.4 * res);
    const auto px = [res](double pt) { return RoundHalfEven(pt / 72 * res); };
    caps.PhysOffsetX = px(points.left());
    caps.PhysOffsetY = px(points.top());
    caps.HorzRes = std::max(0, caps.PhysWidth - caps.PhysOffsetX - px(points.right()));
    caps.VertRes = std::max(0, caps.PhysHeight - caps.PhysOffsetY - px(points.bottom()));
    caps.HorzSize = RoundHalfEven(caps.HorzRes * 25.4 / res);
    caps.VertSize = RoundHalfEven(caps.VertRes * 25.4 / res);
    return caps;
}

QPageLayout fullPageLayout(const QPageSize& size, QPageLayout::Orientation orientation)
{
    QPageLayout layout(size, orientation, QMarginsF());
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// Pages a PDF writer takes before a print run goes on in a new one; see TPdfJob::NewPage.
int gPdfPiecePages = 10000;

// A job drawn into a PDF writer; what becomes of the PDF is the subclass's.
class TPdfJob : public TPrintJob {
public:
    QPaintDevice* Device() override { return FWriter.get(); }
    void NewPage(QPainter& Painter, const TDevMode& DevMode) override
    {
        ++FPageCount;
        // Qt's writer keeps a place for every object it wrote until it ends, some ten a page and more for a card
        // with blends: a long run goes on in a new writer every so many pages, and the pieces become one file when
        // the run ends.
        if (++FPiecePages > gPdfPiecePages) {
            endPainter(Painter);
            FWriter.reset();
            const bool flushed = FDrawn->flush();
            FPieces.push_back(std::move(FDrawn));
            if (!flushed || !openWriter(DevMode) || !Painter.begin(FWriter.get()))
                throw EPrinter(FError.isEmpty()
                                   ? QStringLiteral("Die temporäre Druckdatei kann nicht geschrieben werden.")
                                   : FError);
            FPiecePages = 1;
            return;
        }
        FWriter->setPageLayout(fullPageLayout(pageSizeOf(DevMode, FPapers), orientationOf(DevMode)));
        FWriter->newPage();
    }
    QString Error() const override { return FError; }

protected:
    // The writer on a file of its own; Error set when there is none.
    void start(const TDevMode& dm, const QString& title, std::vector<TPaper> papers)
    {
        FPapers = std::move(papers);
        FTitle = title;
        FPageCount = 1;
        FPiecePages = 1;
        openWriter(dm);
    }
    bool openWriter(const TDevMode& dm)
    {
        FDrawn = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/fwk-pdf-XXXXXX.pdf"));
        if (!FDrawn->open()) {
            FError = QStringLiteral("Die temporäre Druckdatei kann nicht angelegt werden.");
            return false;
        }
        FWriter = std::make_unique<QPdfWriter>(FDrawn.get());
        FWriter->setResolution(dm.PrintQuality > 0 ? dm.PrintQuality : PdfResolution);
        FWriter->setPageLayout(fullPageLayout(pageSizeOf(dm, FPapers), orientationOf(dm)));
        FWriter->setTitle(FTitle);
        FWriter->setCreator(QString());
        return true;
    }
    // Ends the writer and copies its file, or the pieces of the run in order, into Out with every repeated object
    // once: the gradients every card of a run draws alike are written for the first card only. False when that
    // failed.
    bool finishInto(QIODevice& out)
    {
        FWriter.reset();
        // A piece that could not start has no file.
        if (!FDrawn || !FDrawn->isOpen())
            return false;
        const bool flushed = FDrawn->flush();
#ifdef __GLIBC__
        // The writer's tables of a long run go back to the system before the copy builds its own. Only after a long
        // run or a large file: trimming after every card made the next job fault its memory back page by page.
        if (FPageCount >= TrimAfterPages || FDrawn->size() >= TrimAfterBytes)
            malloc_trim(0);
#endif
        if (!flushed)
            return false;
        if (FPieces.empty())
            return CopyPdfSharingRepeats(*FDrawn, out);
        std::vector<QIODevice*> pieces;
        for (const auto& piece : FPieces)
            pieces.push_back(piece.get());
        pieces.push_back(FDrawn.get());
        return CopyPdfPiecesSharingRepeats(pieces, out);
    }
    static void endPainter(QPainter& painter)
    {
        if (painter.isActive())
            painter.end();
    }

    static constexpr int TrimAfterPages = 100;
    static constexpr qint64 TrimAfterBytes = qint64(128) << 20;
    int FPageCount = 1;
    int FPiecePages = 1;
    std::vector<std::unique_ptr<QTemporaryFile>> FPieces; // the writers' files before the one drawn into now
    std::unique_ptr<QTemporaryFile> FDrawn;
    std::unique_ptr<QPdfWriter> FWriter;
    std::vector<TPaper> FPapers;
    QString FTitle;
    QString FError;
};

// The PDF printer's job: the file is replaced when the document (or the print run) is complete.
class TPdfFileJob : public TPdfJob {
public:
    TPdfFileJob(const QString& file, const TDevMode& dm, const QString& title, std::vector<TPaper> papers)
        : FFileName(file)
    {
        if (file.isEmpty()) {
            FError = QStringLiteral("Für den Drucker \"%1\" ist keine Ausgabedatei angegeben.")
                         .arg(TPrinter::PdfPrinterName());
            return;
        }
        if (!FFile.Open(file)) {
            FError = QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(file);
            return;
        }
        start(dm, title, std::move(papers));
    }
    bool CanContinue() const override { return true; }
    bool Finish(QPainter& Painter) override
    {
        endPainter(Painter);
        if (finishInto(*FFile.Device()) && FFile.Commit() == TSafeSaveResult::ssOk)
            return true;
        FError = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FFileName);
        return false;
    }
    void Discard(QPainter& Painter) override
    {
        endPainter(Painter);
        FWriter.reset();
        FFile.Discard();
    }

private:
    QString FFileName;
    TSafeSaveFile FFile;
};

// A queue's job: the PDF goes to a temporary file and, complete, to the queue as one job.
class TQueueJob : public TPdfJob {
public:
    TQueueJob(const QString& queue, const TDevMode& dm, const QString& title, std::vector<TPaper> papers)
        : FQueue(queue), FDevMode(dm), FTitle(title), FFile(QDir::tempPath() + QStringLiteral("/fwk-druck-XXXXXX.pdf"))
    {
        if (!FFile.open()) {
            FError = QStringLiteral("Die temporäre Druckdatei kann nicht angelegt werden.");
            return;
        }
        start(dm, title, std::move(papers));
        FMedia = pageSizeOf(dm, FPapers);
    }
    bool Finish(QPainter& Painter) override
    {
        endPainter(Painter);
        if (!finishInto(FFile) || !FFile.flush()) {
            FError = QStringLiteral("Die temporäre Druckdatei kann nicht geschrieben werden.");
            return false;
        }
        TQueueOptions options;
        addMedia(options, FMedia);
        if ((FDevMode.Fields & dmCopies) && FDevMode.Copies > 1) {
            options.emplace_back("copies", QByteArray::number(FDevMode.Copies));
            options.emplace_back("multiple-document-handling", (FDevMode.Fields & dmCollate) && FDevMode.Collate
                                                                   ? "separate-documents-collated-copies"
                                                                   : "separate-documents-uncollated-copies");
        }
        if (FDevMode.Fields & dmDuplex)
            options.emplace_back("sides", FDevMode.Duplex == 2   ? "two-sided-long-edge"
                                          : FDevMode.Duplex == 3 ? "two-sided-short-edge"
                                                                 : "one-sided");
        if (FDevMode.Fields & dmColor)
            options.emplace_back("print-color-mode", FDevMode.Color == 1 ? "monochrome" : "color");
        return printOnQueue(FQueue, FFile.fileName(), FTitle, options, FError);
    }
    void Discard(QPainter& Painter) override
    {
        endPainter(Painter);
        FWriter.reset();
        FFile.remove();
    }

private:
    QString FQueue;
    TDevMode FDevMode;
    QString FTitle;
    QTemporaryFile FFile;
    QPageSize FMedia;
};

class TSystemPrinters : public TPrinterBackend {
public:
    QStringList PrinterNames() override
    {
        QStringList names = QPrinterInfo::availablePrinterNames();
        names.removeAll(TPrinter::PdfPrinterName());
        names.append(TPrinter::PdfPrinterName());
        return names;
    }

    QString DefaultPrinterName() override
    {
        const QString name = QPrinterInfo::defaultPrinterName();
        return name.isEmpty() ? TPrinter::PdfPrinterName() : name;
    }

    bool DefaultDevMode(const QString& Printer, TDevMode& DevMode) override
    {
        TDevMode dm;
        if (isPdf(Printer)) {
            dm.Fields = dmOrientation | dmPaperSize | dmPaperLength | dmPaperWidth | dmPrintQuality | dmColor;
            dm.PrintQuality = PdfResolution;
        } else {
            TQueue* q = queue(Printer);
            if (!q)
                return false;
            dm.Fields = dmOrientation | dmPaperSize | dmPaperLength | dmPaperWidth | dmPrintQuality;
            if (q->Printer->supportsMultipleCopies())
                dm.Fields |= dmCopies | dmCollate;
            if (q->Info.supportedDuplexModes().size() > 1)
                dm.Fields |= dmDuplex;
            if (q->Info.supportedColorModes().size() > 1)
                dm.Fields |= dmColor;
            const QPageSize size = q->Info.defaultPageSize();
            const auto it = std::find_if(q->Papers.begin(), q->Papers.end(),
                                         [&size](const TPaper& p) { return p.Size.isEquivalentTo(size); });
            if (it != q->Papers.end())
                dm.PaperSize = it->Paper.Code;
            dm.PrintQuality = defaultResolution(*q);
            dm.Color = q->Info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
            dm.Duplex = duplexValue(q->Info.defaultDuplexMode());
        }
        ApplyDevMode(Printer, dm);
        DevMode = dm;
        return true;
    }

    void ApplyDevMode(const QString& Printer, TDevMode& dm) override
    {
        const bool pdf = isPdf(Printer);
        TQueue* q = pdf ? nullptr : queue(Printer);
        const std::vector<TPaper>& papers = pdf ? FPdfPapers : q ? q->Papers : FPdfPapers;
        dm.Orientation = dm.Orientation == 2 ? 2 : 1;
        dm.Scale = 100;
        dm.DefaultSource = PaperSourceAuto;
        dm.Copies = std::clamp(dm.Copies, 1, MaxCopies);
        dm.Collate = dm.Collate ? 1 : 0;

        // The paper: a listed one, a user-defined size where the queue takes one (a listed paper of exactly that
        // size in its place), else the queue's default.
        const bool customOk = pdf || (q && q->Info.supportsCustomPageSizes());
        const TPaper* listed = nullptr;
        if (dm.PaperSize == PaperUserDefined) {
            for (const TPaper& p : papers)
                if (p.Paper.Width == dm.PaperWidth && p.Paper.Length == dm.PaperLength)
                    listed = &p;
        } else {
            for (const TPaper& p : papers)
                if (p.Paper.Code == dm.PaperSize)
                    listed = &p;
        }
        if (!listed && !(dm.PaperSize == PaperUserDefined && customOk && dm.PaperWidth > 0 && dm.PaperLength > 0)) {
            const QPageSize fallback = q ? q->Info.defaultPageSize() : QPageSize(QPageSize::A4);
            for (const TPaper& p : papers)
                if (p.Size.isEquivalentTo(fallback))
                    listed = &p;
            if (!listed && !papers.empty())
                listed = &papers.front();
        }
        if (listed) {
            dm.PaperSize = listed->Paper.Code;
            dm.PaperWidth = listed->Paper.Width;
            dm.PaperLength = listed->Paper.Length;
        } else if (dm.PaperSize != PaperUserDefined) {
            // A queue that names no paper at all: A4.
            dm.PaperSize = 9;
            dm.PaperWidth = 2100;
            dm.PaperLength = 2970;
        }

        if (pdf) {
            dm.PrintQuality = pdfResolutionOf(dm);
            dm.Duplex = 1;
            dm.Color = dm.Color == 1 ? 1 : 2;
            return;
        }
        if (!q)
            return;
        const QList<int> resolutions = q->Info.supportedResolutions();
        if (dm.PrintQuality <= 0 || (!resolutions.isEmpty() && !resolutions.contains(dm.PrintQuality)))
            dm.PrintQuality = defaultResolution(*q);
        const QList<QPrinter::DuplexMode> duplex = q->Info.supportedDuplexModes();
        if (!duplex.contains(duplexMode(dm.Duplex)))
            dm.Duplex = 1;
        const QList<QPrinter::ColorMode> colours = q->Info.supportedColorModes();
        if (!colours.contains(dm.Color == 1 ? QPrinter::GrayScale : QPrinter::Color))
            dm.Color = q->Info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
    }

    std::vector<TPrinterPaper> Papers(const QString& Printer) override
    {
        std::vector<TPrinterPaper> result;
        const TQueue* q = isPdf(Printer) ? nullptr : queue(Printer);
        for (const TPaper& p : isPdf(Printer) ? FPdfPapers : q ? q->Papers : std::vector<TPaper>())
            result.push_back(p.Paper);
        return result;
    }

    int LandscapeRotation(const QString&) override
    {
        // Qt turns landscape pages itself, always the same way.
        return 90;
    }

    TDeviceCaps DeviceCaps(const QString& Printer, const TDevMode& dm) override
    {
        if (isPdf(Printer)) {
            TDeviceCaps caps = capsOf(pageSizeOf(dm, FPdfPapers), orientationOf(dm), QMarginsF(), pdfResolutionOf(dm));
            caps.Technology = 5;
            return caps;
        }
        TQueue* q = queue(Printer);
        if (!q)
            return TDeviceCaps();
        QPrinter& printer = *q->Printer;
        const int res = dm.PrintQuality > 0 ? dm.PrintQuality : defaultResolution(*q);
        printer.setResolution(res);
        printer.setPageOrientation(orientationOf(dm));
        printer.setPageSize(pageSizeOf(dm, q->Papers));
        const QPageLayout layout = printer.pageLayout();
        TDeviceCaps caps = capsOf(layout.pageSize(), layout.orientation(), layout.margins(QPageLayout::Point), res);
        caps.Technology = 2;
        const bool colour = q->Info.supportedColorModes().contains(QPrinter::Color);
        caps.BitsPerPixel = colour ? 24 : 1;
        caps.NumColors = colour ? -1 : 2;
        return caps;
    }

    std::unique_ptr<TPrintJob> StartJob(const QString& Printer, const TDevMode& dm, const QString& Title,
                                        const QString& OutputFile) override
    {
        if (isPdf(Printer))
            return std::make_unique<TPdfFileJob>(OutputFile, dm, Title, FPdfPapers);
        TQueue* q = queue(Printer);
        return std::make_unique<TQueueJob>(Printer, dm, Title, q ? q->Papers : std::vector<TPaper>());
    }

private:
    // What is known of one queue; its printer answers the metrics questions (never prints).
    struct TQueue {
        QPrinterInfo Info;
        std::unique_ptr<QPrinter> Printer;
        std::vector<TPaper> Papers;
    };

    static bool isPdf(const QString& name) { return name == TPrinter::PdfPrinterName(); }

    TQueue* queue(const QString& name)
    {
        auto it = FQueues.find(name);
        if (it == FQueues.end()) {
            const QPrinterInfo info = QPrinterInfo::printerInfo(name);
            std::unique_ptr<TQueue> q;
            if (!info.isNull()) {
                q = std::make_unique<TQueue>();
                q->Info = info;
                q->Printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
                q->Papers = queuePapers(info);
            }
            it = FQueues.emplace(name, std::move(q)).first;
        }
        return it->second.get();
    }

    static int defaultResolution(const TQueue& q)
    {
        const QList<int> offered = q.Info.supportedResolutions();
        if (offered.isEmpty() || offered.contains(PdfResolution))
            return PdfResolution;
        return *std::max_element(offered.begin(), offered.end());
    }

    std::map<QString, std::unique_ptr<TQueue>> FQueues;
    const std::vector<TPaper> FPdfPapers = pdfPapers();
};

} // namespace

bool PrintPdfFileOnQueue(const QPrinter& Printer, const QString& PdfFile, const QString& Title, QString& Error)
{
    TQueueOptions options;
    addMedia(options, Printer.pageLayout().pageSize());
    const int copies = std::clamp(Printer.copyCount(), 1, MaxCopies);
    if (copies > 1) {
        options.emplace_back("copies", QByteArray::number(copies));
        options.emplace_back("multiple-document-handling", Printer.collateCopies()
                                                               ? "separate-documents-collated-copies"
                                                               : "separate-documents-uncollated-copies");
    }
    switch (Printer.duplex()) {
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto: break;
    }
    options.emplace_back("print-color-mode", Printer.colorMode() == QPrinter::GrayScale ? "monochrome" : "color");
    // What else the dialog collected (pages per sheet, job and driver options); the pages and their order are the
    // file's own.
    for (const auto& [name, value] : DialogQueueOptions(Printer)) {
        const bool own =
            std::any_of(options.begin(), options.end(), [&name](const auto& o) { return name == o.first; });
        if (!own && name != "page-set" && name != "page-ranges" && name != "outputorder")
            options.emplace_back(name, value);
    }
    return printOnQueue(Printer.printerName(), PdfFile, Title, options, Error);
}

void PreloadPrintSystem()
{
    QThreadPool::globalInstance()->start([] { cupsLibrary().Api(); });
}

void SetPdfPiecePagesForTesting(int Pages)
{
    gPdfPiecePages = Pages > 0 ? Pages : 10000;
}

void SetCupsLibraryForTesting(const QString& FileName)
{
    cupsLibrary().SetFileName(FileName);
}

std::unique_ptr<TPrinterBackend> CreateSystemPrinterBackend()
{
    return std::make_unique<TSystemPrinters>();
}

void DevModeToQPrinter(const TDevMode& DevMode, QPrinter& Printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(Printer.printerName());
    const std::vector<TPaper> papers = info.isNull() ? pdfPapers() : queuePapers(info);
    Printer.setPageOrientation(orientationOf(DevMode));
    Printer.setPageSize(pageSizeOf(DevMode, papers));
    if (DevMode.PrintQuality > 0)
        Printer.setResolution(DevMode.PrintQuality);
    Printer.setColorMode(DevMode.Color == 1 ? QPrinter::GrayScale : QPrinter::Color);
    Printer.setDuplex(duplexMode(DevMode.Duplex));
    Printer.setCopyCount(DevMode.Copies);
    Printer.setCollateCopies(DevMode.Collate != 0);
}

void DevModeFromQPrinter(const QPrinter& Printer, TDevMode& dm)
{
    const QPageLayout layout = Printer.pageLayout();
    const TPaper paper = paperOf(layout.pageSize(), layout.pageSize().windowsId());
    dm.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    dm.PaperSize = paper.Paper.Code > 0 ? paper.Paper.Code : PaperUserDefined;
    dm.PaperWidth = paper.Paper.Width;
    dm.PaperLength = paper.Paper.Length;
    dm.PrintQuality = Printer.resolution();
    dm.Color = Printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    dm.Duplex = duplexValue(Printer.duplex());
    dm.Copies = Printer.copyCount();
    dm.Collate = Printer.collateCopies() ? 1 : 0;
}
