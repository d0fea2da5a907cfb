// Text laid out glyph by glyph into a rectangle: line breaks, soft hyphens, alignment, justification, text fill.
#include "text/glyphs/blocktext.h"

#include "foundation/basics.h"

#include <cmath>

namespace {

// The lines of a block: the layout width, one pitch apart; text fill ends below the layout height.
class TBlockLines : public TGPBlockText::TLineSource {
public:
    // The first baseline is the font's ascent, so the block is laid out with its top at y 0 and
    // moved into the rectangle afterwards.
    TBlockLines(float width, float height, float firstBaseline, float pitch, bool textFill)
        : FWidth(width), FHeight(height), FBaseline(firstBaseline), FPitch(pitch), FTextFill(textFill)
    {
    }
    // Always offers a line; the end of the block comes from Advance alone, or from the text
    // running out.
    bool Current(TGPBlockText::TLineSlot& slot) const override
    {
        slot.x = 0;
        slot.baseline = FBaseline;
        slot.width = FWidth;
        return true;
    }
    bool Advance() override
    {
        // With height 100, first baseline 20 and pitch 30, a filling text gets baselines 20, 50
        // and 80 and stops at 110. Other text runs on below the height until it is used up.
        FBaseline += FPitch;
        // A pitch of 0 or less would repeat a filling text on the same spot for ever.
        return !(FTextFill && (FPitch <= 0 || FBaseline > FHeight));
    }
    // Where a filling text starts over, the line may break as at a blank.
    uint8_t FillEndClass() const override { return bcSpace; }
    // LayOut steps past a character wider than the line, so a narrow block cannot hold the text at
    // that character for ever.
    bool SkipsUnfitCharacter() const override { return true; }

private:
    float FWidth, FHeight, FBaseline, FPitch;
    bool FTextFill;
};

// A place where the current line could end. The text is kept along with the position, because soft
// hyphens and line feeds are left out of it and it cannot simply be cut from the source. Class
// bcNone means no break has been found yet.
struct TBreak {
    int pos = -1;
    uint8_t cls = bcNone;
    float penX = 0;
    QString text;
};

// A zero divisor gives 1, meaning no scaling.
float safeRatio(float a, float b)
{
    return b == 0 ? 1.0f : a / b;
}

// How far the laid-out text moves down to stand in its rectangle as aligned; a text without descenders keeps
// the room for them where asked.
float verticalShift(const TGPRectF& OutRect, const TGPRectF& bounds, TStringAlignment VertAlignment, bool AddDescent,
                    bool hasDescent, const TTextMetric& tm)
{
    float h = bounds.Height;
    if (AddDescent && !hasDescent)
        h += float(tm.tmDescent - tm.tmExternalLeading);
    // Centres the span from the block's top at y 0 to the bottom of the ink, not the ink alone.
    // With a rectangle 100 high, ink starting at 10 and 50 high, the shift is 20: the ink then
    // runs from 30 to 80, with 20 free below it.
    if (VertAlignment == StringAlignmentCenter)
        return OutRect.Y - bounds.Y / 2 + (OutRect.Height - h) / 2;
    // The bottom of the ink, or of the room kept for descenders, ends the external leading above
    // the rectangle's lower edge.
    if (VertAlignment == StringAlignmentFar)
        return OutRect.Y - bounds.Y + (OutRect.Height - h - float(tm.tmExternalLeading));
    // Top alignment ignores the ink, so the first baseline stays one ascent below the rectangle's
    // top.
    return OutRect.Y;
}

} // namespace

TGPBlockText::TGPBlockText() = default;
TGPBlockText::~TGPBlockText() = default;

// These limits guide LayOut when it chooses between two breaks. The factor outputLine finally
// applies is not held to them.
void TGPBlockText::SetScaleMargins(float min, float max)
{
    FScaleMin = min;
    FScaleMax = max;
}

void TGPBlockText::GetScaleMargins(float& min, float& max) const
{
    min = FScaleMin;
    max = FScaleMax;
}

// The order of the tests decides: a blank behind "-" or "/" is classed bcAfterHyphen, not bcSpace.
// Passing 0 as previous asks about the character by itself.
uint8_t TGPBlockText::BreakClassOf(char16_t previous, char16_t character) const
{
    if (character == 10)
        return bcLineFeed;
    if (character == 13)
        return bcReturn;
    if (previous == u'-' || previous == u'/')
        return bcAfterHyphen;
    if (character == u' ')
        return bcSpace;
    if (character == SoftHyphenMark)
        return bcSoftHyphen;
    return bcNone;
}

// Index counts from 1, unlike the positions in LayOut, which therefore passes its position plus
// one. The first character has no previous one.
uint8_t TGPBlockText::BreakClassAt(const QString& text, int index, int) const
{
    const char16_t previous = index > 1 ? CharAt(text, index - 1).unicode() : 0;
    return BreakClassOf(previous, CharAt(text, index).unicode());
}

// The band is measured in output coordinates, after the vertical alignment has moved the text.
// Once it is set, GetBlockText collects the lines first and leaves the output to placeShown.
void TGPBlockText::SetShownBand(float top, float bottom)
{
    FBandSet = true;
    FBandTop = top;
    FBandBottom = bottom;
}

// LineHeight comes in as a factor and goes out as the pitch in use, so a caller must set it anew
// before another call. Bounds and shift cover the whole path, so outlines already in pathOutput
// would be measured and moved too. The result is the position where LayOut stopped.
int TGPBlockText::GetBlockText(TGPGraphicsPath* pathOutput, const QString& Text, const TGPRectF& OutRect,
                               TBTJustification Justification, TStringAlignment VertAlignment, bool AddDescent,
                               bool DoScale, bool TextFill, const QString& LFExChars, TGPRectF& TextBounds,
                               float& LineHeight)
{
    FJustification = Justification;
    FLinesLeftOut = false;
    FSkippedGlyphs = 0;
    FWholeBounds = TGPRectF();
    TTextMetric tm;
    if (!FFont || !GetTextMetricsW(FFont.get(), tm)) {
        TextBounds = TGPRectF();
        return 0; // no font: nothing to lay out
    }
    // Ascent 16, descent 4, external leading 1 and factor 1.5 make 31.5, rounded to a pitch of 32.
    // Whole pitches keep the line distances equal.
    const float pitch = float(std::nearbyint(float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading) * LineHeight));
    LineHeight = pitch;
    TBlockLines lines(OutRect.Width, OutRect.Height, float(tm.tmAscent), pitch, TextFill);
    bool hasDescent = false;
    FCollecting = FBandSet;
    FPending.clear();
    const int result = LayOut(pathOutput, Text, lines, DoScale, TextFill, LFExChars, hasDescent);
    FCollecting = false;
    if (FBandSet) {
        placeShown(pathOutput, OutRect, VertAlignment, AddDescent, DoScale, tm, TextBounds);
        FPending.clear();
        return result;
    }

    pathOutput->GetBounds(TextBounds);
    const float dy = verticalShift(OutRect, TextBounds, VertAlignment, AddDescent, hasDescent, tm);
    pathOutput->Translate(OutRect.X, dy);
    TextBounds.X += OutRect.X;
    TextBounds.Y += dy;
    return result;
}

// Works in three passes: boxes for all collected lines, exact outlines for those that settle the
// vertical alignment, then output of the lines in the band. This avoids building outlines for a
// long text of which a small part shows.
void TGPBlockText::placeShown(TGPGraphicsPath* pathOutput, const TGPRectF& OutRect, TStringAlignment VertAlignment,
                              bool AddDescent, bool DoScale, const TTextMetric& tm, TGPRectF& TextBounds)
{
    const int n = int(FPending.size());
    std::vector<TGPRectF> boxes(static_cast<size_t>(n));
    std::vector<int> figures(static_cast<size_t>(n), 0);
    std::vector<char> inked(static_cast<size_t>(n), 0);
    double top = 0, bottom = 0, left = 0, right = 0;
    bool anyInk = false;
    for (int i = 0; i < n; ++i) {
        inked[size_t(i)] = lineBox(FPending[size_t(i)], DoScale, boxes[size_t(i)], figures[size_t(i)]);
        if (!inked[size_t(i)])
            continue;
        const TGPRectF& b = boxes[size_t(i)];
        if (!anyInk || b.Y < top)
            top = b.Y;
        if (!anyInk || b.Y + b.Height > bottom)
            bottom = b.Y + b.Height;
        if (!anyInk || b.X < left)
            left = b.X;
        if (!anyInk || b.X + b.Width > right)
            right = b.X + b.Width;
        anyInk = true;
    }

    // The vertical alignment needs the whole text's extremes as its glyph paths give them: the lines that may
    // hold them (and the last line, which tells the descent) are laid out exactly.
    const double tolerance = 0.5 + 1e-4 * (std::abs(top) + std::abs(bottom));
    TGPGraphicsPath extremes(pathOutput->GetFillMode());
    bool hasDescent = false;
    for (int i = 0; i < n; ++i) {
        const TGPRectF& b = boxes[size_t(i)];
        const bool extreme = inked[size_t(i)] && (b.Y <= top + tolerance || b.Y + b.Height >= bottom - tolerance);
        // Each outputLine call overwrites hasDescent. The last line is laid out last, so the value
        // left over is the one for the end of the text.
        if (extreme || i == n - 1) {
            const TPendingLine& line = FPending[size_t(i)];
            outputLine(&extremes, line.text, line.flags, line.slot, line.indent, DoScale, FPendingSpace, hasDescent);
        }
    }
    extremes.GetBounds(TextBounds);
    const float dy = verticalShift(OutRect, TextBounds, VertAlignment, AddDescent, hasDescent, tm);

    // The lines the band shows, from the first to the last of them.
    int first = n, last = -1;
    // Lines that just touch the band count as shown.
    for (int i = 0; i < n; ++i) {
        if (!inked[size_t(i)])
            continue;
        const TGPRectF& b = boxes[size_t(i)];
        if (b.Y + dy <= FBandBottom && b.Y + b.Height + dy >= FBandTop) {
            first = std::min(first, i);
            last = i;
        }
    }
    bool dummy = false;
    // Runs over the whole stretch between the first and last shown line. If none shows, first is n
    // and last is -1, and nothing is output.
    for (int i = first; i <= last; ++i) {
        const TPendingLine& line = FPending[size_t(i)];
        outputLine(pathOutput, line.text, line.flags, line.slot, line.indent, DoScale, FPendingSpace, dummy);
    }
    for (int i = 0; i < n; ++i) {
        // When no line shows, first is still n, so the glyphs of every inked line count as
        // skipped. Glyphs behind the shown lines set the flag but are not added to the count.
        if (figures[size_t(i)] > 0 && (i < first || i > last)) {
            FLinesLeftOut = true;
            if (i < first)
                FSkippedGlyphs += figures[size_t(i)];
        }
    }
    if (FLinesLeftOut) {
        // The path now holds just the shown lines, so the width comes from the boxes of all lines.
        // Y and Height keep the values taken from the extreme lines.
        TextBounds.X = float(left);
        TextBounds.Width = float(right - left);
    } else {
        // Every line laid out: the bounds as the whole path gives them.
        pathOutput->GetBounds(TextBounds);
    }
    pathOutput->Translate(OutRect.X, dy);
    TextBounds.X += OutRect.X;
    TextBounds.Y += dy;
    FWholeBounds = TextBounds;
    if (anyInk) {
        const float wl = float(left) + OutRect.X, wt = float(top) + dy;
        const float wr = float(right) + OutRect.X, wb = float(bottom) + dy;
        // Joins the reported bounds with the box measurements, so the whole bounds are never
        // smaller than either.
        const float l = std::min(FWholeBounds.X, wl), t = std::min(FWholeBounds.Y, wt);
        const float r = std::max(FWholeBounds.X + FWholeBounds.Width, wr);
        const float b = std::max(FWholeBounds.Y + FWholeBounds.Height, wb);
        FWholeBounds = TGPRectF(l, t, r - l, b - t);
    }
}

// Measures each character once and keeps the result, including that a blank has no ink. The boxes
// are relative to the pen position and hold for the font they were measured with.
const TGPBlockText::TGlyphBox& TGPBlockText::glyphBox(char16_t character)
{
    const auto found = FGlyphBoxes.find(character);
    if (found != FGlyphBoxes.end())
        return found->second;
    CharAdvance(0, character); // builds the glyph
    TGlyphBox entry;
    if (const TGlyphData* glyph = GlyphCache().Find(character)) {
        entry.ink = glyph->Path()->GetPointCount() > 0;
        if (entry.ink)
            glyph->Path()->GetBounds(entry.box);
    }
    return FGlyphBoxes.emplace(character, entry).first->second;
}

// Repeats the arithmetic of outputLine with glyph boxes instead of outlines, so a change to
// spacing, scaling or alignment must be made in both. Returns false for a line without ink. If
// placed is given, the line's inked glyphs are appended to it, shifted by dx and dy.
bool TGPBlockText::lineBox(const TPendingLine& line, bool doScale, TGPRectF& box, int& figures,
                           std::vector<TBlockGlyph>* placed, float dx, float dy)
{
    // As outputLine places the line, with each glyph's box for its path.
    const QString& lineText = line.text;
    const uint8_t flags = line.flags;
    const TLineSlot& slot = line.slot;
    const bool spreadFlags = (FJustification == btjustFull || FJustification == btjustHard) && (flags & 2);
    figures = 0;
    const size_t firstPlaced = placed ? placed->size() : 0;
    auto measure = [&](float extra, TGPRectF& r) {
        // Measure can run twice, plain and spread; this drops the first run's glyphs but keeps
        // those of earlier lines.
        if (placed)
            placed->resize(firstPlaced);
        TGPPointF pen(0, slot.baseline);
        const int m = int(lineText.size()) + ((flags & 8) ? 1 : 0);
        int appended = 0;
        bool any = false;
        float l = 0, t = 0, rr = 0, b = 0;
        figures = 0;
        auto place = [&](char16_t c, char16_t next) {
            const TGlyphBox& g = glyphBox(c);
            if (g.ink) {
                const float gl = g.box.X + pen.X, gt = g.box.Y + pen.Y;
                const float gr = gl + g.box.Width, gb = gt + g.box.Height;
                l = any ? std::min(l, gl) : gl;
                t = any ? std::min(t, gt) : gt;
                rr = any ? std::max(rr, gr) : gr;
                b = any ? std::max(b, gb) : gb;
                any = true;
                ++figures;
                if (placed)
                    placed->push_back({c, pen.X, pen.Y, 1});
            }
            // Blanks move the pen as well, though they neither widen the box nor count as figures.
            const TGlyphData* glyph = GlyphCache().Find(c);
            pen.X += glyph ? glyph->CellInc().X : 0;
            pen.Y += glyph ? glyph->CellInc().Y : 0;
            pen.X += float(KerningPairs().GetAmount(c, next));
        };
        for (int i = 0; i < lineText.size(); ++i) {
            // CharAt counts from 1, so i + 2 is the character after this one, needed for kerning.
            place(lineText[i].unicode(), CharAt(lineText, i + 2).unicode());
            if (++appended < m)
                pen.X += extra;
        }
        if (flags & 8)
            place(FHyphen, 0);
        r = any ? TGPRectF(l, t, rr - l, b - t) : TGPRectF();
        return std::make_pair(any, m);
    };
    TGPRectF r;
    auto [any, m] = measure(0, r);
    if (!any)
        return false;
    const float width = slot.width;
    const bool centred = FJustification == btjustCenter, right = FJustification == btjustRight;
    const float room = centred || right ? width : width - line.indent;
    if (!doScale && spreadFlags && m > 0 && r.Width < room)
        measure((room - r.Width) / float(m), r);
    const bool overhang = room > 0 && r.Width > room;
    const bool scale = doScale || overhang;
    // An overhanging line is squeezed: room 100 and width 125 give 0.8. With scaling asked for, a
    // spread line is also stretched: width 80 gives 1.25.
    const float s = overhang ? room / r.Width : (spreadFlags && r.Width > 0 && room > 0 ? room / r.Width : 1.0f);
    float x0 = 0;
    if (centred) {
        x0 = slot.x + width / 2 - (scale ? s : 1.0f) * r.Width / 2;
    } else if (right) {
        float trailing = 0;
        if (flags == bcReturn)
            for (int i = int(lineText.size()) - 1; i >= 0 && lineText[i] == u' '; --i)
                trailing += FPendingSpace;
        x0 = slot.x + width - (scale ? s : 1.0f) * (r.Width + (overhang ? 0 : trailing));
    } else {
        x0 = slot.x + line.indent;
    }
    box = TGPRectF(x0, r.Y, (scale ? s : 1.0f) * r.Width, r.Height);
    if (placed) {
        // The line's left ink edge lands on x0; every glyph keeps its distance from it, scaled with the line.
        const float k = scale ? s : 1.0f;
        for (size_t i = firstPlaced; i < placed->size(); ++i) {
            TBlockGlyph& g = (*placed)[i];
            // Positions are taken relative to the ink's left edge. With x0 10, ink starting at 2,
            // a glyph at 12 and factor 0.8, the glyph lands at 10 + 10 * 0.8 = 18, before dx.
            g.x = x0 + (g.x - r.X) * k + dx;
            g.y += dy;
            g.scaleX = k;
        }
    }
    return true;
}

// The counterpart of GetBlockText that yields glyph positions instead of a path. It always
// collects the lines, measures them all to find the vertical shift, then runs lineBox again to
// place those in the band.
void TGPBlockText::PlaceBlockGlyphs(std::vector<TBlockGlyph>& Glyphs, const QString& Text, const TGPRectF& OutRect,
                                    TBTJustification Justification, TStringAlignment VertAlignment, bool AddDescent,
                                    bool DoScale, bool TextFill, const QString& LFExChars, TGPRectF& TextBounds,
                                    float& LineHeight)
{
    Glyphs.clear();
    FJustification = Justification;
    FLinesLeftOut = false;
    FSkippedGlyphs = 0;
    FWholeBounds = TGPRectF();
    TextBounds = TGPRectF();
    TTextMetric tm;
    if (!FFont || !GetTextMetricsW(FFont.get(), tm))
        return;
    const float pitch = float(std::nearbyint(float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading) * LineHeight));
    LineHeight = pitch;
    TBlockLines lines(OutRect.Width, OutRect.Height, float(tm.tmAscent), pitch, TextFill);
    bool unused = false;
    FCollecting = true;
    FPending.clear();
    // The null path is allowed because FCollecting makes emitLine store each line instead of
    // drawing it. The descent flag stays false for the same reason and is worked out below.
    LayOut(nullptr, Text, lines, DoScale, TextFill, LFExChars, unused);
    FCollecting = false;

    // The whole text's ink from the glyph boxes, which bound each outline exactly as the outlines' own bounds do.
    const int n = int(FPending.size());
    std::vector<TGPRectF> boxes(static_cast<size_t>(n));
    std::vector<char> inked(static_cast<size_t>(n), 0);
    bool anyInk = false;
    float l = 0, t = 0, r = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        int figures = 0;
        TGPRectF& box = boxes[size_t(i)];
        inked[size_t(i)] = lineBox(FPending[size_t(i)], DoScale, box, figures);
        if (!inked[size_t(i)])
            continue;
        l = anyInk ? std::min(l, box.X) : box.X;
        t = anyInk ? std::min(t, box.Y) : box.Y;
        r = anyInk ? std::max(r, box.X + box.Width) : box.X + box.Width;
        b = anyInk ? std::max(b, box.Y + box.Height) : box.Y + box.Height;
        anyInk = true;
    }
    if (anyInk)
        TextBounds = TGPRectF(l, t, r - l, b - t);
    // The last line tells whether the text reaches below its baseline.
    bool hasDescent = false;
    if (n > 0 && inked[size_t(n - 1)]) {
        const TGPRectF& last = boxes[size_t(n - 1)];
        // The same 2 percent margin as in outputLine: with the baseline at 100, ink down to 101
        // does not count as a descender, ink down to 103 does.
        hasDescent = last.Y + last.Height > 1.02f * FPending[size_t(n - 1)].slot.baseline;
    }
    const float dy = verticalShift(OutRect, TextBounds, VertAlignment, AddDescent, hasDescent, tm);
    for (int i = 0; i < n; ++i) {
        const TGPRectF& box = boxes[size_t(i)];
        if (!inked[size_t(i)])
            continue;
        // Each line is tested by itself here, and FSkippedGlyphs stays 0 in this method.
        if (FBandSet && (box.Y + dy > FBandBottom || box.Y + box.Height + dy < FBandTop)) {
            FLinesLeftOut = true;
            continue;
        }
        TGPRectF again;
        int figures = 0;
        // The second call knows the final shift and can append finished positions; its box and
        // count are not needed again.
        lineBox(FPending[size_t(i)], DoScale, again, figures, &Glyphs, OutRect.X, dy);
    }
    FPending.clear();
    // The bounds describe the whole text, including lines the band left out.
    TextBounds.X += OutRect.X;
    TextBounds.Y += dy;
    FWholeBounds = TextBounds;
}

// Turns placed glyphs into outlines with the current font, which must be the one they were placed
// with. A character not yet in the glyph cache is built on the way.
void TGPBlockText::AddGlyphOutlines(const std::vector<TBlockGlyph>& Glyphs, TGPGraphicsPath* pathOutput)
{
    if (!FFont)
        return;
    for (const TBlockGlyph& g : Glyphs) {
        const TGlyphData* glyph = GlyphCache().Find(g.character);
        if (!glyph)
            glyph = BuildGlyph(g.character);
        // Works on a copy, because the cached outline serves every occurrence of the character.
        TGPGraphicsPath copy(*glyph->Path());
        if (g.scaleX != 1) {
            // Squeezed before it is moved: g.x is already the final position and must not be
            // scaled.
            TGPMatrix squeeze(g.scaleX, 0, 0, 1, 0, 0);
            copy.Transform(&squeeze);
        }
        copy.Translate(g.x, g.y);
        pathOutput->AddPath(&copy, false);
    }
}

int TGPBlockText::GetBlockText(TGPGraphicsPath* pathOutput, const QString& Text, const TGPRectF& OutRect,
                               TBTJustification Justification, TStringAlignment VertAlignment, float LineHeight)
{
    TGPRectF bounds;
    // LineHeight is this method's own copy, so the caller's factor survives the call.
    return GetBlockText(pathOutput, Text, OutRect, Justification, VertAlignment, false, false, false, QString(), bounds,
                        LineHeight);
}

// Fills one slot after another: scan until a character no longer fits, weigh the last break
// against the next one, hand the line to emitLine, then step over the white space. The result
// counts in t, which in a filling text can differ from the text passed in.
int TGPBlockText::LayOut(TGPGraphicsPath* pathOutput, const QString& text, TLineSource& lines, bool DoScale,
                         bool TextFill, const QString& LFExChars, bool& hasDescent)
{
    hasDescent = false;
    if (!FFont)
        return 0;
    QString t = text;
    if (TextFill && !LFExChars.isEmpty()) {
        // One separator between two paragraphs that hold text: an empty paragraph, or a line end at either end of
        // the text, would otherwise put two separators side by side (also where the repetitions join).
        QStringList paragraphs = t.split(QStringLiteral("\r\n"));
        paragraphs.removeIf([](const QString& p) { return p.trimmed().isEmpty(); });
        if (paragraphs.isEmpty())
            t.replace(QStringLiteral("\r\n"), LFExChars); // a text of blanks alone keeps them
        else
            t = paragraphs.join(LFExChars);
        // The closing separator joins the end to the next repetition: "A", an empty paragraph and
        // "B" with "; " become "A; B; ".
        t += LFExChars;
    }
    const int n = int(t.size());
    const bool hard = FJustification == btjustHard;
    const bool spreads = FJustification == btjustFull || hard;
    const float spaceWidth = CharAdvance(0, u' ');
    const float hyphenWidth = CharAdvance(0, u'-');
    auto at = [&](int pos) -> char16_t { return pos >= 0 && pos < n ? t[pos].unicode() : 0; };

    float penX = 0;
    int lineStart = 0;
    // Leading blanks are not kept as characters but become the first line's indent, since a line
    // is placed by its ink and would lose them.
    while (lineStart < n && BreakClassAt(t, lineStart + 1, n) == bcSpace) {
        penX += spaceWidth;
        ++lineStart;
    }
    float indent = penX;
    int pos = 0;
    TLineSlot slot;

    while (lineStart < n && lines.Current(slot)) {
        // Scan as far as the line allows.
        const float avail = slot.width;
        penX = indent;
        QString lineText;
        TBreak last;
        uint8_t nextClass = bcNone;
        float nextPenX = 0;
        char16_t prev = 0;
        uint8_t curClass = bcNone;
        bool reachedEnd = false, endedAtReturn = false, stalled = false;
        int wraps = 0;
        float penAtWrap = 0;
        pos = lineStart;
        for (;;) {
            if (pos >= n && !TextFill) {
                reachedEnd = true;
                break;
            }
            const char16_t c = at(pos);
            const uint8_t k = BreakClassOf(prev, c);
            // A line feed adds neither width nor text; the carriage return is what ends the line.
            if (k != bcLineFeed) {
                if (k != bcNone) {
                    // Recorded before c is added, so a blank at the break is not part of the line,
                    // while a "-" before it already is.
                    last = {pos, k, penX, lineText};
                    if (k == bcReturn) {
                        curClass = bcReturn;
                        endedAtReturn = true;
                        break;
                    }
                }
                // A soft hyphen takes no room while scanning. Its hyphen is drawn only if the line
                // ends there.
                if (k != bcSoftHyphen) {
                    const float w = CharAdvance(prev, c);
                    if (penX + w > avail) {
                        // Notes whether the last character that did fit was a blank, which is then
                        // taken off the end of the line.
                        curClass = BreakClassOf(0, prev);
                        // Hard justification cuts at the character that does not fit and passes
                        // over any break found earlier.
                        if (hard)
                            last = {pos - 1, bcForced, penX, lineText};
                        break;
                    }
                    penX += w;
                    prev = c;
                    lineText += QChar(c);
                }
            }
            ++pos;
            if (TextFill && pos >= n) {
                last = {n, lines.FillEndClass(), penX, lineText};
                pos = 0;
                // A whole pass over text and separator that adds no width would repeat for ever.
                if (wraps > 0 && penX <= penAtWrap) {
                    stalled = true;
                    break;
                }
                ++wraps;
                penAtWrap = penX;
                // A text ending in a blank is already separated from its repetition and runs on in
                // the same line.
                if (c == u' ')
                    continue;
                if (hard && penX + spaceWidth > avail) {
                    last = {0, bcForced, penX, lineText};
                    break;
                }
                // With no separator and no blank at the end, each repetition starts on a new line.
                if (LFExChars.isEmpty())
                    break;
            }
        }
        if (stalled)
            break;

        // A paragraph end at the very start of the line: an empty line.
        if (endedAtReturn && pos == lineStart) {
            // Steps over the carriage return and the line feed behind it. No line is emitted, but
            // Advance still uses up its height.
            lineStart += 2;
            if (!lines.Advance())
                break;
            if (TextFill && lineStart >= n)
                lineStart = 0;
            continue;
        }

        // Stays if no break is chosen below: an over-long word is then cut where the scan stopped.
        uint8_t flags = bcForced;
        if (reachedEnd) {
            // The end of the text is treated like the end of a paragraph, with no search for a
            // better break.
            flags = bcReturn;
        } else {
            if (curClass == bcSpace) {
                // Takes the fitting blank off the line and goes back to it, so that the step over
                // white space below finds it.
                --pos;
                lineText.chop(1);
            }
            // Look ahead to the next break opportunity.
            QString aheadText = lineText;
            int aheadPos = pos;
            // Reads on from the overflow to the next break, collecting the text and width the line
            // would have there. If the text ends first, nextClass stays bcNone and that longer
            // line cannot be chosen.
            if (pos > last.pos && last.cls != bcForced) {
                float x = penX;
                char16_t p = lineText.isEmpty() ? 0 : lineText.back().unicode();
                while (aheadPos < n) {
                    const uint8_t k = BreakClassAt(t, aheadPos + 1, n);
                    if (k != bcNone) {
                        nextClass = k;
                        break;
                    }
                    const char16_t c = at(aheadPos);
                    x += CharAdvance(p, c);
                    p = c;
                    aheadText += QChar(c);
                    ++aheadPos;
                }
                nextPenX = x;
            }
            enum { chooseNone, chooseLast, chooseNext } choice = chooseNone;
            const float nextWidth = nextPenX + ((nextClass & 8) ? hyphenWidth : 0);
            // A line longer than its slot either runs out of it or, spread, piles its glyphs up: only a line
            // scaled to the width may take the next break beyond it; otherwise an over-long word is cut.
            const bool nextFits = nextWidth <= avail || (DoScale && spreads && (nextClass & 2));
            if (last.cls != bcNone) {
                choice = chooseLast;
                if (spreads && nextFits && last.cls != bcReturn && nextClass != bcNone && nextClass != bcReturn) {
                    const float lastWidth = last.penX + ((last.cls & 8) ? hyphenWidth : 0);
                    // Compares stretching with squeezing. With room 100, last width 80 and next
                    // width 110, stretching takes 1.25 and squeezing 1.1, so the next break wins
                    // if the limits allow both; with last width 95, stretching by about 1.05 wins.
                    const float sLast = std::min(safeRatio(avail, lastWidth), FScaleMax);
                    const float squeeze = safeRatio(avail, nextWidth);
                    const float sNext = std::max(squeeze, FScaleMin);
                    // The next break only where its line needs no more squeezing than the least allowed;
                    // otherwise a short last break would give way to a line squeezed without limit.
                    if (squeeze >= FScaleMin && sLast > safeRatio(1, sNext))
                        choice = chooseNext;
                }
            } else if (nextClass != bcNone && nextFits) {
                choice = chooseNext;
            }
            if (choice == chooseLast) {
                // Keeps all characters scanned so far, and pos stays at the one that did not fit.
                if (hard) {
                    flags = last.cls == bcReturn ? bcReturn : bcAfterHyphen;
                } else {
                    lineText = last.text;
                    // Goes back to the break, so the characters behind it are scanned again for
                    // the next line.
                    pos = last.pos;
                    flags = last.cls;
                }
            } else if (choice == chooseNext) {
                if (!(hard && !DoScale && safeRatio(avail, nextPenX) < FScaleMin)) {
                    lineText = aheadText;
                    pos = aheadPos;
                    flags = nextClass;
                }
            }
        }

        if (lineText.isEmpty()) {
            // Nothing fits: the block skips the character, a strip stays empty for the next one to try.
            if (lines.SkipsUnfitCharacter())
                ++lineStart;
            if (!lines.Advance())
                break;
            if (TextFill && lineStart >= n)
                lineStart = 0;
            continue;
        }
        emitLine(pathOutput, lineText, flags, slot, indent, DoScale, spaceWidth, hasDescent);

        // The next line starts after the break and the white space behind it.
        penX = 0;
        // Steps over the one blank or carriage return the line ended at; blanks that follow it
        // count towards the indent below.
        if (prev == u' ' || curClass == bcSpace || curClass == bcReturn || at(pos) == u' ')
            ++pos;
        while (pos < n) {
            const uint8_t k = BreakClassOf(0, at(pos));
            // Stops at a return, so that an empty paragraph comes round as a line of its own.
            if (!(k & 4) || k == bcReturn)
                break;
            // A break at three blanks, each 5 wide, drops the first and gives the next line an
            // indent of 10.
            if (at(pos) == u' ')
                penX += spaceWidth;
            ++pos;
        }
        indent = penX;
        lineStart = pos;
        if (!lines.Advance())
            break;
        // A filling text starts again from its beginning, in the next slot.
        if (TextFill && lineStart >= n)
            lineStart = 0;
    }
    return pos;
}

void TGPBlockText::emitLine(TGPGraphicsPath* pathOutput, const QString& lineText, uint8_t flags, const TLineSlot& slot,
                            float indent, bool doScale, float spaceWidth, bool& hasDescent)
{
    // While collecting, the path is not touched and may be null. The width of a blank is the same
    // for all lines of a layout, so one value serves them all.
    if (FCollecting) {
        FPending.push_back({lineText, flags, slot, indent});
        FPendingSpace = spaceWidth;
        return;
    }
    outputLine(pathOutput, lineText, flags, slot, indent, doScale, spaceWidth, hasDescent);
}

// Builds the line in a path of its own with the pen starting at x 0, measures its ink, and only
// then scales and moves it into the slot. Lines already in pathOutput are not affected.
void TGPBlockText::outputLine(TGPGraphicsPath* pathOutput, const QString& lineText, uint8_t flags,
                              const TLineSlot& slot, float indent, bool doScale, float spaceWidth, bool& hasDescent)
{
    const bool spreadFlags = (FJustification == btjustFull || FJustification == btjustHard) && (flags & 2);
    TGPGraphicsPath line(pathOutput->GetFillMode());
    auto appendAll = [&](float extra) {
        TGPPointF pen(0, slot.baseline);
        const int m = int(lineText.size()) + ((flags & 8) ? 1 : 0);
        int appended = 0;
        for (int i = 0; i < lineText.size(); ++i) {
            AppendGlyph(lineText[i].unicode(), CharAt(lineText, i + 2).unicode(), pen, &line);
            // The extra space goes between glyphs, also before an added hyphen, but not behind the
            // last glyph.
            if (++appended < m)
                pen.X += extra;
        }
        if (flags & 8)
            AppendGlyph(FHyphen, 0, pen, &line);
        return m;
    };
    const int m = appendAll(0);
    const float width = slot.width;
    const bool centred = FJustification == btjustCenter, right = FJustification == btjustRight;
    // A left-set line starts at its indent and ends at the slot's end.
    const float room = centred || right ? width : width - indent;
    // Spreading adds space between glyphs; with doScale the line is stretched as a whole further
    // down instead.
    if (!doScale && spreadFlags && m > 0) {
        TGPRectF natural;
        line.GetBounds(natural);
        // Spreading never draws glyphs closer than their own spacing.
        if (natural.Width < room) {
            // Clears the natural setting, or the glyphs would be in the path twice.
            line.Reset();
            appendAll((room - natural.Width) / float(m));
        }
    }
    TGPRectF r;
    line.GetBounds(r);
    hasDescent = r.Y + r.Height > 1.02f * slot.baseline;
    // The rest of a line that still overhangs its slot (a hyphen after the last break, a glyph's ink beyond
    // its advance) is squeezed into it, so no glyph leaves its line.
    const bool overhang = room > 0 && r.Width > room;
    const bool scale = doScale || overhang;
    const float s = overhang ? room / r.Width : (spreadFlags && r.Width > 0 && room > 0 ? room / r.Width : 1.0f);
    TGPMatrix matrix;
    if (centred) {
        // The steps apply in the order written: the ink's centre goes to x 0 first, so scaling
        // leaves it there, and then to the middle of the slot.
        matrix.Translate(-(r.X + r.Width / 2), 0, MatrixOrderAppend);
        if (scale)
            matrix.Scale(s, 1, MatrixOrderAppend);
        matrix.Translate(slot.x + width / 2, 0, MatrixOrderAppend);
    } else if (right) {
        // Blanks at the end of a paragraph have no ink but still keep the text off the right edge:
        // two blanks 5 wide leave 10 free. A squeezed line drops them, as it fills the slot.
        float trailing = 0;
        if (flags == bcReturn)
            for (int i = int(lineText.size()) - 1; i >= 0 && lineText[i] == u' '; --i)
                trailing += spaceWidth;
        matrix.Translate(-(r.X + r.Width + (overhang ? 0 : trailing)), 0, MatrixOrderAppend);
        if (scale)
            matrix.Scale(s, 1, MatrixOrderAppend);
        matrix.Translate(slot.x + width, 0, MatrixOrderAppend);
    } else {
        // The ink's left edge, not the pen's start, lands on the indent, so the lines of a block
        // begin flush.
        matrix.Translate(-r.X, 0, MatrixOrderAppend);
        if (scale)
            matrix.Scale(s, 1, MatrixOrderAppend);
        matrix.Translate(slot.x + indent, 0, MatrixOrderAppend);
    }
    line.Transform(&matrix);
    // False keeps the line's first figure from being joined to the last one already in the path.
    pathOutput->AddPath(&line, false);
}
