// Presets: sickles from circular and elliptic quarter arcs, a light bulb, and the lens forms that bend text.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// k50 and k30 are the quarter-arc handles of the radii 0.5 and 0.3, k37 and k15 those of the concave sides.
// clang-format off
constexpr TPresetRow SickleRows[] = {
    {esfSichelLinks, "SichelLinks",
     "start 0.5,0; C 0.5-k50,0 0,0.5-k50 0,0.5; C 0,0.5+k50 0.5-k50,1 0.5,1; C 0.5-k30,1 0.2,0.5+k50 0.2,0.5; "
     "C 0.2,0.5-k50 0.5-k30,0 0.5,0",
     edkNone, "", "none", "inset anticlockwise"},
    {esfSichelRechts, "SichelRechts", "image of 400 mirrorLR from 0.5,0", edkNone, "", "none", "inset"},
    {esfSichelOben, "SichelOben", "image of 400 diag from 0,0.5", edkNone, "", "none", "inset"},
    {esfSichelUnten, "SichelUnten", "image of 402 mirrorTB from 0,0.5", edkNone, "", "none", "inset anticlockwise"},
    {esfGluehbirne, "Gluehbirne",
     "start 0.339,0.955; C 0.326,0.946 0.3,0.944 0.3,0.928; C 0.3,0.912 0.326,0.909 0.339,0.899; "
     "C 0.326,0.889 0.3,0.885 0.3,0.868; C 0.3,0.851 0.326,0.845 0.339,0.834; C 0.326,0.823 0.3,0.817 0.3,0.8; "
     "C 0.3,0.783 0.326,0.777 0.339,0.766; C 0.32,0.745 0.302,0.723 0.283,0.703; "
     "C 0.266,0.685 0.248,0.669 0.23,0.652; C 0.209,0.632 0.186,0.614 0.166,0.594; "
     "C 0.127,0.555 0.083,0.518 0.051,0.473; C 0.027,0.439 0,0.401 0,0.36; C 0,0.307 0.018,0.252 0.047,0.208; "
     "C 0.077,0.162 0.119,0.122 0.165,0.092; C 0.215,0.06 0.272,0.037 0.329,0.022; C 0.384,0.007 0.442,0 0.499,0; "
     "C 0.562,0 0.626,0.009 0.687,0.026; C 0.746,0.043 0.804,0.07 0.854,0.105; "
     "C 0.896,0.136 0.934,0.175 0.96,0.219; C 0.982,0.257 1,0.3 1,0.344; L 1,0.36; "
     "C 1,0.402 0.974,0.441 0.95,0.475; C 0.92,0.519 0.878,0.553 0.84,0.59; C 0.818,0.611 0.793,0.629 0.77,0.65; "
     "C 0.751,0.668 0.734,0.687 0.715,0.705; C 0.703,0.716 0.69,0.727 0.678,0.738; "
     "C 0.669,0.746 0.661,0.754 0.653,0.762; C 0.663,0.775 0.684,0.784 0.684,0.8; "
     "C 0.684,0.815 0.663,0.821 0.653,0.832; C 0.663,0.844 0.684,0.852 0.684,0.868; "
     "C 0.684,0.883 0.663,0.889 0.653,0.899; C 0.663,0.909 0.684,0.914 0.684,0.928; "
     "C 0.684,0.942 0.663,0.946 0.653,0.955; C 0.638,0.965 0.625,0.981 0.607,0.986; C 0.57,0.996 0.531,1 0.492,1; "
     "C 0.456,1 0.419,0.996 0.384,0.986; C 0.367,0.981 0.354,0.965 0.339,0.955",
     edkNone, "", "rect 0.179,0.058,0.642,0.555"},
    // The lens and its halves bend text between their upper and lower edges.
    {esfForm11, "Form11", "start 0,0.5; C 0.3,0 0.7,0 1,0.5; C 0.7,1 0.3,1 0,0.5",
     edkHorz, "TL 0; BL 1", "rect 0.163,0.249,0.674,0.502", "inset"},
    {esfForm12, "Form12", "start 0,0.5; C 0.3,0 0.7,0 1,0.5; L 0,0.5",
     edkHorz, "TL 0; BL 1", "rect 0.163,0.249,0.674,0.253", "inset"},
    {esfForm13, "Form13", "start 0,0.5; L 1,0.5; C 0.7,1 0.3,1 0,0.5",
     edkHorz, "TL 0; BL 1", "rect 0.163,0.5,0.674,0.253", "inset"},
    // The halves bend text between their left and right edges; a curve keeps its control point on its end
    // point where it meets the straight or concave side.
    {esfForm14, "Form14", "start 0,0.5; C 0.2,0.15 0.5,0.13 0.5,0.13; L 0.5,0.87; C 0.5,0.87 0.2,0.85 0,0.5",
     edkVert, "RL 1; LL 2,0", "rect 0.163,0.262,0.336,0.477", "inset"},
    {esfForm15, "Form15", "start 0.5,0.87; L 0.5,0.13; C 0.5,0.13 0.8,0.15 1,0.5; C 0.8,0.85 0.5,0.87 0.5,0.87",
     edkVert, "RL 1,2; LL 0", "rect 0.5,0.262,0.336,0.477", "inset"},
    {esfForm16, "Form16",
     "start 0,0.5; C 0.2,0.15 0.5,0.13 0.5,0.13; C 0.5-k15,0.13 0.35,0.5-k37 0.35,0.5; "
     "C 0.35,0.5+k37 0.5-k15,0.87 0.5,0.87; C 0.5,0.87 0.2,0.85 0,0.5",
     edkVert, "RL 1,2; LL 3,0", "rect 0.132,0.31,0.214,0.372", "inset"},
    {esfForm17, "Form17",
     "start 0.5,0.87; C 0.5+k15,0.87 0.65,0.5+k37 0.65,0.5; C 0.65,0.5-k37 0.5+k15,0.13 0.5,0.13; "
     "C 0.5,0.13 0.8,0.15 1,0.5; C 0.8,0.85 0.5,0.87 0.5,0.87",
     edkVert, "RL 2,3; LL 0,1", "rect 0.65,0.31,0.214,0.372", "inset"},
};
// clang-format on

} // namespace

std::span<const TPresetRow> SicklePresetRows()
{
    return SickleRows;
}
