// What the document needs of the layout window's drawing surface: the visible part in layout units.
#include "document/previewbasis.h"

#include <cmath>

TRect TPreviewBasis::VisibleRect()
{
    const QImage& frame = Frame();
    bool invertible = false;
    const QTransform toLayout = LayoutToDevice().inverted(&invertible);
    if (!invertible || frame.isNull())
        return TRect{};
    const QRectF r = toLayout.mapRect(QRectF(0, 0, frame.width(), frame.height()));
    return TRect{int(std::floor(r.left())), int(std::floor(r.top())), int(std::ceil(r.right())),
                 int(std::ceil(r.bottom()))};
}
