// What the document needs of the object overview window: its field tree and its panel of layer frames.
#pragma once

class TInspektorNodeBasis;
class TLayerFrameBasis;

// The window (a higher library) implements it and sets FrmFeldInspektor (docstate.h) while it exists.
class TFeldInspektorBasis {
public:
    virtual ~TFeldInspektorBasis() = default;

    // The field tree: one group node per field type at the top level, the fields under them.
    virtual int TopNodeCount() const = 0;
    virtual TInspektorNodeBasis* TopNode(int Index) const = 0;
    // A new top-level node at Index (0 .. TopNodeCount).
    virtual TInspektorNodeBasis* InsertTopNode(int Index) = 0;
    // Removes every node; node objects handed out before are gone after.
    virtual void ClearTree() = 0;
    virtual void BeginTreeUpdate() = 0;
    virtual void EndTreeUpdate() = 0;
    virtual void RepaintTree() = 0;

    // The layer panel: frames placed at a vertical position, or taken out again. Only the frames of layers where the
    // panel shows them (or near) are made and placed, so that a page of many layers costs the frames in view; the
    // panel is as high as all frames would be. Without a view of its own every frame is shown.
    virtual void PlaceLayerFrame(TLayerFrameBasis& Frame, int Top) = 0;
    virtual void RemoveLayerFrame(TLayerFrameBasis& Frame) = 0;
    virtual void ScrollLayerFrameInView(TLayerFrameBasis& Frame) = 0;
    virtual bool ShowsLayerFrameAt(int Top, int Height) const { return Top >= 0 && Height >= 0; }
    // The height of a layer's frame not made yet, from the layer's stored height and collapsed state.
    virtual int LayerFrameHeight(int StoredHeight, bool Closed) const { return Closed ? 0 : StoredHeight; }
    virtual void SetLayerPanelHeight(int Height) {}
    // Scrolls the panel so that the part from Top, Height high, shows; a part higher than the panel from its top.
    virtual void ScrollLayerPanelTo(int Top, int Height) {}
};
