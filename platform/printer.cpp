// The program's printer: list and selection, settings, metrics in logical units, sheet table, jobs and pages.
#include "platform/printer.h"

#include "platform/systemprinters.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QString MsgBusy = QStringLiteral("Druckvorgang läuft");
const QString MsgNotPrinting = QStringLiteral("Der Drucker druckt aktuell nicht");
const QString MsgNotAvailable = QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar");
const QString MsgInvalid = QStringLiteral("Ausgewählter Drucker ist ungültig");
const QString MsgIndex = QStringLiteral("Druckerindex außerhalb des zulässigen Bereichs");
const QString MsgNoDefault = QStringLiteral("Aktuell ist kein Standarddrucker ausgewählt");

// TSheetSize is the index into this table, so the rows must keep the order of that enum. Width and
// height are tenths of a millimetre, upright: DIN A4 is 2100 × 2970. Row 0 answers for an unknown
// size.
constexpr TSheetSizeEntry SheetSizes[SheetSizeCount] = {
    {"unbekannt", 0, 0},        {"DIN A5", 1480, 2100},    {"DIN A4", 2100, 2970},    {"DIN A3", 2970, 4200},
    {"DIN A2", 4200, 5940},     {"DIN A1", 5940, 8410},    {"DIN A0", 8410, 11890},   {"DIN R A4", 2150, 3050},
    {"DIN R A3", 3050, 4300},   {"DIN R A2", 4300, 6100},  {"DIN R A1", 6100, 8600},  {"DIN R A0", 8600, 12200},
    {"DIN SR A4", 2250, 3200},  {"DIN SR A3", 3200, 4500}, {"DIN SR A2", 4500, 6400}, {"DIN SR A1", 6400, 9000},
    {"DIN SR A0", 9000, 12800}, {"DIN A3+", 3050, 4570},
};

// The hourglass while the print system is asked; only where there is a GUI to show it.
class TWaitCursor {
public:
    // A run that already shows the hourglass (a mail merge prints one job a card) is left as it is: each change of
    // the cursor costs a round trip to the display.
    TWaitCursor()
        : FActive(
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
            && !(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor))
    {
        if (FActive)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor()
    {
        if (FActive)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take away an hourglass that someone else
    // had set.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    // Decided once, on construction, so that the destructor takes back a cursor exactly when this
    // object has set one.
    bool FActive;
};

// The one owner behind Printer(), SetProgramPrinter() and the exit routine; a local static exists
// from its first use, whatever the order of start-up.
std::unique_ptr<TPrinter>& programPrinter()
{
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

} // namespace

const TSheetSizeEntry& SheetSizeEntry(TSheetSize Size)
{
    // A value outside the table falls back to row 0, "unbekannt" with 0 × 0, so the reference
    // returned is valid for whatever number is cast to TSheetSize.
    const int index = int(Size);
    return SheetSizes[index >= 0 && index < SheetSizeCount ? index : 0];
}

// --- unit functions

namespace OrvPrinters {

// Makes the printer on first use and keeps ownership; callers must not delete the pointer. The
// static flag registers the exit routine once, even if the printer is later replaced and made
// anew.
TPrinter* Printer()
{
    auto& printer = programPrinter();
    if (!printer) {
        printer = std::make_unique<TPrinter>();
        // The printer holds print devices of Qt's: it goes while the application object still exists.
        static const bool cleanup = [] {
            qAddPostRoutine([] { programPrinter().reset(); });
            return true;
        }();
        (void)cleanup;
    }
    return printer.get();
}

void SetProgramPrinter(std::unique_ptr<TPrinter> Printer)
{
    // The former printer is destroyed here, which throws away a job it still has running; pointers
    // taken earlier from Printer() are dead afterwards.
    programPrinter() = std::move(Printer);
}

bool PrinterHasDevMode()
{
    return Printer()->HasDevMode();
}

// Has to select each queue to learn whether it has settings, so the selection moves as it
// searches. When it returns false, the last queue tried stays selected.
bool SelectFirstNonFaxPrinter(TPrinter& Printer)
{
    const QStringList names = Printer.Printers();
    for (int i = 0; i < names.size(); ++i) {
        Printer.SetPrinterIndex(i);
        if (Printer.HasDevMode() && !names[i].toLower().contains(QStringLiteral("fax")))
            return true;
    }
    return false;
}

bool SelectFirstNonFaxPrinter()
{
    return SelectFirstNonFaxPrinter(*Printer());
}

QString FormatSheetSize(TSheetSize Size)
{
    const TSheetSizeEntry& e = SheetSizeEntry(Size);
    // Tenths of a millimetre become whole millimetres: 2100 and 2970 give "DIN A4 (Blatt: 210 ×
    // 297 mm)".
    return QStringLiteral("%1 (Blatt: %2 × %3 mm)")
        .arg(QString::fromUtf8(e.Name))
        .arg(RoundHalfEven(e.Width / 10.0))
        .arg(RoundHalfEven(e.Height / 10.0));
}

TSheetSize FindSheetSize(int Width, int Length)
{
    for (int i = int(ssDIN_A5); i < SheetSizeCount; ++i) {
        const TSheetSizeEntry& e = SheetSizes[i];
        // Each side may be off by 0.2 mm, for queues that round their papers: 2098 × 2972 is still
        // DIN A4. Sides are not swapped, so 2970 × 2100 is unknown.
        if (std::abs(e.Width - Width) <= 2 && std::abs(e.Height - Length) <= 2)
            return TSheetSize(i);
    }
    return ssUnknown;
}

// Logical units to the inch: 1000 for thousandths of an inch, 254 for tenths and 2540 for
// hundredths of a millimetre. Dots are not scaled, and callers test for cscDot before they divide
// by a resolution.
int ScaleOf(TCanvasScaling Scaling)
{
    switch (Scaling) {
    case cscMil: return 1000;
    case cscMM10: return 254;
    case cscMM100: return 2540;
    case cscDot: break;
    }
    return 1;
}

// Sets ten inches of logical units against ten inches of device pixels: cscMM10 at 600 dpi gives
// window 2540 and viewport 6000.
TPageMapping PageMapping(TCanvasScaling Scaling, int LogPixelsX, int LogPixelsY)
{
    if (Scaling == cscDot)
        return TPageMapping{};
    // Extents are 16-bit values to the spooler: halve both of an axis together so the ratio stays.
    const auto fit = [](int& window, int& viewport) {
        // At 4800 dpi with cscMM100 the pair 25400 and 48000 becomes 12700 and 24000. Halving just
        // one of the two would change the scale of the page.
        while (window > 32767 || viewport > 32767) {
            window /= 2;
            viewport /= 2;
        }
    };
    const int scale = ScaleOf(Scaling);
    TPageMapping m{scale * 10, scale * 10, LogPixelsX * 10, LogPixelsY * 10};
    fit(m.WindowX, m.ViewportX);
    fit(m.WindowY, m.ViewportY);
    return m;
}

} // namespace OrvPrinters

using OrvPrinters::FindSheetSize;

// --- printer list and selection

QString TPrinter::PdfPrinterName()
{
    return QStringLiteral("PDF-Datei");
}

TPrinter::TPrinter() : TPrinter(CreateSystemPrinterBackend()) {}

// Reading the capabilities selects the default printer. Where queues are listed but none is the
// default, EPrinter leaves the constructor; with an empty list nothing is selected.
TPrinter::TPrinter(std::unique_ptr<TPrinterBackend> Backend) : FBackend(std::move(Backend))
{
    if (!Printers().isEmpty())
        ReadPrinterCapabilities();
}

TPrinter::~TPrinter()
{
    // A job still running is thrown away rather than half printed; a finished run is written out.
    try {
        if (FPrinting)
            Abort();
        // After Abort() FJob is empty and endJob() returns at once; otherwise this completes the
        // document that a run kept open between its jobs. An EPrinter is swallowed, since a
        // destructor must not throw.
        FInRun = false;
        endJob(true);
    } catch (const EPrinter&) {
    }
    FClipStack.clear();
}

// Asks the backend once per object. FDevices and FPrinters run in parallel, the same index meaning
// the same printer, and both must grow together.
void TPrinter::enumeratePrinters()
{
    if (FListed)
        return;
    FListed = true;
    for (const QString& name : backend().PrinterNames()) {
        FDevices.push_back(TPrinterDevice{QString(), name, QString()});
        FPrinters.append(name);
    }
    // Marks where the print system's queues end; SetPrinter() appends entries after this point and
    // tells the two kinds apart by it.
    FListedCount = int(FDevices.size());
}

const QStringList& TPrinter::Printers()
{
    enumeratePrinters();
    return FPrinters;
}

void TPrinter::selectDefaultPrinter()
{
    enumeratePrinters();
    const QString name = backend().DefaultPrinterName();
    for (int i = 0; i < int(FDevices.size()); ++i) {
        if (!name.isEmpty() && FDevices[i].Device.compare(name, Qt::CaseInsensitive) == 0) {
            // A copy, because SetPrinter() may append to FDevices, and a reference into the vector
            // could then dangle.
            const TPrinterDevice d = FDevices[i];
            SetPrinter(d.Device, d.Driver, d.Port, nullptr);
            FPrinterIndex = i;
            return;
        }
    }
    throw EPrinter(MsgNoDefault);
}

// -1 means that nothing is selected yet; the first question picks the default printer and loads
// its settings. Many methods call this for that effect alone.
int TPrinter::PrinterIndex()
{
    if (FPrinterIndex == -1)
        selectDefaultPrinter();
    return FPrinterIndex;
}

// Selects by position, -1 standing for the default printer, and starts from the queue's own
// settings, since no DevMode is handed on. Refused while a job runs.
void TPrinter::SetPrinterIndex(int Value)
{
    checkIdle();
    if (Value == -1) {
        selectDefaultPrinter();
    } else {
        enumeratePrinters();
        if (Value < -1 || Value >= int(FDevices.size()))
            throw EPrinter(MsgIndex);
        // Set before SetPrinter(), which then normally sees no change of index and leaves the
        // reading of papers to the call at the end, so that it is not done twice.
        FPrinterIndex = Value;
    }
    FFonts.reset();
    const TPrinterDevice d = FDevices[FPrinterIndex];
    SetPrinter(d.Device, d.Driver, d.Port, nullptr);
    ReadPrinterCapabilities();
}

QString TPrinter::PrinterName()
{
    return FPrinters.value(PrinterIndex());
}

void TPrinter::SetPrinterName(const QString& Value)
{
    // A name not in the list gives -1, which SetPrinterIndex() takes as the default printer; call
    // PrinterFound() first where that matters.
    SetPrinterIndex(int(Printers().indexOf(Value)));
}

bool TPrinter::PrinterFound(const QString& Name)
{
    return Printers().contains(Name);
}

bool TPrinter::HasDevMode()
{
    PrinterIndex();
    return FDevMode.has_value();
}

void TPrinter::GetPrinter(QString& Device, QString& Driver, QString& Port, TDevMode& DevMode)
{
    const TPrinterDevice& d = FDevices[PrinterIndex()];
    Device = d.Device;
    Driver = d.Driver;
    Port = d.Port;
    // Without settings the caller's DevMode is left as it was, so it should be initialised before
    // the call.
    if (FDevMode)
        DevMode = *FDevMode;
}

// Selects a printer by its three names and takes over settings for it. A null DevMode drops the
// present settings, and a queue of the print system then supplies its defaults.
void TPrinter::SetPrinter(const QString& Device, const QString& Driver, const QString& Port, const TDevMode* DevMode)
{
    checkIdle();
    // Compares addresses, not contents: a caller that passes back this printer's own DevMode()
    // keeps the settings, edits included, without copying them onto themselves.
    if (DevMode != this->DevMode()) {
        if (DevMode)
            FDevMode = *DevMode;
        else
            FDevMode.reset();
    }
    if (FDevMode)
        computeCapabilities();
    FFonts.reset();

    enumeratePrinters();
    int index = -1;
    for (int i = 0; i < int(FDevices.size()); ++i)
        if (FDevices[i].IsEqual(Driver, Device, Port)) {
            index = i;
            break;
        }
    // An unknown combination is added to the list rather than refused, shown as device "an" port,
    // and can be chosen by index from then on.
    if (index < 0) {
        FDevices.push_back(TPrinterDevice{Driver, Device, Port});
        FPrinters.append(QStringLiteral("%1 an %2").arg(Device, Port));
        index = int(FDevices.size()) - 1;
    }
    const bool changed = index != FPrinterIndex;
    FPrinterIndex = index;

    // Only a queue of the print system opens; an entry made up from names alone has no settings.
    FPrinterOpen = index < FListedCount;
    if (FPrinterOpen && !FDevMode) {
        TDevMode defaults;
        if (backend().DefaultDevMode(Device, defaults))
            FDevMode = defaults;
    }
    // Needed again here, because the settings may have been replaced by the queue's defaults just
    // above.
    if (FDevMode)
        computeCapabilities();
    // On the very first selection the paper list is still empty and the reading is left to the
    // caller, which may be ReadPrinterCapabilities() itself, on its way through PrinterIndex().
    if (changed && !FPaperSizes.empty())
        ReadPrinterCapabilities();
}

// Derives the capabilities from the fields the settings declare, beginning with an empty set so
// that nothing remains from the former printer. FDevMode must hold a value.
void TPrinter::computeCapabilities()
{
    FCapabilities = TPrinterCapabilities();
    if (FDevMode->Fields & dmOrientation)
        FCapabilities.Include(pcOrientation);
    if (FDevMode->Fields & dmCopies)
        FCapabilities.Include(pcCopies);
    if (FDevMode->Fields & dmCollate)
        FCapabilities.Include(pcCollation);
}

TPrinterCanvas* TPrinter::Canvas()
{
    // Created on demand; startPage() and applyClip() use FCanvas directly, so Canvas() must have
    // been called before them, as BeginDoc() does.
    if (!FCanvas)
        FCanvas = std::make_unique<TPrinterCanvas>(this);
    return FCanvas.get();
}

QStringList TPrinter::Fonts()
{
    if (!FFonts)
        FFonts = QFontDatabase::families();
    return *FFonts;
}

void TPrinter::checkIdle() const
{
    if (FPrinting)
        throw EPrinter(MsgBusy);
}

void TPrinter::checkPrinting() const
{
    if (!FPrinting)
        throw EPrinter(MsgNotPrinting);
}

// --- settings

const TDevMode& TPrinter::devModeForReading()
{
    // Called for its side effect: it selects the default printer if none is chosen, which may fill
    // FDevMode before the test.
    PrinterIndex();
    if (!FDevMode)
        throw EPrinter(MsgNotAvailable);
    return *FDevMode;
}

// Hands out the live settings, refusing while a job runs. A change reaches the backend and the
// metrics when the setter calls ApplyDevMode() afterwards.
TDevMode& TPrinter::devModeForWriting()
{
    checkIdle();
    PrinterIndex();
    if (!FDevMode)
        throw EPrinter(MsgNotAvailable);
    return *FDevMode;
}

TPrinterOrientation TPrinter::Orientation()
{
    // 1 is portrait; every other value counts as landscape.
    return devModeForReading().Orientation == 1 ? poPortrait : poLandscape;
}

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    devModeForWriting().Orientation = Value == poPortrait ? 1 : 2;
    ApplyDevMode();
}

int TPrinter::Copies()
{
    return devModeForReading().Copies;
}

void TPrinter::SetCopies(int Value)
{
    // Not applied at once, unlike the paper setters: the count waits in FDevMode for the next
    // ApplyDevMode() or for StartJob().
    devModeForWriting().Copies = Value;
}

int TPrinter::PaperSize()
{
    return devModeForReading().PaperSize;
}

void TPrinter::SetPaperSize(int Value)
{
    devModeForWriting().PaperSize = Value;
    ApplyDevMode();
}

int TPrinter::PaperSource()
{
    return devModeForReading().DefaultSource;
}

void TPrinter::SetPaperSource(int Value)
{
    devModeForWriting().DefaultSource = Value;
    ApplyDevMode();
}

TSheetSize TPrinter::SheetSize()
{
    const TDevMode& dm = devModeForReading();
    // These four codes mirror the ones SetSheetSize() writes and must be kept in step with it.
    // They are answered without the queue's list, which may lack them.
    switch (dm.PaperSize) {
    case 8: return ssDIN_A3;
    case 9: return ssDIN_A4;
    case 11: return ssDIN_A5;
    case 66: return ssDIN_A2;
    default: break;
    }
    if (const TPaperSize* paper = FindPaperSize(dm.PaperSize))
        return paper->psSheetSize;
    // Last resort, for a code that is not in the list, such as a user-defined paper: the measures
    // decide, with the tolerance of FindSheetSize().
    return FindSheetSize(dm.PaperWidth, dm.PaperLength);
}

void TPrinter::SetSheetSize(TSheetSize Value)
{
    switch (Value) {
    case ssDIN_A5: SetPaperSize(11); return;
    case ssDIN_A4: SetPaperSize(9); return;
    case ssDIN_A3: SetPaperSize(8); return;
    case ssDIN_A2: SetPaperSize(66); return;
    default: {
        // Formats without a fixed code are set by their measures, and ChangePaperSize() looks for
        // the queue's own code.
        const TSheetSizeEntry& e = SheetSizeEntry(Value);
        ChangePaperSize(e.Width, e.Height);
    }
    }
}

TPrinterDuplex TPrinter::Duplex()
{
    const int value = devModeForReading().Duplex;
    // Guards the cast: a value outside 0 to 3 would be no member of the enum.
    return value >= 0 && value <= 3 ? TPrinterDuplex(value) : pdNoDuplex;
}

// Finds out by trying: it sets mode 2, then 3, and looks at what the backend leaves in FDevMode.
// It needs an idle printer, and puts the former value back.
bool TPrinter::CanDuplex()
{
    TDevMode& dm = devModeForWriting();
    if ((dm.Duplex & 0xFF) > 1)
        return true;
    const int before = dm.Duplex;
    dm.Duplex = 2;
    ApplyDevMode();
    if ((FDevMode->Duplex & 0xFF) <= 1) {
        FDevMode->Duplex = 3;
        ApplyDevMode();
    }
    const bool can = (FDevMode->Duplex & 0xFF) > 1;
    // A backend that refused may already have restored the old value; then a further round trip is
    // spared.
    if (FDevMode->Duplex != before) {
        FDevMode->Duplex = before;
        ApplyDevMode();
    }
    return can;
}

int TPrinter::PixelFormat() const
{
    switch (FBitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24: return FBitsPerPixel;
    default: return 0;
    }
}

// Passes the settings to the backend, which may change them, and then measures the page from the
// result; the order matters for that. For an entry made up from names just the metrics are
// renewed.
void TPrinter::ApplyDevMode()
{
    PrinterIndex();
    if (FPrinterOpen && FDevMode)
        backend().ApplyDevMode(FDevices[FPrinterIndex].Device, *FDevMode);
    UpdateMetrics();
}

// --- papers

void TPrinter::ChangePaperSize(int Width, int Height)
{
    TDevMode& dm = devModeForWriting();
    dm.Fields |= dmPaperLength | dmPaperWidth;
    const TPaperSize* listed = FindPaperSize(Width, Height);
    // The measures must match a listed paper to the tenth of a millimetre; otherwise the
    // user-defined code is used. Width and length are stored either way.
    dm.PaperSize = listed ? listed->psPaperSize : PaperUserDefined;
    dm.PaperLength = Height;
    dm.PaperWidth = Width;
    ApplyDevMode();
}

// A paper recognised as a sheet goes by that sheet, so one listed as 2099 × 2970 is set as DIN A4
// with code 9. Null changes nothing.
void TPrinter::ChangePaperSize(const TPaperSize* PaperSize)
{
    if (!PaperSize)
        return;
    if (PaperSize->psSheetSize != ssUnknown)
        SetSheetSize(PaperSize->psSheetSize);
    else
        ChangePaperSize(PaperSize->psPaperWidth, PaperSize->psPaperLength);
}

// Binary search, which relies on ReadPrinterCapabilities() having sorted the list by code. The
// pointer is good until the papers are read again.
const TPaperSize* TPrinter::FindPaperSize(int Code) const
{
    const auto it = std::lower_bound(FPaperSizes.begin(), FPaperSizes.end(), Code,
                                     [](const TPaperSize& p, int code) { return p.psPaperSize < code; });
    return it != FPaperSizes.end() && it->psPaperSize == Code ? &*it : nullptr;
}

const TPaperSize* TPrinter::FindPaperSize(int Width, int Height) const
{
    for (const TPaperSize& p : FPaperSizes)
        if (p.psPaperWidth == Width && p.psPaperLength == Height)
            return &p;
    return nullptr;
}

bool TPrinter::SheetSizeAvailable(TSheetSize Size) const
{
    return std::any_of(FPaperSizes.begin(), FPaperSizes.end(),
                       [Size](const TPaperSize& p) { return p.psSheetSize == Size; });
}

QString TPrinter::SheetSizeName()
{
    return QString::fromUtf8(SheetSizeEntry(SheetSize()).Name);
}

// Names and Records correspond row by row. The records point into FPaperSizes, so a list on screen
// has to be refilled after a change of printer.
void TPrinter::FillPaperSizes(QStringList& Names, std::vector<const TPaperSize*>& Records, bool NurDINFormate) const
{
    Names.clear();
    Records.clear();
    for (const TPaperSize& p : FPaperSizes) {
        if (NurDINFormate && p.psSheetSize == ssUnknown)
            continue;
        // A nameless paper keeps its row, with a blank as text, so that the indices of both lists
        // still agree.
        Names.append(p.psPaperName.isEmpty() ? QStringLiteral(" ") : p.psPaperName);
        Records.push_back(&p);
    }
}

// --- metrics

void TPrinter::ReadPrinterCapabilities()
{
    TWaitCursor wait;
    const QString name = FDevices[PrinterIndex()].Device;
    // Must come before UpdateMetrics(), which uses the rotation to tell the top border from the
    // bottom one.
    FDCOrientation = backend().LandscapeRotation(name);
    FPaperSizes.clear();
    for (const TPrinterPaper& p : backend().Papers(name))
        FPaperSizes.push_back(TPaperSize{p.Code, p.Name, p.Length, p.Width, FindSheetSize(p.Width, p.Length)});
    // FindPaperSize() searches by code. With a stable sort, papers sharing a code stay in the
    // backend's order, and the first is the one found.
    std::stable_sort(FPaperSizes.begin(), FPaperSizes.end(),
                     [](const TPaperSize& a, const TPaperSize& b) { return a.psPaperSize < b.psPaperSize; });
    const TDeviceCaps caps = backend().DeviceCaps(name, FDevMode ? *FDevMode : TDevMode());
    FTechnology = caps.Technology;
    FLogPixelsX = caps.LogPixelsX;
    FLogPixelsY = caps.LogPixelsY;
    FBitsPerPixel = caps.BitsPerPixel;
    FNumColors = caps.NumColors;
    UpdateMetrics();
}

// Measures the page for the current settings and derives sheet, borders and print area from it.
// Throws EPrinter if the printer has no settings.
void TPrinter::UpdateMetrics()
{
    TWaitCursor wait;
    const TDevMode& dm = devModeForReading();
    const TDeviceCaps caps = backend().DeviceCaps(FDevices[FPrinterIndex].Device, dm);
    // Both resolutions serve as divisors below, so zero is kept out.
    FLogPixelsX = std::max(1, caps.LogPixelsX);
    FLogPixelsY = std::max(1, caps.LogPixelsY);
    FPhysWidth = caps.PhysWidth;
    FPhysHeight = caps.PhysHeight;
    FHorzSize = caps.HorzSize;
    FVertSize = caps.VertSize;
    FHorzRes = caps.HorzRes;
    FVertRes = caps.VertRes;
    FPhysOffsetX = caps.PhysOffsetX;
    FPhysOffsetY = caps.PhysOffsetY;

    // Pixels to tenths of a millimetre, 254 to the inch: 4961 pixels at 600 dpi give 2100.16,
    // rounded to 2100.
    FSheetWidth = RoundHalfEven(double(FPhysWidth) / FLogPixelsX * 254);
    FSheetHeight = RoundHalfEven(double(FPhysHeight) / FLogPixelsY * 254);
    FPhysOffsetLeft = FPhysOffsetX;
    // What remains beyond the printable width: 4961 - 100 - 4761 leaves 100 pixels.
    FPhysOffsetRight = FPhysWidth - FPhysOffsetX - FHorzRes;
    // A queue that turns landscape pages the other way reports the top border at the bottom.
    if (dm.Orientation != 1 && FDCOrientation == 270) {
        FPhysOffsetBottom = FPhysOffsetY;
        FPhysOffsetTop = FPhysHeight - FPhysOffsetY - FVertRes;
    } else {
        FPhysOffsetTop = FPhysOffsetY;
        FPhysOffsetBottom = FPhysHeight - FPhysOffsetY - FVertRes;
    }
    updateOffsets();
    // The margins are distances from the edges, so after a change of paper the right and bottom
    // sides move with the page, while left and top stay.
    FPrintRect.Right = PageWidth() - FMarginRight;
    FPrintRect.Bottom = PageHeight() - FMarginBottom;
}

void TPrinter::updateOffsets()
{
    const auto logical = [this](int pixels, int logPixels) {
        // 100 pixels at 600 dpi are 42.33 tenths of a millimetre, rounded to 42.
        return FScaling == cscDot ? pixels : RoundHalfEven(double(pixels) / logPixels * FScale);
    };
    FLogOffsetLeft = logical(FPhysOffsetLeft, FLogPixelsX);
    FLogOffsetRight = logical(FPhysOffsetRight, FLogPixelsX);
    FLogOffsetTop = logical(FPhysOffsetTop, FLogPixelsY);
    FLogOffsetBottom = logical(FPhysOffsetBottom, FLogPixelsY);
    FPrintableRect =
        Rect(FLogOffsetLeft, FLogOffsetTop, FSheetWidth - FLogOffsetRight, FSheetHeight - FLogOffsetBottom);
}

void TPrinter::SetScaling(TCanvasScaling Value)
{
    // A change during a job is ignored without an error, since the page already has its mapping.
    if (FPrinting || Value == FScaling)
        return;
    // The margins keep their place on the sheet: through device pixels into the new unit.
    const int left = RoundHalfEven(DotValX(FMarginLeft));
    const int top = RoundHalfEven(DotValY(FMarginTop));
    const int right = RoundHalfEven(DotValX(FMarginRight));
    const int bottom = RoundHalfEven(DotValY(FMarginBottom));
    // The conversions above need the old unit and those below the new one, so the switch must
    // stand between them. A margin of 254 in cscMM10 is 600 pixels at 600 dpi and becomes 1000 in
    // cscMil.
    FScaling = Value;
    FScale = OrvPrinters::ScaleOf(Value);
    updateOffsets();
    SetPrintBounds(PixelsToScaledX(left), PixelsToScaledY(top), PixelsToScaledX(right), PixelsToScaledY(bottom));
}

// Takes four margins in logical units, not the corners of a rectangle. The metrics are renewed
// first, because the right and bottom sides are counted from the page's size.
void TPrinter::SetPrintBounds(int Links, int Oben, int Rechts, int Unten)
{
    UpdateMetrics();
    FMarginLeft = Links;
    FMarginTop = Oben;
    FMarginRight = Rechts;
    FMarginBottom = Unten;
    FPrintRect = Rect(Links, Oben, PageWidth() - Rechts, PageHeight() - Unten);
}

// The same in millimetres; the argument type alone picks the overload, so whole millimetres must
// be passed as doubles. 10 mm at 600 dpi become 236 pixels and, in cscMM10, 99 units, as the last
// step cuts off fractions.
void TPrinter::SetPrintBounds(double Links, double Oben, double Rechts, double Unten)
{
    SetPrintBounds(PixelsToScaledX(PosXInPx(Links)), PixelsToScaledY(PosYInPx(Oben)), PixelsToScaledX(PosXInPx(Rechts)),
                   PixelsToScaledY(PosYInPx(Unten)));
}

void TPrinter::SetPrintLeft(int Value)
{
    FPrintRect.Left = Value;
    FMarginLeft = Value;
}

void TPrinter::SetPrintTop(int Value)
{
    FPrintRect.Top = Value;
    FMarginTop = Value;
}

// Takes a position, not a margin: on a page 2100 wide, 2000 leaves a margin of 100.
void TPrinter::SetPrintRight(int Value)
{
    FPrintRect.Right = Value;
    FMarginRight = PageWidth() - Value;
}

void TPrinter::SetPrintBottom(int Value)
{
    FPrintRect.Bottom = Value;
    FMarginBottom = PageHeight() - Value;
}

int TPrinter::PixelsToScaledX(int Value) const
{
    // Multiplied in 64 bits, as a large pixel count times 2540 can exceed an int; the division
    // drops the fraction. DotValX() goes the other way and keeps it.
    return FScaling == cscDot ? Value : int(int64_t(Value) * FScale / std::max(1, FLogPixelsX));
}

int TPrinter::PixelsToScaledY(int Value) const
{
    return FScaling == cscDot ? Value : int(int64_t(Value) * FScale / std::max(1, FLogPixelsY));
}

double TPrinter::DotValX(int ScaledVal) const
{
    return FScaling == cscDot ? ScaledVal : double(ScaledVal) * FLogPixelsX / FScale;
}

double TPrinter::DotValY(int ScaledVal) const
{
    return FScaling == cscDot ? ScaledVal : double(ScaledVal) * FLogPixelsY / FScale;
}

int TPrinter::PosXInPx(double MM) const
{
    return RoundHalfEven(MM * FLogPixelsX / 25.4);
}

int TPrinter::PosYInPx(double MM) const
{
    return RoundHalfEven(MM * FLogPixelsY / 25.4);
}

// --- jobs and pages

void TPrinter::BeginRun(const QString& File)
{
    // Completes a document left open by an earlier run; otherwise the first job of this run could
    // be added to it.
    EndRun();
    FInRun = true;
    FOutputFileName = File;
}

void TPrinter::EndRun()
{
    FInRun = false;
    // With a job still printing, the document stays open here, and EndDoc() completes it, as
    // FInRun is now false.
    if (!FPrinting)
        endJob(true);
}

// Starts a job, or within a run adds a page to the open document, which then keeps the title and
// file it was started with.
void TPrinter::BeginDoc()
{
    // Also makes sure that there are settings, since it throws without them; the dereference of
    // FDevMode below depends on that.
    UpdateMetrics();
    checkIdle();
    const TDevMode& dm = *FDevMode;
    TPrinterCanvas* canvas = Canvas();
    QPainter& painter = *canvas->FPainter;
    if (FJob && FInRun && FJob->CanContinue() && painter.isActive()) {
        FJob->NewPage(painter, dm);
    } else {
        endJob(true);
        std::unique_ptr<TPrintJob> job =
            backend().StartJob(FDevices[FPrinterIndex].Device, dm, FTitle, FOutputFileName);
        if (!job || !job->Device() || !painter.begin(job->Device())) {
            const QString error = job ? job->Error() : QString();
            // Nothing has been stored yet, so after a failure FJob is empty and the printer still
            // idle.
            if (job)
                job->Discard(painter);
            throw EPrinter(error.isEmpty() ? MsgInvalid : error);
        }
        FJob = std::move(job);
    }
    // Has to precede SetFontSize(), which refuses to work outside a job.
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    FPageIsEmpty = true;
    FWantNewPage = false;
    FClip.reset();
    FClipStack.clear();
    startPage();
    SetFontSize(canvas->FFontPoints);
    FPrintRect.Right = PageWidth() - FMarginRight;
    FPrintRect.Bottom = PageHeight() - FMarginBottom;
}

void TPrinter::BeginDoc(const QString& Title, bool Duplex)
{
    FTitle = Title;
    TDevMode& dm = devModeForWriting();
    if (Duplex) {
        dm.Duplex = 2;
        ApplyDevMode();
        // The backend turned mode 2 down and fell back to one-sided, so the other way of turning
        // the sheet, 3, is tried.
        if (FDevMode->Duplex == 1) {
            FDevMode->Duplex = 3;
            ApplyDevMode();
        }
    } else if (dm.Duplex > 1) {
        dm.Duplex = 1;
        ApplyDevMode();
    }
    BeginDoc();
}

void TPrinter::EndDoc()
{
    checkPrinting();
    const bool aborted = FAborted;
    // The state is cleared before endJob(), which may throw: the printer is then idle and a new
    // job can begin. A page that was merely announced is dropped, so no blank sheet follows.
    FPrinting = false;
    FAborted = false;
    FPageNumber = 0;
    FWantNewPage = false;
    // A PDF print run keeps its document open for the next job.
    if (!aborted && !(FInRun && FJob && FJob->CanContinue()))
        endJob(true);
}

void TPrinter::Abort()
{
    checkPrinting();
    // Within a run this discards the shared document that earlier jobs may have drawn into, not
    // just the current job's part.
    endJob(false);
    FAborted = true;
    EndDoc();
}

void TPrinter::endJob(bool finish)
{
    if (!FJob)
        return;
    // Taken out of FJob first, so that a failing Finish() leaves no job behind to be finished
    // again.
    const std::unique_ptr<TPrintJob> job = std::move(FJob);
    QPainter& painter = *Canvas()->FPainter;
    if (!finish) {
        job->Discard(painter);
        return;
    }
    if (!job->Finish(painter))
        throw EPrinter(job->Error().isEmpty() ? MsgInvalid : job->Error());
}

void TPrinter::NewPage(bool Allways)
{
    checkPrinting();
    // A page already announced is not counted twice: from page 1, two calls with false give page
    // 2, and a following call with true starts that same page 2.
    if (!FWantNewPage) {
        ++FPageNumber;
        FPageIsEmpty = true;
    }
    if (Allways) {
        FJob->NewPage(*Canvas()->FPainter, *FDevMode);
        startPage();
        FWantNewPage = false;
    } else {
        FWantNewPage = true;
    }
}

// Sets up scale, font and clip for the first page and for each one NewPage() begins; FCanvas must
// exist.
void TPrinter::startPage()
{
    setPageMapping();
    FCanvas->Reselect();
    applyClip();
}

QTransform TPrinter::pageTransform() const
{
    // The device's (0, 0) is the sheet's corner, so logical (0, 0) is too: no viewport offset.
    const TPageMapping m = OrvPrinters::PageMapping(FScaling, FLogPixelsX, FLogPixelsY);
    // With cscMM10 at 600 dpi the factor is 6000 / 2540, about 2.36, so 254 units cover 600
    // pixels.
    return QTransform::fromScale(double(m.ViewportX) / m.WindowX, double(m.ViewportY) / m.WindowY);
}

void TPrinter::setPageMapping()
{
    FCanvas->FPainter->setWorldTransform(pageTransform());
}

void TPrinter::applyClip()
{
    QPainter& painter = *FCanvas->FPainter;
    if (!FClip) {
        painter.setClipping(false);
        return;
    }
    // FClip is held in device pixels, but QPainter reads a path in its current coordinates; the
    // scale is therefore lifted while the clip is set, and put back after.
    painter.setWorldTransform(QTransform());
    painter.setClipPath(*FClip);
    painter.setWorldTransform(pageTransform());
}

// --- canvas font

void TPrinter::UpdateFont()
{
    Canvas()->UpdateFont();
}

int TPrinter::GetFontHeight()
{
    checkPrinting();
    const QFont& font = Canvas()->FFont;
    // Qt gives -1 here for a font set in points, as SetFontSize() does for cscDot; the result is
    // then points instead of logical units.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::abs(font.pointSize());
}

void TPrinter::SetFontSize(int FontSize)
{
    checkPrinting();
    TPrinterCanvas& canvas = *Canvas();
    // Remembered in points, independent of the scaling, so that BeginDoc() can set the same size
    // for the next job.
    canvas.FFontPoints = std::abs(FontSize);
    if (FScaling == cscDot)
        canvas.FFont.setPointSize(std::max(1, std::abs(FontSize)));
    else
        canvas.FFont.setPixelSize(std::max(1, std::abs(FontSize) * FScale / 72));
    canvas.Reselect();
}

void TPrinter::ChangeFont(const QString& FontName, int FontSize)
{
    checkPrinting();
    // The family comes first, as SetFontSize() ends by selecting the finished font into the
    // painter.
    Canvas()->FFont.setFamily(FontName);
    SetFontSize(FontSize);
}
