// Presets: crosses, stars, star bursts, gear wheels, saw blades, spikes, triangles, corners and block arrows.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// clang-format off
constexpr TPresetRow CrossRows[] = {
    {esfKreuz, "Kreuz",
     "start 0.33,0; Qm 0.67,0; Qm 0.67,0.33; Qm 1,0.33; Qm 1,0.67; Qm 0.67,0.67; Qm 0.67,1; Qm 0.33,1; "
     "Qm 0.33,0.67; Qm 0,0.67; Qm 0,0.33; Qm 0.33,0.33; Qm 0.33,0",
     edkHorz, "TL 10,0,2; BL 4,6,8", "points 0,0.33 1,0.67"},
    // Corners cut by quarter circles of radius 0.33 about the square's corners.
    {esfKreuzKonvex, "KreuzKonvex",
     "start 0.33,0; Qm 0.67,0; C 0.67,0.182254 0.817746,0.33 1,0.33; Qm 1,0.67; C 0.817746,0.67 0.67,0.817746 0.67,1; "
     "Qm 0.33,1; C 0.33,0.817746 0.182254,0.67 0,0.67; Qm 0,0.33; C 0.182254,0.33 0.33,0.182254 0.33,0",
     edkVert, "RL 1,2,3; LL 5,6,7", "points 0,0.33 1,0.67"},
    {esfKreuzRund, "KreuzRund",
     "start 0.33,0.165; C 0.33,0.073873 0.408873,0 0.5,0; C 0.591127,0 0.67,0.073873 0.67,0.165; "
     "Qm 0.67,0.33; Qm 0.835,0.33; C 0.926127,0.33 1,0.408873 1,0.5; C 1,0.591127 0.926127,0.67 0.835,0.67; "
     "Qm 0.67,0.67; Qm 0.67,0.835; C 0.67,0.926127 0.591127,1 0.5,1; C 0.408873,1 0.33,0.926127 0.33,0.835; "
     "Qm 0.33,0.67; Qm 0.165,0.67; C 0.073873,0.67 0,0.591127 0,0.5; C 0,0.408873 0.073873,0.33 0.165,0.33; "
     "Qm 0.33,0.33; Qm 0.33,0.165",
     edkHorz, "TL 13,14,0,1,3,4; BL 5,6,8,9,11,12", "points 0.165,0.33 0.835,0.67"},
    {esfEisernesKreuz, "EisernesKreuz",
     "start 0.4,0.4; Q 0.4,0.2 0.3,0; Qm 0.7,0; Q 0.6,0.2 0.6,0.4; Q 0.8,0.4 1,0.3; Qm 1,0.7; Q 0.8,0.6 0.6,0.6; "
     "Q 0.6,0.8 0.7,1; Qm 0.3,1; Q 0.4,0.8 0.4,0.6; Q 0.2,0.6 0,0.7; Qm 0,0.3; Q 0.2,0.4 0.4,0.4",
     edkNone, "", "points 0,0.4 1,0.6"},
    {esfMalteserKreuz, "MalteserKreuz",
     "start 0.4,0.4; Qm 0.3,0; Qm 0.5,0.2; Qm 0.7,0; Qm 0.6,0.4; Qm 1,0.3; Qm 0.8,0.5; Qm 1,0.7; Qm 0.6,0.6; "
     "Qm 0.7,1; Qm 0.5,0.8; Qm 0.3,1; Qm 0.4,0.6; Qm 0,0.7; Qm 0.2,0.5; Qm 0,0.3; Qm 0.4,0.4",
     edkNone, "", "points 0.2,0.4 0.8,0.6"},

    // Stars: the dent sets the inner radius (1.2 - D) / 2.
    {esfStern03, "Stern03", "star 3 0 0.8", edkNone, "", "generator", "inset start 0.5,0"},
    {esfStern04, "Stern04", "star 4 0 0.7", edkNone, "", "generator", "start 0.5,0"},
    {esfStern05, "Stern05", "star 5 0 0.7", edkNone, "", "generator", "inset start 0.5,0"},
    {esfStern06, "Stern06", "star 6 0 0.7", edkNone, "", "generator", "inset start 0.5,0"},
    {esfStern07, "Stern07", "star 7 0 0.7", edkNone, "", "generator", "inset start 0.5,0"},
    {esfStern08, "Stern08", "star 8 0 0.7", edkNone, "", "generator", "start 0.5,0"},
    {esfStern10, "Stern10", "star 10 0 0.7", edkNone, "", "generator", "inset start 0.5,0"},
    {esfStern12, "Stern12", "star 12 0 0.7", edkNone, "", "generator", "start 0.5,0"},
    {esfStern20, "Stern20", "star 20 0 0.4", edkNone, "", "generator", "start 0.5,0"},
    {esfStern30, "Stern30", "star 30 0 0.4", edkNone, "", "generator", "inset start 0.5,0"},
    {esfStern40, "Stern40", "star 40 0 0.4", edkNone, "", "generator", "start 0.5,0"},
    {esfStern50, "Stern50", "star 50 0 0.4", edkNone, "", "generator", "inset start 0.5,0"},
    {esfStern60, "Stern60", "star 60 0 0.4", edkNone, "", "generator", "start 0.5,0"},

    {esfSternSymbol2R, "SternSymbol2R",
     "start 1,0.609; L 0.513,0.718; L 0.631,0.966; L 0.426,0.834; L 0.255,1; L 0.272,0.806; L 0.088,0.797; "
     "L 0.21,0.626; L 0,0.47; L 0.271,0.397; L 0.275,0.192; L 0.374,0.352; L 0.637,0; L 0.543,0.391; L 1,0.609",
     edkNone, "", "rect 0.21,0.41,0.38,0.29"},
    // Kept as drawn: its text rectangle is not the mirror image of 127's.
    {esfSternSymbol2L, "SternSymbol2L",
     "start 0,0.609; L 0.457,0.391; L 0.363,0; L 0.626,0.352; L 0.725,0.192; L 0.729,0.397; L 1,0.47; "
     "L 0.79,0.626; L 0.912,0.797; L 0.728,0.806; L 0.745,1; L 0.574,0.834; L 0.369,0.966; L 0.487,0.718; L 0,0.609",
     edkNone, "", "rect 0.4,0.41,0.39,0.29"},

    {esfZahnrad8, "Zahnrad8", "gear 8 0 0.5", edkNone, "", "generator", "inset"},
    {esfZahnrad10, "Zahnrad10", "gear 10 0 0.5", edkNone, "", "generator", "inset"},
    {esfZahnrad12, "Zahnrad12", "gear 12 0 0.5", edkNone, "", "generator", "inset"},
    {esfZahnrad15, "Zahnrad15", "gear 15 0 0.45", edkNone, "", "generator", "inset"},
    {esfZahnrad20, "Zahnrad20", "gear 20 0 0.4", edkNone, "", "generator", "inset"},
    {esfZahnrad25, "Zahnrad25", "gear 25 0 0.35", edkNone, "", "generator", "inset"},
    {esfZahnrad30, "Zahnrad30", "gear 30 0 0.3", edkNone, "", "generator", "inset"},
    // 10 teeth take D 0.4, not a value above its 15-tooth neighbour's.
    {esfSaegeblatt10, "Saegeblatt10", "sawblade 10 0 0.4", edkNone, "", "generator", "inset"},
    {esfSaegeblatt15, "Saegeblatt15", "sawblade 15 0 0.475", edkNone, "", "generator", "inset"},
    {esfSaegeblatt20, "Saegeblatt20", "sawblade 20 0 0.45", edkNone, "", "generator", "inset"},
    {esfSaegeblatt25, "Saegeblatt25", "sawblade 25 0 0.425", edkNone, "", "generator", "inset"},
    {esfSaegeblatt30, "Saegeblatt30", "sawblade 30 0 0.4", edkNone, "", "generator", "inset"},
    {esfSaegeblatt35, "Saegeblatt35", "sawblade 35 0 0.375", edkNone, "", "generator", "inset"},
    {esfSaegeblatt40, "Saegeblatt40", "sawblade 40 0 0.35", edkNone, "", "generator", "inset"},

    // Spikes: text between the midpoints of the slanted sides, down (or across) to the base.
    {esfSpitzeO, "SpitzeO", "polygon 3 180", edkNone, "", "points mid2 mid0.x,start1.y", "inset start 0.5,0"},
    {esfSpitzeR, "SpitzeR", "polygon 3 -90", edkNone, "", "points start1.x,mid2.y mid0", "inset start 1,0.5"},
    {esfSpitzeU, "SpitzeU", "polygon 3 0", edkNone, "", "points mid0.x,start1.y mid2", "inset start 0.5,1"},
    {esfSpitzeL, "SpitzeL", "polygon 3 90", edkNone, "", "points mid0 start1.x,mid2.y", "inset start 0,0.5"},

    {esfDreieckO, "DreieckO", "start 0.5,0; Qm 1,1; Qm 0,1; Qm 0.5,0", edkHorz, "TL 2,0; BL 1", "points 0.25,0.5 0.75,1"},
    {esfDreieckR, "DreieckR", "start 0,0; Qm 1,0.5; Qm 0,1; Qm 0,0", edkVert, "RL 0,1; LL 2", "points 0,0.25 0.5,0.75"},
    {esfDreieckU, "DreieckU", "start 0,0; Qm 1,0; Qm 0.5,1; Qm 0,0", edkHorz, "TL 0; BL 1,2", "points 0.25,0 0.75,0.5"},
    {esfDreieckL, "DreieckL", "start 1,0; Qm 1,1; Qm 0,0.5; Qm 1,0", edkVert, "RL 0; LL 1,2", "points 0.5,0.25 1,0.75"},
    {esfEckeOL, "EckeOL", "start 0,0; Qm 1,0; Qm 0,1; Qm 0,0", edkHorz, "TL 0; BL 1", "points 0,0 0.5,0.5"},
    {esfEckeOR, "EckeOR", "start 0,0; Qm 1,0; Qm 1,1; Qm 0,0", edkHorz, "TL 0; BL 2", "points 0.5,0 1,0.5"},
    {esfEckeUL, "EckeUL", "start 0,0; Qm 1,1; Qm 0,1; Qm 0,0", edkHorz, "TL 0; BL 1", "points 0,0.5 0.5,1"},
    {esfEckeUR, "EckeUR", "start 1,0; Qm 1,1; Qm 0,1; Qm 1,0", edkHorz, "TL 2; BL 1", "points 0.5,0.5 1,1"},
    // Head 0.5 deep, shaft 0.5 wide; the other three are this arrow turned.
    {esfPfeilO, "PfeilO",
     "start 0,0.5; Qm 0.5,0; Qm 1,0.5; Qm 0.75,0.5; Qm 0.75,1; Qm 0.25,1; Qm 0.25,0.5; Qm 0,0.5",
     edkNone, "", "points 0.25,0.25 0.75,1"},
    {esfPfeilR, "PfeilR",
     "image of 155 cw from 0.5,0",
     edkNone, "", "points 0,0.25 0.75,0.75"},
    {esfPfeilU, "PfeilU",
     "image of 155 half from 0.25,0.5",
     edkNone, "", "points 0.25,0 0.75,0.75"},
    {esfPfeilL, "PfeilL",
     "image of 155 ccw from 0.5,0.25",
     edkNone, "", "points 0.25,0.25 1,0.75"},
};
// clang-format on

} // namespace

// Parts count from 0 at the start point, and the edge lists index them in outline order, wrapping
// past the last part. In Kreuz, part 0 is the top of the upper arm and part 10 the top of the left
// arm, so "TL 10,0,2" reads left to right and leaves out the upright parts between them. Inserting
// or removing a segment shifts the later indices, so the lists must change with the outline. The
// written-out arcs use the circle ratio 0.552285: KreuzKonvex has 0.33 * 0.552285 = 0.182254 and
// its complement 0.817746, KreuzRund 0.165 * (1 - 0.552285) = 0.073873.
std::span<const TPresetRow> CrossPresetRows()
{
    // Generator rows state a start point that has to agree with their parameters. For "polygon n
    // a" the first vertex fits (0.5 - 0.5 sin a, 0.5 + 0.5 cos a): angle 180 gives 0.5,0 for
    // SpitzeO and -90 gives 1,0.5 for SpitzeR. SpitzeO's next vertices are about 0.933,0.75 and
    // 0.067,0.75, so its text runs from 0.2835,0.375 to 0.7165,0.75. For the stars, a dent of 0.8
    // means an inner radius of 0.2, 0.7 means 0.25 and 0.4 means 0.4, so a larger dent gives
    // sharper points.
    return CrossRows;
}
