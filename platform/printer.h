// The program's printer over the print queues: printer list and selection, settings, sheet sizes and unprintable
// borders, jobs and pages in a chosen logical unit, and the report helpers that draw on its canvas.
#pragma once

#include "platform/printerbackend.h"
#include "platform/sheetsize.h"
#include "platform/wintypes.h"

#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class TPrinter;

// Failure of the printer layer, carrying the message the user sees.
class EPrinter : public std::runtime_error {
public:
    explicit EPrinter(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

enum TPrinterCapability : uint8_t { pcCopies, pcOrientation, pcCollation };
// The duplex value of the settings as it stands (1 is the queue's one-sided setting).
enum TPrinterDuplex : uint8_t { pdNoDuplex, pdCanDuplex, pdDuplexVertical, pdDuplexHorizontal };
enum TPrintAlignment : uint8_t { paLeft, paCenter, paRight };
// Logical units: device pixels, thousandths of an inch, tenths and hundredths of a millimetre.
enum TCanvasScaling : uint8_t { cscDot, cscMil, cscMM10, cscMM100 };

class TPrinterCapabilities {
public:
    bool Contains(TPrinterCapability Member) const { return (FBits & (1u << Member)) != 0; }
    void Include(TPrinterCapability Member) { FBits |= 1u << Member; }
    bool IsEmpty() const { return FBits == 0; }
    friend bool operator==(const TPrinterCapabilities&, const TPrinterCapabilities&) = default;

private:
    uint32_t FBits = 0;
};

// One paper the selected printer offers.
struct TPaperSize {
    int psPaperSize = 0; // the queue's paper code
    QString psPaperName;
    int psPaperLength = 0; // tenths of a millimetre, long side
    int psPaperWidth = 0;
    TSheetSize psSheetSize = ssUnknown;
};

// One entry of the printer list.
struct TPrinterDevice {
    QString Driver;
    QString Device;
    QString Port;
    // The driver name is not compared; an entry without port matches any port.
    bool IsEqual(const QString& ADriver, const QString& ADevice, const QString& APort) const
    {
        return Device == ADevice && (Port.isEmpty() || Port == APort);
    }
};

// The printer's drawing surface: font, pen and brush, and the painter of the running job. Drawing in logical units.
class TPrinterCanvas {
public:
    explicit TPrinterCanvas(TPrinter* Printer);
    ~TPrinterCanvas();
    TPrinterCanvas(const TPrinterCanvas&) = delete;
    TPrinterCanvas& operator=(const TPrinterCanvas&) = delete;

    TPrinter* Printer() const { return FPrinter; }
    // The painter of the running job, nullptr while idle. The print runs' graphics borrow it: they draw on it but
    // never begin or end it. It lives as long as the printer.
    QPainter* Painter() const;

    QFont& Font() { return FFont; }
    QPen& Pen() { return FPen; }
    QBrush& Brush() { return FBrush; }
    // Puts font, pen and brush into the painter (after they were changed, and at every page start).
    void Reselect();
    // Nothing to do: font heights are logical units, the painter maps them to the device.
    void UpdateFont() {}

    // Before every drawing: needs a running job, takes a pending page break, marks the page as used.
    void Changing();

    // Text with the top left of its cell at (X, Y).
    void TextOut(int X, int Y, const QString& Text);
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;
    // One line into Rect (clipped to it), left- or right-aligned, cut with "…" when asked.
    void TextRect(const TRect& Rect, const QString& Text, bool RightAligned, bool Ellipsis);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    QPoint PenPos() const { return FPenPos; }

private:
    friend class TPrinter;

    TPrinter* FPrinter;
    std::unique_ptr<QPainter> FPainter;
    QFont FFont;
    QPen FPen;
    QBrush FBrush;
    int FFontPoints = 10;
    QPoint FPenPos;
};

// The window and viewport extents of a page: logical units times Viewport / Window give device pixels.
struct TPageMapping {
    int WindowX = 100;
    int WindowY = 100;
    int ViewportX = 100;
    int ViewportY = 100;
};

// One piece of a picture sent to the printer: from Source (picture pixels) to Dest (device pixels).
struct TBitmapTile {
    TRect Source;
    TRect Dest;
};

class TPrinter {
public:
    // The built-in printer that writes PDF files; always listed after the queues.
    static QString PdfPrinterName();

    // The print system's queues and the PDF printer.
    TPrinter();
    // Another print system (tests). Both constructors select the default printer; without one they raise
    // "Aktuell ist kein Standarddrucker ausgewählt". An empty printer list is no error: nothing is selected.
    explicit TPrinter(std::unique_ptr<TPrinterBackend> Backend);
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // --- printer list and selection
    const QStringList& Printers();
    // Selects the default printer first while none is selected.
    int PrinterIndex();
    // Selects a printer with the queue's own settings (orientation, paper and copies set before are lost);
    // -1 selects the default printer.
    void SetPrinterIndex(int Value);
    QString PrinterName();
    // A name not in the list selects the default printer.
    void SetPrinterName(const QString& Value);
    bool PrinterFound(const QString& Name);
    // Whether the selected printer has settings, i.e. can print (selects the default printer first).
    bool HasDevMode();
    void GetPrinter(QString& Device, QString& Driver, QString& Port, TDevMode& DevMode);
    // Selects a printer by names; DevMode (nullptr: the queue's own settings) becomes its settings.
    void SetPrinter(const QString& Device, const QString& Driver, const QString& Port, const TDevMode* DevMode);

    TPrinterCanvas* Canvas();
    // Face names of the fonts the printer can use.
    QStringList Fonts();

    // --- settings of the selected printer
    TPrinterCapabilities Capabilities() const { return FCapabilities; }
    // The settings block, nullptr when the printer has none.
    const TDevMode* DevMode() const { return FDevMode ? &*FDevMode : nullptr; }
    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation Value);
    int Copies();
    // Takes effect with the next job; nothing else is changed.
    void SetCopies(int Value);
    int PaperSize();
    void SetPaperSize(int Value);
    int PaperSource();
    void SetPaperSource(int Value);
    TSheetSize SheetSize();
    void SetSheetSize(TSheetSize Value);
    TPrinterDuplex Duplex();
    bool CanDuplex();
    bool ColorDevice() const { return FBitsPerPixel >= 2 || FNumColors > 2; }
    // Bits per pixel of bitmaps made for the device: 1, 4, 8, 16 or 24; 0 for the device's own format.
    int PixelFormat() const;
    // Brings the settings within what the printer offers and reads the metrics again.
    void ApplyDevMode();

    // --- papers
    const std::vector<TPaperSize>& PaperSizes() const { return FPaperSizes; }
    void ChangePaperSize(int Width, int Height);
    void ChangePaperSize(const TPaperSize* PaperSize);
    const TPaperSize* FindPaperSize(int Code) const;
    const TPaperSize* FindPaperSize(int Width, int Height) const;
    bool SheetSizeAvailable(TSheetSize Size) const;
    QString SheetSizeName();
    // Names (a blank for a paper without one) with their records, in list order; NurDINFormate: only papers of
    // the sheet table.
    void FillPaperSizes(QStringList& Names, std::vector<const TPaperSize*>& Records, bool NurDINFormate) const;

    // --- jobs and pages
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    // File the PDF printer writes.
    QString OutputFileName() const { return FOutputFileName; }
    void SetOutputFileName(const QString& Value) { FOutputFileName = Value; }
    // A print run into one file: the PDF printer puts every job until EndRun into File, each on new pages.
    void BeginRun(const QString& File);
    void EndRun();
    void BeginDoc();
    // With Duplex the job prints on both sides (long edge, else short edge); without, one-sided.
    void BeginDoc(const QString& Title, bool Duplex);
    void EndDoc();
    // Throws the job away: nothing is printed or written.
    void Abort();
    // A page break now (Allways) or before the next drawing on the canvas.
    void NewPage(bool Allways);
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }
    int PageNumber() const { return FPageNumber; }
    bool PageIsEmpty() const { return FPageIsEmpty; }
    void SetPageIsEmpty(bool Value) { FPageIsEmpty = Value; }
    bool WantNewPage() const { return FWantNewPage; }
    void SetWantNewPage(bool Value) { FWantNewPage = Value; }

    // --- units, metrics and margins
    TCanvasScaling Scaling() const { return FScaling; }
    // Ignored while a job runs; the margins stay at the same place on the sheet.
    void SetScaling(TCanvasScaling Value);
    void UpdateMetrics();
    void ReadPrinterCapabilities();
    int PageWidth() const { return PixelsToScaledX(FPhysWidth); }
    int PageHeight() const { return PixelsToScaledY(FPhysHeight); }
    const TRect& PrintRect() const { return FPrintRect; }
    void SetPrintRect(const TRect& Value) { FPrintRect = Value; }
    int PrintLeft() const { return FPrintRect.Left; }
    int PrintTop() const { return FPrintRect.Top; }
    int PrintRight() const { return FPrintRect.Right; }
    int PrintBottom() const { return FPrintRect.Bottom; }
    void SetPrintLeft(int Value);
    void SetPrintTop(int Value);
    void SetPrintRight(int Value);
    void SetPrintBottom(int Value);
    int PrintWidth() const { return FPrintRect.Width(); }
    int PrintHeight() const { return FPrintRect.Height(); }
    int PrintCenter() const { return (FPrintRect.Left + FPrintRect.Right) / 2; }
    int MarginLeft() const { return FMarginLeft; }
    int MarginTop() const { return FMarginTop; }
    int MarginRight() const { return FMarginRight; }
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginLeft(int Value) { FMarginLeft = Value; }
    void SetMarginTop(int Value) { FMarginTop = Value; }
    void SetMarginRight(int Value) { FMarginRight = Value; }
    void SetMarginBottom(int Value) { FMarginBottom = Value; }
    int MinMarginLeft() const { return PixelsToScaledX(FPhysOffsetX); }
    int MinMarginTop() const { return PixelsToScaledY(FPhysOffsetY); }
    int MinMarginRight() const { return PixelsToScaledX(FPhysWidth - FHorzRes - FPhysOffsetX); }
    int MinMarginBottom() const { return PixelsToScaledY(FPhysHeight - FVertRes - FPhysOffsetY); }
    void SetPrintBounds(int Links, int Oben, int Rechts, int Unten);
    // The same in millimetres.
    void SetPrintBounds(double Links, double Oben, double Rechts, double Unten);

    int PixelsToScaledX(int Value) const;
    int PixelsToScaledY(int Value) const;
    double DotValX(int ScaledVal) const;
    double DotValY(int ScaledVal) const;
    int PosXInPx(double MM) const;
    int PosYInPx(double MM) const;

    int Technology() const { return FTechnology; }
    int XResolution() const { return FLogPixelsX; }
    int YResolution() const { return FLogPixelsY; }
    int PhysWidth() const { return FPhysWidth; }
    int PhysHeight() const { return FPhysHeight; }
    int PhysOffsetX() const { return FPhysOffsetX; }
    int PhysOffsetY() const { return FPhysOffsetY; }
    int HorzRes() const { return FHorzRes; }
    int VertRes() const { return FVertRes; }
    // Printable size in millimetres.
    int HorzSize() const { return FHorzSize; }
    int VertSize() const { return FVertSize; }
    int BitsPerPixel() const { return FBitsPerPixel; }
    int NumColors() const { return FNumColors; }
    // The whole sheet in tenths of a millimetre, whatever the scaling.
    int SheetWidth() const { return FSheetWidth; }
    int SheetHeight() const { return FSheetHeight; }
    // Unprintable borders in device pixels, for the orientation in force.
    int PhysOffsetLeft() const { return FPhysOffsetLeft; }
    int PhysOffsetTop() const { return FPhysOffsetTop; }
    int PhysOffsetRight() const { return FPhysOffsetRight; }
    int PhysOffsetBottom() const { return FPhysOffsetBottom; }
    // The same in logical units.
    int LogOffsetLeft() const { return FLogOffsetLeft; }
    int LogOffsetTop() const { return FLogOffsetTop; }
    int LogOffsetRight() const { return FLogOffsetRight; }
    int LogOffsetBottom() const { return FLogOffsetBottom; }
    // (left border, top border, sheet width − right border, sheet height − bottom border).
    const TRect& PrintableRect() const { return FPrintableRect; }
    // How far the printer turns landscape pages: 90, 270, or 0 without landscape.
    int DCOrientation() const { return FDCOrientation; }

    // --- canvas font (a running job is needed)
    void UpdateFont();
    int GetFontHeight();
    void SetFontSize(int FontSize);
    void ChangeFont(const QString& FontName, int FontSize);

    // --- report helpers on the canvas, in logical units (a running job is needed)
    int PrintText(int X, int Y, const QString& Text, TPrintAlignment Alignment);
    int PrintTabbedText(int X, int Y, const QStringList& Texte);
    // The texts cut out of Line at its tab characters.
    int PrintTabbedText(int X, int Y, const QString& Line);
    int PrintRectText(int X, int Y, bool Ellipsis, const QStringList& Texte);
    // The caption from abs(X) (right-aligned for a negative X), then the sub-items in the next columns.
    void PrintListItem(int X, int Y, const QString& Caption, const QStringList& SubItems);
    // A horizontal line, solid unless a style is given; without a colour the canvas pen's colour.
    void PrintLine(int X1, int X2, int Y, int Dicke);
    void PrintLine(int X1, int X2, int Y, int Dicke, TColor Farbe, Qt::PenStyle PenStyle = Qt::SolidLine);
    // A vertical line; the short form keeps the canvas pen.
    void PrintVLine(int X, int Y1, int Y2);
    void PrintVLine(int X, int Y1, int Y2, int Dicke, TColor Farbe);
    void PrintBitmap(const TRect& DestRect, const QImage& Bitmap, bool UseHalftone);
    void PrintBitmap(const TRect& DestRect, const QImage& Bitmap, const TRect& SrcRect, bool UseHalftone);
    // Saves the clipping in force and clips to CRect; RestoreClipRect takes the last saved one back.
    void SelectClipRect(const TRect& CRect);
    void RestoreClipRect();

private:
    friend class TPrinterCanvas;

    TPrinterBackend& backend() { return *FBackend; }
    void enumeratePrinters();
    void selectDefaultPrinter();
    const TDevMode& devModeForReading();
    TDevMode& devModeForWriting();
    void checkIdle() const;
    void checkPrinting() const;
    void computeCapabilities();
    void updateOffsets();
    QTransform pageTransform() const;
    void setPageMapping();
    void startPage();
    void applyClip();
    void endJob(bool finish);

    std::unique_ptr<TPrinterBackend> FBackend;
    std::unique_ptr<TPrinterCanvas> FCanvas;
    std::optional<QStringList> FFonts;
    int FPageNumber = 0;
    bool FListed = false;
    QStringList FPrinters;
    std::vector<TPrinterDevice> FDevices;
    int FPrinterIndex = -1;
    // Entries from the print system; those after them were made up by SetPrinter from names alone.
    int FListedCount = 0;
    QString FTitle;
    bool FPrinting = false;
    bool FAborted = false;
    TPrinterCapabilities FCapabilities;
    bool FPrinterOpen = false;
    std::optional<TDevMode> FDevMode;
    bool FPageIsEmpty = false;
    bool FWantNewPage = false;

    TRect FPrintRect;
    TCanvasScaling FScaling = cscDot;
    int FScale = 1;
    int FMarginLeft = 0;
    int FMarginTop = 0;
    int FMarginRight = 0;
    int FMarginBottom = 0;

    int FTechnology = 0;
    int FLogPixelsX = 300;
    int FLogPixelsY = 300;
    int FPhysWidth = 0;
    int FPhysHeight = 0;
    int FHorzSize = 0;
    int FVertSize = 0;
    int FHorzRes = 0;
    int FVertRes = 0;
    int FPhysOffsetX = 0;
    int FPhysOffsetY = 0;
    int FBitsPerPixel = 0;
    int FNumColors = 0;

    // Clipping in device pixels: the one in force (none: no clipping) and those saved by SelectClipRect.
    std::optional<QPainterPath> FClip;
    std::vector<std::optional<QPainterPath>> FClipStack;

    int FSheetWidth = 0;
    int FSheetHeight = 0;
    int FPhysOffsetLeft = 0;
    int FPhysOffsetTop = 0;
    int FPhysOffsetRight = 0;
    int FPhysOffsetBottom = 0;
    int FLogOffsetLeft = 0;
    int FLogOffsetTop = 0;
    int FLogOffsetRight = 0;
    int FLogOffsetBottom = 0;
    TRect FPrintableRect;
    int FDCOrientation = 0;
    std::vector<TPaperSize> FPaperSizes; // sorted by paper code

    QString FOutputFileName;
    bool FInRun = false;
    std::unique_ptr<TPrintJob> FJob;
};

// The unit-level functions of the printer.
namespace OrvPrinters {

// The program-wide printer, created on first use. When creating it fails the exception passes to the caller, no
// printer remains and the next call tries again.
TPrinter* Printer();
// Puts a printer in place of the program-wide one (tests, and a program that builds its own); nullptr makes
// the next Printer() call create one.
void SetProgramPrinter(std::unique_ptr<TPrinter> Printer);
bool PrinterHasDevMode();
// Selects the first printer, in list order, that has settings and no "fax" in its name; False when there is
// none, the last one tried then staying selected.
bool SelectFirstNonFaxPrinter();
bool SelectFirstNonFaxPrinter(TPrinter& Printer);

// "DIN A4 (Blatt: 210 × 297 mm)".
QString FormatSheetSize(TSheetSize Size);
// The first format of the table whose size lies within 2 of Width × Length (portrait); ssUnknown when none.
TSheetSize FindSheetSize(int Width, int Length);

// The tab stops of the text helpers of all printers: t ≥ 0 a left-aligned column t wide, t < 0 a right-aligned
// one −t wide.
void SetTabs(const std::vector<int>& NewTabs);
const std::vector<int>& Tabs();

// The page mapping of a scaling at a resolution: (Scale × 10) to (LogPixels × 10), each axis halved while a value
// exceeds 32767; (100, 100) for cscDot.
TPageMapping PageMapping(TCanvasScaling Scaling, int LogPixelsX, int LogPixelsY);
// Logical units per inch of a scaling.
int ScaleOf(TCanvasScaling Scaling);
// How a picture of SrcRect goes to Dest (device pixels): in one piece below 16000 bit-pixels
// (Dest width × height × BitsPerPixel), else in a grid of tiles a tenth of the width and height, the last row
// and column taking what is left.
std::vector<TBitmapTile> BitmapTiles(const TRect& SrcRect, const TRect& Dest, int BitsPerPixel);

} // namespace OrvPrinters
