// Every path effect once on a 900 x 240 sheet, for the pictures a person looks at.
#pragma once

#include "fills/patheffects.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"

#include <numbers>

namespace fillstest {

// Paints one short text in nine grid cells, then two background shapes and a star of six leaves to
// the right of the second row. Each cell works on its own moved copy of the text path, draws its
// effect first and then lays the plain fill on top, so the letters stay readable over it. The
// smoothing mode set here is left on the caller's graphics.
inline void PaintEffectsSheet(TMyGraphics* g)
{
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    const TGPFontFamily arial(QStringLiteral("Arial"));
    TGPGraphicsPath text;
    text.AddString(QStringLiteral("Oa"), -1, &arial, FontStyleRegular, 60, TGPPointF(10, 10), TypographicFormat());
    // Cells count row by row, six to a row, each 150 wide and 110 high: cell 8 gives column 2 and
    // row 1, a shift of (300, 110). The copy keeps the shared text path unmoved for the next cell.
    auto at = [&](int cell, auto&& paint) {
        TGPGraphicsPath p(text);
        p.Translate(float(cell % 6) * 150, float(cell / 6) * 110);
        paint(p);
    };
    TGPSolidBrush fill(0xFF3050A0);
    auto plain = [&](const TGPGraphicsPath& p) { g->FillPath(&fill, &p); };
    at(0, [&](auto& p) {
        DrawPathOutline(g, &p, 0xFFFFD000, 0xFF000000, 2, 2, true);
        plain(p);
    });
    at(1, [&](auto& p) {
        DrawPathExtrude(g, &p, 0xFF808080, 8, true, sdBottomRight);
        plain(p);
    });
    at(2, [&](auto& p) {
        DrawPathGlow(g, &p, 0xFFFF8000, 6);
        plain(p);
    });
    at(3, [&](auto& p) {
        DrawPathSoftBorder(g, &p, 0xFF00A000, 8, 0.3f, true);
        plain(p);
    });
    at(4, [&](auto& p) {
        DrawPathGlowOutline(g, &p, 0xFF000000, 0xFFFF0000, 2, 6, true);
        plain(p);
    });
    at(5, [&](auto& p) {
        DrawPathOversized(g, &p, 0xFFFFE080, 10, true, true);
        plain(p);
    });
    at(6, [&](auto& p) {
        DrawPathDropShadow(g, &p, 0, 6, 0xFF404040, sdBottomRight, true);
        plain(p);
    });
    at(7, [&](auto& p) {
        DrawPathShadow(g, &p, 6, 6, true, 0xFF000000);
        plain(p);
    });
    at(8, [&](auto& p) {
        TGPGraphicsPath outer;
        GetOuterSubpaths(g, &p, &outer);
        plain(outer);
    });
    DrawBkgrShape(g, TGPRectF(500, 140, 80, 40), TGPRectF(-40, -20, 80, 40), 0xFFC0E0FF, 4, 4, 0, sfRoundLabel, 1);
    DrawBkgrShape(g, TGPRectF(660, 140, 80, 40), TGPRectF(-40, -20, 80, 40), 0xFF2080FF, 4, 4, 12, sfHexagon, 0.5f);
    for (int i = 0; i < 6; ++i) {
        // A fresh path for each leaf, 60 degrees further round, keeps earlier leaves from being
        // filled again.
        TGPGraphicsPath leaf;
        // Turned about their stalk, the leaves reach 50 every way: the star stays 10 clear of the sheet's edges.
        AddLeafPath(TGPRectF(820, 130, 20, 50), TGPPointF(830, 180), i * std::numbers::pi / 3, &leaf);
        g->FillPath(&fill, &leaf);
    }
}

} // namespace fillstest
