// Tall shapes filled and clipped in slabs of device rows: same pixels as the whole shape, short pieces.
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gprowslices.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"
#include "tests/common/work_clock.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

// A long band at an angle with a hole (odd-even) and a crossing figure (winding), the kinds a pattern paints.
QPainterPath tallShape(Qt::FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule);
    path.addPolygon(QPolygonF({{10.3, 4.7}, {40.8, 2.2}, {170.4, 390.6}, {139.9, 393.1}}));
    path.closeSubpath();
    path.addRect(QRectF(30.25, 120.5, 60.5, 150.25));
    path.addPolygon(QPolygonF({{100.5, 10.5}, {20.5, 300.5}, {150.5, 200.5}, {5.5, 100.5}}));
    path.closeSubpath();
    return path;
}

QImage paint(const QPainterPath& path, const QTransform& transform, bool sliced, bool asClip)
{
    QImage image(200, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform);
    const QBrush brush(QColor(40, 90, 200));
    if (asClip) {
        if (sliced)
            SetClipPathInRows(p, path);
        else
            p.setClipPath(path);
        p.fillRect(QRectF(-50, -50, 400, 600), brush);
    } else if (sliced) {
        FillPathInRows(p, path, brush);
    } else {
        p.fillPath(path, brush);
    }
    return image;
}

// 1220 device rows of zigzag with a turn of an arc.
QPainterPath tallZigzag()
{
    QPainterPath zigzag;
    zigzag.moveTo(20.5, 10.25);
    zigzag.lineTo(180.25, 400.5);
    zigzag.arcTo(QRectF(100, 380, 60, 40), 0, 180);
    zigzag.lineTo(30.75, 1200.5);
    return zigzag;
}

// A star of straight edges filling 800 x 800 units, its valleys at Sharpness per cent of the way to the centre.
QPainterPath sharpStar(int Points, double Sharpness)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const double step = 2 * std::numbers::pi / Points, outer = 395;
    const double inner = outer * std::sin((std::numbers::pi - step) / 2) * (100 - Sharpness) / 100;
    for (int k = 0; k < Points; ++k) {
        const QPointF tip(400 + outer * std::cos(k * step), 400 + outer * std::sin(k * step));
        const QPointF valley(400 + inner * std::cos((k + 0.5) * step), 400 + inner * std::sin((k + 0.5) * step));
        if (k == 0)
            path.moveTo(tip);
        else
            path.lineTo(tip);
        path.lineTo(valley);
    }
    path.closeSubpath();
    return path;
}

using fwktest::largestDifference;

} // namespace

TEST(GPRowSlices, SlicedFillsAndClipsCoverWhatTheWholeShapeCovers)
{
    const QTransform turned = QTransform::fromTranslate(3.5, 0.25).rotate(4) * QTransform::fromScale(0.98, 1.01);
    struct TCase {
        const char* name;
        Qt::FillRule rule;
        QTransform transform;
        bool asClip;
    };
    const TCase cases[] = {
        {"oddeven_fill", Qt::OddEvenFill, QTransform(), false},
        {"winding_fill_turned", Qt::WindingFill, turned, false},
        {"oddeven_clip_turned", Qt::OddEvenFill, turned, true},
        {"winding_clip", Qt::WindingFill, QTransform(), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath shape = tallShape(c.rule);
        const QImage whole = paint(shape, c.transform, false, c.asClip);
        const QImage sliced = paint(shape, c.transform, true, c.asClip);
        fwktest::savePng(sliced, QStringLiteral("gprowslices_%1.png").arg(QLatin1String(c.name)));
        // Cut points are rounded to the rasteriser's fixed point: an edge pixel may move by a few levels.
        EXPECT_LE(largestDifference(whole, sliced), 6);
        EXPECT_EQ(sliced.pixel(160, 385), whole.pixel(160, 385));
    }
}

TEST(GPRowSlices, TallPolygonsAreCutIntoShortPiecesShortOrCurvedOnesStay)
{
    const QPainterPath shape = tallShape(Qt::OddEvenFill);
    const QPainterPath sliced = SlicedIntoRows(shape, QTransform(), 4000);
    double tallest = 0;
    int figures = 0;
    for (const QPolygonF& polygon : sliced.toSubpathPolygons()) {
        tallest = std::max(tallest, polygon.boundingRect().height());
        ++figures;
    }
    EXPECT_LE(tallest, 32.0 + 1e-9);
    EXPECT_GT(figures, 12);
    EXPECT_EQ(sliced.fillRule(), Qt::OddEvenFill);

    // Short shapes, curves and rectangles along the device axes (the raster engine's own fast way) stay whole.
    QPainterPath small;
    small.addPolygon(QPolygonF({{0, 0}, {50, 10}, {20, 40}}));
    EXPECT_EQ(SlicedIntoRows(small, QTransform(), 4000), small);
    QPainterPath curved;
    curved.addEllipse(QRectF(0, 0, 50, 400));
    EXPECT_EQ(SlicedIntoRows(curved, QTransform(), 4000), curved);
    QPainterPath page;
    page.addRect(QRectF(0, 0, 2480.3, 3507.9));
    EXPECT_EQ(SlicedIntoRows(page, QTransform::fromScale(2, 2), 8000), page);
    EXPECT_FALSE(SlicedIntoRows(page, QTransform().rotate(10), 4000) == page);
    // Under a scale the device height counts: 40 units at 4 device pixels each are cut.
    EXPECT_FALSE(SlicedIntoRows(small, QTransform::fromScale(4, 4), 4000) == small);
}

TEST(GPRowSlices, HugeShapesAreCutOnlyOverTheDeviceRows)
{
    // A damaged record can make a shape of astronomic size: it must cost no more than the device is tall.
    QPainterPath huge;
    huge.addPolygon(QPolygonF({{-1e12, -1e15}, {1e12, -1e15 + 5}, {3e11, 1e17}}));
    huge.closeSubpath();
    const QPainterPath sliced = SlicedIntoRows(huge, QTransform().rotate(30), 320);
    EXPECT_LE(sliced.toSubpathPolygons().size(), 12);

    // Pieces above and below the device stay whole and the pixels stay those of the whole shape.
    QPainterPath tall;
    tall.addPolygon(QPolygonF({{10, -500}, {190, -400}, {100, 900}}));
    tall.closeSubpath();
    QImage whole(200, 320, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    QImage cut = whole;
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tall, Qt::black);
    }
    {
        QPainter p(&cut);
        p.setRenderHint(QPainter::Antialiasing);
        FillPathInRows(p, tall, Qt::black);
    }
    EXPECT_LE(largestDifference(whole, cut), 6);
    EXPECT_EQ(cut.pixel(100, 160), whole.pixel(100, 160));
}

TEST(GPRowSlices, FillsUnderAClipLeaveOutOnlySlabsTheClipHides)
{
    // Slabs beyond the clip's rows are left out: the pixels are exactly those of every slab painted.
    const QPainterPath shape = tallShape(Qt::WindingFill);
    const QTransform turned = QTransform::fromTranslate(2.5, 1.25).rotate(3);
    QPainterPath band;
    band.addPolygon(QPolygonF({{-20, 140.5}, {230, 100.25}, {230, 230.75}, {-20, 260.5}}));
    band.closeSubpath();
    auto paintClipped = [&](bool window) {
        QImage image(200, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(band);
        p.setTransform(turned);
        if (window)
            FillPathInRows(p, shape, QColor(40, 90, 200));
        else
            p.fillPath(SlicedIntoRows(shape, turned, 420), QColor(40, 90, 200));
        return image;
    };
    const QImage all = paintClipped(false), within = paintClipped(true);
    EXPECT_TRUE(all == within);
    EXPECT_NE(within.pixel(100, 180), qRgb(255, 255, 255));
}

TEST(GPRowSlices, TallStrokesLookLikeQtsOwnStroke)
{
    // A long zigzag with a turn of an arc, solid and dashed: the outline filled in slabs shows the same
    // pixels as Qt's stroke, but for what flattening the arc moves at its edges.
    const QPainterPath zigzag = tallZigzag();
    struct TCase {
        const char* name;
        Qt::PenStyle style;
        double width;
    };
    const TCase cases[] = {
        {"solid", Qt::SolidLine, 3.5}, {"dashed", Qt::DashDotLine, 2.25}, {"thin", Qt::SolidLine, 1.2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QPen pen(QColor(200, 60, 20), c.width, c.style, Qt::FlatCap, Qt::MiterJoin);
        auto paint = [&](bool inRows) {
            QImage image(200, 1220, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(0.5, 0.25);
            if (inRows)
                StrokePathInRows(p, zigzag, pen);
            else
                p.strokePath(zigzag, pen);
            return image;
        };
        const QImage qt = paint(false), rows = paint(true);
        fwktest::savePng(rows, QStringLiteral("gprowslices_stroke_%1.png").arg(QLatin1String(c.name)));
        EXPECT_LE(largestDifference(qt, rows), 40);
        // The middle of the long lower leg is solid ink.
        if (c.style == Qt::SolidLine && c.width > 2) {
            EXPECT_EQ(rows.pixel(74, 700), pen.color().rgb());
        }
    }

    // A short figure is Qt's own stroke, pixel for pixel.
    QPainterPath shortLine;
    shortLine.moveTo(10, 10);
    shortLine.lineTo(150, 60);
    QImage a(200, 100, QImage::Format_ARGB32_Premultiplied), b(200, 100, QImage::Format_ARGB32_Premultiplied);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        QPainter p(&a);
        p.setRenderHint(QPainter::Antialiasing);
        p.strokePath(shortLine, QPen(Qt::black, 2.5));
    }
    {
        QPainter p(&b);
        p.setRenderHint(QPainter::Antialiasing);
        StrokePathInRows(p, shortLine, QPen(Qt::black, 2.5));
    }
    EXPECT_TRUE(a == b);
}

// Stars of many points, as a frame line strokes them inside the form (a miter join, twice the line's width, 800
// device rows): Qt's own stroke walks each of the long edges once for every band of rows it renders, which cost
// half a second a line. In slabs the stroke looks the same and costs a few yardsticks; a star of few points keeps
// Qt's own stroke, pixel for pixel.
TEST(GPRowSlices, StarsOfManyPointsStrokeInSlabsAtBoundedCost)
{
    struct TCase {
        const char* name;
        int points;
        double sharpness;
        bool sliced;
    };
    const TCase cases[] = {{"sharpest", 99, 99, true}, {"half_sharp", 99, 50, true}, {"five_points", 5, 50, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath path = sharpStar(c.points, c.sharpness);
        QPen pen(QColor(0, 0, 192), 8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        fwktest::TWorkClock clock;
        double yardsticks = 0;
        auto paint = [&](bool inRows) {
            QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            clock.Restart();
            if (inRows)
                StrokeManyEdgesInRows(p, path, pen);
            else
                p.strokePath(path, pen);
            p.end();
            if (inRows)
                yardsticks = clock.Yardsticks();
            return image;
        };
        const QImage qt = paint(false), rows = paint(true);
        fwktest::savePng(rows, QStringLiteral("gprowslices_star_%1.png").arg(QLatin1String(c.name)));
        std::printf("%s: %.1f yardsticks\n", c.name, yardsticks);
        if (c.sliced) {
            // Cut points are rounded to the rasteriser's fixed point: an edge pixel may move by a few levels.
            EXPECT_LE(largestDifference(qt, rows), 12);
            // Qt's own stroke took about 12 yardsticks; the sanitizers slow the slabs more than Qt's rasteriser.
            if (!fwktest::UnderSanitizer) {
                EXPECT_LT(yardsticks, 8);
            }
        } else {
            EXPECT_TRUE(qt == rows);
        }
    }
}

// A frame line inside stars of many points, straight or curved, as the frame's lines stroke them (clipped to the
// form, twice the line's width, 800 device rows). The rounded star's curves loop far across each other: Qt's clip and
// stroke sort hundreds of cells on every row and walk every long edge for each band of rows, about 14 yardsticks a
// line. In tiles of device pixels the line looks the same and costs about 3 (7 on an emulated processor without AVX);
// a star of few points keeps Qt's own clip and stroke, pixel for pixel.
TEST(GPRowSlices, LinesInsideStarsOfManyPointsPaintInTilesAtBoundedCost)
{
    // Points sharp to a hundredth of the radius; Rounding the handles' length in radii, 0 for straight edges.
    const auto star = [](int Points, double Rounding) {
        constexpr double centre = 400, outer = 398, inner = outer / 100;
        const double half = std::numbers::pi / Points, handle = outer * Rounding;
        const auto at = [](double radius, double angle) {
            return QPointF(centre + radius * std::cos(angle), centre - radius * std::sin(angle));
        };
        // Along the circle's tangent in the direction of a growing angle.
        const auto along = [&](const QPointF& p, double angle, double sign) {
            return p + sign * handle * QPointF(-std::sin(angle), -std::cos(angle));
        };
        QPainterPath path;
        double angle = std::numbers::pi / 2;
        path.moveTo(at(outer, angle));
        for (int k = 0; k < 2 * Points; ++k) {
            const double from = angle, radiusFrom = k % 2 ? inner : outer, radiusTo = k % 2 ? outer : inner;
            angle += half;
            if (Rounding > 0)
                path.cubicTo(along(at(radiusFrom, from), from, 1), along(at(radiusTo, angle), angle, -1),
                             at(radiusTo, angle));
            else
                path.lineTo(at(radiusTo, angle));
        }
        path.closeSubpath();
        return path;
    };
    struct TCase {
        const char* name;
        int points;
        double rounding;
        bool tiled;
        // The picture's device-pixel ratio, as a screen of twice the density gives it.
        double ratio;
    };
    const TCase cases[] = {{"rounded", 99, 0.99, true, 1},
                           {"straight", 99, 0, true, 1},
                           {"rounded_ratio_2", 99, 0.99, true, 2},
                           {"rounded_five", 5, 0.99, false, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath path = star(c.points, c.rounding);
        const QPen pen(QColor(0, 0, 192), 16, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        fwktest::TWorkClock clock;
        double yardsticks = 0;
        auto paint = [&](bool inTiles) {
            QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(1 / c.ratio, 1 / c.ratio);
            clock.Restart();
            if (inTiles) {
                StrokeInsideInRows(p, path, pen);
            } else {
                p.setClipPath(path, Qt::IntersectClip);
                p.strokePath(path, pen);
            }
            p.end();
            if (inTiles)
                yardsticks = clock.Yardsticks();
            return image;
        };
        const QImage qt = paint(false), tiles = paint(true);
        fwktest::savePng(tiles, QStringLiteral("gprowslices_inside_star_%1.png").arg(QLatin1String(c.name)));
        std::printf("%s: %.1f yardsticks\n", c.name, yardsticks);
        if (c.tiled) {
            // Where hundreds of edges cross one pixel, the rounding of cut points adds up to a few levels more.
            EXPECT_LE(largestDifference(qt, tiles), 32);
            int beyondEdges = 0;
            for (int y = 0; y < qt.height(); ++y)
                for (int x = 0; x < qt.width(); ++x)
                    beyondEdges += fwktest::channelDistance(qt.pixel(x, y), tiles.pixel(x, y)) > 8;
            EXPECT_LT(beyondEdges, qt.width() * qt.height() / 1000);
            if (!fwktest::UnderSanitizer) {
                EXPECT_LT(yardsticks, 10);
            }
        } else {
            EXPECT_TRUE(qt == tiles);
        }
    }
}

// The layout window paints on a picture of the screen's pixel density with its transform scaled down by that density.
// There the slabs must land on the same device pixels as on a plain picture and as Qt's own painting: tall strokes,
// stars of many points and fills under a clip, straight and turned.
TEST(GPRowSlices, SlabsLandOnTheSameDevicePixelsAtTwiceTheDensity)
{
    const QTransform turned = QTransform::fromTranslate(40.5, -10.25).rotate(3);
    QPainterPath band;
    band.addPolygon(QPolygonF({{-20, 140.5}, {830, 100.25}, {830, 630.75}, {-20, 660.5}}));
    band.closeSubpath();
    const QPen zigzagPen(QColor(200, 60, 20), 3.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    QPen starPen(QColor(0, 0, 192), 8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    starPen.setMiterLimit(10);
    const QBrush fill(QColor(40, 90, 200));
    struct TCase {
        const char* name;
        QSize size;
        QTransform transform;
        bool clipped;
        std::function<void(QPainter&, bool inRows)> paint;
        // As in the tests on a plain picture: what flattening and the rounding of cut points move at edges.
        int tolerance;
    };
    const TCase cases[] = {
        {"tall_stroke",
         {200, 1220},
         QTransform(),
         false,
         [&](QPainter& p, bool inRows) {
             inRows ? StrokePathInRows(p, tallZigzag(), zigzagPen) : p.strokePath(tallZigzag(), zigzagPen);
         },
         40},
        {"tall_stroke_turned_clipped",
         {300, 1220},
         turned,
         true,
         [&](QPainter& p, bool inRows) {
             inRows ? StrokePathInRows(p, tallZigzag(), zigzagPen) : p.strokePath(tallZigzag(), zigzagPen);
         },
         40},
        {"star_stroke",
         {800, 800},
         QTransform(),
         false,
         [&](QPainter& p, bool inRows) {
             inRows ? StrokeManyEdgesInRows(p, sharpStar(99, 99), starPen) : p.strokePath(sharpStar(99, 99), starPen);
         },
         12},
        {"fill_clipped",
         {200, 420},
         QTransform(),
         true,
         [&](QPainter& p, bool inRows) {
             inRows ? FillPathInRows(p, tallShape(Qt::WindingFill), fill)
                    : p.fillPath(tallShape(Qt::WindingFill), fill);
         },
         6},
        {"fill_turned_clipped",
         {250, 420},
         turned,
         true,
         [&](QPainter& p, bool inRows) {
             inRows ? FillPathInRows(p, tallShape(Qt::OddEvenFill), fill)
                    : p.fillPath(tallShape(Qt::OddEvenFill), fill);
         },
         6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto paint = [&](double ratio, bool inRows) {
            QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(c.transform * QTransform::fromScale(1 / ratio, 1 / ratio));
            if (c.clipped)
                p.setClipPath(band);
            c.paint(p, inRows);
            p.end();
            image.setDevicePixelRatio(1);
            return image;
        };
        const QImage plain = paint(1, true), dense = paint(2, true), qtDense = paint(2, false);
        fwktest::savePng(dense, QStringLiteral("gprowslices_ratio_2_%1.png").arg(QLatin1String(c.name)));
        EXPECT_LE(largestDifference(plain, dense), 6);
        EXPECT_LE(largestDifference(qtDense, dense), c.tolerance);
    }
}
