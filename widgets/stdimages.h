// The standard button images in every size and the message symbols, made once for the whole program.
#pragma once

#include "widgets/myimagelist.h"

// The standard button images: image n of each list belongs to button kind n + 1.
struct TDMStdImages {
    TDMStdImages();
    TMyImageList StdImages22; // 87 images, 22 × 22
    TMyImageList StdImages32; // 87 images, 32 × 32
    TMyImageList StdImages16; // 2 images, 16 × 16: a close cross and a check mark
    // The classic 18-pixel glyphs of the first 44 kinds, in their enabled and disabled looks. They are plain lists:
    // the disabled look is an image of its own.
    TCustomImageList DefButtonsEnabled;
    TCustomImageList DefButtonsDisabled;
};

// The message symbols in three sizes, with the same symbol at the same index in each.
struct TDMExtDlgSymbols {
    TDMExtDlgSymbols();
    TMyImageList ExtDlgSymbols32;
    TMyImageList ExtDlgSymbols48;
    TMyImageList ExtDlgSymbols64;
};

// The program's one instance of each, made on first use (after the application object exists).
TDMStdImages& DMStdImages();
TDMExtDlgSymbols& DMExtDlgSymbols();

// Number of kinds that have an 18-pixel glyph.
constexpr int DefButtonImageCount = 44;
