// Preset dispatch: the builder of each shape form, and the rectangle every form without one gets.
#include "vectorshapes/extpolygon.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/presets/presetcatalogue.h"

#include <array>

namespace {

// Builders written in code, one entry per form. An empty entry takes the preset catalogue's row
// (vectorshapes/presets/), else the rectangle. A composite form is built from its catalogue row; one
// without a row gets one polygon.
constexpr std::array<TSingleFormBuilder, ShapeFormCount> SingleFormBuilders = [] {
    std::array<TSingleFormBuilder, ShapeFormCount> table{};
    table[esfRectangle] = &TGPExtPolygon::BuildRectangle;
    return table;
}();

} // namespace

TSingleFormBuilder SingleFormBuilder(int form)
{
    return form >= 0 && form < ShapeFormCount ? SingleFormBuilders[size_t(form)] : nullptr;
}

TCompositeFormBuilder CompositeFormBuilder(int form)
{
    return IsCompositeForm(form) && ParsedComposite(form) ? &TGPExtPolygons::BuildCompositePreset : nullptr;
}

void TGPExtPolygons::BuildCompositePreset(int form)
{
    BuildCompositeFromRow(*this, form);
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
