// Area field painting: the paint frame with draft view and shadow, the fill upright or turned, and the outer line.
#include "document/fieldbase/feldflaeche.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "platform/gdiplus/gpstateguard.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/lines/lineinfo.h"
#include "foundation/zentral.h"

void TFeldFlaeche::Paint(TMyGraphics& Graphics)
{
    TPaintPlan plan;
    // Text and quantity-text fields draw their own content over the underlay.
    if (FFeldType != ftText && FFeldType != ftMengenText)
        plan.Draft = GetTypName();
    plan.Visible = DoPaintFlaeche();
    PaintFramed(Graphics, plan, [&] { PaintFlaeche(Graphics, FRelRect, FAngle); });
}

void TFeldFlaeche::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    if (DoPaintFlaeche())
        PaintFlaeche(Graphics, FRelRect, FAngle);
}

void TFeldFlaeche::PaintSchatten(TMyGraphics& Graphics)
{
    PaintSchattenRect(Graphics, FRelRect);
}

void TFeldFlaeche::PaintSchattenRect(TMyGraphics& Graphics, const TGPRectF& R)
{
    if (FSchatten->Art() == 0)
        return;
    TGPGraphicsPath path;
    path.AddRectangle(R);
    FSchatten->Paint(Graphics, path, FAngle);
}

void TFeldFlaeche::PaintFlaeche(TMyGraphics& Graphics, const TGPRectF& OutRect, float Angle)
{
    if (FInnerFill->DoFill()) {
        TGPRectF fillRect = OutRect;
        if (FDoOuterFill)
            FOuterFill->UpdateFillRect(fillRect);
        const TGraphicsStateGuard state(&Graphics);
        if (Angle != 0) {
            Graphics.RotateTransform(-Angle);
            Graphics.SetClip(fillRect, CombineModeIntersect);
            if (!FRotFilling) {
                // Back upright: the fill covers the turned rectangle's bounds and the clip keeps its shape.
                Graphics.RotateTransform(Angle);
                Graphics.GetClipBounds(fillRect);
            }
        } else {
            Graphics.SetClip(fillRect, CombineModeIntersect);
        }
        FInnerFill->Fill(&Graphics, fillRect, false);
    }

    if (FDoOuterFill) {
        TGPGraphicsPath path;
        path.AddRectangle(FOuterFill->GetLineRect(OutRect));
        const TGraphicsStateGuard state(&Graphics);
        if (Angle != 0) {
            if (FRotFilling)
                Graphics.RotateTransform(-Angle);
            else
                // The path turns and the graphics does not, so the line's fill pattern stays upright.
                path.RotateAt(-Angle, RectFCenter(OutRect));
        }
        FOuterFill->DrawPath(&Graphics, &path);
    }
}
