// Text field base: editing the text's curve in the layout window (control points found, added, deleted and
// dragged under the mouse) and drawing the field in that mode.
#include "document/fieldbase/feldtextbasis.h"

#include "platform/gdiplus/gpstateguard.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gppath.h"
#include "text/glyphs/charpaths.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

// Passes the mouse work of editing a text's curve to FPathEditing and draws the field while its
// curve is edited. A mouse move has to come first, because it finds and remembers the control
// point that a later press or drag acts on. Until a move has found one, a drag changes nothing.
int TFeldTextBasis::EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    return FPathEditing.MouseMove(*this, *FTextInfo, FTextRect, MousePos, AddPoint, DelPoint);
}

bool TFeldTextBasis::EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    return FPathEditing.MouseDown(*this, *FTextInfo, FTextRect, MousePos, AddPoint, DelPoint);
}

void TFeldTextBasis::EditTextPathPointMove(const TGPPointF& MousePos)
{
    FPathEditing.PointMove(*this, *FTextInfo, FTextRect, MousePos);
}

void TFeldTextBasis::DrawEditTextPath(TMyGraphics& Graphics, float Scale, bool ShowText)
{
    const TGraphicsStateGuard frame(&Graphics, BeginPaint(Graphics));
    TGPRectF r = FTextRect;
    CalcInnerRect(r);
    if (ShowText && !GetText(0, false).trimmed().isEmpty()) {
        const unsigned state = Graphics.Save();
        // The clip turns with the field.
        if (FAngle != 0) {
            // The rotation is there only to turn the clip and is undone at once, because
            // CreateTextChars gets FAngle itself and would otherwise turn the text twice.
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
        // Drops the clip before the frame is drawn, so that control points outside the inner
        // rectangle stay visible.
        Graphics.Restore(state);
    }
    // DrawFrame leaves its rotation on the graphics; the guard at the top takes it back on return.
    TTextPathEditing::DrawFrame(Graphics, *FTextInfo, FAngle, r, FTextRect, Scale);
}
