// Dash patterns of the extended pen and their inverse forms.
#include "drawing/gpextpen.h"

namespace {

// Keeps each dash style as alternating dash and gap lengths and turns it into a custom dash
// pattern on the pen. Both setters store their value and rebuild pattern and offset together,
// because the inverse form needs the two to match.
const std::vector<float>& normalPattern(TExtDashStyle style)
{
    static const std::vector<float> patterns[ExtDashStyleCount] = {
        {},           {1, 1},
        {2, 1},       {2, 2},
        {2, 3},       {3, 1},
        {3, 2},       {3, 3},
        {2, 1, 1, 1}, {2, 1, 1, 1, 1, 1},
        {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1},
        {5, 5},       {10, 10},
        {15, 15},     {20, 20},
        {25, 25},
    };
    // The table follows the enumerator order; a number beyond it gets the empty solid pattern.
    return patterns[style < ExtDashStyleCount ? style : 0];
}

} // namespace

std::vector<float> ExtDashPattern(TExtDashStyle style, bool inverse)
{
    std::vector<float> pattern = normalPattern(style);
    // The inverse moves the last gap to the front, so dashes and gaps trade places.
    if (inverse && !pattern.empty())
        std::rotate(pattern.rbegin(), pattern.rbegin() + 1, pattern.rend());
    return pattern;
}

void TGPExtPen::SetExtDashStyle(TExtDashStyle style)
{
    if (style == FExtDashStyle)
        return;
    FExtDashStyle = style;
    UpdateDashPattern();
}

void TGPExtPen::SetInverseDash(bool inverse)
{
    if (inverse == FInverseDash)
        return;
    FInverseDash = inverse;
    UpdateDashPattern();
}

void TGPExtPen::UpdateDashPattern()
{
    // Leaves before the pattern is used, so front() below has an element.
    if (FExtDashStyle == edsSolid || FExtDashStyle >= ExtDashStyleCount) {
        SetDashStyle(DashStyleSolid);
        return;
    }
    SetDashStyle(DashStyleCustom);
    const std::vector<float> pattern = ExtDashPattern(FExtDashStyle, FInverseDash);
    if (FInverseDash) {
        // For {3, 1} the inverse is {1, 3}. Starting 1 into it gives a gap of 3, then a dash of 1,
        // just where the normal form is blank.
        SetDashOffset(pattern.front());
        SetDashPattern(pattern);
    } else {
        SetDashPattern(pattern);
        SetDashOffset(0);
    }
}

TExtDashStyle PenStyleToExtDashStyle(int penStyle)
{
    switch (penStyle) {
    case 1: return edsDash31;
    case 2: return edsDot;
    case 3: return edsDash3Dot;
    case 4: return edsDash3DotDot;
    default: return edsSolid;
    }
}
