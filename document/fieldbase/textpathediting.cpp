// Editing a field's text path on the page: cursor table, adding, deleting and dragging points, the edit frame.
#include "document/fieldbase/textpathediting.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/framedrawing.h"
#include "document/previewbasis.h"
#include "drawing/mygraphics.h"
#include "texteffects/textinfo.h"

namespace {

// Half the side of a control point's mark and hit square, in logical screen pixels: the marks keep one size on
// the screen at every zoom, as the size handles do.
constexpr double CtrlPointPixels = 5;

// The half side in layout units of the preview's mapping.
float hitSize(TPreviewBasis* Preview)
{
    if (!Preview)
        return float(CtrlPointPixels);
    const double units = LayoutUnitsPerPixel(Preview->LayoutToDevice(), Preview->Frame().devicePixelRatio());
    return float(CtrlPointPixels * (units > 0 ? units : 1.0));
}

} // namespace

int TTextPathEditing::MouseMove(const TFeldBasis& Feld, TTextInfo& Info, const TGPRectF& TextRect,
                                const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    const TGPPointF p = Feld.ToFeldPoint(MousePos);
    FAktCtrlPoint = Info.FindCtrlPoint(p, TextRect, hitSize(Feld.Preview()));
    if (Info.TextPfadTyp() != tptKurve) {
        if (FAktCtrlPoint > 0)
            return CR_MoveCtrlPtr;
        return FAktCtrlPoint == -2 ? crDefault : CR_VertCtrlPtr;
    }
    if (FAktCtrlPoint == -2)
        return AddPoint && Info.CurveIsHit(p, TextRect) ? CR_AddCtrlPtr : crDefault;
    if (FAktCtrlPoint <= 0)
        return CR_VertCtrlPtr;
    return DelPoint && Info.CurvePts().size() > 3 ? CR_DelCtrlPtr : CR_MoveCtrlPtr;
}

bool TTextPathEditing::MouseDown(TFeldBasis& Feld, TTextInfo& Info, const TGPRectF& TextRect, const TGPPointF& MousePos,
                                 bool AddPoint, bool DelPoint)
{
    // Only the free curve takes new points or gives points up; the fixed curves keep their number.
    if (Info.TextPfadTyp() != tptKurve)
        return false;
    // A click that asks for a change answers True even when the curve refuses it (a point beside the curve, a
    // curve at its three points): the caller records and repaints.
    if (AddPoint && FAktCtrlPoint == -2)
        Info.PointAdd(Feld.ToFeldPoint(MousePos), TextRect);
    else if (DelPoint && FAktCtrlPoint > 0)
        Info.PointDel(FAktCtrlPoint);
    else
        return false;
    Feld.Invalidate();
    return true;
}

void TTextPathEditing::PointMove(TFeldBasis& Feld, TTextInfo& Info, const TGPRectF& TextRect, const TGPPointF& MousePos)
{
    if (FAktCtrlPoint == -2)
        return;
    Info.PointMove(Feld.ToFeldPoint(MousePos), TextRect, FAktCtrlPoint);
    Feld.Invalidate();
}

void TTextPathEditing::DrawFrame(TMyGraphics& Graphics, const TTextInfo& Info, float Angle, const TGPRectF& Outline,
                                 const TGPRectF& TextRect, float Scale)
{
    if (Angle != 0)
        Graphics.RotateTransform(-Angle);
    Graphics.DrawRectangle(&TextRectPen(), Outline);
    // Sized from the graphics' own mapping to the screen; the zoom passed in says nothing of the world unit.
    const double units = LayoutUnitsPerPixel(Graphics.worldToDevice(), 1.0);
    Info.DrawPath(&Graphics, TextRect, float(CtrlPointPixels * (units > 0 ? units : 1.0)));
}
