// The texture packages the server offers and this computer lacks: the check thread after start, and the dialog
// that announces, lists, downloads and installs them.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QThread>

class QLabel;
class QListWidget;
class QPushButton;

struct TTexturePackage {
    QString Name;
    // Announced as new in this run.
    bool New = false;
};

// Asks the server once for the packages not installed yet, with a web-service client of its own.
class TCheckTexture : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

protected:
    void run() override;
};

// Starts the check (the program's start does, once); a second call while one exists does nothing.
void StartTextureCheck();
// Waits until a running check has finished, keeping the windows painted meanwhile.
void WaitForTextureCheck();
// The package list of this run: null until the check or the dialog made it.
QList<TTexturePackage>* TexturePackages();
// Ends a running check and drops the list (program end; tests).
void FreeTexturePackages();

// Draws "Neu: " in red and bold before the name of a new package.
class TTexturePackageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};

class TDlgTextureDownload : public TModalDialog {
    Q_OBJECT
public:
    // Item data of the list: the package's new flag.
    static constexpr int NewRole = Qt::UserRole + 1;

    explicit TDlgTextureDownload(QWidget* Parent = nullptr);

    // Check False: the menu's use (no packages: MsgNoDownloads); Check True: the announcement after start (silent
    // unless some package is new and the user wants it). True when the ticked packages were downloaded and
    // installed. A package that fails a check raises its message; the packages before it stay installed.
    static bool Execute(bool Check);

    // The list and the question: False when nothing is to be shown.
    bool Prepare(bool Check);
    // Flags and marks the packages not announced before; their number.
    int MarkNewPackages();
    void CLBTexturenClick();
    void UpdateDownloadButton();
    // Downloads and installs the ticked packages, in list order.
    void BtnDownloadClick();

    QListWidget* CLBTexturen;
    QLabel* LbInfo;
    QPushButton* BtnDownload;
    QPushButton* BtnAbbrechen;
    TExtDialog MsgNoDownloads;
    TExtDialog DlgDoDownload;
    QStringList FInfoTexte;
};
