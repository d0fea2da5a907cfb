// Pen with the program's dash styles, each with an inverse form that is dark where the normal one is blank.
#pragma once

#include "platform/gdiplus/gppen.h"

#include <cstdint>

enum TExtDashStyle : uint8_t {
    edsSolid,
    edsDot,
    edsDash21,
    edsDash22,
    edsDash23,
    edsDash31,
    edsDash32,
    edsDash33,
    edsDash2Dot,
    edsDash2DotDot,
    edsDash3Dot,
    edsDash3DotDot,
    edsDashLong5,
    edsDashLong10,
    edsDashLong15,
    edsDashLong20,
    edsDashLong25,
};
constexpr int ExtDashStyleCount = edsDashLong25 + 1;

class TGPExtPen : public TGPPen {
public:
    explicit TGPExtPen(TARGB color, float width = 1.0f) : TGPPen(color, width) {}
    TGPPen* Clone() const { return new TGPExtPen(*this); }

    TExtDashStyle ExtDashStyle() const { return FExtDashStyle; }
    void SetExtDashStyle(TExtDashStyle style);
    bool InverseDash() const { return FInverseDash; }
    void SetInverseDash(bool inverse);

private:
    void UpdateDashPattern();

    TExtDashStyle FExtDashStyle = edsSolid;
    bool FInverseDash = false;
};

// Pattern of a dash style in multiples of the pen width; empty for solid.
std::vector<float> ExtDashPattern(TExtDashStyle style, bool inverse);
// Maps a pen style of older layouts (1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot) to a dash style.
TExtDashStyle PenStyleToExtDashStyle(int penStyle);
