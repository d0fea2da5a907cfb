// The choice of the program's data folder at start-up, when it or its subfolders are missing.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QStackedWidget;
class TDirTreeView;

class TDlgDatenVerzeichnis : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgDatenVerzeichnis(QWidget* Parent = nullptr);

    // True when the user chose a folder; Database then holds it with a trailing "/", otherwise it stays. The folders
    // the dialog made and that were not chosen are removed again when empty.
    static bool Execute(QString& Database);

    // Makes Path with any missing parents and remembers each folder it made.
    void CreatePath(const QString& Path);
    // Removes the folders made here that are not Database, deepest first, each only when it is empty.
    void RemoveUnusedDirs(const QString& Database);
    // The system folder (/usr, /opt, /etc …) that holds Path, empty when none does.
    static QString SystemFolderOf(const QString& Path);

    void BtnNewDirClick();
    // Ends with OK unless the folder is refused: a system folder the user does not insist on, or a folder holding
    // files that is no data folder.
    void BtnOKClick();

    QStackedWidget* Hinweis = nullptr;
    QLabel* TxtVerz = nullptr;
    TDirTreeView* DirTreeView1 = nullptr;
    QPushButton* BtnNewDir = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    TExtDialog MsgDirNotEmpty;
    TExtDialog DlgProgDir;
    // The folders this dialog made, parents before their children.
    QStringList NewDirs;
};
