// A layer's frame in the overview's layer panel (name, visible and printable buttons, its field list); the field
// library implements it and installs a factory.
#pragma once

#include <functional>
#include <memory>

class TLayer;

class TLayerFrameBasis {
public:
    virtual ~TLayerFrameBasis() = default;

    // Binds the frame to its layer and shows name, buttons, field list, stored height and collapsed state.
    virtual void SetLayer(TLayer* Layer) = 0;
    virtual bool Active() const = 0;
    virtual void SetActive(bool Value) = 0;
    virtual int Height() const = 0;
    // The layer's field list (TLayer::ListBox) changed.
    virtual void ListChanged() = 0;
    // Shows name and buttons again and repaints the list (after a field's display name changed).
    virtual void UpdateFrame() = 0;
};

// Makes the frame of a layer; a program without one shows no frames.
using TLayerFrameFactory = std::function<std::unique_ptr<TLayerFrameBasis>()>;
void SetLayerFrameFactory(TLayerFrameFactory Factory);
std::unique_ptr<TLayerFrameBasis> CreateLayerFrame();
