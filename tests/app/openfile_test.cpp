// The open dialog as the user meets it: the tile grid, the views, hover and the tiles' menu, the trash, the results
// of the start, the enlarged preview and the preview worker's order.
#include "tests/app/app_fixtures.h"
#include "tests/common/wheel_turns.h"

#include "app/layoutpreview.h"
#include "app/mainstate.h"
#include "app/openfile/dlgopenfile.h"
#include "app/openfile/dlgopenfilezoom.h"
#include "app/openfile/fraopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fwkedithelper.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"
#include "widgets/dirtreeview.h"
#include "drawing/images/picturepreview.h"
#include "fields/card/layoutkarte.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/filer.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include "tests/common/wait_until.h"

namespace apptest {
namespace {

// Paints the upper left quarter of the picture darker than the rest, so a 60 × 40 picture has a
// dark 30 × 20 corner and the plain Colour elsewhere. Tests that read a pixel for its colour must
// therefore stay out of that corner. QImage::save takes the format from the extension of File. A
// failed ASSERT here leaves this helper alone; the calling test goes on.
void writePicture(const QString& File, QColor Colour, QSize Size = QSize(60, 40))
{
    QImage picture(Size, QImage::Format_RGB32);
    picture.fill(Colour);
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(0, 0), Size / 2), Colour.darker(180));
    painter.end();
    ASSERT_TRUE(picture.save(File));
}

// Scope guard for Qt's default locale. The default reaches just the QLocale objects constructed
// after the change, so an instance has to stand before the texts under test are made.
class TGermanDefaultLocale {
public:
    // A default-constructed QLocale is a copy of the current default, and the initialiser runs
    // before the body replaces that default.
    TGermanDefaultLocale() : FOld(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanDefaultLocale() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

// The order the worker made previews in, by file name (without extension); each preview takes a little while, so
// that the test can scroll while the queue is still long.
struct TPreviewLog {
    // Guards Names, which the preview provider appends to while the test thread reads it through
    // names().
    QMutex Lock;
    QStringList Names;
    // Read by the provider without the lock, so a test sets it before it gives the dialog any
    // pictures. 0 means no pause.
    int DelayMs = 0;

    // Returns a copy taken under the lock, so the caller can sort or index it while the provider
    // goes on appending.
    QStringList names()
    {
        QMutexLocker lock(&Lock);
        return Names;
    }
};

// Gives each test its own options file, layout folder and picture folder below path(). The dialog,
// the file infos and the preview providers are reached through global functions, so SetUp and
// TearDown have to set them up and clear them around each test.
struct OpenFileTest : MainWindowTest {
    TPreviewLog log;
    QString pictures;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The old options go before the file name changes; the next GetProgOptionen() is then read
        // from this test's own file.
        FreeProgOptionen();
        OptionsFileName = path(QStringLiteral("FWK.opt"));
        GetProgOptionen().ReadOptions(OptionsFileName);
        // The folder names keep their trailing slash: the tests append file names to them directly
        // and compare them as whole strings with the tree's node paths.
        LayoutPath = path(QStringLiteral("Layouts/"));
        QDir().mkpath(LayoutPath);
        pictures = path(QStringLiteral("Bilder/"));
        QDir().mkpath(pictures);
        // The folder tree reads a folder's children once: the folders the tests visit exist before.
        QDir().mkpath(path(QStringLiteral("Leer/")));
        SetLayoutPreviewProvider(CreateLayoutThumbnail);
        // Wraps CreatePictureThumbnail so that the test can slow it down and see the order. The
        // name is logged after the thumbnail is made, so the length of the log counts finished
        // previews. The lock is taken after the slow part, which keeps names() from waiting for a
        // picture.
        SetImagePreviewProvider([this](TImageFileInfo& Info) {
            if (log.DelayMs > 0)
                QThread::msleep(log.DelayMs);
            CreatePictureThumbnail(Info);
            QMutexLocker lock(&log.Lock);
            log.Names.append(Info.Filename());
        });
    }

    void TearDown() override
    {
        // The order matters: the dialog's tiles hold pointers to file infos, so the dialog goes
        // before the infos. The provider captures this fixture and must be unset before the
        // fixture is destroyed.
        TDlgOpenFile::FreeInstance();
        FreeOpenFileInfos();
        SetImagePreviewProvider(nullptr);
        MainWindowTest::TearDown();
    }

    // Shows the dialog's single instance at a fixed size and waits for its window, because tile
    // positions, isVisible() and mouse events depend on a real layout. It uses EXPECT, as gtest's
    // ASSERT cannot return from a function with a result.
    TDlgOpenFile& shown(QSize Size = QSize(1000, 700))
    {
        TDlgOpenFile& dialog = TDlgOpenFile::Instance();
        dialog.resize(Size);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        return dialog;
    }

    // File names without extension in tile order, so one comparison checks both which files are
    // listed and how they are sorted.
    QStringList tileNames(const TDlgOpenFile& Dialog) const
    {
        QStringList names;
        for (int i = 0; i < Dialog.Tiles()->FrameCount(); ++i)
            names.append(Dialog.Tiles()->Frame(i)->FileInfo()->Filename());
        return names;
    }

    // The point is used as a viewport position; hover() and rightClick() both aim at the viewport
    // with it.
    QPoint centreOf(const TDlgOpenFile& Dialog, int Tile) const
    {
        return Dialog.Tiles()->FrameRect(Dialog.Tiles()->Frame(Tile)).center();
    }

    // Pending events are processed after the move, so the highlight and the info panel are up to
    // date when the caller checks them.
    void hover(TDlgOpenFile& Dialog, int Tile)
    {
        QTest::mouseMove(Dialog.Tiles()->viewport(), centreOf(Dialog, Tile));
        QCoreApplication::processEvents();
    }

    // Sends the context menu event straight to the viewport. sendEvent is synchronous, so the
    // handler has run when this returns and the caller can check the menu at once; no button press
    // or release goes with it.
    void rightClick(TDlgOpenFile& Dialog, int Tile)
    {
        QWidget* viewport = Dialog.Tiles()->viewport();
        const QPoint at = centreOf(Dialog, Tile);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &event);
    }

    // Writes a layout through the fixture's writeLayout and puts a copy into LayoutPath, the
    // folder the dialog is pointed at. Returns the path of the copy, which is the one to compare
    // with history and favourites.
    QString layoutFile(const QString& Name)
    {
        const QString file = writeLayout(Name, kaA4_A5_KlappHoch, 2);
        // The window that wrote the file takes the layout previews with it when it closes.
        SetLayoutPreviewProvider(CreateLayoutThumbnail);
        const QString target = LayoutPath + Name + QStringLiteral(".fwl");
        // QFile::copy refuses to overwrite, so an older file of that name goes first. With nothing
        // to remove the call fails, which does no harm.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(file, target));
        return target;
    }
};

// The expected places start at x = 8 and lie 168 + Gap apart: at width 700 the second tile is at 8
// + 168 + 6 = 182. Widths 176 = 8 + 168 and 344 = 8 + 2 × 168 just hold one and two columns with
// no gap left. The last x in the lists for 700 and 344 is the first tile of the next row, back at
// 8.
TEST(OpenFileGrid, ColumnsGapAndPlacesFollowTheClientWidth)
{
    struct Case {
        int width, columns, gap;
        QList<int> xs;
    };
    for (const Case& c : {Case{700, 4, 6, {8, 182, 356, 530, 8}}, Case{176, 1, 0, {8, 8, 8}},
                          Case{100, 0, 0, {8, 8, 8}}, Case{344, 2, 0, {8, 176, 8}}}) {
        SCOPED_TRACE(c.width);
        const TOpenFileView::TGrid grid = TOpenFileView::CalcColumns(c.width);
        EXPECT_EQ(grid.Columns, c.columns);
        EXPECT_EQ(grid.Gap, c.gap);
        for (int i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(TOpenFileView::TilePos(grid, i).x(), c.xs[i]) << i;
        // Rows 188 apart; without a full column every tile has a row of its own.
        const int columns = std::max(c.columns, 1);
        // With 4 columns these are tile 4, the first of the second row at y = 196, and tile 11,
        // the last of the third row at y = 384. With 0 columns the count is raised to 1, and tiles
        // 1 and 2 are checked.
        EXPECT_EQ(TOpenFileView::TilePos(grid, columns).y(), 8 + 188);
        EXPECT_EQ(TOpenFileView::TilePos(grid, 2 * columns + columns - 1).y(), 8 + 2 * 188);
    }
}

TEST_F(OpenFileTest, ExtensionsMatchWholeAndInAnyCaseHiddenFilesStayOut)
{
    writePicture(pictures + QStringLiteral("FOTO.JPG"), Qt::red);
    writePicture(pictures + QStringLiteral("b.jpeg"), Qt::green);
    writePicture(pictures + QStringLiteral("c.png"), Qt::blue);
    writePicture(pictures + QStringLiteral(".versteckt.png"), Qt::blue);
    // Both copies hold valid PNG data, so nothing but the extension can keep them out: one is a
    // shortened known extension, the other begins with one.
    QFile::copy(pictures + QStringLiteral("c.png"), pictures + QStringLiteral("d.jp"));
    QFile::copy(pictures + QStringLiteral("c.png"), pictures + QStringLiteral("e.pngx"));
    TDlgOpenFile& dialog = shown();
    dialog.PreparePictures(true, pictures, QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bilddatei auswählen:"));
    // FOTO comes after b and c, so the order ignores case too; by character code the capital F
    // would come first.
    EXPECT_EQ(tileNames(dialog), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("FOTO")}));
    // Textures are pictures too.
    QString show = pictures;
    dialog.PrepareFiles(bfftTexture, show, QString(), QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Datei auswählen:"));
    EXPECT_EQ(dialog.Tiles()->FrameCount(), 3);
}

// Takes one dialog through the history, the favourites and a folder. The steps build on each
// other: the file deleted in the history part is the missing favourite later on, and the files
// left over are counted in the folder at the end.
TEST_F(OpenFileTest, ViewsHistoryFavouritesAndTheirEmptyTexts)
{
    const QString a = layoutFile(QStringLiteral("Alpha"));
    const QString b = layoutFile(QStringLiteral("Beta"));
    const QString c = layoutFile(QStringLiteral("Gamma"));
    TProgOptionen& options = GetProgOptionen();
    // Starts from an empty list, so that the three entries added next are the whole history and
    // the counts below hold.
    while (options.History().Count() > 0)
        options.History().Delete(0);
    for (const QString& file : {c, b, a})
        options.HistoryAdd(file); // newest first: Alpha, Beta, Gamma

    TDlgOpenFile& dialog = shown();
    dialog.PrepareLayouts(true, true, QString(), nullptr);
    EXPECT_EQ(dialog.Current(), cvHistory);
    EXPECT_EQ(tileNames(dialog),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("BtnButton1"))->text(), QStringLiteral("Neues Layout ..."));

    // The open action while a layout is open: the newest entry is that layout and stays out.
    dialog.PrepareLayouts(false, false, QString(), nullptr);
    EXPECT_EQ(tileNames(dialog), (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("BtnButton1"))->text(), QStringLiteral("Abbrechen"));

    // A deleted history file is only hidden; removing a tile of the history deletes the entry.
    QFile::remove(b);
    dialog.PrepareLayouts(true, true, QString(), nullptr);
    EXPECT_EQ(tileNames(dialog), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    EXPECT_EQ(options.History().Count(), 3);
    // Tile 1 is Gamma, because Beta has no tile, while entry 1 of the history is still Beta. The
    // removal therefore has to go by the tile's file and not by its index.
    dialog.RemoveFrame(dialog.Tiles()->Frame(1));
    EXPECT_EQ(tileNames(dialog), QStringList{QStringLiteral("Alpha")});
    EXPECT_FALSE(options.History().HasFile(c));
    // The tile left over takes the first place of the grid.
    EXPECT_EQ(dialog.Tiles()->Frame(0)->Pos(), QPoint(8, 8));

    // Favourites: empty text, then a favourite whose file went leaves the list.
    dialog.findChild<QPushButton*>(QStringLiteral("BtnFavoriten"))->click();
    EXPECT_EQ(dialog.Current(), cvFavoriten);
    EXPECT_EQ(dialog.Tiles()->TxtNoFiles()->text(), QStringLiteral("Keine Favoriten angegeben!"));
    EXPECT_TRUE(dialog.Tiles()->TxtNoFiles()->isVisible());
    options.FavLayouts().AddFile(a);
    options.FavLayouts().AddFile(b);
    // Goes to another view and back, so that the favourites are listed anew after the two
    // additions.
    dialog.ShowHistory();
    dialog.ShowFavoriten();
    EXPECT_EQ(tileNames(dialog), QStringList{QStringLiteral("Alpha")});
    // The count falls from 2 to 1. Unlike the history, which kept its entry for the missing Beta,
    // the favourites drop it for good.
    EXPECT_EQ(options.FavLayouts().Count(), 1);
    EXPECT_TRUE(dialog.Tiles()->Frame(0)->FileInfo()->IstFavorit());
    dialog.RemoveFrame(dialog.Tiles()->Frame(0));
    EXPECT_EQ(options.FavLayouts().Count(), 0);
    EXPECT_EQ(dialog.Tiles()->FrameCount(), 0);

    // A folder without layouts: the three-line text; removing does nothing there.
    const QString empty = path(QStringLiteral("Leer/"));
    // The path goes into the expected text as it was passed, trailing slash included, and the
    // lines are parted by \r\n.
    dialog.ChooseFolder(empty);
    EXPECT_EQ(dialog.Current(), cvDirectory);
    EXPECT_EQ(dialog.Tiles()->TxtNoFiles()->text(),
              QStringLiteral("In dem Ordner\r\n\"") + empty
                  + QStringLiteral("\"\r\nwurden keine entsprechenden Dateien gefunden!"));
    dialog.ChooseFolder(LayoutPath);
    // Alpha and Gamma are still on disk: taking their tiles out of the history and the favourites
    // removed list entries, not files.
    ASSERT_EQ(dialog.Tiles()->FrameCount(), 2);
    EXPECT_FALSE(dialog.Tiles()->Frame(0)->CanDelete());
    dialog.RemoveFrame(dialog.Tiles()->Frame(0));
    EXPECT_EQ(dialog.Tiles()->FrameCount(), 2);
    // Closing comes before Finish(); the other tests that call Finish() keep this order.
    dialog.done(mrCancel);
    dialog.Finish();
}

TEST_F(OpenFileTest, TheTreeHighlightsTheFolderShownAndAClickOnItReadsItAnew)
{
    // Pictures asked for in a folder without any: the default folder's pictures show, and the tree highlights
    // that folder, not the one asked for.
    writePicture(pictures + QStringLiteral("a.png"), Qt::red);
    TDlgOpenFile& dialog = shown();
    QString show = path(QStringLiteral("Leer/"));
    dialog.PrepareFiles(bfftImage, show, pictures, QString());
    EXPECT_EQ(dialog.Current(), cvStandard);
    EXPECT_EQ(tileNames(dialog), QStringList{QStringLiteral("a")});
    auto* tree = dialog.findChild<TDirTreeView*>(QStringLiteral("DirTreeView1"));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->currentItem(), nullptr);
    // The paths are compared as text, so GetNodePath has to end in a slash as pictures does.
    EXPECT_EQ(tree->GetNodePath(tree->currentItem()), pictures);
    EXPECT_TRUE(tree->currentItem()->isSelected());
    // The picture shows the tile with its thumbnail, which loads on its own thread.
    FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(0)->FileInfo()->ImageState(), bfisCreated, 5000);
    // Lets the repaint that follows the finished thumbnail happen before the dialog is saved as a
    // picture.
    QCoreApplication::processEvents();
    savePng(dialog, QStringLiteral("openfile-default-folder.png"));

    // A layout saved into the folder shown since it was read: a click on the highlighted folder lists it.
    layoutFile(QStringLiteral("Alpha"));
    // The same dialog instance changes from pictures to layouts, so the tree pointer found above
    // stays usable.
    dialog.PrepareLayouts(true, false, QString(), nullptr);
    dialog.ChooseFolder(LayoutPath);
    ASSERT_EQ(tileNames(dialog), QStringList{QStringLiteral("Alpha")});
    layoutFile(QStringLiteral("Beta"));
    ASSERT_EQ(tree->GetNodePath(tree->currentItem()), LayoutPath);
    const QRect item = tree->visualItemRect(tree->currentItem());
    // visualItemRect is empty for an item that is not laid out in view; a click at its centre
    // would then miss the folder.
    ASSERT_FALSE(item.isEmpty());
    // The clicked folder is already the current item, so the click changes no selection. The
    // reading has to hang on the click itself, or Beta would stay unlisted.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(dialog.Current(), cvDirectory);
    EXPECT_EQ(tileNames(dialog), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    dialog.done(mrCancel);
    dialog.Finish();
}

// Follows one tile from hover through its menu to the fading highlight, and then saves a picture
// of the dialog with four previews.
TEST_F(OpenFileTest, HoverFillsTheInfoPanelAndRightClickKeepsTheHighlightWhileTheMenuIsOpen)
{
    TGermanDefaultLocale german;
    writePicture(pictures + QStringLiteral("a.png"), Qt::red);
    QFile big(pictures + QStringLiteral("b.bmp"));
    // The two files lie on either side of the change of unit: a.png in flat colours compresses to
    // a size shown in Bytes, while the uncompressed bitmap is large enough for KB.
    writePicture(big.fileName(), Qt::blue, QSize(100, 100));
    TDlgOpenFile& dialog = shown();
    dialog.PreparePictures(true, pictures, QString());
    ASSERT_EQ(dialog.Tiles()->FrameCount(), 2);
    auto* infos = dialog.findChild<QWidget*>(QStringLiteral("PnFileInfos"));
    EXPECT_FALSE(infos->isVisible());
    hover(dialog, 1);
    EXPECT_TRUE(dialog.Tiles()->Frame(1)->Highlighted());
    EXPECT_TRUE(infos->isVisible());
    const qint64 size = QFileInfo(big.fileName()).size(); // 100 × 100 × 3 bytes + header: above 10239
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("TxtFileSize"))->text(), FileSizeToText(size));
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("TxtFileSize"))->text().endsWith(QStringLiteral(" KB")));
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("TxtFullname"))->toolTip().endsWith(QStringLiteral("b.bmp")));
    // Moving from one tile to the next must clear the old highlight and refill the panel, which
    // the change from KB to Bytes shows.
    hover(dialog, 0);
    EXPECT_FALSE(dialog.Tiles()->Frame(1)->Highlighted());
    EXPECT_TRUE(dialog.Tiles()->Frame(0)->Highlighted());
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("TxtFileSize"))->text().endsWith(QStringLiteral(" Bytes")));

    FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(0)->FileInfo()->ImageState(), bfisCreated, 5000);
    rightClick(dialog, 0);
    ASSERT_TRUE(dialog.PMDatei->isVisible());
    EXPECT_EQ(dialog.PopupFrame(), dialog.Tiles()->Frame(0));
    EXPECT_TRUE(dialog.MIZoom->isVisible());
    // a.png is not a favourite yet, so the entry that adds it shows and the one that takes it out
    // does not.
    EXPECT_TRUE(dialog.MIFavoritenAdd->isVisible());
    EXPECT_FALSE(dialog.MIFavoritenDel->isVisible());
    EXPECT_FALSE(dialog.MIEntfernen->isVisible());
    // Moving onto the menu leaves the tile: it keeps its highlight while the menu is open.
    QTest::mouseMove(dialog.Tiles()->viewport(),
                     QPoint(dialog.Tiles()->viewport()->width() - 2, dialog.Tiles()->viewport()->height() - 2));
    EXPECT_TRUE(dialog.Tiles()->Frame(0)->Highlighted());
    // trigger() runs the action without closing the menu, as a real click would, so the menu is
    // hidden by hand in the next step.
    dialog.MIFavoritenAdd->trigger();
    dialog.PMDatei->hide();
    EXPECT_TRUE(dialog.Timer1->isActive());
    EXPECT_TRUE(dialog.Tiles()->Frame(0)->Highlighted());
    // Two bounds for the fading: the highlight must outlast the menu by at least this wait, and
    // must then be gone within another second.
    QTest::qWait(100);
    EXPECT_TRUE(dialog.Tiles()->Frame(0)->Highlighted());
    FWK_ASSERT_EVENTUALLY(!dialog.Tiles()->Frame(0)->Highlighted(), 1000);
    EXPECT_TRUE(GetProgOptionen().FavImages().HasFile(pictures + QStringLiteral("a.png")));
    EXPECT_TRUE(dialog.Tiles()->Frame(0)->FileInfo()->IstFavorit());

    // The picture to look at: previews, one tile highlighted.
    writePicture(pictures + QStringLiteral("c.jpg"), QColor(40, 140, 60), QSize(300, 200));
    writePicture(pictures + QStringLiteral("d.png"), QColor(200, 150, 30), QSize(120, 240));
    // The two new pictures are not in the list that was read before. Going to a folder without
    // pictures and back makes the dialog read this one again.
    dialog.ChooseFolder(path(QStringLiteral("Layouts/")));
    dialog.ChooseFolder(pictures);
    for (int i = 0; i < dialog.Tiles()->FrameCount(); ++i)
        FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(i)->FileInfo()->ImageState(), bfisCreated, 5000);
    // Tile 2 is c.jpg, since the four files are listed as a, b, c, d.
    hover(dialog, 2);
    QCoreApplication::processEvents();
    savePng(dialog, QStringLiteral("openfile-dialog.png"));
    dialog.done(mrCancel);
    dialog.Finish();
}

// Deletes a texture through its menu, checks that the tile, the list of loaded files and the
// favourites all let go of it, and then puts a different picture at the same path.
TEST_F(OpenFileTest, TheTrashTakesTheFileOutOfEveryListAndANewFileGetsAFreshPreview)
{
    QTemporaryDir dataHome;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    // On a freedesktop system the home trash lies in $XDG_DATA_HOME/Trash. The redirection keeps
    // the test out of the user's own trash and gives it a known place to look in; it must stand
    // before the file is deleted.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const QString file = pictures + QStringLiteral("weg.png");
    writePicture(file, Qt::red);
    writePicture(pictures + QStringLiteral("bleibt.png"), Qt::blue);
    // The file is made a favourite first, so that the deletion has an entry to take out there as
    // well.
    GetProgOptionen().FavTextures().AddFile(file);

    TDlgOpenFile& dialog = shown();
    QString show = pictures;
    dialog.PrepareFiles(bfftTexture, show, QString(), QString());
    ASSERT_EQ(tileNames(dialog), (QStringList{QStringLiteral("bleibt"), QStringLiteral("weg")}));
    FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(1)->FileInfo()->ImageState(), bfisCreated, 5000);
    // Kept as a plain colour value, because the tile and its file info are not to be used after
    // the deletion.
    const QRgb oldColour = dialog.Tiles()->Frame(1)->FileInfo()->Image().pixel(75, 100);
    EXPECT_TRUE(LoadedFiles(bfftTexture).HasFile(file));

    rightClick(dialog, 1);
    ASSERT_TRUE(dialog.PMDatei->isVisible());
    dialog.MIDateiLoeschen->trigger();
    dialog.PMDatei->hide();
    EXPECT_FALSE(QFileInfo::exists(file));
    // The trash keeps the file itself under files and a .trashinfo of the same name under info;
    // both have to be there.
    EXPECT_TRUE(QFileInfo::exists(dataHome.filePath(QStringLiteral("Trash/files/weg.png"))));
    EXPECT_TRUE(QFileInfo::exists(dataHome.filePath(QStringLiteral("Trash/info/weg.png.trashinfo"))));
    EXPECT_EQ(tileNames(dialog), QStringList{QStringLiteral("bleibt")});
    EXPECT_FALSE(LoadedFiles(bfftTexture).HasFile(file));
    EXPECT_FALSE(GetProgOptionen().FavTextures().HasFile(file));

    // A new file of that name is a file of its own.
    writePicture(file, Qt::green);
    // Leaving the folder and coming back makes the dialog read it again and find the new file.
    dialog.ChooseFolder(path(QStringLiteral("Leer/")));
    dialog.ChooseFolder(pictures);
    ASSERT_EQ(dialog.Tiles()->FrameCount(), 2);
    TImageFileInfo* fresh = dialog.Tiles()->Frame(1)->FileInfo();
    FWK_ASSERT_EVENTUALLY_EQ(fresh->ImageState(), bfisCreated, 5000);
    // The path is the same as before, so a preview remembered by path alone would still be red
    // here. The pixel lies outside the darker corner, hence the full green of 255 in the next
    // check.
    EXPECT_NE(fresh->Image().pixel(75, 100), oldColour);
    EXPECT_EQ(QColor(fresh->Image().pixel(75, 100)).green(), 255);
    dialog.done(mrCancel);
    dialog.Finish();
    // qgetenv gives an empty array for an unset variable, so an empty value is put back as unset.
    if (oldDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
}

// Closing the start dialog ends the program before its window shows: what the dialog changed is still written.
TEST_F(OpenFileTest, AFavouriteMarkedInTheStartDialogIsKeptWhenItEndsTheProgram)
{
    const QString a = layoutFile(QStringLiteral("Alpha"));
    // The window and the dialog from SetUp go first, so that the start below builds its own.
    form.reset();
    TDlgOpenFile::FreeInstance();
    TProgOptionen& options = GetProgOptionen();
    // The history entry gives the start dialog the Alpha tile that the answer looks for.
    options.HistoryAdd(a);
    options.WriteOptions();
    options.UpdateFile();
    // Stands in for the user while the dialog would run. It gets whichever dialog comes up and
    // returns -1 for those that are not the open dialog. It captures locals by reference, so it is
    // taken away again before they go out of scope.
    runner->Answer = [&](QDialog* Dialog) {
        auto* open = qobject_cast<TDlgOpenFile*>(Dialog);
        if (!open)
            return -1;
        // Compares full paths, because Filename() carries neither folder nor extension.
        for (int i = 0; i < open->Tiles()->FrameCount(); ++i)
            if (open->Tiles()->Frame(i)->FileInfo()->Fullname() == a) {
                // Ties the menu to this tile without mouse events; the action triggered next works
                // on the tile the menu was opened for.
                open->PopupFor(open->Tiles()->Frame(i), QPoint(10, 10));
                open->MIFavoritenAdd->trigger();
                open->PMDatei->hide();
            }
        return int(mrCancel);
    };
    makeForm();
    // The spy has to be connected before start(), since the window closes during that call.
    QSignalSpy closed(form.get(), &TFrmMain::closed);
    start({QStringLiteral("FWK5_Main")});
    runner->Answer = nullptr;
    ASSERT_EQ(closed.count(), 1);
    // Looks in the options file object and not in the favourites list in memory, which would hold
    // the entry even if it had not been written.
    EXPECT_TRUE(options.OptFile()->ReadSectionValues(QStringLiteral("Favorites")).join(QLatin1Char('\n')).contains(a));
}

// Starts the program once for each result of the dialog, with a new main window each time, and
// tells the outcome by the window title and by whether the window closed.
TEST_F(OpenFileTest, StartResultsOpenAFileStartANewLayoutReadATemplateOrEndTheProgram)
{
    const QString a = layoutFile(QStringLiteral("Alpha"));
    const QString fixture = a;
    form.reset();
    TDlgOpenFile::FreeInstance();
    GetProgOptionen().HistoryAdd(a);
    GetProgOptionen().WriteOptions();
    GetProgOptionen().UpdateFile();

    struct Case {
        int result;
        bool ends;
        QString title;
    };
    for (const Case& c :
         {Case{mrYes, false, QStringLiteral("Festwerk 5.01 - DIN A5 Klappkarte Hochformat: Alpha")},
          Case{mrOk, false, QStringLiteral("Festwerk 5.01 - DIN A5 Klappkarte Hochformat: [Vorlage = Vorlage]")},
          Case{mrNo, false, QStringLiteral("Festwerk 5.01 - DIN A4 Hochformat: <Ohne Namen>")},
          Case{mrCancel, true, QString()}}) {
        SCOPED_TRACE(c.result);
        QString dialogTitle;
        QString shownView;
        runner->Titles.clear();
        // The layout file is an A5 folding card, while the kind chosen for a new layout is A4. The
        // title therefore shows whether the layout came from the file or was made new.
        runner->Kind = kaA4_A4_Hochformat;
        runner->Answer = [&](QDialog* Dialog) {
            auto* open = qobject_cast<TDlgOpenFile*>(Dialog);
            if (!open)
                return -1;
            // Title and first tile are noted while the dialog is up and checked after the start,
            // when the dialog has already been closed.
            dialogTitle = open->windowTitle();
            shownView = open->Tiles()->FrameCount() > 0 ? open->Tiles()->Frame(0)->FileInfo()->Filename() : QString();
            if (c.result == mrYes)
                open->TakeFile(a);
            if (c.result == mrOk) {
                // For a template the dialog hands over the layout's bytes in VorlStream and a
                // name; the stream is filled before TakeTemplate is called. EXPECT is used because
                // the lambda returns a value.
                QFile layout(fixture);
                EXPECT_TRUE(layout.open(QIODevice::ReadOnly));
                open->VorlStream()->write(layout.readAll());
                open->TakeTemplate(QStringLiteral("Vorlage"));
            }
            return c.result;
        };
        makeForm();
        QSignalSpy closed(form.get(), &TFrmMain::closed);
        start({QStringLiteral("FWK5_Main")});
        EXPECT_EQ(dialogTitle, QStringLiteral("Layoutdatei öffnen:"));
        EXPECT_EQ(shownView, QStringLiteral("Alpha"));
        EXPECT_EQ(closed.count(), c.ends ? 1 : 0);
        EXPECT_EQ(form->isVisible(), !c.ends);
        if (!c.ends) {
            EXPECT_EQ(form->windowTitle(), c.title);
        }
        if (c.result == mrOk) {
            // A template gives the new layout its content but no file name; its own name appears
            // in the title alone.
            EXPECT_TRUE(LayoutName.isEmpty());
        }
        runner->Answer = nullptr;
        // Clears the changed mark before the window goes, so that closing finds nothing to save
        // and the next case starts without it.
        LayoutModified = false;
        form.reset();
    }

    // A picture chosen with another variant: the layout dialog again begins with the history.
    QString chosen;
    runner->Answer = [](QDialog* Dialog) { return qobject_cast<TDlgOpenFile*>(Dialog) ? mrCancel : -1; };
    // Cancelling makes Execute return false; the call matters here for leaving the shared dialog
    // set to pictures.
    EXPECT_FALSE(TDlgOpenFile::Execute(true, pictures, QString(), chosen));
    TDlgOpenFile::Execute(false, false, QString(), nullptr, chosen);
    EXPECT_EQ(TDlgOpenFile::Instance().Current(), cvHistory);
    EXPECT_TRUE(TDlgOpenFile::Instance().findChild<QPushButton*>(QStringLiteral("BtnHistory"))->isChecked());
}

TEST_F(OpenFileTest, TheEnlargedPreviewFitsThePictureToTheScreen)
{
    struct Case {
        QSize picture, window;
    };
    // The screen size is passed in, so the results do not depend on the machine. The large picture
    // comes down to a height of 810, three quarters of 1080. The small ones get a window bigger
    // than themselves: 100 × 60 is shown in 484 × 300.
    for (const Case& c : {Case{QSize(400, 300), QSize(608, 458)}, Case{QSize(2000, 1500), QSize(1077, 810)},
                          Case{QSize(100, 60), QSize(484, 300)}, Case{QSize(200, 400), QSize(400, 790)}}) {
        SCOPED_TRACE(c.picture.width());
        EXPECT_EQ(TDlgOpenFileZoom::WindowSize(c.picture, QSize(1920, 1080)), c.window);
    }
    const QString file = pictures + QStringLiteral("gross.png");
    writePicture(file, QColor(30, 90, 200), QSize(400, 300));
    TDlgOpenFileZoom& zoom = TDlgOpenFileZoom::Instance();
    // A missing file has to be reported by the result; a dialog that ran anyway would hold up the
    // test.
    EXPECT_FALSE(zoom.Execute(path(QStringLiteral("fehlt.png")), false));
    ASSERT_TRUE(zoom.Prepare(file, false));
    zoom.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zoom));
    // The window may take its final size after it is exposed, so the test waits for a plausible
    // width before it grabs the contents.
    FWK_ASSERT_EVENTUALLY(zoom.size().width() > 100, 5000);
    savePng(zoom, QStringLiteral("openfile-zoom.png"));
    const QImage shot = zoom.grab().toImage();
    // One pixel in from the left edge lies on the border around the picture. The second point, at
    // three quarters of both sides, is in the plain part of the picture, away from the darker
    // corner.
    EXPECT_EQ(QColor(shot.pixel(1, shot.height() / 2)), QColor(95, 158, 160));
    EXPECT_EQ(QColor(shot.pixel(shot.width() * 3 / 4, shot.height() * 3 / 4)), QColor(30, 90, 200));
    zoom.done(mrCancel);
}

// Checks the order of the worker's queue through the log: first the tiles in view, then after a
// jump to the end the tiles there, and in the end each file once.
TEST_F(OpenFileTest, PreviewsComeTilesInViewFirstAndAfterAScrollTheNewOnes)
{
    constexpr int count = 500;
    writePicture(pictures + QStringLiteral("p000.png"), Qt::red);
    // The three-digit numbers make the order by name equal the order by number, so the number in a
    // name is also the index of its tile.
    for (int i = 1; i < count; ++i)
        ASSERT_TRUE(QFile::copy(pictures + QStringLiteral("p000.png"),
                                pictures + QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    // 500 previews at 4 ms or more take at least two seconds, which leaves a long queue when the
    // test scrolls.
    log.DelayMs = 4;
    TDlgOpenFile& dialog = shown();
    // Opens on an empty folder first, so that the grid has its final size before any preview is
    // asked for.
    dialog.PreparePictures(true, path(QStringLiteral("Leer/")), QString());
    // 4 columns × 3 rows in view.
    dialog.Tiles()->setFixedSize(720, 566);
    QCoreApplication::processEvents();
    dialog.ChooseFolder(pictures);
    ASSERT_EQ(dialog.Tiles()->FrameCount(), count);
    int first = 0, last = -1;
    dialog.Tiles()->VisibleRange(first, last);
    ASSERT_EQ(dialog.Tiles()->Grid().Columns, 4);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(last, 11);
    FWK_ASSERT_EVENTUALLY(log.names().size() >= 12, 5000);
    QStringList firstTwelve = log.names().mid(0, 12);
    // Sorted, because the test asks for the twelve tiles in view to come first but not for an
    // order among them.
    firstTwelve.sort();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(firstTwelve[i], QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')));

    QScrollBar* bar = dialog.Tiles()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Read after the scroll, so that previews finished before it are not taken for answers to it.
    // The check that follows makes sure the queue had not simply run down to the last tiles by
    // itself.
    const int before = int(log.names().size());
    ASSERT_LT(before, count - 20);
    dialog.Tiles()->VisibleRange(first, last);
    EXPECT_EQ(last, count - 1);
    // Twelve more entries are enough for the slice below, which skips one name and takes the next
    // ten.
    FWK_ASSERT_EVENTUALLY(log.names().size() >= before + 12, 5000);
    // The one in the making while the view scrolled may come first.
    const QStringList after = log.names().mid(before + 1, 10);
    for (const QString& name : after)
        EXPECT_GE(name.mid(1).toInt(), first) << name.toStdString();
    FWK_ASSERT_EVENTUALLY_EQ(int(log.names().size()), count, 20000);

    // An unchanged file keeps its preview across runs; a changed one gets a new one.
    TImageFileInfo* kept = dialog.Tiles()->Frame(0)->FileInfo();
    // cacheKey identifies the image data itself: an equal key later means the same image was kept,
    // where equal pixels could also come from a new thumbnail. The key is copied, so the check
    // does not need the old info.
    const qint64 key = kept->Image().cacheKey();
    dialog.done(mrCancel);
    dialog.Finish();
    const QString changed = pictures + QStringLiteral("p001.png");
    writePicture(changed, Qt::blue);
    QFile touch(changed);
    ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
    // Sets the time a minute ahead, so that the change shows even if both writes fall within the
    // resolution of the file system's clock.
    touch.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    touch.close();
    QString show = pictures;
    dialog.PrepareFiles(bfftImage, show, QString(), QString());
    EXPECT_EQ(dialog.Tiles()->Frame(0)->FileInfo()->Image().cacheKey(), key);
    // Exactly one more entry: p001 was made anew and the other 499 were taken over.
    FWK_ASSERT_EVENTUALLY_EQ(int(log.names().size()), count + 1, 5000);
    EXPECT_EQ(log.names().last(), QStringLiteral("p001"));
    FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(1)->FileInfo()->ImageState(), bfisCreated, 5000);
    EXPECT_EQ(QColor(dialog.Tiles()->Frame(1)->FileInfo()->Image().pixel(140, 100)).blue(), 255);
}

// The turns add up on one scroll bar, at 1, 2, 4, 4 and 3 steps, so each expectation depends on
// the turns before it.
TEST_F(OpenFileTest, TheWheelScrollsTheTilesOneStepPerNotch)
{
    writePicture(pictures + QStringLiteral("p00.png"), Qt::red);
    for (int i = 1; i < 40; ++i)
        ASSERT_TRUE(QFile::copy(pictures + QStringLiteral("p00.png"),
                                pictures + QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    TDlgOpenFile& dialog = shown();
    dialog.PreparePictures(true, path(QStringLiteral("Leer/")), QString());
    dialog.ChooseFolder(pictures);
    QCoreApplication::processEvents();
    QScrollBar* bar = dialog.Tiles()->verticalScrollBar();
    const int step = bar->singleStep();
    // The range must exceed the furthest position reached, 4 steps; otherwise the end of the bar
    // would cut a turn short.
    ASSERT_GT(bar->maximum(), 4 * step);
    // The wheel is turned on the dialog, so the centre of the tiles is converted to the dialog's
    // coordinates.
    const QPoint overTiles = dialog.Tiles()->mapTo(&dialog, dialog.Tiles()->rect().center());
    // Returns the bar's value after all the turns, so the pieces of a divided notch are judged by
    // their sum: 12 × 10 counts as one notch.
    auto turn = [&](QPoint Delta, int Times) {
        for (int i = 0; i < Times; ++i)
            fwktest::turnWheel(&dialog, overTiles, Delta);
        return bar->value();
    };
    // A notch, a touchpad's notch in twelve pieces, two notches at once, a sideways swipe.
    EXPECT_EQ(turn({0, -fwktest::WheelNotch}, 1), step);
    EXPECT_EQ(turn({0, -10}, 12), 2 * step);
    EXPECT_EQ(turn({0, -2 * fwktest::WheelNotch}, 1), 4 * step);
    EXPECT_EQ(turn({-fwktest::WheelNotch, 0}, 1), 4 * step);
    EXPECT_EQ(turn({0, 10}, 12), 3 * step);
    dialog.done(mrCancel);
}

TEST_F(OpenFileTest, ClosingWhilePreviewsAreMadeRepaintsNothingFreed)
{
    writePicture(pictures + QStringLiteral("q000.png"), Qt::red);
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(QFile::copy(pictures + QStringLiteral("q000.png"),
                                pictures + QStringLiteral("q%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    log.DelayMs = 3;
    TDlgOpenFile& dialog = shown();
    dialog.PreparePictures(true, pictures, QString());
    // Waits until a few of the 100 previews are done, so that the dialog is freed while the worker
    // still has a long queue.
    FWK_ASSERT_EVENTUALLY(log.names().size() >= 3, 5000);
    TDlgOpenFile::FreeInstance();
    // Previews still on their way find no view.
    QTest::qWait(50);
    TDlgOpenFile& again = shown();
    again.PreparePictures(true, pictures, QString());
    EXPECT_EQ(again.Tiles()->FrameCount(), 100);
    again.done(mrCancel);
    again.Finish();
    // Finish() must leave nothing queued, although the second dialog was closed right after it
    // asked for its previews.
    EXPECT_EQ(BitmapCreator().QueueCount(), 0);
}

// Puts a whole layout between two files that cannot be shown. The worker must get past a bad one,
// mark it bfisNoImage and still make the good preview.
TEST_F(OpenFileTest, LayoutPreviewsShowAndBadFilesGiveThePlaceholder)
{
    const QString good = layoutFile(QStringLiteral("Gut"));
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QFile cut(LayoutPath + QStringLiteral("Kurz.fwl"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The file begins like a real layout and breaks off after 200 bytes, so reading starts and
    // then runs out of data.
    cut.write(bytes.left(200));
    cut.close();
    QFile old(LayoutPath + QStringLiteral("Alt.fwl"));
    // This file has the right magic string but no layout after its two numbers.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    {
        TWriter writer(&old);
        writer.WriteString(TLayoutFile::Magic());
        writer.WriteInteger(12);
        writer.WriteInteger(0);
        // The writer buffers its output; it is flushed, and its scope ends, before the file is
        // closed.
        writer.FlushBuffer();
    }
    old.close();
    // Sets the global file versions to known values. Three layout files are read for previews
    // after this, and the checks at the end demand 5 and 7 again, so the previews must not disturb
    // the versions.
    const TFileVersionGuard readVersions(7, 5);
    TDlgOpenFile& dialog = shown();
    dialog.PrepareLayouts(true, false, QString(), nullptr);
    dialog.ChooseFolder(LayoutPath);
    // The order by name fixes the indices used below: 0 is Alt, 1 is Gut and 2 is Kurz.
    ASSERT_EQ(tileNames(dialog), (QStringList{QStringLiteral("Alt"), QStringLiteral("Gut"), QStringLiteral("Kurz")}));
    FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(1)->FileInfo()->ImageState(), bfisCreated, 5000);
    FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(0)->FileInfo()->ImageState(), bfisNoImage, 5000);
    FWK_ASSERT_EVENTUALLY_EQ(dialog.Tiles()->Frame(2)->FileInfo()->ImageState(), bfisNoImage, 5000);
    EXPECT_EQ(FileVersion, 5);
    EXPECT_EQ(FileProgVersion, 7);
    dialog.done(mrCancel);
    dialog.Finish();
}

// A layout opened with a double click on its tile: the dialog takes the file at the first press, so the rest of the
// double click reaches the layout window under the pointer, here over a field. It neither selects the field nor
// opens its dialog; a double click of the window's own still opens it.
TEST_F(OpenFileTest, TheDoubleClickThatOpensALayoutLeavesItsFieldsAlone)
{
    const QString file = writeLayout(QStringLiteral("Doppelklick"), kaA4_A4_Hochformat, 2);
    GetProgOptionen().HistoryAdd(file);
    makeForm();
    start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TPreview* view = form->LWPreview->Preview();
    // Sends the event directly to the preview. Buttons is the state after the event, as Qt has it:
    // the left button for a press, none for a release. A move has no button that caused it.
    const auto send = [view](QEvent::Type Type, const QPoint& At, Qt::MouseButtons Buttons) {
        QMouseEvent event(Type, QPointF(At), view->mapToGlobal(QPointF(At)),
                          Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    runner->Answer = [&](QDialog* Dialog) {
        auto* open = qobject_cast<TDlgOpenFile*>(Dialog);
        if (!open)
            return -1;
        // The answer shows the dialog itself, because the press needs a tile that is laid out in a
        // visible window.
        open->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(open));
        const int tile = int(tileNames(*open).indexOf(QStringLiteral("Doppelklick")));
        EXPECT_GE(tile, 0);
        const QPointF at(centreOf(*open, tile));
        // A single press with no release: the dialog has to close on it, and the result it then
        // holds is passed on as the answer.
        QMouseEvent press(QEvent::MouseButtonPress, at, open->Tiles()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(open->Tiles()->viewport(), &press);
        EXPECT_FALSE(open->isVisible()) << "the press takes the file";
        return open->result();
    };
    form->Action(QStringLiteral("AcDateiOeffnen"))->trigger();
    runner->Answer = nullptr;
    // Shows that the press really opened the file, without which the checks on the fields would
    // say nothing.
    ASSERT_EQ(LayoutFileBase + QStringLiteral(".fwl"), file);
    ASSERT_EQ(form->FelderList()->Count(), 2);
    // Shown as the user sees it: painted, its fields placed in the window.
    form->repaint();
    QCoreApplication::processEvents();
    TFeldBasis* feld = form->FelderList()->GetFeld(0);
    // The view pixel over the middle of the first field (120 × 80 at 100, 100).
    QPoint over(-1, -1);
    for (int x = 0; x < view->width() && over.x() < 0; ++x)
        if (std::abs(view->MouseXToMM(x) - 160) <= 3)
            over.setX(x);
    for (int y = 0; y < view->height() && over.y() < 0; ++y)
        if (std::abs(view->MouseYToMM(y) - 140) <= 3)
            over.setY(y);
    ASSERT_GE(over.x(), 0);
    ASSERT_GE(over.y(), 0);
    // Noted after the layout was opened, so that a dialog caused by the clicks below shows up as
    // an extra title.
    const QStringList titles = runner->Titles;

    // The release of the first click, then the second click with its double click, where the pointer is.
    send(QEvent::MouseMove, over, Qt::NoButton);
    send(QEvent::MouseButtonRelease, over, Qt::NoButton);
    send(QEvent::MouseButtonPress, over, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, over, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, over, Qt::NoButton);
    EXPECT_EQ(EditHelper->SelCount(), 0);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_FALSE(feld->Selected());
    EXPECT_EQ(runner->Titles.join(u'|').toStdString(), titles.join(u'|').toStdString()) << "no dialog opened";

    // The window's own double click on the field opens the field's dialog.
    runner->Result = mrCancel;
    // The same spot, but this time the sequence begins with a press in the preview itself. That
    // must end the ignoring, so this double click counts.
    send(QEvent::MouseButtonPress, over, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, over, Qt::NoButton);
    send(QEvent::MouseButtonPress, over, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, over, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, over, Qt::NoButton);
    EXPECT_EQ(AktFeld, feld);
    // Exactly one dialog more than before: the double click opens the field's dialog once,
    // although two presses came with it.
    EXPECT_EQ(runner->Titles.size(), titles.size() + 1);
}

} // namespace
} // namespace apptest
