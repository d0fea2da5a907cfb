// The outline editor's two popup menus with their pictures, and the keyboard hook that tells the editor
// about Shift and Ctrl.
#include "vectorshapes/outlineunit.h"

#include "vectorshapes/extpolygons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

namespace {

// Builds two context menus on demand, paints their 16 by 16 pictures in code and forwards modifier
// keys to the editor. CreateEditMenus walks two row tables and makes an action per row through
// CreateMenuItem, which paints the picture and appends it to one shared icon list. The menus have
// no parent widget, so a post routine deletes them and empties the list. Separately, an event
// filter on the application passes key events to KeyboardHookEvent, which reports Shift and Ctrl
// to KeyboardTarget.
QPointer<QMenu> partPopupMenu;
QPointer<QMenu> polygonPopupMenu;

// A static inside the function is constructed on first use, so the list does not depend on the
// order in which globals are initialised.
QList<QIcon>& menuImageList()
{
    static QList<QIcon> images;
    return images;
}

// Runs as a post routine. The QPointers read null if a menu has already been deleted elsewhere,
// and deleting null does nothing. The actions go with the menus that own them.
void freeEditMenus()
{
    delete partPopupMenu.data();
    delete polygonPopupMenu.data();
    menuImageList().clear();
}

// One menu row. The caption "-" stands for a separator, and an empty resName means no picture.
struct TMenuItemRow {
    const char16_t* caption;
    const char* resName;
};

// The pictures share one plain style: dark lines 1.5 wide, blue points, red for removing.
const QColor PictureInk(48, 48, 48);
const QColor PicturePoint(32, 96, 192);
const QColor PictureRemove(200, 40, 40);

// strokePath takes its pen as an argument, so the pen and brush set on the painter are neither
// used nor changed.
void strokeInk(QPainter& p, const QPainterPath& path, const QColor& color = PictureInk, qreal width = 1.5)
{
    p.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void pointSquare(QPainter& p, QPointF centre)
{
    p.fillRect(QRectF(centre.x() - 2, centre.y() - 2, 4, 4), PicturePoint);
}

QPainterPath arrowHead(QPointF tip, QPointF back1, QPointF back2)
{
    QPainterPath path;
    path.moveTo(back1);
    path.lineTo(tip);
    path.lineTo(back2);
    return path;
}

// The S-shaped line shared by the pictures for adding and removing a point and for changing to a
// curve.
QPainterPath curveLine()
{
    QPainterPath path;
    path.moveTo(2, 12);
    path.cubicTo(5, 2, 11, 14, 14, 4);
    return path;
}

void plusSign(QPainter& p, QPointF c, const QColor& color)
{
    QPainterPath path;
    path.moveTo(c.x() - 2.5, c.y());
    path.lineTo(c.x() + 2.5, c.y());
    path.moveTo(c.x(), c.y() - 2.5);
    path.lineTo(c.x(), c.y() + 2.5);
    strokeInk(p, path, color);
}

void minusSign(QPainter& p, QPointF c, const QColor& color)
{
    QPainterPath path;
    path.moveTo(c.x() - 2.5, c.y());
    path.lineTo(c.x() + 2.5, c.y());
    strokeInk(p, path, color);
}

void drawTurnArrow(QPainter& p, bool clockwise)
{
    QPainterPath arc;
    // Both directions end at the bottom of the circle, at (8, 13): clockwise 150 - 240 = -90
    // degrees, counter-clockwise 30 + 240 = 270 degrees. The two arcs are mirror images of each
    // other.
    arc.arcMoveTo(QRectF(3, 3, 10, 10), clockwise ? 150 : 30);
    arc.arcTo(QRectF(3, 3, 10, 10), clockwise ? 150 : 30, clockwise ? -240 : 240);
    strokeInk(p, arc);
    const QPointF end = arc.currentPosition();
    strokeInk(p, arrowHead(end, end + QPointF(clockwise ? -3 : 3, -1), end + QPointF(0, clockwise ? -3.5 : -3.5)));
}

// Paints on a 16 by 16 grid. A name that matches no branch paints nothing, so its picture stays
// transparent.
void drawPicture(QPainter& p, const QString& name)
{
    if (name == u"BM_NEWCTRLPOINT" || name == u"BM_DELCTRLPOINT") {
        strokeInk(p, curveLine());
        pointSquare(p, QPointF(8, 8));
        if (name == u"BM_NEWCTRLPOINT")
            plusSign(p, QPointF(12.5, 12.5), PicturePoint);
        else
            minusSign(p, QPointF(12.5, 12.5), PictureRemove);
    } else if (name == u"BM_CHANGETOLINE") {
        QPainterPath path;
        path.moveTo(2, 13);
        path.lineTo(14, 3);
        strokeInk(p, path);
        pointSquare(p, QPointF(2.5, 12.5));
        pointSquare(p, QPointF(13.5, 3.5));
    } else if (name == u"BM_CHANGETOBEZIER3") {
        QPainterPath path;
        path.moveTo(2, 13);
        // The control point lies above the picture, but the curve only reaches halfway to it: its
        // top is at y = (13 + 2 * -3 + 13) / 4 = 5.
        path.quadTo(8, -3, 14, 13);
        strokeInk(p, path);
        pointSquare(p, QPointF(2.5, 12.5));
        pointSquare(p, QPointF(13.5, 12.5));
    } else if (name == u"BM_CHANGETOBEZIER4") {
        QPainterPath path;
        path.moveTo(2, 13);
        path.cubicTo(2, 2, 14, 14, 14, 3);
        strokeInk(p, path);
        QPainterPath helpers;
        // The helper lines run from the curve's ends towards its control points (2, 2) and (14,
        // 14) and stop two units short of them.
        helpers.moveTo(2, 13);
        helpers.lineTo(2, 4);
        helpers.moveTo(14, 3);
        helpers.lineTo(14, 12);
        strokeInk(p, helpers, PicturePoint, 1);
    } else if (name == u"BM_CHANGETOCURVE") {
        strokeInk(p, curveLine());
        pointSquare(p, QPointF(5.5, 7));
        pointSquare(p, QPointF(10.5, 9));
    } else if (name == u"BM_SPLITPART") {
        QPainterPath path;
        path.moveTo(1, 12);
        path.lineTo(6.5, 7.5);
        path.moveTo(9.5, 5);
        path.lineTo(15, 1);
        strokeInk(p, path);
        pointSquare(p, QPointF(6.5, 7.5));
        pointSquare(p, QPointF(9.5, 5));
    } else if (name == u"BM_DELETEPART" || name == u"BM_EDITDELETE") {
        QPainterPath cross;
        cross.moveTo(4, 4);
        cross.lineTo(12, 12);
        cross.moveTo(12, 4);
        cross.lineTo(4, 12);
        strokeInk(p, cross, PictureRemove, 2);
    } else if (name == u"BM_HSPIEGELN" || name == u"BM_VSPIEGELN") {
        const bool horizontal = name == u"BM_HSPIEGELN";
        QTransform turn;
        if (!horizontal)
            turn = QTransform(0, 1, 1, 0, 0, 0);
        QPainterPath axis, left, right;
        axis.moveTo(8, 1);
        axis.lineTo(8, 15);
        left.moveTo(6, 3);
        left.lineTo(1, 13);
        left.lineTo(6, 13);
        left.closeSubpath();
        right.moveTo(10, 3);
        right.lineTo(15, 13);
        right.lineTo(10, 13);
        right.closeSubpath();
        p.setTransform(turn);
        strokeInk(p, axis, PicturePoint, 1);
        // One half is filled and the other only outlined, which tells the original from its mirror
        // image.
        p.fillPath(left, PictureInk);
        strokeInk(p, right, PictureInk, 1);
        p.resetTransform();
    } else if (name == u"BM_LDREHEN") {
        drawTurnArrow(p, false);
    } else if (name == u"BM_RDREHEN") {
        drawTurnArrow(p, true);
    } else if (name == u"BM_DREHEN") {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(2, 2, 12, 12), 90);
        arc.arcTo(QRectF(2, 2, 12, 12), 90, -300);
        strokeInk(p, arc);
        // drawEllipse works with the painter's own brush and pen, unlike strokeInk, so both are
        // set here. They need no restoring because MenuPicture uses a new painter for each
        // picture.
        p.setBrush(PicturePoint);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
    } else if (name == u"BM_EDITCUT") {
        QPainterPath blades;
        blades.moveTo(5, 1);
        blades.lineTo(10, 10);
        blades.moveTo(11, 1);
        blades.lineTo(6, 10);
        strokeInk(p, blades);
        QPainterPath rings;
        rings.addEllipse(QPointF(5, 12.5), 2.5, 2.5);
        rings.addEllipse(QPointF(11, 12.5), 2.5, 2.5);
        strokeInk(p, rings, PictureInk, 1.2);
    } else if (name == u"BM_EDITCOPY") {
        p.fillRect(QRectF(1.5, 1.5, 8, 10), Qt::white);
        p.setPen(QPen(PictureInk, 1));
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        // The white fill hides the lines of the rear sheet where the front one overlaps it, so it
        // has to come after the first rectangle.
        p.fillRect(QRectF(6.5, 4.5, 8, 10), Qt::white);
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
    } else if (name == u"BM_EDITPASTE") {
        p.fillRect(QRectF(2.5, 2.5, 11, 12), QColor(200, 170, 110));
        p.setPen(QPen(PictureInk, 1));
        p.drawRect(QRectF(2.5, 2.5, 11, 12));
        p.fillRect(QRectF(6.5, 6.5, 8, 8), Qt::white);
        p.drawRect(QRectF(6.5, 6.5, 8, 8));
        p.fillRect(QRectF(5.5, 1, 5, 3), PictureInk);
    }
}

// Shift and Ctrl from anywhere in the application; every other event passes untouched.
class TOutlineKeyboardHook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test is what makes the cast below valid. The result of KeyboardHookEvent is not
        // used, so the focused widget still gets the key.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A key event travels from the window to the widget and its parents; the editor's reaction
            // only sets a cursor, so seeing it more than once does no harm.
            KeyboardHookEvent(key->key(), event->type() == QEvent::KeyRelease, key->isAutoRepeat());
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QPixmap MenuPicture(const QString& resName)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined content, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPicture(painter, resName);
    // Painting ends before the pixmap is returned, so no painter is still active on it when it is
    // handed on.
    painter.end();
    return pixmap;
}

const QList<QIcon>& MenuImages()
{
    return menuImageList();
}

// The action belongs to owner but is not put into its list of entries; the caller does that, as
// CreateEditMenus does with addActions.
QAction* CreateMenuItem(QMenu* owner, const QString& caption, const QString& resName)
{
    // "-" makes a separator, which carries no caption of its own.
    auto* item = new QAction(caption == u"-" ? QString() : caption, owner);
    if (caption == u"-")
        item->setSeparator(true);
    if (!resName.isEmpty()) {
        const QIcon icon(MenuPicture(resName));
        item->setIcon(icon);
        menuImageList().append(icon);
        // The index is taken after the append, so it names the entry just added: the first picture
        // gets 0. Items without a picture have no such property.
        item->setProperty("imageIndex", int(menuImageList().size() - 1));
    }
    return item;
}

void CreateEditMenus()
{
    // Both menus are made in one go, and the part menu's pointer is what later calls test. Without
    // the test each request would build new menus and append all pictures again.
    if (partPopupMenu)
        return;
    static const TMenuItemRow partItems[] = {
        {u"Stützpunkt einfügen", "BM_NEWCTRLPOINT"},
        {u"Stützpunkt entfernen", "BM_DELCTRLPOINT"},
        {u"-", ""},
        {u"Zur Linie umwandeln", "BM_CHANGETOLINE"},
        {u"Zum Bogen umwandeln", "BM_CHANGETOBEZIER3"},
        {u"Zur Beziérkurve umwandeln", "BM_CHANGETOBEZIER4"},
        {u"Zur Kurve umwandeln", "BM_CHANGETOCURVE"},
        {u"-", ""},
        {u"Teilen", "BM_SPLITPART"},
        {u"Löschen", "BM_DELETEPART"},
    };
    static const TMenuItemRow polygonItems[] = {
        {u"Horizontal spiegeln", "BM_HSPIEGELN"},
        {u"Vertikal spiegeln", "BM_VSPIEGELN"},
        {u"-", ""},
        {u"Linksdrehung", "BM_LDREHEN"},
        {u"Rechtsdrehung", "BM_RDREHEN"},
        {u"Freies Drehen", "BM_DREHEN"},
        {u"-", ""},
        {u"Ausschneiden", "BM_EDITCUT"},
        {u"Kopieren", "BM_EDITCOPY"},
        {u"Einfügen", "BM_EDITPASTE"},
        {u"Löschen", "BM_EDITDELETE"},
    };
    // The rows parameter is generic so that each table arrives as an array with its length, which
    // the range loop needs. Starting from an empty icon list, the eight pictures of the part menu
    // get 0 to 7 and the polygon menu goes on with 8.
    auto build = [](const QString& name, const auto& rows) {
        auto* menu = new QMenu;
        menu->setObjectName(name);
        QList<QAction*> items;
        for (const TMenuItemRow& row : rows)
            items << CreateMenuItem(menu, QString::fromUtf16(row.caption), QString::fromLatin1(row.resName));
        menu->addActions(items);
        return menu;
    };
    partPopupMenu = build(QStringLiteral("PartPopupMenu"), partItems);
    polygonPopupMenu = build(QStringLiteral("PolygonPopupMenu"), polygonItems);
    // Registered only after a build, so the cleanup is queued once for each time the menus are
    // made.
    qAddPostRoutine(freeEditMenus);
}

QMenu* PartPopupMenu()
{
    CreateEditMenus();
    return partPopupMenu;
}

QMenu* PolygonPopupMenu()
{
    CreateEditMenus();
    return polygonPopupMenu;
}

// Returns true only if the key was passed on. Shift goes out as 16 and Ctrl as 17; other keys stop
// here.
bool KeyboardHookEvent(int qtKey, bool keyUp, bool autoRepeat)
{
    // A held key sends repeated presses that change nothing for the editor, so only the first
    // press and the release get through. Without a target there is nobody to tell.
    if (autoRepeat || !KeyboardTarget)
        return false;
    uint32_t virtualKey = 0;
    if (qtKey == Qt::Key_Shift)
        virtualKey = 16;
    else if (qtKey == Qt::Key_Control)
        virtualKey = 17;
    else
        return false;
    KeyboardTarget->KeybordEvent(virtualKey, keyUp);
    return true;
}

void InstallKeyboardHook()
{
    static QPointer<QObject> hook;
    // A second filter would report each key twice. Without an application the call does nothing
    // and can be made again later.
    if (hook || !qApp)
        return;
    // The application owns the hook. When it is destroyed the QPointer turns null, so a later
    // application gets a hook of its own.
    hook = new TOutlineKeyboardHook(qApp);
    qApp->installEventFilter(hook);
}
