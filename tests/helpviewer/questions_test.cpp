// The viewer's questions and its annotation dialog, each in its real window: Escape, the close box and a close
// request of the viewer's main window while it shows keep the favourites and annotations and the viewer.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/model/annotations.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/dlgannotate.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "tests/common/leave_question.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace helpviewer;
using namespace hvtest;

namespace {

using fwktest::TLeave;

// The ways a question is left. With MainWindowClose the close request comes first and must leave
// the question standing, then Escape ends it.
enum class TGesture { Escape, CloseBox, MainWindowClose };

TEST(ViewerQuestions, LeftWithoutAnAnswerTheyKeepFavouritesAnnotationsAndTheViewer)
{
    // Ask opens the question and returns once it is left, Inside (may be null) works in it while
    // it shows, Kept checks the data afterwards.
    struct TCase {
        const char* Name;
        std::function<void(TViewerHarness&, TFrmHelpView*)> Ask;
        std::function<void(QWidget*)> Inside;
        std::function<void(TViewerHarness&)> Kept;
    };
    const std::vector<TCase> cases = {
        {"Favorit löschen",
         [](TViewerHarness&, TFrmHelpView* view) {
             // Adds a favourite first, so there is one to delete: the count of 1 expected
             // afterwards shows that the unanswered question deleted nothing.
             view->findChild<QPushButton*>(QStringLiteral("BtnFavHinzufuegen"))->click();
             view->findChild<QListWidget*>(QStringLiteral("LBFavoriten"))->setCurrentRow(0);
             view->findChild<QPushButton*>(QStringLiteral("BtnFavEntfernen"))->click();
         },
         nullptr, [](TViewerHarness& harness) { EXPECT_EQ(harness.Main->Favoriten().size(), 1); }},
        {"Anmerkung", [](TViewerHarness&, TFrmHelpView* view) { view->ShowAnnotate(); },
         [](QWidget* Dialog) {
             // The click gives the memo the focus, since the keys go to the window and not to a
             // widget. Checking the text proves that there was a note to lose; without it a count
             // of 0 would say little.
             fwktest::clickThroughWindow(static_cast<TDlgAnnotate*>(Dialog)->MmText);
             for (const char key : {'N', 'o', 't', 'i', 'z'})
                 QTest::keyClick(Dialog->windowHandle(), key);
             EXPECT_EQ(static_cast<TDlgAnnotate*>(Dialog)->MmText->toPlainText(), QStringLiteral("Notiz"));
         },
         [](TViewerHarness& harness) { EXPECT_EQ(harness.Main->Model.Annotations.Count(), 0); }},
    };
    for (const TCase& c : cases) {
        // Two cases by three gestures make six runs, each with a fixture and a viewer of its own,
        // so nothing kept in one run is counted in the next.
        for (const TGesture how : {TGesture::Escape, TGesture::CloseBox, TGesture::MainWindowClose}) {
            SCOPED_TRACE(std::string(c.Name)
                         + (how == TGesture::Escape     ? ", Escape"
                            : how == TGesture::CloseBox ? ", close box"
                                                        : ", the main window's close"));
            TViewerFixture fixture;
            TViewerHarness harness(fixture);
            ASSERT_TRUE(harness.Start());
            TFrmHelpView* view = harness.MainView();
            ASSERT_TRUE(harness.Shows(view, 1));
            int shown = 0;
            // Counts the dialog and runs it for real. exec blocks in its own event loop until the
            // leaver closes it.
            harness.Runner.Answer = [&](QDialog* Dialog) {
                ++shown;
                return Dialog->exec();
            };
            // Must exist before Ask, which does not come back while the question is open.
            fwktest::TQuestionLeaver leaver(how == TGesture::CloseBox ? TLeave::CloseBox : TLeave::Escape);
            leaver.Inside = [&](QWidget* Question) {
                if (c.Inside)
                    c.Inside(Question);
                if (how == TGesture::MainWindowClose) {
                    fwktest::requestClose(view);
                    // Gives the close request time to be handled before the question is checked;
                    // it must still show.
                    QTest::qWait(30);
                    EXPECT_TRUE(Question->isVisible());
                }
            };
            c.Ask(harness, view);
            // The handler refers to locals that end before the harness does, so it is taken away
            // here.
            harness.Runner.Answer = nullptr;
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(leaver.Left);
            EXPECT_TRUE(view->isVisible());
            c.Kept(harness);
        }
    }
}

} // namespace
