// Outline routines of the frame forms: each appends closed figures of one named form, fitted into a rectangle.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <vector>

class TBuchtungenInfos;
class TPolygonInfos;
class TRundungenInfos;

// Stars and polygons take their corner count through this clamp: below 3 there is no polygon
// (and 0 would divide by zero); far above the editors' range a damaged value would only cost memory.
constexpr int MinFormCorners = 3;
constexpr int MaxFormCorners = 1000;
int FormCorners(int ecken);

// Building blocks of the outline routines here and of the frame form.
namespace formoutline {
inline TGPPointF pt(double x, double y)
{
    return TGPPointF(float(x), float(y));
}
// A closed figure; fewer than two points add nothing.
inline void addPolygon(TGPGraphicsPath* path, const std::vector<TGPPointF>& points)
{
    if (points.size() >= 2)
        path->AddPolygon(points.data(), int(points.size()));
}
} // namespace formoutline

void AddRoundRectForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Infos);
void AddAchteckForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Infos);
void AddOvalForm(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddRauteForm(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddSechseckHForm(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddSechseckVForm(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddPolygonForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos);
void AddSternForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos);
void AddSternPolyForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos);
void AddKreuz1Form(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos, float Size);
void AddKreuz2Form(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos, float Size);
void AddKreuz3Form(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos, float Size);
void AddSternKonkavForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos);
// Unites two concave stars; the path's earlier figures are outlined with them.
void AddSternWeihnForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos);
void AddKissenForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Infos);
void AddZylinderForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Infos);

// Building blocks.
void AddKreuzEckig(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner);
void AddKreuzRund(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner, float Radius);
void AddKreuzDoppelRund(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner, float Radius);
void AddEllipsenPolygon(TGPGraphicsPath* Path, const TGPRectF& Rect, int N, float Rotation);
void AddSternLinien(TGPGraphicsPath* Path, const TGPPointF& Centre, int N, float Radius, float Rotation);
// N points of the regular polygon, or 2·N alternating outer and inner points of the star.
std::vector<TGPPointF> MakeSternPunkte(const TGPPointF& Centre, int N, float Radius, float Rotation, float Schaerfe,
                                       bool Stern);

// The point at a counter-clockwise direction (degrees, 90 = up) on a y-down surface.
TGPPointF PolarPoint(double mx, double my, double rx, double ry, double angleDeg);
// The notch size and inner rectangle of the crosses.
float KreuzInset(const TGPRectF& Rect, const TPolygonInfos& Infos, float Size);
