// Font description: defaults, setters and their side effects, metrics from the font tables, logical font.
#include "drawing/fontinfo.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(FontInfo, DefaultsAndMetricsOfTheTables)
{
    TGPFontInfo info;
    EXPECT_EQ(info.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(info.Size(), 10);
    EXPECT_EQ(info.Color(), 0xFF000000u);
    EXPECT_TRUE(info.Style().IsEmpty());
    EXPECT_EQ(info.FontClass(), fcSwiss);
    EXPECT_TRUE(info.HasRegular() && info.HasBold() && info.HasItalic() && info.HasBoldItalic());
    // Liberation Sans keeps Arial's design metrics (em 2048, ascent 1854, descent 434, line spacing 2355);
    // the font info measures in millimetres.
    struct Case {
        float size, em, ascent, descent, lineSpacing, intLeading, extLeading, cellHeight;
    };
    for (const Case& c : {Case{10, 35.2778f, 31.9360f, 7.4759f, 40.5660f, 4.1341f, 1.1541f, 43.5460f},
                          Case{12, 42.3333f, 38.3232f, 8.9710f, 48.6792f, 4.9609f, 1.3849f, 52.2552f},
                          Case{72, 254.0000f, 229.9395f, 53.8262f, 292.0752f, 29.7656f, 8.3096f, 313.5312f}}) {
        info.SetSize(c.size);
        EXPECT_NEAR(info.EmHeight(), c.em, 1e-3) << c.size;
        EXPECT_NEAR(info.Ascent(), c.ascent, 1e-3) << c.size;
        EXPECT_NEAR(info.Descent(), c.descent, 1e-3) << c.size;
        EXPECT_NEAR(info.LineSpacing(), c.lineSpacing, 1e-3) << c.size;
        EXPECT_NEAR(info.IntLeading(), c.intLeading, 1e-3) << c.size;
        EXPECT_NEAR(info.ExtLeading(), c.extLeading, 1e-3) << c.size;
        EXPECT_NEAR(info.CellHeight(), c.cellHeight, 1e-3) << c.size;
    }
    info.SetSize(72);
    EXPECT_FLOAT_EQ(info.SizeMM(), 254);
    // The ink height of the "x", cut to whole tenths of a millimetre.
    EXPECT_FLOAT_EQ(info.xHeight(), 13.4f);
}

// The x-height is measured once per face and size: every description of the same font gets the same, whichever
// fonts were measured before it, here or on a thread of its own.
TEST(FontInfo, TheXHeightFollowsFaceAndSize)
{
    const struct {
        const char* name;
        float size;
    } fonts[] = {{"Arial", 72}, {"Arial", 36}, {"Times New Roman", 72}, {"Arial", 72}, {"Times New Roman", 36}};
    std::vector<float> here;
    for (const auto& f : fonts) {
        TGPFontInfo info(QString::fromLatin1(f.name), f.size, 0xFF000000);
        here.push_back(info.xHeight());
    }
    EXPECT_FLOAT_EQ(here[0], 13.4f);
    EXPECT_EQ(here[3], here[0]);
    EXPECT_NEAR(here[1], here[0] / 2, 0.11);
    EXPECT_NE(here[2], here[0]);
    for (size_t i = 0; i < std::size(fonts); ++i) {
        float fresh = 0;
        std::thread([&] {
            fresh = TGPFontInfo(QString::fromLatin1(fonts[i].name), fonts[i].size, 0).xHeight();
        }).join();
        EXPECT_EQ(fresh, here[i]) << fonts[i].name << ' ' << fonts[i].size;
    }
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
    info.OnColorChanged = [&](TGPFontInfo* sender) {
        EXPECT_EQ(sender, &info);
        ++calls;
    };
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
