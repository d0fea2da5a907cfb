// Preset catalogue: one check over every row, the presets' own cases, value sweeps, warps and pictures.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/polygonbitmaps.h"
#include "vectorshapes/presets/presetcatalogue.h"

#include "tests/vectorshapes/presets_test_support.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace shapetest;
using namespace presettest;

namespace {

// Parts, edges, kind and text rectangle, for comparing two builds bit for bit.
QByteArray fingerprint(const TGPExtPolygon& polygon)
{
    // Floats go in as their raw memory, so the comparison is stricter than ==: 0 and -0 give
    // different bytes, and a last-bit rounding difference between two builds is enough to make
    // them unequal.
    QByteArray bytes;
    auto addFloat = [&](float f) { bytes.append(reinterpret_cast<const char*>(&f), sizeof f); };
    auto addPoint = [&](const TGPPointF& p) {
        addFloat(p.X);
        addFloat(p.Y);
    };
    for (int i = 0; i < polygon.PartCount(); ++i) {
        const TGPPolyBasisPart& part = *polygon.Part(i);
        // The kind goes in front of the points, so a part whose points stay the same but whose
        // kind changes still alters the bytes.
        bytes.append(char(part.PartType()));
        addPoint(part.Ps());
        for (const TGPPointF& c : controlPoints(part))
            addPoint(c);
        addPoint(part.Pe());
    }
    bytes.append(char(polygon.DeformKind()));
    for (const TIntegerDynArray* list :
         {&polygon.TLParts(), &polygon.RLParts(), &polygon.BLParts(), &polygon.LLParts()}) {
        // The separator marks where each edge list begins. Without it {0} followed by {1} would
        // give the same bytes as {0, 1} followed by an empty list, and a part moved from one edge
        // to the next would go unnoticed.
        bytes.append('|');
        for (int32_t index : *list)
            bytes.append(char(index));
    }
    const TGPRectF& r = polygon.InnerRect();
    for (float f : {r.X, r.Y, r.Width, r.Height})
        addFloat(f);
    return bytes;
}

// Accepts a list of part indices that runs forward round the closed outline, passing from the last
// part to the first at most once. With 8 parts {6, 7, 0, 1} has a single step down, from 7 to 0,
// and passes; {2, 1, 0} has two and fails. An empty list passes, and an index outside 0 to count -
// 1 fails at once.
bool inOutlineOrder(const TIntegerDynArray& list, int count)
{
    int wraps = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] < 0 || list[i] >= count)
            return false;
        // An equal neighbour counts as a step back as well, so a repeated index uses up the one
        // wrap that is allowed: {2, 2} still passes, {2, 2, 2} does not.
        if (i > 0 && list[i] <= list[i - 1])
            ++wraps;
    }
    return wraps <= 1;
}

// Builds the list of part kinds the parsed row promises and compares it with the polygon, part by
// part. On a mismatch it returns false and leaves the first difference in why; on success why is
// left as it came.
bool expectedKinds(const TParsedPreset& entry, const TGPExtPolygon& polygon, std::string& why)
{
    std::vector<TGPPolyPartType> kinds;
    switch (entry.generator) {
    case TPresetGenerator::None:
        for (const TPresetPart& part : entry.parts)
            kinds.push_back(part.kind);
        break;
    case TPresetGenerator::Code: kinds = entry.codeKinds; break;
    // A polygon row states just its number of parts, and each of them is expected as pptBezier3. A
    // count of 6 therefore asks for six such parts.
    case TPresetGenerator::Polygon: kinds.assign(size_t(entry.count), pptBezier3); break;
    default: return true; // the generators' own tests cover their parts
    }
    // The counts are compared first because the loop below uses the polygon's index to read kinds.
    if (int(kinds.size()) != polygon.PartCount()) {
        why = "part count " + std::to_string(polygon.PartCount());
        return false;
    }
    for (int i = 0; i < polygon.PartCount(); ++i)
        if (polygon.Part(i)->PartType() != kinds[size_t(i)]) {
            why = "kind of part " + std::to_string(i);
            return false;
        }
    return true;
}

} // namespace

TEST(PresetCatalogue, EveryRowParsesAndNamesItsForm)
{
    ASSERT_FALSE(PresetRows().empty());
    // Starting at 0 with a strict comparison means the first ordinal must be at least 1. A
    // duplicate ordinal or a row out of ascending order fails at the row where it occurs.
    int previous = 0;
    for (const TPresetRow* row : PresetRows()) {
        SCOPED_TRACE(row->name);
        EXPECT_EQ(PresetRowError(*row), "");
        EXPECT_NE(ParsedPreset(row->form), nullptr);
        EXPECT_GT(row->form, previous) << "one row per ordinal";
        previous = row->form;
    }
}

// Builds each catalogue row with the default values and holds the result against what its parsed
// entry declares: closed chain, part kinds, start point, direction, extent, edge lists and text
// rectangle. After that it builds the form again to show that the outcome is repeatable and,
// outside the Code rows, independent of the values. A new row is covered as soon as it is in
// PresetRows().
TEST(PresetCatalogue, EveryBuiltPresetKeepsTheRules)
{
    for (const TPresetRow* row : PresetRows()) {
        SCOPED_TRACE(std::to_string(row->form) + " " + row->name);
        const TParsedPreset* entry = ParsedPreset(row->form);
        // This has to be an ASSERT, since entry is dereferenced from here on. A failure ends the
        // whole test, so the rows after it are not checked in that run.
        ASSERT_NE(entry, nullptr);
        const auto polygon = built(row->form);
        const int count = polygon->PartCount();
        // An outline without parts would make the % count below divide by zero and leave no part 0
        // to read.
        ASSERT_GT(count, 0);

        // The chain closes bit for bit, where the row declares no gap or closing line.
        for (int i = 0; i < count; ++i) {
            const bool gap = entry->generator == TPresetGenerator::None && entry->parts[size_t(i)].gapBefore;
            // A closing line concerns just the joint between the last part and part 0, so the
            // other joints of such a row must still meet exactly.
            const bool closing = i == 0 && entry->closingLine;
            if (!gap && !closing) {
                // Adding count before the modulo keeps the index from going negative at part 0.
                // With 4 parts, part 0 is compared with part 3 and part 1 with part 0.
                const TGPPointF& before = polygon->Part((i + count - 1) % count)->Pe();
                EXPECT_TRUE(polygon->Part(i)->Ps().X == before.X && polygon->Part(i)->Ps().Y == before.Y)
                    << "part " << i;
            }
        }
        std::string why;
        EXPECT_TRUE(expectedKinds(*entry, *polygon, why)) << why;
        // Rows with listed parts must start exactly at the declared point rounded to float.
        // Generated rows compute their start, so they get a tolerance of 1e-6, and a generated row
        // that declares no start is not checked here.
        if (entry->generator == TPresetGenerator::None) {
            const auto& s = entry->parts[0].start();
            EXPECT_EQ(polygon->Part(0)->Ps(), GpPt(float(s[0]), float(s[1])));
        } else if (entry->start) {
            EXPECT_TRUE(
                near(polygon->Part(0)->Ps(), GpPt(float((*entry->start)[0]), float((*entry->start)[1])), 1e-6f));
        }

        const std::vector<TGPPointF> points = drawnPoints(*polygon);
        // The sign gives the direction, because y points down: the unit square run as (0,0),
        // (1,0), (1,1), (0,1) sums to 2 and gives an area of +1, which is clockwise on screen. Run
        // the other way it gives -1, which is right just for rows marked anticlockwise.
        const double area = signedArea(points);
        EXPECT_EQ(area > 0, !entry->anticlockwise) << "signed area " << area;

        for (int i = 0; i < count; ++i) {
            const TGPPolyBasisPart& part = *polygon->Part(i);
            // Start and end points must lie in the unit square with no tolerance at all. Control
            // points are treated apart below, because a curve need not pass through them and can
            // stay inside while they lie outside.
            for (const TGPPointF& p : {part.Ps(), part.Pe()})
                EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1) << "part " << i;
            // The row states how far its control points may leave the square on any side: a reach
            // of 0.1 allows coordinates from -0.1 to 1.1, and 0 keeps them inside.
            const float reach = float(entry->reach);
            for (const TGPPointF& c : controlPoints(part))
                EXPECT_TRUE(c.X >= -reach && c.X <= 1 + reach && c.Y >= -reach && c.Y <= 1 + reach) << "part " << i;
        }
        const TGPRectF extent = extentOf(points);
        // A row must either fill the square or be declared inset, and both directions are tested.
        // An outline running from x = 0.1 to 1 misses the left side, so it needs the inset mark,
        // while a marked row that touches all four sides fails too.
        const bool touchesAll =
            extent.X < 1e-5f && extent.Y < 1e-5f && extent.Right() > 1 - 1e-5f && extent.Bottom() > 1 - 1e-5f;
        EXPECT_EQ(touchesAll, !entry->inset)
            << extent.X << "," << extent.Y << " " << extent.Right() << "," << extent.Bottom();

        for (const TIntegerDynArray* list :
             {&polygon->TLParts(), &polygon->RLParts(), &polygon->BLParts(), &polygon->LLParts()})
            EXPECT_TRUE(inOutlineOrder(*list, count));

        // A width or height of zero is accepted here and stands for a form that takes no text, as
        // the TextAllowed check below shows. The 1e-6 covers rounding where position and size are
        // added up.
        const TGPRectF& text = polygon->InnerRect();
        EXPECT_TRUE(text.Width >= 0 && text.Height >= 0 && text.X >= -1e-6f && text.Y >= -1e-6f
                    && text.Right() <= 1 + 1e-6f && text.Bottom() <= 1 + 1e-6f)
            << text.X << "," << text.Y << " " << text.Width << "x" << text.Height;
        const TGPExtPolygons set{TGPExtShapeForm(row->form)};
        EXPECT_EQ(set.TextAllowed(), set.Polygon(0)->InnerRect().Width > 0);

        // A second build with the same values must match to the bit, so a builder may not keep
        // state from one call to the next.
        EXPECT_EQ(fingerprint(*polygon), fingerprint(*built(row->form)));
        // The polygon above was built with all four values at 0.2; 0 and 1 are the two ends of the
        // range. Rows of the Code generator are left out because their outline may depend on the
        // values.
        if (entry->generator != TPresetGenerator::Code) {
            // Fixed presets read no value; a dent is applied later, never by the builder.
            EXPECT_EQ(fingerprint(*polygon), fingerprint(*built(row->form, 0, 0, 0, 0)));
            EXPECT_EQ(fingerprint(*polygon), fingerprint(*built(row->form, 1, 1, 1, 1)));
        }
    }
}

TEST(PresetCatalogue, FormsWithoutARowAreTheRectangle)
{
    const auto rectangle = built(esfRectangle);
    for (int form : {int(esfUserForm), int(esfMaxForm)}) {
        // A form that has gained a row of its own is no longer expected to fall back to the
        // rectangle, so it is passed over.
        if (ParsedPreset(form))
            continue;
        EXPECT_EQ(fingerprint(*built(form)), fingerprint(*rectangle)) << form;
    }
    // The rectangle's row and its builder agree.
    TGPExtPolygon fromRow(nullptr, esfUserForm, 0.2f, 0.2f, 0.2f, 0.2f);
    // The constructor has already built an outline for esfUserForm. Parts and all four edge lists
    // are emptied first, so that what is compared below comes from the row and not from that
    // earlier build.
    fromRow.Parts().Clear();
    fromRow.SetTLParts({});
    fromRow.SetRLParts({});
    fromRow.SetBLParts({});
    fromRow.SetLLParts({});
    ASSERT_TRUE(BuildPresetFromRow(fromRow, esfRectangle));
    EXPECT_EQ(fingerprint(fromRow), fingerprint(*rectangle));
}

TEST(RectanglePresets, ValuesZeroGiveTheSquare)
{
    // The loop walks the ordinals themselves, so it takes in whatever forms lie between these two
    // in the enumeration. Moving or inserting a form there changes what is tested.
    for (int form = esfRectHKoncav; form <= esfRectKonvex; ++form) {
        SCOPED_TRACE(form);
        const auto polygon = built(form, 0, 0, 0, 0);
        EXPECT_TRUE(near(extentOf(drawnPoints(*polygon)), TGPRectF(0, 0, 1, 1), 1e-6f));
        EXPECT_TRUE(near(polygon->InnerRect(), TGPRectF(0, 0, 1, 1), 1e-6f));
        // The extent alone would not notice a side that still curves inwards. Asking each drawn
        // point to lie on x or y of 0 or 1 does, and the comparison can be exact because a value
        // of 0 adds no offset to round.
        for (const TGPPointF& p : drawnPoints(*polygon))
            EXPECT_TRUE(p.X == 0 || p.X == 1 || p.Y == 0 || p.Y == 1) << p.X << "," << p.Y;
    }
    for (int form = esfRoundRect; form <= esfInvRoundRect; ++form) {
        SCOPED_TRACE(form);
        const auto polygon = built(form, 0, 0, 0, 0);
        // An arc part that is still in the outline at radius 0 must have shrunk to its corner,
        // with start and end equal. The extent check afterwards shows that such arcs do not reach
        // outside the square.
        for (int i = 0; i < polygon->PartCount(); ++i)
            if (polygon->Part(i)->PartType() == pptBezier4) {
                EXPECT_EQ(polygon->Part(i)->Ps(), polygon->Part(i)->Pe()) << "a zero-radius arc, part " << i;
            }
        EXPECT_TRUE(near(extentOf(drawnPoints(*polygon)), TGPRectF(0, 0, 1, 1), 1e-6f));
    }
}

TEST(RectanglePresets, InnerRectanglesOfThePresets)
{
    // Expected rectangles are x, y, width and height. In esfRoundRect1 a value counts half as
    // radius: 0.2 gives 0.1, and 0.1 * (1 - cos 45°) = 0.029289 is the left and top edge; 0.6
    // gives 0.3, which puts the right and bottom edge at 1 - 0.087868 = 0.912132. Convex sides run
    // top, right, bottom, left and also give up half their value: v4 = 0.8 and v2 = 0.4 leave x
    // from 0.4 to 0.8.
    const struct {
        int form;
        float v1, v2, v3, v4;
        TGPRectF inner;
    } cases[] = {
        {esfRoundRect1, 0.2f, 0, 0.6f, 0, TGPRectF(0.029289f, 0.029289f, 0.912132f - 0.029289f, 0.912132f - 0.029289f)},
        {esfRaute, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.25f, 0.25f, 0.5f, 0.5f)},
        {esfZwoelfeck, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.158494f, 0.158494f, 0.683013f, 0.683013f)},
        {esfSechseckH, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.25f, 0.066987f, 0.5f, 0.866025f)},
        {esfSechseckV, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.066987f, 0.25f, 0.866025f, 0.5f)},
        {esfAchteckR, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.173359f, 0.173359f, 0.653281f, 0.653281f)},
        {esfAchteckU, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.1f, 0.1f, 0.8f, 0.8f)},
        {esfZehneck, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.206107f, 0.095492f, 0.587785f, 0.809017f)},
        {esfEllipse, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.146447f, 0.146447f, 0.707107f, 0.707107f)},
        {esfOvalH, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0.25f, 0, 0.5f, 1)},
        {esfOvalV, 0.2f, 0.2f, 0.2f, 0.2f, TGPRectF(0, 0.25f, 1, 0.5f)},
        // Convex sides: exact, between the corners, where the bulges beside them hold no larger rectangle.
        {esfRectHKonvex, 0.2f, 0.4f, 0.6f, 0.8f, TGPRectF(0.4f, 0, 0.4f, 1)},
        {esfRectVKonvex, 0.2f, 0.4f, 0.6f, 0.8f, TGPRectF(0, 0.1f, 1, 0.6f)},
        {esfRectKonvex, 0.2f, 0.4f, 0.6f, 0.8f, TGPRectF(0.4f, 0.1f, 0.4f, 0.6f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const auto polygon = built(c.form, c.v1, c.v2, c.v3, c.v4);
        EXPECT_TRUE(near(polygon->InnerRect(), c.inner, 2e-6f));
    }
    // Two opposite values of 1 close the convex rectangle to a lens, its corners meeting at x = 0.5: the text takes
    // the widest of the rectangles about its middle nearly as large as the largest the lens holds, not the width 0
    // between the corners.
    const TGPRectF lens = built(esfRectHKonvex, 0.2f, 1, 0.2f, 1)->InnerRect();
    EXPECT_NEAR(lens.X + lens.Width / 2, 0.5f, 1e-6f);
    EXPECT_NEAR(lens.Y + lens.Height / 2, 0.5f, 1e-6f);
    // Just lower bounds are asked for, so the exact size may shift a little without failing, while
    // a fall back to the strip between the corners, here v4 / 2 = 0.5 to 1 - v2 / 2 = 0.5, is
    // caught.
    EXPECT_GT(lens.Width, 0.5f);
    EXPECT_GT(lens.Height, 0.4f);
    // Four sides bulging alike hold a tall rectangle and a wide one of the same size: text runs across, so it takes
    // the wide one (before, the tall one, larger by a rounding, left a word of the field's size a letter a line).
    const TGPRectF bulges = built(esfRectKonvex, 0.7f, 0.7f, 0.7f, 0.7f)->InnerRect();
    EXPECT_GT(bulges.Width, 2 * bulges.Height);
    EXPECT_FALSE(TGPExtPolygons(esfRectangle).Polygon(0)->DeformKind() != edkNone);
    EXPECT_EQ(built(esfRectangle)->TLParts(), TIntegerDynArray{0});
}

// Corners of different radii: the text rectangle clears each rounded or cut corner where its arc passes 45 degrees
// and stays inside the outline; with equal radii it is the rectangle through those points.
TEST(RectanglePresets, TextRectanglesOfUnevenCornersStayInsideTheOutline)
{
    // The centre of a rounded corner of radius r lies r in from both sides, and its arc comes back
    // towards the corner by r * cos 45°. The text rectangle therefore keeps r * h away from each
    // of the two sides.
    const float h = 0.292893f; // 1 - cos 45°
    // An inward arc has its centre on the square's corner itself, so its 45 degree point lies r *
    // d from both sides, which is a good deal more than for a rounded corner.
    const float d = 0.707107f; // cos 45°
    // The values run top left, top right, bottom right, bottom left, and the radius is half the
    // value. Each side takes the larger of its two corners: 0.2, 0.8, 0.4, 0.6 give radii 0.1,
    // 0.4, 0.2, 0.3, so left takes 0.3, top 0.4, right 0.4 and bottom 0.3. That makes x = 0.3h, y
    // = 0.4h and both width and height 1 - 0.7h.
    const struct {
        int form;
        float v1, v2, v3, v4;
        TGPRectF inner;
    } cases[] = {
        {esfRoundRect, 0, 1, 0, 0, TGPRectF(0, 0.5f * h, 1 - 0.5f * h, 1 - 0.5f * h)},
        {esfRoundRect, 0.2f, 0.8f, 0.4f, 0.6f, TGPRectF(0.3f * h, 0.4f * h, 1 - 0.7f * h, 1 - 0.7f * h)},
        {esfRoundRect, 0.6f, 0.6f, 0.6f, 0.6f, TGPRectF(0.3f * h, 0.3f * h, 1 - 0.6f * h, 1 - 0.6f * h)},
        {esfRoundRect2, 0, 0.4f, 0, 0.2f, TGPRectF(0.1f * h, 0.2f * h, 1 - 0.3f * h, 1 - 0.3f * h)},
        {esfRoundRect2, 0, 1, 0, 0, TGPRectF(0, 0.5f * h, 1 - 0.5f * h, 1 - 0.5f * h)},
        {esfRoundRect2, 0, 0, 0, 1, TGPRectF(0.5f * h, 0, 1 - 0.5f * h, 1 - 0.5f * h)},
        {esfRoundRect2, 0, 0.6f, 0, 0.6f, TGPRectF(0.3f * h, 0.3f * h, 1 - 0.6f * h, 1 - 0.6f * h)},
        // Inward arcs about the square's corners: the rectangle's corners stay out of every cut.
        {esfInvRoundRect, 0, 1, 0, 0, TGPRectF(0, 0.5f * d, 1 - 0.5f * d, 1 - 0.5f * d)},
        {esfInvRoundRect, 0.2f, 0.8f, 0.4f, 0.6f, TGPRectF(0.3f * d, 0.4f * d, 1 - 0.7f * d, 1 - 0.7f * d)},
        {esfInvRoundRect, 0.6f, 0.6f, 0.6f, 0.6f, TGPRectF(0.3f * d, 0.3f * d, 1 - 0.6f * d, 1 - 0.6f * d)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + ": " + std::to_string(c.v1) + " " + std::to_string(c.v2) + " "
                     + std::to_string(c.v3) + " " + std::to_string(c.v4));
        const auto polygon = built(c.form, c.v1, c.v2, c.v3, c.v4);
        const TGPRectF& got = polygon->InnerRect();
        EXPECT_TRUE(near(got, c.inner, 2e-6f)) << got.X << "," << got.Y << " " << got.Width << "x" << got.Height;
        // Re-shaped by a value change as the user makes it, the rectangle is the same.
        TGPExtPolygons set{TGPExtShapeForm(c.form)};
        // Symmetry is switched off before the values are set, as these cases need four values that
        // differ from one another. The setters below take percent, so 0.2 is passed as 20.
        set.PolygonInfos().SetSymetrisch(false);
        set.PolygonInfos().SetAltValue1(c.v1 * 100);
        set.PolygonInfos().SetAltValue2(c.v2 * 100);
        set.PolygonInfos().SetAltValue3(c.v3 * 100);
        set.PolygonInfos().SetAltValue4(c.v4 * 100);
        EXPECT_TRUE(near(set.Polygon(0)->InnerRect(), c.inner, 2e-6f));
        const TGPGraphicsPath* path = set.Polygon(0)->Path();
        ASSERT_NE(path, nullptr);
        // The rectangle's corners may lie right on the outline, where rounding decides whether a
        // point counts as inside. Each probe is moved 0.001 towards the middle to give a definite
        // answer.
        const float in = 1e-3f;
        for (const TGPPointF& corner : {GpPt(got.X + in, got.Y + in), GpPt(got.Right() - in, got.Y + in),
                                        GpPt(got.Right() - in, got.Bottom() - in), GpPt(got.X + in, got.Bottom() - in)})
            EXPECT_TRUE(path->IsVisible(corner.X, corner.Y)) << corner.X << "," << corner.Y;
    }
}

TEST(RectanglePresets, ConcaveCalcRectanglesLieWithinTheFlatness)
{
    // Four different values make a mix-up of two sides show as a wrong number.
    const float v1 = 0.2f, v2 = 0.4f, v3 = 0.6f, v4 = 0.8f;
    const struct {
        int form;
        // The control point of a side moves in by half the value, and the curve reaches three
        // quarters of that, hence 0.375. For v4 = 0.8 the control point is 0.4 in and the curve
        // 0.3; with v2 = 0.4 giving 0.15 on the right, a width of 0.55 remains.
        TGPRectF exact;
    } cases[] = {
        {esfRectHKoncav, TGPRectF(0.375f * v4, 0, 1 - 0.375f * (v2 + v4), 1)},
        {esfRectVKoncav, TGPRectF(0, 0.375f * v1, 1, 1 - 0.375f * (v1 + v3))},
        {esfRectKoncav, TGPRectF(0.375f * v4, 0.375f * v1, 1 - 0.375f * (v2 + v4), 1 - 0.375f * (v1 + v3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const TGPRectF got = built(c.form, v1, v2, v3, v4)->InnerRect();
        // The flattened edge can only lie farther out than the exact curve, by at most the flatness.
        EXPECT_LE(c.exact.X - got.X, 0.05f + 1e-6f);
        // Left and top are taken as exact minus built, right and bottom as built minus exact, so a
        // positive difference means a larger rectangle on each side. The second bound of each pair
        // refuses one that is smaller by more than rounding.
        EXPECT_GE(c.exact.X - got.X, -1e-6f);
        EXPECT_LE(c.exact.Y - got.Y, 0.05f + 1e-6f);
        EXPECT_GE(c.exact.Y - got.Y, -1e-6f);
        EXPECT_LE(got.Right() - c.exact.Right(), 0.05f + 1e-6f);
        EXPECT_GE(got.Right() - c.exact.Right(), -1e-6f);
        EXPECT_LE(got.Bottom() - c.exact.Bottom(), 0.05f + 1e-6f);
        EXPECT_GE(got.Bottom() - c.exact.Bottom(), -1e-6f);
    }
}

TEST(RectanglePresets, ArcPointsAreSummedOnceAndTheTurnedOvalKeepsThem)
{
    const auto ellipse = built(esfEllipse);
    const auto* arc = dynamic_cast<const TGPPolyBezier4Part*>(ellipse->Part(0));
    ASSERT_NE(arc, nullptr);
    // The sum is formed in double and rounded to float one time, and the test asks for exactly
    // that float. Adding up in several float steps could end one bit away.
    EXPECT_EQ(arc->SP1().X, float(0.5 + double(0.276142f)));
    EXPECT_EQ(arc->SP2().Y, float(0.5 - double(0.276142f)));

    // The vertical oval is the horizontal one turned counter-clockwise, starting at (0, 0.25).
    const auto oval = built(esfOvalV);
    const auto* first = dynamic_cast<const TGPPolyBezier4Part*>(oval->Part(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Ps(), GpPt(0, 0.25f));
    // This quarter arc is 0.25 high and 0.5 wide, so its vertical control offset, 0.138071, is
    // half the horizontal one, 0.276142, in the next line.
    EXPECT_EQ(first->SP1(), GpPt(0, float(0.25 - double(0.138071f))));
    EXPECT_EQ(first->SP2(), GpPt(float(0.5 - double(0.276142f)), 0));
    EXPECT_EQ(first->Pe(), GpPt(0.5f, 0));
    EXPECT_EQ(oval->Part(2)->PartType(), pptBezier3);
    EXPECT_EQ(oval->Part(2)->Ps(), GpPt(1, 0.25f));
}

TEST(RectanglePresets, ValueSweepsStayClosedAndReshapeInPlace)
{
    const float levels[] = {0, 0.2f, 0.5f, 1};
    for (int form = esfRoundRect; form <= esfRectKonvex; ++form) {
        for (float a : levels)
            for (float b : levels) {
                SCOPED_TRACE(std::to_string(form) + " " + std::to_string(a) + " " + std::to_string(b));
                // Each pair of levels is tried with four equal values and with first and last
                // differing from the middle two, so neighbouring corners or sides meet at unequal
                // sizes, including 0 beside 1.
                for (const std::array<float, 4>& v :
                     {std::array<float, 4>{a, a, a, a}, std::array<float, 4>{a, b, b, a}}) {
                    const auto polygon = built(form, v[0], v[1], v[2], v[3]);
                    const int count = polygon->PartCount();
                    for (int i = 0; i < count; ++i)
                        EXPECT_EQ(polygon->Part(i)->Ps(), polygon->Part((i + count - 1) % count)->Pe());
                    // A division by a length that has shrunk to 0 would surface here as an
                    // infinite or undefined coordinate.
                    for (const TGPPointF& p : drawnPoints(*polygon))
                        ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
                    EXPECT_GE(polygon->InnerRect().Width, 0);
                    EXPECT_GE(polygon->InnerRect().Height, 0);

                    // Changing the values re-shapes the default build into the same outline, with the same
                    // inner rectangle.
                    const auto reshaped = built(form);
                    reshaped->SetAlterValues(v[0] * 100, v[1] * 100, v[2] * 100, v[3] * 100);
                    EXPECT_TRUE(near(reshaped->InnerRect(), polygon->InnerRect(), 1e-6f));
                    // The loop uses the fresh build's part count and kinds to read the re-shaped
                    // polygon as well. It relies on a value change moving points without adding,
                    // dropping or replacing parts, which is why parts shrunk to zero length have
                    // to stay in the outline.
                    for (int i = 0; i < count; ++i) {
                        EXPECT_TRUE(near(reshaped->Part(i)->Ps(), polygon->Part(i)->Ps(), 1e-6f)) << i;
                        EXPECT_TRUE(near(reshaped->Part(i)->Pe(), polygon->Part(i)->Pe(), 1e-6f)) << i;
                        const auto want = controlPoints(*polygon->Part(i));
                        const auto got = controlPoints(*reshaped->Part(i));
                        for (size_t k = 0; k < want.size(); ++k)
                            EXPECT_TRUE(near(got[k], want[k], 1e-6f)) << i;
                    }
                }
            }
    }
    // 6 moves only the control points of its left and right side.
    const auto h = built(esfRectHKoncav);
    const QByteArray before = fingerprint(*h);
    // Values are in percent here. The second one belongs to the right side: at 100 its control
    // point moves in by 0.5, to x = 0.5, while the left side keeps the default 20 and its control
    // point at 0.1. The corner (1, 0) stays put.
    h->SetValue2(100);
    EXPECT_EQ(h->Part(0)->Pe(), GpPt(1, 0));
    EXPECT_EQ(controlPoints(*h->Part(1))[0], GpPt(0.5f, 0.5f));
    EXPECT_EQ(controlPoints(*h->Part(3))[0], GpPt(0.1f, 0.5f));
    EXPECT_NE(fingerprint(*h), before);
}

TEST(PresetCatalogue, CalcRectanglesOfTheMemberTables)
{
    // Straight edges give the rectangle exactly; curved ones may come out larger by the flatness.
    const struct {
        int form;
        TGPRectF exact;
        // Selects the check below. Straight forms must match to 1e-6; for curved ones each side
        // may lie up to 0.0501 farther out and 0.0001 farther in. The top of esfWelle1, 0.175 in
        // the table, may thus come out between 0.1249 and 0.1751.
        bool curved;
    } cases[] = {
        {esfFahne1, TGPRectF(0, 0.1f, 1, 0.8f), true},
        {esfFahne2, TGPRectF(0, 0.1f, 1, 0.8f), true},
        {esfFahne3, TGPRectF(0.1f, 0, 0.7573f, 1), true},
        {esfFahne4, TGPRectF(0.1f, 0, 0.7573f, 1), true},
        {esfForm1, TGPRectF(0.0789f, 0.0789f, 0.8423f, 0.8007f), true},
        {esfForm2, TGPRectF(0.0789f, 0.0789f, 0.8423f, 0.8007f), true},
        {esfTrapezO, TGPRectF(0.25f, 0, 0.5f, 1), false},
        {esfTrapezU, TGPRectF(0.25f, 0, 0.5f, 1), false},
        {esfTrapezR, TGPRectF(0, 0.25f, 1, 0.5f), false},
        {esfTrapezL, TGPRectF(0, 0.25f, 1, 0.5f), false},
        {esfParalleloR, TGPRectF(0.3f, 0, 0.4f, 1), false},
        {esfParalleloL, TGPRectF(0.3f, 0, 0.4f, 1), false},
        {esfParalleloO, TGPRectF(0, 0.3f, 1, 0.4f), false},
        {esfParalleloU, TGPRectF(0, 0.3f, 1, 0.4f), false},
        {esfVerjuengendRO, TGPRectF(0.25f, 0.1875f, 0.5f, 0.25f), false},
        {esfVerjuengendLO, TGPRectF(0.25f, 0.1875f, 0.5f, 0.25f), false},
        {esfVerjuengendRU, TGPRectF(0.25f, 0.5625f, 0.5f, 0.25f), false},
        {esfVerjuengendLU, TGPRectF(0.25f, 0.5625f, 0.5f, 0.25f), false},
        {esfDoppelpfeilO, TGPRectF(0, 0.25f, 1, 0.5f), false},
        {esfDoppelpfeilR, TGPRectF(0.25f, 0, 0.5f, 1), false},
        {esfDoppelpfeilU, TGPRectF(0, 0.25f, 1, 0.5f), false},
        {esfDoppelpfeilL, TGPRectF(0.25f, 0, 0.5f, 1), false},
        {esfZickZack1, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfZickZack2, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfZickZack3, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfZickZack4, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfZickZack5, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfZickZack6, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfZickZack7, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfZickZack8, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfForm3, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfForm4, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfForm5, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfForm6, TGPRectF(0, 0.2f, 1, 0.6f), false},
        {esfForm7, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfForm8, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfForm9, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfForm10, TGPRectF(0.2f, 0, 0.6f, 1), false},
        {esfHaus1O, TGPRectF(0, 0.4f, 1, 0.6f), false},
        {esfHaus1R, TGPRectF(0, 0, 0.6f, 1), false},
        {esfHaus1U, TGPRectF(0, 0, 1, 0.6f), false},
        {esfHaus1L, TGPRectF(0.4f, 0, 0.6f, 1), false},
        {esfHaus2O, TGPRectF(0, 0.4f, 1, 0.6f), false},
        {esfHaus2R, TGPRectF(0, 0, 0.6f, 1), false},
        {esfHaus2U, TGPRectF(0, 0, 1, 0.6f), false},
        {esfHaus2L, TGPRectF(0.4f, 0, 0.6f, 1), false},
        {esfTrog1O, TGPRectF(0, 0.4f, 1, 0.6f), false},
        {esfTrog1R, TGPRectF(0, 0, 0.6f, 1), false},
        {esfTrog1U, TGPRectF(0, 0, 1, 0.6f), false},
        {esfTrog1L, TGPRectF(0.4f, 0, 0.6f, 1), false},
        {esfTrog2O, TGPRectF(0, 0.4f, 1, 0.6f), false},
        {esfTrog2R, TGPRectF(0, 0, 0.6f, 1), false},
        {esfTrog2U, TGPRectF(0, 0, 1, 0.6f), false},
        {esfTrog2L, TGPRectF(0.4f, 0, 0.6f, 1), false},
        {esfGekruemmt1, TGPRectF(0, 0.5f, 1, 0.4f), false},
        {esfGekruemmt2, TGPRectF(0, 0.5f, 1, 0.4f), false},
        {esfGekruemmt3, TGPRectF(0, 0.5f, 1, 0.425f), true},
        {esfGekruemmt4, TGPRectF(0, 0.5f, 1, 0.425f), true},
        {esfZylinderO, TGPRectF(0, 0.2f, 1, 0.65f), true},
        {esfZylinderU, TGPRectF(0, 0.15f, 1, 0.65f), true},
        {esfZylinderR, TGPRectF(0.15f, 0, 0.65f, 1), true},
        {esfZylinderL, TGPRectF(0.2f, 0, 0.65f, 1), true},
        {esfWelle1, TGPRectF(0, 0.175f, 1, 0.65f), true},
        {esfWelle2, TGPRectF(0, 0.175f, 1, 0.65f), true},
        {esfWelle3, TGPRectF(0.175f, 0, 0.65f, 1), true},
        {esfWelle4, TGPRectF(0.175f, 0, 0.65f, 1), true},
        {esfHalbkreisO, TGPRectF(0.146447f, 0.146447f, 0.707107f, 0.353553f), false},
        {esfHalbkreisR, TGPRectF(0.5f, 0.146447f, 0.353553f, 0.707107f), false},
        {esfHalbkreisU, TGPRectF(0.146447f, 0.5f, 0.707107f, 0.353553f), false},
        {esfHalbkreisL, TGPRectF(0.146447f, 0.146447f, 0.353553f, 0.707107f), false},
        {esfRectRundO, TGPRectF(0, 0.5f, 1, 0.5f), false},
        {esfRectRundR, TGPRectF(0, 0, 0.5f, 1), false},
        {esfRectRundU, TGPRectF(0, 0, 1, 0.5f), false},
        {esfRectRundL, TGPRectF(0.5f, 0, 0.5f, 1), false},
        {esfRectBogenO, TGPRectF(0, 0.2f, 1, 0.8f), false},
        {esfRectBogenR, TGPRectF(0, 0, 0.8f, 1), false},
        {esfRectBogenU, TGPRectF(0, 0, 1, 0.8f), false},
        {esfRectBogenL, TGPRectF(0.2f, 0, 0.8f, 1), false},
        {esfRectInvRundO, TGPRectF(0, 0.5f, 1, 0.5f), false},
        {esfRectInvRundR, TGPRectF(0, 0, 0.5f, 1), false},
        {esfRectInvRundU, TGPRectF(0, 0, 1, 0.5f), false},
        {esfRectInvRundL, TGPRectF(0.5f, 0, 0.5f, 1), false},
        {esfRectInvBogenO, TGPRectF(0, 0.15f, 1, 0.85f), true},
        {esfRectInvBogenR, TGPRectF(0, 0, 0.85f, 1), true},
        {esfRectInvBogenU, TGPRectF(0, 0, 1, 0.85f), true},
        {esfRectInvBogenL, TGPRectF(0.15f, 0, 0.85f, 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const TGPRectF got = built(c.form)->InnerRect();
        if (!c.curved) {
            EXPECT_TRUE(near(got, c.exact, 1e-6f));
            continue;
        }
        const float slack = 0.05f + 1e-4f; // the table rounds to four decimals
        EXPECT_GE(c.exact.X - got.X, -1e-4f);
        EXPECT_LE(c.exact.X - got.X, slack);
        EXPECT_GE(c.exact.Y - got.Y, -1e-4f);
        EXPECT_LE(c.exact.Y - got.Y, slack);
        EXPECT_GE(got.Right() - c.exact.Right(), -1e-4f);
        EXPECT_LE(got.Right() - c.exact.Right(), slack);
        EXPECT_GE(got.Bottom() - c.exact.Bottom(), -1e-4f);
        EXPECT_LE(got.Bottom() - c.exact.Bottom(), slack);
    }
}

TEST(PresetCatalogue, FixedPresetsIgnoreAnEarlierDent)
{
    // A row builds the same outline whatever dent the polygon carries; only generators set one.
    for (const TPresetRow* row : PresetRows()) {
        const TParsedPreset* entry = ParsedPreset(row->form);
        // Generated rows may set a dent of their own, so this comparison does not apply to them.
        if (entry->generator != TPresetGenerator::None)
            continue;
        SCOPED_TRACE(row->name);
        TGPExtPolygon dented(nullptr, esfUserForm, 0.2f, 0.2f, 0.2f, 0.2f);
        dented.Parts().Clear();
        // Goes through the four setters as member pointers and hands each an empty list, so no
        // edge keeps part numbers from the outline just cleared.
        for (auto set : {&TGPExtPolygon::SetTLParts, &TGPExtPolygon::SetRLParts, &TGPExtPolygon::SetBLParts,
                         &TGPExtPolygon::SetLLParts})
            (dented.*set)({});
        dented.SetInnerRect(TGPRectF(0, 0, 1, 1));
        // The dent is set before the row is built, because the point is whether the builder picks
        // it up. The fingerprint covers the points, the deform kind and the text rectangle, so a
        // trace of it in any of these makes the comparison with a fresh build fail.
        dented.SetDellung(0.7f);
        ASSERT_TRUE(BuildPresetFromRow(dented, row->form));
        EXPECT_EQ(fingerprint(dented), fingerprint(*built(row->form)));
    }
}
