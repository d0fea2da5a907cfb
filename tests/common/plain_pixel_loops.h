// Pixel loops held to one of their builds for a while, to compare the builds on the same pictures.
#pragma once

#include "platform/vectorstate.h"

// While it lives, pixel loops take at most the build of Width, even where the processor has wider vectors.
class TPixelLoopBuild {
public:
    explicit TPixelLoopBuild(TPixelLoopWidth width)
        : FWide(WidePixelLoopsAllowed().exchange(width != TPixelLoopWidth::Plain)),
          FWidest(WidestPixelLoopsAllowed().exchange(width == TPixelLoopWidth::Widest))
    {
    }
    ~TPixelLoopBuild()
    {
        WidePixelLoopsAllowed().store(FWide);
        WidestPixelLoopsAllowed().store(FWidest);
    }
    TPixelLoopBuild(const TPixelLoopBuild&) = delete;
    TPixelLoopBuild& operator=(const TPixelLoopBuild&) = delete;

    static const char* Name(TPixelLoopWidth width)
    {
        return width == TPixelLoopWidth::Plain ? "plain" : (width == TPixelLoopWidth::Wide ? "AVX2" : "AVX-512");
    }

private:
    bool FWide;
    bool FWidest;
};

// Plain or the widest build the processor has.
class TPlainPixelLoops : public TPixelLoopBuild {
public:
    explicit TPlainPixelLoops(bool plain) : TPixelLoopBuild(plain ? TPixelLoopWidth::Plain : TPixelLoopWidth::Widest) {}
};

// Every build, the widest first.
constexpr TPixelLoopWidth EveryPixelLoopBuild[] = {TPixelLoopWidth::Widest, TPixelLoopWidth::Wide,
                                                   TPixelLoopWidth::Plain};
