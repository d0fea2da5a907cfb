// Editing a field's text path on the page: the control point under the mouse, the cursor for it, points added,
// deleted and dragged, and the frame drawn around the path while editing.
#pragma once

#include "platform/gdiplus/gptypes.h"

class TMyGraphics;
class TPreviewBasis;
class TTextInfo;

// The mouse state of one field's path editor. Positions are field points (TFeldBasis::ToFeldPoint), TextRect the
// rectangle the path's relative points are placed in.
class TTextPathEditing {
public:
    // Remembers the control point under the mouse and answers the cursor to show (CR_* of docstate.h).
    int MouseMove(TTextInfo& Info, const TGPPointF& P, const TGPRectF& TextRect, float HitSize, bool AddPoint,
                  bool DelPoint);
    // True only when a point was really added or deleted, so the caller records no empty step.
    bool MouseDown(TTextInfo& Info, const TGPPointF& P, const TGPRectF& TextRect, bool AddPoint, bool DelPoint);
    // Drags the remembered point to P; false when there is none.
    bool PointMove(TTextInfo& Info, const TGPPointF& P, const TGPRectF& TextRect);
    // The control point found by the last mouse move: its index, -1 for the last one, -2 for none.
    int AktCtrlPoint() const { return FAktCtrlPoint; }

    // Half the side of a control point's square in layout units, so it stays the same size on the screen.
    static float HitSize(const TPreviewBasis* Preview);
    // Turned by minus the field angle: Outline in the text-rectangle pen, then the path with its control points.
    static void DrawFrame(TMyGraphics& Graphics, const TTextInfo& Info, float Angle, const TGPRectF& Outline,
                          const TGPRectF& TextRect, float Scale);

private:
    int FAktCtrlPoint = -2;
};
