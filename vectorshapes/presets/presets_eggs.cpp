// Presets: three eggs in four directions each, and the waning and the waxing crescent moon.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// Eggs 1 and 2: quarter arcs whose handles are 0.5, 0.4 and 0.6 times the circle ratio (k50, k40, k60).
// Every direction of egg 1 starts at its topmost point and of egg 2 at its leftmost one, so one set of
// edge lists serves all four: each names the two arcs meeting at that side's outermost point.
// clang-format off
constexpr TPresetRow EggRows[] = {
    {esfEi1Oben, "Ei1Oben",
     "start 0.5,0; C 0.5+k50,0 1,0.6-k60 1,0.6; C 1,0.6+k40 0.5+k50,1 0.5,1; C 0.5-k50,1 0,0.6+k40 0,0.6; "
     "C 0,0.6-k60 0.5-k50,0 0.5,0",
     edkBoth, "TL 3,0; RL 0,1; BL 1,2; LL 2,3", "rect 0.116,0.186,0.767,0.715"},
    {esfEi1Rechts, "Ei1Rechts", "image of 204 cw from 0.4,0",
     edkBoth, "TL 3,0; RL 0,1; BL 1,2; LL 2,3", "rect 0.122,0.13,0.679,0.741"},
    {esfEi1Unten, "Ei1Unten", "image of 204 half from 0.5,0",
     edkBoth, "TL 3,0; RL 0,1; BL 1,2; LL 2,3", "rect 0.14,0.121,0.721,0.707"},
    {esfEi1Links, "Ei1Links", "image of 204 ccw from 0.6,0",
     edkBoth, "TL 3,0; RL 0,1; BL 1,2; LL 2,3", "rect 0.178,0.146,0.712,0.707"},
    // The upper half's handles are shorter, which points the narrow end.
    {esfEi2Oben, "Ei2Oben",
     "start 0,0.6; C 0,0.6-k50 0.6-k50,0 0.5,0; C 0.4+k50,0 1,0.6-k50 1,0.6; C 1,0.6+k40 0.5+k50,1 0.5,1; "
     "C 0.5-k50,1 0,0.6+k40 0,0.6",
     edkBoth, "TL 0,1; RL 1,2; BL 2,3; LL 3,0", "rect 0.256,0.118,0.488,0.831"},
    {esfEi2Rechts, "Ei2Rechts", "image of 208 cw from 0,0.5",
     edkBoth, "TL 0,1; RL 1,2; BL 2,3; LL 3,0", "rect 0.086,0.177,0.716,0.645"},
    {esfEi2Unten, "Ei2Unten", "image of 208 half from 0,0.4",
     edkBoth, "TL 0,1; RL 1,2; BL 2,3; LL 3,0", "rect 0.176,0.09,0.648,0.704"},
    {esfEi2Links, "Ei2Links", "image of 208 ccw from 0,0.5",
     edkBoth, "TL 0,1; RL 1,2; BL 2,3; LL 3,0", "rect 0.224,0.159,0.674,0.682"},
    // Egg 3's other directions turn every point and keep the part numbering.
    {esfEi3Oben, "Ei3Oben",
     "start 1,0.591; C 1,0.698 0.952,0.792 0.855,0.874; C 0.755,0.958 0.637,1 0.5,1; "
     "C 0.362,1 0.244,0.958 0.144,0.874; C 0.048,0.792 0,0.698 0,0.591; C 0,0.52 0.02,0.439 0.059,0.35; "
     "C 0.102,0.252 0.159,0.171 0.228,0.109; C 0.311,0.036 0.401,0 0.5,0; C 0.6,0 0.69,0.036 0.773,0.109; "
     "C 0.843,0.171 0.899,0.251 0.941,0.349; C 0.98,0.438 1,0.519 1,0.591",
     edkNone, "", "rect 0.136,0.203,0.728,0.665"},
    {esfEi3Rechts, "Ei3Rechts", "image of 212 cw from 0.409,1", edkNone, "", "rect 0.114,0.154,0.705,0.693"},
    {esfEi3Unten, "Ei3Unten", "image of 212 half from 0,0.409", edkNone, "", "rect 0.147,0.121,0.705,0.679"},
    {esfEi3Links, "Ei3Links", "image of 212 ccw from 0.591,0", edkNone, "", "rect 0.181,0.158,0.703,0.685"},
    // The moons keep the whole square as their text rectangle.
    {esfMondAb, "MondAb",
     "start 1,0.696; C 0.957,0.789 0.893,0.862 0.807,0.917; C 0.721,0.972 0.626,1 0.524,1; "
     "C 0.38,1 0.256,0.949 0.154,0.846; C 0.051,0.744 0,0.621 0,0.476; C 0,0.374 0.027,0.28 0.082,0.194; "
     "C 0.137,0.107 0.211,0.043 0.304,0; C 0.272,0.07 0.255,0.143 0.255,0.22; "
     "C 0.255,0.365 0.307,0.489 0.409,0.591; C 0.512,0.694 0.635,0.745 0.78,0.745; "
     "C 0.857,0.745 0.931,0.729 1,0.696",
     edkNone, "", "none"},
    // Every point mirrored, part order and direction kept: the one outline here running counter-clockwise.
    {esfMondZu, "MondZu", "image of 216 mirrorLR from 0,0.696", edkNone, "", "none", "anticlockwise"},
};
// clang-format on

} // namespace

std::span<const TPresetRow> EggPresetRows()
{
    return EggRows;
}
