// Path effects: glow rings around a path and glowing text.
#include "fills/patheffects.h"

#include "drawing/gphelpers.h"
#include "fills/graphicsstate.h"

#include <cmath>

void DrawPathGlow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size)
{
    if (!Graphics || !Path || !(Size > 0))
        return;
    const double rings = std::ceil(double(Size));
    // Beyond 255 rings each would have alpha 0; stopping there also bounds the loop for any size.
    if (rings > 255)
        return;
    const int n = int(rings);
    TGraphicsStateGuard state(Graphics);
    Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    Graphics->SetInterpolationMode(InterpolationModeHighQualityBicubic);
    TGPPen pen(MakeARGB(255 / n, ARGBRed(Color), ARGBGreen(Color), ARGBBlue(Color)), 1);
    pen.SetLineJoin(LineJoinRound);
    for (int width = 1; width <= n; ++width) {
        pen.SetWidth(float(width));
        Graphics->DrawPath(&pen, Path);
    }
}

void DrawGlowText(TGPGraphics* Graphics, const QString& Text, const TGPFontFamily* Family, int Style, float EmSize,
                  const TGPRectF& LayoutRect, const TGPStringFormat* Format, TARGB Color, TARGB GlowColor,
                  float GlowSize)
{
    if (!Graphics || !Family)
        return;
    TGPGraphicsPath path;
    path.AddString(Text, -1, Family, Style, EmSize, LayoutRect, Format);
    DrawPathGlow(Graphics, &path, GlowColor, GlowSize);
    TGPSolidBrush* brush = SharedSolidBrush();
    brush->SetColor(Color);
    Graphics->FillPath(brush, &path);
}
