// The layers of a page: lookup, new layers, the active layer, order, panel and menus, painting and the layer block.
#include "document/layers/layers.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/feldinspektor.h"
#include "document/fieldbase/feldbasis.h"
#include "document/layers/inspektortree.h"
#include "document/layers/layer.h"
#include "document/layers/layerframe.h"
#include "document/layout/layoutseite.h"
#include "document/objectids.h"
#include "document/previewbasis.h"
#include "foundation/filer.h"
#include "foundation/messages.h"
#include "foundation/services.h"
#include "foundation/zentral.h"

#include <QCollator>
#include <QLocale>

namespace {

// Layer names compare as the program sorts names: case-insensitively, by the user's locale.
int compareNames(const TLayer* Item, const TLayer* Key)
{
    // One collator per thread avoids sharing it between threads and building one for each
    // comparison of a sort. It keeps the default locale of its first use; a later change of the
    // default does not reach it.
    thread_local QCollator collator = [] {
        QCollator c{QLocale{}};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(Item->Name(), Key->Name());
}

int compareIDs(const TLayer* Item, const TLayer* Key)
{
    // Compared rather than subtracted, because the difference of two large IDs of opposite sign
    // could overflow.
    return Item->LayerID() < Key->LayerID() ? -1 : (Item->LayerID() > Key->LayerID() ? 1 : 0);
}

QString layerName(const TLayer* Layer)
{
    return Layer->Name();
}

std::unique_ptr<TLayers> makeLayers(TLayoutBasisSeite* Parent, int SeitenID, TPreviewBasis* Preview)
{
    return std::make_unique<TLayers>(Parent, SeitenID, Preview);
}

// While painting, fields show their draft form when the option is on, except in print.
void setDraftFlag()
{
    // Each painting method of TLayers sets the flag at its start and none puts it back, so
    // PrintOutput must have its value before painting begins.
    AnzeigeEntwurf = ViewSwitches.Entwurf && !PrintOutput;
}

} // namespace

// A replaceable function, so that pages can be given a class derived from TLayers with its own
// virtual methods.
TLayersClass LayersClass = makeLayers;

TLayers::TLayers(TLayoutBasisSeite* Parent, int SeitenID, TPreviewBasis* Preview)
    : FParent(Parent), FLayers(true, false), FLayerIDs(compareIDs, layerName, false, false),
      FNamen(compareNames, layerName, false, false), FKey(std::make_unique<TLayer>(Preview, QString(), false)),
      FSeitenID(SeitenID), FPreview(Preview)
{
}

TLayers::~TLayers()
{
    // The global must not outlive the object: SetAktLayers would call HideLayers on it at the next
    // change of page.
    if (AktLayers == this)
        AktLayers = nullptr;
    FAktLayer = nullptr;
    // The ID and name lists point to the same layers as FLayers, so they are emptied before
    // FLayers frees them.
    FLayerIDs.Clear();
    FNamen.Clear();
    FLayers.Clear();
}

// --- Lookup

TLayer* TLayers::Find(int ID) const
{
    // FKey is a scratch layer that carries the value searched for, since the pool compares whole
    // layers. Both Find methods write to it although they are const, so two lookups must not run
    // at the same time.
    FKey->SetLayerID(ID);
    return FLayerIDs.FindItem(FKey.get());
}

const TObjPool<TLayer>& TLayers::sortedNames() const
{
    // The counter belongs to the class and not to this list, so a rename on another page also
    // causes one sort here. The new count is stored after sorting, and further lookups skip the
    // sort until the next rename.
    if (FNamenSorted != TLayer::NameChanges()) {
        FNamen.Sort();
        FNamenSorted = TLayer::NameChanges();
    }
    return FNamen;
}

TLayer* TLayers::Find(const QString& Name) const
{
    FKey->SetKeyName(Name);
    return sortedNames().FindItem(FKey.get());
}

TLayer* TLayers::LayerFor(const TLayer* From) const
{
    TLayer* same = From ? Find(From->Name()) : nullptr;
    return same ? same : FAktLayer;
}

bool TLayers::NameExists(const QString& Name, const TLayer* AktLayer) const
{
    const TLayer* layer = Find(Name);
    // The lookup ignores case, so a layer may change only the case of its own name when it is
    // passed as AktLayer.
    return layer && layer != AktLayer;
}

int TLayers::GetNextID() const
{
    return NextObjectID(FLayerIDs.Count(), [this](int Index) { return FLayerIDs.Items(Index)->LayerID(); });
}

// --- New layers

TLayer* TLayers::addLayer(std::unique_ptr<TLayer> Layer, int Index)
{
    // From here FLayers owns the layer; the other two lists only refer to it. The ID must be set
    // before this call, because FLayerIDs orders the layer by it.
    TLayer* layer = Layer.release();
    if (Index >= 0 && Index <= Count())
        FLayers.Insert(Index, layer);
    else
        FLayers.Add(layer);
    FLayerIDs.Add(layer);
    // Put in its place by name (a stale order is sorted again before the next lookup).
    FNamen.Add(layer);
    return layer;
}

TLayer* TLayers::AddNewLayer()
{
    int n = 1;
    // With "Ebene 1" and "Ebene 3" present the loop stops at n = 2. The number in the name is
    // independent of the ID: if the highest ID is 3, this layer gets ID 4.
    while (Find(QStringLiteral("Ebene %1").arg(n)))
        ++n;
    const int id = GetNextID();
    TLayer* layer = AddNewLayer(id, QStringLiteral("Ebene %1").arg(n));
    return layer;
}

TLayer* TLayers::AddNewLayer(int LayerID, const QString& Name)
{
    return InsertNewLayer(LayerID, -1, Name);
}

TLayer* TLayers::InsertNewLayer(int LayerID, int LayerIdx, const QString& Name)
{
    auto layer = std::make_unique<TLayer>(FPreview, Name);
    layer->SetLayerID(LayerID);
    return addLayer(std::move(layer), LayerIdx);
}

TLayer* TLayers::Empty()
{
    // Clearing first is what makes GetNextID answer 1 for the new layer.
    Clear();
    return AddNewLayer(GetNextID(), QStringLiteral("Standard"));
}

void TLayers::Clear()
{
    // Reset before the layers are freed, so that AktLayer never points to a deleted one.
    FAktLayer = nullptr;
    FLayerIDs.Clear();
    FNamen.Clear();
    FLayers.Clear();
}

// --- The active layer

void TLayers::ActivateLayer(TLayer* Layer)
{
    // Nil is ignored, so activating by an unknown ID keeps the present layer active.
    if (!Layer || Layer == FAktLayer)
        return;
    // The old layer is deactivated while it is still FAktLayer, and the new one is entered before
    // its SetActive, so code called from there already sees the new state.
    if (FAktLayer)
        FAktLayer->SetActive(false);
    FAktLayer = Layer;
    Layer->SetActive(true);
    // For a page that is not the current one only the state changes; panel, status line and window
    // stay as they are.
    if (AktLayers != this)
        return;
    if (FrmFeldInspektor) {
        ScrollIntoView(Layer);
        FrmFeldInspektor->RepaintTree();
    }
    // A layer that brought back the selection it held leaves the status line to that selection.
    if (!EditHelper || EditHelper->SelCount() == 0)
        SetStatusHint(Layer->StatusText());
    invalidateWindow();
}

void TLayers::ActivateLayer(int LayerID)
{
    ActivateLayer(Find(LayerID));
}

// --- Order and deletion

void TLayers::moveLayer(TLayer* Layer, int NewIndex)
{
    const int index = IndexOfLayer(Layer);
    // An unknown layer or a target outside the list leaves the order alone, but panel and window
    // are still refreshed. MoveUp on the top layer and MoveDown on the bottom one pass the present
    // index and so change nothing either.
    if (index >= 0 && NewIndex >= 0 && NewIndex < Count())
        FLayers.Move(index, NewIndex);
    ShowLayers();
    invalidateWindow();
}

void TLayers::MoveUp(TLayer* Layer)
{
    moveLayer(Layer, IsTopLayer(Layer) ? IndexOfLayer(Layer) : IndexOfLayer(Layer) + 1);
}

void TLayers::MoveDown(TLayer* Layer)
{
    moveLayer(Layer, IsBottomLayer(Layer) ? 0 : IndexOfLayer(Layer) - 1);
}

void TLayers::MoveTop(TLayer* Layer)
{
    moveLayer(Layer, Count() - 1);
}

void TLayers::MoveBottom(TLayer* Layer)
{
    moveLayer(Layer, 0);
}

void TLayers::UpdateLayerPos(const QList<int>& LayerIDs)
{
    // Slots are filled from the bottom, and each move shifts the layers not yet placed. Layers 1,
    // 2, 3 with the IDs 3, 1 become 3, 1, 2. An unknown ID leaves its slot to whichever layer
    // stands there, and surplus IDs are ignored.
    for (int i = 0; i < LayerIDs.size() && i < Count(); ++i) {
        const int index = IndexOfLayer(Find(LayerIDs[i]));
        if (index >= 0)
            FLayers.Move(index, i);
    }
    ShowLayers();
}

bool TLayers::DeleteLayer(TLayer* Layer, TLayer* NewAktLayer)
{
    const int index = IndexOfLayer(Layer);
    // A page always keeps one layer: new fields need a place.
    if (index < 0 || Count() <= 1)
        return false;
    // A replacement that is missing, is Layer itself or belongs to another list gives way to a
    // neighbour. Of three layers, deleting index 1 picks index 2, and deleting the top one, index
    // 2, picks index 1.
    if (!NewAktLayer || NewAktLayer == Layer || IndexOfLayer(NewAktLayer) < 0)
        NewAktLayer = GetLayer(index + 1 < Count() ? index + 1 : index - 1);
    // Must come before the removal: ActivateLayer still calls SetActive(false) on the old active
    // layer, which may be the one being deleted. The replacement becomes active even if Layer was
    // not.
    ActivateLayer(NewAktLayer);
    // Both lookup lists let go of the layer before DeleteItem frees it.
    FLayerIDs.RemoveItem(Layer);
    FNamen.RemoveItem(Layer);
    FLayers.DeleteItem(Layer);
    LayoutModified = true;
    return true;
}

// --- Layer panel, menus and overview

int TLayers::frameHeight(TLayer* Layer) const
{
    // A layer without a frame is measured from its stored height and collapsed state, so no frame
    // is made just to learn its size. That path uses FrmFeldInspektor unchecked; callers must have
    // tested it.
    if (const TLayerFrameBasis* frame = Layer->FrameIfMade())
        return frame->Height();
    return FrmFeldInspektor->LayerFrameHeight(Layer->FrameHeight(), Layer->FrameClosed());
}

void TLayers::ShowLayers()
{
    if (!FrmFeldInspektor)
        return;
    int top = 0;
    for (int i = Count() - 1; i >= 0; --i) {
        TLayer* layer = GetLayer(i);
        int height = frameHeight(layer);
        // Frames are made only for the part of the panel in view, and those outside it are taken
        // out. The height is read again from the placed frame, because the real one may differ
        // from the estimate and the frames below are stacked on it.
        if (FrmFeldInspektor->ShowsLayerFrameAt(top, height)) {
            if (TLayerFrameBasis* frame = layer->Frame()) {
                FrmFeldInspektor->PlaceLayerFrame(*frame, top);
                height = frame->Height();
            }
        } else if (TLayerFrameBasis* frame = layer->FrameIfMade()) {
            FrmFeldInspektor->RemoveLayerFrame(*frame);
        }
        top += height;
    }
    FrmFeldInspektor->SetLayerPanelHeight(top);
    FrmFeldInspektor->RepaintTree();
}

void TLayers::HideLayers()
{
    if (!FrmFeldInspektor)
        return;
    for (int i = 0; i < Count(); ++i)
        if (TLayerFrameBasis* frame = GetLayer(i)->FrameIfMade())
            FrmFeldInspektor->RemoveLayerFrame(*frame);
}

void TLayers::ScrollIntoView(TLayer* Layer)
{
    if (!FrmFeldInspektor)
        return;
    int top = 0;
    // Adds up the frames of the layers above, since the panel starts with the top layer. The panel
    // is scrolled before Frame() is asked for, which may have to make the frame first.
    for (int i = Count() - 1; i >= 0 && GetLayer(i) != Layer; --i)
        top += frameHeight(GetLayer(i));
    FrmFeldInspektor->ScrollLayerPanelTo(top, frameHeight(Layer));
    if (TLayerFrameBasis* frame = Layer->Frame())
        FrmFeldInspektor->ScrollLayerFrameInView(*frame);
}

void TLayers::UpdateLayerInfos()
{
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->UpdateFrame();
}

void TLayers::CreateMenuItems(TStringObjects<TLayer>& Items) const
{
    FillStrings(Items, FAktLayer);
}

void TLayers::FillStrings(TStringObjects<TLayer>& Strings, const TLayer* Exclude) const
{
    sortedNames().FillStringsExclude(Strings, Exclude, true);
}

void TLayers::fillTree(bool Clear)
{
    // Done even when there is no inspector, so the nodes are reset whether or not a tree is
    // filled.
    if (Clear)
        ResetTypNodes();
    if (!FrmFeldInspektor)
        return;
    FrmFeldInspektor->BeginTreeUpdate();
    if (Clear)
        ClearInspektorTree();
    for (int i = Count() - 1; i >= 0; --i)
        GetLayer(i)->FillInspektorTree();
    FrmFeldInspektor->EndTreeUpdate();
}

void TLayers::FillInspektorTree()
{
    fillTree(true);
}

void TLayers::AppendInspektorTree()
{
    fillTree(false);
}

// --- Forwarders

void TLayers::DelFelder()
{
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->DelFelder();
}

void TLayers::FillZoomList(TThreadFiFoList<TFeldBasis>& ZoomList) const
{
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->FillZoomList(ZoomList);
}

void TLayers::GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                            float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS,
                            float& BottomE) const
{
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->GetAlignLines(AktLeft, AktTop, AktRight, AktBottom, LeftS, LeftE, TopS, TopE, RightS, RightE,
                                   BottomS, BottomE);
}

void TLayers::MoveFelderTo(TLayer* Layer)
{
    for (int i = 0; i < Count(); ++i)
        Layer->MoveFelder(GetLayer(i), true);
}

void TLayers::MoveToAreaPages(const QSet<const TFeldBasis*>& Felder)
{
    for (int l = 0; l < Count(); ++l) {
        TLayer* layer = GetLayer(l);
        // A snapshot: the fields leave the layer while it is walked.
        QList<TFeldBasis*> listed;
        // The list goes from back to front and each field is appended in front on its new layer,
        // so the fields keep their order among themselves.
        for (int i = 0; i < layer->Count(); ++i)
            if (Felder.contains(layer->GetFeld(i)))
                listed.append(layer->GetFeld(i));
        for (TFeldBasis* feld : std::as_const(listed)) {
            const auto* seite = dynamic_cast<const TLayoutSeite*>(feld->Seite());
            TLayers* ziel = seite ? seite->Layers() : nullptr;
            // Fields whose area lies on this page, or whose page is not a TLayoutSeite, stay where
            // they are.
            if (ziel && ziel != this)
                if (TLayer* to = ziel->LayerFor(layer))
                    to->TakeFeld(feld, -1);
        }
    }
}

// --- The layer block

void TLayers::Write(TWriter& Writer) const
{
    if (TProgressService* progress = ProgressService())
        progress->CountStep();
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->Write(Writer);
    // Ends the block: Read takes a true before each layer and stops at this false.
    Writer.WriteBoolean(false);
}

void TLayers::Read(TReader& Reader)
{
    Clear();
    while (Reader.ReadBoolean()) {
        auto layer = std::make_unique<TLayer>(FPreview, Reader);
        // IDs name layers in undo steps and in the page's active-layer entry; they must be positive and unique.
        if (!IsValidObjectID(layer->LayerID()) || Find(layer->LayerID()))
            layer->SetLayerID(GetNextID());
        addLayer(std::move(layer), -1);
    }
}

// --- Painting

void TLayers::invalidateWindow() const
{
    if (FPreview)
        FPreview->InvalidateAll();
}

void TLayers::PaintBackground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich)
{
    setDraftFlag();
    const int active = IndexOfLayer(FAktLayer);
    // AktBereich limits only the active layer; the layers below it, and those above it in
    // PaintForeground, are painted whole.
    for (int i = 0; i < active; ++i)
        GetLayer(i)->Paint(Graphics);
    if (FAktLayer)
        FAktLayer->PaintBackground(Graphics, AktBereich);
}

void TLayers::PaintForeground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich)
{
    setDraftFlag();
    const int active = IndexOfLayer(FAktLayer);
    if (FAktLayer)
        FAktLayer->PaintForeground(Graphics, AktBereich);
    // Starts right above the active layer, so background and foreground together cover each layer
    // once. With active = 1 of four layers, layer 0 belongs to the background, 2 and 3 to the
    // foreground, and layer 1 is divided at its current field.
    for (int i = active + 1; i < Count(); ++i)
        GetLayer(i)->Paint(Graphics);
}

void TLayers::Paint(TMyGraphics& Graphics)
{
    setDraftFlag();
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->Paint(Graphics);
}

void TLayers::Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich)
{
    setDraftFlag();
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->Paint(Graphics, AktBereich);
}

void TLayers::Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich, TFeldTypes NurFeldTypes)
{
    // Passed on as an empty set, no field type would match and nothing would be painted.
    if (NurFeldTypes.IsEmpty()) {
        Paint(Graphics, AktBereich);
        return;
    }
    setDraftFlag();
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->Paint(Graphics, AktBereich, NurFeldTypes);
}

void TLayers::Paint(TMyGraphics& Graphics, const TLayoutBasisSeite* AktSeite)
{
    setDraftFlag();
    for (int i = 0; i < Count(); ++i)
        GetLayer(i)->Paint(Graphics, AktSeite);
}

void SetAktLayers(TLayers* Layers)
{
    if (Layers == AktLayers)
        return;
    // The old frames leave the panel before AktLayers changes and the new ones are stacked. Nil
    // only empties the panel.
    if (AktLayers)
        AktLayers->HideLayers();
    AktLayers = Layers;
    if (Layers)
        Layers->ShowLayers();
}
