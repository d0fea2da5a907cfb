// The frame of one field paint: the graphics state BeginPaint saved is restored, also when painting fails.
#pragma once

#include "drawing/mygraphics.h"

class TFeldPaintFrame {
public:
    TFeldPaintFrame(TMyGraphics& Graphics, unsigned State) : FGraphics(Graphics), FState(State) {}
    ~TFeldPaintFrame() { FGraphics.Restore(FState); }
    TFeldPaintFrame(const TFeldPaintFrame&) = delete;
    TFeldPaintFrame& operator=(const TFeldPaintFrame&) = delete;

private:
    TMyGraphics& FGraphics;
    unsigned FState;
};
