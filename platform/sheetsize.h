// The DIN sheet formats of the printer with their sizes, and the printer's orientation.
#pragma once

#include <cstdint>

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
