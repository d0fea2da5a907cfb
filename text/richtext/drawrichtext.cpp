// Rich text samples drawn straight onto a canvas: twips rectangle, vertical alignment, whole lines that fit.
#include "text/richtext/drawrichtext.h"

#include "drawing/mygraphics.h"
#include "platform/codepage.h"
#include "text/richtext/rtflayout.h"
#include "text/richtext/rtfreader.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// As long long it makes the products below 64 bits wide, so large coordinates do not overflow
// before the division.
constexpr long long twipsPerInch = 1440;

int clampedInt(long long value)
{
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

TRect RichTextTwipsRect(const TRect& rect, int dpiX, int dpiY)
{
    if (dpiX <= 0 || dpiY <= 0)
        return TRect{};
    // At 96 dpi 100 pixels become 100 * 1440 / 96 = 1500 twips.
    return TRect{clampedInt(rect.Left * twipsPerInch / dpiX), clampedInt(rect.Top * twipsPerInch / dpiY),
                 clampedInt(rect.Right * twipsPerInch / dpiX), clampedInt(rect.Bottom * twipsPerInch / dpiY)};
}

void AlignRichTextRect(TRect& twips, int height, int VAlign)
{
    if (VAlign == 1) {
        // Bottom is derived from the new Top, so the order counts. For 0..1000 and a height of 400
        // the result is 300..700. Text higher than the rectangle moves Top above its old place.
        twips.Top = clampedInt((static_cast<long long>(twips.Top) + twips.Bottom - height) / 2);
        twips.Bottom = clampedInt(static_cast<long long>(twips.Top) + height);
    } else if (VAlign == 2) {
        twips.Top = clampedInt(static_cast<long long>(twips.Bottom) - height);
    }
}

int DrawRichText(QPainter* Canvas, const QString& RTF, const TRect& Rect, int VAlign, int Resolution)
{
    if (!Canvas || !Canvas->isActive() || !Canvas->device())
        return 0;
    const int dpiX = Resolution > 0 ? Resolution : Canvas->device()->logicalDpiX();
    const int dpiY = Resolution > 0 ? Resolution : Canvas->device()->logicalDpiY();
    if (dpiX <= 0 || dpiY <= 0)
        return 0;
    const std::unique_ptr<TRTFDocument> document = ReadRTF(codepage::toAnsi(RTF));
    if (!document)
        return 0;
    TRect twips = RichTextTwipsRect(Rect, dpiX, dpiY);
    // One world unit is one twip; the resolution decides how many device pixels that is.
    TMyGraphics graphics(Canvas, false, true);
    // At 96 dpi a twip is 1/15 pixel, so the renderer can work in twips throughout.
    graphics.ScaleTransform(float(dpiX) / twipsPerInch, float(dpiY) / twipsPerInch);
    TRTFRenderer renderer(&graphics, document.get(), float(twips.Width()), float(twips.Height()));
    // Alignment needs the text height first, so a layout pass without drawing comes before. Its
    // limit is the full rectangle, so that lines which do not fit are not counted.
    if (VAlign != 0) {
        renderer.SetBottomLimit(float(twips.Height()));
        AlignRichTextRect(twips, int(renderer.LayoutAll(false)), VAlign);
    }
    graphics.TranslateTransform(float(twips.Left), float(twips.Top));
    // The limit is set again because aligning may have changed the rectangle's height.
    renderer.SetBottomLimit(float(twips.Height()));
    const auto height = static_cast<long long>(std::nearbyint(renderer.LayoutAll(true)));
    // Converts back to device units, dropping fractions: 1500 twips at 96 dpi return 100.
    return clampedInt(height * dpiY / twipsPerInch);
}
