// Character layout of effect text: straight, turned, vertical, circle, path and form-filling text as glyph paths.
#include "texteffects/schriftinfo.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpmatrix.h"
#include "text/glyphs/blocktext.h"
#include "text/glyphs/charpaths.h"
#include "text/glyphs/envelopetext.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Bounds of the outline alone: no pen is passed, so a stroke's width is not counted in what the
// layouts return as text bounds.
TGPRectF pathBounds(const TGPGraphicsPath* path)
{
    TGPRectF r;
    path->GetBounds(r);
    return r;
}

// Smallest rectangle holding both: (0, 0, 10, 5) and (4, -2, 10, 4) give (0, -2, 14, 7). An empty
// rectangle still counts with its position, so callers must not pass one that stands for
// "nothing".
TGPRectF unionRect(const TGPRectF& a, const TGPRectF& b)
{
    const float l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
    const float r = std::max(a.X + a.Width, b.X + b.Width), btm = std::max(a.Y + a.Height, b.Y + b.Height);
    return TGPRectF(l, t, r - l, btm - t);
}

// Turns a path by a counter-clockwise angle about Center (GDI+ turns clockwise on the y-down page).
void turnPath(TGPGraphicsPath* path, float angle, const TGPPointF& center)
{
    if (angle != 0)
        path->RotateAt(-angle, center);
}

// With fallBack a family that cannot be opened is replaced by Arial. Without it the family comes
// back in whatever state it is in, so the result is never null but may be unusable.
std::unique_ptr<TGPFontFamily> familyOf(const TFontInfo* fontInfo, bool fallBack)
{
    auto family = std::make_unique<TGPFontFamily>(fontInfo->Name());
    if (fallBack && (family->GetLastStatus() != Ok || !family->IsAvailable()))
        family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    return family;
}

// The band of the layout's lines (before its turns) that can reach the shown rectangle, which the field's clip
// turns with the field about the origin.
void shownBand(const TGPRectF& shown, float angle, float fldAngle, const TGPPointF& fldCenter,
               const TGPPointF& rotCenter, float& top, float& bottom)
{
    // All four corners are needed: under a turn, any of them can become the highest or lowest one.
    TGPPointF corners[4] = {{shown.X, shown.Y},
                            {shown.X + shown.Width, shown.Y},
                            {shown.X, shown.Y + shown.Height},
                            {shown.X + shown.Width, shown.Y + shown.Height}};
    TGPMatrix clipTurn;
    if (fldAngle != 0)
        clipTurn.Rotate(-fldAngle);
    clipTurn.TransformPoints(corners, 4);
    // The same two turns, in the same order, that rectangleLayout gives its outlines: the text's
    // own about rotCenter, then the field's about fldCenter. Inverted, they take the shown corners
    // back to where the lines are still horizontal. A change of the turns there has to be repeated
    // here, or wrong lines are left out.
    TGPMatrix back;
    if (angle != 0)
        back.RotateAt(-angle, rotCenter, MatrixOrderAppend);
    if (fldAngle != 0)
        back.RotateAt(-fldAngle, fldCenter, MatrixOrderAppend);
    // If there is no inverse, the corners stay as the clip's turn left them.
    if (back.IsInvertible()) {
        back.Invert();
        back.TransformPoints(corners, 4);
    }
    // Only the vertical extent matters, since lines are left out whole. Without turns the band is
    // simply the rectangle's top and bottom; with a text angle of 90 a shown rectangle 100 wide
    // and 20 high gives a band 100 high.
    top = bottom = corners[0].Y;
    for (const TGPPointF& p : corners) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
}

} // namespace

// Chooses the layout by text direction. Vertical and curved text exist only for a single line;
// with more lines they fall through to the rectangle layout, while circular text takes any number.
// ShownRect and ClipRect narrow the lines in the last branch alone, the other layouts build the
// whole text. Whichever branch ran, TextPath then holds the turned outlines that are merged or
// left as they are below.
std::unique_ptr<TGPTextCharPaths>
TSchriftInfo::CreateTextChars(TMyGraphics* Graphics, const QString& Text, const TGPRectF& TxtRect,
                              const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle,
                              TGPGraphicsPath* TextPath, const TGPPointF& FldCenter, const TGPPointF& RotCenter,
                              TGPRectF& TextBounds, const TGPRectF* ShownRect, const TGPRectF* ClipRect) const
{
    std::unique_ptr<TGPTextCharPaths> chars;
    const TTextRichtung direction = TextInfo->TextRichtung();
    if (direction == trKreisfoermig) {
        chars = circleLayout(Graphics, Text, TxtRect, FontInfo, TextInfo, FldAngle, TextPath, TextBounds);
    } else if (TextInfo->OnlyOneLine(Text) && direction == trSenkrecht) {
        chars = rectangleLayout(Graphics, MakeVerticalText(Text), TxtRect, FontInfo, TextInfo, TextInfo->AktAngle(),
                                FldAngle, TextPath, FldCenter, RotCenter, TextBounds);
    } else if (TextInfo->OnlyOneLine(Text) && direction == trGeschwungen) {
        chars = pathLayout(Graphics, Text, TxtRect, FontInfo, TextInfo, FldAngle, TextPath, TextBounds);
    } else {
        chars = rectangleLayout(Graphics, Text, TxtRect, FontInfo, TextInfo, TextInfo->AktAngle(), FldAngle, TextPath,
                                FldCenter, RotCenter, TextBounds, ShownRect, ClipRect);
    }
    // Merging overlapping glyph contours; the per-character colours need the characters' own subpaths. Filling
    // and clipping with the glyphs in winding mode cover the same area as their merged outline.
    if (FTextFuellung != tfMehrfarbig && FTextOutline != toMultiColor) {
        // Winding mode keeps overlapping glyphs filled where alternate mode would leave holes.
        // Without ShownRect the contours are merged in any case; with it the costly merge is kept
        // for the effects that MergesOutline names.
        TextPath->SetFillMode(FillModeWinding);
        if (!ShownRect || MergesOutline())
            TextPath->Outline(nullptr, 0.1f);
    }
    return chars;
}

// NeueAusricht is part of the test because only that way of laying out goes through TGPBlockText,
// which PlaceTextGlyphs uses too. An effect added to the class must be excluded here, or it would
// be lost on the glyph-only way.
bool TSchriftInfo::FillsGlyphsOnly(const TTextInfo* TextInfo) const
{
    return FTextFuellung == tfSchriftFarbe && FTextEffekt == teOhne && FTextOutline == toNormal && FTextHG == thOhne
           && !FCharRotate && !FCharOffset && TextInfo->NeueAusricht() && TextInfo->TextRichtung() == trNormal;
}

// Places glyphs instead of building outlines, with the same font, inset and text settings as
// rectangleLayout. The two must be changed together, or the text would shift between the two ways
// of drawing. When it returns false, Glyphs has not been touched.
bool TSchriftInfo::PlaceTextGlyphs(const QString& Text, const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                   const TTextInfo* TextInfo, const TGPRectF& ShownRect, TBlockGlyphs& Glyphs) const
{
    if (!FillsGlyphsOnly(TextInfo))
        return false;
    // As rectangleLayout lays a text out that neither it nor its field turns.
    TGPRectF layoutRect = TxtRect;
    InflateRectF(layoutRect, -0.1f, -0.1f);
    TGPBlockText block;
    Glyphs.font = FontInfo->GetLogFont();
    block.SetFont(Glyphs.font, true);
    // No turn has to be undone for this kind of field, so the rectangle's top and bottom serve
    // directly as the band, without shownBand.
    block.SetShownBand(ShownRect.Y, ShownRect.Y + ShownRect.Height);
    float lineHeight = TextInfo->Zeilenhoehe();
    TGPRectF bounds;
    block.PlaceBlockGlyphs(Glyphs.glyphs, Text, layoutRect, TextInfo->Justification(), TextInfo->AlignmentV(),
                           TextInfo->AddDescent(), TextInfo->VarCharWidth(), TextInfo->TextFill(),
                           TextInfo->UseLFExChars(), bounds, lineHeight);
    // Kept by the field until its text changes: no room for more.
    Glyphs.glyphs.shrink_to_fit();
    return true;
}

// The multicoloured outline is missing on purpose: CreateTextChars keeps the characters' own
// subpaths for it and never merges them.
bool TSchriftInfo::MergesOutline() const
{
    return FTextOutline == toOutline || FTextOutline == toDblOutline || FTextOutline == toGlowing
           || FTextEffekt == teGluehen || FTextHG == thOversized;
}

// Adds up the reach of effect, outline, background and shifts, as they can all be active at once.
// Too small a result makes lines disappear at the field's edge, so a new effect or a wider
// painting needs its share here.
float TSchriftInfo::ShownMargin(const TFontInfo* FontInfo) const
{
    // Generous: a line a little beyond the field costs little, a glyph missing at its edge would show.
    auto finite = [](float v) { return std::isfinite(v) ? std::abs(v) : 0.0f; };
    const float size = finite(FontInfo->Size());
    float reach = 2 * finite(FontInfo->SizeMM()); // a glyph turned about its centre, italic overhang
    // At the default widths a shadow adds 2 * 2 = 4 and a glow 4 * 10 = 40.
    switch (FTextEffekt) {
    case teSchatten: reach += 2 * finite(FBreiteSchatten); break;
    case teRelief:
    case teGravur: reach += 2 * finite(FBreiteRelief); break;
    case teExtruiert: reach += 2 * finite(FBreiteExtrude); break;
    case teGluehen: reach += 4 * finite(FBreiteGluehen); break;
    default: break;
    }
    // The default double outline adds 2 * (1 + 2) = 6, the default glowing one 2 * (1 + 3) = 8.
    switch (FTextOutline) {
    case toOutline:
    case toMultiColor: reach += finite(FBreiteUL1); break;
    case toDblOutline: reach += 2 * (finite(FBreiteUL1) + finite(FBreiteUL2)); break;
    case toGlowing: reach += 2 * (finite(FBreiteGL1) + finite(FBreiteGL2)); break;
    default: break;
    }
    // Background sizes are fractions of the font size. At size 12 and the default fractions the
    // glow adds 12 * 6 * 0.5 + 16 = 52, the oversized one 3 and the polygon 12 * 1.7 = 20.4.
    switch (FTextHG) {
    case thGluehen: reach += size * 6 * finite(FRelSizeHGGluehen) + 16; break;
    case thOversized: reach += size * finite(FRelSizeHGOversized); break;
    case thPolygon:
        reach += size * (finite(FRelSizeHGPolygonX) + finite(FRelSizeHGPolygonY) + finite(FSmoothHGPolygon));
        break;
    default: break;
    }
    if (FCharOffset) {
        // The sum of both shifts is never less than the real distance: (3, 4) counts as 7 though
        // the character moves by 5. The largest one serves for all characters; an empty list adds
        // nothing.
        float most = 0;
        for (const TGPPointF& p : FCharOffsets)
            most = std::max(most, finite(p.X) + finite(p.Y));
        reach += most;
    }
    return reach;
}

// The caller's TxtRotate replaces the angle of TextInfo. Curved and circular directions are laid
// out straight here, all lines are built, and the contours are returned without merging or a
// change of fill mode.
std::unique_ptr<TGPTextCharPaths> TSchriftInfo::CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                                const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                                const TTextInfo* TextInfo, float FldAngle,
                                                                float TxtRotate, TGPGraphicsPath* TextPath,
                                                                const TGPPointF& FldCenter, const TGPPointF& RotCenter,
                                                                TGPRectF& TextBounds) const
{
    const bool vertical = TextInfo->TextRichtung() == trSenkrecht && TextInfo->OnlyOneLine(Text);
    return rectangleLayout(Graphics, vertical ? MakeVerticalText(Text) : Text, TxtRect, FontInfo, TextInfo, TxtRotate,
                           FldAngle, TextPath, FldCenter, RotCenter, TextBounds);
}

std::unique_ptr<TGPTextCharPaths>
TSchriftInfo::CreateTextChars(TMyGraphics*, const QString& Text, const TGPRectF& OutRect,
                              const TGPGraphicsPath* FormPath, const TFontInfo* FontInfo, const TTextInfo* TextInfo,
                              float FldAngle, TGPGraphicsPath* TextPath, TGPRectF& TextBounds) const
{
    TextPath->Reset();
    TGPEnvelopeText envelope(FormPath, 2.5f);
    envelope.SetFont(FontInfo->GetLogFont(), true);
    float lineHeight = TextInfo->Zeilenhoehe();
    envelope.GetEnvelopeText(TextPath, Text, TextInfo->Justification() == btjustHard, TextInfo->VarCharWidth(),
                             TextInfo->TextFill(), TextInfo->UseLFExChars(), lineHeight);
    // From here on the copy carries the outlines: the character list receives both paths, then
    // TextPath is emptied and refilled from the turned copy.
    TGPGraphicsPath rotPath(*TextPath);
    auto chars = std::make_unique<TGPTextCharPaths>(TextPath, FCharRotate, FCharOffset, FCharRotates, FCharOffsets,
                                                    &rotPath, OutRect, lineHeight);
    const TGPPointF center = RectFCenter(OutRect);
    TextPath->Reset();
    // A fill that turns with the field needs the rectangle from before the turn; in the other
    // cases it is measured on the turned outlines. For trfText TextBounds is not written, so the
    // caller must have set it.
    if (FTextFuellung == tfFuellung && (FTextRotFuellung == trfFeld || FTextRotFuellung == trfText) && FldAngle != 0) {
        // A text-turned fill keeps the rectangle the caller passed.
        if (FTextRotFuellung == trfFeld)
            TextBounds = pathBounds(&rotPath);
        turnPath(&rotPath, FldAngle, center);
        TextPath->AddPath(&rotPath, false);
    } else {
        turnPath(&rotPath, FldAngle, center);
        TextPath->AddPath(&rotPath, false);
        TextBounds = pathBounds(TextPath);
    }
    return chars;
}

// Lays the text out unturned, then turns it by its own angle about rotCenter and by the field's
// about fldCenter. FTextRotFuellung decides at which stage textBounds is measured: before both
// turns, between them or after both. A text 100 by 20 with an angle of 90 thus gives 100 by 20 for
// trfText, but 20 by 100 for trfFeld.
std::unique_ptr<TGPTextCharPaths>
TSchriftInfo::rectangleLayout(TMyGraphics* graphics, const QString& text, const TGPRectF& txtRect,
                              const TFontInfo* fontInfo, const TTextInfo* textInfo, float angle, float fldAngle,
                              TGPGraphicsPath* textPath, const TGPPointF& fldCenter, const TGPPointF& rotCenter,
                              TGPRectF& textBounds, const TGPRectF* shownRect, const TGPRectF* clipRect) const
{
    TGPRectF layoutRect = angle == 0 ? txtRect : RotatedRectFBounds(txtRect, angle * std::numbers::pi / 180);
    textPath->Reset();
    float lineHeight = 0;
    int skippedGlyphs = 0;
    std::optional<TGPRectF> wholeBounds; // of the whole text, when lines were left out
    if (textInfo->NeueAusricht()) {
        InflateRectF(layoutRect, -0.1f, -0.1f);
        TGPBlockText block;
        block.SetFont(fontInfo->GetLogFont(), true);
        // Dancing or turned characters may move a glyph of a line beyond the clip into view: only the lines whose
        // glyphs reach into the clip become glyphs (the moves follow the text, the lines left out counted). A line
        // reaching in by a sliver thinner than a fiftieth of the font's size shows nothing of itself either.
        const TGPRectF* band = shownRect;
        TGPRectF clipBand;
        if ((FCharOffset || FCharRotate) && clipRect) {
            // Half the clip's width and height limit the sliver, so that shrinking cannot turn the
            // rectangle inside out. With a font of 10 and a clip 100 by 0.2, the fiftieth would be
            // 0.2, but 0.1 is taken and the height ends at zero.
            const float size = std::isfinite(fontInfo->SizeMM()) ? std::abs(fontInfo->SizeMM()) : 0.0f;
            const float sliver = std::min({size / 50, clipRect->Width / 2, clipRect->Height / 2});
            clipBand = InflatedRectF(*clipRect, -std::max(sliver, 0.0f), -std::max(sliver, 0.0f));
            // For such characters the clip replaces shownRect, whose added margin would let in
            // lines that lie outside the clip.
            band = &clipBand;
        }
        if (band) {
            float top = 0, bottom = 0;
            shownBand(*band, angle, fldAngle, fldCenter, rotCenter, top, bottom);
            block.SetShownBand(top, bottom);
        }
        lineHeight = textInfo->Zeilenhoehe();
        block.GetBlockText(textPath, text, layoutRect, textInfo->Justification(), textInfo->AlignmentV(),
                           textInfo->AddDescent(), textInfo->VarCharWidth(), textInfo->TextFill(),
                           textInfo->UseLFExChars(), textBounds, lineHeight);
        // Set only when lines are really missing; otherwise the outlines themselves give the full
        // bounds.
        if (block.LinesLeftOut()) {
            skippedGlyphs = block.SkippedGlyphs();
            wholeBounds = block.WholeBounds();
        }
    } else {
        const float grow = fontInfo->SizeMM() * graphics->Faktor() / 6;
        InflateRectF(layoutRect, grow, grow);
        const std::unique_ptr<TGPFontFamily> family = familyOf(fontInfo, true);
        QString plain = text;
        // Taken out of a copy, so that AddString does not get the break marks as characters.
        plain.remove(QChar(SoftHyphenMark));
        textPath->AddString(plain, -1, family.get(), fontInfo->GPStyle(), fontInfo->SizeMM(), layoutRect,
                            textInfo->StringFormat());
        const TGPFontPtr font = graphics->CreateFont(family.get(), fontInfo->SizeMM(), fontInfo->GPStyle());
        lineHeight = font->GetHeight(graphics);
    }
    TGPGraphicsPath rotPath(*textPath);
    // The skipped glyphs are passed on so that the dancing values stay with their characters: a
    // text must not dance differently because lines were left out.
    auto chars = std::make_unique<TGPTextCharPaths>(textPath, FCharRotate, FCharOffset, FCharRotates, FCharOffsets,
                                                    &rotPath, txtRect, lineHeight, skippedGlyphs);
    textPath->Reset();
    // The lines left out still count for the rectangle a fill spans and for one shape around all lines.
    TGPGraphicsPath whole;
    // Kept as a path, not a rectangle, so that it can go through the same turns as the glyphs and
    // be measured at the same stage.
    if (wholeBounds) {
        chars->SetWholeTextBounds(*wholeBounds);
        whole.AddRectangle(*wholeBounds);
    }
    auto boundsWithWhole = [&](const TGPGraphicsPath* path) {
        TGPRectF r = pathBounds(path);
        // The test matters: without left-out lines the path is empty, and its empty rectangle must
        // not enter the union.
        if (wholeBounds)
            r = unionRect(r, pathBounds(&whole));
        return r;
    };
    if (FTextRotFuellung == trfText)
        textBounds = boundsWithWhole(&rotPath);
    // Both paths have to take each turn together, and the measurements between the turns depend on
    // this order.
    turnPath(&rotPath, angle, rotCenter);
    turnPath(&whole, angle, rotCenter);
    if (FTextRotFuellung == trfFeld)
        textBounds = boundsWithWhole(&rotPath);
    turnPath(&rotPath, fldAngle, fldCenter);
    turnPath(&whole, fldAngle, fldCenter);
    textPath->AddPath(&rotPath, false);
    if (FTextRotFuellung == trfKeine || FTextRotFuellung == trfZeichen)
        textBounds = boundsWithWhole(&rotPath);
    return chars;
}

// Sets a single line along the path TextInfo supplies. The bounds are measured before the field's
// turn whatever FTextRotFuellung says, and the turn goes about the centre of txtRect.
std::unique_ptr<TGPTextCharPaths> TSchriftInfo::pathLayout(TMyGraphics* graphics, const QString& text,
                                                           const TGPRectF& txtRect, const TFontInfo* fontInfo,
                                                           const TTextInfo* textInfo, float fldAngle,
                                                           TGPGraphicsPath* textPath, TGPRectF& textBounds) const
{
    const std::unique_ptr<TGPFontFamily> family = familyOf(fontInfo, false);
    QString line = text;
    // A line break becomes a space, since the path carries one line. The size measured next also
    // shapes the path, so the replacement comes first.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const TGPSizeF size = graphics->TextSize(line, family.get(), fontInfo->SizeMM(), fontInfo->GPStyle());
    const std::unique_ptr<TGPGraphicsPath> path = textInfo->CreatePath(txtRect, 0.6f * size.Height);
    textPath->Reset();
    // The caller still gets a valid, empty character list, an empty TextPath and empty bounds.
    if (!path) {
        // A stored path kind without its points: nothing to lay the text on.
        textBounds = TGPRectF();
        return std::make_unique<TGPTextCharPaths>();
    }
    auto chars =
        std::make_unique<TGPTextCharPaths>(graphics, path.get(), line, family.get(), fontInfo->SizeMM(),
                                           fontInfo->GPStyle(), textInfo->RotateChars(), textInfo->AktHorzAlignment());
    if (FCharRotate || FCharOffset)
        chars->TwistChars(FCharRotate, FCharOffset, FCharRotates, FCharOffsets);
    chars->GetTextPath(textPath);
    textBounds = pathBounds(textPath);
    turnPath(textPath, fldAngle, RectFCenter(txtRect));
    return chars;
}

// Writes the lines on concentric rings from the outside inwards. First the text is broken ring by
// ring, then each character is placed by its angle. Angles are in degrees and grow clockwise on
// the page: 0 is right, 90 the bottom, 270 the top. Reversed text runs through them backwards, so
// that it reads from left to right along the bottom.
std::unique_ptr<TGPTextCharPaths> TSchriftInfo::circleLayout(TMyGraphics* graphics, const QString& text,
                                                             const TGPRectF& txtRect, const TFontInfo* fontInfo,
                                                             const TTextInfo* textInfo, float fldAngle,
                                                             TGPGraphicsPath* textPath, TGPRectF& textBounds) const
{
    float startAngle = 0, endAngle = 0;
    bool reversed = false;
    switch (textInfo->KreisTextArt()) {
    case ktaHalbOben:
        startAngle = 181;
        endAngle = 359;
        break;
    case ktaHalbUnten:
        startAngle = 179;
        endAngle = 359;
        reversed = true;
        break;
    default:
        startAngle = textInfo->VonWinkel();
        endAngle = textInfo->BisWinkel();
        reversed = textInfo->Umgekehrt();
        break;
    }
    // Puts the end one full turn back: 359 becomes -1, the same direction. The alignment below
    // reckons with this form.
    if (endAngle > 0)
        endAngle -= 360;
    const TGPPointF center = RectFCenter(txtRect);
    // The largest circle that fits: a rectangle 80 by 50 gives a radius of 25.
    float radius = std::min(txtRect.Width, txtRect.Height) / 2;

    // Measured with the em size the glyphs are built with, in the field's own units: a font made for the
    // window's pixels would measure the characters narrower than they are drawn.
    const std::unique_ptr<TGPFontFamily> family = familyOf(fontInfo, false);
    const int style = fontInfo->GPStyle();
    const float emSize = fontInfo->SizeMM();
    const std::unique_ptr<TGPFont> font = graphics->CreateFont(family.get(), emSize, style);
    const float lineHeight = graphics->TextSize(QStringLiteral("Xy"), font.get()).Height;

    TGPStringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    // One set of bounds, from a tall, an accented and a descending character, is handed over with
    // every glyph, so that all of them share the same line rectangle.
    TGPGraphicsPath probe;
    probe.AddString(QStringLiteral("|Äy"), -1, family.get(), style, emSize, center, &centred);
    const TGPRectF lineRect = pathBounds(&probe);
    // The baseline of a glyph centred on its line: the foot of a flat letter, below the line's middle.
    TGPGraphicsPath flat;
    flat.AddString(QStringLiteral("H"), -1, family.get(), style, emSize, TGPPointF(0, 0), &centred);
    const float baseline = pathBounds(&flat).Bottom();
    // A line's characters stand on its baseline circle, the line's middle less that much towards the centre (more
    // for reversed text, whose feet point outwards): their advances are laid along it, so that the text takes the
    // room it takes written straight, and the line breaks where that circle's arc ends.
    const auto baselineRadius = [&](float Outer) {
        // With an outer radius of 25, a line height of 4 and a baseline of 1.2 the middle lies at
        // 23, the baseline at 21.8, or at 24.2 for reversed text. The limit at zero keeps small
        // circles from getting a negative radius.
        const float middle = Outer - lineHeight / 2;
        return std::max(0.0f, reversed ? middle + baseline : middle - baseline);
    };
    TTextLines lines;
    // A line height of zero would never shrink the ring, and one above the radius leaves no room
    // for a single line; both give no text at all.
    if (lineHeight > 0 && lineHeight <= radius) {
        int pos = 1;
        float r = radius;
        // Each pass takes a line height off the radius, so the loop ends.
        do {
            const float avail = baselineRadius(r) * 2 * float(std::numbers::pi) * (startAngle - endAngle) / 360;
            graphics->BreakTextLine(font.get(), TGPStringFormat::GenericDefault(), text, pos, avail,
                                    textInfo->WordBreak(), lines);
            r -= lineHeight;
        } while (pos <= int(text.size()) && lineHeight <= r);
    }

    auto chars = std::make_unique<TGPTextCharPaths>();
    const TAlignment alignment = textInfo->AktHorzAlignment();
    const double degree = std::numbers::pi / 180;
    for (const TTextLine& line : lines) {
        if (radius <= 0)
            break; // the arcs have shrunk to nothing
        // Length of one degree on the baseline circle, which converts widths into angles: at a
        // radius of 21.8 it is about 0.38, so a character 3.8 wide takes about 10 degrees.
        const float u = baselineRadius(radius) * 2 * float(std::numbers::pi) / 360;
        // A radius limited to zero would otherwise be divided by below.
        if (u <= 0)
            break;
        const float total = line.tlLength;
        const float middle = radius - lineHeight / 2;
        float a = startAngle;
        // Take a line covering 100 degrees between 181 and -1. Aligned right it starts at -101 and
        // ends at -1. Centred, the mean of 90 points to the bottom, so 180 is added: it runs from
        // 220 to 320 around the top. Reversed text wants the bottom and needs no such addition.
        if (!reversed) {
            if (alignment == taRightJustify)
                a = endAngle - total / u;
            else if (alignment == taCenter)
                a = (endAngle + startAngle) / 2 - total / (2 * u) + 180;
        } else {
            if (alignment == taRightJustify)
                a = endAngle + total / u;
            else if (alignment == taCenter)
                a = (endAngle + startAngle) / 2 + total / (2 * u);
        }
        const float sign = reversed ? -1.0f : 1.0f;
        for (int i = 0; i < line.tlText.size(); ++i) {
            // A character without a measured width is still drawn but takes no room.
            const float w = size_t(i) < line.tlWidths.size() ? line.tlWidths[size_t(i)] : 0.0f;
            const QChar c = line.tlText[i];
            // A space has no outline to add, only its advance.
            if (c == u' ') {
                a += sign * w / u;
                continue;
            }
            // Half the width before the glyph and half after it, as the glyph is centred on its
            // angle.
            a += sign * w / (2 * u);
            TGPGraphicsPath glyph;
            glyph.AddString(QString(c), 1, family.get(), style, emSize, TGPPointF(0, 0), &centred);
            // Works out to centre plus middle times (cos a, sin a): at 270 the glyph stands
            // straight above the centre. It sits on the line's middle circle because its outline
            // is centred, although the angles were stepped along the baseline.
            const double g = (a - 90) * degree;
            const TGPPointF pos(center.X - middle * float(std::sin(g)), center.Y + middle * float(std::cos(g)));
            // Upright where the turn is zero: at the top (270) for normal text, at the bottom (90)
            // for reversed.
            chars->AddCharPath(&glyph, pos, reversed ? 90 - a : 270 - a, lineRect);
            a += sign * w / (2 * u);
        }
        // Has to shrink as in the breaking loop, so that each line stands on the ring it was
        // broken for.
        radius -= lineHeight;
    }
    chars->GetTextPath(textPath);
    // Measured before the field's turn, which goes about the circle's own centre and so leaves the
    // rings in place.
    textBounds = pathBounds(textPath);
    turnPath(textPath, fldAngle, center);
    return chars;
}
