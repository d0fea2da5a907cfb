// Text field base: editing the text's curve in the layout window (control points found, added, deleted and
// dragged under the mouse) and drawing the field in that mode.
#include "document/fieldbase/feldtextbasis.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/paintframe.h"
#include "document/previewbasis.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gppath.h"
#include "text/glyphs/charpaths.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

namespace {

// Half the side of a control point's square on the screen, in device pixels.
constexpr float CtrlPointSize = 50;

} // namespace

int TFeldTextBasis::EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    const TGPPointF p = ToFeldPoint(MousePos);
    const double scale = FPreview ? FPreview->LayoutToDevice().m11() : 1.0;
    FAktCtrlPoint = FTextInfo->FindCtrlPoint(p, FTextRect, float(CtrlPointSize / (scale > 0 ? scale : 1.0)));
    if (FTextInfo->TextPfadTyp() != tptKurve) {
        if (FAktCtrlPoint > 0)
            return CR_MoveCtrlPtr;
        return FAktCtrlPoint == -2 ? crDefault : CR_VertCtrlPtr;
    }
    if (FAktCtrlPoint == -2)
        return AddPoint && FTextInfo->CurveIsHit(p, FTextRect) ? CR_AddCtrlPtr : crDefault;
    if (FAktCtrlPoint <= 0)
        return CR_VertCtrlPtr;
    return DelPoint && FTextInfo->CurvePts().size() > 3 ? CR_DelCtrlPtr : CR_MoveCtrlPtr;
}

bool TFeldTextBasis::EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    // Only the free curve takes new points or gives points up; the fixed curves keep their number. The answer
    // says whether the curve really changed, so the caller records no empty step.
    if (FTextInfo->TextPfadTyp() != tptKurve)
        return false;
    const size_t before = FTextInfo->CurvePts().size();
    if (AddPoint && FAktCtrlPoint == -2)
        FTextInfo->PointAdd(ToFeldPoint(MousePos), FTextRect);
    else if (DelPoint && FAktCtrlPoint > 0)
        FTextInfo->PointDel(FAktCtrlPoint);
    else
        return false;
    if (FTextInfo->CurvePts().size() == before)
        return false;
    Invalidate();
    return true;
}

void TFeldTextBasis::EditTextPathPointMove(const TGPPointF& MousePos)
{
    if (FAktCtrlPoint == -2)
        return;
    FTextInfo->PointMove(ToFeldPoint(MousePos), FTextRect, FAktCtrlPoint);
    Invalidate();
}

void TFeldTextBasis::DrawEditTextPath(TMyGraphics& Graphics, float Scale, bool ShowText)
{
    const TPaintFrame frame(Graphics, BeginPaint(Graphics));
    TGPRectF r = FTextRect;
    CalcInnerRect(r);
    if (ShowText && !GetText(0, false).trimmed().isEmpty()) {
        const unsigned state = Graphics.Save();
        // The clip turns with the field.
        if (FAngle != 0) {
            Graphics.RotateTransform(-FAngle);
            Graphics.IntersectClip(r);
            Graphics.RotateTransform(FAngle);
        } else {
            Graphics.IntersectClip(r);
        }
        TGPGraphicsPath path;
        TGPRectF bounds;
        const auto chars = FSchriftInfo->CreateTextChars(&Graphics, GetText(0, false), r, TextFont(), FTextInfo.get(),
                                                         FAngle, &path, RectFCenter(FRelRect), FTxtRotCenter, bounds);
        SetSharedPen(0xFF0000FF, 1, DashStyleSolid);
        Graphics.DrawPath(SharedPen(), &path);
        Graphics.Restore(state);
    }
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    Graphics.DrawRectangle(&TextRectPen(), r);
    FTextInfo->DrawPath(&Graphics, FTextRect, 50 / (Scale > 0 ? Scale : 1));
}
