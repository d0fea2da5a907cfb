// Font faces by name, their GDI metrics from the font tables, and the GDI+ line layout over them.
#include "platform/gdiplus/fontmetrics.h"
#include "platform/gdiplus/fonttextlayout.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace fontfaces;

namespace {

// The test's own reading of the tables, independent of the reader under test.
struct TExpected {
    int em, winAscent, winDescent, hheaAscender, hheaDescender, lineGap;
};

int be16(const QByteArray& b, int o)
{
    return (uint8_t(b[o]) << 8) | uint8_t(b[o + 1]);
}

TExpected expectedFor(const QRawFont& raw)
{
    const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"), os2 = raw.fontTable("OS/2");
    return TExpected{be16(head, 18),         be16(os2, 74),          be16(os2, 76),
                     int16_t(be16(hhea, 4)), int16_t(be16(hhea, 6)), int16_t(be16(hhea, 8))};
}

} // namespace

TEST(FontFaces, CommonWindowsFamiliesResolveToTheirMetricCompatibleFonts)
{
    EXPECT_EQ(resolveFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(resolveFamily(QStringLiteral("times new roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(resolveFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(resolveFamily(QStringLiteral("liberation sans")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(resolveFamily(QStringLiteral("Keine Schrift Xyz")), QString());
    EXPECT_EQ(resolveFamily(QString()), QString());
}

TEST(FontFaces, InstalledFamiliesAreListedOnceSortedAndWithoutVerticalFaces)
{
    const QStringList families = installedFamilies();
    ASSERT_TRUE(families.contains(QStringLiteral("Liberation Sans")));
    ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    QSet<QString> seen;
    for (int i = 0; i < families.size(); ++i) {
        EXPECT_FALSE(families[i].startsWith(QLatin1Char('@')));
        EXPECT_FALSE(seen.contains(families[i].toLower())) << families[i].toStdString();
        seen.insert(families[i].toLower());
        if (i > 0) {
            EXPECT_LE(families[i - 1].compare(families[i], Qt::CaseInsensitive), 0);
        }
    }
}

TEST(FontFaces, StylesAreTheFacesTheFamilyReallyHas)
{
    for (int style = 0; style < 4; ++style)
        EXPECT_TRUE(hasStyle(QStringLiteral("Liberation Sans"), style));
    EXPECT_TRUE(hasStyle(QStringLiteral("DejaVu Math TeX Gyre"), 0));
    EXPECT_FALSE(hasStyle(QStringLiteral("DejaVu Math TeX Gyre"), 1));
    EXPECT_FALSE(hasStyle(QStringLiteral("Keine Schrift Xyz"), 0));
    // A missing style still gives a face to draw with.
    ASSERT_NE(face(QStringLiteral("DejaVu Math TeX Gyre"), 3), nullptr);
    EXPECT_EQ(face(QStringLiteral("DejaVu Math TeX Gyre"), 3)->style, 0);
    EXPECT_EQ(face(QStringLiteral("Keine Schrift Xyz"), 0), nullptr);
}

// A face is the same whichever way its family is written and however often it is asked; each style and each
// set of look-alikes has its own; a name without a face has none, asked again too.
TEST(FontFaces, EachAskGivesTheFaceOfItsStyleAndLookAlikes)
{
    for (int round = 0; round < 2; ++round) {
        const TFontFace* regular = face(QStringLiteral("Liberation Sans"), 0);
        ASSERT_NE(regular, nullptr);
        EXPECT_EQ(face(QStringLiteral("liberation SANS"), 0), regular);
        EXPECT_EQ(face(QStringLiteral("Liberation Sans"), 4), regular) << "style bits above italic count for nothing";
        const TFontFace* bold = face(QStringLiteral("Liberation Sans"), 1);
        ASSERT_NE(bold, nullptr);
        EXPECT_NE(bold, regular);
        EXPECT_EQ(bold->style, 1);
        const TFontFace* symbols = face(QStringLiteral("Liberation Sans"), 0, ssSymbol);
        ASSERT_NE(symbols, nullptr);
        EXPECT_NE(symbols, regular);
        EXPECT_EQ(symbols->lookAlike, ssSymbol);
        EXPECT_EQ(regular->lookAlike, ssNone);
        EXPECT_EQ(face(QStringLiteral("Keine Schrift Xyz"), 0), nullptr);
    }
}

TEST(FontFaces, MetricsAreThoseOfTheFontTables)
{
    for (int style = 0; style < 4; ++style) {
        const TFontFace* f = face(QStringLiteral("Liberation Sans"), style);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->style, style);
        const TExpected e = expectedFor(f->raw);
        EXPECT_EQ(f->tables.unitsPerEm, e.em);
        EXPECT_EQ(f->tables.winAscent, e.winAscent);
        EXPECT_EQ(f->tables.winDescent, e.winDescent);
        const int cell = e.winAscent + e.winDescent;
        EXPECT_EQ(f->tables.lineSpacing(), cell + std::max(0, e.lineGap - (cell - (e.hheaAscender - e.hheaDescender))));
    }
    // The metric-compatible face keeps Arial's numbers.
    const TFontTables& t = face(QStringLiteral("Liberation Sans"), 0)->tables;
    EXPECT_EQ(t.unitsPerEm, 2048);
    EXPECT_EQ(t.winAscent, 1854);
    EXPECT_EQ(t.winDescent, 434);
    EXPECT_EQ(t.lineSpacing(), 2355);
}

TEST(FontFaces, FaceClassesFollowPanoseAndPitch)
{
    EXPECT_EQ(face(QStringLiteral("Liberation Sans"), 0)->tables.faceClass(), fcSwissClass);
    EXPECT_EQ(face(QStringLiteral("Liberation Serif"), 0)->tables.faceClass(), fcRomanClass);
    EXPECT_EQ(face(QStringLiteral("Liberation Mono"), 0)->tables.faceClass(), fcModernClass);
    EXPECT_EQ(face(QStringLiteral("DejaVu Sans Mono"), 0)->tables.faceClass(), fcModernClass);
}

// The family lists classify every installed family from a few table bytes; the class must be the one the
// loaded face gives, symbol fonts (the list the start fills) included.
TEST(FontFaces, FamilyClassWithoutLoadingMatchesTheLoadedFace)
{
    int symbols = 0;
    for (const QString& name : installedFamilies()) {
        const TFontFace* loaded = face(name, 0);
        ASSERT_NE(loaded, nullptr) << name.toStdString();
        EXPECT_EQ(familyClass(name), loaded->tables.faceClass()) << name.toStdString();
        symbols += familyClass(name) == fcSymbolClass;
    }
    EXPECT_GT(symbols, 0);
    EXPECT_EQ(familyClass(QStringLiteral("No Such Family")), fcDontCareClass);
}
