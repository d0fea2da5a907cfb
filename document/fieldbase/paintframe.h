// The paint frame of a field: restores the graphics state BeginPaint saved, also when painting fails.
#pragma once

#include "drawing/mygraphics.h"

class TPaintFrame {
public:
    TPaintFrame(TMyGraphics& graphics, unsigned state) : FGraphics(graphics), FState(state) {}
    ~TPaintFrame() { FGraphics.Restore(FState); }
    TPaintFrame(const TPaintFrame&) = delete;
    TPaintFrame& operator=(const TPaintFrame&) = delete;

private:
    TMyGraphics& FGraphics;
    unsigned FState;
};
