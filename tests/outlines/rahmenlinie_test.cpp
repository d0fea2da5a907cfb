// Frame lines: the corner figures of every corner type, clipping paths, setters and the stream in all versions.
#include "outlines/frames/rahmenlinie.h"

#include "drawing/mygraphics.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"

#include "tests/common/test_support.h"
#include "tests/outlines/outlines_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace outlinetest;
using fwktest::hex;

namespace {

const TGPRectF kRect(0, 0, 100, 60);

TGPGraphicsPath framePath(TRLEckenTyp typ, float delta = 10, const TGPRectF& rect = kRect)
{
    TRLinienInfo line(nullptr, typ, 0xFF000000, 2, 0, delta);
    TGPGraphicsPath path;
    // The path follows the rectangle as given; the line's width of 2 does not inset it, which is
    // why the expected outlines below touch 0, 100 and 60.
    line.CreateFramePath(&path, rect, delta);
    return path;
}

// One corner type with what its outline must show. Only the top-left corner is listed, since the
// symmetry check in CornerFiguresOfEveryWalk covers the other three.
struct CornerCase {
    TRLEckenTyp typ;
    bool clockwise;
    std::vector<TGPPointF> topLeft;  // on-curve points of the top-left figure, in walk order
    std::vector<TGPPointF> controls; // Bézier control points that tell the figure apart
};

} // namespace

TEST(RLinienInfo, NewLineIsSquareAndInsetByHalfItsWidth)
{
    TRLinienInfo line(nullptr, 0xFF102030, 5, 3);
    EXPECT_EQ(line.Typ(), rletEckig);
    EXPECT_EQ(line.Delta(), 10);
    // Width and distance add up, 5 + 3 = 8, while DeflateRect below uses only half the width: 2.5
    // on each side makes 100 × 60 into 95 × 55.
    EXPECT_EQ(line.Breite(), 8);
    EXPECT_EQ(line.LinePen()->GetAlignment(), PenAlignmentInset);
    EXPECT_EQ(line.LinePen()->GetWidth(), 5);
    EXPECT_EQ(line.DeflateRect(kRect), TGPRectF(2.5f, 2.5f, 95, 55));
}

TEST(RLinienInfo, BevelGivesTheOctagon)
{
    EXPECT_TRUE(samePoints(withoutClosingPoint(framePath(rletSchraeg).Points()),
                           {P(10, 0), P(90, 0), P(100, 10), P(100, 50), P(90, 60), P(10, 60), P(0, 50), P(0, 10)}));
}

TEST(RLinienInfo, CrossedSquareIsAnOpenPolylineOfThirteenPoints)
{
    const TGPGraphicsPath path = framePath(rletKonvexQuadrat);
    // The long strokes run 10 inside each side and on to the rectangle's edge, so they cross at
    // (10, 10) and its counterparts and leave a square in each corner. The thirteenth point
    // repeats the first, which brings the line home without a close flag.
    EXPECT_TRUE(samePoints(path.Points(), {P(0, 0), P(0, 10), P(100, 10), P(100, 0), P(90, 0), P(90, 60), P(100, 60),
                                           P(100, 50), P(0, 50), P(0, 60), P(10, 60), P(10, 0), P(0, 0)}));
    for (uint8_t t : path.Types())
        EXPECT_EQ(t & PathPointTypeCloseSubpath, 0);
}

TEST(RLinienInfo, PlainRoundedAndUnknownCorners)
{
    EXPECT_TRUE(samePoints(framePath(rletEckig).Points(), {P(0, 0), P(100, 0), P(100, 60), P(0, 60)}));
    EXPECT_TRUE(containsInOrder(onCurvePoints(framePath(rletRund)),
                                {P(50, 60), P(10, 60), P(0, 50), P(0, 10), P(10, 0), P(90, 0), P(100, 10)}));
    EXPECT_EQ(framePath(TRLEckenTyp(17)).GetPointCount(), 0);
    EXPECT_EQ(framePath(TRLEckenTyp(-1)).GetPointCount(), 0);
}

TEST(RLinienInfo, CornerFiguresOfEveryWalk)
{
    // The points stand in the order they are walked: the bevel goes from (0, 10) to (10, 0),
    // clockwise on screen, and rletKonkavRund1 goes the other way. rletKonkavRund5 and
    // rletKonkavRund6 share their three on-curve points, so only the control points tell them
    // apart, (0, 5) and (10, 5) against (5, 10) and (5, 0).
    const std::vector<CornerCase> cases = {
        {rletSchraeg, true, {P(0, 10), P(10, 0)}, {}},
        {rletKonkavEcke1, true, {P(0, 10), P(10, 10), P(10, 0)}, {}},
        {rletKonkavEcke3, true, {P(0, 10), P(10, 10), P(10, 0)}, {}},
        {rletKonkavRund1, false, {P(10, 0), P(0, 10)}, {}},
        {rletKonkavRund4, false, {P(10, 0), P(0, 10)}, {}},
        {rletKonkavRund2, true, {P(0, 10), P(5, 5), P(10, 0)}, {}},
        {rletKonkavEcke2, true, {P(0, 10), P(5, 10), P(5, 5), P(10, 5), P(10, 0)}, {}},
        {rletKonkavRund3, false, {P(10, 0), P(5, 5), P(0, 10)}, {}},
        {rletKonkavKreis90, false, {P(10, 0), P(5, 0), P(10, 5), P(5, 10), P(0, 5)}, {}},
        {rletKonvexKreis1, false, {P(10, 5), P(5, 10)}, {}},
        {rletKonvexKreis2, true, {P(5, 10), P(0, 5), P(5, 0), P(10, 5)}, {}},
        {rletKonvexKreis90, false, {P(10, 10), P(5, 10), P(0, 5), P(5, 0), P(10, 5)}, {}},
        {rletKonkavRund5, true, {P(0, 10), P(5, 5), P(10, 0)}, {P(0, 5), P(10, 5)}},
        {rletKonkavRund6, true, {P(0, 10), P(5, 5), P(10, 0)}, {P(5, 10), P(5, 0)}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(int(c.typ));
        const TGPGraphicsPath path = framePath(c.typ);
        const std::vector<TGPPointF> points = onCurvePoints(path);
        EXPECT_TRUE(containsInOrder(points, c.topLeft));
        // The other corners are mirror images: the whole outline is symmetric about both centre lines.
        for (const TGPPointF& p : path.Points()) {
            // Every point, control points included, needs a partner at (100 - x, y) and one at (x,
            // 60 - y): (0, 10) asks for (100, 10) and (0, 50).
            bool mirrored = false, flipped = false;
            for (const TGPPointF& q : path.Points()) {
                mirrored = mirrored || near(q, P(100 - p.X, p.Y));
                flipped = flipped || near(q, P(p.X, 60 - p.Y));
            }
            EXPECT_TRUE(mirrored && flipped) << p.X << ", " << p.Y;
        }
        for (const TGPPointF& control : c.controls) {
            bool found = false;
            for (const TGPPointF& q : path.Points())
                found = found || near(q, control);
            EXPECT_TRUE(found) << control.X << ", " << control.Y;
        }
        // With y growing downward a clockwise walk has a positive signed area.
        EXPECT_EQ(signedArea(path) > 0, c.clockwise);
        EXPECT_NE(path.Types().back() & PathPointTypeCloseSubpath, 0);
    }
}

// The symmetry check ignores order, so this one walks the opposite corner: a half turn takes (0,
// 10), (5, 5), (10, 0) to (100, 50), (95, 55), (90, 60).
TEST(RLinienInfo, BottomRightCornerOfTheOutwardArcs)
{
    // Centres (95, 50) and (90, 55), meeting at the box centre (95, 55).
    EXPECT_TRUE(containsInOrder(onCurvePoints(framePath(rletKonkavRund2)), {P(100, 50), P(95, 55), P(90, 60)}));
}

TEST(RLinienInfo, ClippingPathsRoundLoopsInwardAndShrinkOtherCorners)
{
    TRLinienInfo line(nullptr, rletKonvexQuadrat, 0xFF000000, 4, 0, 10);
    TGPGraphicsPath path;
    line.CreateClippingPath(&path, kRect);
    EXPECT_TRUE(samePoints(path.Points(), {P(9, 9), P(91, 9), P(91, 51), P(9, 51)}));

    line.SetTyp(rletKonvexKreis90);
    line.CreateClippingPath(&path, kRect);
    EXPECT_TRUE(samePoints(path.Points(), {P(10, 10), P(90, 10), P(90, 50), P(10, 50)}));

    // The loops are replaced by quarter arcs bulging inwards.
    line.SetTyp(rletKonkavKreis90);
    line.CreateClippingPath(&path, kRect);
    // The arc from (10, 5) to (5, 10) is the part of the circle about (5, 5) that faces the middle
    // of the frame.
    EXPECT_TRUE(containsInOrder(onCurvePoints(path), {P(10, 0), P(10, 5), P(5, 10)}));

    // Other types: the outline with the corner size reduced by a quarter of half the width.
    line.SetTyp(rletSchraeg);
    line.CreateClippingPath(&path, kRect);
    // Half of width 4 is 2 and a quarter of that is 0.5, so the bevel starts at 10 - 0.5 = 9.5.
    EXPECT_TRUE(near(path.Points()[0], P(9.5f, 0)));

    line.SetTyp(rletRund);
    line.CreateClippingPath(&path, kRect);
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_NEAR(bounds.X, -1, 1e-4);
}

TEST(RLinienInfo, SettersVoidTheParentPathsOnChangesOnly)
{
    TRahmenInfos parent(0xFF000000, 2, 0);
    TRLinienInfo* line = parent.First();
    // GetFormPath builds the cached path, while FormPath only shows whether one is there. The next
    // three setters repeat the current values and must leave it alone.
    parent.GetFormPath();
    line->SetDicke(2);
    line->SetTyp(rletEckig);
    line->SetDelta(10);
    // Distance and colour do change here, yet the cached form path survives both; the colour goes
    // to the pen instead.
    line->SetAbstand(5);
    line->SetFarbe(0xFF00FF00);
    EXPECT_NE(parent.FormPath(), nullptr);
    EXPECT_EQ(line->LinePen()->GetColor(), 0xFF00FF00u);
    line->SetDicke(3);
    EXPECT_EQ(parent.FormPath(), nullptr);
    EXPECT_EQ(line->LinePen()->GetWidth(), 3);
    // The path must be built again, or the next null check would pass on the void left by
    // SetDicke.
    parent.GetFormPath();
    line->SetDelta(4);
    EXPECT_EQ(parent.FormPath(), nullptr);
}

TEST(RLinienInfo, CopyTakesOverColourAndWidthOfThePen)
{
    const TRLinienInfo source(nullptr, rletEckig, 0xFF0000FF, 6, 2, 12);
    TRLinienInfo line(nullptr, 0xFFFF0000, 1, 0);
    line.Copy(source);
    EXPECT_EQ(line.LinePen()->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(line.LinePen()->GetWidth(), 6);
    EXPECT_EQ(line.LinePen()->GetAlignment(), PenAlignmentInset);
    TGPBitmap bitmap(100, 100);
    {
        TMyGraphics g(&bitmap);
        line.Draw(&g, TGPRectF(10, 10, 80, 80));
    }
    TARGB c = 0;
    // The inset line covers x from 10 to 16: 11 and 15 take ink, while 17 keeps the bitmap's
    // transparent 0.
    bitmap.GetPixel(11, 50, c);
    EXPECT_EQ(c, 0xFF0000FFu);
    bitmap.GetPixel(15, 50, c);
    EXPECT_EQ(c, 0xFF0000FFu); // six wide, not one
    bitmap.GetPixel(17, 50, c);
    EXPECT_EQ(c, 0u);
}

TEST(RLinienInfo, SquareCornerLineWeighsTheSameOnEverySideAndStaysInside)
{
    const TRLinienInfo line(nullptr, rletEckig, 0xFF000000, 3, 0, 10);
    TGPBitmap bitmap(100, 100);
    {
        TMyGraphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        line.Draw(&g, TGPRectF(10, 10, 80, 60));
    }
    auto alpha = [&](int x, int y) {
        TARGB c = 0;
        bitmap.GetPixel(x, y, c);
        return (c >> 24) / 255.0;
    };
    // Adding the alphas across a band gives its width. The left line covers 10 to 13: pixel 10
    // half, 11 and 12 whole and 13 half, 0.5 + 1 + 1 + 0.5 = 3.
    double left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < 50; ++i) {
        left += alpha(i, 40);
        right += alpha(50 + i, 40);
    }
    for (int i = 0; i < 40; ++i)
        top += alpha(50, i);
    for (int i = 40; i < 100; ++i)
        bottom += alpha(50, i);
    for (double band : {left, right, top, bottom})
        EXPECT_NEAR(band, 3.0, 0.08);
    // Pixel i covers i - 0.5 .. i + 0.5: pixels 9 and 91, rows 9 and 71 lie outside the frame.
    EXPECT_EQ(alpha(9, 40), 0.0);
    EXPECT_EQ(alpha(91, 40), 0.0);
    EXPECT_EQ(alpha(50, 9), 0.0);
    EXPECT_EQ(alpha(50, 71), 0.0);
    // The edge pixels are half inside.
    EXPECT_NEAR(alpha(10, 40), 0.5, 0.02);
    EXPECT_NEAR(alpha(90, 40), 0.5, 0.02);
    EXPECT_NEAR(alpha(50, 70), 0.5, 0.02);
}

TEST(RLinienInfo, StreamInTheCurrentVersion)
{
    TFileVersionGuard guard(0, 37);
    // The default line: opaque black (a 64-bit integer), width 1, distance 0, square corners, corner size 10.
    const QByteArray defaultLine = hex("13 00 00 00 FF 00 00 00 00") + kFloat1 + kFloat0 + hex("02 00") + kFloat10;
    EXPECT_EQ(written(TRLinienInfo(nullptr, 0xFF000000, 1, 0)).toHex(' '), defaultLine.toHex(' '));

    // 0x7F112233 fits a signed 32-bit integer and takes four bytes, low byte first; 0xFF000000
    // does not fit and takes eight in the default line.
    const QByteArray typed = hex("04 33 22 11 7F") + kFloat2 + kFloatHalf + hex("02 03") + kFloat10;
    TRLinienInfo line(nullptr, rletKonkavEcke1, 0x7F112233, 2, 0.5f, 10);
    EXPECT_EQ(written(line).toHex(' '), typed.toHex(' '));

    // Each read goes into a line that holds other values, so writing the same bytes again shows
    // that the stored ones took over.
    readAll(defaultLine, [&](TReader& r) { line.Read(r); });
    EXPECT_EQ(line.Farbe(), 0xFF000000u);
    EXPECT_EQ(line.Typ(), rletEckig);
    EXPECT_EQ(written(line), defaultLine);
    readAll(typed, [&](TReader& r) { line.Read(r); });
    EXPECT_EQ(written(line), typed);
}

TEST(RLinienInfo, OlderIntegerLayoutsReadWithTheirColourBytes)
{
    struct OldCase {
        int version;
        QByteArray bytes;
        TARGB color;
        TRLEckenTyp typ;
        float delta;
    };
    // Colour 0x00332211 holds red 0x11, green 0x22 and blue 0x33.
    const QByteArray base = hex("04 11 22 33 00 02 03 02 01");
    // Each listed version up to 10 appends fields: 8 has colour, width 3 and distance 1, with
    // square corners of size 20 filled in; 9 adds type and size; 10 adds alpha, which is opaque
    // when not stored. A stored alpha of 0, as in the last case, stays 0.
    const std::vector<OldCase> cases = {
        {8, base, 0xFF112233, rletEckig, 20},
        {9, base + hex("02 02 02 0C"), 0xFF112233, rletRund, 12},
        {10, base + hex("02 02 02 0C 03 80 00"), 0x80112233, rletRund, 12},
        {32, base + hex("02 0B 02 0C 02 00"), 0x00112233, rletKonvexQuadrat, 12},
    };
    for (const OldCase& c : cases) {
        SCOPED_TRACE(c.version);
        TFileVersionGuard guard(0, c.version);
        std::unique_ptr<TRLinienInfo> line;
        readAll(c.bytes, [&](TReader& r) { line = std::make_unique<TRLinienInfo>(nullptr, r); });
        EXPECT_EQ(line->Farbe(), c.color);
        EXPECT_EQ(line->Dicke(), 3);
        EXPECT_EQ(line->Abstand(), 1);
        EXPECT_EQ(line->Typ(), c.typ);
        EXPECT_EQ(line->Delta(), c.delta);
        EXPECT_EQ(line->LinePen()->GetColor(), c.color);
    }
}

TEST(RLinienInfo, TruncatedStreamIsAReadError)
{
    TFileVersionGuard guard(0, 37);
    // The bytes stop after the width; distance, type and corner size are missing.
    QByteArray data = hex("13 00 00 00 FF 00 00 00 00") + kFloat1;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    EXPECT_THROW(TRLinienInfo(nullptr, reader), EReadError);
}

// A stored line the panel cannot make (a forged or damaged file) reads within the panel's ranges: widths,
// distances and corners of 1e9 made a frame whose painting never ended, and lines of no width, each drawn where the
// one before it was, a frame of any count of lines. Small corners stay.
TEST(RLinienInfo, StoredValuesComeIntoThePanelsRanges)
{
    TFileVersionGuard guard(0, 37);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dicke, abstand, delta;
        int typ;
        float readDicke, readAbstand, readDelta;
        TRLEckenTyp readTyp;
    };
    // Infinities end at the range limit on their side. NaN fails every ordered comparison, so
    // limiting needs a rule for it: the width goes to its minimum, distance and corner size to 0.
    // RLEckenTypCount reads as square corners, just like 99 and -1.
    const std::vector<Case> cases = {
        {1e9f, 1e9f, 1e9f, 99, RLinienDickeRange.Max, RLinienAbstandRange.Max, RLinienDeltaRange.Max, rletEckig},
        {inf, -inf, inf, -1, RLinienDickeRange.Max, 0, RLinienDeltaRange.Max, rletEckig},
        {nan, nan, nan, RLEckenTypCount, RLinienDickeRange.Min, 0, 0, rletEckig},
        {-5, -1e9f, -3, rletRund, RLinienDickeRange.Min, 0, 0, rletRund},
        {0.5f, 0, 2, rletKonkavRund6, RLinienDickeRange.Min, 0, 2, rletKonkavRund6},
        // What the panel and the program's own frames make stays as it is.
        {1, 0, 10, rletKonkavRund6, 1, 0, 10, rletKonkavRund6},
        {90, 100, 500, rletSchraeg, 90, 100, 500, rletSchraeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dicke << " " << c.abstand << " " << c.delta << " " << c.typ);
        // The values pass through the stream, so the checks below apply to the line built by
        // reading and not to this one.
        const QByteArray bytes =
            written(TRLinienInfo(nullptr, TRLEckenTyp(c.typ), 0xFF000000, c.dicke, c.abstand, c.delta));
        std::unique_ptr<TRLinienInfo> line;
        readAll(bytes, [&](TReader& r) { line = std::make_unique<TRLinienInfo>(nullptr, r); });
        EXPECT_EQ(line->Dicke(), c.readDicke);
        EXPECT_EQ(line->Abstand(), c.readAbstand);
        EXPECT_EQ(line->Delta(), c.readDelta);
        EXPECT_EQ(line->Typ(), c.readTyp);
        EXPECT_EQ(line->LinePen()->GetWidth(), c.readDicke);
    }
    // Older layouts with whole numbers come down the same way.
    TFileVersionGuard old(0, 32);
    std::unique_ptr<TRLinienInfo> line;
    // Width, distance and corner size are each 0x7FFFFFFF, far above the ranges, and come down to
    // the three maximums.
    readAll(hex("04 11 22 33 00 04 FF FF FF 7F 04 FF FF FF 7F 02 0B 04 FF FF FF 7F 02 00"),
            [&](TReader& r) { line = std::make_unique<TRLinienInfo>(nullptr, r); });
    EXPECT_EQ(line->Dicke(), RLinienDickeRange.Max);
    EXPECT_EQ(line->Abstand(), RLinienAbstandRange.Max);
    EXPECT_EQ(line->Delta(), RLinienDeltaRange.Max);
}
