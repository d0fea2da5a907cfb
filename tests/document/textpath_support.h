// Positions on a field's text path editor: fractions of its text rectangle turned with the field, a point on the
// free curve, the fixed Bezier forms filled with a zig-zag; counting the pixels of its drawing.
#pragma once

#include "document/fieldbase/feldbasis.h"
#include "drawing/gphelpers.h"
#include "platform/gdiplus/gppath.h"
#include "texteffects/textinfo.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <functional>
#include <numbers>

namespace textpathtest {

// The layout position of a point given as a fraction of TextRect (field coordinates), turned with the field.
inline TGPPointF At(const TFeldBasis& Feld, const TGPRectF& TextRect, float fx, float fy)
{
    const TGPPointF c = RectFCenter(Feld.OrgRect());
    const TGPPointF p(c.X + TextRect.X + TextRect.Width * fx, c.Y + TextRect.Y + TextRect.Height * fy);
    if (Feld.Angle() == 0)
        return p;
    return RotatePointF(Feld.Center(), p, -double(Feld.Angle()) * std::numbers::pi / 180);
}

// A point on the free curve at the part Across of its width; half way by default, away from its control points.
inline TGPPointF OnCurve(const TFeldBasis& Feld, const TTextInfo& Info, const TGPRectF& TextRect, float Across = 0.495f)
{
    auto path = Info.CreatePath(TextRect, 0);
    path->Flatten(nullptr, 0.25f);
    const float midX = TextRect.X + TextRect.Width * Across;
    TGPPointF best = path->Points().front();
    for (const TGPPointF& p : path->Points())
        if (std::abs(p.X - midX) < std::abs(best.X - midX))
            best = p;
    return At(Feld, TextRect, (best.X - TextRect.X) / TextRect.Width, (best.Y - TextRect.Y) / TextRect.Height);
}

struct TFixedBezier {
    TTextPfadTyp typ;
    size_t points;
};
inline constexpr TFixedBezier FixedBeziers[] = {{tptBezier3, 3}, {tptBezier4, 4}, {tptBezier5, 5}, {tptBezier7, 7}};

// Form's points zig-zagging from left to right, given to every fixed form; the path type becomes Form's.
inline TTextPointList SetZigZag(TTextInfo& Info, const TFixedBezier& Form)
{
    TTextPointList pts;
    for (size_t i = 0; i < Form.points; ++i)
        pts.push_back(TGPPointF(float(i) / float(Form.points - 1), i % 2 ? 0.2f : 0.8f));
    Info.SetTextPfadTyp(Form.typ);
    Info.SetBezier3Pts(pts);
    Info.SetBezier4Pts(pts);
    Info.SetBezier5Pts(pts);
    Info.SetBezier7Pts(pts);
    return pts;
}

inline int CountPixels(const QImage& Image, const std::function<bool(QColor)>& Test)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += Test(Image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The dark red of the text rectangle's outline.
inline bool IsOutlineRed(QColor c)
{
    return c.red() > 90 && c.red() < 180 && c.green() < 60 && c.blue() < 60;
}

} // namespace textpathtest
