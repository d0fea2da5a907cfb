// Pixel samples of the frame line corner types for the corner chooser: the top-left corner of a frame.
#pragma once

#include "outlines/frames/rahmenlinie.h"
#include "platform/wintypes.h"

class QPainter;

// Each draws with the canvas's current pen; the two filled ones leave a solid brush in the pen's colour.
void DrawCornerEckig(QPainter* Canvas, const TRect& Rect);
void DrawCornerSchraeg(QPainter* Canvas, const TRect& Rect);
void DrawCornerRund(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavEcke1(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavRund1(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavRund2(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavEcke2(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavRund3(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavEcke3(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavRund4(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavKreis90(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonvexQuadrat(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonvexKreis1(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonvexKreis2(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonvexKreis90(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavRund5(QPainter* Canvas, const TRect& Rect);
void DrawCornerKonkavRund6(QPainter* Canvas, const TRect& Rect);

// The sample of a corner type; values outside the enumeration draw nothing.
void DrawCornerSample(QPainter* Canvas, const TRect& Rect, TRLEckenTyp Typ);
// The sample cell of a list item: a square of the item's height, centred, inset by one pixel.
TRect CornerSampleCell(const TRect& ItemRect);
