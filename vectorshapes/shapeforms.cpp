// Shape forms: which forms are composite, dented, never warped or handled polygon by polygon.
#include "vectorshapes/shapeforms.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

// Both ends belong to the range, so a single form is written twice, as in {126, 126}.
struct TFormRange {
    int first, last;
};
using TFormSet = std::array<bool, ShapeFormCount>;

// Evaluated at compile time for the sets below, so a range reaching ShapeFormCount or beyond stops
// the build instead of writing past the array.
constexpr TFormSet formSet(std::initializer_list<TFormRange> ranges)
{
    TFormSet set{};
    for (const TFormRange& r : ranges)
        for (int f = r.first; f <= r.last; ++f)
            set[size_t(f)] = true;
    return set;
}

constexpr TFormSet unite(TFormSet a, const TFormSet& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = a[i] || b[i];
    return a;
}

// The symbol composites, the core of several of the sets below.
constexpr TFormSet PerPolygonForms =
    formSet({{126, 126}, {163, 165}, {169, 169}, {175, 175}, {187, 188}, {195, 196}, {338, 381}});
constexpr TFormSet CompositeForms = unite(PerPolygonForms, formSet({{412, 414}, {416, 416}, {419, 419}, {428, 428}}));
constexpr TFormSet OuterPerPolygonForms = CompositeForms;
constexpr TFormSet DentedForms = formSet({{6, 18}, {113, 125}, {143, 146}});
// Covers the composite forms as well: 428, listed singly among the composites, falls here into 422
// to 437.
constexpr TFormSet NonDeformingForms =
    unite(PerPolygonForms, formSet({{412, 414}, {416, 416}, {419, 419}, {422, 437}}));

bool contains(const TFormSet& set, int form)
{
    // The range test has to come before the index, since a form number read from a layout may be
    // unknown: -1 or 440 answers false.
    return form >= 0 && form < ShapeFormCount && set[size_t(form)];
}

} // namespace

bool IsCompositeForm(int form)
{
    return contains(CompositeForms, form);
}
bool FormHasDellung(int form)
{
    return contains(DentedForms, form);
}
bool FormNeverDeforms(int form)
{
    return contains(NonDeformingForms, form);
}
bool FormWorksPerPolygon(int form)
{
    return contains(PerPolygonForms, form);
}
bool FormOuterPerPolygon(int form)
{
    return contains(OuterPerPolygonForms, form);
}

// Takes the plain number, so an unknown form ends in the default and offers no adjustable values.
TGPExtAlterValues AlterValuesOf(int form)
{
    switch (form) {
    case esfRoundRect:
    case esfInvRoundRect: return eavCorners;
    case esfRoundRect1: return eavTL_BR;
    case esfRoundRect2: return eavTR_BL;
    case esfRectHKoncav:
    case esfRectHKonvex: return eavLeftRight;
    case esfRectVKoncav:
    case esfRectVKonvex: return eavTopBottom;
    case esfRectKoncav:
    case esfRectKonvex: return eavSides;
    default: return eavNone;
    }
}
