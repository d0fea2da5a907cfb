// The rays pattern: sector or bar rays from a centre inside the area, with an optional centre circle.
#pragma once

#include "fills/lines/linestyle.h"
#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternfill.h"

#include <memory>

// More rays than this paint nothing.
constexpr int MaxRays = 3600;

// Owns two fills and two line styles. Both draws start with layout, which turns the relative
// settings into distances and angles for the given area, and build their outlines from the result.
// FRayAsLine chooses bars over sectors, FRayAutoLen sets the length by the area, and FRayPeaked
// brings a sector's sides together in a point.
class TPatternRays : public TPatternBasic {
public:
    TPatternRays();
    explicit TPatternRays(TReader& Reader);
    explicit TPatternRays(const TPatternBasic* Source);
    ~TPatternRays() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic) override;
    void Write(TWriter& Writer) const override;

    // Where the ray from the centre at Angle (degrees, clockwise) meets the border of OutRect.
    TGPPointF RayBorderPoint(const TGPRectF& OutRect, float Angle) const;
    // Distance from the centre to the corner the auto length measures to.
    float AutoRayLength(const TGPRectF& OutRect) const;

    float InnerSize() const { return FInnerSize; }
    void SetInnerSize(float Value) { FInnerSize = Value; }
    float CenterH() const { return FCenterH; }
    void SetCenterH(float Value) { FCenterH = Value; }
    float CenterV() const { return FCenterV; }
    void SetCenterV(float Value) { FCenterV = Value; }
    int Rays() const { return FRays; }
    // Takes any number; outside 1 to MaxRays the rays are left out and only the circle remains.
    void SetRays(int Value) { FRays = Value; }
    float RayAbsWidth() const { return FRayAbsWidth; }
    void SetRayAbsWidth(float Value) { FRayAbsWidth = Value; }
    float RayRelWidth() const { return FRayRelWidth; }
    void SetRayRelWidth(float Value) { FRayRelWidth = Value; }
    float RayStart() const { return FRayStart; }
    void SetRayStart(float Value) { FRayStart = Value; }
    float RayEnd() const { return FRayEnd; }
    void SetRayEnd(float Value) { FRayEnd = Value; }
    bool RayAutoLen() const { return FRayAutoLen; }
    void SetRayAutoLen(bool Value) { FRayAutoLen = Value; }
    bool RayPeaked() const { return FRayPeaked; }
    void SetRayPeaked(bool Value) { FRayPeaked = Value; }
    bool RayAsLine() const { return FRayAsLine; }
    void SetRayAsLine(bool Value) { FRayAsLine = Value; }
    // The pattern keeps ownership; the pointer holds until CopyValues or ReadValues replaces the
    // object.
    TPatternFill* InnerFill() const { return FInnerFill.get(); }
    TPatternFill* RayFill() const { return FRayFill.get(); }
    TLineStyle* InnerLine() const { return FInnerLine.get(); }
    TLineStyle* RayLine() const { return FRayLine.get(); }

private:
    struct TLayout {
        TGPPointF m;
        // The shorter side of the area, the distances from the centre at which rays begin and end,
        // then in degrees the step between rays and the angle one ray covers.
        float s = 0, e = 0, l = 0, w = 0, g = 0;
    };
    // Not const, as it also stores the two rectangles below.
    TLayout layout(const TGPRectF& OutRect);
    TGPPointF at(const TLayout& L, float Distance, float Angle) const;
    void addRaySector(TGPGraphicsPath* Path, const TLayout& L, float Apex, float Start, float Sweep) const;
    void addPeakedRayToBorder(TGPGraphicsPath* Path, const TLayout& L, const TGPRectF& R, float Apex, float Start,
                              float End) const;
    void addRayToBorder(TGPGraphicsPath* Path, const TLayout& L, const TGPRectF& R, float Start, float End) const;
    void addBorderCorner(std::vector<TGPPointF>& Points, const TGPRectF& R, const TGPPointF& E1,
                         const TGPPointF& E2) const;
    void addBar(TGPGraphicsPath* Path, const TLayout& L, float Angle) const;
    bool raysOk() const { return FRays >= 1 && FRays <= MaxRays; }

    // Diameter of the circle as a share of the area's shorter side; 0 leaves it out.
    float FInnerSize = 0;
    std::unique_ptr<TPatternFill> FInnerFill;
    std::unique_ptr<TLineStyle> FInnerLine;
    float FCenterH = 0.5f;
    float FCenterV = 0.5f;
    int FRays = 20;
    // Width of a bar in the area's units; sectors ignore it.
    float FRayAbsWidth = 10;
    // Share of the step between rays that a sector covers: 0.75 of 18 degrees is 13.5, and at 1
    // neighbours touch.
    float FRayRelWidth = 0.75f;
    // Share of half the shorter side, like FRayEnd.
    float FRayStart = 0.1f;
    // Counts only while FRayAutoLen is false.
    float FRayEnd = 1;
    bool FRayAutoLen = true;
    bool FRayPeaked = false;
    bool FRayAsLine = false;
    std::unique_ptr<TPatternFill> FRayFill;
    std::unique_ptr<TLineStyle> FRayLine;
    // Bounds of the circles on which rays begin and end, valid for the area last given to layout;
    // neither copied nor written.
    TGPRectF FInnerRect;
    TGPRectF FOuterRect;
};
