// Preset dispatch: the builder of each shape form, and the rectangle every form without one gets.
#include "vectorshapes/extpolygon.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlinehelpers.h"

#include <array>

namespace {

// One entry per form. The preset catalogue (vectorshapes/presets/) fills these; an empty entry
// takes the rectangle, or for a composite one polygon through the single-form table.
constexpr std::array<TSingleFormBuilder, ShapeFormCount> SingleFormBuilders = [] {
    std::array<TSingleFormBuilder, ShapeFormCount> table{};
    table[esfRectangle] = &TGPExtPolygon::BuildRectangle;
    return table;
}();

constexpr std::array<TCompositeFormBuilder, ShapeFormCount> CompositeFormBuilders = [] {
    std::array<TCompositeFormBuilder, ShapeFormCount> table{};
    return table;
}();

} // namespace

TSingleFormBuilder SingleFormBuilder(int form)
{
    return form >= 0 && form < ShapeFormCount ? SingleFormBuilders[size_t(form)] : nullptr;
}

TCompositeFormBuilder CompositeFormBuilder(int form)
{
    return form >= 0 && form < ShapeFormCount ? CompositeFormBuilders[size_t(form)] : nullptr;
}

void TGPExtPolygon::BuildRectangle()
{
    AddLine(GpPt(0, 0), GpPt(1, 0));
    AddLine(GpPt(1, 0), GpPt(1, 1));
    AddLine(GpPt(1, 1), GpPt(0, 1));
    AddLine(GpPt(0, 1), GpPt(0, 0));
    // Never warped, yet its edges are set so that the inner rectangle can be computed from them.
    FDeformKind = edkNone;
    SetTLParts({0});
    SetRLParts({1});
    SetBLParts({2});
    SetLLParts({3});
}
