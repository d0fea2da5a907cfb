// The help viewer driven by a seeded random user: the viewer starts as the card designer starts it, on the tests'
// help file (topics with links of every kind, pop-ups, keywords, a second window class), in a home folder of its
// own, and the user works its windows at random: contents, index, search, links, pop-ups, back and forward,
// zoom, favourites, annotations, printing (into the tests' private queue where CUPS_SERVER names it), edit mode.
// Usage: random_user_viewer --seed=N --steps=N [--until=STEP] [--verbose]
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/spell/languages.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/shellopen.h"
#include "foundation/services.h"
#include "platform/language.h"
#include "tests/common/random_user.h"
#include "tests/helpviewer/viewerfixture.h"
#include "widgets/datacombobox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Makes the run's folder and points the environment at it, so the viewer reads and writes no
// settings of the real user. Must run before QApplication exists, because Qt and fontconfig read
// these variables when they start. Returns the folder, which lies above the home; ends the program
// with 2 if it cannot be made.
std::string makeHome(uint64_t Seed)
{
    std::string folder = "/tmp/fwk-random-viewer-" + std::to_string(Seed) + "-XXXXXX";
    // mkdtemp replaces the six X in the string itself, so from here on folder holds the real name,
    // unique even when the same seed runs twice at once.
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    const std::string home = folder + "/home";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
    QDir().mkpath(QString::fromStdString(folder + "/run"));
    // The runtime folder must belong to its owner alone, as the XDG rules ask; Qt complains about
    // wider rights.
    QFile::setPermissions(QString::fromStdString(folder + "/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Fonts come from the tests' folder, so the text's widths, and with them the places clicked,
    // do not hang on the fonts the machine has installed.
    setenv("FONTCONFIG_PATH", FWK_TEST_FONTS_DIR, 1);
    setenv("FONTCONFIG_FILE", FWK_TEST_FONTS_DIR "/suite.conf", 1);
    // A platform set by the caller stays, so a run can also be watched on a real display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The page engine's sandbox cannot run as root.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // Without a queue named by the caller, CUPS is pointed at a socket path inside the new folder,
    // which keeps printouts away from the machine's own printers.
    if (!std::getenv("CUPS_SERVER"))
        setenv("CUPS_SERVER", (folder + "/no-cups.sock").c_str(), 1);
    return folder;
}

// The display in edit mode, as the authoring tool hosts it (the viewer itself only browses): a window of its own
// with a topic whose words the German speller marks, for typing, keys and the speller's menu.
class TEditorWindow {
public:
    // The languages must be read before the German one is looked up, and the pool and the speller
    // are set before the text is loaded.
    explicit TEditorWindow(const QString& Folder)
    {
        FPool.ReadInfos(QStringLiteral(FWK_SOURCE_DIR "/helpviewer"), Folder + QStringLiteral("/sprachen"), &FSilent);
        helpviewer::SetProjectLanguage(FPool.FindInfo(QStringLiteral("de-DE")));
        FEdit.setWindowTitle(QStringLiteral("Bearbeiten"));
        FEdit.SetBrowseMode(false);
        FEdit.SetAutoTargets(true);
        FEdit.SetLanguagePool(&FPool);
        FEdit.SetSpellCheck(true);
        FEdit.resize(640, 420);
        // The misspelt words are those that Look searches for; change both together, or the
        // speller's menu is no longer aimed at.
        FEdit.SetSource(QStringLiteral(
            "<html><head><title>Entwurf</title></head><body><h2>Ein Entwurff</h2><p>Das Haus hatt ein Dach und "
            "<b>drei Fensterr</b>.</p><ul><li>Erstens</li><li>Zweitenz</li></ul><table border=\"1\"><tr><td>A</td>"
            "<td>Bee</td></tr></table><p><a href=\"\u00B6[L1]\u00B6\">Verweis</a> und mehr Textt.</p></body></html>"));
        FEdit.show();
    }
    // The project language points into FPool. This body runs before the members are destroyed, so
    // the pointer is cleared while the pool still lives.
    ~TEditorWindow() { helpviewer::SetProjectLanguage(nullptr); }

    bool Visible() const { return FEdit.isVisible(); }
    // The widget that takes the display's input, and where a word the speller marks is shown (as the page told
    // last; null before): a reader sees the wavy line and right-clicks it.
    QWidget* Surface() { return FEdit.focusProxy() ? FEdit.focusProxy() : &FEdit; }
    QPoint MarkedWord() const { return FMarked; }
    // Asks the page where a marked word lies. The answer comes later through the callback; until
    // then MarkedWord gives the place found before, which may be out of date after an edit.
    void Look()
    {
        // One question at a time, and none while the display is busy; the next observation tries
        // again.
        if (FLooking || FEdit.Busy())
            return;
        FLooking = true;
        // Walks the text in document order and returns the centre of the first listed word found,
        // at the start the one in "Ein Entwurff". Once the user has edited that word away, the
        // next one is found; with none left the script returns null.
        FEdit.RunAgent(
            QStringLiteral("(function(){var words=['Entwurff','hatt','Fensterr','Zweitenz','Textt','Bee'];"
                           "var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n;"
                           "while((n=w.nextNode())){for(var k=0;k<words.length;++k){var i=n.data.indexOf(words[k]);"
                           "if(i<0)continue;var r=document.createRange();r.setStart(n,i);"
                           "r.setEnd(n,i+words[k].length);var b=r.getBoundingClientRect();"
                           "return [b.left+b.width/2,b.top+b.height/2];}}return null;})()"),
            [this](const QVariant& Result) {
                FLooking = false;
                const QVariantList at = Result.toList();
                // The page measures in CSS pixels, the click in widget pixels: a centre of (100,
                // 40) at a zoom of 1.5 becomes (150, 60). Any answer that is not a pair gives the
                // null point, which act takes as no word to click.
                FMarked = at.size() == 2 ? QPoint(qRound(at[0].toDouble() * FEdit.zoomFactor()),
                                                  qRound(at[1].toDouble() * FEdit.zoomFactor()))
                                         : QPoint();
            });
    }

private:
    // Handed to ReadInfos as its dialog; answers 1 at once without a window, so reading the
    // languages cannot stop at a modal question.
    class TSilentDialog : public TParamDialog {
    public:
        int ExecuteParams(const QStringList&) override { return 1; }
    };
    TSilentDialog FSilent;
    // Declared before FEdit, which is given a pointer to it: members are destroyed in reverse
    // order, so the display goes first.
    helpviewer::TLanguagePool FPool;
    helpviewer::TOrvHTMLEdit FEdit;
    QPoint FMarked;
    // True from the script's start until its answer.
    bool FLooking = false;
};

// Joins the random user to the viewer through callbacks. act chooses and makes a gesture, Touched
// notes where the input went, and observe compares each viewer window with its last known state
// and reports what was reached. The callbacks capture this object and its references, so all of
// them must live as long as the user runs.
class TViewerUser {
public:
    TViewerUser(fwktest::TRandomUser& User, helpviewer::TFrmMain& Main, TEditorWindow& Editor, const QString& Folder)
        : FUser(User), FMain(Main), FEditor(Editor), FFolder(Folder)
    {
        FUser.ActOnMain = [this] { act(); };
        FUser.Ready = [this] { return FMain.MainForm() && FMain.MainForm()->isVisible(); };
        // "Beenden" ends the viewer (from the main window; a second window only closes, left alone with it).
        FUser.Avoid = [](const QAction* Action) {
            return Action->text().remove(QLatin1Char('&')) == QLatin1String("Beenden");
        };
        // Alt+F4 would close a window past the menu entry avoided above. Other modifiers held with
        // Alt do not matter, and F4 without Alt stays allowed.
        FUser.AvoidKey = [](int Key, Qt::KeyboardModifiers Keys) {
            return Key == Qt::Key_F4 && (Keys & Qt::AltModifier);
        };
        // Two paths directly in the run's folder, the second being the very help file the viewer
        // has open, and one below a folder that this program does not create.
        FUser.Files = [this] {
            return QStringList{FFolder + QStringLiteral("/Ausdruck.pdf"), FFolder + QStringLiteral("/Hilfe.ttxh"),
                               FFolder + QStringLiteral("/fehlt/nichts.pdf")};
        };
        watchCoverage();
    }

private:
    // What the reader must reach: topics by contents, index, search and links, pop-ups, back and forward,
    // zoom, favourites, annotations, the print dialog and a printout, a second window.
    void watchCoverage()
    {
        // The names must match those given to Reached letter for letter. Those beginning "topic
        // from" are put together in observe from area's result, so a renamed navigation tab must
        // be renamed here too.
        FUser.Expect({QStringLiteral("topic from Inhalt"), QStringLiteral("topic from Index"),
                      QStringLiteral("topic from Suchen"), QStringLiteral("topic from the page"),
                      QStringLiteral("search hits listed"), QStringLiteral("pop-ups"), QStringLiteral("back"),
                      QStringLiteral("forward"), QStringLiteral("zoom"), QStringLiteral("favourites changed"),
                      QStringLiteral("printed"), QStringLiteral("second window"), QStringLiteral("edit mode"),
                      QStringLiteral("speller menu"), QStringLiteral("context menus opened")});
        FUser.ExpectDialogs({QStringLiteral("helpviewer::TDlgAnnotate"), QStringLiteral("QPrintDialog"),
                             QStringLiteral("helpviewer::TDlgPrintPreview")});
        // Runs with the widget a gesture goes to; the area is kept because the topic it brings may
        // appear several observations later.
        FUser.Touched = [this](QWidget* Target, const QString& Gesture) {
            FArea = area(Target);
            // The input goes to a widget inside the display, so its parents are searched. A
            // display in browse mode does not count as edit mode.
            for (QWidget* w = Target; w; w = w->parentWidget())
                if (auto* edit = qobject_cast<helpviewer::TOrvHTMLEdit*>(w); edit && !edit->BrowseMode())
                    FUser.Reached(QStringLiteral("edit mode"), Gesture);
            if (fwktest::TRandomUser::Within(Target, "helpviewer::TSpellMenu"))
                FUser.Reached(QStringLiteral("speller menu"), Gesture);
        };
        // A reader waits for the page to show and the printout to be made.
        FUser.Busy = [] {
            // Hidden viewer windows are passed over, so one left loading does not hold up the
            // user. The editor's window is no TFrmHelpView and does not count here.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* view = qobject_cast<helpviewer::TFrmHelpView*>(window);
                    view && view->isVisible() && (view->TTETopic()->Busy() || view->PrintWorking()))
                    return true;
            return false;
        };
        FUser.Observe = [this] { observe(); };
    }

    // Where a widget lies: a tab of the navigation, the page, or elsewhere (empty).
    static QString area(QWidget* Target)
    {
        // Goes up from the widget to the first parent that tells the place: from the list of hits,
        // for example, up to its tab's page, which gives "Suchen".
        for (QWidget* w = Target; w; w = w->parentWidget()) {
            if (w->inherits("helpviewer::TOrvHTMLEdit"))
                return QStringLiteral("the page");
            // QTabWidget keeps its pages in an inner stack, so the tab widget is the page's
            // grandparent. indexOf confirms that w is itself a page and not the tab bar or another
            // part.
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->objectName() == QLatin1String("PCNavigation") && tabs->indexOf(w) >= 0)
                return tabs->tabText(tabs->indexOf(w));
        }
        return QString();
    }

    // Compares first and stores afterwards. A window seen for the first time has nothing stored,
    // so its opening topic, zoom and favourites become the starting point and are not reported as
    // changes.
    void observe()
    {
        FEditor.Look();
        // Asked once for the whole pass, so the topics and FArea are treated alike even if a page
        // finishes meanwhile.
        const bool busy = FUser.Busy();
        int shown = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* view = qobject_cast<helpviewer::TFrmHelpView*>(window);
            if (!view)
                continue;
            if (view->isVisible())
                ++shown;
            // Connects a window's signals once; without the set, every observation would add
            // another connection and each event would be reported many times.
            if (!FHooked.contains(view)) {
                FHooked.insert(view);
                // FContext as receiver ends these connections with this object. Being the last
                // member it is destroyed first, so a viewer window closing later does not call
                // into the sets and maps already gone.
                QObject::connect(view, &helpviewer::TFrmHelpView::popupShown, &FContext,
                                 [this] { FUser.Reached(QStringLiteral("pop-ups")); });
                QObject::connect(view, &helpviewer::TFrmHelpView::printFinished, &FContext, [this](bool ok) {
                    if (ok)
                        FUser.Reached(QStringLiteral("printed"));
                });
                QObject::connect(view->AcBack, &QAction::triggered, &FContext,
                                 [this] { FUser.Reached(QStringLiteral("back")); });
                QObject::connect(view->AcForward, &QAction::triggered, &FContext,
                                 [this] { FUser.Reached(QStringLiteral("forward")); });
                // Forgets the address, since a later window may be created at the same one and
                // must be connected anew.
                QObject::connect(view, &QObject::destroyed, &FContext, [this, view] { FHooked.remove(view); });
            }
            // The topic a step brought, once its page is there, by where the step's input went.
            helpviewer::TTopic* topic = view->AktTopic();
            // An empty FArea means the input went elsewhere, to a tool button for example, and the
            // topic is credited to no source.
            if (FTopics.contains(view) && FTopics.value(view) != topic && !FArea.isEmpty())
                FUser.Reached(QStringLiteral("topic from ") + FArea);
            // While a page loads, the old topic stays stored, so the change remains visible and is
            // credited to the input that began it. The same change may therefore be reported in
            // more than one pass.
            if (!busy)
                FTopics.insert(view, topic);
            const double zoom = view->TTETopic()->zoomFactor();
            // Compared exactly: the factor is read back and not computed here, so any difference
            // is a real change.
            if (FZooms.contains(view) && FZooms.value(view) != zoom)
                FUser.Reached(QStringLiteral("zoom"));
            FZooms.insert(view, zoom);
            if (auto* favourites = view->findChild<QListWidget*>(QStringLiteral("LBFavoriten"))) {
                if (FFavourites.contains(view) && FFavourites.value(view) != favourites->count())
                    FUser.Reached(QStringLiteral("favourites changed"));
                FFavourites.insert(view, favourites->count());
            }
            // Hits stay listed after a search, so they count only while the last input went to the
            // search tab.
            if (view->LBSuchTopics && view->LBSuchTopics->count() > 0 && FArea == QLatin1String("Suchen"))
                FUser.Reached(QStringLiteral("search hits listed"));
        }
        if (shown > 1)
            FUser.Reached(QStringLiteral("second window"));
        // Once all is at rest the input has had its effect; a topic that changes later must not be
        // credited to it.
        if (!busy)
            FArea.clear();
    }

    // The windows a gesture may start in, the editor's among them. Pop-ups and tooltips are left
    // out, and so are windows at most 4 pixels wide, which offer nothing to aim at.
    QList<QWidget*> windows() const
    {
        QList<QWidget*> result;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip
                && window->width() > 4)
                result.append(window);
        return result;
    }

    // One gesture per call. Of 100 rolls 12 go to the menus, 18 to Tab and Enter, 6 to the
    // navigation, 2 to a marked word, 5 to single keys, 2 to runs of keys, 5 to typing and 50 to
    // any widget. Choices are drawn from FUser, so they follow the seed; another draw put in
    // between shifts all that come after it.
    void act()
    {
        const QList<QWidget*> open = windows();
        if (open.isEmpty())
            return;
        QWidget* window = FUser.Pick(open);
        const int r = FUser.Below(100);
        if (r < 12) {
            if (auto* bar = window->findChild<QMenuBar*>(); bar && bar->isVisible()) {
                QList<QAction*> menus;
                // A menu that has no room in the bar has an empty rectangle and cannot be clicked.
                for (QAction* action : bar->actions())
                    if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
                        menus.append(action);
                if (!menus.isEmpty()) {
                    QAction* menu = FUser.Pick(menus);
                    FUser.Say(QStringLiteral("open the menu \"%1\" of %2")
                                  .arg(menu->text().remove(QLatin1Char('&')), fwktest::TRandomUser::Describe(window)));
                    FUser.Click(bar, bar->actionGeometry(menu).center());
                    return;
                }
            }
            // Also reached by windows without a visible menu bar, so the roll is not lost.
            FUser.ActOnWidgets(window);
        } else if (r < 30) {
            // Links by the keyboard: Tab walks them, Enter follows one.
            QWidget* target = fwktest::TRandomUser::KeyTarget(window);
            // Tab is the more frequent, 60 to 40, so the focus moves on past the first links
            // before one is followed.
            const bool follow = FUser.Chance(40);
            FUser.Say(QStringLiteral("press %1 on %2")
                          .arg(follow ? QStringLiteral("Enter") : QStringLiteral("Tab"),
                               fwktest::TRandomUser::Describe(target)));
            FUser.Key(target, follow ? Qt::Key_Return : Qt::Key_Tab);
        } else if (r < 36) {
            // If the window has no navigation, navigate falls back to any widget.
            navigate(window);
        } else if (r < 38 && FEditor.Visible() && !FEditor.MarkedWord().isNull()) {
            // Rolls 36 and 37. With the editor closed or no word known they fall through to the
            // next branch, which then has 7 rolls in place of 5.
            const QPoint at = FEditor.MarkedWord();
            FUser.Say(QStringLiteral("right click the word the speller marks at (%1, %2) of \"Bearbeiten\"")
                          .arg(at.x())
                          .arg(at.y()));
            FUser.Click(FEditor.Surface(), at, Qt::RightButton);
        } else if (r < 43) {
            FUser.KeyGesture(window);
        } else if (r < 45) {
            FUser.KeyRunGesture(window);
        } else if (r < 50) {
            FUser.TypeGesture(window);
        } else {
            FUser.ActOnWidgets(window);
        }
    }

    // The navigation as a reader uses it: a tab, then an entry of the contents, a keyword typed into the index
    // or a word into the search, a hit or keyword shown.
    void navigate(QWidget* Window)
    {
        auto* tabs = Window->findChild<QTabWidget*>(QStringLiteral("PCNavigation"));
        // Covers the editor and dialogs, which have no navigation, and a navigation that is hidden
        // or drawn too narrow to hit.
        if (!tabs || !tabs->isVisible() || tabs->width() < 20) {
            FUser.ActOnWidgets(Window);
            return;
        }
        QTabBar* bar = tabs->tabBar();
        // Four times in ten a tab is clicked, perhaps the one already open; otherwise the open tab
        // is used. The step ends with the click, so a new tab's content is worked in a later step.
        if (FUser.Chance(40)) {
            const int tab = FUser.Below(tabs->count());
            FUser.Say(QStringLiteral("click the tab \"%1\" of %2")
                          .arg(tabs->tabText(tab), fwktest::TRandomUser::Describe(Window)));
            FUser.Click(bar, bar->tabRect(tab).center());
            return;
        }
        QWidget* page = tabs->currentWidget();
        // The contents tab's page is the tree itself; index and search hold their fields inside a
        // page and are found by name further down.
        if (auto* tree = qobject_cast<QTreeWidget*>(page); tree && tree->topLevelItemCount() > 0) {
            // A visible entry of the contents, opened or shown.
            QList<QTreeWidgetItem*> items;
            // An entry below a closed one has an empty rectangle, so only entries whose parents
            // are open are offered.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (!tree->visualItemRect(*it).isEmpty())
                    items.append(*it);
            if (items.isEmpty())
                return FUser.ActOnWidgets(page);
            QTreeWidgetItem* item = FUser.Pick(items);
            const QPoint at = tree->visualItemRect(item).center();
            // 15 of 100 are right clicks. Of the other 85, 40 percent are double clicks, which
            // makes 34 double and 51 single clicks.
            if (FUser.Chance(15)) {
                FUser.Say(QStringLiteral("right click the entry \"%1\" of %2")
                              .arg(item->text(0), fwktest::TRandomUser::Describe(tree)));
                FUser.Click(tree->viewport(), at, Qt::RightButton);
                return;
            }
            const bool twice = FUser.Chance(40);
            FUser.Say(QStringLiteral("%1 the entry \"%2\" of %3")
                          .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"), item->text(0),
                               fwktest::TRandomUser::Describe(tree)));
            if (twice)
                FUser.DoubleClick(tree->viewport(), at);
            else
                FUser.Click(tree->viewport(), at);
            return;
        }
        static const QStringList words = {QStringLiteral("Haus"),    QStringLiteral("Ab"),     QStringLiteral("Thema"),
                                          QStringLiteral("Zeit"),    QStringLiteral("Absatz"), QStringLiteral("Labor"),
                                          QStringLiteral("Zweites"), QStringLiteral("x"),      QStringLiteral("Text")};
        // The click brings the focus, then Ctrl+A selects the old text so that the word replaces
        // it; without that the words of several steps would run together.
        const auto typeInto = [this](QWidget* Edit, const QString& Word, bool Enter) {
            FUser.Say(QStringLiteral("type \"%1\" into %2%3")
                          .arg(Word, fwktest::TRandomUser::Describe(Edit),
                               Enter ? QStringLiteral(" and press Enter") : QString()));
            FUser.Click(Edit, Edit->rect().center());
            QWidget* target = fwktest::TRandomUser::KeyTarget(Edit);
            FUser.Key(target, Qt::Key_A, Qt::ControlModifier);
            FUser.Type(target, Word);
            if (Enter)
                FUser.Key(fwktest::TRandomUser::KeyTarget(Edit), Qt::Key_Return);
        };
        // Called with either a tree or a list, the other null. False means that nothing was there
        // to click, also when the widget was not found, and the caller types instead.
        const auto showFrom = [this](QTreeWidget* Tree, QListWidget* List) {
            QList<QPoint> points;
            // The entries' rectangles are in the viewport's coordinates, so the click must go
            // there and not to the tree or list. It is null only when both are, and then no points
            // are found and it is not used.
            QWidget* viewport = Tree ? Tree->viewport() : List ? List->viewport() : nullptr;
            if (Tree)
                for (QTreeWidgetItemIterator it(Tree); *it; ++it)
                    if (!Tree->visualItemRect(*it).isEmpty())
                        points.append(Tree->visualItemRect(*it).center());
            if (List)
                for (int i = 0; i < List->count(); ++i)
                    if (!List->visualItemRect(List->item(i)).isEmpty())
                        points.append(List->visualItemRect(List->item(i)).center());
            if (points.isEmpty())
                return false;
            const QPoint at = FUser.Pick(points);
            FUser.Say(QStringLiteral("double click the entry at (%1, %2) of %3")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(fwktest::TRandomUser::Describe(viewport)));
            FUser.DoubleClick(viewport, at);
            return true;
        };
        if (auto* edit = page->findChild<QLineEdit*>(QStringLiteral("EdtIdxKeyword")); edit && edit->isVisible()) {
            if (FUser.Chance(50) && showFrom(page->findChild<QTreeWidget*>(QStringLiteral("TVKeywords")), nullptr))
                return;
            // Types the beginning of a word, as one does in an index: "Labor" cut to 3 gives
            // "Lab", while "x" stays whole. No Enter here, unlike the search below.
            typeInto(edit, FUser.Pick(words).left(FUser.Between(1, 4)), false);
            return;
        }
        if (auto* search = page->findChild<QComboBox*>(QStringLiteral("CBSuchBegriff"));
            search && search->isVisible()) {
            // Half the time a hit is shown, if there are any. Before the first search the list is
            // empty, so this falls through to typing a word.
            if (FUser.Chance(50) && showFrom(nullptr, page->findChild<QListWidget*>(QStringLiteral("LBSuchTopics"))))
                return;
            typeInto(search, FUser.Pick(words), true);
            return;
        }
        // Any other tab, the favourites for example, has no gesture of its own.
        FUser.ActOnWidgets(page);
    }

    fwktest::TRandomUser& FUser;
    helpviewer::TFrmMain& FMain;
    TEditorWindow& FEditor;
    QString FFolder;
    // Where the last input went, as area names it; emptied by observe when the viewer is at rest.
    QString FArea;
    // The viewer windows whose signals are connected. The maps below hold what the last
    // observation saw of each window.
    QSet<helpviewer::TFrmHelpView*> FHooked;
    QHash<helpviewer::TFrmHelpView*, helpviewer::TTopic*> FTopics;
    QHash<helpviewer::TFrmHelpView*, double> FZooms;
    QHash<helpviewer::TFrmHelpView*, int> FFavourites;
    // The watches of the windows end with the user.
    QObject FContext;
};

} // namespace

// Order matters: the environment first, then the application, the help file, the viewer and last
// the user. Returns the user's result, or 2 when the help file cannot be written or the viewer
// does not start.
int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Answered before any folder is made, so asking for help leaves nothing behind.
    if (arguments.contains(QStringLiteral("--help"))) {
        std::printf("random_user_viewer %s\n", qPrintable(fwktest::TRandomUserOptions::Usage()));
        return 0;
    }
    const fwktest::TRandomUserOptions options = fwktest::TRandomUserOptions::FromArguments(arguments);
    const QString folder = QString::fromStdString(makeHome(options.Seed));
    fwktest::TRandomUser::WatchStart(options.StallSeconds, folder);

    // The help schemes, and the viewer program as the print service: this program is no print service.
    hvtest::PrepareWebEngine();
    // Qt gets the program's name alone, so it does not try to read the test's own options. It
    // keeps references to both variables, which must live as long as app.
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    QApplication app(appArgc, appArgv);
    QApplication::setApplicationName(QStringLiteral("TtxViewer"));
    InstallGermanLanguage();
    // The user may close every window; without this the application would quit in the middle of
    // the run.
    QApplication::setQuitOnLastWindowClosed(false);
    InitSearchIcons();

    const QString helpFile = folder + QStringLiteral("/Hilfe.ttxh");
    // The main window shows every tool button: hide, back and forward, stop, refresh, home, options, print,
    // the jumps, font size and browsing.
    const int mask = 2 | 4 | 8 | 16 | 32 | 64 | 4096 | 8192 | 262144 | 524288 | 1048576 | 2097152 | 4194304;
    {
        // The block's end closes the file and writes out what is buffered, before the viewer opens
        // it.
        QFile file(helpFile);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        hvtest::TViewerFixture fixture(mask, false, 60, 3);
        // The house topic offers the file's pop-ups: a click pop-up, a tooltip one and a button.
        for (auto& page : fixture.Pages)
            if (page.first == 4)
                page.second = QStringLiteral(
                    "<html><head><title>Haus</title></head><body><p>Haus</p>"
                    "<p><a id=\"p1\" href=\"\u00B6[P#1]\u00B6\">Hallo</a> <a id=\"t2\" href=\"\u00B6[T#2]\u00B6\">Tipp</a> "
                    "<a id=\"l1\" href=\"\u00B6[L1]\u00B6\">Zum Anfang</a> <button id=\"Btn7\">Knopf</button></p></body></html>");
        // Built after the page was replaced, so the file holds the new topic.
        file.write(fixture.build());
    }
    // Links that leave the help file are handed to the desktop: here only recorded.
    helpviewer::ShellOpener = [](const QUrl& Url) {
        std::fprintf(stderr, "(the desktop would open %s)\n", qPrintable(Url.toString()));
        return true;
    };
    std::fprintf(stderr, "Random user of the help viewer in %s\n", qPrintable(folder));

    int result = 0;
    {
        // The block ends the user, the editor and the viewer before the search icons are released
        // below.
        helpviewer::TViewerParams params;
        params.HelpFile = helpFile;
        params.ParentProg = QStringLiteral("FWK5_Main");
        helpviewer::TFrmMain frmMain(params);
        // Set before Start, so the viewer already works with the run's own folders when it starts.
        frmMain.Model.UserDataFolder = folder + QStringLiteral("/data");
        frmMain.Model.LocalMakerFolder = folder + QStringLiteral("/maker");
        if (!frmMain.Start())
            return 2;
        fwktest::TRandomUser user(options);
        TEditorWindow editor(folder);
        TViewerUser viewerUser(user, frmMain, editor, folder);
        // Runs when the event loop first turns, inside user.Run, as a program's first idle moment
        // would. A failure is only told; the user still begins.
        QTimer::singleShot(0, &frmMain, [&frmMain] {
            if (!frmMain.FirstIdle())
                std::fprintf(stderr, "The viewer did not open its help file.\n");
        });
        result = user.Run();
    }
    DoneSearchIcons();
    // After a failed run the folder stays, with the help file and the user's data to look into.
    if (result == 0)
        QDir(folder).removeRecursively();
    return result;
}
