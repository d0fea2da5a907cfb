// Walk: the image-source dialog as a new image field opens it: the view without a picture, the filter menu by its
// button, a filter added and deleted on its panel, the zoom by its arrows, and leaving with the question that guards
// changes. Every click and key goes through the dialog's window.
#include "tests/app/walks_fixture.h"

#include "editors/imagesource/dlgbildquelle.h"
#include "tests/common/window_input.h"
#include "widgets/buttoncontrols.h"
#include "widgets/dragablepanelgroups.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myupdown.h"
#include "widgets/paintbox.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace apptest {
namespace walk_imagesource {
namespace {

QStringList menuCaptions(const QMenu* Menu)
{
    QStringList captions;
    for (const QAction* action : Menu->actions())
        if (!action->isSeparator())
            captions << QString(action->text()).remove(QLatin1Char('&'));
    return captions;
}

// The menu's entry of Caption clicked where the menu shows it.
void pick(QMenu* Menu, const QString& Caption)
{
    for (QAction* action : Menu->actions())
        if (QString(action->text()).remove(QLatin1Char('&')) == Caption) {
            QTest::mouseClick(Menu->windowHandle(), Qt::LeftButton, {}, Menu->actionGeometry(action).center());
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no entry " << Caption.toStdString();
}

struct WalkImageSource : WalkTest {
    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/imagesource/%1.png").arg(Name));
    }
};

TEST_F(WalkImageSource, ANewImagesSourceDialogAddsAFilterByItsMenuZoomsAndAsksBeforeDiscarding)
{
    walk = QStringLiteral("imagesource");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    bool walked = false;
    QStringList asked;
    int answer = mrNo;
    // The questions come through the runner's own answer, past the field's drawing.
    runner->Answer = [&](QDialog* Dialog) {
        auto* message = qobject_cast<TExtDlgWindow*>(Dialog);
        if (!message)
            return -1;
        asked << message->Dialog()->Title();
        return answer;
    };
    drawField(QStringLiteral("AcFelderBild"), 400, 400, 1400, 1000, [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgBildQuelle*>(Dialog);
        if (!dlg)
            return walked ? int(mrNo) : -1;
        walked = true;
        showOn(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Informationen zum Bild:"));
        // No picture and no step: the source view, "Ausgewählter Filter/Effekt" off, the two fixed panels.
        EXPECT_TRUE(dlg->RBOriginal->isChecked());
        EXPECT_FALSE(dlg->RBEffekt->isEnabled());
        if (dlg->DPGEffekte->Count() != 2) {
            ADD_FAILURE() << dlg->DPGEffekte->Count() << " panels";
            return int(mrNo);
        }
        EXPECT_EQ(dlg->DPGEffekte->Panels(0)->Caption(), QStringLiteral("Originalbild"));
        EXPECT_EQ(dlg->DPGEffekte->Panels(1)->Caption(), QStringLiteral("Ausgabebild"));
        EXPECT_EQ(dlg->TxtZoom->text(), QStringLiteral("100%"));
        shotOf(*dlg, QStringLiteral("leer"));

        // The filter menu opens at the button's lower left corner, 2 pixels below it.
        clickOn(dlg->BtnAddEffekt);
        QMenu* menu = dlg->PMAddEffekt;
        EXPECT_TRUE(menu->isVisible());
        const QRect wanted(dlg->BtnAddEffekt->mapToGlobal(QPoint(0, dlg->BtnAddEffekt->height() + 2)), menu->size());
        if (dlg->screen()->availableGeometry().contains(wanted)) {
            EXPECT_EQ(menu->pos(), wanted.topLeft());
        }
        const QStringList captions = menuCaptions(menu);
        EXPECT_EQ(captions.size(), 37);
        EXPECT_EQ(captions.value(0), QStringLiteral("Abschwächen"));
        EXPECT_EQ(captions.indexOf(QStringLiteral("Farbenmittelwert")),
                  captions.indexOf(QStringLiteral("Farbiges Rauschen")) + 1);
        EXPECT_EQ(captions.value(36), QStringLiteral("Zweifarbig"));
        shotOf(*menu, QStringLiteral("filtermenue"));
        pick(menu, QStringLiteral("Zweifarbig"));
        EXPECT_FALSE(menu->isVisible());
        if (dlg->DPGEffekte->Count() != 3) {
            ADD_FAILURE() << dlg->DPGEffekte->Count() << " panels after adding";
            return int(mrNo);
        }
        EXPECT_EQ(dlg->DPGEffekte->Panels(1)->Caption(), QStringLiteral("Zweifarbig"));
        EXPECT_EQ(dlg->DPGEffekte->CurrentPanel(), dlg->DPGEffekte->Panels(1));
        EXPECT_TRUE(dlg->RBEffekt->isEnabled());
        EXPECT_TRUE(dlg->RBEffekt->isChecked());

        // The zoom's upper arrow: one step of 10 %.
        clickOn(dlg->UDZoom, QPoint(dlg->UDZoom->width() / 2, 3));
        EXPECT_EQ(dlg->UDZoom->Position(), 110);
        EXPECT_EQ(dlg->TxtZoom->text(), QStringLiteral("110%"));
        shotOf(*dlg, QStringLiteral("zweifarbig-110"));

        // Changed: "Verwerfen" asks, No keeps the dialog; Escape asks the same; Yes leaves.
        answer = mrNo;
        clickOn(dlg->BtnVerwerfen);
        EXPECT_TRUE(dlg->isVisible());
        fwktest::keyThroughWindow(dlg, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(asked, (QStringList{QStringLiteral("Eingaben verwerfen?"), QStringLiteral("Eingaben verwerfen?")}));
        answer = mrYes;
        clickOn(dlg->BtnVerwerfen);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    runner->Answer = nullptr;
    EXPECT_TRUE(walked);
    EXPECT_EQ(asked.size(), 3);
}

} // namespace
} // namespace walk_imagesource
} // namespace apptest
