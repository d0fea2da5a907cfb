// Brushes: the base every fill kind derives from, and the solid brush.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QBrush>

class QPainter;
class QPainterPath;

// How a brush continues outside its rectangle or image.
enum TWrapMode : int {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

class TGPBrush {
public:
    virtual ~TGPBrush() = default;
    virtual TGPBrush* Clone() const = 0;
    TStatus GetLastStatus() const { return Ok; }

    // Fills the path, given in world units, on a painter whose transform maps world to device.
    // Brushes that Qt cannot express (path gradients, device-aligned hatches) override this.
    virtual void FillPath(QPainter& painter, const QPainterPath& path) const;
    // The Qt brush for plain fills; the painter's world-to-device transform is at hand for brushes tied to it.
    virtual QBrush toQBrush(const QTransform& worldToDevice) const = 0;
};

class TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(TARGB color) : FColor(color) {}
    TGPBrush* Clone() const override { return new TGPSolidBrush(FColor); }

    TARGB GetColor() const { return FColor; }
    TStatus SetColor(TARGB color)
    {
        FColor = color;
        return Ok;
    }
    QBrush toQBrush(const QTransform& worldToDevice) const override;

private:
    TARGB FColor;
};
