// Text layout over measured widths: word rows, blocks of strings, line breaks on circular arcs.
#include "drawing/textlayout.h"

#include "drawing/gphelpers.h"

#include <cmath>
#include <numbers>

namespace {

// Shifts the origins of one finished row by what its alignment asks.
void closeRow(std::vector<QPointF>& origins, int first, int end, float rowWidth, float areaWidth, int horzJustify)
{
    // Any value other than 1 or 2 leaves the row at the left. With an area of 100 and a row of 60,
    // centring shifts by 20 and right alignment by 40. A row wider than the area gets a negative
    // shift.
    float shift = 0;
    if (horzJustify == 1)
        shift = (areaWidth - rowWidth) / 2;
    else if (horzJustify == 2)
        shift = areaWidth - rowWidth;
    for (int j = first; j < end; ++j)
        origins[j].rx() += shift;
}

void alignVertically(std::vector<QPointF>& origins, float total, float areaHeight, int vertJustify)
{
    // One shift serves all rows, so this can run only once the total height is known.
    float shift = 0;
    if (vertJustify == 1)
        shift = (areaHeight - total) / 2;
    else if (vertJustify == 2)
        shift = areaHeight - total;
    for (QPointF& p : origins)
        p.ry() += shift;
}

} // namespace

std::vector<QPointF> LayoutWordRows(const std::vector<float>& widths, const std::vector<bool>& gaps, float gap,
                                    float lineHeight, int newLineBefore, const QRectF& outRect, int horzJustify,
                                    int vertJustify)
{
    const int n = int(widths.size());
    std::vector<QPointF> origins(n);
    const float areaWidth = float(outRect.width());
    float x = 0, y = 0, rowWidth = 0;
    int rowStart = 0;
    for (int i = 0; i < n; ++i) {
        // The list of gaps may be shorter than the widths; texts beyond its end get no gap.
        const bool hasGap = i < int(gaps.size()) && gaps[i];
        float w = widths[i];
        if (hasGap)
            w = gap + w;
        // A text that does not fit starts a new row, even after an empty one.
        if (x + w > areaWidth || i == newLineBefore) {
            // The old row is closed before rowStart moves on, since i already belongs to the new
            // row.
            closeRow(origins, rowStart, i, rowWidth, areaWidth, horzJustify);
            y += lineHeight;
            x = 0;
            rowWidth = 0;
            rowStart = i;
        }
        // The origin lies before the leading gap. With gap 5 and width 30 the fit test counts 35,
        // but the next text starts 40 further on, because a second gap follows the text.
        origins[i] = QPointF(outRect.x() + x, outRect.y() + y);
        x += w;
        rowWidth += w;
        if (hasGap) {
            x += gap;
            rowWidth += gap;
        }
    }
    // No later text closes the last row, so it is done here. y is the top of that row: three rows
    // of 20 end with y = 40 and a total of 60.
    closeRow(origins, rowStart, n, rowWidth, areaWidth, horzJustify);
    alignVertically(origins, y + lineHeight, float(outRect.height()), vertJustify);
    return origins;
}

std::vector<QPointF> LayoutTextBlocks(const std::vector<float>& textWidths, float blockLen, float txtHeight,
                                      const QRectF& outRect, int horzJustify, int vertJustify)
{
    const int n = int(textWidths.size());
    std::vector<QPointF> origins(n);
    const float areaWidth = float(outRect.width());
    float x = 0, y = 0, rowWidth = 0;
    int rowStart = 0;
    for (int i = 0; i < n; ++i) {
        const float w = blockLen + textWidths[i];
        if (x + w > areaWidth) {
            // Every block adds a gap after itself, and the last one must not count for alignment:
            // blocks of 50 and 40 with gap 10 sum to 110, and the row is 100 wide. If the very
            // first block is too wide, the row closed here is empty and nothing moves.
            rowWidth -= txtHeight;
            closeRow(origins, rowStart, i, rowWidth, areaWidth, horzJustify);
            y += txtHeight;
            rowStart = i;
            origins[i] = QPointF(outRect.x(), outRect.y() + y);
            x = w;
            rowWidth = w;
        } else {
            origins[i] = QPointF(outRect.x() + x, outRect.y() + y);
            x += w;
            rowWidth += w;
        }
        x += txtHeight;
        rowWidth += txtHeight;
    }
    rowWidth -= txtHeight;
    closeRow(origins, rowStart, n, rowWidth, areaWidth, horzJustify);
    alignVertically(origins, y + txtHeight, float(outRect.height()), vertJustify);
    return origins;
}

void BreakTextLine(const TCharWidths& charWidths, const QString& text, int& pos, float maxWidth, bool umbruch,
                   TTextLines& lines)
{
    QString line;
    float len = 0;
    std::vector<float> widths;
    const int textLength = int(text.size());
    while (pos >= 1 && pos <= textLength) {
        const QChar c = text[pos - 1];
        // A line feed takes no width and ends no line; the carriage return does. A CR LF pair
        // therefore makes one break, its line feed being skipped by the next call.
        if (c == QLatin1Char('\n')) {
            ++pos;
            continue;
        }
        if (c == QLatin1Char('\r')) {
            ++pos;
            break;
        }
        const float w = size_t(pos - 1) < charWidths.Advances.size() ? charWidths.Advances[size_t(pos - 1)] : 0.0f;
        if (len + w <= maxWidth) {
            widths.push_back(w);
            len += w;
            line.append(c);
            ++pos;
            continue;
        }
        if (!umbruch) {
            // The rest of the paragraph is skipped; its CR stays for the next line.
            while (pos <= textLength && text[pos - 1] != QLatin1Char('\r'))
                ++pos;
            // A line that holds no character keeps none: there is nothing to replace by the ellipsis.
            if (!line.isEmpty()) {
                // The ellipsis takes the place of the last character that fitted: widths 5, 5, 5
                // and an ellipsis of 8 give 15 - 5 + 8 = 18.
                len -= widths.back();
                const float ellipsis = charWidths.Ellipsis;
                line[line.size() - 1] = EllipsisChar;
                len += ellipsis;
                widths.back() = ellipsis;
            }
        } else {
            // b is the number of characters to keep. At 0 the line is cut where the width ran out,
            // and the character that did not fit opens the next line.
            const int b = LastWordBreakPos(line);
            if (b > 0) {
                for (int j = b; j < int(line.size()); ++j) {
                    len -= widths[j];
                    --pos;
                }
                line.truncate(b);
                // The space at the break is dropped so that the next line does not start with it.
                // For "ab cd" with b = 2, pos goes back from 6 to 3, finds the space and moves to
                // 4, the c.
                if (pos >= 1 && pos <= textLength && text[pos - 1] == QLatin1Char(' '))
                    ++pos;
            }
        }
        break;
    }
    // A line is appended on every call, even an empty one.
    lines.append(TTextLine{line, len, widths});
}

void BreakCircularLines(const TCharWidths& charWidths, float lineHeight, const QString& text, float radius,
                        float sWinkel, float eWinkel, bool umbruch, TTextLines& lines)
{
    float r = radius;
    // A height of zero or less would never shrink the radius and the loop below could run on; the
    // negated test also stops a NaN.
    if (lineHeight > r || !(lineHeight > 0))
        return;
    int pos = 1;
    // Each pass takes at least one line height off the radius, so the loop ends.
    do {
        // The length of the arc between the angles: radius 100 and 90 degrees give about 157.
        // sWinkel has to be the larger angle, or the length is not positive.
        const float avail = float(r * 2 * std::numbers::pi * (sWinkel - eWinkel) / 360.0);
        BreakTextLine(charWidths, text, pos, avail, umbruch, lines);
        r -= lineHeight;
    } while (pos <= int(text.size()) && lineHeight <= r);
}

double CircularLineStartAngle(double length, double radius, double sWinkel, double eWinkel, int alignment,
                              bool umgekehrt)
{
    const double perDegree = radius * 2 * std::numbers::pi / 360.0;
    // Turns the length into degrees: 157.08 on radius 100 spans 90. A radius of zero gives a span
    // of 0 instead of a division by zero.
    const double span = perDegree > 0 ? length / perDegree : 0;
    if (alignment == 1)
        return umgekehrt ? (eWinkel + sWinkel) / 2 + span / 2 : (eWinkel + sWinkel) / 2 - span / 2 + 180;
    if (alignment == 2)
        return umgekehrt ? eWinkel + span : eWinkel - span;
    return sWinkel;
}
