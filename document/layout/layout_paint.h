// The layout's furniture painting shared by pages and areas: bleed lines and the hatching of unprintable parts.
#pragma once

#include "document/layout/layouttypes.h"

class TGPPen;
class TLayoutBasis;
class TMyGraphics;

// The red dash-dot-dot bleed line and the pale band under it, made once for the program.
const TGPPen& AnschnittLinienPen();
const TGPPen& AnschnittBandPen();

// A bleed line: the band first, then the red line over the same points.
void DrawAnschnittLinieH(TMyGraphics& Graphics, float X1, float X2, float Y);
void DrawAnschnittLinieV(TMyGraphics& Graphics, float X, float Y1, float Y2);

// The bleed lines of a page or area of W × H on those of the sheet's sides Seiten whose bleed is above 0 (none while
// bleed is off): left, right, top, bottom; Gedreht: the page or area lies turned by half a turn on the sheet, so the
// line of the sheet's left side is drawn at its right, that of the top at its bottom.
void PaintAnschnittLinien(TMyGraphics& Graphics, const TLayoutBasis& Layout, TAnschnSeiten Seiten, float W, float H,
                          bool Gedreht = false);

// Hatches, in the coordinates of a rectangle of W × H lying at (X, Y) on the printed sheet, its parts on the sheet
// that fall into the printer's unprintable borders (nothing beyond the sheet's edge); Flip: the rectangle is printed
// turned by 180 degrees.
void PaintUnprintableParts(TMyGraphics& Graphics, float X, float Y, float W, float H, bool Flip);
