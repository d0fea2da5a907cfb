// Tests of the formatted-text fonts: the cache key, metrics, glyph widths with kerning and the small-capitals font.
#include "tests/text/formtext_support.h"

#include "platform/gdiplus/font.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Liberation Sans (Arial's stand-in) in design units: em 2048, win ascent 1854, win descent 434,
// GDI line spacing 2355.
constexpr double Em = 2048, WinAscent = 1854, WinDescent = 434, LineSpacing = 2355;

} // namespace

TEST(FormTextFonts, OneFontAcrossLetterCaseAndColour)
{
    TMyFormTextFonts cache;
    TGPFontInfo red(QStringLiteral("Arial"), 11, 0xFFFF0000);
    TGPFontInfo blue(QStringLiteral("ARIAL"), 11, 0xFF0000FF);
    TMyFormTextFont* first = cache.GetFont(&red);
    EXPECT_EQ(cache.GetFont(&blue), first);
    EXPECT_EQ(cache.GetFont(QStringLiteral("arial"), 11.00001f, false, false), first);
    EXPECT_EQ(first->FontInfo()->Color(), 0xFFFF0000u) << "the font keeps the colour of its first description";
    EXPECT_EQ(cache.Count(), 1);

    // Size, bold and italic are part of the key.
    EXPECT_NE(cache.GetFont(QStringLiteral("Arial"), 11.01f, false, false), first);
    EXPECT_NE(cache.GetFont(QStringLiteral("Arial"), 11, true, false), first);
    EXPECT_NE(cache.GetFont(QStringLiteral("Arial"), 11, false, true), first);
    EXPECT_EQ(cache.Count(), 4);
    // A font first made from the name takes the colour of the description asked for last.
    EXPECT_EQ(cache.GetFont(QStringLiteral("Arial"), 11, true, false)->FontInfo()->Color(), 0xFF0000FFu);
}

TEST(FormTextFonts, MetricsFollowTheTablesInTenthsOfAMillimetre)
{
    TMyFormTextFonts cache;
    const TMyFormTextFont* font = cache.GetFont(QStringLiteral("Arial"), 10, false, false);
    // 10 points realise an em of Round(10 × 254 / 72) = 35 tenths of a millimetre.
    const double em = 35;
    const float ascent = float(std::nearbyint(WinAscent * em / Em));                                  // 32
    const float descent = float(std::nearbyint(WinDescent * em / Em));                                // 7
    const float extLeading = float(std::nearbyint((LineSpacing - WinAscent - WinDescent) * em / Em)); // 1
    EXPECT_EQ(font->Ascent(), ascent);
    EXPECT_EQ(font->Descent(), descent);
    EXPECT_EQ(font->IntLeading(), ascent + descent - float(em));
    EXPECT_EQ(font->ExtLeading(), extLeading);
    EXPECT_EQ(font->Leading(), descent + extLeading);
    EXPECT_EQ(font->LineHeight(), ascent + descent + extLeading);
    EXPECT_EQ(font->UnderlinePos(), descent / 2);
    EXPECT_EQ(font->UnderlineWidth(), descent / 4);
    // A blank is measured and has no outline.
    EXPECT_EQ(font->SpaceWidth(), font->GetGlyphData(u' ')->CellInc().X);
    EXPECT_GT(font->SpaceWidth(), 0);
    EXPECT_EQ(font->GetGlyphData(u' ')->Path()->GetPointCount(), 0);
    EXPECT_EQ(font->HyphenWidth(), font->GlyphWidth(0, u'-'));
}

TEST(FormTextFonts, XHeightIsMeasuredAsOnA96DpiScreen)
{
    // The top of the "x" in whole pixels of a 96-dpi screen, where 35 tenths of a millimetre are 13
    // pixels, scaled by 254 / 72: the value does not depend on the screen the program runs on.
    TMyFormTextFonts cache;
    const TMyFormTextFont* font = cache.GetFont(QStringLiteral("Arial"), 10, false, false);
    const fontfaces::TFontFace* face = TGPFontFamily(QStringLiteral("Arial")).Face(FontStyleRegular);
    ASSERT_TRUE(face);
    const quint32 x = face->raw.glyphIndexesForString(QStringLiteral("x")).value(0);
    const double top = -face->raw.pathForGlyph(x).boundingRect().top(); // design units, y up
    const double pixels = std::ceil(top * 13 / Em);
    EXPECT_EQ(pixels, 7);
    EXPECT_NEAR(font->XHeight(), font->Ascent() - pixels * 254 / 72, 1e-4);
}

TEST(FormTextFonts, GlyphWidthAndAddGlyphWithAKernedPair)
{
    TMyFormTextFonts cache;
    const TMyFormTextFont* font = cache.GetFont(QStringLiteral("Arial"), 72, false, false);
    const float kerning = font->Kerning(u'A', u'V');
    ASSERT_LT(kerning, 0) << "the font kerns A V";
    const float advanceV = font->GetGlyphData(u'V')->CellInc().X;
    EXPECT_EQ(font->GlyphWidth(0, u'V'), advanceV);
    EXPECT_EQ(font->GlyphWidth(u'A', u'V'), advanceV + kerning);

    TGPGraphicsPath path(FillModeWinding);
    float start = 0;
    const float x = font->AddGlyph(0, u'A', start, &path); // placed at 0, answers its advance
    EXPECT_EQ(start, 0);
    TGPRectF aBounds;
    path.GetBounds(aBounds);
    float pos = x;
    const float answer = font->AddGlyph(u'A', u'V', pos, &path);
    EXPECT_EQ(answer, advanceV) << "the advance without kerning";
    EXPECT_EQ(pos, x + kerning) << "the caller's position moves by the kerning";

    // The V lies at the kerned position: its outline equals the cached one moved by pos.
    TGPRectF cached, all;
    font->GetGlyphData(u'V')->Path()->GetBounds(cached);
    path.GetBounds(all);
    EXPECT_NEAR(all.Right(), pos + cached.Right(), 1e-3);
    // y grows downwards: the capitals stand above the baseline.
    EXPECT_LT(aBounds.Y, -40);
    EXPECT_NEAR(aBounds.Bottom(), 0, 1);
}

TEST(FormTextFonts, SmallCapitalsFontIsACachedFontOfTheXHeightAndLeading)
{
    TMyFormTextFonts cache;
    TMyFormTextFont* font = cache.GetFont(QStringLiteral("Arial"), 10, true, false);
    TMyFormTextFont* small = cache.GetSmallFont(font);
    const float expected = float((font->XHeight() + font->Leading()) * 72.0 / 254.0);
    EXPECT_NEAR(small->FontSize(), expected, 1e-4);
    EXPECT_LT(small->FontSize(), 10);
    EXPECT_TRUE(small->Bold());
    EXPECT_FALSE(small->Italic());
    EXPECT_EQ(small->Fontname(), font->Fontname());
    EXPECT_EQ(cache.GetFont(QStringLiteral("Arial"), expected, true, false), small);
    EXPECT_EQ(cache.GetSmallFont(font), small);
}
