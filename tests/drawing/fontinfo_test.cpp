// Font description: defaults, setters and their side effects, metrics from the font tables, logical font.
#include "drawing/fontinfo.h"

#include "platform/gdiplus/fontmetrics.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FontInfo, DefaultsAndMetricsOfTheTables)
{
    TGPFontInfo info;
    EXPECT_EQ(info.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(info.Size(), 10);
    EXPECT_EQ(info.Color(), 0xFF000000u);
    EXPECT_TRUE(info.Style().IsEmpty());
    EXPECT_EQ(info.FontClass(), fcSwiss);
    EXPECT_TRUE(info.HasRegular() && info.HasBold() && info.HasItalic() && info.HasBoldItalic());
    // Liberation Sans keeps Arial's design metrics: em 2048, ascent 1854, descent 434, line spacing 2355.
    for (float size : {10.f, 12.f, 72.f}) {
        info.SetSize(size);
        const double m = size * 254.0 / 72.0;
        EXPECT_FLOAT_EQ(info.EmHeight(), float(m));
        EXPECT_FLOAT_EQ(info.Ascent(), float(m * 1854 / 2048));
        EXPECT_FLOAT_EQ(info.Descent(), float(m * 434 / 2048));
        EXPECT_FLOAT_EQ(info.LineSpacing(), float(m * 2355 / 2048));
        EXPECT_FLOAT_EQ(info.IntLeading(), info.Ascent() + info.Descent() - info.EmHeight());
        EXPECT_FLOAT_EQ(info.ExtLeading(), info.LineSpacing() - (info.Ascent() + info.Descent()));
        EXPECT_FLOAT_EQ(info.CellHeight(), info.IntLeading() + info.Ascent() + info.Descent());
    }
    info.SetSize(72);
    EXPECT_FLOAT_EQ(info.SizeMM(), 254);
    // The ink height of the "x" outline, cut to whole tenths of a millimetre.
    const fontfaces::TFontFace* face = fontfaces::face(QStringLiteral("Liberation Sans"), 0);
    const QRawFont& raw = face->raw;
    const quint32 x = raw.glyphIndexesForString(QStringLiteral("x")).value(0);
    const double inkDesign = raw.pathForGlyph(x).boundingRect().height();
    EXPECT_FLOAT_EQ(info.xHeight(), float(std::trunc(inkDesign * 254 / 2048)) / 10);
    EXPECT_NEAR(info.xHeight(), 13.4, 0.05);
}

TEST(FontInfo, RealHeightCountsWholeLines)
{
    TGPFontInfo info;
    EXPECT_FLOAT_EQ(info.RealHeight(QRectF(0, 0, 50, 0)), info.LineSpacing() - info.ExtLeading());
    EXPECT_FLOAT_EQ(info.RealHeight(QRectF(0, 0, 50, 2 * info.LineSpacing())),
                    3 * info.LineSpacing() - info.ExtLeading());
}

TEST(FontInfo, SettersNotifyAndRecomputeAsTheyShould)
{
    TGPFontInfo info;
    int calls = 0;
    info.OnColorChanged = [&](TGPFontInfo* sender) { EXPECT_EQ(sender, &info); ++calls; };
    info.SetColor(0xFF000000);
    EXPECT_EQ(calls, 0);
    info.SetColor(0xFFFF0000);
    EXPECT_EQ(calls, 1);
    TGPFontInfo other;
    other.SetColor(0xFF00FF00);
    info.Assign(&other);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(info.Color(), 0xFF00FF00u);

    // Underline and strike-out change neither the GDI+ style, the metrics nor the logical font.
    const float ascent = info.Ascent();
    const TLogFont before = info.GetLogFont();
    info.SetUnderline(true);
    info.SetStrikeOut(true);
    EXPECT_EQ(info.GPStyle(), 0);
    EXPECT_EQ(info.Ascent(), ascent);
    const TLogFont after = info.GetLogFont();
    EXPECT_EQ(after.Underline, before.Underline);
    EXPECT_EQ(after.StrikeOut, before.StrikeOut);
    info.SetBold(true);
    EXPECT_EQ(info.GPStyle(), 1);
    EXPECT_EQ(info.GetLogFont().Weight, 700);
}

TEST(FontInfo, NamesAndLogicalFont)
{
    TGPFontInfo info(QStringLiteral("Times New Roman"), 12, 0xFF102030);
    EXPECT_EQ(info.FontClass(), fcRoman);
    const TLogFont lf = info.GetLogFont();
    EXPECT_EQ(lf.Height, -42);
    EXPECT_EQ(lf.FaceName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(lf.OutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(lf.PitchAndFamily, VARIABLE_PITCH);
    info.SetName(QStringLiteral("Eine Schrift mit einem sehr langen Namen"));
    EXPECT_EQ(info.GetLogFont().FaceName.size(), 31);
    // An unknown family has no variants, keeps its style and still measures (like the generic family).
    EXPECT_FALSE(info.HasRegular() || info.HasBold() || info.HasItalic() || info.HasBoldItalic());
    EXPECT_TRUE(info.Style().IsEmpty());
    EXPECT_GT(info.LineSpacing(), 0);
    EXPECT_EQ(info.FontClass(), fcDontCare);
}

TEST(FontInfo, PlatformFontAndColours)
{
    TFontDesc font;
    font.Name = QStringLiteral("Courier New");
    font.Size = 9;
    font.Style = {fsItalic};
    font.Color = 0x0000FF; // red
    TGPFontInfo info(font);
    EXPECT_EQ(info.Size(), 9);
    EXPECT_TRUE(info.Italic());
    EXPECT_EQ(info.Color(), 0xFFFF0000u);
    EXPECT_EQ(info.FontClass(), fcModern);
    EXPECT_EQ(ColorToARGB(0x10FFFFFF), 0u);
    EXPECT_EQ(ColorToARGB(clNone), 0u);
    EXPECT_EQ(ColorToARGB(0), 0xFF000000u);
    EXPECT_EQ(ARGBToColor(0x80123456), 0x563412u);
}
