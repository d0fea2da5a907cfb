// Effects painted around GDI+ paths: outlines, extrusions, glows, soft borders, shadows, background plates and leaves.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QString>

class TMyGraphics;

// Direction of a shadow or extrusion; the offsets for a distance D are (D, D), (-D, D), (-D, -D), (D, -D).
enum TGPShadowDirection : int { sdBottomRight = 0, sdBottomLeft = 1, sdTopLeft = 2, sdTopRight = 3 };

// Form of the plate behind a text.
enum TGPBkgrShapeForm : int {
    sfRectangle = 0,
    sfRoundRect = 1,
    sfLeveled = 2,
    sfHexagon = 3,
    sfRoundLabel = 4,
    sfRoundedSides = 5
};

// The (dx, dy) of Direction for Distance in y-down coordinates; unknown directions count as bottom right.
TGPPointF ShadowOffset(TGPShadowDirection Direction, float Distance);

// A closed leaf spanning Rect, every point turned about Center by Angle (radians).
void AddLeafPath(const TGPRectF& Rect, const TGPPointF& Center, double Angle, TGPGraphicsPath* Path);

// Two outlines: OuterColor reaching InnerWidth + OuterWidth beyond the path's edge, InnerColor InnerWidth beyond it.
void DrawPathOutline(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB InnerColor, TARGB OuterColor,
                     float InnerWidth, float OuterWidth, bool RoundJoin);
// Copies of the filled path at 1, 2, .. Depth units towards Direction, farthest first; Soft fades them out with
// distance. The path itself is left to the caller.
void DrawPathExtrude(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Depth, bool Soft,
                     TGPShadowDirection Direction);

// Rings of widths 1, 2, .., Ceil(Size) in the colour at alpha 255 div their count; they overlap into a glow
// that grows denser towards the path. Sizes of 0 or less, and sizes whose rings would be fully transparent,
// draw nothing.
void DrawPathGlow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size);

// The text's outlines with a glow around them, then filled in Color.
void DrawGlowText(TGPGraphics* Graphics, const QString& Text, const TGPFontFamily* Family, int Style, float EmSize,
                  const TGPRectF& LayoutRect, const TGPStringFormat* Format, TARGB Color, TARGB GlowColor,
                  float GlowSize);

// A solid core stroke of Size × CoreFraction on each side with translucent rings fading out to Size.
void DrawPathSoftBorder(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size, float CoreFraction,
                        bool RoundJoin);
// An outline of Width with Round(Steps) fading rings around it in GlowColor.
void DrawPathGlowOutline(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, TARGB GlowColor, float Width,
                         float Steps, bool RoundJoin);
// The path (or only its outer contours) filled and stroked Width wide: an enlarged background.
void DrawPathOversized(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Width, bool RoundJoin,
                       bool OuterOnly);
// A shadow Distance towards Direction that never covers the shape itself; Soft blurs it.
void DrawPathDropShadow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, float Angle, float Distance, TARGB Color,
                        TGPShadowDirection Direction, bool Soft);
// A shadow at (DX, DY): plain at alpha 96, or soft as copies stepping towards the shape and growing denser.
void DrawPathShadow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, float DX, float DY, bool Soft, TARGB Color);

// A plate of Form behind a text: ShapeRect is relative to the centre of DestRect; both grow so the plate fits.
void DrawBkgrShape(TMyGraphics* Graphics, const TGPRectF& DestRect, const TGPRectF& ShapeRect, TARGB Color,
                   float MarginX, float MarginY, float SoftSize, TGPBkgrShapeForm Form, float Factor);
// Fills Path at 90 % of Color's opacity, fading to transparent across a band of Size at its edge.
void FillPathSoftEdge(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size);

// Dest gets the contours of Source that do not lie inside the one kept before them in their marker section:
// the counters of letters are dropped, so a filled result has no holes.
void GetOuterSubpaths(TGPGraphics* Graphics, const TGPGraphicsPath* Source, TGPGraphicsPath* Dest);

// Makes these effects the text engine's; called once at start-up.
void InstallTextPathEffects();
