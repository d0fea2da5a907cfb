// What the program's printer asks of the print system: queues, their settings, device metrics and jobs.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

// Field flags of a device mode: which of its values the queue takes.
enum TDevModeField : uint32_t {
    dmOrientation = 0x1,
    dmPaperSize = 0x2,
    dmPaperLength = 0x4,
    dmPaperWidth = 0x8,
    dmScale = 0x10,
    dmCopies = 0x100,
    dmDefaultSource = 0x200,
    dmPrintQuality = 0x400,
    dmColor = 0x800,
    dmDuplex = 0x1000,
    dmCollate = 0x8000,
};

// Paper code of a size given by width and length.
constexpr int PaperUserDefined = 256;
// The only paper source the queues offer: the printer picks the bin.
constexpr int PaperSourceAuto = 7;

// The settings of one queue as the printer setup carries them.
struct TDevMode {
    uint32_t Fields = 0;
    int Orientation = 1; // 1 portrait, 2 landscape
    int PaperSize = 9;   // paper code (9 A4); PaperUserDefined with the size below
    int PaperLength = 0; // tenths of a millimetre, the long side
    int PaperWidth = 0;  // tenths of a millimetre, the short side
    int Scale = 100;     // percent
    int Copies = 1;
    int DefaultSource = PaperSourceAuto;
    int PrintQuality = 600; // dots per inch
    int Color = 2;          // 1 monochrome, 2 colour
    int Duplex = 1;         // 1 one-sided, 2 turned on the long edge, 3 on the short edge
    int Collate = 0;        // 1: copies collated
    friend bool operator==(const TDevMode&, const TDevMode&) = default;
};

// One paper a queue offers; sizes in tenths of a millimetre, width the short side.
struct TPrinterPaper {
    int Code = 0;
    QString Name;
    int Width = 0;
    int Length = 0;
};

// The device's figures for one device mode; lengths in device pixels unless said otherwise.
struct TDeviceCaps {
    int Technology = 2; // 2 raster printer, 5 metafile (a file format)
    int LogPixelsX = 300;
    int LogPixelsY = 300;
    int PhysWidth = 0; // whole sheet
    int PhysHeight = 0;
    int HorzRes = 0; // printable part
    int VertRes = 0;
    int HorzSize = 0; // printable part in millimetres
    int VertSize = 0;
    int PhysOffsetX = 0; // unprintable left and top border
    int PhysOffsetY = 0;
    int BitsPerPixel = 24;
    int NumColors = -1;
};

// One document on its way to a queue; the printer's painter draws on Device().
class TPrintJob {
public:
    virtual ~TPrintJob() = default;
    virtual QPaintDevice* Device() = 0;
    // Ends the page and starts the next one with the sheet of DevMode; the painter is active on Device() again.
    virtual void NewPage(QPainter& Painter, const TDevMode& DevMode) = 0;
    // Ends the painter and hands the document over; false when that failed (Error says why).
    virtual bool Finish(QPainter& Painter) = 0;
    // Ends the painter and throws the document away: nothing is queued or written.
    virtual void Discard(QPainter& Painter) = 0;
    // Whether later documents of a print run may continue this one on new pages (one file for the run).
    virtual bool CanContinue() const { return false; }
    // Why the document could not be started or handed over, in German.
    virtual QString Error() const { return QString(); }
};

class TPrinterBackend {
public:
    virtual ~TPrinterBackend() = default;
    // The queues in list order; empty when the print system gives none or cannot be asked.
    virtual QStringList PrinterNames() = 0;
    // Empty when there is no default.
    virtual QString DefaultPrinterName() = 0;
    // The queue's own settings; false when it gives none (it cannot print).
    virtual bool DefaultDevMode(const QString& Printer, TDevMode& DevMode) = 0;
    // Brings every value within what the queue offers and completes the paper size.
    virtual void ApplyDevMode(const QString& Printer, TDevMode& DevMode) = 0;
    // The papers the queue offers; empty when it cannot say.
    virtual std::vector<TPrinterPaper> Papers(const QString& Printer) = 0;
    // How far the queue turns landscape pages, in degrees: 90, 270, or 0 without landscape.
    virtual int LandscapeRotation(const QString& Printer) = 0;
    virtual TDeviceCaps DeviceCaps(const QString& Printer, const TDevMode& DevMode) = 0;
    // Starts a document; OutputFile names the file of a printer that writes files. Returns a job whose Device()
    // is nullptr (with its Error) when the document cannot be started.
    virtual std::unique_ptr<TPrintJob> StartJob(const QString& Printer, const TDevMode& DevMode, const QString& Title,
                                                const QString& OutputFile) = 0;
};
