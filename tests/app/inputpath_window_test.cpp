// The user's input through the main window as the window system hands it on: keys typed into the properties panel
// stay there, a drag stopped at the page's edge shows where the field stays, the field dialog's frame lines scroll
// to every line, the selection after a layer is deleted, the tool bars are named in their menu.
#include "tests/app/app_fixtures.h"
#include "tests/common/window_input.h"

#include "app/dlglayerloeschen.h"
#include "app/fralayer.h"
#include "app/frmfeldinspektor.h"
#include "app/fwkfieldprops.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "foundation/zentral.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/gitter.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/frames/feldrahmen.h"
#include "outlines/frames/rahmeninfos.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"
#include "properties/dialogs/dlgfeldbasis.h"
#include "properties/dialogs/dlgfeldrahmen.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaften.h"
#include "properties/frames/fralinien.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjrahmen.h"
#include "tests/common/wheel_turns.h"
#include "widgets/inputgrid.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace apptest {
namespace {

struct InputPathWindowTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        ASSERT_NE(AktGitter, nullptr);
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
    }

    // A frame field selected by a click through the window, the panel open on it.
    TFeldRahmen* selectedFrame()
    {
        fwktest::clickThroughWindow(form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften")));
        auto* rahmen = place(new TFeldRahmen(AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1),
                                             form->LWPreview->Preview(), 0, 0),
                             500, 500, 300, 200);
        fwktest::clickThroughWindow(form->LWPreview->Preview(), layoutPixel(650, 600));
        QApplication::processEvents();
        return rahmen;
    }
};

// Entf typed on the colour cell and on the corners cell of the panel's frame-lines grid, their editors open: the
// key stays in the panel, the field and its lines stay; it deleted the whole field.
TEST_F(InputPathWindowTest, DeleteTypedOnAFrameLinesCellInThePanelDeletesNoField)
{
    TFeldRahmen* rahmen = selectedFrame();
    ASSERT_EQ(FWKFieldProps().AktFeld(), rahmen);
    TFraObjRahmen* frame = FWKFieldProps().FraObjRahmen();
    ASSERT_NE(frame, nullptr);
    frame->PCRahmen->SetActivePage(frame->PCRahmen->Page(0));
    QApplication::processEvents();
    auto* grid = frame->findChild<TInputGrid*>(QStringLiteral("IGLinien"));
    ASSERT_TRUE(grid && grid->isVisible());
    const TPopupCloser closer;
    runner->Result = int(mrCancel);
    const int fields = form->FelderList()->Count();
    const int lines = rahmen->LinienInfos()->Count();
    for (const int col : {1, 3}) {
        SCOPED_TRACE(col);
        fwktest::clickThroughWindow(grid->viewport(), grid->CellRect(col, 0).toQRect().center());
        QApplication::processEvents();
        ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid);
        fwktest::keyThroughWindow(form.get(), Qt::Key_Delete);
        QApplication::processEvents();
        EXPECT_EQ(form->FelderList()->Count(), fields);
        EXPECT_EQ(FWKFieldProps().AktFeld(), rahmen);
        EXPECT_EQ(rahmen->LinienInfos()->Count(), lines);
    }
    // On the layout the key still deletes the selected field.
    fwktest::clickThroughWindow(form->LWPreview->Preview(), layoutPixel(650, 600));
    fwktest::keyThroughWindow(form.get(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(form->FelderList()->Count(), fields - 1);
}

// A field dragged through the window past the page's left edge stops at its edge: the panel shows where it stays,
// and a width typed next keeps it there (it moved it to where the mouse was let go).
TEST_F(InputPathWindowTest, ADragStoppedAtThePagesEdgeShowsTheFieldsPlaceInThePanel)
{
    fwktest::clickThroughWindow(form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften")));
    TFeldBasis* feld = addField(200, 500);
    feld->SetWidth(300);
    feld->SetHeight(200);
    feld->CalcWinRect();
    feld->SetIstNeu(false);
    TPreview* preview = form->LWPreview->Preview();
    fwktest::clickThroughWindow(preview, layoutPixel(350, 600));
    ASSERT_EQ(FWKFieldProps().AktFeld(), feld);
    TFraLageGroesse* position = FWKFieldProps().FraLageGroesse();
    ASSERT_NE(position, nullptr);
    fwktest::pressThroughWindow(preview, layoutPixel(350, 600));
    fwktest::moveThroughWindow(preview, layoutPixel(200, 600));
    fwktest::moveThroughWindow(preview, layoutPixel(-400, 600));
    fwktest::releaseThroughWindow(preview, layoutPixel(-400, 600));
    QApplication::processEvents();
    // The field stays on the page.
    EXPECT_GE(feld->GetWinRect().Left, 0);
    const double shown = position->FIPosX->Value();
    // What the panel shows when asked anew, from the field as it is.
    FWKFieldProps().UpdateLageGroesse();
    EXPECT_DOUBLE_EQ(shown, position->FIPosX->Value());
    savePng(*form, QStringLiteral("inputpath/drag_at_page_edge.png"));
}

// The field dialog's frame-lines grid with nine lines: a scroll bar and the wheel reach every row (it showed five
// rows, the first ones out of reach).
TEST_F(InputPathWindowTest, TheFieldDialogsFrameLinesScrollToEveryLine)
{
    TFeldRahmen* rahmen = selectedFrame();
    ASSERT_EQ(FWKFieldProps().AktFeld(), rahmen);
    bool answered = false;
    runner->Answer = [&](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgFeldRahmen*>(Dialog);
        if (!dialog)
            return -1;
        answered = true;
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        TFraLinien* lines = dialog->findChild<TFraLinien*>();
        EXPECT_NE(lines, nullptr);
        if (!lines)
            return int(mrCancel);
        dialog->FraObjRahmen->PCRahmen->SetActivePage(dialog->FraObjRahmen->PCRahmen->Page(0));
        QApplication::processEvents();
        while (lines->IGLinien->RowCount() < 9)
            fwktest::clickThroughWindow(lines->BtnHinzufuegen);
        QApplication::processEvents();
        TInputGrid* grid = lines->IGLinien;
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible()) << "9 lines, " << grid->VisibleRowCount() << " shown";
        grid->SetTopRow(0);
        fwktest::turnWheel(grid, grid->rect().center(), {0, -3 * fwktest::WheelNotch});
        QApplication::processEvents();
        EXPECT_GT(grid->TopRow(), 0) << "the wheel scrolls the lines";
        savePng(*dialog, QStringLiteral("inputpath/field_dialog_nine_lines.png"));
        fwktest::clickThroughWindow(dialog->FraDlgButtons->BtnUebernehmen);
        QApplication::processEvents();
        const int result = dialog->result();
        dialog->hide();
        return result;
    };
    form->DoEigenschaften(0);
    runner->Answer = nullptr;
    ASSERT_TRUE(answered);
    EXPECT_EQ(rahmen->LinienInfos()->Count(), 9);
}

// "Ebene löschen" with its objects while a field of that layer is selected and fields of the layer below show: the
// panel, the status line and the fields' handles agree on what is selected afterwards.
TEST_F(InputPathWindowTest, AfterALayerIsDeletedWithItsObjectsThePanelAndTheStatusShowTheSelection)
{
    fwktest::clickThroughWindow(form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften")));
    const auto addBox = [this](float X, float Y) {
        TFeldBasis* box = addField(X, Y);
        box->SetWidth(300);
        box->SetHeight(200);
        box->CalcWinRect();
        box->SetIstNeu(false);
        return box;
    };
    for (int i = 0; i < 3; ++i)
        addBox(200 + 400 * float(i), 1200);
    // A field of the lower layer selected before the new layer comes.
    fwktest::clickThroughWindow(form->LWPreview->Preview(), layoutPixel(350, 1300));
    ASSERT_NE(FWKFieldProps().AktFeld(), nullptr);
    TFrmFeldInspektor* ov = form->FeldInspektor();
    ASSERT_NE(ov, nullptr);
    ov->BtnLayerNew->Click();
    TLayer* upper = AktLayers->AktLayer();
    TFeldBasis* feld = addBox(500, 500);
    fwktest::clickThroughWindow(form->LWPreview->Preview(), layoutPixel(650, 600));
    ASSERT_EQ(FWKFieldProps().AktFeld(), feld);
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgLayerLoeschen*>(Dialog);
        if (!dialog)
            return -1;
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        fwktest::clickThroughWindow(dialog->RBObjekteLoeschen);
        EXPECT_TRUE(dialog->RBObjekteLoeschen->isChecked());
        dialog->hide();
        return int(mrOk);
    };
    ov->BtnLayerDel->Click();
    runner->Answer = nullptr;
    QApplication::processEvents();
    ASSERT_EQ(AktLayers->IndexOfLayer(upper), -1);
    QStringList selected;
    for (int i = 0; i < form->FelderList()->Count(); ++i)
        if (form->FelderList()->GetFeld(i)->Selected())
            selected << QString::number(i);
    EXPECT_EQ(EditHelper->SelCount(), selected.size()) << "handles on " << qPrintable(selected.join(u','));
    EXPECT_EQ(FWKFieldProps().AktFeld(), AktFeld);
    if (AktFeld == nullptr) {
        EXPECT_TRUE(selected.isEmpty());
    } else {
        // The lower layer brought back the field it held selected: the status line names that field.
        EXPECT_EQ(HintText.toStdString(), AktFeld->StatusText().replace(u'\n', u' ').toStdString());
    }
    savePng(*form, QStringLiteral("inputpath/after_layer_deleted.png"));
}

// The Menu key on the layout opens its menu as a right click does: the field menu with a field chosen, else the
// page menu. It opened nothing, the layout's menus coming only from the mouse.
TEST_F(InputPathWindowTest, TheMenuKeyOpensTheLayoutsMenu)
{
    TPreview* preview = form->LWPreview->Preview();
    auto* fieldMenu = form->findChild<QMenu*>(QStringLiteral("PMFeld"));
    auto* pageMenu = form->findChild<QMenu*>(QStringLiteral("PMBlatt"));
    ASSERT_TRUE(fieldMenu && pageMenu);
    const auto menuByKey = [&](QMenu* Expected, QMenu* Other) {
        fwktest::contextMenuByKey(preview);
        QApplication::processEvents();
        EXPECT_TRUE(Expected->isVisible());
        EXPECT_FALSE(Other->isVisible());
        if (Expected->isVisible())
            fwktest::keyThroughWindow(Expected, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(Expected->isVisible());
    };
    TFeldRahmen* rahmen = selectedFrame();
    ASSERT_EQ(AktFeld, rahmen);
    ASSERT_EQ(QApplication::focusWidget(), preview);
    menuByKey(fieldMenu, pageMenu);
    fwktest::clickThroughWindow(preview, layoutPixel(1500, 1800));
    QApplication::processEvents();
    ASSERT_EQ(AktFeld, nullptr);
    menuByKey(pageMenu, fieldMenu);
    EXPECT_EQ(form->FelderList()->Count(), 1);
}

// The field dialog shown and closed with OK: the panel shows the field's groups from its top again, the first one
// where the user clicks. The groups came back behind the panel's closing stretch, a blank band above them.
TEST_F(InputPathWindowTest, AfterTheFieldDialogThePanelsFirstGroupIsAtItsTop)
{
    TFeldRahmen* rahmen = selectedFrame();
    ASSERT_EQ(FWKFieldProps().AktFeld(), rahmen);
    TFraEigenschaften* panel = FraEigenschaften();
    ASSERT_NE(panel, nullptr);
    QWidget* viewport = panel->SBEigenschaften->viewport();
    QWidget* first = viewport->childAt(20, 5);
    ASSERT_NE(first, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        runner->Answer = [](QDialog* Dialog) {
            Dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog));
            Dialog->hide();
            return int(mrYes);
        };
        form->DoEigenschaften(0);
        runner->Answer = nullptr;
        QApplication::processEvents();
        EXPECT_EQ(viewport->childAt(20, 5), first);
    }
    savePng(*form, QStringLiteral("inputpath/panel_after_field_dialog.png"));
}

// "Objekt bearbeiten" chosen in the overview's menu of a field, then a double click on the field before the menu's
// request came through: the double click opens the field's dialog, and the request that arrives while it is open
// opens no second one inside it (the dialog ran again in its own loop: "QDialog::exec: Recursive call detected").
TEST_F(InputPathWindowTest, TheOverviewsEditRequestOpensNoFieldDialogWhileOneIsOpen)
{
    TFeldRahmen* rahmen = selectedFrame();
    ASSERT_EQ(AktFeld, rahmen);
    TLayer* layer = AktLayers->AktLayer();
    auto* frame = dynamic_cast<TFraLayer*>(layer->Frame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->LBFelder->isVisible());
    ASSERT_GE(frame->LBFelder->count(), 1);
    const QPoint row = frame->LBFelder->visualItemRect(frame->LBFelder->item(0)).center();
    fwktest::contextMenuByMouse(frame->LBFelder->viewport(), row);
    QApplication::processEvents();
    auto* menu = frame->findChild<QMenu*>(QStringLiteral("PMFelder"));
    ASSERT_TRUE(menu && menu->isVisible());
    ASSERT_TRUE(frame->MIBearbeiten->isEnabled());
    // The entry clicked and at once the double click on the field, as a quick hand does: the window system hands
    // both on before the program gets back to its event loop.
    QWindow* menuWindow = fwktest::windowOf(menu);
    const QPointF entry = fwktest::pointInWindow(menu, menu->actionGeometry(frame->MIBearbeiten).center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QTest::lastMouseTimestamp += 10;
        qt_handleMouseEvent(menuWindow, entry, menuWindow->mapToGlobal(entry),
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type,
                            Qt::NoModifier, QTest::lastMouseTimestamp);
    }
    ASSERT_FALSE(menu->isVisible());
    int opened = 0;
    int open = 0;
    int deepest = 0;
    runner->Answer = [&](QDialog* Dialog) {
        if (!qobject_cast<TDlgFeldBasis*>(Dialog))
            return -1;
        ++opened;
        deepest = std::max(deepest, ++open);
        // The dialog's own loop runs what was posted to the window meanwhile.
        QApplication::sendPostedEvents();
        --open;
        return int(mrNo);
    };
    QTest::mouseDClick(fwktest::windowOf(form->LWPreview->Preview()), Qt::LeftButton, {},
                       fwktest::pointInWindow(form->LWPreview->Preview(), layoutPixel(650, 600)));
    QApplication::processEvents();
    runner->Answer = nullptr;
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(deepest, 1) << "a field dialog opened inside the open one";
    EXPECT_EQ(form->FelderList()->Count(), 1);
    EXPECT_EQ(AktFeld, rahmen);
}

// The tool bars' menu, opened by a right click on a bar, names every bar, each by a name of its own.
TEST_F(InputPathWindowTest, TheToolBarsMenuNamesEveryBar)
{
    QStringList titles;
    for (QToolBar* bar : form->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        titles << bar->windowTitle();
    ASSERT_GE(titles.size(), 6);
    QStringList listed;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    listed << action->text();
            menu->close();
        }
    });
    QToolBar* file = form->findChild<QToolBar*>(QStringLiteral("TBDatei"));
    ASSERT_NE(file, nullptr);
    fwktest::contextMenuByMouse(file, QPoint(file->width() - 3, file->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(listed.size(), titles.size()) << qPrintable(listed.join(QStringLiteral(" | ")));
    for (const QString& title : listed) {
        EXPECT_FALSE(title.trimmed().isEmpty());
        EXPECT_EQ(listed.count(title), 1) << qPrintable(title);
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("Datei und Bearbeiten")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Seriendruck: Datensätze")));
}

} // namespace
} // namespace apptest
