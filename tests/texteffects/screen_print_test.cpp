// Effect text on screen and in print: on screen the copies and rings are composed on the pixels, in print they
// are painted path by path as ever, and both show the same text.
#include "texteffects/schriftinfo.h"

#include "fills/effectpixels.h"
#include "fills/patheffects.h"
#include "tests/common/canvas.h"
#include "tests/common/extreme_values.h"
#include "tests/common/test_support.h"
#include "tests/common/work_clock.h"
#include "tests/texteffects/effect_canvas.h"
#include "text/glyphs/charpaths.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Text in a font of Points with the effects Effects sets, painted into Field (tenths of a millimetre about the
// centre) on an image of Dpi the size of a Width × Height field; Yardsticks, when given, takes the painting's cost.
QImage paintText(float dpi, int width, int height, const std::unique_ptr<TFontInfo>& font, const QString& text,
                 const TGPRectF& field, const std::function<void(TSchriftInfo&)>& effects, double* yardsticks = nullptr)
{
    auto bitmap =
        std::make_unique<TGPBitmap>(int(std::lround(width * dpi / 254)), int(std::lround(height * dpi / 254)));
    bitmap->SetResolution(dpi, dpi);
    TMyGraphics g(bitmap.get());
    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(0.1f);
    g.SetFaktor(0.1f);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.Clear(0xFFFFFFFF);
    g.TranslateTransform(float(width) / 2, float(height) / 2);
    TTextInfo textInfo;
    TSchriftInfo schrift;
    effects(schrift);
    TGPGraphicsPath path;
    TGPRectF bounds;
    const auto chars = schrift.CreateTextChars(&g, text, field, font.get(), &textInfo, 0, &path, TGPPointF(0, 0),
                                               TGPPointF(0, 0), bounds);
    fwktest::TWorkClock clock;
    schrift.PaintTextChars(&g, chars.get(), &path, bounds, field, field, font.get(), &textInfo, 0, 0, TGPPointF(0, 0),
                           0);
    g.endPainting();
    if (yardsticks)
        *yardsticks = clock.Yardsticks();
    return bitmap->toStraightImage().convertToFormat(QImage::Format_ARGB32);
}

// 40 characters at 24 points with a soft extrusion and a glowing outline, as the benchmark paints them, on an
// image of Dpi the size of a 160 × 60 mm field; Pixels says whether the effects may be composed on pixels.
QImage paintCard(float dpi, bool pixels)
{
    AllowEffectsInPixels(pixels);
    const QImage card = paintText(dpi, 1600, 600, effectFont(24, true),
                                  QStringLiteral("Herzlichen Glückwunsch\r\nzum Geburtstag, Anna"),
                                  TGPRectF(-780, -280, 1560, 560), [](TSchriftInfo& Schrift) {
                                      Schrift.FTextEffekt = teExtruiert;
                                      Schrift.FWeicherEffekt = true;
                                      Schrift.FBreiteExtrude = 8;
                                      Schrift.FTextOutline = toGlowing;
                                  });
    AllowEffectsInPixels(true);
    return card;
}

} // namespace

TEST(EffectTextScreenAndPrint, PrintAt300DpiIsPaintedPathByPath)
{
    const QImage composed = paintCard(300, true);
    const QImage pathByPath = paintCard(300, false);
    ASSERT_FALSE(composed.isNull());
    EXPECT_TRUE(composed == pathByPath);
}

TEST(EffectTextScreenAndPrint, ScreenAt96DpiShowsWhatPathByPathShows)
{
    const QImage composed = paintCard(96, true);
    const QImage pathByPath = paintCard(96, false);
    ASSERT_EQ(composed.size(), pathByPath.size());
    int largest = 0, changed = 0, inked = 0;
    double sum = 0;
    for (int y = 0; y < composed.height(); ++y)
        for (int x = 0; x < composed.width(); ++x) {
            const QRgb p = composed.pixel(x, y), q = pathByPath.pixel(x, y);
            const int d = fwktest::channelDistance(p, q);
            largest = std::max(largest, d);
            sum += d;
            changed += d > 16;
            inked += q != qRgb(255, 255, 255);
        }
    EXPECT_GT(inked, 10000);
    // Only edge pixels of copies and rings differ, and only a few of them noticeably.
    EXPECT_LE(largest, 110);
    EXPECT_LT(changed, inked / 25);
    EXPECT_LT(sum / inked, 3.5);

    // Composed on pixels above, path by path below, each beside its first word four times enlarged.
    const QRect word(105, 75, 170, 40);
    QImage both(composed.width() + word.width() * 4, composed.height() * 2, QImage::Format_ARGB32);
    both.fill(Qt::white);
    QPainter p(&both);
    for (int i = 0; i < 2; ++i) {
        const QImage& image = i == 0 ? composed : pathByPath;
        p.drawImage(0, i * composed.height(), image);
        p.drawImage(QRect(composed.width(), i * composed.height(), word.width() * 4, word.height() * 4),
                    image.copy(word));
    }
    p.end();
    EXPECT_TRUE(fwktest::savePng(both, QStringLiteral("effect_text_96dpi.png")));
    RecordProperty("changed", changed);
}

// Every glow at its widest (the letters', the outline's of both widths, the background's) on 200 characters at 72
// points, on screen at 96 dpi, costs about the pixels it covers: the letters' glow is grown pixel by pixel rather than
// painted as runs each as wide as the glow, and the outline's rings are measured from the outline once per pixel
// rather than from each of its segments as far as they reach. Painted so, it took some 50 yardsticks.
TEST(EffectTextScreenAndPrint, TheWidestGlowsOnALongTextCostThePixelsTheyCover)
{
    QString text;
    while (text.size() < 200)
        text += QStringLiteral("Glühen ");
    double yardsticks = 0;
    const QImage painted = paintText(96, 1800, 2600, effectFont(72), text.left(200), TGPRectF(-900, -1300, 1800, 2600),
                                     extremes::SetWidestGlow, &yardsticks);
    std::printf("the widest glows on 200 characters: %.1f yardsticks\n", yardsticks);
    fwktest::savePng(painted, QStringLiteral("effect_text_widest_glows.png"));
    int inked = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            inked += painted.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, painted.width() * painted.height() / 4);
    EXPECT_LT(yardsticks, 40 * (fwktest::UnderSanitizer ? 5 : 1));
}
