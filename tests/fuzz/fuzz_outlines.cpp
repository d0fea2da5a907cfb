// Fuzz target of the outline stream: any bytes read as an outline set at file versions 24, 28 and 37
// end in a set or EReadError; a set that reads writes back stably and warps a path without harm.
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "tests/common/filer_support.h"
#include "vectorshapes/extpolygons.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::unique_ptr<TGPExtPolygons> readSet(const QByteArray& data, int version)
{
    std::unique_ptr<TGPExtPolygons> set;
    fwktest::readFrom(data, [&](TReader& reader) { set = std::make_unique<TGPExtPolygons>(reader, version); });
    return set;
}

// A small path of lines, a Bézier and a marker, as a text path would hold.
TGPGraphicsPath sampleText()
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(2, 10, 20, 30));
    path.SetMarker();
    path.AddBezier(TGPPointF(30, 10), TGPPointF(40, 0), TGPPointF(50, 40), TGPPointF(60, 10));
    path.CloseFigure();
    path.SetMarker();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int versions[] = {24, 28, 37, 37};
    const int version = versions[data[0] & 3];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::unique_ptr<TGPExtPolygons> set;
    try {
        set = readSet(bytes, version);
    } catch (const EReadError&) {
        return 0;
    }

    // Written at the current version, read back and written again: the same bytes.
    const QByteArray first = fwktest::written(*set);
    const QByteArray second = fwktest::written(*readSet(first, 37));
    if (first != second)
        std::abort();

    const TGPRectF outRect(0, 0, 100, 60);
    TGPGraphicsPath shape, warped;
    set->GetPath(shape, outRect);
    set->CanDeform();
    set->GetTextRect(set->GetInnerRect(outRect));
    set->DeformPath(outRect, sampleText(), warped);
    for (int i = 0; i < set->Count(); ++i)
        set->Polygon(i)->CalcInnerRect();
    return 0;
}
