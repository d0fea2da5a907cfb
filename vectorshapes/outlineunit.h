// Unit-wide objects of the outline editor: its pens, cursors, popup menus, the copy buffers, the keyboard
// target and the polygon armed for free rotation, and the small interface to the edit box that shows an
// outline set.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QCursor>
#include <QIcon>
#include <QList>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPixmap;
class QString;
class TGPExtPolygon;
class TGPExtPolygons;

// The cursors of the editor by their numbers; 0 is the default arrow.
constexpr int crOutlineDefault = 0;
constexpr int CR_EPMOVE = 2200;      // handle 0: move
constexpr int CR_EPSIZEH = 2201;     // handles 7 and 8
constexpr int CR_EPSIZEV = 2202;     // handles 2 and 5
constexpr int CR_EPSIZENOSW = 2203;  // handles 3 and 4
constexpr int CR_EPSIZENWSO = 2204;  // handles 1 and 6
constexpr int CR_EPMOVEPOINT = 2205; // a point can be dragged
constexpr int CR_EPNEWPOINT = 2206;  // Ctrl over a curve: a point would be added
constexpr int CR_EPDELPOINT = 2207;  // Ctrl over a curve point: it would be removed
constexpr int CR_EPADDPART = 2208;   // Shift over the selected part: it would be split
constexpr int CR_EPROTATE1 = 2209;   // over a polygon armed for free rotation
constexpr int CR_EPROTATE2 = 2210;   // free rotation running
// The cursor of a number above (drawn once, then kept); the arrow for any other number.
QCursor OutlineCursor(int id);

// The edit box an outline set is shown in; the editor's host implements it.
class TOutlineEditBox {
public:
    virtual ~TOutlineEditBox() = default;
    // Repaints the work layer that holds the editor's feedback.
    virtual void InvalidateWork() = 0;
    // Repaints the layer that shows the outline itself, then the work layer: the outline changed.
    virtual void InvalidateObjs() = 0;
    // Repaints the background layer (a background clipped to the outline follows it).
    virtual void InvalidateBkGrd() = 0;
    // One of the cursor numbers above.
    virtual void SetCursorId(int id) = 0;
    // Shows menu at (x, y) in the outline's units and returns at once.
    virtual void ShowPopupMenu(QMenu* menu, int x, int y) = 0;
};

// Pens of the editor feedback. Users change colour and width before use and leave them changed.
// Each thread has its own set, as with the drawing layer's shared objects.
struct TOutlinePens {
    TOutlinePens();
    TGPPen HitPen;    // black, width 5: the reach of a click on an outline
    TGPPen HandlePen; // white, width 1
    TGPPen DragPen;   // red, width 1
    TGPPen HelperPen; // white, width 1, dashed
};
TOutlinePens& OutlinePens();
inline TGPPen* HitPen()
{
    return &OutlinePens().HitPen;
}
inline TGPPen* HandlePen()
{
    return &OutlinePens().HandlePen;
}
inline TGPPen* DragPen()
{
    return &OutlinePens().DragPen;
}
inline TGPPen* HelperPen()
{
    return &OutlinePens().HelperPen;
}
// True when the outline of path stroked with HitPen covers (x, y): a click's reach on a line.
bool OutlineWithinReach(const TGPGraphicsPath& path, float x, float y);
// The free-rotation preview: the paths turned by angle degrees about the centre of bounds, white and dashed.
void DrawRotatedPaths(TGPGraphics& graphics, const TGPRectF& bounds, float angle,
                      const std::vector<const TGPGraphicsPath*>& paths);

// Copy buffers: a parentless copy of the polygon copied last and a copy of the set copied last.
TGPExtPolygon* PolygonBuffer();
TGPExtPolygons* PolygonsBuffer();
TGPExtPolygon* SetBufferPolygon(const TGPExtPolygon& source);
TGPExtPolygons* SetBufferPolygons(const TGPExtPolygons& source);
// A new copy of the buffered polygon belonging to parent (the caller adds it to the set); nullptr
// while nothing was copied.
std::unique_ptr<TGPExtPolygon> PasteBufferPolygon(TGPExtPolygons* parent);
// Empties both buffers (end of the unit, tests).
void ClearOutlineBuffers();

// The outline set that received the last pointer move in an edit box; not owned.
extern TGPExtPolygons* KeyboardTarget;
// What free rotation is armed for: one polygon, or a whole set; not owned.
extern TGPExtPolygon* RotatePolygon;
extern TGPExtPolygons* RotatePolygons;
// The set the popup menus' items act on (bound just before a menu shows); not owned.
extern TGPExtPolygons* EditMenuTarget;

// The two popup menus of the editor, made on first use and freed with the application.
QMenu* PartPopupMenu();
QMenu* PolygonPopupMenu();
// The menu pictures in item order; each item with a picture keeps its index in the property "imageIndex".
const QList<QIcon>& MenuImages();
void CreateEditMenus();
// An item of owner with caption and, unless resName is empty, the picture of that name.
QAction* CreateMenuItem(QMenu* owner, const QString& caption, const QString& resName);
// The 16 x 16 picture of a menu item by its resource name ("BM_NEWCTRLPOINT" ...); empty for an unknown name.
QPixmap MenuPicture(const QString& resName);

// Passes presses and releases of Shift and Ctrl (not their auto-repeats) from the whole application to
// KeyboardTarget's KeybordEvent. Installed once; hosts of an edit box call it.
void InstallKeyboardHook();
// What the hook does with one key event; false when it was not for the editor.
bool KeyboardHookEvent(int qtKey, bool keyUp, bool autoRepeat);
