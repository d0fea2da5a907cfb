// Tests of the viewer window's browse-sequence bar: name, start, back and next with their hints, in the window.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"

#include "tests/common/test_support.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Nothing reads this constant. Its initialiser is there to run PrepareWebEngine during static
// initialisation, because Qt wants custom schemes and shared OpenGL contexts set up before the
// application object exists.
[[maybe_unused]] const bool browseEngineReady = PrepareWebEngine();

QString browseCaption(int nr)
{
    return QStringLiteral("Thema %1").arg(nr);
}

// Six topics of the main window; "Erste Schritte" runs 1, 2, 3 and "Vertiefung" 4, 2, 5 (topic 2 in both, topic 6
// in none). The titles order the menu the other way round than the names.
struct TBrowseFixture : TViewerFixture {
    // The base constructor has already filled a complete help file. This one replaces its topics
    // and pages and adds the sequences, while the window classes stay as they were. A harness
    // builds the file in its constructor, so changes to the fixture must come before that.
    explicit TBrowseFixture(bool hideUnused)
    {
        Options.BrowseSequences = true;
        // The stream has no field names, so the order of the writes is the format. The count of 6
        // must match the loop below it.
        Topics = written([](TWriter& w) {
            w.WriteInteger(6);
            for (int nr = 1; nr <= 6; ++nr)
                writeTopic(w, nr, QStringLiteral("t%1").arg(nr), nr * 100, browseCaption(nr), 0, {}, -1, -1);
            // Default topic 1, which the tests wait for after the start. The false after it ends
            // the list of link targets before it has begun.
            w.WriteInteger(1);
            w.WriteBoolean(false);
        });
        // The hide flag and the number of sequences come first, then for each sequence its name,
        // its title, its length and its topic numbers. By title "A-Vertiefung" sorts before
        // "Z-Einstieg", by name "Erste Schritte" before "Vertiefung", so the menu's order tells
        // which of the two was used.
        Sequenzes = written([hideUnused](TWriter& w) {
            w.WriteBoolean(hideUnused);
            w.WriteInteger(2);
            w.WriteString(QStringLiteral("Erste Schritte"));
            w.WriteString(QStringLiteral("Z-Einstieg"));
            w.WriteInteger(3);
            for (int t : {1, 2, 3})
                w.WriteInteger(t);
            w.WriteString(QStringLiteral("Vertiefung"));
            w.WriteString(QStringLiteral("A-Vertiefung"));
            w.WriteInteger(3);
            for (int t : {4, 2, 5})
                w.WriteInteger(t);
        });
        // The base pages carry the numbers 1 to 4 too, so they have to go before these are added.
        Pages.clear();
        for (int nr = 1; nr <= 6; ++nr)
            Pages.append({nr, QStringLiteral("<html><body><h1>%1</h1></body></html>").arg(browseCaption(nr))});
    }
};

struct TButtonSeen {
    bool Enabled;
    bool Visible;
    QString Hint;
};

// isVisibleTo asks whether the button would show if its window did, so the result does not depend
// on the window being on the screen.
TButtonSeen seen(TImgSpeedBtn* button)
{
    return {button->isEnabled(), button->isVisibleTo(button->window()), button->toolTip()};
}

// EXPECT rather than ASSERT, so one run reports each of the three properties that differ, with the
// button's caption to tell them apart.
void expectButton(const TButtonSeen& actual, bool enabled, bool visible, const QString& hint, const char* which)
{
    EXPECT_EQ(actual.Enabled, enabled) << which;
    EXPECT_EQ(actual.Visible, visible) << which;
    EXPECT_EQ(actual.Hint, hint) << which;
}

} // namespace

TEST(ViewerBrowseBar, NameButtonsHintsAndVisibilityAlongTheSequences)
{
    // Topic shown; the sequence its bar names; the neighbours in it (0: none).
    const struct {
        int topic;
        const char* sequence;
        // For topic 5 in 4, 2, 5 this gives first 4, prev 2, next 0. On a sequence's first topic
        // "first" is 0 as well, since the start button then has nowhere to go.
        int first, prev, next;
    } cases[] = {
        {1, "Erste Schritte", 0, 0, 2}, // first
        {3, "Erste Schritte", 1, 2, 0}, // last
        {4, "Vertiefung", 0, 0, 2},     // first of the other
        {5, "Vertiefung", 4, 2, 0},     // last of the other
        {6, nullptr, 0, 0, 0},          // in no sequence: no bar
    };
    // A button without a target is disabled in both rounds; the flag decides whether it also
    // disappears.
    for (const bool hideUnused : {false, true}) {
        SCOPED_TRACE(hideUnused ? "hide unused" : "disable unused");
        TBrowseFixture fixture(hideUnused);
        TViewerHarness harness(fixture);
        ASSERT_TRUE(harness.Start());
        TFrmHelpView* view = harness.MainView();
        ASSERT_TRUE(harness.Shows(view, 1));
        auto* bar = view->findChild<QWidget*>(QStringLiteral("PnThemes"));
        auto* name = view->findChild<QLabel*>(QStringLiteral("TxtBrowseName"));
        auto* start = view->findChild<TImgSpeedBtn*>(QStringLiteral("BtnBrowseStart"));
        auto* prev = view->findChild<TImgSpeedBtn*>(QStringLiteral("BtnBrowsePrev"));
        auto* next = view->findChild<TImgSpeedBtn*>(QStringLiteral("BtnBrowseNext"));
        ASSERT_TRUE(bar && name && start && prev && next);
        EXPECT_EQ(start->Caption(), QStringLiteral("Anfang"));
        EXPECT_EQ(prev->Caption(), QStringLiteral("Zurück"));
        EXPECT_EQ(next->Caption(), QStringLiteral("Weiter"));

        // An ASSERT in here leaves this lambda, not the test, so later checks still run after a
        // failed one.
        auto check = [&](int topic, const QString& sequence, int first, int before, int after) {
            SCOPED_TRACE(topic);
            harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(topic), true);
            ASSERT_TRUE(harness.Shows(view, topic));
            // Without a sequence the bar itself is hidden, and what its label and buttons hold is
            // then left unchecked.
            EXPECT_EQ(bar->isVisibleTo(view), !sequence.isEmpty());
            if (sequence.isEmpty())
                return;
            EXPECT_EQ(name->text(), sequence);
            // For 0 this gives a null string, which compares equal to an empty tooltip.
            const auto hint = [](int nr) { return nr ? browseCaption(nr) : QString(); };
            expectButton(seen(start), first != 0, first != 0 || !hideUnused, hint(first), "Anfang");
            expectButton(seen(prev), before != 0, before != 0 || !hideUnused, hint(before), "Zurück");
            expectButton(seen(next), after != 0, after != 0 || !hideUnused, hint(after), "Weiter");
            // The menu's entries follow the actions.
            EXPECT_EQ(view->AcBrowsePrev->isEnabled(), before != 0);
            EXPECT_EQ(view->AcBrowseNext->isEnabled(), after != 0);
        };
        for (const auto& c : cases)
            check(c.topic, c.sequence ? QString::fromUtf8(c.sequence) : QString(), c.first, c.prev, c.next);

        // Topic 2 stands in both sequences: reached along one of them, the bar stays with that one.
        check(4, QStringLiteral("Vertiefung"), 0, 0, 2);
        // The step before decides the outcome: coming from 4 the neighbours are 4 and 5, coming
        // from 1 they are 1 and 3. Checking topic 2 without that step would leave the expected
        // sequence open.
        check(2, QStringLiteral("Vertiefung"), 4, 4, 5);
        check(1, QStringLiteral("Erste Schritte"), 0, 0, 2);
        check(2, QStringLiteral("Erste Schritte"), 1, 1, 3);

        // The reader's clicks: from the last topic back to the start, then on.
        check(3, QStringLiteral("Erste Schritte"), 1, 2, 0);
        if (!hideUnused) {
            QTest::qWait(400); // the page reaches the screen
            fwktest::savePng(view->grab().toImage(), QStringLiteral("viewer-browse-bar-last.png"));
        }
        // The clicks lead from 3 to 1, 2, 3 and back to 2. Each waits for its page, because the
        // next click depends on the buttons' new state.
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_TRUE(harness.Shows(view, 1));
        EXPECT_FALSE(start->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_TRUE(harness.Shows(view, 2));
        EXPECT_EQ(name->text(), QStringLiteral("Erste Schritte"));
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_TRUE(harness.Shows(view, 3));
        QTest::mouseClick(prev, Qt::LeftButton);
        ASSERT_TRUE(harness.Shows(view, 2));
        EXPECT_TRUE(view->AcBack->isEnabled());
    }
}

TEST(ViewerBrowseBar, MenuShowsNamesInTitleOrderAndTicksTheShownSequence)
{
    TBrowseFixture fixture(false);
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    auto* menu = view->findChild<QMenu*>(QStringLiteral("MnThemen"));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    // The tick is added to the text as " *", so a single comparison covers order, names and ticks.
    for (QAction* entry : menu->actions())
        entries << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Vertiefung"), QStringLiteral("Erste Schritte *")}));
    // An entry shows its sequence's start.
    menu->actions().first()->trigger();
    // The first entry is "Vertiefung", whose sequence 4, 2, 5 starts at topic 4.
    ASSERT_TRUE(harness.Shows(view, 4));
    EXPECT_TRUE(menu->actions().first()->isChecked());
    EXPECT_FALSE(menu->actions().last()->isChecked());
}

TEST(ViewerBrowseBar, NextGoesOnPastATopicThatStandsTwiceInTheSequence)
{
    TBrowseFixture fixture(false);
    // This replaces the two sequences before the harness builds the file. Topic 1 stands at the
    // first and third place, so its number alone does not give the position: a search from the
    // front would go on to 2 again instead of 3.
    fixture.Sequenzes = written([](TWriter& w) {
        w.WriteBoolean(false);
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("Rundgang"));
        w.WriteString(QStringLiteral("Rundgang"));
        w.WriteInteger(5);
        for (int t : {1, 2, 1, 3, 4})
            w.WriteInteger(t);
    });
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    auto* next = view->findChild<TImgSpeedBtn*>(QStringLiteral("BtnBrowseNext"));
    auto* prev = view->findChild<TImgSpeedBtn*>(QStringLiteral("BtnBrowsePrev"));
    ASSERT_TRUE(next && prev);
    // "Weiter" walks the whole sequence, the second visit of topic 1 included, and its hint names what follows.
    for (const int topic : {2, 1, 3, 4}) {
        SCOPED_TRACE(topic);
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_TRUE(harness.Shows(view, topic));
    }
    EXPECT_FALSE(next->isEnabled());
    // And "Zurück" back along it.
    for (const int topic : {3, 1, 2, 1}) {
        SCOPED_TRACE(topic);
        QTest::mouseClick(prev, Qt::LeftButton);
        ASSERT_TRUE(harness.Shows(view, topic));
    }
    // The walk has ended at the first place. At the third, which shows topic 1 too, there would
    // still be a way back.
    EXPECT_FALSE(prev->isEnabled());
}
