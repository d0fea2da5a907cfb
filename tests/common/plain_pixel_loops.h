// Pixel loops held to their plain build for a while, to compare it with the wide one on the same pictures.
#pragma once

#include "platform/vectorstate.h"

// While it lives, pixel loops take their plain build even where the processor has AVX2.
class TPlainPixelLoops {
public:
    explicit TPlainPixelLoops(bool plain) : FBefore(WidePixelLoopsAllowed().exchange(!plain)) {}
    ~TPlainPixelLoops() { WidePixelLoopsAllowed().store(FBefore); }
    TPlainPixelLoops(const TPlainPixelLoops&) = delete;
    TPlainPixelLoops& operator=(const TPlainPixelLoops&) = delete;

private:
    bool FBefore;
};
