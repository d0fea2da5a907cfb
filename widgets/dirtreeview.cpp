// The folder tree: volumes below "Computer", folders read when a node first opens, paths opened level by level.
#include "widgets/dirtreeview.h"

#include "foundation/basics.h"
#include "widgets/waitcursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace {

// The path of a drive or folder node, with forward slashes and one at the end. Child paths are
// made by appending to it and OpenPath compares it as a prefix, so both need the closing slash.
// The root node has no path.
constexpr int PathRole = Qt::UserRole;
constexpr int FilledRole = Qt::UserRole + 1;

// "/home/ann" becomes "/home/ann/", while "/" stays as it is. The closing slash makes prefix tests
// stop at whole names: "/home/an/" is no start of "/home/ann/".
QString dirWithSlash(const QString& Path)
{
    QString p = QDir::fromNativeSeparators(Path);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Follows the links under /dev to the real device name, then the link of that name in sysfs to its
// place in the device tree, where the buses it hangs on are part of the path. Empty for a device
// outside /dev, such as a network share.
QByteArray sysBlockPath(const QByteArray& Device)
{
    if (!Device.startsWith("/dev/"))
        return QByteArray();
    const QString name = QFileInfo(QString::fromLocal8Bit(Device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    return QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath().toLocal8Bit();
}

// True when the device's disk says it is removable.
bool isRemovableDisk(const QByteArray& SysPath)
{
    if (SysPath.isEmpty())
        return false;
    QString disk = QString::fromLocal8Bit(SysPath);
    // A partition's directory lies inside that of its disk, and the "removable" file belongs to
    // the disk: ".../block/sdb/sdb1" is cut to ".../block/sdb".
    if (QFileInfo::exists(disk + QStringLiteral("/partition")))
        disk = disk.section(QLatin1Char('/'), 0, -2);
    QFile f(disk + QStringLiteral("/removable"));
    return f.open(QIODevice::ReadOnly) && f.read(1) == "1";
}

QIcon driveIcon(const QStyle* Style, TDriveType Type)
{
    switch (Type) {
    case dtNetwork: return Style->standardIcon(QStyle::SP_DriveNetIcon);
    case dtCDROM: return Style->standardIcon(QStyle::SP_DriveCDIcon);
    case dtFloppy: return Style->standardIcon(QStyle::SP_DriveFDIcon);
    default: return Style->standardIcon(QStyle::SP_DriveHDIcon);
    }
}

} // namespace

// ---- volumes of this machine

TDriveType TSystemDriveSource::DriveTypeOf(const QByteArray& FileSystemType, const QByteArray& Device)
{
    // The file system decides before the device does, since a network share has no device under
    // /dev that could tell.
    static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs"};
    if (network.contains(FileSystemType))
        return dtNetwork;
    if (FileSystemType == "iso9660" || FileSystemType == "udf" || Device.startsWith("/dev/sr"))
        return dtCDROM;
    if (FileSystemType == "tmpfs" || FileSystemType == "ramfs")
        return dtRAM;
    // A "usb" part in the device path is enough, because USB hard disks often report themselves as
    // not removable. dtFloppy stands for removable media in general here.
    const QByteArray sys = sysBlockPath(Device);
    if (sys.contains("/usb") || isRemovableDisk(sys))
        return dtFloppy;
    if (Device.startsWith("/dev/"))
        return dtFixed;
    // Reached by devices outside /dev with none of the types above. The tree's initial drive types
    // leave dtUnknown out, so such volumes appear only after SetDriveTypes admits them.
    return dtUnknown;
}

bool TSystemDriveSource::IsPseudoFileSystem(const QByteArray& FileSystemType, const QString& RootPath)
{
    static const QList<QByteArray> pseudo = {
        "proc",        "sysfs",    "cgroup",   "cgroup2", "devtmpfs",  "devpts",     "debugfs",    "tracefs",
        "securityfs",  "pstore",   "bpf",      "mqueue",  "hugetlbfs", "configfs",   "fusectl",    "autofs",
        "binfmt_misc", "efivarfs", "squashfs", "overlay", "nsfs",      "rpc_pipefs", "fuse.portal"};
    if (pseudo.contains(FileSystemType))
        return true;
    // A tmpfs is hidden only at or below the system directories: "/run/user/1000" goes, "/runtime"
    // stays because a slash must follow the prefix. One mounted on "/tmp" stays too and is later
    // typed dtRAM.
    if (FileSystemType == "tmpfs")
        for (const char* prefix : {"/run", "/dev", "/sys", "/proc"})
            if (RootPath == QLatin1String(prefix) || RootPath.startsWith(QLatin1String(prefix) + QLatin1Char('/')))
                return true;
    return false;
}

// Something must follow the prefix, so "/media/STICK" counts but "/media" itself does not.
bool TSystemDriveSource::IsRemovableMountPoint(const QString& RootPath)
{
    // Where the desktop mounts sticks and cards, whatever their file system.
    for (const char* prefix : {"/media/", "/run/media/"})
        if (RootPath.startsWith(QLatin1String(prefix)) && RootPath.size() > int(qstrlen(prefix)))
            return true;
    return false;
}

QList<TDriveEntry> TSystemDriveSource::Drives() const
{
    QList<TDriveEntry> drives;
    // The root and the home folder are listed without asking the system, so they come first, as
    // fixed drives, whatever volumes are mounted.
    drives.append({QStringLiteral("/"), QStringLiteral("Dateisystem"), dtFixed});
    const QString home = QDir::homePath();
    if (home != QLatin1String("/"))
        drives.append({dirWithSlash(home), QDir::home().dirName(), dtFixed});
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // The root and home entries already exist; a home folder on a volume of its own would
        // otherwise appear twice.
        if (!v.isValid() || !v.isReady() || root == QLatin1String("/") || dirWithSlash(root) == dirWithSlash(home))
            continue;
        if (IsPseudoFileSystem(v.fileSystemType(), root))
            continue;
        const QString label = v.name().isEmpty() ? QFileInfo(root).fileName() : v.name();
        // The mount point goes before the file system, so even a disc mounted below "/media/" is
        // listed as dtFloppy.
        const TDriveType type = IsRemovableMountPoint(root) ? dtFloppy : DriveTypeOf(v.fileSystemType(), v.device());
        drives.append({dirWithSlash(root), label.isEmpty() ? root : label, type});
    }
    return drives;
}

// ---- the tree

TDirTreeView::TDirTreeView(QWidget* Parent)
    : QTreeWidget(Parent), FDriveTypes{dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM},
      FDriveSource(std::make_unique<TSystemDriveSource>())
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    resize(121, 97);
    // These two signals drive the tree: opening a node reads its folders, selecting one runs
    // Change. Code that blocks the tree's signals has to call Change itself where the choice is to
    // be reported.
    connect(this, &QTreeWidget::itemExpanded, this, &TDirTreeView::onItemExpanded);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TDirTreeView::onSelectionChanged);
}

TDirTreeView::~TDirTreeView() = default;

void TDirTreeView::SetDriveSource(std::unique_ptr<TDriveSource> Source)
{
    // A null source brings back the volumes of this machine. Nodes already shown stay until the
    // next LoadDrives.
    FDriveSource = Source ? std::move(Source) : std::make_unique<TSystemDriveSource>();
}

void TDirTreeView::SetDrivesOnly(bool Value)
{
    if (Value == FDrivesOnly)
        return;
    // Before the first load the setting is only stored. Afterwards the nodes are built anew and
    // the current folder is opened again, which also calls OnChange.
    FDrivesOnly = Value;
    if (FLoaded)
        Reload();
}

void TDirTreeView::SetDriveTypes(const TDriveTypes& Value)
{
    if (Value == FDriveTypes)
        return;
    FDriveTypes = Value;
    if (FLoaded)
        Reload();
}

void TDirTreeView::SetShowHidden(bool Value)
{
    if (Value == FShowHidden)
        return;
    FShowHidden = Value;
    if (FLoaded)
        Reload();
}

QLabel* TDirTreeView::DirLabel() const
{
    return FDirLabel;
}

void TDirTreeView::SetDirLabel(QLabel* Value)
{
    if (Value == FDirLabel)
        return;
    FDirLabel = Value;
    // A new label shows the current folder at once instead of waiting for the next Change.
    if (FDirLabel)
        FDirLabel->setText(FDirectory);
}

void TDirTreeView::showEvent(QShowEvent* Event)
{
    QTreeWidget::showEvent(Event);
    if (FLoadOnCreate && !FLoaded)
        Reload();
}

void TDirTreeView::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_H && Event->modifiers() == Qt::ControlModifier) {
        SetShowHidden(!FShowHidden);
        return;
    }
    QTreeWidget::keyPressEvent(Event);
}

QModelIndex TDirTreeView::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers)
{
    const QModelIndex target = QTreeWidget::moveCursor(Action, Modifiers);
    if (!FRootNode || itemFromIndex(target) != FRootNode)
        return target;
    // The root cannot be chosen: a move onto it would hide the highlight while the chosen folder stays.
    if ((Action == MoveHome || Action == MovePageUp) && FRootNode->childCount() > 0)
        return indexFromItem(FRootNode->child(0));
    // Any other move onto the root stays put, for example Up from the first drive.
    return currentIndex();
}

void TDirTreeView::keyboardSearch(const QString& Search)
{
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyboardSearch(Search);
    if (FRootNode && currentItem() == FRootNode && before && before != FRootNode) {
        // Typing the root's name leaves the choice where it was.
        const QSignalBlocker block(this);
        // With signals blocked, going back to the old folder does not run Change for a choice that
        // never changed. The empty selection in between is ignored by onSelectionChanged.
        setCurrentItem(before);
        before->setSelected(true);
    }
}

void TDirTreeView::mousePressEvent(QMouseEvent* Event)
{
    // A click on the root would clear the chosen folder without choosing another.
    QTreeWidgetItem* item = itemAt(Event->position().toPoint());
    if (FRootNode && item == FRootNode) {
        Event->accept();
        return;
    }
    // Must be taken before the base class handles the click and moves the current item. Otherwise
    // a first click on a folder would run Change twice, through the selection and again below.
    const bool again = item && item == currentItem() && item->isSelected();
    QTreeWidget::mousePressEvent(Event);
    // A click on the chosen folder chooses it again: what is shown of it is read anew, as after a click elsewhere.
    if (again && Event->button() == Qt::LeftButton && item == currentItem() && item->isSelected())
        Change(item);
}

void TDirTreeView::Reload()
{
    // The nodes are deleted here, but FDirectory survives because LoadDrives blocks the signals,
    // so the path can be opened again in the new tree.
    LoadDrives();
    if (!FDirectory.isEmpty())
        OpenPath(FRootNode, FDirectory);
}

void TDirTreeView::LoadDrives()
{
    // A nested call returns at once; its clear() would delete the nodes the outer call is still
    // adding to. The guard below resets the flag on every way out, exceptions included.
    if (FLoading)
        return;
    FLoading = true;
    struct TLoadingGuard {
        bool& Flag;
        ~TLoadingGuard() { Flag = false; }
    } guard{FLoading};
    const QSignalBlocker block(this);
    clear();
    FRootNode = new QTreeWidgetItem(this, {QStringLiteral("Computer")});
    FRootNode->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
    // The root can never become the selection.
    FRootNode->setFlags(Qt::ItemIsEnabled);
    for (const TDriveEntry& drive : FDriveSource->Drives()) {
        if (!FDriveTypes.contains(drive.Type))
            continue;
        auto* node = new QTreeWidgetItem(FRootNode, {drive.Label});
        node->setData(0, PathRole, dirWithSlash(drive.Path));
        node->setIcon(0, driveIcon(style(), drive.Type));
        // In drives-only mode this policy also tells OpenPath to stop at the drive.
        node->setChildIndicatorPolicy(FDrivesOnly ? QTreeWidgetItem::DontShowIndicator
                                                  : QTreeWidgetItem::ShowIndicator);
    }
    FRootNode->setExpanded(true);
    FLoaded = true;
}

void TDirTreeView::onItemExpanded(QTreeWidgetItem* Item)
{
    // The root's children come from LoadDrives, not from a directory. Other nodes are read once,
    // so closing and opening one again keeps its children.
    if (Item != FRootNode && !FDrivesOnly && !Item->data(0, FilledRole).toBool())
        FillFolders(Item);
}

// Only appends: a caller that reads a node again must remove the old children first, as OpenPath
// does.
void TDirTreeView::FillFolders(QTreeWidgetItem* Node)
{
    const THourGlass wait;
    // Set whatever the reading brings, so an empty folder is not read again at each opening.
    Node->setData(0, FilledRole, true);
    // A folder without sub-folders loses its expand button.
    Node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const QString path = GetNodePath(Node);
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (FShowHidden)
        filters |= QDir::Hidden;
    // An unreadable folder lists nothing: it simply shows no children.
    QStringList names = QDir(path).entryList(filters, QDir::NoSort);
    // Case is ignored first and then breaks ties, giving "bar", "Foo", "foo". Without the second
    // comparison names differing only in case could come in any order, as std::sort is not stable.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    // Closed, and open while selected.
    QIcon folder;
    folder.addPixmap(style()->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16), QIcon::Normal);
    folder.addPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    QList<QTreeWidgetItem*> children;
    children.reserve(names.size());
    for (const QString& name : std::as_const(names)) {
        auto* child = new QTreeWidgetItem({name});
        child->setData(0, PathRole, path + name + QLatin1Char('/'));
        child->setIcon(0, folder);
        // The button is shown without looking into the folder, which would cost one more directory
        // read per child. FillFolders corrects it when the child is first read.
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        children.append(child);
    }
    Node->addChildren(children);
}

QString TDirTreeView::GetNodePath(const QTreeWidgetItem* Node) const
{
    return Node ? Node->data(0, PathRole).toString() : QString();
}

// Compares the shown text, which is the folder name only below a drive. Drives carry free labels
// and are found by path in OpenPath.
QTreeWidgetItem* TDirTreeView::FindChildNode(QTreeWidgetItem* Node, const QString& Name) const
{
    // Linux names differ by case: "Foo" and "foo" are two folders.
    for (int i = 0; i < Node->childCount(); ++i)
        if (Node->child(i)->text(0) == Name)
            return Node->child(i);
    return nullptr;
}

// Chooses the deepest folder it can reach and answers True even if the path goes on: with "x"
// missing, "/home/ann/docs/x" selects "/home/ann/docs/", which Change then stores as the
// directory. False means no tree yet or no matching drive, and the selection stays untouched.
bool TDirTreeView::OpenPath(QTreeWidgetItem* Node, const QString& Path)
{
    if (!Node)
        return false;
    const QString wanted = dirWithSlash(QDir::cleanPath(QDir::fromNativeSeparators(Path)));
    // The volume whose path is the longest start of the wanted path: the home folder lies inside "/".
    QTreeWidgetItem* drive = nullptr;
    for (int i = 0; i < Node->childCount(); ++i) {
        const QString p = GetNodePath(Node->child(i));
        // For "/home/ann/docs/" both "/" and "/home/ann/" match; the second is longer and wins,
        // leaving "docs" as the only part to walk.
        if (wanted.startsWith(p) && (!drive || p.size() > GetNodePath(drive).size()))
            drive = Node->child(i);
    }
    if (!drive)
        return false;
    QTreeWidgetItem* found = drive;
    const QStringList parts = wanted.mid(GetNodePath(drive).size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Only drives in drives-only mode have this policy, so the drive itself is chosen there.
        if (found->childIndicatorPolicy() == QTreeWidgetItem::DontShowIndicator)
            break;
        if (!found->data(0, FilledRole).toBool())
            FillFolders(found);
        QTreeWidgetItem* child = FindChildNode(found, part);
        // A folder made since its parent was read: the parent reads its folders again.
        if (!child && QFileInfo(GetNodePath(found) + part).isDir()) {
            // Nodes below are lost with whatever was open in them, but the folder's own node stays
            // valid. A hidden folder also gets here while hidden ones are off; it is still not
            // found after reading, and the walk ends at its parent.
            qDeleteAll(found->takeChildren());
            FillFolders(found);
            child = FindChildNode(found, part);
        }
        if (!child)
            break;
        // Opened only once the next part is found, so the folder finally chosen stays closed. It
        // is already marked as read, so the expand signal does not fill it twice.
        found->setExpanded(true);
        found = child;
    }
    {
        const QSignalBlocker block(this);
        // Blocked so that Change runs exactly once, by the direct call below. That call is also
        // needed when the folder was already selected and no signal would come.
        setCurrentItem(found);
        found->setSelected(true);
    }
    viewport()->update();
    scrollToItem(found);
    Change(found);
    return true;
}

void TDirTreeView::SetDirectory(const QString& Value)
{
    // An exact comparison: after "/home/ann/" is stored by Change, setting "/home/ann" counts as
    // different and opens the folder again.
    if (Value == FDirectory)
        return;
    FDirectory = Value;
    if (Value.isEmpty()) {
        if (FRootNode) {
            scrollToItem(FRootNode);
            Change(FRootNode);
        }
        return;
    }
    // Before the first load the path waits for Reload.
    OpenPath(FRootNode, Value);
}

void TDirTreeView::onSelectionChanged()
{
    // A cleared selection is passed over, so the last chosen folder remains the directory.
    const QList<QTreeWidgetItem*> items = selectedItems();
    if (!items.isEmpty())
        Change(items.first());
}

// All choices end here, from clicks, keys and OpenPath alike. The directory and label are updated
// before OnChange runs, so the handler already sees the new folder.
void TDirTreeView::Change(QTreeWidgetItem* Node)
{
    if (Node && Node->isSelected()) {
        FDirectory = Node == FRootNode ? QString() : GetNodePath(Node);
        if (FDirLabel) {
            const QString shown = ExcludeTrailingChar(FDirectory, QLatin1Char('/'));
            // Falls back to the full path when nothing is left without the slash, as for "/".
            FDirLabel->setText(shown.isEmpty() ? FDirectory : shown);
        }
    }
    if (OnChange)
        OnChange(this, Node);
}
