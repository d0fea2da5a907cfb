// Every window of the program left alone: the main window, the dialog of every field kind as drawing the field
// opens it, and every dialog and tool window the menus and tool buttons open. After a second without input none has
// received a layout request, and the GUI thread has spent next to no processor time on it.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "fields/felder/fwkfelder.h"
#include "tests/common/work_clock.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <set>

namespace apptest {
namespace {

// Milliseconds of processor time of the calling thread, the GUI thread here: the program's workers do not count.
double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Counts the layout requests and all events the application delivers while it lives.
class TEventCount : public QObject {
public:
    TEventCount() { qApp->installEventFilter(this); }
    ~TEventCount() override { qApp->removeEventFilter(this); }
    int LayoutRequests = 0;
    int Events = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        ++Events;
        if (Event->type() == QEvent::LayoutRequest)
            ++LayoutRequests;
        return false;
    }
};

struct IdleWindows : WalkTest {
    struct TIdle {
        QString Window;
        int LayoutRequests = 0;
        int Events = 0;
        double Yardsticks = 0;
    };
    QList<TIdle> measured;
    std::set<QString> seen;
    fwktest::TWorkClock clock;

    // Window shown and left alone: what it settles first (its showing lays it out) does not count, the second after
    // it does.
    void idle(QWidget* Window, const QString& Name)
    {
        if (!seen.insert(Name).second)
            return;
        Window->show();
        QApplication::setActiveWindow(Window);
        QTest::qWait(200);
        TEventCount count;
        const double start = threadMilliseconds();
        QTest::qWait(1000);
        const double ms = threadMilliseconds() - start;
        measured.append({Name, count.LayoutRequests, count.Events, clock.InYardsticks(ms)});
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

TEST_F(IdleWindows, EveryWindowLeftAloneGetsNoLayoutRequestAndCostsNoProcessorTime)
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
        // The field is kept with the dialog's OK.
        drawField(QString::fromLatin1(tool), 200, y, 800, y + 100, [this](QDialog* Dialog) {
            if (qobject_cast<QFileDialog*>(Dialog))
                return int(QDialog::Rejected);
            idleDialog(Dialog);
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

    QStringList busy;
    for (const TIdle& m : measured) {
        std::printf("%-40s %5d layout requests %6d events %6.2f yardsticks\n", qPrintable(m.Window), m.LayoutRequests,
                    m.Events, m.Yardsticks);
        // A caret that blinks costs a little; a window that lays itself out again and again costs its processor.
        if (m.LayoutRequests > 0 || m.Yardsticks > 0.5)
            busy << m.Window;
    }
    std::fflush(stdout);
    EXPECT_GT(measured.size(), 25) << "windows measured";
    EXPECT_TRUE(busy.isEmpty()) << qPrintable(busy.join(QStringLiteral(", ")));
}

} // namespace
} // namespace apptest
