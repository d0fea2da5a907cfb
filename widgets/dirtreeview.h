// The folder tree: the computer's volumes and their folders, read one level at a time, for choosing a folder.
#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QTreeWidget>

#include <functional>
#include <memory>

class QLabel;

enum TDriveType { dtUnknown, dtNoDrive, dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM };
using TDriveTypes = QSet<TDriveType>;

// One volume below the root: its path (ending in "/"), the name shown and its kind.
struct TDriveEntry {
    QString Path;
    QString Label;
    TDriveType Type = dtFixed;
};

// Where the volumes come from; the tests put a temporary folder in place of the machine's disks.
class TDriveSource {
public:
    virtual ~TDriveSource() = default;
    virtual QList<TDriveEntry> Drives() const = 0;
};

// The file system as "Dateisystem", the home folder and the mounted volumes, without pseudo file systems.
class TSystemDriveSource : public TDriveSource {
public:
    QList<TDriveEntry> Drives() const override;
    // The kind of a volume from its file-system type and device.
    static TDriveType DriveTypeOf(const QByteArray& FileSystemType, const QByteArray& Device);
    // True for file systems that hold no user files (proc, sysfs, tmpfs under /run and the like).
    static bool IsPseudoFileSystem(const QByteArray& FileSystemType, const QString& RootPath);
    // True for the mount points of removable media (below /media and /run/media).
    static bool IsRemovableMountPoint(const QString& RootPath);
};

using TTVChangedEvent = std::function<void(QObject* Sender, QTreeWidgetItem* Node)>;

class TDirTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TDirTreeView(QWidget* Parent = nullptr);
    ~TDirTreeView() override;

    // The chosen folder, ending in "/"; empty while the root is chosen.
    QString Directory() const { return FDirectory; }
    // Opens the deepest existing folder along Value; the same text twice does nothing.
    void SetDirectory(const QString& Value);
    bool DrivesOnly() const { return FDrivesOnly; }
    void SetDrivesOnly(bool Value);
    TDriveTypes DriveTypes() const { return FDriveTypes; }
    void SetDriveTypes(const TDriveTypes& Value);
    // Folders whose name starts with a dot; Ctrl+H switches them.
    bool ShowHidden() const { return FShowHidden; }
    void SetShowHidden(bool Value);
    QLabel* DirLabel() const;
    void SetDirLabel(QLabel* Value);
    bool LoadOnCreate() const { return FLoadOnCreate; }
    void SetLoadOnCreate(bool Value) { FLoadOnCreate = Value; }
    bool Loaded() const { return FLoaded; }
    // Takes ownership; null restores the machine's volumes.
    void SetDriveSource(std::unique_ptr<TDriveSource> Source);

    // Loads the volumes again and opens Directory.
    void Reload();
    QTreeWidgetItem* RootNode() const { return FRootNode; }
    // The folder path of a node, ending in "/"; empty for the root and for none.
    QString GetNodePath(const QTreeWidgetItem* Node) const;

    // A folder chosen, also the chosen one clicked again.
    TTVChangedEvent OnChange;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    // The root is never the target of a key: Home and Page Up stop at the first volume, the other keys stay.
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    void keyboardSearch(const QString& Search) override;

private:
    void LoadDrives();
    void FillFolders(QTreeWidgetItem* Node);
    bool OpenPath(QTreeWidgetItem* Node, const QString& Path);
    QTreeWidgetItem* FindChildNode(QTreeWidgetItem* Node, const QString& Name) const;
    void Change(QTreeWidgetItem* Node);
    void onSelectionChanged();
    void onItemExpanded(QTreeWidgetItem* Item);

    QPointer<QLabel> FDirLabel;
    QString FDirectory;
    bool FDrivesOnly = false;
    bool FLoadOnCreate = true;
    bool FLoading = false;
    bool FLoaded = false;
    bool FShowHidden = false;
    TDriveTypes FDriveTypes;
    QTreeWidgetItem* FRootNode = nullptr;
    std::unique_ptr<TDriveSource> FDriveSource;
};
