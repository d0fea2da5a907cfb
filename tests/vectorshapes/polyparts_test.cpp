// Outline parts: figures, transforms, conversion, hits, records and source export.
#include "vectorshapes/polyparts.h"

#include "foundation/errors.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <QLocale>

#include <clocale>

using namespace shapetest;

namespace {

// One part of each kind from (1, 0.5) to (0.5, 0) with a control point or two.
std::vector<std::unique_ptr<TGPPolyBasisPart>> oneOfEachKind()
{
    // The four share their ends, so one loop can expect the same Ps and Pe from each kind; only
    // the points between differ.
    std::vector<std::unique_ptr<TGPPolyBasisPart>> parts;
    parts.push_back(std::make_unique<TGPPolyLinePart>(P(1, 0.5f), P(0.5f, 0), nullptr));
    parts.push_back(std::make_unique<TGPPolyBezier3Part>(P(1, 0.5f), P(0.9f, 0.1f), P(0.5f, 0), nullptr));
    parts.push_back(std::make_unique<TGPPolyBezier4Part>(P(1, 0.5f), P(1, 0.2f), P(0.8f, 0), P(0.5f, 0), nullptr));
    parts.push_back(
        std::make_unique<TGPPolyCurvePart>(TPointFDynArray{P(1, 0.5f), P(0.9f, 0.1f), P(0.5f, 0)}, nullptr));
    return parts;
}

QByteArray recordOf(const TGPPolyBasisPart& part)
{
    return bytesOf(part);
}

} // namespace

TEST(OutlineParts, QuadraticArcIsStoredAsCubicWithDoubledControlPoint)
{
    // Without a control point the constructor takes the middle of the chord: (0.2 + 0.8) / 2 = 0.5
    // and (0.4 + 0.6) / 2 = 0.5. The path holds that point twice between the ends, so it is a
    // cubic with a doubled control point and not the exact raising of a quadratic, which would put
    // the inner points two thirds of the way towards it.
    const TGPPolyBezier3Part straight(P(0.2f, 0.4f), P(0.8f, 0.6f), nullptr);
    ASSERT_EQ(straight.Path().GetPointCount(), 4);
    const auto& pts = straight.Path().Points();
    EXPECT_TRUE(near(pts[0], P(0.2f, 0.4f)));
    EXPECT_TRUE(near(pts[1], P(0.5f, 0.5f)));
    EXPECT_TRUE(near(pts[2], P(0.5f, 0.5f)));
    EXPECT_TRUE(near(pts[3], P(0.8f, 0.6f)));
    // The mask drops flag bits such as the one for a closed figure, leaving only the kind of
    // point.
    EXPECT_EQ(straight.Path().Types()[1] & PathPointTypePathTypeMask, PathPointTypeBezier);

    // Moving the control point bends the figure: both inner control points follow.
    TGPPolyBezier3Part bent(P(0, 0), P(1, 0), nullptr);
    bent.SetSP(P(0.5f, 1));
    EXPECT_TRUE(near(bent.Path().Points()[1], P(0.5f, 1)));
    EXPECT_TRUE(near(bent.Path().Points()[2], P(0.5f, 1)));
}

TEST(OutlineParts, RotatingAQuarterTurnAboutTheCentre)
{
    for (auto& part : oneOfEachKind()) {
        SCOPED_TRACE(part->PartType());
        part->Rotate(90, 0.5f, 0.5f);
        // Clockwise on screen: (1, 0.5) goes to (0.5, 1), (0.5, 0) to (1, 0.5).
        EXPECT_TRUE(near(part->Ps(), P(0.5f, 1)));
        // The offset from the centre turns from (0, -0.5) to (0.5, 0), with y growing downwards.
        // The ends kept by the part and the points of its path are checked separately, since a
        // transform has to carry both.
        EXPECT_TRUE(near(part->Pe(), P(1, 0.5f)));
        EXPECT_TRUE(near(part->Path().Points().front(), P(0.5f, 1)));
        EXPECT_TRUE(near(part->Path().Points().back(), P(1, 0.5f)));
    }
}

TEST(OutlineParts, MirroringMapsAcrossTheBoundsAndTwiceRestores)
{
    for (auto& part : oneOfEachKind()) {
        SCOPED_TRACE(part->PartType());
        const std::vector<TGPPointF> before = part->Path().Points();
        part->SpiegelnHorz(TGPRectF(0, 0, 1, 1));
        EXPECT_TRUE(near(part->Ps(), P(0, 0.5f)));
        EXPECT_TRUE(near(part->Pe(), P(0.5f, 0)));
        part->SpiegelnVert(TGPRectF(0, 0, 1, 1));
        EXPECT_TRUE(near(part->Ps(), P(0, 0.5f)));
        EXPECT_TRUE(near(part->Pe(), P(0.5f, 1)));
        part->SpiegelnVert(TGPRectF(0, 0, 1, 1));
        part->SpiegelnHorz(TGPRectF(0, 0, 1, 1));
        const std::vector<TGPPointF>& after = part->Path().Points();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE(near(after[i], before[i], 1e-6f)) << i;
    }
    // 0.2 goes to 0.8; a flat outline (bounds of no width) stays where it is instead of turning NaN.
    TGPPolyLinePart line(P(0.2f, 0), P(0.2f, 1), nullptr);
    line.SpiegelnHorz(TGPRectF(0, 0, 1, 1));
    EXPECT_TRUE(near(line.Ps(), P(0.8f, 0)));
    line.SpiegelnHorz(TGPRectF(0.8f, 0, 0, 1));
    EXPECT_TRUE(near(line.Ps(), P(0.8f, 0)));
}

TEST(OutlineParts, MoveAndSizeAndNormalizeReachEveryPoint)
{
    TGPPolyBezier4Part cubic(P(10, 10), P(20, 10), P(30, 20), P(30, 30), nullptr);
    // Scaled by 2 about (10, 10), then moved by (5, 0).
    cubic.MoveAndSize(10, 10, 5, 0, 2, 2);
    EXPECT_TRUE(near(cubic.Ps(), P(15, 10)));
    EXPECT_TRUE(near(cubic.SP1(), P(35, 10)));
    // SP2 shows both steps: x is 10 + (30 - 10) * 2 + 5 = 55 and y is 10 + (20 - 10) * 2 + 0 = 30.
    // Normalize then takes off the origin and divides by the size, so the same point becomes (40 /
    // 40, 20 / 40) = (1, 0.5).
    EXPECT_TRUE(near(cubic.SP2(), P(55, 30)));
    EXPECT_TRUE(near(cubic.Pe(), P(55, 50)));
    cubic.Normalize(15, 10, 40, 40);
    EXPECT_TRUE(near(cubic.Ps(), P(0, 0)));
    EXPECT_TRUE(near(cubic.SP2(), P(1, 0.5f)));
    EXPECT_TRUE(near(cubic.Path().Points().back(), P(1, 1)));

    TGPPolyCurvePart curve(TPointFDynArray{P(0, 0), P(2, 4), P(4, 0)}, nullptr);
    curve.Normalize(0, 0, 4, 4);
    EXPECT_TRUE(near(curve.CtrlPoints()[1], P(0.5f, 1)));
    // The curve gives its end both as Pe and as its last control point; a transform that reached
    // only one of them would show here.
    EXPECT_TRUE(near(curve.Pe(), curve.CtrlPoints().back()));
}

TEST(OutlineParts, FiguresAppendedScaledOrIntoARectangle)
{
    const TGPPolyBezier3Part arc(P(0, 0), P(0.5f, 1), P(1, 0), nullptr);
    TGPGraphicsPath sized, placed;
    arc.AddPath(sized, 200, 100);
    arc.AddPath(placed, TGPRectF(10, 20, 200, 100));
    ASSERT_EQ(sized.GetPointCount(), 4);
    EXPECT_TRUE(near(sized.Points()[1], P(100, 100)));
    EXPECT_TRUE(near(sized.Points()[3], P(200, 0)));
    // The control point (0.5, 1) becomes 10 + 0.5 * 200 = 110 and 20 + 1 * 100 = 120: scaled by
    // the size of the rectangle first, then moved to its corner.
    EXPECT_TRUE(near(placed.Points()[1], P(110, 120)));
    EXPECT_TRUE(near(placed.Points()[3], P(210, 20)));
    // The part's own path stays in its units.
    EXPECT_TRUE(near(arc.Path().Points()[3], P(1, 0)));
}

TEST(OutlineParts, EachPartKindConvertsToTheOthers)
{
    const TGPPointF ps(0, 0), pe(0.9f, 0.3f);
    const TGPPolyLinePart line(ps, pe, nullptr);
    const TGPPolyBezier3Part quad(ps, P(0.2f, 0.8f), pe, nullptr);
    const TGPPolyBezier4Part cubic(ps, P(0.1f, 0.5f), P(0.7f, 0.9f), pe, nullptr);
    const TGPPolyCurvePart curve(TPointFDynArray{ps, P(0.4f, 0.6f), pe}, nullptr);
    const TGPPointF mid(0.45f, 0.15f), third1(0.3f, 0.1f), third2(0.6f, 0.2f);

    struct Case {
        const TGPPolyBasisPart* from;
        TGPPolyPartType to;
        std::vector<TGPPointF> controls; // SP, or SP1 and SP2
    };
    // Going to fewer control points loses shape. A cubic hands on only its first control point,
    // and a curve only its ends, so its inner point (0.4, 0.6) plays no part and the controls are
    // laid on the chord, at its middle or its thirds. A quadratic doubles its point, which keeps
    // its drawn figure the same.
    const Case cases[] = {
        {&quad, pptLine, {}},
        {&cubic, pptLine, {}},
        {&curve, pptLine, {}},
        {&line, pptBezier3, {mid}},
        {&cubic, pptBezier3, {P(0.1f, 0.5f)}},
        {&curve, pptBezier3, {mid}},
        {&line, pptBezier4, {third1, third2}},
        {&quad, pptBezier4, {P(0.2f, 0.8f), P(0.2f, 0.8f)}},
        {&curve, pptBezier4, {third1, third2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from->PartType() << " -> " << c.to);
        const auto converted = ConvertPart(*c.from, c.to);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->PartType(), c.to);
        EXPECT_TRUE(near(converted->Ps(), ps));
        EXPECT_TRUE(near(converted->Pe(), pe));
        if (c.to == pptBezier3) {
            EXPECT_TRUE(near(static_cast<const TGPPolyBezier3Part&>(*converted).SP(), c.controls[0]));
        }
        if (c.to == pptBezier4) {
            EXPECT_TRUE(near(static_cast<const TGPPolyBezier4Part&>(*converted).SP1(), c.controls[0]));
            EXPECT_TRUE(near(static_cast<const TGPPolyBezier4Part&>(*converted).SP2(), c.controls[1]));
        }
    }

    // Into a curve: a line gives its two ends; a Bézier its flattened figure (flatness 2 in the
    // editor's units gives many points), first and last at the ends.
    const auto fromLine = ConvertPart(line, pptCurve);
    EXPECT_EQ(static_cast<const TGPPolyCurvePart&>(*fromLine).CtrlPoints().size(), 2u);
    // The figure spans hundreds of units because the flatness is measured in the units of the
    // points; an outline within the unit square would be flattened to far fewer.
    const TGPPolyBezier4Part big(P(0, 0), P(0, 300), P(400, 300), P(400, 0), nullptr);
    const auto fromCubic = ConvertPart(big, pptCurve);
    const TPointFDynArray& points = static_cast<const TGPPolyCurvePart&>(*fromCubic).CtrlPoints();
    EXPECT_GT(points.size(), 8u);
    EXPECT_TRUE(near(points.front(), P(0, 0)));
    EXPECT_TRUE(near(points.back(), P(400, 0)));
    // A kind outside the four gives a null pointer and not an exception, so callers have to test
    // the result.
    EXPECT_FALSE(ConvertPart(line, TGPPolyPartType(7)));
}

TEST(OutlineParts, EndsMovedAlongTheRayFromTheCentre)
{
    TGPPolyLinePart line(P(1, 0.5f), P(0.5f, 0), nullptr);
    // The factor scales the distance from (0.5, 0.5): 0.5 + 0.5 * 0.5 = 0.75 for the start and 0.5
    // - 0.5 * 2 = -0.5 for the end. The result is not held within the unit square.
    line.ChangePS(0.5f);
    line.ChangePE(2);
    EXPECT_TRUE(near(line.Ps(), P(0.75f, 0.5f)));
    EXPECT_TRUE(near(line.Pe(), P(0.5f, -0.5f)));
    // The arc's control point goes to the chord's midpoint pulled towards the centre: (0.5, 0)
    // halfway to (0.5, 0.5).
    TGPPolyBezier3Part arc(P(0.2f, 0), P(0.8f, 0), nullptr);
    arc.ChangeSP(0.5f);
    EXPECT_TRUE(near(arc.SP(), P(0.5f, 0.25f)));
}

TEST(OutlineParts, PointMovesKeepCurveEndsInStep)
{
    TGPPolyCurvePart curve(TPointFDynArray{P(0, 0), P(5, 5), P(10, 0)}, nullptr);
    curve.MoveSPointTo(P(-1, -1));
    curve.MoveEPointTo(P(11, 1));
    curve.MoveCtrlPointTo(1, P(5, 9));
    EXPECT_TRUE(near(curve.CtrlPoints().front(), P(-1, -1)));
    EXPECT_TRUE(near(curve.CtrlPoints().back(), P(11, 1)));
    EXPECT_TRUE(near(curve.Path().Points().front(), P(-1, -1)));
    EXPECT_TRUE(near(curve.Path().Points().back(), P(11, 1)));
    // The last argument is the index the new point takes, so the end moves to 3. Three cubic
    // segments need 1 + 3 * 3 = 10 path points.
    curve.AddPoint(8, 3, 2);
    ASSERT_EQ(curve.CtrlPoints().size(), 4u);
    EXPECT_TRUE(near(curve.CtrlPoints()[2], P(8, 3)));
    EXPECT_EQ(curve.Path().GetPointCount(), 10);
    curve.DelPoint(1);
    EXPECT_TRUE(near(curve.CtrlPoints()[1], P(8, 3)));
    // Index 0 is the start, which the part needs; deleting it is refused with an exception instead
    // of moving the start to the next point.
    EXPECT_THROW(curve.DelPoint(0), EListError);

    TGPPolyBezier4Part cubic(P(0, 0), P(1, 1), P(2, 2), P(3, 3), nullptr);
    // Index 2 means SP2. An index beyond the control points, such as 5, is ignored without an
    // error.
    cubic.MoveCtrlPointTo(2, P(9, 9));
    cubic.MoveCtrlPointTo(5, P(7, 7));
    EXPECT_TRUE(near(cubic.SP1(), P(1, 1)));
    EXPECT_TRUE(near(cubic.SP2(), P(9, 9)));
}

TEST(OutlineParts, OutlineAndHandlesAreHitWithinThePenWidth)
{
    const TGPPolyLinePart line(P(10, 10), P(110, 10), nullptr);
    // The outline counts as hit within half of the hit pen's width 5.
    EXPECT_TRUE(line.IsHit(60, 12));
    EXPECT_FALSE(line.IsHit(60, 13.5f));
    // Both axes are 3 away and still hit, while 3.5 along one axis misses, so the end's handle is
    // a square whose half width is at least 3 and less than 3.5. The control points below accept 4
    // on both axes and so have larger handles.
    EXPECT_TRUE(line.PsIsHit(13, 7));
    EXPECT_FALSE(line.PsIsHit(13.5f, 10));
    EXPECT_TRUE(line.PsOrPeIsHit(108, 12));
    EXPECT_EQ(line.HitCtrlPtIndex(10, 10), -1);

    const TGPPolyBezier4Part cubic(P(0, 0), P(20, 40), P(60, 40), P(80, 0), nullptr);
    EXPECT_EQ(cubic.HitCtrlPtIndex(24, 36), 1);
    EXPECT_EQ(cubic.HitCtrlPtIndex(57, 43), 2);
    EXPECT_EQ(cubic.HitCtrlPtIndex(40, 40), -1);

    // A curve of two points has no control-point handles and one segment.
    const TGPPolyCurvePart two(P(0, 0), P(100, 0), nullptr);
    EXPECT_EQ(two.HitCtrlPtIndex(0, 0), -1);
    EXPECT_EQ(two.HitCurvePartIndex(50, 1), 0);
    EXPECT_EQ(two.HitCurvePartIndex(50, 20), -1);
    const TGPPolyCurvePart three(TPointFDynArray{P(0, 0), P(50, 0), P(100, 0)}, nullptr);
    // The handle's index is the one within CtrlPoints(), whose two ends are not handles. Segments
    // count from 0: x = 75 lies between points 1 and 2, which is segment 1.
    EXPECT_EQ(three.HitCtrlPtIndex(52, 3), 1);
    EXPECT_EQ(three.HitCurvePartIndex(75, 0), 1);
}

TEST(OutlineParts, PartsWriteTheKnownBytesAndReadBack)
{
    // Kind, Ps, Pe, then SP; SP1, SP2; or the point count and the points.
    const TGPPolyLinePart line(P(0, 0), P(1, 0.5f), nullptr);
    const TGPPolyBezier3Part quad(P(0, 1), P(0.5f, 0.25f), P(1, 1), nullptr);
    const TGPPolyBezier4Part cubic(P(0, 0), P(0.25f, 0.75f), P(0.75f, 0.75f), P(1, 0), nullptr);
    const TGPPolyCurvePart curve(TPointFDynArray{P(0, 0), P(0.5f, 1), P(1, 0)}, nullptr);
    // The end comes right after the start, although the constructors take it last. A curve repeats
    // its two ends within its list of points. The coordinates are exact in binary, so the
    // comparisons below need no tolerance.
    const struct {
        const TGPPolyBasisPart* part;
        std::string hex;
    } cases[] = {
        {&line, i8(0) + F0 + F0 + F1 + F05},
        {&quad, i8(1) + F0 + F1 + F1 + F1 + F05 + F025},
        {&cubic, i8(2) + F0 + F0 + F1 + F0 + F025 + F075 + F075 + F075},
        {&curve, i8(3) + F0 + F0 + F1 + F0 + i8(3) + F0 + F0 + F05 + F1 + F1 + F0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part->PartType());
        const QByteArray golden = hexBytes(c.hex);
        EXPECT_EQ(recordOf(*c.part).toHex(' '), golden.toHex(' '));
        // Read back after the kind through the reader of the stream: equal points and path.
        std::unique_ptr<TGPPolyBasisPart> read;
        readFrom(golden, [&](TReader& reader) { read = ReadPart(reader, nullptr); });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->PartType(), c.part->PartType());
        EXPECT_EQ(read->Path().Points(), c.part->Path().Points());
        EXPECT_EQ(read->Path().Types(), c.part->Path().Types());
        EXPECT_EQ(recordOf(*read), golden);
    }
}

TEST(OutlineParts, DamagedRecordsAreReadErrors)
{
    const std::string line = F0 + F0 + F1 + F05;
    // Valid ends follow each bad kind and precede each bad count, so the damage named is the only
    // one. A curve needs at least its two ends, which rules out counts below 2.
    const struct {
        const char* what;
        std::string hex;
    } cases[] = {
        {"kind 4", i8(4) + line},
        {"kind -1", i8(-1) + line},
        {"curve of one point", i8(3) + line + i8(1) + F0 + F0},
        {"curve of no points", i8(3) + line + i8(0)},
        {"curve of -5 points", i8(3) + line + i8(-5)},
        {"point far outside", i8(0) + F0 + "05 000000000000008017 40 " + F1 + F05},
        {"infinite point", i8(0) + F0 + "05 0000000000000080FF7F " + F1 + F05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readFrom(
                hexBytes(c.hex), [](TReader& reader) { ReadPart(reader, nullptr); }, false);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
        }
    }
    // A curve claiming more points than the bytes hold fails before allocating them.
    EXPECT_THROW(readFrom(
                     hexBytes(i8(3) + line + "04 FFFFFF7F"), [](TReader& reader) { ReadPart(reader, nullptr); }, false),
                 EReadError);
}

TEST(OutlineParts, SourceLinesUseADecimalPointUnderAGermanLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Called with null, setlocale only asks for the present name. The text it returns may be
    // overwritten by the next call, hence the copy.
    const char* savedC = std::setlocale(LC_NUMERIC, nullptr);
    const std::string savedCName = savedC ? savedC : "C";
    // Where this locale is not installed the call fails and changes nothing; the Qt default set
    // above still has a decimal comma.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    QStringList text;
    TGPPolyLinePart(P(0, 0), P(1, 0.5f), nullptr).GetProgText(text, QStringLiteral("Self"));
    TGPPolyBezier3Part(P(0, 0), P(0.25f, 0.125f), P(1, 0.5f), nullptr).GetProgText(text, QStringLiteral("FCurrent"));
    TGPPolyBezier4Part(P(0, 0), P(0.1f, 0.2f), P(0.3f, 0.4f), P(1, 1), nullptr)
        .GetProgText(text, QStringLiteral("Self"));
    TGPPolyCurvePart(P(0, 0), P(1, 1), nullptr).GetProgText(text, QStringLiteral("Self"));

    // Both locales go back before the first assertion, since a failing ASSERT leaves the function
    // and would hand the German settings to the tests that run after it.
    std::setlocale(LC_NUMERIC, savedCName.c_str());
    QLocale::setDefault(saved);
    // Four parts were asked for their source, but a curve adds no line.
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[0], QStringLiteral("    Add(TGPPolyLinePart.Create(GpPt(0.000,0.000),GpPt(1.000,0.500),Self));"));
    EXPECT_EQ(text[1], QStringLiteral("    Add(TGPPolyBezier3Part.Create(GpPt(0.000,0.000),GpPt(0.250,0.125),"
                                      "GpPt(1.000,0.500),FCurrent));"));
    EXPECT_EQ(text[2], QStringLiteral("    Add(TGPPolyBezier4Part.Create(GpPt(0.000,0.000),GpPt(0.100,0.200),"
                                      "GpPt(0.300,0.400),GpPt(1.000,1.000),Self));"));
}
