// Layer: its fields and their list, adding and moving fields, order changes with undo, overview nodes, the record.
#include "document/layers/layer.h"

#include "document/docstate.h"
#include "document/feldinspektor.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"
#include "document/inspektornode.h"
#include "document/layers/layerframe.h"
#include "document/layers/layers.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "foundation/filer.h"

#include <QSet>

#include <algorithm>

namespace {

// Every layer that exists, so that a field's remembered layer can be checked before it is asked anything.
QSet<const TLayer*>& liveLayers()
{
    // Created on first call, so the set is ready whenever the first layer is constructed.
    static QSet<const TLayer*> layers;
    return layers;
}

} // namespace

// --- List items

int TLayerListBox::IndexOf(const TFeldBasis* Feld) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Feld == Feld)
            return i;
    return -1;
}

QList<TFeldBasis*> TLayerListBox::SelectedFelder() const
{
    QList<TFeldBasis*> result;
    for (const TItem& item : FItems)
        if (item.Selected)
            result.append(item.Feld);
    return result;
}

void TLayerListBox::Insert(int Index, TFeldBasis* Feld, bool Selected)
{
    // Clamping keeps the insert within the list's range: a negative Index lands at the top, one
    // past the end at the bottom.
    FItems.insert(std::clamp(Index, 0, Count()), TItem{Feld, Selected});
}

// --- Construction

TLayer::TLayer(TPreviewBasis* Preview, const QString& Name, bool WithFrame)
    : FName(Name), FPreview(Preview), FWithFrame(WithFrame)
{
    liveLayers().insert(this);
}

TLayer::TLayer(TPreviewBasis* Preview, TReader& Reader) : FPreview(Preview)
{
    // The reads follow Write field for field, starting after its leading True; changing one side's
    // order or types without the other shifts everything behind it.
    FLayerID = Reader.ReadInteger();
    FName = Reader.ReadString();
    FSichtbar = Reader.ReadBoolean();
    FDruckbar = Reader.ReadBoolean();
    // A height no one drags a frame to is damage; summed over many layers it would overflow the panel.
    FFrameHeight = std::clamp(Reader.ReadInteger(), 0, MaxLayerFrameHeight);
    FFrameClosed = Reader.ReadBoolean();
    QSet<const TFeldBasis*> read; // the fields taken so far, looked up in constant time
    while (Reader.ReadBoolean()) {
        // The ID is read before any test, so that a skipped field still leaves the reader at the
        // next flag.
        const int32_t id = Reader.ReadInteger();
        TFeldBasis* feld = Felder ? Felder->Find(id) : nullptr;
        // A field belongs to one owner: a damaged file may name it twice, in two layers or also in a group.
        if (!feld || feld->Gruppe() || read.contains(feld) || IsListed(feld))
            continue;
        // IsListed cannot notice fields taken by this loop, because this layer is not yet among
        // the live ones; the set is what catches an ID named twice in the same record.
        read.insert(feld);
        FFelder.append(feld);
        feld->SetLayer(this);
    }
    // Known only once read whole: a record that fails leaves no layer behind for the fields to point to.
    liveLayers().insert(this);
    // The loop filled only the drawing order, so the list items are built here in one go.
    FillListBox();
}

TLayer::~TLayer()
{
    // Fields are neither deleted nor told; one that still refers to this layer is recognised from
    // now on because Exists fails for it.
    liveLayers().remove(this);
    if (FFrame && FrmFeldInspektor)
        FrmFeldInspektor->RemoveLayerFrame(*FFrame);
}

void TLayer::CreateFrame()
{
    // The result may be nil, either for a layer set up without a frame or when the factory yields
    // none; Frame then tries again on its next call.
    FFrame = FWithFrame ? CreateLayerFrame() : nullptr;
    if (!FFrame)
        return;
    FFrame->SetLayer(this);
}

TLayerFrameBasis* TLayer::Frame()
{
    if (!FFrame)
        CreateFrame();
    return FFrame.get();
}

bool TLayer::IsListed(const TFeldBasis* Feld)
{
    return Listing(Feld) != nullptr;
}

TLayer* TLayer::Listing(const TFeldBasis* Feld)
{
    TLayer* layer = Feld ? Feld->Layer() : nullptr;
    // Exists compares only the address with the live set, so it must come first: a field may refer
    // to a layer that is gone, and IndexOfFeld would then read freed memory.
    return Exists(layer) && layer->IndexOfFeld(Feld) >= 0 ? layer : nullptr;
}

bool TLayer::Exists(const TLayer* Layer)
{
    return Layer && liveLayers().contains(Layer);
}

namespace {

unsigned nameChanges = 0;

} // namespace

void TLayer::SetName(const QString& Value)
{
    FName = Value;
    // Counts every call, also one that sets the same name again.
    ++nameChanges;
}

unsigned TLayer::NameChanges()
{
    return nameChanges;
}

// --- Queries

int TLayer::IndexOfFeld(const TFeldBasis* Feld) const
{
    // Compares addresses, whereas GetFeldIndex compares IDs and so also finds a field through
    // another object carrying the same ID.
    return Feld ? int(FFelder.indexOf(Feld)) : -1;
}

int TLayer::GetFeldIndex(const TFeldBasis* Feld) const
{
    if (!Feld)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (FFelder[i]->ID() == Feld->ID())
            return i;
    return -1;
}

TFeldBasis* TLayer::Next(const TFeldBasis* AktFeld) const
{
    if (FFelder.isEmpty())
        return nullptr;
    const int i = IndexOfFeld(AktFeld);
    // An index of -1 (nil or a field of another layer) and the frontmost field both lead to the
    // first field.
    return i < 0 || i + 1 >= Count() ? FFelder.first() : FFelder[i + 1];
}

TFeldBasis* TLayer::Prev(const TFeldBasis* AktFeld) const
{
    if (FFelder.isEmpty())
        return nullptr;
    const int i = IndexOfFeld(AktFeld);
    return i <= 0 ? FFelder.last() : FFelder[i - 1];
}

QString TLayer::StatusText() const
{
    return QStringLiteral("Layer ~") + FName + QStringLiteral("~ mit ") + QString::number(Count())
           + QStringLiteral(" Objekten ausgewählt.");
}

// --- Adding and removing

void TLayer::listInserted(TFeldBasis* Feld, int Index, bool Appended)
{
    // The list runs from the frontmost field down; Count already includes the new field.
    FListBox.Insert(Appended ? 0 : Count() - 1 - Index, Feld, Feld->Selected());
    listChanged();
}

void TLayer::AddFeld(TFeldBasis* Feld, TFeldBasis* Before)
{
    if (Feld->ID() <= 0 && Felder)
        Felder->Add(Feld);
    // A Before whose ID is not found in this layer gives -1, and the field is appended as if none
    // had been passed.
    const int index = Before ? GetFeldIndex(Before) : -1;
    if (index >= 0)
        FFelder.insert(index, Feld);
    else
        FFelder.append(Feld);
    Feld->SetLayer(this);
    AddInspektorNode(Feld);
    // The list position mirrors the drawing index: X inserted at 1 into A, B, C makes Count 4, so
    // its item goes to 4 - 1 - 1 = 2, giving the list C, B, X, A.
    listInserted(Feld, index, index < 0);
}

void TLayer::InsertFeld(TFeldBasis* Feld, int Index)
{
    place(Feld, Index, true);
}

void TLayer::place(TFeldBasis* Feld, int Index, bool WithNode)
{
    Feld->SetLayer(this);
    // Decided before the insertion, since Count grows with it; listInserted needs the same answer
    // afterwards.
    const bool appended = Index < 0 || Index >= Count();
    if (appended)
        FFelder.append(Feld);
    else
        FFelder.insert(Index, Feld);
    if (WithNode)
        AddInspektorNode(Feld);
    if (Feld->Selected() && !FSelFelder.contains(Feld))
        FSelFelder.append(Feld);
    listInserted(Feld, Index, appended);
}

void TLayer::AttachFeld(TFeldBasis* Feld, bool ToFront)
{
    // The former layer is not touched, so the caller has to take the field out of its drawing
    // order and list, as MoveFelder does.
    Feld->SetLayer(this);
    if (ToFront) {
        FFelder.append(Feld);
        FListBox.Insert(0, Feld, Feld->Selected());
    } else {
        FFelder.prepend(Feld);
        FListBox.Insert(FListBox.Count(), Feld, Feld->Selected());
    }
    listChanged();
}

void TLayer::DelFeld(TFeldBasis* Feld)
{
    // The field itself lives on and keeps its overview node; only its ties to this layer are cut.
    Feld->SetLayer(nullptr);
    FFelder.removeOne(Feld);
    // A field that left the layer cannot come back with its saved selection.
    FSelFelder.removeOne(Feld);
    const int item = FListBox.IndexOf(Feld);
    if (item >= 0) {
        FListBox.Delete(item);
        listChanged();
    }
}

void TLayer::TakeFeld(TFeldBasis* Feld, int Index)
{
    TLayer* from = Feld->Layer();
    if (from && Exists(from) && from->IndexOfFeld(Feld) >= 0) {
        // A field already in this layer stays where it is, even when Index names another place.
        if (from == this)
            return;
        // Has to run before place, because DelFeld sets the field's layer to nil and would
        // otherwise undo the new assignment.
        from->DelFeld(Feld);
        from->invalidateWindow();
    }
    // The overview lists the fields of the page shown only; a page change fills it anew.
    Feld->DeleteInspektorNode();
    place(Feld, Index, AktLayers && AktLayers->IndexOfLayer(this) >= 0);
    invalidateWindow();
}

void TLayer::DelFelder()
{
    // The list, saved selection and drawing order are all emptied before the first deletion, so
    // that none of them holds a field already gone; the local copy keeps the fields reachable for
    // the loop.
    FListBox.Clear();
    listChanged();
    FSelFelder.clear();
    const QList<TFeldBasis*> felder = FFelder;
    FFelder.clear();
    if (Felder)
        for (TFeldBasis* feld : felder)
            Felder->Delete(feld);
}

// --- Copying and moving between layers

void TLayer::CopyFields(const TLayer* FromLayer)
{
    if (!Felder)
        return;
    // A snapshot, so that copying a layer into itself copies each field once.
    const QList<TFeldBasis*> felder = FromLayer->FFelder;
    // A field that yields no copy is passed over. Release gives up ownership, and AddFeld passes a
    // copy without an ID on to the field list.
    for (TFeldBasis* feld : felder)
        if (std::unique_ptr<TFeldBasis> copy = Felder->CopyFeld(feld, -1, -1))
            AddFeld(copy.release(), nullptr);
}

void TLayer::CopySelFields(const TLayer* FromLayer)
{
    if (!Felder)
        return;
    const QList<TFeldBasis*> felder = FromLayer->FFelder;
    for (TFeldBasis* feld : felder)
        if (feld->Selected())
            if (std::unique_ptr<TFeldBasis> copy = Felder->CopyFeld(feld, -1, -1))
                AddFeld(copy.release(), nullptr);
}

void TLayer::MoveFelder(TLayer* FromLayer, bool ToTop)
{
    // Moving a layer into itself would list every field twice and then drop them all.
    if (FromLayer == this)
        return;
    const QList<TFeldBasis*> felder = FromLayer->FFelder;
    if (ToTop) {
        // Both loops keep the old order. With a, b here and x, y moved, appending forwards gives
        // a, b, x, y; prepending backwards, y and then x, gives x, y, a, b.
        for (TFeldBasis* feld : felder)
            AttachFeld(feld, true);
    } else {
        for (int i = int(felder.size()) - 1; i >= 0; --i)
            AttachFeld(felder[i], false);
    }
    // Cleared directly and not through DelFeld, which would reset the layer reference AttachFeld
    // has just set.
    FromLayer->FFelder.clear();
    FromLayer->FillListBox();
}

void TLayer::MoveFelder(const TLayerListBox& Source, int InsertIdx)
{
    const QList<TFeldBasis*> selected = Source.SelectedFelder();
    // Recorded before anything moves, so that the undo step holds the old order.
    addUndoOrder();
    for (TFeldBasis* feld : selected) {
        const int index = IndexOfFeld(feld);
        if (index < 0)
            continue;
        // Taking out a field below the drop point shifts that point down. With A, B, C, D and
        // InsertIdx 3, removing B makes it 2, and B still lands directly behind D: A, C, B, D.
        if (index < InsertIdx)
            --InsertIdx;
        FFelder.removeAt(index);
    }
    // Dropped fields keep their list order: the top item ends frontmost.
    if (InsertIdx < 0) {
        for (int i = int(selected.size()) - 1; i >= 0; --i)
            FFelder.append(selected[i]);
    } else {
        InsertIdx = std::min(InsertIdx, Count());
        // Each insert at the same index pushes the earlier ones forward, so the first, the top
        // list item, ends frontmost of the group.
        for (TFeldBasis* feld : selected)
            FFelder.insert(InsertIdx, feld);
    }
    FillListBox();
    invalidateWindow();
}

void TLayer::MoveFelder(TLayer* FromLayer, const TLayerListBox& Source, int InsertIdx)
{
    // Collected before the lists are refilled, and limited to fields FromLayer really holds.
    QList<TFeldBasis*> selected;
    for (TFeldBasis* feld : Source.SelectedFelder())
        if (FromLayer->IndexOfFeld(feld) >= 0)
            selected.append(feld);
    for (TFeldBasis* feld : selected)
        FromLayer->FFelder.removeOne(feld);
    FromLayer->FillListBox();
    // Runs from the bottom item up while InsertIdx advances: top item T and lower item M dropped
    // at 1 put M at 1 and T at 2, so T stays in front.
    for (int i = int(selected.size()) - 1; i >= 0; --i) {
        TFeldBasis* feld = selected[i];
        feld->SetLayer(this);
        if (InsertIdx < 0) {
            FFelder.append(feld);
        } else {
            FFelder.insert(std::min(InsertIdx, Count()), feld);
            ++InsertIdx;
        }
    }
    FillListBox();
    invalidateWindow();
}

// --- Drawing order

void TLayer::addUndoOrder()
{
    // Without a shown page the step is filed under page ID 0; without an undo manager nothing is
    // recorded.
    if (UndoRedo)
        UndoRedo->AddUndoLayerFields(AktLayers ? AktLayers->SeitenID() : 0, this, true);
}

void TLayer::moveWithUndo(TFeldBasis* Feld, int NewIndex)
{
    // Must precede the move, or the new order would be saved. Callers guarantee that Feld is in
    // this layer and NewIndex is a valid position.
    addUndoOrder();
    const int index = IndexOfFeld(Feld);
    Feld->Invalidate();
    FFelder[NewIndex]->Invalidate();
    FFelder.move(index, NewIndex);
    FillListBox();
}

void TLayer::MoveToFirst(TFeldBasis* AktFeld)
{
    // Leaves out both an absent field (-1) and one already backmost (0), so neither adds an undo
    // step.
    if (IndexOfFeld(AktFeld) > 0)
        moveWithUndo(AktFeld, 0);
}

void TLayer::MoveToLast(TFeldBasis* AktFeld)
{
    // Recorded also when the field is frontmost already.
    if (IndexOfFeld(AktFeld) >= 0)
        moveWithUndo(AktFeld, Count() - 1);
}

void TLayer::MoveToPrev(TFeldBasis* AktFeld)
{
    const int index = IndexOfFeld(AktFeld);
    if (index > 0)
        moveWithUndo(AktFeld, index - 1);
}

void TLayer::MoveToNext(TFeldBasis* AktFeld)
{
    const int index = IndexOfFeld(AktFeld);
    // The test for index >= 0 is needed: an absent field has -1, and -1 + 1 would pass as a valid
    // position in any layer that is not empty.
    if (index >= 0 && index + 1 < Count())
        moveWithUndo(AktFeld, index + 1);
}

void TLayer::MoveDown()
{
    int first = 0;
    while (first < Count() && FFelder[first]->Selected())
        ++first;
    // Going upwards, the neighbour behind a selected field is always an unselected one, so each
    // moves exactly one step. With A, C and D selected in A, B, C, D, first is 1; C and then D
    // swap with B, giving A, C, D, B.
    for (int i = first + 1; i < Count(); ++i)
        if (FFelder[i]->Selected())
            FFelder.swapItemsAt(i, i - 1);
    FillListBox();
}

void TLayer::MoveUp()
{
    int last = Count() - 1;
    while (last >= 0 && FFelder[last]->Selected())
        --last;
    // Mirror of MoveDown, going downwards for the same reason; when every field is selected, last
    // is -1 and nothing moves.
    for (int i = last - 1; i >= 0; --i)
        if (FFelder[i]->Selected())
            FFelder.swapItemsAt(i, i + 1);
    FillListBox();
}

// --- Selection, list and overview

void TLayer::SelectFeld(TFeldBasis* Feld)
{
    const int item = FListBox.IndexOf(Feld);
    if (item < 0)
        return;
    // The field's own state is the source here; the list item only follows it.
    FListBox.SetSelected(item, Feld->Selected());
    listChanged();
}

void TLayer::FillListBox(TLayerListBox& ListBox) const
{
    ListBox.Clear();
    for (int i = Count() - 1; i >= 0; --i)
        ListBox.Insert(ListBox.Count(), FFelder[i], FFelder[i]->Selected());
}

void TLayer::FillListBox()
{
    FillListBox(FListBox);
    listChanged();
}

void TLayer::UpdateFrame()
{
    if (FFrame)
        FFrame->UpdateFrame();
}

void TLayer::listChanged()
{
    if (FFrame)
        FFrame->ListChanged();
}

void TLayer::invalidateWindow()
{
    if (FPreview)
        FPreview->InvalidateAll();
}

void TLayer::AddInspektorNode(TFeldBasis* Feld)
{
    // A field has one node: one it still holds (a layer filled in again) goes first, or it stayed in the tree
    // pointing at the field after the field had gone.
    Feld->DeleteInspektorNode();
    TInspektorNodeBasis* typeNode = Felder ? Felder->GetTypeNode(Feld->FeldType()) : nullptr;
    // Without a group node for the type the field stays without an overview node, its old one
    // having been removed already.
    if (!typeNode)
        return;
    TInspektorNodeBasis* node = typeNode->AddChild();
    // The field must hold the node before it is asked to update it below.
    Feld->SetInspektorNode(node);
    if (Feld->Selected())
        node->SetSelected(true);
    Feld->UpdateInspektorNode();
}

void TLayer::FillInspektorTree()
{
    // From front to back, so that nodes are added in the same order as the list items.
    for (int i = Count() - 1; i >= 0; --i)
        AddInspektorNode(FFelder[i]);
}

void TLayer::UpdateFelder(const QList<int>& IDs)
{
    // A field not named in the IDs keeps its reference to this layer, but Listing no longer
    // reports it, as that also checks the drawing order.
    FFelder.clear();
    for (int id : IDs) {
        TFeldBasis* feld = Felder ? Felder->Find(id) : nullptr;
        if (feld && !FFelder.contains(feld)) {
            FFelder.append(feld);
            feld->SetLayer(this);
        }
    }
    FillListBox();
    invalidateWindow();
}

void TLayer::UpdateFelderSort(const QList<int>& IDs)
{
    QList<TFeldBasis*> sorted;
    // IDs of fields outside this layer are ignored, so sorting never adds a field: order 1, 2, 3
    // with the IDs 3, 9, 1 becomes 3, 1, 2.
    for (int id : IDs)
        for (TFeldBasis* feld : FFelder)
            if (feld->ID() == id && !sorted.contains(feld)) {
                sorted.append(feld);
                break;
            }
    // Fields the IDs do not name stay in the layer, on top.
    for (TFeldBasis* feld : FFelder)
        if (!sorted.contains(feld))
            sorted.append(feld);
    FFelder = sorted;
    FillListBox();
    invalidateWindow();
}

void TLayer::UpdateSelFelder(const QList<int>& IDs)
{
    FSelFelder.clear();
    // IDs the field list does not know are dropped; the fields' own selected state is not changed.
    for (int id : IDs)
        if (TFeldBasis* feld = Felder ? Felder->Find(id) : nullptr)
            FSelFelder.append(feld);
}

// --- Properties

void TLayer::SetSichtbar(bool Value)
{
    // An unchanged value returns early and saves repainting the window.
    if (Value == FSichtbar)
        return;
    FSichtbar = Value;
    invalidateWindow();
}

void TLayer::SetDruckbar(bool Value)
{
    if (Value == FDruckbar)
        return;
    FDruckbar = Value;
    invalidateWindow();
}

bool TLayer::Active() const
{
    return FActive;
}

void TLayer::SetActive(bool Value)
{
    FActive = Value;
    if (FFrame)
        FFrame->SetActive(Value);
}

void TLayer::Write(TWriter& Writer) const
{
    // This True announces a layer to the layer list, which reads it before calling the reading
    // constructor.
    Writer.WriteBoolean(true);
    Writer.WriteInteger(int32_t(FLayerID));
    Writer.WriteString(FName);
    Writer.WriteBoolean(FSichtbar);
    Writer.WriteBoolean(FDruckbar);
    Writer.WriteInteger(int32_t(FFrameHeight));
    Writer.WriteBoolean(FFrameClosed);
    // Only IDs are stored, from back to front, so the fields must be in the field list before the
    // record is read back.
    for (const TFeldBasis* feld : FFelder) {
        Writer.WriteBoolean(true);
        Writer.WriteInteger(int32_t(feld->ID()));
    }
    // Ends the reader's field loop; without it the data that follows would be taken for another
    // field.
    Writer.WriteBoolean(false);
}
