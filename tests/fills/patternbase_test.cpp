// Pattern base and repeat grid: the record frame, the factory, the grid walk and both draws, star outlines, density map.
#include "fills/fillkinds.h"
#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternrepeat.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternxmasstar.h"
#include "fills/patterns/starpaths.h"

#include "foundation/random.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"
#include "tests/fills/pattern_test_support.h"
#include "tests/fills/test_patterns.h"

#include <QElapsedTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using fwktest::hex;
using namespace fillstest;

namespace {

std::vector<TGPPointF> grid(std::initializer_list<float> ys, const std::vector<std::vector<float>>& xs)
{
    std::vector<TGPPointF> result;
    size_t row = 0;
    for (float y : ys) {
        for (float x : xs[row % xs.size()])
            result.emplace_back(x, y);
        ++row;
    }
    return result;
}

std::unique_ptr<TestSquares> readSquares(const QByteArray& bytes, bool* allRead)
{
    std::unique_ptr<TestSquares> pattern;
    *allRead = readAll(bytes, [&](TReader& r) {
        const auto type = TPatternType(r.ReadInteger());
        pattern = std::make_unique<TestSquares>(r, type);
    });
    return pattern;
}

std::vector<TGPPointF> pathPoints(const TGPGraphicsPath& path)
{
    std::vector<TGPPointF> points(size_t(path.GetPointCount()));
    path.GetPathPoints(points.data(), int(points.size()));
    return points;
}

::testing::AssertionResult at(const TGPPointF& p, double x, double y, double tolerance = 0.01)
{
    if (std::abs(p.X - x) <= tolerance && std::abs(p.Y - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.X << ", " << p.Y << ") is not (" << x << ", " << y << ")";
}

double deg(double d)
{
    return d * std::numbers::pi / 180;
}

} // namespace

TEST(PatternBase, EmptyPatternFrameAndFactory)
{
    CurrentVersion version;
    // ptNone is the single Integer 0 and reads as the shared empty pattern, consuming nothing more.
    EXPECT_EQ(bytesOf(*EmptyPattern()).toHex(), hex("02 00").toHex());
    TPatternPtr pattern(EmptyPattern());
    EXPECT_TRUE(readAll(hex("02 00"), [&](TReader& r) { pattern = TPatternBasic::Load(r); }));
    EXPECT_EQ(pattern.get(), EmptyPattern());
    EXPECT_EQ(EmptyPattern()->Clone().get(), EmptyPattern());
    EXPECT_FALSE(EmptyPattern()->CanPatternFill());

    // Numbers outside the types are read errors.
    for (const char* stored : {"02 10", "02 FF", "04 00000100"}) {
        try {
            readAll(hex(stored) + hex("09"), [&](TReader& r) { pattern = TPatternBasic::Load(r); });
            ADD_FAILURE() << stored << " was accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
        }
    }

    // The shared empty pattern survives its holders.
    {
        TPatternPtr held(EmptyPattern());
    }
    EXPECT_EQ(EmptyPattern()->PatternType(), ptNone);

    // Creation values of CanPatternFill.
    for (int type = 0; type < PatternTypeCount; ++type) {
        const bool element = type == ptFlower || type == ptStar || type == ptCircles || type == ptRays
                             || type == ptShapes || type == ptRauten || type == ptXmasStar;
        EXPECT_EQ(PatternCanFillByDefault(TPatternType(type)), element) << type;
    }
}

TEST(PatternBase, RepeatRecordAndStoredCanPatternFill)
{
    CurrentVersion version;
    TestSquares squares;
    squares.SetOffsetX(2.5f);
    squares.SetDeltaX(-2);
    squares.SetDeltaY(0.5f);
    squares.SetStagger(true);
    // Type 1, CanPatternFill True, OffsetX 2.5, OffsetY 0, DeltaX -2, DeltaY 0.5 as Extended, Stagger True,
    // then the square's own size 10.
    const QByteArray golden = hex("02 01  09"
                                  "  05 00000000000000A0 0040"
                                  "  05 00000000000000000000"
                                  "  05 0000000000000080 00C0"
                                  "  05 0000000000000080 FE3F"
                                  "  09"
                                  "  05 00000000000000A0 0240");
    EXPECT_EQ(bytesOf(squares).toHex(), golden.toHex());
    bool all = false;
    auto back = readSquares(golden, &all);
    EXPECT_TRUE(all);
    EXPECT_EQ(bytesOf(*back).toHex(), golden.toHex());

    // A stripes pattern (created without CanPatternFill) stored with it keeps it.
    QByteArray stripes = golden;
    stripes[1] = char(ptStripes);
    auto stored = readSquares(stripes, &all);
    EXPECT_TRUE(stored->CanPatternFill());
    EXPECT_FALSE(TestSquares(10, Green, ptStripes).CanPatternFill());
    EXPECT_EQ(bytesOf(*stored).toHex(), stripes.toHex());
    // And keeps it through a copy.
    EXPECT_TRUE(stored->Clone()->CanPatternFill());
}

TEST(PatternBase, GridRowsAndColumnsReachOneStepPastTheEdges)
{
    const TGPRectF rect(0, 0, 40, 20);
    TestSquares squares;
    // Rows at 5, 15 and 25, columns at 5 .. 45: one step past the right and the bottom edge.
    EXPECT_EQ(centres(squares, rect), grid({5, 15, 25}, {{5, 15, 25, 35, 45}}));

    // Staggered, no spacing: rows alternate between X0 and X0 - step, every second column.
    squares.SetStagger(true);
    EXPECT_EQ(centres(squares, rect), grid({5, 15, 25}, {{5, 25, 45}, {-5, 15, 35}}));

    // Spacing adds to the element's size; offsets shift without wrapping.
    squares.SetStagger(false);
    squares.SetDeltaX(10);
    squares.SetOffsetX(25);
    squares.SetOffsetY(-8);
    EXPECT_EQ(centres(squares, rect), grid({-3, 7, 17, 27}, {{30, 50}}));
    squares.SetOffsetX(-15);
    EXPECT_EQ(centres(squares, rect), grid({-3, 7, 17, 27}, {{-10, 10, 30, 50}}));
}

TEST(PatternBase, GridsThatCannotBeLaidPaintNothingAtOnce)
{
    const TGPRectF page(0, 0, 4000, 3000);
    struct Case {
        float size, deltaX, deltaY, offsetX;
    };
    const Case cases[] = {
        {0.001f, 0, 0, 0}, // billions of elements
        {10, 0, 0, std::nanf("")}, {10, std::numeric_limits<float>::infinity(), 0, 0},
    };
    QElapsedTimer timer;
    timer.start();
    for (const Case& c : cases) {
        TestSquares squares(c.size);
        squares.SetDeltaX(c.deltaX);
        squares.SetDeltaY(c.deltaY);
        squares.SetOffsetX(c.offsetX);
        bool laid = true;
        EXPECT_TRUE(centres(squares, page, &laid).empty()) << c.size << " " << c.deltaX;
        EXPECT_FALSE(laid);
        Canvas canvas(40, 40);
        squares.Draw(&canvas.g, page);
        squares.Draw(&canvas.g, page, EmptyFill());
        // Elements far below a pixel are not walked one by one: a few periods painted once give the area its look.
        if (c.size < 1)
            EXPECT_LT(squares.Drawn, 10000);
        else
            EXPECT_EQ(squares.Drawn, 0);
    }
    // A distance that leaves no step, or a negative one, lays the elements a tenth of their size apart instead.
    for (const Case& c : {Case{10, -10, 0, 0}, Case{10, 0, -25, 0}}) {
        TestSquares squares(c.size);
        squares.SetDeltaX(c.deltaX);
        squares.SetDeltaY(c.deltaY);
        const auto laid = centres(squares, TGPRectF(0, 0, 40, 40));
        ASSERT_GE(laid.size(), 2u) << c.deltaX;
        EXPECT_FLOAT_EQ(laid[1].X - laid[0].X, c.deltaX < 0 ? 1 : 10) << c.deltaX;
    }
    // Far from the origin a small step is lost in the rounding of Single: each row ends instead of spinning.
    TestSquares tiny(0.1f);
    bool laid = false;
    const auto far = centres(tiny, TGPRectF(1e7f, 0, 100, 10), &laid);
    EXPECT_TRUE(laid);
    EXPECT_LT(far.size(), 1000u);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(PatternBase, DrawsElementsAndFillsThroughOneAlternatePath)
{
    // Squares of 12 on a step of 10 overlap by 2.
    TestSquares squares(12, Green);
    squares.SetDeltaX(-2);
    squares.SetDeltaY(-2);
    const TGPRectF rect(0, 0, 60, 40);

    Canvas plain(60, 40);
    squares.Draw(&plain.g, rect);
    EXPECT_EQ(squares.Scratch.size(), 1u); // one scratch path serves every element
    EXPECT_EQ(squares.Drawn, 7 * 5);
    EXPECT_TRUE(near(plain.at(5, 5), Green));

    // The element fill over the whole rectangle, clipped to the outlines: where two overlap they cancel.
    Canvas filled(60, 40);
    TFillBlending red(Red);
    squares.Draw(&filled.g, rect, &red);
    // The clip ends with the draw: paint over the overlap between the second and third columns.
    TGPSolidBrush blue(Blue);
    filled.g.FillRectangle(&blue, TGPRectF(19, 0, 4, 40));
    EXPECT_TRUE(near(filled.at(4, 4), Red));
    EXPECT_TRUE(near(filled.at(10, 4), White)); // the overlap of the first two columns (10 to 12)
    EXPECT_TRUE(near(filled.at(4, 10), White));
    EXPECT_TRUE(near(filled.at(24, 24), Red));
    EXPECT_EQ(squares.Drawn, 7 * 5);
    EXPECT_TRUE(near(filled.at(20, 4), Blue));
}

TEST(PatternBase, StarOutlinesFollowTheirKindTurnAndRounding)
{
    const TGPPointF c(100, 100);
    // Concave: five edges, the first point on top at angle 0; both controls at the inner radius half a step on.
    TGPGraphicsPath concave;
    AddConcaveStarPath(c, &concave, 5, 80, 0, 50);
    auto points = pathPoints(concave);
    ASSERT_EQ(points.size(), 16u);
    EXPECT_TRUE(at(points[0], 100, 60));
    EXPECT_TRUE(at(points[1], 100 + 20 * std::cos(deg(126)), 100 - 20 * std::sin(deg(126))));
    EXPECT_TRUE(at(points[2], points[1].X, points[1].Y));
    EXPECT_TRUE(at(points[3], 100 + 40 * std::cos(deg(162)), 100 - 40 * std::sin(deg(162))));
    EXPECT_TRUE(at(points[15], 100, 60));
    std::vector<uint8_t> types(16);
    concave.GetPathTypes(types.data(), 16);
    EXPECT_TRUE(types[15] & 0x80); // closed
    // Turned by 90 degrees the first point is on the left.
    TGPGraphicsPath turned;
    AddConcaveStarPath(c, &turned, 5, 80, 90, 50);
    EXPECT_TRUE(at(pathPoints(turned)[0], 60, 100));

    // Rounded: the handles run along the tangent of each vertex's circle.
    TGPGraphicsPath rounded;
    AddRoundedStarPath(c, &rounded, 4, 100, 0, 40, 0.2f);
    points = pathPoints(rounded);
    ASSERT_EQ(points.size(), 1u + 6 * 4);
    EXPECT_TRUE(at(points[0], 100, 50));
    EXPECT_TRUE(at(points[1], 90, 50)); // S + 10·(cos 180°, sin 180°)
    EXPECT_TRUE(at(points[3], 100 + 30 * std::cos(deg(135)), 100 - 30 * std::sin(deg(135))));
    EXPECT_TRUE(at(points[6], 50, 100));

    // Christmas star: one outline reaching up to the outer radius, as wide as the outer star.
    TGPGraphicsPath xmas;
    AddXmasStarPath(c, &xmas, 5, 80, 0, 50);
    TGPRectF bounds;
    xmas.GetBounds(bounds);
    TGPRectF outer;
    concave.GetBounds(outer);
    EXPECT_NEAR(bounds.Y, 60, 0.5);
    EXPECT_NEAR(bounds.X, outer.X, 0.5);
    EXPECT_NEAR(bounds.Width, outer.Width, 0.5);

    // No points, no outline.
    TGPGraphicsPath none;
    AddConcaveStarPath(c, &none, 0, 80, 0, 50);
    AddRoundedStarPath(c, &none, -3, 80, 0, 50, 0.3f);
    AddXmasStarPath(c, &none, MaxStarPoints + 1, 80, 0, 50);
    EXPECT_EQ(none.GetPointCount(), 0);
}

TEST(PatternBase, RandomPointInDensityMap)
{
    const TGPRectF origin(10, 20, 7, 5);
    QImage white(7, 5, QImage::Format_RGB888);
    white.fill(Qt::white);
    QImage black(7, 5, QImage::Format_RGB888);
    black.fill(Qt::black);
    for (uint32_t seed : {1u, 42u, 123456u}) {
        // A white map takes the first pixel drawn: X, then Y.
        ProgramRandom().SetSeed(seed);
        TRandomGenerator expected(seed);
        const int x = expected.Random(7);
        const int y = expected.Random(5);
        EXPECT_EQ(RandomPointInDensityMap(white, origin), TGPPointF(10.0f + float(x), 20.0f + float(y)));

        // A black map accepts only a test draw of 0, else the sixth pixel without a test.
        ProgramRandom().SetSeed(seed);
        TRandomGenerator tries(seed);
        int bx = 0, by = 0;
        for (int attempt = 1; attempt <= 6; ++attempt) {
            bx = tries.Random(7);
            by = tries.Random(5);
            if (attempt == 6 || tries.Random(256) == 0)
                break;
        }
        EXPECT_EQ(RandomPointInDensityMap(black, origin), TGPPointF(10.0f + float(bx), 20.0f + float(by)));
        EXPECT_EQ(ProgramRandom().Seed(), tries.Seed()); // the same number of draws
    }
    EXPECT_EQ(RandomPointInDensityMap(QImage(), origin), TGPPointF(10, 20));
}

// A stored count of petals, corners, circles, rays, rhombi or scattered stars above what the fill dialog offers is
// read as the dialog's largest: each element's cost grows with it, while the painted pattern shows no more. Counts
// within the dialog's range read as stored, and what was read is written back as read.
TEST(PatternBase, StoredCountsAboveTheDialogsComeDownToItsLargest)
{
    CurrentVersion version;
    struct Row {
        std::function<TPatternPtr(int)> Make;
        std::function<int(const TPatternBasic&)> Count;
        int Largest;
    };
    const Row rows[] = {
        {[](int n) {
             auto p = std::make_unique<TPatternFlower>();
             p->SetBlaetter(n);
             return TPatternPtr(p.release());
         },
         [](const TPatternBasic& p) { return static_cast<const TPatternFlower&>(p).Blaetter(); }, MaxDialogPetals},
        {[](int n) {
             auto p = std::make_unique<TPatternStar>();
             p->SetCorners(n);
             return TPatternPtr(p.release());
         },
         [](const TPatternBasic& p) { return static_cast<const TPatternStar&>(p).Corners(); }, MaxDialogStarCorners},
        {[](int n) {
             auto p = std::make_unique<TPatternCircles>();
             p->SetOuterCircles(n);
             return TPatternPtr(p.release());
         },
         [](const TPatternBasic& p) { return static_cast<const TPatternCircles&>(p).OuterCircles(); },
         MaxDialogOuterCircles},
        {[](int n) {
             auto p = std::make_unique<TPatternRays>();
             p->SetRays(n);
             return TPatternPtr(p.release());
         },
         [](const TPatternBasic& p) { return static_cast<const TPatternRays&>(p).Rays(); }, MaxDialogRays},
        {[](int n) {
             auto p = std::make_unique<TPatternRauten>();
             p->SetAnzahl(n);
             return TPatternPtr(p.release());
         },
         [](const TPatternBasic& p) { return static_cast<const TPatternRauten&>(p).Anzahl(); }, MaxDialogRhombi},
        {[](int n) {
             auto p = std::make_unique<TPatternXmasStar>();
             p->SetAnzahlSterne(n);
             return TPatternPtr(p.release());
         },
         [](const TPatternBasic& p) { return static_cast<const TPatternXmasStar&>(p).AnzahlSterne(); },
         MaxDialogScatteredStars},
    };
    for (const Row& row : rows) {
        for (int stored : {row.Largest - 1, row.Largest, row.Largest + 1, 3600, 1000000, 2147483647}) {
            const TPatternPtr pattern = row.Make(stored);
            const TPatternPtr read = loadPattern(bytesOf(*pattern));
            ASSERT_EQ(read->PatternType(), pattern->PatternType());
            SCOPED_TRACE(int(read->PatternType()));
            EXPECT_EQ(row.Count(*read), std::min(stored, row.Largest)) << stored;
            EXPECT_TRUE(roundTrips(*read));
            // Painting the largest takes no time to speak of.
            fwktest::TProcessorClock clock;
            paintPattern(*read, 120, 80);
            EXPECT_LT(clock.Milliseconds(), 1000) << stored;
        }
    }
}
