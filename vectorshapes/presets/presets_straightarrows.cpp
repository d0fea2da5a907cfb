// Presets: slim and broad straight arrows with chevron heads, towards the four sides and the four corners.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// Written out where an arrow is not an exact image: the corner arrows keep values such as 0.841 beside
// 0.842, so their diagonal symmetry holds only to 0.001.
// clang-format off
constexpr TPresetRow StraightArrowRows[] = {
    {esfPfeil02O, "Pfeil02O",
     "start 0.5,0; L 1,0.446; L 1,0.613; L 0.567,0.227; L 0.567,1; L 0.433,1; L 0.433,0.227; L 0,0.613; L 0,0.446; "
     "L 0.5,0",
     edkNone, "", "none"},
    {esfPfeil02OR, "Pfeil02OR",
     "start 1,0.841; L 0.842,1; L 0.842,0.271; L 0.112,1; L 0,0.888; L 0.729,0.158; L 0,0.158; L 0.158,0; L 1,0; "
     "L 1,0.841",
     edkNone, "", "none"},
    {esfPfeil02R, "Pfeil02R", "image of 237 cw from 0.554,1", edkNone, "", "none"},
    {esfPfeil02UR, "Pfeil02UR",
     "start 0.158,1; L 0,0.841; L 0.729,0.841; L 0,0.112; L 0.112,0; L 0.841,0.729; L 0.842,0; L 1,0.158; L 1,1; "
     "L 0.158,1",
     edkNone, "", "none"},
    {esfPfeil02U, "Pfeil02U", "image of 237 half from 0.5,1", edkNone, "", "none"},
    {esfPfeil02UL, "Pfeil02UL", "image of 240 mirrorLR from 0,1 reversed", edkNone, "", "none"},
    {esfPfeil02L, "Pfeil02L", "image of 237 ccw from 0,0.5", edkNone, "", "none"},
    {esfPfeil02OL, "Pfeil02OL", "image of 238 mirrorLR from 0,0 reversed", edkNone, "", "none"},
    {esfPfeil03O, "Pfeil03O",
     "start 0.5,0; L 1,0.402; L 1,0.705; L 0.633,0.41; L 0.633,1; L 0.367,1; L 0.367,0.41; L 0,0.705; L 0,0.402; "
     "L 0.5,0",
     edkNone, "", "none"},
    // Points down and to the right, whatever its letters say.
    {esfPfeil03OR, "Pfeil03OR",
     "start 0.274,1; L 0,0.726; L 0.533,0.726; L 0,0.194; L 0.194,0; L 0.726,0.533; L 0.726,0; L 1,0.274; L 1,1; "
     "L 0.274,1",
     edkNone, "", "none"},
    {esfPfeil03R, "Pfeil03R", "image of 245 cw from 0.598,1", edkNone, "", "none"},
    // Points up and to the right.
    {esfPfeil03UR, "Pfeil03UR",
     "start 1,0.726; L 0.726,1; L 0.726,0.467; L 0.194,1; L 0,0.807; L 0.532,0.274; L 0,0.274; L 0.274,0; L 1,0; "
     "L 1,0.726",
     edkNone, "", "none"},
    {esfPfeil03U, "Pfeil03U", "image of 245 half from 0.5,1", edkNone, "", "none"},
    {esfPfeil03UL, "Pfeil03UL", "image of 246 cw from 0,1", edkNone, "", "none"},
    {esfPfeil03L, "Pfeil03L", "image of 245 ccw from 0,0.5", edkNone, "", "none"},
    {esfPfeil03OL, "Pfeil03OL", "image of 248 mirrorLR from 0,0 reversed", edkNone, "", "none"},
};
// clang-format on

} // namespace

std::span<const TPresetRow> StraightArrowPresetRows()
{
    return StraightArrowRows;
}
