// Tests of the glyph outline records, their conversion to paths, the kerning list and the graphics text.
#include "text/glyphs/graphicstext.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <cstring>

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
