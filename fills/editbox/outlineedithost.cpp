// Binds one outline set to one edit box: pointer events, work layer and zoom go to the set's editor.
#include "fills/editbox/outlineedithost.h"

#include "fills/editbox/gpeditbox.h"
#include "foundation/systemservices.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlineunit.h"

#include <QPainter>

namespace {

// Connects an edit box with the outline set edited in it. Mouse signals from the box are
// translated into the editor's shift state and passed on in unzoomed units, while its paint
// signals come back here to fill the object and work layers from the outline. The constructor
// attaches the outline and passes on the present scale before the first repaint; the destructor
// undoes the attachment. The host owns neither side.
constexpr TARGB OutlineFill = 0xFFC8D7EB;
constexpr TARGB OutlineLine = 0xFF000000;

// A pointer event's keys and buttons as the editor's shift state.
TShiftState editShiftState(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons)
{
    // Keys come from the event, buttons from the state the box recorded for it. On a release that
    // state no longer holds the released button: letting go of the left one alone yields no
    // ssLeft, and only the separate button argument names it.
    TShiftState state;
    if (keys & Qt::ShiftModifier)
        state |= ssShift;
    if (keys & Qt::AltModifier)
        state |= ssAlt;
    if (keys & Qt::ControlModifier)
        state |= ssCtrl;
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

} // namespace

TOutlineEditHost::TOutlineEditHost(TGPEditBox* box, TGPExtPolygons* outline, QObject* parent)
    : QObject(parent), FBox(box), FOutline(outline)
{
    InstallKeyboardHook();
    FOutline->SetEditBox(box);
    // OnZooming is emitted only when the zoom changes, so the scale already in force has to be
    // passed on here.
    FOutline->ZoomChanged(box->Scale());
    // With this host as context object, Qt drops the connections when the host is destroyed, and
    // the lambdas cannot run on a dead one.
    connect(box, &TOrvScrollingPaintBox::OnMouseDown, this,
            [this](TOrvScrollingPaintBox*, Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y) {
                FOutline->MouseDown(FBox, button, editShiftState(keys, FBox->MouseButtons()), x, y);
            });
    connect(box, &TOrvScrollingPaintBox::OnMouseMove, this,
            [this](TOrvScrollingPaintBox*, Qt::KeyboardModifiers keys, int x, int y) {
                FOutline->MouseMove(FBox, editShiftState(keys, FBox->MouseButtons()), x, y);
            });
    connect(box, &TOrvScrollingPaintBox::OnMouseUp, this,
            [this](TOrvScrollingPaintBox*, Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y) {
                FOutline->MouseUp(FBox, button, editShiftState(keys, FBox->MouseButtons()), x, y);
            });
    connect(box, &TGPEditBox::OnPaintObjs, this,
            [this](TGPEditBox*, QPainter& canvas, const TRect&, float scale) { paintObjects(canvas, scale); });
    connect(box, &TGPEditBox::OnPaintWork, this,
            [this](TGPEditBox*, QPainter& canvas, const TRect&, float scale) { paintWork(canvas, scale); });
    connect(box, &TGPEditBox::OnZooming, this, [this](TGPEditBox*, float scale) { FOutline->ZoomChanged(scale); });
    // Comes last because the layers are filled through the signals connected above.
    box->RepaintAll();
}

TOutlineEditHost::~TOutlineEditHost()
{
    // Detaches only if the outline is still attached to this box; an attachment made to another
    // box in the meantime survives.
    if (FOutline->EditBox() == static_cast<TOutlineEditBox*>(FBox.data()))
        FOutline->SetEditBox(nullptr);
    // The keyboard target is shared, so it is cleared only when it points to this outline.
    if (KeyboardTarget == FOutline)
        KeyboardTarget = nullptr;
}

void TOutlineEditHost::paintObjects(QPainter& canvas, float scale)
{
    // White is the object layer's transparent colour.
    canvas.fillRect(QRect(0, 0, canvas.device()->width(), canvas.device()->height()), Qt::white);
    TGPGraphics graphics(&canvas);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.ScaleTransform(scale, scale);
    const TGPSolidBrush fill(OutlineFill);
    // The width is divided by the scale to stay one pixel wide: at scale 2 the pen is 0.5 units,
    // which the transform doubles to 1.
    const TGPPen line(OutlineLine, 1 / scale);
    // Runs from last to first, so polygons with lower indices end up on top. One without a path is
    // skipped.
    for (int i = FOutline->Count() - 1; i >= 0; --i)
        if (const TGPGraphicsPath* path = FOutline->Polygon(i)->Path())
            graphics.FillPath(&fill, path);
    // Lines follow after the fills, so no fill covers them.
    FOutline->Draw(graphics, line);
}

void TOutlineEditHost::paintWork(QPainter& canvas, float scale)
{
    // Black leaves the picture alone under the inverting work layer.
    canvas.setCompositionMode(QPainter::CompositionMode_Source);
    // Replaces the whole layer, which also removes the feedback of the previous paint.
    canvas.fillRect(QRect(0, 0, canvas.device()->width(), canvas.device()->height()), Qt::black);
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TGPGraphics graphics(&canvas);
    graphics.ScaleTransform(scale, scale);
    FOutline->PaintWork(graphics, scale);
}
