// Text on the GDI+ graphics: font heights in page units, baseline placement, alignment, clipping,
// character ranges, and glyph outlines in paths with a marker per character.
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fontoutlinecache.h"
#include "platform/gdiplus/gdiplus.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <thread>

using namespace fwktest;

TEST(FontDraw, FontHeightsFollowTheTablesInEveryPageUnit)
{
    TGPBitmap b(10, 10);
    b.SetResolution(96, 96);
    TGPGraphics g(&b);
    const TGPFontFamily arial(QStringLiteral("Arial"));
    for (float size : {8.f, 12.f, 36.f}) {
        g.SetPageUnit(UnitPixel);
        g.SetPageScale(1);
        const TGPFont points(&arial, size, FontStyleRegular, UnitPoint);
        EXPECT_NEAR(g.FontEmSize(&points), size * 96 / 72, 1e-4);
        EXPECT_NEAR(points.GetHeight(&g), size * 96 / 72 * 2355 / 2048, 1e-3);
        EXPECT_NEAR(points.GetHeight(96.f), size * 96 / 72 * 2355 / 2048, 1e-3);
        // Millimetre pages scaled by millimetres per pixel: a millimetre font of (tenths × factor)
        // comes out in tenths of a millimetre, the layout's unit.
        const float faktor = float(25.4 / 96);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(faktor);
        const TGPFont mm(&arial, size * 254 / 72 * faktor, FontStyleRegular, UnitMillimeter);
        EXPECT_NEAR(g.FontEmSize(&mm), size * 254 / 72, 1e-3);
        EXPECT_NEAR(mm.GetHeight(&g), size * 254 / 72 * 2355 / 2048, 1e-2);
    }
    // On that page a page unit is one pixel: 72 points are an inch of 96 of them.
    const TGPFont big(&arial, 72, FontStyleRegular, UnitPoint);
    EXPECT_NEAR(g.FontEmSize(&big), 96, 1e-3);
    // World-unit fonts are sized in page units directly.
    const TGPFont world(&arial, 50, FontStyleRegular, UnitWorld);
    EXPECT_NEAR(g.FontEmSize(&world), 50, 1e-6);
}

TEST(FontDraw, UnknownFamiliesAndStyles)
{
    const TGPFontFamily none(QStringLiteral("Keine Schrift"));
    EXPECT_EQ(none.GetLastStatus(), FontFamilyNotFound);
    EXPECT_FALSE(none.IsStyleAvailable(FontStyleRegular));
    EXPECT_EQ(none.GetEmHeight(FontStyleRegular), 0);
    // A font by an unknown name falls back to the generic sans-serif family.
    const TGPFont font(QStringLiteral("Keine Schrift"), 10);
    EXPECT_TRUE(font.IsAvailable());
    TGPFontFamily family;
    font.GetFamily(&family);
    EXPECT_EQ(family.FamilyName(), QStringLiteral("Liberation Sans"));
    // The Windows name is kept as given.
    QString name;
    TGPFontFamily(QStringLiteral("Arial")).GetFamilyName(name);
    EXPECT_EQ(name, QStringLiteral("Arial"));
}

TEST(FontDraw, TheBaselineLiesAscentBelowTheOrigin)
{
    for (float px : {20.f, 40.f, 64.f}) {
        Canvas c(300, 120);
        const TGPFont font(QStringLiteral("Arial"), px, FontStyleRegular, UnitPixel);
        TGPSolidBrush black(Black);
        c.g.DrawString(QStringLiteral("H"), -1, &font, TGPPointF(30, 10), TGPStringFormat::GenericTypographic(),
                       &black);
        const QRect ink = c.ink();
        const double baseline = 10 + px * 1854.0 / 2048.0;
        EXPECT_NEAR(ink.bottom() + 1, baseline, 1.0) << px;
        // "H" stands cap height (1409 units) above the baseline.
        EXPECT_NEAR(ink.top(), baseline - px * 1409.0 / 2048.0, 1.0) << px;
    }
}

TEST(FontDraw, AlignmentPaddingAndClipping)
{
    const TGPFont font(QStringLiteral("Arial"), 30, FontStyleRegular, UnitPixel);
    TGPSolidBrush black(Black);
    TGPStringFormat far(*TGPStringFormat::GenericTypographic());
    far.SetAlignment(StringAlignmentFar);
    Canvas c(300, 120);
    TGPRectF box;
    c.g.MeasureString(QStringLiteral("Ende"), -1, &font, TGPPointF(250, 20), &far, box);
    EXPECT_NEAR(box.X + box.Width, 250, 1e-3);
    c.g.DrawString(QStringLiteral("Ende"), -1, &font, TGPPointF(250, 20), &far, &black);
    const QRect ink = c.ink();
    EXPECT_LE(ink.right(), 250);
    EXPECT_GE(ink.right(), 245);

    // The default format puts a sixth of the em before the text.
    TGPRectF typo, padded;
    c.g.MeasureString(QStringLiteral("Ende"), -1, &font, TGPPointF(0, 0), TGPStringFormat::GenericTypographic(), typo);
    c.g.MeasureString(QStringLiteral("Ende"), -1, &font, TGPPointF(0, 0), nullptr, padded);
    EXPECT_NEAR(padded.Width - typo.Width, 10, 1e-3);
    EXPECT_NEAR(padded.Height, 30 * 2355.0 / 2048.0, 1e-3);

    // A layout rectangle clips the default format; the typographic one does not clip.
    Canvas clipped(300, 120);
    clipped.g.DrawString(QStringLiteral("Abschnitt"), -1, &font, TGPRectF(10, 10, 60, 15), nullptr, &black);
    EXPECT_LE(clipped.ink().bottom(), 24);
    Canvas open(300, 120);
    open.g.DrawString(QStringLiteral("Abschnitt"), -1, &font, TGPRectF(10, 10, 500, 15),
                      TGPStringFormat::GenericTypographic(), &black);
    EXPECT_TRUE(open.ink().isEmpty()); // the line does not fit the height: whole lines only
}

TEST(FontDraw, CharacterRangesBecomeRegions)
{
    Canvas c(300, 120);
    const TGPFont font(QStringLiteral("Arial"), 20, FontStyleRegular, UnitPixel);
    TGPStringFormat f;
    f.SetMeasurableCharacterRanges({{0, 2}, {2, 1}});
    TGPRegion regions[2];
    ASSERT_EQ(c.g.MeasureCharacterRanges(QStringLiteral("abc"), -1, &font, TGPRectF(0, 0, 1e6f, 1e6f), &f, 2, regions),
              Ok);
    TGPRectF first, second;
    regions[0].GetBounds(first, &c.g);
    regions[1].GetBounds(second, &c.g);
    EXPECT_NEAR(first.X, 20.0 / 6, 1e-3);
    EXPECT_NEAR(second.X, first.X + first.Width, 1e-3);
    EXPECT_NEAR(first.Height, 20 * 2355.0 / 2048.0, 1e-3);
    TGPRegion one[1];
    EXPECT_EQ(c.g.MeasureCharacterRanges(QStringLiteral("abc"), -1, &font, TGPRectF(), &f, 1, one), InvalidParameter);
}

TEST(FontDraw, AddStringPlacesOutlinesAsDrawStringDoesWithAMarkerPerCharacter)
{
    const TGPFontFamily arial(QStringLiteral("Arial"));
    // The ink of "H" in design units, from the face itself.
    const QRawFont& raw = arial.Face(0)->raw;
    const QRectF hInk = raw.pathForGlyph(raw.glyphIndexesForString(QStringLiteral("H")).value(0)).boundingRect();
    TGPGraphicsPath path;
    ASSERT_EQ(path.AddString(QStringLiteral("HI l"), -1, &arial, FontStyleRegular, 40, TGPPointF(10, 5),
                             TGPStringFormat::GenericTypographic()),
              Ok);
    int markers = 0;
    for (uint8_t t : path.Types())
        if (t & PathPointTypePathMarker)
            ++markers;
    EXPECT_EQ(markers, 3); // the blank has no outline
    EXPECT_EQ(path.Types().front(), PathPointTypeStart);
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_NEAR(bounds.Y + bounds.Height, 5 + 40 * 1854.0 / 2048.0, 0.01); // on the baseline
    EXPECT_NEAR(bounds.X, 10 + 40 * hInk.left() / 2048.0, 0.01);
    // The default format moves the outlines a sixth of the em to the right.
    TGPGraphicsPath padded;
    padded.AddString(QStringLiteral("H"), -1, &arial, FontStyleRegular, 60, TGPPointF(0, 0), nullptr);
    padded.GetBounds(bounds);
    EXPECT_NEAR(bounds.X, 10 + 60 * hInk.left() / 2048.0, 0.01);
    const TGPFontFamily none(QStringLiteral("Keine Schrift"));
    EXPECT_EQ(padded.AddString(QStringLiteral("H"), -1, &none, 0, 60, TGPPointF(0, 0), nullptr), InvalidParameter);
}

TEST(FontDraw, PictureOfAlignedAndRotatedText)
{
    Canvas c(480, 300);
    const TGPFont font(QStringLiteral("Times New Roman"), 22, FontStyleItalic, UnitPixel);
    TGPSolidBrush brush(0xFF203080);
    TGPPen frame(0xFFB0B0B0, 1);
    const TGPRectF area(20, 20, 440, 120);
    c.g.DrawRectangle(&frame, area);
    TGPStringFormat f;
    const TStringAlignment aligns[] = {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar};
    for (TStringAlignment a : aligns) {
        f.SetAlignment(a);
        f.SetLineAlignment(a);
        c.g.DrawString(QStringLiteral("Ausrichtung"), -1, &font, area, &f, &brush);
    }
    c.g.TranslateTransform(240, 220);
    for (int angle = 0; angle < 360; angle += 45) {
        const TGraphicsState s = c.g.Save();
        c.g.RotateTransform(float(angle));
        c.g.DrawString(QStringLiteral("  gedreht"), -1, &font, TGPPointF(0, 0), nullptr, &brush);
        c.g.Restore(s);
    }
    c.g.endPainting();
    EXPECT_TRUE(fwktest::savePng(c.bitmap.toStraightImage(), QStringLiteral("font_aligned_rotated.png")));
    EXPECT_FALSE(c.ink().isEmpty());
}

TEST(FontDraw, StylesTheFamilyLacksAreImitated)
{
    // This family has a regular face only: bold comes out thicker, italic slanted.
    const TGPFontFamily family(QStringLiteral("DejaVu Math TeX Gyre"));
    ASSERT_FALSE(family.IsStyleAvailable(FontStyleBold));
    auto bounds = [&](int style) {
        TGPGraphicsPath path;
        path.AddString(QStringLiteral("I"), -1, &family, style, 100, TGPPointF(0, 0),
                       TGPStringFormat::GenericTypographic());
        TGPRectF b;
        path.GetBounds(b);
        return b;
    };
    const TGPRectF regular = bounds(FontStyleRegular);
    const TGPRectF bold = bounds(FontStyleBold);
    const TGPRectF italic = bounds(FontStyleItalic);
    EXPECT_GT(bold.Width, regular.Width + 2);
    EXPECT_GT(italic.Width, regular.Width + 10);
    EXPECT_NEAR(italic.Y + italic.Height, regular.Y + regular.Height, 0.5);
    // A family with real bold faces draws them as they are.
    const TGPFontFamily arial(QStringLiteral("Arial"));
    TGPGraphicsPath real;
    real.AddString(QStringLiteral("I"), -1, &arial, FontStyleBold, 100, TGPPointF(0, 0),
                   TGPStringFormat::GenericTypographic());
    TGPRectF b;
    real.GetBounds(b);
    const QRawFont& raw = arial.Face(FontStyleBold)->raw;
    EXPECT_NEAR(b.Width,
                raw.pathForGlyph(raw.glyphIndexesForString(QStringLiteral("I")).value(0)).boundingRect().width() * 100
                    / 2048,
                0.01);
}

TEST(FontDraw, OutlinesAreReadOncePerFaceAndSize)
{
    const TGPFontFamily family(QStringLiteral("Liberation Serif"));
    const QString text = QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich");
    auto outlines = [&](float size) {
        TGPGraphicsPath path;
        path.AddString(text, -1, &family, FontStyleRegular, size, TGPPointF(3.25f, 7), nullptr);
        return path;
    };
    const TGPGraphicsPath first = outlines(23.5f);
    const int cached = fontlayout::cachedGlyphOutlines();
    const TGPGraphicsPath second = outlines(23.5f);
    EXPECT_EQ(fontlayout::cachedGlyphOutlines(), cached); // nothing read anew
    EXPECT_EQ(first.Points(), second.Points());
    EXPECT_EQ(first.Types(), second.Types());
    // Another size is an outline of its own for each glyph. The outlines are kept for the whole run: a run of this
    // test again in the same process takes a size not read before.
    static float otherSize = 31;
    outlines(otherSize);
    otherSize += 0.25f;
    EXPECT_GT(fontlayout::cachedGlyphOutlines(), cached + 10);
}

TEST(FontDraw, SolidTextDrawnThroughTheGlyphCacheMatchesItsOutlines)
{
    // One colour goes through Qt's glyph cache; a gradient of that same colour fills the outlines.
    const TGPFont font(QStringLiteral("Liberation Sans"), 9, FontStyleRegular, UnitPoint);
    const QString text = QStringLiteral("Häkchen, Quittung & Übermorgen 0123");
    auto draw = [&](const TGPBrush& brush) {
        TGPBitmap bitmap(400, 60);
        bitmap.SetResolution(150, 150);
        TGPGraphics g(&bitmap);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.5f);
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        g.Clear(White);
        g.DrawString(text, -1, &font, TGPPointF(3.3f, 4.7f), nullptr, &brush);
        g.endPainting();
        return bitmap.toStraightImage();
    };
    const QImage cached = draw(TGPSolidBrush(Black));
    const QImage filled = draw(TGPLinearGradientBrush(TGPPointF(0, 0), TGPPointF(100, 0), Black, Black));
    fwktest::savePng(cached, "font_glyph_cache.png");
    fwktest::savePng(filled, "font_glyph_outlines.png");
    auto measure = [](const QImage& image, double& ink, QRect& box) {
        ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int dark = 255 - qGray(image.pixel(x, y));
                ink += dark / 255.0;
                if (dark > 64)
                    box |= QRect(x, y, 1, 1);
            }
    };
    double inkCached = 0, inkFilled = 0;
    QRect boxCached, boxFilled;
    measure(cached, inkCached, boxCached);
    measure(filled, inkFilled, boxFilled);
    ASSERT_GT(inkFilled, 100);
    EXPECT_NEAR(inkCached, inkFilled, 0.05 * inkFilled);
    EXPECT_LE(std::abs(boxCached.left() - boxFilled.left()), 1);
    EXPECT_LE(std::abs(boxCached.right() - boxFilled.right()), 1);
    EXPECT_LE(std::abs(boxCached.top() - boxFilled.top()), 1);
    EXPECT_LE(std::abs(boxCached.bottom() - boxFilled.bottom()), 1);
}

TEST(FontDraw, TextDrawnFromAWorkerThreadEqualsTheMainThreads)
{
    // A zoom worker draws while the main thread does: through the glyph cache and through outlines.
    const TGPFont font(QStringLiteral("Liberation Sans"), 17.25f, FontStyleItalic, UnitPixel);
    const QString text = QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich");
    auto draw = [&](bool solid) {
        Canvas canvas(700, 60);
        const TGPSolidBrush black(Black);
        const TGPLinearGradientBrush gradient(TGPPointF(0, 0), TGPPointF(700, 0), Black, 0xFF0000FF);
        canvas.g.DrawString(text, -1, &font, TGPRectF(5, 5, 690, 50), nullptr,
                            solid ? static_cast<const TGPBrush*>(&black) : &gradient);
        canvas.g.endPainting();
        return canvas.bitmap.toStraightImage();
    };
    for (bool solid : {true, false}) {
        QImage fromWorker;
        std::thread worker([&] { fromWorker = draw(solid); });
        const QImage fromMain = draw(solid);
        worker.join();
        EXPECT_EQ(fromMain, fromWorker) << solid;
        EXPECT_EQ(fromMain, draw(solid)) << solid;
    }
}
