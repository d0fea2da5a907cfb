// Default brush filling and the solid brush.
#include "platform/gdiplus/gpbrush.h"

#include "platform/colors.h"
#include "platform/gdiplus/gprowslices.h"

#include <QPainter>
#include <QPainterPath>

// The painter's current world transform goes to toQBrush, so a brush tied to device pixels can be
// built to match it.
void TGPBrush::FillPath(QPainter& painter, const QPainterPath& path) const
{
    FillPathInRows(painter, path, toQBrush(painter.worldTransform()));
}

QBrush TGPSolidBrush::toQBrush(const QTransform&) const
{
    return QBrush(ARGBToQColor(FColor));
}
