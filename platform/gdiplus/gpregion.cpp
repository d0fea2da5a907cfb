// Region set operations over Qt painter paths.
#include "platform/gdiplus/gpregion.h"

#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppath.h"

#include <QRegion>

namespace {

QPainterPath infinitePath()
{
    QPainterPath p;
    p.addRect(QRectF(-InfiniteRegionExtent, -InfiniteRegionExtent, 2 * InfiniteRegionExtent, 2 * InfiniteRegionExtent));
    return p;
}

} // namespace

TGPRegion::TGPRegion() : FPath(infinitePath()) {}

TGPRegion::TGPRegion(const TGPRectF& rect) : FInfinite(false)
{
    FPath.addRect(rect.toQRectF());
}

TGPRegion::TGPRegion(const TGPGraphicsPath* path) : FInfinite(false)
{
    if (path)
        FPath = path->toQPainterPath();
}

TStatus TGPRegion::MakeInfinite()
{
    FPath = infinitePath();
    FInfinite = true;
    return Ok;
}

TStatus TGPRegion::MakeEmpty()
{
    FPath = QPainterPath();
    FInfinite = false;
    return Ok;
}

TStatus TGPRegion::Combine(const TGPRegion& other, TCombineMode mode)
{
    switch (mode) {
    case CombineModeReplace:
        *this = other;
        break;
    case CombineModeIntersect:
        if (FInfinite)
            *this = other;
        else if (!other.FInfinite)
            FPath = FPath.intersected(other.FPath);
        break;
    case CombineModeUnion:
        if (other.FInfinite)
            *this = other;
        else if (!FInfinite)
            FPath = FPath.united(other.FPath);
        break;
    case CombineModeXor:
        FPath = FPath.united(other.FPath).subtracted(FPath.intersected(other.FPath));
        FInfinite = false;
        break;
    case CombineModeExclude:
        FPath = FPath.subtracted(other.FPath);
        FInfinite = false;
        break;
    case CombineModeComplement:
        FPath = other.FPath.subtracted(FPath);
        FInfinite = false;
        break;
    }
    return Ok;
}

TStatus TGPRegion::Translate(float dx, float dy)
{
    if (!FInfinite)
        FPath.translate(dx, dy);
    return Ok;
}

TStatus TGPRegion::Transform(const TGPMatrix* matrix)
{
    if (matrix && !FInfinite)
        FPath = matrix->transform().map(FPath);
    return Ok;
}

TStatus TGPRegion::GetBounds(TGPRectF& rect, const TGPGraphics*) const
{
    rect = TGPRectF::fromQRectF(FPath.boundingRect());
    return Ok;
}

bool TGPRegion::IsEmpty(const TGPGraphics*) const
{
    if (FInfinite)
        return false;
    const QRectF b = FPath.boundingRect();
    return FPath.isEmpty() || b.width() <= 0 || b.height() <= 0;
}

bool TGPRegion::IsVisible(float x, float y, const TGPGraphics*) const
{
    return FInfinite || FPath.contains(QPointF(x, y));
}

int TGPRegion::GetRegionScansCount(const TGPMatrix* matrix) const
{
    if (FInfinite)
        return 1;
    const QPainterPath p = matrix ? matrix->transform().map(FPath) : FPath;
    const QRegion region(p.toFillPolygon().toPolygon(), p.fillRule());
    return int(region.rectCount());
}
