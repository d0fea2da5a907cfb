// Text measuring helpers of the drawing layer: range bounds, available styles, ascent and em size.
#include "drawing/gptexthelpers.h"

#include "drawing/fontinfo.h"
#include "drawing/mygraphics.h"

#include <limits>

// Measures text through character ranges and converts between font metrics, with a placeholder
// drawing built on top. Range measuring starts from a format whose single range spans the whole
// text, turns it into a region and returns that region's bounds. Text made of blanks alone also
// gets the trailing-spaces flag, since its width would otherwise be left out. The font helpers
// fall back to a plain value when a family is missing or a metric is zero.
TGPStringFormat WholeTextRangeFormat(const QString& text)
{
    TGPStringFormat format(0, LANG_NEUTRAL);
    format.SetMeasurableCharacterRanges({TCharacterRange{0, int(text.size())}});
    if (text.trimmed().isEmpty())
        format.SetFormatFlags(format.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
    return format;
}

TGPRectF MeasureTextBounds(TMyGraphics* graphics, const QString& text, const TGPFont* font, const TGPRectF& layoutRect)
{
    TGPRectF bounds;
    if (!graphics)
        return bounds;
    const TGPStringFormat format = WholeTextRangeFormat(text);
    const TGraphicsState state = graphics->Save();
    // Measures without rotation; the saved state brings the caller's transform back afterwards,
    // also when measuring fails. The region's bounds are read before that, under the transform it
    // was measured with.
    graphics->NoRotation();
    TGPRegion region;
    if (graphics->MeasureCharacterRanges(text, -1, font, layoutRect, &format, 1, &region) == Ok)
        region.GetBounds(bounds, graphics);
    graphics->Restore(state);
    return bounds;
}

TGPRectF MeasureTextBoundsFree(TMyGraphics* graphics, const QString& text, const TGPFont* font)
{
    constexpr float largest = std::numeric_limits<float>::max();
    // A practically endless layout rectangle keeps the text from wrapping or being cut off.
    return MeasureTextBounds(graphics, text, font, TGPRectF(0, 0, largest, largest));
}

// Returns the requested style if the family has it, otherwise the nearest substitute. Only the
// four bold and italic combinations have substitutes; an unavailable style with further bits, such
// as underline, becomes regular.
int GetAvailableFontStyle(const TGPFontFamily* family, int style)
{
    if (!family)
        return FontStyleRegular;
    if (family->IsStyleAvailable(style))
        return style;
    auto firstOf = [family](std::initializer_list<int> order) {
        const int last = *(order.end() - 1);
        for (int s : order)
            if (s != last && family->IsStyleAvailable(s))
                return s;
        return last; // the last one of the order is taken unchecked
    };
    switch (style) {
    case FontStyleRegular: return firstOf({FontStyleBold, FontStyleItalic, FontStyleBoldItalic});
    case FontStyleBold: return firstOf({FontStyleRegular, FontStyleBoldItalic, FontStyleItalic});
    case FontStyleItalic: return firstOf({FontStyleRegular, FontStyleBoldItalic, FontStyleBold});
    case FontStyleBoldItalic: return firstOf({FontStyleBold, FontStyleItalic, FontStyleRegular});
    default: return FontStyleRegular;
    }
}

float EmSizeForAscent(const TGPFontFamily* family, float ascent, int style)
{
    if (!family || !family->IsAvailable())
        return ascent;
    const double a = family->GetCellAscent(style);
    const double d = family->GetCellDescent(style);
    if (a == 0)
        return ascent;
    const double q = (a - d) / a;
    if (q == 0)
        return ascent;
    // Equals ascent * a / (a - d): with a cell ascent of 1600, a descent of 400 and ascent 30, q
    // is 0.75 and the result 40.
    return float(ascent / q);
}

float GetFontAscent(const TGPGraphics* graphics, const TGPFont* font, const TGPFontFamily* family)
{
    if (!font)
        return 0;
    const float height = font->GetHeight(graphics);
    if (!family || !family->IsAvailable())
        return height;
    const double ls = family->GetLineSpacing(font->GetStyle());
    const double ca = family->GetCellAscent(font->GetStyle());
    if (ls == 0)
        return height;
    // Takes the ascent's share of the line spacing from the font height: height 24 with metrics
    // 1800 and 2400 gives 18.
    return float(height * ca / ls);
}

void DrawImagePlaceholder(TMyGraphics* graphics, const TGPFontInfo* fontInfo, const TGPRectF& rect, const QString& text)
{
    if (!graphics || !fontInfo)
        return;
    // The 10-unit pen is centred on this rectangle, so the frame's outer edge lies 5 units inside
    // rect.
    const TGPRectF r(rect.X + 10, rect.Y + 10, rect.Width - 20, rect.Height - 20);
    TGPPen pen(0xFFFF0000, 10);
    graphics->DrawRectangle(&pen, r);
    graphics->DrawLine(&pen, r.X, r.Y, r.X + r.Width, r.Y + r.Height);
    graphics->DrawLine(&pen, r.X + r.Width, r.Y, r.X, r.Y + r.Height);
    const std::unique_ptr<TGPFont> font = fontInfo->CreateFont(graphics);
    TGPStringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    TGPRectF box;
    // Uses the same rectangle and format as the drawing below, so the white box lies exactly
    // behind the text and hides the crossing lines there.
    graphics->MeasureString(text, -1, font.get(), r, &format, box);
    TGPSolidBrush brush(0xFFFFFFFF);
    graphics->FillRectangle(&brush, box);
    brush.SetColor(0xFFFF0000);
    // The qualified call goes straight to the base class, past any DrawString of TMyGraphics.
    graphics->TGPGraphics::DrawString(text, -1, font.get(), r, &format, &brush);
}
