// The snap grid of a page: values, record, drawing, capture of moved fields and raster distances.
#include "document/grid/gitter.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/fieldmath.h"
#include "document/layout/layoutbereich.h"
#include "document/previewbasis.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int64_t hundredths(float value)
{
    const double v = std::nearbyint(double(value) * 100.0);
    constexpr double limit = 9.0e18;
    if (std::isnan(v))
        return 0;
    return int64_t(v > limit ? limit : (v < -limit ? -limit : v));
}

// Lines closer than this many to one window are drawn as none: they would fill the window and take ages.
constexpr double MaxLinesPerAxis = 20000;

bool lineCountOk(float First, float Last, float Spacing)
{
    return GitterSpacingOk(Spacing) && (double(Last) - double(First)) / Spacing <= MaxLinesPerAxis;
}

// One axis of KorrigierePos.
float snapAxis(float v, bool einfangen, float gitter, float gVersatz, float fangDelta, bool einrasten, float raster,
               float rVersatz)
{
    bool snapped = false;
    if (einfangen && GitterSpacingOk(gitter)) {
        const float a = FloatMod(v - gVersatz, gitter);
        if (a <= fangDelta) {
            v -= a;
            snapped = true;
        } else if (gitter - a <= fangDelta) {
            v += gitter - a;
            snapped = true;
        }
    }
    if (einrasten && !snapped && GitterSpacingOk(raster)) {
        const float a = FloatMod(v - rVersatz, raster);
        if (a > raster / 2)
            v += raster - a;
        else
            v -= a;
    }
    return v;
}

void setOpaqueWhiteSharedPen(float Width)
{
    SetSharedPen(0xFFFFFFFF, Width, DashStyleSolid);
}

float penWidth(const TPreviewBasis& Preview, float Constant)
{
    return Constant / float(std::max(Preview.Zoom(), 1));
}

} // namespace

float FloatMod(float A, float B)
{
    const int64_t b = hundredths(B);
    if (b == 0)
        return 0;
    return float(double(hundredths(A) % b) / 100.0);
}

bool GitterSpacingOk(float Spacing)
{
    return std::isfinite(Spacing) && hundredths(Spacing) >= 1;
}

TGitter::TGitter(bool Sichtbar) : FNeuSichtbar(Sichtbar), FGitterPen(0xFF808080, 1), FTouchPen(0xFF8B0000, 1)
{
    FGitterPen.SetDashStyle(DashStyleDot);
    const float dashes[] = {4, 4};
    FTouchPen.SetDashPattern(dashes, 2);
    Clear();
}

void TGitter::Clear()
{
    GitterX = GitterY = 50;
    Sichtbar = FNeuSichtbar;
    Einfangen = false;
    FangDeltaX = FangDeltaY = 20;
    RasterX = RasterY = 50;
    Einrasten = false;
}

void TGitter::Assign(const TGitter& Source)
{
    GitterX = Source.GitterX;
    GitterY = Source.GitterY;
    GVersatzX = Source.GVersatzX;
    GVersatzY = Source.GVersatzY;
    Sichtbar = Source.Sichtbar;
    Einfangen = Source.Einfangen;
    FangDeltaX = Source.FangDeltaX;
    FangDeltaY = Source.FangDeltaY;
    RasterX = Source.RasterX;
    RasterY = Source.RasterY;
    RVersatzX = Source.RVersatzX;
    RVersatzY = Source.RVersatzY;
    Einrasten = Source.Einrasten;
}

std::unique_ptr<TGitter> TGitter::Clone() const
{
    auto gitter = std::make_unique<TGitter>(true);
    gitter->Assign(*this);
    return gitter;
}

void TGitter::Read(TReader& Reader)
{
    // Into a copy first, so a damaged record leaves the grid as it was.
    TGitter g(FNeuSichtbar);
    g.GitterX = ReadFiniteSingle(Reader);
    g.GitterY = ReadFiniteSingle(Reader);
    g.GVersatzX = ReadFiniteSingle(Reader);
    g.GVersatzY = ReadFiniteSingle(Reader);
    g.Sichtbar = Reader.ReadBoolean();
    g.Einfangen = Reader.ReadBoolean();
    g.FangDeltaX = ReadFiniteSingle(Reader);
    g.FangDeltaY = ReadFiniteSingle(Reader);
    g.RasterX = ReadFiniteSingle(Reader);
    g.RasterY = ReadFiniteSingle(Reader);
    g.RVersatzX = ReadFiniteSingle(Reader);
    g.RVersatzY = ReadFiniteSingle(Reader);
    g.Einrasten = Reader.ReadBoolean();
    Assign(g);
}

void TGitter::Write(TWriter& Writer) const
{
    WriteFiniteSingle(Writer, GitterX);
    WriteFiniteSingle(Writer, GitterY);
    WriteFiniteSingle(Writer, GVersatzX);
    WriteFiniteSingle(Writer, GVersatzY);
    Writer.WriteBoolean(Sichtbar);
    Writer.WriteBoolean(Einfangen);
    WriteFiniteSingle(Writer, FangDeltaX);
    WriteFiniteSingle(Writer, FangDeltaY);
    WriteFiniteSingle(Writer, RasterX);
    WriteFiniteSingle(Writer, RasterY);
    WriteFiniteSingle(Writer, RVersatzX);
    WriteFiniteSingle(Writer, RVersatzY);
    Writer.WriteBoolean(Einrasten);
}

// --- Drawing

void TGitter::drawLines(TMyGraphics& Graphics, TPreviewBasis& Preview, const TLayoutBereich* Bereich, float TouchX,
                        float TouchY, bool OnlyTouched) const
{
    float left, top, right, bottom, firstX, firstY;
    if (Bereich) {
        const TGPRectF g = Bereich->GetGitterRect();
        left = g.X;
        top = g.Y;
        right = g.X + g.Width;
        bottom = g.Y + g.Height;
        firstX = g.X + GVersatzX;
        firstY = g.Y + GVersatzY;
        if (OnlyTouched) {
            left -= float(Bereich->BeschnittL());
            top -= float(Bereich->BeschnittO());
            right += float(Bereich->BeschnittL() + Bereich->BeschnittR());
            bottom += float(Bereich->BeschnittO() + Bereich->BeschnittU());
        }
    } else {
        const TRect r = Preview.VisibleRect();
        left = float(r.Left);
        top = float(r.Top);
        right = float(r.Right);
        bottom = float(r.Bottom);
        firstX = left - FloatMod(left, GitterX) + GVersatzX;
        firstY = top - FloatMod(top, GitterY) + GVersatzY;
        if (AktBereich) {
            const TGPRectF g = AktBereich->GetGitterRect();
            firstX += g.X;
            firstY += g.Y;
        }
    }

    const float w = penWidth(Preview, 200);
    setOpaqueWhiteSharedPen(w);
    FGitterPen.SetWidth(w);
    FTouchPen.SetWidth(w);
    const TGPPen* white = SharedPen();
    auto line = [&](float x1, float y1, float x2, float y2, bool touched) {
        if (OnlyTouched && !touched)
            return;
        Graphics.DrawLine(white, x1, y1, x2, y2);
        Graphics.DrawLine(touched ? &FTouchPen : &FGitterPen, x1, y1, x2, y2);
    };

    const bool clip = OnlyTouched && Bereich;
    TGraphicsState state = 0;
    if (clip) {
        state = Graphics.Save();
        const float bl = float(Bereich->BeschnittL()), bt = float(Bereich->BeschnittO());
        Graphics.SetClip(TGPRectF(-bl, -bt, Bereich->Breite() + bl + float(Bereich->BeschnittR()),
                                  Bereich->Hoehe() + bt + float(Bereich->BeschnittU())));
    }
    if (lineCountOk(firstX, right, GitterX))
        for (int i = 0;; ++i) {
            const float x = firstX + float(i) * GitterX;
            if (x > right)
                break;
            line(x, top, x, bottom, x == TouchX);
        }
    if (lineCountOk(firstY, bottom, GitterY))
        for (int i = 0;; ++i) {
            const float y = firstY + float(i) * GitterY;
            if (y > bottom)
                break;
            line(left, y, right, y, y == TouchY);
        }
    if (clip)
        Graphics.Restore(state);
}

TGPPointF TGitter::lineOrigin(const TLayoutBereich* Bereich) const
{
    // Without an area the lines are drawn from the grid rectangle of the area shown alone, if any.
    const TLayoutBereich* area = Bereich ? Bereich : AktBereich;
    const TGPRectF g = area ? area->GetGitterRect() : TGPRectF(0, 0, 0, 0);
    return TGPPointF(g.X + GVersatzX, g.Y + GVersatzY);
}

void TGitter::DrawGitter(TMyGraphics& Graphics, TPreviewBasis& Preview) const
{
    if (Sichtbar)
        drawLines(Graphics, Preview, nullptr, -1, -1, false);
}

void TGitter::DrawGitter(TMyGraphics& Graphics, TPreviewBasis& Preview, const TLayoutBereich* Bereich) const
{
    if (Sichtbar)
        drawLines(Graphics, Preview, Bereich, -1, -1, false);
}

void TGitter::DrawGitter(TMyGraphics& Graphics, TPreviewBasis& Preview, const TFeldBasis* Feld) const
{
    if (!Sichtbar)
        return;
    float sx = Feld ? Feld->GetSnapPosX() : -1;
    float sy = Feld ? Feld->GetSnapPosY() : -1;
    const TGPPointF o = lineOrigin(nullptr);
    if (FloatMod(sx - o.X, GitterX) != 0)
        sx = -1;
    if (FloatMod(sy - o.Y, GitterY) != 0)
        sy = -1;
    drawLines(Graphics, Preview, nullptr, sx, sy, false);
}

void TGitter::DrawTouched(TMyGraphics& Graphics, TPreviewBasis& Preview, const TFeldBasis* Feld) const
{
    DrawTouched(Graphics, Preview, nullptr, Feld);
}

void TGitter::DrawTouched(TMyGraphics& Graphics, TPreviewBasis& Preview, const TLayoutBereich* Bereich,
                          const TFeldBasis* Feld) const
{
    if (!Feld)
        return;
    const TGPPointF o = lineOrigin(Bereich);
    float sx = Feld->GetSnapPosX(), sy = Feld->GetSnapPosY();
    if (FloatMod(sx - o.X, GitterX) != 0)
        sx = -1;
    if (FloatMod(sy - o.Y, GitterY) != 0)
        sy = -1;
    if (sx < 0 && sy < 0)
        return;
    drawLines(Graphics, Preview, Bereich, sx, sy, true);
}

// --- Capture

void TGitter::einfangen(TFeldBasis* Feld, bool Horizontal, TSizeTypeSet S, float& d) const
{
    if (d == 0 || !Feld)
        return;
    const TGPRectF g = Feld->Bereich() ? Feld->Bereich()->GetGitterRect() : TGPRectF(0, 0, 0, 0);
    const float origin = Horizontal ? g.X : g.Y;
    const float mp = Horizontal ? Feld->MovePosX() : Feld->MovePosY();
    const TGPRectF& rb = Feld->RotBounds();
    float ref;
    if (S.Contains(Horizontal ? stLeft : stTop))
        ref = Horizontal ? rb.X : rb.Y;
    else if (S.Contains(Horizontal ? stRight : stBottom))
        ref = Horizontal ? rb.X + rb.Width : rb.Y + rb.Height;
    else
        ref = Horizontal ? Feld->GetSnapPosX() : Feld->GetSnapPosY();
    const float target = mp + d;

    if (Einrasten) {
        const float raster = Horizontal ? RasterX : RasterY;
        if (!GitterSpacingOk(raster))
            return;
        const float o = origin + (Horizontal ? RVersatzX : RVersatzY);
        const float m = FloatMod(target - o, raster);
        if (m != 0) {
            const bool onLine = FloatMod(ref - o, raster) == 0;
            if (d > 0)
                d = onLine && m < raster / 2 ? 0 : target - m + raster - ref;
            else
                d = onLine && m > raster / 2 ? 0 : target - m - ref;
        }
    } else if (Einfangen) {
        const float gitter = Horizontal ? GitterX : GitterY;
        if (!GitterSpacingOk(gitter))
            return;
        const float fang = Horizontal ? FangDeltaX : FangDeltaY;
        const float o = origin + (Horizontal ? GVersatzX : GVersatzY);
        const bool onLine = FloatMod(ref - o, gitter) == 0;
        const float m = FloatMod(target - o, gitter);
        if (d > 0) {
            if (onLine && target - ref <= fang)
                d = 0;
            else if (const float next = target - m + gitter; next - target <= fang)
                d = next - mp;
            else
                d = target - ref;
        } else {
            if (onLine && ref - target <= fang)
                d = 0;
            else if (m <= fang)
                d = target - m - mp;
            else
                d = target - ref;
        }
    } else {
        return;
    }
    if (Horizontal)
        Feld->SetMovePosX(target);
    else
        Feld->SetMovePosY(target);
}

void TGitter::FeldEinfangenHorz(TFeldBasis* Feld, float& dx) const
{
    if (Sichtbar)
        einfangen(Feld, true, {}, dx);
}

void TGitter::FeldEinfangenVert(TFeldBasis* Feld, float& dy) const
{
    if (Sichtbar)
        einfangen(Feld, false, {}, dy);
}

bool TGitter::FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy) const
{
    if (Sichtbar) {
        einfangen(Feld, true, {}, dx);
        einfangen(Feld, false, {}, dy);
    }
    return dx != 0 || dy != 0;
}

bool TGitter::FeldEinfangen(TFeldBasis* Feld, TSizeTypeSet SizeTypeSet, float& dx, float& dy) const
{
    if (Sichtbar && Feld && !Feld->Rotated()) {
        if (SizeTypeSet.Contains(stLeft) || SizeTypeSet.Contains(stRight))
            einfangen(Feld, true, SizeTypeSet, dx);
        if (SizeTypeSet.Contains(stTop) || SizeTypeSet.Contains(stBottom))
            einfangen(Feld, false, SizeTypeSet, dy);
    }
    return dx != 0 || dy != 0;
}

// --- Raster distances (keyboard moves and sizes)

namespace {

float nextRaster(float Ref, float Origin, float Raster, bool Forward)
{
    if (!GitterSpacingOk(Raster))
        return 0;
    const float m = FloatMod(Ref - Origin, Raster);
    if (Forward)
        return m != 0 ? Raster - m : Raster;
    return m != 0 ? -m : -Raster;
}

} // namespace

// The raster of the field's own area, as a drag snaps to it: a key step the drag's snapping would refuse could
// never move the field when the bleed puts the area's raster origin off the layout's.
float TGitter::rasterOrigin(const TFeldBasis* Feld, bool Horizontal) const
{
    const TGPRectF g = Feld->Bereich() ? Feld->Bereich()->GetGitterRect() : TGPRectF(0, 0, 0, 0);
    return Horizontal ? g.X + RVersatzX : g.Y + RVersatzY;
}

float TGitter::GetNextLeftRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const float ref = UseSnapPos ? Feld->GetSnapPosX() : Feld->RotBounds().X + Feld->RotBounds().Width;
    return nextRaster(ref, rasterOrigin(Feld, true), RasterX, false);
}

float TGitter::GetNextRightRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const float ref = UseSnapPos ? Feld->GetSnapPosX() : Feld->RotBounds().X + Feld->RotBounds().Width;
    return nextRaster(ref, rasterOrigin(Feld, true), RasterX, true);
}

float TGitter::GetNextTopRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const float ref = UseSnapPos ? Feld->GetSnapPosY() : Feld->RotBounds().Y + Feld->RotBounds().Height;
    return nextRaster(ref, rasterOrigin(Feld, false), RasterY, false);
}

float TGitter::GetNextBottomRaster(const TFeldBasis* Feld, bool UseSnapPos) const
{
    const float ref = UseSnapPos ? Feld->GetSnapPosY() : Feld->RotBounds().Y + Feld->RotBounds().Height;
    return nextRaster(ref, rasterOrigin(Feld, false), RasterY, true);
}

void TGitter::KorrigierePos(float& X, float& Y) const
{
    X = snapAxis(X, Einfangen, GitterX, GVersatzX, FangDeltaX, Einrasten, RasterX, RVersatzX);
    Y = snapAxis(Y, Einfangen, GitterY, GVersatzY, FangDeltaY, Einrasten, RasterY, RVersatzY);
}

void TGitter::ZeigeStatus(const QString& Text) const
{
    QString s = Einfangen ? QStringLiteral("Einfangen") : QString();
    if (Einrasten) {
        if (!s.isEmpty())
            s += u'/';
        s += QStringLiteral("Einrasten");
    }
    SetStatusHint(s.isEmpty() ? Text : Text + QStringLiteral(" ~Umschalt~ verhindert ") + s + u'.');
}
