// Tests of the glyph outline records, their conversion to paths, the kerning list and the graphics text.
#include "text/glyphs/graphicstext.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <atomic>
#include <set>
#include <tuple>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Hand-made native outline buffers.
class TRecords {
public:
    void polygon(double x, double y, uint32_t type = TT_POLYGON_TYPE)
    {
        FStart = FData.size();
        put32(0);
        put32(type);
        putPoint(x, y);
    }
    void curve(uint16_t type, std::initializer_list<std::pair<double, double>> points)
    {
        put16(type);
        put16(uint16_t(points.size()));
        for (auto [x, y] : points)
            putPoint(x, y);
    }
    void endPolygon()
    {
        const uint32_t size = uint32_t(FData.size() - FStart);
        std::memcpy(FData.data() + FStart, &size, 4);
    }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(FData.constData()); }
    uint32_t size() const { return uint32_t(FData.size()); }

private:
    void put16(uint16_t v) { FData.append(reinterpret_cast<const char*>(&v), 2); }
    void put32(uint32_t v) { FData.append(reinterpret_cast<const char*>(&v), 4); }
    void putPoint(double x, double y)
    {
        put32(uint32_t(FloatToFixed(x)));
        put32(uint32_t(FloatToFixed(y)));
    }
    QByteArray FData;
    qsizetype FStart = 0;
};

void expectPoint(const TGPPointF& p, double x, double y)
{
    EXPECT_NEAR(p.X, x, 1e-4);
    EXPECT_NEAR(p.Y, y, 1e-4);
}

TLogFont logFont(const QString& face, int height, int weight = FW_NORMAL)
{
    TLogFont f;
    f.FaceName = face;
    f.Height = height;
    f.Weight = weight;
    return f;
}

} // namespace

TEST(GlyphRecords, FixedPointIsSignedHighWordPlusUnsignedFraction)
{
    EXPECT_DOUBLE_EQ(FixedToFloat(int32_t(0xFFFF8000u)), -0.5);
    EXPECT_DOUBLE_EQ(FixedToFloat(0x00018000), 1.5);
    EXPECT_DOUBLE_EQ(FixedToFloat(FloatToFixed(-3.25)), -3.25);
}

TEST(GlyphRecords, QuadraticRecordBecomesCubicsWithExactControlPoints)
{
    // P0 = (0, 0); B1 = (3, 6), B2 = (9, 6), C = (12, 0): two pieces meeting at the midpoint (6, 6).
    TRecords r;
    r.polygon(0, 0);
    r.curve(TT_PRIM_QSPLINE, {{3, 6}, {9, 6}, {12, 0}});
    r.endPolygon();
    TGPGraphicsPath path;
    ASSERT_EQ(ConvertGlyphRecords(r.data(), r.size(), TGPPointF(0, 0), &path, true), Ok);
    const auto& p = path.Points();
    const auto& t = path.Types();
    ASSERT_EQ(p.size(), 7u);
    expectPoint(p[0], 0, 0);
    expectPoint(p[1], 2, 4);  // P0 + (B1 − P0)·2/3
    expectPoint(p[2], 4, 6);  // B1 + (M − B1)/3
    expectPoint(p[3], 6, 6);  // M
    expectPoint(p[4], 8, 6);  // M + (B2 − M)·2/3
    expectPoint(p[5], 10, 4); // B2 + (C − B2)/3
    expectPoint(p[6], 12, 0);
    EXPECT_EQ(t[1] & PathPointTypePathTypeMask, PathPointTypeBezier);
    EXPECT_TRUE(t[6] & PathPointTypeCloseSubpath);
}

TEST(GlyphRecords, LinesAndCubicRecordsAreDrawnAndMovedByTheOrigin)
{
    TRecords r;
    r.polygon(0, 0);
    r.curve(TT_PRIM_LINE, {{10, 0}, {10, 10}});
    r.curve(TT_PRIM_CSPLINE, {{8, 14}, {2, 14}, {0, 10}});
    r.endPolygon();
    TGPGraphicsPath path;
    ASSERT_EQ(ConvertGlyphRecords(r.data(), r.size(), TGPPointF(100, 50), &path, false), Ok);
    const auto& p = path.Points();
    ASSERT_EQ(p.size(), 6u);
    expectPoint(p[2], 110, 60);
    expectPoint(p[3], 108, 64);
    expectPoint(p[5], 100, 60);
    EXPECT_EQ(path.Types()[5] & PathPointTypePathTypeMask, PathPointTypeBezier);
}

TEST(GlyphRecords, ForeignPolygonTypeAndTruncatedRecordsStopTheConversion)
{
    TRecords foreign;
    foreign.polygon(0, 0, 25);
    foreign.curve(TT_PRIM_LINE, {{1, 1}});
    foreign.endPolygon();
    TGPGraphicsPath path;
    EXPECT_EQ(ConvertGlyphRecords(foreign.data(), foreign.size(), TGPPointF(0, 0), &path, true), NotImplemented);
    EXPECT_EQ(path.GetPointCount(), 0);

    // A curve record claiming more points than its polygon holds.
    TRecords bad;
    bad.polygon(0, 0);
    bad.curve(TT_PRIM_LINE, {{1, 1}});
    bad.endPolygon();
    QByteArray bytes(reinterpret_cast<const char*>(bad.data()), int(bad.size()));
    bytes[18] = char(200);
    TGPGraphicsPath path2;
    EXPECT_NE(ConvertGlyphRecords(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size()),
                                  TGPPointF(0, 0), &path2, false),
              Ok);
}

TEST(Kernings, KeysMoreThanHalfTheRangeApartAreFound)
{
    // Keys hold the second character in the high word: 0x9000 and 0xF000 give keys above 2^31.
    const TKerningPair pairs[] = {
        {0x41, 0xF000, 7}, {0x41, 0x56, -3}, {0x42, 0x9000, 5}, {0x20, 0x10, 1}, {0x54, 0x6F, -2}};
    TETKernings k;
    k.Fill(pairs, 5);
    for (const TKerningPair& p : pairs)
        EXPECT_EQ(k.GetAmount(p.wFirst, p.wSecond), p.iKernAmount) << std::hex << p.wFirst << ' ' << p.wSecond;
    EXPECT_EQ(k.GetAmount(0x56, 0x41), 0);
    EXPECT_EQ(k.GetAmount(0x41, 0x9000), 0);
    EXPECT_GT(CompareKerningKeys(0x90000042u, 0x00560041u), 0);
    EXPECT_LT(CompareKerningKeys(0x00560041u, 0xF0000041u), 0);
}

class GraphicsTextTest : public ::testing::Test {
protected:
    // Liberation Sans at an em of 2048 logical units: one unit per design unit.
    void SetUp() override
    {
        text.SetFont(logFont("Arial", -2048), true);
        ASSERT_NE(text.Font(), nullptr);
        face = text.Font()->face;
    }
    uint32_t glyph(QChar c) const { return face->raw.glyphIndexesForString(QString(c)).value(0); }

    TGPGraphicsText text;
    const fontfaces::TFontFace* face = nullptr;
};

TEST_F(GraphicsTextTest, SpaceHasEmptyPathAndWholeAdvance)
{
    const TGlyphData* space = text.BuildGlyph(u' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->Path()->GetPointCount(), 0);
    const double advance = face->raw.advancesForGlyphIndexes(QList<quint32>{glyph(u' ')}).value(0).x();
    EXPECT_GT(space->CellInc().X, 0);
    EXPECT_EQ(space->CellInc().X, std::nearbyint(advance));
    EXPECT_EQ(space->CellInc().X, std::floor(space->CellInc().X));
}

TEST_F(GraphicsTextTest, GlyphOutlinesMatchTheFontAndFlipAboutTheBaseline)
{
    // Simple ('O'), straight ('H') and composite ('Ä') glyphs against Qt's own unhinted outline.
    for (QChar c : {QChar(u'O'), QChar(u'H'), QChar(0xC4)}) {
        const QRectF expected = face->raw.pathForGlyph(glyph(c)).boundingRect(); // y down: ascenders negative
        TGPRectF flipped;
        text.BuildGlyph(c.unicode())->Path()->GetBounds(flipped);
        EXPECT_NEAR(flipped.X, expected.x(), 1.0) << QString(c).toStdString();
        EXPECT_NEAR(flipped.Y, expected.y(), 1.0);
        EXPECT_NEAR(flipped.Width, expected.width(), 1.0);
        EXPECT_NEAR(flipped.Height, expected.height(), 1.0);
        EXPECT_LT(flipped.Y, 0);
    }
    TGPGraphicsText upright;
    upright.SetFont(logFont("Arial", -2048), false);
    TGPRectF flipped, mirrored;
    text.BuildGlyph(u'H')->Path()->GetBounds(flipped);
    upright.BuildGlyph(u'H')->Path()->GetBounds(mirrored);
    EXPECT_NEAR(mirrored.Y, 0, 1.0);
    EXPECT_NEAR(mirrored.Y + mirrored.Height, -flipped.Y, 1.0);
}

TEST_F(GraphicsTextTest, KerningOfAPairIsTheScaledTableValue)
{
    const int16_t table = face->tables.kerning(glyph(u'A'), glyph(u'V'));
    ASSERT_LT(table, 0) << "the font's kern table has a negative A-V pair";
    EXPECT_EQ(text.KerningPairs().GetAmount(u'A', u'V'), table);

    TGPGraphicsText half;
    half.SetFont(logFont("Arial", -1024), true);
    EXPECT_EQ(half.KerningPairs().GetAmount(u'A', u'V'), int(std::nearbyint(table / 2.0)));

    // The pen after the A: its advance plus the (negative) amount of the pair.
    TGPGraphicsPath path;
    TGPPointF pen(0, 0);
    text.AppendGlyph(u'A', u'V', pen, &path);
    EXPECT_EQ(pen.X, text.BuildGlyph(u'A')->CellInc().X + table);
    EXPECT_EQ(text.CharAdvance(u'A', u'V'), text.BuildGlyph(u'V')->CellInc().X + table);
    EXPECT_EQ(text.CharAdvance(0, u'V'), text.BuildGlyph(u'V')->CellInc().X);
}

// The kerning of every font is its own face's table scaled to its size, whichever fonts of the face were asked
// before, in whatever order and on whatever thread; a face standing in for a symbol font has none, although its
// file's table is known.
TEST(GraphicsTextFonts, KerningFollowsFaceAndSizeOnEveryThread)
{
    const char* const faces[] = {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "Liberation Sans"};
    const int heights[] = {-2048, -1000, -333, -77};
    const char16_t pairs[][2] = {{u'A', u'V'}, {u'T', u'o'}, {u'L', u'T'}, {u'Y', u'a'}, {u'V', u'A'}, {u'f', u'f'}};
    // Every font's amounts, against the scaled table of its face; the count of pairs that kern.
    auto check = [&](bool reversed) {
        int kerned = 0;
        for (int f = 0; f < 4; ++f)
            for (int h = 0; h < 4; ++h) {
                const QString name = QString::fromLatin1(faces[reversed ? 3 - f : f]);
                const int height = heights[reversed ? 3 - h : h];
                TGPGraphicsText text;
                text.SetFont(logFont(name, height), true);
                const fontfaces::TFontFace* face = text.Font()->face;
                EXPECT_EQ(face->family, name);
                const double scale = double(-height) / face->tables.unitsPerEm;
                for (const auto& p : pairs) {
                    const auto glyph = [&](char16_t c) { return face->raw.glyphIndexesForString(QString(c)).value(0); };
                    const int expected = int(std::nearbyint(face->tables.kerning(glyph(p[0]), glyph(p[1])) * scale));
                    EXPECT_EQ(text.KerningPairs().GetAmount(p[0], p[1]), expected)
                        << name.toStdString() << ' ' << height << ' ' << char(p[0]) << char(p[1]);
                    kerned += expected != 0;
                }
            }
        return kerned;
    };
    EXPECT_GT(check(false), 20);
    // The symbol font is DejaVu Sans showing look-alikes: no pairs, though DejaVu Sans's table was read above.
    TGPGraphicsText symbol;
    symbol.SetFont(logFont("Symbol", -2048), true);
    ASSERT_EQ(symbol.Font()->face->family, QStringLiteral("DejaVu Sans"));
    ASSERT_FALSE(symbol.Font()->face->tables.kernPairs.isEmpty());
    EXPECT_EQ(symbol.KerningPairs().Count(), 0);
    EXPECT_EQ(symbol.KerningPairs().GetAmount(u'A', u'V'), 0);
    // Paint threads ask at the same time, in the other order; each thread has faces of its own.
    std::vector<std::thread> threads;
    std::atomic<int> kerned{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { kerned += check(t % 2 == 0); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(kerned.load(), 4 * check(false));
}

// Every pair of Latin characters (accented ones too) kerns by the table's value for their glyphs.
TEST(GraphicsTextFonts, EveryLatinPairKernsByTheTableOfItsGlyphs)
{
    for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
        TGPGraphicsText text;
        text.SetFont(logFont(family, -1000), true);
        const fontfaces::TFontFace* face = text.Font()->face;
        const double scale = 1000.0 / face->tables.unitsPerEm;
        std::vector<uint32_t> glyphs;
        for (char16_t c = 0x20; c < 0x250; ++c)
            glyphs.push_back(face->raw.glyphIndexesForString(QString(QChar(c))).value(0));
        int kerned = 0, wrong = 0;
        for (char16_t a = 0x20; a < 0x250; ++a)
            for (char16_t b = 0x20; b < 0x250; ++b) {
                const uint32_t ga = glyphs[a - 0x20], gb = glyphs[b - 0x20];
                const int expected = ga && gb ? int(std::nearbyint(face->tables.kerning(ga, gb) * scale)) : 0;
                kerned += expected != 0;
                wrong += text.KerningPairs().GetAmount(a, b) != expected;
            }
        EXPECT_GT(kerned, 50) << family;
        EXPECT_EQ(wrong, 0) << family;
    }
}

// The pairs by character of every installed face with a kern table: those that asking every character for its glyph
// gives.
TEST(GraphicsTextFonts, KerningPairsOfEveryFaceAreThoseOfAllItsCharacters)
{
    int faces = 0;
    for (const QString& family : fontfaces::installedFamilies()) {
        for (int style = 0; style < 4; ++style) {
            TLogFont lf = logFont(family, -2048, style & 1 ? FW_BOLD : FW_NORMAL);
            lf.Italic = style & 2 ? 1 : 0;
            const std::unique_ptr<TGlyphFont> font = CreateFontIndirect(lf);
            if (!font || font->face->tables.kernPairs.isEmpty() || font->face->lookAlike != fontfaces::ssNone)
                continue;
            ++faces;
            QList<QChar> all;
            for (int c = 0x20; c < 0x10000; ++c)
                if (c < 0xD800 || c > 0xDFFF)
                    all.append(QChar(char16_t(c)));
            QList<quint32> glyphs(all.size());
            int count = int(glyphs.size());
            ASSERT_TRUE(font->face->raw.glyphIndexesForChars(all.constData(), int(all.size()), glyphs.data(), &count));
            QMultiHash<quint32, char16_t> charsOf;
            for (int i = 0; i < count; ++i)
                if (glyphs[i] != 0)
                    charsOf.insert(glyphs[i], all[i].unicode());
            std::set<std::tuple<char16_t, char16_t, int>> expected, got;
            const auto& table = font->face->tables.kernPairs;
            for (auto k = table.cbegin(); k != table.cend(); ++k)
                for (char16_t l : charsOf.values(k.key() >> 16))
                    for (char16_t r : charsOf.values(k.key() & 0xFFFF))
                        expected.insert({l, r, k.value()});
            for (const TKerningPair& pair : GetKerningPairs(font.get()))
                got.insert({pair.wFirst, pair.wSecond, pair.iKernAmount});
            EXPECT_EQ(got, expected) << family.toStdString() << ' ' << style;
        }
    }
    EXPECT_GE(faces, 3);
}

// A glyph is converted once per font in the whole program: every graphics text of the same face, size and flip
// takes the same glyph, on any thread; another face, size or flip has glyphs of its own, each the outline of its
// font. A graphics text keeps its font's glyphs however many other fonts come after it.
TEST(GraphicsTextFonts, GlyphsAreSharedByFontsOfTheSameFaceSizeAndFlip)
{
    struct TFont {
        const char* face;
        int height;
        bool flip;
    };
    const TFont fonts[] = {{"Liberation Sans", -2048, true},
                           {"Liberation Sans", -1024, true},
                           {"Liberation Sans", -2048, false},
                           {"Liberation Serif", -2048, true},
                           {"Symbol", -2048, true}};
    auto bounds = [](const TGlyphData* glyph) {
        TGPRectF r;
        glyph->Path()->GetBounds(r);
        return r;
    };
    TGPGraphicsText first[5];
    for (int i = 0; i < 5; ++i)
        first[i].SetFont(logFont(fonts[i].face, fonts[i].height), fonts[i].flip);
    const TGlyphData* h[5];
    for (int i = 0; i < 5; ++i)
        h[i] = first[i].BuildGlyph(u'H');
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_NE(h[i], h[j]) << i << ' ' << j;
    // Half the size, half the glyph; unflipped, mirrored about the baseline; the symbol font's H is a look-alike.
    EXPECT_NEAR(bounds(h[1]).Height, bounds(h[0]).Height / 2, 1);
    EXPECT_NEAR(bounds(h[2]).Y, -(bounds(h[0]).Y + bounds(h[0]).Height), 1);
    EXPECT_EQ(h[4]->CellInc().X, first[4].CharAdvance(0, u'H'));
    EXPECT_NE(bounds(h[4]).Width, bounds(h[0]).Width);

    // Other graphics texts of the same fonts, on this thread and on others, take the same glyphs.
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 4; i >= 0; --i) {
                TGPGraphicsText text;
                text.SetFont(logFont(fonts[i].face, fonts[i].height), fonts[i].flip);
                same += text.BuildGlyph(u'H') == h[i];
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(same.load(), 20);

    // A hundred other fonts later the first graphics texts still hold their glyphs; new ones convert them anew, alike.
    for (int height = 10; height < 110; ++height) {
        TGPGraphicsText other;
        other.SetFont(logFont("Liberation Sans", -height), true);
        other.BuildGlyph(u'H');
    }
    EXPECT_EQ(first[0].BuildGlyph(u'H'), h[0]);
    TGPGraphicsText again;
    again.SetFont(logFont(fonts[0].face, fonts[0].height), fonts[0].flip);
    const TGlyphData* anew = again.BuildGlyph(u'H');
    EXPECT_EQ(bounds(anew).X, bounds(h[0]).X);
    EXPECT_EQ(bounds(anew).Height, bounds(h[0]).Height);
    EXPECT_EQ(anew->CellInc().X, h[0]->CellInc().X);
    EXPECT_EQ(anew->Path()->GetPointCount(), h[0]->Path()->GetPointCount());
}

TEST(GraphicsTextFonts, FontWithoutKernTableGivesZero)
{
    const fontfaces::TFontFace* plain = nullptr;
    for (const QString& family : fontfaces::installedFamilies()) {
        const fontfaces::TFontFace* f = fontfaces::face(family, 0);
        if (f && f->tables.valid && f->tables.kernPairs.isEmpty()) {
            plain = f;
            break;
        }
    }
    if (!plain)
        GTEST_SKIP() << "every installed face has a kern table";
    TGPGraphicsText text;
    text.SetFont(logFont(plain->family, -1000), true);
    ASSERT_EQ(text.Font()->face->family, plain->family);
    EXPECT_EQ(text.KerningPairs().Count(), 0);
    EXPECT_EQ(text.KerningPairs().GetAmount(u'A', u'V'), 0);
    EXPECT_EQ(text.CharAdvance(u'A', u'V'), text.BuildGlyph(u'V')->CellInc().X);
}

TEST_F(GraphicsTextTest, GraphicsTextConvertsWholeTextBelowTheOrigin)
{
    TGPGraphicsPath path;
    EXPECT_EQ(text.GetGraphicsText(&path, QStringLiteral("AVe"), TGPPointF(10, 20)), 6);
    EXPECT_EQ(path.GetFillMode(), FillModeWinding);
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_GE(bounds.Y, 20 - 1);
    // The A and V overlap by the kerning: the text is narrower than the sum of the advances.
    const float sum = text.CharAdvance(0, u'A') + text.CharAdvance(0, u'V') + text.CharAdvance(0, u'e');
    EXPECT_LT(bounds.Width, sum);
    EXPECT_EQ(text.GetGraphicsText(&path, QString(), TGPPointF(0, 0)), 0);
}

TEST_F(GraphicsTextTest, NewFontEmptiesTheCache)
{
    text.BuildGlyph(u'A');
    text.BuildGlyph(u'B');
    EXPECT_EQ(text.GlyphCache().Count(), 2);
    text.SetFont(logFont("Times New Roman", -100), true);
    EXPECT_EQ(text.GlyphCache().Count(), 0);
}

TEST(GraphicsTextFonts, GdiPlusFontTakesItsSizeInTheGraphicsUnits)
{
    TGPBitmap bitmap(10, 10);
    bitmap.SetResolution(96, 96);
    TMyGraphics g(&bitmap);
    const TGPFont font(QStringLiteral("Arial"), 12, FontStyleBold, UnitPoint);
    TGPGraphicsText text;
    text.SetFont(&g, &font, true);
    ASSERT_NE(text.Font(), nullptr);
    EXPECT_EQ(text.Font()->emSize, 16); // 12 points at 96 pixels per inch
    EXPECT_TRUE(text.Font()->face->style & fontfaces::fsBoldBit);

    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(0.1f); // tenths of a millimetre
    text.SetFont(&g, &font, true);
    EXPECT_EQ(text.Font()->emSize, 42); // 4.23 mm
}
