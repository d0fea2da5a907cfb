// Preset catalogue: parses the family tables once and builds any row into a polygon.
#include "vectorshapes/presets/presetcatalogue.h"

#include "vectorshapes/outlinehelpers.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

using TPt = std::array<double, 2>;

// Bézier control distances r × 0.552284 of the quarter arcs, held as floats; an arc coordinate is
// centre ± one of these, summed in double and rounded once.
struct TArcConstant {
    std::string_view name;
    float value;
};
constexpr std::array<TArcConstant, 9> ArcConstants{{{"k60", 0.3313704f},
                                                    {"k50", 0.276142f},
                                                    {"k40", 0.2209136f},
                                                    {"k37", 0.2043451f},
                                                    {"k30", 0.1656852f},
                                                    {"k25", 0.138071f},
                                                    {"k15", 0.0828426f},
                                                    {"k10", 0.0552284f},
                                                    {"k05", 0.0276142f}}};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> splitOn(std::string_view s, char separator)
{
    std::vector<std::string_view> items;
    while (true) {
        const size_t at = s.find(separator);
        const std::string_view item = trimmed(s.substr(0, at));
        if (!item.empty())
            items.push_back(item);
        if (at == std::string_view::npos)
            return items;
        s.remove_prefix(at + 1);
    }
}

// The image of (x, y) under a transform of the unit square, on the values as written.
std::optional<TPt> transformed(std::string_view transform, const TPt& p)
{
    const double x = p[0], y = p[1];
    if (transform == "cw")
        return TPt{1 - y, x};
    if (transform == "half")
        return TPt{1 - x, 1 - y};
    if (transform == "ccw")
        return TPt{y, 1 - x};
    if (transform == "mirrorLR")
        return TPt{1 - x, y};
    if (transform == "mirrorTB")
        return TPt{x, 1 - y};
    if (transform == "diag")
        return TPt{y, x};
    if (transform == "antidiag")
        return TPt{1 - y, 1 - x};
    return std::nullopt;
}

struct TRowParser {
    std::string error;

    bool fail(std::string_view what)
    {
        if (error.empty())
            error = std::string(what);
        return false;
    }

    // A constant, or a constant ± a named arc constant.
    bool number(std::string_view s, double& value)
    {
        size_t sign = s.find_first_of("+-", 1);
        const std::string_view head = s.substr(0, sign);
        const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), value);
        if (ec != std::errc() || end != head.data() + head.size())
            return fail("bad number " + std::string(s));
        if (sign == std::string_view::npos)
            return true;
        const std::string_view name = s.substr(sign + 1);
        for (const TArcConstant& constant : ArcConstants)
            if (constant.name == name) {
                value = s[sign] == '+' ? value + double(constant.value) : value - double(constant.value);
                return true;
            }
        return fail("unknown constant " + std::string(name));
    }

    bool point(std::string_view s, TPt& p)
    {
        const size_t comma = s.find(',');
        if (comma == std::string_view::npos)
            return fail("bad point " + std::string(s));
        return number(s.substr(0, comma), p[0]) && number(s.substr(comma + 1), p[1]);
    }

    // A number, or "mid<i>.x|y" / "start<i>.x|y" naming a coordinate of the built outline.
    bool coordinate(std::string_view s, TPresetCoordinate& c, bool y)
    {
        c.y = y;
        for (const auto& [prefix, source] : {std::pair{std::string_view("mid"), TPresetCoordinate::Mid},
                                             std::pair{std::string_view("start"), TPresetCoordinate::Start}}) {
            if (!s.starts_with(prefix))
                continue;
            const std::string_view rest = s.substr(prefix.size());
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), c.part);
            if (ec != std::errc()
                || std::string_view(end, size_t(rest.data() + rest.size() - end)) != (y ? ".y" : ".x"))
                return fail("bad coordinate " + std::string(s));
            c.source = source;
            return true;
        }
        c.source = TPresetCoordinate::Value;
        return number(s, c.value);
    }

    // A text corner: "x,y" of numbers or references, or "mid<i>" / "start<i>" for both.
    bool corner(std::string_view s, TPresetCoordinate& x, TPresetCoordinate& y)
    {
        const size_t comma = s.find(',');
        if (comma != std::string_view::npos)
            return coordinate(s.substr(0, comma), x, false) && coordinate(s.substr(comma + 1), y, true);
        const std::string both(s);
        return coordinate(both + ".x", x, false) && coordinate(both + ".y", y, true);
    }

    bool integers(std::string_view s, TIntegerDynArray& values)
    {
        for (std::string_view item : splitOn(s, ',')) {
            int v = 0;
            const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
            if (ec != std::errc() || end != item.data() + item.size())
                return fail("bad index " + std::string(item));
            values.push_back(v);
        }
        return true;
    }

    bool partKind(std::string_view word, TPresetPart& part)
    {
        if (word == "L")
            part = {pptLine, false, false, 2, {}};
        else if (word == "Q")
            part = {pptBezier3, false, false, 3, {}};
        else if (word == "Qm")
            part = {pptBezier3, true, false, 2, {}};
        else if (word == "C")
            part = {pptBezier4, false, false, 4, {}};
        else
            return fail("unknown part " + std::string(word));
        return true;
    }

    bool drawnOutline(std::string_view s, TParsedPreset& entry)
    {
        const std::vector<std::string_view> items = splitOn(s, ';');
        TPt at{};
        bool gap = false;
        for (size_t i = 0; i < items.size(); ++i) {
            const std::vector<std::string_view> words = splitOn(items[i], ' ');
            if (i == 0) {
                if (words.size() != 2 || words[0] != "start")
                    return fail("outline must begin with start x,y");
                if (!point(words[1], at))
                    return false;
                continue;
            }
            if (items[i] == "closing line" && i + 1 == items.size()) {
                entry.closingLine = true;
                continue;
            }
            if (words.size() >= 3 && words[0] == "image") {
                if (!imageOfParts(words, entry.parts))
                    return false;
                at = entry.parts.back().end();
                continue;
            }
            if (words.size() == 2 && words[0] == "M") {
                if (!point(words[1], at))
                    return false;
                gap = true;
                continue;
            }
            TPresetPart part;
            if (words.empty() || !partKind(words[0], part))
                return false;
            if (int(words.size()) != part.pointCount)
                return fail("wrong point count in " + std::string(items[i]));
            part.points[0] = at;
            for (int k = 1; k < part.pointCount; ++k)
                if (!point(words[size_t(k)], part.points[size_t(k)]))
                    return false;
            part.gapBefore = gap;
            gap = false;
            at = part.end();
            entry.parts.push_back(part);
        }
        return !entry.parts.empty() || fail("no parts");
    }

    // "image <transform> i-j [reversed]": the images of parts i to j written so far, appended in order
    // (or last first, each part run backwards); taken on the values as written and rounded once.
    bool imageOfParts(const std::vector<std::string_view>& words, std::vector<TPresetPart>& parts)
    {
        const size_t dash = words[2].find('-');
        TIntegerDynArray first, last;
        if (words.size() > 4 || (words.size() == 4 && words[3] != "reversed") || dash == std::string_view::npos
            || !integers(words[2].substr(0, dash), first) || !integers(words[2].substr(dash + 1), last)
            || first.size() != 1 || last.size() != 1 || first[0] < 0 || first[0] > last[0]
            || size_t(last[0]) >= parts.size())
            return fail("image of parts needs: image transform i-j [reversed] over parts written before");
        const bool reversed = words.size() == 4;
        std::vector<TPresetPart> images;
        for (int i = first[0]; i <= last[0]; ++i) {
            TPresetPart part = parts[size_t(i)];
            part.gapBefore = false;
            for (int k = 0; k < part.pointCount; ++k) {
                const std::optional<TPt> p = transformed(words[1], parts[size_t(i)].points[size_t(k)]);
                if (!p)
                    return fail("unknown transform " + std::string(words[1]));
                part.points[size_t(reversed ? part.pointCount - 1 - k : k)] = *p;
            }
            images.push_back(part);
        }
        if (reversed)
            std::reverse(images.begin(), images.end());
        parts.insert(parts.end(), images.begin(), images.end());
        return true;
    }

    bool image(const std::vector<std::string_view>& words, TParsedPreset& entry);

    bool outline(const TPresetRow& row, TParsedPreset& entry)
    {
        const std::string_view s = row.outline;
        const std::vector<std::string_view> words = splitOn(s, ' ');
        if (words.empty())
            return fail("empty outline");
        if (words[0] == "image")
            return image(words, entry);
        if (words[0] == "code") {
            if (!row.code)
                return fail("code outline without code");
            entry.generator = TPresetGenerator::Code;
            for (size_t i = 1; i < words.size(); ++i) {
                TPresetPart part;
                if (!partKind(words[i], part))
                    return false;
                entry.codeKinds.push_back(part.kind);
            }
            return true;
        }
        static const std::map<std::string_view, TPresetGenerator> generators{{"polygon", TPresetGenerator::Polygon},
                                                                             {"star", TPresetGenerator::Star},
                                                                             {"gear", TPresetGenerator::Gear},
                                                                             {"sawblade", TPresetGenerator::SawBlade}};
        if (const auto g = generators.find(words[0]); g != generators.end()) {
            entry.generator = g->second;
            TIntegerDynArray n;
            if (words.size() < 3 || words.size() > 4 || !integers(words[1], n) || n.size() != 1
                || !number(words[2], entry.startAngle) || (words.size() == 4 && !number(words[3], entry.dent)))
                return fail("generator needs N, start angle and an optional dent");
            entry.count = n[0];
            entry.dentGiven = words.size() == 4;
            return true;
        }
        return drawnOutline(s, entry);
    }

    bool edges(std::string_view s, TParsedPreset& entry)
    {
        static constexpr std::array<std::string_view, 4> names{"TL", "RL", "BL", "LL"};
        for (std::string_view item : splitOn(s, ';')) {
            const size_t space = item.find(' ');
            const std::string_view name = item.substr(0, space);
            size_t which = 0;
            while (which < names.size() && names[which] != name)
                ++which;
            if (which == names.size() || space == std::string_view::npos)
                return fail("bad edge list " + std::string(item));
            if (!integers(item.substr(space + 1), entry.edges[which]))
                return false;
        }
        return true;
    }

    bool text(std::string_view s, TParsedPreset& entry)
    {
        const std::vector<std::string_view> words = splitOn(s, ' ');
        if (words.empty())
            return fail("empty text");
        static const std::map<std::string_view, TPresetText> kinds{
            {"none", TPresetText::None},           {"calc", TPresetText::Calc},    {"widest", TPresetText::Widest},
            {"generator", TPresetText::Generator}, {"rect", TPresetText::Rect},    {"points", TPresetText::Points},
            {"parts", TPresetText::Parts},         {"starts", TPresetText::Starts}};
        const auto kind = kinds.find(words[0]);
        if (kind == kinds.end())
            return fail("bad text " + std::string(s));
        entry.text = kind->second;
        auto& v = entry.textValues;
        switch (entry.text) {
        case TPresetText::None:
        case TPresetText::Calc:
        case TPresetText::Widest:
        case TPresetText::Generator: return words.size() == 1 || fail("text takes no values");
        case TPresetText::Rect: {
            std::vector<std::string_view> n =
                words.size() == 2 ? splitOn(words[1], ',') : std::vector<std::string_view>{};
            return (n.size() == 4 && number(n[0], v[0]) && number(n[1], v[1]) && number(n[2], v[2])
                    && number(n[3], v[3]))
                   || fail("rect needs x,y,w,h");
        }
        case TPresetText::Points: {
            auto& c = entry.textCorners;
            if (words.size() != 3 || !corner(words[1], c[0], c[1]) || !corner(words[2], c[2], c[3]))
                return fail("points needs two points");
            v = {c[0].value, c[1].value, c[2].value, c[3].value};
            return true;
        }
        case TPresetText::Parts:
        case TPresetText::Starts: {
            TIntegerDynArray ij;
            if (words.size() != 2 || !integers(words[1], ij) || ij.size() != 2)
                return fail("parts needs two indices");
            v = {double(ij[0]), double(ij[1]), 0, 0};
            return true;
        }
        }
        return false;
    }

    bool check(std::string_view s, TParsedPreset& entry)
    {
        const std::vector<std::string_view> words = splitOn(s, ' ');
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i] == "inset")
                entry.inset = true;
            else if (words[i] == "anticlockwise")
                entry.anticlockwise = true;
            else if (words[i] == "reach" && i + 1 < words.size()) {
                if (!number(words[++i], entry.reach))
                    return false;
            } else if (words[i] == "start" && i + 1 < words.size()) {
                TPt p{};
                if (!point(words[++i], p))
                    return false;
                entry.start = p;
            } else
                return fail("bad check " + std::string(words[i]));
        }
        return true;
    }

    bool parse(const TPresetRow& row, TParsedPreset& entry)
    {
        entry.row = &row;
        return outline(row, entry) && edges(row.edges, entry) && text(row.text, entry) && check(row.check, entry);
    }

    bool parse(const TCompositePresetRow& row, TParsedComposite& entry);
};

// Equal once rounded as the parts store them.
bool samePoint(const TPt& a, const TPt& b)
{
    return float(a[0]) == float(b[0]) && float(a[1]) == float(b[1]);
}

// Each polygon of a composite is one closed chain, end to start as stored.
bool TRowParser::parse(const TCompositePresetRow& row, TParsedComposite& entry)
{
    entry.row = &row;
    for (std::string_view polygon : splitOn(row.polygons, '|')) {
        TParsedPreset outline;
        if (!drawnOutline(polygon, outline))
            return false;
        if (outline.closingLine || !samePoint(outline.parts.back().end(), outline.parts.front().start()))
            return fail("polygon " + std::to_string(entry.polygons.size() + 1) + " is not closed");
        for (const TPresetPart& part : outline.parts)
            if (part.gapBefore)
                return fail("polygon " + std::to_string(entry.polygons.size() + 1) + " has a gap");
        entry.polygons.push_back(std::move(outline.parts));
    }
    if (entry.polygons.size() < 2)
        return fail("a composite needs two polygons or more");
    TParsedPreset textEntry;
    if (!text(row.text, textEntry))
        return false;
    if (textEntry.text != TPresetText::Rect && textEntry.text != TPresetText::None
        && textEntry.text != TPresetText::Calc)
        return fail("a composite's text is rect, none or calc");
    entry.text = textEntry.text;
    entry.textValues = textEntry.textValues;
    return true;
}

struct TCatalogue {
    std::vector<const TPresetRow*> rows;
    std::vector<std::optional<TParsedPreset>> entries; // by form
    std::vector<std::string> errors;                   // by form
    std::vector<bool> parsing;

    std::vector<const TCompositePresetRow*> compositeRows;
    std::vector<std::optional<TParsedComposite>> composites; // by form
    std::vector<std::string> compositeErrors;                // by form

    TCatalogue()
    {
        for (std::span<const TCompositePresetRow> table :
             {SymbolCompositeRows(), ObjectCompositeRows(), RuledCompositeRows(), FlourishCompositeRows(),
              OrnamentCompositeRows()})
            for (const TCompositePresetRow& row : table)
                compositeRows.push_back(&row);
        std::sort(compositeRows.begin(), compositeRows.end(),
                  [](const TCompositePresetRow* a, const TCompositePresetRow* b) { return a->form < b->form; });
        composites.resize(ShapeFormCount);
        compositeErrors.resize(ShapeFormCount);
        for (const TCompositePresetRow* row : compositeRows) {
            if (row->form < 0 || row->form >= ShapeFormCount || !IsCompositeForm(row->form))
                continue;
            TRowParser parser;
            TParsedComposite entry;
            if (parser.parse(*row, entry))
                composites[size_t(row->form)] = std::move(entry);
            else
                compositeErrors[size_t(row->form)] = parser.error.empty() ? "does not parse" : parser.error;
        }
        for (std::span<const TPresetRow> family : {RectanglePresetRows(),  FlagPresetRows(),
                                                   HousePresetRows(),      HalfCirclePresetRows(),
                                                   CrossPresetRows(),      SymbolPresetRows(),
                                                   ArrowPresetRows(),      BubblePresetRows(),
                                                   NaturePresetRows(),     SuitPresetRows(),
                                                   EggPresetRows(),        PictogramPresetRows(),
                                                   SnowflakePresetRows(),  StraightArrowPresetRows(),
                                                   SignPresetRows(),       BracePresetRows(),
                                                   BadgePresetRows(),      ShieldPresetRows1(),
                                                   ShieldPresetRows2(),    StarPresetRows(),
                                                   FlowerPresetRows(),     SpeechBubblePresetRows(),
                                                   LatinCrossPresetRows(), SicklePresetRows(),
                                                   SinglePresetRows(),     SunPresetRows()})
            for (const TPresetRow& row : family)
                rows.push_back(&row);
        std::sort(rows.begin(), rows.end(), [](const TPresetRow* a, const TPresetRow* b) { return a->form < b->form; });
        entries.resize(ShapeFormCount);
        errors.resize(ShapeFormCount);
        parsing.resize(ShapeFormCount);
    }

    const TPresetRow* rowOf(int form) const
    {
        for (const TPresetRow* row : rows)
            if (row->form == form)
                return row;
        return nullptr;
    }

    // Parses a form's row, and first the row it is an image of.
    const TParsedPreset* resolve(int form)
    {
        if (form < 0 || form >= ShapeFormCount)
            return nullptr;
        if (entries[size_t(form)] || !errors[size_t(form)].empty() || parsing[size_t(form)])
            return entries[size_t(form)] ? &*entries[size_t(form)] : nullptr;
        const TPresetRow* row = rowOf(form);
        if (!row)
            return nullptr;
        parsing[size_t(form)] = true;
        TRowParser parser;
        TParsedPreset entry;
        if (parser.parse(*row, entry))
            entries[size_t(form)] = std::move(entry);
        else
            errors[size_t(form)] = parser.error.empty() ? "does not parse" : parser.error;
        parsing[size_t(form)] = false;
        return entries[size_t(form)] ? &*entries[size_t(form)] : nullptr;
    }
};

TCatalogue& catalogue();

} // namespace

// Defined here, where the catalogue is complete: the image's model is parsed first.
bool TRowParser::image(const std::vector<std::string_view>& words, TParsedPreset& entry)
{
    // image of N <transform> from x,y [reversed]
    TIntegerDynArray model;
    TPt from{};
    if (words.size() < 6 || words.size() > 7 || words[1] != "of" || !integers(words[2], model) || model.size() != 1
        || words[4] != "from" || !point(words[5], from) || (words.size() == 7 && words[6] != "reversed"))
        return fail("image needs: image of N transform from x,y [reversed]");
    const TParsedPreset* source = catalogue().resolve(model[0]);
    if (!source || source->generator != TPresetGenerator::None)
        return fail("image of a row without drawn parts");
    const bool reversed = words.size() == 7;
    std::vector<TPresetPart> parts;
    for (const TPresetPart& sourcePart : source->parts) {
        TPresetPart part = sourcePart;
        for (int k = 0; k < part.pointCount; ++k) {
            const std::optional<TPt> p = transformed(words[3], sourcePart.points[size_t(k)]);
            if (!p)
                return fail("unknown transform " + std::string(words[3]));
            part.points[size_t(reversed ? part.pointCount - 1 - k : k)] = *p;
        }
        parts.push_back(part);
    }
    if (reversed)
        std::reverse(parts.begin(), parts.end());
    size_t first = 0;
    while (first < parts.size() && !samePoint(parts[first].start(), from))
        ++first;
    if (first == parts.size())
        return fail("no part of the image starts at the given point");
    std::rotate(parts.begin(), parts.begin() + std::ptrdiff_t(first), parts.end());
    entry.parts = std::move(parts);
    entry.closingLine = source->closingLine;
    return true;
}

namespace {

TCatalogue& catalogue()
{
    static TCatalogue instance;
    return instance;
}

// Every row parsed once, on first use; read only from then on.
const TCatalogue& parsedCatalogue()
{
    static const bool parsed = [] {
        TCatalogue& c = catalogue();
        for (const TPresetRow* row : c.rows)
            c.resolve(row->form);
        return true;
    }();
    (void)parsed;
    return catalogue();
}

TGPPointF stored(const TPt& p)
{
    return GpPt(float(p[0]), float(p[1]));
}

// The parts with the polygon as their parent, in order.
void appendPresetParts(TGPExtPolygon& polygon, const std::vector<TPresetPart>& parts)
{
    for (const TPresetPart& part : parts) {
        const TGPPointF ps = stored(part.points[0]), pe = stored(part.end());
        if (part.kind == pptLine)
            polygon.Parts().Add(new TGPPolyLinePart(ps, pe, &polygon));
        else if (part.kind == pptBezier3 && part.midControl)
            polygon.Parts().Add(new TGPPolyBezier3Part(ps, pe, &polygon));
        else if (part.kind == pptBezier3)
            polygon.Parts().Add(new TGPPolyBezier3Part(ps, stored(part.points[1]), pe, &polygon));
        else
            polygon.Parts().Add(
                new TGPPolyBezier4Part(ps, stored(part.points[1]), stored(part.points[2]), pe, &polygon));
    }
}

} // namespace

const std::vector<const TCompositePresetRow*>& CompositePresetRows()
{
    return parsedCatalogue().compositeRows;
}

const TParsedComposite* ParsedComposite(int form)
{
    const TCatalogue& c = parsedCatalogue();
    return form >= 0 && form < ShapeFormCount && c.composites[size_t(form)] ? &*c.composites[size_t(form)] : nullptr;
}

std::string CompositeRowError(const TCompositePresetRow& row)
{
    const TCatalogue& c = parsedCatalogue();
    if (row.form < 0 || row.form >= ShapeFormCount || !IsCompositeForm(row.form))
        return "not a composite form";
    return c.compositeErrors[size_t(row.form)];
}

bool BuildCompositeFromRow(TGPExtPolygons& set, int form)
{
    const TParsedComposite* entry = ParsedComposite(form);
    if (!entry)
        return false;
    for (size_t i = 0; i < entry->polygons.size(); ++i) {
        auto polygon = std::make_unique<TGPExtPolygon>(&set);
        TGPExtPolygon& made = *polygon;
        set.AddPolygon(std::move(polygon));
        appendPresetParts(made, entry->polygons[i]);
        made.UpdatePath(set.Scale());
        if (i > 0)
            continue;
        const auto& v = entry->textValues;
        switch (entry->text) {
        case TPresetText::Rect: made.SetInnerRect(TGPRectF(float(v[0]), float(v[1]), float(v[2]), float(v[3]))); break;
        case TPresetText::Calc: made.CalcInnerRect(); break;
        default: made.SetInnerRect(TGPRectF(0, 0, 0, 0)); break;
        }
        set.SetTextAllowed(made.InnerRect().Width > 0);
    }
    return true;
}

const std::vector<const TPresetRow*>& PresetRows()
{
    return parsedCatalogue().rows;
}

const TParsedPreset* ParsedPreset(int form)
{
    const TCatalogue& c = parsedCatalogue();
    return form >= 0 && form < ShapeFormCount && c.entries[size_t(form)] ? &*c.entries[size_t(form)] : nullptr;
}

std::string PresetRowError(const TPresetRow& row)
{
    const TCatalogue& c = parsedCatalogue();
    return row.form >= 0 && row.form < ShapeFormCount ? c.errors[size_t(row.form)] : "form out of range";
}

bool BuildPresetFromRow(TGPExtPolygon& polygon, int form)
{
    const TParsedPreset* entry = ParsedPreset(form);
    if (!entry)
        return false;
    switch (entry->generator) {
    case TPresetGenerator::Code: entry->row->code(polygon); break;
    case TPresetGenerator::Polygon:
        if (entry->dentGiven)
            polygon.SetDellung(float(entry->dent));
        polygon.MakeRegularPolygon(entry->count, float(entry->startAngle));
        break;
    case TPresetGenerator::Star:
        polygon.SetDellung(float(entry->dent));
        polygon.MakeStar(entry->count, float(entry->startAngle));
        break;
    case TPresetGenerator::Gear:
        polygon.SetDellung(float(entry->dent));
        polygon.MakeGear(entry->count, float(entry->startAngle));
        break;
    case TPresetGenerator::SawBlade:
        polygon.SetDellung(float(entry->dent));
        polygon.MakeSawBlade(entry->count, float(entry->startAngle));
        break;
    case TPresetGenerator::None: appendPresetParts(polygon, entry->parts); break;
    }
    polygon.SetDeformKind(entry->row->deform);
    const auto& [tl, rl, bl, ll] = entry->edges;
    if (!tl.empty())
        polygon.SetTLParts(tl);
    if (!rl.empty())
        polygon.SetRLParts(rl);
    if (!bl.empty())
        polygon.SetBLParts(bl);
    if (!ll.empty())
        polygon.SetLLParts(ll);
    const auto& v = entry->textValues;
    const int count = polygon.PartCount();
    const auto partAt = [count](double index) { return index >= 0 && index < count; };
    switch (entry->text) {
    case TPresetText::None:
    case TPresetText::Generator: break;
    case TPresetText::Calc: polygon.CalcInnerRect(); break;
    case TPresetText::Widest:
        polygon.CalcInnerRect();
        polygon.WidenInnerRect();
        break;
    case TPresetText::Rect: polygon.SetInnerRect(TGPRectF(float(v[0]), float(v[1]), float(v[2]), float(v[3]))); break;
    case TPresetText::Points: {
        std::array<float, 4> corner{};
        for (size_t i = 0; i < 4; ++i) {
            const TPresetCoordinate& c = entry->textCorners[i];
            if (c.source == TPresetCoordinate::Value) {
                corner[i] = float(c.value);
                continue;
            }
            if (!partAt(c.part))
                return true;
            const TGPPolyBasisPart& part = *polygon.Part(c.part);
            const TGPPointF p = c.source == TPresetCoordinate::Mid ? PartMidPoint(part) : part.Ps();
            corner[i] = c.y ? p.Y : p.X;
        }
        polygon.SetInnerRectPoints(GpPt(corner[0], corner[1]), GpPt(corner[2], corner[3]));
        break;
    }
    case TPresetText::Parts:
        if (partAt(v[0]) && partAt(v[1]))
            polygon.SetInnerRectParts(int(v[0]), int(v[1]));
        break;
    case TPresetText::Starts:
        if (partAt(v[0]) && partAt(v[1]))
            polygon.SetInnerRectPoints(polygon.Part(int(v[0]))->Ps(), polygon.Part(int(v[1]))->Ps());
        break;
    }
    return true;
}
