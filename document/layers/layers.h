// The layers of one page; knows the active layer, which receives new, pasted and selected fields.
#pragma once

class TLayer;

class TLayers {
public:
    TLayers() = default;
    virtual ~TLayers() = default;
    TLayers(const TLayers&) = delete;
    TLayers& operator=(const TLayers&) = delete;

    TLayer* AktLayer() const { return FAktLayer; }
    void ActivateLayer(TLayer* Layer) { FAktLayer = Layer; }

private:
    TLayer* FAktLayer = nullptr;
};
