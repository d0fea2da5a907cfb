// Text field base painting: the area, then the text (or the draft type name), and the text outline as focus.
#include "document/fieldbase/feldtextbasis.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gppath.h"

void TFeldTextBasis::Paint(TMyGraphics& Graphics)
{
    if (!FDrawText)
        return;
    // The text is laid out anew at every size, so the area is painted directly rather than from the show bitmap.
    TPaintPlan plan;
    plan.Draft = GetTypName();
    plan.AlwaysLive = true;
    plan.Backdrop = [&] { PaintFlaeche(Graphics, FRelRect, FAngle); };
    PaintFramed(Graphics, plan, [&] {
        TGPRectF inner = FRelRect;
        CalcInnerRect(inner);
        PaintText(Graphics, FRelRect, inner);
    });
}

void TFeldTextBasis::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    TGPRectF inner = FRelRect;
    CalcInnerRect(inner);
    PaintText(Graphics, FRelRect, inner);
}

void TFeldTextBasis::DrawFocusRect(bool Scaling)
{
    if (!IsSelectedInGroup())
        return;
    TFeldFlaeche::DrawFocusRect(Scaling);
    if (!FDrawText)
        return;
    // The outline was built at the old angle; while the user turns the field the angle runs ahead of it.
    const TRect win = GetWinRect();
    const TGPPointF centre((win.Left + win.Right) / 2.0f, (win.Top + win.Bottom) / 2.0f);
    PrepareFocusPath();
    TGPGraphicsPath path(*FTextPath);
    if (FTextPathUnmerged)
        path.Outline(nullptr, 0.1f);
    path.Translate(centre.X, centre.Y);
    path.RotateAt(FOldAngle - FAngle, centre);
    DrawFocusPath(path);
}
