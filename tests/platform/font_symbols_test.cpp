// Symbol fonts and collection files: a real symbol-encoded face maps its codes itself, any other face draws
// the look-alikes of a symbol font's codes; a face of a collection file is the one its index names.
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fontsymbols.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gpstringformat.h"

#include <gtest/gtest.h>

using namespace fontfaces;

namespace {

// The outline bounds of a text in a family at an em of 1000 units, tight.
TGPRectF outlineBounds(const QString& family, const QString& text)
{
    const TGPFontFamily f(family);
    TGPGraphicsPath path;
    path.AddString(text, -1, &f, FontStyleRegular, 1000, TGPPointF(0, 0), TGPStringFormat::GenericTypographic());
    TGPRectF bounds;
    path.GetBounds(bounds);
    return bounds;
}

QString chars(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

void expectSameBounds(const TGPRectF& a, const TGPRectF& b, const std::string& what)
{
    EXPECT_GT(a.Width, 0) << what;
    EXPECT_NEAR(a.X, b.X, 0.01) << what;
    EXPECT_NEAR(a.Y, b.Y, 0.01) << what;
    EXPECT_NEAR(a.Width, b.Width, 0.01) << what;
    EXPECT_NEAR(a.Height, b.Height, 0.01) << what;
}

} // namespace

// The fixture face keeps a disc at 0xF06C and 0xF0B7, a square at 0xF06E, a triangle at 0xF041 (tests/fonts).
TEST(FontSymbols, ASymbolEncodedFaceMapsItsCodesAndThePrivateArea)
{
    const TGPFontFamily family(QStringLiteral("Testsymbole"));
    ASSERT_TRUE(family.IsAvailable());
    const TFontFace* face = family.Face(FontStyleRegular);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->tables.symbolCmap);
    EXPECT_EQ(face->tables.faceClass(), fcSymbolClass);
    const struct {
        char32_t code;
        uint32_t glyph;
    } cases[] = {{U'l', 2},   {0xF06C, 2}, {0xB7, 2}, {0xF0B7, 2}, {U'n', 3},
                 {0xF06E, 3}, {U'A', 4},   {U' ', 1}, {U'z', 0},   {0x2022, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(face->glyphOf(c.code), c.glyph) << std::hex << uint32_t(c.code);
    // Drawn: the disc spans 100..600 units across, the square 100..700.
    const TGPRectF disc = outlineBounds(QStringLiteral("Testsymbole"), QStringLiteral("l"));
    EXPECT_NEAR(disc.X, 100, 0.01);
    EXPECT_NEAR(disc.Width, 500, 0.01);
    expectSameBounds(outlineBounds(QStringLiteral("Testsymbole"), chars(0xF0B7)), disc, "private area");
    EXPECT_NEAR(outlineBounds(QStringLiteral("Testsymbole"), QStringLiteral("n")).Width, 600, 0.01);
}

// Here neither symbol font is installed: their codes show as look-alikes of DejaVu Sans, while the family keeps
// the name it was asked by.
TEST(FontSymbols, SymbolFontsWithoutARealFaceDrawTheLookAlikesOfTheirCodes)
{
    const struct {
        const char* family;
        char32_t code;
        char32_t lookAlike;
    } cases[] = {
        {"Symbol", U'a', 0x03B1},    {"Symbol", 0xB7, 0x2022},      {"symbol", 0xF0B7, 0x2022},
        {"Symbol", U'D', 0x0394},    {"Symbol", 0xE5, 0x2211},      {"Symbol", U'1', U'1'},
        {"Wingdings", U'!', 0x270F}, {"wingdings", 0xF06C, 0x25CF}, {"Wingdings", 0xFF, 0x229E},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.family);
        const std::string what = std::string(c.family) + " " + std::to_string(uint32_t(c.code));
        EXPECT_EQ(symbolLookAlike(symbolSetOf(name), c.code), c.lookAlike) << what;
        const TGPFontFamily family(name);
        ASSERT_TRUE(family.IsAvailable()) << what;
        EXPECT_EQ(family.FamilyName(), name) << what;
        EXPECT_EQ(family.InstalledName(), QStringLiteral("DejaVu Sans")) << what;
        expectSameBounds(outlineBounds(name, chars(c.code)),
                         outlineBounds(QStringLiteral("DejaVu Sans"), chars(c.lookAlike)), what);
    }
    // Codes outside the tables and other fonts keep their characters.
    EXPECT_EQ(symbolLookAlike(ssSymbol, 0x1F), char32_t(0x1F));
    EXPECT_EQ(symbolLookAlike(ssSymbol, 0x80), char32_t(0x80));
    EXPECT_EQ(symbolLookAlike(ssWingdings, 0x2022), char32_t(0x2022));
    EXPECT_EQ(symbolSetOf(QStringLiteral("Liberation Sans")), ssNone);
    EXPECT_EQ(symbolLookAlike(ssNone, U'a'), char32_t(U'a'));
    expectSameBounds(outlineBounds(QStringLiteral("Arial"), QStringLiteral("a")),
                     outlineBounds(QStringLiteral("Liberation Sans"), QStringLiteral("a")), "text font");
}

// Qt loads the first face of a file only; the second face of a collection must still be that face.
TEST(FontSymbols, EachFaceOfACollectionFileIsItsOwn)
{
    const TGPRectF first = outlineBounds(QStringLiteral("Testsammlung Eins"), QStringLiteral("A"));
    const TGPRectF second = outlineBounds(QStringLiteral("Testsammlung Zwei"), QStringLiteral("A"));
    EXPECT_NEAR(first.X, 100, 0.01); // the square
    EXPECT_NEAR(first.Width, 600, 0.01);
    EXPECT_NEAR(second.X, 50, 0.01); // the triangle
    EXPECT_NEAR(second.Width, 700, 0.01);
    const TFontFace* a = TGPFontFamily(QStringLiteral("Testsammlung Eins")).Face(0);
    const TFontFace* b = TGPFontFamily(QStringLiteral("Testsammlung Zwei")).Face(0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->fileNumber, b->fileNumber);
    EXPECT_EQ(b->tables.fullName, QStringLiteral("Testsammlung Zwei"));
}

// A look-alike the drawing family lacks shows as an empty box: every code of both tables must have a glyph there.
TEST(FontSymbols, EveryLookAlikeHasAGlyphInTheLookAlikeFamily)
{
    const TGPFontFamily family(lookAlikeFamily());
    ASSERT_TRUE(family.IsAvailable());
    const TFontFace* face = family.Face(FontStyleRegular);
    ASSERT_NE(face, nullptr);
    for (TSymbolSet set : {ssSymbol, ssWingdings})
        for (char32_t code = 0x20; code <= 0xFF; ++code) {
            // The symbol font leaves 0x7F..0x9F empty: those codes keep their (control) characters.
            if (set == ssSymbol && code >= 0x7F && code <= 0x9F)
                continue;
            const char32_t lookAlike = symbolLookAlike(set, code);
            EXPECT_NE(face->glyphOf(lookAlike), 0u) << (set == ssSymbol ? "Symbol 0x" : "Wingdings 0x") << std::hex
                                                    << uint32_t(code) << " -> U+" << uint32_t(lookAlike);
        }
}
