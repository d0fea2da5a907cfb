// The frame pattern dialog: section shares and their sum rule, the slope samples and the routine each list uses,
// the sketch's section lines, the period in millimetres, and what "Übernehmen" and "Verwerfen" leave in the line.
#include "tests/properties/panel_fixtures.h"

#include "fields/frames/rmusterinfo.h"
#include "properties/dialogs/dlgrahmenmuster.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"

#include <QComboBox>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>

#include <functional>

namespace {

using panelstest::typeValue;

// Runs the user's part inside the pattern dialog and answers it; messages on top are counted and confirmed.
struct MusterRunner : TModalRunner {
    std::function<int(TDlgRahmenMuster*)> Script;
    int Messages = 0;
    int RunModal(QDialog* Dialog) override
    {
        if (auto* dlg = qobject_cast<TDlgRahmenMuster*>(Dialog))
            return Script ? Script(dlg) : mrNo;
        ++Messages;
        return mrOk;
    }
};

struct RahmenMusterTest : ::testing::Test {
    MusterRunner runner;
    void SetUp() override { SetModalRunner(&runner); }
    void TearDown() override { SetModalRunner(nullptr); }

    // Shows the dialog as the user meets it before the script acts.
    static void showUp(TDlgRahmenMuster* Dlg)
    {
        Dlg->show();
        Dlg->activateWindow();
        QApplication::processEvents();
    }
};

std::vector<QPointF> pathPoints(const QPainterPath& Path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < Path.elementCount(); ++i)
        points.emplace_back(Path.elementAt(i).x, Path.elementAt(i).y);
    return points;
}

TEST_F(RahmenMusterTest, SectionSharesFollowTheSumRule)
{
    TRMusterInfo line;
    int refusedMessages = -1;
    runner.Script = [&](TDlgRahmenMuster* D) {
        showUp(D);
        // The defaults: A 12, C, E, G 25, the slopes 0 — section I is the rest.
        EXPECT_EQ(D->IntInputA->Value(), 12);
        EXPECT_EQ(D->IntInputC->Value(), 25);
        EXPECT_EQ(D->Txt1I->text(), QStringLiteral("13"));
        // Up to 100 in all: section I shows 0.
        typeValue(D->IntInputA, 25, 0);
        EXPECT_EQ(D->IntInputA->Value(), 25);
        EXPECT_EQ(D->Txt1I->text(), QStringLiteral("0"));
        // 101 is refused silently: the input and the line keep their value.
        const int messages = runner.Messages;
        typeValue(D->IntInputE, 26, 0);
        EXPECT_EQ(D->IntInputE->Value(), 25);
        EXPECT_FLOAT_EQ(D->Muster().Abschnitt[4], 0.25f);
        // A negative slope share is accepted while the sum holds; the sketch does not change with it.
        // The sketch above the inputs laid over it.
        const QRect sketchArea(0, 0, D->PnMTypeA->width(), 124);
        const QImage sketchBefore = D->PnMTypeA->grab(sketchArea).toImage();
        typeValue(D->IntInputB, -90, 0);
        EXPECT_EQ(D->IntInputB->Value(), -90);
        EXPECT_FLOAT_EQ(D->Muster().Abschnitt[1], -0.9f);
        EXPECT_EQ(D->Txt1I->text(), QStringLiteral("90"));
        EXPECT_EQ(D->PnMTypeA->grab(sketchArea).toImage(), sketchBefore);
        // A sum of 5 or less is refused as well (25 − 90 + 25 + 0 + 25 + 0 + 25 + 0 = 10; A at 20 would give 5).
        typeValue(D->IntInputA, 20, 0);
        EXPECT_EQ(D->IntInputA->Value(), 25);
        typeValue(D->IntInputA, 21, 0);
        EXPECT_EQ(D->IntInputA->Value(), 21);
        refusedMessages = runner.Messages - messages;
        return mrYes;
    };
    TDlgRahmenMuster dialog;
    ASSERT_TRUE(dialog.Execute(line));
    EXPECT_EQ(refusedMessages, 0);
    EXPECT_FLOAT_EQ(line.Abschnitt[0], 0.21f);
    EXPECT_FLOAT_EQ(line.Abschnitt[1], -0.9f);
    // Section I stays what it was: the painter gives it the rest.
    EXPECT_FLOAT_EQ(line.Abschnitt[8], 0.13f);
}

TEST_F(RahmenMusterTest, ThePeriodAndHeightsInMillimetresAndTheRangeMessage)
{
    TRMusterInfo line;
    ASSERT_FLOAT_EQ(line.Laenge, 100);
    runner.Script = [&](TDlgRahmenMuster* D) {
        showUp(D);
        EXPECT_EQ(D->FILaenge->Text(), QLocale().toString(10.0, 'f', 1));
        typeValue(D->FILaenge, 12.5, 1);
        EXPECT_FLOAT_EQ(D->Muster().Laenge, 125);
        typeValue(D->FIHoeheO, 3.2, 1);
        typeValue(D->FIHoeheU, 0.0, 1);
        // Beyond 50 mm: the range message, the period stays.
        const int messages = runner.Messages;
        typeValue(D->FILaenge, 50.5, 1);
        EXPECT_EQ(runner.Messages, messages + 1);
        EXPECT_FLOAT_EQ(D->Muster().Laenge, 125);
        D->CBDynamisch->click();
        return mrYes;
    };
    TDlgRahmenMuster dialog;
    ASSERT_TRUE(dialog.Execute(line));
    EXPECT_FLOAT_EQ(line.Laenge, 125);
    EXPECT_FLOAT_EQ(line.HoeheO, 32);
    EXPECT_FLOAT_EQ(line.HoeheU, 0);
    EXPECT_TRUE(line.Dynamisch);
}

TEST_F(RahmenMusterTest, DiscardingLeavesEveryValue)
{
    TRMusterInfo line;
    line.Abschnitt[8] = 0.4f; // a stored section I that does not match the rest
    line.Typ = rmType3;
    line.Steigung = {rstTypeC, rstTypeJ, rstTypeK, rstTypeB};
    const TRMusterInfo before = line;
    runner.Script = [&](TDlgRahmenMuster* D) {
        showUp(D);
        EXPECT_EQ(D->DBType->currentIndex(), int(rmType3));
        EXPECT_EQ(D->CBSteigD->currentIndex(), int(rstTypeJ));
        D->DBType->setCurrentIndex(rmType4);
        D->CBSteigB->setCurrentIndex(rstTypeK);
        typeValue(D->FILaenge, 30.0, 1);
        typeValue(D->IntInputG, 10, 0);
        EXPECT_EQ(D->Muster().Typ, rmType4);
        EXPECT_EQ(D->Muster().Steigung[0], rstTypeK);
        return mrNo;
    };
    TDlgRahmenMuster dialog;
    EXPECT_FALSE(dialog.Execute(line));
    EXPECT_TRUE(line == before);
    EXPECT_FLOAT_EQ(line.Abschnitt[8], 0.4f);

    // Accepted, the type and the slopes land in the line.
    runner.Script = [&](TDlgRahmenMuster* D) {
        D->DBType->setCurrentIndex(rmType2);
        D->CBSteigH->setCurrentIndex(rstTypeE);
        return mrYes;
    };
    EXPECT_TRUE(dialog.Execute(line));
    EXPECT_EQ(line.Typ, rmType2);
    EXPECT_EQ(line.Steigung[3], rstTypeE);
}

TEST(RahmenMusterSlopes, EachListDrawsWithTheRoutineOfItsWave)
{
    // List × type: B and D belong to the first wave, F and H to the second; a bump rises and falls, a dip falls
    // and rises.
    const TSteigRoutine table[4][4] = {
        // rmType1          rmType2     rmType3     rmType4
        {srBergAuf, srTalAb, srBergAuf, srTalAb}, // B
        {srBergAb, srTalAuf, srBergAb, srTalAuf}, // D
        {srTalAb, srBergAuf, srBergAuf, srTalAb}, // F
        {srTalAuf, srBergAb, srBergAb, srTalAuf}, // H
    };
    for (int list = 0; list < 4; ++list)
        for (int typ = 0; typ < 4; ++typ)
            EXPECT_EQ(SteigRoutine(list, TRMusterType(typ)), table[list][typ]) << "list " << list << " type " << typ;
}

TEST(RahmenMusterSlopes, TheMirroredKindsRunLeftToRight)
{
    // L 0, T 0, R 20, B 10: MX 10, MY 5.
    const TRect r{0, 0, 20, 10};
    struct Case {
        TSteigRoutine Routine;
        int Kind;
        std::vector<QPointF> Points; // start, then every point or control of the path
    };
    const Case cases[] = {
        {srBergAuf, rstTypeA, {{0, 10}, {20, 0}}},
        {srBergAuf, rstTypeC, {{0, 10}, {0, 5}, {10, 5}, {10, 0}, {20, 0}}},
        {srBergAb, rstTypeB, {{0, 0}, {10, 0}, {20, 5}, {20, 10}}},
        {srBergAb, rstTypeD, {{0, 0}, {10, 0}, {20, 5}, {20, 10}}},
        {srBergAb, rstTypeJ, {{0, 0}, {0, 20}, {20, -10}, {20, 10}}},
        {srBergAb, rstTypeK, {{0, 0}, {40, 0}, {-20, 10}, {20, 10}}},
        {srTalAb, rstTypeB, {{0, 0}, {0, 5}, {10, 10}, {20, 10}}},
        {srTalAb, rstTypeD, {{0, 0}, {0, 5}, {10, 10}, {20, 10}}},
        {srTalAb, rstTypeF, {{0, 0}, {0, 10}, {0, 10}, {20, 10}}},
        {srTalAuf, rstTypeB, {{0, 10}, {10, 10}, {20, 5}, {20, 0}}},
        {srTalAuf, rstTypeD, {{0, 10}, {10, 10}, {20, 5}, {20, 0}}},
        {srTalAuf, rstTypeF, {{0, 10}, {20, 10}, {20, 10}, {20, 0}}},
    };
    for (const Case& c : cases) {
        QPainterPath path;
        DrawSteigung(path, c.Routine, r, c.Kind);
        EXPECT_EQ(pathPoints(path), c.Points) << "routine " << c.Routine << " kind " << c.Kind;
    }
    // Kinds outside A to K draw nothing beyond the start.
    QPainterPath none;
    DrawSteigung(none, srBergAuf, r, 11);
    EXPECT_EQ(none.elementCount(), 1);
}

TEST_F(RahmenMusterTest, TheSketchMarksTheSectionsAndThePreviewShowsLightLinesOnGrey)
{
    const int oldDpi = ScreenDpi();
    SetScreenDpi(96);
    TRMusterInfo line;
    line.Farbe = 0xFFF0F0F0;
    runner.Script = [&](TDlgRahmenMuster* D) {
        showUp(D);
        const QImage sketch = D->PnMTypeA->grab().toImage();
        auto red = [&](int X, int Y) {
            const QColor c = sketch.pixelColor(X, Y);
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        };
        for (int k = 0; k <= 8; ++k) {
            EXPECT_TRUE(red(12 + 48 * k, 100)) << k;
            EXPECT_FALSE(red(12 + 48 * k + 24, 100)) << k;
        }
        // The closing line starts below the section names.
        EXPECT_TRUE(red(444, 100));
        EXPECT_FALSE(red(444, 20));
        // The type-1 motif: flat on the middle line in A, on top in section C.
        EXPECT_EQ(sketch.pixelColor(30, 60), QColor(Qt::black));
        EXPECT_EQ(sketch.pixelColor(130, 37), QColor(Qt::black));
        // A bright line is previewed on dark grey.
        const QImage preview = D->Preview1->grab().toImage();
        EXPECT_EQ(preview.pixelColor(2, 2), QColor(0xA9, 0xA9, 0xA9));
        panelstest::savePicture(D, QStringLiteral("dlgrahmenmuster.png"));
        return mrNo;
    };
    TDlgRahmenMuster dialog;
    dialog.Execute(line);
    SetScreenDpi(oldDpi);
}

} // namespace
