// Tests of the main window's part in the mail-merge record list: status hints held back while it is open, and the
// layout window repainted for the record clicked there.
#include "tests/app/app_fixtures.h"

#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "printui/mergeview.h"

#include <QCoreApplication>
#include <QStatusTipEvent>

using namespace apptest;

TEST_F(MainWindowTest, RecordListHoldsBackStatusHints)
{
    TFrmMain& main = makeForm();
    QStatusTipEvent first(QStringLiteral("Neue Seite"));
    QCoreApplication::sendEvent(&main, &first);
    EXPECT_EQ(HintText, QStringLiteral("Neue Seite"));

    SetMergeStatusHintsPaused(true);
    QStatusTipEvent held(QStringLiteral("Filter bearbeiten"));
    QCoreApplication::sendEvent(&main, &held);
    EXPECT_EQ(HintText, QStringLiteral("Neue Seite"));
    SetMergeStatusHintsPaused(false);

    QStatusTipEvent after(QStringLiteral("Drucken"));
    QCoreApplication::sendEvent(&main, &after);
    EXPECT_EQ(HintText, QStringLiteral("Drucken"));

    // The window installed the hook that shows the clicked record; a repaint follows it.
    int painted = 0;
    main.LWPreview->OnPaint = [&painted](QObject*) { ++painted; };
    main.show();
    QCoreApplication::processEvents();
    painted = 0;
    MergeShowRecord();
    QCoreApplication::processEvents();
    EXPECT_GT(painted, 0);
}
