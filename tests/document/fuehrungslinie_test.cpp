// Guide lines: angles, segments, hit regions, capture, captions and records of single lines and of a page's list.
#include "tests/document/layer_fixtures.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpregion.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace doctest;
using fwktest::hex;
using fwktest::written;

namespace {

// Page size in tenths of a millimetre, the unit of all positions here: a line at 400 is captioned
// 40,00 mm.
const TGPRectF A4(0, 0, 2100, 2970);

// Runs a read over the bytes and also demands that nothing is left over, so a reader that skips a
// field at the end fails as well. The local copy is there because QBuffer needs an array it may
// modify.
void readInto(const QByteArray& Bytes, const std::function<void(TReader&)>& Read)
{
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
}

// Common ground for the tests that need a page: a list at zoom 100 that is visible and spans an A4
// page. Lines are added to it, then either hit and dragged directly or offered a moving field to
// capture. The list is built from the preview, so the preview must stay declared before it.
struct GuideTest : ::testing::Test {
    LayerEnv env;
    TestPreview preview{100, 1};
    TFuehrungslinien list{&preview};
    const TCurrentDocumentGuard document;

    // Adds a line with its pivot at X, Y and angle D in degrees, and cuts it to the page at once.
    // This uses the rectangle that SetUp gave the list. The list keeps ownership; the pointer is
    // for the test to look at.
    TFuehrungslinie* line(float X, float Y, float D)
    {
        TFuehrungslinie* l = list.AddLinie(std::make_unique<TFuehrungslinie>(&list, X, Y, D), false);
        l->UpdatePosition(list.OutRect());
        return l;
    }
    void SetUp() override
    {
        list.UpdatePosition(A4);
        list.SetSichtbar(true);
    }
};

} // namespace

// A line turned by half a turn is the same line, so angles are reduced by multiples of 180 into
// the range from -45 to 135. For example 700 - 720 gives -20, and -990 + 1080 gives 90. Both ends
// of the range occur: -45 stays as it is, while 315 becomes 135. The type follows from the reduced
// angle: 0 is horizontal, 90 vertical, the rest diagonal.
TEST(Fuehrungslinie, AngleNormalisation)
{
    struct Case {
        float in, out;
        TLineType type;
    } cases[] = {{315, 135, ltDiagonal},
                 {-60, 120, ltDiagonal},
                 {-45, -45, ltDiagonal},
                 {180, 0, ltHorizontal},
                 {90, 90, ltVertikal},
                 {270, 90, ltVertikal},
                 {45, 45, ltDiagonal},
                 {0, 0, ltHorizontal},
                 // More than a turn away: the angle lands in the range at once, so a record reads back the same.
                 {700, -20, ltDiagonal},
                 {-700, 20, ltDiagonal},
                 {540, 0, ltHorizontal},
                 {-990, 90, ltVertikal}};
    for (const Case& c : cases) {
        TFuehrungslinie l(nullptr, 0, 0, c.in);
        EXPECT_FLOAT_EQ(l.Drehung(), c.out) << c.in;
        EXPECT_EQ(l.LineType(), c.type) << c.in;
    }
}

TEST_F(GuideTest, SegmentsAndCaptions)
{
    // For a horizontal line the pivot's x of 300 affects neither the segment, which runs across
    // the whole page, nor the caption, which names y alone.
    TFuehrungslinie* h = line(300, 400, 0);
    EXPECT_EQ(h->StartX(), 0);
    EXPECT_EQ(h->StartY(), 400);
    EXPECT_EQ(h->EndeX(), 2100);
    EXPECT_EQ(h->EndeY(), 400);
    EXPECT_EQ(h->Name(), QStringLiteral("horizontal bei 40,00 mm"));
    EXPECT_EQ(line(125, 0, 90)->Name(), QStringLiteral("vertikal bei 12,50 mm"));
    // A rotated line needs its angle and both pivot coordinates in the caption, as one coordinate
    // would not determine it.
    TFuehrungslinie* d = line(100, 200, 30);
    EXPECT_EQ(d->Name(), QStringLiteral("gedreht um 30,00° bei 10,00/20,00 mm"));
    EXPECT_EQ(d->GetBezeichnung(), QStringLiteral("~Führunglinie:~ gedreht um 30,00° bei 10,00/20,00 mm"));
    d->ShowHint();
    EXPECT_EQ(HintText, d->GetBezeichnung()
                            + QStringLiteral(" ~Umschalt+Ziehen~ rotiert, ~Strg+Ziehen~ Drehpunk entlang Linie "
                                             "verschieben, ~Entf~ löscht."));

    // 45 degrees through (100, 100) on 1000 × 500 leaves through the bottom edge; its band runs along that edge.
    TFuehrungslinie diag(&list, 100, 100, 45);
    diag.UpdatePosition(TGPRectF(0, 0, 1000, 500));
    EXPECT_NEAR(diag.StartX(), 0, 1e-3);
    EXPECT_NEAR(diag.StartY(), 0, 1e-3);
    EXPECT_NEAR(diag.EndeX(), 500, 1e-3);
    EXPECT_NEAR(diag.EndeY(), 500, 1e-3);
    // At 500, 495 the distance to the line is 5 / √2, about 3.5, which is inside the band. At 480,
    // 495 it is 15 / √2, about 10.6, and at 250, 270 about 14, both outside.
    EXPECT_TRUE(diag.IsHitLinie(500, 495));
    EXPECT_TRUE(diag.IsHitLinie(250, 250));
    EXPECT_FALSE(diag.IsHitLinie(480, 495));
    EXPECT_FALSE(diag.IsHitLinie(250, 270));
}

// The hit band keeps its width on screen, so in layout units it narrows as the zoom grows: a point
// 4 units off still hits at zoom 100, while at zoom 200 one 3 units off already misses.
TEST_F(GuideTest, HitBandsFollowTheZoomAndHiddenLinesKeepTheirPivot)
{
    TFuehrungslinie* h = line(300, 400, 0);
    struct Case {
        int zoom;
        float y;
        bool hit;
    } cases[] = {{100, 396, true}, {100, 404, true}, {100, 407, false}, {100, 393, false},
                 {200, 399, true}, {200, 401, true}, {200, 396, false}, {200, 403, false}};
    for (const Case& c : cases) {
        // Changing the zoom alone must renew the hit regions; the line is not positioned again
        // here.
        list.UpdateZoom(c.zoom);
        EXPECT_EQ(h->IsHitLinie(1000, c.y), c.hit) << c.zoom << " " << c.y;
    }
    list.UpdateZoom(100);
    EXPECT_TRUE(h->IsHitPunkt(307, 400));
    EXPECT_FALSE(h->IsHitPunkt(310, 400));
    // Hiding removes the line's band but not its pivot region, so a hidden line can still be
    // picked up at its pivot.
    h->SetSichtbar(false);
    EXPECT_TRUE(h->IsHitPunkt(300, 400));
    EXPECT_FALSE(h->IsHitLinie(1000, 400));
    EXPECT_TRUE(h->Touched(300, 400, {}));
    EXPECT_EQ(ScreenCursor, CR_LineMove);
    h->SetSichtbar(true);
    // Without a pressed button, Touched only chooses the cursor: move at the pivot, vertical move
    // on a horizontal line, rotate with Shift. A miss returns false and sets the default cursor,
    // so no line cursor is left behind.
    EXPECT_TRUE(h->Touched(1000, 401, {}));
    EXPECT_EQ(ScreenCursor, CR_LineVMove);
    EXPECT_TRUE(h->Touched(1000, 401, ssShift));
    EXPECT_EQ(ScreenCursor, CR_LineRotate);
    EXPECT_FALSE(h->Touched(1000, 450, {}));
    EXPECT_EQ(ScreenCursor, crDefault);
}

// Captures with the field's snap point instead of its edges. The offsets passed by reference count
// from where the field stood at StartMoving, and a capture overwrites them.
TEST_F(GuideTest, SnapPointCaptureOnAHorizontalLine)
{
    TFuehrungslinie* h = line(300, 400, 0);
    list.SetObjRastPunkt(true);
    list.StartObjMoving();
    TestFeld* f = env.Field(env.layout.Area(0, 0), 100, 371);
    f->StartMoving();
    // The snap point would land on 381, which is 19 away from the line at 400. The capture
    // replaces the 10 by 29, the whole way from the starting position 371 to the line.
    float dx = 0, dy = 10; // 381 is inside the band of 20
    TTouchPos pos = tpNone;
    EXPECT_TRUE(h->FeldEinfangen(f, true, dx, dy, pos));
    EXPECT_FLOAT_EQ(dy, 400 - 371);
    EXPECT_EQ(pos, f->SnapPos());

    // Not yet in the band: nothing changes.
    TestFeld* g = env.Field(env.layout.Area(0, 0), 100, 300);
    g->StartMoving();
    // 300 + 5 is still 95 away from the line. A refused capture has to leave the caller's offset
    // alone, since the move goes on with it.
    dy = 5;
    EXPECT_FALSE(h->FeldEinfangen(g, true, dx, dy, pos));
    EXPECT_EQ(dy, 5);
}

// Covers the byte layout of a single line, reading back an angle outside the range, and rejecting
// a coordinate that is not finite.
TEST(Fuehrungslinie, RecordRoundTripNormalisesTheAngle)
{
    TFuehrungslinie source(nullptr, 300, 400, 0);
    source.SetSichtbar(false);
    const QByteArray bytes = written([&](TWriter& w) { source.Write(w); });
    // The leading 09 is not part of the line's own data. It tells a reading list that another line
    // follows, and the reading constructor starts behind it. Then come x, y and angle, and last
    // the two flags, shown (08 here, as the line is hidden) and capturing (09).
    EXPECT_EQ(bytes.toHex(' '),
              hex("09 05 00000000 00000096 0740 05 00000000 000000C8 0740 05 00000000 00000000 0000 08 09").toHex(' '));

    // Written by hand without the leading marker, because the constructor is called directly. The
    // angle of -60 is one that a line would not keep, so reading has to reduce it to 120.
    QByteArray turned = written([](TWriter& w) {
        w.WriteFloat(1.0);
        w.WriteFloat(2.0);
        w.WriteFloat(-60.0);
        w.WriteBoolean(true);
        w.WriteBoolean(false);
    });
    readInto(turned, [](TReader& r) {
        TFuehrungslinie l(nullptr, r);
        EXPECT_FLOAT_EQ(l.Drehung(), 120);
        EXPECT_FALSE(l.Einfangen());
    });
    QByteArray bad = turned;
    // A float takes 11 bytes, one tag and ten of value, so this swaps exactly the x coordinate for
    // infinity and leaves the rest of the record intact.
    bad.replace(0, 11, written([](TWriter& w) { w.WriteFloat(std::numeric_limits<double>::infinity()); }));
    QBuffer buffer(&bad);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    EXPECT_THROW(TFuehrungslinie(nullptr, reader), EReadError);
}

TEST(Fuehrungslinien, NewListIdsAndRecord)
{
    TestPreview preview(100, 1);
    TFuehrungslinien list(&preview);
    EXPECT_FALSE(list.Sichtbar());
    EXPECT_FALSE(list.HatLinien());
    EXPECT_EQ(list.FangDelta(), 20);
    EXPECT_EQ(list.Farbe(), 0xFF0000FFu);
    EXPECT_EQ(list.AktFarbe(), 0xFFFF0000u);
    EXPECT_EQ(list.BerFarbe(), 0xFFFFA500u);
    EXPECT_EQ(list.AktZoom(), 100);
    EXPECT_EQ(list.WhitePen().GetWidth(), 5);
    EXPECT_EQ(list.LinePen().GetWidth(), 3);
    EXPECT_EQ(list.NewID(), 1);

    for (int id : {1, 2, 5}) {
        auto l = std::make_unique<TFuehrungslinie>(&list, 0, 0, 0);
        l->SetID(id);
        list.AddLinie(std::move(l), false);
    }
    EXPECT_EQ(list.NewID(), 6);
    TFuehrungslinie* six = list.AddLinie(std::make_unique<TFuehrungslinie>(&list, 0, 0, 0), true);
    EXPECT_EQ(six->ID(), 6);
    list.DelLinie(6);
    EXPECT_EQ(list.NewID(), 6);
    EXPECT_EQ(list.FindLine(3), nullptr);

    // The written example: shown, default colours and capture, one capturing horizontal line through (300, 400).
    TFuehrungslinien example(&preview);
    example.SetSichtbar(true);
    example.AddLinie(std::make_unique<TFuehrungslinie>(&example, 300, 400, 0), false);
    // In order: shown, three colours of 9 bytes each (normal, active, touched), the capture width
    // of 20, two flags, the lines, and a closing 08. Each line starts with 09, so the list needs
    // no count; the 08 in that place ends it.
    const QByteArray golden =
        hex("09"
            "13 FF0000FF 00000000"
            "13 0000FFFF 00000000"
            "13 00A5FFFF 00000000"
            "05 00000000 000000A0 0340"
            "09 08"
            "09 05 00000000 00000096 0740 05 00000000 000000C8 0740 05 00000000 00000000 0000 09 09"
            "08");
    const QByteArray bytes = written([&](TWriter& w) { example.Write(w); });
    EXPECT_EQ(bytes.toHex(' '), golden.toHex(' '));

    TFuehrungslinien back(&preview);
    {
        // The reader decides by file version which fields to expect, so the version has to be set
        // for the time of the read.
        TFileVersionGuard guard(19, 37);
        readInto(bytes, [&](TReader& r) { back.Read(r); });
    }
    EXPECT_EQ(written([&](TWriter& w) { back.Write(w); }), bytes);
    // The record holds no line number; the line gets one again when it is read.
    EXPECT_EQ(back.Linie(0)->ID(), 1);

    // Version 31 has no touched colour: the list keeps its own.
    QByteArray v31 = golden;
    // The touched colour is the third one: it starts after 1 + 9 + 9 = 19 bytes and is 9 long.
    v31.remove(19, 9);
    TFuehrungslinien old(&preview);
    old.SetBerFarbe(0xFF123456);
    {
        TFileVersionGuard guard(19, 31);
        readInto(v31, [&](TReader& r) { old.Read(r); });
    }
    EXPECT_EQ(old.BerFarbe(), 0xFF123456u);
    EXPECT_EQ(old.Count(), 1);

    // A capture width that is no number is a damaged file.
    QByteArray bad = golden;
    // The capture width follows the shown flag and the three colours, at 1 + 27 = 28, and takes 11
    // bytes like every float.
    bad.replace(28, 11, written([](TWriter& w) { w.WriteFloat(std::numeric_limits<double>::quiet_NaN()); }));
    TFuehrungslinien damaged(&preview);
    QBuffer buffer(&bad);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    TFileVersionGuard guard(19, 37);
    EXPECT_THROW(damaged.Read(reader), EReadError);
    // The value is refused before it reaches the list, which keeps its default.
    EXPECT_EQ(damaged.FangDelta(), 20);
}

// Pens and pivot image are sized in layout units, so at half the zoom they must be twice as large
// to look the same on screen: 5 × 100 / 50 = 10 for the white pen and 3 × 100 / 50 = 6 for the
// line pen.
TEST_F(GuideTest, ZoomFiftyDoublesPensAndPivotImage)
{
    list.UpdateZoom(50);
    EXPECT_EQ(list.WhitePen().GetWidth(), 10);
    EXPECT_EQ(list.LinePen().GetWidth(), 6);
    EXPECT_EQ(list.ALinePen().GetWidth(), 6);
    EXPECT_EQ(list.TLinePen().GetWidth(), 3);
    ASSERT_NE(list.DrehPunkt(), nullptr);
    EXPECT_EQ(list.DrehPunkt()->GetWidth(), 42u);
    EXPECT_EQ(list.DrehPunkt()->GetHeight(), 42u);
    TARGB centre = 0, corner = 1;
    // The middle of the 42 pixel image shows the active colour; the corner must be transparent, or
    // a box would appear around the pivot.
    list.DrehPunkt()->GetPixel(21, 21, centre);
    list.DrehPunkt()->GetPixel(0, 0, corner);
    EXPECT_EQ(centre, 0xFFFF0000u);
    EXPECT_EQ(corner >> 24, 0u);
}

// Without the snap point option the field's edges are compared with the lines, and both directions
// can capture in the same step.
TEST_F(GuideTest, EdgesCaptureOnVerticalAndHorizontalLines)
{
    line(100, 0, 90);
    line(0, 500, 0);
    list.StartObjMoving();
    TestFeld* f = env.Field(env.layout.Area(0, 0), 110, 295); // left edge 110, bottom 495
    f->StartMoving();
    // The left edge moves to 108, 8 away from the line at 100, and the bottom edge to 496, 4 away
    // from the line at 500. Both are within 20, so the offsets become 100 - 110 = -10 and 500 -
    // 495 = 5.
    float dx = -2, dy = 1;
    EXPECT_TRUE(list.FeldEinfangen(f, dx, dy, false));
    EXPECT_EQ(list.TouchPos(), tpBottomLeft);
    EXPECT_FLOAT_EQ(dx, -10);
    EXPECT_FLOAT_EQ(dy, 5);
    ASSERT_NE(list.TouchedVLine(), nullptr);
    ASSERT_NE(list.TouchedHLine(), nullptr);
}

TEST_F(GuideTest, ShiftFreesFromRotatedLinesButNotFromTheOthersOrTheGrid)
{
    TFuehrungslinie* d = line(0, 0, 30);                       // through the origin: y = x · tan 30°
    TestFeld* f = env.Field(env.layout.Area(0, 0), 1000, 570); // snap point just above the line (577)
    TGitter grid(true);
    grid.Einfangen = true;
    AktGitter = &grid;
    list.SetObjRastPunkt(true);
    list.StartObjMoving();
    f->StartMoving();
    ASSERT_NE(d->RgnCatch(), nullptr);
    EXPECT_TRUE(d->RgnCatch()->IsVisible(1004, 579));
    // At x = 1004 the line lies at about 579.7, so the snap point at y = 570 is some 8.4 away from
    // it, measured at a right angle.
    float dx = 4, dy = 0;
    EXPECT_TRUE(list.FeldEinfangen(f, dx, dy, false));
    EXPECT_NE(list.TouchedDLine(), nullptr);

    // With Shift the rotated line lets go; the grid pulls x = 1004 back onto 1000.
    dx = 4, dy = 0;
    EXPECT_TRUE(list.FeldEinfangen(f, dx, dy, true));
    EXPECT_EQ(list.TouchedDLine(), nullptr);
    EXPECT_EQ(list.TouchPos(), tpNone);
    EXPECT_FLOAT_EQ(dx, 0);

    // A vertical line still captures with Shift held.
    line(1010, 0, 90);
    // The moving is started again because a line was added since. The field would stand at 1004, 6
    // away from the new line at 1010, so the offset grows from 4 to 10.
    list.StartObjMoving();
    f->StartMoving();
    dx = 4, dy = 0;
    list.FeldEinfangen(f, dx, dy, true);
    EXPECT_NE(list.TouchedVLine(), nullptr);
    EXPECT_FLOAT_EQ(dx, 10);
}

// Follows a drag from hit test to release. The hit test makes the line active, the first Touched
// with the left button starts the action and records the undo step, further calls move the line,
// and EndMoving closes the action.
TEST_F(GuideTest, DraggingKeepsTheGrabOffsetAndRecordsUndoSteps)
{
    TFuehrungslinie* h = line(300, 400, 0);
    ASSERT_TRUE(list.IsHitLinie(1000, 403));
    EXPECT_EQ(list.AktLinie(), h);
    EXPECT_TRUE(list.Touched(7, 1000, 403, ssLeft));
    EXPECT_EQ(list.Aktion(), QStringLiteral("Vertikal verschieben"));
    ASSERT_EQ(env.undo.UndoCount(), 1);
    EXPECT_EQ(env.undo.UndoItem(0)->Action(), uaGuidelineChanged);
    EXPECT_EQ(env.undo.UndoItem(0)->Text(), QStringLiteral("Vertikal verschieben"));
    // The undo step holds the line as it stood before the drag. The cast is unchecked and relies
    // on the action tested above.
    EXPECT_EQ(static_cast<const TUndoGline*>(env.undo.UndoItem(0))->Linie()->DrehPosY(), 400);
    EXPECT_TRUE(list.Touched(7, 1000, 450, ssLeft));
    // The line was grabbed 3 below its position, and this offset is kept: 450 - 3 = 447. Without
    // it the line would jump to the mouse.
    EXPECT_FLOAT_EQ(h->DrehPosY(), 447);
    EXPECT_EQ(HintText, QStringLiteral("~Vertikal verschieben~: ~Führunglinie:~ horizontal bei 44,70 mm"));
    EXPECT_TRUE(list.EndMoving());
    // With no move in progress there is nothing to end, which the return value reports.
    EXPECT_FALSE(list.EndMoving());

    // Where the line is grabbed and with which keys decides the action: the pivot, a plain grab, Ctrl, Shift.
    struct Case {
        float d, x, y;
        TShiftState shift;
        QString caption;
    } cases[] = {{90, 800, 1100, ssLeft, QStringLiteral("Horizontal verschieben")},
                 {30, 800, 800, ssLeft, QStringLiteral("Linie verschieben")},
                 {0, 800, 802, ssLeft | ssCtrl, QStringLiteral("Drehpunkt verschieben")},
                 {0, 1200, 801, ssLeft | ssShift, QStringLiteral("Rotieren")}};
    for (const Case& c : cases) {
        TFuehrungslinie* l = line(800, 800, c.d);
        // Sets the active line directly, so the action depends on the case alone and not on a hit
        // test. Each line is deleted at the end, so that lines through the same pivot do not pile
        // up.
        list.SetAktLinie(l);
        ASSERT_TRUE(list.Touched(7, c.x, c.y, c.shift)) << c.d;
        EXPECT_EQ(list.Aktion(), c.caption);
        EXPECT_EQ(env.undo.UndoItem(env.undo.UndoCount() - 1)->Text(), c.caption);
        list.EndMoving();
        list.DelLinie(l);
    }

    // New and deleted lines are steps of their own; the layout counts as changed.
    list.CreateNewLine(7, 500, 600, 90);
    EXPECT_EQ(env.undo.GetUndoAction(), uaGuidelineNew);
    EXPECT_TRUE(LayoutModified);
    // Creating a line also makes it the active one. Its number is noted now, because the line is
    // gone from the list after the deletion and can then only be compared through the undo step.
    const int id = list.AktLinie()->ID();
    EXPECT_TRUE(list.DeleteAktLinie(7));
    EXPECT_EQ(env.undo.GetUndoAction(), uaGuidelineDeleted);
    EXPECT_EQ(static_cast<const TUndoGline*>(env.undo.UndoItem(env.undo.UndoCount() - 1))->Linie()->ID(), id);
    EXPECT_EQ(list.FindLine(id), nullptr);
    // The deletion leaves no active line, so a second one has nothing to do and returns false.
    EXPECT_FALSE(list.DeleteAktLinie(7));
    EXPECT_EQ(HintText, QStringLiteral("Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen."));
}

// A clone carries the lines but no zoom and no regions, so hit tests on it fail even at points
// where the original would be hit. Assigning it back copies the line data and leaves the list as
// the owner.
TEST_F(GuideTest, CopiesAssignAndBuildNoRegions)
{
    TFuehrungslinie* a = line(300, 400, 0);
    line(500, 0, 90);
    list.SetAktLinie(a);
    auto copy = list.Clone();
    EXPECT_EQ(copy->AktZoom(), 0);
    EXPECT_FALSE(copy->FindLine(1)->IsHitLinie(1000, 400));
    EXPECT_EQ(copy->FindLine(1)->RgnLinie(), nullptr);
    EXPECT_FALSE(copy->FindLine(1)->IsHitPunkt(300, 400));

    // The active line stays active through an assignment that keeps it, and not through one without it.
    copy->FindLine(2)->SetDrehPosX(650);
    list.Assign(*copy);
    ASSERT_NE(list.AktLinie(), nullptr);
    // The active line is found again by its number, which is why deleting number 1 from the copy
    // clears it at the next assignment.
    EXPECT_EQ(list.AktLinie()->ID(), 1);
    EXPECT_EQ(list.FindLine(2)->DrehPosX(), 650);
    EXPECT_EQ(list.FindLine(2)->Owner(), &list);
    copy->DelLinie(1);
    list.Assign(*copy);
    EXPECT_EQ(list.AktLinie(), nullptr);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(GuideTest, LinesInAnAreaAreClippedToTheAreaAndItsBleed)
{
    TLayoutBereich* area = env.layout.Area(0, 0);
    // Width 1000 and height 800 at 100, 200. The bleed is added on each side: 100 - 30 = 70 and
    // 100 + 1000 + 10 = 1110 across, 200 - 20 = 180 and 200 + 800 + 40 = 1040 down.
    area->SetValues(1000, 800, 100, 200);
    area->SetAnschnSeiten(TAnschnSeiten{asLinks, asOben, asRechts, asUnten});
    area->Seite()->SetBeschnitt(30, 20, 10, 40);
    // This line runs across the whole page from 0 to 2100, so only the clip can end it near the
    // area.
    line(0, 500, 0);
    list.UpdateZoom(50);
    TestPreview big(50, 1, QSize(700, 700));
    auto g = WindowGraphics(big);
    list.DrawLines(*g, 50, area, false);
    // Drawing must be finished before the frame is saved and probed.
    g.reset();
    fwktest::savePng(big.Frame(), QStringLiteral("guidelines_area_clip.png"));
    // The clip runs from x 70 to 1110 and y 180 to 1040.
    EXPECT_EQ(Probe(big, 50, 500), qRgb(255, 255, 255));
    // 90 and 1095 lie in the left and right bleed, outside the area itself, and must show the
    // line; 50 and 1130 lie just beyond the bleed and must stay white.
    EXPECT_NE(Probe(big, 90, 500), qRgb(255, 255, 255));
    EXPECT_NE(Probe(big, 1095, 500), qRgb(255, 255, 255));
    EXPECT_EQ(Probe(big, 1130, 500), qRgb(255, 255, 255));
}
