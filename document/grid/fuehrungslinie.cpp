// One guide line: angle, segment, hit regions, capture band, capture of moved fields, drawing and record.
#include "document/grid/fuehrungslinie.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/fieldmath.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/format.h"
#include "foundation/messages.h"
#include "outlines/regions/regions.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gpregion.h"

#include <cmath>
#include <numbers>

namespace {

// A 96-dpi pixel of the pivot image in layout units, so that the image keeps its size on screen.
constexpr float PixelInLayoutUnits = 254.0f / 96.0f;

} // namespace

// FOwner is set before FID, and the owner is asked for the ID while the new line is not yet in its
// list, so the ID is one above the highest there. Without an owner the ID is 1.
TFuehrungslinie::TFuehrungslinie(TFuehrungslinien* Owner, float X, float Y, float Drehung)
    : FOwner(Owner), FID(Owner ? Owner->NewID() : 1), FDrehPosX(X), FDrehPosY(Y)
{
    // Through the setter, so that tangent and line type fit the angle from the start;
    // UpdatePosition and the capture tests depend on both.
    SetDrehung(Drehung);
}

TFuehrungslinie::TFuehrungslinie(TFuehrungslinien* Owner, TReader& Reader)
    : FOwner(Owner), FID(Owner ? Owner->NewID() : 1)
{
    Read(Reader);
}

TFuehrungslinie::TFuehrungslinie(const TFuehrungslinie* Source) : FOwner(Source->FOwner)
{
    CopyFrom(*Source);
}

// Defined here because the region types held by unique_ptr are only forward-declared in the header
// and must be complete where they are destroyed.
TFuehrungslinie::~TFuehrungslinie() = default;

// The regions are dropped, not copied: the two hit regions come back on the next hit test, the
// capture band with the next CreateRgnCatch. The segment is copied along, so a copy can be drawn
// without UpdatePosition.
void TFuehrungslinie::CopyFrom(const TFuehrungslinie& Source)
{
    FRgnCatch.reset();
    FRgnLinie.reset();
    FRgnPunkt.reset();
    FOwner = Source.FOwner;
    FID = Source.FID;
    FDrehPosX = Source.FDrehPosX;
    FDrehPosY = Source.FDrehPosY;
    FDrehung = Source.FDrehung;
    FSichtbar = Source.FSichtbar;
    FEinfangen = Source.FEinfangen;
    FTangenz = Source.FTangenz;
    FLineType = Source.FLineType;
    FStartX = Source.FStartX;
    FStartY = Source.FStartY;
    FEndeX = Source.FEndeX;
    FEndeY = Source.FEndeY;
    FDelta = Source.FDelta;
}

// The list's read loop has already consumed the leading True of the record. All five values go
// into locals first, so a read that ends early leaves the line as it was.
void TFuehrungslinie::Read(TReader& Reader)
{
    const float x = ReadFiniteSingle(Reader);
    const float y = ReadFiniteSingle(Reader);
    const float d = ReadFiniteSingle(Reader);
    const bool sichtbar = Reader.ReadBoolean();
    const bool einfangen = Reader.ReadBoolean();
    SetDrehPos(TGPPointF(x, y));
    SetDrehung(d);
    FSichtbar = sichtbar;
    FEinfangen = einfangen;
}

// The leading True tells the list's read loop that one more line follows. The ID is not stored; a
// line that is read gets a new one.
void TFuehrungslinie::Write(TWriter& Writer) const
{
    Writer.WriteBoolean(true);
    WriteFiniteSingle(Writer, FDrehPosX);
    WriteFiniteSingle(Writer, FDrehPosY);
    WriteFiniteSingle(Writer, FDrehung);
    Writer.WriteBoolean(FSichtbar);
    Writer.WriteBoolean(FEinfangen);
}

// Only the pivot circle is dropped. Segment and line hit band still show the old position until
// UpdatePosition runs, as lineChanged of the list makes it do.
void TFuehrungslinie::SetDrehPosX(float Value)
{
    FDrehPosX = Value;
    FRgnPunkt.reset();
}

void TFuehrungslinie::SetDrehPosY(float Value)
{
    FDrehPosY = Value;
    FRgnPunkt.reset();
}

void TFuehrungslinie::SetDrehPos(const TGPPointF& Value)
{
    FDrehPosX = Value.X;
    FDrehPosY = Value.Y;
    FRgnPunkt.reset();
}

void TFuehrungslinie::SetDrehung(float D)
{
    // Whole turns first, so that any angle (a file's 700°, say) lands in the range at once and reads back the same.
    if (std::isfinite(D))
        D = float(std::fmod(double(D), 180.0));
    // After fmod the angle lies between -180 and 180, so one half turn is enough: 150 becomes -30,
    // -60 becomes 120, and 700 goes to 160 and then to -20. A half turn leaves a straight line
    // unchanged.
    if (D > 135)
        D -= 180;
    else if (D < -45)
        D += 180;
    FDrehung = D;
    // Tangent and type are derived here once and must change together with the angle. At 90
    // degrees the tangent is of no use, so code that divides by it has to take vertical lines out
    // first. The type compares exactly: 89.9 degrees counts as diagonal.
    FTangenz = std::tan(double(D) * DegToRad);
    FLineType = D == 0 ? ltHorizontal : (D == 90 ? ltVertikal : ltDiagonal);
}

// Layout units are tenths of a millimetre, so a position of 1485 is shown as 148.5 mm.
QString TFuehrungslinie::Name() const
{
    if (FDrehung == 0)
        return Format(QStringLiteral("horizontal bei %.2f mm"), {FDrehPosY / 10});
    if (FDrehung == 90)
        return Format(QStringLiteral("vertikal bei %.2f mm"), {FDrehPosX / 10});
    return Format(QStringLiteral("gedreht um %.2f° bei %.2f/%.2f mm"), {FDrehung, FDrehPosX / 10, FDrehPosY / 10});
}

void TFuehrungslinie::ShowHint() const
{
    SetStatusHint(GetBezeichnung()
                  + QStringLiteral(" ~Umschalt+Ziehen~ rotiert, ~Strg+Ziehen~ Drehpunk entlang Linie verschieben, "
                                   "~Entf~ löscht."));
}

// --- Segment and regions

void TFuehrungslinie::UpdatePosition(const TGPRectF& OutRect)
{
    // The hit regions were built from the old segment and are rebuilt on the next hit test. The
    // capture band is not touched here; it needs its own CreateRgnCatch after this.
    FRgnPunkt.reset();
    FRgnLinie.reset();
    const double w = OutRect.Width, h = OutRect.Height;
    const double px = FDrehPosX, py = FDrehPosY, t = FTangenz;
    // Sets the first end and the directions of the two band corners there; the second lambda does
    // the same for the other end. Taken in the order 0 to 3, the four corners run around the band
    // without crossing.
    auto start = [&](double x, double y, QPoint d0, QPoint d1) {
        FStartX = float(x);
        FStartY = float(y);
        FDelta[0] = d0;
        FDelta[1] = d1;
    };
    auto ende = [&](double x, double y, QPoint d2, QPoint d3) {
        FEndeX = float(x);
        FEndeY = float(y);
        FDelta[2] = d2;
        FDelta[3] = d3;
    };
    if (FDrehung == 0) {
        start(0, py, {0, 1}, {0, -1});
        ende(w, py, {0, -1}, {0, 1});
    } else if (FDrehung == 90) {
        start(px, 0, {-1, 0}, {1, 0});
        ende(px, h, {1, 0}, {-1, 0});
    } else if (FDrehung <= 45) {
        // Flat lines run from the left edge to the right one; where they leave the page earlier,
        // the end moves to the top or bottom edge. With 45 degrees through 1000/400 on a page 2100
        // wide, y0 is -600, so the line starts on the top edge at x = 600 and ends at 2100/1500.
        // The division by t is reached only when the line leaves through top or bottom, so t is
        // not 0 there.
        if (const double y0 = py - px * t; y0 >= 0 && y0 <= h)
            start(0, y0, {0, 2}, {0, -2});
        else if (y0 > h)
            start(px + (h - py) / t, h, {2, 0}, {-2, 0});
        else
            start(px - py / t, 0, {-2, 0}, {2, 0});
        if (const double yw = py + (w - px) * t; yw >= 0 && yw <= h)
            ende(w, yw, {0, -2}, {0, 2});
        else if (yw > h)
            ende(px + (h - py) / t, h, {2, 0}, {-2, 0});
        else
            ende(px - py / t, 0, {-2, 0}, {2, 0});
    } else {
        // Steep lines run from the top edge to the bottom one, with the side edges as the
        // fallback. With 135 degrees through 1000/400 on a height of 2970, the start is 1400/0; xh
        // would be -1570, so the end lies on the left edge at y = 1400.
        if (const double x0 = px - py / t; x0 >= 0 && x0 <= w)
            start(x0, 0, {-2, 0}, {2, 0});
        else if (x0 > w)
            start(w, py + (w - px) * t, {0, -2}, {0, 2});
        else
            start(0, py - px * t, {0, 2}, {0, -2});
        if (const double xh = px + (h - py) / t; xh >= 0 && xh <= w)
            ende(xh, h, {2, 0}, {-2, 0});
        else if (xh > w)
            ende(w, py + (w - px) * t, {0, -2}, {0, 2});
        else
            ende(0, py - px * t, {0, 2}, {0, -2});
    }
}

void TFuehrungslinie::createRgnLinie()
{
    const int zoom = FOwner ? FOwner->AktZoom() : 0;
    if (zoom <= 0)
        return;
    // Dividing by the zoom keeps the band equally wide on screen: 5 units to either side of a
    // horizontal line at 100 %, 2.5 at 200 %. The offsets of slanted lines are twice as long
    // because they run along the page edge, not across the line.
    const float d = 500.0f / float(zoom);
    std::vector<QPoint> corners;
    for (int k = 0; k < 4; ++k) {
        const float x = k < 2 ? FStartX : FEndeX, y = k < 2 ? FStartY : FEndeY;
        corners.emplace_back(RoundClamped(x + d * float(FDelta[size_t(k)].x())),
                             RoundClamped(y + d * float(FDelta[size_t(k)].y())));
    }
    FRgnLinie.reset(TRegion::CreatePolygon(corners, RgnAlternate));
}

void TFuehrungslinie::createRgnPunkt()
{
    const int zoom = FOwner ? FOwner->AktZoom() : 0;
    if (zoom <= 0)
        return;
    // The radius shrinks as the zoom grows, 8 units at 100 % and 4 at 200 %, so the circle is as
    // easy to hit at any zoom.
    const float r = 800.0f / float(zoom);
    FRgnPunkt.reset(TRegion::CreateElliptic(RoundClamped(FDrehPosX - r), RoundClamped(FDrehPosY - r),
                                            RoundClamped(FDrehPosX + r), RoundClamped(FDrehPosY + r)));
}

// Needs the segment of the same OutRect from UpdatePosition. The slanted case finds the edge an
// end lies on by exact comparison, and with another rectangle the ends would match the wrong edge.
void TFuehrungslinie::CreateRgnCatch(const TGPRectF& OutRect, float Delta)
{
    FRgnCatch.reset();
    TGPGraphicsPath path(FillModeAlternate);
    if (FDrehung == 0) {
        path.AddRectangle(TGPRectF(FStartX, FStartY - Delta, FEndeX - FStartX, 2 * Delta));
    } else if (FDrehung == 90) {
        path.AddRectangle(TGPRectF(FStartX - Delta, FStartY, 2 * Delta, FEndeY - FStartY));
    } else {
        const float rad = float(double(FDrehung) * DegToRad);
        // The ends are shifted along their page edge, so the distance is stretched to keep Delta
        // measured across the line: by 1/s on the top and bottom edges, by 1/c on the sides. At 30
        // degrees a Delta of 20 becomes 40 along the top edge and about 23 along a side.
        const float s = std::fabs(std::sin(rad)), c = std::fabs(std::cos(rad));
        const float top = OutRect.Y, left = OutRect.X, bottom = OutRect.Y + OutRect.Height,
                    right = OutRect.X + OutRect.Width;
        auto shiftStart = [&](float e) {
            if (FStartY == top)
                return TGPPointF(FStartX + e / s, top);
            if (FStartX == left)
                return TGPPointF(left, FStartY - e / c);
            if (FStartY == bottom)
                return TGPPointF(FStartX - e / s, FStartY);
            return TGPPointF(right, FStartY + e / c);
        };
        auto shiftEnde = [&](float e) {
            if (FEndeY == bottom)
                return TGPPointF(FEndeX + e / s, FEndeY);
            if (FEndeX == right)
                return TGPPointF(FEndeX, FEndeY - e / c);
            if (FEndeY == top)
                return TGPPointF(FEndeX - e / s, top);
            return TGPPointF(left, FEndeY + e / c);
        };
        // Goes out along one side of the line and back along the other. The signs in the two
        // lambdas are chosen so that the same e lies on the same side at both ends; a changed sign
        // would make the outline cross itself.
        const TGPPointF points[] = {TGPPointF(FStartX, FStartY), shiftStart(Delta), shiftEnde(Delta),
                                    TGPPointF(FEndeX, FEndeY),   shiftEnde(-Delta), shiftStart(-Delta)};
        path.AddLines(points, 6);
        path.CloseFigure();
    }
    FRgnCatch = std::make_unique<TGPRegion>(&path);
}

// Without a band FeldEinfangen refuses, so the line captures nothing until CreateRgnCatch runs
// again.
void TFuehrungslinie::ClearRgnCatch()
{
    FRgnCatch.reset();
}

void TFuehrungslinie::ClearRegions()
{
    FRgnLinie.reset();
}

bool TFuehrungslinie::IsHitLinie(float X, float Y)
{
    if (!FSichtbar)
        return false;
    if (!FRgnLinie)
        createRgnLinie();
    return FRgnLinie && FRgnLinie->PointIsInside(RoundClamped(X), RoundClamped(Y));
}

bool TFuehrungslinie::IsHitPunkt(float X, float Y)
{
    if (!FRgnPunkt)
        createRgnPunkt();
    return FRgnPunkt && FRgnPunkt->PointIsInside(RoundClamped(X), RoundClamped(Y));
}

bool TFuehrungslinie::Touched(float X, float Y, TShiftState Shift)
{
    // The pivot comes first because it lies on the line. Over it the cursor is the move cursor
    // even with Shift held, and as the list starts a rotation only on the rotate cursor, a drag at
    // the pivot never rotates.
    if (IsHitPunkt(X, Y)) {
        ScreenCursor = CR_LineMove;
        return true;
    }
    if (IsHitLinie(X, Y)) {
        if (Shift.testFlag(ssShift))
            ScreenCursor = CR_LineRotate;
        else
            ScreenCursor = IstHorizontal() ? CR_LineVMove : (IstVertikal() ? CR_LineHMove : CR_LineMove);
        return true;
    }
    ScreenCursor = crDefault;
    return false;
}

// Segment and regions stay behind; the caller has to run UpdatePosition afterwards.
void TFuehrungslinie::MoveLine(float DeltaX, float DeltaY)
{
    if (DeltaX != 0)
        FDrehPosX += DeltaX;
    if (DeltaY != 0)
        FDrehPosY += DeltaY;
}

// --- Capture

void TFuehrungslinie::MoveOnLine(const TFeldBasis* Feld, float& TouchX, float& TouchY, float& dx, float& dy) const
{
    // Flat lines keep dx and derive dy, steep ones the other way round, so the division never
    // meets a tangent near 0. On a 45-degree line through 0/0 with the held point at 100/100, a
    // step of 10/3 becomes 10/10.
    if (FDrehung >= -45 && FDrehung <= 45)
        dy = float(FDrehPosY + (TouchX + dx - FDrehPosX) * FTangenz - TouchY);
    else
        dx = float(FDrehPosX + (TouchY + dy - FDrehPosY) / FTangenz - TouchX);
    // The held point moves along, as the next step of the drag starts from it.
    TouchX += dx;
    TouchY += dy;
}

bool TFuehrungslinie::FeldEinfangen(TFeldBasis* Feld, bool CheckSnapPos, float& dx, float& dy, TTouchPos& TouchPos)
{
    if (!FSichtbar || !FEinfangen || !FRgnCatch || !Feld)
        return false;
    if (CheckSnapPos) {
        // Tests where the step would take the point that follows the mouse, not where the field
        // stands now.
        const bool inBand = FRgnCatch->IsVisible(Feld->MovePosX() + dx, Feld->MovePosY() + dy);
        if (inBand)
            UpdateMovingPos(Feld, Feld->GetSnapPosX(), Feld->GetSnapPosY(), dx, dy);
        TouchPos = Feld->SnapPos();
        return inBand;
    }
    TouchPos = Feld->LineIsTouched(*FRgnCatch, FLineType);
    if (TouchPos == tpNone)
        return false;
    const TGPRectF& b = Feld->RotBounds();
    // The touch positions count row by row from 1, three to a row: 8 gives column 1 and row 2, the
    // middle of the bottom edge of the rotated bounds.
    const int column = (int(TouchPos) - 1) % 3, row = (int(TouchPos) - 1) / 3;
    UpdateMovingPos(Feld, b.X + b.Width * float(column) / 2, b.Y + b.Height * float(row) / 2, dx, dy);
    return true;
}

void TFuehrungslinie::UpdateMovingPos(TFeldBasis* Feld, float AktX, float AktY, float& dx, float& dy)
{
    if (AktBereich)
        AktBereich->UpdateMousePos(AktX, AktY);
    // MovePos first takes the uncorrected step, so it goes on following the mouse while the line
    // holds the field; that is how the field comes free once the mouse has left the band. Then dy
    // becomes the distance to the line: with the line at 1000 and the point at 990, a dy of 4
    // turns into 10. dx is left for a vertical line or the grid.
    if (FLineType == ltHorizontal) {
        Feld->SetMovePosY(Feld->MovePosY() + dy);
        dy = FDrehPosY - AktY;
    } else if (FLineType == ltVertikal) {
        Feld->SetMovePosX(Feld->MovePosX() + dx);
        dx = FDrehPosX - AktX;
    } else {
        Feld->SetMovePosX(Feld->MovePosX() + dx);
        Feld->SetMovePosY(Feld->MovePosY() + dy);
        if (std::fabs(dx) > std::fabs(dy))
            dx = float(FStartX + (AktY - FStartY) / FTangenz - AktX);
        else if (std::fabs(dx) < std::fabs(dy))
            dy = float(FStartY + (AktX - FStartX) * FTangenz - AktY);
        // Hands the held point to the list, whose further steps of this drag go through
        // MoveOnLine.
        if (FOwner)
            FOwner->SetTouchPoint(AktX + dx, AktY + dy);
    }
}

// --- Drawing

void TFuehrungslinie::DrawLine(TMyGraphics& Graphics, bool Aktiv)
{
    if (!FSichtbar || !FOwner)
        return;
    // The white pen is wider than the coloured one, which leaves a light edge on both sides and
    // keeps the line visible on dark content.
    Graphics.DrawLine(&FOwner->WhitePen(), FStartX, FStartY, FEndeX, FEndeY);
    if (Aktiv) {
        // Drawn between the two strokes, so that the coloured line runs across the pivot image.
        // Without a positive zoom there is no image.
        if (TGPBitmap* punkt = FOwner->DrehPunkt()) {
            const float size = float(punkt->GetWidth()) * PixelInLayoutUnits;
            Graphics.DrawImage(punkt, TGPRectF(FDrehPosX - size / 2, FDrehPosY - size / 2, size, size));
        }
    }
    Graphics.DrawLine(Aktiv ? &FOwner->ALinePen() : &FOwner->LinePen(), FStartX, FStartY, FEndeX, FEndeY);
}

void TFuehrungslinie::DrawTouchedLine(TMyGraphics& Graphics) const
{
    if (!FSichtbar || !FOwner)
        return;
    Graphics.DrawLine(&FOwner->WhitePen(), FStartX, FStartY, FEndeX, FEndeY);
    Graphics.DrawLine(&FOwner->TLinePen(), FStartX, FStartY, FEndeX, FEndeY);
}
