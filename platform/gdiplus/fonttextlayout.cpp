// GDI+ text layout over one font face: lines, alignment, padding, trimming, character ranges, glyph outlines.
#include "platform/gdiplus/fonttextlayout.h"

#include "platform/gdiplus/fontoutlinecache.h"

#include <algorithm>
#include <cmath>

namespace fontlayout {

namespace {

constexpr char16_t ellipsisChar = u'\u2026';
// GDI+ pads each line of the default format by about a sixth of the em on both sides.
constexpr double paddingPerEm = 1.0 / 6.0;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QLatin1Char('\t');
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Glyph and advance (design units, kerned) of every UTF-16 position of a text.
struct TShaped {
    std::vector<uint32_t> glyphs;
    std::vector<const fontfaces::TFontFace*> fallbacks;
    std::vector<double> advances;
    std::vector<bool> ink;
};

// The character at text[i] (a surrogate pair counts as one) and how many UTF-16 units it takes.
char32_t characterAt(const QString& text, int i, int* units)
{
    *units = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    return text[i].unicode();
}

TShaped shape(const fontfaces::TFontFace& face, const QString& text, bool fallback)
{
    const int n = int(text.size());
    TShaped s;
    s.glyphs.assign(n, 0);
    s.fallbacks.assign(n, nullptr);
    s.advances.assign(n, 0.0);
    s.ink.assign(n, false);
    const uint32_t space = face.glyphOf(U' ');
    for (int i = 0; i < n;) {
        int units = 1;
        if (isLineBreak(text[i])) {
            ++i;
            continue;
        }
        const char32_t ucs4 = characterAt(text, i, &units);
        uint32_t glyph = text[i] == QLatin1Char('\t') ? space : face.glyphOf(ucs4);
        s.glyphs[i] = glyph;
        s.advances[i] = face.advanceOf(glyph) * (text[i] == QLatin1Char('\t') ? 4 : 1);
        if (glyph == 0 && fallback && !text[i].isSpace()) {
            const char32_t shown = face.shownCharacter(ucs4);
            if (const fontfaces::TFontFace* other = fontfaces::fallbackFace(shown, face.style)) {
                s.glyphs[i] = other->glyphOf(shown);
                s.fallbacks[i] = other;
                // Advances stay in the design units of the asked face.
                s.advances[i] = other->advanceOf(s.glyphs[i]) * face.tables.unitsPerEm / other->tables.unitsPerEm;
            }
        }
        // A symbol font's look-alike of a blank code (its 0xA0 is a small square) is ink.
        s.ink[i] = !isBlank(text[i]) || face.shownCharacter(ucs4) != ucs4;
        i += units;
    }
    // Pair kerning from the face's 'kern' table, between neighbours of the same paragraph.
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        if (isLineBreak(text[i])) {
            previous = -1;
            continue;
        }
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        if (previous >= 0 && !s.fallbacks[previous] && !s.fallbacks[i])
            s.advances[previous] += face.tables.kerning(s.glyphs[previous], s.glyphs[i]);
        previous = i;
    }
    return s;
}

struct TLineSpan {
    int first = 0;
    int end = 0; // exclusive
};

// Width of a span in design units; trailing blanks only when asked.
double spanWidth(const TShaped& s, const QString& text, int first, int end, bool trailingBlanks)
{
    double total = 0, ink = 0;
    for (int i = first; i < end; ++i) {
        total += s.advances[i];
        if (s.ink[i] || !isBlank(text[i]))
            ink = total;
    }
    return trailingBlanks ? total : ink;
}

// Breaks one paragraph into lines of at most Avail design units (Avail < 0: no wrapping).
void wrapParagraph(const TShaped& s, const QString& text, int first, int end, double avail,
                   std::vector<TLineSpan>& lines)
{
    if (first >= end) {
        lines.push_back({first, end});
        return;
    }
    int pos = first;
    while (pos < end) {
        const int lineStart = pos;
        double running = 0;
        int lastBreak = -1;
        int lineEnd = end;
        for (int i = pos; i < end; ++i) {
            const double adv = s.advances[i];
            if (isBlank(text[i])) {
                running += adv;
                lastBreak = i + 1;
                continue;
            }
            if (avail >= 0 && running + adv > avail && i > lineStart) {
                lineEnd = lastBreak > lineStart ? lastBreak : i;
                break;
            }
            running += adv;
            if (text[i] == QLatin1Char('-'))
                lastBreak = i + 1;
        }
        // Never split a surrogate pair.
        if (lineEnd < end && lineEnd > lineStart && text[lineEnd].isLowSurrogate())
            --lineEnd;
        if (lineEnd <= lineStart)
            lineEnd = lineStart + 1;
        lines.push_back({lineStart, lineEnd});
        pos = lineEnd;
    }
}

// Cuts a line so that it (with an ellipsis when asked) fits Avail; Words cuts at a blank when there is one.
void trimSpan(const TShaped& s, const QString& text, TLineSpan& span, double avail, double ellipsisWidth, bool words)
{
    auto fits = [&](int end) { return spanWidth(s, text, span.first, end, false) + ellipsisWidth <= avail; };
    // Plain trimming keeps at least the first character; an ellipsis may stand alone.
    const int least = ellipsisWidth > 0 ? span.first : std::min(span.first + 1, span.end);
    int end = span.end;
    while (end > least && !fits(end))
        --end;
    if (words && end < span.end) {
        int wordEnd = end;
        while (wordEnd > span.first && !isBlank(text[wordEnd - 1]) && !isBlank(text[wordEnd]))
            --wordEnd;
        if (wordEnd > span.first)
            end = wordEnd;
    }
    if (end > span.first && text[end - 1].isHighSurrogate())
        --end;
    span.end = end;
}

// The paragraphs (split at line breaks, CR LF counting as one) broken into lines of at most Avail design
// units (Avail < 0: no wrapping); a text that ends in a break has an empty last line.
std::vector<TLineSpan> breakParagraphs(const TShaped& s, const QString& text, double avail)
{
    std::vector<TLineSpan> spans;
    for (int start = 0; start <= text.size();) {
        int end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        wrapParagraph(s, text, start, end, avail, spans);
        if (end >= text.size())
            break;
        start =
            end
            + ((text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n')) ? 2 : 1);
        if (start == text.size()) {
            spans.push_back({start, start});
            break;
        }
    }
    return spans;
}

// Lines that do not fit the layout height are dropped; LineLimit also drops a partly visible one.
// True when any line was dropped.
bool dropHiddenLines(std::vector<TLineSpan>& spans, const QRectF& layoutRect, double lineHeight,
                     const TGPStringFormat& format)
{
    size_t shown = spans.size();
    if (layoutRect.height() > 0 && lineHeight > 0) {
        const double fit = layoutRect.height() / lineHeight;
        // A box far higher than the text holds every line (and would not fit in a count).
        if (fit < double(shown)) {
            const size_t limit = format.HasFlag(StringFormatFlagsLineLimit) ? size_t(std::floor(fit + 1e-6))
                                                                            : size_t(std::ceil(fit - 1e-6));
            shown = std::min(shown, limit);
        }
    }
    const bool cutOff = shown < spans.size();
    spans.resize(shown);
    return cutOff;
}

// Trimming of the last line when text was cut off, or of a line wider than the rectangle without wrapping;
// gives for each line whether it ends in an ellipsis.
std::vector<bool> trimLines(const fontfaces::TFontFace& face, const TShaped& s, const QString& text,
                            std::vector<TLineSpan>& spans, const QRectF& layoutRect, const TGPStringFormat& format,
                            bool wrap, bool cutOff, double avail)
{
    const TStringTrimming trimming = format.GetTrimming();
    const bool ellipsis = trimming == StringTrimmingEllipsisCharacter || trimming == StringTrimmingEllipsisWord
                          || trimming == StringTrimmingEllipsisPath;
    std::vector<bool> withEllipsis(spans.size(), false);
    if (trimming == StringTrimmingNone || layoutRect.width() <= 0)
        return withEllipsis;
    const uint32_t ellipsisGlyph = face.glyphOf(ellipsisChar);
    const double ellipsisWidth = face.advanceOf(ellipsisGlyph);
    for (size_t li = 0; li < spans.size(); ++li) {
        const bool last = li + 1 == spans.size();
        // Wrapped lines only overflow by a single character too wide for the rectangle, which stays.
        const bool overflow = !wrap && spanWidth(s, text, spans[li].first, spans[li].end, false) > avail;
        if (!overflow && !(last && cutOff && ellipsis))
            continue;
        const bool words = trimming == StringTrimmingWord || trimming == StringTrimmingEllipsisWord;
        trimSpan(s, text, spans[li], avail, ellipsis ? ellipsisWidth : 0, words);
        withEllipsis[li] = ellipsis;
    }
    return withEllipsis;
}

// Top of the block of lines by the line alignment; a rectangle without height places it about its Y.
double blockTop(const QRectF& layoutRect, TStringAlignment vAlign, double blockHeight)
{
    double top = layoutRect.y();
    if (layoutRect.height() > 0) {
        if (vAlign == StringAlignmentCenter)
            top += (layoutRect.height() - blockHeight) / 2;
        else if (vAlign == StringAlignmentFar)
            top += layoutRect.height() - blockHeight;
    } else if (vAlign == StringAlignmentCenter) {
        top -= blockHeight / 2;
    } else if (vAlign == StringAlignmentFar) {
        top -= blockHeight;
    }
    return top;
}

// Where a line of Width starts by the alignment; a rectangle without width places it about its X.
double lineLeft(const QRectF& layoutRect, TStringAlignment hAlign, double width, double pad)
{
    if (layoutRect.width() > 0) {
        if (hAlign == StringAlignmentCenter)
            return layoutRect.x() + layoutRect.width() / 2 - width / 2;
        if (hAlign == StringAlignmentFar)
            return layoutRect.right() - pad - width;
        return layoutRect.x() + pad;
    }
    if (hAlign == StringAlignmentCenter)
        return layoutRect.x() - width / 2;
    if (hAlign == StringAlignmentFar)
        return layoutRect.x() - pad - width;
    return layoutRect.x() + pad;
}

// The characters of one line placed from its left edge on, with the ellipsis after them when it has one.
void placeCharacters(TLine& line, const TShaped& s, const TLineSpan& span, double scale, bool withEllipsis,
                     uint32_t ellipsisGlyph, double ellipsisWidth)
{
    double x = line.Left;
    for (int i = span.first; i < span.end; ++i) {
        TPlacedChar c;
        c.index = i;
        c.glyph = s.glyphs[i];
        c.fallback = s.fallbacks[i];
        c.hasGlyph = s.ink[i];
        c.Left = x;
        x += s.advances[i] * scale;
        c.Right = x;
        line.chars.push_back(c);
    }
    if (withEllipsis) {
        TPlacedChar c;
        c.index = -1;
        c.glyph = ellipsisGlyph;
        c.Left = x;
        c.Right = x + ellipsisWidth;
        line.chars.push_back(c);
    }
}

} // namespace

TLaidOutText layoutText(const fontfaces::TFontFace& face, double emSize, const QString& text, const QRectF& layoutRect,
                        const TGPStringFormat& format, int style)
{
    TLaidOutText result;
    result.text = text;
    result.synthetic = style < 0 ? 0 : (style & 3) & ~face.style;
    const fontfaces::TFontTables& t = face.tables;
    const double scale = emSize / t.unitsPerEm;
    result.emSize = emSize;
    result.lineHeight = t.lineSpacing() * scale;
    result.ascent = t.winAscent * scale;
    const double pad = format.IsTypographic() ? 0.0 : emSize * paddingPerEm;
    const bool trailing = format.HasFlag(StringFormatFlagsMeasureTrailingSpaces);
    const bool wrap = layoutRect.width() > 0 && !format.HasFlag(StringFormatFlagsNoWrap);
    const double availWorld = layoutRect.width() - 2 * pad;
    const double avail = scale > 0 ? std::max(0.0, availWorld) / scale : 0;

    if (text.isEmpty() || !(scale > 0)) {
        result.box = QRectF(layoutRect.x(), layoutRect.y(), 0, 0);
        return result;
    }

    const TShaped s = shape(face, text, !format.HasFlag(StringFormatFlagsNoFontFallback));
    std::vector<TLineSpan> spans = breakParagraphs(s, text, wrap ? avail : -1.0);
    const bool cutOff = dropHiddenLines(spans, layoutRect, result.lineHeight, format);
    const std::vector<bool> withEllipsis = trimLines(face, s, text, spans, layoutRect, format, wrap, cutOff, avail);

    const double blockHeight = double(spans.size()) * result.lineHeight;
    const double top = blockTop(layoutRect, format.GetLineAlignment(), blockHeight);
    double boxLeft = 0, boxRight = 0;
    const uint32_t ellipsisGlyph = face.glyphOf(ellipsisChar);
    for (size_t li = 0; li < spans.size(); ++li) {
        const TLineSpan& span = spans[li];
        TLine line;
        line.Top = top + double(li) * result.lineHeight;
        line.Baseline = line.Top + result.ascent;
        const double ellipsisWidth = withEllipsis[li] ? face.advanceOf(ellipsisGlyph) * scale : 0.0;
        const double width = spanWidth(s, text, span.first, span.end, trailing) * scale + ellipsisWidth;
        line.Left = lineLeft(layoutRect, format.GetAlignment(), width, pad);
        line.Width = width;
        placeCharacters(line, s, span, scale, withEllipsis[li], ellipsisGlyph, ellipsisWidth);
        result.charactersFitted = span.end;
        const double l = line.Left - pad, r = line.Left + width + pad;
        if (li == 0 || l < boxLeft)
            boxLeft = l;
        if (li == 0 || r > boxRight)
            boxRight = r;
        result.lines.push_back(std::move(line));
    }
    if (result.lines.empty())
        result.box = QRectF(layoutRect.x(), top, 0, 0);
    else
        result.box = QRectF(boxLeft, top, boxRight - boxLeft, blockHeight);
    return result;
}

std::vector<std::vector<QRectF>> characterRangeRects(const TLaidOutText& layout, const TGPStringFormat& format)
{
    const bool trailing = format.HasFlag(StringFormatFlagsMeasureTrailingSpaces);
    std::vector<std::vector<QRectF>> result;
    for (const TCharacterRange& range : format.GetMeasurableCharacterRanges()) {
        std::vector<QRectF> rects;
        const int first = range.First, end = range.First + range.Length;
        for (const TLine& line : layout.lines) {
            double left = 0, right = 0;
            bool any = false;
            // Trailing blanks of a line have no width unless measured.
            const double lineEnd = line.Left + line.Width;
            for (const TPlacedChar& c : line.chars) {
                if (c.index < first || c.index >= end)
                    continue;
                double r = c.Right;
                double l = c.Left;
                if (!trailing) {
                    l = std::min(l, lineEnd);
                    r = std::min(r, lineEnd);
                }
                if (!any) {
                    left = l;
                    right = r;
                    any = true;
                } else {
                    left = std::min(left, l);
                    right = std::max(right, r);
                }
            }
            if (any)
                rects.push_back(QRectF(left, line.Top, right - left, layout.lineHeight));
        }
        result.push_back(std::move(rects));
    }
    return result;
}

void forEachGlyphOutline(const fontfaces::TFontFace& face, const TLaidOutText& layout,
                         const std::function<void(int charIndex, const QPainterPath& outline)>& visit)
{
    for (const TLine& line : layout.lines) {
        for (const TPlacedChar& c : line.chars) {
            if (!c.hasGlyph)
                continue;
            const QPainterPath outline =
                glyphOutline(c.fallback ? *c.fallback : face, c.glyph, layout.emSize, layout.synthetic);
            if (!outline.isEmpty())
                visit(c.index, outline.translated(c.Left, line.Baseline));
        }
    }
}

QPainterPath textPath(const fontfaces::TFontFace& face, const TLaidOutText& layout)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    forEachGlyphOutline(face, layout, [&](int, const QPainterPath& outline) { path.addPath(outline); });
    return path;
}

} // namespace fontlayout
