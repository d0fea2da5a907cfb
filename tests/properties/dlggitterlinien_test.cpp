// The snap-grid dialog driven as the user meets it: dependent bounds, accept with one undo step, cancel.
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "properties/dialogs/dlggitterlinien.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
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

struct GridRunner : TModalRunner {
    std::function<void(TDlgGitterlinien&)> OnDialog;
    int RunModal(QDialog* Dialog) override
    {
        auto* dlg = qobject_cast<TDlgGitterlinien*>(Dialog);
        if (!dlg)
            return mrCancel;
        dlg->setResult(mrNone);
        dlg->show();
        dlg->activateWindow();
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
        ASSERT_NE(gitter, nullptr);
    }
    void TearDown() override
    {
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
    dlg.FIGitterX->setValue(10);
    dlg.FIGitterY->setValue(20);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaX->maximum(), 5);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaY->maximum(), 10);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->minimum(), -9);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->maximum(), 9);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzY->minimum(), -19);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzY->maximum(), 19);
    dlg.FIFangDeltaX->setValue(5);
    dlg.FIGVersatzX->setValue(9);
    dlg.FIGitterX->setValue(4);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaX->maximum(), 2);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaX->value(), 2);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->minimum(), -3);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->maximum(), 3);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->value(), 3);
}

TEST_F(DlgGitterTest, RasterBelowOneMillimetreLeavesNoOffset)
{
    TDlgGitterlinien dlg;
    dlg.Prepare(*gitter);
    dlg.FIRasterX->setValue(0.5);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzX->minimum(), 0);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzX->maximum(), 0);
    dlg.FIRasterY->setValue(2.5);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzY->minimum(), -1.5);
    EXPECT_DOUBLE_EQ(dlg.FIRVersatzY->maximum(), 1.5);
}

TEST_F(DlgGitterTest, AcceptThenUndoRestoresEveryValue)
{
    gitter->Sichtbar = false;
    gitter->Einfangen = false;
    gitter->Einrasten = false;
    const QByteArray before = bytes();
    runner.OnDialog = [&](TDlgGitterlinien& Dlg) {
        EXPECT_DOUBLE_EQ(Dlg.FIGitterX->value(), gitter->GitterX / 10.0);
        Dlg.FIGitterX->setValue(10);
        Dlg.FIGitterY->setValue(20);
        Dlg.FIGVersatzX->setValue(-4);
        Dlg.FIFangDeltaY->setValue(7.5);
        Dlg.FIRasterX->setValue(2.5);
        Dlg.FIRVersatzX->setValue(1.2);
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

TEST_F(DlgGitterTest, CancelTouchesNothing)
{
    const QByteArray before = bytes();
    runner.OnDialog = [&](TDlgGitterlinien& Dlg) {
        Dlg.FIGitterX->setValue(33);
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
    QApplication::processEvents();
    fwktest::savePng(dlg.grab().toImage(), QStringLiteral("properties/dlggitterlinien.png"));
}

} // namespace
