// Every window of the help viewer left alone: the main window and a second one showing their topics, and every
// dialog its menus open. After a second without input none has received a layout request, and the GUI thread has
// spent next to no processor time on it.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "tests/common/idle_measure.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Before main: the engine must know the schemes before the application object exists.
[[maybe_unused]] const bool idleEngineReady = PrepareWebEngine();

// The entries of Menu and its submenus that open a dialog ("…" at the end of their caption).
void dialogEntries(QMenu* Menu, QList<QAction*>& Entries)
{
    for (QAction* action : Menu->actions()) {
        if (action->menu())
            dialogEntries(action->menu(), Entries);
        else if (action->isEnabled() && action->text().trimmed().endsWith(QStringLiteral("...")))
            Entries.append(action);
    }
}

TEST(ViewerIdle, EveryWindowLeftAloneGetsNoLayoutRequestAndAsksForNoRepeatedWork)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.Context = 100;
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->resize(900, 600);
    QList<fwktest::TIdle> measured;
    SettledShot(view);
    measured.append(fwktest::MeasureIdle(view, view->objectName()));

    // A window of the second class, opened by a link of the first.
    harness.Click(view, QStringLiteral("l2"));
    TFrmHelpView* second = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        second = harness.View(harness.Main->Model.Topics.GetTopic(2));
        return second && second != view && second->isVisible();
    }));
    ASSERT_TRUE(harness.Shows(second, 2));
    SettledShot(second);
    measured.append(fwktest::MeasureIdle(second, second->objectName()));
    second->hide();

    // Each dialog of the main window's menus, left alone, then cancelled.
    QSet<QString> seen;
    harness.Runner.Answer = [&](QDialog* Dialog) {
        if (qobject_cast<QFileDialog*>(Dialog))
            return int(QDialog::Rejected);
        const QString name = QString::fromLatin1(Dialog->metaObject()->className());
        if (!seen.contains(name)) {
            seen.insert(name);
            measured.append(fwktest::MeasureIdle(Dialog, name));
        }
        Dialog->hide();
        return harness.Runner.Result;
    };
    QList<QAction*> entries;
    for (QAction* menu : view->menuBar()->actions())
        if (menu->menu())
            dialogEntries(menu->menu(), entries);
    EXPECT_GE(entries.size(), 4);
    for (QAction* entry : entries) {
        SCOPED_TRACE(entry->text().toStdString());
        const qsizetype asked = harness.Runner.Texts.size();
        view->activateWindow();
        entry->trigger();
        // The print preview lays the pages out first.
        EXPECT_TRUE(WaitFor([&] { return harness.Runner.Texts.size() > asked; }, 60000));
    }
    harness.Runner.Answer = nullptr;

    const QStringList busy = fwktest::BusyWindows(measured);
    EXPECT_GE(measured.size(), 6) << "windows measured";
    EXPECT_TRUE(busy.isEmpty()) << qPrintable(busy.join(QStringLiteral(", ")));
}

} // namespace
