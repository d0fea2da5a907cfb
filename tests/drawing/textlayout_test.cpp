// Word rows, text blocks, word-break positions and the line breaking of circular text over fixed widths.
#include "drawing/textlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Every character of the text 10 wide, the ellipsis 6.
TCharWidths fixedWidths(const QString& Text)
{
    return TCharWidths{std::vector<float>(size_t(Text.size()), 10.f), 6.f};
}

} // namespace

TEST(TextLayout, WordRowsAlignAndBreak)
{
    // Three 30-wide words in a 70-wide centred area: two on the first row shifted by 5, the third by 20.
    std::vector<QPointF> o = LayoutWordRows({30, 30, 30}, {}, 0, 12, -1, QRectF(100, 200, 70, 100), 1, 0);
    ASSERT_EQ(o.size(), 3u);
    EXPECT_FLOAT_EQ(o[0].x(), 105);
    EXPECT_FLOAT_EQ(o[1].x(), 135);
    EXPECT_FLOAT_EQ(o[2].x(), 120);
    EXPECT_FLOAT_EQ(o[0].y(), 200);
    EXPECT_FLOAT_EQ(o[2].y(), 212);
    // Far and bottom alignment.
    o = LayoutWordRows({30, 30, 30}, {}, 0, 12, -1, QRectF(0, 0, 70, 100), 2, 2);
    EXPECT_FLOAT_EQ(o[0].x(), 10);
    EXPECT_FLOAT_EQ(o[2].x(), 40);
    EXPECT_FLOAT_EQ(o[0].y(), 100 - 24);
    // A forced break puts the third text on a new row although it fits.
    o = LayoutWordRows({10, 10, 10}, {}, 0, 12, 2, QRectF(0, 0, 70, 100), 0, 0);
    EXPECT_FLOAT_EQ(o[1].y(), 0);
    EXPECT_FLOAT_EQ(o[2].y(), 12);
    EXPECT_FLOAT_EQ(o[2].x(), 0);
    // An over-long first text leaves the first row empty and stands alone.
    o = LayoutWordRows({90, 10}, {}, 0, 12, -1, QRectF(0, 0, 70, 100), 0, 0);
    EXPECT_FLOAT_EQ(o[0].y(), 12);
    EXPECT_FLOAT_EQ(o[1].y(), 24);
    // A coloured text takes the gap before it and once more after it.
    o = LayoutWordRows({10, 10}, {true, false}, 5, 12, -1, QRectF(0, 0, 100, 100), 0, 0);
    EXPECT_FLOAT_EQ(o[1].x(), 20);
}

TEST(TextLayout, TextBlocksUseTheTextHeightAsGap)
{
    // Blocks of 10 + 20 with a gap of 5 in 70: two on the first row (width 65), the third below.
    const std::vector<QPointF> o = LayoutTextBlocks({20, 20, 20}, 10, 5, QRectF(0, 0, 70, 40), 1, 1);
    EXPECT_FLOAT_EQ(o[0].x(), 2.5);
    EXPECT_FLOAT_EQ(o[1].x(), 37.5);
    EXPECT_FLOAT_EQ(o[2].x(), 20);
    EXPECT_FLOAT_EQ(o[0].y(), 15);
    EXPECT_FLOAT_EQ(o[2].y(), 20);
}

TEST(CircularText, ParagraphsAndWordWrap)
{
    TTextLines lines;
    int pos = 1;
    const QString paragraphs = QStringLiteral("abcdefgh\rxy"), words = QStringLiteral("ab cdef");
    // Without wrap: eight letters where four fit become three and the ellipsis; the rest is skipped.
    BreakTextLine(fixedWidths(paragraphs), paragraphs, pos, 40, false, lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].tlText, QString::fromUtf16(u"abc\u2026"));
    EXPECT_FLOAT_EQ(lines[0].tlLength, 36);
    EXPECT_EQ(lines[0].tlWidths, (std::vector<float>{10, 10, 10, 6}));
    EXPECT_EQ(pos, 9); // on the CR
    BreakTextLine(fixedWidths(paragraphs), paragraphs, pos, 40, false, lines);
    EXPECT_EQ(lines[1].tlText, QString()); // the CR alone
    BreakTextLine(fixedWidths(paragraphs), paragraphs, pos, 40, false, lines);
    EXPECT_EQ(lines[2].tlText, QStringLiteral("xy"));

    // With wrap: overflowing in the second word ends after the first; the blank is skipped.
    lines.clear();
    pos = 1;
    BreakTextLine(fixedWidths(words), words, pos, 50, true, lines);
    EXPECT_EQ(lines[0].tlText, QStringLiteral("ab"));
    EXPECT_FLOAT_EQ(lines[0].tlLength, 20);
    EXPECT_EQ(lines[0].tlWidths.size(), 5u); // the widths of the taken-back characters stay
    EXPECT_EQ(pos, 4);
    BreakTextLine(fixedWidths(words), words, pos, 50, true, lines);
    EXPECT_EQ(lines[1].tlText, QStringLiteral("cdef"));
}

TEST(CircularText, LinesOnShrinkingCircles)
{
    TTextLines lines;
    // Half a circle of radius 100: π × 100 available; a CR gives a second line one line height inside.
    BreakCircularLines(fixedWidths(QStringLiteral("ab\rcd")), 20, QStringLiteral("ab\rcd"), 100, 180, 0, true, lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].tlText, QStringLiteral("cd"));
    // No room for a line: nothing.
    lines.clear();
    BreakCircularLines(fixedWidths(QStringLiteral("ab")), 20, QStringLiteral("ab"), 15, 180, 0, true, lines);
    EXPECT_TRUE(lines.isEmpty());
    // An empty text gives one empty line.
    BreakCircularLines(fixedWidths(QString()), 20, QString(), 100, 180, 0, true, lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].tlText.isEmpty());
    // No arc at all: with wrap every line stays empty until the circles are used up (100, 80, .., 20).
    lines.clear();
    BreakCircularLines(fixedWidths(QStringLiteral("ab")), 20, QStringLiteral("ab"), 100, 0, 0, true, lines);
    EXPECT_EQ(lines.size(), 5);
    for (const TTextLine& l : lines)
        EXPECT_TRUE(l.tlText.isEmpty());
}

TEST(CircularText, StartAngleFollowsAlignmentAndDirection)
{
    const double r = 100, perDegree = r * 2 * std::numbers::pi / 360;
    const double len = 30 * perDegree;                                        // 30 degrees of arc
    EXPECT_DOUBLE_EQ(CircularLineStartAngle(len, r, 180, 0, 0, false), 180);  // 9 o'clock
    EXPECT_NEAR(CircularLineStartAngle(len, r, 180, 0, 1, false), 255, 1e-9); // centred on 270
    EXPECT_NEAR(CircularLineStartAngle(len, r, 180, 0, 2, false), -30, 1e-9);
    EXPECT_NEAR(CircularLineStartAngle(len, r, 180, 0, 1, true), 105, 1e-9);
    EXPECT_NEAR(CircularLineStartAngle(len, r, 180, 0, 2, true), 30, 1e-9);
}
