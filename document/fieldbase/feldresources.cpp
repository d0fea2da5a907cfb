// Painting resources of the field base, drawn once in code at their stored sizes.
#include "document/fieldbase/feldresources.h"

#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gppen.h"
#include "platform/gdiplus/gpstringformat.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Cyan = 0xFF00FFFF;

QImage blackImage(int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Black);
    return img;
}

// A square mark: a white square of Size in the middle of a 15 × 15 black glyph, filled or Ring pixels wide.
QImage squareMark(int size, int ring)
{
    QImage img = blackImage(15);
    const int first = (15 - size) / 2, last = first + size - 1;
    for (int y = first; y <= last; ++y)
        for (int x = first; x <= last; ++x) {
            const bool inRing = x < first + ring || x > last - ring || y < first + ring || y > last - ring;
            if (ring == 0 || inRing)
                img.setPixel(x, y, White);
        }
    return img;
}

// The double-headed arrow of the size glyph, pointing up and down, symmetric about x = 15.
QPainterPath sizeArrow()
{
    QPainterPath path;
    path.addPolygon(QPolygonF({QPointF(15, 1), QPointF(24, 10), QPointF(18, 10), QPointF(18, 20), QPointF(24, 20),
                               QPointF(15, 29), QPointF(6, 20), QPointF(12, 20), QPointF(12, 10), QPointF(6, 10)}));
    path.closeSubpath();
    return path;
}

// The size arrow in the painter's coordinates (the glyph's own 30 × 30 square), white or cyan in a white outline.
void drawSizeArrow(QPainter& p, bool over)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPainterPath arrow = sizeArrow();
    if (over) {
        p.fillPath(arrow, QColor::fromRgb(Cyan));
        p.setPen(QPen(QColor::fromRgb(White), 2));
        p.drawPath(arrow);
    } else {
        p.fillPath(arrow, QColor::fromRgb(White));
    }
}

QImage sizeGlyph(bool over)
{
    QImage img = blackImage(30);
    QPainter p(&img);
    drawSizeArrow(p, over);
    return img;
}

// A point of the rotation arc: GDI+ angle (clockwise from +x, y down) on the circle inscribed in (0, 0, 50, 50).
QPointF arcPoint(double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return QPointF(25 + 25 * std::cos(a), 25 + 25 * std::sin(a));
}

// A filled arrow head with its tip at the arc's end and its base Length back along the arc.
QPolygonF arrowHead(double tipDegrees, double baseDegrees, double halfWidth)
{
    const QPointF tip = arcPoint(tipDegrees), base = arcPoint(baseDegrees);
    const QPointF d = tip - base;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len * halfWidth, d.x() / len * halfWidth);
    return QPolygonF({tip, base + n, base - n});
}

} // namespace

const QImage& NormMarkGlyph()
{
    static const QImage glyph = squareMark(9, 0);
    return glyph;
}

const QImage& GroupMarkGlyph()
{
    static const QImage glyph = squareMark(11, 2);
    return glyph;
}

const QImage& AncorSizeGlyph(bool Over)
{
    static const QImage normal = sizeGlyph(false);
    static const QImage over = sizeGlyph(true);
    return Over ? over : normal;
}

QImage RotationMarkScratch(float Degrees)
{
    // The rotation pen: white, 3 wide, with filled arrow caps 4 × 4 pen widths at both ends of a quarter arc
    // from 180 degrees over 90, in the square (0, 0, 50, 50) drawn from the scratch centre.
    constexpr double penWidth = 3, capLength = 4 * penWidth, capHalfWidth = 2 * penWidth;
    const double capDegrees = capLength / 25 * 180 / std::numbers::pi;
    QImage img = blackImage(50);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(25, 25);
    p.rotate(Degrees);
    QPainterPath arc;
    arc.moveTo(arcPoint(180 + capDegrees));
    for (double a = 180 + capDegrees; a <= 270 - capDegrees; a += 2)
        arc.lineTo(arcPoint(a));
    arc.lineTo(arcPoint(270 - capDegrees));
    p.setPen(QPen(QColor::fromRgb(White), penWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(White));
    p.drawPolygon(arrowHead(180, 180 + capDegrees, capHalfWidth));
    p.drawPolygon(arrowHead(270, 270 - capDegrees, capHalfWidth));
    return img;
}

QImage SizeMarkScratch(float Degrees, bool Over)
{
    // The glyph at (-15, -15) of the turned scratch, drawn from its outline so that turning adds no jagged pixels.
    QImage img = blackImage(50);
    QPainter p(&img);
    p.translate(25, 25);
    p.rotate(Degrees);
    p.translate(-15, -15);
    drawSizeArrow(p, Over);
    return img;
}

TGPPen& MovingBoundsPen()
{
    thread_local TGPPen pen = [] {
        TGPPen p(0xFF800000, 1);
        p.SetDashStyle(DashStyleDot);
        return p;
    }();
    return pen;
}

TGPPen& TextRectPen()
{
    thread_local TGPPen pen = [] {
        TGPPen p(0xFF800000, 3);
        p.SetDashStyle(DashStyleDashDotDot);
        return p;
    }();
    return pen;
}

TGPSolidBrush& DraftBrush()
{
    thread_local TGPSolidBrush brush(0xFFC0C0C0);
    return brush;
}

TGPSolidBrush& DraftTextBrush()
{
    thread_local TGPSolidBrush brush(0xFF0000FF);
    return brush;
}

TGPFont& DraftFont()
{
    thread_local TGPFont font(QStringLiteral("Arial"), 12, FontStyleRegular, UnitMillimeter);
    return font;
}

TGPStringFormat& DraftStringFormat()
{
    thread_local TGPStringFormat format = [] {
        TGPStringFormat f;
        f.SetAlignment(StringAlignmentCenter);
        f.SetLineAlignment(StringAlignmentCenter);
        return f;
    }();
    return format;
}
