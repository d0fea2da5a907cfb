// A reader's walk through the viewer's windows: each opened the way the reader opens it, clicks, keys and right
// clicks given to the window, and a picture of each in build/test-output/walks/viewer/.
#include "tests/helpviewer/editpage.h"
#include "tests/helpviewer/viewerfixture.h"

#include "foundation/services.h"
#include "helpviewer/htmledit/htmlspell.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/spell/languages.h"
#include "helpviewer/spell/spellcheck.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"

#include "tests/common/test_support.h"
#include "widgets/imgbutton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

using namespace helpviewer;
using namespace hvtest;
using helpviewer::JsString;

namespace {

[[maybe_unused]] const bool walkEngineReady = PrepareWebEngine();

// Every tool-bar button of a window class: hide, the contents steps, back, forward, stop, refresh, home, font
// size, print, options and both jumps.
constexpr int AllButtons = 2 | 4 | 8 | 16 | 32 | 64 | 4096 | 8192 | 262144 | 524288 | 1048576 | 2097152 | 4194304;

void pause(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    WaitFor([&] { return deadline.hasExpired(); });
}

void picture(QWidget* window, const QString& name)
{
    EXPECT_TRUE(fwktest::savePng(window->grab().toImage(), QStringLiteral("walks/viewer/%1.png").arg(name)))
        << name.toStdString();
}

// A click of the reader's mouse on a widget of a window, through that window.
void clickOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1))
{
    QWidget* window = widget->window();
    const QPoint local = at.x() < 0 ? widget->rect().center() : at;
    QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, local));
}

QStringList entries(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(QLatin1Char('&')));
    return texts;
}

// The open pop-up menu, waited for.
QMenu* openMenu()
{
    QMenu* shown = nullptr;
    WaitFor(
        [&] {
            shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return shown != nullptr;
        },
        5000);
    return shown;
}

struct TWalk {
    TViewerFixture Fixture{AllButtons, true};
    TViewerHarness Harness{Fixture};
    TFrmHelpView* View = nullptr;

    bool Open()
    {
        if (!Harness.Start())
            return false;
        View = Harness.MainView();
        View->show();
        View->activateWindow();
        return Harness.Shows(View, 1);
    }
    QWidget* ToolButton(QAction* action) const
    {
        for (QToolBar* bar : View->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action); button && button->isVisible())
                return button;
        return nullptr;
    }
};

} // namespace

TEST(ViewerWalk, ToolBarMenusAndNavigationTabs)
{
    TWalk walk;
    ASSERT_TRUE(walk.Open());
    TFrmHelpView* view = walk.View;
    SettledShot(view);
    picture(view, QStringLiteral("01-fenster"));

    // The tool bar: one button per action, in the window's order, with the action's caption; "Abbrechen" and
    // "Optionen" are greyed.
    QStringList captions;
    for (QAction* action :
         {view->AcHideShow, view->AcTocPrev, view->AcTocNext, view->AcBack, view->AcForward, view->AcStop,
          view->AcRefresh, view->AcHome, view->AcFontSize, view->AcPrint, view->AcOptions}) {
        QWidget* button = walk.ToolButton(action);
        ASSERT_TRUE(button) << action->text().toStdString();
        captions << qobject_cast<QToolButton*>(button)->text();
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Ausblenden"), QStringLiteral("Vorheriges"), QStringLiteral("Nächstes"),
                           QStringLiteral("Zurück"), QStringLiteral("Vorwärts"), QStringLiteral("Abbrechen"),
                           QStringLiteral("Aktualisieren"), QStringLiteral("Startseite"),
                           QStringLiteral("Schriftgröße"), QStringLiteral("Drucken"), QStringLiteral("Optionen")}));
    EXPECT_FALSE(walk.ToolButton(view->AcStop)->isEnabled());
    EXPECT_FALSE(walk.ToolButton(view->AcOptions)->isEnabled());
    // Nothing to go back to yet.
    EXPECT_FALSE(walk.ToolButton(view->AcBack)->isEnabled());

    // The menu bar's menus, each opened by a click on its title and closed by Escape.
    QMenuBar* bar = view->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    const struct {
        const char* Title;
        QStringList Entries;
    } menus[] = {
        {"Datei", {"Druckvorschau ...", "Drucken ...", "-", "Beenden"}},
        {"Bearbeiten", {"Kopieren", "Alles auswählen", "-", "In diesem Thema suchen ...", "-", "Anmerken ..."}},
        {"Ansicht", {"Navigationsregister", "-", "Abbrechen", "Aktualisieren", "-", "Suchbegriff hervorheben"}},
        {"Wecheln zu", {"Zurück", "Vorwärts", "Vorheriges im Inhalt", "Nächstes im Inhalt", "Startseite", "-"}},
        {"?", {"Info ...", "Info zum Hilfetext ..."}},
    };
    int index = 0;
    for (const auto& m : menus) {
        QAction* title = nullptr;
        for (QAction* action : bar->actions())
            if (action->text().remove(QLatin1Char('&')) == QString::fromUtf8(m.Title))
                title = action;
        ASSERT_TRUE(title) << m.Title;
        clickOn(bar, Qt::LeftButton, bar->actionGeometry(title).center());
        QMenu* menu = openMenu();
        ASSERT_TRUE(menu) << m.Title;
        QStringList shown = entries(menu);
        // The browse-sequence entries of "Wecheln zu" are hidden without a sequence.
        EXPECT_EQ(shown.mid(0, m.Entries.size()), m.Entries)
            << m.Title << ": " << shown.join(QLatin1Char('|')).toStdString();
        picture(menu, QStringLiteral("02-menue-%1").arg(++index));
        QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }, 5000)) << m.Title;
    }

    // The page's own context menu at a right click, closed by Escape.
    TOrvHTMLEdit* page = view->TTETopic();
    QWidget* surface = page->focusProxy() ? page->focusProxy() : page;
    clickOn(surface, Qt::RightButton, QPoint(200, 300));
    QMenu* context = openMenu();
    ASSERT_TRUE(context);
    EXPECT_EQ(entries(context),
              (QStringList{QStringLiteral("Zurück"), QStringLiteral("Vorwärts"), QStringLiteral("-"),
                           QStringLiteral("Alles auswählen"), QStringLiteral("-"), QStringLiteral("Drucken"),
                           QStringLiteral("Druckvorschau ..."), QStringLiteral("Aktualisieren"), QStringLiteral("-"),
                           QStringLiteral("Anmerken ...")}));
    picture(context, QStringLiteral("03-seitenmenue"));
    QTest::keyClick(context->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !context->isVisible(); }, 5000));

    // Each navigation tab by a click on its tab.
    QTabWidget* tabs = view->findChild<QTabWidget*>(QStringLiteral("PCNavigation"));
    ASSERT_TRUE(tabs);
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            tabTexts << tabs->tabText(i);
    EXPECT_EQ(tabTexts, (QStringList{QStringLiteral("Inhalt"), QStringLiteral("Index"), QStringLiteral("Suchen"),
                                     QStringLiteral("Favoriten")}));
    for (int i = 0; i < 4; ++i) {
        clickOn(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(i).center());
        EXPECT_EQ(tabs->currentIndex(), i);
        pause(100);
        picture(view, QStringLiteral("04-register-%1").arg(i + 1));
    }

    // "Suchen": the search button is greyed until a term is typed; Enter starts the search.
    clickOn(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(2).center());
    EXPECT_FALSE(view->BtnSuchStart->isEnabled());
    clickOn(view->CBSuchBegriff);
    QTest::keyClicks(view->CBSuchBegriff, QString()); // focus only
    for (const char c : QByteArray("Haus"))
        QTest::keyClick(view->windowHandle(), c);
    EXPECT_TRUE(view->BtnSuchStart->isEnabled());
    QTest::keyClick(view->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return view->LBSuchTopics->count() > 0; }, 5000));
    EXPECT_FALSE(view->BtnSuchAnzeigen->isEnabled());
    pause(100);
    picture(view, QStringLiteral("05-suche"));
}

TEST(ViewerWalk, AnnotationAboutAndTopicChoiceDialogs)
{
    TWalk walk;
    ASSERT_TRUE(walk.Open());
    TFrmHelpView* view = walk.View;
    // Each dialog is shown as the reader meets it, pictured, and left by the key the test gives.
    QStringList met;
    std::function<void(QDialog*)> inside;
    walk.Harness.Runner.Answer = [&](QDialog* dialog) {
        met << dialog->objectName();
        dialog->setResult(0);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        if (inside)
            inside(dialog);
        return dialog->result();
    };

    // "Anmerken ...": saving is greyed while the note is empty or blank, as is deleting for a topic without a
    // note; Escape leaves it.
    inside = [&](QDialog* dialog) {
        auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("MmText"));
        auto* save = dialog->findChild<TImgButton*>(QStringLiteral("BtnSave"));
        auto* del = dialog->findChild<TImgButton*>(QStringLiteral("BtnDelete"));
        ASSERT_TRUE(text && save && del);
        EXPECT_FALSE(save->isEnabled());
        EXPECT_FALSE(del->isEnabled());
        clickOn(text);
        for (const char c : QByteArray("   "))
            QTest::keyClick(dialog->windowHandle(), c);
        EXPECT_FALSE(save->isEnabled());
        for (const char c : QByteArray("Notiz"))
            QTest::keyClick(dialog->windowHandle(), c);
        EXPECT_TRUE(save->isEnabled());
        picture(dialog, QStringLiteral("06-anmerken"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    };
    view->MnAnmerken->trigger();
    ASSERT_EQ(met.size(), 1);
    EXPECT_EQ(met.last(), QStringLiteral("DlgAnnotate"));
    EXPECT_FALSE(EvalIn(view->TTETopic(), QStringLiteral("!!document.getElementById('paperclipA')")).toBool());

    // "Info ...": the program's name, closed by Escape.
    inside = [&](QDialog* dialog) {
        auto* name = dialog->findChild<QLabel*>(QStringLiteral("LbProgname"));
        ASSERT_TRUE(name);
        EXPECT_FALSE(name->text().isEmpty());
        // "Schließen" with the library's image 10.
        auto* close = dialog->findChild<TImgButton*>(QStringLiteral("ImgButton1"));
        ASSERT_TRUE(close);
        EXPECT_TRUE(close->DefaultImages());
        EXPECT_EQ(close->EnabledIndex(), 10);
        picture(dialog, QStringLiteral("07-info"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    };
    view->ShowAbout();
    ASSERT_EQ(met.size(), 2);
    EXPECT_EQ(met.last(), QStringLiteral("FrmAbout"));

    // An A-link offering its one topic: "Anzeigen" greyed until a row is chosen; Escape shows nothing.
    inside = [&](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("LBTopics"));
        auto* show = dialog->findChild<TImgButton*>(QStringLiteral("BtnAnzeigen"));
        ASSERT_TRUE(list && show);
        EXPECT_EQ(list->count(), 1);
        // The library's images 0 and 1 beside the captions.
        auto* cancel = dialog->findChild<TImgButton*>(QStringLiteral("BtnAbbrechen"));
        ASSERT_TRUE(cancel);
        EXPECT_TRUE(show->DefaultImages() && cancel->DefaultImages());
        EXPECT_EQ(show->EnabledIndex(), 0);
        EXPECT_EQ(cancel->EnabledIndex(), 1);
        EXPECT_FALSE(show->isEnabled());
        clickOn(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(0)).center());
        EXPECT_TRUE(show->isEnabled());
        picture(dialog, QStringLiteral("08-themenwahl"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    };
    walk.Harness.Click(view, QStringLiteral("a1"));
    ASSERT_TRUE(WaitFor([&] { return met.size() == 3; }, 5000));
    EXPECT_EQ(met.last(), QStringLiteral("DlgSelectTopic"));
    pause(200);
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);

    // "Drucken" with a heading of the contents chosen asks what to print: one of the two choices is ticked (the
    // dialog keeps the last one for the rest of the run); Escape prints nothing.
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    ASSERT_TRUE(tree && tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0);
    clickOn(tree->viewport(), Qt::LeftButton, tree->visualItemRect(tree->topLevelItem(0)).center());
    ASSERT_TRUE(tree->topLevelItem(0)->isSelected());
    inside = [&](QDialog* dialog) {
        auto* only = dialog->findChild<QRadioButton*>(QStringLiteral("RBOnlyCurrent"));
        auto* all = dialog->findChild<QRadioButton*>(QStringLiteral("RBAllTopics"));
        ASSERT_TRUE(only && all);
        EXPECT_NE(only->isChecked(), all->isChecked());
        EXPECT_EQ(all->text(), QStringLiteral("Ausgewähltes Thema und alle Unterthemen drucken"));
        picture(dialog, QStringLiteral("10-drucken"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    };
    clickOn(walk.ToolButton(view->AcPrint));
    ASSERT_TRUE(WaitFor([&] { return met.size() == 4; }, 5000));
    EXPECT_EQ(met.last(), QStringLiteral("DlgPrint"));
    EXPECT_FALSE(view->PrintWorking());
}

TEST(ViewerWalk, IndexFavouritesNavigationPaneAndTreeMenu)
{
    TWalk walk;
    ASSERT_TRUE(walk.Open());
    TFrmHelpView* view = walk.View;
    QTabWidget* tabs = view->findChild<QTabWidget*>(QStringLiteral("PCNavigation"));
    ASSERT_TRUE(tabs);
    const auto tab = [&](int index) {
        clickOn(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(index).center());
        EXPECT_EQ(tabs->currentIndex(), index);
    };
    const auto typeKeys = [&](const QByteArray& keys) {
        for (const char c : keys)
            QTest::keyClick(view->windowHandle(), c);
    };

    // "Index": from three letters on, only the keywords holding them; "Anzeigen" greyed until one is chosen.
    tab(1);
    auto* filter = view->findChild<QLineEdit*>(QStringLiteral("EdtIdxKeyword"));
    auto* keywords = view->findChild<QTreeWidget*>(QStringLiteral("TVKeywords"));
    auto* showKeyword = view->findChild<TImgButton*>(QStringLiteral("BtnIdxAnzeigen"));
    ASSERT_TRUE(filter && keywords && showKeyword);
    const int all = keywords->topLevelItemCount();
    ASSERT_GT(all, 0);
    EXPECT_FALSE(showKeyword->isEnabled());
    const QString first = keywords->topLevelItem(0)->text(0);
    clickOn(filter);
    typeKeys(first.left(2).toUtf8());
    EXPECT_EQ(keywords->topLevelItemCount(), all);
    typeKeys(first.mid(2, 1).toUtf8());
    ASSERT_GT(keywords->topLevelItemCount(), 0);
    for (int i = 0; i < keywords->topLevelItemCount(); ++i)
        EXPECT_TRUE(keywords->topLevelItem(i)->text(0).contains(first.left(3), Qt::CaseInsensitive));
    clickOn(keywords->viewport(), Qt::LeftButton, keywords->visualItemRect(keywords->topLevelItem(0)).center());
    EXPECT_TRUE(showKeyword->isEnabled());
    pause(100);
    picture(view, QStringLiteral("11-index-gefiltert"));

    // "Favoriten": adding the shown topic greys "Hinzufügen"; a chosen row makes "Entfernen" and "Anzeigen" work.
    tab(3);
    auto* favourites = view->findChild<QListWidget*>(QStringLiteral("LBFavoriten"));
    auto* add = view->findChild<TImgButton*>(QStringLiteral("BtnFavHinzufuegen"));
    auto* remove = view->findChild<TImgButton*>(QStringLiteral("BtnFavEntfernen"));
    ASSERT_TRUE(favourites && add && remove);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    clickOn(add);
    EXPECT_FALSE(add->isEnabled());
    ASSERT_EQ(favourites->count(), 1);
    EXPECT_EQ(favourites->item(0)->text(), view->AktTopic()->Caption());
    EXPECT_TRUE(remove->isEnabled());
    picture(view, QStringLiteral("12-favoriten"));

    // The contents tree's own menu at a right click, closed by Escape.
    tab(0);
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    ASSERT_TRUE(tree);
    clickOn(tree->viewport(), Qt::RightButton, tree->visualItemRect(tree->topLevelItem(0)).center());
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(menu),
              (QStringList{QStringLiteral("Alle öffnen"), QStringLiteral("Alle schließen"), QStringLiteral("-"),
                           QStringLiteral("Druckvorschau ..."), QStringLiteral("Drucken")}));
    picture(menu, QStringLiteral("13-inhaltsmenue"));
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }, 5000));

    // "Ausblenden" hides the pane and becomes "Einblenden"; the topic keeps its place on the screen.
    QWidget* hide = walk.ToolButton(view->AcHideShow);
    ASSERT_TRUE(hide);
    QWidget* pane = view->findChild<QWidget*>(QStringLiteral("PnNavigation"));
    const QPoint topicAt = view->TTETopic()->mapToGlobal(QPoint(0, 0));
    clickOn(hide);
    EXPECT_TRUE(WaitFor([&] { return !pane->isVisible(); }, 5000));
    EXPECT_EQ(view->AcHideShow->text(), QStringLiteral("Einblenden"));
    EXPECT_TRUE(WaitFor([&] { return view->TTETopic()->mapToGlobal(QPoint(0, 0)).x() == topicAt.x(); }, 5000))
        << view->TTETopic()->mapToGlobal(QPoint(0, 0)).x() << " " << topicAt.x();
    pause(100);
    picture(view, QStringLiteral("14-ausgeblendet"));
    clickOn(walk.ToolButton(view->AcHideShow));
    EXPECT_TRUE(WaitFor([&] { return pane->isVisible(); }, 5000));
    EXPECT_EQ(view->AcHideShow->text(), QStringLiteral("Ausblenden"));
}

namespace {

// The middle of a page element in the page's surface, scrolled into view first; once the page stands still
// (a jump may still be scrolling it).
QPoint elementSpot(TFrmHelpView* view, const QString& id)
{
    TOrvHTMLEdit* page = view->TTETopic();
    const QString centre =
        QStringLiteral("(function(){var e=document.getElementById('%1');var b=e.getBoundingClientRect();"
                       "if(b.top<0||b.bottom>innerHeight)e.scrollIntoView({block:'center'});"
                       "b=e.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];})()")
            .arg(id);
    QVariantList box = EvalIn(page, centre).toList();
    for (int i = 0; i < 40; ++i) {
        pause(100);
        const QVariantList again = EvalIn(page, centre).toList();
        if (again == box)
            break;
        box = again;
    }
    const double zoom = page->zoomFactor();
    return QPoint(int(box.value(0).toDouble() * zoom), int(box.value(1).toDouble() * zoom));
}

QWidget* pageSurface(TFrmHelpView* view)
{
    TOrvHTMLEdit* page = view->TTETopic();
    return page->focusProxy() ? page->focusProxy() : page;
}

double pageScroll(TFrmHelpView* view)
{
    return EvalIn(view->TTETopic(), QStringLiteral("window.scrollY")).toDouble();
}

QImage iconOf(const QTreeWidgetItem* item)
{
    return item->icon(0).pixmap(16, 16).toImage();
}

} // namespace

TEST(ViewerWalk, ContentsTreeKeysClicksAndImages)
{
    TWalk walk;
    ASSERT_TRUE(walk.Open());
    TFrmHelpView* view = walk.View;
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    ASSERT_TRUE(tree);
    // Einführung (heading) with Willkommen, Zweites (new) and below it Drittes (own image); Haus on top.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* heading = tree->topLevelItem(0);
    ASSERT_EQ(heading->childCount(), 2);
    QTreeWidgetItem* welcome = heading->child(0);
    QTreeWidgetItem* second = heading->child(1);
    QTreeWidgetItem* house = tree->topLevelItem(1);
    EXPECT_EQ(heading->text(0), QStringLiteral("Einführung"));
    EXPECT_EQ(house->text(0), QStringLiteral("Haus"));
    // The shown topic's entry is marked, its heading open for it; a page, a new page and a heading each have an
    // image of their own.
    EXPECT_EQ(tree->currentItem(), welcome);
    EXPECT_TRUE(heading->isExpanded());
    EXPECT_NE(iconOf(welcome), iconOf(second));
    EXPECT_NE(iconOf(welcome), iconOf(heading));
    const QImage open = iconOf(heading);
    pause(100);
    picture(view, QStringLiteral("20-inhalt"));

    // A click on the heading chooses it and shows nothing new; Left closes it with the closed image, Right opens
    // it again.
    clickOn(tree->viewport(), Qt::LeftButton, tree->visualItemRect(heading).center());
    EXPECT_EQ(tree->currentItem(), heading);
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);
    QTest::keyClick(view->windowHandle(), Qt::Key_Left);
    EXPECT_FALSE(heading->isExpanded());
    const QImage closed = iconOf(heading);
    EXPECT_NE(open, closed);
    QTest::keyClick(view->windowHandle(), Qt::Key_Right);
    EXPECT_TRUE(heading->isExpanded());
    EXPECT_EQ(iconOf(heading), open);
    QTest::keyClick(view->windowHandle(), Qt::Key_Left);
    EXPECT_FALSE(heading->isExpanded());
    // A double click opens it too.
    QTest::mouseDClick(view->windowHandle(), Qt::LeftButton, {},
                       tree->viewport()->mapTo(view, tree->visualItemRect(heading).center()));
    EXPECT_TRUE(WaitFor([&] { return heading->isExpanded(); }, 5000));
    EXPECT_EQ(iconOf(heading), open);

    // Down walks the entries and shows each one's topic; a click on an entry shows its topic.
    QTest::keyClick(view->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), welcome);
    ASSERT_TRUE(walk.Harness.Shows(view, 1));
    clickOn(tree->viewport(), Qt::LeftButton, tree->visualItemRect(house).center());
    EXPECT_TRUE(walk.Harness.Shows(view, 4));
    pause(100);
    picture(view, QStringLiteral("21-inhalt-offen"));

    // "Alle schließen" and "Alle öffnen" from the tree's menu: the heading's image follows, as it does by keys.
    const auto fromMenu = [&](const QString& entry) {
        clickOn(tree->viewport(), Qt::RightButton, tree->visualItemRect(house).center());
        QMenu* menu = openMenu();
        ASSERT_TRUE(menu);
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == entry)
                action = a;
        ASSERT_TRUE(action) << entry.toStdString();
        clickOn(menu, Qt::LeftButton, menu->actionGeometry(action).center());
        EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }, 5000));
    };
    fromMenu(QStringLiteral("Alle schließen"));
    EXPECT_FALSE(heading->isExpanded());
    EXPECT_EQ(iconOf(heading), closed);
    fromMenu(QStringLiteral("Alle öffnen"));
    EXPECT_TRUE(heading->isExpanded());
    EXPECT_TRUE(second->isExpanded());
    EXPECT_EQ(iconOf(heading), open);
    pause(100);
    picture(view, QStringLiteral("22-inhalt-alle-offen"));
}

TEST(ViewerWalk, BrowseBarThroughTheWindow)
{
    TViewerFixture fixture(AllButtons, true);
    fixture.Options.BrowseSequences = true;
    // "Rundgang": the start topic, "Haus" and the third topic, all in the main window.
    fixture.Sequenzes = written([](TWriter& w) {
        w.WriteBoolean(false);
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("Rundgang"));
        w.WriteString(QStringLiteral("Rundgang"));
        w.WriteInteger(3);
        for (int t : {1, 4, 3})
            w.WriteInteger(t);
    });
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    view->show();
    view->activateWindow();
    ASSERT_TRUE(harness.Shows(view, 1));
    auto* bar = view->findChild<QWidget*>(QStringLiteral("PnThemes"));
    auto* name = view->findChild<QLabel*>(QStringLiteral("TxtBrowseName"));
    auto* start = view->findChild<QWidget*>(QStringLiteral("BtnBrowseStart"));
    auto* prev = view->findChild<QWidget*>(QStringLiteral("BtnBrowsePrev"));
    auto* next = view->findChild<QWidget*>(QStringLiteral("BtnBrowseNext"));
    ASSERT_TRUE(bar && name && start && prev && next);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("Rundgang"));
    // On the first topic "Anfang" is greyed like "Zurück".
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    // Every button whole in the window.
    for (QWidget* button : {start, prev, next})
        EXPECT_TRUE(view->rect().contains(QRect(button->mapTo(view, QPoint(0, 0)), button->size())))
            << button->objectName().toStdString();
    SettledShot(view);
    picture(view, QStringLiteral("23-themenreihe-anfang"));

    // The mouse resting on "Weiter" names the topic it leads to.
    QTest::mouseMove(view->windowHandle(), next->mapTo(view, next->rect().center()));
    EXPECT_TRUE(WaitFor([&] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Haus"));
    clickOn(next);
    ASSERT_TRUE(harness.Shows(view, 4));
    EXPECT_TRUE(start->isEnabled() && prev->isEnabled() && next->isEnabled());
    clickOn(next);
    ASSERT_TRUE(harness.Shows(view, 3));
    EXPECT_FALSE(next->isEnabled());
    SettledShot(view);
    picture(view, QStringLiteral("24-themenreihe-ende"));
    clickOn(prev);
    ASSERT_TRUE(harness.Shows(view, 4));
    clickOn(start);
    ASSERT_TRUE(harness.Shows(view, 1));
    EXPECT_FALSE(start->isEnabled());
}

TEST(ViewerWalk, LinksAndButtonsClickedInThePage)
{
    TWalk walk;
    ASSERT_TRUE(walk.Open());
    TFrmHelpView* view = walk.View;
    QStringList met;
    walk.Harness.Runner.Answer = [&](QDialog* dialog) {
        met << dialog->objectName();
        return 0;
    };
    EvalIn(view->TTETopic(), QStringLiteral("document.addEventListener('click',function(e){window.walkClicks="
                                            "(window.walkClicks||'')+(e.target.id||e.target.tagName)+' ';},true)"));
    const auto clicked = [&] {
        return EvalIn(view->TTETopic(), QStringLiteral("window.walkClicks||''")).toString().toStdString();
    };
    // From the page as it opens: a topic link with a target opens the topic, in its own window class's window,
    // at the target.
    clickOn(pageSurface(view), Qt::LeftButton, elementSpot(view, QStringLiteral("l2")));
    TFrmHelpView* other = walk.Harness.View(walk.Harness.Main->Model.Topics.GetTopic(2));
    ASSERT_TRUE(other);
    ASSERT_TRUE(walk.Harness.Shows(other, 2)) << clicked() << " " << view->AktTopic()->TopicNr();
    EXPECT_TRUE(WaitFor([&] { return pageScroll(other) > 0; }, 5000));
    SettledShot(other);
    picture(other, QStringLiteral("25-link-ziel"));

    // An A-link offers its topics.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    clickOn(pageSurface(view), Qt::LeftButton, elementSpot(view, QStringLiteral("a1")));
    EXPECT_TRUE(WaitFor([&] { return met.contains(QStringLiteral("DlgSelectTopic")); }, 5000))
        << met.join(',').toStdString();

    // A link to an anchor of the same page brings the anchor into view.
    const QString anchorSeen = QStringLiteral("(function(){var t=document.getElementsByName('unten')[0]"
                                              ".getBoundingClientRect().top;return t>=0&&t<innerHeight;})()");
    ASSERT_FALSE(EvalIn(view->TTETopic(), anchorSeen).toBool());
    clickOn(pageSurface(view), Qt::LeftButton, elementSpot(view, QStringLiteral("t1")));
    EXPECT_TRUE(WaitFor([&] { return EvalIn(view->TTETopic(), anchorSeen).toBool(); }, 5000)) << clicked();
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);

    // A topic button shows its topic, and "Zurück" leads back.
    walk.Harness.Main->ShowTopic(walk.Harness.Main->Model.Topics.GetTopic(1), true);
    ASSERT_TRUE(walk.Harness.Shows(view, 1));
    clickOn(pageSurface(view), Qt::LeftButton, elementSpot(view, QStringLiteral("Btn7")));
    EXPECT_TRUE(walk.Harness.Shows(view, 4)) << clicked();
    EXPECT_TRUE(view->AcBack->isEnabled());
}

TEST(ViewerWalk, StartWithAContextOrNameThatNamesNoTopic)
{
    const struct {
        int Context;
        const char* Keyword;
        const char* Title;
        const char* Text;
        int Shown;
    } cases[] = {
        {999, "", "Fehler!", "Es konnte kein Thema mit der\nKontext-Nummer 999 \ngefunden werden.", 1},
        {-1, "niemand", "Fehler!", "Es konnte kein Thema mit dem\nNamen \"niemand\"\ngefunden werden.", 1},
        {-1, "vier", nullptr, nullptr, 4},
        {300, "vier", nullptr, nullptr, 3},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        TViewerFixture fixture(AllButtons, true);
        TViewerParams params;
        params.Context = c.Context;
        params.Keyword = QString::fromUtf8(c.Keyword);
        TViewerHarness harness(fixture, params);
        harness.Runner.Answer = [&](QDialog* dialog) {
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            picture(dialog, QStringLiteral("26-start-meldung-%1").arg(++index));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            return dialog->result();
        };
        ASSERT_TRUE(harness.Start());
        TTopic* topic = harness.Main->Model.Topics.GetTopic(c.Shown);
        TFrmHelpView* view = harness.View(topic);
        ASSERT_TRUE(view);
        ASSERT_TRUE(harness.Shows(view, c.Shown));
        EXPECT_TRUE(view->isVisible());
        if (c.Text) {
            EXPECT_EQ(harness.Runner.Titles, QStringList{QString::fromUtf8(c.Title)});
            EXPECT_EQ(harness.Runner.Texts, QStringList{QString::fromUtf8(c.Text)});
        } else {
            EXPECT_TRUE(harness.Runner.Texts.isEmpty());
        }
    }
}

namespace {

class TQuietDialog : public TParamDialog {
public:
    int ExecuteParams(const QStringList&) override { return 1; }
};

// The help text editor with the shipped German dictionary and spelling on.
struct TSpellWalk {
    QTemporaryDir Users;
    TQuietDialog Dialog;
    TLanguagePool Pool;
    edittest::TEditPage Page;

    bool Open(const QString& body)
    {
        Pool.ReadInfos(QFileInfo(QStringLiteral(TTXVIEWER_PATH)).absolutePath(), Users.path(), &Dialog);
        TLanguageInfo* german = Pool.FindInfo(QStringLiteral("de-DE"));
        if (!german)
            return false;
        SetProjectLanguage(german);
        SpellIgnors().Clear();
        if (!Page.Load(QStringLiteral("<html><head><style>body{font-family:'Liberation Sans';font-size:16px;margin:8px}"
                                      "</style></head><body>%1</body></html>")
                           .arg(body)))
            return false;
        Page.Edit->SetLanguagePool(&Pool);
        Page.Edit->SetSpellCheck(true);
        Page.Settle();
        edittest::AwaitDone([&](auto d) { Page.Edit->SpellCheckDocument(false, false, d); });
        return true;
    }
    ~TSpellWalk()
    {
        SpellIgnors().Clear();
        SetProjectLanguage(nullptr);
    }
    QStringList Marks() { return Page.Js(QStringLiteral("ttxEdit.spellWords()")).toStringList(); }
    // A right click on the middle of a word, through the editor's window.
    void RightClickOn(const QString& word)
    {
        const QVariantList r =
            Page.Js(QStringLiteral("(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n;"
                                   "while((n=w.nextNode())){var i=n.data.indexOf(%1);if(i<0)continue;"
                                   "var r=document.createRange();r.setStart(n,i);r.setEnd(n,i+%1.length);"
                                   "var b=r.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];}"
                                   "return [0,0];})()")
                        .arg(JsString(word)))
                .toList();
        const double zoom = Page.Edit->zoomFactor();
        clickOn(Page.Edit->focusProxy() ? Page.Edit->focusProxy() : Page.Edit.get(), Qt::RightButton,
                QPoint(qRound(r.value(0).toDouble() * zoom), qRound(r.value(1).toDouble() * zoom)));
    }
};

} // namespace

TEST(HtmlEditWalk, SpellingMenuAtARightClickOnAMarkedWord)
{
    TSpellWalk walk;
    ASSERT_TRUE(walk.Open(QStringLiteral("<p>Das Haus Xqzjkvwpq und Huas hier</p>")));
    ASSERT_EQ(walk.Marks(), (QStringList{QStringLiteral("Xqzjkvwpq"), QStringLiteral("Huas")}));
    TOrvHTMLEdit& edit = *walk.Page.Edit;
    QWidget* window = edit.window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    walk.Page.Settle(300);
    picture(window, QStringLiteral("30-rechtschreibung-markiert"));

    // The suggestions first, then the separator, "Nie ändern" and "Hinzufügen"; a click on a suggestion puts it
    // in the word's place.
    walk.RightClickOn(QStringLiteral("Huas"));
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu, static_cast<QMenu*>(edit.SpellMenu()));
    const QStringList shown = entries(menu);
    ASSERT_GE(shown.size(), 4) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.mid(shown.size() - 3),
              (QStringList{QStringLiteral("-"), QStringLiteral("Nie ändern"), QStringLiteral("Hinzufügen")}));
    const int house = int(shown.indexOf(QStringLiteral("Haus")));
    ASSERT_GE(house, 0) << shown.join(QLatin1Char('|')).toStdString();
    picture(menu, QStringLiteral("31-rechtschreibung-menue"));
    clickOn(menu, Qt::LeftButton, menu->actionGeometry(menu->actions().at(house)).center());
    EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }, 5000));
    walk.Page.Settle();
    EXPECT_EQ(walk.Page.Body(), walk.Page.Norm(QStringLiteral("<p>Das Haus Xqzjkvwpq und Haus hier</p>")));
    EXPECT_EQ(walk.Marks(), QStringList{QStringLiteral("Xqzjkvwpq")});

    // Escape closes the menu and changes nothing.
    walk.RightClickOn(QStringLiteral("Xqzjkvwpq"));
    menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(menu),
              (QStringList{QStringLiteral("-"), QStringLiteral("Nie ändern"), QStringLiteral("Hinzufügen")}));
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }, 5000));
    EXPECT_EQ(walk.Marks(), QStringList{QStringLiteral("Xqzjkvwpq")});

    // "Nie ändern" by its letter: the word keeps its spelling and loses its mark.
    walk.RightClickOn(QStringLiteral("Xqzjkvwpq"));
    menu = openMenu();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu->windowHandle(), Qt::Key_N);
    EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }, 5000));
    walk.Page.Settle();
    EXPECT_TRUE(walk.Marks().isEmpty());
    EXPECT_EQ(walk.Page.Body(), walk.Page.Norm(QStringLiteral("<p>Das Haus Xqzjkvwpq und Haus hier</p>")));
    walk.Page.Settle(300);
    picture(window, QStringLiteral("32-rechtschreibung-ohne-marken"));
}

TEST(HtmlEditWalk, TargetsAndButtonsKeepTheirPlaceAgainstKeysThroughTheWindow)
{
    edittest::TEditPage page;
    ASSERT_TRUE(page.Load(QStringLiteral(
        "<html><head><style>body{font-family:'Liberation Sans';font-size:16px;margin:8px}</style></head><body>"
        "<p>Vorne</p><p id=\"b\"><a name=\"z\"></a>Nach</p><p><button id=\"k\">Knopf</button> Ende</p></body></html>")));
    QWindow* window = page.Edit->window()->windowHandle();
    page.Edit->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QString before = page.Body();
    const auto centreOf = [&](const QString& id) {
        const QVariantList r =
            page.Js(QStringLiteral("(function(){var b=document.getElementById('%1')"
                                   ".getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];})()")
                        .arg(id))
                .toList();
        const double zoom = page.Edit->zoomFactor();
        return QPoint(qRound(r.value(0).toDouble() * zoom), qRound(r.value(1).toDouble() * zoom));
    };
    // Backspace right behind a target: without anyone to ask, the target is kept and the key does nothing.
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(QStringLiteral("b")));
    QTest::keyClick(window, Qt::Key_Home);
    QTest::keyClick(window, Qt::Key_Right);
    page.Settle(100);
    const QString caret =
        page.Js(QStringLiteral(
                    "(function(){var s=getSelection();return (s.anchorNode.nodeName)+':'+s.anchorOffset;})()"))
            .toString();
    QTest::keyClick(window, Qt::Key_Backspace);
    page.Settle(300);
    EXPECT_EQ(page.Body(), before) << caret.toStdString();
    // A button's caption takes no typing: a click chooses the button whole, and a key then replaces it whole, as
    // it does a chosen picture.
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(QStringLiteral("k")));
    QTest::keyClick(window, Qt::Key_X);
    page.Settle(300);
    EXPECT_TRUE(page.Js(QStringLiteral("Array.prototype.every.call(document.getElementsByTagName('BUTTON'),"
                                       "function(b){return b.textContent === 'Knopf';})"))
                    .toBool())
        << page.Body().toStdString();
    picture(page.Edit->window(), QStringLiteral("33-ziel-und-knopf"));
}
