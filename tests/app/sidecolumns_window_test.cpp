// The main window's columns beside the layout: the wheel over a list that cannot scroll further, and the tool
// column when a command takes away the button that had the focus.
#include "tests/app/app_fixtures.h"
#include "tests/common/wheel_turns.h"

#include "app/frmfeldinspektor.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/gitter.h"
#include "printui/layoutwindow.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/pagecontrols.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace apptest {
namespace {

struct SideColumnsTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
    }
    void click(int X, int Y)
    {
        form->LWPreviewLayoutMouseMove({}, X, Y);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, X, Y);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, X, Y);
    }
    // Notches of the wheel down and up over the middle of Widget, as the window system sends them.
    void turnOver(QWidget* Widget, int Notches)
    {
        const QPoint at = Widget->mapTo(form.get(), Widget->rect().center());
        for (int i = 0; i < std::abs(Notches); ++i)
            fwktest::turnWheel(form.get(), at, QPoint(0, Notches < 0 ? -fwktest::WheelNotch : fwktest::WheelNotch));
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(SideColumnsTest, AWheelOverAListAtItsEndDoesNotZoomTheLayout)
{
    // The layer list of the object overview, with its one layer: it cannot scroll, and the wheel over it leaves
    // the layout's zoom alone, down and up. So does the wheel over the properties panel at its ends.
    auto* pages = form->findChild<TMyPageControl*>(QStringLiteral("PageControl1"));
    auto* layers = form->findChild<TMyTabSheet*>(QStringLiteral("TSEbenen"));
    ASSERT_TRUE(pages && layers);
    pages->SetActivePage(layers);
    QCoreApplication::processEvents();
    auto* list = form->findChild<QScrollArea*>(QStringLiteral("SBEbenen"));
    ASSERT_TRUE(list && list->isVisible());
    ASSERT_EQ(form->LWPreview->Zoom(), 100);
    turnOver(list->viewport(), -3);
    EXPECT_EQ(form->LWPreview->Zoom(), 100) << "zoomed by the wheel over the layer list";
    turnOver(list->viewport(), 3);
    EXPECT_EQ(form->LWPreview->Zoom(), 100) << "zoomed by the wheel over the layer list";

    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TFeldBasis* feld = addField(500, 500);
    feld->SetIstNeu(false);
    click(550, 550);
    QCoreApplication::processEvents();
    TFraEigenschaften* panel = FraEigenschaften();
    ASSERT_TRUE(panel && panel->isVisible());
    turnOver(panel->SBEigenschaften->viewport(), -30);
    turnOver(panel->SBEigenschaften->viewport(), 30);
    EXPECT_EQ(form->LWPreview->Zoom(), 100) << "zoomed by the wheel over the properties panel";
    // Over the layout the wheel still zooms.
    turnOver(form->LWPreview->Preview(), 1);
    EXPECT_EQ(form->LWPreview->Zoom(), 150);
}

TEST_F(SideColumnsTest, TheToolColumnStaysWhereItIsWhenDeletingTakesItsFocusedButton)
{
    // A window low enough for the tool column to scroll. The keyboard has put the focus on "Unten" of "Position im
    // Bereich", and the user has scrolled the column back to its top, where that button is out of view. "Entf"
    // disables the button and the focus moves on; neither that nor Ctrl+Z scrolls the column.
    form->resize(900, 520);
    QCoreApplication::processEvents();
    auto* column = form->findChild<QScrollArea*>(QStringLiteral("SBLinksOben"));
    ASSERT_NE(column, nullptr);
    QScrollBar* bar = column->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100) << "the column scrolls in a low window";
    TFeldBasis* feld = addField(500, 500);
    feld->SetIstNeu(false);
    click(550, 550);
    ASSERT_EQ(AktFeld, feld);
    QToolButton* unten = nullptr;
    for (QToolButton* button : column->findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->objectName() == QStringLiteral("AcPosBereichBottom"))
            unten = button;
    ASSERT_TRUE(unten && unten->isEnabled());
    unten->setFocus(Qt::TabFocusReason);
    bar->setValue(0);
    QCoreApplication::processEvents();
    ASSERT_GT(unten->mapTo(column->viewport(), QPoint(0, 0)).y(), column->viewport()->height())
        << "the button out of view";
    // "Entf" and then Ctrl+Z, pressed where the focus is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    ASSERT_FALSE(unten->isEnabled());
    ASSERT_EQ(AktFeld, nullptr);
    EXPECT_EQ(bar->value(), 0) << "scrolled by deleting";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(unten->isEnabled()) << "the field is back and selected";
    EXPECT_EQ(bar->value(), 0) << "scrolled by the undo";
}

} // namespace apptest
