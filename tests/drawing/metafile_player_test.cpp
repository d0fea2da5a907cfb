// Tests of the metafile player: where the header's frame puts shapes, each record group, bad records.
#include "drawing/metafile/metafile.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/fontmetrics.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"
#include "tests/drawing/metafile_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>

#include <cmath>

using mftest::Rgb;
using mftest::TBytes;
using mftest::TEmfWriter;
using mftest::TWmfWriter;

namespace {

constexpr QRgb MfWhite = 0xFFFFFFFF;
constexpr QRgb MfRed = 0xFFFF0000;
constexpr QRgb MfBlue = 0xFF0000FF;
constexpr QRgb MfGreen = 0xFF00FF00;

// Plays the metafile over the whole of a white Size x Size picture in pixel units.
QImage Render(const QByteArray& bytes, TMetafileStats* stats = nullptr, int size = 200)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    {
        TMyGraphics g(&image, true, true);
        TMetafile metafile(bytes);
        metafile.Play(&g, TGPRectF(0, 0, float(size), float(size)));
        if (stats)
            *stats = metafile.Stats();
        g.endPainting();
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool Near(QRgb a, QRgb b, int tolerance = 40)
{
    return fwktest::nearRgb(a, b, tolerance);
}

int Inked(const QImage& image, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++n;
    return n;
}

// The metafiles of the record groups, each drawing into the picture's top-left quarter or beyond;
// shared with the sheet below.
struct TFixture {
    const char* Name;
    QByteArray Bytes;
};

// Metafiles as other programs write them.
// A square from its top-left corner as four straight Bézier sides, the points after the first (device pixels).
std::vector<QPoint> BezierSquare(QPoint corner, int side)
{
    const QPoint right(side, 0), down(0, side);
    const QPoint c[] = {corner, corner + right, corner + right + down, corner + down, corner};
    std::vector<QPoint> points;
    for (int i = 0; i < 4; ++i) {
        const QPoint step = (c[i + 1] - c[i]) / 3;
        points.push_back(c[i] + step);
        points.push_back(c[i] + 2 * step);
        points.push_back(c[i + 1]);
    }
    return points;
}

QImage Checkerboard(int cell, QRgb a, QRgb b)
{
    QImage image(2 * cell, 2 * cell, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x / cell) + (y / cell)) % 2 ? b : a);
    return image;
}

QImage Plain(QRgb colour)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

constexpr uint32_t SrcPaint = 0x00EE0086;
constexpr uint32_t SrcAnd = 0x008800C6;

// Three separate squares, each a figure begun with a move and drawn with Béziers, filled as one path.
QByteArray ThreeFigures()
{
    TEmfWriter w(QRect(0, 0, 10000, 10000));
    w.Brush(1, 0, Rgb(255, 0, 0)).Select(1).Select(0x80000008).Record(59, {});
    for (QPoint corner : {QPoint(100, 100), QPoint(700, 100), QPoint(400, 700)})
        w.Record(27, {corner.x(), corner.y()}).Poly(5, BezierSquare(corner, 200)).Record(61, {});
    return w.Record(60, {}).Record(62, {0, 0, 0, 0}).Finish();
}

// "ABCDE" at 100 px with an advance of 180 px for each character.
QByteArray SpacedText()
{
    return TEmfWriter(QRect(0, 0, 10000, 10000))
        .Font(1, -100, QStringLiteral("Liberation Sans"))
        .Select(1)
        .TextW(QPoint(50, 100), QStringLiteral("ABCDE"), {180, 180, 180, 180, 180})
        .Finish();
}

// The same as a placeable WMF of 1000 units: EXTTEXTOUT with its advances after the text.
QByteArray SpacedTextWmf()
{
    TBytes params;
    params.U16(100).U16(50).U16(5).U16(0).Raw("ABCDE").U8(0);
    for (int i = 0; i < 5; ++i)
        params.U16(180);
    return TWmfWriter(QRect(0, 0, 1000, 1000))
        .Font(-100, "Liberation Sans")
        .Select(0)
        .Record(0x0A32, params.Data)
        .Finish();
}

// On dark grey: a 50 % grey OR bitmap and a white AND bitmap (a translucent white highlight), then a white OR
// and a blue AND bitmap (an opaque blue part), as one office suite writes translucent objects.
QByteArray OrAndPairs(bool background)
{
    TEmfWriter w(QRect(0, 0, 10000, 10000));
    if (background)
        w.Brush(1, 0, Rgb(64, 64, 64)).Select(1).Select(0x80000008).Rect(43, QRect(0, 0, 1000, 1000));
    return w.StretchDib(QRect(100, 100, 300, 800), Plain(qRgb(128, 128, 128)), SrcPaint)
        .StretchDib(QRect(100, 100, 300, 800), Plain(qRgb(255, 255, 255)), SrcAnd)
        .StretchDib(QRect(600, 100, 300, 800), Plain(qRgb(255, 255, 255)), SrcPaint)
        .StretchDib(QRect(600, 100, 300, 800), Plain(qRgb(0, 0, 255)), SrcAnd)
        .Finish();
}

// A red and blue checkerboard of 4-pixel cells, as a pattern brush and as a monochrome brush in the text
// (green) and background (yellow) colours.
QByteArray PatternBrushes()
{
    return TEmfWriter(QRect(0, 0, 10000, 10000))
        .Select(0x80000008)
        .PatternBrush(1, mftest::Dib(Checkerboard(4, MfRed, MfBlue)))
        .Select(1)
        .Rect(43, QRect(0, 0, 1000, 400))
        .Record(24, {int32_t(Rgb(0, 255, 0))})
        .Record(25, {int32_t(Rgb(255, 255, 0))})
        .PatternBrush(2, mftest::MonoDib(Checkerboard(4, 0xFF000000, MfWhite)), true)
        .Select(2)
        .Rect(43, QRect(0, 600, 1000, 400))
        .Finish();
}

// The same brushes in a placeable WMF of 96 units per inch, so that a pattern pixel is one unit: a
// DIBCREATEPATTERNBRUSH of colours and one of BS_PATTERN with a monochrome bitmap.
QByteArray PatternBrushesWmf()
{
    const QByteArray colours = TBytes().U16(5).U16(0).Raw(mftest::Dib(Checkerboard(4, MfRed, MfBlue))).Data;
    const QByteArray mono = TBytes().U16(3).U16(0).Raw(mftest::MonoDib(Checkerboard(4, 0xFF000000, MfWhite))).Data;
    return TWmfWriter(QRect(0, 0, 1000, 1000), 96)
        .Record(0x0142, colours)
        .Select(0)
        .Pen(5, 0, 0)
        .Select(1)
        .Rectangle(0, 0, 1000, 400)
        .Record(0x0209, TBytes().U32(Rgb(0, 255, 0)).Data)
        .Record(0x0201, TBytes().U32(Rgb(255, 255, 0)).Data)
        .Record(0x0142, mono)
        .Select(2)
        .Rectangle(0, 600, 1000, 1000)
        .Finish();
}

// A geometric pen 20 units wide with flat ends, dashes and gaps of 100 units, along a horizontal line.
QByteArray UserDashes()
{
    return TEmfWriter(QRect(0, 0, 10000, 10000))
        .ExtPen(1, 0x10000 | 0x200 | 7, 20, Rgb(0, 0, 0), {100, 100})
        .Select(1)
        .Record(27, {100, 500})
        .Record(54, {900, 500})
        .Finish();
}

// "MMMM" at 100 px in a font of the given average character width (0: the face's own).
QByteArray WideText(int width)
{
    return TEmfWriter(QRect(0, 0, 10000, 10000))
        .Font(1, -100, QStringLiteral("Liberation Sans"), 0, width)
        .Select(1)
        .TextW(QPoint(50, 100), QStringLiteral("MMMM"))
        .Finish();
}

// The same as a placeable WMF of 1000 units.
QByteArray WideTextWmf(int width)
{
    return TWmfWriter(QRect(0, 0, 1000, 1000))
        .Font(-100, "Liberation Sans", 0, 400, width)
        .Select(0)
        .Record(0x0521, TBytes().U16(4).Raw("MMMM").U16(100).U16(50).Data)
        .Finish();
}

// Leftmost and rightmost inked columns in the area; -1 without ink.
std::pair<int, int> InkColumns(const QImage& image, QRect area)
{
    int left = -1, right = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (Inked(image, QRect(x, area.top(), 1, area.height())) == 0)
            continue;
        if (left < 0)
            left = x;
        right = x;
    }
    return {left, right};
}

// Liberation Sans's own average character width at 100 px, from its OS/2 table.
double AverageWidthAt100()
{
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    const fontfaces::TFontFace* face = family.Face(0);
    if (!face)
        return 0;
    const QByteArray os2 = face->raw.fontTable("OS/2");
    const int average = int16_t(uint8_t(os2[2]) << 8 | uint8_t(os2[3]));
    return 100.0 * average / face->tables.unitsPerEm;
}

QImage Checker()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, MfRed);
    image.setPixel(1, 0, MfGreen);
    image.setPixel(0, 1, MfBlue);
    image.setPixel(1, 1, MfWhite);
    return image;
}

std::vector<TFixture> Fixtures()
{
    std::vector<TFixture> list;
    // WMF: a frame of 0..1000, a red square over its top-left quarter.
    list.push_back({"wmf-rect", TWmfWriter(QRect(0, 0, 1000, 1000))
                                    .Brush(0, Rgb(255, 0, 0))
                                    .Select(0)
                                    .Pen(5, 0, 0)
                                    .Select(1)
                                    .Rectangle(0, 0, 500, 500)
                                    .Finish()});
    // WMF without frame: the window places the ellipse.
    list.push_back({"wmf-plain-window", TWmfWriter()
                                            .WindowOrg(100, 100)
                                            .WindowExt(200, 200)
                                            .Brush(0, Rgb(0, 0, 255))
                                            .Select(0)
                                            .Ellipse(100, 100, 200, 200)
                                            .Finish()});
    // Polygons, polylines, poly-polygons with a thick pen, arcs and pies.
    list.push_back(
        {"wmf-polys",
         TWmfWriter(QRect(0, 0, 100, 100))
             .Brush(0, Rgb(0, 255, 0))
             .Select(0)
             .Pen(0, 6, Rgb(0, 0, 0))
             .Select(1)
             .Record(0x081A, {0, 50, 100, 50, 96, 96, 4, 4}) // pie: right half of a circle, its pen inside the frame
             .Points(0x0324, {QPoint(5, 5), QPoint(45, 5), QPoint(5, 45)})
             .Points(0x0325, {QPoint(55, 10), QPoint(95, 10)})
             .Record(0x0538, TBytes().U16(2).U16(3).U16(3).Words({60, 60, 90, 60, 60, 90, 70, 70, 95, 70, 70, 95}).Data)
             .Finish()});
    // Saved states: a blue brush saved, a red one restored away.
    list.push_back({"wmf-savedc", TWmfWriter(QRect(0, 0, 100, 100))
                                      .Brush(0, Rgb(0, 0, 255))
                                      .Brush(0, Rgb(255, 0, 0))
                                      .Pen(5, 0, 0)
                                      .Select(2)
                                      .Select(0)
                                      .Record(0x001E, {})
                                      .Select(1)
                                      .Record(0x0127, {0xFFFF})
                                      .Rectangle(0, 0, 50, 50)
                                      .Finish()});
    // Clipping: a square filled over everything, clipped to the left half.
    list.push_back({"wmf-clip", TWmfWriter(QRect(0, 0, 100, 100))
                                    .Brush(0, Rgb(255, 0, 0))
                                    .Select(0)
                                    .Pen(5, 0, 0)
                                    .Select(1)
                                    .Record(0x0416, {100, 50, 0, 0})
                                    .Rectangle(0, 0, 100, 100)
                                    .Finish()});
    // Text in a large font at the top left.
    list.push_back({"wmf-text", TWmfWriter(QRect(0, 0, 100, 100))
                                    .Font(-40, "Liberation Sans")
                                    .Select(0)
                                    .Record(0x0521, TBytes().U16(2).Raw("MW").U16(5).U16(5).Data)
                                    .Finish()});
    // A DIB stretched over the frame.
    {
        TBytes b;
        b.U32(0x00CC0020)
            .U16(0)
            .U16(2)
            .U16(2)
            .U16(0)
            .U16(0)
            .U16(100)
            .U16(100)
            .U16(0)
            .U16(0)
            .Raw(mftest::Dib(Checker()));
        list.push_back({"wmf-dib", TWmfWriter(QRect(0, 0, 100, 100)).Record(0x0F43, b.Data).Finish()});
    }
    // EMF: a frame of 100 x 100 mm (device pixels of a tenth of a millimetre: 0..1000).
    list.push_back({"emf-rect", TEmfWriter(QRect(0, 0, 10000, 10000))
                                    .Brush(1, 0, Rgb(255, 0, 0))
                                    .Select(1)
                                    .Select(0x80000008)
                                    .Rect(43, QRect(0, 0, 500, 500))
                                    .Finish()});
    // Mapping: an anisotropic window of 0..10 onto the viewport 0..1000, and a world scale.
    list.push_back({"emf-mapping", TEmfWriter(QRect(0, 0, 10000, 10000))
                                       .Record(17, {8})
                                       .Record(9, {10, 10})
                                       .Record(11, {1000, 1000})
                                       .Brush(1, 0, Rgb(0, 0, 255))
                                       .Select(1)
                                       .Select(0x80000008)
                                       .Record(35, TBytes().F32(0.5f).F32(0).F32(0).F32(0.5f).F32(0).F32(0).Data)
                                       .Rect(43, QRect(10, 10, 10, 10))
                                       .Finish()});
    // 16- and 32-bit points: a polygon each, a polybezier and a polypolygon.
    list.push_back({"emf-points", TEmfWriter(QRect(0, 0, 10000, 10000))
                                      .Brush(1, 0, Rgb(0, 255, 0))
                                      .Select(1)
                                      .Select(0x80000008)
                                      .Poly(3, {QPoint(0, 0), QPoint(500, 0), QPoint(0, 500)})
                                      .Poly(86, {QPoint(1000, 1000), QPoint(500, 1000), QPoint(1000, 500)})
                                      .Pen(2, 0, 40, Rgb(0, 0, 0))
                                      .Select(2)
                                      .Poly(85, {QPoint(600, 100), QPoint(700, 300), QPoint(800, 0), QPoint(900, 200)})
                                      .Poly(2, {QPoint(100, 600), QPoint(200, 800), QPoint(300, 500), QPoint(400, 700)})
                                      .PolyPoly(91, {{QPoint(600, 600), QPoint(700, 600), QPoint(600, 700)}})
                                      .Finish()});
    // A path: begin, figure, end, fill; then a clip path for a rectangle.
    list.push_back({"emf-path", TEmfWriter(QRect(0, 0, 10000, 10000))
                                    .Brush(1, 0, Rgb(255, 0, 0))
                                    .Select(1)
                                    .Select(0x80000008)
                                    .Record(59, {})
                                    .Record(27, {0, 0})
                                    .Record(54, {500, 0})
                                    .Record(54, {0, 500})
                                    .Record(61, {})
                                    .Record(60, {})
                                    .Record(62, {0, 0, 0, 0})
                                    .Record(59, {})
                                    .Rect(42, QRect(500, 500, 500, 500))
                                    .Record(60, {})
                                    .Record(67, {5})
                                    .Rect(43, QRect(500, 500, 500, 500))
                                    .Finish()});
    // Text, an arc, an ellipse, and an EMF+ comment and an unknown record that are skipped.
    list.push_back({"emf-text-arcs", TEmfWriter(QRect(0, 0, 10000, 10000))
                                         .Record(70, TBytes().U32(8).U32(0x2B464D45).U32(0).Data)
                                         .Record(4000, {1, 2, 3})
                                         .Font(1, -300, QStringLiteral("Liberation Sans"))
                                         .Select(1)
                                         .TextW(QPoint(50, 50), QStringLiteral("MW"))
                                         .Pen(2, 0, 30, Rgb(0, 0, 255))
                                         .Select(2)
                                         .Record(45, {500, 500, 900, 900, 900, 700, 500, 700})
                                         .Brush(3, 0, Rgb(0, 255, 0))
                                         .Select(3)
                                         .Rect(42, QRect(100, 600, 300, 300))
                                         .Finish()});
    list.push_back(
        {"emf-dib", TEmfWriter(QRect(0, 0, 10000, 10000)).StretchDib(QRect(0, 0, 1000, 1000), Checker()).Finish()});
    list.push_back({"emf-figures", ThreeFigures()});
    list.push_back({"emf-advances", SpacedText()});
    list.push_back({"wmf-advances", SpacedTextWmf()});
    list.push_back({"emf-or-and", OrAndPairs(true)});
    list.push_back({"emf-patterns", PatternBrushes()});
    list.push_back({"emf-user-dashes", UserDashes()});
    list.push_back({"emf-wide-font", WideText(100)});
    list.push_back({"wmf-patterns", PatternBrushesWmf()});
    list.push_back({"wmf-wide-font", WideTextWmf(100)});
    return list;
}

QByteArray FixtureBytes(const char* name)
{
    for (const TFixture& f : Fixtures())
        if (QByteArray(f.Name) == name)
            return f.Bytes;
    return {};
}

} // namespace

TEST(MetafilePlayer, TellsKindsAndReadsFrames)
{
    TMetafile placeable(FixtureBytes("wmf-rect"));
    EXPECT_EQ(placeable.Kind(), mfkWmfPlaceable);
    EXPECT_EQ(placeable.Bounds(), QRectF(0, 0, 1000, 1000));
    TMetafile plain(FixtureBytes("wmf-plain-window"));
    EXPECT_EQ(plain.Kind(), mfkWmf);
    EXPECT_EQ(plain.Bounds(), QRectF(100, 100, 200, 200));
    TMetafile emf(FixtureBytes("emf-rect"));
    EXPECT_EQ(emf.Kind(), mfkEmf);
    EXPECT_EQ(emf.Bounds(), QRectF(0, 0, 10000, 10000));
    EXPECT_EQ(TMetafile::Detect(QByteArray("\x89PNG\r\n\x1a\n", 8)), mfkNone);
    EXPECT_FALSE(TMetafile(QByteArray()).IsValid());
}

TEST(MetafilePlayer, HeaderFramePutsShapes)
{
    struct Case {
        const char* fixture;
        QPoint inside;
        QRgb colour;
        QPoint outside;
    } cases[] = {
        {"wmf-rect", {50, 50}, MfRed, {150, 150}},
        {"wmf-plain-window", {50, 50}, MfBlue, {150, 150}},
        {"emf-rect", {50, 50}, MfRed, {150, 150}},
        // Window 0..10 on 0..1000 device pixels, world halved: 10..20 lands on 500..1000 px = 100..200.
        {"emf-mapping", {150, 150}, MfBlue, {50, 50}},
    };
    for (const Case& c : cases) {
        TMetafileStats stats;
        const QImage image = Render(FixtureBytes(c.fixture), &stats);
        EXPECT_TRUE(Near(image.pixel(c.inside), c.colour)) << c.fixture << std::hex << " " << image.pixel(c.inside);
        EXPECT_TRUE(Near(image.pixel(c.outside), MfWhite)) << c.fixture << std::hex << " " << image.pixel(c.outside);
        EXPECT_EQ(stats.Unknown + stats.Malformed, 0) << c.fixture;
        EXPECT_FALSE(stats.Truncated) << c.fixture;
    }
}

TEST(MetafilePlayer, EachRecordGroupDraws)
{
    struct Probe {
        const char* fixture;
        QPoint at;
        QRgb colour;
    } probes[] = {
        {"wmf-polys", {30, 30}, MfGreen},     // polygon
        {"wmf-polys", {150, 20}, 0xFF000000}, // polyline with a pen 6 units wide
        {"wmf-polys", {130, 130}, MfGreen},   // poly-polygon
        {"wmf-polys", {170, 150}, MfGreen},   // second polygon of it
        {"wmf-polys", {180, 100}, MfGreen},   // pie on the right half
        {"wmf-polys", {20, 100}, MfWhite},    // no pie on the left
        {"wmf-savedc", {50, 50}, MfBlue},     // the restored brush
        {"wmf-clip", {50, 100}, MfRed},        {"wmf-clip", {150, 100}, MfWhite},
        {"wmf-dib", {50, 50}, MfRed},          {"wmf-dib", {150, 50}, MfGreen},
        {"wmf-dib", {50, 150}, MfBlue},        {"emf-points", {30, 30}, MfGreen}, // 32-bit polygon
        {"emf-points", {190, 190}, MfGreen},                                      // 16-bit polygon
        {"emf-points", {125, 125}, MfGreen},                                      // 16-bit polypolygon
        {"emf-path", {30, 30}, MfRed},                                            // filled path
        {"emf-path", {150, 150}, MfRed},                                          // rectangle inside the clip ellipse
        {"emf-path", {105, 105}, MfWhite},                                        // rectangle corner outside it
        {"emf-text-arcs", {60, 150}, MfGreen}, {"emf-dib", {50, 50}, MfRed},
        {"emf-dib", {150, 150}, MfWhite},      {"emf-dib", {50, 150}, MfBlue},
    };
    for (const Probe& p : probes) {
        const QImage image = Render(FixtureBytes(p.fixture));
        EXPECT_TRUE(Near(image.pixel(p.at), p.colour))
            << p.fixture << " at " << p.at.x() << "," << p.at.y() << ": " << std::hex << image.pixel(p.at);
    }
    // Béziers and text leave ink where they run.
    const QImage points = Render(FixtureBytes("emf-points"));
    EXPECT_GT(Inked(points, QRect(120, 0, 70, 60)), 20);
    EXPECT_GT(Inked(points, QRect(20, 100, 70, 60)), 20);
    const QImage text = Render(FixtureBytes("wmf-text"));
    EXPECT_GT(Inked(text, QRect(0, 0, 100, 100)), 100);
    EXPECT_EQ(Inked(text, QRect(0, 120, 200, 80)), 0);
    TMetafileStats stats;
    const QImage emfText = Render(FixtureBytes("emf-text-arcs"), &stats);
    EXPECT_GT(Inked(emfText, QRect(0, 0, 90, 60)), 50);
    EXPECT_GT(Inked(emfText, QRect(100, 100, 90, 50)), 20); // the arc's upper half
    EXPECT_EQ(stats.EmfPlusComments, 1);
    EXPECT_EQ(stats.Unknown, 1);
}

TEST(MetafilePlayer, BadRecordsAreCountedAndSkipped)
{
    // A polygon claiming more points than its record holds, between two good records.
    const QByteArray wmf = TWmfWriter(QRect(0, 0, 100, 100))
                               .Brush(0, Rgb(255, 0, 0))
                               .Select(0)
                               .Record(0x0324, TBytes().U16(30000).U16(1).U16(1).Data)
                               .Rectangle(0, 0, 50, 50)
                               .Finish();
    TMetafileStats stats;
    QImage image = Render(wmf, &stats);
    EXPECT_EQ(stats.Malformed, 1);
    EXPECT_TRUE(Near(image.pixel(50, 50), MfRed));

    // EMF: a poly-polygon whose counts exceed its total, a text whose string lies outside.
    const QByteArray emf = TEmfWriter(QRect(0, 0, 10000, 10000))
                               .Record(91, TBytes()
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .U32(2)
                                               .U32(3)
                                               .U32(3)
                                               .U32(3)
                                               .U16(0)
                                               .U16(0)
                                               .U16(1)
                                               .U16(1)
                                               .U16(2)
                                               .U16(2)
                                               .Data)
                               .Record(84, TBytes()
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .U32(1)
                                               .F32(1)
                                               .F32(1)
                                               .I32(0)
                                               .I32(0)
                                               .U32(1000)
                                               .U32(84)
                                               .U32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .U32(0)
                                               .Data)
                               .Record(81, TBytes()
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(0)
                                               .I32(4)
                                               .I32(4)
                                               .U32(0xFFFFFF00)
                                               .U32(40)
                                               .U32(80)
                                               .U32(48)
                                               .U32(0)
                                               .U32(0xCC0020)
                                               .I32(10)
                                               .I32(10)
                                               .Data)
                               .Brush(1, 0, Rgb(0, 0, 255))
                               .Select(1)
                               .Rect(43, QRect(0, 0, 500, 500))
                               .Finish();
    image = Render(emf, &stats);
    EXPECT_EQ(stats.Malformed, 3);
    EXPECT_TRUE(Near(image.pixel(50, 50), MfBlue));

    // Cut short inside a record, and a record length past the end: what came before is drawn.
    const QByteArray whole = FixtureBytes("emf-rect");
    for (qsizetype cut : {whole.size() - 1, whole.size() - 20, qsizetype(100)}) {
        image = Render(whole.left(cut), &stats);
        EXPECT_TRUE(stats.Truncated) << cut;
    }
    QByteArray longRecord = FixtureBytes("wmf-rect");
    longRecord[40] = char(0xFF); // first record's size in words
    longRecord[41] = char(0x7F);
    Render(longRecord, &stats);
    EXPECT_TRUE(stats.Truncated);
    EXPECT_EQ(stats.Played, 0);

    // Headers that do not hold are not metafiles.
    QByteArray badEmf = whole;
    badEmf[4] = char(0xFF); // header size past the end
    EXPECT_FALSE(TMetafile(badEmf).IsValid());
    QByteArray flat = FixtureBytes("wmf-rect");
    flat[10] = 0; // right = left: no frame
    flat[11] = 0;
    EXPECT_FALSE(TMetafile(flat).IsValid());
}

TEST(MetafilePlayer, FitsOrStretchesAndShowsThePlaceholder)
{
    const TGPRectF rect(0, 0, 200, 100);
    const TGPRectF fitted = MetafileOutRect(QRectF(0, 0, 50, 100), rect, false);
    EXPECT_FLOAT_EQ(fitted.X, 75);
    EXPECT_FLOAT_EQ(fitted.Width, 50);
    EXPECT_FLOAT_EQ(fitted.Height, 100);
    const TGPRectF stretched = MetafileOutRect(QRectF(0, 0, 50, 100), rect, true);
    EXPECT_FLOAT_EQ(stretched.Width, 200);

    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    {
        TMyGraphics g(&image, true, true);
        EXPECT_FALSE(DrawMetafile(&g, QByteArray("not a metafile"), TGPRectF(0, 0, 200, 200), false,
                                  QStringLiteral("clip.wmf")));
        g.endPainting();
    }
    // The red cross of the placeholder runs through the middle.
    EXPECT_TRUE(Near(image.pixel(100, 100), MfRed, 80) || Near(image.pixel(101, 101), MfRed, 80));
}

// Each fixture's figure, its pens included, lies within the frame it declares: played into the middle of a white
// canvas, nothing lands in the margin.
TEST(MetafilePlayer, EveryFixtureDrawsWithinItsFrame)
{
    for (const TFixture& fixture : Fixtures()) {
        QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        {
            TMyGraphics g(&canvas, false, true);
            TMetafile(fixture.Bytes).Play(&g, TGPRectF(25, 25, 150, 150));
            g.endPainting();
        }
        int outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if ((x < 24 || y < 24 || x > 175 || y > 175) && canvas.pixel(x, y) != 0xFFFFFFFF)
                    ++outside;
        EXPECT_EQ(outside, 0) << fixture.Name;
    }
}

TEST(MetafilePlayer, SheetOfRecordGroups)
{
    const std::vector<TFixture> list = Fixtures();
    const int cell = 160, columns = 5;
    const int rows = int((list.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * (cell + 20), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0xFFE0E0E0);
    for (size_t i = 0; i < list.size(); ++i) {
        const int x = int(i % columns) * cell, y = int(i / columns) * (cell + 20);
        QPainter p(&sheet);
        p.fillRect(QRect(x + 5, y + 5, cell - 10, cell - 10), Qt::white);
        p.drawText(QRect(x, y + cell, cell, 20), Qt::AlignCenter, QString::fromLatin1(list[i].Name));
        p.end();
        TMyGraphics g(&sheet, false, true);
        TMetafile metafile(list[i].Bytes);
        metafile.Play(&g, TGPRectF(float(x + 5), float(y + 5), float(cell - 10), float(cell - 10)));
        g.endPainting();
        // The fixtures themselves, for a look with other viewers and as seeds for fuzzing.
        QFile file(fwktest::outputPath(QStringLiteral("metafile-fixtures/%1.%2")
                                           .arg(QLatin1String(list[i].Name), QLatin1String(list[i].Name).left(3))));
        if (QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly))
            file.write(list[i].Bytes);
    }
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("metafile-records.png")));
}

// --- what other programs write

// Each move begins a figure of its own: no wedge joins the three squares.
TEST(MetafileForeign, MoveBeginsANewFigure)
{
    const QImage image = Render(ThreeFigures());
    for (QPoint centre : {QPoint(40, 40), QPoint(160, 40), QPoint(100, 160)})
        EXPECT_TRUE(Near(image.pixel(centre), MfRed)) << centre.x() << "," << centre.y();
    for (QPoint between : {QPoint(80, 50), QPoint(80, 100), QPoint(75, 115), QPoint(100, 40)})
        EXPECT_TRUE(Near(image.pixel(between), MfWhite))
            << between.x() << "," << between.y() << " " << std::hex << image.pixel(between);
}

TEST(MetafileForeign, CharactersGoWhereTheirAdvancesPutThem)
{
    for (const QByteArray& bytes : {SpacedText(), SpacedTextWmf()}) {
        const QImage image = Render(bytes, nullptr, 1000);
        const auto [left, right] = InkColumns(image, QRect(0, 90, 1000, 120));
        // A starts at the reference point, E at 4 × 180 px from it and is about 67 px wide.
        EXPECT_NEAR(left, 50, 6);
        EXPECT_GT(right, 50 + 720 + 50);
        EXPECT_LT(right, 50 + 720 + 80);
        // Between A and B lies the gap the advances leave.
        EXPECT_EQ(Inked(image, QRect(50 + 80, 90, 90, 120)), 0);
    }
}

TEST(MetafileForeign, OrAndPairsCombineWithWhatLiesBelow)
{
    // On dark grey the 50 % OR lightens 64 to 64 | 128 = 192; white OR with a blue AND gives blue.
    const QImage image = Render(OrAndPairs(true));
    EXPECT_TRUE(Near(image.pixel(50, 100), qRgb(192, 192, 192), 2)) << std::hex << image.pixel(50, 100);
    EXPECT_TRUE(Near(image.pixel(150, 100), MfBlue, 2)) << std::hex << image.pixel(150, 100);
    EXPECT_TRUE(Near(image.pixel(100, 100), qRgb(64, 64, 64), 2)) << std::hex << image.pixel(100, 100);

    // On a transparent picture the highlight stays translucent: over black it is the grey of the OR, over
    // white it leaves white; the opaque part is blue on either.
    QImage layer(200, 200, QImage::Format_ARGB32_Premultiplied);
    layer.fill(0);
    {
        TMyGraphics g(&layer, false, true);
        TMetafile(OrAndPairs(false)).Play(&g, TGPRectF(0, 0, 200, 200));
        g.endPainting();
    }
    // Where the pixels below cannot be read (a recording, as printers get it), the same holds.
    QPicture recording;
    {
        TMyGraphics g(&recording, false, true);
        TMetafile(OrAndPairs(false)).Play(&g, TGPRectF(0, 0, 200, 200));
        g.endPainting();
    }
    for (const QRgb backdrop : {0xFF000000u, 0xFFFFFFFFu}) {
        for (int way = 0; way < 2; ++way) {
            QImage over(200, 200, QImage::Format_ARGB32);
            over.fill(backdrop);
            QPainter p(&over);
            if (way == 0)
                p.drawImage(0, 0, layer);
            else
                p.drawPicture(0, 0, recording);
            p.end();
            const QRgb expected = backdrop == 0xFF000000u ? qRgb(128, 128, 128) : MfWhite;
            EXPECT_TRUE(Near(over.pixel(50, 100), expected, 3)) << way << std::hex << " " << over.pixel(50, 100);
            EXPECT_TRUE(Near(over.pixel(150, 100), MfBlue, 3)) << way << std::hex << " " << over.pixel(150, 100);
            EXPECT_TRUE(Near(over.pixel(100, 100), backdrop, 3)) << way;
        }
    }
}

TEST(MetafileForeign, PatternBrushesTileTheirBitmap)
{
    for (const QByteArray& bytes : {PatternBrushes(), PatternBrushesWmf()}) {
        const QImage image = Render(bytes, nullptr, 1000);
        auto count = [&image](QRect area, QRgb colour) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += Near(image.pixel(x, y), colour, 10);
            return n;
        };
        const bool wmf = TMetafile::Detect(bytes) != mfkEmf;
        const QRect top(100, 100, 200, 200), bottom(100, 700, 200, 200);
        const int quarter = top.width() * top.height() / 4;
        EXPECT_GT(count(top, MfRed), quarter) << wmf;
        EXPECT_GT(count(top, MfBlue), quarter) << wmf;
        EXPECT_GT(count(bottom, MfGreen), quarter) << wmf;
        EXPECT_GT(count(bottom, qRgb(255, 255, 0)), quarter) << wmf;
        // Cells of four pattern pixels, one pixel each here: the colour changes at every fourth column.
        auto changes = [&image](int x) { return int(!Near(image.pixel(x, 102), image.pixel(x + 1, 102), 10)); };
        for (int x = 100; x < 300; ++x)
            EXPECT_EQ(changes(x) + changes(x + 1) + changes(x + 2) + changes(x + 3), 1) << wmf << " at " << x;
    }
}

TEST(MetafileForeign, UserDashesLeaveGaps)
{
    // Device 100..900 lands on 20..180 px: dashes and gaps 20 px each.
    const QImage image = Render(UserDashes());
    for (int x : {30, 70, 110, 150})
        EXPECT_GT(Inked(image, QRect(x - 3, 98, 6, 4)), 12) << x;
    for (int x : {50, 90, 130, 170})
        EXPECT_EQ(Inked(image, QRect(x - 3, 95, 6, 10)), 0) << x;
}

TEST(MetafileForeign, FontWidthStretchesTheGlyphs)
{
    const double average = AverageWidthAt100();
    ASSERT_GT(average, 0);
    auto inkWidth = [](const QByteArray& bytes) {
        const QImage image = Render(bytes, nullptr, 1000);
        const auto [left, right] = InkColumns(image, QRect(0, 90, 1000, 120));
        return right - left;
    };
    for (const auto write : {WideText, WideTextWmf}) {
        const int natural = inkWidth(write(0));
        ASSERT_GT(natural, 200);
        EXPECT_NEAR(inkWidth(write(int(std::lround(average / 2)))), natural / 2.0, natural * 0.03);
        EXPECT_NEAR(inkWidth(write(int(std::lround(average)))), natural, natural * 0.03);
        EXPECT_NEAR(inkWidth(write(int(std::lround(average * 2)))), natural * 2.0, natural * 0.03);
    }
}
