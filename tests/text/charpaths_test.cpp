// Tests of the per-character glyph paths: splitting, new lines, twisting, colour sequences, glow and scan lines.
#include "text/glyphs/charpaths.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns the outline of a text whose layout starts at (10, 10), so glyph coordinates in these
// tests never start at zero. Positions are therefore taken from bounds or character rectangles, or
// compared between two splits of one path.
TGPGraphicsPath textPath(const QString& text, float size = 100, const QString& family = QStringLiteral("Arial"))
{
    TGPFontFamily fam(family);
    TGPGraphicsPath path;
    path.AddString(text, int(text.size()), &fam, FontStyleRegular, size, TGPPointF(10, 10),
                   TGPStringFormat::GenericTypographic());
    return path;
}

// Reads one pixel at a point in device pixels; the fractions are cut off, not rounded. A transform
// set on the graphics is not applied here, so it suits only the drawings made without one.
QColor pixel(const TGPBitmap& bitmap, const TGPPointF& p)
{
    return bitmap.toStraightImage().pixelColor(int(p.X), int(p.Y));
}

// Stands in for the soft border drawing and draws nothing. It keeps the point count instead of the
// path pointer, so a recorded call can still be checked when the path no longer exists.
class TRecordingEffects : public TTextPathEffects {
public:
    void DrawPathSoftBorder(TMyGraphics*, const TGPGraphicsPath* path, TARGB color, float size, float coreFraction,
                            bool flag) override
    {
        calls.push_back({path->GetPointCount(), color, size, coreFraction, flag});
    }
    struct Call {
        int points;
        TARGB color;
        float size, core;
        bool flag;
    };
    std::vector<Call> calls;
};

} // namespace

TEST(CharPaths, SplitsByCharacterSkipsBlanksAndMarksNewLines)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("Ab c\nDe"));
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    ASSERT_EQ(chars.Count(), 5); // A b c D e: the blank and the line break have no outline
    // The flag sits on the first character of a new line: the list is A, b, c, D, e, so only index
    // 3, the D, has it. The first character of the text does not count as a new line.
    const bool expected[] = {false, false, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(chars.Items(i)->NewLine(), expected[i]) << i;
    TRectFDynArray lines;
    ASSERT_TRUE(chars.GetLineRects(lines, false));
    ASSERT_EQ(lines.size(), 2u);
    // The lines may overlap by less than one unit, since the rectangles are floats.
    EXPECT_LT(lines[0].Y + lines[0].Height, lines[1].Y + 1);
    // With true the lines are merged into one rectangle. The array still holds the two from the
    // call before, so a size of 1 also shows that the old content is replaced, not appended to.
    ASSERT_TRUE(chars.GetLineRects(lines, true));
    ASSERT_EQ(lines.size(), 1u);

    TGPGraphicsPath whole;
    chars.GetTextPath(&whole);
    // Equal point counts show that splitting and joining again neither drops nor doubles a figure,
    // such as the inner outlines of A, b, D and e.
    EXPECT_EQ(whole.GetPointCount(), path.GetPointCount());
}

TEST(CharPaths, ShortFirstLetterBeforeTallSecondStaysOnOneLine)
{
    // The full stop has ink only near the baseline while the H rises far above it. Such a
    // difference in height between neighbours must not be taken for a line break.
    const TGPGraphicsPath path = textPath(QStringLiteral(".H"));
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    ASSERT_EQ(chars.Count(), 2);
    EXPECT_FALSE(chars.Items(0)->NewLine());
    EXPECT_FALSE(chars.Items(1)->NewLine());
}

TEST(CharPaths, EmptyTextGivesEmptyListAndNoLines)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("   "));
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    EXPECT_EQ(chars.Count(), 0);
    // Filled beforehand, as is the path below, so that the checks for emptiness prove that the
    // calls clear their output even when there is no character.
    TRectFDynArray lines{TGPRectF(1, 1, 1, 1)};
    EXPECT_FALSE(chars.GetLineRects(lines, true));
    EXPECT_TRUE(lines.empty());
    TGPGraphicsPath whole;
    whole.AddRectangle(TGPRectF(0, 0, 1, 1));
    chars.GetTextPath(&whole);
    EXPECT_EQ(whole.GetPointCount(), 0);
    EXPECT_EQ(chars.TextLen(), 0);
}

TEST(CharPaths, TwistedSplitReadsTablesCyclically)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("HHHHH"));
    TGPGraphicsPath rotPath;
    rotPath.AddRectangle(TGPRectF(0, 0, 5, 5)); // reset by the constructor
    // The tables have different lengths on purpose: character i takes angle i % 2 and shift i % 3.
    // Character 3 thus gets angle 20 and shift (0, 5), which a shared index could not give.
    TGPTextCharPaths chars(&path, true, true, {10, 20}, {TGPPointF(0, 5), TGPPointF(0, -5), TGPPointF(3, 0)}, &rotPath,
                           TGPRectF(), 0);
    ASSERT_EQ(chars.Count(), 5);
    // The same text without twisting is the reference, so the differences below are the shifts
    // alone. They also show that the rotation leaves the origin of the character rectangle where
    // it was.
    TGPTextCharPaths plain(&path, TGPRectF(), 0);
    const float angles[] = {10, 20, 10, 20, 10};
    const TGPPointF shifts[] = {{0, 5}, {0, -5}, {3, 0}, {0, 5}, {0, -5}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chars.Items(i)->Rotate(), angles[i]);
        EXPECT_NEAR(chars.Items(i)->CharRect().X - plain.Items(i)->CharRect().X, shifts[i].X, 1e-3);
        EXPECT_NEAR(chars.Items(i)->CharRect().Y - plain.Items(i)->CharRect().Y, shifts[i].Y, 1e-3);
    }
    // The twisted outlines are collected here. Points left over from the rectangle added above
    // would make the count too high.
    EXPECT_EQ(rotPath.GetPointCount(), path.GetPointCount());

    // Twisting afterwards adds up; a table of two angles on five characters gives a, b, a, b, a.
    plain.TwistChars(true, false, {-4, 6}, {});
    plain.TwistChars(true, false, {-4, 6}, {});
    // Each character has had its angle applied twice: -4 gives -8 and 6 gives 12.
    const float twice[] = {-8, 12, -8, 12, -8};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(plain.Items(i)->Rotate(), twice[i]);
}

// A count above the present one is ignored (10 leaves 4), a smaller one cuts the list, and a
// negative one empties it instead of failing.
TEST(CharPaths, CountOnlyShrinks)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("ABCD"));
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    chars.SetCount(10);
    EXPECT_EQ(chars.Count(), 4);
    chars.SetCount(2);
    EXPECT_EQ(chars.Count(), 2);
    chars.SetCount(-1);
    EXPECT_EQ(chars.Count(), 0);
}

TEST(CharPaths, TextLenOfOneCharacterIsItsCellWidth)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("W"));
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    ASSERT_EQ(chars.Count(), 1);
    // The plain split leaves the centre at the origin; the cell rectangle update sets it.
    chars.UpdateCharRects(&path);
    EXPECT_NEAR(chars.TextLen(), chars.Items(0)->CharRect().Width, 1e-3);
}

TEST(CharPaths, VerticalTextPutsALineBreakBetweenCharacters)
{
    EXPECT_EQ(MakeVerticalText(QString()), QString());
    EXPECT_EQ(MakeVerticalText(QStringLiteral("A")), QStringLiteral("A"));
    // The break stands between characters only, never behind the last, which is why a single
    // character comes back unchanged.
    EXPECT_EQ(MakeVerticalText(QStringLiteral("AB")), QStringLiteral("A\r\nB"));
}

TEST(ScanLines, UpperEndExcludedAndClosingSegmentCounted)
{
    float x = 0;
    EXPECT_TRUE(SegmentXAtY(0, TGPPointF(0, 0), TGPPointF(10, 10), x));
    // A segment covers its Y range without the upper end, so a corner shared by two segments
    // running on in the same direction is hit once, not twice.
    EXPECT_FALSE(SegmentXAtY(10, TGPPointF(0, 0), TGPPointF(10, 10), x));
    EXPECT_TRUE(SegmentXAtY(5, TGPPointF(0, 0), TGPPointF(10, 10), x));
    EXPECT_FLOAT_EQ(x, 5);

    // A closed square: the left side is only the closing segment.
    TGPGraphicsPath square;
    // The listed points give the right side, the bottom and the left side. The top edge, from (0,
    // 0) back to (20, 0), exists only through the closing of the polygon.
    const TGPPointF pts[] = {{20, 0}, {20, 10}, {0, 10}, {0, 0}};
    square.AddPolygon(pts, 4);
    float lo, hi;
    ASSERT_TRUE(PathRowExtent(square.Points(), square.Types(), 5, lo, hi));
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 20);
    // The column at x = 5 crosses the bottom edge at y = 10 and the top edge at y = 0. Without the
    // closing segment lo would not be 0.
    ASSERT_TRUE(PathColumnExtent(square.Points(), square.Types(), 5, lo, hi));
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 10);
    EXPECT_FALSE(PathRowExtent(square.Points(), square.Types(), 30, lo, hi));
}

TEST(CharPaths, MultiColourSequencesPlainAndOscillating)
{
    const TGPColors colors = {0xFFFF0000, 0xFF00C000, 0xFF0000FF};
    const QString blocks(7, QChar(0x2588)); // full blocks: every probe hits ink
    const TGPGraphicsPath path = textPath(blocks, 60, QStringLiteral("DejaVu Sans"));
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    ASSERT_EQ(chars.Count(), 7);
    for (bool oscillate : {false, true}) {
        // A new bitmap for each pass, so colours left from the plain sequence cannot pass for the
        // oscillating one.
        TGPBitmap bitmap(500, 120);
        {
            TMyGraphics g(&bitmap);
            g.Clear(0xFFFFFFFF);
            chars.FillMultiColors(&g, &path, colors, oscillate);
        }
        // The first row is i % 3. The second runs back and forth without repeating the end
        // colours, a period of 2 * (3 - 1) = 4: character 3 gets colour 1 and character 4 colour 0
        // again. Seven characters are enough to show the turn at both ends.
        const int expected[2][7] = {{0, 1, 2, 0, 1, 2, 0}, {0, 1, 2, 1, 0, 1, 2}};
        for (int i = 0; i < 7; ++i) {
            const QColor c = pixel(bitmap, RectFCenter(chars.Items(i)->CharRect()));
            EXPECT_EQ(c.rgba(), colors[size_t(expected[oscillate][i])]) << "char " << i << " oscillate " << oscillate;
        }
    }
}

TEST(CharPaths, GlowLiesAroundTheTextAndSoftBorderGoesThroughTheEffects)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("Ho"), 80);
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    ASSERT_EQ(chars.Count(), 2);
    TGPBitmap bitmap(300, 150);
    TGPRectF txt;
    path.GetBounds(txt);
    {
        TMyGraphics g(&bitmap);
        g.Clear(0xFFFFFFFF);
        chars.DrawGlowChars(&g, txt, 0xFF0000FF, 3, 0);
    }
    // Blue shows just outside the glyph's ink box, nothing far away.
    const TGPRectF h = chars.Items(0)->CharRect();
    // The probe lies 2 units left of the H at half its height. Blue over white lowers red and
    // leaves blue high, so blue above red tells the glow from a grey edge.
    const QColor near = pixel(bitmap, TGPPointF(h.X - 2, h.Y + h.Height / 2));
    EXPECT_LT(near.red(), 250);
    EXPECT_GT(near.blue(), near.red());
    EXPECT_EQ(pixel(bitmap, TGPPointF(295, 145)).rgba(), 0xFFFFFFFFu);

    TRecordingEffects effects;
    SetTextPathEffects(&effects);
    TMyGraphics g(&bitmap);
    chars.Items(1)->AddOversized(&g, 0xFF112233, 4);
    // The effects object is a local, so the global pointer must be reset before the test ends. It
    // is done ahead of the ASSERT, which leaves the function at once when it fails.
    SetTextPathEffects(nullptr);
    ASSERT_EQ(effects.calls.size(), 1u);
    EXPECT_EQ(effects.calls[0].points, chars.Items(1)->CharPath()->GetPointCount());
    EXPECT_EQ(effects.calls[0].color, 0xFF112233u);
    // The caller passes only colour and thickness; the core fraction of 0.2 and the flag are set
    // by AddOversized itself.
    EXPECT_FLOAT_EQ(effects.calls[0].core, 0.2f);
    EXPECT_TRUE(effects.calls[0].flag);
}

TEST(CharPaths, OversizedRegionCoversTheGlyphGrownByTheThickness)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("I"), 100);
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    ASSERT_EQ(chars.Count(), 1);
    TGPRegion region;
    // A new GDI+ region is infinite. Unless it is emptied first, adding to it changes nothing and
    // its bounds say nothing about the glyph.
    region.MakeEmpty();
    TGPPointF ptl, pbl, ptr, pbr;
    chars.Items(0)->AddOversized(&region, 4, ptl, pbl, ptr, pbr);
    TGPRectF glyph, grown;
    chars.Items(0)->CharPath()->GetBounds(glyph);
    region.GetBounds(grown);
    EXPECT_NEAR(grown.X, glyph.X - 4, 1.5);
    EXPECT_NEAR(grown.Y, glyph.Y - 4, 1.5);
    EXPECT_NEAR(grown.Y + grown.Height, glyph.Y + glyph.Height + 4, 1.5);
    // The corner points stay on the glyph's own edge; only the region is grown by the 4 units.
    EXPECT_NEAR(ptl.Y, glyph.Y, 1.0);
    EXPECT_NEAR(pbl.Y, glyph.Y + glyph.Height, 1.0);
    EXPECT_GE(ptr.X, ptl.X);
}

// The oversized region and the bounds path share one column scan: on a plain rectangle 20.5 units wide both
// find the same four points (the right ones at the first column past the last scan), and differ only in
// growing the rectangles by the thickness.
TEST(CharPaths, OversizedRegionAndBoundsPathShareTheColumnScan)
{
    TGPGraphicsPath box;
    // The right edge at 30.5 falls between two whole columns: the scan at 30 still meets the box
    // and the next column is 31. That is why the right-hand points and the end of the run are
    // expected at 31.
    box.AddRectangle(TGPRectF(10, 10, 20.5f, 10));
    TGPTextCharInfo c(&box);
    struct Case {
        const char* name;
        bool region;
        // Expected growth on each side. With 2 the region spans x 8 to 33 and y 8 to 22; with 0
        // the path spans x 10 to 31 and y 10 to 20, although it is given the same thickness of 2.
        float grow;
    };
    for (const Case& k : {Case{"region", true, 2}, Case{"bounds path", false, 0}}) {
        SCOPED_TRACE(k.name);
        TGPPointF ptl, pbl, ptr, pbr;
        TGPRectF bounds;
        if (k.region) {
            TGPRegion region;
            region.MakeEmpty();
            c.AddOversized(&region, 2, ptl, pbl, ptr, pbr);
            region.GetBounds(bounds);
        } else {
            TGPGraphicsPath boundsPath;
            c.AddBoundsPath(&boundsPath, 2, ptl, pbl, ptr, pbr);
            boundsPath.GetBounds(bounds);
        }
        EXPECT_FLOAT_EQ(ptl.X, 10);
        EXPECT_FLOAT_EQ(ptl.Y, 10);
        EXPECT_FLOAT_EQ(pbl.X, 10);
        EXPECT_FLOAT_EQ(pbl.Y, 20);
        EXPECT_FLOAT_EQ(ptr.X, 31);
        EXPECT_FLOAT_EQ(ptr.Y, 10);
        EXPECT_FLOAT_EQ(pbr.X, 31);
        EXPECT_FLOAT_EQ(pbr.Y, 20);
        // One column run from x 10 to 31, grown on every side by the thickness for the region.
        EXPECT_NEAR(bounds.X, 10 - k.grow, 0.3);
        EXPECT_NEAR(bounds.Y, 10 - k.grow, 0.3);
        EXPECT_NEAR(bounds.X + bounds.Width, 31 + k.grow, 0.3);
        EXPECT_NEAR(bounds.Y + bounds.Height, 20 + k.grow, 0.3);
    }
}

TEST(CharPaths, BoundsPathCoversTheWholeGlyph)
{
    // The column and row runs overlap; their union is meant, so the inside of an "I" or an "O" is covered.
    for (const QString& letter : {QStringLiteral("I"), QStringLiteral("H"), QStringLiteral("O")}) {
        const TGPGraphicsPath path = textPath(letter, 100);
        TGPTextCharPaths chars(&path, TGPRectF(), 0);
        ASSERT_EQ(chars.Count(), 1);
        TGPGraphicsPath bounds;
        TGPPointF ptl, pbl, ptr, pbr;
        chars.Items(0)->AddBoundsPath(&bounds, 3, ptl, pbl, ptr, pbr);
        TGPRectF glyph, outline;
        chars.Items(0)->CharPath()->GetBounds(glyph);
        bounds.GetBounds(outline);
        EXPECT_NEAR(outline.X, glyph.X, 1.5) << letter.toStdString();
        EXPECT_NEAR(outline.Y, glyph.Y, 1.5) << letter.toStdString();
        EXPECT_NEAR(outline.Width, glyph.Width, 1.5) << letter.toStdString();
        EXPECT_NEAR(outline.Height, glyph.Height, 1.5) << letter.toStdString();
        // Bounds alone would not reveal a hole. Were the overlapping runs filled by the even-odd
        // rule, areas covered twice would count as outside, and the centre and ink checks would
        // fail.
        const QPainterPath filled = bounds.toQPainterPath();
        const TGPPointF c = RectFCenter(glyph);
        EXPECT_TRUE(filled.contains(c.toQPointF())) << letter.toStdString();
        // Every ink point of the glyph lies inside the bounds.
        const QPainterPath ink = chars.Items(0)->CharPath()->toQPainterPath();
        for (float y = glyph.Y + 2; y < glyph.Y + glyph.Height - 2; y += 5)
            for (float x = glyph.X + 2; x < glyph.X + glyph.Width - 2; x += 5)
                if (ink.contains(QPointF(x, y))) {
                    EXPECT_TRUE(filled.contains(QPointF(x, y))) << letter.toStdString() << " " << x << "," << y;
                }
        // Flat tops and bottoms: the right-hand points are the last ones towards the right, up to the last scan.
        if (letter != QStringLiteral("O")) {
            EXPECT_GT(ptr.X, glyph.X + glyph.Width - 1.5f) << letter.toStdString();
            EXPECT_GT(pbr.X, glyph.X + glyph.Width - 1.5f) << letter.toStdString();
        }
    }
}

TEST(CharPaths, GlowIsATintOfItsColourAndFadesOutBeforeItsBitmapEnds)
{
    const TGPGraphicsPath path = textPath(QStringLiteral("Glut"), 80);
    TGPTextCharPaths chars(&path, TGPRectF(), 0);
    TGPRectF txt;
    path.GetBounds(txt);
    const TARGB orange = 0xFFFF8000;
    // Together with the shift by 50 this leaves about 70 pixels free to the right and below, so
    // the halo can end inside the picture. Later probes add the same 50 to text coordinates.
    TGPBitmap bitmap(int(txt.X + txt.Width) + 120, int(txt.Y + txt.Height) + 120);
    {
        TMyGraphics g(&bitmap);
        g.TranslateTransform(50, 50);
        g.Clear(0xFFFFFFFF);
        chars.DrawGlowChars(&g, txt, orange, 4, 0);
    }
    const QImage image = bitmap.toStraightImage();
    fwktest::savePng(image, QStringLiteral("text_glow.png"));
    // On white, each pixel is white mixed with orange: red stays full, green loses half of what blue loses.
    int tinted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The share of orange in the pixel. Orange has no blue, so blue alone gives it: blue
            // 127 means k = 128 / 255, about 0.5, and green, which falls from 255 towards 128,
            // should be near 191.
            const double k = (255 - c.blue()) / 255.0;
            if (k > 0)
                ++tinted;
            ASSERT_GE(c.red(), 253) << x << "," << y;
            ASSERT_NEAR(c.green(), 255 - 127 * k, 3) << x << "," << y;
        }
    // An all-white picture would pass every check in the loop, since k = 0 expects plain white.
    // This makes sure that a glow was drawn at all.
    EXPECT_GT(tinted, 1000);
    // Walking out of the text to the left and below, the halo has faded to white before it stops.
    const int midY = 50 + int(txt.Y + txt.Height / 2), midX = 50 + int(txt.X + txt.Width / 2);
    int last = 0;
    // Walks left from the ink's edge to the first pure white pixel, keeping the blue of the last
    // tinted one. A halo cut off early would leave a darker value than 253, and no halo at all
    // leaves 0, which fails too.
    for (int x = 50 + int(txt.X); x >= 0 && image.pixelColor(x, midY).blue() < 255; --x)
        last = image.pixelColor(x, midY).blue();
    EXPECT_GE(last, 253);
    last = 0;
    for (int y = 50 + int(txt.Y + txt.Height); y < image.height() && image.pixelColor(midX, y).blue() < 255; ++y)
        last = image.pixelColor(midX, y).blue();
    EXPECT_GE(last, 253);
}
