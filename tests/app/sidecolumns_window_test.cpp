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
    // A window low enough for the tool column to scroll, scrolled to its middle; the keyboard has put the focus on
    // "Unten" of "Position im Bereich". "Löschen" disables that button and the focus moves on; neither that nor
    // the undo scrolls the column.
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
    bar->setValue(bar->maximum() / 2);
    const int at = bar->value();
    unten->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->value(), at);
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(unten->isEnabled());
    EXPECT_EQ(bar->value(), at) << "scrolled by deleting";
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), at) << "scrolled by the undo";
}

} // namespace apptest
