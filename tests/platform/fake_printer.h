// A print system for tests: queues of any resolution, sheet, borders, papers and landscape rotation; it keeps
// every finished job with its title, settings and pages as pictures.
#pragma once

#include "platform/printer.h"
#include "platform/printerbackend.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace fakeprinter {

// Stands in for a real print system behind TPrinter: queues are plain data, and the backend
// answers the printer's questions from them. StartJob opens a job that paints on images; Finish
// moves its record into the backend's Jobs, while Discard only raises a counter. MakePrinter gives
// the backend to the printer and keeps a plain pointer, through which a test reads the results.
// TProgramPrinter goes one step further and installs such a printer for the whole program. Paper
// sizes are in tenths of a millimetre, borders and page sizes in device pixels.
inline TPrinterPaper Paper(int code, const char* name, int width, int length)
{
    return TPrinterPaper{code, QString::fromUtf8(name), width, length};
}

// One queue. Borders are the portrait sheet's, in device pixels.
struct TFakeQueue {
    QString Name;
    // When false, DefaultDevMode fails just as it does for an unknown queue.
    bool HasDevMode = true;
    int DpiX = 600;
    int DpiY = 600;
    std::vector<TPrinterPaper> Papers = {Paper(11, "A5", 1480, 2100), Paper(9, "A4", 2100, 2970),
                                         Paper(8, "A3", 2970, 4200)};
    // Has to be the code of one of Papers; otherwise ApplyDevMode finds no substitute for an
    // unknown paper and leaves its measures as they came.
    int DefaultPaper = 9;
    // When false, a user-defined size that matches none of the papers is replaced by the default
    // paper.
    bool CustomSizes = true;
    int BorderLeft = 0;
    int BorderTop = 0;
    int BorderRight = 0;
    int BorderBottom = 0;
    // DeviceCaps tells only 270 apart; any other value turns the borders as 90 does.
    int Rotation = 90;
    bool Copies = true;
    bool Duplex = false;
    int Technology = 2;
    // One bit reports two colours, more bits report -1.
    int BitsPerPixel = 24;
    // Refuses to start documents.
    bool Broken = false;
};

struct TFakeJob {
    QString Printer;
    QString Title;
    // The settings given at the start of the job; those passed with later pages are not recorded.
    TDevMode DevMode;
    std::vector<QImage> Pages;
};

// Declared ahead because the job refers to its backend. Finish and Discard use the backend's
// members and are therefore defined after that class.
class TFakePrinterBackend;

// The pages of a job as pictures of the sheet at the queue's resolution.
class TFakePrintJob : public TPrintJob {
public:
    TFakePrintJob(TFakePrinterBackend& owner, TFakeJob job, QSize sheet, int dpiX, int dpiY, bool broken)
        : FOwner(owner), FJob(std::move(job)), FDpiX(dpiX), FDpiY(dpiY), FBroken(broken)
    {
        // The first sheet exists from the start, so Device has a page to return before NewPage is
        // called.
        addPage(sheet);
    }
    // Points into the page list, so it holds only until the next page is added. A broken queue
    // gives null, and there is nothing to paint on.
    QPaintDevice* Device() override { return FBroken ? nullptr : &FJob.Pages.back(); }
    void NewPage(QPainter& Painter, const TDevMode&) override
    {
        // The painter must let go first: adding a page may move the images in memory. Beginning
        // anew also resets pen, font and transformation. The new sheet copies the size of the last
        // one, whatever the settings say.
        Painter.end();
        addPage(FJob.Pages.back().size());
        Painter.begin(Device());
    }
    bool Finish(QPainter& Painter) override;
    void Discard(QPainter& Painter) override;
    bool CanContinue() const override { return false; }

private:
    void addPage(QSize size)
    {
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        // Gives the image the queue's resolution, so fonts in points come out at the right size;
        // 600 dpi is 23622 dots per metre.
        page.setDotsPerMeterX(int(std::lround(FDpiX / 0.0254)));
        page.setDotsPerMeterY(int(std::lround(FDpiY / 0.0254)));
        FJob.Pages.push_back(std::move(page));
    }

    // Only a reference: the backend must outlive its jobs.
    TFakePrinterBackend& FOwner;
    TFakeJob FJob;
    int FDpiX;
    int FDpiY;
    bool FBroken;
};

class TFakePrinterBackend : public TPrinterBackend {
public:
    std::vector<TFakeQueue> Queues;
    QString Default;
    std::vector<TFakeJob> Jobs;
    int Discarded = 0;

    // The pointer leads into Queues and is void once that list changes. Of equal names the first
    // wins; null means unknown.
    const TFakeQueue* find(const QString& name) const
    {
        for (const TFakeQueue& q : Queues)
            if (q.Name == name)
                return &q;
        return nullptr;
    }

    QStringList PrinterNames() override
    {
        QStringList names;
        for (const TFakeQueue& q : Queues)
            names.append(q.Name);
        return names;
    }
    QString DefaultPrinterName() override { return Default; }
    bool DefaultDevMode(const QString& name, TDevMode& dm) override
    {
        const TFakeQueue* q = find(name);
        if (!q || !q->HasDevMode)
            return false;
        dm = TDevMode();
        dm.Fields = dmOrientation | dmPaperSize | dmPaperLength | dmPaperWidth | dmPrintQuality | dmColor;
        if (q->Copies)
            dm.Fields |= dmCopies | dmCollate;
        if (q->Duplex)
            dm.Fields |= dmDuplex;
        dm.PaperSize = q->DefaultPaper;
        dm.PrintQuality = q->DpiX;
        // Comes after the paper code is set, since it looks up width and length by that code.
        ApplyDevMode(name, dm);
        return true;
    }
    void ApplyDevMode(const QString& name, TDevMode& dm) override
    {
        const TFakeQueue* q = find(name);
        if (!q)
            return;
        // Anything but 2, landscape, counts as portrait.
        dm.Orientation = dm.Orientation == 2 ? 2 : 1;
        const TPrinterPaper* paper = nullptr;
        // A user-defined size with the exact measures of a listed paper becomes that paper: 2100
        // by 2970 turns into code 9.
        for (const TPrinterPaper& p : q->Papers)
            if (p.Code == dm.PaperSize
                || (dm.PaperSize == PaperUserDefined && p.Width == dm.PaperWidth && p.Length == dm.PaperLength))
                paper = &p;
        // Other sizes survive only if the queue allows them and both measures are positive; the
        // rest falls back to the default paper.
        const bool custom =
            dm.PaperSize == PaperUserDefined && q->CustomSizes && dm.PaperWidth > 0 && dm.PaperLength > 0;
        if (!paper && !custom)
            for (const TPrinterPaper& p : q->Papers)
                if (p.Code == q->DefaultPaper)
                    paper = &p;
        if (paper) {
            dm.PaperSize = paper->Code;
            dm.PaperWidth = paper->Width;
            dm.PaperLength = paper->Length;
        }
        if (!q->Duplex)
            dm.Duplex = 1;
        dm.PrintQuality = q->DpiX;
    }
    std::vector<TPrinterPaper> Papers(const QString& name) override
    {
        const TFakeQueue* q = find(name);
        return q ? q->Papers : std::vector<TPrinterPaper>();
    }
    int LandscapeRotation(const QString& name) override
    {
        const TFakeQueue* q = find(name);
        return q ? q->Rotation : 0;
    }
    TDeviceCaps DeviceCaps(const QString& name, const TDevMode& dm) override
    {
        const TFakeQueue* q = find(name);
        TDeviceCaps caps;
        if (!q)
            return caps;
        caps.Technology = q->Technology;
        caps.LogPixelsX = q->DpiX;
        caps.LogPixelsY = q->DpiY;
        caps.BitsPerPixel = q->BitsPerPixel;
        caps.NumColors = q->BitsPerPixel > 1 ? -1 : 2;
        // A4 at 600 dpi gives 2100 / 254 · 600 = 4961 by 7016 pixels.
        const auto px = [](int tenths, int dpi) { return int(std::nearbyint(tenths / 254.0 * dpi)); };
        int width = px(dm.PaperWidth, q->DpiX);
        int height = px(dm.PaperLength, q->DpiY);
        int left = q->BorderLeft, top = q->BorderTop, right = q->BorderRight, bottom = q->BorderBottom;
        // Landscape swaps the sides of the paper but not the resolutions, which belong to the
        // device's axes.
        if (dm.Orientation == 2) {
            width = px(dm.PaperLength, q->DpiX);
            height = px(dm.PaperWidth, q->DpiY);
            // Turned by 90° the portrait's top edge lies left, by 270° right.
            const int l = left, t = top, r = right, b = bottom;
            // The copies are needed because the assignments overwrite each other's sources.
            // Portrait borders 1, 2, 3, 4 (left, top, right, bottom) become 4, 1, 2, 3 at 270° and
            // 2, 3, 4, 1 otherwise.
            if (q->Rotation == 270) {
                left = b, top = l, right = t, bottom = r;
            } else {
                left = t, top = r, right = b, bottom = l;
            }
        }
        caps.PhysWidth = width;
        caps.PhysHeight = height;
        caps.PhysOffsetX = left;
        caps.PhysOffsetY = top;
        // The printable area is the sheet without its borders; the sizes below give it in
        // millimetres, so 2000 pixels at 254 dpi are 200.
        caps.HorzRes = width - left - right;
        caps.VertRes = height - top - bottom;
        caps.HorzSize = int(std::nearbyint(caps.HorzRes * 25.4 / q->DpiX));
        caps.VertSize = int(std::nearbyint(caps.VertRes * 25.4 / q->DpiY));
        return caps;
    }
    std::unique_ptr<TPrintJob> StartJob(const QString& name, const TDevMode& dm, const QString& title,
                                        const QString&) override
    {
        const TFakeQueue* q = find(name);
        const TDeviceCaps caps = DeviceCaps(name, dm);
        // An unknown queue still gets a job, at 300 dpi. The sheet is at least one pixel each way,
        // because an empty image cannot be painted on.
        return std::make_unique<TFakePrintJob>(*this, TFakeJob{name, title, dm, {}},
                                               QSize(std::max(1, caps.PhysWidth), std::max(1, caps.PhysHeight)),
                                               q ? q->DpiX : 300, q ? q->DpiY : 300, q && q->Broken);
    }
};

inline bool TFakePrintJob::Finish(QPainter& Painter)
{
    // Painting has to end before the pages move to the backend. The job's own record is spent
    // afterwards.
    Painter.end();
    FOwner.Jobs.push_back(std::move(FJob));
    return true;
}

inline void TFakePrintJob::Discard(QPainter& Painter)
{
    // The painter may never have started, as with a broken queue that offers no device.
    if (Painter.isActive())
        Painter.end();
    ++FOwner.Discarded;
}

// A printer over fake queues; Backend stays reachable for the test while the printer owns it.
struct TFakePrinter {
    // Not owned: valid only as long as Printer lives.
    TFakePrinterBackend* Backend = nullptr;
    std::unique_ptr<TPrinter> Printer;
};

inline TFakePrinter MakePrinter(std::vector<TFakeQueue> queues, const QString& defaultName)
{
    auto backend = std::make_unique<TFakePrinterBackend>();
    backend->Queues = std::move(queues);
    backend->Default = defaultName;
    // Taken before the move, which leaves backend empty.
    TFakePrinterBackend* raw = backend.get();
    TFakePrinter result;
    result.Backend = raw;
    result.Printer = std::make_unique<TPrinter>(std::move(backend));
    return result;
}

inline TFakeQueue Queue(const QString& name)
{
    TFakeQueue q;
    q.Name = name;
    return q;
}

// Installs an A4 printer as the program's printer, in tenths of a millimetre as the program starts it, with the
// given unprintable borders of the portrait sheet in tenths of a millimetre (254 dpi: one pixel a tenth of a
// millimetre); the program's printer is dropped again at the end.
class TProgramPrinter {
public:
    explicit TProgramPrinter(int Border = 0) { SetBorders(Border, Border, Border, Border); }
    TProgramPrinter(int Left, int Top, int Right, int Bottom) { SetBorders(Left, Top, Right, Bottom); }
    ~TProgramPrinter() { OrvPrinters::SetProgramPrinter(nullptr); }
    // Puts a new printer with these borders in place.
    void SetBorders(int Left, int Top, int Right, int Bottom)
    {
        TFakeQueue q = Queue(QStringLiteral("Testdrucker"));
        q.DpiX = q.DpiY = 254;
        q.BorderLeft = Left;
        q.BorderTop = Top;
        q.BorderRight = Right;
        q.BorderBottom = Bottom;
        TFakePrinter p = MakePrinter({q}, q.Name);
        // Renewed with each printer, so jobs recorded before a change of borders are not found
        // here.
        Backend = p.Backend;
        // The scaling is set before the hand-over, after which p.Printer is empty.
        p.Printer->SetScaling(cscMM10);
        OrvPrinters::SetProgramPrinter(std::move(p.Printer));
    }
    // A copy's destructor would take away the program's printer while the original still counts on
    // it.
    TProgramPrinter(const TProgramPrinter&) = delete;
    TProgramPrinter& operator=(const TProgramPrinter&) = delete;

    TFakePrinterBackend* Backend = nullptr;
};

} // namespace fakeprinter
