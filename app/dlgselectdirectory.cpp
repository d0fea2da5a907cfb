// The folder chooser: text, tree and buttons placed by hand, since the tree gives the text exactly the room that
// its extra lines take.
#include "app/dlgselectdirectory.h"

#include "foundation/filestuff.h"
#include "foundation/formhelpers.h"
#include "foundation/systemservices.h"
#include "widgets/inputquery.h"
#include "widgets/modalresults.h"
#include "widgets/waitcursor.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// The form at 96 dpi: the tree's normal top and its height without the create button.
constexpr int SelDirClientWidth = 345;
constexpr int SelDirMargin = 8;
constexpr int SelDirTreeTop = 24;
constexpr int SelDirTreeHeight = 313;
// The 33 pixels less make room for the create button: the tree then ends at 24 + 280 = 304, the
// button runs from 310 to 335, and the full-height tree would end at 337.
constexpr int SelDirTreeHeightCreate = 280;
constexpr int SelDirButtonHeight = 25;
constexpr int SelDirButtonWidth = 90;

} // namespace

// Strips repeated slashes as well, so "/a//" becomes "/a". The size test keeps "/" whole, and an
// empty path stays empty.
QString FolderWithoutSlash(const QString& Path)
{
    QString p = QDir::fromNativeSeparators(Path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// The closing Prepare call places the widgets and sets the create button's state, so it must come
// after all of them exist. Callers run Prepare again with their own values.
TDlgSelectDirectory::TDlgSelectDirectory(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgSelectDirectory"));
    setWindowTitle(QStringLiteral("Verzeichnis auswählen ..."));
    LbInfo = new QLabel(this);
    LbInfo->setObjectName(QStringLiteral("LbInfo"));
    LbInfo->setTextFormat(Qt::PlainText);
    LbInfo->setWordWrap(true);
    DirTreeView1 = new TDirTreeView(this);
    DirTreeView1->setObjectName(QStringLiteral("DirTreeView1"));
    BtnCreate = new QPushButton(QStringLiteral("&Neues Verzeichnis anlegen ..."), this);
    BtnCreate->setObjectName(QStringLiteral("BtnCreate"));
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BtnCreate, &QPushButton::clicked, this, [this] { BtnCreateClick(); });
    DirTreeView1->OnChange = [this](QObject*, QTreeWidgetItem*) { updateCreateButton(); };
    Prepare(QString(), QString(), {dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM}, false);
}

// Climbs one parent at a time: "/home/x/old/sub" gives "/home/x" when "old" is gone. It stops at
// the root or where no parent is left, so a relative path may come back without existing.
QString TDlgSelectDirectory::StartFolder(const QString& OldPath)
{
    QString folder = FolderWithoutSlash(OldPath);
    while (folder.size() > 1 && !FolderExists(folder)) {
        const QString parent = FolderWithoutSlash(ExtractFilePath(folder));
        if (parent.isEmpty() || parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

void TDlgSelectDirectory::Prepare(const QString& Info, const QString& OldPath, const TDriveTypes& ShowDriveTypes,
                                  bool CanCreate)
{
    LbInfo->setText(Info);
    BtnCreate->setVisible(CanCreate);
    DirTreeView1->SetDriveTypes(ShowDriveTypes);

    // The text's first line fits above the tree; each further line moves the tree down and shortens it as much.
    const int width = ScaleToDpi(SelDirClientWidth - 2 * SelDirMargin);
    // A throwaway label in the same font measures one line, so the result follows the font in use
    // rather than a fixed number.
    QLabel oneLine(QStringLiteral("Xg"));
    oneLine.setFont(LbInfo->font());
    const int lineHeight =
        oneLine.heightForWidth(width) > 0 ? oneLine.heightForWidth(width) : oneLine.sizeHint().height();
    const int textHeight = Info.isEmpty() ? lineHeight : std::max(lineHeight, LbInfo->heightForWidth(width));
    // With lines of 16 pixels, a three-line text has 48 and extra is 32. At 96 dpi the tree then
    // starts at 56 instead of 24 and is 281 high instead of 313, so its lower edge stays at 337.
    const int extra = textHeight - lineHeight;
    const int treeTop = ScaleToDpi(SelDirTreeTop);
    LbInfo->setGeometry(ScaleToDpi(SelDirMargin), std::max(2, treeTop - 3 - lineHeight), width, textHeight);
    const int treeHeight = ScaleToDpi(CanCreate ? SelDirTreeHeightCreate : SelDirTreeHeight) - extra;
    DirTreeView1->setGeometry(ScaleToDpi(SelDirMargin), treeTop + extra, width, treeHeight);
    // Reckoned without extra, which cancels out: what the top gains the height loses. The buttons
    // and the form's size therefore don't depend on the text.
    const int treeBottom = treeTop + ScaleToDpi(CanCreate ? SelDirTreeHeightCreate : SelDirTreeHeight);
    const int buttonHeight = ScaleToDpi(SelDirButtonHeight);
    BtnCreate->setGeometry(ScaleToDpi(SelDirMargin), treeBottom + ScaleToDpi(6), width, buttonHeight);
    const int buttonTop = treeTop + ScaleToDpi(SelDirTreeHeight) + ScaleToDpi(8);
    const int buttonWidth = ScaleToDpi(SelDirButtonWidth);
    const int clientWidth = ScaleToDpi(SelDirClientWidth);
    BtnCancel->setGeometry(clientWidth - ScaleToDpi(SelDirMargin) - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    BtnOK->setGeometry(BtnCancel->x() - ScaleToDpi(6) - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    setFixedSize(clientWidth, buttonTop + buttonHeight + ScaleToDpi(SelDirMargin));

    if (!OldPath.isEmpty()) {
        const QString start = StartFolder(OldPath);
        // The root already is its own slash; adding another would give "//".
        DirTreeView1->SetDirectory(start == QLatin1String("/") ? start : start + QLatin1Char('/'));
    }
    updateCreateButton();
}

// Without a folder in the tree there is no parent for a new one, so the button is off. The tree's
// OnChange calls this at changes, and Prepare and BtnCreateClick call it after their own work.
void TDlgSelectDirectory::updateCreateButton()
{
    BtnCreate->setEnabled(!DirTreeView1->Directory().isEmpty());
}

void TDlgSelectDirectory::BtnCreateClick()
{
    const QString folder = DirTreeView1->Directory();
    if (folder.isEmpty())
        return;
    QString name;
    const QString prompt =
        QStringLiteral("Es wird in \"") + FolderWithoutSlash(folder)
        + QStringLiteral("\"\nein neues Unterverzeichnis anglegt.\nGeben Sie bitte den Verzeichnisname ein:");
    if (!ExtInputQuery(QStringLiteral("Neues Verzeichnis anlegen"), prompt, name, 300, 0))
        return;
    // The tree's folder ends in "/", so the name can be appended directly. A name such as "a/b"
    // makes both levels, since mkpath creates missing parents.
    const QString path = QDir::cleanPath(folder + name.trimmed());
    {
        // The inner block limits the wait cursor's life to the disk work and the re-reading of the
        // tree.
        const THourGlass wait;
        QDir().mkpath(path);
        DirTreeView1->Reload();
        DirTreeView1->SetDirectory(IncludeTrailingPathDelimiter(path));
        DirTreeView1->setFocus();
    }
    updateCreateButton();
}

bool TDlgSelectDirectory::Execute(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath)
{
    return Execute(Info, OldPath, {dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM}, CanCreate, NewPath);
}

// NewPath is written in either case, but not before Prepare has used OldPath, so a caller may pass
// the same variable for both.
bool TDlgSelectDirectory::Execute(const QString& Info, const QString& OldPath, const TDriveTypes& ShowDriveTypes,
                                  bool CanCreate, QString& NewPath)
{
    TDlgSelectDirectory dialog(MainForm());
    dialog.Prepare(Info, OldPath, ShowDriveTypes, CanCreate);
    CenterFormOnMainForm(&dialog);
    const bool ok = RunModal(&dialog) == mrOk && !dialog.DirTreeView1->Directory().isEmpty();
    NewPath = ok ? IncludeTrailingPathDelimiter(dialog.DirTreeView1->Directory()) : OldPath;
    return ok;
}
