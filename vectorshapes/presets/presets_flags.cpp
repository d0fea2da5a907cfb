// Presets: waving flags, wavy squares, trapezoids, parallelograms, tapering forms, chevrons and zigzag bands.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// clang-format off
constexpr TPresetRow FlagRows[] = {
    {esfFahne1, "Fahne1", "start 0,0; C 0.25,0.3 0.75,-0.2 1,0.1; Qm 1,1; C 0.75,0.7 0.25,1.2 0,0.9; Qm 0,0",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "calc", "reach 0.2"},
    {esfFahne2, "Fahne2", "image of 22 mirrorLR from 0,0.1 reversed",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "calc", "reach 0.2"},
    // Not the diagonal image of 22: the right side's control point is (0.6, 0.75).
    {esfFahne3, "Fahne3", "start 0,0; Qm 0.9,0; C 1.2,0.25 0.6,0.75 1,1; Qm 0.1,1; C -0.2,0.75 0.3,0.25 0,0",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "calc", "reach 0.2"},
    {esfFahne4, "Fahne4", "image of 24 mirrorTB from 0.1,0 reversed",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "calc", "reach 0.2"},
    {esfForm1, "Form1",
     "start 0.05,0.05; C 0.3,0.15 0.7,-0.05 0.95,0.05; C 0.85,0.3 1.05,0.7 0.95,0.95; "
     "C 0.7,0.75 0.3,1.05 0.05,0.95; C 0.15,0.7 -0.05,0.3 0.05,0.05",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "calc", "inset reach 0.05"},
    {esfForm2, "Form2", "image of 26 mirrorLR from 0.05,0.05 reversed",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "calc", "inset reach 0.05"},

    {esfTrapezO, "TrapezO", "start 0.25,0; Qm 0.75,0; Qm 1,1; Qm 0,1; Qm 0.25,0",
     edkVert, "RL 1; LL 3", "calc"},
    {esfTrapezU, "TrapezU", "image of 28 half from 0,0",
     edkVert, "RL 1; LL 3", "calc"},
    {esfTrapezR, "TrapezR", "image of 28 cw from 0,0",
     edkHorz, "TL 0; BL 2", "calc"},
    {esfTrapezL, "TrapezL", "image of 28 ccw from 0,0.25",
     edkHorz, "TL 0; BL 2", "calc"},
    {esfParalleloR, "ParalleloR", "start 0.3,0; Qm 1,0; Qm 0.7,1; Qm 0,1; Qm 0.3,0",
     edkVert, "RL 1; LL 3", "calc"},
    {esfParalleloL, "ParalleloL", "image of 32 mirrorLR from 0,0 reversed",
     edkVert, "RL 1; LL 3", "calc"},
    {esfParalleloO, "ParalleloO", "image of 32 diag from 0,0.3 reversed",
     edkHorz, "TL 0; BL 2", "calc"},
    {esfParalleloU, "ParalleloU", "image of 32 cw from 0,0",
     edkHorz, "TL 0; BL 2", "calc"},
    // Text between the points a quarter along the slanted sides.
    {esfVerjuengendRO, "VerjuengendRO", "start 0,0.25; Qm 1,0; Qm 1,0.25; Qm 0,1; Qm 0,0.25",
     edkHorz, "TL 0; BL 2", "points 0.25,0.1875 0.75,0.4375"},
    {esfVerjuengendLO, "VerjuengendLO", "image of 36 mirrorLR from 0,0 reversed",
     edkHorz, "TL 0; BL 2", "rect 0.25,0.1875,0.5,0.25"},
    {esfVerjuengendRU, "VerjuengendRU", "image of 36 mirrorTB from 0,0 reversed",
     edkHorz, "TL 0; BL 2", "rect 0.25,0.5625,0.5,0.25"},
    {esfVerjuengendLU, "VerjuengendLU", "image of 36 half from 0,0.75",
     edkHorz, "TL 0; BL 2", "points 0.25,0.5625 0.75,0.8125"},

    {esfDoppelpfeilO, "DoppelpfeilO", "start 0,0.25; Qm 0.5,0; Qm 1,0.25; Qm 1,1; Qm 0.5,0.75; Qm 0,1; Qm 0,0.25",
     edkBoth, "TL 0,1; RL 2; BL 3,4; LL 5", "calc"},
    {esfDoppelpfeilR, "DoppelpfeilR", "image of 40 cw from 0,0",
     edkBoth, "TL 0; RL 1,2; BL 3; LL 4,5", "calc"},
    {esfDoppelpfeilU, "DoppelpfeilU", "image of 40 half from 0,0",
     edkBoth, "TL 0,1; RL 2; BL 3,4; LL 5", "calc"},
    {esfDoppelpfeilL, "DoppelpfeilL", "image of 40 ccw from 0.25,0",
     edkBoth, "TL 0; RL 1,2; BL 3; LL 4,5", "calc"},

    {esfZickZack1, "ZickZack1",
     "start 0,0.2; L 0.33,0; L 0.67,0.2; L 1,0; Qm 1,0.8; L 0.67,1; L 0.33,0.8; L 0,1; Qm 0,0.2",
     edkBoth, "TL 0,1,2; RL 3; BL 4,5,6; LL 7", "calc"},
    {esfZickZack2, "ZickZack2", "image of 44 mirrorLR from 0,0 reversed",
     edkBoth, "TL 0,1,2; RL 3; BL 4,5,6; LL 7", "calc"},
    {esfZickZack3, "ZickZack3", "image of 44 ccw from 0,0",
     edkBoth, "TL 0; RL 1,2,3; BL 4; LL 5,6,7", "calc"},
    {esfZickZack4, "ZickZack4", "image of 44 diag from 0.2,0 reversed",
     edkBoth, "TL 0; RL 1,2,3; BL 4; LL 5,6,7", "calc"},
    {esfZickZack5, "ZickZack5",
     "start 0,0.2; L 0.25,0; L 0.5,0.2; L 0.75,0; L 1,0.2; Qm 1,1; L 0.75,0.8; L 0.5,1; L 0.25,0.8; L 0,1; Qm 0,0.2",
     edkBoth, "TL 0,1,2,3; RL 4; BL 5,6,7,8; LL 9", "calc"},
    {esfZickZack6, "ZickZack6", "image of 48 half from 0,0",
     edkBoth, "TL 0,1,2,3; RL 4; BL 5,6,7,8; LL 9", "calc"},
    {esfZickZack7, "ZickZack7", "image of 48 cw from 0,0",
     edkBoth, "TL 0; RL 1,2,3,4; BL 5; LL 6,7,8,9", "calc"},
    {esfZickZack8, "ZickZack8", "image of 48 ccw from 0.2,0",
     edkBoth, "TL 0; RL 1,2,3,4; BL 5; LL 6,7,8,9", "calc"},
};
// clang-format on

} // namespace

// A mirror image flips the running direction, and "reversed" turns it back to clockwise, which the
// edge lists rely on. Fahne1 has its corners at 0,0, 1,0.1, 1,1 and 0,0.9; mirrored left to right
// and reversed from 0,0.1, Fahne2 runs to 1,0, then 1,0.9, then 0,1, so part 0 is still the top
// and part 1 the right side. Without "reversed", part 0 would be the left side and the lists would
// name the wrong parts. Turned images keep their direction and do without the word. "diag" swaps x
// and y, which also flips the direction, so those rows carry it too.
std::span<const TPresetRow> FlagPresetRows()
{
    // The reach values match how far control points lie outside the unit square: Fahne1 goes to
    // -0.2 and 1.2, hence 0.2, and Form1 to -0.05 and 1.05, hence 0.05. Text areas come in two
    // notations that must not be mixed up: "points" gives two opposite corners, "rect" gives a
    // corner, then width and height. VerjuengendRO's top side falls from 0.25 to 0 across the
    // width, so a quarter along it lies 0.25,0.1875, and a quarter along the bottom side from the
    // right lies 0.75,0.4375. VerjuengendLO states the same area as "rect 0.25,0.1875,0.5,0.25".
    return FlagRows;
}
