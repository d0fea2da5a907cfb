// The position frame keeps a field where it is: every anchor change, automatic and fixed, horizontal and vertical,
// in the panel and in a field dialog; a switch to a fixed size writes that size with the position, and undo
// returns the field's record unchanged.
#include "tests/properties/dlgfeld_fixtures.h"

#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/frames/fralagegroesse.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"

#include <cmath>

namespace {

using namespace dlgfeldtest;

struct AnchorCase {
    bool Horizontal;
    bool Automatic;
    int From;
    int To;
};

QString describe(const AnchorCase& C)
{
    return QStringLiteral("%1 %2 %3->%4")
        .arg(C.Horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"),
             C.Automatic ? QStringLiteral("automatic") : QStringLiteral("fixed"))
        .arg(C.From)
        .arg(C.To);
}

// Every pair of different anchors, for both axes and both kinds of size.
std::vector<AnchorCase> anchorCases()
{
    std::vector<AnchorCase> cases;
    for (bool horizontal : {true, false})
        for (bool automatic : {false, true})
            for (int from = 0; from < 4; ++from)
                for (int to = 0; to < 4; ++to)
                    if (from != to)
                        cases.push_back({horizontal, automatic, from, to});
    return cases;
}

// Where the field lies, as it lays itself out from what is stored.
TGPRectF place(TFeldBasis* Feld)
{
    Feld->CalcWinRect();
    return Feld->WinRect();
}

void expectSamePlace(const TGPRectF& Before, const TGPRectF& After, const QString& What)
{
    constexpr float Tolerance = 0.05f;
    EXPECT_NEAR(After.X, Before.X, Tolerance) << What.toStdString();
    EXPECT_NEAR(After.Y, Before.Y, Tolerance) << What.toStdString();
    EXPECT_NEAR(After.Width, Before.Width, Tolerance) << What.toStdString();
    EXPECT_NEAR(After.Height, Before.Height, Tolerance) << What.toStdString();
}

struct AnchorTest : DlgFeldTest {
    void SetUp() override
    {
        DlgFeldTest::SetUp();
        forget(TDlgFeldFlaeche::UnitState());
        // Margins of four different widths, so that a mixed-up side shows.
        bereich(0)->ChangeSize(2100, 1480);
        bereich(0)->SetRaender(100, 150, 200, 120);
    }
    TFraLageGroesse* lage() const { return props->FraLageGroesse(); }

    // A field anchored at From on the case's axis, automatic or 50 × 40 mm; the other axis is fixed.
    TFeldFlaeche* caseField(const AnchorCase& C)
    {
        TFeldFlaeche* feld = area();
        feld->SetRelXPos(rxpAbsolut);
        feld->SetRelYPos(rypAbsolut);
        feld->SetPosX(C.Horizontal ? 0 : 300);
        feld->SetPosY(C.Horizontal ? 250 : 0);
        if (C.Horizontal) {
            feld->SetRelXPos(TRelXPos(C.From));
            feld->SetPosX(C.Automatic ? 0 : 120);
            feld->SetAutoWidth(C.Automatic);
        } else {
            feld->SetRelYPos(TRelYpos(C.From));
            feld->SetPosY(C.Automatic ? 0 : 90);
            feld->SetAutoHeight(C.Automatic);
        }
        feld->CalcWinRect();
        return feld;
    }
    static void changeAnchor(TFraLageGroesse* Frame, const AnchorCase& C)
    {
        (C.Horizontal ? Frame->CBRelHPos : Frame->CBRelVPos)->SetValue(C.To);
    }
    static void expectFixedAt(TFeldBasis* Feld, const AnchorCase& C, const QString& What)
    {
        if (C.Horizontal) {
            EXPECT_EQ(Feld->RelXPos(), C.To) << What.toStdString();
            EXPECT_FALSE(Feld->AutoWidth()) << What.toStdString();
        } else {
            EXPECT_EQ(Feld->RelYPos(), C.To) << What.toStdString();
            EXPECT_FALSE(Feld->AutoHeight()) << What.toStdString();
        }
    }
};

TEST_F(AnchorTest, EveryAnchorChangeInThePanelKeepsTheFieldInOneUndoStep)
{
    // The panel shares one frame: a fixed field shown first leaves nothing behind for the next.
    TFeldFlaeche* other = area();
    other->SetAutoWidth(false);
    other->SetWidth(777);
    for (const AnchorCase& c : anchorCases()) {
        const QString what = describe(c);
        show(other);
        TFeldFlaeche* feld = caseField(c);
        const QByteArray before = record(feld);
        const TGPRectF at = place(feld);
        show(feld);
        const int steps = undo.UndoCount();
        changeAnchor(lage(), c);
        expectFixedAt(feld, c, what);
        expectSamePlace(at, place(feld), what);
        EXPECT_TRUE((c.Horizontal ? lage()->RBFesteBreite : lage()->RBFesteHoehe)->isChecked()) << what.toStdString();
        ASSERT_EQ(undo.UndoCount(), steps + 1) << what.toStdString();
        EXPECT_EQ(lastStep(), QStringLiteral("(Lage geändert)"));
        undoOnce();
        EXPECT_EQ(record(feld), before) << what.toStdString();
    }
}

TEST_F(AnchorTest, EveryAnchorChangeInTheFieldDialogKeepsTheField)
{
    for (const AnchorCase& c : anchorCases()) {
        const QString what = describe(c);
        TFeldFlaeche* feld = caseField(c);
        const QByteArray before = record(feld);
        const TGPRectF at = place(feld);
        dialogs.OnDialog = [&](TDlgFeldBasis& D) {
            auto& d = static_cast<TDlgFeldFlaeche&>(D);
            changeAnchor(d.FraLageGroesse, c);
            click(d.FraDlgButtons->BtnUebernehmen);
        };
        const int steps = undo.UndoCount();
        ASSERT_TRUE(TDlgFeldFlaeche::Execute(feld, &window, 2)) << what.toStdString();
        expectFixedAt(feld, c, what);
        expectSamePlace(at, place(feld), what);
        ASSERT_EQ(undo.UndoCount(), steps + 1);
        undoOnce();
        EXPECT_EQ(record(feld), before) << what.toStdString();
    }
}

TEST_F(AnchorTest, AnAutomaticCentredFieldStaysWithinTheMarginsOnTheLeftAnchor)
{
    // The measured case: 210 mm with 10 mm margins, a centred field of automatic width.
    bereich(0)->SetRaender(100, 100, 100, 100);
    TFeldFlaeche* feld = area();
    feld->SetRelXPos(rxpRahmenMitte);
    feld->SetPosX(0);
    feld->SetAutoWidth(true);
    feld->CalcWinRect();
    const QByteArray before = record(feld);
    show(feld);
    lage()->CBRelHPos->SetValue(rxpRahmenLinks);
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Value(), 0.0);
    EXPECT_DOUBLE_EQ(lage()->FIWidth->Value(), 190.0);
    EXPECT_FLOAT_EQ(feld->PosX(), 0);
    EXPECT_FALSE(feld->AutoWidth());
    EXPECT_FLOAT_EQ(place(feld).X, 100);
    EXPECT_FLOAT_EQ(place(feld).Right(), 2000);
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(AnchorTest, TypingAPositionOnAnAutomaticFieldFixesItsSizeInTheSameStep)
{
    for (bool horizontal : {true, false}) {
        TFeldFlaeche* feld = area();
        feld->SetRelXPos(rxpRahmenMitte);
        feld->SetRelYPos(rypRahmenMitte);
        feld->SetPosX(0);
        feld->SetPosY(0);
        feld->SetAutoWidth(true);
        feld->SetAutoHeight(true);
        feld->CalcWinRect();
        const QByteArray before = record(feld);
        const TGPRectF at = place(feld);
        show(feld);
        typeValue(horizontal ? lage()->FIPosX : lage()->FIPosY, 5);
        EXPECT_EQ(undo.UndoCount(), 1);
        EXPECT_EQ(feld->AutoWidth(), !horizontal);
        EXPECT_EQ(feld->AutoHeight(), horizontal);
        // The inner size fixed: moved by 5 mm, the same size.
        const TGPRectF now = place(feld);
        EXPECT_NEAR(now.Width, at.Width, 0.05f);
        EXPECT_NEAR(now.Height, at.Height, 0.05f);
        EXPECT_NEAR(horizontal ? now.X - at.X : now.Y - at.Y, 50, 0.05f);
        undoOnce();
        EXPECT_EQ(record(feld), before);
        undo.Clear();
    }
}

} // namespace
