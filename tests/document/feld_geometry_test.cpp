// Field base geometry: position modes, rotation, names, placement and the field-type table.
#include "tests/document/document_fixtures.h"
#include "tests/document/layer_fixtures.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <numbers>

using namespace doctest;

namespace {

// An area whose paint rectangle (500, 300, 2000, 1500) differs from its inner rectangle (600, 400, 1800, 1300).
struct OffsetArea : ::testing::Test {
    // The layout comes first because area points into it. Members are destroyed in reverse order,
    // so the document guard goes before the layout does.
    TestLayout layout;
    TLayoutBereich* area = nullptr;
    // Sizing marks the layout modified.
    const TCurrentDocumentGuard document;
    void SetUp() override
    {
        // The size comes first, then the offset: width 2000, height 1500, left 500, top 300.
        area = layout.Area(0, 0);
        area->SetValues(2000, 1500, 500, 300);
    }
};

// Swaps the default locale for one scope. The destructor puts the old one back however the test
// body is left, so later tests don't inherit it.
class LocaleScope {
public:
    // QLocale() copies the current default. It has to be read before setDefault replaces it, which
    // the initializer list guarantees by running ahead of the body.
    explicit LocaleScope(const QLocale& l) : FOld(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

} // namespace

// Runs all 16 pairs of a horizontal and a vertical mode, first from stored position to window
// rectangle, then from absolute position back to the stored one.
TEST_F(OffsetArea, PositionModesConvertBothWays)
{
    // Width 300, height 200; expected left and top edges worked out from the two rectangles.
    struct XCase {
        TRelXPos mode;
        float pos, left;
    };
    // Absolute counts from the paint rectangle, 500 + 250 = 750, and the other modes from the
    // inner one. Left gives 600 + 250 = 850. The middle is 1500, less half the width, plus 50 =
    // 1400. The right edge is 2400, less the width 300 and the distance 50 = 2050.
    const XCase xs[] = {
        {rxpAbsolut, 250, 750}, {rxpRahmenLinks, 250, 850}, {rxpRahmenMitte, 50, 1400}, {rxpRahmenRechts, 50, 2050}};
    struct YCase {
        TRelYpos mode;
        float pos, top;
    };
    // The same sums downwards: 300 + 250 = 550, 400 + 250 = 650, 1050 - 100 + 50 = 1000 and 1700 -
    // 200 - 50 = 1450.
    const YCase ys[] = {
        {rypAbsolut, 250, 550}, {rypRahmenOben, 250, 650}, {rypRahmenMitte, 50, 1000}, {rypRahmenUnten, 50, 1450}};
    for (const XCase& x : xs)
        for (const YCase& y : ys) {
            // A new field for each pair, so no position from the previous pair carries over.
            auto feld = PlacedField(area, nullptr, 600, 400);
            // The modes are set before the positions because a stored position is read according
            // to its mode, and a mode change alone does not move the window rectangle.
            feld->SetRelXPos(x.mode);
            feld->SetRelYPos(y.mode);
            feld->SetPosX(x.pos);
            feld->SetPosY(y.pos);
            EXPECT_FLOAT_EQ(feld->WinRect().X, x.left) << int(x.mode);
            EXPECT_FLOAT_EQ(feld->WinRect().Y, y.top) << int(y.mode);
            EXPECT_FLOAT_EQ(feld->AbsPosX(), x.left);
            // Back: an absolute position becomes the stored one of the mode.
            feld->SetAbsPosX(x.left + 10);
            feld->SetAbsPosY(y.top + 10);
            // Right and bottom distances shrink as the field moves right or down: with the left
            // edge moved from 2050 to 2060, the stored 50 becomes 40.
            const float dirX = x.mode == rxpRahmenRechts ? -1 : 1, dirY = y.mode == rypRahmenUnten ? -1 : 1;
            EXPECT_FLOAT_EQ(feld->PosX(), x.pos + 10 * dirX) << int(x.mode);
            EXPECT_FLOAT_EQ(feld->PosY(), y.pos + 10 * dirY) << int(y.mode);
            EXPECT_FLOAT_EQ(feld->WinRect().X, x.left + 10);
            EXPECT_FLOAT_EQ(feld->WinRect().Y, y.top + 10);
        }
}

TEST_F(OffsetArea, ModeChangeAloneLeavesTheWindowRectangle)
{
    auto feld = PlacedField(area, nullptr, 900, 700);
    const TGPRectF before = feld->WinRect();
    // Read while the old mode still applies, so the value does not depend on how the new mode
    // reads the stored position.
    const float absX = feld->AbsPosX();
    feld->SetRelXPos(rxpRahmenRechts);
    feld->SetRelYPos(rypRahmenMitte);
    EXPECT_EQ(feld->WinRect(), before);
    // Setting the absolute position again converts it into the new mode's terms, and the rectangle
    // stays where it was.
    feld->SetAbsPosX(absX);
    feld->SetAbsPosY(before.Y);
    EXPECT_EQ(feld->WinRect(), before);
    // 2400 is the inner rectangle's right edge, 600 + 1800. Taking off the left edge and the width
    // leaves a stored distance of 1200.
    EXPECT_FLOAT_EQ(feld->PosX(), 2400 - 900 - 300); // from the right edge of the frame
}

TEST_F(OffsetArea, AutomaticSizesTakeTheInnerRectangle)
{
    auto feld = PlacedField(area, nullptr, 900, 700);
    // The field starts at 900 with width 300. After the recalculation both its left edge and its
    // width come from the inner rectangle.
    feld->SizeHAuto();
    feld->CalcWinRect();
    EXPECT_FLOAT_EQ(feld->Width(), 1800);
    EXPECT_FLOAT_EQ(feld->WinRect().X, 600);
}

TEST(FeldGeometry, RotationExamples)
{
    TestFeld feld;
    // The field angle is in degrees, while Rotate is in radians with the opposite sign.
    feld.SetFldAngle(30);
    EXPECT_DOUBLE_EQ(feld.Rotate(), -std::numbers::pi / 6);
    EXPECT_FLOAT_EQ(feld.Angle(), 30);
    EXPECT_FLOAT_EQ(feld.FldAngle(), 30);
    EXPECT_TRUE(feld.Rotated());

    // -3.5 radians are about 200.54 degrees with the sign turned. Angle returns that as it is,
    // FldAngle the same direction less 360, so -159.46.
    feld.SetRotate(-3.5);
    EXPECT_NEAR(feld.Angle(), 200.54, 0.01); // only values below -180 are wrapped
    EXPECT_NEAR(feld.FldAngle(), -159.46, 0.01);
    feld.SetRotate(0);
    EXPECT_FALSE(feld.Rotated());
}

TEST(FeldGeometry, TurnedCornersBoundsAndRegion)
{
    TestLayout layout;
    auto feld = PlacedField(layout.Area(0, 0), nullptr, 600, 400, 400, 200);
    feld->FCanRotate = true;
    feld->SetFldAngle(-90);
    feld->CalcWinRect();
    // A quarter turn clockwise about the centre (800, 500): the bounds stand upright.
    EXPECT_EQ(feld->RotBounds(), TGPRectF(700, 300, 200, 400));
    // This point lies above the unturned rectangle, whose top is 400, but inside the turned one.
    // The next point is the reverse case: inside the unturned rectangle, but left of the turned
    // edge at 700.
    EXPECT_TRUE(feld->IsHit(800, 320));
    EXPECT_FALSE(feld->IsHit(620, 500));
    // From the centre the corner is at (-200, -100). A clockwise quarter turn with y pointing down
    // makes that (100, -200), hence (900, 300).
    const TPoint p = feld->RotatePoint(600, 400); // top left goes to the top right of the bounds
    EXPECT_EQ(p, (TPoint{900, 300}));
    // The way back: the turn is undone and the result is relative to the field's centre, not to
    // the area.
    const TGPPointF f = feld->ToFeldPoint(TGPPointF(900, 300));
    EXPECT_NEAR(f.X, -200, 1e-3);
    EXPECT_NEAR(f.Y, -100, 1e-3);
}

TEST(FeldGeometry, EqualSidesFollowEachOther)
{
    TestLayout layout;
    auto feld = PlacedField(layout.Area(0, 0), nullptr, 600, 400);
    feld->SetGleichseitig(true);
    // Whichever side is set last wins, so the link is tried in both directions.
    feld->SetWidth(350);
    EXPECT_FLOAT_EQ(feld->Height(), 350);
    feld->SetHeight(120);
    EXPECT_FLOAT_EQ(feld->Width(), 120);
}

TEST(FeldGeometry, DisplayNames)
{
    // The expected texts contain decimal commas, so they depend on the default locale.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    TestLayout layout;
    TLayoutBereich* area = layout.Area(0, 0);
    auto feld = PlacedField(area, nullptr, 0, 0);
    feld->FFeldType = ftFlaeche;
    // Names show a tenth of the position with two decimals: 125 becomes 12,50 and 40.5 becomes
    // 4,05.
    feld->SetAbsPosX(125);
    feld->SetAbsPosY(40.5f);
    EXPECT_EQ(feld->GetFeldName(), QStringLiteral("Position: 12,50 / 4,05"));
    feld->FFeldType = ftForm;
    EXPECT_EQ(feld->GetFeldName(), QStringLiteral("Form: 12,50 / 4,05"));
    // With text present, the name is its first line instead of the position. The ellipsis marks
    // that more lines follow, so the single-line text below gets none.
    feld->FText = QStringLiteral("Erste Zeile\rZweite Zeile");
    EXPECT_EQ(feld->GetFeldName(), QStringLiteral("Erste Zeile") + QChar(0x2026));
    feld->FText = QStringLiteral("Nur eine");
    EXPECT_EQ(feld->GetFeldName(), QStringLiteral("Nur eine"));
}

TEST(FeldGeometry, StatusTextNamesTheActiveLayerAndTheRotationHint)
{
    const TCurrentDocumentGuard document;
    TLayers layers(nullptr, 1, nullptr);
    TLayer& layer = *layers.AddNewLayer(1, QStringLiteral("Hintergrund"));
    layers.ActivateLayer(&layer);
    // Set before either field is built, since the placed field takes its layer on construction.
    AktLayers = &layers;
    TestFeld feld;
    feld.SetFeldType(ftBild);
    EXPECT_EQ(feld.StatusText(), QStringLiteral("~Bild~ auf Ebene ~Hintergrund~ ausgewählt. "));
    feld.FCanRotate = true;
    // The text without the hint already ends in a space and the hint brings its own, hence the two
    // spaces.
    EXPECT_EQ(feld.StatusText(),
              QStringLiteral("~Bild~ auf Ebene ~Hintergrund~ ausgewählt.  Klicken Sie auf das ausgewählte Objekt um "
                             "zwischen Skalieren und Rotieren umzuschalten."));
    // A placed field lands on the active layer.
    TestLayout layout;
    TestFeld placed(layout.Area(0, 0), nullptr, 10, 10);
    EXPECT_EQ(placed.Layer(), &layer);
}

TEST(FeldGeometry, CanRotateOnlyAsTheSingleSelectedField)
{
    const TCurrentDocumentGuard document;
    TestEditHelper helper;
    EditHelper = &helper;
    TestFeld a, b;
    a.FCanRotate = true;
    helper.FSelBuffer = {&a};
    EXPECT_TRUE(a.CanRotate());
    helper.FSelBuffer = {&a, &b};
    EXPECT_FALSE(a.CanRotate());
    // Here b is the only selected field but lacks FCanRotate, so both conditions are needed.
    helper.FSelBuffer = {&b};
    EXPECT_FALSE(b.CanRotate());
}

TEST(FeldGeometry, PlacedFieldIsSnappedByTheGrid)
{
    const TCurrentDocumentGuard document;
    TestLayout layout;
    TLayoutBereich* area = layout.Area(0, 0);
    // The area starts at x = 1000, so a field placed at 1118 is at 118 within it.
    area->SetValues(2000, 1500, 1000, 0);
    TGitter gitter(false);
    gitter.Einfangen = true;
    AktGitter = &gitter;
    // Area-relative 118 snaps to 100, 131 to 150, 125 stays.
    EXPECT_FLOAT_EQ(TestFeld(area, nullptr, 1118, 131).PosX(), 100);
    EXPECT_FLOAT_EQ(TestFeld(area, nullptr, 1118, 131).PosY(), 150);
    EXPECT_FLOAT_EQ(TestFeld(area, nullptr, 1125, 0).PosX(), 125);
    // Einrasten takes the nearest line however far it is, even with Einfangen still on. The tie at
    // 125 goes down to 100, and 126 goes up to 150.
    gitter.Einrasten = true;
    EXPECT_FLOAT_EQ(TestFeld(area, nullptr, 1125, 0).PosX(), 100);
    EXPECT_FLOAT_EQ(TestFeld(area, nullptr, 1126, 0).PosX(), 150);
    // Without a grid the position is kept. Clearing the pointer also matters because gitter is a
    // local that ends before the document guard.
    AktGitter = nullptr;
    EXPECT_FLOAT_EQ(TestFeld(area, nullptr, 1118, 0).PosX(), 118);
}

// The grid of an area starts inside its bleed, where it is drawn and where a drag snaps: a placed field lands on
// those lines.
TEST(FeldGeometry, PlacedFieldLandsOnTheGridLinesOfItsArea)
{
    const TCurrentDocumentGuard document;
    TestLayout layout;
    TLayoutBereich* area = layout.Area(0, 0);
    area->SetValues(2000, 1500, 1000, 0);
    layout.SetAnschnitte(true);
    layout.SetAnschnitt(30, 20, 0, 0);
    area->SetAnschnSeiten(TAnschnSeiten{asLinks, asOben});
    const TGPRectF g = area->GetGitterRect();
    // A fatal check, because every row below is placed and measured from this origin.
    ASSERT_FLOAT_EQ(g.X, 1030);
    ASSERT_FLOAT_EQ(g.Y, 20);
    TGitter gitter(false);
    AktGitter = &gitter;
    struct Row {
        bool Einfangen, Einrasten;
        float X, Y;         // placed at, from the grid's origin
        float WantX, WantY; // lands at, from the grid's origin
    };
    // One row per setting: catching near a line, rounding to the nearest line, and a grid that is
    // present but leaves positions alone.
    for (const Row& row : {Row{true, false, 118, 131, 100, 150}, Row{false, true, 126, 124, 150, 100},
                           Row{false, false, 118, 131, 118, 131}}) {
        SCOPED_TRACE(testing::Message() << row.Einfangen << row.Einrasten);
        gitter.Einfangen = row.Einfangen;
        gitter.Einrasten = row.Einrasten;
        // In the first row x is 1030 + 118 = 1148 and lands on 1130. Lines counted from the area's
        // edge at 1000 would give 1150 instead, so the bleed offset shows in the result.
        TestFeld feld(area, nullptr, g.X + row.X, g.Y + row.Y);
        EXPECT_FLOAT_EQ(feld.AbsPosX() - g.X, row.WantX);
        EXPECT_FLOAT_EQ(feld.AbsPosY() - g.Y, row.WantY);
    }
    AktGitter = nullptr;
}

TEST(FeldGeometry, ClonesKeepTheIdCopiesGetNone)
{
    TestLayout layout;
    auto source = PlacedField(layout.Area(0, 1), nullptr, 700, 500);
    source->SetID(12);
    source->SetFldAngle(15);
    static_cast<TestSchatten*>(source->Schatten())->FArt = 2;
    source->SetSnapHPos(shpRight);
    // The constructor with only a source makes a clone, the one with an offset further down makes
    // a copy.
    TestFeld clone(source.get());
    EXPECT_EQ(clone.ID(), 12);
    EXPECT_EQ(clone.Bereich(), source->Bereich());
    EXPECT_FLOAT_EQ(clone.FldAngle(), 15);
    EXPECT_EQ(clone.SnapHPos(), shpRight);
    EXPECT_EQ(static_cast<TestSchatten*>(clone.Schatten())->FArt, 2);
    // Equal content but different objects: changing the clone's shadow must not change the
    // source's.
    EXPECT_NE(clone.Schatten(), source->Schatten());
    TestFeld copy(source.get(), 30, -20);
    EXPECT_EQ(copy.ID(), 0);
    EXPECT_FLOAT_EQ(copy.PosX(), source->PosX() + 30);
    EXPECT_FLOAT_EQ(copy.PosY(), source->PosY() - 20);
}

TEST(FeldGeometry, OverviewNodeFollowsTheField)
{
    TestLayout layout;
    auto feld = PlacedField(layout.Area(0, 1), nullptr, 700, 500);
    TestNode node;
    feld->SetInspektorNode(&node);
    feld->SetPosX(250);
    EXPECT_EQ(node.Data, feld.get());
    EXPECT_TRUE(node.Text.startsWith(QStringLiteral("Position: ")));
    EXPECT_EQ(node.Image, 41); // the area's image while not selected
    feld->SetSelected(true);
    feld->Select(true);
    EXPECT_TRUE(node.Selected);
    EXPECT_EQ(node.Image, 0);
    feld->Deselect();
    EXPECT_FALSE(node.Selected);
    // Delete takes over the field, so feld must not be used afterwards. The node is a local of the
    // test and outlives it, so its counter can still be read.
    TFeldBasis::Delete(std::move(feld));
    EXPECT_EQ(node.Deleted, 1);
}

TEST(FeldTypes, TableAndFillableTypes)
{
    EXPECT_EQ(FeldTypName(ftKeins), QStringLiteral("???"));
    EXPECT_EQ(FeldTypName(ftFlaeche), QStringLiteral("Fläche"));
    EXPECT_EQ(FeldTypName(ftNWKTonnen), QStringLiteral("NW-Tönnchen"));
    EXPECT_EQ(FeldTypImg16Idx(ftVarText), 36);
    EXPECT_EQ(FeldTypImg22Idx(ftPassepartout), 420);
    EXPECT_EQ(FeldTypImg22Idx(ftKeins), -1);
    TFeldTypes fillable;
    // Asks about every type in the enumeration's range, so a type that becomes fillable without
    // being listed below fails the comparison.
    for (int t = 0; t < FeldTypeCount; ++t)
        if (CanBeFilled(TFeldType(t)))
            fillable.Include(TFeldType(t));
    EXPECT_EQ(fillable, (TFeldTypes{ftText, ftSammel, ftFlaeche, ftForm, ftGrafik, ftObjekt, ftDynRahmen, ftKalender,
                                    ftKalBilder, ftTabelle, ftStrichCode, ftWochenKal, ftNotizen, ftMengenText}));
    EXPECT_EQ(RelXPosCaptions().last().second, int(rxpAbsolut));
    EXPECT_EQ(RelYPosCaptions().first().first, QStringLiteral("von der oberen Rand-Markierung"));
}
