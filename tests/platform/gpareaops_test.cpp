// Area set operations: an area cut to a box along the axes figure by figure covers what the general cut covers.
#include "platform/gdiplus/gpareaops.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QRectF Box(20.5, 15.25, 120, 90.5);

QPainterPath boxPath()
{
    QPainterPath path;
    path.addRect(Box);
    return path;
}

// The same box with a point in the middle of its top side: no longer four sides, so the general way.
QPainterPath boxPathWithExtraPoint()
{
    QPainterPath path;
    path.moveTo(Box.topLeft());
    path.lineTo(Box.center().x(), Box.top());
    path.lineTo(Box.topRight());
    path.lineTo(Box.bottomRight());
    path.lineTo(Box.bottomLeft());
    path.closeSubpath();
    return path;
}

QImage paint(const QPainterPath& area)
{
    QImage image(170, 130, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(area, QColor(40, 90, 200));
    return image;
}

using fwktest::largestDifference;

// Petals around a centre: curved figures that overlap each other, as a pattern element lays them.
QPainterPath flower(QPointF centre, Qt::FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule);
    for (int k = 0; k < 6; ++k) {
        QPainterPath petal;
        petal.addEllipse(QRectF(-7, -22, 14, 22));
        path.addPath(QTransform::fromTranslate(centre.x(), centre.y()).rotate(60 * k).map(petal));
    }
    return path;
}

QPainterPath star(QPointF centre, Qt::FillRule rule)
{
    QPolygonF points;
    for (int k = 0; k < 5; ++k) {
        const double a = k * 4 * M_PI / 5 - M_PI / 2;
        points << centre + QPointF(45 * std::cos(a), 45 * std::sin(a));
    }
    QPainterPath path;
    path.setFillRule(rule);
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

} // namespace

TEST(AreaOperations, AreaCutToABoxCoversWhatTheGeneralCutCovers)
{
    struct TCase {
        const char* name;
        QPainterPath area;
        QRect untouched; // where figures lie wholly within the box: painted exactly as without any cut
    };
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(QRectF(90, 40, 80, 80));
    ring.addEllipse(QRectF(110, 60, 40, 40));
    QPainterPath scattered = flower({30, 30}, Qt::OddEvenFill);
    scattered.addPath(flower({80, 60}, Qt::OddEvenFill));
    scattered.addPath(flower({300, 60}, Qt::OddEvenFill)); // beside the box: goes
    // A star within the box overlapping a flower across its corner, turning either way under the winding rule.
    QPainterPath touching = flower({30, 30}, Qt::WindingFill);
    touching.addPath(star({55, 55}, Qt::WindingFill));
    QPainterPath touchingReversed = flower({30, 30}, Qt::WindingFill);
    touchingReversed.addPath(star({55, 55}, Qt::WindingFill).toReversed());
    const TCase cases[] = {
        {"flower_across_corner_oddeven", flower({25, 20}, Qt::OddEvenFill), {}},
        {"flower_across_corner_winding", flower({25, 20}, Qt::WindingFill), {}},
        {"star_across_edge_oddeven", star({140, 60}, Qt::OddEvenFill), {}},
        {"star_across_edge_winding", star({140, 60}, Qt::WindingFill), {}},
        {"ring_with_hole_across_edge", ring, {}},
        {"flower_and_star_overlapping", touching, {}},
        {"flower_and_reversed_star_overlapping", touchingReversed, {}},
        {"scattered_flowers", scattered, QRect(56, 36, 50, 50)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage general = paint(CombineAreas(boxPathWithExtraPoint(), c.area, aoIntersect));
        const QImage whole = paint(c.area);
        for (const bool boxFirst : {true, false}) {
            const QPainterPath cut =
                boxFirst ? CombineAreas(boxPath(), c.area, aoIntersect) : CombineAreas(c.area, boxPath(), aoIntersect);
            const QImage combined = paint(cut);
            if (boxFirst)
                fwktest::savePng(combined, QStringLiteral("areaops_box_%1.png").arg(QLatin1String(c.name)));
            EXPECT_LE(largestDifference(general, combined, c.untouched), 6);
            if (!c.untouched.isEmpty()) {
                EXPECT_EQ(combined.copy(c.untouched), whole.copy(c.untouched));
            }
        }
    }
}

TEST(AreaOperations, FiguresWithinTheBoxKeepTheirCurvesOnesBesideItGo)
{
    QPainterPath area = flower({80, 60}, Qt::OddEvenFill);
    const int inside = area.elementCount();
    area.addPath(flower({400, 400}, Qt::OddEvenFill));
    const QPainterPath cut = CombineAreas(boxPath(), area, aoIntersect);
    EXPECT_EQ(cut.elementCount(), inside);
    EXPECT_EQ(cut.fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(cut, flower({80, 60}, Qt::OddEvenFill));

    // Two boxes give their overlap exactly.
    QPainterPath other;
    other.addRect(QRectF(100, 50, 100, 100));
    EXPECT_EQ(CombineAreas(boxPath(), other, aoIntersect).boundingRect(), QRectF(100, 50, 40.5, 55.75));

    // A box beside the area leaves nothing; a turned box is no box and takes the general way.
    EXPECT_TRUE(CombineAreas(boxPath(), flower({400, 400}, Qt::WindingFill), aoIntersect).isEmpty());
    const QPainterPath turned = QTransform().rotate(30).map(boxPath());
    const QPainterPath general = CombineAreas(turned, flower({80, 60}, Qt::OddEvenFill), aoIntersect);
    EXPECT_FALSE(general.isEmpty());
    EXPECT_EQ(general.fillRule(), Qt::WindingFill);
}
