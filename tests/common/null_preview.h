// A layout window that shows nothing, for tests, fuzz targets and benchmarks whose fields and card pages need one
// to exist: a fixed zoom, an optional map from layout units to pixels and a small frame.
#pragma once

#include "document/previewbasis.h"

#include <QImage>
#include <QSize>
#include <QTransform>

class TNullPreview : public TPreviewBasis {
public:
    explicit TNullPreview(QTransform Map = QTransform(), QSize FrameSize = QSize(64, 64))
        : FFrame(FrameSize, QImage::Format_ARGB32_Premultiplied), FMap(Map)
    {
    }
    int Zoom() const override { return 100; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override { return FMap; }
    void Invalidate(const TRect&) override {}
    void InvalidateAll() override {}

private:
    QImage FFrame;
    QTransform FMap;
};
