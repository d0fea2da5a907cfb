// Font lists and classes, style lists, logical fonts, map-mode heights, contrast colours, arcs and dropped files.
#include "foundation/fonthelpers.h"
#include "foundation/fontstuff.h"

#include <gtest/gtest.h>

#include <QSet>

// Both lists run in parallel: entry i of one names the same family as entry i of the other. Names
// are lowered before the duplicate check, so spellings that differ in case count as the same
// family.
TEST(FontLists, EachFamilyOnceSortedWithItsClass)
{
    const QStringList& names = GetTrueTypeFontList();
    const TFontNameItems& families = GetFontFamilyList();
    ASSERT_EQ(names.size(), families.size());
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].startsWith(QLatin1Char('@')));
        EXPECT_FALSE(seen.contains(names[i].toLower()));
        seen.insert(names[i].toLower());
        EXPECT_EQ(families[i].Name, names[i]);
    }
    // The lookup ignores case. The classes seen here are 1 for serif, 2 for sans serif and 3 for
    // fixed pitch; an unknown name gives 0 instead of an error.
    EXPECT_EQ(GetFontFamily(QStringLiteral("liberation sans")), 2);
    EXPECT_EQ(GetFontFamily(QStringLiteral("Liberation Serif")), 1);
    EXPECT_EQ(GetFontFamily(QStringLiteral("Liberation Mono")), 3);
    EXPECT_EQ(GetFontFamily(QStringLiteral("Keine Schrift")), 0);
    // The lists are built once and handed out again.
    EXPECT_EQ(&GetTrueTypeFontList(), &names);
}

TEST(FontLists, FillFontNamesTakesTheFamiliesAndTheAlwaysName)
{
    TFontNameItems items{{QStringLiteral("alt"), 9}};
    // The second argument is a bit mask of family classes, with bit n selecting class n. With mask
    // 0 nothing but the always name can get in, and the old entry "alt" is dropped because the
    // list is refilled.
    FillFontNames(items, 0, QStringLiteral("Liberation Sans"));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0], (TFontNameItem{QStringLiteral("Liberation Sans"), 2}));
    FillFontNames(items, 0, QStringLiteral("liberation sans")); // exact name only
    EXPECT_TRUE(items.isEmpty());
    FillFontNames(items, 1u << 1, QString());
    // Without this check the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(items.isEmpty());
    for (const TFontNameItem& item : items)
        EXPECT_EQ(item.Family, 1);
    // The symbol list holds the tests' symbol-encoded fixture face and never another face.
    QStringList symbols;
    EnumSymbolFonts(symbols);
    EXPECT_TRUE(symbols.contains(QStringLiteral("Testsymbole")));
    for (const QString& name : symbols)
        EXPECT_EQ(GetFontFamily(name), 6);
}

// Style numbers are bit sums: bold 1, italic 2, underline 4, strikeout 8, so Fett Kursiv is 3. A
// family without further styles, and even an unknown one, still yields one entry. The list is
// reused to show that each call refills it.
TEST(FontLists, StyleListsNameTheStylesTheFamilyHas)
{
    TFontNameItems styles;
    FillFontStyles(QStringLiteral("Arial"), styles);
    ASSERT_EQ(styles.size(), 4);
    EXPECT_EQ(styles[0], (TFontNameItem{QStringLiteral("Standard"), 0}));
    EXPECT_EQ(styles[3], (TFontNameItem{QStringLiteral("Fett Kursiv"), 3}));
    FillFontStyles(QStringLiteral("DejaVu Math TeX Gyre"), styles);
    ASSERT_EQ(styles.size(), 1);
    EXPECT_EQ(styles[0], (TFontNameItem{QStringLiteral("Standard"), 0}));
    FillFontStyles(QStringLiteral("Keine Schrift"), styles);
    ASSERT_EQ(styles.size(), 1);
    EXPECT_EQ(FontStyleName(8), QStringLiteral("Durchgestrichen"));
    // 5 is bold plus underline, a sum without a name of its own, so it falls back to the standard
    // name.
    EXPECT_EQ(FontStyleName(5), QStringLiteral("Standard"));
}

// Arial is resolved to the face that really stands in for it, including the bold style. The second
// call adds no duplicate, and a font that cannot be found adds nothing.
TEST(FontLists, UsedFontNamesHoldTheRealFaceOnce)
{
    QStringList used;
    TFontDesc font;
    font.Name = QStringLiteral("Arial");
    font.Style = {fsBold};
    AddUsedFontNameOfFont(font, used);
    AddUsedFontNameOfFont(font, used);
    font.Name = QStringLiteral("Keine Schrift");
    AddUsedFontNameOfFont(font, used);
    EXPECT_EQ(used, QStringList{QStringLiteral("Liberation Sans Bold")});
}

TEST(CanvasFonts, LogicalFontsAndMapModeHeights)
{
    TFontDesc font;
    font.Name = QStringLiteral("Liberation Serif");
    font.Size = 12;
    font.Style = {fsBold, fsUnderline};
    TLogFont lf;
    FontToLogFont(&font, lf);
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels. The minus sign marks a character height,
    // as opposed to a cell height, in a logical font.
    EXPECT_EQ(lf.Height, -16);
    EXPECT_EQ(lf.Weight, 700);
    EXPECT_EQ(lf.Underline, 1);
    EXPECT_EQ(lf.Italic, 0);
    EXPECT_EQ(lf.Quality, PROOF_QUALITY);
    EXPECT_EQ(lf.PitchAndFamily, DEFAULT_PITCH);
    font.Name = QStringLiteral("default");
    FontToLogFont(&font, lf);
    EXPECT_EQ(lf.FaceName, QStringLiteral("Liberation Sans"));
    // No font gives an empty optional, so callers have to check before dereferencing.
    EXPECT_FALSE(CreateRotatedFont(nullptr, 450).has_value());
    EXPECT_EQ(CreateRotatedFont(&font, 450)->Escapement, 450);
    // Angles are tenths of a degree. The flag adds half a turn and wraps at 3600: 450 + 1800 =
    // 2250, and 2700 + 1800 - 3600 = 900.
    EXPECT_EQ(RotatedFontAngle(450, true), 2250);
    EXPECT_EQ(RotatedFontAngle(2700, true), 900);
    EXPECT_EQ(RotatedFontAngle(450, false), 450);

    // 12 points are 1/6 inch, or 4.233 mm: 423 units of 0.01 mm, 42 units of 0.1 mm, and 16 pixels
    // in mode 1, which is MM_TEXT.
    EXPECT_EQ(FontHeightForMapMode(font, MM_HIMETRIC), -423);
    EXPECT_EQ(FontHeightForMapMode(font, MM_LOMETRIC), -42);
    EXPECT_EQ(FontHeightForMapMode(font, 1), -16);
}

// The trailing numbers are weighted brightness values out of 255, so full green with 153 still
// counts as dark. The ARGB variant returns an opaque alpha byte; the panel variant has none and
// keeps red in the lowest byte.
TEST(ColourHelpers, ContrastIsWhiteOnDarkAndGreyOnLight)
{
    EXPECT_EQ(ContrastColorARGB(0xFF000000), 0xFFFFFFFFu);
    EXPECT_EQ(ContrastColorARGB(0xFFFFFFFF), 0xFF808080u);
    EXPECT_EQ(ContrastColorARGB(0xFF00FF00), 0xFFFFFFFFu); // 153
    EXPECT_EQ(ContrastPanelColor(0x00FFFFFF), 0x808080u);
    EXPECT_EQ(ContrastPanelColor(0x000000FF), 0xFFFFFFu); // red: 77
}

TEST(GeometryHelpers, ArcFromChord)
{
    float radius = 0, angle = 0;
    // A height of 50 over a chord of 200 gives the radius (100² + 50²) / (2 * 50) = 125. The
    // return value is the distance from centre to chord, 125 - 50 = 75, and the angle is 2 *
    // asin(100 / 125) in degrees.
    EXPECT_FLOAT_EQ(ArcFromChord(50, 200, radius, angle), 75);
    EXPECT_FLOAT_EQ(radius, 125);
    EXPECT_NEAR(angle, 106.26, 0.005);
}

TEST(FileHelpers, SplitGraphicFilesFromTheEnd)
{
    QStringList pictures, metafiles;
    // The files are walked backwards, so d.png comes before a.JPG. Extensions match in any case,
    // and the names keep their spelling.
    EXPECT_TRUE(SplitGraphicFiles({"a.JPG", "b.emf", "c.txt", "d.png", "e"}, pictures, metafiles));
    EXPECT_EQ(pictures, (QStringList{"d.png", "a.JPG"}));
    EXPECT_EQ(metafiles, QStringList{"b.emf"});
    // The result is false when no graphic file is found, and the lists filled by the previous call
    // must be emptied.
    EXPECT_FALSE(SplitGraphicFiles({"c.txt"}, pictures, metafiles));
    EXPECT_TRUE(pictures.isEmpty());
    // A part of an extension is none of them: these are no pictures and no metafiles.
    EXPECT_FALSE(
        SplitGraphicFiles({"brief.t", "foto.jp", "notiz.p", "plan.em", "x.ng", "y.pngx"}, pictures, metafiles));
    EXPECT_TRUE(pictures.isEmpty());
    EXPECT_TRUE(metafiles.isEmpty());
    EXPECT_TRUE(SplitGraphicFiles({"scan.TIFF", "logo.Wmf"}, pictures, metafiles));
    EXPECT_EQ(pictures, QStringList{"scan.TIFF"});
    EXPECT_EQ(metafiles, QStringList{"logo.Wmf"});
}
