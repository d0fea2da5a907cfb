// Pen: colour, width in world units, dash style and pattern, caps, joins, alignment.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QPen>

#include <vector>

class TGPPen {
public:
    explicit TGPPen(TARGB color, float width = 1.0f);
    TGPPen(const TGPPen&) = default;
    TGPPen& operator=(const TGPPen&) = default;
    virtual ~TGPPen() = default;

    TGPPen* Clone() const { return new TGPPen(*this); }

    TARGB GetColor() const { return FColor; }
    TStatus SetColor(TARGB color);
    float GetWidth() const { return FWidth; }
    TStatus SetWidth(float width);

    TDashStyle GetDashStyle() const { return FDashStyle; }
    TStatus SetDashStyle(TDashStyle style);
    // Dash and gap lengths in multiples of the width; setting a pattern makes the style custom.
    const std::vector<float>& GetDashPattern() const { return FDashPattern; }
    TStatus SetDashPattern(const float* pattern, int count);
    TStatus SetDashPattern(const std::vector<float>& pattern)
    {
        return SetDashPattern(pattern.data(), int(pattern.size()));
    }
    float GetDashOffset() const { return FDashOffset; }
    TStatus SetDashOffset(float offset);
    TDashCap GetDashCap() const { return FDashCap; }
    TStatus SetDashCap(TDashCap cap);

    TLineCap GetStartCap() const { return FStartCap; }
    TLineCap GetEndCap() const { return FEndCap; }
    TStatus SetStartCap(TLineCap cap);
    TStatus SetEndCap(TLineCap cap);
    TStatus SetLineCap(TLineCap startCap, TLineCap endCap, TDashCap dashCap);
    TLineJoin GetLineJoin() const { return FLineJoin; }
    TStatus SetLineJoin(TLineJoin join);
    float GetMiterLimit() const { return FMiterLimit; }
    TStatus SetMiterLimit(float limit);
    TPenAlignment GetAlignment() const { return FAlignment; }
    TStatus SetAlignment(TPenAlignment alignment);

    // Bands across the width as fractions 0..1 in pairs (start, end), 0 on the left of the drawing
    // direction; an empty array draws one solid band.
    TStatus SetCompoundArray(const float* values, int count);
    const std::vector<float>& GetCompoundArray() const { return FCompound; }

    TStatus GetLastStatus() const { return Ok; }

    // The Qt pen that strokes like this one; widthFactor widens it (inset strokes at twice the width).
    QPen toQPen(float widthFactor = 1.0f) const;

private:
    TARGB FColor;
    float FWidth;
    TDashStyle FDashStyle = DashStyleSolid;
    std::vector<float> FDashPattern;
    float FDashOffset = 0;
    TDashCap FDashCap = DashCapFlat;
    TLineCap FStartCap = LineCapFlat;
    TLineCap FEndCap = LineCapFlat;
    TLineJoin FLineJoin = LineJoinMiter;
    float FMiterLimit = 10.0f;
    TPenAlignment FAlignment = PenAlignmentCenter;
    std::vector<float> FCompound;
};

class TGPGraphicsPath;
class QPainterPath;
// The area a compound pen covers along the path (world units), as polygons to fill with the winding rule.
QPainterPath CompoundPenArea(const TGPGraphicsPath& path, const TGPPen& pen, float flatness);
