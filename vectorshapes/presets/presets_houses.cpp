// Presets: notched and peaked rectangles, houses, troughs, curved tops, cylinders and wave bands.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// clang-format off
constexpr TPresetRow HouseRows[] = {
    {esfForm3, "Form3", "start 0,0; L 0.5,0.2; L 1,0; L 1,1; L 0.5,0.8; L 0,1; L 0,0",
     edkHorz, "TL 0,1; BL 3,4", "calc"},
    {esfForm4, "Form4", "start 0,0.2; L 0.33,0; L 0.67,0; L 1,0.2; L 1,1; L 0.67,0.8; L 0.33,0.8; L 0,1; L 0,0.2",
     edkHorz, "TL 0,1,2; BL 4,5,6", "calc"},
    {esfForm5, "Form5", "image of 53 half from 0,0",
     edkHorz, "TL 0,1,2; BL 4,5,6", "calc"},
    {esfForm6, "Form6", "start 0,0; L 0.33,0.2; L 0.67,0.2; L 1,0; L 1,1; L 0.67,0.8; L 0.33,0.8; L 0,1; L 0,0",
     edkHorz, "TL 0,1,2; BL 4,5,6", "calc"},
    {esfForm7, "Form7", "start 0,0; L 1,0; L 0.8,0.5; L 1,1; L 0,1; L 0.2,0.5; L 0,0",
     edkVert, "RL 1,2; LL 4,5", "calc"},
    {esfForm8, "Form8", "image of 53 ccw from 0.2,0",
     edkVert, "RL 1,2,3; LL 5,6,7", "calc"},
    {esfForm9, "Form9", "image of 53 cw from 0,0",
     edkVert, "RL 1,2,3; LL 5,6,7", "calc"},
    {esfForm10, "Form10", "image of 55 cw from 0,0",
     edkVert, "RL 1,2,3; LL 5,6,7", "calc"},

    {esfHaus1O, "Haus1O", "start 0,0.4; L 0.5,0; L 1,0.4; L 1,1; L 0,1; L 0,0.4",
     edkHorz, "TL 0,1; BL 3", "calc"},
    {esfHaus1R, "Haus1R", "image of 60 cw from 0,0",
     edkVert, "RL 1,2; LL 4", "calc"},
    {esfHaus1U, "Haus1U", "image of 60 half from 0,0",
     edkHorz, "TL 0; BL 2,3", "calc"},
    {esfHaus1L, "Haus1L", "image of 60 ccw from 0.4,0",
     edkVert, "RL 1; LL 3,4", "calc"},
    {esfHaus2O, "Haus2O", "start 0,0.4; L 0.33,0; L 0.67,0; L 1,0.4; L 1,1; L 0,1; L 0,0.4",
     edkHorz, "TL 0,1,2; BL 4", "calc"},
    {esfHaus2R, "Haus2R", "image of 64 cw from 0,0",
     edkVert, "RL 1,2,3; LL 5", "calc"},
    {esfHaus2U, "Haus2U", "image of 64 half from 0,0",
     edkHorz, "TL 0; BL 2,3,4", "calc"},
    {esfHaus2L, "Haus2L", "image of 64 ccw from 0.4,0",
     edkVert, "RL 1; LL 3,4,5", "calc"},
    {esfTrog1O, "Trog1O", "start 0,0; L 0.5,0.4; L 1,0; L 1,1; L 0,1; L 0,0",
     edkHorz, "TL 0,1; BL 3", "calc"},
    {esfTrog1R, "Trog1R", "image of 68 cw from 0,0",
     edkVert, "RL 1,2; LL 4", "calc"},
    {esfTrog1U, "Trog1U", "image of 68 half from 0,0",
     edkHorz, "TL 0; BL 2,3", "calc"},
    {esfTrog1L, "Trog1L", "image of 68 ccw from 0,0",
     edkVert, "RL 1; LL 3,4", "calc"},
    {esfTrog2O, "Trog2O", "start 0,0; L 0.33,0.4; L 0.67,0.4; L 1,0; L 1,1; L 0,1; L 0,0",
     edkHorz, "TL 0,1,2; BL 4", "calc"},
    {esfTrog2R, "Trog2R", "image of 72 cw from 0,0",
     edkVert, "RL 1,2,3; LL 5", "calc"},
    {esfTrog2U, "Trog2U", "image of 72 half from 0,0",
     edkHorz, "TL 0; BL 2,3,4", "calc"},
    {esfTrog2L, "Trog2L", "image of 72 ccw from 0,0",
     edkVert, "RL 1; LL 3,4,5", "calc"},

    {esfGekruemmt1, "Gekruemmt1", "start 0,0; C 0.25,0.3 0.5,0.4 1,0.5; Qm 1,0.9; Q 0.5,1 0,0.9; Qm 0,0",
     edkHorz, "TL 0; BL 2", "calc", "inset"},
    {esfGekruemmt2, "Gekruemmt2", "image of 76 mirrorLR from 0,0.5 reversed",
     edkHorz, "TL 0; BL 2", "calc", "inset"},
    {esfGekruemmt3, "Gekruemmt3", "start 0,0; C 0.5,0.1 0.75,0.2 1,0.5; Qm 1,1; Q 0.5,0.9 0,1; Qm 0,0",
     edkHorz, "TL 0; BL 2", "calc"},
    {esfGekruemmt4, "Gekruemmt4", "image of 78 mirrorLR from 0,0.5 reversed",
     edkHorz, "TL 0; BL 2", "calc"},
    {esfZylinderO, "ZylinderO", "start 0,0.2; Q 0.5,0 1,0.2; Qm 1,1; Q 0.5,0.8 0,1; Qm 0,0.2",
     edkHorz, "TL 0; BL 2", "calc", "inset"},
    {esfZylinderU, "ZylinderU", "image of 80 half from 0,0",
     edkHorz, "TL 0; BL 2", "calc", "inset"},
    {esfZylinderR, "ZylinderR", "image of 80 cw from 0,0",
     edkVert, "RL 1; LL 3", "calc", "inset"},
    {esfZylinderL, "ZylinderL", "image of 80 ccw from 0.2,0",
     edkVert, "RL 1; LL 3", "calc", "inset"},
    {esfWelle1, "Welle1",
     "start 0,0.1; Q 0.165,0 0.33,0.1; Q 0.5,0.2 0.67,0.1; Q 0.835,0 1,0.1; Qm 1,0.9; "
     "Q 0.835,0.8 0.67,0.9; Q 0.5,1 0.33,0.9; Q 0.165,0.8 0,0.9; Qm 0,0.1",
     edkHorz, "TL 0,1,2; BL 4,5,6", "calc", "inset"},
    {esfWelle2, "Welle2", "image of 84 half from 0,0.1",
     edkHorz, "TL 0,1,2; BL 4,5,6", "calc", "inset"},
    {esfWelle3, "Welle3", "image of 84 cw from 0.1,0",
     edkVert, "RL 1,2,3; LL 5,6,7", "calc", "inset"},
    {esfWelle4, "Welle4", "image of 84 ccw from 0.1,0",
     edkVert, "RL 1,2,3; LL 5,6,7", "calc", "inset"},
};
// clang-format on

} // namespace

// Every outline here keeps to one running direction, so a turned row's indices follow from its
// "from" point. Form4 has parts 0 to 2 on top, 3 on the right, 4 to 6 below and 7 on the left.
// Form8 turns it counter-clockwise and starts at 0.2,0, the turned start of part 3; part 3 becomes
// 0, the bottom parts become 1 to 3 on the right, and the top parts become 5 to 7 on the left.
// Form5 starts at the turned part 4 instead, which brings back the very lists of Form4, because
// four parts are half of eight.
std::span<const TPresetRow> HousePresetRows()
{
    // A curve with one control point goes halfway from the line between its ends towards that
    // point. In Welle1 the ends lie at 0.1 and the control points at 0 and 0.2, so the upper edge
    // swings between 0.05 and 0.15; the lower edge swings between 0.85 and 0.95 in step, which
    // keeps the band 0.8 thick. That gap of 0.05 is why the waves are marked "inset". Gekruemmt1
    // is marked as well, since its bottom curve reaches 0.95, while Gekruemmt3 has its lower
    // corners at 1 and is not.
    return HouseRows;
}
