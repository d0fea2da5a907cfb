// Unit-wide objects of the outline editor: its pens, the copy buffers, the keyboard target and the
// polygon armed for free rotation, and the small interface to the edit box that shows an outline set.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <Qt>

#include <memory>

class TGPExtPolygon;
class TGPExtPolygons;

// The edit box an outline set is shown in; the editor's host implements it.
class TOutlineEditBox {
public:
    virtual ~TOutlineEditBox() = default;
    // Repaints the work layer that holds the editor's feedback.
    virtual void InvalidateWork() = 0;
    virtual void SetCursor(Qt::CursorShape cursor) = 0;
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
inline TGPPen* HitPen() { return &OutlinePens().HitPen; }
inline TGPPen* HandlePen() { return &OutlinePens().HandlePen; }
inline TGPPen* DragPen() { return &OutlinePens().DragPen; }
inline TGPPen* HelperPen() { return &OutlinePens().HelperPen; }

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
