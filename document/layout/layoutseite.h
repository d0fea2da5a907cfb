// The page of the layout window: a page of a sheet with its layers, snap grid and guide lines.
#pragma once

#include "document/layout/layoutbasisseite.h"

#include <memory>

class TFuehrungslinien;
class TGitter;
class TLayer;
class TLayers;
class TPreviewBasis;

class TLayoutSeite : public TLayoutBasisSeite {
public:
    // Registers with the page pool (which gives the page ID), makes the layer "Standard" and activates it, a grid
    // (shown when GitterSichtbar says so) and guide lines for the window.
    TLayoutSeite(TPreviewBasis* Preview, TLayoutBasis* Layout, TLayoutBlatt* Blatt, int Index, const QString& Name);
    ~TLayoutSeite() override;

    // The grid's record and the guide lines' record, then the base page record; files before version 28 hold
    // only the base page record.
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    int AnzLayer() const override;
    // The page values on a bare page: no layers, grid or guide lines, not in the page pool.
    std::unique_ptr<TLayoutBasisSeite> Clone() const override;
    void DelFelder() override;
    // A single new layer "Standard", activated (and shown when the list is the shown one).
    void EmptyLayer() override;
    void MoveFelderTo(TLayer* Layer);
    // The layer block and the active layer's ID. A stored ID naming no layer activates the bottom layer; an empty
    // block leaves the page with the layer "Standard".
    void ReadLayer(TReader& Reader) override;
    void WriteLayer(TWriter& Writer) override;
    // Whether a new page shows its grid. Asked while this class is being built, so a page class that answers
    // otherwise sets its grid's visibility itself.
    virtual bool GitterSichtbar() const { return true; }

    // Empties the layers, resets the grid and the guide lines.
    void Clear();

    TPreviewBasis* Preview() const { return FPreview; }
    TLayers* Layers() const { return FLayers.get(); }
    TGitter* Gitter() const { return FGitter.get(); }
    TFuehrungslinien* FLinien() const { return FFLinien.get(); }
    bool InPool() const { return FInPool; }

protected:
    struct TBare {};
    // A bare page of the same sheet position, for copies of the page values.
    TLayoutSeite(TBare, const TLayoutSeite& Source);

private:
    TPreviewBasis* FPreview;
    std::unique_ptr<TLayers> FLayers;
    std::unique_ptr<TGitter> FGitter;
    std::unique_ptr<TFuehrungslinien> FFLinien;
    bool FInPool = false;
};

// The page shown in the layout window, nil before a layout exists.
extern TLayoutSeite* AktSeite;
