// Free helpers of the drawing layer (rectangles, points, regions, colour arrays, units) and the shared drawing objects.
#pragma once

#include "drawing/gpextpen.h"
#include "foundation/fonthelpers.h"
#include "platform/gdiplus/gdiplus.h"

#include <QString>

#include <array>
#include <vector>

class QPainter;

enum TRectAlign { raNear, raCenter, raFar };
using TGPColors = std::vector<TARGB>;

// Rectangle arithmetic; the "in place" forms change their argument.
TGPRectF DeflateRectFI(const TGPRectF& rect, int dx, int dy);
TGPRectF DeflateRectF(const TGPRectF& rect, float dx, float dy);
TGPRectF DeflateRectFMargins(const TGPRectF& rect, float top, float right, float bottom, float left);
void InflateGPRect(TGPRect& rect, int dx, int dy);
void InflateRectFI(TGPRectF& rect, int dx, int dy);
void InflateRectF(TGPRectF& rect, float dx, float dy);
TGPRectF InflatedRectF(const TGPRectF& rect, float dx, float dy);
TGPRectF InflateRectFMargins(const TGPRectF& rect, float top, float right, float bottom, float left);
void SetRectFPos(TGPRectF& rect, float x, float y);
void OffsetRectFI(TGPRectF& rect, int dx, int dy);
void OffsetRectF(TGPRectF& rect, float dx, float dy);
void SetRectFLeft(TGPRectF& rect, float x);
void SetRectFTop(TGPRectF& rect, float y);
void SetRectFRight(TGPRectF& rect, float x);
void SetRectFBottom(TGPRectF& rect, float y);
TGPRectF DecRectFWidth(TGPRectF& rect, float x);
void CutRectFLeft(TGPRectF& rect, float x);
void CenterRectFAt(TGPRectF& rect, const TGPPointF& point);
TGPRectF AlignRectF(const TGPRectF& outer, const TGPRectF& inner, TRectAlign hAlign, TRectAlign vAlign);

// A rectangle by its four edges.
struct TRectFEdges {
    float Left, Top, Right, Bottom;
};
TRectFEdges RectFToEdges(const TGPRectF& rect);
TGPPointF RectFCenter(const TGPRectF& rect);
// The largest rectangle of the source's aspect ratio inside the target, centred.
TGPRect FitRect(const TGPRect& source, const TGPRect& target);
TGPRectF FitRectF(const TGPRectF& source, const TGPRectF& target);
TGPRectF ScaleRectF(const TGPRectF& rect, float factor);
bool SameRectF(const TGPRectF& a, const TGPRectF& b);
// Edges included.
bool PtInRectF(const TGPRectF& rect, const TGPPointF& point);
bool PtInRectFXY(const TGPRectF& rect, float x, float y);
bool PtInRectFI(const TGPRectF& rect, const TGPPoint& point);
bool RectFInside(const TGPRectF& a, const TGPRectF& b);

TGPPointF AddPointsF(const TGPPointF& a, const TGPPointF& b);
double PointsDistance(const TGPPointF& a, const TGPPointF& b);
bool PointNear(const TGPPointF& a, const TGPPointF& b, double d);
// Direction of b − a in radians.
double PointsAngle(const TGPPointF& a, const TGPPointF& b);
TGPPointF RotatePointF(const TGPPointF& center, const TGPPointF& point, double angle);
TGPRectF RotatedRectFBoundsAt(const TGPPointF& center, const TGPRectF& rect, double angle);
TGPRectF RotatedRectFBounds(const TGPRectF& rect, double angle);
TGPRectF RotateRectF90At(const TGPPointF& center, const TGPRectF& rect);
TGPRectF RotateRectF90(const TGPRectF& rect);
// Crossing of the segments p1→p2 and p3→p4, ends included.
bool SegmentIntersection(const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, const TGPPointF& p4,
                         TGPPointF& out);
bool RegionsIntersect(const TGPRegion* a, const TGPRegion* b);
bool RegionsIntersectOn(const TGPGraphics* graphics, const TGPRegion* a, const TGPRegion* b);

// Colour arrays.
void AddGPColor(TGPColors& colors, TARGB color);
void DeleteGPColor(TGPColors& colors, int index);
void InsertGPColor(TGPColors& colors, TARGB color, int index);
void MoveGPColor(TGPColors& colors, int index, int newIndex);

// Text and unit helpers.
// 1-based position after which a line may be broken; 0 for none.
int LastWordBreakPos(const QString& text);
double PointToTenthMM(double points);
double PointToPixel(double points);
int ColorLuminance(TARGB color);
// Makes every pixel whose red, green and blue equal those of Color transparent (its alpha is ignored);
// false when the pixels cannot be locked.
bool MakeColorTransparent(TGPBitmap& bitmap, TARGB color);
// One entry of a dash-style list: rect filled with the canvas brush, then a 3-pixel line in the
// given GDI+ dash style across it.
void DrawDashStyleSample(QPainter* canvas, int dashStyle, const TRect& rect, bool enabled);

// Version of the platform's GDI+ library: none here, so all zeros.
extern const std::array<int, 4> GdiPlusVersion;

// Drawing objects borrowed by painting code: callers set colour, width or alignment right before
// use and never free them. Each thread has its own set, so background painting cannot disturb
// the main thread's.
struct TSharedDrawingObjects {
    TSharedDrawingObjects();
    TGPPen SharedPen;
    TGPExtPen SharedExtPen;
    TGPSolidBrush BlackBrush;
    TGPSolidBrush BlackBrush2;
    TGPSolidBrush WhiteBrush;
    TGPSolidBrush GrayBrush;
    // Black at start; users set its colour before every fill.
    TGPSolidBrush SolidBrush;
    // Large checkers, dark grey on silver, painted behind previews to show transparency.
    TGPHatchBrush CheckerBrush;
    TGPStringFormat WordTrimFormat;
    TGPStringFormat CenterFormat;
    TGPStringFormat TypographicFormat;
    TGPImageAttributes GrayAttributes;
};
TSharedDrawingObjects& SharedDrawingObjects();

inline TGPPen* SharedPen()
{
    return &SharedDrawingObjects().SharedPen;
}
inline TGPExtPen* SharedExtPen()
{
    return &SharedDrawingObjects().SharedExtPen;
}
inline TGPSolidBrush* BlackBrush()
{
    return &SharedDrawingObjects().BlackBrush;
}
inline TGPSolidBrush* BlackBrush2()
{
    return &SharedDrawingObjects().BlackBrush2;
}
inline TGPSolidBrush* WhiteBrush()
{
    return &SharedDrawingObjects().WhiteBrush;
}
inline TGPSolidBrush* GrayBrush()
{
    return &SharedDrawingObjects().GrayBrush;
}
inline TGPSolidBrush* SharedSolidBrush()
{
    return &SharedDrawingObjects().SolidBrush;
}
inline TGPHatchBrush* CheckerBrush()
{
    return &SharedDrawingObjects().CheckerBrush;
}
// The name the colour controls use for the same brush.
inline TGPHatchBrush* SharedCheckerBrush()
{
    return CheckerBrush();
}
inline TGPStringFormat* WordTrimFormat()
{
    return &SharedDrawingObjects().WordTrimFormat;
}
inline TGPStringFormat* CenterFormat()
{
    return &SharedDrawingObjects().CenterFormat;
}
inline TGPStringFormat* TypographicFormat()
{
    return &SharedDrawingObjects().TypographicFormat;
}
inline TGPImageAttributes* GrayAttributes()
{
    return &SharedDrawingObjects().GrayAttributes;
}

// The grey-scale matrix: red, green and blue become the luminance; alpha stays.
TColorMatrix GrayScaleMatrix();

void SetSharedPen(TARGB color, float width, TDashStyle dashStyle);
void SetSharedPenColor(TColor color, float width, TDashStyle dashStyle);
void SetSharedExtPen(TARGB color, float width, TExtDashStyle dashStyle);
