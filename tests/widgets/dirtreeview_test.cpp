// Folder tree on a temporary folder: opening paths, the expand buttons, the root, hidden folders, case and order.
#include "widgets/dirtreeview.h"

#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <unistd.h>

using namespace widgetstest;

namespace {

// Runs the folder tree against real folders in a temporary directory and looks at its selection,
// node texts, label and reported changes. TFixtureDrives replaces the machine's volumes with a
// fixed list, so the results don't depend on what is mounted. TTreeFixture creates the folders,
// hands over the list and configures the tree before loading it; tests then open paths, expand
// nodes, click or press keys. The last test needs no tree and asks TSystemDriveSource directly how
// it sorts file systems and mount points.
class TFixtureDrives : public TDriveSource {
public:
    QList<TDriveEntry> Entries;
    QList<TDriveEntry> Drives() const override { return Entries; }
};

// A tree whose only volume ("Test") is a temporary folder holding a/b/c, a/empty, a/.hidden, Apple, b, Foo, foo,
// Zed; it records the nodes of OnChange.
struct TTreeFixture {
    QTemporaryDir Tmp;
    // Ends in a slash, so tests append relative paths directly. Directory() reports paths in the
    // same form, while the label shows them without the final slash.
    QString Base;
    TDirTreeView Tree;
    QLabel Label;
    std::vector<QTreeWidgetItem*> Changes;

    TTreeFixture(bool reload = true)
    {
        Base = Tmp.path() + QLatin1Char('/');
        for (const char* d : {"a/b/c", "a/empty", "a/.hidden/x", "Apple", "b", "Foo", "foo", "Zed"})
            QDir(Tmp.path()).mkpath(QString::fromLatin1(d));
        auto drives = std::make_unique<TFixtureDrives>();
        // Filled before the source is moved into the tree. The second volume lies inside the first
        // and is filtered out by its type until a test asks for network volumes.
        drives->Entries = {{Base, QStringLiteral("Test"), dtFixed},
                           {Base + QStringLiteral("a/"), QStringLiteral("Netz"), dtNetwork}};
        Tree.SetDriveSource(std::move(drives));
        // Keeps the tree from loading by itself; the Reload at the end is the first load and sees
        // all settings. With reload false the tree stays unloaded.
        Tree.SetLoadOnCreate(false);
        Tree.SetDriveTypes({dtFixed});
        Tree.SetDirLabel(&Label);
        Tree.OnChange = [this](QObject*, QTreeWidgetItem* node) { Changes.push_back(node); };
        Tree.resize(300, 400);
        if (reload)
            Tree.Reload();
    }
    // The first volume under the root, which is "Test" in this list. The tree must have been
    // loaded, or there is no root to ask.
    QTreeWidgetItem* drive() const { return Tree.RootNode()->child(0); }
    QStringList childTexts(QTreeWidgetItem* node) const
    {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }
    QTreeWidgetItem* selected() const
    {
        const auto items = Tree.selectedItems();
        return items.isEmpty() ? nullptr : items.first();
    }
};

} // namespace

TEST(DirTreeView, OpeningAPathSelectsItsDeepestExistingFolder)
{
    TTreeFixture f;
    EXPECT_EQ(f.childTexts(f.Tree.RootNode()), QStringList{QStringLiteral("Test")});
    f.Tree.SetDirectory(f.Base + QStringLiteral("a/b/nosuch"));
    ASSERT_NE(f.selected(), nullptr);
    EXPECT_EQ(f.selected()->text(0), QStringLiteral("b"));
    EXPECT_EQ(f.Tree.Directory(), f.Base + QStringLiteral("a/b/"));
    EXPECT_EQ(f.Label.text(), f.Base + QStringLiteral("a/b"));
    // Several levels were opened on the way, but only the folder finally selected is reported.
    ASSERT_EQ(f.Changes.size(), 1u);
    EXPECT_EQ(f.Changes.back(), f.selected());

    // The same text twice does nothing; an empty one reports the root and keeps selection and label.
    const QString dir = f.Tree.Directory();
    f.Tree.SetDirectory(dir);
    EXPECT_EQ(f.Changes.size(), 1u);
    f.Tree.SetDirectory(QString());
    EXPECT_EQ(f.Changes.size(), 2u);
    EXPECT_EQ(f.Changes.back(), f.Tree.RootNode());
    EXPECT_EQ(f.Tree.Directory(), QString());
    // The selection and the directory now differ on purpose: Directory() is empty while b stays
    // selected.
    EXPECT_EQ(f.selected()->text(0), QStringLiteral("b"));
    EXPECT_EQ(f.Label.text(), f.Base + QStringLiteral("a/b"));

    // A path outside every volume selects nothing new.
    f.Tree.SetDirectory(QStringLiteral("/nowhere-at-all/x"));
    EXPECT_EQ(f.selected()->text(0), QStringLiteral("b"));
}

TEST(DirTreeView, AFolderMadeAfterItsParentWasReadOpensAndOneGoneLeavesTheList)
{
    TTreeFixture f;
    // Opening a/b reads the volume's folder list, so the changes made on disk below come after
    // that reading.
    f.Tree.SetDirectory(f.Base + QStringLiteral("a/b"));
    ASSERT_EQ(f.childTexts(f.drive()),
              (QStringList{QStringLiteral("a"), QStringLiteral("Apple"), QStringLiteral("b"), QStringLiteral("Foo"),
                           QStringLiteral("foo"), QStringLiteral("Zed")}));
    ASSERT_TRUE(QDir(f.Tmp.path()).mkpath(QStringLiteral("neu/tief")));
    ASSERT_TRUE(QDir(f.Base + QStringLiteral("Zed")).removeRecursively());
    // neu is not in the list already read, so the volume folder has to be read again; the same
    // reading drops Zed.
    f.Tree.SetDirectory(f.Base + QStringLiteral("neu/tief"));
    EXPECT_EQ(f.Tree.Directory(), f.Base + QStringLiteral("neu/tief/"));
    ASSERT_NE(f.selected(), nullptr);
    EXPECT_EQ(f.selected()->text(0), QStringLiteral("tief"));
    EXPECT_EQ(f.childTexts(f.drive()),
              (QStringList{QStringLiteral("a"), QStringLiteral("Apple"), QStringLiteral("b"), QStringLiteral("Foo"),
                           QStringLiteral("foo"), QStringLiteral("neu")}));
    // A path that is not there still stops at its deepest folder without reading it again.
    f.Tree.SetDirectory(f.Base + QStringLiteral("neu/nosuch"));
    EXPECT_EQ(f.Tree.Directory(), f.Base + QStringLiteral("neu/"));
}

TEST(DirTreeView, FoldersFillOnExpandSortedWithoutCaseButMatchedWithCase)
{
    TTreeFixture f;
    f.Tree.expandItem(f.drive());
    // Without case, a comes before Apple and b before Foo. Foo and foo are two folders only on a
    // case-sensitive file system, which this test needs.
    EXPECT_EQ(f.childTexts(f.drive()), (QStringList{"a", "Apple", "b", "Foo", "foo", "Zed"}));
    f.Tree.SetDirectory(f.Base + QStringLiteral("foo"));
    // Counted from 0 in the order above, Foo is child 3 and foo child 4, so a match that ignored
    // case would fail one of the two checks.
    EXPECT_EQ(f.selected(), f.drive()->child(4));
    f.Tree.SetDirectory(f.Base + QStringLiteral("Foo/"));
    EXPECT_EQ(f.selected(), f.drive()->child(3));

    // An empty folder loses its expand button once opened.
    f.Tree.SetDirectory(f.Base + QStringLiteral("a/empty"));
    QTreeWidgetItem* empty = f.selected();
    // Selecting the folder does not read it, so it still offers an expand button; only expanding
    // shows that it is empty.
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    f.Tree.expandItem(empty);
    EXPECT_EQ(empty->childCount(), 0);
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

    f.Tree.show();
    f.Tree.resize(260, 300);
    SaveWidgetPng(f.Tree, QStringLiteral("dirtreeview.png"));
}

TEST(DirTreeView, HiddenFoldersShowOnRequestAndCtrlHSwitchesThem)
{
    TTreeFixture f;
    f.Tree.SetDirectory(f.Base + QStringLiteral("a/b"));
    QTreeWidgetItem* a = f.selected()->parent();
    EXPECT_EQ(f.childTexts(a), (QStringList{"b", "empty"}));
    QTest::keyClick(&f.Tree, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(f.Tree.ShowHidden());
    // Reloading keeps the chosen folder open.
    ASSERT_NE(f.selected(), nullptr);
    EXPECT_EQ(f.Tree.Directory(), f.Base + QStringLiteral("a/b/"));
    // The parent is fetched anew because the key press reloaded the tree; the node held in a from
    // before must not be used here.
    EXPECT_EQ(f.childTexts(f.selected()->parent()), (QStringList{".hidden", "b", "empty"}));
}

TEST(DirTreeView, TheRootCannotBeSelected)
{
    TTreeFixture f;
    // The clicks below aim at item rectangles, so the tree has to be shown and laid out first.
    // These rectangles are in viewport coordinates, which is why the viewport gets the clicks.
    f.Tree.show();
    QCoreApplication::processEvents();
    const QRect rootRect = f.Tree.visualItemRect(f.Tree.RootNode());
    QTest::mouseClick(f.Tree.viewport(), Qt::LeftButton, Qt::NoModifier, rootRect.center());
    EXPECT_EQ(f.selected(), nullptr);
    EXPECT_TRUE(f.Changes.empty());
    EXPECT_FALSE(f.Tree.RootNode()->flags() & Qt::ItemIsSelectable);
    // A click on a folder selects it and reports it.
    QTest::mouseClick(f.Tree.viewport(), Qt::LeftButton, Qt::NoModifier, f.Tree.visualItemRect(f.drive()).center());
    EXPECT_EQ(f.selected(), f.drive());
    EXPECT_EQ(f.Tree.Directory(), f.Base);
    EXPECT_EQ(f.Changes.size(), 1u);
    // The root keeps the chosen folder chosen.
    QTest::mouseClick(f.Tree.viewport(), Qt::LeftButton, Qt::NoModifier, rootRect.center());
    EXPECT_EQ(f.selected(), f.drive());
    EXPECT_EQ(f.Changes.size(), 1u);
}

TEST(DirTreeView, DrivesOnlyTypesAndDirectoryBeforeTheFirstLoad)
{
    TTreeFixture f(false);
    EXPECT_FALSE(f.Tree.Loaded());
    // Before the first load the path is only remembered: no node appears, and the Reload below
    // opens it.
    f.Tree.SetDirectory(f.Base + QStringLiteral("a/b/c"));
    EXPECT_EQ(f.Tree.topLevelItemCount(), 0);
    f.Tree.Reload();
    EXPECT_TRUE(f.Tree.Loaded());
    ASSERT_NE(f.selected(), nullptr);
    EXPECT_EQ(f.selected()->text(0), QStringLiteral("c"));

    // Changing the types reloads the tree without a call to Reload, and the chosen path is opened
    // again.
    f.Tree.SetDriveTypes({dtFixed, dtNetwork});
    EXPECT_EQ(f.childTexts(f.Tree.RootNode()), (QStringList{"Test", "Netz"}));
    // The network volume lies deeper: the path opens below it.
    EXPECT_EQ(f.selected()->parent()->parent(), f.Tree.RootNode()->child(1));

    f.Tree.SetDrivesOnly(true);
    for (int i = 0; i < f.Tree.RootNode()->childCount(); ++i)
        EXPECT_EQ(f.Tree.RootNode()->child(i)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    // Expanding by code bypasses the missing button, and still no folders may be read.
    f.Tree.expandItem(f.drive());
    EXPECT_EQ(f.drive()->childCount(), 0);
}

TEST(DirTreeView, AnUnreadableOrVanishedFolderShowsNoChildren)
{
    TTreeFixture f;
    f.Tree.SetDirectory(f.Base + QStringLiteral("a"));
    QTreeWidgetItem* a = f.selected();
    f.Tree.expandItem(a);
    // b is listed but not yet read. It contains c, so a child count of 0 later means that reading
    // failed, not that the folder was empty.
    QTreeWidgetItem* b = a->child(0);
    ASSERT_EQ(b->text(0), QStringLiteral("b"));
    // As root every folder is readable: a folder that vanished stands in for one that cannot be read.
    if (geteuid() == 0)
        QDir(f.Base + QStringLiteral("a/b")).removeRecursively();
    else
        QFile::setPermissions(f.Base + QStringLiteral("a/b"), QFileDevice::Permissions());
    f.Tree.expandItem(b);
    EXPECT_EQ(b->childCount(), 0);
    // Gives the rights back so the temporary directory can remove the folder at the end; if it was
    // deleted above, this call changes nothing.
    QFile::setPermissions(f.Base + QStringLiteral("a/b"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(DirTreeView, VolumeKindsAndPseudoFileSystems)
{
    struct TCase {
        const char* Fs;
        const char* Device;
        TDriveType Type;
    };
    // Either argument can decide: iso9660 is a CD-ROM even on a loop device, and ext4 becomes one
    // on /dev/sr0. A vfat volume on a device that can't be placed stays unknown.
    for (const TCase& c :
         {TCase{"nfs4", "server:/export", dtNetwork}, TCase{"cifs", "//host/share", dtNetwork},
          TCase{"fuse.sshfs", "user@host:", dtNetwork}, TCase{"iso9660", "/dev/loop3", dtCDROM},
          TCase{"ext4", "/dev/sr0", dtCDROM}, TCase{"tmpfs", "tmpfs", dtRAM}, TCase{"vfat", "nodevice", dtUnknown}})
        EXPECT_EQ(TSystemDriveSource::DriveTypeOf(c.Fs, c.Device), c.Type) << c.Fs;
    EXPECT_TRUE(TSystemDriveSource::IsPseudoFileSystem("proc", QStringLiteral("/proc")));
    // For tmpfs the mount point decides: the one under /run is hidden, while /tmp counts as a real
    // volume.
    EXPECT_TRUE(TSystemDriveSource::IsPseudoFileSystem("tmpfs", QStringLiteral("/run/user/1000")));
    EXPECT_TRUE(TSystemDriveSource::IsPseudoFileSystem("squashfs", QStringLiteral("/snap/x")));
    EXPECT_FALSE(TSystemDriveSource::IsPseudoFileSystem("tmpfs", QStringLiteral("/tmp")));
    EXPECT_FALSE(TSystemDriveSource::IsPseudoFileSystem("ext4", QStringLiteral("/media/usb")));
    // A volume is removable when it is mounted below /media or /run/media. The bare /media/ does
    // not count, nor does a media folder deeper in another path.
    for (const auto& [root, removable] :
         {std::pair{"/media/usb", true}, std::pair{"/run/media/anna/KARTE", true}, std::pair{"/media/", false},
          std::pair{"/mnt/data", false}, std::pair{"/home/media/x", false}})
        EXPECT_EQ(TSystemDriveSource::IsRemovableMountPoint(QString::fromLatin1(root)), removable) << root;

    // The machine's list starts with the whole file system.
    const QList<TDriveEntry> drives = TSystemDriveSource().Drives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().Path, QStringLiteral("/"));
    EXPECT_EQ(drives.first().Label, QStringLiteral("Dateisystem"));
    // The same closing slash as in the fixture's volume paths.
    for (const TDriveEntry& d : drives)
        EXPECT_TRUE(d.Path.endsWith(QLatin1Char('/'))) << d.Path.toStdString();
}
