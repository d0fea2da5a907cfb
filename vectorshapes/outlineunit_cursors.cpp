// The outline editor's cursors 2200 to 2210, drawn in one plain style: black lines with a white halo.
#include "vectorshapes/outlineunit.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws each cursor into its own small pixmap and keeps the finished ones in a table, so that a
// picture is painted once per id. The path helpers only build geometry on a 24 by 24 grid;
// drawOutlineCursor picks the shapes for an id, strokes them and wraps the pixmap in a QCursor.
// OutlineCursor is the way in: it filters the id, looks in the table and draws on a miss. The
// table lives on the heap and is deleted by a post routine.
constexpr int CursorSide = 24;
constexpr qreal CursorCentre = 12;
// Sine and cosine of 45 degrees: the diagonal directions get length one, so diagonal arrows come
// out as long as the straight ones.
constexpr qreal HalfRoot2 = 0.7071067811865476;

// A double-headed arrow through the centre along the unit direction (dx, dy).
QPainterPath doubleArrow(qreal dx, qreal dy)
{
    const qreal reach = 9, head = 3.5;
    // n is d turned by a right angle; the head strokes spread along it. With a reach of 9 the
    // shaft of a horizontal arrow runs from x = 3 to x = 21.
    const QPointF c(CursorCentre, CursorCentre), d(dx, dy), n(-dy, dx);
    QPainterPath path;
    path.moveTo(c - d * reach);
    path.lineTo(c + d * reach);
    for (const qreal side : {1.0, -1.0}) {
        const QPointF tip = c + d * reach * side;
        path.moveTo(tip - d * head * side + n * head);
        path.lineTo(tip);
        path.lineTo(tip - d * head * side - n * head);
    }
    return path;
}

QPainterPath pointSquare()
{
    QPainterPath path;
    path.addRect(QRectF(CursorCentre - 3, CursorCentre - 3, 6, 6));
    return path;
}

QPainterPath turnArrow()
{
    QPainterPath path;
    const QRectF circle(4, 4, 16, 16);
    path.arcMoveTo(circle, 120);
    // Qt counts angles counter-clockwise, so the negative sweep runs clockwise, from 120 to -150
    // degrees, and leaves a quarter of the circle open.
    path.arcTo(circle, 120, -270);
    const QPointF end = path.currentPosition();
    path.moveTo(end + QPointF(-4, 0));
    path.lineTo(end);
    path.lineTo(end + QPointF(0, 4));
    return path;
}

QCursor drawOutlineCursor(int id)
{
    QPixmap pixmap(CursorSide, CursorSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // White goes first and black over it; the difference of the widths, 3.5 against 1.5, leaves
    // one unit of halo on either side.
    const auto stroke = [&p](const QPainterPath& path) {
        p.strokePath(path, QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.strokePath(path, QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    const auto mark = [&](bool plus) {
        QPainterPath path;
        path.moveTo(16, 5);
        path.lineTo(22, 5);
        if (plus) {
            path.moveTo(19, 2);
            path.lineTo(19, 8);
        }
        stroke(path);
    };
    // Hot spots: the centre for handles and rotation, the point itself for the point cursors.
    switch (id) {
    case CR_EPMOVE: {
        // Both arrows go into one path, because stroking them one after the other would lay the
        // second halo across the black of the first.
        QPainterPath both = doubleArrow(1, 0);
        both.addPath(doubleArrow(0, 1));
        stroke(both);
        break;
    }
    case CR_EPSIZEH: stroke(doubleArrow(1, 0)); break;
    case CR_EPSIZEV: stroke(doubleArrow(0, 1)); break;
    case CR_EPSIZENOSW: stroke(doubleArrow(HalfRoot2, -HalfRoot2)); break;
    case CR_EPSIZENWSO: stroke(doubleArrow(HalfRoot2, HalfRoot2)); break;
    case CR_EPMOVEPOINT: {
        QPainterPath path = pointSquare();
        for (const QLineF& tick :
             {QLineF(12, 1, 12, 6), QLineF(12, 18, 12, 23), QLineF(1, 12, 6, 12), QLineF(18, 12, 23, 12)}) {
            path.moveTo(tick.p1());
            path.lineTo(tick.p2());
        }
        stroke(path);
        break;
    }
    case CR_EPNEWPOINT:
        stroke(pointSquare());
        mark(true);
        break;
    case CR_EPDELPOINT:
        stroke(pointSquare());
        mark(false);
        break;
    case CR_EPADDPART: {
        // A line cut in two at the hot spot.
        QPainterPath path;
        path.moveTo(2, 20);
        path.lineTo(9, 14);
        path.moveTo(15, 10);
        path.lineTo(22, 4);
        path.moveTo(9, 8);
        path.lineTo(15, 16);
        stroke(path);
        break;
    }
    case CR_EPROTATE1: stroke(turnArrow()); break;
    case CR_EPROTATE2: {
        QPainterPath path = turnArrow();
        path.addEllipse(QPointF(CursorCentre, CursorCentre), 2, 2);
        stroke(path);
        break;
    }
    default: return QCursor(Qt::ArrowCursor);
    }
    p.end();
    return QCursor(pixmap, int(CursorCentre), int(CursorCentre));
}

} // namespace

QCursor OutlineCursor(int id)
{
    // This check also bounds the table: an id outside the range never gets an entry.
    if (id < CR_EPMOVE || id > CR_EPROTATE2)
        return QCursor(Qt::ArrowCursor);
    // Pictures must go before the application does.
    static QHash<int, QCursor>* cursors = nullptr;
    if (!cursors) {
        cursors = new QHash<int, QCursor>;
        // Resetting the pointer matters as much as the delete, since a later call then starts a
        // new table instead of using a dangling one.
        qAddPostRoutine([] {
            delete cursors;
            cursors = nullptr;
        });
    }
    auto found = cursors->find(id);
    if (found == cursors->end())
        found = cursors->insert(id, drawOutlineCursor(id));
    return *found;
}
