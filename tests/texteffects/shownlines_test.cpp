// A text far longer than its field: laid out only where the field (and the reach of its effects) can show it, it
// paints the same picture as the whole text laid out and merged.
#include "texteffects/schriftinfo.h"

#include "tests/common/test_support.h"
#include "tests/texteffects/effect_canvas.h"
#include "text/glyphs/charpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

QString longText()
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text +=
            QStringLiteral("Gruß %1 an Jäger und Äbtissin, ").arg(i) + (i % 9 == 8 ? QStringLiteral("\r") : QString());
    return text;
}

// A field of 700 x 400 tenths of a millimetre (unless told otherwise) on a canvas twice its size, painted as a text
// field paints: the whole text merged (as without a shown rectangle), or only what the field shows.
QImage paintField(const std::function<void(TSchriftInfo&, TTextInfo&)>& setUp, float fldAngle, bool shownOnly,
                  const QString& text = longText(), const TGPRectF& field = TGPRectF(-350, -200, 700, 400))
{
    TEffectCanvas canvas(1400, 900);
    TMyGraphics& g = canvas.g;
    const std::unique_ptr<TFontInfo> font = effectFont(14);
    TTextInfo textInfo;
    TSchriftInfo schrift;
    setUp(schrift, textInfo);
    const TGPRectF textRect = InflatedRectF(field, -10, -10);
    TGPGraphicsPath path;
    TGPRectF bounds;
    std::unique_ptr<TGPTextCharPaths> chars;
    if (shownOnly) {
        const float margin = schrift.ShownMargin(font.get());
        TGPRectF shown = InflatedRectF(field, margin, margin);
        if (schrift.FTextHG != thOhne) {
            TGPRectF visible;
            g.GetVisibleClipBounds(visible);
            // Turned by any angle the canvas stays within a circle about the field.
            const float r = std::hypot(visible.Width, visible.Height);
            shown = TGPRectF(-r, -r, 2 * r, 2 * r);
        }
        chars = schrift.CreateTextChars(&g, text, textRect, font.get(), &textInfo, fldAngle, &path, TGPPointF(0, 0),
                                        RectFCenter(textRect), bounds, &shown, &field);
    } else {
        chars = schrift.CreateTextChars(&g, text, textRect, font.get(), &textInfo, fldAngle, &path, TGPPointF(0, 0),
                                        RectFCenter(textRect), bounds, nullptr, &field);
    }
    schrift.PaintTextChars(&g, chars.get(), &path, bounds, field, textRect, font.get(), &textInfo, fldAngle, 0,
                           TGPPointF(0, 0), 0);
    return canvas.image().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(EffectTextShownLines, PaintTheSameAsTheWholeText)
{
    struct Case {
        const char* name;
        std::function<void(TSchriftInfo&, TTextInfo&)> setUp;
        float fldAngle;
        bool merged = false;
    };
    const Case cases[] = {
        {"plain-centred", [](TSchriftInfo&, TTextInfo&) {}, 0},
        {"top-left",
         [](TSchriftInfo&, TTextInfo& t) { t.SetAlignmentV(StringAlignmentNear), t.SetJustification(btjustLeft); }, 0},
        {"bottom-justified-turned",
         [](TSchriftInfo&, TTextInfo& t) { t.SetAlignmentV(StringAlignmentFar), t.SetJustification(btjustFull); }, 30},
        {"upwards", [](TSchriftInfo&, TTextInfo& t) { t.SetTextRichtung(trNachOben); }, 0},
        {"turned-text", [](TSchriftInfo&, TTextInfo& t) { t.SetTextRichtung(trGedreht), t.SetTxtAngle(20); }, 10},
        {"shadow", [](TSchriftInfo& s, TTextInfo&) { s.FTextEffekt = teSchatten, s.FBreiteSchatten = 6; }, 0},
        {"outline", [](TSchriftInfo& s, TTextInfo&) { s.FTextOutline = toOutline, s.FBreiteUL1 = 3; }, 0, true},
        {"glow-turned",
         [](TSchriftInfo& s, TTextInfo& t) {
             s.FTextEffekt = teGluehen, s.FBreiteGluehen = 5;
             t.SetAlignmentV(StringAlignmentFar);
         },
         25, true},
        {"dancing",
         [](TSchriftInfo& s, TTextInfo&) {
             s.FCharRotate = true, s.FCharRotates = {10, -15, 5};
             s.FCharOffset = true, s.FCharOffsets = {{0, 4}, {0, -6}};
         },
         0},
        {"background-polygon-all-lines",
         [](TSchriftInfo& s, TTextInfo&) { s.FTextHG = thPolygon, s.FTextHGKomplett = true; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage whole = paintField(c.setUp, c.fldAngle, false);
        const QImage shown = paintField(c.setUp, c.fldAngle, true);
        ASSERT_EQ(whole.size(), shown.size());
        int largest = 0, changed = 0, inked = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const int d = fwktest::channelDistance(whole.pixel(x, y), shown.pixel(x, y));
                largest = std::max(largest, d);
                changed += d > 24;
                inked += whole.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_GT(inked, 20000);
        if (c.merged) {
            // The outline strokes the merged glyphs: only the lines laid out differ, and not in one pixel.
            EXPECT_EQ(largest, 0);
        } else {
            // Filled without merging, a glyph's curved edge may differ by a shade from the flattened outline.
            EXPECT_LE(largest, 48);
            EXPECT_LE(changed, inked / 200);
        }
        std::printf("%-30s inked %7d  changed %4d  largest %3d\n", c.name, inked, changed, largest);
        if (std::string(c.name) == "dancing" || std::string(c.name) == "bottom-justified-turned")
            fwktest::savePng(shown, QStringLiteral("effect_text_shown_lines_%1.png").arg(QLatin1String(c.name)));
    }
}

// A line the field does not show leaves no ink, also where dancing characters would lift its glyphs into view: a
// second line of umlauts just below the field adds nothing to the first line's picture, laid out whole or by the
// shown lines alone.
TEST(EffectTextShownLines, AHiddenLineLeavesNoInkWhenItsCharactersDance)
{
    const auto topLeft = [](TSchriftInfo&, TTextInfo& t) {
        t.SetAlignmentV(StringAlignmentNear), t.SetJustification(btjustLeft);
    };
    const auto dancing = [&](TSchriftInfo& s, TTextInfo& t) {
        topLeft(s, t);
        s.FCharRotate = true, s.FCharRotates = {10, -15, 5};
        s.FCharOffset = true, s.FCharOffsets = {{0, 4}, {0, -6}};
    };
    const QString first = QStringLiteral("Gruß an Jäger");
    const QString both = first + QStringLiteral("\rÄÄÄÄÄÄÄÄ ÖÖÖÖ ÜÜÜÜ");
    // Where the second line's ink begins, still, in a field tall enough for both lines.
    const QImage tall = paintField(topLeft, 0, false, both);
    std::vector<int> inkedRows;
    for (int y = 0; y < tall.height(); ++y)
        for (int x = 0; x < tall.width(); ++x)
            if (qGray(tall.pixel(x, y)) < 128) {
                inkedRows.push_back(y);
                break;
            }
    ASSERT_FALSE(inkedRows.empty());
    int secondTop = -1;
    for (size_t i = 1; i < inkedRows.size(); ++i)
        if (inkedRows[i] > inkedRows[i - 1] + 1) {
            secondTop = inkedRows[i];
            break;
        }
    ASSERT_GT(secondTop, 0);
    // The field ends 3 tenths of a millimetre above it: the second line lies wholly below, within the dance's lift.
    const float bottom = float(secondTop - tall.height() / 2 - 3);
    const TGPRectF field(-350, -200, 700, bottom + 200);
    const QImage alone = paintField(dancing, 0, false, first, field);
    for (const bool shownOnly : {false, true}) {
        SCOPED_TRACE(shownOnly ? "shown lines" : "whole text");
        const QImage painted = paintField(dancing, 0, shownOnly, both, field);
        int stray = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                stray += fwktest::channelDistance(painted.pixel(x, y), alone.pixel(x, y)) > 48;
        EXPECT_EQ(stray, 0);
        if (shownOnly)
            fwktest::savePng(painted, QStringLiteral("effect_text_hidden_line_dancing.png"));
    }
}
