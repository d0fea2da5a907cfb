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
#include "widgets/numinput.h"
#include "widgets/updownbase.h"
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

// Separators are skipped and the "&" of a shortcut is removed, from a copy because remove() works
// in place. What comes back is in menu order, which the index checks below rely on.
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
    // Captions are compared without their "&", just as menuCaptions returns them, so an entry of
    // its list can be handed straight back. The menu must be open: the click needs its native
    // window.
    for (QAction* action : Menu->actions())
        if (QString(action->text()).remove(QLatin1Char('&')) == Caption) {
            QTest::mouseClick(Menu->windowHandle(), Qt::LeftButton, {}, Menu->actionGeometry(action).center());
            QApplication::processEvents();
            return;
        }
    // A missing entry is reported without ending the test, so the caller has to check for itself
    // that the choice took effect.
    ADD_FAILURE() << "no entry " << Caption.toStdString();
}

struct WalkImageSource : WalkTest {
    void shotOf(QWidget& Window, const QString& Name)
    {
        // Pending layout and paint events run first, so that the picture shows the window's
        // present state.
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/imagesource/%1.png").arg(Name));
    }
};

// The steps build on each other: the added filter is the change that makes the dialog ask when it
// is left at the end.
TEST_F(WalkImageSource, ANewImagesSourceDialogAddsAFilterByItsMenuZoomsAndAsksBeforeDiscarding)
{
    walk = QStringLiteral("imagesource");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    bool walked = false;
    QStringList asked;
    // Read by reference each time a question comes, so setting it before a click decides how that
    // click's question is answered.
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
        // A dialog of another kind gets -1 before the image dialog has been walked and No
        // afterwards.
        if (!dlg)
            return walked ? int(mrNo) : -1;
        walked = true;
        showOn(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Informationen zum Bild:"));
        // No picture and no step: the source view, "Ausgewählter Filter/Effekt" off, the two fixed panels.
        EXPECT_TRUE(dlg->RBOriginal->isChecked());
        EXPECT_FALSE(dlg->RBEffekt->isEnabled());
        // The count is checked by hand because ASSERT macros return void and cannot stand in a
        // lambda that returns an int. Without the early return the lines below would ask for
        // panels that do not exist.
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
        // Qt shifts a popup that would reach past the screen, so the position is compared only
        // where the whole menu fits at the wanted place.
        if (dlg->screen()->availableGeometry().contains(wanted)) {
            EXPECT_EQ(menu->pos(), wanted.topLeft());
        }
        const QStringList captions = menuCaptions(menu);
        // Separators are not counted, so the 37 filters have the indexes 0 to 36.
        EXPECT_EQ(captions.size(), 37);
        EXPECT_EQ(captions.value(0), QStringLiteral("Abschwächen"));
        // The two entries must be direct neighbours. Were both missing, -1 would be compared with
        // 0 and the check would still fail.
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
        // The new panel goes between the two fixed ones: the source panel stays at 0 and the
        // output panel moves from 1 to 2.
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
        // One title from the button and one from Escape, both answered with No.
        EXPECT_EQ(asked, (QStringList{QStringLiteral("Eingaben verwerfen?"), QStringLiteral("Eingaben verwerfen?")}));
        answer = mrYes;
        clickOn(dlg->BtnVerwerfen);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    // The answer holds references to this test's locals, so it is taken away before they go out of
    // scope.
    runner->Answer = nullptr;
    EXPECT_TRUE(walked);
    // Two questions answered with No and the last one with Yes.
    EXPECT_EQ(asked.size(), 3);
}

// Each filter of the menu added in turn: its panel at the dialog's size with nothing cut, and every input on it typed
// at both ends of its range, each taken without a word.
TEST_F(WalkImageSource, EveryFiltersPanelShowsWholeAndTakesTheEndsOfItsInputs)
{
    walk = QStringLiteral("imagesource");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    bool walked = false;
    // The cut controls and the inputs are gathered over all filters and judged at the end, while
    // the messages are emptied before each typed value.
    QStringList messages, cut, inputs;
    runner->Answer = [&](QDialog* Dialog) {
        auto* message = qobject_cast<TExtDlgWindow*>(Dialog);
        if (!message)
            return -1;
        messages << message->Dialog()->Title() + QLatin1Char('|') + message->Dialog()->Text();
        return int(mrYes);
    };
    drawField(QStringLiteral("AcFelderBild"), 400, 400, 1400, 1000, [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgBildQuelle*>(Dialog);
        if (!dlg)
            return walked ? int(mrNo) : -1;
        walked = true;
        showOn(dlg);
        // The menu is opened once just to read its captions and closed by Escape, so that the
        // first click in the loop opens it afresh.
        clickOn(dlg->BtnAddEffekt);
        const QStringList filters = menuCaptions(dlg->PMAddEffekt);
        keyOn(dlg->PMAddEffekt, Qt::Key_Escape);
        for (const QString& filter : filters) {
            SCOPED_TRACE(filter.toStdString());
            clickOn(dlg->BtnAddEffekt);
            pick(dlg->PMAddEffekt, filter);
            // A filter just added is expected to be the current panel. If it is not, the loop
            // reports it and goes on with the next filter.
            TDragablePanel* panel = dlg->DPGEffekte->CurrentPanel();
            if (!panel || panel->Caption() != filter) {
                ADD_FAILURE() << "no panel for the filter";
                continue;
            }
            // Panels are not removed between filters, so the list grows and the new one may lie
            // outside the visible part, where clicks would miss its inputs.
            dlg->DPGEffekte->ensureWidgetVisible(panel);
            QApplication::processEvents();
            // A "/" in a caption would be read as a folder in the picture's path, so it becomes
            // "-".
            shotOf(*panel,
                   QStringLiteral("filter-%1").arg(QString(filter).replace(QLatin1Char('/'), QLatin1Char('-'))));
            for (const QString& control : cutControls(panel))
                cut << filter + QStringLiteral(": ") + control;
            for (TCustomInput* input : panel->findChildren<TCustomInput*>()) {
                // Inputs that the filter hides or disables cannot be typed into by a user and are
                // passed over.
                if (!input->isVisibleTo(panel) || !input->isEnabled())
                    continue;
                inputs << filter + QLatin1Char('/') + input->objectName();
                // Whole-number inputs get plain digits, the others two decimals with a comma: 0.5
                // is typed as "0,50".
                const bool whole = qobject_cast<TIntInput*>(input) != nullptr;
                // Both ends are read before the first one is typed; the upper end goes first, so
                // the input is left at its lower end.
                for (const double value : {input->UpDown()->MaxF(), input->UpDown()->MinF()}) {
                    messages.clear();
                    clickOn(input->Edit());
                    keyOn(input->Edit(), Qt::Key_A, Qt::ControlModifier);
                    fwktest::typeThroughWindow(
                        input->Edit(),
                        whole ? QString::number(qRound(value))
                              : QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
                    keyOn(input->Edit(), Qt::Key_Return);
                    EXPECT_TRUE(messages.isEmpty())
                        << qPrintable(input->objectName()) << " = " << value << ": " << qPrintable(messages.join(' '));
                }
            }
        }
        messages.clear();
        // The question about the changes is answered with Yes by the runner's answer above, so
        // Escape should close the dialog; if it stays open, No is returned instead of its result.
        fwktest::keyThroughWindow(dlg, Qt::Key_Escape);
        QApplication::processEvents();
        return dlg->isVisible() ? int(mrNo) : dlg->result();
    });
    runner->Answer = nullptr;
    EXPECT_TRUE(walked);
    // Guards against an empty pass: if the loop found hardly any inputs, the checks inside it
    // would have proved nothing.
    EXPECT_GT(inputs.size(), 20) << qPrintable(inputs.join(QLatin1Char(' ')));
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QLatin1Char('\n')));
}

} // namespace
} // namespace walk_imagesource
} // namespace apptest
