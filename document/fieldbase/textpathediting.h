// Editing a field's text path on the page: the control point under the mouse, the cursor for it, points added,
// deleted and dragged, and the frame drawn around the path while editing.
#pragma once

#include "platform/gdiplus/gptypes.h"

class TFeldBasis;
class TMyGraphics;
class TTextInfo;

// The mouse state of one field's path editor. Mouse positions are in layout units; they are turned into the
// field's own coordinates, where TextRect holds the path's relative points.
class TTextPathEditing {
public:
    // Remembers the control point under the mouse and answers the cursor to show (CR_* of docstate.h).
    int MouseMove(const TFeldBasis& Feld, TTextInfo& Info, const TGPRectF& TextRect, const TGPPointF& MousePos,
                  bool AddPoint, bool DelPoint);
    // True only when a point was really added or deleted, so the caller records no empty step; the field is then
    // repainted.
    bool MouseDown(TFeldBasis& Feld, TTextInfo& Info, const TGPRectF& TextRect, const TGPPointF& MousePos,
                   bool AddPoint, bool DelPoint);
    // Drags the remembered point, if any, to the mouse and repaints the field.
    void PointMove(TFeldBasis& Feld, TTextInfo& Info, const TGPRectF& TextRect, const TGPPointF& MousePos);
    // The control point found by the last mouse move: its index, -1 for the last one, -2 for none.
    int AktCtrlPoint() const { return FAktCtrlPoint; }

    // Turned by minus the field angle: Outline in the text-rectangle pen, then the path with its control points.
    static void DrawFrame(TMyGraphics& Graphics, const TTextInfo& Info, float Angle, const TGPRectF& Outline,
                          const TGPRectF& TextRect, float Scale);

private:
    int FAktCtrlPoint = -2;
};
