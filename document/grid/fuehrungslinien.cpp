// The guide lines of a page: settings, record, line management, drawing, mouse dragging and capture of moved fields.
#include "document/grid/fuehrungslinien.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/fieldmath.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutbereich.h"
#include "document/painter/painter.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/basics.h"
#include "foundation/filer.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"

#include <cmath>
#include <numbers>

namespace {

// Keeps the guide lines of a page in a list ordered by ID, together with the pens, zoom and output
// rectangle they share, and handles dragging a line and capturing moved fields. In a mouse drag,
// IsHitLinie picks the active line and notes the grab point, Touched starts the drag and carries
// out its steps, and EndMoving closes it. For a moved field, StartObjMoving builds the capture
// bands, FeldEinfangen corrects the steps and EndObjMoving drops the bands. The active and touched
// lines are plain pointers into the list, so they must be cleared before their line is deleted.
const QString KeineObjekte = QStringLiteral("Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen.");

// Colours are stored as 64-bit integers, since an opaque colour such as 0xFF0000FF is 4278190335
// and exceeds a signed 32-bit number. The cut to 32 bits gives the same colour if the stored
// number is negative.
TARGB readColour(TReader& Reader)
{
    return TARGB(uint32_t(Reader.ReadInt64()));
}

} // namespace

// The comparison by ID gives the list the order that NewID and FindLine rely on.
TFuehrungslinien::TFuehrungslinien(TPreviewBasis* Preview)
    : FLinien([](const TFuehrungslinie* item, const TFuehrungslinie* key) { return item->ID() - key->ID(); }, nullptr,
              true, false),
      FWhitePen(0xFFFFFFFF, 5), FLinePen(FFarbe, 3), FALinePen(FAktFarbe, 3), FTLinePen(FBerFarbe, 3), FPreview(Preview)
{
    UpdateZoom(100);
}

// A copy has no preview, so its changes repaint nothing. The pens are copied with their widths;
// lines and settings follow through Assign.
TFuehrungslinien::TFuehrungslinien(const TFuehrungslinien* Source)
    : FLinien([](const TFuehrungslinie* item, const TFuehrungslinie* key) { return item->ID() - key->ID(); }, nullptr,
              true, false),
      FWhitePen(Source->FWhitePen), FLinePen(Source->FLinePen), FALinePen(Source->FALinePen),
      FTLinePen(Source->FTLinePen), FPreview(nullptr), FOutRect(Source->FOutRect)
{
    Assign(*Source);
}

TFuehrungslinien::~TFuehrungslinien()
{
    FAktLinie = nullptr;
    FLinien.Clear();
}

// --- Record

void TFuehrungslinien::Read(TReader& Reader)
{
    // The settings are read in full before the first one is applied, so a read that ends among
    // them changes nothing. Lines already in the list stay, and the ones read are added to them.
    const bool sichtbar = Reader.ReadBoolean();
    const TARGB farbe = readColour(Reader);
    const TARGB aktFarbe = readColour(Reader);
    // Records before version 32 do not hold this colour; reading it there would shift all that
    // follows. The present colour is kept instead.
    const TARGB berFarbe = FileVersion >= 32 ? readColour(Reader) : FBerFarbe;
    const float fangDelta = ReadFiniteSingle(Reader);
    const bool einfangen = Reader.ReadBoolean();
    const bool objRastPunkt = Reader.ReadBoolean();
    FSichtbar = sichtbar;
    SetFarbe(farbe);
    SetAktFarbe(aktFarbe);
    SetBerFarbe(berFarbe);
    FFangDelta = fangDelta;
    FEinfangen = einfangen;
    FObjRastPunkt = objRastPunkt;
    // Every line record begins with True, and a single False closes the list.
    while (Reader.ReadBoolean()) {
        // The line takes its ID from this list and is added before the next one is read, so the
        // IDs go up in file order. Its segment is not in the record and is computed from the
        // present output rectangle.
        auto linie = std::make_unique<TFuehrungslinie>(this, Reader);
        linie->UpdatePosition(FOutRect);
        AddLinie(std::move(linie), false);
    }
}

// The order must match Read. The lines write their own leading True, so only the closing False is
// added here.
void TFuehrungslinien::Write(TWriter& Writer) const
{
    Writer.WriteBoolean(FSichtbar);
    Writer.WriteInteger(int64_t(FFarbe));
    Writer.WriteInteger(int64_t(FAktFarbe));
    Writer.WriteInteger(int64_t(FBerFarbe));
    WriteFiniteSingle(Writer, FFangDelta);
    Writer.WriteBoolean(FEinfangen);
    Writer.WriteBoolean(FObjRastPunkt);
    for (int i = 0; i < FLinien.Count(); ++i)
        FLinien.Items(i)->Write(Writer);
    Writer.WriteBoolean(false);
}

void TFuehrungslinien::Assign(const TFuehrungslinien& Source)
{
    // The line objects are replaced, so the active line is remembered by its ID; 0 stands for
    // none, as IDs start at 1. It is active again afterwards only if Source has a line with that
    // ID.
    const int aktID = FAktLinie ? FAktLinie->ID() : 0;
    FAktLinie = nullptr;
    // These pointers must go before Clear, which would leave them pointing at deleted lines.
    FTouchedDLine = FTouchedHLine = FTouchedVLine = nullptr;
    FLinien.Clear();
    // The copies keep their IDs, which the search for the active line needs. Source must be
    // another list, as the own lines are already gone here.
    for (int i = 0; i < Source.FLinien.Count(); ++i)
        AddLinie(std::make_unique<TFuehrungslinie>(Source.FLinien.Items(i)), false);
    if (aktID != 0)
        FAktLinie = FindLine(aktID);
    FSichtbar = Source.FSichtbar;
    SetFarbe(Source.FFarbe);
    SetAktFarbe(Source.FAktFarbe);
    SetBerFarbe(Source.FBerFarbe);
    FFangDelta = Source.FFangDelta;
    FEinfangen = Source.FEinfangen;
    FObjRastPunkt = Source.FObjRastPunkt;
}

// Leaves an empty, hidden list with the standard colours and a capture distance of 20 units, that
// is 2 mm. Output rectangle and FObjRastPunkt keep their values.
void TFuehrungslinien::Clear()
{
    FAktLinie = nullptr;
    FTouchedDLine = FTouchedHLine = FTouchedVLine = nullptr;
    FLinien.Clear();
    SetFarbe(0xFF0000FF);
    SetAktFarbe(0xFFFF0000);
    SetBerFarbe(0xFFFFA500);
    FFangDelta = 20;
    FEinfangen = true;
    FSichtbar = false;
    UpdateZoom(100);
}

// --- Settings

void TFuehrungslinien::SetSichtbar(bool Value)
{
    // True only when the lines are being hidden while one is active. The cursor may still be one
    // of the line cursors then, and no hit test would put it back at once.
    if (Value != FSichtbar && FSichtbar && FAktLinie)
        ScreenCursor = crDefault;
    FSichtbar = Value;
}

// The pen holds its own copy of the colour, so both must be set together; the same goes for the
// other two colours.
void TFuehrungslinien::SetFarbe(TARGB Value)
{
    FFarbe = Value;
    FLinePen.SetColor(Value);
}

void TFuehrungslinien::SetAktFarbe(TARGB Value)
{
    FAktFarbe = Value;
    FALinePen.SetColor(Value);
}

void TFuehrungslinien::SetBerFarbe(TARGB Value)
{
    FBerFarbe = Value;
    FTLinePen.SetColor(Value);
}

// --- Lines

int TFuehrungslinien::NewID() const
{
    // The list is in ID order: its last line has the highest.
    return FLinien.Count() > 0 ? FLinien.Items(FLinien.Count() - 1)->ID() + 1 : 1;
}

TFuehrungslinie* TFuehrungslinien::AddLinie(std::unique_ptr<TFuehrungslinie> Linie, bool NewID)
{
    if (!Linie)
        return nullptr;
    // The list's lines draw with its pens and hit at its zoom, wherever the line was copied from.
    Linie->SetOwner(this);
    // The parameter hides the method of the same name, hence this->. With false the line keeps its
    // ID, which must not occur in the list yet, or FindLine could return the wrong line.
    if (NewID)
        Linie->SetID(this->NewID());
    // From here on the list owns the line; the pointer returned is valid until the line is
    // deleted.
    TFuehrungslinie* linie = Linie.release();
    FLinien.Add(linie);
    return linie;
}

// Records no undo step and does not repaint, unlike CreateNewLine. The segment is recomputed
// because the line may come from a page of another size.
void TFuehrungslinien::AddActiveLine(std::unique_ptr<TFuehrungslinie> Linie, bool NewID)
{
    if (!Linie)
        return;
    FAktLinie = AddLinie(std::move(Linie), NewID);
    FAktLinie->UpdatePosition(FOutRect);
    FAktLinie->ShowHint();
}

// An unknown ID leaves no line active, returns null and shows the hint for an empty selection.
TFuehrungslinie* TFuehrungslinien::ActivateLine(int ID)
{
    FAktLinie = FindLine(ID);
    if (FAktLinie)
        FAktLinie->ShowHint();
    else
        SetStatusHint(KeineObjekte);
    return FAktLinie;
}

void TFuehrungslinien::ClearAktLinie()
{
    FAktLinie = nullptr;
    invalidate();
}

void TFuehrungslinien::CreateNewLine(int SeitenID, float X, float Y, float Drehung)
{
    toPage(X, Y);
    // Undo makes the line that was active before active again.
    const int oldAktID = FAktLinie ? FAktLinie->ID() : 0;
    auto neu = std::make_unique<TFuehrungslinie>(this, X, Y, Drehung);
    // No new ID is asked for, as the constructor already took the next one from this list.
    FAktLinie = AddLinie(std::move(neu), false);
    FAktLinie->UpdatePosition(FOutRect);
    FAktLinie->ShowHint();
    // Recorded once the line has its ID and segment. An oldAktID of 0 means that no line was
    // active before.
    if (UndoRedo)
        UndoRedo->AddUndoGuidelineNew(SeitenID, oldAktID, *FAktLinie, true);
    invalidate();
    LayoutModified = true;
}

bool TFuehrungslinien::DeleteAktLinie(int SeitenID)
{
    if (!FAktLinie)
        return false;
    // Must come before DelLinie, while the line still exists to be recorded.
    if (UndoRedo)
        UndoRedo->AddUndoGuidelineDeleted(SeitenID, FAktLinie->ID(), *FAktLinie, true);
    TFuehrungslinie* linie = FAktLinie;
    FAktLinie = nullptr;
    DelLinie(linie);
    invalidate();
    SetStatusHint(KeineObjekte);
    LayoutModified = true;
    return true;
}

// Clears whichever of the four pointers refers to the line before deleting it. A line from another
// list is not found and is left alone.
void TFuehrungslinien::DelLinie(TFuehrungslinie* Linie)
{
    const int index = FLinien.IndexOf(Linie);
    if (index < 0)
        return;
    if (FAktLinie == Linie)
        FAktLinie = nullptr;
    if (FTouchedDLine == Linie)
        FTouchedDLine = nullptr;
    if (FTouchedHLine == Linie)
        FTouchedHLine = nullptr;
    if (FTouchedVLine == Linie)
        FTouchedVLine = nullptr;
    FLinien.Delete(index);
}

void TFuehrungslinien::DelLinie(int ID)
{
    DelLinie(FindLine(ID));
}

TFuehrungslinie* TFuehrungslinien::FindLine(int ID) const
{
    // Halving the list, which is in ID order.
    int low = 0, high = FLinien.Count();
    // Looks for the first line whose ID is not below the one sought. For 5 in 1, 3, 5, 8 the range
    // shrinks from 0..4 to 0..2 and then to 2..2, which is the match; for 4 it ends at the same
    // place, where 5 differs and null is returned.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (FLinien.Items(middle)->ID() < ID)
            low = middle + 1;
        else
            high = middle;
    }
    // low equals Count when all IDs are smaller or the list is empty, so the bound is tested
    // before the access.
    return low < FLinien.Count() && FLinien.Items(low)->ID() == ID ? FLinien.Items(low) : nullptr;
}

// The entries point to the list's own lines and must be filled again after lines were added or
// deleted.
void TFuehrungslinien::FillStrings(TStringObjects<TFuehrungslinie>& Strings) const
{
    Strings.clear();
    for (int i = 0; i < FLinien.Count(); ++i)
        Strings.append({FLinien.Items(i)->Name(), FLinien.Items(i)});
}

// --- Drawing

void TFuehrungslinien::DrawLines(TMyGraphics& Graphics, int Zoom, const TLayoutBereich* Bereich, bool DoOffset)
{
    if (!FSichtbar)
        return;
    // Without an area the lines are drawn unclipped and the graphics state is left alone.
    if (!Bereich) {
        for (int i = 0; i < FLinien.Count(); ++i)
            FLinien.Items(i)->DrawLine(Graphics, FLinien.Items(i) == FAktLinie);
        return;
    }
    const TGraphicsState state = Graphics.Save();
    if (DoOffset)
        Graphics.TranslateTransform(-Bereich->OffsetX(), -Bereich->OffsetY());
    const float bl = float(Bereich->BeschnittL()), bo = float(Bereich->BeschnittO());
    // Set after the translation, so the clip is in the same coordinates as the lines. The left and
    // top margins move the origin and must therefore also be added to the size: offset 100, width
    // 500 and margins of 30 give 70 to 630.
    Graphics.SetClip(TGPRectF(Bereich->OffsetX() - bl, Bereich->OffsetY() - bo,
                              Bereich->Breite() + bl + float(Bereich->BeschnittR()),
                              Bereich->Hoehe() + bo + float(Bereich->BeschnittU())));
    for (int i = 0; i < FLinien.Count(); ++i)
        FLinien.Items(i)->DrawLine(Graphics, FLinien.Items(i) == FAktLinie);
    // Takes back both translation and clip for whatever the caller draws next.
    Graphics.Restore(state);
}

void TFuehrungslinien::DrawTouched(TMyGraphics& Graphics) const
{
    for (const TFuehrungslinie* linie : {FTouchedHLine, FTouchedVLine, FTouchedDLine})
        if (linie)
            linie->DrawTouchedLine(Graphics);
}

TGPBitmap* TFuehrungslinien::DrehPunkt()
{
    // Built on first use and kept until UpdateZoom drops it. The image has 21 pixels at 100 %, 42
    // at 50 % and 11 at 200 %; DrawLine turns pixels into layout units, so the pivot looks about
    // equally large on screen.
    if (!FDrehPunkt && FAktZoom > 0) {
        const int w = int(std::ceil(21.0 * 100.0 / FAktZoom));
        FDrehPunkt = std::make_unique<TGPBitmap>(w, w, PixelFormat32bppARGB);
        TMyGraphics g(FDrehPunkt.get());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // Transparent white, so that the smoothed rim of the disc does not blend towards black.
        g.Clear(0x00FFFFFF);
        TGPSolidBrush* brush = SharedSolidBrush();
        brush->SetColor(0xFFFFFFFF);
        g.FillEllipse(brush, 0.0f, 0.0f, float(w), float(w));
        brush->SetColor(FAktFarbe);
        // One pixel smaller all round than the white disc, which leaves a white ring.
        g.FillEllipse(brush, 1.0f, 1.0f, float(w - 2), float(w - 2));
    }
    return FDrehPunkt.get();
}

// --- Mouse

void TFuehrungslinien::invalidate() const
{
    if (FPreview)
        FPreview->InvalidateAll();
}

// Converts in place; with no current area the point stays as it is.
void TFuehrungslinien::toPage(float& X, float& Y) const
{
    if (AktBereich)
        AktBereich->UpdateMousePos(X, Y);
}

bool TFuehrungslinien::IsHitLinie(float X, float Y)
{
    if (!FSichtbar)
        return false;
    toPage(X, Y);
    // The first hit in ID order wins where lines cross, and that line becomes the active one.
    for (int i = 0; i < FLinien.Count(); ++i) {
        TFuehrungslinie* linie = FLinien.Items(i);
        if (!linie->IsHitLinie(X, Y))
            continue;
        linie->ShowHint();
        if (linie != FAktLinie) {
            FAktLinie = linie;
            invalidate();
        }
        FLastPosX = X;
        FLastPosY = Y;
        // The distance from pivot to grab point keeps the line from jumping to the mouse: with the
        // pivot at 1000 and a click at 1040 it is 40, and a mouse at 1100 puts the pivot at 1060.
        // Slanted lines use the last position instead.
        FDeltaX = X - linie->DrehPosX();
        FDeltaY = Y - linie->DrehPosY();
        return true;
    }
    // A click beside all lines also takes the active state away.
    if (FAktLinie) {
        invalidate();
        FAktLinie = nullptr;
    }
    return false;
}

// Has to follow a change of pivot or angle in a drag, since the setters leave the segment as it
// was. Needs an active line.
void TFuehrungslinien::lineChanged()
{
    FAktLinie->UpdatePosition(FOutRect);
    SetStatusHint(u'~' + FAktion + QStringLiteral("~: ") + FAktLinie->GetBezeichnung());
    invalidate();
    FIsTouched = true;
}

bool TFuehrungslinien::Touched(int SeitenID, float X, float Y, TShiftState Shift)
{
    if (!FSichtbar || !FAktLinie) {
        ScreenCursor = crDefault;
        FIsTouched = false;
        return false;
    }
    toPage(X, Y);
    TFuehrungslinie* linie = FAktLinie;
    // Moves the pivot along the line, so the line itself stays where it is. Flat lines follow the
    // mouse in X, steep ones in Y.
    auto slidePivot = [&] {
        if (linie->IstHorizontal()) {
            linie->SetDrehPosX(X);
        } else if (linie->IstVertikal()) {
            linie->SetDrehPosY(Y);
        } else if (linie->Drehung() >= -45 && linie->Drehung() <= 45) {
            // Y before X, because the formula needs the old X. On a 45-degree line with the pivot
            // at 100/100 and X = 150, Y becomes 150; with X set first the difference would be 0
            // and the line would shift.
            linie->SetDrehPosY(float(linie->DrehPosY() + (X - linie->DrehPosX()) * linie->Tangenz()));
            linie->SetDrehPosX(X);
        } else {
            linie->SetDrehPosX(float(linie->DrehPosX() + (Y - linie->DrehPosY()) / linie->Tangenz()));
            linie->SetDrehPosY(Y);
        }
    };
    // A running drag is handled before any hit test, so it goes on when the mouse gets away from
    // the line. The angle is that from the pivot to the mouse, and SetDrehung brings it into its
    // range.
    if (FRotating) {
        const float angle = PointAngle(QPointF(linie->DrehPosX(), linie->DrehPosY()), QPointF(X, Y));
        linie->SetDrehung(float(double(angle) * 180.0 / std::numbers::pi));
        lineChanged();
        return true;
    }
    if (FPointMoving) {
        slidePivot();
        lineChanged();
        return true;
    }
    if (FLineMoving) {
        if (ScreenCursor == CR_MOVE) {
            linie->SetDrehPos(TGPPointF(X - FDeltaX, Y - FDeltaY));
        } else if (linie->IstHorizontal()) {
            linie->SetDrehPosY(Y - FDeltaY);
        } else if (linie->IstVertikal()) {
            linie->SetDrehPosX(X - FDeltaX);
        } else {
            // Slanted lines add the step since the last call, so the last position has to be
            // renewed each time.
            linie->MoveLine(X - FLastPosX, Y - FLastPosY);
            FLastPosX = X;
            FLastPosY = Y;
        }
        lineChanged();
        return true;
    }

    // No drag is running here: the line tests the point and sets the cursor, which then decides
    // what a press of the left button starts.
    const bool result = linie->Touched(X, Y, Shift);
    if (result && Shift.testFlag(ssLeft)) {
        if (ScreenCursor == CR_LineRotate) {
            FRotating = true;
            FAktion = QStringLiteral("Rotieren");
        } else if (Shift.testFlag(ssCtrl)) {
            FPointMoving = true;
            FAktion = QStringLiteral("Drehpunkt verschieben");
        } else {
            FLineMoving = true;
            FAktion = linie->IstHorizontal() ? QStringLiteral("Vertikal verschieben")
                      : linie->IstVertikal() ? QStringLiteral("Horizontal verschieben")
                                             : QStringLiteral("Linie verschieben");
        }
        // Must come before the first change, so that undo gets the line as it was. Later steps
        // return further up, which makes it one undo step per drag.
        if (UndoRedo)
            UndoRedo->AddUndoGuidelineChanged(FAktion, SeitenID, *linie, true);
        if (FPointMoving) {
            // The pivot jumps to the mouse at once; moving and rotating begin with the next step.
            slidePivot();
            lineChanged();
        }
        if (Painter)
            Painter->StartLineMoving(true);
    }
    FIsTouched = result;
    return result;
}

bool TFuehrungslinien::EndMoving()
{
    if (!FAktLinie || !LineMoving())
        return false;
    FLineMoving = FPointMoving = FRotating = false;
    if (Painter)
        Painter->EndLineMoving();
    // Replaces the text of the action, which lineChanged left in the status line, with the line's
    // usual hint.
    FAktLinie->ShowHint();
    return true;
}

// Changes the cursor at once, without waiting for a mouse move. The result says that a visible
// active line exists, not that the cursor changed.
bool TFuehrungslinien::ShiftKeyDown()
{
    const bool result = FSichtbar && FAktLinie;
    if (result && FIsTouched && ScreenCursor != CR_MOVE)
        ScreenCursor = CR_LineRotate;
    return result;
}

bool TFuehrungslinien::ShiftKeyUp()
{
    const bool result = FSichtbar && FAktLinie;
    // Chooses the cursor by the same rule as the line's own Touched.
    if (result && FIsTouched && ScreenCursor != CR_MOVE)
        ScreenCursor =
            FAktLinie->IstHorizontal() ? CR_LineVMove : (FAktLinie->IstVertikal() ? CR_LineHMove : CR_LineMove);
    return result;
}

// --- Capture of a moved field

void TFuehrungslinien::StartObjMoving()
{
    // Built afresh for each drag, as lines, segments or capture distance may have changed since
    // the last one.
    if (FSichtbar && FEinfangen)
        for (int i = 0; i < FLinien.Count(); ++i)
            FLinien.Items(i)->CreateRgnCatch(FOutRect, FFangDelta);
    FTouchPos = tpNone;
    // The horizontal and vertical lines are forgotten on every step anyway; a diagonal one holds
    // across steps and would carry over into the next drag.
    FTouchedDLine = nullptr;
}

void TFuehrungslinien::EndObjMoving()
{
    if (FSichtbar && FEinfangen)
        for (int i = 0; i < FLinien.Count(); ++i)
            FLinien.Items(i)->ClearRgnCatch();
}

// False means that the step is untouched and the caller has to snap it. True means that dx and dy
// are final, even when no line caught the field and only the grid was applied.
bool TFuehrungslinien::FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy, bool ShiftKey)
{
    FTouchedHLine = FTouchedVLine = nullptr;
    if (!FSichtbar || !FEinfangen || !HatLinien() || !Feld)
        return false;
    if (ShiftKey) {
        // Shift frees the field from a diagonal line and keeps others from catching it; horizontal
        // and vertical lines still do.
        FTouchedDLine = nullptr;
        FTouchPos = tpNone;
    } else {
        if (FTouchedDLine) {
            // Once caught, the field slides along the diagonal line until Shift is pressed or a
            // new drag starts, and no other line is tried.
            FTouchedDLine->MoveOnLine(Feld, FTouchPosX, FTouchPosY, dx, dy);
            return true;
        }
        for (int i = 0; i < FLinien.Count(); ++i) {
            TFuehrungslinie* linie = FLinien.Items(i);
            if (linie->LineType() == ltDiagonal && linie->FeldEinfangen(Feld, FObjRastPunkt, dx, dy, FTouchPos)) {
                FTouchedDLine = linie;
                return true;
            }
        }
    }
    TTouchPos tv = tpNone, th = tpNone;
    // At most one vertical and one horizontal line catch the field in a step. They can do so
    // together, as one corrects dx and the other dy.
    for (int i = 0; i < FLinien.Count() && !FTouchedVLine; ++i)
        if (TFuehrungslinie* linie = FLinien.Items(i);
            linie->LineType() == ltVertikal && linie->FeldEinfangen(Feld, FObjRastPunkt, dx, dy, tv))
            FTouchedVLine = linie;
    for (int i = 0; i < FLinien.Count() && !FTouchedHLine; ++i)
        if (TFuehrungslinie* linie = FLinien.Items(i);
            linie->LineType() == ltHorizontal && linie->FeldEinfangen(Feld, FObjRastPunkt, dx, dy, th))
            FTouchedHLine = linie;

    if (FTouchedVLine && FTouchedHLine) {
        const bool column = tv == tpTopLeft || tv == tpTopCenter || tv == tpTopRight;
        const bool row = th == tpTopLeft || th == tpMiddleLeft || th == tpBottomLeft;
        // The vertical line supplies the column as a position in the top row, the horizontal one
        // the row as a position in the left column. Top centre (2) and bottom left (7) give 8,
        // bottom centre.
        if (column && row)
            FTouchPos = TTouchPos(int(tv) + int(th) - 1);
    } else if (FTouchedVLine) {
        FTouchPos = tv;
    } else if (FTouchedHLine) {
        FTouchPos = th;
    } else {
        FTouchPos = tpNone;
    }

    if (!FTouchedVLine) {
        // Makes up for what the field lagged behind the mouse while a line held it: with MovePos
        // at 130, the snap point at 100 and a dx of 5, the step becomes 35. Only then may the grid
        // snap it.
        dx += Feld->MovePosX() - Feld->GetSnapPosX();
        if (AktGitter)
            AktGitter->FeldEinfangenHorz(Feld, dx);
    }
    if (!FTouchedHLine) {
        dy += Feld->MovePosY() - Feld->GetSnapPosY();
        if (AktGitter)
            AktGitter->FeldEinfangenVert(Feld, dy);
    }
    return true;
}

// --- Geometry and zoom

void TFuehrungslinien::UpdatePosition(const TGPRectF& OutRect)
{
    // Kept for lines added later and for the bands that StartObjMoving builds.
    FOutRect = OutRect;
    for (int i = 0; i < FLinien.Count(); ++i) {
        FLinien.Items(i)->UpdatePosition(FOutRect);
        // After the line's UpdatePosition, because the band is built from the new segment ends.
        FLinien.Items(i)->CreateRgnCatch(FOutRect, FFangDelta);
    }
}

void TFuehrungslinien::UpdateZoom(int Zoom)
{
    // Skips needless rebuilding and keeps zero and negative zooms out of the divisions here and in
    // the lines.
    if (Zoom == FAktZoom || Zoom <= 0)
        return;
    FAktZoom = Zoom;
    // Pen widths are in layout units, so they shrink as the zoom grows: at 200 % the white pen is
    // 2.5 wide and the coloured ones set here 1.5, which looks the same on screen.
    const float f = 100.0f / float(Zoom);
    FWhitePen.SetWidth(5 * f);
    FLinePen.SetWidth(3 * f);
    FALinePen.SetWidth(3 * f);
    // The line hit bands were sized for the old zoom and are rebuilt on the next hit test, as the
    // pivot image is on the next drawing.
    for (int i = 0; i < FLinien.Count(); ++i)
        FLinien.Items(i)->ClearRegions();
    FDrehPunkt.reset();
}
