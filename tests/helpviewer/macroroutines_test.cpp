// Tests of the macros that act: windows, menus, markers, conditions, accelerators, splash and programs.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/macros/macrocalls.h"
#include "helpviewer/macros/macromarker.h"
#include "helpviewer/macros/macrotable.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/macrobuttons.h"
#include "helpviewer/viewer/macromenus.h"
#include "helpviewer/viewer/macroroutines.h"
#include "helpviewer/viewer/splash.h"

#include "tests/common/test_support.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "platform/gdiplus/gpbitmap.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolBar>

using namespace helpviewer;
using namespace hvtest;

namespace {

// One call with its parameter texts; nested lists go in by Calls.
std::unique_ptr<TMacroCall> macroCall(const char* name, const QStringList& texts = {})
{
    // The parameter count comes from the macro's own description, not from the texts given. Places
    // without a text get "@", and texts beyond the count are dropped. So AppendItem with three
    // texts still has a slot at index 3, where a test can hang a nested call list.
    auto call = std::make_unique<TMacroCall>(MacroInfos().FindMacro(QString::fromLatin1(name)));
    const int count = call->MacroInfo()->ParamCount();
    for (int i = 0; i < count; ++i)
        call->ParamValues().emplace_back(i < texts.size() ? texts[i] : QStringLiteral("@"));
    return call;
}

// Takes the call over, so a caller that wants to set nested parameters has to do so before passing
// it in.
std::unique_ptr<TMacroCalls> callList(std::unique_ptr<TMacroCall> call)
{
    auto calls = std::make_unique<TMacroCalls>();
    calls->Append(std::move(call));
    return calls;
}

// Returns the macro's own result, which conditions such as IsMark use as their answer, so False
// does not have to mean a failure.
bool run(TFrmHelpView* view, const std::unique_ptr<TMacroCall>& call)
{
    return call->ExecMacro(view);
}

// Sets the macro context for one scope, as a topic's start or leave list does.
struct TInContext {
    // The context lives in the shared macro state, so the braces around a TInContext decide which
    // calls run under it. The destructor sets mcNone rather than the value found before, so
    // nesting two of these would lose the outer one.
    explicit TInContext(TMacroContext context) { MacroState().MacroContext = context; }
    ~TInContext() { MacroState().MacroContext = mcNone; }
};

// Gives a PNG of one solid colour, which differs from the 0x20, 0x80, 0xC0 the tests look for in
// Bild.png and on the page.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x90, 0x50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A running viewer on topic 1 with clean macro state. Fixture is declared before Harness and so
// outlives it, because members are destroyed in reverse order. The destructor's body runs before
// either goes, so the markers are cleared while the viewer and its topics still exist.
struct TMacroViewer {
    TViewerFixture Fixture;
    std::unique_ptr<TViewerHarness> Harness;
    TFrmHelpView* View = nullptr;

    TMacroViewer()
    {
        // The picture has to be in the fixture before the harness is built from it. The odd width
        // of 401 lets the splash test see how half a pixel is rounded.
        Fixture.Files.append({QStringLiteral("images\\Splash.png"), pngOf(401, 300)});
        TViewerParams params;
        params.Context = 100;
        Harness = std::make_unique<TViewerHarness>(Fixture, params);
        EXPECT_TRUE(Harness->Start());
        View = Harness->MainView();
        EXPECT_TRUE(Harness->Shows(View, 1));
        // Markers and the warning switch are reached through free functions and outlast a single
        // viewer. Clearing comes after the first topic is shown, so a marker set while opening
        // does not count, and the switch is set again because one test turns it off.
        ClearMacroMarkers();
        MacroState().ShowMacroWarnings = true;
    }
    ~TMacroViewer() { ClearMacroMarkers(); }
};

} // namespace

TEST(MacroRoutines, StateShowCommandAndControlPanelTexts)
{
    // Each row agrees with the last part after "|" deciding: "x|12" gives 12, and "checked|" gives
    // 0 because its last part is empty. Blanks and case do not matter. The word for 2048 is the
    // spelling "seperator"; the usual "separator" is unknown and gives 0.
    const std::pair<const char*, int> states[] = {
        {"enabled|checked", 8}, {" checked ", 8}, {"Disabled", 3}, {"GRAYED", 3}, {"unchecked", 0}, {"seperator", 2048},
        {"SePeRaToR", 2048},    {"separator", 0}, {"11", 11},      {"4095", 0},   {"x|12", 12},     {"", 0},
        {"checked|", 0},
    };
    for (const auto& [text, state] : states)
        EXPECT_EQ(MenuStateText(QString::fromLatin1(text)), state) << text;
    // Unlike the menu states, these names are matched with their case, so "sw_hide" falls back to
    // 5 just as "xyz" and an empty text do. 65539 is 65536 + 3 and comes out as 3, which fits
    // keeping the low 16 bits.
    const std::pair<const char*, int> shows[] = {
        {"", 5},  {"SW_HIDE", 0}, {"sw_hide", 5}, {"SW_SHOWNORMAL", 1}, {"SW_RESTORE", 9},
        {"3", 3}, {"65539", 3},   {"4095", 5},    {"xyz", 5},
    };
    for (const auto& [text, show] : shows)
        EXPECT_EQ(ShowCommandText(QString::fromLatin1(text)), show) << text;
    // ExecFile upper-cases its text first: its "sw_hide" hides.
    EXPECT_EQ(ShowCommandText(QStringLiteral("sw_hide").toUpper()), 0);
    // An empty middle part keeps its comma when a later part follows, giving ",,2", so the 2 stays
    // in third place. Empty parts at the end leave no commas, as the last of the three cases
    // shows.
    EXPECT_EQ(ControlPanelArguments(QStringLiteral("desk.cpl"), QString(), QStringLiteral("2")),
              QStringLiteral("shell32.dll,Control_RunDLL desk.cpl,,2"));
    EXPECT_EQ(ControlPanelArguments(QStringLiteral("desk.cpl"), QStringLiteral("@0"), QStringLiteral("2")),
              QStringLiteral("shell32.dll,Control_RunDLL desk.cpl,@0,2"));
    EXPECT_EQ(ControlPanelArguments(QStringLiteral("main.cpl"), QString(), QString()),
              QStringLiteral("shell32.dll,Control_RunDLL main.cpl"));
}

TEST(MacroRoutines, MarkersKeepTheFirstAcceleratorsArePairs)
{
    // The marker list is shared by all tests in the process, so "Ort" could otherwise be there
    // already and the first add would return False.
    ClearMacroMarkers();
    TMacroMarker* first = nullptr;
    ASSERT_TRUE(AddMacroMarker(QStringLiteral("Ort"), first));
    first->mmTopic = nullptr;
    TMacroMarker* again = nullptr;
    // Names are compared without case. A refused add still fills the out parameter, with the entry
    // already there, so a caller can go on with the pointer whatever the result.
    EXPECT_FALSE(AddMacroMarker(QStringLiteral("ORT"), again));
    EXPECT_EQ(again, first);
    EXPECT_EQ(FindMacroMarker(QStringLiteral("ort")), first);
    // Both first and again point to the deleted marker from here on, so the check looks it up by
    // name and leaves the pointers alone.
    DeleteMacroMarker(first);
    EXPECT_EQ(FindMacroMarker(QStringLiteral("Ort")), nullptr);

    TMacroAccel* accel = nullptr;
    // An accelerator is identified by key and shift value together: 0x41 with 2 and 0x41 with 1
    // are two entries. The variable accel is reused, so after the next add it no longer points to
    // the entry that got the macro "a".
    EXPECT_TRUE(AddMacroAccel(0x41, 2, accel));
    accel->maMacro = QStringLiteral("a");
    EXPECT_TRUE(AddMacroAccel(0x41, 1, accel));
    EXPECT_TRUE(AddMacroAccel(0xFFFF, 0, accel));
    TMacroAccel* existing = nullptr;
    // The macro text "a" was set on the first entry alone, so finding it through existing proves
    // that the old entry came back and was not overwritten.
    EXPECT_FALSE(AddMacroAccel(0x41, 2, existing));
    EXPECT_EQ(existing->maMacro, QStringLiteral("a"));
    // An exact count, so it also relies on no accelerator being left over when the test starts.
    EXPECT_EQ(MacroAccelCount(), 3);
    // Removing the pair 0x41 and 1 must leave the other entries; the one with 0xFFFF is looked up
    // as a sample.
    DeleteMacroAccel(FindMacroAccel(0x41, 1));
    EXPECT_EQ(FindMacroAccel(0x41, 1), nullptr);
    EXPECT_NE(FindMacroAccel(0xFFFF, 0), nullptr);
    ClearMacroMarkers();
}

TEST(ViewerMacros, ContextsConditionsMarkersAndMessages)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    TRecordingRunner& runner = viewer.Harness->Runner;

    // A window macro needs a window: without one it does nothing.
    EXPECT_FALSE(macroCall("Back")->ExecMacro(nullptr));
    {
        // A start list may save a marker but not navigate: Back and GoToMark come back False. The
        // marker "Start" saved here holds topic 1 and is used again by the condition and
        // navigation steps further down.
        const TInContext start(mcTopicStart);
        EXPECT_FALSE(run(view, macroCall("Back")));
        EXPECT_FALSE(run(view, macroCall("GoToMark", {"x"})));
        EXPECT_TRUE(run(view, macroCall("SaveMark", {"Start"})));
        // Expanding is refused only while a topic is left.
        EXPECT_TRUE(run(view, macroCall("ExpandSections")));
    }
    {
        // The leave list refuses the splash screen and the section macros, although ExpandSections
        // was just accepted in the start context.
        const TInContext leave(mcTopicLeave);
        EXPECT_FALSE(run(view, macroCall("SplashScreen", {"Splash.png"})));
        EXPECT_FALSE(run(view, macroCall("CollapseSections")));
    }
    // Saved as "Start" and found as "start". The marker holds the topic pointer itself, which is
    // why markers must not be used after the viewer's topics are gone.
    EXPECT_EQ(FindMacroMarker(QStringLiteral("start"))->mmTopic, view->AktTopic());

    // Conditions: a call list's result, or a marker's existence.
    auto ifMissing = macroCall("IfThen");
    // The condition list runs first and its result decides. "fehlt" is no marker, so IsMark gives
    // False, the second list is not run and IfThen itself returns False.
    ifMissing->ParamValues()[0].Calls = callList(macroCall("IsMark", {"fehlt"}));
    ifMissing->ParamValues()[1].Calls = callList(macroCall("SaveMark", {"Lief"}));
    EXPECT_FALSE(run(view, ifMissing));
    EXPECT_EQ(FindMacroMarker(QStringLiteral("Lief")), nullptr);
    // Here the condition is a plain text, taken as a marker name. "START" matches the marker
    // "Start", so the list at index 1 runs, the one at index 2 does not, and the result is True.
    auto ifMarker = macroCall("IfThenElse", {"START"});
    ifMarker->ParamValues()[1].Calls = callList(macroCall("SaveMark", {"Dann"}));
    ifMarker->ParamValues()[2].Calls = callList(macroCall("SaveMark", {"Sonst"}));
    EXPECT_TRUE(run(view, ifMarker));
    EXPECT_NE(FindMacroMarker(QStringLiteral("Dann")), nullptr);
    EXPECT_EQ(FindMacroMarker(QStringLiteral("Sonst")), nullptr);
    // Not takes a marker name too. "Dann" was saved by the branch just run, so the answer is
    // False, while the skipped "Sonst" makes IsNotMark True.
    EXPECT_FALSE(run(view, macroCall("Not", {"dann"})));
    EXPECT_TRUE(run(view, macroCall("IsNotMark", {"Sonst"})));

    // The two German messages, word for word; "Off" leaves warnings on, "off" switches them off.
    runner.Texts.clear();
    // With warnings on, each of these failing macros shows one message, which the recording runner
    // collects in order. The indexes 0 and 1 below rely on that order.
    EXPECT_FALSE(run(view, macroCall("GoToMark", {"Nirgends"})));
    EXPECT_FALSE(run(view, macroCall("AppendItem", {"NM", "i", "Eintrag"})));
    ASSERT_EQ(runner.Texts.size(), 2);
    EXPECT_TRUE(runner.Texts[0].contains(QStringLiteral("Keine Marke mit der Bezeichnung \"Nirgends\" gefunden!")))
        << runner.Texts[0].toStdString();
    EXPECT_TRUE(runner.Texts[1].contains(QStringLiteral("Kein Menü mit der ID \"NM\" gefunden!")))
        << runner.Texts[1].toStdString();
    EXPECT_TRUE(run(view, macroCall("ShowWarnings", {"Off"})));
    EXPECT_TRUE(MacroState().ShowMacroWarnings);
    // The result follows the switch, not success: "off" works and returns False, "on" returns
    // True, and the unrecognised "Off" returns True because warnings are still on.
    EXPECT_FALSE(run(view, macroCall("ShowWarnings", {"off"})));
    EXPECT_FALSE(run(view, macroCall("GoToMark", {"Nirgends"})));
    // Still 2: the last GoToMark failed just as before but, with warnings off, added no message.
    EXPECT_EQ(runner.Texts.size(), 2);
    EXPECT_TRUE(run(view, macroCall("ShowWarnings", {"on"})));

    // A marker shows its topic; the first topic a name was saved with stays.
    ASSERT_TRUE(viewer.Harness->Main->ShowTopic(3));
    ASSERT_TRUE(viewer.Harness->Shows(view, 3));
    // Saving "Start" again while topic 3 is shown returns True but leaves the marker on topic 1.
    // The GoToMark that follows proves it by landing on 1, and Back then returns to 3, so the jump
    // was entered in the history.
    EXPECT_TRUE(run(view, macroCall("SaveMark", {"Start"})));
    EXPECT_TRUE(run(view, macroCall("GoToMark", {"start"})));
    EXPECT_TRUE(viewer.Harness->Shows(view, 1));
    EXPECT_TRUE(run(view, macroCall("Back")));
    EXPECT_TRUE(viewer.Harness->Shows(view, 3));

    // Accelerators are only kept.
    const int accels = MacroAccelCount();
    EXPECT_TRUE(run(view, macroCall("AddAccelerator", {"0x70", "1"})));
    // The key may be decimal or, as in the call before, hexadecimal with 0x. "abc" is no number
    // and counts as shift value 0, so the entry is found, and later removed, as the pair 65 and 0.
    EXPECT_TRUE(run(view, macroCall("AddAccelerator", {"65", "abc"})));
    EXPECT_NE(FindMacroAccel(65, 0), nullptr);
    EXPECT_TRUE(run(view, macroCall("RemoveAccelerator", {"65", "0"})));
    EXPECT_EQ(MacroAccelCount(), accels + 1);
}

TEST(ViewerMacros, CloseAndFocusWindowActOnlyOnTheClassNamed)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    TFrmMain& main = *viewer.Harness->Main;
    bool ended = false;
    QObject::connect(&main, &TFrmMain::finished, [&ended] { ended = true; });
    // The second argument makes topic 2 open in a window of its own, so the main view stays on
    // screen. The harness then finds that window by the topic it shows.
    main.ShowTopic(main.Model.Topics.GetTopic(2), true);
    TFrmHelpView* second = viewer.Harness->View(main.Model.Topics.GetTopic(2));
    ASSERT_TRUE(viewer.Harness->Shows(second, 2));

    // A name no class has: no window closes, the viewer goes on.
    for (const char* macro : {"FocusWindow", "CloseWindow"})
        EXPECT_TRUE(run(view, macroCall(macro, {"Gibtsnicht"}))) << macro;
    // Lets a close that was merely queued take effect before the checks, so that they cannot pass
    // too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(ended);

    // The class's own name, in any case, closes its window and leaves the main one.
    EXPECT_TRUE(run(view, macroCall("CloseWindow", {"NEBEN"})));
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(ended);
}

TEST(ViewerMacros, FocusWindowBringsAMinimisedWindowBack)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    TFrmMain& main = *viewer.Harness->Main;
    main.ShowTopic(main.Model.Topics.GetTopic(2), true);
    TFrmHelpView* second = viewer.Harness->View(main.Model.Topics.GetTopic(2));
    ASSERT_TRUE(viewer.Harness->Shows(second, 2));
    // The window has to be on screen before it is minimised, or the state change could be lost
    // while it is still being mapped.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    // Adds the minimised flag to the present state instead of replacing it. The window system
    // applies the change in its own time, so both this and the way back are polled for up to 5000
    // ms.
    second->setWindowState(second->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(WaitFor([&] { return second->isMinimized(); }, 5000));
    EXPECT_TRUE(run(view, macroCall("FocusWindow", {"Neben"})));
    EXPECT_TRUE(WaitFor([&] { return !second->isMinimized(); }, 5000));
    EXPECT_TRUE(second->isVisible());
}

TEST(ViewerMacros, MenusItemsStatesAndReset)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    QMenuBar* bar = view->menuBar();
    // Kept to compare with after ResetMenu. The list holds action pointers, so equality at the end
    // means the very same entries in the same order, not rebuilt ones.
    const QList<QAction*> before = bar->actions();

    // Positions count from 0, so "1" makes Extras the second entry. "M1" differs from "m1" by case
    // alone and is refused as a duplicate, and 99 lies past the end and puts the menu last.
    EXPECT_TRUE(run(view, macroCall("InsertMenu", {"m1", "Extras", "1"})));
    EXPECT_FALSE(run(view, macroCall("InsertMenu", {"M1", "Doppelt", "2"})));
    EXPECT_TRUE(run(view, macroCall("InsertMenu", {"m2", "Hinten", "99"})));
    ASSERT_EQ(bar->actions().size(), before.size() + 2);
    EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("Extras"));
    EXPECT_EQ(bar->actions().last()->text(), QStringLiteral("Hinten"));

    TMacroMItems& items = view->MacroMItems();
    // This pointer belongs to the macro menu m1 and is valid until ResetMenu removes that menu, so
    // it is not used after that.
    QMenu* extras = items.FindMacroMenu(QStringLiteral("m1"))->Menu();
    auto append = macroCall("AppendItem", {"m1", "i1", "Merken"});
    // AppendItem takes its click macro as the fourth parameter, at index 3. The list is attached
    // to the call, not run now: the marker "Geklickt" appears when the entry is triggered below.
    append->ParamValues()[3].Calls = callList(macroCall("SaveMark", {"Geklickt"}));
    EXPECT_TRUE(run(view, append));
    EXPECT_TRUE(run(view, append)); // an existing item: True, nothing added
    // Position 0 puts the item in front of "Merken", while the -1 in the following calls appends.
    EXPECT_TRUE(run(view, macroCall("InsertItem", {"m1", "i0", "Vorne", "@", "0"})));
    EXPECT_TRUE(run(view, macroCall("ExtInsertItem", {"m1", "i2", "Grau", "@", "-1", "disabled"})));
    EXPECT_TRUE(run(view, macroCall("ExtInsertMenu", {"m1", "s1", "Trenner", "-1", "SEPERATOR"})));
    EXPECT_TRUE(run(view, macroCall("ExtInsertMenu", {"m1", "u1", "Unter", "-1", "checked"})));
    // Items and menus have separate identifiers.
    EXPECT_TRUE(run(view, macroCall("AppendItem", {"u1", "m1", "Tief"})));
    // Five entries: Vorne, Merken, the disabled Grau, the separator and the submenu Unter. "Tief"
    // went into u1 and so is not among them.
    const QList<QAction*> entries = extras->actions();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Vorne"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Merken"));
    EXPECT_FALSE(entries[2]->isEnabled());
    EXPECT_TRUE(entries[3]->isSeparator());
    EXPECT_TRUE(entries[4]->menu() != nullptr && entries[4]->isChecked());

    entries[1]->trigger();
    EXPECT_NE(FindMacroMarker(QStringLiteral("Geklickt")), nullptr);

    // SetState and its texts: 8, 3, 11 and 0.
    TMacroMItem* item = items.FindMacroMItem(QStringLiteral("i1"));
    // The rows run in order on one item and build on each other. 8 checks it, 3 disables and
    // unchecks it, and 11, which is 8 + 3, disables and checks it. 0 enables it but does not clear
    // the check mark, so its row expects the mark left by 11; moving the rows would change the
    // results.
    const struct {
        const char* text;
        bool enabled, checked;
    } states[] = {{"enabled|checked", true, true}, {"3", false, false}, {"11", false, true}, {"0", false, true}};
    for (const auto& s : states) {
        EXPECT_TRUE(run(view, macroCall("ExtAbleItem", {"i1", s.text})));
        EXPECT_EQ(item->MenuItem()->isEnabled(), s.enabled) << s.text;
        EXPECT_EQ(item->MenuItem()->isChecked(), s.checked) << s.text;
    }
    // An item that does not exist is passed over with True and not reported as a failure.
    EXPECT_TRUE(run(view, macroCall("ExtAbleItem", {"fehlt", "3"})));
    EXPECT_TRUE(run(view, macroCall("EnableItem", {"i1"})));
    // The check mark left by the "0" row above goes only now, through UncheckItem.
    EXPECT_TRUE(run(view, macroCall("UncheckItem", {"i1"})));
    EXPECT_TRUE(item->MenuItem()->isEnabled());
    EXPECT_FALSE(item->MenuItem()->isChecked());
    EXPECT_TRUE(run(view, macroCall("DisableMenu", {"m2"})));
    EXPECT_FALSE(bar->actions().last()->isEnabled());

    // An item deleted from its own click goes after the click.
    auto selfDelete = macroCall("AppendItem", {"m1", "weg", "Weg"});
    // The item's macro deletes the item while its own trigger is still running. It can no longer
    // be found as soon as trigger returns, and the pending events are handled afterwards.
    selfDelete->ParamValues()[3].Calls = callList(macroCall("DeleteItem", {"weg"}));
    EXPECT_TRUE(run(view, selfDelete));
    items.FindMacroMItem(QStringLiteral("weg"))->MenuItem()->trigger();
    EXPECT_EQ(items.FindMacroMItem(QStringLiteral("weg")), nullptr);
    QApplication::processEvents();

    // Deleting the submenu takes its items along, so the item "m1" is gone while the menu "m1"
    // stays. Extras is left with four entries: Vorne, Merken, Grau and the separator.
    EXPECT_TRUE(run(view, macroCall("DeleteMenu", {"u1"})));
    EXPECT_EQ(items.FindMacroMItem(QStringLiteral("m1")), nullptr);
    EXPECT_EQ(extras->actions().size(), 4);

    EXPECT_TRUE(run(view, macroCall("ResetMenu")));
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(bar->actions(), before);
}

TEST(ViewerMacros, SplashShowsCentredForItsTime)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    const THelpFile& file = viewer.Harness->Main->Model.HelpFile;

    // Shown for 2 seconds at 50 percent: 401 by 300 becomes 200 by 150, the half pixel being
    // dropped.
    TFrmSplash* half = TFrmSplash::ShowSplash(file, QStringLiteral("Splash.png"), 2, 50);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->size(), QSize(200, 150));
    // Centred on the whole primary screen, task bars included. On a screen of 1920 by 1080 at the
    // origin the place is (1920 - 200) / 2 = 860 and (1080 - 150) / 2 = 465.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(half->pos(), QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 150) / 2));
    EXPECT_TRUE(half->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(half->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(half->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_EQ(half->Timer().interval(), 2000);
    // Closed by hand instead of waiting for the timer, so that it is not counted among the visible
    // splashes below.
    half->close();

    // A picture the help file lacks gives null and no window, so callers have to test the result.
    EXPECT_EQ(TFrmSplash::ShowSplash(file, QStringLiteral("Fehlt.png"), 3, 100), nullptr);

    // Through the macro: "abc" and an empty size give 3 seconds at full size.
    const auto splashes = [] {
        // Searches the top-level windows afresh on each call and counts just the visible ones, so
        // a closed splash whose object still exists is left out.
        QList<TFrmSplash*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<TFrmSplash*>(widget); splash && splash->isVisible())
                found << splash;
        return found;
    };
    QApplication::processEvents();
    ASSERT_TRUE(splashes().isEmpty());
    EXPECT_TRUE(run(view, macroCall("SplashScreen", {"Splash.png", "abc", ""})));
    ASSERT_EQ(splashes().size(), 1);
    TFrmSplash* full = splashes().first();
    EXPECT_EQ(full->size(), QSize(401, 300));
    EXPECT_EQ(full->Timer().interval(), 3000);
    full->close();
    QApplication::processEvents();
    // The macro returns True even though no splash appears, where ShowSplash itself answers null
    // for the same picture.
    EXPECT_TRUE(run(view, macroCall("SplashScreen", {"Fehlt.png"})));
    EXPECT_TRUE(splashes().isEmpty());
}

TEST(ViewerMacros, ProgramsStartOnlyAfterAYesAndNeverFromStartLists)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    TRecordingRunner& runner = viewer.Harness->Runner;
    QStringList started;
    const auto previous = ProgramStarter;
    // Replaces the process-wide starter with one that records the command and reports success, so
    // no program runs. Program and arguments are joined with "|", which shows where the arguments
    // were split; without arguments the text ends in "|".
    ProgramStarter = [&](const QString& program, const QStringList& arguments) {
        started << program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
        return true;
    };

    // A topic's lists and the file's start list never start anything, and ask nothing.
    for (TMacroContext context : {mcTopicStart, mcTopicLeave}) {
        const TInContext inList(context);
        EXPECT_FALSE(run(view, macroCall("ExecFile", {"xterm", "-e top", "SW_SHOW"})));
        EXPECT_FALSE(run(view, macroCall("ShellExecute", {"datei.txt", "", "", "open"})));
    }
    // The file's start list is marked by a flag of its own, apart from the macro context, which is
    // mcNone again here. It has no scope guard, so it is reset by hand right after the call.
    MacroState().FileStartRunning = true;
    EXPECT_FALSE(run(view, macroCall("ExecFile", {"xterm"})));
    MacroState().FileStartRunning = false;
    EXPECT_TRUE(runner.Texts.isEmpty());

    // From a click: the question names program, arguments and help file; No gives False and the fall-back topic.
    runner.Result = mrNo;
    int defaultButton = 0;
    // Reads the default button while the dialog still exists. Result is read at the time of each
    // answer, so changing runner.Result later also changes what this function replies.
    runner.Answer = [&](QDialog* dialog) {
        if (auto* window = qobject_cast<TExtDlgWindow*>(dialog))
            defaultButton = window->Dialog()->BtnDefault();
        return runner.Result;
    };
    auto declined = macroCall("ExecFile", {"xterm", "-e \"top -d 1\"", "sw_hide"});
    // The topic at index 3 is shown when the program does not start. A No counts as that, so the
    // viewer ends up on topic 3.
    declined->ParamValues()[3].Topic = viewer.Harness->Main->Model.Topics.GetTopic(3);
    EXPECT_FALSE(run(view, declined));
    // The arguments must appear in the question as they were written, quotes included, since the
    // user decides by that text.
    ASSERT_EQ(runner.Texts.size(), 1);
    EXPECT_TRUE(runner.Texts[0].contains(QStringLiteral("xterm")));
    EXPECT_TRUE(runner.Texts[0].contains(QStringLiteral("-e \"top -d 1\"")));
    EXPECT_TRUE(runner.Texts[0].contains(QStringLiteral("test.ttxh")));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(defaultButton, 2); // No
    EXPECT_TRUE(viewer.Harness->Shows(view, 3));

    runner.Result = mrYes;
    // Quotes hold one argument together: -e "top -d 1" becomes the two arguments -e and top -d 1.
    // In the next call "@" stands for no arguments at all.
    EXPECT_TRUE(run(view, macroCall("ExecFile", {"xterm", "-e \"top -d 1\"", "3"})));
    EXPECT_TRUE(run(view, macroCall("ExecFile", {"/bin/true", "@", ""})));
    EXPECT_EQ(started, (QStringList{QStringLiteral("xterm|-e|top -d 1"), QStringLiteral("/bin/true|")}));

    // ShellExecute: "open" or none through the desktop after the same question; other verbs are not here.
    viewer.Harness->Opened.clear();
    // The file name is joined to the directory in the last parameter and opened as a file URL. The
    // web address in the next call is passed on unchanged, and its empty verb is treated like
    // "open".
    EXPECT_TRUE(run(view, macroCall("ShellExecute", {"handbuch.pdf", "", "", "open", "/tmp"})));
    EXPECT_TRUE(run(view, macroCall("ShellExecute", {"https://example.org/", "", "SW_HIDE", ""})));
    EXPECT_EQ(viewer.Harness->Opened,
              (QStringList{QStringLiteral("file:///tmp/handbuch.pdf"), QStringLiteral("https://example.org/")}));
    runner.Texts.clear();
    // Two calls give exactly two messages, so neither asked the yes or no question before giving
    // up. The opened list stays at two entries.
    EXPECT_FALSE(run(view, macroCall("ShellExecute", {"handbuch.pdf", "", "", "print"})));
    EXPECT_FALSE(run(view, macroCall("ControlPanel", {"desk.cpl", "", "2"})));
    ASSERT_EQ(runner.Texts.size(), 2);
    EXPECT_TRUE(runner.Texts[0].contains(QStringLiteral("Nicht verfügbar")));
    EXPECT_TRUE(runner.Texts[1].contains(QStringLiteral("ControlPanel")));
    EXPECT_EQ(viewer.Harness->Opened.size(), 2);
    runner.Result = mrNo;
    EXPECT_FALSE(run(view, macroCall("ShellExecute", {"handbuch.pdf"})));
    EXPECT_EQ(viewer.Harness->Opened.size(), 2);

    // JumpContents: an existing .chm is True and silent; a missing file and another kind show their message.
    QFile chm(viewer.Harness->Folder.filePath(QStringLiteral("help.chm")));
    // An empty file is enough, because the macro needs it to exist and does not look into it.
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    runner.Texts.clear();
    runner.Titles.clear();
    // The name is looked up without the part after ">", and a relative name is found in the folder
    // of the harness, where the file was just made.
    EXPECT_TRUE(run(view, macroCall("JumpContents", {"help.chm>main"})));
    EXPECT_TRUE(runner.Texts.isEmpty());
    // Two different failures: the first file does not exist, the second has the wrong kind. Texts
    // and Titles are filled side by side, so index 1 is the second failure in both.
    EXPECT_FALSE(run(view, macroCall("JumpContents", {"fehlt.chm"})));
    EXPECT_FALSE(run(view, macroCall("JumpContents", {"test.ttxh>main"})));
    ASSERT_EQ(runner.Texts.size(), 2);
    EXPECT_TRUE(runner.Texts[1].contains(QStringLiteral("ist keine Hilfe-Datei!")));
    EXPECT_EQ(runner.Titles[1], QStringLiteral("Fehler!"));

    // After a yes a program that is missing, or cannot start, is told; without a fall-back topic nothing else.
    ProgramStarter = previous;
    runner.Result = mrYes;
    runner.Texts.clear();
    // With the real starter back, the first name is found nowhere, and the second is the empty
    // .chm file, which exists but cannot be run.
    EXPECT_FALSE(run(view, macroCall("ExecFile", {"fwk-kein-solches-programm", "@", ""})));
    EXPECT_FALSE(run(view, macroCall("ExecFile", {chm.fileName(), "@", ""})));
    // Each call gives a question and then an error, so 0 and 2 are the questions and 1 and 3 the
    // errors.
    ASSERT_EQ(runner.Texts.size(), 4);
    EXPECT_TRUE(runner.Texts[1].startsWith(QStringLiteral("Das Makro \"ExecFile\" erzeugte folgenden Fehler:\n"
                                                          "Das Programm \"fwk-kein-solches-programm\" wurde nicht "
                                                          "gefunden.")))
        << runner.Texts[1].toStdString();
    EXPECT_TRUE(runner.Texts[3].contains(QStringLiteral("Das Programm \"") + chm.fileName()
                                         + QStringLiteral("\" konnte nicht gestartet werden.")))
        << runner.Texts[3].toStdString();
    // A No asks nothing more.
    runner.Result = mrNo;
    runner.Texts.clear();
    EXPECT_FALSE(run(view, macroCall("ExecFile", {"fwk-kein-solches-programm", "@", ""})));
    // One text, the question alone: that the program is missing is not told unless the user says
    // yes.
    EXPECT_EQ(runner.Texts.size(), 1);
}

TEST(MacroButtons, WindowListsShareByNameAndCopyTheGlobals)
{
    TMacroBtns buttons;
    // An empty window name means the global list. Caption and second button are set before the
    // first button for "Main" is made, so the window's list can take them over.
    TMacroBtn* global = buttons.AddButton(QString(), QStringLiteral("g1"));
    global->SetCaption(QStringLiteral("Global"));
    buttons.AddButton(QString(), QStringLiteral("g2"));
    TMacroBtn* own = buttons.AddButton(QStringLiteral("Main"), QStringLiteral("btn1"));
    // Window name and button identifier are both compared without case, and a second add returns
    // the existing button instead of null or a new one.
    EXPECT_EQ(buttons.AddButton(QStringLiteral("main"), QStringLiteral("Btn1")), own);
    TMacroBtn* copy = buttons.FindButton(QStringLiteral("MAIN"), QStringLiteral("G1"));
    ASSERT_NE(copy, nullptr);
    // A window gets its own copy, with the caption the global button had. Changes made through
    // this pointer therefore belong to the window's button and not to the global one.
    EXPECT_NE(copy, global);
    EXPECT_EQ(copy->Caption(), QStringLiteral("Global"));
    EXPECT_NE(buttons.FindButton(QStringLiteral("main"), QStringLiteral("g2")), nullptr);
    // Copying goes one way: a button added for a window does not turn up among the globals.
    EXPECT_EQ(buttons.FindButton(QString(), QStringLiteral("btn1")), nullptr);
}

TEST(ViewerMacros, UserButtonsMadeLaidOutAndDestroyedFromTheirOwnClick)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    view->show();
    view->activateWindow();
    // The button list is shared and not owned by this viewer, so it is emptied at the start and
    // again at the end. With no buttons the panel is hidden.
    MacroBtns().Clear();
    EXPECT_FALSE(view->PnUserButtons->isVisible());

    // Two calls with one identifier: one button with the second caption, "&" dropped.
    auto list = std::make_unique<TMacroCalls>();
    list->Append(macroCall("CreateButton", {"b1", "&Erster"}));
    list->Append(macroCall("CreateButton", {"B1", "Zw&eiter"}));
    auto second = macroCall("CreateButton", {"b2", "Zwei"});
    // The click macro of CreateButton is its third parameter, at index 2. It has to be attached
    // before the call is moved into the list, since second is empty after that.
    second->ParamValues()[2].Calls = callList(macroCall("SaveMark", {"Knopf"}));
    list->Append(std::move(second));
    auto third = macroCall("CreateButton", {"b3", "Weg"});
    third->ParamValues()[2].Calls = callList(macroCall("DestroyButton", {"b3"}));
    list->Append(std::move(third));
    EXPECT_TRUE(list->ExecMacros(view));
    ASSERT_TRUE(view->PnUserButtons->isVisible());
    TMacroBtn* first = MacroBtns().FindButton(view->WindowName(), QStringLiteral("b1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Button(), nullptr);
    EXPECT_EQ(first->Button()->Caption(), QStringLiteral("Zweiter"));

    // One size for all; the third wraps on a panel that holds two and a bit.
    TMacroBtn* b2 = MacroBtns().FindButton(view->WindowName(), QStringLiteral("b2"));
    TMacroBtn* b3 = MacroBtns().FindButton(view->WindowName(), QStringLiteral("b3"));
    const int w = first->Button()->width();
    const int h = first->Button()->height();
    EXPECT_GE(h, 30);
    // Adds up to 3w + 3, while three buttons starting at 2 end at 3w + 2. For w = 100 that is 303
    // against 302: one pixel to spare is not enough, and the third button wraps.
    view->PnUserButtons->setFixedWidth(2 + 2 * w + (w - 12) + 13);
    MacroBtns().ResizeMacroBtns(view->WindowName(), view->PnUserButtons, 96);
    EXPECT_EQ(first->Button()->pos(), QPoint(2, 2));
    EXPECT_EQ(b2->Button()->pos(), QPoint(2 + w, 2));
    EXPECT_EQ(b3->Button()->pos(), QPoint(2, 2 + h));
    EXPECT_EQ(b2->Button()->size(), QSize(w, h));
    // Rows touch each other and 6 pixels are added once. With h = 30, two rows need 66 and one row
    // 36.
    EXPECT_EQ(view->PnUserButtons->height(), 2 * h + 6);
    // Now 20 pixels remain beside three buttons, so they fit in one row. The layout is run again
    // by hand after the width has changed.
    view->PnUserButtons->setFixedWidth(2 + 3 * w + 20);
    MacroBtns().ResizeMacroBtns(view->WindowName(), view->PnUserButtons, 96);
    EXPECT_EQ(view->PnUserButtons->height(), h + 6);
    // The page below the buttons shows its picture as it does without them.
    const QImage shot = SettledShot(view);
    fwktest::savePng(shot, QStringLiteral("viewer-user-buttons.png"));
    // Compared channel by channel with a tolerance of 12, since this colour is read from a picture
    // of the whole window.
    const QColor picture = ShownColour(view, shot, QStringLiteral("pic"));
    EXPECT_NEAR(picture.red(), 0x20, 12);
    EXPECT_NEAR(picture.green(), 0x80, 12);
    EXPECT_NEAR(picture.blue(), 0xC0, 12);

    EXPECT_TRUE(run(view, macroCall("DisableButton", {"b2"})));
    EXPECT_FALSE(b2->Button()->isEnabled());
    // On the button just disabled, ChangeEnable turns it on again.
    EXPECT_TRUE(run(view, macroCall("ChangeEnable", {"b2"})));
    EXPECT_TRUE(b2->Button()->isEnabled());
    auto rebind = macroCall("ChangeButtonBinding", {"b2"});
    rebind->ParamValues()[1].Calls = callList(macroCall("SaveMark", {"Neu"}));
    EXPECT_TRUE(run(view, rebind));
    // The new list replaces the old one: the click saves "Neu", and "Knopf", bound when the button
    // was made, is never saved.
    b2->Button()->Click();
    EXPECT_NE(FindMacroMarker(QStringLiteral("Neu")), nullptr);
    EXPECT_EQ(FindMacroMarker(QStringLiteral("Knopf")), nullptr);

    // A button whose click destroys it: gone from the list, its control after the event, no crash.
    QPointer<TImgSpeedBtn> control = b3->Button();
    control->Click();
    EXPECT_EQ(MacroBtns().FindButton(view->WindowName(), QStringLiteral("b3")), nullptr);
    // The control must still exist here, because its own click has just been running. Its list
    // entry is gone already, so b3 must not be used any more.
    EXPECT_FALSE(control.isNull());
    // Deferred deletions are otherwise left to an event loop, which the test does not run, so they
    // are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control.isNull());
    // b1 and b2 are still there, so the panel stays open.
    EXPECT_TRUE(view->PnUserButtons->isVisible());
    MacroBtns().Clear();
}

TEST(ViewerMacros, ToolbarButtonsAddOnceAndGoFromTheirOwnClick)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    auto* toolbar = view->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    // The viewer's own tool bar entries are counted first, so the checks do not depend on how many
    // there are.
    const int before = int(toolbar->actions().size());

    auto create = macroCall("CreateToolbarButton", {"t1", "Merken"});
    create->ParamValues()[2].Calls = callList(macroCall("SaveMark", {"Leiste"}));
    EXPECT_TRUE(run(view, create));
    // A repeated identifier is accepted with True but changes nothing: the caption stays "Merken".
    // This differs from CreateButton, where the second caption wins.
    EXPECT_TRUE(run(view, macroCall("CreateToolbarButton", {"T1", "Anders"})));
    ASSERT_EQ(toolbar->actions().size(), before + 1);
    QAction* action = toolbar->actions().last();
    EXPECT_EQ(action->text(), QStringLiteral("Merken"));
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(run(view, macroCall("DisableToolbarButton", {"t1"})));
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(run(view, macroCall("EnableToolbarButton", {"t1"})));
    action->trigger();
    EXPECT_NE(FindMacroMarker(QStringLiteral("Leiste")), nullptr);

    auto selfDestroy = macroCall("CreateToolbarButton", {"t2", "Weg"});
    selfDestroy->ParamValues()[2].Calls = callList(macroCall("DestroyToolbarButton", {"t2"}));
    EXPECT_TRUE(run(view, selfDestroy));
    QPointer<QAction> gone = toolbar->actions().last();
    gone->trigger();
    // As with the panel buttons, the list forgets the button at once and the action is deleted
    // later. A deleted action leaves its tool bar by itself, which brings the count back to one
    // more than before.
    EXPECT_EQ(ToolbarBtns().FindButton(view->WindowName(), QStringLiteral("t2")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(toolbar->actions().size(), before + 1);
    // Clearing the list also takes the remaining button t1 off the tool bar.
    ToolbarBtns().Clear();
    EXPECT_EQ(toolbar->actions().size(), before);
}

TEST(ViewerMacros, ButtonAndToolbarImagesLoadOncePerIdAndShow)
{
    TMacroViewer viewer;
    TFrmHelpView* view = viewer.View;
    TFrmMain& main = *viewer.Harness->Main;
    MacroBtns().Clear();

    // Enabled and disabled pictures at one place of their lists; "@" takes the enabled picture and mask.
    EXPECT_TRUE(run(view, macroCall("LoadButtonImage", {"Blau", "Bild.png", "@", "@", "@"})));
    // Identifiers are stored once and found in any case, so "Blau", "blau" and "BLAU" are one
    // image at place 0.
    EXPECT_EQ(main.ButtonImages.FindImage(QStringLiteral("blau")).ImageIdx, 0);
    EXPECT_TRUE(run(view, macroCall("LoadButtonImage", {"BLAU", "Splash.png", "", "Bild.png", ""})));
    EXPECT_EQ(main.ILMButtonsE->Count(), 1); // replaced, not added
    EXPECT_EQ(main.ILMButtonsD->Count(), 1);
    // Place 0 now holds the splash picture, and its 401 by 300 pixels come out 16 wide, so
    // pictures are fitted to the size of the list.
    EXPECT_EQ(main.ILMButtonsE->CreateImage(0)->GetWidth(), 16u);
    // A picture the file lacks: the macro fails with a message and the lists stay as they were.
    viewer.Harness->Runner.Texts.clear();
    EXPECT_FALSE(run(view, macroCall("LoadButtonImage", {"Fehlt", "Fehlt.png", "", "@", "@"})));
    ASSERT_EQ(viewer.Harness->Runner.Texts.size(), 1);
    EXPECT_TRUE(viewer.Harness->Runner.Texts.first().contains(QStringLiteral("\"Fehlt.png\"")));
    // A count of 1 in both lists also shows that they stay in step. One index serves the enabled
    // and the disabled picture, so an entry in one list alone would shift the pairs after it.
    EXPECT_EQ(main.ILMButtonsE->Count(), 1);
    EXPECT_EQ(main.ILMButtonsD->Count(), 1);

    // A button made after the load shows the picture.
    EXPECT_TRUE(callList(macroCall("CreateButton", {"bild", "Mit Bild", "", "blau"}))->ExecMacros(view));
    TMacroBtn* button = MacroBtns().FindButton(view->WindowName(), QStringLiteral("bild"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->Button(), nullptr);
    // The button refers to the lists held by the main window and keeps just an index into them, so
    // the lists have to live as long as the button uses them.
    EXPECT_EQ(button->Button()->EnabledImages(), main.ILMButtonsE.get());
    EXPECT_EQ(button->Button()->DisabledImages(), main.ILMButtonsD.get());
    EXPECT_EQ(button->Button()->EnabledIndex(), 0);
    MacroBtns().Clear();

    // Tool-bar pictures: their own list, shown as the action's icon.
    EXPECT_TRUE(run(view, macroCall("LoadToolbarImage", {"leiste", "Bild.png", "@"})));
    EXPECT_EQ(main.ILMenu->Count(), 1);
    // Tool bar and button images have separate identifiers, each counting from 0. A name that is
    // not known gives -1, as the next check shows.
    EXPECT_EQ(main.ToolbarImages.FindImage(QStringLiteral("Leiste")).ImageIdx, 0);
    EXPECT_EQ(main.ButtonImages.FindImage(QStringLiteral("Leiste")).ImageIdx, -1);
    EXPECT_TRUE(run(view, macroCall("CreateToolbarButton", {"tb", "Bildknopf", "", "leiste"})));
    auto* toolbar = view->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    // Bild.png is asked for at 16 by 16 and read in the middle, away from the edges. Here the
    // colour has to match exactly, without the tolerance used for the window picture.
    const QImage icon = toolbar->actions().last()->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(8, 8), QColor(0x20, 0x80, 0xC0));
    ToolbarBtns().Clear();
}
