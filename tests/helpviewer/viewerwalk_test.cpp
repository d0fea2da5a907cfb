// A reader's walk through the viewer's windows: each opened the way the reader opens it, clicks, keys and right
// clicks given to the window, and a picture of each in build/test-output/walks/viewer/.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"

#include "tests/common/test_support.h"
#include "widgets/imgbutton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace helpviewer;
using namespace hvtest;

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

    // "Drucken" with a heading of the contents chosen asks what to print: the shown topic alone is ticked;
    // Escape prints nothing.
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    ASSERT_TRUE(tree && tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0);
    clickOn(tree->viewport(), Qt::LeftButton, tree->visualItemRect(tree->topLevelItem(0)).center());
    ASSERT_TRUE(tree->topLevelItem(0)->isSelected());
    inside = [&](QDialog* dialog) {
        auto* only = dialog->findChild<QRadioButton*>(QStringLiteral("RBOnlyCurrent"));
        auto* all = dialog->findChild<QRadioButton*>(QStringLiteral("RBAllTopics"));
        ASSERT_TRUE(only && all);
        EXPECT_TRUE(only->isChecked());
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
