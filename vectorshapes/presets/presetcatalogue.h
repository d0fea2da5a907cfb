// Preset catalogue: the rows that describe each preset outline as data, and the one interpreter.
#pragma once

#include "vectorshapes/extpolygon.h"
#include "vectorshapes/extpolygons.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One preset as the family tables write it. The outline is one of
//   "start x,y; L x,y; Q sx,sy x,y; Qm x,y; C x1,y1 x2,y2 x,y; M x,y; ...; closing line", where an item
//   "image <transform> i-j [reversed]" appends the images of the parts i to j written before it
//   "image of N <cw|half|ccw|mirrorLR|mirrorTB|diag|antidiag> from x,y [reversed]"
//   "polygon|star|gear|sawblade N start [dent]" (stars, gears and saw blades always set the dent)
//   "code <kinds>" for an outline computed from the values by `code`.
// A number is a constant with up to seven decimals, or centre ± named arc constant ("0.5-k50").
// Edges: "TL 7,0,1; RL 1,2,3; BL 3,4,5; LL 5,6,7" (a missing list stays empty).
// Text: "none", "calc", "widest" (calc, grown into the room curved sides leave beside it), "generator",
// "rect x,y,w,h", "points x,y x,y", "parts i,j" (part midpoints),
// "starts i,j" (part start points). A coordinate of "points" may name the built outline instead of a
// number: "mid2.x" (x of the midpoint of part 2's end points), "start1.y"; "mid2" alone is both.
// Check: what the catalogue check allows beyond the rule: "inset" (does not touch all four sides),
// "reach d" (control points up to d outside the square), "anticlockwise", "start x,y" (code rows).
struct TPresetRow {
    int form;
    const char* name;
    const char* outline;
    TGPExtDeformKind deform;
    const char* edges;
    const char* text;
    const char* check = "";
    void (*code)(TGPExtPolygon&) = nullptr;
};

// A part of a parsed outline, coordinates kept in double until the parts are made.
struct TPresetPart {
    TGPPolyPartType kind = pptLine;
    bool midControl = false; // Qm: a pptBezier3 whose control point is the midpoint
    bool gapBefore = false;  // starts elsewhere than the previous end
    int pointCount = 2;      // Ps, [controls], Pe
    std::array<std::array<double, 2>, 4> points{};
    std::array<double, 2> start() const { return points[0]; }
    std::array<double, 2> end() const { return points[size_t(pointCount - 1)]; }
};

enum class TPresetText { None, Calc, Widest, Generator, Rect, Points, Parts, Starts };

// A coordinate of a text corner: a number, or a coordinate of a part of the built outline.
struct TPresetCoordinate {
    enum Source { Value, Mid, Start } source = Value;
    int part = 0;
    bool y = false;
    double value = 0;
};
enum class TPresetGenerator { None, Code, Polygon, Star, Gear, SawBlade };

struct TParsedPreset {
    const TPresetRow* row = nullptr;
    TPresetGenerator generator = TPresetGenerator::None;
    int count = 0;
    double startAngle = 0;
    double dent = 0;
    bool dentGiven = false; // a regular polygon sets the dent only where its row writes one
    std::vector<TGPPolyPartType> codeKinds;
    std::vector<TPresetPart> parts;
    bool closingLine = false;
    std::array<TIntegerDynArray, 4> edges; // TL, RL, BL, LL
    TPresetText text = TPresetText::None;
    std::array<double, 4> textValues{};
    std::array<TPresetCoordinate, 4> textCorners{}; // "points": x1, y1, x2, y2
    // Check allowances.
    bool inset = false;
    bool anticlockwise = false;
    double reach = 0;
    std::optional<std::array<double, 2>> start;
};

// A preset of several outlines: its polygons in drawing order, each a drawn outline as above (lines and
// cubics, "start …; …"), separated by " | ". Text: "rect x,y,w,h" (text allowed), "none" (the empty
// rectangle, no text) or "calc" (the first polygon's computed rectangle; text allowed when it has a width).
// The rectangle belongs to the first polygon; holes come from nesting and drawing direction alone.
struct TCompositePresetRow {
    int form;
    const char* name;
    const char* polygons;
    const char* text;
};

struct TParsedComposite {
    const TCompositePresetRow* row = nullptr;
    std::vector<std::vector<TPresetPart>> polygons;
    TPresetText text = TPresetText::None;
    std::array<double, 4> textValues{};
};

// Every row of the catalogue, in ordinal order.
const std::vector<const TPresetRow*>& PresetRows();
// The parsed row of a form; nullptr when the form has no row or its row does not parse.
const TParsedPreset* ParsedPreset(int form);
// Why a row does not parse; empty when it does.
std::string PresetRowError(const TPresetRow& row);
// Builds the form's row into a new polygon; false when there is none.
bool BuildPresetFromRow(TGPExtPolygon& polygon, int form);

// Every composite row, in ordinal order.
const std::vector<const TCompositePresetRow*>& CompositePresetRows();
// The parsed composite row of a form; nullptr when the form has none or it does not parse.
const TParsedComposite* ParsedComposite(int form);
// Why a composite row does not parse; empty when it does.
std::string CompositeRowError(const TCompositePresetRow& row);
// Appends the composite's polygons to the set (each made current in turn) and gives the first polygon the
// text rectangle; false when the form has no composite row.
bool BuildCompositeFromRow(TGPExtPolygons& set, int form);

// Family tables.
std::span<const TPresetRow> RectanglePresetRows();
std::span<const TPresetRow> FlagPresetRows();
std::span<const TPresetRow> HousePresetRows();
std::span<const TPresetRow> HalfCirclePresetRows();
std::span<const TPresetRow> CrossPresetRows();
std::span<const TPresetRow> SymbolPresetRows();
std::span<const TPresetRow> PictogramPresetRows();
std::span<const TPresetRow> SnowflakePresetRows();
std::span<const TPresetRow> ArrowPresetRows();
std::span<const TPresetRow> BubblePresetRows();
std::span<const TPresetRow> NaturePresetRows();
std::span<const TPresetRow> SuitPresetRows();
std::span<const TPresetRow> EggPresetRows();
std::span<const TPresetRow> StraightArrowPresetRows();
std::span<const TPresetRow> SignPresetRows();
std::span<const TPresetRow> BracePresetRows();
std::span<const TPresetRow> BadgePresetRows();
std::span<const TPresetRow> ShieldPresetRows1();
std::span<const TPresetRow> ShieldPresetRows2();
std::span<const TPresetRow> StarPresetRows();
std::span<const TPresetRow> FlowerPresetRows();
std::span<const TPresetRow> SpeechBubblePresetRows();
std::span<const TPresetRow> LatinCrossPresetRows();
std::span<const TPresetRow> SicklePresetRows();
std::span<const TPresetRow> SinglePresetRows();
std::span<const TPresetRow> SunPresetRows();
std::span<const TCompositePresetRow> SymbolCompositeRows();
std::span<const TCompositePresetRow> ObjectCompositeRows();
std::span<const TCompositePresetRow> RuledCompositeRows();
std::span<const TCompositePresetRow> FlourishCompositeRows();
std::span<const TCompositePresetRow> OrnamentCompositeRows();
