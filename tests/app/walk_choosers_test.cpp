// The file and folder choosers walked as a user meets them: opened from the main window, every click, key and
// right click through the window, a picture of each step in build/test-output/.
#include "tests/app/app_fixtures.h"
#include "tests/app/walks_fixture.h"
#include "tests/common/window_input.h"

#include "app/dlgselectdirectory.h"
#include "app/layoutpreview.h"
#include "app/mainstate.h"
#include "app/openfile/dlgopenfile.h"
#include "app/openfile/dlgopenfilezoom.h"
#include "app/openfile/fraopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "fields/card/layoutkarte.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "widgets/dirtreeview.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace apptest {
namespace {

using fwktest::contextMenuByMouse;
using fwktest::moveThroughWindow;

// Runs each walk on options and a layouts folder inside the test's own folder. SetUp puts them in
// place after the base class has done its part, and TearDown releases the open dialog and its file
// infos before the base class cleans up, because neither is a member of the fixture that would go
// with it.
struct WalkChoosersTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The options object already in use is dropped before the file name changes, so the one
        // fetched next is filled from the test's FWK.opt.
        FreeProgOptionen();
        OptionsFileName = path(QStringLiteral("FWK.opt"));
        GetProgOptionen().ReadOptions(OptionsFileName);
        LayoutPath = path(QStringLiteral("Layouts/"));
        // QFile::copy creates no folders, so layoutFile() needs this one to exist already.
        QDir().mkpath(LayoutPath);
    }

    void TearDown() override
    {
        TDlgOpenFile::FreeInstance();
        FreeOpenFileInfos();
        MainWindowTest::TearDown();
    }

    // Writes a layout through writeLayout, copies it into LayoutPath as Name.fwl and returns the
    // full path of the copy. LayoutPath is read at the time of the call and must end in a slash.
    QString layoutFile(const QString& Name)
    {
        const QString file = writeLayout(Name, kaA4_A5_KlappHoch, 2);
        SetLayoutPreviewProvider(CreateLayoutThumbnail);
        const QString target = LayoutPath + Name + QStringLiteral(".fwl");
        // QFile::copy refuses to overwrite, so an older copy has to go first. With no such file,
        // remove() merely returns false, which does not matter here.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(file, target));
        return target;
    }

    // Handles waiting events first, so that pending repaints are in the picture. The name
    // "openfile-zoom" gives walk-openfile-zoom.png.
    void shot(QWidget& Widget, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Widget, QStringLiteral("walk-") + Name + QStringLiteral(".png"));
    }
};

// The names in tile order, without the .fwl ending, so a comparison with a list checks order and
// count as well as the names.
QStringList tileNames(const TDlgOpenFile& Dialog)
{
    QStringList names;
    for (int i = 0; i < Dialog.Tiles()->FrameCount(); ++i)
        names.append(Dialog.Tiles()->Frame(i)->FileInfo()->Filename());
    return names;
}

// The point is in the coordinates of the tile view's viewport, so mouse helpers must be given that
// viewport and not the dialog. Tile must be below FrameCount().
QPoint tileCentre(const TDlgOpenFile& Dialog, int Tile)
{
    return Dialog.Tiles()->FrameRect(Dialog.Tiles()->Frame(Tile)).center();
}

// The open action of the main window (Ctrl+O) with two layouts in the history: the history view, hover, the tiles'
// menu with its enlarged preview, the favourites and the default folder, and a click on a tile opening its layout.
TEST_F(WalkChoosersTest, OpenDialogFromTheMainWindow)
{
    const QString alpha = layoutFile(QStringLiteral("Alpha"));
    const QString beta = layoutFile(QStringLiteral("Beta"));
    openA4Window();
    // The card has no file name yet, so the ": Beta" at the end of the title can later come only
    // from the dialog's choice.
    ASSERT_TRUE(LayoutName.isEmpty());
    // The windows that wrote the layouts and the start used the dialog: the open action's comes fresh, with a
    // history of the two.
    TDlgOpenFile::FreeInstance();
    TProgOptionen& options = GetProgOptionen();
    while (options.History().Count() > 0)
        options.History().Delete(0);
    // Added last means newest, so Alpha becomes tile 0 and Beta tile 1. The folder views list them
    // in the same order, which lets the steps use 0 for Alpha and 1 for Beta throughout.
    options.HistoryAdd(beta);
    options.HistoryAdd(alpha);
    // The layouts folder is where they lie, and the open action last took a layout from there.
    LayoutPath = QFileInfo(alpha).absolutePath() + QLatin1Char('/');
    // The slash added above matters: the default-folder step compares the tree's Directory() with
    // LayoutPath as plain text, and Directory() ends in a slash.
    LastLayoutDir = LayoutPath;

    // Starts at a value other than mrCancel, so the later check fails if the enlarged preview
    // never ran.
    int zoomResult = -1;
    bool zoomShown = false;
    // This answer is entered twice over: the enlarged preview opens from the tiles' menu while the
    // walk through the open dialog is still running in the outer call. The preview is therefore
    // told apart first, and zoomShown and zoomResult carry its outcome back to the outer walk.
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* zoom = qobject_cast<TDlgOpenFileZoom*>(Dialog)) {
            showOn(zoom);
            zoomShown = true;
            shot(*zoom, QStringLiteral("openfile-zoom"));
            // Escape closes the enlarged preview without taking the file.
            keyOn(zoom, Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !zoom->isVisible(); }, 2000));
            zoomResult = zoom->result();
            return zoom->result();
        }
        auto* open = qobject_cast<TDlgOpenFile*>(Dialog);
        if (!open)
            return -1;
        open->resize(900, 640);
        showOn(open);
        // Do acts as the user and Check looks at the outcome once events are handled. What labels
        // a failure with the step it happened in.
        struct Step {
            const char* What;
            std::function<void()> Do;
            std::function<void()> Check;
        };
        TOpenFileView* tiles = open->Tiles();
        auto* infos = open->findChild<QWidget*>(QStringLiteral("PnFileInfos"));
        // The steps are one continuous walk, not separate cases: each starts from the view, menu
        // and mouse position the one before it left, so moving or removing one changes what the
        // later ones find.
        const Step steps[] = {
            {"opens on the folder last used, with the cancel button and no remove buttons", [] {},
             [&] {
                 EXPECT_EQ(open->windowTitle(), QStringLiteral("Layoutdatei öffnen:"));
                 EXPECT_EQ(open->Current(), cvDirectory);
                 // Stops the step on a mismatch, since the next line reaches for Frame(0), which
                 // needs at least one tile.
                 ASSERT_EQ(tileNames(*open), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
                 EXPECT_FALSE(tiles->Frame(0)->CanDelete());
                 EXPECT_EQ(open->findChild<QPushButton*>(QStringLiteral("BtnButton1"))->text(),
                           QStringLiteral("Abbrechen"));
                 EXPECT_FALSE(open->findChild<QWidget*>(QStringLiteral("PnVorlagen"))->isVisible());
                 EXPECT_FALSE(infos->isVisible());
             }},
            {"Zuletzt verwendete Layouts shows the history, newest first, with remove buttons",
             [&] { clickOn(open->findChild<QPushButton*>(QStringLiteral("BtnHistory"))); },
             [&] {
                 EXPECT_EQ(open->Current(), cvHistory);
                 EXPECT_TRUE(open->findChild<QPushButton*>(QStringLiteral("BtnHistory"))->isChecked());
                 ASSERT_EQ(tileNames(*open), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
                 // The history shows the same two names as the folder did, so the remove button,
                 // together with Current(), is what proves the view changed.
                 EXPECT_TRUE(tiles->Frame(0)->CanDelete());
                 // The pictures are not ready as soon as the view appears, so each tile gets up to
                 // five seconds to reach bfisCreated.
                 for (int i = 0; i < tiles->FrameCount(); ++i)
                     EXPECT_TRUE(QTest::qWaitFor(
                         [&] { return tiles->Frame(i)->FileInfo()->ImageState() == bfisCreated; }, 5000));
             }},
            {"hovering a tile highlights it and names the file below",
             [&] { moveThroughWindow(tiles->viewport(), tileCentre(*open, 1)); },
             [&] {
                 EXPECT_TRUE(tiles->Frame(1)->Highlighted());
                 EXPECT_TRUE(infos->isVisible());
                 EXPECT_TRUE(open->findChild<QLabel*>(QStringLiteral("TxtFullname"))
                                 ->toolTip()
                                 .endsWith(QStringLiteral("Beta.fwl")));
             }},
            {"a right click opens the tiles' menu for that tile",
             [&] { contextMenuByMouse(tiles->viewport(), tileCentre(*open, 1)); },
             [&] {
                 ASSERT_TRUE(open->PMDatei->isVisible());
                 EXPECT_EQ(open->PopupFrame(), tiles->Frame(1));
                 EXPECT_TRUE(open->MIZoom->isVisible());
                 EXPECT_TRUE(open->MIEntfernen->isVisible());
                 EXPECT_TRUE(open->MIFavoritenAdd->isVisible());
                 // Beta is no favourite yet, so the menu offers adding and hides removing.
                 EXPECT_FALSE(open->MIFavoritenDel->isVisible());
                 EXPECT_TRUE(tiles->Frame(1)->Highlighted());
             }},
            {"Escape closes the menu; the highlight goes a moment later", [&] { keyOn(open->PMDatei, Qt::Key_Escape); },
             [&] {
                 EXPECT_FALSE(open->PMDatei->isVisible());
                 EXPECT_TRUE(open->isVisible());
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !tiles->Frame(1)->Highlighted(); }, 2000));
             }},
            {"the menu's enlarged preview shows the layout; Escape closes it, the dialog stays",
             [&] {
                 contextMenuByMouse(tiles->viewport(), tileCentre(*open, 0));
                 ASSERT_TRUE(open->PMDatei->isVisible());
                 // actionGeometry() is in the menu's own coordinates and describes a menu that is
                 // laid out, hence the check above that it is visible.
                 clickOn(open->PMDatei, open->PMDatei->actionGeometry(open->MIZoom).center());
             },
             [&] {
                 EXPECT_TRUE(zoomShown);
                 EXPECT_EQ(zoomResult, mrCancel);
                 EXPECT_TRUE(open->isVisible());
                 // Looking at the enlarged preview must not count as choosing the file.
                 EXPECT_TRUE(open->Filename().isEmpty());
             }},
            {"Zu Favoriten hinzufügen from the menu marks the file",
             [&] {
                 contextMenuByMouse(tiles->viewport(), tileCentre(*open, 0));
                 ASSERT_TRUE(open->PMDatei->isVisible());
                 clickOn(open->PMDatei, open->PMDatei->actionGeometry(open->MIFavoritenAdd).center());
             },
             [&] {
                 EXPECT_TRUE(options.FavLayouts().HasFile(alpha));
                 EXPECT_TRUE(tiles->Frame(0)->FileInfo()->IstFavorit());
                 // The tiles take the mouse again a moment after the menu closed.
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !open->Timer1->isActive(); }, 2000));
             }},
            {"Favoriten lists the favourite",
             [&] { clickOn(open->findChild<QPushButton*>(QStringLiteral("BtnFavoriten"))); },
             [&] {
                 EXPECT_EQ(open->Current(), cvFavoriten);
                 EXPECT_TRUE(open->findChild<QPushButton*>(QStringLiteral("BtnFavoriten"))->isChecked());
                 EXPECT_FALSE(open->findChild<QPushButton*>(QStringLiteral("BtnHistory"))->isChecked());
                 EXPECT_EQ(tileNames(*open), QStringList{QStringLiteral("Alpha")});
             }},
            {"its remove button takes it off the favourites and shows the empty text",
             [&] {
                 // The mouse rests on the tile before it goes to the button, as a user's would,
                 // and the tile must be highlighted by then.
                 moveThroughWindow(tiles->viewport(), tileCentre(*open, 0));
                 ASSERT_TRUE(tiles->Frame(0)->Highlighted());
                 // QRect::right() is left + width - 1. For a tile 200 wide starting at x = 0 it is
                 // 199, so the point below has x = 189, well inside a button covering 182 to 199.
                 const QRect tile = tiles->FrameRect(tiles->Frame(0));
                 // The remove button: 18 × 18 at the tile's top right.
                 const QPoint remove(tile.right() - 10, tile.top() + 10);
                 moveThroughWindow(tiles->viewport(), remove);
                 clickOn(tiles->viewport(), remove);
             },
             [&] {
                 EXPECT_FALSE(options.FavLayouts().HasFile(alpha));
                 EXPECT_EQ(tiles->FrameCount(), 0);
                 EXPECT_TRUE(tiles->TxtNoFiles()->isVisible());
                 EXPECT_EQ(tiles->TxtNoFiles()->text(), QStringLiteral("Keine Favoriten angegeben!"));
                 // Only the entry in the favourites goes; the layout file stays on disk.
                 EXPECT_TRUE(QFile::exists(alpha));
                 shot(*open, QStringLiteral("openfile-no-favourites"));
             }},
            {"Standardverzeichnis lists the layouts folder and the tree shows it",
             [&] { clickOn(open->findChild<QPushButton*>(QStringLiteral("BtnDefault"))); },
             [&] {
                 EXPECT_EQ(open->Current(), cvStandard);
                 EXPECT_EQ(tileNames(*open), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
                 auto* tree = open->findChild<TDirTreeView*>(QStringLiteral("DirTreeView1"));
                 EXPECT_EQ(tree->Directory(), LayoutPath);
                 for (int i = 0; i < tiles->FrameCount(); ++i)
                     EXPECT_TRUE(QTest::qWaitFor(
                         [&] { return tiles->Frame(i)->FileInfo()->ImageState() == bfisCreated; }, 5000));
                 moveThroughWindow(tiles->viewport(), tileCentre(*open, 1));
                 shot(*open, QStringLiteral("openfile-default-folder"));
             }},
            {"a click on a tile takes its file", [&] { clickOn(tiles->viewport(), tileCentre(*open, 1)); },
             [&] {
                 // The click alone ends the dialog with mrYes, with no separate confirmation.
                 EXPECT_EQ(open->result(), mrYes);
                 EXPECT_EQ(open->Filename(), beta);
             }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.What);
            step.Do();
            QApplication::processEvents();
            step.Check();
            // An ASSERT inside Do or Check only leaves that lambda, so the loop has to ask for
            // itself. It stops because the later steps build on this one; a failed EXPECT lets the
            // walk go on.
            if (::testing::Test::HasFatalFailure())
                break;
        }
        return open->result();
    };
    // The whole walk runs inside this key press, so the next line already sees the window with the
    // chosen layout.
    keyOn(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(": Beta"))) << form->windowTitle().toStdString();
    EXPECT_EQ(LastLayoutDir, LayoutPath);
}

// The open dialog as a picture chooser, and Escape in it: the tree opens the nearest existing folder of a path
// that is gone; Escape is its "Abbrechen" and takes nothing.
TEST_F(WalkChoosersTest, EscapeInTheOpenDialogTakesNothing)
{
    openA4Window();
    // Neither folder is ever created, so the search for an existing one climbs two levels, from
    // "Weg/Auch weg/" past "Weg/" to the test's folder.
    LastLayoutDir = path(QStringLiteral("Weg/Auch weg/"));
    // Filled inside the answer and compared after it; if the dialog never opens, both stay empty
    // and the checks fail.
    QString treeFolder;
    QString emptyText;
    runner->Answer = [&](QDialog* Dialog) {
        auto* open = qobject_cast<TDlgOpenFile*>(Dialog);
        if (!open)
            return -1;
        showOn(open);
        treeFolder = open->findChild<TDirTreeView*>(QStringLiteral("DirTreeView1"))->Directory();
        // A hidden label counts as no text, so the right words on an invisible label would not
        // pass.
        emptyText = open->Tiles()->TxtNoFiles()->isVisible() ? open->Tiles()->TxtNoFiles()->text() : QString();
        shot(*open, QStringLiteral("openfile-missing-folder"));
        keyOn(open, Qt::Key_Escape);
        return open->result();
    };
    const QString title = form->windowTitle();
    keyOn(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(treeFolder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(emptyText, QStringLiteral("In dem Ordner\r\n\"") + dir.path()
                             + QStringLiteral("/\"\r\nwurden keine entsprechenden Dateien gefunden!"));
    EXPECT_EQ(form->windowTitle(), title);
}

// The folder chooser: the tree follows the arrow keys and the new-folder button with it; Escape cancels and gives
// the old path back.
TEST_F(WalkChoosersTest, FolderChooserByKeysAndEscape)
{
    const QString start = path(QStringLiteral("Wahl/"));
    QDir().mkpath(start + QStringLiteral("Eins/Unter"));
    QDir().mkpath(start + QStringLiteral("Zwei"));
    struct Step {
        Qt::Key Key;
        QString Folder;
    };
    // Right on a closed folder opens it and the selection stays; on an open one it goes to the
    // first child. Down from the closed "Eins" therefore reaches "Zwei", while after the second
    // opening Right enters "Unter". Left on "Unter", which has no children, returns to its parent.
    const Step steps[] = {
        {Qt::Key_Right, start}, // opens the folder
        {Qt::Key_Right, start + QStringLiteral("Eins/")},
        {Qt::Key_Down, start + QStringLiteral("Zwei/")},
        {Qt::Key_Up, start + QStringLiteral("Eins/")},
        {Qt::Key_Right, start + QStringLiteral("Eins/")},
        {Qt::Key_Right, start + QStringLiteral("Eins/Unter/")},
        {Qt::Key_Left, start + QStringLiteral("Eins/")},
    };
    QStringList seen;
    QString opened;
    runner->Answer = [&](QDialog* Dialog) {
        auto* chooser = qobject_cast<TDlgSelectDirectory*>(Dialog);
        if (!chooser)
            return -1;
        showOn(chooser);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Verzeichnis auswählen ..."));
        // Read before any click or key, so it shows the folder the chooser itself started on.
        opened = chooser->DirTreeView1->Directory();
        EXPECT_TRUE(chooser->BtnCreate->isEnabled());
        // The tree takes the keys once clicked.
        clickOn(chooser->DirTreeView1->viewport(),
                chooser->DirTreeView1->visualItemRect(chooser->DirTreeView1->currentItem()).center());
        for (const Step& step : steps) {
            keyOn(chooser->DirTreeView1, step.Key);
            // Collected here and compared as one list at the end, so a failure shows the whole
            // route through the tree.
            seen.append(chooser->DirTreeView1->Directory());
            EXPECT_TRUE(chooser->BtnCreate->isEnabled());
        }
        savePng(*chooser, QStringLiteral("walk-select-directory.png"));
        keyOn(chooser, Qt::Key_Escape);
        return chooser->result();
    };
    // A value that is no path, so the check below proves that Execute writes the start folder into
    // newPath even when it returns false. By then the tree stood on "Eins", which must not be what
    // comes back.
    QString newPath = QStringLiteral("unverändert");
    EXPECT_FALSE(TDlgSelectDirectory::Execute(QStringLiteral("Ordner wählen:"), start, true, newPath));
    EXPECT_EQ(newPath, start);
    EXPECT_EQ(opened, start);
    QStringList expected;
    for (const Step& step : steps)
        expected.append(step.Folder);
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace apptest
