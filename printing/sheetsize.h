// DIN sheet formats with their sizes, and the program's printer sheet: size, unprintable borders, orientation.
#pragma once

#include "platform/wintypes.h"

#include <QPageLayout>
#include <QString>

#include <cstdint>

class TPrinter;

enum TSheetSize : uint8_t {
    ssUnknown,
    ssDIN_A5,
    ssDIN_A4,
    ssDIN_A3,
    ssDIN_A2,
    ssDIN_A1,
    ssDIN_A0,
    ssDIN_RA4,
    ssDIN_RA3,
    ssDIN_RA2,
    ssDIN_RA1,
    ssDIN_RA0,
    ssDIN_SRA4,
    ssDIN_SRA3,
    ssDIN_SRA2,
    ssDIN_SRA1,
    ssDIN_SRA0,
    ssDIN_A3P,
};
constexpr int SheetSizeCount = int(ssDIN_A3P) + 1;

// One row of the sheet table: portrait size in tenths of a millimetre (width the short side).
struct TSheetSizeEntry {
    const char* Name;
    int Width;
    int Height;
};

// The table row of a format; ssUnknown (0 × 0) for a value outside the table.
const TSheetSizeEntry& SheetSizeEntry(TSheetSize Size);

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// The sheet of the program's printer in tenths of a millimetre: whole sheet, the borders the printer cannot reach
// and the printable rectangle, for the orientation in force.
class TPrinterSheet {
public:
    TPrinterSheet();

    // Takes sheet, borders and orientation from the printer's device; nil keeps the values held.
    void AttachPrinter(TPrinter* Printer);
    // Takes sheet, borders and orientation of a page layout (the printer's, or one given in the print dialog).
    void SetPageLayout(const QPageLayout& Layout);
    const QPageLayout& PageLayout() const { return FPageLayout; }

    TPrinterOrientation Orientation() const;
    // Turns the sheet; the attached printer's device follows.
    void SetOrientation(TPrinterOrientation Value);
    // The attached printer's name, empty without one.
    QString GetPrinterName() const;

    int SheetWidth() const { return FSheetWidth; }
    int SheetHeight() const { return FSheetHeight; }
    int LogOffsetLeft() const { return FLogOffsetLeft; }
    int LogOffsetTop() const { return FLogOffsetTop; }
    int LogOffsetRight() const { return FLogOffsetRight; }
    int LogOffsetBottom() const { return FLogOffsetBottom; }
    // (left border, top border, sheet width - right border, sheet height - bottom border).
    const TRect& PrintableRect() const { return FPrintableRect; }

private:
    void updateMetrics();

    TPrinter* FPrinter = nullptr;
    QPageLayout FPageLayout;
    int FSheetWidth = 0;
    int FSheetHeight = 0;
    int FLogOffsetLeft = 0;
    int FLogOffsetTop = 0;
    int FLogOffsetRight = 0;
    int FLogOffsetBottom = 0;
    TRect FPrintableRect;
};

// The program-wide printer sheet, made on first use (A4 portrait without borders until a printer is attached).
TPrinterSheet& PrinterSheet();
