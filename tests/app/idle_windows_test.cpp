// Every window of the program left alone: the main window, the dialog of every field kind as drawing the field
// opens it and the editors its buttons open, and every dialog and tool window the menus and tool buttons open. After a second without input none has
// received a layout request, and the GUI thread has spent next to no processor time on it.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "fields/felder/fwkfelder.h"
#include "tests/common/idle_measure.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <set>

namespace apptest {
namespace {

struct IdleWindows : WalkTest {
    QList<fwktest::TIdle> measured;
    std::set<QString> seen;

    // Window shown and left alone: what it settles first (its showing lays it out) does not count, the second after
    // it does.
    void idle(QWidget* Window, const QString& Name)
    {
        if (seen.insert(Name).second)
            measured.append(fwktest::MeasureIdle(Window, Name));
    }

    // A dialog as the runner gets it: shown, left alone, cancelled. Messages and Qt's file chooser are the
    // defaults' to answer.
    int idleDialog(QDialog* Dialog)
    {
        if (qobject_cast<QFileDialog*>(Dialog))
            return int(QDialog::Rejected);
        if (qobject_cast<TExtDlgWindow*>(Dialog))
            return -1;
        idle(Dialog, QString::fromLatin1(Dialog->metaObject()->className()));
        Dialog->hide();
        QApplication::setActiveWindow(form.get());
        return int(mrCancel);
    }

    // Every editor a field dialog's buttons open ("…" at the end of their caption or hint), on every page of it.
    void openEditors(QDialog* Dialog)
    {
        Dialog->show();
        for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>()) {
            const auto opens = [](const QString& Text) {
                return Text.trimmed().endsWith(QStringLiteral("...")) || Text.trimmed().endsWith(QChar(0x2026));
            };
            if (!button->isEnabled() || !(opens(button->text()) || opens(button->toolTip())))
                continue;
            const QString text = button->text().isEmpty() ? button->toolTip() : button->text();
            SCOPED_TRACE(text.toStdString());
            button->click();
            idleToolWindows();
            Dialog->show();
        }
        Dialog->hide();
    }

    // Top-level windows the last step showed besides the main window: tool windows the program keeps.
    void idleToolWindows()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != form.get() && window->isVisible() && !qobject_cast<QMenu*>(window)
                && !qobject_cast<QDialog*>(window)) {
                idle(window, QString::fromLatin1(window->metaObject()->className()));
                window->hide();
            }
        QApplication::setActiveWindow(form.get());
    }
};

TEST_F(IdleWindows, EveryWindowLeftAloneGetsNoLayoutRequestAndAsksForNoRepeatedWork)
{
    walk = QStringLiteral("idle");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    form->SelectPageTab(stSeite1);
    idle(form.get(), QStringLiteral("TFrmMain"));

    // Each field kind's dialog as drawing the field opens it.
    int y = 100;
    for (const char* tool : {"AcFelderFlaeche", "AcFelderText", "AcFelderVarText", "AcFelderMengenText",
                             "AcFelderRahmen", "AcFelderForm", "AcFelderShape", "AcFelderLinie", "AcFelderPfeil",
                             "AcFelderPassepartout", "AcFelderBild", "AcFelderGrafik", "AcFelderGrafikText"}) {
        SCOPED_TRACE(tool);
        // The field is kept with the dialog's OK; the editors its buttons open are left alone and cancelled.
        bool inEditor = false;
        drawField(QString::fromLatin1(tool), 200, y, 800, y + 100, [&](QDialog* Dialog) {
            if (qobject_cast<QFileDialog*>(Dialog))
                return int(QDialog::Rejected);
            if (inEditor)
                return idleDialog(Dialog);
            idleDialog(Dialog);
            inEditor = true;
            openEditors(Dialog);
            inEditor = false;
            return -1;
        });
        idleToolWindows();
        y += 150;
    }
    ASSERT_GT(form->FelderList()->Count(), 5);

    // Every entry of the menus and tool bars once, the program's end left out.
    saveAs(QStringLiteral("Ruhe"));
    takeTitles();
    runner->Answer = [this](QDialog* Dialog) { return idleDialog(Dialog); };
    runner->Result = mrCancel;
    const QList<QPointer<QAction>> entries = menuEntries();
    for (const QPointer<QAction>& action : entries) {
        if (!action)
            continue;
        form->CheckItems();
        if (!action->isEnabled())
            continue;
        if (AktFeld == nullptr && form->FelderList()->Count() > 0)
            form->ChangeFeld(form->FelderList()->GetFeld(0), true, false, false);
        SCOPED_TRACE(action->objectName().toStdString());
        const bool checked = action->isChecked();
        action->trigger();
        if (action && action->isCheckable() && action->isChecked() != checked && action->isEnabled())
            action->trigger();
        idleToolWindows();
        QApplication::processEvents();
    }
    runner->Answer = nullptr;

    const QStringList busy = fwktest::BusyWindows(measured);
    EXPECT_GT(measured.size(), 25) << "windows measured";
    EXPECT_TRUE(busy.isEmpty()) << qPrintable(busy.join(QStringLiteral(", ")));
}

} // namespace
} // namespace apptest
