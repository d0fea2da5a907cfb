// Tests of the glyph and caption layout of image buttons and the speed buttons' optimal size.
#include "widgets/buttonglyph.h"

#include "widgets/myimagelist.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using widgetstest::TFixedMetrics;

// Checks the arithmetic that places a glyph and its caption on a button, the optimal button size,
// and the drawing of disabled glyphs. Layout cases are rows of a table run through
// CalcGlyphLayout, with fixed text metrics so that the results don't depend on installed fonts.
// The drawing test paints into images and samples single pixels.
struct TLayoutCase {
    const char* Name;
    // False passes a null list, which changes the meaning of Index.
    bool WithList;
    // With a list, the image number. Without one, a positive value is the side of a square to keep
    // free: 10 puts the glyph at (100 - 10) / 2 = 45 and the caption at 55.
    int Index;
    TRect Client;
    // Added to both results on top of the client's origin: 40 becomes 40 + 5 + 1 = 46.
    QPoint Offset;
    const char* Caption;
    TButtonLayout Layout;
    // Distance from the edge the glyph is on; for blGlyphRight the glyph starts at 100 - 4 - 22 =
    // 74. With -1 and a given spacing the pair is centred, even past the edge: (40 - 82 + 1) / 2 =
    // -20.
    int Margin;
    // When this and Margin are both -1, the free room is split in three: (100 - 22 - 21) / 3 = 19.
    // With -2 the caption is centred in the whole width, whatever the glyph takes: (100 - 21) / 2
    // = 39.
    int Spacing;
    bool WordWrap;
    bool ShowArrow;
    // Has a value even without a glyph, and then marks where the caption starts.
    QPoint Glyph;
    // An empty caption gives a rectangle of no size beside the glyph, at 39 + 22 = 61.
    TRect CaptionRect;
};

TEST(ButtonGlyph, GlyphAndCaptionAreLaidOutByMarginAndSpacing)
{
    const TFixedMetrics metrics;
    TCustomImageList list(22, 22);
    // Expected values follow the margin and spacing rules by hand (7-pixel characters, 15-pixel lines).
    // clang-format off
    const std::vector<TLayoutCase> cases = {
        {"caption only, centred", false, -1, Rect(0, 0, 100, 30), {}, "Abc", blGlyphLeft, -1, -1, false, false, {40, 15}, Rect(40, 8, 61, 23)},
        {"glyph only, centred", true, 0, Rect(0, 0, 100, 30), {}, "", blGlyphLeft, -1, -1, false, false, {39, 4}, Rect(61, 15, 61, 15)},
        {"spacing -2 centres the caption", true, 0, Rect(0, 0, 100, 30), {}, "Abc", blGlyphLeft, 4, -2, false, false, {4, 4}, Rect(39, 8, 60, 23)},
        {"arrow narrows the work area", false, -1, Rect(0, 0, 100, 30), {}, "Abc", blGlyphLeft, -1, -1, false, true, {33, 15}, Rect(33, 8, 54, 23)},
        {"content wider than the button", true, 0, Rect(0, 0, 40, 30), {}, "Abcdefgh", blGlyphLeft, -1, 4, false, false, {-20, 4}, Rect(6, 8, 62, 23)},
        {"automatic margin and spacing", true, 0, Rect(0, 0, 100, 30), {}, "Abc", blGlyphLeft, -1, -1, false, false, {19, 4}, Rect(60, 8, 81, 23)},
        {"glyph right", true, 0, Rect(0, 0, 100, 30), {}, "Abc", blGlyphRight, 4, 4, false, false, {74, 4}, Rect(49, 8, 70, 23)},
        {"glyph on top", true, 0, Rect(0, 0, 60, 60), {}, "Ab", blGlyphTop, -1, 4, false, false, {19, 10}, Rect(23, 36, 37, 51)},
        {"glyph at the bottom", true, 0, Rect(0, 0, 60, 60), {}, "Ab", blGlyphBottom, -1, 4, false, false, {19, 28}, Rect(23, 9, 37, 24)},
        {"client origin and offset", false, -1, Rect(5, 3, 105, 33), {1, 1}, "Abc", blGlyphLeft, -1, -1, false, false, {46, 19}, Rect(46, 12, 67, 27)},
        {"wrapped caption", true, 0, Rect(0, 0, 60, 60), {}, "aaa bbb ccc", blGlyphLeft, -1, -1, true, false, {5, 19}, Rect(32, 8, 53, 53)},
        {"index beyond the list keeps its room", true, 100, Rect(0, 0, 100, 30), {}, "", blGlyphLeft, -1, -1, false, false, {39, 4}, Rect(61, 15, 61, 15)},
        {"reserved square without a list", false, 10, Rect(0, 0, 100, 30), {}, "", blGlyphLeft, -1, -1, false, false, {45, 10}, Rect(55, 15, 55, 15)},
    };
    // clang-format on
    for (const TLayoutCase& c : cases) {
        const TGlyphLayout layout =
            CalcGlyphLayout(metrics, c.WithList ? &list : nullptr, c.Index, c.Client, c.Offset,
                            QString::fromUtf8(c.Caption), c.Layout, c.Margin, c.Spacing, c.WordWrap, c.ShowArrow);
        EXPECT_EQ(layout.GlyphPos, c.Glyph) << c.Name;
        EXPECT_EQ(layout.CaptionRect, c.CaptionRect) << c.Name;
    }
    // Beside the 22-pixel glyph at most 38 of 60 pixels remain. Two words need 7 × 7 = 49, so
    // every word gets its own line.
    const TGlyphLayout wrapped = CalcGlyphLayout(metrics, &list, 0, Rect(0, 0, 60, 60), {},
                                                 QStringLiteral("aaa bbb ccc"), blGlyphLeft, -1, -1, true, false);
    EXPECT_EQ(wrapped.CaptionLines, QStringList({"aaa", "bbb", "ccc"}));
    // "&" marks the accelerator and takes no room.
    EXPECT_EQ(CalcGlyphLayout(metrics, nullptr, -1, Rect(0, 0, 100, 30), {}, QStringLiteral("&Ja"), blGlyphLeft, -1, -1,
                              false, false)
                  .CaptionLines,
              QStringList({"Ja"}));
}

TEST(ButtonGlyph, OptimalSizeCountsMarginsSpacingAndCaption)
{
    const TFixedMetrics metrics;
    struct TCase {
        QSize Glyph;
        const char* Caption;
        TButtonLayout Layout;
        int Margin;
        int Spacing;
        QSize Expected;
    };
    // Along the layout the size is margin, glyph, gap, caption, margin: 4 + 18 + 4 + 21 + 4 = 51.
    // Across it the larger part counts, 18 + 2 × 4 = 26. An empty glyph drops the gap as well: 2 +
    // 21 + 2 = 25.
    const std::vector<TCase> cases = {
        {{18, 18}, "Abc", blGlyphLeft, -1, 4, {51, 26}},  // margin -1 counts as 4
        {{18, 18}, "", blGlyphLeft, -1, 4, {26, 26}},     // no caption: no gap
        {{18, 18}, "Abc", blGlyphLeft, -1, -1, {51, 26}}, // and then spacing -1 counts as 4 too
        {{18, 18}, "Abc", blGlyphTop, 0, 2, {21, 35}},    {{0, 0}, "Abc", blGlyphLeft, 2, 4, {25, 19}},
        {{18, 18}, "Abc", blGlyphRight, 3, 0, {45, 24}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CalcOptSize(metrics, c.Glyph, QString::fromUtf8(c.Caption), c.Layout, c.Margin, c.Spacing),
                  c.Expected)
            << c.Caption << " margin " << c.Margin << " spacing " << c.Spacing;
}

// A disabled glyph: a list that greys draws grey pixels; a plain list is embossed in the shadow colour.
TEST(ButtonGlyph, DisabledGlyphsGreyOrEmboss)
{
    QImage red(22, 22, QImage::Format_ARGB32_Premultiplied);
    red.fill(QColor(220, 0, 0));
    TMyImageList greying;
    greying.AddPngImage(red);
    TCustomImageList plain(22, 22);
    plain.Add(red);

    QImage canvas(60, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(200, 200, 255));
    {
        // The painter must be gone before the pixels are read, hence the block.
        QPainter painter(&canvas);
        DrawButtonGlyph(painter, &greying, 0, QPoint(2, 2), false, false);
        DrawButtonGlyph(painter, &plain, 0, QPoint(32, 2), false, false);
    }
    // The background has equal red and green too, so only the value near 66 proves that the glyph
    // was drawn.
    const QColor grey = canvas.pixelColor(12, 12);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_NEAR(grey.red(), 66, 2);                                 // 0.3 × 220
    EXPECT_EQ(canvas.pixelColor(42, 12), QColor(0xA0, 0xA0, 0xA0)); // the button shadow
    // The glyph at (32, 2) ends at column 53, so column 54 belongs to the shifted highlight alone.
    EXPECT_EQ(canvas.pixelColor(54, 23), QColor(Qt::white));        // highlight one pixel right and down
    // Enabled: the image as it is; no list or a negative index draws nothing.
    QImage enabled(30, 30, QImage::Format_ARGB32_Premultiplied);
    enabled.fill(Qt::white);
    {
        QPainter painter(&enabled);
        DrawButtonGlyph(painter, &plain, 0, QPoint(0, 0), true, true);
        // An image drawn here would cover 8 to 29 and so the pixel at (25, 25), which the first
        // one, ending at 21, doesn't reach.
        DrawButtonGlyph(painter, &plain, -1, QPoint(8, 8), true, true);
    }
    EXPECT_EQ(enabled.pixelColor(10, 10), QColor(220, 0, 0));
    EXPECT_EQ(enabled.pixelColor(25, 25), QColor(Qt::white));
}

} // namespace
