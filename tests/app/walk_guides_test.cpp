// Walk: the guide-line and the grid dialog from their commands: a guide line made, turned and kept by the dialog's
// buttons, the line mode that cannot be left by Escape, the question before changes are lost, and the grid's capture
// distance bounded by the distance typed just before. Every click and key goes through the dialog's window.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/undo/undoredo.h"
#include "properties/dialogs/dlgfuehrungslinien.h"
#include "properties/dialogs/dlggitterlinien.h"
#include "tests/common/window_input.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace apptest {
namespace walk_guides {
namespace {

// A value typed into a number input as the user does: a click into it, all selected, the digits, Tab.
void typeInto(TFloatInput* Input, const QString& Text)
{
    clickOn(Input->FloatEdit(), QPoint(8, Input->FloatEdit()->height() / 2));
    keyOn(Input, Qt::Key_A, Qt::ControlModifier);
    fwktest::typeThroughWindow(Input, Text);
    keyOn(Input, Qt::Key_Tab);
}

struct WalkGuides : WalkTest {
    QStringList asked;
    int answer = mrNo;

    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/guides/%1.png").arg(Name));
    }

    // Runs the command; InDialog works in its dialog of type T, shown, and the dialog's result is the answer.
    template <class T>
    bool run(const char* Command, const std::function<void(T*)>& InDialog)
    {
        bool opened = false;
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* message = qobject_cast<TExtDlgWindow*>(Dialog)) {
                asked << message->Dialog()->Title();
                return answer;
            }
            auto* dlg = qobject_cast<T*>(Dialog);
            if (!dlg)
                return -1;
            opened = true;
            dlg->setResult(-1);
            showOn(dlg);
            InDialog(dlg);
            EXPECT_FALSE(dlg->isVisible()) << "the dialog is still open";
            dlg->hide();
            return dlg->result() < 0 ? int(mrCancel) : dlg->result();
        };
        act(Command)->trigger();
        runner->Answer = nullptr;
        return opened;
    }
};

TEST_F(WalkGuides, AGuideLineIsMadeTurnedAndKeptByTheButtonsAndLineModeIsNotLeftByEscape)
{
    walk = QStringLiteral("guides");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    ASSERT_NE(AktFuehrungslinien, nullptr);
    const int lines = AktFuehrungslinien->Count();
    const int steps = UndoRedo->UndoCount();

    // Unchanged: Escape leaves without asking.
    EXPECT_TRUE(run<TDlgFuehrungslinien>("AcFLinienBearbeiten", [&](TDlgFuehrungslinien* Dlg) {
        EXPECT_EQ(Dlg->windowTitle(), QStringLiteral("Führungslinien bearbeiten:"));
        EXPECT_FALSE(Dlg->BtnUebernehmen->isEnabled());
        EXPECT_FALSE(Dlg->GBLinie->isEnabled());
        keyOn(Dlg, Qt::Key_Escape);
    }));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_TRUE(run<TDlgFuehrungslinien>("AcFLinienBearbeiten", [&](TDlgFuehrungslinien* Dlg) {
        clickOn(Dlg->BtnLinieNeu);
        // Line mode: the line group alone; Escape does not leave the dialog.
        EXPECT_TRUE(Dlg->GBLinie->isEnabled());
        EXPECT_FALSE(Dlg->GBAllgemein->isEnabled());
        EXPECT_FALSE(Dlg->BtnVerwerfen->isEnabled());
        EXPECT_FALSE(Dlg->BtnHorizontal->isEnabled());
        EXPECT_TRUE(Dlg->BtnVertikal->isEnabled());
        keyOn(Dlg, Qt::Key_Escape);
        EXPECT_TRUE(Dlg->isVisible());
        clickOn(Dlg->BtnVertikal);
        ASSERT_NE(Dlg->AktLinie(), nullptr);
        EXPECT_EQ(Dlg->AktLinie()->Drehung(), 90.0f);
        EXPECT_FALSE(Dlg->BtnVertikal->isEnabled());
        EXPECT_TRUE(Dlg->BtnHorizontal->isEnabled());
        shotOf(*Dlg, QStringLiteral("linie-senkrecht"));
        clickOn(Dlg->BtnLineYes);
        EXPECT_FALSE(Dlg->GBLinie->isEnabled());
        EXPECT_EQ(Dlg->LBLinien->count(), lines + 1);
        EXPECT_TRUE(Dlg->CBSichtbar->isChecked());
        EXPECT_TRUE(Dlg->BtnUebernehmen->isEnabled());
        // A new line beside the vertical one lies 1 mm to its right; "Verwerfen" of the line takes it away again.
        TFuehrungslinie* vertical = Dlg->AktLinie();
        const float x = vertical->DrehPosX();
        clickOn(Dlg->BtnLinieNeu);
        ASSERT_NE(Dlg->AktLinie(), vertical);
        EXPECT_FLOAT_EQ(Dlg->AktLinie()->DrehPosX(), x + 10);
        EXPECT_EQ(Dlg->AktLinie()->Drehung(), 90.0f);
        clickOn(Dlg->BtnLineNo);
        EXPECT_EQ(Dlg->AktLinie(), vertical);
        EXPECT_EQ(AktFuehrungslinien->Count(), lines + 1);
        // Changed: "Verwerfen" asks, No keeps the dialog.
        answer = mrNo;
        clickOn(Dlg->BtnVerwerfen);
        EXPECT_TRUE(Dlg->isVisible());
        EXPECT_EQ(asked, QStringList{QStringLiteral("Änderungen verwerfen?")});
        shotOf(*Dlg, QStringLiteral("eine-linie"));
        clickOn(Dlg->BtnUebernehmen);
    }));
    EXPECT_EQ(AktFuehrungslinien->Count(), lines + 1);
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
    shot(QStringLiteral("fuehrungslinie"));
}

TEST_F(WalkGuides, TheGridsCaptureDistanceFollowsTheDistanceTypedAndEscapeKeepsTheGrid)
{
    walk = QStringLiteral("guides");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    ASSERT_NE(AktGitter, nullptr);
    const float gridX = AktGitter->GitterX;
    EXPECT_TRUE(run<TDlgGitterlinien>("AcGitterBearbeiten", [&](TDlgGitterlinien* Dlg) {
        EXPECT_EQ(Dlg->windowTitle(), QStringLiteral("Gitterlinien bearbeiten:"));
        typeInto(Dlg->FIGitterX, QStringLiteral("10"));
        EXPECT_EQ(Dlg->FIGitterX->Value(), 10.0);
        EXPECT_EQ(Dlg->FIFangDeltaX->Max(), 5.0);
        EXPECT_EQ(Dlg->FIGVersatzX->Min(), -9.0);
        EXPECT_EQ(Dlg->FIGVersatzX->Max(), 9.0);
        // Capturing on, then a capture distance past the half distance: the range message.
        if (!Dlg->CPEinfangen->isChecked()) {
            QStyleOptionGroupBox option;
            option.initFrom(Dlg->CPEinfangen);
            option.subControls = QStyle::SC_GroupBoxCheckBox;
            option.text = Dlg->CPEinfangen->title();
            option.features = QStyleOptionFrame::None;
            option.state |= QStyle::State_Off;
            const QRect box = Dlg->CPEinfangen->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                        QStyle::SC_GroupBoxCheckBox, Dlg->CPEinfangen);
            clickOn(Dlg->CPEinfangen, box.center());
        }
        EXPECT_TRUE(Dlg->CPEinfangen->isChecked());
        EXPECT_TRUE(Dlg->FIFangDeltaX->isEnabled());
        typeInto(Dlg->FIFangDeltaX, QStringLiteral("7"));
        EXPECT_TRUE(asked.contains(QStringLiteral("Fehlerhafter Wert!"))) << asked.join(QLatin1Char('|')).toStdString();
        // Refused: the focus stays in the input; Escape gives it its value back, a second Escape leaves the dialog.
        EXPECT_TRUE(Dlg->FIFangDeltaX->FloatEdit()->hasFocus());
        shotOf(*Dlg, QStringLiteral("gitter-10mm"));
        keyOn(Dlg, Qt::Key_Escape);
        EXPECT_LE(Dlg->FIFangDeltaX->Value(), 5.0);
        EXPECT_TRUE(Dlg->isVisible());
        keyOn(Dlg, Qt::Key_Escape);
    }));
    EXPECT_EQ(AktGitter->GitterX, gridX);
}

} // namespace
} // namespace walk_guides
} // namespace apptest
