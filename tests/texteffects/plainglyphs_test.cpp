// Plain text drawn from the glyph cache: the glyphs stand where their outlines stand, and the picture is the one
// the filled outlines give.
#include "texteffects/schriftinfo.h"

#include "tests/common/test_support.h"
#include "tests/texteffects/effect_canvas.h"
#include "text/glyphs/blocktext.h"
#include "text/glyphs/charpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

QString runningText(int words)
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += QStringLiteral("Gruß %1 an Jäger, Äbtissin und Wölfe; ").arg(i)
                + (i % 7 == 6 ? QStringLiteral("\r") : QString());
    return text;
}

struct TCase {
    const char* name;
    std::function<void(TTextInfo&, TFontInfo&)> setUp;
    int words = 12;
    float scale = 0.1f;   // page scale: 254 dpi at 0.1, about 96 dpi at 0.0378
    float stretch = 1.0f; // the world's scale across over its scale down
};

// The field (600 x 300 tenths of a millimetre about the origin) as its outlines are laid out and filled, and as
// its glyphs are placed and drawn.
struct TBoth {
    QImage outlines, glyphs;
    TGPGraphicsPath outlinePath, glyphPath;
    bool placed = false, drawn = false;
};

TBoth paintBoth(const TCase& c)
{
    TBoth both;
    const TGPRectF field(-300, -150, 600, 300);
    const TGPRectF textRect = InflatedRectF(field, -10, -10);
    const QString text = runningText(c.words);
    auto paint = [&](bool glyphs) {
        const int side = int(std::ceil(1600 * c.scale / 0.1f));
        TEffectCanvas canvas(side, side / 2);
        canvas.g.SetPageScale(c.scale);
        canvas.g.ResetTransform();
        canvas.g.TranslateTransform(800, 400);
        canvas.g.ScaleTransform(c.stretch, 1);
        const std::unique_ptr<TFontInfo> font = effectFont(14);
        TTextInfo info;
        c.setUp(info, *font);
        TSchriftInfo schrift;
        const TGPRectF shown = InflatedRectF(field, schrift.ShownMargin(font.get()), schrift.ShownMargin(font.get()));
        if (glyphs) {
            TBlockGlyphs placed;
            both.placed = schrift.PlaceTextGlyphs(text, textRect, font.get(), &info, shown, placed);
            both.drawn = both.placed && schrift.PaintTextGlyphs(&canvas.g, placed, field, font.get());
            TGPBlockText block;
            block.SetFont(placed.font, true);
            block.AddGlyphOutlines(placed.glyphs, &both.glyphPath);
            both.glyphs = canvas.image().convertToFormat(QImage::Format_ARGB32);
        } else {
            TGPRectF bounds;
            const std::unique_ptr<TGPTextCharPaths> chars =
                schrift.CreateTextChars(&canvas.g, text, textRect, font.get(), &info, 0, &both.outlinePath,
                                        TGPPointF(0, 0), RectFCenter(textRect), bounds, &shown);
            schrift.PaintTextChars(&canvas.g, chars.get(), &both.outlinePath, bounds, field, textRect, font.get(),
                                   &info, 0, 0, TGPPointF(0, 0), 0);
            both.outlines = canvas.image().convertToFormat(QImage::Format_ARGB32);
        }
    };
    paint(false);
    paint(true);
    return both;
}

TEST(PlainTextGlyphs, StandWhereTheirOutlinesStandAndPaintTheSamePicture)
{
    const TCase cases[] = {
        {"centred", [](TTextInfo&, TFontInfo&) {}},
        {"left-top",
         [](TTextInfo& t, TFontInfo&) { t.SetJustification(btjustLeft), t.SetAlignmentV(StringAlignmentNear); }},
        {"right-bottom",
         [](TTextInfo& t, TFontInfo&) { t.SetJustification(btjustRight), t.SetAlignmentV(StringAlignmentFar); }},
        {"justified", [](TTextInfo& t, TFontInfo&) { t.SetJustification(btjustFull); }},
        {"scaled-lines", [](TTextInfo& t, TFontInfo&) { t.SetJustification(btjustFull), t.SetVarCharWidth(true); }},
        {"serif-bold-italic-red",
         [](TTextInfo&, TFontInfo& f) {
             f.SetName(QStringLiteral("Liberation Serif")), f.SetBold(true), f.SetItalic(true);
             f.SetColor(0xFFC02020);
         }},
        {"overflowing-96dpi", [](TTextInfo& t, TFontInfo&) { t.SetAlignmentV(StringAlignmentFar); }, 400, 0.0378f},
        // A window's A4 sheet rounded to whole pixels: 363 across for 2,100 units, 513 down for 2,970.
        {"window-96dpi", [](TTextInfo&, TFontInfo&) {}, 12, 0.0378f, float((363.0 / 2100) / (513.0 / 2970))},
        {"window-narrower", [](TTextInfo&, TFontInfo&) {}, 12, 0.1f, 0.992f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TBoth both = paintBoth(c);
        ASSERT_TRUE(both.placed);
        ASSERT_TRUE(both.drawn);

        // Figure by figure the outlines the placed glyphs give are those the layout gives.
        ASSERT_GT(both.outlinePath.GetPointCount(), 1000);
        ASSERT_EQ(both.glyphPath.GetPointCount(), both.outlinePath.GetPointCount());
        const std::vector<TGPPointF> a = both.outlinePath.Points(), b = both.glyphPath.Points();
        float farthest = 0;
        for (size_t i = 0; i < a.size(); ++i)
            farthest = std::max({farthest, std::abs(a[i].X - b[i].X), std::abs(a[i].Y - b[i].Y)});
        EXPECT_LT(farthest, 0.01f);

        // What a person sees: the same ink in the same places. Qt's glyph cache puts a glyph on a whole pixel row
        // (across it keeps a quarter pixel), so a line may sit up to half a pixel from its outlines: each pixel is
        // compared with the outlines' pixel, its neighbours above and below, and the half-row shifts between.
        const QImage& old = both.outlines;
        const QImage& now = both.glyphs;
        long inkOld = 0, inkNow = 0;
        int largest = 0, changed = 0, inked = 0;
        QRect boxOld, boxNow;
        for (int y = 0; y < old.height(); ++y)
            for (int x = 0; x < old.width(); ++x) {
                const int dOld = 255 - qGray(old.pixel(x, y)), dNow = 255 - qGray(now.pixel(x, y));
                inkOld += dOld;
                inkNow += dNow;
                if (dOld > 128)
                    boxOld |= QRect(x, y, 1, 1);
                if (dNow > 128)
                    boxNow |= QRect(x, y, 1, 1);
                const int here = qGray(old.pixel(x, y)), seen = qGray(now.pixel(x, y));
                int d = std::abs(here - seen);
                for (int dy : {-1, 1})
                    if (y + dy >= 0 && y + dy < old.height()) {
                        const int there = qGray(old.pixel(x, y + dy));
                        d = std::min({d, std::abs(there - seen), std::abs((here + there) / 2 - seen)});
                    }
                largest = std::max(largest, d);
                changed += d > 48;
                inked += dOld > 0;
            }
        std::printf("%-24s inked %7d  changed %5d  largest %3d  ink %.4f\n", c.name, inked, changed, largest,
                    double(inkNow) / double(std::max(1L, inkOld)));
        EXPECT_GT(inked, 2000);
        EXPECT_NEAR(double(inkNow), double(inkOld), 0.015 * double(inkOld));
        EXPECT_LE(largest, 140);
        EXPECT_LE(changed, inked / 12);
        EXPECT_LE(std::abs(boxOld.left() - boxNow.left()), 1);
        EXPECT_LE(std::abs(boxOld.right() - boxNow.right()), 1);
        EXPECT_LE(std::abs(boxOld.top() - boxNow.top()), 2);
        EXPECT_LE(std::abs(boxOld.bottom() - boxNow.bottom()), 2);
        if (std::string(c.name) == "centred" || std::string(c.name) == "overflowing-96dpi"
            || std::string(c.name) == "window-96dpi") {
            fwktest::savePng(old, QStringLiteral("plain_text_outlines_%1.png").arg(QLatin1String(c.name)));
            fwktest::savePng(now, QStringLiteral("plain_text_glyphs_%1.png").arg(QLatin1String(c.name)));
        }
    }
}

// Scales across and down further apart than a window's rounding: the outlines are filled, as before.
TEST(PlainTextGlyphs, WorldsStretchedFurtherKeepTheirOutlines)
{
    for (float stretch : {1.02f, 0.5f}) {
        TCase c{"stretched", [](TTextInfo&, TFontInfo&) {}};
        c.stretch = stretch;
        const TBoth both = paintBoth(c);
        EXPECT_TRUE(both.placed) << stretch;
        EXPECT_FALSE(both.drawn) << stretch;
    }
}

} // namespace
