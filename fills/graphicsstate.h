// Saves a graphics' state for a scope and restores it on leaving, also when painting fails.
#pragma once

#include "platform/gdiplus/gpgraphics.h"

class TGraphicsStateGuard {
public:
    explicit TGraphicsStateGuard(TGPGraphics* Graphics) : FGraphics(Graphics), FState(Graphics->Save()) {}
    ~TGraphicsStateGuard() { FGraphics->Restore(FState); }
    TGraphicsStateGuard(const TGraphicsStateGuard&) = delete;
    TGraphicsStateGuard& operator=(const TGraphicsStateGuard&) = delete;

private:
    TGPGraphics* FGraphics;
    TGraphicsState FState;
};
