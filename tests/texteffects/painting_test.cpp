// Tests of effect-text painting, probed on the pixels: mask, shadow, relief, outlines, backgrounds, clipping.
#include "texteffects/schriftinfo.h"

#include "fills/fillinfo.h"
#include "fills/patheffects.h"
#include "tests/texteffects/effect_canvas.h"
#include "text/glyphs/charpaths.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Lays out short texts, paints them on a 900 by 400 canvas and checks the resulting pixels against
// the glyph outlines. A test first sets the font, the text settings and the effect settings, then
// calls paint(), which fills the characters, the path, the bounds and a snapshot of the canvas.
// The probes read only that path and that snapshot, so they mean something only after a paint. The
// canvas keeps its pixels between paints within a test, which is why tests that paint repeatedly
// clear it first.
constexpr int CanvasW = 900, CanvasH = 400;

// A text laid out and painted on a fresh canvas; the probes look at it in the field's frame.
class PaintingTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTextPathEffects(); }
    void paint(const QString& text, TARGB textColor = 0, const TGPRectF& fldRect = TGPRectF(-400, -150, 800, 300))
    {
        FChars = FSchrift.CreateTextChars(&FCanvas.g, text, fldRect, FFont.get(), &FText, 0, &FPath, TGPPointF(0, 0),
                                          TGPPointF(0, 0), FBounds);
        FSchrift.PaintTextChars(&FCanvas.g, FChars.get(), &FPath, FBounds, fldRect, fldRect, FFont.get(), &FText, 0, 0,
                                TGPPointF(0, 0), textColor);
        // The probes read this snapshot, so a later Clear on the canvas shows up only after the
        // next paint.
        FImage = FCanvas.image();
    }
    // Off the canvas counts as untouched white.
    QColor at(float x, float y) const
    {
        // Floors rather than casts, since a cast rounds towards zero: x = -450.5 gives -0.5, which
        // a cast would turn into the valid column 0, while floor gives -1 and so counts as off the
        // canvas.
        const int px = int(std::floor(x + CanvasW / 2.0f)), py = int(std::floor(y + CanvasH / 2.0f));
        return FImage.valid(px, py) ? FImage.pixelColor(px, py) : QColor(Qt::white);
    }
    // Pixel centres (in the field frame) well inside or well outside the glyphs. Inside is probed on a half-pixel
    // grid: a glyph's outline may hold a sliver of a hole that a coarser grid steps over.
    bool deepInside(float x, float y, float margin = 1.5f) const
    {
        // With the default margin this tests 7 by 7 points from -1.5 to 1.5. Steps of 0.5 are
        // exact in binary, so the loop really reaches the far edge.
        for (float dx = -margin; dx <= margin; dx += 0.5f)
            for (float dy = -margin; dy <= margin; dy += 0.5f)
                if (!FPath.IsVisible(x + dx, y + dy))
                    return false;
        return true;
    }
    // Not the opposite of deepInside: near an outline both are false, so tests that ask both skip
    // the blended edge pixels.
    bool farOutside(float x, float y, float margin = 1.5f) const
    {
        for (float dx : {-margin, 0.0f, margin})
            for (float dy : {-margin, 0.0f, margin})
                if (FPath.IsVisible(x + dx, y + dy))
                    return false;
        return true;
    }
    // Visits every second pixel centre of the text bounds grown by Grow.
    void forEachPixel(float grow, const std::function<void(float, float)>& visit) const
    {
        TGPRectF b;
        FPath.GetBounds(b);
        // Half the canvas size is a whole number on both axes, so floor plus 0.5 lands on a pixel
        // centre. A left edge of -100.3 grown by 4 starts at -104.5, which is the middle of column
        // 345.
        for (float y = std::floor(b.Y - grow) + 0.5f; y < b.Y + b.Height + grow; y += 2)
            for (float x = std::floor(b.X - grow) + 0.5f; x < b.X + b.Width + grow; x += 2)
                visit(x, y);
    }

    TEffectCanvas FCanvas{CanvasW, CanvasH};
    std::unique_ptr<TFontInfo> FFont = effectFont(36, true);
    TTextInfo FText;
    TSchriftInfo FSchrift;
    std::unique_ptr<TGPTextCharPaths> FChars;
    TGPGraphicsPath FPath;
    TGPRectF FBounds;
    QImage FImage;
};

// Leaves a little tolerance: each channel may fall to 246 before a pixel counts as touched.
bool isWhite(const QColor& c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

} // namespace

TEST_F(PaintingTest, MaskLeavesTheGlyphsEmpty)
{
    // Stands in for the surface behind the text: the red must show around the glyphs and be
    // missing within them.
    FSchrift.FDoPaintFlaeche = [](TMyGraphics* g, const TGPRectF& r, float) {
        TGPSolidBrush red(0xFFFF0000);
        g->FillRectangle(&red, r);
    };
    FSchrift.FTextFuellung = tfMaske;
    paint(QStringLiteral("Maske"));
    int inside = 0, outside = 0;
    forEachPixel(4, [&](float x, float y) {
        if (deepInside(x, y)) {
            ++inside;
            EXPECT_TRUE(isWhite(at(x, y))) << x << "," << y;
        } else if (farOutside(x, y)) {
            ++outside;
            EXPECT_EQ(at(x, y).rgb(), QColor(255, 0, 0).rgb()) << x << "," << y;
        }
    });
    // Guards against an empty run: if no pixel qualified, the expectations in the loop would never
    // be checked.
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

TEST_F(PaintingTest, ShadowAndReliefStayOutsideTheGlyphs)
{
    struct TCase {
        const char* name;
        TTextEffekt effect;
        TGPShadowDirection direction;
        QColor upLeft, downRight; // the colour expected beside the glyphs, or white
    };
    const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
    // White stands for a side where no copy may appear. Relief and engraving use the same two
    // colours and direction but expect them on opposite sides.
    for (const TCase& c : {TCase{"shadow top left", teSchatten, sdTopLeft, red, white},
                           TCase{"relief", teRelief, sdBottomRight, red, blue},
                           TCase{"engraving", teGravur, sdBottomRight, blue, red}}) {
        SCOPED_TRACE(c.name);
        FSchrift.FTextEffekt = c.effect;
        FSchrift.FTextFuellung = tfOhne;
        FSchrift.FEffektRichtung = c.direction;
        FSchrift.FBreiteSchatten = 6;
        FSchrift.FBreiteRelief = 6;
        FSchrift.FFarbeSchatten = 0xFFFF0000;
        FSchrift.FFarbeHell = 0xFFFF0000;
        FSchrift.FFarbeDunkel = 0xFF0000FF;
        FCanvas.g.Clear(0xFFFFFFFF);
        paint(QStringLiteral("HIT"));
        int upLeft = 0, downRight = 0;
        // Grown by 8 so that the copies, shifted by 6, lie wholly within the visited area.
        forEachPixel(8, [&](float x, float y) {
            const QColor p = at(x, y);
            if (deepInside(x, y)) {
                EXPECT_TRUE(isWhite(p)) << x << "," << y;
            }
            if (!farOutside(x, y))
                return;
            // Shifted copies at alpha 96 tint the white: the hue tells which colour lies there.
            const bool reddish = p.red() > 200 && p.blue() < 180 && p.green() < 180;
            // Alpha 96 over white leaves the other two channels at 255 - 96 = 159, below the limit
            // of 180, while the colour's own channel stays at 255.
            const bool bluish = p.blue() > 200 && p.red() < 180 && p.green() < 180;
            // The glyph lies down and right of this pixel, so a copy shifted by 6 up and left
            // covers it. The second condition rules out places between strokes that the opposite
            // copy would reach as well.
            if (deepInside(x + 6, y + 6, 1) && farOutside(x - 6, y - 6, 1)) {
                ++upLeft;
                EXPECT_TRUE(c.upLeft == white ? isWhite(p) : (c.upLeft == red ? reddish : bluish))
                    << x << "," << y << " " << p.name().toStdString();
            }
            // The mirror case: only a copy shifted down and right reaches this pixel.
            if (deepInside(x - 6, y - 6, 1) && farOutside(x + 6, y + 6, 1)) {
                ++downRight;
                EXPECT_TRUE(c.downRight == white ? isWhite(p) : (c.downRight == red ? reddish : bluish))
                    << x << "," << y;
            }
        });
        EXPECT_GT(upLeft, 100);
        EXPECT_GT(downRight, 100);
    }
}

TEST_F(PaintingTest, FontColourAndTextColour)
{
    FFont->SetColor(0xFF008000);
    paint(QStringLiteral("I"));
    TGPRectF b;
    FPath.GetBounds(b);
    // The middle of the bar is solid ink, so the colour can be compared exactly. The second paint
    // uses the same text and layout, so the point stays valid.
    const float cx = b.X + b.Width / 2, cy = b.Y + b.Height / 2;
    EXPECT_EQ(at(cx, cy).rgb(), QColor(0, 128, 0).rgb());
    FCanvas.g.Clear(0xFFFFFFFF);
    // A text colour other than 0 wins over the font's green; the first paint passed 0 and got the
    // font's own colour.
    paint(QStringLiteral("I"), 0xFF0000FF);
    EXPECT_EQ(at(cx, cy).rgb(), QColor(0, 0, 255).rgb());
}

TEST_F(PaintingTest, DoubleOutlineOnlyInsideTheGlyphs)
{
    FSchrift.FTextFuellung = tfOhne;
    FSchrift.FTextOutline = toDblOutline;
    FSchrift.FBreiteUL1 = 2;
    FSchrift.FBreiteUL2 = 3;
    paint(QStringLiteral("Kontur"));
    int coloured = 0, outside = 0, touchedOutside = 0;
    forEachPixel(8, [&](float x, float y) {
        const QColor p = at(x, y);
        // Sorts pixels into three groups: clear of the glyphs, in the band up to about 4 units
        // inside the edge where the outlines run, and the rest, which is ignored.
        if (farOutside(x, y)) {
            ++outside;
            touchedOutside += !isWhite(p);
        } else if (deepInside(x, y, 0.5f) && !deepInside(x, y, 4))
            coloured += !isWhite(p);
    });
    EXPECT_GT(coloured, 100);
    // A stray pixel at a sharp inner corner at most; the outlines themselves stay inside.
    EXPECT_LE(touchedOutside, 3) << outside;
}

TEST_F(PaintingTest, PerCharacterOutlineColours)
{
    FSchrift.FTextFuellung = tfOhne;
    FSchrift.FTextOutline = toMultiColor;
    FSchrift.FBreiteUL1 = 4;
    FSchrift.FMehrfarbenUL = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    struct TRun {
        bool oscillating;
        std::vector<int> expected;
    };
    // Oscillating runs back through the colours without repeating the end ones, 0 1 2 1 0;
    // otherwise the sequence starts again after the last, 0 1 2 0.
    for (const TRun& run : {TRun{true, {0, 1, 2, 1, 0, 1, 2}}, TRun{false, {0, 1, 2, 0, 1, 2, 0}}}) {
        FSchrift.FMFUmrissOsz = run.oscillating;
        FCanvas.g.Clear(0xFFFFFFFF);
        paint(QStringLiteral("I I I I I I I"));
        // The spaces yield no characters, so 13 letters and blanks leave 7 bars. The colours
        // advance per drawn character: counted by string position, the second bar would get colour
        // 2 instead of 1.
        ASSERT_EQ(FChars->Count(), 7);
        for (int i = 0; i < 7; ++i) {
            TGPRectF r;
            FChars->Items(i)->CharPath()->GetBounds(r);
            // The stroke runs along the left edge of the bar.
            EXPECT_EQ(at(r.X, r.Y + r.Height / 2).rgb(), colours[run.expected[size_t(i)]]) << i;
        }
    }
    // No colours at all: every character in the single outline's colour.
    FSchrift.FMehrfarbenUL.clear();
    FSchrift.FFarbeUL1 = 0xFF800080;
    FCanvas.g.Clear(0xFFFFFFFF);
    paint(QStringLiteral("I I"));
    TGPRectF r;
    FChars->Items(1)->CharPath()->GetBounds(r);
    EXPECT_EQ(at(r.X, r.Y + r.Height / 2).rgb(), qRgb(128, 0, 128));
}

TEST_F(PaintingTest, PolygonBackgroundAroundAllLinesOrEach)
{
    FSchrift.FTextHG = thPolygon;
    FSchrift.FTextHGForm = sfRectangle;
    FSchrift.FSmoothHGPolygon = 0;
    FSchrift.FFarbeHGPolygon = 0xFF00C000;
    FFont = effectFont(20, true);
    // Opens a gap between the lines, wide enough to probe whether the background fills it.
    FText.SetZeilenhoehe(2.0f);
    for (bool together : {true, false}) {
        SCOPED_TRACE(together);
        FSchrift.FTextHGKomplett = together;
        FCanvas.g.Clear(0xFFFFFFFF);
        paint(QStringLiteral("Zeile\r\nZeile"));
        // Five letters per line make index 5 the first letter of the second line, so fewer
        // characters would break the access below.
        ASSERT_GE(FChars->Count(), 10);
        TGPRectF first, second;
        FChars->Items(0)->CharPath()->GetBounds(first);
        FChars->Items(5)->CharPath()->GetBounds(second);
        const float between = (first.Y + first.Height + second.Y) / 2;
        const QColor p = at(first.X + 2, between);
        // The plate's green is 192 with no red, whereas white has red 255 and fails the second
        // test. The gap must be green only when one polygon surrounds both lines.
        EXPECT_EQ(p.green() > 150 && p.red() < 80, together) << p.name().toStdString();
        // Within the plate's margin left of the first glyph.
        const QColor beside = at(first.X - 3, first.Y + first.Height / 2);
        EXPECT_TRUE(beside.green() > 150 && beside.red() < 80) << beside.name().toStdString();
    }
}

TEST_F(PaintingTest, FormTextIsNotClippedToTheField)
{
    const TGPRectF field(-100, -40, 200, 80);
    for (TTextRichtung direction : {trNormal, trFormFuellung}) {
        SCOPED_TRACE(int(direction));
        FText.SetTextRichtung(direction);
        FText.SetJustification(btjustLeft);
        FCanvas.g.Clear(0xFFFFFFFF);
        // Laid out in a wide rectangle, so the text reaches past the field on both sides.
        const TGPRectF wide(-400, -40, 800, 80);
        FFont = effectFont(16, true);
        // Calls layout and painting directly because paint() passes one rectangle as both field
        // and text rectangle, and here they must differ.
        FChars = FSchrift.CreateTextChars(&FCanvas.g, QStringLiteral("Weit über das Feld hinaus"), wide, FFont.get(),
                                          &FText, 0, &FPath, TGPPointF(0, 0), TGPPointF(0, 0), FBounds);
        FSchrift.PaintTextChars(&FCanvas.g, FChars.get(), &FPath, FBounds, field, wide, FFont.get(), &FText, 0, 0,
                                TGPPointF(0, 0), 0xFF000000);
        FImage = FCanvas.image();
        int beyond = 0;
        forEachPixel(0, [&](float x, float y) {
            // Looks only left of the field, and 2 units away from its border so that blending at
            // the clip edge does not count.
            if (x < field.X - 2 && deepInside(x, y))
                beyond += !isWhite(at(x, y));
        });
        // Form text must leave more than 50 inked pixels beyond the field; normal text must not.
        EXPECT_EQ(beyond > 50, direction == trFormFuellung);
    }
}

// The self-contained variant lays a plain text out itself and leaves the clip to the text rectangle set.
TEST_F(PaintingTest, PlainTextPaintsAndKeepsTheClip)
{
    FFont->SetColor(0xFF0000FF);
    const TGPRectF txtRect(-300, -60, 600, 120);
    FSchrift.PaintText(&FCanvas.g, QStringLiteral("Schlicht"), TGPRectF(-400, -150, 800, 300), txtRect, FFont.get(),
                       &FText, 0, 0, TGPPointF(0, 0), 0);
    TGPRectF clip;
    // Read straight after painting, in world units: the clip has to match the text rectangle, from
    // -300 and 600 wide, not the field, from -400 and 800 wide.
    FCanvas.g.GetClipBounds(clip);
    EXPECT_NEAR(clip.X, -300, 1);
    EXPECT_NEAR(clip.Width, 600, 1);
    FImage = FCanvas.image();
    int blue = 0;
    // PaintText hands back no path to probe against, so the whole image is searched for the font's
    // blue. White is also high in blue, hence the limit on red.
    for (int y = 0; y < FImage.height(); ++y)
        for (int x = 0; x < FImage.width(); ++x) {
            const QColor c = FImage.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 60;
        }
    EXPECT_GT(blue, 1000);
}
