// The program's cursors, mapped from their numbers onto Qt's shapes and a few drawn ones.
#include "app/cursors.h"

#include "document/docstate.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Turns a cursor number into a QCursor. ProgramCursor is the entry: it maps numbers onto stock Qt
// shapes and hands those for rotating and for the control points to drawnCursor, with one of these
// kinds telling what to paint. Nothing is cached, so a drawn cursor is painted anew at each call,
// and that needs a running GUI application. A number without a shape of its own ends as the plain
// arrow.
enum TDrawnCursor { dcRotate, dcAddPoint, dcDelPoint, dcMovePoint, dcEndPoint };

// A 24-pixel arrow-free picture with a white halo, hot spot in its centre.
QCursor drawnCursor(TDrawnCursor Kind)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The order matters: the black 1.6 line goes over the white 4 line and leaves (4 - 1.6) / 2 =
    // 1.2 pixels of halo on either side.
    const auto stroke = [&p](const QPainterPath& Path) {
        p.strokePath(Path, QPen(Qt::white, 4));
        p.strokePath(Path, QPen(Qt::black, 1.6));
    };
    QPainterPath path;
    switch (Kind) {
    case dcRotate:
        // Without this move the arc would be joined to the path's origin by a line. The circle has
        // radius 8 around (12, 12), so 30 degrees lies at about (18.9, 8.0), the corner of the
        // arrow head below.
        path.arcMoveTo(QRectF(4, 4, 16, 16), 30);
        path.arcTo(QRectF(4, 4, 16, 16), 30, 280);
        path.moveTo(20, 5);
        path.lineTo(18.9, 8.0);
        path.lineTo(15.5, 7.0);
        stroke(path);
        break;
    case dcAddPoint:
    case dcDelPoint:
    case dcMovePoint:
    case dcEndPoint: {
        // The square spans 9 to 15 and so sits centred on the hot spot (12, 12).
        path.addRect(QRectF(9, 9, 6, 6));
        stroke(path);
        QPainterPath mark;
        if (Kind == dcAddPoint) {
            mark.moveTo(18, 3);
            mark.lineTo(18, 9);
            mark.moveTo(15, 6);
            mark.lineTo(21, 6);
        } else if (Kind == dcDelPoint) {
            mark.moveTo(15, 6);
            mark.lineTo(21, 6);
        } else if (Kind == dcMovePoint) {
            mark.moveTo(12, 2);
            mark.lineTo(12, 7);
            mark.moveTo(12, 17);
            mark.lineTo(12, 22);
            mark.moveTo(2, 12);
            mark.lineTo(7, 12);
            mark.moveTo(17, 12);
            mark.lineTo(22, 12);
        } else {
            mark.addEllipse(QRectF(16, 2, 5, 5));
        }
        stroke(mark);
        break;
    }
    }
    p.end();
    return QCursor(pixmap, 12, 12);
}

} // namespace

QCursor ProgramCursor(int Id)
{
    // A number listed here returns before the range test below is reached. The labels must stay
    // distinct, named constants and plain numbers alike, or the switch won't compile.
    switch (Id) {
    case crDefault: return QCursor(Qt::ArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crDrag: return QCursor(Qt::DragCopyCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    case 98: return QCursor(Qt::ClosedHandCursor);
    case 99: return QCursor(Qt::OpenHandCursor);
    case CR_MOVE: return QCursor(Qt::SizeAllCursor);
    case 101: return drawnCursor(dcRotate);
    case 102: return QCursor(Qt::CrossCursor);
    case 103: return QCursor(Qt::CrossCursor);
    case 104:
    case 105: return QCursor(Qt::PointingHandCursor);
    case 106: return QCursor(Qt::CrossCursor);
    case 107: return QCursor(Qt::CrossCursor);
    case CR_AddCtrlPtr: return drawnCursor(dcAddPoint);
    case CR_DelCtrlPtr: return drawnCursor(dcDelPoint);
    case CR_MoveCtrlPtr: return drawnCursor(dcMovePoint);
    case CR_VertCtrlPtr: return drawnCursor(dcEndPoint);
    case CR_LineRotate: return drawnCursor(dcRotate);
    case CR_LineMove: return QCursor(Qt::SizeAllCursor);
    case CR_LineHMove: return QCursor(Qt::SizeHorCursor);
    case CR_LineVMove: return QCursor(Qt::SizeVerCursor);
    default: break;
    }
    // The field tools: 301 .. 324.
    if (Id >= 301 && Id <= 324)
        return QCursor(Qt::CrossCursor);
    return QCursor(Qt::ArrowCursor);
}
