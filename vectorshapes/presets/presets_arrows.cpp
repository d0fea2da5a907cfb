// Presets: the broad barbed arrow, the ice-cream cone and the chord pentagon, each in four directions.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// clang-format off
constexpr TPresetRow ArrowRows[] = {
    // Near-symmetric, but its halves are split into parts differently.
    {esfPfeil01O, "Pfeil01O",
     "start 0.032,0.976; C 0.011,0.96 0,0.933 0,0.896; L 0,0.648; C 0,0.604 0.009,0.573 0.026,0.555; "
     "C 0.043,0.537 0.083,0.518 0.144,0.498; L 0.289,0.45; C 0.327,0.437 0.354,0.425 0.369,0.413; "
     "C 0.383,0.402 0.391,0.388 0.391,0.372; C 0.391,0.343 0.374,0.329 0.339,0.329; "
     "C 0.325,0.329 0.308,0.331 0.287,0.335; L 0.218,0.346; C 0.194,0.35 0.171,0.352 0.15,0.352; "
     "C 0.112,0.352 0.082,0.346 0.06,0.334; C 0.039,0.323 0.028,0.307 0.028,0.287; "
     "C 0.028,0.274 0.033,0.263 0.043,0.252; C 0.053,0.242 0.072,0.228 0.1,0.212; L 0.38,0.047; "
     "C 0.418,0.025 0.443,0.011 0.454,0.007; C 0.465,0.002 0.48,0 0.5,0; C 0.519,0 0.533,0.002 0.544,0.007; "
     "C 0.556,0.011 0.585,0.027 0.631,0.054; L 0.9,0.214; C 0.928,0.231 0.948,0.245 0.957,0.254; "
     "C 0.967,0.264 0.972,0.275 0.972,0.287; C 0.972,0.305 0.962,0.32 0.941,0.334; "
     "C 0.92,0.347 0.894,0.354 0.865,0.354; C 0.835,0.354 0.788,0.348 0.724,0.336; "
     "C 0.699,0.331 0.679,0.329 0.663,0.329; C 0.627,0.329 0.609,0.342 0.609,0.368; "
     "C 0.609,0.396 0.625,0.416 0.655,0.43; C 0.664,0.434 0.672,0.438 0.68,0.441; "
     "C 0.697,0.447 0.714,0.453 0.731,0.459; L 0.861,0.502; C 0.919,0.522 0.957,0.541 0.974,0.559; "
     "C 0.991,0.576 1,0.606 1,0.648; L 1,0.894; C 1,0.933 0.991,0.96 0.974,0.973; "
     "C 0.952,0.991 0.915,1 0.863,1; C 0.837,1 0.811,0.997 0.785,0.992; L 0.618,0.962; L 0.567,0.951; "
     "C 0.535,0.945 0.512,0.942 0.5,0.942; L 0.446,0.949; L 0.413,0.954; L 0.239,0.988; "
     "C 0.197,0.996 0.163,1 0.137,1; C 0.088,1 0.053,0.992 0.032,0.976",
     edkNone, "", "rect 0.03,0.55,0.94,0.4"},
    // Turned part for part, in the same order.
    {esfPfeil01R, "Pfeil01R", "image of 171 cw from 0.024,0.032", edkNone, "", "rect 0.05,0.03,0.4,0.94"},
    {esfPfeil01U, "Pfeil01U", "image of 171 half from 0.968,0.024", edkNone, "", "rect 0.03,0.05,0.94,0.4"},
    {esfPfeil01L, "Pfeil01L", "image of 171 ccw from 0.976,0.968", edkNone, "", "rect 0.55,0.03,0.4,0.94"},

    // The scoop is a half circle of radius 0.25; the suffix names the scoop's side.
    {esfEisTueteO, "EisTueteO",
     "start 0.25,0.25; C 0.25,0.25-k25 0.5-k25,0 0.5,0; C 0.5+k25,0 0.75,0.25-k25 0.75,0.25; L 0.5,1; L 0.25,0.25",
     edkNone, "", "points mid3.x,0.04 mid2", "inset"},
    {esfEisTueteR, "EisTueteR", "image of 177 cw from 0,0.5", edkNone, "", "points mid0 0.96,mid3.y", "inset"},
    {esfEisTueteU, "EisTueteU", "image of 177 half from 0.25,0.75", edkNone, "", "points mid0 mid1.x,0.96", "inset"},
    {esfEisTueteL, "EisTueteL", "image of 177 ccw from 0.25,0.25", edkNone, "", "points 0.04,mid0.y mid1", "inset"},

    {esfSehnen5EckO, "Sehnen5EckO", "start 0.5,0; L 1,0.75; L 0.8,1; L 0.2,1; L 0,0.75; L 0.5,0",
     edkHorz, "TL 4,0; BL 1,2,3", "points mid4 mid0.x,1"},
    {esfSehnen5EckR, "Sehnen5EckR", "image of 181 cw from 0,0.2",
     edkHorz, "TL 0,1; BL 2,3", "points 0,mid1.y mid2"},
    {esfSehnen5EckU, "Sehnen5EckU", "image of 181 half from 0,0.25",
     edkHorz, "TL 0,1,2; BL 3,4", "points mid4.x,0 mid3"},
    {esfSehnen5EckL, "Sehnen5EckL", "image of 181 ccw from 0,0.5",
     edkHorz, "TL 0,1; BL 3,4", "points mid0 1,mid4.y"},
};
// clang-format on

} // namespace

std::span<const TPresetRow> ArrowPresetRows()
{
    // A "from" point other than the turned start renumbers the parts, so edge lists and mid
    // references can't be copied from the base row. Sehnen5EckR begins at 0,0.2, the turned end of
    // the base's part 2; the base's slanted sides 4 and 0 thereby become parts 1 and 2. Their
    // midpoints are 0.625,0.25 and 0.625,0.75, so its text runs from 0,0.25 to 0.625,0.75. The
    // span views the static table without copying it and takes its length from the array.
    return ArrowRows;
}
