// Straight graphic text: line numbers, alignments, line spacing, per-character changes and pictures.
#include "graphicfont_support.h"

#include "common/test_support.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gppath.h"
#include "text/graphicfonts/graphictext.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>

using namespace gftest;

namespace {

// "A": 20 × 40, cut 10 % on both sides; "B": 20 × 40, cut 25 % left. Mean width 20, so at size 40
// the spacing is 2 and a space 20.
std::unique_ptr<TGraphicFont> cutFont()
{
    auto font = std::make_unique<TGraphicFont>();
    font->SetFilename(QStringLiteral("Schnitt"));
    // The cuts are percentages of the picture's width: 10 % of 20 is 2 on each side, leaving a
    // body of 16. The 25 % of the next glyph is 5, leaving 15.
    font->SetCharInfo(0, glyph(glyphPng(20, 40, QColor(200, 40, 40)), 0, 10, 10));
    font->SetCharInfo(1, glyph(glyphPng(20, 40, QColor(40, 160, 40)), 0, 25, 0));
    font->SetCharInfo(2, glyph(glyphPng(20, 40, QColor(40, 40, 200)), 25, 0, 0));
    font->CalcMetrics();
    return font;
}

// Takes a copy of the horizontal centres, so that a test can compare them after the characters
// have been moved.
std::vector<float> centersX(const TGraphicTextChars& chars)
{
    std::vector<float> result;
    for (int i = 0; i < chars.Count(); ++i)
        result.push_back(chars[i]->CenterX());
    return result;
}

// First row from the top whose pixel in the column is not transparent.
int firstInkRow(const QImage& image, int x)
{
    // The threshold at half opacity passes over faint antialiased edges; a column without ink
    // gives -1, which no expected row can match.
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(x, y)) > 128)
            return y;
    return -1;
}

} // namespace

TEST(GraphicTextLayout, GapsAndEdgesFollowTheCuts)
{
    auto font = cutFont();
    const TGPRectF rect(0, 0, 100, 200);
    // The line "AB" measures 35: the starting 2, A's body of 16, the spacing of 2 and B's body of
    // 15. Of the 100 available 65 remain, so a centred line starts at 32.5 and a right-aligned one
    // at 65.
    struct Case {
        int alignment;
        float firstImageLeft; // line start + first left cut
        float secondImageLeft;
    } const cases[] = {{0, 2, 20}, {1, 32.5f + 2, 32.5f + 20}, {2, 65 + 2, 65 + 20}};
    for (const Case& c : cases) {
        auto chars = font->CreateTextChars(rect, QStringLiteral("AB"), 40, c.alignment, 0, 0);
        ASSERT_EQ(chars->Count(), 2);
        EXPECT_FLOAT_EQ(chars->Items(0)->LeftSide(), c.firstImageLeft) << c.alignment;
        EXPECT_FLOAT_EQ(chars->Items(1)->LeftSide(), c.secondImageLeft) << c.alignment;
        // Body of A ends at its right cut, body of B begins at its left cut: gap S + L2 − L1 = 2 + 5 − 2.
        const float bodyGap = (chars->Items(1)->LeftSide() + 5) - (chars->Items(0)->LeftSide() + 18);
        EXPECT_FLOAT_EQ(bodyGap, 5) << c.alignment;
        EXPECT_FLOAT_EQ(chars->Items(0)->CenterY(), 20);
    }
    // Right-aligned: the last image ends its glyph's left cut beyond the edge.
    auto right = font->CreateTextChars(rect, QStringLiteral("AB"), 40, 2, 0, 0);
    // B's picture starts at 65 + 20 = 85 and is 20 wide, so it ends at 105 although the measured
    // line ends at 100.
    EXPECT_FLOAT_EQ(right->Items(1)->RightSide(), 100 + 5);
}

TEST(GraphicTextLayout, SpacesTakeTheMeanWidthAndLinesOfSpacesTakeNone)
{
    auto font = cutFont();
    const TGPRectF rect(0, 0, 300, 300);
    auto spaced = font->CreateTextChars(rect, QStringLiteral("A B"), 40, 0, 0, 0);
    ASSERT_EQ(spaced->Count(), 2);
    // Pen: 2, +16 body +2, +20 space +2, then B's image at 42.
    EXPECT_FLOAT_EQ(spaced->Items(1)->LeftSide(), 42);
    // Characters without a glyph, such as é, € and the tab, yield no entry, just like spaces and
    // line breaks. The three break forms \r\n, \r and \n are all accepted. Centring both ways also
    // exercises texts that have no line or no width to centre.
    struct Case {
        const char* text;
        int count;
    } const cases[] = {{"", 0}, {"\r\n\n\r", 0}, {"   ", 0}, {"é€\t", 0}, {"A\r\nB\rA\n", 3}, {"A\n  \nB", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(font->CreateTextChars(rect, QString::fromUtf8(c.text), 40, 1, 1, 0)->Count(), c.count) << c.text;
    // A centred line of spaces between two lines keeps the third line in its place.
    auto lines = font->CreateTextChars(rect, QStringLiteral("A\n  \nA"), 40, 0, 0, 0);
    // The blank line still takes its 40 in height: the third line starts at 80 and its centre is
    // at 100.
    EXPECT_FLOAT_EQ(lines->Items(1)->CenterY(), 2 * 40 + 20);
}

TEST(GraphicTextLayout, LineSpacingTotalsDifferBetweenListAndDirectDrawing)
{
    auto font = fontWithSlots({0}, 50, 100);
    const TGPRectF rect(0, 0, 100, 600);
    // Line space is a percentage of the size: 50 at size 100 adds 50 and gives a step of 150. In
    // the list the gap counts only between lines, so three lines take 300 + 2 · 50 = 400 of the
    // 600, leaving a top of 100 when centred and 200 at the bottom.
    struct Case {
        float lineSpace;
        int vAlignment;
        float firstTop;
        float step;
    } const cases[] = {{0, 0, 0, 100}, {0, 1, 150, 100}, {50, 1, 100, 150}, {50, 2, 200, 150}};
    for (const Case& c : cases) {
        auto chars = font->CreateTextChars(rect, QStringLiteral("A\nA\nA"), 100, 0, c.vAlignment, c.lineSpace);
        ASSERT_EQ(chars->Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(chars->Items(i)->CenterY(), c.firstTop + float(i) * c.step + 50) << c.lineSpace;
    }
    // Drawn directly, the total counts the gap after the last line: 450, so centred text sits 25 higher.
    QImage image(100, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painting before the image's pixels are read.
        TGPGraphics graphics(&image);
        font->DrawText(graphics, rect, QStringLiteral("A\nA\nA"), 100, 0, 1, 50);
    }
    // (600 − 450) / 2 = 75, where the list of characters above starts at 100. Column 25 runs
    // through the middle of the 50 wide glyph.
    EXPECT_NEAR(firstInkRow(image, 25), 75, 1);
    image.fill(Qt::transparent);
    {
        TGPGraphics graphics(&image);
        font->DrawText(graphics, rect, QStringLiteral("A\nA\nA"), 100, 0, 1, 0);
    }
    // Without line space there is no gap to count, so direct drawing and the list agree on 150.
    EXPECT_NEAR(firstInkRow(image, 25), 150, 1);
}

TEST(GraphicTextLayout, BaseLinesAlignAndBadGlyphsCountAsSpaces)
{
    auto font = cutFont();
    // "C" has a quarter of its height below the base line: its picture is taller, its top shared.
    auto chars = font->CreateTextChars(TGPRectF(0, 0, 300, 100), QStringLiteral("AC"), 30, 0, 0, 0);
    ASSERT_EQ(chars->Count(), 2);
    // The size applies to the part above the base line: 30 / (1 − 0.25) = 40 for the whole
    // picture.
    EXPECT_FLOAT_EQ(chars->Items(1)->OutRect().Height, 40);
    EXPECT_NEAR(chars->Items(1)->CenterY() - 20, chars->Items(0)->CenterY() - 15, 1e-4);

    TGraphicFont damaged;
    damaged.SetCharInfo(0, glyph(QByteArray("\x01\x00\x09\x00\x00\x03", 6))); // a metafile head
    // A base line at 100 % leaves nothing above it, so scaling would divide by zero; the 150 % of
    // the next glyph would give a negative height.
    damaged.SetCharInfo(1, glyph(glyphPng(10, 10), 100));                     // base line at the top
    damaged.SetCharInfo(2, glyph(glyphPng(10, 10), 150));
    damaged.SetCharInfo(3, glyph(glyphPng(10, 10)));
    damaged.CalcMetrics();
    auto rest = damaged.CreateTextChars(TGPRectF(0, 0, 300, 100), QStringLiteral("ABCD"), 30, 0, 0, 0);
    ASSERT_EQ(rest->Count(), 1);
    EXPECT_EQ(rest->Items(0)->CharInfo(), damaged.CharInfo(3));
    // The three unusable glyphs stand before "D" in the line, so a division by zero in their
    // widths would show up in its position.
    EXPECT_TRUE(std::isfinite(rest->Items(0)->CenterX()));
}

TEST(GraphicTextLayout, OffsetsAndTurnsRepeatAndOutlinesTurnWithTheCharacter)
{
    auto font = fontWithSlots({0}, 20, 40);
    auto chars = font->CreateTextChars(TGPRectF(0, 0, 400, 100), QStringLiteral("AAAAA"), 40, 0, 0, 0);
    ASSERT_EQ(chars->Count(), 5);
    const std::vector<float> before = centersX(*chars);
    // The lists are shorter than the text and start over: characters 0, 2 and 4 take the first
    // entry, 1 and 3 the second.
    AddCharOffsets(*chars, {TGPPointF(1, 10), TGPPointF(2, 20)});
    AddCharRotates(*chars, {5, -5});
    // Empty lists must leave the characters as they are; there is no entry to repeat, and no
    // length to take a remainder by.
    AddCharOffsets(*chars, {});
    AddCharRotates(*chars, {});
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(chars->Items(i)->CenterX(), before[size_t(i)] + (i % 2 ? 2 : 1));
        EXPECT_FLOAT_EQ(chars->Items(i)->CenterY(), 20 + (i % 2 ? 20 : 10));
        EXPECT_FLOAT_EQ(chars->Items(i)->Rotate(), i % 2 ? -5 : 5);
    }

    TGraphicTextChar upright(font->CharInfo(0), 50, 60);
    TGraphicTextChar turned(font->CharInfo(0), 50, 60);
    // The new centre is given in the rectangle's surroundings and stored relative to its corner:
    // (60, 80) less (10, 20) is (50, 60), the centre the character already had. Only the turn
    // differs from the upright one.
    turned.MoveAndRotate(TGPRectF(10, 20, 0, 0), TGPPointF(60, 80), 90);
    struct Case {
        const TGraphicTextChar* ch;
        // Both outlines are centred on (60, 80), the stored centre plus the rectangle's corner.
        // Upright, the 20 × 40 box starts at (50, 60); a quarter turn swaps its sides, so it
        // starts at (40, 70).
        TGPRectF bounds;
    } const cases[] = {{&upright, TGPRectF(10 + 40, 20 + 40, 20, 40)}, {&turned, TGPRectF(60 - 20, 80 - 10, 40, 20)}};
    for (const Case& c : cases) {
        TGPGraphicsPath path;
        c.ch->AddChar(path, TGPRectF(10, 20, 100, 100));
        TGPRectF bounds;
        path.GetBounds(bounds);
        EXPECT_NEAR(bounds.X, c.bounds.X, 1e-3);
        EXPECT_NEAR(bounds.Y, c.bounds.Y, 1e-3);
        EXPECT_NEAR(bounds.Width, c.bounds.Width, 1e-3);
        EXPECT_NEAR(bounds.Height, c.bounds.Height, 1e-3);
    }
}

TEST(GraphicTextLayout, DrawsLinesGridAndListItemsForALook)
{
    auto font = cutFont();
    // Ten more glyphs with widths of 16, 22 and 28 in turn give the lines uneven letters. The
    // metrics must be computed again afterwards, since cutFont() did so for its three glyphs only.
    for (int slot = 42; slot < 52; ++slot)
        font->SetCharInfo(slot,
                          glyph(glyphPng(16 + slot % 3 * 6, 40, QColor::fromHsv(slot * 23 % 360, 200, 210)), 20, 8, 8));
    font->CalcMetrics();
    QImage image(3 * 220, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TGPGraphics graphics(&image);
        for (int alignment = 0; alignment < 3; ++alignment) {
            // Each alignment gets a column 220 wide with a margin of 10, so the rectangles start
            // at 10, 230 and 450.
            const TGPRectF rect(float(alignment) * 220 + 10, 10, 200, 180);
            auto chars = font->CreateTextChars(rect, QStringLiteral("AB ca\nbeg\nA"), 30, alignment, 1, 20);
            for (int i = 0; i < chars->Count(); ++i)
                chars->Items(i)->DrawChar(graphics, rect);
        }
    }
    // Centred column: the middle line's middle lies near the rectangle's middle.
    EXPECT_NE(image.pixel(220 + 10 + 100, 100), QColor(Qt::white).rgb());
    // Five pixels inside the left edge of the centred column: the line is narrower than the 200
    // available, so the background must show here.
    EXPECT_EQ(image.pixel(220 + 10 + 5, 100), QColor(Qt::white).rgb());
    fwktest::savePng(image, QStringLiteral("graphicfont_lines_three_alignments.png"));

    QImage grid(200, 150, QImage::Format_ARGB32_Premultiplied);
    grid.fill(Qt::white);
    {
        TGPGraphics graphics(&grid);
        font->DrawChars(graphics, TRect{0, 0, 200, 150});
    }
    // Cells of 40 at a pitch of 44 from (4, 4): four fit in a row, the fifth starts the second row.
    EXPECT_NE(grid.pixel(4 + 20, 4 + 20), QColor(Qt::white).rgb());
    EXPECT_EQ(grid.pixel(2, 2), QColor(Qt::white).rgb());
    EXPECT_NE(grid.pixel(4 + 20, 48 + 20), QColor(Qt::white).rgb());
    // A fifth cell in the first row would span 180 to 220 and overrun the width of 200, so this
    // place stays empty.
    EXPECT_EQ(grid.pixel(180 + 10, 4 + 20), QColor(Qt::white).rgb());
    fwktest::savePng(grid, QStringLiteral("graphicfont_glyph_grid.png"));

    QImage items(300, 80, QImage::Format_ARGB32_Premultiplied);
    items.fill(Qt::gray);
    {
        QPainter painter(&items);
        // Two rows of 40, the first plain and the second selected; the flag decides between the
        // palette's base and highlight colours behind the glyphs.
        font->DrawListItem(painter, TRect{0, 0, 300, 40}, false);
        font->DrawListItem(painter, TRect{0, 40, 300, 80}, true);
    }
    EXPECT_EQ(items.pixel(1, 1), QApplication::palette().color(QPalette::Base).rgb());
    EXPECT_EQ(items.pixel(1, 41), QApplication::palette().color(QPalette::Highlight).rgb());
    // Pixel (1, 1) lies outside the glyphs and shows the background, whereas (20, 20) must fall on
    // a picture.
    EXPECT_NE(items.pixel(20, 20), QApplication::palette().color(QPalette::Base).rgb());
    fwktest::savePng(items, QStringLiteral("graphicfont_list_items.png"));
}
