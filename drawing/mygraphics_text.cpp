// Fonts, measuring and text drawing of the program's drawing surface.
#include "drawing/mygraphics.h"

#include "drawing/fontinfo.h"
#include "drawing/gphelpers.h"
#include "drawing/gptexthelpers.h"
#include "drawing/hatchfill.h"

#include <cmath>
#include <limits>

namespace {

// Keeps just the bold and italic bits, because the mask FontStyleBoldItalic is 3 (bold 1, italic
// 2). A bold, underlined style with bits 5 gives 5 & 3 = 1, plain bold, so underline and strikeout
// are dropped from fonts built through here. It relies on TFontStyles numbering its bits the way
// GDI+ does.
int styleOf(TFontStyles styles)
{
    return styles.Bits() & FontStyleBoldItalic;
}

// TRect stores edges, the float rectangle stores an origin and a size. Left 10, Top 20, Right 110,
// Bottom 60 becomes X 10, Y 20, Width 100, Height 40. A rectangle with Right left of Left comes
// out with a negative width; nothing is swapped.
TGPRectF toRectF(const TRect& r)
{
    return TGPRectF(float(r.Left), float(r.Top), float(r.Right - r.Left), float(r.Bottom - r.Top));
}

TGPPointF rectCenter(const TGPRectF& r)
{
    return TGPPointF(r.X + r.Width / 2, r.Y + r.Height / 2);
}

} // namespace

// The factor picks the unit as well as the size. At exactly 1 the font is built in whole pixels
// from the screen resolution, otherwise in millimetre units scaled by the factor. The caller owns
// the result. Underline and strikeout of the description do not reach the font, since styleOf()
// masks them out.
TGPFontPtr CreateGPFont(const TFontDesc& font, float faktor)
{
    const int style = styleOf(font.Style);
    if (faktor == 1.0f) {
        // The pixel height of the platform font (negative: the character height).
        const double pixels = double(font.Size) * ScreenPixelsPerInch() / 72.0;
        // Rounds the magnitude to the nearest whole pixel, so the sign of the size makes no
        // difference here: at 96 pixels per inch, size 10 gives 13.33 and size -10 gives -13.33,
        // and both end as 13.
        const float height = float(pixels < 0 ? std::floor(-pixels + 0.5) : std::floor(pixels + 0.5));
        return std::make_unique<TGPFont>(font.Name, std::fabs(height), style, UnitPixel);
    }
    // 254 / 72 turns points into tenths of a millimetre: 12 pt is 42.33 of them. The factor then
    // brings this to the scale of the page. The same expression recurs in the functions below, so
    // a change of scale has to be made in each place.
    return std::make_unique<TGPFont>(font.Name, float(font.Size) * 254.0f / 72.0f * faktor, style, UnitMillimeter);
}

// Fonts

float TMyGraphics::pointsToEm(float SizeInPt) const
{
    if (millimetreMode())
        return SizeInPt * 254.0f / 72.0f * FFaktor;
    return SizeInPt * float(ScreenPixelsPerInch()) / 72.0f;
}

TGPFontPtr TMyGraphics::CreateFont(const QString& FontName, float SizeInPt, bool Bold, bool Italic) const
{
    // Or-ing the two conditionals yields an int, so this call resolves to the overload with an int
    // style and does not come back here.
    return CreateFont(FontName, SizeInPt, (Bold ? FontStyleBold : 0) | (Italic ? FontStyleItalic : 0));
}

TGPFontPtr TMyGraphics::CreateFont(const QString& FontName, float SizeInPt, TFontStyles Styles) const
{
    return CreateFont(FontName, SizeInPt, styleOf(Styles));
}

// The other name-based CreateFont overloads end here. The style is taken as it stands, without the
// mask of styleOf(), so a caller passing an int can also ask for underline or strikeout.
TGPFontPtr TMyGraphics::CreateFont(const QString& FontName, float SizeInPt, int Style) const
{
    return std::make_unique<TGPFont>(FontName, pointsToEm(SizeInPt), Style, pointsUnit());
}

// The type of the size argument selects its meaning: a float is a length scaled by FFaktor in
// millimetre units, an int is a point size handled by the next overload. Changing a literal from
// 10 to 10.0f therefore changes the size of the text, not just its type.
TGPFontPtr TMyGraphics::CreateFont(const TGPFontFamily* FontFamily, float SizeInMM, int Style) const
{
    return std::make_unique<TGPFont>(FontFamily, SizeInMM * FFaktor, Style, UnitMillimeter);
}

TGPFontPtr TMyGraphics::CreateFont(const TGPFontFamily* FontFamily, int SizeInPt, int Style) const
{
    return std::make_unique<TGPFont>(FontFamily, pointsToEm(float(SizeInPt)), Style, pointsUnit());
}

// Works backwards from the wanted ascent: EmSizeForAscent() finds the em size for this family and
// style, and that is then scaled by FFaktor. Use it where text in different families has to reach
// the same height above the baseline.
TGPFontPtr TMyGraphics::CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int Style) const
{
    return std::make_unique<TGPFont>(FontFamily, EmSizeForAscent(FontFamily, Ascent, Style) * FFaktor, Style,
                                     UnitMillimeter);
}

// Here the ascent is already in Unit_, so FFaktor is not applied. A caller that passes
// UnitMillimeter gets a different size from the overload above unless the factor is 1.
TGPFontPtr TMyGraphics::CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int Style, TUnit Unit_) const
{
    return std::make_unique<TGPFont>(FontFamily, EmSizeForAscent(FontFamily, Ascent, Style), Style, Unit_);
}

// Asks the family first whether it has the wanted style and falls back to a related one if not.
// The size is in pixels and is not touched by FFaktor or the screen resolution.
TGPFontPtr TMyGraphics::CreateFontPx(const QString& FontName, float SizeInPx, bool Bold, bool Italic) const
{
    const TGPFontFamily family(FontName);
    int style = (Bold ? FontStyleBold : 0) | (Italic ? FontStyleItalic : 0);
    if (!family.IsStyleAvailable(style)) {
        // The styles nearest to the request come first, then regular, then bold. For an italic
        // request the list is bold italic, italic, regular, bold; the repeated italic just fails
        // again. For a regular request, a family that has nothing but bold gets bold at the first
        // try.
        const int order[] = {Italic ? FontStyleBoldItalic : FontStyleBold, Bold ? FontStyleBoldItalic : FontStyleItalic,
                             FontStyleRegular, FontStyleBold};
        style = FontStyleItalic; // none of them: taken without asking
        for (int candidate : order) {
            if (family.IsStyleAvailable(candidate)) {
                style = candidate;
                break;
            }
        }
    }
    return std::make_unique<TGPFont>(&family, SizeInPx, style, UnitPixel);
}

// Passes the description's own style on, so the rule of the overload with NewStyle applies: a font
// that already has this style is kept.
void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const TFontDesc& Font) const
{
    FontChangeOrCreate(GPFont, Font, styleOf(Font.Style));
}

// Rebuilds without comparing anything, unlike the overloads that take a style. The name comes from
// Fontname; Font supplies just size and style.
void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const TFontDesc& Font, const QString& Fontname) const
{
    GPFont.reset();
    GPFont = std::make_unique<TGPFont>(Fontname, float(Font.Size) * 254.0f / 72.0f * FFaktor, styleOf(Font.Style),
                                       UnitMillimeter);
}

// The style alone decides. A font already held with NewStyle stays, even if Font names another
// family or size, so a caller that changes those has to reset the pointer first. This makes it
// cheap to switch between styles of one font inside a loop.
void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const TFontDesc& Font, int NewStyle) const
{
    if (GPFont && GPFont->GetStyle() == NewStyle)
        return;
    // The old font is released before the new one is built, so the two do not exist side by side,
    // and the pointer is empty should the construction throw.
    GPFont.reset();
    GPFont =
        std::make_unique<TGPFont>(Font.Name, float(Font.Size) * 254.0f / 72.0f * FFaktor, NewStyle, UnitMillimeter);
}

void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontFamily* FontFamily, int NewSize,
                                     int NewStyle) const
{
    if (GPFont && GPFont->GetStyle() == NewStyle && GPFont->GetSize() == float(NewSize) * FFaktor)
        return;
    GPFont.reset();
    GPFont = CreateFont(FontFamily, NewSize, NewStyle);
}

// Compares style, size and family name, and keeps the font when the three agree. If the held
// font's family reports a different name from the one asked for, the font is rebuilt at each call.
void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const QString& Fontname, int NewSize, int NewStyle) const
{
    const float em = float(NewSize) * 254.0f / 72.0f * FFaktor;
    // An exact float comparison works because em comes from the same expression that set the size
    // when the font was built here; equal inputs give equal bits. The family name is fetched last,
    // once the cheaper tests have passed.
    if (GPFont && GPFont->GetStyle() == NewStyle && GPFont->GetSize() == em) {
        QString name;
        GPFont->Family().GetFamilyName(name);
        if (name == Fontname)
            return;
    }
    GPFont.reset();
    GPFont = std::make_unique<TGPFont>(Fontname, em, NewStyle, UnitMillimeter);
}

// A null FontInfo counts as style 0. The overload with NewStyle then keeps a held font of style 0
// and otherwise releases the font and leaves the pointer empty, so callers must be ready for an
// empty pointer.
void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontInfo* FontInfo) const
{
    FontChangeOrCreate(GPFont, FontInfo, FontInfo ? FontInfo->GPStyle() : 0);
}

// Rebuilds in every case. With a null FontInfo the old font is still released and the pointer
// stays empty.
void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontInfo* FontInfo, const QString& Fontname) const
{
    GPFont.reset();
    if (FontInfo)
        GPFont = FontInfo->CreateFont(this, Fontname);
}

// As with the TFontDesc overload, the style alone decides whether the held font stays. NewStyle is
// only compared: the new font gets its style from FontInfo, so NewStyle should be the style
// FontInfo describes.
void TMyGraphics::FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontInfo* FontInfo, int NewStyle) const
{
    if (GPFont && GPFont->GetStyle() == NewStyle)
        return;
    GPFont.reset();
    if (FontInfo)
        GPFont = FontInfo->CreateFont(this);
}

// Measuring

TGPSizeF TMyGraphics::TextSize(const QString& Text, const TGPFont* Font) const
{
    TGPRectF box;
    MeasureString(Text, -1, Font, TGPPointF(0, 0), TGPStringFormat::GenericTypographic(), box);
    return TGPSizeF{box.Width, box.Height};
}

TGPSizeF TMyGraphics::TextSize(const QString& Text, const TFontDesc& Font) const
{
    const TGPFontPtr font = CreateGPFont(Font, FFaktor);
    return TextSize(Text, font.get());
}

// The float size is a length scaled by FFaktor in millimetre units. The overload with an int size
// reads points and returns whole numbers, so the literal's type again decides.
TGPSizeF TMyGraphics::TextSize(const QString& Text, const TGPFontFamily* FontFamily, float FontSize,
                               int FontStyle) const
{
    const TGPFont font(FontFamily, FontSize * FFaktor, FontStyle, UnitMillimeter);
    return TextSize(Text, &font);
}

TGPSize TMyGraphics::TextSize(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt,
                              int FontStyle) const
{
    const TGPFont font(FontFamily, float(FontSizeInPt) * 254.0f / 72.0f * FFaktor, FontStyle, UnitMillimeter);
    const TGPSizeF size = TextSize(Text, &font);
    // Rounded up so that the text fits into the whole-numbered box: 41.2 by 12.0 becomes 42 by 12.
    return TGPSize{int(std::ceil(size.Width)), int(std::ceil(size.Height))};
}

TGPSizeF TMyGraphics::TextSize(const QString& Text, const TGPFont* Font, float MaxWidth,
                               const TGPStringFormat* StringFormat) const
{
    TGPRectF box;
    // The width is limited and the height is not, so the text wraps at MaxWidth and the height
    // grows with the number of lines. Whether it may wrap at all is decided by the flags of
    // StringFormat.
    MeasureString(Text, -1, Font, TGPRectF(0, 0, MaxWidth, std::numeric_limits<float>::max()), StringFormat, box);
    return TGPSizeF{box.Width, box.Height};
}

// Measures the characters one by one and also paints: each character's region is filled on this
// surface, which is why the method is not const. CharRects is emptied first and then receives one
// rectangle per character in text order, placed as if the text were centred on Center. The result
// is the sum of their widths.
float TMyGraphics::TextSize(const QString& Text, const TGPFont* Font, std::vector<TGPRectF>& CharRects,
                            const TGPPointF& Center)
{
    // A copy, because the generic typographic format is one shared object and the flags and
    // alignment set here would otherwise reach its other users.
    TGPStringFormat format(*TGPStringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() | StringFormatFlagsNoClip);
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    // A layout without size, combined with centring both ways, spreads the text evenly around the
    // point. NoClip lets characters lie outside that empty rectangle.
    const TGPRectF layout(Center.X, Center.Y, 0, 0);
    CharRects.clear();
    float sum = 0;
    TGPSolidBrush* brush = BlackBrush();
    // The black brush is shared and keeps the colour it was last given. Code that draws with it
    // has to set its own colour first, as the DrawString methods do.
    brush->SetColor(0xFF008000);
    // GDI+ measures 32 ranges at a time; longer texts are measured in runs of 32.
    for (int first = 0; first < Text.size(); first += MaxMeasurableCharacterRanges) {
        // The last run takes what is left: 70 characters give runs of 32, 32 and 6.
        const int count = std::min<int>(MaxMeasurableCharacterRanges, int(Text.size()) - first);
        std::vector<TCharacterRange> ranges;
        for (int i = 0; i < count; ++i)
            ranges.push_back(TCharacterRange{first + i, 1});
        format.SetMeasurableCharacterRanges(ranges);
        std::vector<TGPRegion> regions(count);
        MeasureCharacterRanges(Text, -1, Font, layout, &format, count, regions.data());
        for (const TGPRegion& region : regions) {
            TGPRectF bounds;
            region.GetBounds(bounds, this);
            CharRects.push_back(bounds);
            sum += bounds.Width;
            FillRegion(brush, &region);
        }
    }
    return sum;
}

// Measures the text as a single character range and takes the range's region, which follows the
// characters more closely than the box from MeasureString. If measuring fails, the bounds are left
// as they were created.
float TMyGraphics::TextWidth(const TGPFont* Font, const QString& Text) const
{
    const TGPStringFormat format = WholeTextRangeFormat(Text);
    TGPRegion region;
    TGPRectF bounds;
    // The layout is 2 to the power of 31 in both directions, far wider than text in practice, so
    // the width does not make the text wrap.
    if (MeasureCharacterRanges(Text, -1, Font, TGPRectF(0, 0, 2147483648.0f, 2147483648.0f), &format, 1, &region) == Ok)
        region.GetBounds(bounds, this);
    // The right edge, so that a leading offset counts.
    return bounds.X + bounds.Width;
}

// Fills Widths with one entry per character, each measured alone, and returns the width of the
// whole text measured in one go. The two need not agree: kerning is missing from the single
// widths, blanks at the end are missing from the total, and a blank inside is counted as an "l".
// It costs one measurement per character plus one.
float TMyGraphics::TextWidth(const TGPFont* Font, const QString& Text, std::vector<float>& Widths) const
{
    Widths.assign(size_t(Text.size()), 0.0f);
    for (int i = 0; i < Text.size(); ++i) {
        // A blank alone measures nothing: it counts as wide as an "l".
        const QString c = Text[i] == QLatin1Char(' ') ? QStringLiteral("l") : QString(Text[i]);
        Widths[size_t(i)] = TextSize(c, Font).Width;
    }
    return TextSize(Text, Font).Width;
}

// Returns one advance per character plus the width of the ellipsis character, enough for a caller
// to work out where to cut a line without measuring again. Unlike TextWidth with its list,
// characters are measured within their neighbourhood and blanks have their real width.
TCharWidths TMyGraphics::LineCharWidths(const TGPFont* Font, const QString& Text) const
{
    TCharWidths widths;
    widths.Advances.assign(size_t(Text.size()), 0.0f);
    TGPStringFormat format(*TGPStringFormat::GenericTypographic());
    // Without the trailing-spaces flag a blank at the end of a run would measure nothing, although
    // it may stand in the middle of the text. NoWrap keeps the run on one line.
    format.SetFormatFlags(format.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces | StringFormatFlagsNoWrap);
    const TGPRectF layout(0, 0, 2147483648.0f, 2147483648.0f);
    // Measured in runs of as many characters as GDI+ measures at a time, each run with the character after it, so
    // that its last character keeps its kerning; a long text thus costs no more than a few layouts of its length.
    for (int first = 0; first < Text.size(); first += MaxMeasurableCharacterRanges) {
        const int count = std::min<int>(MaxMeasurableCharacterRanges, int(Text.size()) - first);
        // One character more than is measured. For 70 characters the runs are 33, 33 and 6 long:
        // mid() stops at the end of the text, so the last run has no extra character.
        const QString run = Text.mid(first, count + 1);
        std::vector<TCharacterRange> ranges;
        for (int i = 0; i < count; ++i)
            ranges.push_back(TCharacterRange{i, 1});
        format.SetMeasurableCharacterRanges(ranges);
        std::vector<TGPRegion> regions(count);
        if (MeasureCharacterRanges(run, -1, Font, layout, &format, count, regions.data()) != Ok)
            continue;
        for (int i = 0; i < count; ++i) {
            TGPRectF bounds;
            regions[size_t(i)].GetBounds(bounds, this);
            widths.Advances[size_t(first + i)] = bounds.Width;
        }
    }
    TGPRectF ellipsis;
    MeasureString(QString(EllipsisChar), -1, Font, TGPPointF(0, 0), &format, ellipsis);
    widths.Ellipsis = ellipsis.Width;
    return widths;
}

// Returns position as well as size. The default format adds padding at the sides, so the same text
// comes out wider with Typographic off. Measure with the format that is later used for drawing, or
// the box will not match.
TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPFont* Font, bool Typographic) const
{
    TGPRectF box;
    MeasureString(Text, -1, Font, TGPPointF(0, 0),
                  Typographic ? TGPStringFormat::GenericTypographic() : TGPStringFormat::GenericDefault(), box);
    return box;
}

TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPFont* Font, const TGPRectF& TxtRect,
                               bool Typographic) const
{
    TGPRectF box;
    MeasureString(Text, -1, Font, TxtRect,
                  Typographic ? TGPStringFormat::GenericTypographic() : TGPStringFormat::GenericDefault(), box);
    return box;
}

TGPRectF TMyGraphics::TextRect(const QString& Text, const TFontDesc& Font, bool Typographic) const
{
    const TGPFontPtr font = CreateGPFont(Font, FFaktor);
    return TextRect(Text, font.get(), Typographic);
}

TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPFontFamily* FontFamily, float FontSize,
                               int FontStyle) const
{
    const TGPFont font(FontFamily, FontSize * FFaktor, FontStyle, UnitMillimeter);
    return TextRect(Text, &font, true);
}

TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPRectF& TxtRect, const TGPFontFamily* FontFamily,
                               float FontSize, int FontStyle) const
{
    const TGPFont font(FontFamily, FontSize * FFaktor, FontStyle, UnitMillimeter);
    // The shared format keeps the alignment its last user gave it; the box is measured from the top left.
    TGPStringFormat* format = WordTrimFormat();
    // These settings stay on the shared format after the call, so whoever uses it next must set
    // the alignment it needs.
    format->SetAlignment(StringAlignmentNear);
    format->SetLineAlignment(StringAlignmentNear);
    TGPRectF box;
    MeasureString(Text, -1, &font, TxtRect, format, box);
    return box;
}

// Strings

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, TARGB Color, const TGPRectF& TxtRect,
                                 TStringAlignment HAlignment, TStringAlignment VAlignment)
{
    TGPStringFormat* format = TypographicFormat();
    format->SetAlignment(HAlignment);
    format->SetLineAlignment(VAlignment);
    BlackBrush()->SetColor(Color);
    TGPGraphics::DrawString(Text, -1, Font, TxtRect, format, BlackBrush());
    TGPRectF box;
    MeasureString(Text, -1, Font, TxtRect, format, box);
    return box;
}

// With a point instead of a rectangle there is nothing to wrap at, and the alignment is relative
// to the point: centre puts the middle of the text on X, far ends it there.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, TARGB Color, float X, float Y,
                                 TStringAlignment HAlignment, TStringAlignment VAlignment)
{
    TGPStringFormat* format = TypographicFormat();
    format->SetAlignment(HAlignment);
    format->SetLineAlignment(VAlignment);
    BlackBrush()->SetColor(Color);
    TGPGraphics::DrawString(Text, -1, Font, TGPPointF(X, Y), format, BlackBrush());
    TGPRectF box;
    MeasureString(Text, -1, Font, TGPPointF(X, Y), format, box);
    return box;
}

// Measures first, since the box is needed for the background, then fills, then writes. Filling
// after writing would cover the text. The one shared brush serves for both, so its colour is
// changed in between.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, TARGB FontColor, TARGB BkGrColor, float X,
                                 float Y, TStringAlignment HAlignment, TStringAlignment VAlignment)
{
    TGPStringFormat* format = TypographicFormat();
    format->SetAlignment(HAlignment);
    format->SetLineAlignment(VAlignment);
    TGPRectF box;
    MeasureString(Text, -1, Font, TGPPointF(X, Y), format, box);
    BlackBrush()->SetColor(BkGrColor);
    FillRectangle(BlackBrush(), box);
    BlackBrush()->SetColor(FontColor);
    TGPGraphics::DrawString(Text, -1, Font, TGPPointF(X, Y), format, BlackBrush());
    return box;
}

// Only the measured box is filled with the background colour, not the whole of TxtRect.
// StringFormat is used as the caller set it up and is not changed.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, TARGB FontColor, TARGB BkGrColor,
                                 const TGPRectF& TxtRect, const TGPStringFormat* StringFormat)
{
    TGPRectF box;
    MeasureString(Text, -1, Font, TxtRect, StringFormat, box);
    BlackBrush()->SetColor(BkGrColor);
    FillRectangle(BlackBrush(), box);
    BlackBrush()->SetColor(FontColor);
    TGPGraphics::DrawString(Text, -1, Font, TxtRect, StringFormat, BlackBrush());
    return box;
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, TARGB FontColor, TARGB BkGrColor,
                                 const TGPRectF& TxtRect, TStringAlignment HAlignment, TStringAlignment VAlignment)
{
    TGPStringFormat* format = TypographicFormat();
    format->SetAlignment(HAlignment);
    format->SetLineAlignment(VAlignment);
    // The overload called here leaves the format's alignment alone, so the values just set on the
    // shared object hold for both measuring and drawing.
    return DrawString(Text, Font, FontColor, BkGrColor, TxtRect, format);
}

// FontSizeInMM goes to the float overload of CreateFont and is scaled by FFaktor there. The font
// lives for this call only; a caller that writes many texts in one font saves work by creating the
// font itself and using the overloads that take one.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM,
                                 int FontStyle, TARGB Color, const TGPRectF& TxtRect, TStringAlignment HAlignment,
                                 TStringAlignment VAlignment)
{
    const TGPFontPtr font = CreateFont(FontFamily, FontSizeInMM, FontStyle);
    return DrawString(Text, font.get(), Color, TxtRect, HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM,
                                 int FontStyle, TARGB FontColor, TARGB BkGrColor, const TGPRectF& TxtRect,
                                 TStringAlignment HAlignment, TStringAlignment VAlignment)
{
    const TGPFontPtr font = CreateFont(FontFamily, FontSizeInMM, FontStyle);
    return DrawString(Text, font.get(), FontColor, BkGrColor, TxtRect, HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM,
                                 int FontStyle, TARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format)
{
    const TGPFontPtr font = CreateFont(FontFamily, FontSizeInMM, FontStyle);
    BlackBrush()->SetColor(Color);
    TGPGraphics::DrawString(Text, -1, font.get(), TxtRect, Format, BlackBrush());
    TGPRectF box;
    MeasureString(Text, -1, font.get(), TxtRect, Format, box);
    return box;
}

// Takes points, because the size is an int: 9 pt becomes 31.75 * FFaktor in millimetre units. This
// holds in both page modes, whereas CreateFont with an int size switches to pixels outside
// millimetre mode.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                                 TARGB Color, const TGPRectF& TxtRect, TStringAlignment HAlignment,
                                 TStringAlignment VAlignment)
{
    const TGPFont font(FontFamily, float(FontSizeInPt) * 254.0f / 72.0f * FFaktor, FontStyle, UnitMillimeter);
    return DrawString(Text, &font, Color, TxtRect, HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                                 TARGB FontColor, TARGB BkGrColor, const TGPRectF& TxtRect, TStringAlignment HAlignment,
                                 TStringAlignment VAlignment)
{
    const TGPFont font(FontFamily, float(FontSizeInPt) * 254.0f / 72.0f * FFaktor, FontStyle, UnitMillimeter);
    return DrawString(Text, &font, FontColor, BkGrColor, TxtRect, HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                                 TARGB Color, float X, float Y, TStringAlignment HAlignment,
                                 TStringAlignment VAlignment)
{
    const TGPFont font(FontFamily, float(FontSizeInPt) * 254.0f / 72.0f * FFaktor, FontStyle, UnitMillimeter);
    return DrawString(Text, &font, Color, X, Y, HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                                 TARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format)
{
    const TGPFont font(FontFamily, float(FontSizeInPt) * 254.0f / 72.0f * FFaktor, FontStyle, UnitMillimeter);
    BlackBrush()->SetColor(Color);
    TGPGraphics::DrawString(Text, -1, &font, TxtRect, Format, BlackBrush());
    TGPRectF box;
    MeasureString(Text, -1, &font, TxtRect, Format, box);
    return box;
}

// Shifts the centre before drawing, by half the difference between the font's line height and the
// measured height of this text. With a line height of 20, a text height of 14 and Y = 100 the text
// is centred on 103; when the two are equal nothing moves. Without a font the line height counts
// as 0.
TGPRectF TMyGraphics::DrawStringCentered(const QString& Text, const TGPFont* Font, TARGB Color, float X, float Y,
                                         TARGB Background)
{
    const TGPRectF ink = MeasureTextBoundsFree(this, Text, Font);
    const float y = Y + (Font ? Font->GetHeight(this) : 0) / 2 - ink.Height / 2;
    // The value 0 means no background. Any other value, even one with zero alpha, takes the path
    // that fills the box.
    if (Background == 0)
        return DrawString(Text, Font, Color, X, y, StringAlignmentCenter, StringAlignmentCenter);
    return DrawString(Text, Font, Color, Background, X, y, StringAlignmentCenter, StringAlignmentCenter);
}

// TxtRect supplies only its centre. The text is neither wrapped nor cut at its edges and may reach
// beyond it.
TGPRectF TMyGraphics::DrawStringCentered(const QString& Text, const TGPFont* Font, TARGB Color, const TGPRectF& TxtRect,
                                         TARGB Background)
{
    const TGPPointF c = rectCenter(TxtRect);
    return DrawStringCentered(Text, Font, Color, c.X, c.Y, Background);
}

// Font and colour both come from FontInfo. Without one, nothing is drawn and an empty rectangle is
// returned.
TGPRectF TMyGraphics::DrawStringCentered(const QString& Text, const TGPFontInfo* FontInfo, const TGPRectF& TxtRect,
                                         TARGB Background)
{
    if (!FontInfo)
        return TGPRectF();
    const TGPFontPtr font = FontInfo->CreateFont(this);
    return DrawStringCentered(Text, font.get(), FontInfo->Color(), TxtRect, Background);
}

// Looks up the family of the font, which is needed to work out the ascent, and passes both on.
// Callers that already hold the family can call the next overload and save the lookup. Without a
// font it draws nothing and returns 0.
float TMyGraphics::DrawStringOnBaseline(const QString& Text, const TGPFont* Font, TARGB Color, float X, float Y,
                                        TStringAlignment HAlignment)
{
    if (!Font)
        return 0;
    TGPFontFamily family;
    Font->GetFamily(&family);
    return DrawStringOnBaseline(Text, &family, Font, Color, X, Y, HAlignment);
}

// GDI+ places text by the top of its line, so Y is moved up by the ascent to make the letters
// stand on it: Y = 100 and an ascent of 12 give a top of 88. This lets texts in different fonts
// share one baseline. Returns the width, so a caller can continue to the right of the text.
float TMyGraphics::DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, const TGPFont* Font,
                                        TARGB Color, float X, float Y, TStringAlignment HAlignment)
{
    BlackBrush()->SetColor(Color);
    const float ascent = GetFontAscent(this, Font, FontFamily);
    TGPPointF p(X, Y - ascent);
    TGPRectF box;
    MeasureString(Text, -1, Font, p, TGPStringFormat::GenericTypographic(), box);
    const float w = box.Width;
    // The alignment is worked out by hand because the format is the shared generic one, which must
    // not be changed. A text 40 wide at X = 50 starts at 30 when centred and at 10 when far; near
    // leaves X as it is.
    if (HAlignment == StringAlignmentCenter)
        p.X -= w / 2;
    else if (HAlignment == StringAlignmentFar)
        p.X -= w;
    TGPGraphics::DrawString(Text, -1, Font, p, TGPStringFormat::GenericTypographic(), BlackBrush());
    return w;
}

float TMyGraphics::DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, float FontHeight,
                                        int FontStyle, TARGB Color, float X, float Y, TStringAlignment HAlignment)
{
    const TGPFont font(FontFamily, FontHeight * FFaktor, FontStyle, UnitMillimeter);
    return DrawStringOnBaseline(Text, FontFamily, &font, Color, X, Y, HAlignment);
}

// Centres the text in OutRect on a white box of the measured size. Brush and format are local, so
// the shared ones keep their state. The white has to be filled before the text is written.
TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, const TGPFont* Font, TARGB TextColor)
{
    TGPSolidBrush brush(0xFFFFFFFF);
    TGPStringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    TGPRectF box;
    MeasureString(Text, -1, Font, OutRect, &format, box);
    FillRectangle(&brush, box);
    brush.SetColor(TextColor);
    TGPGraphics::DrawString(Text, -1, Font, OutRect, &format, &brush);
    return box;
}

TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, TARGB TextColor)
{
    const TGPFont font(TGPFontFamily::GenericSansSerif(), 10.0f / FFaktor, FontStyleRegular, UnitPoint);
    return DrawText(Text, OutRect, &font, TextColor);
}

// The size stands before the colour here and after it in the overload below: (12, colour) means 12
// points, (colour, 12.0f) a size in pixels. The order and types of the last two arguments alone
// tell the two apart.
TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, int FontSizePt, TARGB TextColor)
{
    const TGPFontPtr font = CreateFont(TGPFontFamily::GenericSansSerif(), FontSizePt, FontStyleRegular);
    return DrawText(Text, OutRect, font.get(), TextColor);
}

TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, TARGB TextColor, float FontSize)
{
    // On millimetre pages the size is fixed; only pixel pages take the size asked for.
    const TGPFont font = GetPageUnit() == UnitPixel
                             ? TGPFont(TGPFontFamily::GenericSansSerif(), FontSize, FontStyleRegular, UnitPixel)
                             : TGPFont(TGPFontFamily::GenericSansSerif(), 10.0f / FFaktor, FontStyleRegular, UnitPoint);
    TGPSolidBrush brush(TextColor);
    TGPRectF box;
    MeasureString(Text, -1, &font, OutRect, CenterFormat(), box);
    FillRectangle(WhiteBrush(), box);
    TGPGraphics::DrawString(Text, -1, &font, OutRect, CenterFormat(), &brush);
    return box;
}

TGPRectF TMyGraphics::DrawText(const QString& Text, const TRect& OutRect, TARGB TextColor, float FontSize)
{
    return DrawText(Text, toRectF(OutRect), TextColor, FontSize);
}

// Rotated text

TGPRectF TMyGraphics::DrawRotateText(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                     const TGPStringFormat* StringFormat, float Angle)
{
    TGPSolidBrush brush(Color);
    // Saved so that the shift and the turn end with this call; without the matching Restore() they
    // would act on whatever is drawn next.
    const TGraphicsState state = Save();
    TGPRectF result;
    MeasureString(Text, -1, Font, OutRect, StringFormat, result);
    TGPRectF layout = OutRect;
    if (Angle != 0) {
        const TGPPointF c = rectCenter(OutRect);
        // Moves the rectangle so that its centre lies on the origin, the point RotateTransform
        // turns around. An OutRect at 10, 20 of size 100 by 40 has its centre at 60, 40 and
        // becomes a layout at -50, -20.
        layout.X -= c.X;
        layout.Y -= c.Y;
        // The order matters: each call is put in front of the present transform, so the text is
        // turned first and then moved to the centre. The other way round, the shift itself would
        // be turned and the text would land elsewhere.
        TranslateTransform(c.X, c.Y);
        RotateTransform(Angle);
    }
    TGPGraphics::DrawString(Text, -1, Font, layout, StringFormat, &brush);
    Restore(state);
    return result;
}

namespace {

// Builds a fresh format for each call, so the alignment does not leak into the shared formats.
// Flags of 0 leave wrapping and clipping on, and text that does not fit ends in an ellipsis.
TGPStringFormat rotateFormat(TStringAlignment alignmentH, TStringAlignment alignmentV)
{
    TGPStringFormat format(0);
    format.SetAlignment(alignmentH);
    format.SetLineAlignment(alignmentV);
    format.SetTrimming(StringTrimmingEllipsisCharacter);
    return format;
}

} // namespace

TGPRectF TMyGraphics::DrawRotateText(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                     TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle)
{
    const TGPStringFormat format = rotateFormat(AlignmentH, AlignmentV);
    return DrawRotateText(Font, Color, Text, OutRect, &format, Angle);
}

// Converts the colour and the rectangle, then goes on to the overload that builds the font from
// the description. The overloads form a chain from there to the one taking a finished font, which
// does the drawing.
TGPRectF TMyGraphics::DrawRotateText(const TFontDesc& Font, TColor Color, const QString& Text, const TRect& OutRect,
                                     const TGPStringFormat* StringFormat, float Angle)
{
    return DrawRotateText(Font, ColorToARGB(Color), Text, toRectF(OutRect), StringFormat, Angle);
}

TGPRectF TMyGraphics::DrawRotateText(const TFontDesc& Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                     const TGPStringFormat* StringFormat, float Angle)
{
    // When FFaktor is 1 this is a font in whole pixels, otherwise one in millimetre units;
    // CreateGPFont() decides.
    const TGPFontPtr font = CreateGPFont(Font, FFaktor);
    return DrawRotateText(font.get(), Color, Text, OutRect, StringFormat, Angle);
}

TGPRectF TMyGraphics::DrawRotateText(const TFontDesc& Font, TColor Color, const QString& Text, const TRect& OutRect,
                                     TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle)
{
    return DrawRotateText(Font, ColorToARGB(Color), Text, toRectF(OutRect), AlignmentH, AlignmentV, Angle);
}

TGPRectF TMyGraphics::DrawRotateText(const TFontDesc& Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                     TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle)
{
    const TGPStringFormat format = rotateFormat(AlignmentH, AlignmentV);
    return DrawRotateText(Font, Color, Text, OutRect, &format, Angle);
}

TGPRectF TMyGraphics::DrawRotateText(const QString& FontName, float FontSize, TFontStyles FontStyle, TARGB Color,
                                     const QString& Text, const TGPRectF& OutRect, TStringAlignment AlignmentH,
                                     TStringAlignment AlignmentV, float Angle)
{
    const TGPStringFormat format = rotateFormat(AlignmentH, AlignmentV);
    const TGPFont font(FontName, FontSize * 254.0f / 72.0f * FFaktor, styleOf(FontStyle), UnitMillimeter);
    return DrawRotateText(&font, Color, Text, OutRect, &format, Angle);
}

// First replaces OutRect by the bounds of the turned rectangle and then turns the text around the
// centre of those bounds. Where the bounds differ in size from OutRect, the text wraps and aligns
// differently than with DrawRotateText.
TGPRectF TMyGraphics::DrawRotateTextRect(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                         const TGPStringFormat* StringFormat, float Angle)
{
    // The factor is pi / 180: the helper takes radians, while DrawRotateText takes degrees and so
    // gets Angle unchanged. 90 degrees is passed here as 1.5708.
    const TGPRectF layout = Angle != 0 ? RotatedRectFBounds(OutRect, Angle * 0.017453292519943295) : OutRect;
    return DrawRotateText(Font, Color, Text, layout, StringFormat, Angle);
}

TGPRectF TMyGraphics::DrawRotateTextRect(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                         TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle)
{
    const TGPRectF layout = Angle != 0 ? RotatedRectFBounds(OutRect, Angle * 0.017453292519943295) : OutRect;
    return DrawRotateText(Font, Color, Text, layout, AlignmentH, AlignmentV, Angle);
}

// Coloured words, several fonts and blocks

void TMyGraphics::DrawMultiColorText(const TGPFont* Font, TARGB FontColor, const TGPRectF& OutRect,
                                     const QStringList& Texte, const TGPColors& Colors, TStringAlignment HorzJustify,
                                     TStringAlignment VertJustify, bool Square, TGPGraphicsPath* Path)
{
    if (!Font)
        return;
    // The sample word sets the scale for the whole legend. Its width, or its height if Square is
    // set, is the room kept for a box, so boxes grow with the font.
    const TGPSizeF sample = TextSize(QStringLiteral("Xmmy"), Font);
    const float gap = Square ? sample.Height : sample.Width;
    const float lineHeight = sample.Height;
    const int n = int(Texte.size());
    // A text without a colour entry gets no box.
    auto colorOf = [&Colors](int i) { return i < int(Colors.size()) ? Colors[size_t(i)] : TARGB(0); };
    // The cast is needed: written as size_t(n), the line would declare a function instead of a
    // vector.
    std::vector<float> widths(static_cast<size_t>(n));
    std::vector<bool> gaps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        widths[size_t(i)] = TextSize(Texte[i], Font).Width;
        gaps[size_t(i)] = colorOf(i) != 0;
    }
    const std::vector<QPointF> origins =
        LayoutWordRows(widths, gaps, gap, lineHeight, -1, OutRect.toQRectF(), int(HorzJustify), int(VertJustify));
    TGPFontFamily family;
    Font->GetFamily(&family);
    // Takes FFaktor back out of the font's size, so the words in Path have the unscaled em size.
    const float pathEm = Font->GetSize() / FFaktor;
    TGPSolidBrush brush(FontColor);
    for (int i = 0; i < n; ++i) {
        const TGPPointF p(float(origins[size_t(i)].x()), float(origins[size_t(i)].y()));
        if (colorOf(i) != 0) {
            // The box takes half the gap and half the line height and sits in the middle of that
            // space. With a gap of 40 and a line height of 16 it starts 10 to the right and 4 down
            // and measures 20 by 8.
            const TGPRectF box(p.X + gap / 4, p.Y + lineHeight / 4, gap / 2, lineHeight / 2);
            brush.SetColor(colorOf(i));
            FillRectangle(&brush, box);
            if (Path)
                Path->AddRectangle(box);
        }
        // Set again for each word, since the box before it may have recoloured the brush.
        brush.SetColor(FontColor);
        TGPGraphics::DrawString(Texte[i], -1, Font, TGPPointF(p.X + gap, p.Y), nullptr, &brush);
        if (Path)
            Path->AddString(Texte[i], -1, &family, Font->GetStyle(), pathEm, TGPPointF(p.X + gap, p.Y), nullptr);
    }
}

// The text colour comes from the font description, and no outline path is collected.
void TMyGraphics::DrawMultiColorText(const TFontDesc& Font, const TGPRectF& OutRect, const QStringList& Texte,
                                     const TGPColors& Colors, TStringAlignment HorzJustify,
                                     TStringAlignment VertJustify, bool Square)
{
    const TGPFontPtr font = CreateGPFont(Font, FFaktor);
    DrawMultiColorText(font.get(), ColorToARGB(Font.Color), OutRect, Texte, Colors, HorzJustify, VertJustify, Square,
                       nullptr);
}

void TMyGraphics::DrawMultiColorText(const TFontDesc& Font, const TRect& OutRect, const QStringList& Texte,
                                     const TGPColors& Colors, TStringAlignment HorzJustify,
                                     TStringAlignment VertJustify, bool Square)
{
    DrawMultiColorText(Font, toRectF(OutRect), Texte, Colors, HorzJustify, VertJustify, Square);
}

// The legend with hatched boxes. It differs from the plain one in its proportions, in the
// NewLineBefore handed to the layout, and in that a box goes to HatchFillRect() and to Path for
// every word, even where the colour is 0.
void TMyGraphics::DrawMultiColorText(const TGPFont* Font, TARGB FontColor, const TGPRectF& OutRect,
                                     const QStringList& Texte, const TGPColors& Colors,
                                     const std::vector<THatchStyle>& Muster, TStringAlignment HorzJustify,
                                     TStringAlignment VertJustify, int NewLineBefore, bool Square,
                                     TGPGraphicsPath* Path)
{
    if (!Font)
        return;
    const TGPSizeF sample = TextSize(QStringLiteral("mm"), Font);
    const float g = Square ? sample.Height : sample.Width;
    const float lineHeight = sample.Height;
    // The room before a word is 1.4 g and the box takes 0.8 g of it, with 0.3 g free on either
    // side. For g = 20 the box runs from 6 to 22 and the word starts at 28. In height the box
    // leaves a tenth of the line free above and below.
    const float gap = 1.4f * g;
    const int n = int(Texte.size());
    // Texts without a colour or a pattern entry get a transparent box.
    auto colorOf = [&Colors](int i) { return i < int(Colors.size()) ? Colors[size_t(i)] : TARGB(0); };
    // Muster may be shorter than Texte; words beyond its end get the horizontal hatch.
    auto patternOf = [&Muster](int i) { return i < int(Muster.size()) ? Muster[size_t(i)] : HatchStyleHorizontal; };
    std::vector<float> widths(static_cast<size_t>(n));
    std::vector<bool> gaps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        widths[size_t(i)] = TextSize(Texte[i], Font).Width;
        gaps[size_t(i)] = colorOf(i) != 0;
    }
    const std::vector<QPointF> origins = LayoutWordRows(widths, gaps, gap, lineHeight, NewLineBefore,
                                                        OutRect.toQRectF(), int(HorzJustify), int(VertJustify));
    TGPFontFamily family;
    Font->GetFamily(&family);
    const float pathEm = Font->GetSize() / FFaktor;
    TGPSolidBrush brush(FontColor);
    for (int i = 0; i < n; ++i) {
        const TGPPointF p(float(origins[size_t(i)].x()), float(origins[size_t(i)].y()));
        const TGPRectF box(p.X + 0.3f * g, p.Y + 0.1f * lineHeight, 0.8f * g, 0.8f * lineHeight);
        HatchFillRect(this, box, patternOf(i), colorOf(i), 0, false, false);
        TGPGraphics::DrawString(Texte[i], -1, Font, TGPPointF(p.X + gap, p.Y), nullptr, &brush);
        if (Path) {
            Path->AddRectangle(box);
            Path->AddString(Texte[i], -1, &family, Font->GetStyle(), pathEm, TGPPointF(p.X + gap, p.Y), nullptr);
        }
    }
}

void TMyGraphics::DrawMultiColorText(const TFontDesc& Font, const TGPRectF& OutRect, const QStringList& Texte,
                                     const TGPColors& Colors, const std::vector<THatchStyle>& Muster,
                                     TStringAlignment HorzJustify, TStringAlignment VertJustify, int NewLineBefore,
                                     bool Square)
{
    const TGPFontPtr font = CreateGPFont(Font, FFaktor);
    DrawMultiColorText(font.get(), ColorToARGB(Font.Color), OutRect, Texte, Colors, Muster, HorzJustify, VertJustify,
                       NewLineBefore, Square, nullptr);
}

void TMyGraphics::DrawMultiColorText(const TFontDesc& Font, const TRect& OutRect, const QStringList& Texte,
                                     const TGPColors& Colors, const std::vector<THatchStyle>& Muster,
                                     TStringAlignment HorzJustify, TStringAlignment VertJustify, int NewLineBefore,
                                     bool Square)
{
    DrawMultiColorText(Font, toRectF(OutRect), Texte, Colors, Muster, HorzJustify, VertJustify, NewLineBefore, Square);
}

// Writes a single row in which each piece has its own font and colour. The three lists must be
// equally long, otherwise nothing is drawn. The row is not wrapped: if it is wider than OutRect,
// it runs over the edge. The pieces share their top, not their baseline, so fonts of different
// size line up at the upper edge.
void TMyGraphics::DrawMultiFontText(const TGPRectF& OutRect, const QStringList& Texte,
                                    const std::vector<const TGPFont*>& Fonts, const TGPColors& Colors, int HorzJustify,
                                    int VertJustify)
{
    if (size_t(Texte.size()) != Fonts.size() || Fonts.size() != Colors.size())
        return;
    std::vector<float> widths;
    float total = 0, highest = 0;
    for (size_t i = 0; i < Fonts.size(); ++i) {
        const TGPSizeF size = TextSize(Texte[qsizetype(i)], Fonts[i]);
        widths.push_back(size.Width);
        total += size.Width;
        highest = std::max(highest, size.Height);
    }
    float y = OutRect.Y;
    // 1 centres, 0 keeps the top, and every other value puts the row at the bottom. The tallest
    // piece counts as the height of the row.
    if (VertJustify == 1)
        y = OutRect.Y + (OutRect.Height - highest) / 2;
    else if (VertJustify != 0)
        y = OutRect.Y + OutRect.Height - highest;
    // Centred unless HorzJustify is 0 (left) or 2 (right). In a width of 200, pieces totalling 120
    // start 40 in when centred and 80 in when right. A total of 240 starts 20 to the left of the
    // rectangle when centred.
    float x = OutRect.X + (OutRect.Width - total) / 2;
    if (HorzJustify == 0)
        x = OutRect.X;
    else if (HorzJustify == 2)
        x = OutRect.X + OutRect.Width - total;
    TGPSolidBrush brush(0xFF000000);
    for (size_t i = 0; i < Fonts.size(); ++i) {
        brush.SetColor(Colors[i]);
        TGPGraphics::DrawString(Texte[qsizetype(i)], -1, Fonts[i], TGPPointF(x, y), nullptr, &brush);
        // The next piece starts where the measured width of this one ends, so the measuring and
        // the drawing loop must run over the pieces in the same order.
        x += widths[i];
    }
}

// Works out positions only and draws nothing. The widths come from the default format with its
// side padding, so they suit text drawn with that format rather than the typographic one. BlockLen
// and TxtHeight are handed to LayoutTextBlocks() as they are.
void TMyGraphics::GetMultiTextPos(const TGPFont* GPFont, const TGPRectF& OutRect, const QStringList& Texte,
                                  TStringAlignment HorzJustify, TStringAlignment VertJustify, float BlockLen,
                                  float TxtHeight, TTxtPos& TxtPos) const
{
    std::vector<float> widths;
    for (const QString& text : Texte)
        widths.push_back(TextRect(text, GPFont, false).Width);
    const std::vector<QPointF> origins =
        LayoutTextBlocks(widths, BlockLen, TxtHeight, OutRect.toQRectF(), int(HorzJustify), int(VertJustify));
    // Earlier contents are dropped, so the same TxtPos can be reused from call to call. It ends
    // with one point for each origin from the layout, in the same order.
    TxtPos.clear();
    for (const QPointF& p : origins)
        TxtPos.push_back(TGPPointF::fromQPointF(p));
}
