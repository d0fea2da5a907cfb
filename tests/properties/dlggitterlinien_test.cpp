// The snap-grid dialog driven as the user meets it: dependent bounds, accept with one undo step, cancel.
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "properties/dialogs/dlggitterlinien.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// A click on the box's indicator: a wide check box takes clicks only on its indicator and text.
void tickGridBox(QCheckBox* Box)
{
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
}

// A value as the user enters it: shown, then reported.
void enterGrid(TFloatInput* Input, double Value)
{
    // The change handler is called by hand because the dialog derives its dependent bounds from
    // reported values; an input without a handler just takes the value.
    Input->SetValue(Value);
    if (Input->OnChangeValue)
        Input->OnChangeValue(Input);
}

// Stands in for the modal loop: Execute reaches RunModal, which shows the dialog, lets OnDialog
// act on it and returns at once with the result the clicks left behind.
struct GridRunner : TModalRunner {
    std::function<void(TDlgGitterlinien&)> OnDialog;
    QStringList Messages;
    int RunModal(QDialog* Dialog) override
    {
        // Message windows are told apart first; their text is kept and they are answered with OK,
        // so a range message does not hold up the handler that caused it.
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            Messages.append(window->Dialog()->Text());
            return mrOk;
        }
        auto* dlg = qobject_cast<TDlgGitterlinien*>(Dialog);
        if (!dlg)
            return mrCancel;
        // Cleared so that the returned result comes from a button clicked in OnDialog; if nothing
        // sets one, the caller gets mrNone.
        dlg->setResult(mrNone);
        dlg->show();
        // Focus changes need an active window, and the out-of-range test depends on an input
        // losing focus.
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg);
        if (OnDialog)
            OnDialog(*dlg);
        return dlg->result();
    }
};

struct DlgGitterTest : cardtest::CardTest {
    TUndoRedo undo{100};
    GridRunner runner;
    TLayoutSeite* seite = nullptr;
    TGitter* gitter = nullptr;

    void SetUp() override
    {
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        UndoRedo = &undo;
        SetModalRunner(&runner);
        seite = static_cast<TLayoutSeite*>(karte.GetSeite(0));
        gitter = seite->Gitter();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use gitter
        // without checking it.
        ASSERT_NE(gitter, nullptr);
    }
    void TearDown() override
    {
        // These globals point at members of the fixture, so they are cleared before those members
        // are destroyed.
        SetModalRunner(nullptr);
        UndoRedo = nullptr;
        Layout = nullptr;
        CardTest::TearDown();
    }
    // The grid record as the page writes it.
    QByteArray bytes() const
    {
        return fwktest::written([&](TWriter& w) { gitter->Write(w); });
    }
};

TEST_F(DlgGitterTest, DistancesBoundCaptureAndOffsets)
{
    TDlgGitterlinien dlg;
    dlg.Prepare(*gitter);
    // The capture range may reach half the distance and an offset stays 1 mm short of it: 10 gives
    // 5 and ±9, 20 gives 10 and ±19.
    enterGrid(dlg.FIGitterX, 10);
    enterGrid(dlg.FIGitterY, 20);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaX->Max(), 5);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaY->Max(), 10);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->Min(), -9);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->Max(), 9);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzY->Min(), -19);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzY->Max(), 19);
    // Both values go to their upper limits first, so that shrinking the distance to 4 must pull
    // them along: capture from 5 to 2, offset from 9 to 3.
    enterGrid(dlg.FIFangDeltaX, 5);
    enterGrid(dlg.FIGVersatzX, 9);
    enterGrid(dlg.FIGitterX, 4);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaX->Max(), 2);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaX->Value(), 2);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->Min(), -3);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->Max(), 3);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->Value(), 3);
}

TEST_F(DlgGitterTest, RasterBelowOneMillimetreLeavesNoOffset)
{
    TDlgGitterlinien dlg;
    dlg.Prepare(*gitter);
    // Distance less 1 mm would be -0.5 here, so both bounds stop at 0 instead of crossing; 2.5
    // leaves ±1.5.
    enterGrid(dlg.FIRasterX, 0.5);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzX->Min(), 0);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzX->Max(), 0);
    enterGrid(dlg.FIRasterY, 2.5);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzY->Min(), -1.5);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzY->Max(), 1.5);
}

TEST_F(DlgGitterTest, AcceptThenUndoRestoresEveryValue)
{
    // All three switches start off, so each action below turns one on and the undo has a visible
    // state to return to.
    gitter->Sichtbar = false;
    gitter->Einfangen = false;
    gitter->Einrasten = false;
    const QByteArray before = bytes();
    runner.OnDialog = [&](TDlgGitterlinien& Dlg) {
        // The dialog works in millimetres, the grid in tenths of them, hence the factor of 10 in
        // the expectations after accepting.
        EXPECT_DOUBLE_EQ(Dlg.FIGitterX->Value(), gitter->GitterX / 10.0);
        enterGrid(Dlg.FIGitterX, 10);
        enterGrid(Dlg.FIGitterY, 20);
        // Offsets and capture follow their distances because the bounds come from those: -4 lies
        // within ±9, 7.5 below 10, and 1.2 within ±1.5.
        enterGrid(Dlg.FIGVersatzX, -4);
        enterGrid(Dlg.FIFangDeltaY, 7.5);
        enterGrid(Dlg.FIRasterX, 2.5);
        enterGrid(Dlg.FIRVersatzX, 1.2);
        tickGridBox(Dlg.CBSichtbar);
        Dlg.CPEinfangen->setChecked(true);
        tickGridBox(Dlg.CBeinrasten);
        QTest::mouseClick(Dlg.BtnUebernehmen, Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgGitterlinien::Execute(gitter, seite->SeitenID()));
    EXPECT_FLOAT_EQ(gitter->GitterX, 100);
    EXPECT_FLOAT_EQ(gitter->GitterY, 200);
    EXPECT_FLOAT_EQ(gitter->GVersatzX, -40);
    EXPECT_FLOAT_EQ(gitter->FangDeltaY, 75);
    EXPECT_FLOAT_EQ(gitter->RasterX, 25);
    EXPECT_FLOAT_EQ(gitter->RVersatzX, 12);
    EXPECT_TRUE(gitter->Sichtbar);
    EXPECT_TRUE(gitter->Einfangen);
    EXPECT_TRUE(gitter->Einrasten);
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.GetUndoAction(), uaGridChanged);
    undo.UndoGrid();
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(gitter->Sichtbar);
    EXPECT_FALSE(gitter->Einfangen);
    EXPECT_FALSE(gitter->Einrasten);
}

TEST_F(DlgGitterTest, DistanceTypedOutOfRangeShowsTheRangeMessage)
{
    const QByteArray before = bytes();
    runner.OnDialog = [&](TDlgGitterlinien& Dlg) {
        Dlg.FIGitterX->setFocus();
        Dlg.FIGitterX->Edit()->selectAll();
        // Real key presses are used because the range check answers to typed text when the input
        // loses focus; 60 lies above the limit of 50.
        QTest::keyClicks(Dlg.FIGitterX->Edit(), QStringLiteral("60"));
        Dlg.FIGitterY->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(Dlg.MsgRangeError.Title(), QStringLiteral("Fehlerhafter Wert!"));
        Dlg.FIGitterX->Escape();
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgGitterlinien::Execute(gitter, seite->SeitenID()));
    // At least one message is required before the first is read; how many follow is left open.
    ASSERT_GE(runner.Messages.size(), 1);
    EXPECT_TRUE(runner.Messages[0].startsWith(QStringLiteral("Der eingegeben Wert muss")));
    EXPECT_TRUE(runner.Messages[0].contains(QStringLiteral("50")));
    EXPECT_EQ(bytes(), before);
}

TEST_F(DlgGitterTest, CancelTouchesNothing)
{
    const QByteArray before = bytes();
    runner.OnDialog = [&](TDlgGitterlinien& Dlg) {
        enterGrid(Dlg.FIGitterX, 33);
        tickGridBox(Dlg.CBSichtbar);
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgGitterlinien::Execute(gitter, seite->SeitenID()));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(DlgGitterTest, Picture)
{
    TDlgGitterlinien dlg;
    dlg.Prepare(*gitter);
    dlg.show();
    QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
    // Pending layout and paint events are handled before the grab, so the picture shows the
    // finished dialog.
    QApplication::processEvents();
    fwktest::savePng(dlg.grab().toImage(), QStringLiteral("properties/dlggitterlinien.png"));
}

} // namespace
