// Keeps a graphics' state for a scope and restores it on leaving, also when painting fails.
#pragma once

#include "platform/gdiplus/gpgraphics.h"

class TGraphicsStateGuard {
public:
    explicit TGraphicsStateGuard(TGPGraphics* Graphics) : FGraphics(Graphics), FState(Graphics->Save()) {}
    // Takes over a state saved before (such as the one a field's paint begins with).
    TGraphicsStateGuard(TGPGraphics* Graphics, TGraphicsState Saved) : FGraphics(Graphics), FState(Saved) {}
    ~TGraphicsStateGuard() { FGraphics->Restore(FState); }
    TGraphicsStateGuard(const TGraphicsStateGuard&) = delete;
    TGraphicsStateGuard& operator=(const TGraphicsStateGuard&) = delete;

private:
    TGPGraphics* FGraphics;
    TGraphicsState FState;
};
