// DIN sheet formats and the program's printer sheet.
#include "printing/sheetsize.h"

#include "platform/printer.h"

#include <QPageSize>
#include <QPrinter>

#include <cmath>

namespace {

// Holds the DIN sheet sizes and turns a Qt page layout into whole tenths of a millimetre. The
// layout held in TPrinterSheet is the source of all its measures: each change to it must be
// followed by updateMetrics, which derives size, borders and printable rectangle for the getters.
// The table rows must keep the order of TSheetSize, because SheetSizeEntry uses the enum value as
// index.
constexpr TSheetSizeEntry SheetSizes[SheetSizeCount] = {
    {"unbekannt", 0, 0},         {"DIN A5", 1480, 2100},      {"DIN A4", 2100, 2970},
    {"DIN A3", 2970, 4200},      {"DIN A2", 4200, 5940},      {"DIN A1", 5940, 8410},
    {"DIN A0", 8410, 11890},     {"DIN R A4", 2150, 3050},    {"DIN R A3", 3050, 4300},
    {"DIN R A2", 4300, 6100},    {"DIN R A1", 6100, 8600},    {"DIN R A0", 8600, 12200},
    {"DIN SR A4", 2250, 3200},   {"DIN SR A3", 3200, 4500},   {"DIN SR A2", 4500, 6400},
    {"DIN SR A1", 6400, 9000},   {"DIN SR A0", 9000, 12800},  {"DIN A3+", 3050, 4570},
};

// Rounds to the nearest tenth, where a bare cast would cut off: 209.97 mm gives 2100, not 2099.
int tenthsOfMm(qreal mm)
{
    return int(std::nearbyint(mm * 10));
}

} // namespace

const TSheetSizeEntry& SheetSizeEntry(TSheetSize Size)
{
    // The enum's byte can hold values up to 255, but the last row is 17; anything above takes row
    // 0 instead of reading past the array.
    const int index = int(Size);
    return SheetSizes[index >= 0 && index < SheetSizeCount ? index : 0];
}

TPrinterSheet::TPrinterSheet()
    : FPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)
{
    updateMetrics();
}

void TPrinterSheet::AttachPrinter(TPrinter* Printer)
{
    // The pointer is kept, not owned: SetOrientation and GetPrinterName use it later, so the
    // printer must live as long as it is attached.
    FPrinter = Printer;
    if (FPrinter && FPrinter->Handle())
        SetPageLayout(FPrinter->Handle()->pageLayout());
}

void TPrinterSheet::SetPageLayout(const QPageLayout& Layout)
{
    FPageLayout = Layout;
    updateMetrics();
}

TPrinterOrientation TPrinterSheet::Orientation() const
{
    return FPageLayout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinterSheet::SetOrientation(TPrinterOrientation Value)
{
    const auto orientation = Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    FPageLayout.setOrientation(orientation);
    // Only the orientation goes to the device; a layout given to SetPageLayout is not passed on to
    // it.
    if (FPrinter && FPrinter->Handle())
        FPrinter->Handle()->setPageOrientation(orientation);
    updateMetrics();
}

QString TPrinterSheet::GetPrinterName() const
{
    return FPrinter ? FPrinter->PrinterName() : QString();
}

void TPrinterSheet::updateMetrics()
{
    // Borders follow the orientation: the page layout's margins are those of the turned sheet already.
    const QRectF full = FPageLayout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = FPageLayout.margins(QPageLayout::Millimeter);
    FSheetWidth = tenthsOfMm(full.width());
    FSheetHeight = tenthsOfMm(full.height());
    FLogOffsetLeft = tenthsOfMm(margins.left());
    FLogOffsetTop = tenthsOfMm(margins.top());
    FLogOffsetRight = tenthsOfMm(margins.right());
    FLogOffsetBottom = tenthsOfMm(margins.bottom());
    // A 2100 × 2970 sheet with borders of 42 on every side gives (42, 42, 2058, 2928).
    FPrintableRect = Rect(FLogOffsetLeft, FLogOffsetTop, FSheetWidth - FLogOffsetRight, FSheetHeight - FLogOffsetBottom);
}

TPrinterSheet& PrinterSheet()
{
    static TPrinterSheet sheet;
    return sheet;
}
