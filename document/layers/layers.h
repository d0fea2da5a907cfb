// The layers of one page in drawing order: lookup by ID and name, new layers, the active layer, order and
// deletion, the layer panel and menus, painting layer by layer and the page's layer block.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "foundation/fifolist.h"
#include "foundation/objpool.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class TFeldBasis;
class TLayer;
class TLayoutBasisSeite;
class TLayoutBereich;
class TMyGraphics;
class TPreviewBasis;
class TReader;
class TWriter;

class TLayers {
public:
    // Starts empty; the page makes its first layer through Empty.
    TLayers(TLayoutBasisSeite* Parent, int SeitenID, TPreviewBasis* Preview);
    virtual ~TLayers();
    TLayers(const TLayers&) = delete;
    TLayers& operator=(const TLayers&) = delete;

    // --- Lookup
    int Count() const { return FLayers.Count(); }
    TLayer* GetLayer(int Index) const { return FLayers.Items(Index); }
    int IndexOfLayer(const TLayer* Layer) const { return FLayers.IndexOf(Layer); }
    TLayer* Find(int ID) const;
    // Ignores letter case.
    TLayer* Find(const QString& Name) const;
    // Where a field of From goes when it moves onto this page: the layer of From's name, else the active layer.
    TLayer* LayerFor(const TLayer* From) const;
    // A layer of that name exists and is not AktLayer.
    bool NameExists(const QString& Name, const TLayer* AktLayer) const;
    bool IsTopLayer(const TLayer* Layer) const { return IndexOfLayer(Layer) + 1 == Count(); }
    bool IsBottomLayer(const TLayer* Layer) const { return IndexOfLayer(Layer) == 0; }
    // The highest ID plus 1; 1 for an empty list.
    int GetNextID() const;

    // --- New layers (on top unless stated; none of them becomes active)
    // Named "Ebene n" with the smallest n whose name is free.
    TLayer* AddNewLayer();
    TLayer* AddNewLayer(int LayerID, const QString& Name);
    // At LayerIdx when 0 <= LayerIdx <= Count, otherwise on top.
    TLayer* InsertNewLayer(int LayerID, int LayerIdx, const QString& Name);
    // Clears the list and makes one layer "Standard" with ID 1; the caller activates it.
    virtual TLayer* Empty();
    // No active layer, no layers.
    virtual void Clear();

    // --- The active layer
    TLayer* AktLayer() const { return FAktLayer; }
    void ActivateLayer(TLayer* Layer);
    void ActivateLayer(int LayerID);

    // --- Order and deletion
    void MoveUp(TLayer* Layer);
    void MoveDown(TLayer* Layer);
    void MoveTop(TLayer* Layer);
    void MoveBottom(TLayer* Layer);
    // Puts the layer with the i-th ID at index i.
    void UpdateLayerPos(const QList<int>& LayerIDs);
    // Activates NewAktLayer (nil: the layer above, or below the top layer), then frees Layer. The last layer
    // of a page stays: the answer is False and nothing changes. The caller moves or deletes the fields first.
    bool DeleteLayer(TLayer* Layer, TLayer* NewAktLayer);

    // --- Layer panel, menus and overview
    // Stacks the frames in the overview's layer panel, the top layer's first.
    // The layer panel scrolled to the layer's frame.
    void ScrollIntoView(TLayer* Layer);
    void ShowLayers();
    void HideLayers();
    void UpdateLayerInfos();
    // One item per layer but the active one, in name order, the layer as its object.
    void CreateMenuItems(TStringObjects<TLayer>& Items) const;
    void FillStrings(TStringObjects<TLayer>& Strings, const TLayer* Exclude) const;
    // Refills the overview tree with the fields of every layer, the top layer's first.
    void FillInspektorTree();
    void AppendInspektorTree();

    // --- Forwarded to every layer from the bottom up
    void DelFelder();
    void FillZoomList(TThreadFiFoList<TFeldBasis>& ZoomList) const;
    void GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                       float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS, float& BottomE) const;
    // Gathers every field of the page in Layer, on top of its own, layer by layer.
    void MoveFelderTo(TLayer* Layer);
    // The fields among Felder that this page's layers list but whose area now lies on another page go over to
    // that page, whose layers alone are painted, printed and saved with it: each into its layer of the name of
    // the field's layer, else its active layer, in front of the fields there; layer by layer from the bottom,
    // each in its drawing order.
    void MoveToAreaPages(const QSet<const TFeldBasis*>& Felder);

    // --- The layer block of the page
    void Write(TWriter& Writer) const;
    // Leaves the list without an active layer; the page activates one.
    void Read(TReader& Reader);

    // --- Painting, in the draft form while the option "Entwurf" is on and nothing is printed
    // The layers below the active one and the active layer's fields behind the current field (background),
    // and the rest (foreground), around the feedback of a field being moved or sized.
    virtual void PaintBackground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich);
    virtual void PaintForeground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich);
    virtual void Paint(TMyGraphics& Graphics);
    virtual void Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich);
    // An empty type set paints as Paint (Graphics, AktBereich).
    virtual void Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich, TFeldTypes NurFeldTypes);
    virtual void Paint(TMyGraphics& Graphics, const TLayoutBasisSeite* AktSeite);

    TLayoutBasisSeite* Parent() const { return FParent; }
    int SeitenID() const { return FSeitenID; }
    TPreviewBasis* Preview() const { return FPreview; }

private:
    // Adds a layer to the three pools, in drawing order at Index (on top when Index is outside 0 .. Count).
    TLayer* addLayer(std::unique_ptr<TLayer> Layer, int Index);
    void moveLayer(TLayer* Layer, int NewIndex);
    void fillTree(bool Clear);
    void invalidateWindow() const;
    // FNamen in name order, sorted again only after a rename.
    const TObjPool<TLayer>& sortedNames() const;
    // The panel's height of the layer's frame, made or not.
    int frameHeight(TLayer* Layer) const;

    TLayoutBasisSeite* FParent;
    TObjPool<TLayer> FLayers;
    TObjPool<TLayer> FLayerIDs;
    // Sorted again before a use by name when a layer was renamed since the last sort (TLayer::NameChanges).
    mutable TObjPool<TLayer> FNamen;
    mutable unsigned FNamenSorted = 0;
    std::unique_ptr<TLayer> FKey;
    TLayer* FAktLayer = nullptr;
    int FSeitenID;
    TPreviewBasis* FPreview;
};

// Makes the layer list of a page; set to TLayers at start.
using TLayersClass = std::unique_ptr<TLayers> (*)(TLayoutBasisSeite* Parent, int SeitenID, TPreviewBasis* Preview);
extern TLayersClass LayersClass;

// Shows the frames of Layers in the layer panel instead of those of AktLayers, which becomes Layers.
void SetAktLayers(TLayers* Layers);
