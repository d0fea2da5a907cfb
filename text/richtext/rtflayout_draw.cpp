// RTF drawing: bullets, highlights, text, underlines and strike-outs of a line, and the entry that draws an RTF text.
#include "text/richtext/rtflayout.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "text/richtext/rtfreader.h"

#include <cmath>

namespace {

// The strike-out sits this part of the em above the baseline.
constexpr float strikeOutPerEm = 0.26f;
// Underlines sit this many thicknesses below the baseline.
constexpr float underlineDrop = 1.5f;

} // namespace

void TRTFRenderer::drawBullet(const TRTFParagraph& paragraph)
{
    FFont.ChangeFont(paragraph.BulletFontIndex, RTFBulletSize, FontStyleRegular, ssNone);
    FTextBrush.SetColor(0xFF000000);
    const TGPPointF origin(float(paragraph.LeftIndent + paragraph.FirstIndent), FLine.Baseline - FFont.Ascent());
    FGraphics->DrawString(paragraph.BulletText, -1, FFont.GPFont(), origin, &FFormat, &FTextBrush);
}

// Spans of one highlight colour, each reaching to where the next span starts, so trailing spaces are covered.
void TRTFRenderer::drawHighlights(float offset)
{
    const std::vector<TRTFLineItem>& items = FLine.Items;
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].HighlightIndex == items[i].HighlightIndex)
            ++j;
        if (items[i].HighlightIndex > 0) {
            const float left = offset + items[i].X;
            const float right = j < items.size() ? offset + items[j].X : offset + items[j - 1].X + items[j - 1].Width;
            FHighlightBrush.SetColor(FDocument->HighlightColorAt(items[i].HighlightIndex));
            FGraphics->FillRectangle(&FHighlightBrush, left, FY, right - left, FLine.Height);
        }
        i = j;
    }
}

void TRTFRenderer::drawItems(float offset)
{
    const std::vector<TRTFLineItem>& items = FLine.Items;
    auto sameSpan = [](const TRTFLineItem& a, const TRTFLineItem& b) {
        return a.Underline == b.Underline && a.ColorIndex == b.ColorIndex
               && (a.SuperSub == ssSub) == (b.SuperSub == ssSub);
    };
    size_t spanStart = 0;
    for (size_t j = 0; j < items.size(); ++j) {
        const TRTFLineItem& item = items[j];
        // A finished span is underlined before the next item's font is selected: a subscript span
        // takes its position from the font it was drawn in.
        if (j > 0 && !sameSpan(items[spanStart], item)) {
            drawUnderline(items[spanStart], items[j - 1], offset);
            spanStart = j;
        }
        selectFont(item);
        FTextBrush.SetColor(FDocument->TextColorAt(item.ColorIndex));
        float y = FLine.Baseline - FFont.Ascent();
        if (item.SuperSub == ssSuper)
            y = FY;
        else if (item.SuperSub == ssSub)
            y = FLine.Baseline - FFont.Ascent() + FFont.Descent();
        if (item.Leader) {
            FGraphics->DrawString(item.Text, -1, FFont.GPFont(), TGPRectF(offset + item.X, y, item.Width, 1440),
                                  &FLeaderFormat, &FTextBrush);
        } else if (!item.Text.isEmpty()) {
            FGraphics->DrawString(item.Text, -1, FFont.GPFont(), TGPPointF(offset + item.X, y), &FFormat, &FTextBrush);
            if ((item.Style & rsStrikeOut) && item.Width > 0)
                drawStrikeOut(item, offset + item.X, y);
        }
    }
    if (!items.empty())
        drawUnderline(items[spanStart], items.back(), offset);
}

void TRTFRenderer::drawUnderline(const TRTFLineItem& first, const TRTFLineItem& last, float offset)
{
    if (first.Underline == ruNone)
        return;
    const bool subscript = last.SuperSub == ssSub;
    const float width = subscript ? FFont.Underline() : last.UnderlineThickness;
    const float y = FLine.Baseline + (subscript ? FFont.Descent() : 0) + underlineDrop * width;
    FPen.SetColor(FDocument->TextColorAt(first.ColorIndex));
    FPen.SetWidth(width);
    FPen.SetDashStyle(first.Underline == ruDotted ? DashStyleDot : DashStyleSolid);
    FGraphics->DrawLine(&FPen, offset + first.X, y, offset + last.X + last.Width, y);
}

// The platform's text drawing leaves strike-out to its callers.
void TRTFRenderer::drawStrikeOut(const TRTFLineItem& item, float x, float y)
{
    const float lineY = y + FFont.Ascent() - FFont.GPFont()->GetSize() * strikeOutPerEm;
    FPen.SetColor(FDocument->TextColorAt(item.ColorIndex));
    FPen.SetWidth(FFont.Underline());
    FPen.SetDashStyle(DashStyleSolid);
    FGraphics->DrawLine(&FPen, x, lineY, x + item.Width, lineY);
}

// Fields paint in layout units of a tenth of a millimetre: in millimetre units the page scale carries the zoom,
// in pixel units the world transform does, so in both a world unit is the same tenth of a millimetre.
double TwipsPerWorldUnit(const TMyGraphics* graphics)
{
    switch (graphics->GetPageUnit()) {
    case UnitPoint: return 1;
    case UnitInch: return 1440;
    case UnitDocument: return 1440.0 / 300;
    default: return 1440.0 / 254;
    }
}

void DrawRTFText(TMyGraphics* Graphics, const QByteArray& RTF, const TGPRectF& Rect, float Angle, int VAlign)
{
    if (!Graphics)
        return;
    const double twips = TwipsPerWorldUnit(Graphics);
    const float width = float(Rect.Width * twips);
    const float height = float(Rect.Height * twips);
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(Rect.X) || !std::isfinite(Rect.Y)
        || !std::isfinite(Angle))
        return;
    const std::unique_ptr<TRTFDocument> document = ReadRTF(RTF);
    if (!document)
        return;
    const TGraphicsStateGuard keeper(Graphics);
    // Twips inside the rectangle, on top of whatever the graphics' transform does: a turned or scaled
    // field turns and scales its text with it.
    Graphics->TranslateTransform(Rect.X, Rect.Y);
    Graphics->ScaleTransform(float(1 / twips), float(1 / twips));
    Graphics->RotateDeg(TGPPointF(width / 2, height / 2), Angle);
    TRTFRenderer renderer(Graphics, document.get(), width, height);
    if (VAlign != 0) {
        const float used = renderer.LayoutAll(false);
        if (height > used) {
            if (VAlign == 1)
                Graphics->TranslateTransform(0, (height - used) / 2);
            else if (VAlign == 2)
                Graphics->TranslateTransform(0, height - used);
        }
    }
    renderer.LayoutAll(true);
}
