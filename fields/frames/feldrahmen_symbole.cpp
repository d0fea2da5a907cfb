// Symbol frames: rows and columns of characters, metafiles or preset shapes with their gaps, sizes and turns.
#include "fields/frames/feldrahmen.h"

#include "drawing/gphelpers.h"
#include "drawing/metafile/metafile.h"
#include "drawing/mygraphics.h"
#include "fills/passepartout/shapeinfo.h"
#include "platform/gdiplus/gpmatrix.h"

#include <cmath>
#include <functional>

namespace {

enum TSide { sideTop, sideRight, sideBottom, sideLeft };

// How a column shares its corners with the rows.
enum TCornerMode {
    cmRow,           // a row: every position drawn
    cmShare,         // corners belong to the rows
    cmShareOddExtra, // as cmShare; an odd pair run changes its size once more before the middle
    cmContinue       // columns between the rows, one size step ahead
};

// Draws one symbol into a rectangle after Steps size changes.
using TDrawSymbol = std::function<void(const TGPRectF& Rect, int Steps)>;

// One side: n symbols from A (and Z at the other end) moving by Step, in pairs or in one run.
void placeRun(TRSVarGroesse Kind, int N, bool FromZ, TGPRectF A, TGPRectF Z, TGPPointF Step, TCornerMode Mode,
              const TDrawSymbol& Draw)
{
    // A side too short for any symbol draws nothing.
    if (N <= 0)
        return;
    const bool share = Mode == cmShare || Mode == cmShareOddExtra;
    int steps = 0;
    if (Kind <= rsvIGroesser) {
        // With N = 5 a row draws its pairs at steps 0 and 1 and the middle at 2. cmShare leaves
        // out the first pair but keeps the other steps, cmShareOddExtra raises the middle to 3,
        // and cmContinue uses 1, 2 and 3.
        for (int p = 0; p < N / 2; ++p) {
            if (Mode == cmContinue && p == 0)
                ++steps;
            if (!(share && p == 0)) {
                Draw(A, steps);
                Draw(Z, steps);
            }
            A.X += Step.X;
            A.Y += Step.Y;
            Z.X -= Step.X;
            Z.Y -= Step.Y;
            ++steps;
        }
        // After N / 2 moves A stands on the middle position, which is drawn once.
        if (N % 2 == 1) {
            if (Mode == cmShareOddExtra)
                ++steps;
            Draw(A, steps);
        }
        return;
    }
    // A run from Z moves against Step, so one positive Step serves both directions.
    TGPRectF P = FromZ ? Z : A;
    const float dir = FromZ ? -1.0f : 1.0f;
    for (int i = 0; i < N; ++i) {
        // Counting before the drawing gives steps 1 to 4 for N = 4, where the other modes count
        // afterwards and give 0 to 3.
        if (Mode == cmContinue)
            ++steps;
        if (!(share && (i == 0 || i == N - 1)))
            Draw(P, steps);
        P.X += dir * Step.X;
        P.Y += dir * Step.Y;
        if (Mode != cmContinue)
            ++steps;
    }
}

double factorAt(const TSymbolSizes& Sizes, int Steps)
{
    // A Factor of 1 with a Step of 0.1 gives 0.7 after three shrinking steps.
    return Sizes.Factor + (Sizes.Grow ? 1 : -1) * Sizes.Step * Steps;
}

// The one-run kinds draw the top row and the right column from A, the others from Z.
bool runFromZ(TSide Side)
{
    // The result is that single runs go clockwise on all four sides.
    return Side == sideBottom || Side == sideLeft;
}

using TDrawOnSide = std::function<void(TSide Side, const TGPRectF& Rect, int Steps)>;

// The top and bottom rows of n symbols Hw x Hh on Q.
void placeRows(TRSVarGroesse Kind, int N, const TGPRectF& Q, double Hw, double Hh, double Gap, const TDrawOnSide& Draw)
{
    for (TSide side : {sideTop, sideBottom}) {
        const float y = side == sideTop ? Q.Y : float(Q.Y + Q.Height - Hh);
        // A and Z are the first and last cells, set against the two ends of Q. Cells keep their
        // full size; shrinking happens inside them when a symbol is drawn, so positions don't
        // depend on the size kind.
        placeRun(Kind, N, runFromZ(side), TGPRectF(Q.X, y, float(Hw), float(Hh)),
                 TGPRectF(float(Q.X + Q.Width - Hw), y, float(Hw), float(Hh)), TGPPointF(float(Hw + Gap), 0), cmRow,
                 [&](const TGPRectF& r, int steps) { Draw(side, r, steps); });
    }
}

// The right and left columns of n symbols across x along on Q.
void placeColumns(TRSVarGroesse Kind, int N, const TGPRectF& Q, double Across, double Along, double Gap,
                  TCornerMode Mode, const TDrawOnSide& Draw)
{
    for (TSide side : {sideRight, sideLeft}) {
        const float x = side == sideLeft ? Q.X : float(Q.X + Q.Width - Across);
        placeRun(Kind, N, runFromZ(side), TGPRectF(x, Q.Y, float(Across), float(Along)),
                 TGPRectF(x, float(Q.Y + Q.Height - Along), float(Across), float(Along)),
                 TGPPointF(0, float(Along + Gap)), Mode, [&](const TGPRectF& r, int steps) { Draw(side, r, steps); });
    }
}

// A rectangle shrunk about its centre to a new size.
TGPRectF shrinkTo(const TGPRectF& R, double W, double H)
{
    // Shrinking a width of 100 to 90 moves the left edge by 5.
    return TGPRectF(float(R.X + (R.Width - W) / 2), float(R.Y + (R.Height - H) / 2), float(W), float(H));
}

// A metafile symbol stretched into its rectangle, mirrored across it as the side asks; one the player cannot
// play shows the player's placeholder.
void drawMetaSymbol(TMyGraphics& Graphics, const TRSMetaInfo& Meta, const TGPRectF& Rect, bool MirrorH, bool MirrorV)
{
    const TGraphicsState state = Graphics.Save();
    if (MirrorH || MirrorV) {
        // Moving the centre to the origin, flipping and moving back mirrors the symbol in place; a
        // bare negative scale would throw it to the other side of the origin.
        Graphics.TranslateTransform(Rect.X + Rect.Width / 2, Rect.Y + Rect.Height / 2);
        Graphics.ScaleTransform(MirrorH ? -1.0f : 1.0f, MirrorV ? -1.0f : 1.0f);
        Graphics.TranslateTransform(-(Rect.X + Rect.Width / 2), -(Rect.Y + Rect.Height / 2));
    }
    DrawMetafile(&Graphics, Meta.EMF(), Rect, true, QStringLiteral("Symbol"));
    Graphics.Restore(state);
}

} // namespace

// Slot 0 holds the row character and slot 1 the column character, so fetching one doesn't replace
// the other. The returned reference points into the cache and holds until the same slot is
// rebuilt, which happens when the character or the graphics' Faktor changes.
const TGPGraphicsPath& TFeldRahmen::symbolPath(TMyGraphics& Graphics, const TRSFontChar& Char, int Slot)
{
    TSymbolPathCache& cache = FSymbolPaths[size_t(Slot)];
    if (!cache.Path || !(cache.Char == Char) || cache.Faktor != Graphics.Faktor()) {
        cache.Char = Char;
        cache.Faktor = Graphics.Faktor();
        cache.Path = Char.CreatePath(Graphics);
        ++FSymbolPathBuilds;
    }
    return *cache.Path;
}

void TFeldRahmen::PaintZeichenSymbole(TMyGraphics& Graphics, const TGPRectF& Rect)
{
    const TRSFontChar& charH = *FRSFontCharH;
    const TRSFontChar& charV = FRSFontVert ? *FRSFontCharV : *FRSFontCharH;
    const TGPGraphicsPath& pathH = symbolPath(Graphics, charH, 0);
    const TGPGraphicsPath& pathV = FRSFontVert ? symbolPath(Graphics, charV, 1) : pathH;
    const TGPSolidBrush brushH(charH.FontColor()), brushV(charV.FontColor());
    TGPRectF bh, bv;
    pathH.GetBounds(bh);
    pathV.GetBounds(bv);
    const double Hw = bh.Width, Hh = bh.Height, Vw = bv.Width, Vh = bv.Height;
    // Mirroring turns the column characters by a quarter, so their width and height change places.
    const double across = FRSSpiegeln ? Vh : Vw, along = FRSSpiegeln ? Vw : Vh;
    const int g = FRSMinAbstand;
    TGPRectF R = Rect;
    const int nH = SymbolCount(R.Width, Hw, g);
    const int nV = SymbolCount(R.Height, along, g);
    if (FRSFixAbstand) {
        // With fixed gaps the leftover space goes outside the symbols: 4 characters 20 wide with
        // gaps of 5 need 95, and the frame is centred at that size.
        R = shrinkTo(R, nH * Hw + (nH - 1) * g, nV * along + (nV - 1) * g);
        // Moves the rows in so that the columns, which get this amount back below, still fit the
        // shrunken frame.
        if (FRSSpiegeln)
            R = DeflateRectF(R, 0, float(Vw - Vh));
    }

    // The character's path scaled, turned by quarter turns and centred in the rectangle.
    auto fillPathInRect = [&](const TGPGraphicsPath& Path, const TGPBrush& Brush, double Factor, const TGPRectF& Target,
                              int Turn) {
        // Works on a copy, because the cached path serves every symbol and later paints.
        TGPGraphicsPath clone(Path);
        TGPMatrix m;
        m.Scale(float(Factor), float(Factor));
        clone.Transform(&m);
        TGPRectF b;
        clone.GetBounds(b);
        TGPMatrix turn;
        turn.RotateAt(90.0f * float(Turn), TGPPointF(b.X + b.Width / 2, b.Y + b.Height / 2));
        clone.Transform(&turn);
        // A glyph's bounds need not start at the origin, so the move goes from the measured centre
        // to the cell's centre.
        clone.GetBounds(b);
        TGPMatrix move;
        move.Translate(Target.X + Target.Width / 2 - (b.X + b.Width / 2),
                       Target.Y + Target.Height / 2 - (b.Y + b.Height / 2));
        clone.Transform(&move);
        Graphics.FillPath(&Brush, &clone);
    };

    TGPRectF Q = R;
    const TSymbolSizes rowSizes = SymbolSizes(FRSVarGroesse, false, nH, FRSMinGroesse);
    const double rowGap = SymbolGap(Q.Width, Hw, nH, g, FRSFixAbstand);
    placeRows(FRSVarGroesse, nH, Q, Hw, Hh, rowGap, [&](TSide side, const TGPRectF& r, int steps) {
        fillPathInRect(pathH, brushH, factorAt(rowSizes, steps), r, FRSSpiegeln && side == sideBottom ? 2 : 0);
    });
    // Lengthens the columns so that their unused corner cells end level with the rows. With one
    // character 30 wide and 20 high, Q starts 10 above R and the turned corner cell, 30 long, ends
    // 20 below R's top, just where the row does.
    if (FRSSpiegeln)
        Q = DeflateRectF(Q, 0, float(-(Vw - Vh)));
    const TSymbolSizes colSizes = SymbolSizes(FRSVarGroesse, true, nV, FRSMinGroesse);
    const double colGap = SymbolGap(Q.Height, along, nV, g, FRSFixAbstand);
    placeColumns(FRSVarGroesse, nV, Q, across, along, colGap, cmShare, [&](TSide side, const TGPRectF& r, int steps) {
        const int turn = !FRSSpiegeln ? 0 : side == sideRight ? 1 : 3;
        fillPathInRect(pathV, brushV, factorAt(colSizes, steps), r, turn);
    });
    FInnerRect = DeflateRectF(R, float(Hw + g), float(Vh + g));
    // Turned columns are as wide as the character is high. For Hw = 30, Hh = 20 and g = 5 the
    // horizontal inset goes from 35 to 25.
    if (FRSSpiegeln)
        FInnerRect = DeflateRectF(FInnerRect, float(-(Hw - Hh)), 0);
}

// Metafiles are mirrored rather than turned, so the column measures don't change places as they do
// for characters and shapes.
void TFeldRahmen::PaintEMFSymbole(TMyGraphics& Graphics, const TGPRectF& Rect)
{
    const TRSMetaInfo& metaH = *FRSMetaInfoH;
    const TRSMetaInfo& metaV = FRSMetaInfoV ? *FRSMetaInfoV : metaH;
    const double Hw = metaH.Width(), Hh = metaH.Height(), across = metaV.Width(), along = metaV.Height();
    const int g = FRSMinAbstand;
    TGPRectF R = Rect;
    const int nH = SymbolCount(R.Width, Hw, g);
    const int nV = SymbolCount(R.Height, along, g);
    if (FRSFixAbstand)
        R = shrinkTo(R, nH * Hw + (nH - 1) * g, nV * along + (nV - 1) * g);

    // Sizes change through the rectangles: each step moves every side by whole units.
    auto insetAt = [&](int n, double w, double h, bool startSmall, int steps, double& dx, double& dy) {
        dx = dy = 0;
        // Leaving early for n = 0 also avoids a division by zero.
        if (FRSVarGroesse == rsvGleich || n <= 0)
            return;
        // Pairs reach the middle after half the symbols, while a single run spreads the same
        // change over all of them.
        const double k = FRSVarGroesse > rsvIGroesser ? double(n) : double(n) / 2.0;
        const double dW = (w - w * FRSMinGroesse / 100.0) / k / 2, dH = (h - h * FRSMinGroesse / 100.0) / k / 2;
        const double rw = std::nearbyint(dW), rh = std::nearbyint(dH);
        if (startSmall) {
            dx = std::nearbyint(dW * k) - steps * rw;
            dy = std::nearbyint(dH * k) - steps * rh;
        } else {
            dx = steps * rw;
            dy = steps * rh;
        }
    };
    TGPRectF Q = R;
    // Only the direction is taken from SymbolSizes; the amounts come from insetAt.
    const bool rowSmall = SymbolSizes(FRSVarGroesse, false, nH, FRSMinGroesse).Grow;
    const double rowGap = SymbolGap(Q.Width, Hw, nH, g, FRSFixAbstand);
    placeRows(FRSVarGroesse, nH, Q, Hw, Hh, rowGap, [&](TSide side, const TGPRectF& r, int steps) {
        double dx = 0, dy = 0;
        insetAt(nH, Hw, Hh, rowSmall, steps, dx, dy);
        // The top and left symbols keep their orientation, and the bottom and right ones are
        // flipped to face them.
        drawMetaSymbol(Graphics, metaH, DeflateRectF(r, float(dx), float(dy)), false,
                       FRSSpiegeln && side == sideBottom);
    });
    const bool colSmall = SymbolSizes(FRSVarGroesse, true, nV, FRSMinGroesse).Grow;
    const double colGap = SymbolGap(Q.Height, along, nV, g, FRSFixAbstand);
    placeColumns(FRSVarGroesse, nV, Q, across, along, colGap, cmShareOddExtra,
                 [&](TSide side, const TGPRectF& r, int steps) {
                     double dx = 0, dy = 0;
                     insetAt(nV, across, along, colSmall, steps, dx, dy);
                     drawMetaSymbol(Graphics, metaV, DeflateRectF(r, float(dx), float(dy)),
                                    FRSSpiegeln && side == sideRight, false);
                 });
    FInnerRect = DeflateRectF(R, float(across), float(Hh + g));
}

void TFeldRahmen::PaintShapeSymbole(TMyGraphics& Graphics, const TGPRectF& Rect)
{
    TShapeInfo& shapeH = *FRSShapeInfoH;
    TShapeInfo& shapeV = FRSShapeVert ? *FRSShapeInfoV : shapeH;
    // The pens live between BeginDrawing and EndDrawing, also when painting fails.
    struct TDrawing {
        TShapeInfo& Shape;
        explicit TDrawing(TShapeInfo& shape) : Shape(shape) { Shape.BeginDrawing(); }
        ~TDrawing() { Shape.EndDrawing(); }
        TDrawing(const TDrawing&) = delete;
        TDrawing& operator=(const TDrawing&) = delete;
    };
    const TDrawing drawingH(shapeH);
    // Stays null when the columns use the row shape, so BeginDrawing and EndDrawing run just once
    // on it.
    std::unique_ptr<TDrawing> drawingV = FRSShapeVert ? std::make_unique<TDrawing>(shapeV) : nullptr;
    const double Hw = shapeH.Width(), Hh = shapeH.Height();
    const double across = FRSSpiegeln ? shapeV.Height() : shapeV.Width();
    const double along = FRSSpiegeln ? shapeV.Width() : shapeV.Height();
    const int g = FRSMinAbstand;
    TGPRectF R = Rect;
    const int nH = SymbolCount(R.Width, Hw, g);
    // The columns stand between the rows, so both rows and their gaps come off the height first. A
    // height of 200 with Hh = 20 and g = 5 leaves 150.
    const int nV = SymbolCount(R.Height - 2 * (Hh + g), along, g);
    // Adds back the room for the two rows that was taken off for the count.
    if (FRSFixAbstand)
        R = shrinkTo(R, nH * Hw + (nH - 1) * g, nV * along + (nV - 1) * g + 2 * (Hh + g));

    TGPRectF Q = R;
    const TSymbolSizes rowSizes = SymbolSizes(FRSVarGroesse, false, nH, FRSMinGroesse);
    const double rowGap = SymbolGap(Q.Width, Hw, nH, g, FRSFixAbstand);
    placeRows(FRSVarGroesse, nH, Q, Hw, Hh, rowGap, [&](TSide side, const TGPRectF& r, int steps) {
        shapeH.Draw(&Graphics, r, float(factorAt(rowSizes, steps)), FRSSpiegeln && side == sideBottom ? 180.0f : 0.0f);
    });
    // Narrows Q to the stretch between the rows. The columns then own all their positions, so
    // cmContinue draws the end ones too.
    Q.Y = float(R.Y + Hh + g);
    Q.Height = float(R.Height - 2 * (Hh + g));
    const TSymbolSizes colSizes = SymbolSizes(FRSVarGroesse, true, nV, FRSMinGroesse);
    const double colGap = SymbolGap(Q.Height, along, nV, g, FRSFixAbstand);
    placeColumns(FRSVarGroesse, nV, Q, across, along, colGap, cmContinue,
                 [&](TSide side, const TGPRectF& r, int steps) {
                     // Degrees that turn the shape with its side, going clockwise from the upright
                     // top row.
                     const float turn = !FRSSpiegeln ? 0.0f : side == sideRight ? 90.0f : 270.0f;
                     shapeV.Draw(&Graphics, r, float(factorAt(colSizes, steps)), turn);
                 });
    FInnerRect = DeflateRectF(R, float(across), float(Hh + g));
}
