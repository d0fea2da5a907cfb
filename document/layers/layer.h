// One drawing layer of a page: its id and name (the rest of the layer joins with the layer list).
#pragma once

#include <QString>

class TLayer {
public:
    TLayer(int LayerID, const QString& Name) : FLayerID(LayerID), FName(Name) {}
    virtual ~TLayer() = default;
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    int LayerID() const { return FLayerID; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }

private:
    int FLayerID;
    QString FName;
};
