// The line style box's state: setters, the handlers of its three controls and the painting of its list entries.
#include "fills/lines/linestylebox.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/lines/linestyle.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// The system colours of a selected list entry.
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHighlightText = 0x8000000E;

// Windows colours keep red in the lowest byte, ARGB keeps it above green and blue: 0x00FF8040 with
// alpha 0x80 becomes 0x804080FF. ColorToRGB comes first because a system colour holds an index,
// not colour bytes.
TARGB FromColorAndAlpha(TColor color, uint8_t alpha)
{
    const TColor rgb = ColorToRGB(color);
    return MakeARGB(alpha, int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// "%.1f mm" as the German interface writes it, with a decimal comma.
QString WidthText(float width)
{
    // Width is in tenths of a millimetre, so 5 gives "0,5 mm".
    return QLocale(QLocale::German, QLocale::Germany).toString(double(width) / 10, 'f', 1) + QStringLiteral(" mm");
}

} // namespace

TLineStyleBoxState::TLineStyleBoxState() = default;

// Like the other setters, this tells the controls but does not call Changed: OnChanged is kept for
// what the user does through the handlers.
void TLineStyleBoxState::SetLineUsed(bool Value)
{
    if (Value == FUsed)
        return;
    FUsed = Value;
    UpdateControls();
}

void TLineStyleBoxState::SetLineColor(TARGB Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    UpdateControls();
    Invalidate();
}

void TLineStyleBoxState::SetLineWidth(float Value)
{
    if (Value == FWidth)
        return;
    // The spin control counts in millimetres, the line in tenths: width 25 puts it at 2.5. Both
    // fields are set before UpdateControls, since its callback reads them back.
    FSpinPosition = Value / 10.0;
    FWidth = Value;
    UpdateControls();
    Invalidate();
}

void TLineStyleBoxState::SetLineStyle(TExtDashStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    UpdateControls();
}

void TLineStyleBoxState::SetInfos(TARGB Color, float Width, TExtDashStyle Style)
{
    // Unlike the single setters there is no test for equal values, so the callbacks run on each
    // call.
    FColor = Color;
    FWidth = Width;
    FStyle = Style;
    FSpinPosition = Width / 10.0;
    UpdateControls();
    Invalidate();
}

void TLineStyleBoxState::SetInfos(const TLineStyle* LineStyle)
{
    if (!LineStyle)
        return;
    // The flag has to be set before the other SetInfos runs, because UpdateControls in there works
    // out the list entry from it.
    FUsed = LineStyle->Used();
    SetInfos(LineStyle->Color(), LineStyle->Width(), LineStyle->Style());
}

void TLineStyleBoxState::GetInfos(TLineStyle* LineStyle) const
{
    if (!LineStyle)
        return;
    LineStyle->SetColor(FColor);
    LineStyle->SetStyle(FStyle);
    LineStyle->SetUsed(FUsed);
    LineStyle->SetWidth(FWidth);
}

void TLineStyleBoxState::UpdateControls()
{
    // The inverse of EntryData: style 4 is entry 5. While the line is off the list shows entry 0,
    // whatever style is remembered.
    FListIndex = FUsed ? int(FStyle) + 1 : 0;
    if (OnControlsChanged)
        OnControlsChanged();
}

void TLineStyleBoxState::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate();
}

void TLineStyleBoxState::Changed()
{
    if (OnChanged)
        OnChanged();
}

void TLineStyleBoxState::WidthChanged(double Millimetres)
{
    // The spin control stops at its ends.
    FSpinPosition = std::clamp(Millimetres, SpinMin, SpinMax);
    // Back to tenths: an entry of 7.2 mm is held at 5 and gives width 50. If a control reports a
    // position that was just set from the code, the width comes out equal and the next test ends
    // the call without a change being reported.
    const float width = float(FSpinPosition * 10);
    if (width == FWidth)
        return;
    FWidth = width;
    Invalidate();
    Changed();
}

void TLineStyleBoxState::StyleSelected(int Index)
{
    // A list with nothing selected commonly reports -1, which ends here.
    if (Index < 0 || Index >= LineStyleBoxEntryCount)
        return;
    FListIndex = Index;
    FUsed = Index > 0;
    // Switching the line off keeps the last style for when it comes back on.
    if (FUsed)
        FStyle = TExtDashStyle(EntryData(Index));
    // The entry is already known, so the callback is called directly. It is needed because
    // ControlsEnabled follows FUsed and may just have switched.
    if (OnControlsChanged)
        OnControlsChanged();
    Invalidate();
    Changed();
}

void TLineStyleBoxState::ColorClicked()
{
    if (!OnBtnClick)
        return;
    // The owner works on these copies; what it writes into them is dropped unless it also sets
    // changed.
    TColor color = ARGBToColor(FColor);
    uint8_t alpha = uint8_t(ARGBAlpha(FColor));
    bool changed = false;
    OnBtnClick(color, alpha, changed);
    if (!changed)
        return;
    // A system colour chosen by the owner is stored as its present RGB value and no longer follows
    // the system.
    FColor = FromColorAndAlpha(color, alpha);
    Invalidate();
    Changed();
}

void TLineStyleBoxState::DrawEntry(QPainter& Canvas, int Index, const TRect& R, bool ListOpen, bool Selected) const
{
    if (Index < 0 || Index >= LineStyleBoxEntryCount)
        return;
    // The painter belongs to the list, so its state is put back at the end. The inner block ends
    // the life of graphics before restore runs.
    Canvas.save();
    {
        TMyGraphics graphics(&Canvas, false, true);
        const TGPRectF rect(float(R.Left), float(R.Top), float(R.Width()), float(R.Height()));
        const float fontSize = float(ScaleToDpi(10));
        if (Index == 0) {
            graphics.FillRectangle(WhiteBrush(), rect);
            graphics.DrawText(QStringLiteral("(Keine)"), R, 0xFF000000, fontSize);
        } else {
            const TExtDashStyle style = TExtDashStyle(EntryData(Index));
            // The middle is taken in whole pixels: a row from 0 to 15 gets its line at 7.
            const float yc = float((R.Top + R.Bottom) / 2);
            if (ListOpen) {
                const TARGB back = Selected ? ColorToARGB(clHighlight) : 0xFFFFFFFF;
                // The pen is shared with other drawing code, so colour, width and style are all
                // set again right before it is used.
                if (Selected)
                    SetSharedExtPen(ColorToARGB(clHighlightText), 2, style);
                else
                    SetSharedExtPen(0xFF000000, 3, style);
                TGPSolidBrush brush(back);
                graphics.FillRectangle(&brush, rect);
                graphics.DrawLine(SharedExtPen(), float(R.Left + 2), yc, float(R.Right - 2), yc);
            } else {
                // A bright line would vanish on white. A brush of its own: the shared black brush takes the colour
                // of the last text drawn.
                TGPSolidBrush ground(ColorLuminance(FColor) > 192 ? 0xFF000000u : 0xFFFFFFFFu);
                graphics.FillRectangle(&ground, rect);
                // The sample line is 3 wide for every FWidth; the real width is told only by the
                // text, which is drawn last so that it lies over the line.
                SetSharedExtPen(FColor, 3, style);
                graphics.DrawLine(SharedExtPen(), float(R.Left + 2), yc, float(R.Right - 2), yc);
                graphics.DrawText(WidthText(FWidth), R, 0xFF808080, fontSize);
            }
        }
    }
    Canvas.restore();
}
