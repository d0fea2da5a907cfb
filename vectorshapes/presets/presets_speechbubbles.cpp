// Presets: speech bubbles whose text sits in the body: rectangular, rounded, half-oval and octagonal.
#include "vectorshapes/presets/presetcatalogue.h"

namespace {

// clang-format off
constexpr TPresetRow SpeechBubbleRows[] = {
    {esfSprechBlase07, "SprechBlase07",
     "start 0,0; L 1,0; L 1,0.681; L 0.777,0.681; L 0.465,1; L 0.566,0.681; L 0,0.681; L 0,0",
     edkNone, "", "rect 0,0,1,0.681"},
    {esfSprechBlase08, "SprechBlase08", "image of 382 mirrorLR from 1,0", edkNone, "", "rect 0,0,1,0.681",
     "anticlockwise"},
    {esfSprechBlase09, "SprechBlase09",
     "start 0.786,0.709; L 0.511,1; L 0.621,0.709; L 0.232,0.709; C 0.168,0.709 0.114,0.692 0.068,0.658; "
     "C 0.023,0.625 0,0.584 0,0.535; L 0,0.173; C 0,0.126 0.023,0.086 0.068,0.051; C 0.114,0.017 0.168,0 0.232,0; "
     "L 0.769,0; C 0.833,0 0.888,0.017 0.933,0.051; C 0.978,0.086 1,0.126 1,0.173; L 1,0.535; "
     "C 1,0.58 0.979,0.62 0.937,0.656; C 0.895,0.691 0.844,0.709 0.786,0.709",
     edkNone, "", "rect 0,0,1,0.709"},
    {esfSprechBlase10, "SprechBlase10", "image of 384 mirrorLR from 0.214,0.709", edkNone, "", "rect 0,0,1,0.709",
     "anticlockwise"},
    // The tail's outer flank starts 0.002 below the bottom edge, where the corner ends.
    {esfSprechBlase11, "SprechBlase11",
     "start 0.618,0.738; L 0.164,0.738; C 0.119,0.738 0.08,0.726 0.048,0.702; C 0.016,0.678 0,0.65 0,0.618; "
     "L 0,0.118; C 0,0.086 0.016,0.059 0.048,0.035; C 0.08,0.012 0.119,0 0.164,0; L 0.839,0; "
     "C 0.892,0 0.932,0.011 0.959,0.034; C 0.986,0.056 1,0.084 1,0.118; L 1,0.618; C 1,0.651 0.985,0.68 0.956,0.703; "
     "C 0.926,0.727 0.886,0.739 0.836,0.74; C 0.832,0.807 0.809,0.86 0.769,0.899; "
     "C 0.728,0.939 0.659,0.972 0.561,1; C 0.613,0.954 0.647,0.906 0.663,0.855; C 0.679,0.804 0.665,0.765 0.618,0.738",
     edkNone, "", "rect 0,0,1,0.738"},
    {esfSprechBlase12, "SprechBlase12", "image of 386 mirrorLR from 0.382,0.738", edkNone, "", "rect 0,0,1,0.738",
     "anticlockwise"},
    {esfSprechBlase13, "SprechBlase13",
     "start 0.408,0.635; L 0.314,1; L 0.218,0.635; C 0.152,0.635 0.099,0.606 0.059,0.549; "
     "C 0.02,0.491 0,0.417 0,0.327; C 0,0.237 0.023,0.16 0.07,0.096; C 0.117,0.032 0.174,0 0.24,0; L 0.76,0; "
     "C 0.825,0 0.881,0.032 0.929,0.096; C 0.976,0.16 1,0.237 1,0.327; C 1,0.417 0.976,0.491 0.927,0.549; "
     "C 0.878,0.606 0.829,0.635 0.778,0.635; L 0.408,0.635",
     edkNone, "", "rect 0,0,1,0.635"},
    {esfSprechBlase14, "SprechBlase14", "image of 388 mirrorLR from 0.592,0.635", edkNone, "", "rect 0,0,1,0.635",
     "anticlockwise"},
    {esfSprechBlase15, "SprechBlase15",
     "start 1,0.177; L 1,0.478; L 0.822,0.637; L 0.462,0.637; L 0.462,1; L 0.286,0.637; L 0.176,0.637; L 0,0.49; "
     "L 0,0.177; L 0.206,0; L 0.816,0; L 1,0.177",
     edkNone, "", "rect 0,0,1,0.637"},
    // Drawn on its own, not mirrored from 390; its text area reaches 0.01 below the body.
    {esfSprechBlase16, "SprechBlase16",
     "start 0,0.187; L 0.183,0; L 0.788,0; L 1,0.187; L 1,0.481; L 0.788,0.627; L 0.712,0.627; L 0.532,1; "
     "L 0.532,0.627; L 0.183,0.627; L 0,0.481; L 0,0.187",
     edkNone, "", "rect 0,0,1,0.637"},
};
// clang-format on

} // namespace

// A mirrored bubble names its source by form number, so "image of 382" holds only while
// esfSprechBlase07 keeps the value 382 in the enum. The point after "from" is the source's start
// with x turned into 1 - x: form 384 starts at 0.786,0.709, so esfSprechBlase10 gives 0.214,0.709.
// Whoever moves the start of a source row has to move that point too. The text rectangle is
// written out again in the image row; it spans the full width, so mirroring leaves it unchanged,
// but a new body height has to be entered in both rows.
std::span<const TPresetRow> SpeechBubblePresetRows()
{
    // The array has static storage, so the span stays valid for the whole run and no row is
    // copied. Its length comes from the array type: a row added to the table is handed out without
    // a count to adjust. At present these are ten rows, the forms 382 to 391.
    return SpeechBubbleRows;
}
