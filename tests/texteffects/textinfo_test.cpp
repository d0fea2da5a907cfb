// Tests of the text arrangement settings: record bytes, old versions, derived values, text paths and point editing.
#include "texteffects/textinfo.h"

#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "tests/common/test_support.h"
#include "tests/texteffects/record_bytes.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Checks the arrangement settings from three sides: the stored record, the values derived from the
// setters, and the geometry and editing of text paths. Records pass through memory buffers,
// written by the settings object itself or assembled field by field with TRecordBytes, and are
// read back under a chosen file version. Expected bytes thus come from a second encoder, whose
// real numbers are first checked against literal hex. The path tests work on small rectangles,
// where the stored fractions of width and height turn into easily checked coordinates.
QByteArray writeTextInfo(const TTextInfo& info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, so nothing it might
        // still hold back is missing from the result.
        TWriter writer(&buffer);
        info.Write(writer);
    }
    return buffer.data();
}

void readTextInfo(TTextInfo& info, const QByteArray& bytes, int version)
{
    // The version applies while the guard lives, so it has to be in place before Read and last
    // until it returns.
    TFileVersionGuard guard(0, version);
    // QBuffer works on a non-const array that it does not own, hence a local copy, declared first
    // so that it outlives the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    info.Read(reader);
}

// Encodes a list as its count followed by x and y of each point, the layout used for all five
// point lists of a record.
void points(TRecordBytes& r, std::initializer_list<std::pair<float, float>> list)
{
    r.integer(int32_t(list.size()));
    for (auto [x, y] : list)
        r.real(x).real(y);
}

} // namespace

TEST(TextInfoRecord, HandMadeExtendedValuesAgreeWithTheEncoding)
{
    // 45 = 1.40625 × 2^5: significand B4 00.., exponent 0x4004; 1 = 2^0; 0.2f = 0xCCCCCD × 2^-26.
    EXPECT_EQ(TRecordBytes().real(45).bytes(), fwktest::hex("05 0000000000 0000 B4 0440"));
    // The exponent is stored with a bias of 16383, low byte first: 2^0 gives 0x3FFF, and the 2^5
    // of the value 45 gives 0x4004.
    EXPECT_EQ(TRecordBytes().real(1).bytes(), fwktest::hex("05 00000000000000 80 FF3F"));
    // A float widened to extended keeps its 24 significant bits, so the five low bytes are zero.
    // The value is 1.6 × 2^-3, and 16383 - 3 = 0x3FFC.
    EXPECT_EQ(TRecordBytes().real(0.2f).bytes(), fwktest::hex("05 0000000000 CDCCCC FC3F"));
}

TEST(TextInfoRecord, DefaultRecordBytesAndRoundTrip)
{
    TRecordBytes r;
    // The record carries no field names, so the order of these calls is the format itself. Moving
    // one shifts the meaning of what follows.
    r.integer(0).integer(1).integer(1).boolean(false).boolean(false).real(45).boolean(true).integer(1).real(1);
    r.boolean(false).boolean(false).boolean(false).boolean(true).utf8(QStringLiteral(" \u00B7 "));
    r.integer(1).real(225).real(45).boolean(false).integer(0);
    // The lists hold 3, 3, 4, 5 and 7 points, with coordinates as fractions of the field rather
    // than lengths.
    points(r, {{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}});
    points(r, {{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}});
    points(r, {{0, 0.5f}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 0.5f}});
    points(r, {{0, 0.5f}, {0.25f, 0.2f}, {0.5f, 0.5f}, {0.75f, 0.8f}, {1, 0.5f}});
    points(r, {{0, 0.5f}, {0.17f, 0.2f}, {0.33f, 0.8f}, {0.5f, 0.5f}, {0.67f, 0.2f}, {0.83f, 0.8f}, {1, 0.5f}});
    r.boolean(true);

    TTextInfo info;
    const QByteArray written = writeTextInfo(info);
    // Compared as spaced hex so that a failure shows readable bytes.
    EXPECT_EQ(written.toHex(' '), r.bytes().toHex(' '));

    // Changed values survive write, read and write byte for byte.
    TTextInfo changed;
    changed.SetTextRichtung(trGeschwungen);
    changed.SetJustification(btjustHard);
    changed.SetZeilenhoehe(1.25f);
    changed.SetLFExChars(QStringLiteral(" / "));
    changed.SetTextPfadTyp(tptBezier5);
    // Four points instead of the default three show that the reader takes the length from the
    // record and does not keep the default list.
    changed.SetCurvePts({{0, 0.1f}, {0.3f, 0.9f}, {0.6f, 0.4f}, {1, 0.7f}});
    changed.SetRotateChars(false);
    const QByteArray first = writeTextInfo(changed);
    TTextInfo back;
    readTextInfo(back, first, CurrentLayoutVersion);
    // Comparing the rewritten bytes covers each stored field at once, including those whose
    // getters are not called here.
    EXPECT_EQ(writeTextInfo(back), first);
    EXPECT_EQ(back.CurvePts().size(), 4u);
    TTextInfo copy(&changed);
    EXPECT_EQ(writeTextInfo(copy), first);
}

TEST(TextInfoRecord, OldVersionsMapTheirAlignmentAndAngleCodes)
{
    struct TOld {
        int version;
        QByteArray bytes;
        TTextRichtung direction;
        TStringAlignment h, v;
        float angle;
        bool neue;
        float zeilenhoehe;
        TKreisTextArt kreis;
        float von;
    };
    // The two flags that follow the alignments in each of the hand-made records; only the first
    // varies between cases.
    auto common = [](TRecordBytes& r, bool wordBreak) { r.boolean(wordBreak).boolean(false); };
    std::vector<TOld> cases;
    {
        TRecordBytes r; // 11: old codes 1 (right) and 2 (bottom), angle 900 tenths, no circle values
        // The old codes differ by axis. Horizontally 0, 1, 2 mean left, right, centre; vertically
        // they mean top, centre, bottom. So 1 and 2 both end up as StringAlignmentFar here.
        r.integer(1).integer(2);
        common(r, true);
        r.integer(900).boolean(false);
        cases.push_back(
            {11, r.bytes(), trNachOben, StringAlignmentFar, StringAlignmentFar, 90, false, 1, ktaHalbOben, 225});
    }
    {
        TRecordBytes r; // 12: centre and top, 453 tenths, circle values without the flag
        r.integer(2).integer(0);
        common(r, false);
        // The angle is still an integer in tenths, so 453 becomes 45.3 degrees. That is no quarter
        // turn, which makes the direction trGedreht.
        r.integer(453).boolean(false).boolean(false).integer(0).real(10).real(20).boolean(true);
        cases.push_back(
            {12, r.bytes(), trGedreht, StringAlignmentCenter, StringAlignmentNear, 45.3f, false, 1, ktaVollkreis, 10});
    }
    {
        TRecordBytes r; // 21: both the vertical and the circular flag: circle text wins
        r.integer(0).integer(1);
        common(r, false);
        // From here on the angle in these records is a real number in degrees instead of an
        // integer in tenths.
        r.real(0).boolean(true).boolean(true).integer(2).real(30).real(40).boolean(false);
        cases.push_back(
            {21, r.bytes(), trKreisfoermig, StringAlignmentNear, StringAlignmentCenter, 0, false, 1, ktaHalbUnten, 30});
    }
    {
        TRecordBytes r; // 22: alignments stored as they are, angle 270 gives downwards
        r.integer(2).integer(0);
        common(r, false);
        r.real(270).boolean(false).boolean(false).integer(1).real(225).real(45).boolean(false);
        cases.push_back(
            {22, r.bytes(), trNachUnten, StringAlignmentFar, StringAlignmentNear, 270, false, 1, ktaHalbOben, 225});
    }
    // These versions store the direction as a field of its own, so it no longer has to be derived
    // from an angle and flags. The three values lie on both sides of the change at 28.
    for (int version : {23, 27, 28}) {
        TRecordBytes r;
        r.integer(3).integer(0).integer(2);
        common(r, false);
        r.real(30).boolean(true).integer(3);
        // The line height exists only from version 28. Written for an older version, it would
        // shift the fields after it. Versions 23 and 27 read back 0 here, not the default of 1.
        if (version >= 28)
            r.real(1.5f);
        // The separator is an ASCII string in these versions, while the current default record
        // holds it as UTF-8.
        r.boolean(true).boolean(false).boolean(true).boolean(false).ascii("x");
        r.integer(0).real(100).real(200).boolean(true).integer(4);
        // Each list brings its own count, so three points are accepted on reading even for the
        // kinds that need more to build a path.
        for (int i = 0; i < 5; ++i)
            points(r, {{0, 0}, {0.5f, 0.5f}, {1, 1}});
        r.boolean(false);
        cases.push_back({version, r.bytes(), trGedreht, StringAlignmentNear, StringAlignmentFar, 30, true,
                         version >= 28 ? 1.5f : 0.0f, ktaVollkreis, 100});
    }
    for (const TOld& c : cases) {
        SCOPED_TRACE(c.version);
        TTextInfo info;
        readTextInfo(info, c.bytes, c.version);
        EXPECT_EQ(info.TextRichtung(), c.direction);
        EXPECT_EQ(info.AlignmentH(), c.h);
        EXPECT_EQ(info.AlignmentV(), c.v);
        EXPECT_FLOAT_EQ(info.TxtAngle(), c.angle);
        EXPECT_EQ(info.NeueAusricht(), c.neue);
        EXPECT_FLOAT_EQ(info.Zeilenhoehe(), c.zeilenhoehe);
        EXPECT_EQ(info.KreisTextArt(), c.kreis);
        EXPECT_FLOAT_EQ(info.VonWinkel(), c.von);
    }
}

TEST(TextInfoValues, DerivedValuesAndSeparators)
{
    TTextInfo info;
    // A lone \n does not count as a line break, but \r\n does.
    EXPECT_TRUE(info.OnlyOneLine(QStringLiteral("a\nb")));
    EXPECT_FALSE(info.OnlyOneLine(QStringLiteral("a\r\nb")));
    // These directions give no separator, although the stored one is still there, as the form
    // filling below shows.
    for (TTextRichtung d : {trSenkrecht, trKreisfoermig, trGeschwungen, trDeformiert}) {
        info.SetTextRichtung(d);
        EXPECT_TRUE(info.UseLFExChars().isEmpty()) << d;
    }
    info.SetTextRichtung(trFormFuellung);
    EXPECT_EQ(info.UseLFExChars(), QStringLiteral(" \u00B7 "));
    EXPECT_FALSE(info.CanEditTextRect());

    info.SetTextRichtung(trNormal);
    // SetAngle takes tenths of a degree and picks the direction as well: 0 gives trNormal, 2700
    // gives trNachUnten and 123 gives trGedreht at 12.3 degrees. For 0 the stored text angle keeps
    // its default of 45.
    info.SetAngle(0);
    EXPECT_EQ(info.TextRichtung(), trNormal);
    EXPECT_FLOAT_EQ(info.TxtAngle(), 45);
    info.SetAngle(2700);
    EXPECT_EQ(info.TextRichtung(), trNachUnten);
    EXPECT_FLOAT_EQ(info.AktAngle(), 270);
    info.SetAngle(123);
    EXPECT_EQ(info.TextRichtung(), trGedreht);
    EXPECT_FLOAT_EQ(info.AktAngle(), 12.3f);

    // One setter moves the justification, the derived alignment and the string format together.
    info.SetHorzAlignment(StringAlignmentFar);
    EXPECT_EQ(info.Justification(), btjustRight);
    EXPECT_EQ(info.AktHorzAlignment(), taRightJustify);
    EXPECT_EQ(info.StringFormat()->GetAlignment(), StringAlignmentFar);
    EXPECT_EQ(info.StringFormat()->GetFormatFlags(), StringFormatFlagsNoWrap);
    // With the flag off, the effective justification follows AlignmentH, so it becomes centred
    // although btjustRight was set just before.
    info.SetNeueAusricht(false);
    info.SetAlignmentH(StringAlignmentCenter);
    EXPECT_EQ(info.AktJustification(), btjustCenter);
    info.SetWordBreak(true);
    info.SetMultiLines(true);
    // NoWrap disappears once word breaking and several lines are both on.
    EXPECT_EQ(info.StringFormat()->GetFormatFlags(), 0);
    EXPECT_EQ(info.StringFormat()->GetTrimming(), StringTrimmingEllipsisWord);
}

TEST(TextInfoPaths, PathCaptionsReadInTheirKindsOrder)
{
    const QStringList expected = {
        QStringLiteral("Obere Hälfte einer Ellipse (obere Objektfläche)"),
        QStringLiteral("Obere Hälfte einer Ellipse (untere Objektfläche)"),
        QStringLiteral("Untere Hälfte einer Ellipse (obere Objektfläche)"),
        QStringLiteral("Untere Hälfte einer Ellipse (untere Objektfläche)"),
        QStringLiteral("Obere Hälfte eines Kreises (obere Objektfläche)"),
        QStringLiteral("Obere Hälfte eines Kreises (untere Objektfläche)"),
        QStringLiteral("Untere Hälfte eines Kreises (obere Objektfläche)"),
        QStringLiteral("Untere Hälfte eines Kreises (untere Objektfläche)"),
        QStringLiteral("Eine Kurve mit %d Verlaufspunkten"),
        QStringLiteral("Einer Bézierkurve mit einem Stützpunkt"),
        QStringLiteral("Einer Bézierkurve mit zwei Stützpunkten"),
        QStringLiteral("Zweier Bézierkurven mit je einem Stützpunkt"),
        QStringLiteral("Zweier Bézierkurven mit je zwei Stützpunkten"),
    };
    const std::vector<TTextPfadTypCaption>& captions = TextPfadTypen();
    // Must stop the test on a mismatch, because the loop indexes the expected list with the
    // captions' count.
    ASSERT_EQ(int(captions.size()), expected.size());
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(captions[i].caption, expected[int(i)]);
    // Pins two kinds to their positions; callers that index the list by a kind's number rely on
    // this order.
    EXPECT_EQ(captions[1].kind, tptEllipseObenU);
    EXPECT_EQ(captions[8].kind, tptKurve);
}

TEST(TextInfoPaths, EveryKindAndTheOffsetRule)
{
    const TGPRectF rect(0, 0, 200, 100);
    struct TKindCase {
        TTextPfadTyp kind;
        float top, bottom; // where the path's bounds must lie
    };
    // Upper arcs run over the top of their box, lower ones under its bottom; the offset 10 moves the O kinds.
    const std::vector<TKindCase> cases = {
        {tptEllipseObenO, 10, 60},  {tptEllipseUntenO, 40, 90}, {tptKreisObenO, 10, 60},  {tptKreisUntenO, 40, 90},
        {tptEllipseObenU, 50, 100}, {tptEllipseUntenU, 0, 50},  {tptKreisObenU, 50, 100}, {tptKreisUntenU, 0, 50},
        {tptKurve, 0, 100},         {tptBezier3, 0, 100},       {tptBezier4, 0, 100},     {tptBezier5, 0, 100},
        {tptBezier7, 0, 100},
    };
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TTextInfo info;
        info.SetTextPfadTyp(c.kind);
        const std::unique_ptr<TGPGraphicsPath> path = info.CreatePath(rect, 10);
        ASSERT_TRUE(path);
        TGPRectF b;
        path->GetBounds(b);
        // The limits are a band the path must stay within, with half a unit of tolerance, not its
        // exact extent.
        EXPECT_GE(b.Y, c.top - 0.5f);
        EXPECT_LE(b.Y + b.Height, c.bottom + 0.5f);
        // A half circle confined to 50 units of height is about 100 wide, so 99 suits the circle
        // kinds as well as the wider ones.
        EXPECT_GE(b.Width, 99);
    }
    TTextInfo unknown;
    // The thirteen known kinds are numbered 0 to 12, so 13 is the first unknown value and must
    // yield a null path.
    unknown.SetTextPfadTyp(TTextPfadTyp(13));
    EXPECT_FALSE(unknown.CreatePath(rect, 0));

    // W = H = 10 and Offset 20: 18 is not above 20, so neither the sides nor the top use the offset.
    TTextInfo small;
    // No kind is set, so the arc measured is that of the default path kind.
    const std::unique_ptr<TGPGraphicsPath> arc = small.CreatePath(TGPRectF(0, 0, 10, 10), 20);
    TGPRectF b;
    arc->GetBounds(b);
    EXPECT_NEAR(b.X, 0, 0.01);
    EXPECT_NEAR(b.Width, 10, 0.01);
    EXPECT_NEAR(b.Y, 2.5, 0.01);
}

TEST(TextInfoPaths, ControlPointsHitMoveAddDelete)
{
    TTextInfo info;
    info.SetTextRichtung(trGeschwungen);
    info.SetTextPfadTyp(tptBezier4);
    EXPECT_TRUE(info.CanEditTextPath());
    const TGPRectF rect(0, 0, 100, 100);
    // Point 1 at (25, 20), hit exactly s = 2 away on both axes; the last point gives -1; nothing gives -2.
    EXPECT_EQ(info.FindCtrlPoint(TGPPointF(27, 22), rect, 2), 1);
    // At 27.1 the distance is 2.1, just beyond the tolerance of 2.
    EXPECT_EQ(info.FindCtrlPoint(TGPPointF(27.1f, 22), rect, 2), -2);
    EXPECT_EQ(info.FindCtrlPoint(TGPPointF(100, 50), rect, 2), -1);
    info.SetTextPfadTyp(tptEllipseObenO);
    // An arc kind has no control points, so even the place where a curve would start reports
    // nothing.
    EXPECT_EQ(info.FindCtrlPoint(TGPPointF(0, 50), rect, 2), -2);

    // End points move only vertically and stay inside the rectangle; inner points move freely.
    info.SetTextPfadTyp(tptBezier3);
    info.PointMove(TGPPointF(40, -30), rect, 0);
    EXPECT_FLOAT_EQ(info.Bezier3Pts()[0].X, 0);
    EXPECT_FLOAT_EQ(info.Bezier3Pts()[0].Y, 0);
    // The index -1 that FindCtrlPoint returns for the last point is accepted here as well, so a
    // hit can be passed straight on to a move.
    info.PointMove(TGPPointF(40, 130), rect, -1);
    EXPECT_FLOAT_EQ(info.Bezier3Pts()[2].X, 1);
    EXPECT_FLOAT_EQ(info.Bezier3Pts()[2].Y, 1);
    info.PointMove(TGPPointF(140, -30), rect, 1);
    EXPECT_FLOAT_EQ(info.Bezier3Pts()[1].X, 1.4f);
    EXPECT_FLOAT_EQ(info.Bezier3Pts()[1].Y, -0.3f);

    // The curve: a point added where the curve is hit lands between its neighbours; deleting keeps 3.
    info.SetTextPfadTyp(tptKurve);
    // The default curve starts at (0, 0.5), which is (0, 50) here. In the middle it passes (50,
    // 20), far from the second probe.
    EXPECT_TRUE(info.CurveIsHit(TGPPointF(0, 50), rect));
    EXPECT_FALSE(info.CurveIsHit(TGPPointF(50, 90), rect));
    std::unique_ptr<TGPGraphicsPath> curve = info.CreatePath(rect, 0);
    // Flattening replaces the curve by points lying on it, from which the loop picks the one
    // nearest to x = 75.
    curve->Flatten(nullptr, 0.25f);
    TGPPointF onCurve = curve->Points().front();
    for (const TGPPointF& p : curve->Points())
        if (std::abs(p.X - 75) < std::abs(onCurve.X - 75))
            onCurve = p;
    // The new point goes between the middle point at index 1 and the end point, which moves from
    // index 2 to 3.
    EXPECT_EQ(info.PointAdd(onCurve, rect), 2);
    ASSERT_EQ(info.CurvePts().size(), 4u);
    EXPECT_NEAR(info.CurvePts()[2].X, onCurve.X / 100, 1e-5);
    info.PointDel(2);
    EXPECT_EQ(info.CurvePts().size(), 3u);
    // Three points are the minimum a curve keeps, so this deletion must change nothing.
    info.PointDel(1);
    EXPECT_EQ(info.CurvePts().size(), 3u);
}

// A stored point list shorter than its kind needs gives no path and is never read past.
TEST(TextInfoPaths, ShortPointListsGiveNoPath)
{
    TTextInfo info;
    info.SetTextRichtung(trGeschwungen);
    const TGPRectF rect(0, 0, 100, 100);
    struct TShort {
        TTextPfadTyp kind;
        // A pointer to the setter lets one loop run each kind against its own list.
        void (TTextInfo::*set)(const TTextPointList&);
    };
    for (const TShort& s :
         {TShort{tptKurve, &TTextInfo::SetCurvePts}, TShort{tptBezier3, &TTextInfo::SetBezier3Pts},
          TShort{tptBezier4, &TTextInfo::SetBezier4Pts}, TShort{tptBezier5, &TTextInfo::SetBezier5Pts},
          TShort{tptBezier7, &TTextInfo::SetBezier7Pts}}) {
        SCOPED_TRACE(int(s.kind));
        info.SetTextPfadTyp(s.kind);
        (info.*s.set)({{0, 0.5f}, {1, 0.5f}});
        EXPECT_FALSE(info.CreatePath(rect, 0));
        // The first stored point lies exactly at (0, 50), yet it must not be found while the list
        // is too short for its kind.
        EXPECT_EQ(info.FindCtrlPoint(TGPPointF(0, 50), rect, 2), -2);
        // Index 5 lies beyond the two points, and -1 has no last point to refer to once the list
        // is empty. There is no value to compare; the calls only have to return without touching
        // memory outside the list.
        info.PointMove(TGPPointF(50, 50), rect, 5);
        info.PointMove(TGPPointF(50, 50), rect, -1);
        (info.*s.set)({});
        EXPECT_FALSE(info.CreatePath(rect, 0));
        EXPECT_EQ(info.FindCtrlPoint(TGPPointF(0, 50), rect, 2), -2);
        info.PointMove(TGPPointF(50, 50), rect, -1);
    }
    // By now all five lists are empty and the kind is still tptBezier7 from the last pass. Adding
    // a point must report -1, and the hit test must say no.
    EXPECT_EQ(info.PointAdd(TGPPointF(50, 50), rect), -1);
    EXPECT_FALSE(info.CurveIsHit(TGPPointF(50, 50), rect));
}
