// Fills the standard image lists from the drawn pictograms and symbols.
#include "widgets/stdimages.h"

#include "widgets/pictograms.h"

// Fills image lists at construction and hands out one shared set of each. Images are appended in
// loop order, so that order alone fixes the index a picture gets: kind 1 lands at index 0, while
// the message symbols already count from 0.
TDMStdImages::TDMStdImages()
    : StdImages22(nullptr, 22, 22), StdImages32(nullptr, 32, 32), StdImages16(nullptr, 16, 16),
      DefButtonsEnabled(18, 18), DefButtonsDisabled(18, 18)
{
    for (int kind = 1; kind <= KindPictogramCount; ++kind) {
        StdImages22.AddPngImage(KindPictogram(kind, 22));
        StdImages32.AddPngImage(KindPictogram(kind, 32));
    }
    // Both lists grow in the same pass, so one index gives both looks of the same kind.
    for (int kind = 1; kind <= DefButtonImageCount; ++kind) {
        DefButtonsEnabled.Add(KindPictogram(kind, 18));
        DefButtonsDisabled.Add(KindPictogram(kind, 18, true));
    }
    StdImages16.AddPngImage(SmallPictogram(0, 16));
    StdImages16.AddPngImage(SmallPictogram(1, 16));
}

TDMExtDlgSymbols::TDMExtDlgSymbols()
    : ExtDlgSymbols32(nullptr, 32, 32), ExtDlgSymbols48(nullptr, 48, 48), ExtDlgSymbols64(nullptr, 64, 64)
{
    for (int index = 0; index < DialogSymbolCount; ++index) {
        ExtDlgSymbols32.AddPngImage(DialogSymbol(index, 32));
        ExtDlgSymbols48.AddPngImage(DialogSymbol(index, 48));
        ExtDlgSymbols64.AddPngImage(DialogSymbol(index, 64));
    }
}

TDMStdImages& DMStdImages()
{
    // A local static is built when control first gets here, and once even with several threads.
    static TDMStdImages instance;
    return instance;
}

TDMExtDlgSymbols& DMExtDlgSymbols()
{
    static TDMExtDlgSymbols instance;
    return instance;
}
