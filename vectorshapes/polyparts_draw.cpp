// Outline parts: the editor's feedback drawing of handles, helper lines and dragged points.
#include "vectorshapes/polyparts.h"

#include "drawing/gphelpers.h"
#include "vectorshapes/outlineunit.h"

namespace {

constexpr TARGB HelperGrey = 0xFF808080;
constexpr TARGB DragBlue = 0xFF0000FF;

// A square of the given side centred on p.
TGPRectF squareAt(const TGPPointF& p, float side)
{
    return TGPRectF(p.X - side / 2, p.Y - side / 2, side, side);
}

// The dashed helper pen in grey at a width of one screen unit.
TGPPen* greyHelperPen(float scale)
{
    TGPPen* pen = HelperPen();
    pen->SetColor(HelperGrey);
    pen->SetWidth(1 / scale);
    return pen;
}

} // namespace

void TGPPolyBasisPart::DrawPoints(TGPGraphics& graphics, float scale, bool selected) const
{
    const float side = 5 / scale;
    if (selected) {
        graphics.FillRectangle(WhiteBrush(), squareAt(FPs, side));
        graphics.FillRectangle(WhiteBrush(), squareAt(FPe, 3 / scale));
    } else {
        HandlePen()->SetWidth(1 / scale);
        graphics.DrawRectangle(HandlePen(), squareAt(FPs, side));
    }
}

void TGPPolyBasisPart::drawEdited(TGPGraphics& graphics, const std::function<void(TGPPolyBasisPart&)>& edit) const
{
    std::unique_ptr<TGPPolyBasisPart> copy = Clone();
    edit(*copy);
    graphics.DrawPath(DragPen(), &copy->FPath);
}

void TGPPolyBasisPart::DrawMoveSPoint(TGPGraphics& graphics, const TGPPointF& newPos) const
{
    drawEdited(graphics, [&](TGPPolyBasisPart& part) { part.MoveSPointTo(newPos); });
}

void TGPPolyBasisPart::DrawMoveEPoint(TGPGraphics& graphics, const TGPPointF& newPos) const
{
    drawEdited(graphics, [&](TGPPolyBasisPart& part) { part.MoveEPointTo(newPos); });
}

void TGPPolyBasisPart::drawCtrlCircle(TGPGraphics& graphics, const TGPPointF& center, float scale,
                                      const TGPPen& outline)
{
    const TGPRectF circle = squareAt(center, 7 / scale);
    graphics.FillEllipse(WhiteBrush(), circle);
    graphics.DrawEllipse(&outline, circle);
}

void TGPPolyLinePart::DrawPoints(TGPGraphics& graphics, float scale, bool selected) const
{
    TGPPolyBasisPart::DrawPoints(graphics, scale, selected);
    if (selected) {
        HelperPen()->SetWidth(1 / scale);
        graphics.DrawLine(HelperPen(), FPs, FPe);
    }
}

void TGPPolyBezier3Part::DrawPoints(TGPGraphics& graphics, float scale, bool selected) const
{
    TGPPolyBasisPart::DrawPoints(graphics, scale, selected);
    if (!selected)
        return;
    TGPPen* helper = greyHelperPen(scale);
    graphics.DrawLine(helper, FPs, FSP);
    graphics.DrawLine(helper, FPe, FSP);
    SetSharedPenColor(clWhite, 1 / scale, DashStyleSolid);
    drawCtrlCircle(graphics, FSP, scale, *SharedPen());
}

void TGPPolyBezier4Part::DrawPoints(TGPGraphics& graphics, float scale, bool selected) const
{
    TGPPolyBasisPart::DrawPoints(graphics, scale, selected);
    if (!selected)
        return;
    TGPPen* helper = greyHelperPen(scale);
    SetSharedPenColor(clWhite, 1 / scale, DashStyleSolid);
    graphics.DrawLine(helper, FPs, FSP1);
    drawCtrlCircle(graphics, FSP1, scale, *SharedPen());
    graphics.DrawLine(helper, FPe, FSP2);
    drawCtrlCircle(graphics, FSP2, scale, *SharedPen());
}

void TGPPolyCurvePart::DrawPoints(TGPGraphics& graphics, float scale, bool selected) const
{
    TGPPolyBasisPart::DrawPoints(graphics, scale, selected);
    if (!selected)
        return;
    SetSharedPenColor(clWhite, 1 / scale, DashStyleSolid);
    greyHelperPen(scale);
    for (size_t i = 1; i + 1 < FPoints.size(); ++i)
        drawCtrlCircle(graphics, FPoints[i], scale, *SharedPen());
}

void TGPPolyBezier3Part::DrawMoveCtrlPoint(TGPGraphics& graphics, int ctrlPtIdx, const TGPPointF& newPos,
                                           float scale) const
{
    HelperPen()->SetColor(DragBlue);
    graphics.DrawLine(HelperPen(), FPs, newPos);
    graphics.DrawLine(HelperPen(), FPe, newPos);
    drawCtrlCircle(graphics, newPos, scale, *DragPen());
    drawEdited(graphics, [&](TGPPolyBasisPart& part) { part.MoveCtrlPointTo(ctrlPtIdx, newPos); });
}

void TGPPolyBezier4Part::DrawMoveCtrlPoint(TGPGraphics& graphics, int ctrlPtIdx, const TGPPointF& newPos,
                                           float scale) const
{
    HelperPen()->SetColor(DragBlue);
    if (ctrlPtIdx == 1)
        graphics.DrawLine(HelperPen(), FPs, newPos);
    else if (ctrlPtIdx == 2)
        graphics.DrawLine(HelperPen(), FPe, newPos);
    drawCtrlCircle(graphics, newPos, scale, *DragPen());
    drawEdited(graphics, [&](TGPPolyBasisPart& part) { part.MoveCtrlPointTo(ctrlPtIdx, newPos); });
}

void TGPPolyCurvePart::DrawMoveCtrlPoint(TGPGraphics& graphics, int ctrlPtIdx, const TGPPointF& newPos,
                                         float scale) const
{
    HelperPen()->SetColor(DragBlue);
    drawCtrlCircle(graphics, newPos, scale, *DragPen());
    drawEdited(graphics, [&](TGPPolyBasisPart& part) { part.MoveCtrlPointTo(ctrlPtIdx, newPos); });
}
