// The general folder chooser: an explanatory text over the folder tree, and on request a button that makes a
// new subfolder.
#pragma once

#include "widgets/dirtreeview.h"
#include "widgets/modaldialog.h"

class QLabel;
class QPushButton;

// A folder name without its trailing "/" ("/" itself stays), as the dialogs show and compare folders.
QString FolderWithoutSlash(const QString& Path);

class TDlgSelectDirectory : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgSelectDirectory(QWidget* Parent = nullptr);

    // Fills the text, sizes the tree around it and opens the nearest existing folder of OldPath.
    void Prepare(const QString& Info, const QString& OldPath, const TDriveTypes& ShowDriveTypes, bool CanCreate);
    // The folder where the tree starts for OldPath: OldPath itself, else its nearest existing ancestor.
    static QString StartFolder(const QString& OldPath);

    // True when confirmed; NewPath is then the chosen folder ending in "/", otherwise OldPath.
    static bool Execute(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath);
    static bool Execute(const QString& Info, const QString& OldPath, const TDriveTypes& ShowDriveTypes, bool CanCreate,
                        QString& NewPath);

    // Asks for a name and makes that subfolder of the tree's folder, with any missing parents, and opens it.
    void BtnCreateClick();

    QLabel* LbInfo = nullptr;
    TDirTreeView* DirTreeView1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnCreate = nullptr;

private:
    void updateCreateButton();
};
