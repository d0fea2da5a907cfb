// Tests of the colour names, brightness classes, random colours, mixing and HSV conversions.
#include "foundation/colornames.h"

#include "foundation/random.h"

#include <gtest/gtest.h>

#include <set>

// The German and English lists are matched by index alone, so the test walks both in step, then
// checks chosen rows for both names and the colour.
TEST(ColorNames, TablesHoldTheSameColoursInOrderAndEveryColourOnce)
{
    // The two lists are globals shared with the other tests of this program, so each starting
    // point is made explicit instead of relying on test order.
    FreeColorNames();
    FillColorNamesGerman();
    FillColorNamesEnglish();
    // ASSERT and not EXPECT, because the loop below indexes both lists up to 143 and would read
    // past a shorter one.
    ASSERT_EQ(ColorNamesGerman->size(), 144u);
    ASSERT_EQ(ColorNamesEnglish->size(), 144u);
    std::set<TColor> seen;
    for (size_t i = 0; i < 144; ++i) {
        EXPECT_EQ((*ColorNamesGerman)[i].Color, (*ColorNamesEnglish)[i].Color);
        // insert() reports false in its second member when the colour is already in the set, so a
        // duplicate fails here and prints its 1-based row number.
        EXPECT_TRUE(seen.insert((*ColorNamesGerman)[i].Color).second) << i + 1;
    }
    // Rows by their number (1-based), including the ones that differ from the usual web colours.
    struct Row {
        int no;
        const char* english;
        const char* german;
        uint32_t rgb;
    } rows[] = {
        {1, "Black", "Schwarz", 0x000000},
        {7, "DarkGray", "Dunkelgrau", 0x555555},
        {17, "MediumGray", "Mittleres Grau", 0xA9A9A9},
        {18, "DirtyWhite", "Dreckiges Weiß", 0xEEEEEE},
        {47, "BlancedAlmond", "Mandelfarben", 0xFFEBCD},
        {51, "Orange", "Orange", 0xFF8000},
        {53, "LightOrange", "Hellorange", 0xFFA500},
        {67, "Burlywood", "Burlywood", 0xDED887},
        {69, "DarkYellow", "Dunkelgelb", 0xBFBF00},
        {88, "LightLime", "Helles Lindgrün", 0x7FFF7F},
        {89, "DarkSeaGreen", "Dunkles Meeresgrün", 0x8FBC8B},
        {98, "MediumAquamarin", "Mittleres Aquamarin", 0x66CDAA},
        {106, "MediumCyan", "Mittleres Cyan", 0x00F0F0},
        {128, "Inidigo", "Inidigo", 0x4B0082},
        {23, "Firebrick", "Schamotte", 0xB22222},
        {110, "MidnightBlue", "Mitternachtsblau", 0x191970},
        {144, "MediumVioletRed", "Mittleres Violettrot", 0xC71585},
    };
    for (const Row& r : rows) {
        // The table has red in the top byte, while TColor has it in the lowest. Orange, 0xFF8000,
        // is split into 255, 128 and 0 and becomes the TColor 0x0080FF.
        const TColor vcl = RGBToColor(uint8_t(r.rgb >> 16), uint8_t(r.rgb >> 8), uint8_t(r.rgb));
        EXPECT_EQ((*ColorNamesEnglish)[r.no - 1].Name, QString::fromUtf8(r.english)) << r.no;
        EXPECT_EQ((*ColorNamesGerman)[r.no - 1].Name, QString::fromUtf8(r.german)) << r.no;
        EXPECT_EQ((*ColorNamesGerman)[r.no - 1].Color, vcl) << r.no;
    }
}

TEST(ColorNames, ColorToNameNamesSpecialSystemAndUnnamedColours)
{
    // Needed for two checks below: the German list must be absent so that ColorToName has to build
    // it, and the English one so that EnglishColorName finds nothing.
    FreeColorNames();
    EXPECT_EQ(ColorToName(clNone), "(keine)");
    EXPECT_EQ(ColorToName(clDefault), "Automatisch");
    EXPECT_EQ(ColorToName(0x00800080), "Purpurrot"); // builds the German list on the way
    EXPECT_TRUE(ColorNamesGerman);
    EXPECT_EQ(ColorToName(0x00123457), "<Ohne Namen>");
    EXPECT_EQ(ColorToName(0x000000FF), "Rot");
    EXPECT_EQ(ColorToName(0x80000005), "Weiß");         // window background resolves to white
    // Unlike ColorToName, EnglishColorName does not build its list on demand: it gives an empty
    // text until FillColorNamesEnglish has run, and "Blue" afterwards.
    EXPECT_EQ(EnglishColorName(0x00FF0000), QString()); // English list not built
    FillColorNamesEnglish();
    EXPECT_EQ(EnglishColorName(0x00FF0000), "Blue");
}

TEST(ColorNames, BrightnessClassesInClassOrder)
{
    // Starts with a foreign entry, so that six items afterwards prove the list was replaced;
    // appending would give seven.
    TCaptionItems items{{"alt", 9}};
    FillBrightnessClasses(items);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0].first, "Alle möglichen Farben");
    EXPECT_EQ(items[3].first, "nur Farben mit mittlerer Helligkeit");
    EXPECT_EQ(items[5].first, "nur sehr dunkle Farben");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(items[i].second, i);
}

TEST(ColorNames, BrightnessAndMixing)
{
    EXPECT_EQ(ColorBrightness(0xFFFFFF), 255);
    EXPECT_EQ(ColorBrightness(0x000000), 0);
    // The low byte is red, so these three lines are pure red, green and blue: green weighs most in
    // the brightness and blue least.
    EXPECT_EQ(ColorBrightness(0x0000FF), 76);
    EXPECT_EQ(ColorBrightness(0x00FF00), 150);
    EXPECT_EQ(ColorBrightness(0xFF0000), 27);
    // The single-precision step 2.55 lies just below 2.55, so half way is 127, not 128.
    EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 50), 0x7F7F7Fu);
    EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 100), 0xFFFFFFu);
    EXPECT_EQ(BlendColors(0xFF0000FF, 0x00FF0000, 0), 0x0000FFu); // top bytes ignored, result's is 0
    // Red 200 and red 100 mixed half and half give 150, which is 0x96.
    EXPECT_EQ(BlendColors(0x0000C8, 0x000064, 50), 0x000096u);
    EXPECT_EQ(ColorMaxChannel(0x102030), 0x30);
    EXPECT_EQ(RGBToColor(1, 2, 3), 0x030201u);
}

TEST(ColorNames, RandomColoursKeepTheirClassAndGreyRule)
{
    // Inclusive brightness bounds, indexed by class. The ranges overlap: a brightness of 200 fits
    // classes 0, 1 and 2.
    const int ranges[6][2] = {{0, 255}, {192, 255}, {128, 255}, {64, 192}, {0, 128}, {0, 64}};
    // A fixed seed makes the 2,800 colours drawn below (7 classes, 2 grey settings, 200 each) the
    // same on each run.
    ProgramRandom().SetSeed(12345);
    for (int cls = 0; cls <= 6; ++cls) {
        for (bool grey : {true, false}) {
            for (int i = 0; i < 200; ++i) {
                const TColor c = RandomColor(uint8_t(cls), grey);
                const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                ASSERT_LT(std::max({r, g, b}), 255);
                const int* range = ranges[cls < 6 ? cls : 0]; // class 6 behaves as class 0
                ASSERT_GE(ColorBrightness(c), range[0]);
                ASSERT_LE(ColorBrightness(c), range[1]);
                if (!grey) {
                    // Without grey, each pair of channels must lie more than 32 apart: 200, 160,
                    // 100 passes, while 200, 170, 100 fails because the first two differ by 30.
                    ASSERT_GT(std::abs(r - g), 32);
                    ASSERT_GT(std::abs(r - b), 32);
                    ASSERT_GT(std::abs(g - b), 32);
                }
            }
        }
    }
}

TEST(ColorNames, RandomColourDrawsBlueGreenRedInThatOrder)
{
    ProgramRandom().SetSeed(777);
    TRandomGenerator copy(777);
    // Separate declarators are evaluated from left to right, which fixes the order blue, green,
    // red. As arguments of one call the three draws would have no defined order.
    const int b = copy.Random(255), g = copy.Random(255), r = copy.Random(255);
    EXPECT_EQ(RandomColor(0, true), RGBToColor(uint8_t(r), uint8_t(g), uint8_t(b)));
}

TEST(ColorNames, HsvScales)
{
    struct Case {
        int h, s, v;
        uint8_t r, g, b;
    } byteCases[] = {
        {255, 255, 255, 255, 0, 0},    {0, 255, 255, 255, 0, 0}, {85, 255, 255, 0, 255, 0},
        {170, 255, 255, 0, 0, 255},    {0, 0, 77, 77, 77, 77},   {43, 255, 200, 198, 200, 0},
        {128, 128, 128, 64, 127, 128},
    };
    // These cases use a scale of 0 to 255 for all three inputs, with hue 0 and 255 both red. Hue
    // 43 is 43 * 6 / 255 = 1.012 sixths of the circle, just past yellow, so red falls to 200 * (1
    // - 0.012) = 198 while green stays 200.
    for (const Case& c : byteCases) {
        uint8_t r, g, b;
        HSVToRGB(c.h, c.s, c.v, r, g, b);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{c.r, c.g, c.b}))
            << c.h << " " << c.s << " " << c.v;
    }
    EXPECT_EQ(HSVToColor(255, 255, 255), 0x0000FFu);

    // From here on hue is in degrees and saturation and value are in percent. Hue needs an int,
    // since 360 does not fit into a byte.
    int h;
    uint8_t s, v;
    RGBToHSV(0, 0, 255, h, s, v);
    EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{240, 100, 100}));
    RGBToHSV(128, 128, 128, h, s, v);
    EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{0, 0, 50}));
    RGBToHSV(255, 0, 1, h, s, v); // just below a full turn rounds to 360
    EXPECT_EQ(h, 360);
    // This format has red above green above blue, the reverse of TColor, so 0x00FFFF00 is yellow
    // at 60 degrees.
    GPColorToHSV(0x00FFFF00, h, s, v); // alpha is ignored
    EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{60, 100, 100}));

    EXPECT_EQ(HSVToGPColor(360, 100, 100), 0xFFFF0000u);
    // Half of 255 is 127.5 and comes out as 128 (0x80) here, and the result carries a full alpha
    // byte of 0xFF.
    EXPECT_EQ(HSVToGPColor(120, 100, 50), 0xFF008000u);
    EXPECT_EQ(HSVToGPColor(0, 0, 50), 0xFF808080u);
    float r, g, b;
    HSVToRGBFloat(30, 100, 100, r, g, b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST(ColorNames, HtmlColorTextsGiveWindowsColours)
{
    // Digits after # are in red, green, blue order, so #123456 becomes 0x563412. Names are English
    // and match in any case; the German "Rot", unknown names and malformed digits all give
    // clDefault, while "*" alone gives clNone.
    struct Case {
        const char* Text;
        TColor Color;
    } cases[] = {
        {"", clDefault},           {"*", clNone},      {"#ff0000", 0x0000FF},  {"#123456", 0x563412},
        {"#", clDefault},          {"#zz", clDefault}, {"red", 0x0000FF},      {"LIME", 0x00FF00},
        {"DarkMagenta", 0x8B008B}, {"Rot", clDefault}, {"nothing", clDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlColorToColor(QString::fromUtf8(c.Text)), c.Color) << c.Text;
}
