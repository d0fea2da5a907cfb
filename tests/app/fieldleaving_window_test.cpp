// A field leaving the layout while the properties panel shows it: deleted by the key with the focus on the layout
// or on a panel control, cut, pasted and undone, deleted and redone, grouped and ungrouped, or gone with a new
// layout. The panel, the status line and an open field dialog let go of it, and no click on what the panel showed
// reaches it.
#include "tests/app/app_fixtures.h"

#include "app/fwkfieldprops.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/grid/gitter.h"
#include "document/undo/undoitems.h"
#include "document/undo/undoredo.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/layoutfile/layoutfile.h"
#include "fields/lines/feldlinie.h"
#include "fields/picture/feldbild.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/modalresults.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace apptest {
namespace {

const QString NoSelection = QStringLiteral("Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen.");

struct TKind {
    const char* Name;
    std::function<TFeldBasis*(TLayoutBereich*, TPreviewBasis*)> Make;
};

const TKind Kinds[] = {
    {"Fläche", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldFlaeche(B, P, 0, 0); }},
    {"Bild", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldBild(B, P, 0, 0); }},
    {"Form", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldForm(B, P, 0, 0); }},
    {"Linie", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldLinie(B, P, 0, 0); }},
    {"Grafik", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldGrafik(B, P, 0, 0); }},
    {"Rahmen", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldRahmen(B, P, 0, 0); }},
    {"Mengentext", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldMengenText(B, P, 0, 0); }},
    {"Shape", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldShape(B, P, 0, 0); }},
    {"Grafiktext", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldGrafikText(B, P, 0, 0); }},
    {"Passepartout", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldPassepartout(B, P, 0, 0); }},
    {"Text", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldText(B, P, 0, 0); }},
    {"Variabler Text", [](TLayoutBereich* B, TPreviewBasis* P) { return new TFeldVarText(B, P, 0, 0); }},
};

struct FieldLeavingTest : MainWindowTest {
    // The controller lives as long as the program: the groups the clicks open and close go back as they were.
    QByteArray groupStates;
    void SetUp() override
    {
        QBuffer states(&groupStates);
        states.open(QIODevice::WriteOnly);
        TWriter writer(&states, 4096);
        FWKFieldProps().Write(writer);
        writer.FlushBuffer();
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
        form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
        ASSERT_TRUE(FraEigenschaften()->Expanded());
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        const TFileVersionGuard current(LayoutProgVersion, LayoutFileVersion);
        QBuffer states(&groupStates);
        states.open(QIODevice::ReadOnly);
        TReader reader(&states, 4096);
        FWKFieldProps().Read(reader);
    }
    TLayoutBereich* bereich() const { return AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1); }
    void click(int X, int Y)
    {
        form->LWPreviewLayoutMouseMove({}, X, Y);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, X, Y);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, X, Y);
    }
    // A field of the kind, 30 × 20 mm at 50/50 mm, selected with a click: the panel shows it.
    TFeldBasis* showField(const TKind& Kind)
    {
        TFeldBasis* feld = place(Kind.Make(bereich(), form->LWPreview->Preview()), 500, 500, 300, 200);
        click(600, 600);
        return feld;
    }
    // Every control the panel shows, leaves first.
    QList<QPointer<QWidget>> panelControls() const
    {
        QList<QPointer<QWidget>> controls;
        for (QWidget* widget : FraEigenschaften()->findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled()
                && (widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(widget)))
                controls.append(widget);
        return controls;
    }
    // A control that takes no text, for the focus.
    static QWidget* buttonOf(const QList<QPointer<QWidget>>& Controls)
    {
        for (const QPointer<QWidget>& control : Controls)
            if (control && qobject_cast<QAbstractButton*>(control.data()) && control->focusPolicy() != Qt::NoFocus)
                return control;
        return nullptr;
    }
    // The panel and the status line hold nothing of the field any more.
    void expectLetGo(const QString& What)
    {
        SCOPED_TRACE(What.toStdString());
        EXPECT_EQ(FWKFieldProps().AktFeld(), nullptr);
        EXPECT_EQ(FraEigenschaften()->Title(), QStringLiteral("(Kein Objekt ausgewählt)"));
        EXPECT_EQ(HintText.toStdString(), NoSelection.toStdString());
        EXPECT_EQ(EditHelper->SelCount(), 0);
        EXPECT_EQ(AktFeld, nullptr);
    }
    // Clicks each control that the panel showed, still there or not, then turns the wheel on it and types on it.
    void clickEach(const QList<QPointer<QWidget>>& Controls)
    {
        const TPopupCloser closer;
        for (const QPointer<QWidget>& control : Controls) {
            if (!control)
                continue;
            QTest::mouseClick(control, Qt::LeftButton);
            if (control)
                QTest::mouseClick(control, Qt::LeftButton);
            QApplication::processEvents();
        }
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // The panel's own button folds it: open again for the next field. A tool window a click opened has the
        // keyboard: the main window takes it back.
        if (!FraEigenschaften()->Expanded())
            FraEigenschaften()->Expand();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

// Entf with the focus on the layout window, and the menu's "Löschen" with the focus on a control of the panel, for
// every field kind: the field goes, the panel shows no field, the status line no selection, and a click on each
// control the panel showed reaches nothing of the field (under the address sanitizer a freed field would end the
// test).
TEST_F(FieldLeavingTest, DeleteLetsThePanelGoForEveryFieldKind)
{
    for (const bool onPanel : {false, true}) {
        for (const TKind& kind : Kinds) {
            SCOPED_TRACE(std::string(kind.Name) + (onPanel ? ", focus on the panel" : ", focus on the layout"));
            TFeldBasis* feld = showField(kind);
            ASSERT_EQ(FWKFieldProps().AktFeld(), feld);
            ASSERT_NE(HintText.toStdString(), NoSelection.toStdString());
            const int id = feld->ID();
            const QList<QPointer<QWidget>> controls = panelControls();
            ASSERT_FALSE(controls.isEmpty());
            QWidget* focus = onPanel ? buttonOf(controls) : static_cast<QWidget*>(form->LWPreview);
            ASSERT_NE(focus, nullptr);
            focus->setFocus();
            QApplication::processEvents();
            // A key typed into the panel stays there: with the focus on it the field goes by the menu's command.
            if (onPanel)
                form->Action(QStringLiteral("AcEditDelete"))->trigger();
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_Delete);
            QApplication::processEvents();
            ASSERT_EQ(form->FelderList()->Find(id), nullptr) << "the field was not deleted";
            expectLetGo(QStringLiteral("after Delete"));
            clickEach(controls);
            expectLetGo(QStringLiteral("after the clicks"));
            EXPECT_EQ(form->FelderList()->Count(), 0);
        }
    }
}

// The other ways out of the layout, each with the panel showing the field that goes: a rubber band's selection
// deleted, a cut, the undo of a paste, the redo of a delete, ungrouping, and a new layout.
TEST_F(FieldLeavingTest, EveryWayOutLetsThePanelGo)
{
    const TKind& area = Kinds[0];
    const auto run = [&](const char* Name, const std::function<void()>& Leave) {
        SCOPED_TRACE(Name);
        const QList<QPointer<QWidget>> controls = panelControls();
        ASSERT_FALSE(controls.isEmpty());
        Leave();
        QApplication::processEvents();
        expectLetGo(QStringLiteral("after it left"));
        clickEach(controls);
        expectLetGo(QStringLiteral("after the clicks"));
    };
    // Two fields in a rubber band: the status line named both, then none.
    {
        showField(area);
        place(area.Make(bereich(), form->LWPreview->Preview()), 1000, 500, 300, 200);
        form->LWPreviewLayoutMouseMove({}, 100, 100);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, 100, 100);
        form->LWPreviewLayoutMouseMove(ssLeft, 800, 800);
        form->LWPreviewLayoutMouseMove(ssLeft, 1500, 900);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, 1500, 900);
        ASSERT_EQ(EditHelper->SelCount(), 2);
        ASSERT_TRUE(HintText.contains(QStringLiteral("ausgewählt")));
        ASSERT_NE(HintText.toStdString(), NoSelection.toStdString());
        form->LWPreview->setFocus();
        QTest::keyClick(form->LWPreview, Qt::Key_Delete);
        EXPECT_EQ(form->FelderList()->Count(), 0);
        EXPECT_EQ(HintText.toStdString(), NoSelection.toStdString());
    }
    showField(area);
    run("cut", [&] { form->Action(QStringLiteral("AcEditCut"))->trigger(); });
    form->Action(QStringLiteral("AcEditPaste"))->trigger();
    ASSERT_NE(FWKFieldProps().AktFeld(), nullptr);
    run("undo of the paste", [&] { form->Action(QStringLiteral("AcEditUndo"))->trigger(); });
    TFeldBasis* feld = showField(area);
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    feld = form->FelderList()->GetFeld(0);
    click(600, 600);
    ASSERT_EQ(FWKFieldProps().AktFeld(), feld);
    run("redo of the delete", [&] { form->Action(QStringLiteral("AcEditRedo"))->trigger(); });
    // A group of two: the panel shows the group, which ungrouping frees.
    showField(area);
    place(area.Make(bereich(), form->LWPreview->Preview()), 1000, 500, 300, 200);
    EditHelper->AddSelBuffer(form->FelderList()->GetFeld(1), false);
    form->CheckItems();
    form->Action(QStringLiteral("AcGruppeGruppiert"))->trigger();
    ASSERT_EQ(form->FelderList()->Count(), 3);
    click(600, 600);
    ASSERT_EQ(FWKFieldProps().AktFeld()->FeldType(), ftGruppe);
    run("ungrouping", [&] {
        form->CheckItems();
        form->Action(QStringLiteral("AcGruppeGruppiert"))->trigger();
        // The members come back selected; the panel shows none of them but may show the first.
        ASSERT_EQ(form->FelderList()->Count(), 2);
        EditHelper->ClearSelBuffer();
    });
    click(600, 600);
    ASSERT_NE(FWKFieldProps().AktFeld(), nullptr);
    run("a new layout", [&] { form->AcDateiNeuExecute(); });
    EXPECT_EQ(form->FelderList()->Count(), 0);
}

// A field that leaves while its dialog is open: accepting the dialog records nothing and touches nothing.
TEST_F(FieldLeavingTest, AFieldDialogLetsGoOfAFieldThatLeaves)
{
    TFeldBasis* feld = showField(Kinds[0]);
    const int id = feld->ID();
    const int steps = UndoRedo->UndoCount();
    bool asked = false;
    runner->Answer = [&](QDialog*) {
        asked = true;
        form->Action(QStringLiteral("AcEditDelete"))->trigger();
        return int(mrYes);
    };
    form->Action(QStringLiteral("AcFelderEigenschaft"))->trigger();
    runner->Answer = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_EQ(form->FelderList()->Find(id), nullptr);
    ASSERT_EQ(UndoRedo->UndoCount(), steps + 1);
    EXPECT_EQ(UndoRedo->UndoItem(steps)->Text(), QStringLiteral("löschen"));
    expectLetGo(QStringLiteral("after the dialog"));
}

} // namespace
} // namespace apptest
