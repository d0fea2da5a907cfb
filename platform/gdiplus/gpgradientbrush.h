// Gradient brushes: linear gradients over a rectangle or two points, and path gradients around a centre.
#pragma once

#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gppath.h"

#include <QImage>
#include <QTransform>

#include <vector>

class TGPGraphicsPath;

enum TLinearGradientMode : int {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};

// Colour stops of a gradient: positions 0..1 ascending, straight ARGB colours.
struct TGradientStops {
    std::vector<float> Positions;
    std::vector<TARGB> Colors;
    bool IsEmpty() const { return Positions.empty(); }
    // Straight-alpha linear interpolation at t (clamped to 0..1).
    TARGB ColorAt(float t) const;
};

// Straight-alpha mix of two colours: a at f = 0, b at f = 1.
TARGB LerpARGB(TARGB a, TARGB b, float f);

// Colour runs from one line to a parallel one; outside them the gradient repeats (tile) or mirrors (flip).
class TGPLinearGradientBrush : public TGPBrush {
public:
    TGPLinearGradientBrush(const TGPRectF& rect, TARGB color1, TARGB color2, TLinearGradientMode mode);
    // Angle in degrees, clockwise from the x axis. Scalable: the angle is taken in the rectangle
    // stretched to a unit square, so 45 degrees runs corner to corner; otherwise it is a true angle.
    TGPLinearGradientBrush(const TGPRectF& rect, TARGB color1, TARGB color2, float angle, bool isAngleScalable = false);
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, TARGB color1, TARGB color2);
    TGPBrush* Clone() const override { return new TGPLinearGradientBrush(*this); }

    TStatus SetLinearColors(TARGB color1, TARGB color2);
    TStatus GetLinearColors(TARGB* colors) const;
    TGPRectF GetRectangle() const { return FRect; }
    TWrapMode GetWrapMode() const { return FWrapMode; }
    // Clamp is not allowed for linear gradients.
    TStatus SetWrapMode(TWrapMode mode);

    // Factors (0 = first colour, 1 = second) at positions; the first position 0, the last 1.
    TStatus SetBlend(const float* factors, const float* positions, int count);
    int GetBlendCount() const { return int(FBlendFactors.size()); }
    // Several colours at positions (first 0, last 1); replaces the two colours and the blend.
    TStatus SetInterpolationColors(const TARGB* colors, const float* positions, int count);
    int GetInterpolationColorCount() const { return int(FPreset.Positions.size()); }

    // The stops in force: preset colours, else blend factors, else the two colours.
    TGradientStops Stops() const;
    // Position along the gradient (0 at the start line, 1 at the end line, not wrapped) of a world point.
    float PositionAt(const TGPPointF& point) const;

    QBrush toQBrush(const QTransform& worldToDevice) const override;

private:
    void init(const TGPRectF& rect, float angle, bool scalable);

    TGPRectF FRect;
    TARGB FColor1, FColor2;
    TWrapMode FWrapMode = WrapModeTile;
    std::vector<float> FBlendFactors, FBlendPositions;
    TGradientStops FPreset;
    // Maps gradient space (x = position along the gradient, y = along the lines of one colour) to world.
    QTransform FGradientToWorld;
};

// Colours from the surrounding boundary to a centre point, filled as a fan of triangles from the centre
// to the flattened boundary with the colours interpolated linearly across each triangle.
class TGPPathGradientBrush : public TGPBrush {
public:
    explicit TGPPathGradientBrush(const TGPGraphicsPath* path);
    TGPPathGradientBrush(const TGPPointF* points, int count);
    TGPBrush* Clone() const override { return new TGPPathGradientBrush(*this); }

    TARGB GetCenterColor() const { return FCenterColor; }
    TStatus SetCenterColor(TARGB color);
    // One colour per boundary point; fewer colours repeat the last one. More colours than points fail.
    TStatus SetSurroundColors(const TARGB* colors, int& count);
    int GetSurroundColorCount() const { return int(FSurround.size()); }
    int GetPointCount() const { return FPath.GetPointCount(); }
    // Defaults to the centroid of the boundary.
    TGPPointF GetCenterPoint() const { return FCenter; }
    TStatus SetCenterPoint(const TGPPointF& point);
    // The boundary scaled by these about the centre is filled with the centre colour.
    TStatus GetFocusScales(float& xScale, float& yScale) const;
    TStatus SetFocusScales(float xScale, float yScale);
    // Colours from the boundary (position 0) to the centre (position 1); first position 0, last 1.
    TStatus SetInterpolationColors(const TARGB* colors, const float* positions, int count);
    int GetInterpolationColorCount() const { return int(FPreset.Positions.size()); }
    TGPRectF GetRectangle() const;
    TWrapMode GetWrapMode() const { return FWrapMode; }
    TStatus SetWrapMode(TWrapMode mode);
    const TGPGraphicsPath& GetPath() const { return FPath; }

    // Only the area inside the brush's own path is painted.
    void FillPath(QPainter& painter, const QPainterPath& path) const override;
    QBrush toQBrush(const QTransform& worldToDevice) const override;

    // The colours of the device pixels in deviceRect (straight ARGB, transparent where the fan does not reach).
    QImage Render(const QTransform& worldToDevice, const QRect& deviceRect) const;

private:
    struct TFanVertex;
    void computeCentroid();
    std::vector<std::vector<TFanVertex>> fanFigures(const QTransform& worldToDevice,
                                                    const QTransform& deviceToWorld) const;
    TARGB shadeAt(double alpha, double beta, const QPointF& aw, const QPointF& bw, TARGB colorA, TARGB colorB) const;

    TGPGraphicsPath FPath;
    TARGB FCenterColor = 0xFF000000;
    std::vector<TARGB> FSurround{0xFFFFFFFF};
    TGPPointF FCenter;
    float FFocusX = 0, FFocusY = 0;
    TGradientStops FPreset;
    TWrapMode FWrapMode = WrapModeClamp;
};
