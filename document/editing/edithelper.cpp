// The selection and editing helper of the layout window: selection, status texts, copy buffer and keyboard steps.
#include "document/editing/edithelper.h"

#include "document/docstate.h"
#include "document/editing/editservices.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/painter/painter.h"
#include "document/undo/undoredo.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"

#include <QStringList>

#include <algorithm>

// Keeps the list of selected fields and carries out the commands that work on it: copy, cut,
// paste, duplicate, clone, delete, key steps and the selection part of undo. The selection lives
// in FSelBuffer, while the current field is the program-wide AktFeld; the two are kept in step by
// hand, so code that changes one has to look after the other. Commands record their undo step
// through the helpers below, change the layer and the field list, and then bring the property
// panel and the status hint up to date. Panel, editing window, undo manager and painter are
// optional, and each is checked before use.
TFieldPropsBasis* FieldProps = nullptr;
TEditWindowBasis* EditWindow = nullptr;

namespace {

// Without an undo manager the command still runs, it just leaves no undo step.
void addUndoNew(const QString& Text, const QList<TFeldBasis*>& Fields)
{
    if (UndoRedo)
        UndoRedo->AddUndoNew(Text, Fields, true);
}

void addUndoDeleted(const QString& Text, const QList<TFeldBasis*>& Fields)
{
    // Callers record this before they take the fields away, while the pointers in Fields still
    // lead to complete fields.
    if (UndoRedo)
        UndoRedo->AddUndoDeleted(Text, Fields, true);
}

} // namespace

void ShowNoSelection()
{
    // A selected guide line keeps its own hint, which the text for an empty selection would
    // overwrite.
    if (AktFuehrungslinien && AktFuehrungslinien->AktLinie())
        return;
    SetStatusHint(QStringLiteral("Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen."));
}

TEditHelper::TEditHelper()
{
    // The timer repeats, but SizingTimer stops it at its first tick, so each start leads to one
    // update 250 ms later.
    FTimer.setInterval(250);
    FTimer.setSingleShot(false);
    // The lambda holds this; the connection ends with the timer, which is a member, so it cannot
    // outlive the helper.
    QObject::connect(&FTimer, &QTimer::timeout, [this] { SizingTimer(); });
}

TEditHelper::~TEditHelper() = default;

// --- Selection

void TEditHelper::FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld)
{
    // The size before the removal tells at the end whether a selected field was among those
    // leaving; if neither the selection nor the current field is touched, the hint stays.
    const qsizetype before = FSelBuffer.size();
    // With a field given, that one leaves; with nullptr, Leaves decides for each selected field
    // whether it goes with the list.
    if (Feld)
        FSelBuffer.removeAll(Feld);
    else
        FSelBuffer.removeIf([&](const TFeldBasis* Held) { return Leaves(List, nullptr, Held); });
    const bool current = Leaves(List, Feld, AktFeld);
    // Chosen after the selection has been thinned out, so that a leaving field cannot become
    // current again.
    if (current)
        AktFeld = GetAktFeld();
    if (Leaves(List, Feld, PrevHitFeld))
        PrevHitFeld = nullptr;
    // The hint "… ausgewählt" must not name a field that is gone.
    if (current || FSelBuffer.size() != before)
        UpdateStatus();
}

void TEditHelper::AddSelBuffer(TFeldBasis* Feld, bool DoClear)
{
    // A field on another page than the first selected one starts a new selection, even when the
    // caller wanted to add to the old one.
    if (DoClear || (!FSelBuffer.isEmpty() && FSelBuffer.first()->Seite() != Feld->Seite()))
        ClearSelBuffer();
    // A field that is already selected is not entered twice, but the panel and the hint below are
    // still refreshed. AktFeld is not set here: callers such as EditPaste do that afterwards.
    if (!IsInSelBuffer(Feld)) {
        FSelBuffer.append(Feld);
        Feld->SetSelected(true);
        Feld->Select(DoClear);
    }
    if (SelCount() == 1) {
        if (FieldProps)
            FieldProps->ShowProps(Feld);
        if (Feld->IstNeu()) {
            // A new field has no size yet, so the hint explains the drag; with a grid it goes
            // through the grid's own status display.
            const QString text = QStringLiteral("Neues Objekt ~") + Feld->GetTypName()
                                 + QStringLiteral("~: Ziehen legt die Größe fest.");
            if (AktGitter)
                AktGitter->ZeigeStatus(text);
            else
                SetStatusHint(text);
        } else {
            SetStatusHint(Feld->StatusText());
        }
    } else {
        if (FieldProps)
            FieldProps->ShowPropsClear(false, true);
        SetStatusHint(SelStatusText());
    }
}

void TEditHelper::DelSelBuffer(TFeldBasis* Feld)
{
    const int index = int(FSelBuffer.indexOf(Feld));
    if (index < 0)
        return;
    // Taken out before GetAktFeld is asked for a successor, so the field being deselected is no
    // longer a candidate.
    FSelBuffer.removeAt(index);
    if (AktFeld == Feld)
        AktFeld = GetAktFeld();
    Feld->SetSelected(false);
    Feld->Deselect();
    // The panel follows as it does when a field joins: the one field left shows, none clears it.
    if (FieldProps && SelCount() == 1)
        FieldProps->ShowProps(FSelBuffer.first());
    else if (FieldProps && SelCount() == 0)
        FieldProps->ShowPropsClear(true, false);
    UpdateStatus();
}

void TEditHelper::ClearSelBuffer()
{
    if (AktFeld && AktFeld->Selected()) {
        AktFeld->SetSelected(false);
        AktFeld = nullptr;
        if (EditWindow)
            EditWindow->SelectionCleared();
    }
    if (FieldProps)
        FieldProps->ShowPropsClear(true, false);
    ShowNoSelection();
}

bool TEditHelper::IsInSelBuffer(const TFeldBasis* Feld) const
{
    return std::find(FSelBuffer.cbegin(), FSelBuffer.cend(), Feld) != FSelBuffer.cend();
}

void TEditHelper::SaveSelection(TLayer& Layer) const
{
    // The layer receives the list of pointers, not copies of the fields; RestoreSelection reads it
    // back.
    Layer.SetSelFelder(FSelBuffer);
}

void TEditHelper::RestoreSelection(const TLayer& Layer)
{
    // Replaces just the list. AktFeld, the panel and the hint stay as they are; ShowSelection
    // refreshes the latter two.
    FSelBuffer = Layer.SelFelder();
}

void TEditHelper::UpdateSelBuffer(const QList<TFeldBasis*>& Items, const QList<bool>& Selected)
{
    // Passes on just the items whose wanted state differs from the present one, and stops at the
    // end of the shorter list.
    for (qsizetype i = 0; i < Items.size() && i < Selected.size(); ++i)
        if (Selected[i] != IsInSelBuffer(Items[i]))
            ChangeField(Items[i]);
}

THitArea TEditHelper::HitArea(int X, int Y) const
{
    // The first selected field that reports a hit decides, in the order of selection; the fields
    // after it are not asked.
    for (const TFeldBasis* feld : FSelBuffer) {
        const THitArea hit = feld->HitArea(X, Y);
        if (hit != haNoHit)
            return hit;
    }
    return haNoHit;
}

void TEditHelper::GetSelected(QStringList& Strings) const
{
    Strings.clear();
    // Counted by type number, so the lines come out in the order of the types and not of the
    // selection. Two fields of one type and one of another give two lines, ending in "2" and "1".
    int counts[FeldTypeCount] = {};
    for (const TFeldBasis* feld : FSelBuffer)
        ++counts[feld->FeldType()];
    for (int t = 0; t < FeldTypeCount; ++t)
        if (counts[t] > 0)
            Strings << QStringLiteral("%1: %2").arg(FeldTypName(TFeldType(t))).arg(counts[t]);
}

// --- Status texts

void TEditHelper::UpdateStatus() const
{
    // A single selected field needs AktFeld to be set for its own text; without it the hint for an
    // empty selection appears.
    if (AktFeld && SelCount() == 1)
        SetStatusHint(AktFeld->StatusText());
    else if (SelCount() < 2)
        ShowNoSelection();
    else
        SetStatusHint(SelStatusText());
}

void TEditHelper::ShowSelection() const
{
    if (FieldProps) {
        // With several fields the panel is cleared, and the second argument tells it that there is
        // still a selection.
        if (SelCount() == 1)
            FieldProps->ShowProps(FSelBuffer.first());
        else
            FieldProps->ShowPropsClear(true, SelCount() > 1);
    }
    UpdateStatus();
}

QString TEditHelper::SelStatusText() const
{
    // The layer the fields are on when they share one, as after a move to the other page of the sheet.
    // Only the first field's layer is searched: the others name theirs, so each selection step stays cheap.
    const TLayer* layer = FSelBuffer.isEmpty() ? nullptr : TLayer::Listing(FSelBuffer.first());
    // With fields on different layers, or a first field that no layer lists, the active layer is
    // named instead; without one the name stays empty.
    if (!layer || !std::all_of(FSelBuffer.cbegin(), FSelBuffer.cend(), [layer](const TFeldBasis* Feld) {
            return Feld->Layer() == layer;
        }))
        layer = GetAktLayer();
    return u'~' + QString::number(SelCount()) + QStringLiteral("~ Objekte auf Ebene ~")
           + (layer ? layer->Name() : QString()) + QStringLiteral("~ ausgewählt.");
}

QString TEditHelper::AnzahlObjekte() const
{
    const int n = SelCount();
    if (n == 0)
        return QStringLiteral("Keine Objekte");
    if (n == 1)
        return QStringLiteral("~Ein~ Objekt");
    return u'~' + QString::number(n) + QStringLiteral("~ Objekte");
}

QString TEditHelper::SelectedObjekte() const
{
    const int n = SelCount();
    if (n == 0)
        return QStringLiteral("Keine Objekte");
    // Names the type of the current field, not of the entry in the list, so AktFeld has to be up
    // to date.
    if (n == 1)
        return QStringLiteral("Objekt ~") + (AktFeld ? AktFeld->GetTypName() : QString()) + u'~';
    return u'~' + QString::number(n) + QStringLiteral("~ Objekte");
}

// --- Edit commands

void TEditHelper::ClearCopyBuffer()
{
    FCopyBuffer.clear();
}

void TEditHelper::EditCopy()
{
    // The old content goes even if nothing is copied afterwards.
    ClearCopyBuffer();
    if (!Felder)
        return;
    // The buffer holds copies of its own, so later changes to the originals, or their deletion, do
    // not reach it. A field that cannot be copied is left out.
    for (const TFeldBasis* feld : FSelBuffer)
        if (auto copy = Felder->CopyFeld(feld, -1, -1)) {
            copy->SetSelected(false);
            FCopyBuffer.push_back(std::move(copy));
        }
}

void TEditHelper::EditCut()
{
    ClearCopyBuffer();
    // Recorded first, while the fields still stand in their layers and in the field list.
    addUndoDeleted(QStringLiteral("ausschneiden"), FSelBuffer);
    // The loop runs over a copy because the selection is emptied before the fields are taken away;
    // nothing can then reach a removed field through the selection.
    const QList<TFeldBasis*> fields = FSelBuffer;
    FSelBuffer.clear();
    AktFeld = nullptr;
    // The rubber band selects across layers: each field leaves the layer that lists it.
    for (TFeldBasis* feld : fields) {
        feld->SetSelected(false);
        if (TLayer* layer = TLayer::Listing(feld))
            layer->DelFeld(feld);
        // The originals themselves move into the buffer: Remove hands over the ownership, which
        // the buffer then holds. That is the difference from EditCopy.
        if (Felder)
            if (auto owned = Felder->Remove(feld)) {
                // A group leaves the list with its members; the buffer keeps them through it.
                if (auto* gruppe = dynamic_cast<TFeldGruppe*>(owned.get()))
                    gruppe->TakeMembersFrom(*Felder);
                FCopyBuffer.push_back(std::move(owned));
            }
    }
    selectionGone();
    LayoutModified = true;
}

void TEditHelper::EditDelete()
{
    // Recorded while the fields still exist; Delete below ends their life.
    addUndoDeleted(QStringLiteral("löschen"), FSelBuffer);
    const QList<TFeldBasis*> fields = FSelBuffer;
    FSelBuffer.clear();
    AktFeld = nullptr;
    for (TFeldBasis* feld : fields) {
        // The layer has to let go of the field before the list destroys it, otherwise it would
        // keep a dangling pointer.
        if (TLayer* layer = TLayer::Listing(feld))
            layer->DelFeld(feld);
        if (Felder)
            Felder->Delete(feld);
    }
    selectionGone();
    LayoutModified = true;
}

void TEditHelper::selectionGone()
{
    if (FieldProps)
        FieldProps->ShowPropsClear(true, false);
    ShowNoSelection();
}

void TEditHelper::EditPaste(TLayoutBereich* Bereich)
{
    TLayer* layer = GetAktLayer();
    if (!Felder || !layer)
        return;
    QList<TFeldBasis*> pasted;
    for (const auto& buffered : FCopyBuffer) {
        // Pasted into the area it came from, the copy is shifted by 20 units each way so that it
        // does not hide the original; in another area, or with no area given, it keeps its
        // position.
        const float offset = Bereich && Bereich == buffered->Bereich() ? 20.0f : 0.0f;
        auto copy = Felder->CopyFeld(buffered.get(), offset, offset);
        if (!copy)
            continue;
        TFeldBasis* feld = copy.release();
        if (TLayoutBereich* area = PasteArea(Bereich, *feld))
            feld->SetBereich(area);
        layer->AddFeld(feld, nullptr);
        // The first pasted field replaces the old selection, the others join it.
        AddSelBuffer(feld, pasted.isEmpty());
        // Set after AddSelBuffer, because clearing the old selection there can reset AktFeld to
        // nil.
        if (pasted.isEmpty())
            AktFeld = feld;
        pasted.append(feld);
    }
    // One undo step for the whole paste, not one for each field.
    addUndoNew(QStringLiteral("einfügen"), pasted);
    LayoutModified = true;
}

TLayoutBereich* TEditHelper::PasteArea(TLayoutBereich* Bereich, const TFeldBasis& Feld)
{
    if (Bereich)
        return Bereich;
    // A field copied on another page and pasted over the whole of this one would otherwise sit in this page's
    // layer while belonging to the other page.
    const TLayoutBasisSeite* seite = AktLayers ? AktLayers->Parent() : nullptr;
    TLayoutBereich* own = Feld.Bereich();
    if (!seite || (own && own->Seite() == seite))
        return own;
    // On the shown page the area of the same type is taken, so a field from one page's front goes
    // to the front area here. If the page has none of that type, or the field has no area, it goes
    // to the page's area 0.
    TLayoutBereich* same = own ? seite->GetBereiche(own->BereichTyp()) : nullptr;
    return same ? same : seite->GetBereiche(0);
}

void TEditHelper::EditDuplicate()
{
    TLayer* layer = GetAktLayer();
    if (!Felder || !layer)
        return;
    QList<TFeldBasis*> copies;
    // The copies are collected first and selected afterwards, since AddSelBuffer changes the very
    // list this loop runs over.
    for (const TFeldBasis* feld : FSelBuffer)
        if (auto copy = Felder->CopyFeld(feld, 20, 20)) {
            layer->AddFeld(copy.get(), nullptr);
            copies.append(copy.release());
        }
    addUndoNew(QStringLiteral("duplizieren"), copies);
    // The first copy starts the new selection and becomes current below; the others join it.
    for (qsizetype i = 0; i < copies.size(); ++i)
        AddSelBuffer(copies[i], i == 0);
    if (!copies.isEmpty())
        AktFeld = copies.first();
}

bool TEditHelper::EditClone(int Kopien, float FeldAbstand, bool Horizontal, int& Kopiert)
{
    // Starts at the wanted number and drops to the smallest number that fitted for a selected
    // field. The result is true when at least one row was cut short.
    Kopiert = Kopien;
    bool notAll = false;
    QList<TFeldBasis*> copies;
    TLayer* layer = GetAktLayer();
    for (TFeldBasis* feld : FSelBuffer) {
        TLayoutBereich* bereich = feld->Bereich();
        if (!bereich || !Felder || !layer)
            continue;
        bereich->MoveBack();
        const TGPRectF rect = bereich->BereichRect();
        // One step is the field's extent plus the gap; p is where the next copy would start.
        const float step = (Horizontal ? feld->Width() : feld->Height()) + FeldAbstand;
        float p = (Horizontal ? feld->PosX() : feld->PosY()) + step;
        const TFeldBasis* previous = feld;
        for (int c = 1; c <= Kopien; ++c) {
            // The next copy and the gap behind it have to fit. In an area from 0 to 1000, a field
            // at 100 with width 200 and gap 50 has a step of 250: copies go to 350 and 600, the
            // third at 850 would reach 1100, so Kopiert becomes 2.
            const bool full = Horizontal ? p + step >= rect.X + rect.Width : p + step > rect.Y + rect.Height;
            if (full) {
                Kopiert = std::min(Kopiert, c - 1);
                notAll = true;
                break;
            }
            // Each copy is made from the one before, so a single step is enough as offset; copying
            // the original each time would stack the copies on one spot.
            auto copy = Felder->CopyFeld(previous, Horizontal ? step : 0, Horizontal ? 0 : step);
            if (!copy)
                continue;
            previous = copy.get();
            layer->AddFeld(copy.get(), nullptr);
            copies.append(copy.release());
            p += step;
        }
    }
    addUndoNew(QStringLiteral("klonen"), copies);
    return notAll;
}

void TEditHelper::DeleteNewField()
{
    // Gives up a field that was just being created: it leaves the active layer and the field list
    // without an undo step, and LayoutModified is not touched.
    FSelBuffer.clear();
    if (AktFeld) {
        if (TLayer* layer = GetAktLayer())
            layer->DelFeld(AktFeld);
        if (Felder)
            Felder->Delete(AktFeld);
    }
    AktFeld = nullptr;
    ShowNoSelection();
}

TFeldGruppe* TEditHelper::CreateGruppe()
{
    return TFeldGruppe::Create(FSelBuffer);
}

void TEditHelper::AddUndoPaste()
{
    addUndoNew(QStringLiteral("aus Zwischenablage einfügen"), FSelBuffer);
}

// --- Keyboard moving and sizing

void TEditHelper::keyStep(int DirX, int DirY, bool Sizing)
{
    // The current field is the reference for the step; without one the keys do nothing.
    if (!AktFeld)
        return;
    if (AktFuehrungslinien)
        AktFuehrungslinien->StartObjMoving();
    // The painter and the field are prepared before the first change, in the same order as for a
    // move with the mouse: painter first, then the field.
    if (Painter) {
        if (Sizing)
            Painter->StartSizing(false);
        else
            Painter->StartMoving(false);
    }
    AktFeld->StartMoving();
    float dx = 0;
    float dy = 0;
    // With a visible snapping grid the step leads to the next grid line, measured on the current
    // field. A direction of 0 leaves that axis at 0.
    if (AktGitter && AktGitter->Sichtbar && AktGitter->Einrasten) {
        // Moving measures from the snap position, sizing from the right and bottom edges.
        const bool snapPos = !Sizing;
        if (DirX < 0)
            dx = AktGitter->GetNextLeftRaster(AktFeld, snapPos);
        else if (DirX > 0)
            dx = AktGitter->GetNextRightRaster(AktFeld, snapPos);
        if (DirY < 0)
            dy = AktGitter->GetNextTopRaster(AktFeld, snapPos);
        else if (DirY > 0)
            dy = AktGitter->GetNextBottomRaster(AktFeld, snapPos);
    } else {
        // Without grid snapping the step has a fixed length: the left key, DirX = -1, gives dx =
        // -MoveSizeStep and dy = 0.
        dx = float(DirX) * MoveSizeStep;
        dy = float(DirY) * MoveSizeStep;
    }
    // The step goes exactly where the keys say: no capture while it runs.
    const bool gitterFang = AktGitter && AktGitter->Einfangen;
    const bool linienFang = AktFuehrungslinien && AktFuehrungslinien->Einfangen();
    // Puts both capture switches back when the function is left, also by an exception. The
    // destructor checks the pointers again, as it reads the program-wide objects at that moment.
    struct Restore {
        bool gitter;
        bool linien;
        ~Restore()
        {
            if (AktGitter)
                AktGitter->Einfangen = gitter;
            if (AktFuehrungslinien)
                AktFuehrungslinien->SetEinfangen(linien);
        }
    } restore{gitterFang, linienFang};
    if (AktGitter)
        AktGitter->Einfangen = false;
    if (AktFuehrungslinien)
        AktFuehrungslinien->SetEinfangen(false);
    if (Sizing)
        ChangeSize(dx, dy, true);
    else
        ChangePos(dx, dy, false, true, false);
}

void TEditHelper::ChangePos(int DirX, int DirY)
{
    keyStep(DirX, DirY, false);
}

void TEditHelper::ChangeSize(int DirX, int DirY)
{
    keyStep(DirX, DirY, true);
}

void TEditHelper::ChangeEnd(bool DoOffset)
{
    // Ends the change for each selected field, with the caller's choice about the offset; the
    // overload below leaves that choice to the field.
    for (TFeldBasis* feld : FSelBuffer)
        feld->EndChanging(DoOffset);
}

void TEditHelper::ChangeEnd()
{
    for (TFeldBasis* feld : FSelBuffer)
        feld->EndChanging();
}

void TEditHelper::EndSizing()
{
    // Stopped first, so that no late tick asks the painter for another sizing update after the
    // end.
    FTimer.stop();
    for (TFeldBasis* feld : FSelBuffer)
        feld->FreeShowBitmap();
}

void TEditHelper::SizingTimer()
{
    // Makes the repeating timer act once; the next update needs a new start.
    FTimer.stop();
    if (Painter)
        Painter->UpdateSizing();
}

// --- Undo and redo of grouping and selection steps

void TEditHelper::restoreSelection(const std::function<void(TUndoRedo&, QList<TFeldBasis*>&)>& Step, bool SetAktFeld)
{
    // The undo manager receives the selection list itself and fills it with the fields of the
    // step. This is not RestoreSelection, which reads a layer's saved list.
    ClearSelBuffer();
    if (UndoRedo)
        Step(*UndoRedo, FSelBuffer);
    // Read after the step, when the list holds the fields that were brought back.
    if (SetAktFeld)
        AktFeld = GetAktFeld();
}

// Steps that bring fields back as they were make the first of them current; the others leave the current field
// to the main window.
void TEditHelper::UndoFldGroupGrouped()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.GetUndoFldGroupGrouped(sel); }, false);
}

void TEditHelper::UndoGroupNew()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.UndoGroupNew(sel); }, false);
}

void TEditHelper::UndoGroupChanged()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.UndoGroupChanged(sel); }, true);
}

void TEditHelper::UndoGroupDeleted()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.UndoGroupDeleted(sel); }, true);
}

void TEditHelper::RedoFldGroupRemoved()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.GetRedoFldGroupRemoved(sel); }, false);
}

void TEditHelper::RedoGroupNew()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.RedoGroupNew(sel); }, true);
}

void TEditHelper::RedoGroupChanged()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.RedoGroupChanged(sel); }, true);
}

void TEditHelper::RedoGroupDeleted()
{
    restoreSelection([](TUndoRedo& u, QList<TFeldBasis*>& sel) { u.RedoGroupDeleted(sel); }, false);
}
