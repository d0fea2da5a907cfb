// A small layout window for the fuzz targets and their seed writer: card pages need one to exist.
#pragma once

#include "document/previewbasis.h"

#include <QImage>
#include <QTransform>

class FuzzPreview : public TPreviewBasis {
public:
    explicit FuzzPreview(QTransform Map = QTransform()) : FMap(Map) {}
    int Zoom() const override { return 100; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override { return FMap; }
    void Invalidate(const TRect&) override {}
    void InvalidateAll() override {}

private:
    QImage FFrame{64, 64, QImage::Format_ARGB32_Premultiplied};
    QTransform FMap;
};
