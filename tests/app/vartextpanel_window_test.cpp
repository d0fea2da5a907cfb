// The variable-text field in the main window's properties panel: its frame heads the field's groups, a formatting
// click is one step "(Angezeigte Infos geändert)", and a record move in the frame is no step but moves the main
// window's record number.
#include "tests/app/app_fixtures.h"

#include "app/dmzentral.h"
#include "app/fwkfieldprops.h"
#include "document/docstate.h"
#include "document/undo/undoredo.h"
#include "editors/myformtextedit.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/text/feldvartext.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/layoutwindow.h"
#include "properties/frames/fraobjvartext.h"
#include "properties/frames/serienavigation.h"
#include "properties/panel/fraeigenschaften.h"
#include "text/formtext/formtext.h"
#include "widgets/numinput.h"

#include <QKeyEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace apptest {
namespace {

struct VarTextPanelWindowTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        TSeriendruckInfo& info = GetSeriendruckInfo();
        info.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Ort")});
        info.ImportDataBuffer({QStringLiteral("Name\tOrt"), QStringLiteral("Anna\tKöln"), QStringLiteral("Bert\tBonn"),
                               QStringLiteral("Clara\tTrier")});
        // The main window shows a record number only for a named file.
        info.FileName = path(QStringLiteral("adressen.txt"));
        info.SetRecordNo(0);
        info.GetFilteredRecords();
        form->UpdateSDControls();
    }
    void TearDown() override
    {
        GetSeriendruckInfo().Reset();
        MainWindowTest::TearDown();
    }
    TFeldVarText* selectVarText()
    {
        TLayoutBereich* bereich = AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1);
        auto* feld = new TFeldVarText(bereich, form->LWPreview->Preview(), 500, 500);
        feld->SetWidth(600);
        feld->SetHeight(300);
        feld->VarText()->SetText(QStringLiteral("Hallo »Name«"), btjustLeft);
        feld->CalcWinRect();
        feld->SetIstNeu(false);
        form->FelderList()->Add(feld);
        form->FelderList()->AddToLayer(feld);
        form->LWPreviewLayoutMouseMove({}, 600, 600);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, 600, 600);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, 600, 600);
        return feld;
    }
    // Characters typed into the frame's editor, one key each.
    static void typeKeys(TFraObjVarText* Frame, const QStringList& Keys)
    {
        for (const QString& typed : Keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(Frame->TextEdit, &press);
        }
    }
};

TEST_F(VarTextPanelWindowTest, FrameEditsAreStepsRecordMovesAreNot)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TFeldVarText* feld = selectVarText();
    ASSERT_EQ(FWKFieldProps().AktFeld(), feld);
    TFraObjVarText* frame = FWKFieldProps().FraObjVarText();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Feld(), feld);
    EXPECT_EQ(FWKFieldProps().AktGroups()->Items(0)->Caption(), QStringLiteral("Angezeigte Informationen"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->TextEdit->NoSource());

    const int steps = UndoRedo->UndoCount();
    frame->TextEdit->setFocus();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(frame->TextEdit, &selectAll);
    frame->TBKursiv->click();
    ASSERT_EQ(UndoRedo->UndoCount(), steps + 1);
    EXPECT_EQ(UndoRedo->UndoItem(steps)->Text(), QStringLiteral("(Angezeigte Infos geändert)"));

    // The next record: the main window's number follows, nothing to undo.
    frame->SerNav->TBSDNext->click();
    EXPECT_EQ(GetSeriendruckInfo().FilteredNo(), 1);
    EXPECT_EQ(form->IISDRecNo->Value(), 2);
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);

    // A move in the main window shows in the frame.
    form->Action(QStringLiteral("AcSDLast"))->trigger();
    EXPECT_EQ(frame->SerNav->NESDRecNo->value(), 3);
    EXPECT_FALSE(frame->SerNav->TBSDNext->isEnabled());
}

// Delete, Shift+Right, Ctrl+X and Ctrl+C in the panel's text editor edit the text; the main window's commands of the
// same keys (delete, size, cut or copy the field) stay out of it.
TEST_F(VarTextPanelWindowTest, EditingKeysInThePanelsTextEditorLeaveTheFieldAlone)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TFeldVarText* feld = selectVarText();
    TFraObjVarText* frame = FWKFieldProps().FraObjVarText();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(form->Action(QStringLiteral("AcEditDelete"))->isEnabled());
    const int fields = form->FelderList()->Count();
    // The program's keyboard moving and sizing of the selected fields, as the program starts it.
    std::unique_ptr<TDMZentral> keys;
    if (!DMZentral())
        keys = std::make_unique<TDMZentral>();
    // As the user types there: the main window active, the editor holding the focus.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    frame->TextEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == frame->TextEdit; }));
    QTest::keyClick(frame->TextEdit, Qt::Key_Delete);
    QTest::keyClick(frame->TextEdit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(frame->TextEdit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(frame->TextEdit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form->FelderList()->Count(), fields);
    EXPECT_EQ(FWKFieldProps().AktFeld(), feld);
    EXPECT_TRUE(frame->TextEdit->FormText()->AsString().startsWith(QStringLiteral("llo ")))
        << frame->TextEdit->FormText()->AsString().toStdString();
}

// Typing is reported after a pause; selecting something else before it ends still records it, on its own field.
TEST_F(VarTextPanelWindowTest, TypingJustBeforeTheSelectionChangesIsOneStep)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TFeldVarText* feld = selectVarText();
    TFraObjVarText* frame = FWKFieldProps().FraObjVarText();
    ASSERT_NE(frame, nullptr);
    const int steps = UndoRedo->UndoCount();
    frame->TextEdit->setFocus();
    typeKeys(frame, {QStringLiteral("!"), QStringLiteral("?")});
    EXPECT_EQ(UndoRedo->UndoCount(), steps);
    // A click on empty space: the panel lets the field go.
    form->LWPreviewLayoutMouseMove({}, 1800, 2500);
    form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, 1800, 2500);
    form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, 1800, 2500);
    ASSERT_EQ(FWKFieldProps().AktFeld(), nullptr);
    ASSERT_EQ(UndoRedo->UndoCount(), steps + 1);
    EXPECT_EQ(UndoRedo->UndoItem(steps)->Text(), QStringLiteral("(Angezeigte Infos geändert)"));
    EXPECT_TRUE(feld->VarText()->AsString().contains(QStringLiteral("!?")));
    QTest::qWait(600);
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
}

// "Rückgängig" right after typing, before the pause ended: it takes back the typing, and only that.
TEST_F(VarTextPanelWindowTest, UndoRightAfterTypingTakesTheTypingBack)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TFeldVarText* feld = selectVarText();
    TFraObjVarText* frame = FWKFieldProps().FraObjVarText();
    ASSERT_NE(frame, nullptr);
    const int steps = UndoRedo->UndoCount();
    frame->TextEdit->setFocus();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(frame->TextEdit, &selectAll);
    frame->TBKursiv->click();
    ASSERT_EQ(UndoRedo->UndoCount(), steps + 1);
    const QString styled = feld->VarText()->AsString();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(frame->TextEdit, &end);
    typeKeys(frame, {QStringLiteral("!"), QStringLiteral("?")});
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);

    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
    EXPECT_EQ(UndoRedo->RedoCount(), 1);
    // The field as the undo left it in the layout.
    auto* restored = dynamic_cast<TFeldVarText*>(FWKFieldProps().AktFeld());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->VarText()->AsString(), styled);
    EXPECT_EQ(frame->Feld(), restored);
    QTest::qWait(600);
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
}

} // namespace
} // namespace apptest
