// GDI+ text layout over one font face: lines, alignment, padding, trimming, character ranges, glyph outlines.
#include "platform/gdiplus/fonttextlayout.h"

#include <QHash>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace fontlayout {

namespace {

// Imitated styles: italic slants by this much of the height, bold thickens the outline by this much of the em.
constexpr double syntheticSlant = 0.2;
constexpr double syntheticBoldPerEm = 1.0 / 30.0;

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

// The design outline of a glyph of a face, read from the font once: reading outlines anew for every string
// costs more than all the rest of drawing text. Faces belong to their thread, and so does this cache.
const QPainterPath& glyphOutline(const fontfaces::TFontFace& face, uint32_t glyph)
{
    thread_local QHash<const fontfaces::TFontFace*, QHash<uint32_t, QPainterPath>> outlines;
    QHash<uint32_t, QPainterPath>& ofFace = outlines[&face];
    auto it = ofFace.find(glyph);
    if (it == ofFace.end())
        it = ofFace.insert(glyph, face.raw.pathForGlyph(glyph));
    return *it;
}

// Glyph and advance (design units, kerned) of every UTF-16 position of a text.
struct TShaped {
    std::vector<uint32_t> glyphs;
    std::vector<const fontfaces::TFontFace*> fallbacks;
    std::vector<double> advances;
    std::vector<bool> ink;
};

uint32_t glyphOf(const QRawFont& raw, const QString& text, int i, int* units)
{
    *units = 1;
    QChar chars[2] = {text[i], QChar()};
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        chars[1] = text[i + 1];
        *units = 2;
    }
    quint32 glyph = 0;
    int count = 1;
    if (!raw.glyphIndexesForChars(chars, *units, &glyph, &count) || count < 1)
        return 0;
    return glyph;
}

uint32_t glyphOf(const QRawFont& raw, QChar c)
{
    int units = 1;
    return glyphOf(raw, QString(c), 0, &units);
}

double designAdvance(const QRawFont& raw, uint32_t glyph)
{
    quint32 g = glyph;
    QPointF advance;
    raw.advancesForGlyphIndexes(&g, &advance, 1, QRawFont::UseDesignMetrics);
    return advance.x();
}

TShaped shape(const fontfaces::TFontFace& face, const QString& text, bool fallback)
{
    const int n = int(text.size());
    TShaped s;
    s.glyphs.assign(n, 0);
    s.fallbacks.assign(n, nullptr);
    s.advances.assign(n, 0.0);
    s.ink.assign(n, false);
    const uint32_t space = glyphOf(face.raw, QLatin1Char(' '));
    for (int i = 0; i < n;) {
        int units = 1;
        if (isLineBreak(text[i])) {
            ++i;
            continue;
        }
        uint32_t glyph = text[i] == QLatin1Char('\t') ? space : glyphOf(face.raw, text, i, &units);
        s.glyphs[i] = glyph;
        s.advances[i] = designAdvance(face.raw, glyph) * (text[i] == QLatin1Char('\t') ? 4 : 1);
        if (glyph == 0 && fallback && !text[i].isSpace()) {
            const char32_t ucs4 = units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
            if (const fontfaces::TFontFace* other = fontfaces::fallbackFace(ucs4, face.style)) {
                int otherUnits = 1;
                s.glyphs[i] = glyphOf(other->raw, text, i, &otherUnits);
                s.fallbacks[i] = other;
                // Advances stay in the design units of the asked face.
                s.advances[i] = designAdvance(other->raw, s.glyphs[i]) * face.tables.unitsPerEm / other->tables.unitsPerEm;
            }
        }
        s.ink[i] = !isBlank(text[i]);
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
        if (!isBlank(text[i]))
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
void trimSpan(const TShaped& s, const QString& text, TLineSpan& span, double avail, double ellipsisWidth,
              bool words)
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

} // namespace

TLaidOutText layoutText(const fontfaces::TFontFace& face, double emSize, const QString& text,
                       const QRectF& layoutRect, const TGPStringFormat& format, int style)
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

    TShaped s = shape(face, text, !format.HasFlag(StringFormatFlagsNoFontFallback));
    std::vector<TLineSpan> spans;
    for (int start = 0; start <= text.size();) {
        int end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        wrapParagraph(s, text, start, end, wrap ? avail : -1.0, spans);
        if (end >= text.size())
            break;
        // CR LF counts as one break.
        start = end + ((text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n')) ? 2 : 1);
        if (start == text.size()) {
            spans.push_back({start, start});
            break;
        }
    }

    // Lines that do not fit the layout height are dropped; LineLimit also drops a partly visible one.
    size_t shown = spans.size();
    if (layoutRect.height() > 0 && result.lineHeight > 0) {
        const double fit = layoutRect.height() / result.lineHeight;
        const size_t limit = format.HasFlag(StringFormatFlagsLineLimit) ? size_t(std::floor(fit + 1e-6))
                                                                         : size_t(std::ceil(fit - 1e-6));
        shown = std::min(shown, limit);
    }
    const bool cutOff = shown < spans.size();
    spans.resize(shown);

    // Trimming of the last line when text was cut off, or of a line wider than the rectangle without wrapping.
    const TStringTrimming trimming = format.GetTrimming();
    const bool ellipsis = trimming == StringTrimmingEllipsisCharacter || trimming == StringTrimmingEllipsisWord
                          || trimming == StringTrimmingEllipsisPath;
    std::vector<bool> withEllipsis(spans.size(), false);
    if (trimming != StringTrimmingNone && layoutRect.width() > 0) {
        const uint32_t ellipsisGlyph = glyphOf(face.raw, QChar(ellipsisChar));
        const double ellipsisWidth = designAdvance(face.raw, ellipsisGlyph);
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
    }

    // Place the lines.
    const TStringAlignment hAlign = format.GetAlignment();
    const TStringAlignment vAlign = format.GetLineAlignment();
    const double blockHeight = double(spans.size()) * result.lineHeight;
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

    double boxLeft = 0, boxRight = 0;
    const uint32_t ellipsisGlyph = glyphOf(face.raw, QChar(ellipsisChar));
    for (size_t li = 0; li < spans.size(); ++li) {
        const TLineSpan& span = spans[li];
        TLine line;
        line.Top = top + double(li) * result.lineHeight;
        line.Baseline = line.Top + result.ascent;
        double width = spanWidth(s, text, span.first, span.end, trailing) * scale;
        const double ellipsisWidth = withEllipsis[li] ? designAdvance(face.raw, ellipsisGlyph) * scale : 0.0;
        width += ellipsisWidth;
        if (layoutRect.width() > 0) {
            if (hAlign == StringAlignmentCenter)
                line.Left = layoutRect.x() + layoutRect.width() / 2 - width / 2;
            else if (hAlign == StringAlignmentFar)
                line.Left = layoutRect.right() - pad - width;
            else
                line.Left = layoutRect.x() + pad;
        } else {
            if (hAlign == StringAlignmentCenter)
                line.Left = layoutRect.x() - width / 2;
            else if (hAlign == StringAlignmentFar)
                line.Left = layoutRect.x() - pad - width;
            else
                line.Left = layoutRect.x() + pad;
        }
        line.Width = width;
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
        if (withEllipsis[li]) {
            TPlacedChar c;
            c.index = -1;
            c.glyph = ellipsisGlyph;
            c.Left = x;
            c.Right = x + ellipsisWidth;
            line.chars.push_back(c);
        }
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
    const double scale = layout.emSize / face.tables.unitsPerEm;
    for (const TLine& line : layout.lines) {
        for (const TPlacedChar& c : line.chars) {
            if (!c.hasGlyph)
                continue;
            const fontfaces::TFontFace& glyphFace = c.fallback ? *c.fallback : face;
            const QPainterPath& design = glyphOutline(glyphFace, c.glyph);
            if (design.isEmpty())
                continue;
            const double glyphScale = c.fallback ? layout.emSize / glyphFace.tables.unitsPerEm : scale;
            QTransform m;
            m.translate(c.Left, line.Baseline);
            m.scale(glyphScale, glyphScale);
            // Outlines are y-down with the baseline at 0: slanting moves what lies above it to the right.
            if (layout.synthetic & 2)
                m = QTransform(1, 0, -syntheticSlant, 1, 0, 0) * m;
            QPainterPath outline = m.map(design);
            if (layout.synthetic & 1) {
                QPainterPathStroker stroker;
                stroker.setWidth(layout.emSize * syntheticBoldPerEm);
                stroker.setJoinStyle(Qt::RoundJoin);
                outline = outline.united(stroker.createStroke(outline)).simplified();
            }
            visit(c.index, outline);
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
