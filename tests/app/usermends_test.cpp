// What users met on the main paths of the assembled program: each case drives the real main window and checks what
// the user sees (panel, status, tool states, the painted window) or what lands in files.
#include "tests/app/print_fixtures.h"
#include "tests/common/double_click.h"

#include "app/dmzentral.h"
#include "app/fwkfieldprops.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fwkedithelper.h"
#include "document/grid/gitter.h"
#include "document/painter/painter.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/inifile.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printui/dlgmengendruck.h"
#include "printui/layoutwindow.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/panel/fraeigenschaft.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/datacombobox.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace apptest {
namespace {

struct UserMendsTest : MainWindowTest {
    std::unique_ptr<TDMZentral> dm;

    void TearDown() override
    {
        dm.reset();
        MainWindowTest::TearDown();
    }
    // A started window on a card of Kind, active, with the central module's keys.
    void openWindow(TKartenArt Kind)
    {
        runner->Kind = Kind;
        makeForm();
        form->resize(1000, 700);
        start({QStringLiteral("FWK5_Main")});
        ASSERT_EQ(form->Karte()->KartenArt(), Kind);
        dm = std::make_unique<TDMZentral>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
    }
    TFeldBasis* field(float X, float Y)
    {
        TFeldBasis* feld = addField(X, Y);
        feld->SetWidth(300);
        feld->SetHeight(200);
        feld->CalcWinRect();
        feld->SetIstNeu(false);
        return feld;
    }
    void click(int X, int Y, TShiftState Shift = {})
    {
        form->LWPreviewLayoutMouseMove(Shift, X, Y);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, Shift, X, Y);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, Shift, X, Y);
    }
    void drag(int X1, int Y1, int X2, int Y2)
    {
        form->LWPreviewLayoutMouseMove({}, X1, Y1);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, X1, Y1);
        form->LWPreviewLayoutMouseMove(ssLeft, (X1 + X2) / 2, (Y1 + Y2) / 2);
        form->LWPreviewLayoutMouseMove(ssLeft, X2, Y2);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, X2, Y2);
    }
    QWidget* keyTarget() const { return QApplication::focusWidget() ? QApplication::focusWidget() : form.get(); }
    TFraEigenschaften* openPanel()
    {
        TFraEigenschaften* panel = FraEigenschaften();
        if (panel && !panel->Expanded())
            form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
        return panel;
    }
    QImage canvas() const { return form->LWPreview->Preview()->grab().toImage(); }
    // The options file as it is on disk now.
    QString storedOption(const QString& Section, const QString& Key) const
    {
        TMyMemIniFile ini(OptionsFileName);
        return ini.ReadString(Section, Key, QString());
    }
};

// The panel and the status bar after a field dialog: the panel shows the values the dialog left.
TEST_F(UserMendsTest, ThePanelShowsWhatAFieldDialogChanged)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(kaA4_A4_Hochformat));
    TFraEigenschaften* panel = openPanel();
    ASSERT_TRUE(panel && panel->Expanded());
    TFeldBasis* feld = field(500, 500);
    click(600, 600);
    ASSERT_EQ(FWKFieldProps().AktFeld(), feld);
    TFraLageGroesse* lage = FWKFieldProps().FraLageGroesse();
    ASSERT_NE(lage, nullptr);
    ASSERT_DOUBLE_EQ(lage->FIPosX->Value(), 50);

    bool changed = false;
    runner->Answer = [&](QDialog* Dialog) {
        // The dialog's own position frame, as the user edits it.
        for (TFraLageGroesse* frame : Dialog->findChildren<TFraLageGroesse*>()) {
            frame->FIPosX->SetValue(83);
            if (frame->FIPosX->OnChangeValue)
                frame->FIPosX->OnChangeValue(frame->FIPosX);
            changed = true;
        }
        return int(mrYes);
    };
    form->Action(QStringLiteral("AcFelderEigenschaft"))->trigger();
    ASSERT_TRUE(changed);
    ASSERT_FLOAT_EQ(feld->PosX(), 830);
    EXPECT_DOUBLE_EQ(lage->FIPosX->Value(), 83);
    // Undo and redo of the dialog's step: the panel follows each.
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_DOUBLE_EQ(lage->FIPosX->Value(), double(AktFeld->PosX()) / 10);
    EXPECT_DOUBLE_EQ(lage->FIPosX->Value(), 50);
    form->Action(QStringLiteral("AcEditRedo"))->trigger();
    EXPECT_DOUBLE_EQ(lage->FIPosX->Value(), 83);
}

// Ctrl+arrow and Shift+arrow: once the key is let go the window is drawn as after any other change.
TEST_F(UserMendsTest, TheCanvasIsWholeAfterKeyboardMovesAndSizes)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(kaA4_A4_Hochformat));
    AktGitter->Sichtbar = true;
    field(500, 500);
    click(600, 600);
    ASSERT_EQ(EditHelper->SelCount(), 1);
    form->LWPreview->setFocus();
    for (const auto& [modifier, key] :
         {std::pair{Qt::ControlModifier, Qt::Key_Control}, std::pair{Qt::ShiftModifier, Qt::Key_Shift}}) {
        QTest::keyPress(keyTarget(), Qt::Key_Right, modifier);
        QTest::keyPress(keyTarget(), Qt::Key_Down, modifier);
        QTest::keyRelease(keyTarget(), Qt::Key_Down, modifier);
        QTest::keyRelease(keyTarget(), key);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Painter->Moving());
        EXPECT_FALSE(Painter->Sizing());
        const QImage afterKeys = canvas();
        // The same window drawn from scratch.
        form->LayoutUpdate();
        QCoreApplication::processEvents();
        const QImage fresh = canvas();
        savePng(*form, key == Qt::Key_Control ? QStringLiteral("walks/keys-moved.png")
                                              : QStringLiteral("walks/keys-sized.png"));
        EXPECT_EQ(afterKeys, fresh) << (key == Qt::Key_Control ? "Ctrl" : "Shift");
    }
    EXPECT_FLOAT_EQ(AktFeld->PosX(), 510);
    EXPECT_FLOAT_EQ(AktFeld->PosY(), 510);
    EXPECT_FLOAT_EQ(AktFeld->Width(), 310);
    // The panel's position group shows where the keys took the field.
    TFraEigenschaften* panel = openPanel();
    ASSERT_TRUE(panel->Expanded());
    EXPECT_DOUBLE_EQ(FWKFieldProps().FraLageGroesse()->FIPosX->Value(), 51);
}

// Plain arrows on the page tabs: the selection stays on the page the user sees, so "Löschen" finds nothing there.
TEST_F(UserMendsTest, SwitchingPagesWithTheArrowKeysLeavesNoFieldSelectedOnAHiddenPage)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(kaA4_A5_KlappHoch));
    ASSERT_GE(form->TCPreview->TabBar()->count(), 2);
    form->SelectPageTab(stSeite1);
    TFeldBasis* feld = field(300, 300);
    form->ChangeFeld(feld, true, true, false);
    ASSERT_EQ(EditHelper->SelCount(), 1);
    const int shownTab = form->TCPreview->TabIndex();
    form->TCPreview->TabBar()->setFocus();
    // Ctrl+arrow moves the field and leaves the page alone.
    QTest::keyClick(form->TCPreview->TabBar(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyRelease(form->TCPreview->TabBar(), Qt::Key_Control);
    EXPECT_EQ(form->TCPreview->TabIndex(), shownTab);
    EXPECT_EQ(EditHelper->SelCount(), 1);
    // A plain arrow is the tab bar's: another page, and no field of the old one stays selected.
    QTest::keyClick(form->TCPreview->TabBar(), shownTab == 0 ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_NE(form->TCPreview->TabIndex(), shownTab);
    EXPECT_EQ(EditHelper->SelCount(), 0);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_FALSE(form->Action(QStringLiteral("AcEditDelete"))->isEnabled());
    const int before = form->FelderList()->Count();
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    EXPECT_EQ(form->FelderList()->Count(), before);
    EXPECT_FALSE(feld->Selected());
}

// The status bar names what a rubber band took; one tool shows as active; a group's frame holds a turned member.
TEST_F(UserMendsTest, StatusToolsAndGroupFrameTellTheTruth)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(kaA4_A4_Hochformat));
    field(300, 300);
    field(700, 300);
    TFeldBasis* turned = field(300, 700);
    drag(100, 100, 1200, 1100);
    ASSERT_EQ(EditHelper->SelCount(), 3);
    EXPECT_TRUE(HintText.contains(QStringLiteral("~3~ Objekte")));
    EXPECT_FALSE(HintText.startsWith(QStringLiteral("Keine Objekte"))) << HintText.toStdString();
    // Shift-click takes one away: the status follows.
    click(850, 400, ssShift);
    ASSERT_EQ(EditHelper->SelCount(), 2);
    EXPECT_TRUE(HintText.contains(QStringLiteral("~2~ Objekte"))) << HintText.toStdString();

    // A field tool, then back to the selection tool: only the selection tool shows as active.
    form->Action(QStringLiteral("AcFelderRahmen"))->trigger();
    EXPECT_TRUE(form->Action(QStringLiteral("AcFelderRahmen"))->isChecked());
    EXPECT_FALSE(form->Action(QStringLiteral("AcFelderPfeil"))->isChecked());
    form->Action(QStringLiteral("AcFelderPfeil"))->trigger();
    EXPECT_TRUE(form->Action(QStringLiteral("AcFelderPfeil"))->isChecked());
    EXPECT_FALSE(form->Action(QStringLiteral("AcFelderRahmen"))->isChecked());

    // A member turned by 45° sticks out of its rectangle: the group's frame encloses it.
    turned->SetFldAngle(45);
    turned->CalcWinRect();
    const TGPRectF out = turned->CalcRotBounds();
    drag(100, 100, 1200, 1200);
    ASSERT_EQ(EditHelper->SelCount(), 3);
    form->Action(QStringLiteral("AcGruppeGruppiert"))->trigger();
    ASSERT_NE(AktFeld, nullptr);
    ASSERT_EQ(AktFeld->FeldType(), ftGruppe);
    const TRect frame = AktFeld->GetWinRect();
    EXPECT_LE(frame.Left, int(out.X) + 1);
    EXPECT_LE(frame.Top, int(out.Y) + 1);
    EXPECT_GE(frame.Right, int(out.Right()) - 1);
    EXPECT_GE(frame.Bottom, int(out.Bottom()) - 1);
    form->LayoutUpdate();
    QCoreApplication::processEvents();
    savePng(*form, QStringLiteral("walks/group-with-turned-member.png"));
}

// A save killed part-way left a temporary file: opening the layout takes it away, a failed save leaves none.
TEST_F(UserMendsTest, AStaleTemporaryFileGoesAtTheNextStart)
{
    const QString layout = writeLayout(QStringLiteral("Karte"), kaA4_A4_Hochformat, 2);
    const QString temp = path(QStringLiteral("Karte.~fwl"));
    {
        QFile stale(temp);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    makeForm();
    start({QStringLiteral("FWK5_Main"), layout});
    EXPECT_EQ(form->FelderList()->Count(), 2);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(QFileInfo::exists(layout));
}

// First start: the data folder and the panel's state are kept as soon as chosen; the save dialog opens in the
// data folder's layouts.
TEST_F(UserMendsTest, AFirstStartKeepsItsChoicesAtOnce)
{
    // No data folder yet, the documents folder inside the test's folder.
    {
        TProgOptionen& options = GetProgOptionen();
        options.ReadOptions(OptionsFileName);
        RootPath.clear();
        options.WriteRootPath();
        OldLayoutPath.clear();
        options.WriteOptions();
        options.UpdateFile();
        FreeProgOptionen();
    }
    MyDocumentsFolder = path(QStringLiteral("Dokumente/"));
    QDir().mkpath(MyDocumentsFolder);
    QString asked;
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(Dialog)) {
            asked = files->directory().absolutePath();
            return int(QDialog::Rejected);
        }
        return -1;
    };
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    const QString root = MyDocumentsFolder + QStringLiteral("Festwerk/");
    // On disk before the program ends.
    EXPECT_EQ(storedOption(QStringLiteral("Main"), QStringLiteral("RootPath")), root);
    form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
    EXPECT_EQ(asked + QLatin1Char('/'), root + QStringLiteral("Layouts/"));

    // The panel opened by its button, a group opened by a click on its header; both come back.
    TFraEigenschaften* panel = openPanel();
    ASSERT_TRUE(panel->Expanded());
    EXPECT_EQ(storedOption(QStringLiteral("Status"), QStringLiteral("Eigenschaften-Offen")), QStringLiteral("1"));
    TFeldBasis* feld = field(500, 500);
    form->ChangeFeld(feld, true, true, false);
    TFraEigenschaft* closed = nullptr;
    for (TFraEigenschaft* group : panel->findChildren<TFraEigenschaft*>())
        if (group->isVisible() && !group->IsOpen())
            closed = group;
    ASSERT_NE(closed, nullptr);
    QTest::mouseClick(closed->PnCaption, Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_TRUE(closed->IsOpen());
    // A double click, a moment later, closes it again: once, not twice.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    fwktest::doubleClick(closed->PnCaption, QPoint(60, 8));
    EXPECT_FALSE(closed->IsOpen());
    form.reset();
    FreeProgOptionen();
    runner->Answer = nullptr;
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    EXPECT_TRUE(FraEigenschaften()->Expanded());
}

// The printer chosen for a run is the printer of the next start too.
struct PrinterChoiceTest : PrintWindowTest {};

TEST_F(PrinterChoiceTest, ThePrinterChosenForARunIsKeptForTheNextStart)
{
    useFakePrinters(QStringLiteral("Laser"));
    form.reset();
    newCard(kaA4_A4_Hochformat);
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        dialog->CBPrinter->setCurrentIndex(dialog->CBPrinter->findText(QStringLiteral("Tinte")));
        return int(mrCancel);
    };
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    runner->Answer = nullptr;
    ASSERT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Tinte"));
    {
        TMyMemIniFile ini(OptionsFileName);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Status"), QStringLiteral("Drucker"), QString()),
                  QStringLiteral("Tinte"));
    }
    // The next start: the system's default first, then the kept choice.
    form.reset();
    FreeProgOptionen();
    OrvPrinters::Printer()->SetPrinterName(QStringLiteral("Laser"));
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Tinte"));
    paintWindow();
    EXPECT_EQ(form->Action(QStringLiteral("AcDateiDrucken"))->statusTip(), QStringLiteral("Tinte"));
}

} // namespace
} // namespace apptest
