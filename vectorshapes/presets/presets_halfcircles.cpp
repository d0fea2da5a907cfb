// Presets: half circles, and rectangles with one side a half circle or an arch, outwards or inwards.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// clang-format off
constexpr TPresetRow HalfCircleRows[] = {
    // Text: the square inscribed in the full circle, cut at the flat side.
    {esfHalbkreisO, "HalbkreisO", "start 0,0.5; C 0,0.5-k50 0.5-k50,0 0.5,0; C 0.5+k50,0 1,0.5-k50 1,0.5; Qm 0,0.5",
     edkHorz, "TL 0,1; BL 2", "points 0.1464466,0.1464466 0.8535534,0.5", "inset"},
    {esfHalbkreisR, "HalbkreisR", "image of 88 cw from 0.5,0",
     edkVert, "RL 0,1; LL 2", "points 0.5,0.1464466 0.8535534,0.8535534", "inset"},
    {esfHalbkreisU, "HalbkreisU", "image of 88 half from 1,0.5",
     edkHorz, "TL 2; BL 0,1", "points 0.1464466,0.5 0.8535534,0.8535534", "inset"},
    {esfHalbkreisL, "HalbkreisL", "image of 88 ccw from 0.5,1",
     edkVert, "RL 2; LL 0,1", "points 0.1464466,0.1464466 0.5,0.8535534", "inset"},

    {esfRectRundO, "RectRundO",
     "start 0,0.5; C 0,0.5-k50 0.5-k50,0 0.5,0; C 0.5+k50,0 1,0.5-k50 1,0.5; L 1,1; L 0,1; L 0,0.5",
     edkHorz, "TL 0,1; BL 3", "calc"},
    {esfRectRundR, "RectRundR", "image of 92 cw from 0,0",
     edkVert, "RL 1,2; LL 4", "calc"},
    {esfRectRundU, "RectRundU", "image of 92 half from 0,0",
     edkHorz, "TL 0; BL 2,3", "calc"},
    {esfRectRundL, "RectRundL", "image of 92 ccw from 0.5,0",
     edkVert, "RL 1; LL 3,4", "calc"},

    {esfRectBogenO, "RectBogenO", "start 0,0.2; Q 0.5,0 1,0.2; L 1,1; L 0,1; L 0,0.2",
     edkHorz, "TL 0; BL 2", "calc", "inset"},
    {esfRectBogenR, "RectBogenR", "image of 96 cw from 0,0",
     edkVert, "RL 1; LL 3", "calc", "inset"},
    {esfRectBogenU, "RectBogenU", "image of 96 half from 0,0",
     edkHorz, "TL 0; BL 2", "calc", "inset"},
    {esfRectBogenL, "RectBogenL", "image of 96 ccw from 0.2,0",
     edkVert, "RL 1; LL 3", "calc", "inset"},

    {esfRectInvRundO, "RectInvRundO",
     "start 0,0; C 0,0+k50 0.5-k50,0.5 0.5,0.5; C 0.5+k50,0.5 1,0+k50 1,0; L 1,1; L 0,1; L 0,0",
     edkHorz, "TL 0,1; BL 3", "calc"},
    {esfRectInvRundR, "RectInvRundR", "image of 100 cw from 0,0",
     edkVert, "RL 1,2; LL 4", "calc"},
    {esfRectInvRundU, "RectInvRundU", "image of 100 half from 0,0",
     edkHorz, "TL 0; BL 2,3", "calc"},
    {esfRectInvRundL, "RectInvRundL", "image of 100 ccw from 0,0",
     edkVert, "RL 1; LL 3,4", "calc"},

    {esfRectInvBogenO, "RectInvBogenO", "start 0,0; Q 0.5,0.2 1,0; L 1,1; L 0,1; L 0,0",
     edkHorz, "TL 0; BL 2", "calc"},
    {esfRectInvBogenR, "RectInvBogenR", "image of 104 cw from 0,0",
     edkVert, "RL 1; LL 3", "calc"},
    {esfRectInvBogenU, "RectInvBogenU", "image of 104 half from 0,0",
     edkHorz, "TL 0; BL 2", "calc"},
    {esfRectInvBogenL, "RectInvBogenL", "image of 104 ccw from 0,0",
     edkVert, "RL 1; LL 3", "calc"},
};
// clang-format on

} // namespace

// The half circles and the rounded rectangles number their images differently. HalbkreisU starts
// at 1,0.5, the turned start of its base, so parts 0 and 1 are still the arcs and the lists merely
// swap sides. RectRundU starts at 0,0, the turned start of base part 3, so that part becomes 0,
// and the arcs 0 and 1 become 2 and 3, hence "TL 0; BL 2,3". Changing a "from" point therefore
// means rotating the indices in the same row.
std::span<const TPresetRow> HalfCirclePresetRows()
{
    // The text corner 0.1464466 is 0.5 - 0.5 / sqrt(2), where the diagonal meets a circle of
    // radius 0.5. Rows marked "inset" have outlines that stop short of the square on some side:
    // RectBogenO's top curve has its control point at 0 but its ends at 0.2, so it peaks at 0.1.
    // RectInvBogenO has its corners on the square and goes without the mark.
    return HalfCircleRows;
}
