// The data-folder dialog: the explanation, the tree of local and network folders, making new folders and the tests
// a chosen folder must pass; folders made here but not chosen go again.
#include "app/dlgdatenverzeichnis.h"

#include "app/dlgselectdirectory.h"
#include "foundation/filestuff.h"
#include "foundation/formhelpers.h"
#include "widgets/appservices.h"
#include "widgets/dirtreeview.h"
#include "widgets/inputquery.h"
#include "widgets/modalresults.h"
#include "widgets/waitcursor.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs the choice of the data folder from the first look at the old path to the cleaning up.
// Execute makes a missing folder so that the tree can open on it, shows the window modally and
// takes the tree's folder as the answer. Execute and the new-folder button both create through
// CreatePath, which logs its folders in NewDirs. BtnOKClick tests the folder before it lets the
// window end with OK. RemoveUnusedDirs has to come last, when Database holds its final value,
// because it spares that folder and tries to remove the others in the log.
constexpr int DatenTreeHeight = 220;

// Plain text format keeps Qt from reading markup into the text, and word wrap lets the label's
// height follow the width the page gives it.
QLabel* hinweisText(const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// The dialog has no topic of its own in the help: F1 opens the help contents.
constexpr int DatenVerzeichnisHelpContext = 92;

} // namespace

// The widgets are made from top to bottom in layout order. The two messages are members and get
// their texts once, here; BtnOKClick supplies the folders for their %s marks at each showing.
TDlgDatenVerzeichnis::TDlgDatenVerzeichnis(QWidget* Parent)
    : TModalDialog(Parent), MsgDirNotEmpty(this), DlgProgDir(this)
{
    setObjectName(QStringLiteral("DlgDatenVerzeichnis"));
    setWindowTitle(QStringLiteral("Verzeichnis auswählen"));
    SetHelpContext(this, DatenVerzeichnisHelpContext);
    auto* column = new QVBoxLayout(this);

    Hinweis = new QStackedWidget(this);
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    auto* page = new QWidget(Hinweis);
    auto* texts = new QVBoxLayout(page);
    texts->setContentsMargins(8, 8, 8, 8);
    texts->addWidget(hinweisText(QStringLiteral("Das Programm verwaltet eine Reihe von Informationen (z.B. Daten, "
                                                "Bilder, Layout-Infos) in einem separaten Datei-Verzeichnis. "),
                                 page));
    QLabel* missing = hinweisText(QStringLiteral("Dieses Datei-Verzeichnis konnte nicht gefunden werden!"), page);
    QFont bold = missing->font();
    bold.setBold(true);
    missing->setFont(bold);
    texts->addWidget(missing);
    texts->addWidget(
        hinweisText(QStringLiteral("Wurde ggf. das Dateiverzeichnis nur an eine andere Stelle verschoben,\n"
                                   "so können Sie das alte Dateiverzeichnis (an der neuen Stelle) auswählen.\n"
                                   "Die vorhandenen Informationen werden dann automatisch übernommen."),
                    page));
    texts->addWidget(hinweisText(QStringLiteral("Ist das Programm zum 1. Mal gestartet oder das Datei-Verzeichnis "
                                                "gelöscht worden, so geben Sie nun bitte ein (neues) Datei-Verzeichnis "
                                                "an, in dem die Informationen verwaltet werden können."),
                                 page));
    Hinweis->addWidget(page);
    column->addWidget(Hinweis);

    auto* folderRow = new QHBoxLayout;
    auto* folderLabel = new QLabel(QStringLiteral("Dateiverzeichnis:"), this);
    folderRow->addWidget(folderLabel);
    TxtVerz = new QLabel(this);
    TxtVerz->setObjectName(QStringLiteral("TxtVerz"));
    TxtVerz->setTextFormat(Qt::PlainText);
    TxtVerz->setFrameShape(QFrame::StyledPanel);
    TxtVerz->setFrameShadow(QFrame::Sunken);
    // Ignored takes the text's width out of the layout's reckoning, so a long path can't push the
    // row wider; the stretch of 1 gives the label the room that is left.
    TxtVerz->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderRow->addWidget(TxtVerz, 1);
    column->addLayout(folderRow);

    DirTreeView1 = new TDirTreeView(this);
    DirTreeView1->setObjectName(QStringLiteral("DirTreeView1"));
    DirTreeView1->SetDriveTypes({dtFixed, dtNetwork});
    // TxtVerz has to exist by now, as the tree is handed the label itself.
    DirTreeView1->SetDirLabel(TxtVerz);
    DirTreeView1->setMinimumHeight(DatenTreeHeight);
    column->addWidget(DirTreeView1, 1);

    auto* buttons = new QHBoxLayout;
    BtnNewDir = new QPushButton(QStringLiteral("&Neues Verzeichnis anlegen ..."), this);
    BtnNewDir->setObjectName(QStringLiteral("BtnNewDir"));
    buttons->addWidget(BtnNewDir);
    buttons->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    buttons->addWidget(BtnOK);
    // There is no way out but a folder: closing the window is the only refusal.
    BtnCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setVisible(false);
    buttons->addWidget(BtnCancel);
    column->addLayout(buttons);
    connect(BtnNewDir, &QPushButton::clicked, this, [this] { BtnNewDirClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    // A dialog frame of fixed size, as the explanation is laid out for it.
    setFixedSize(560, 560);

    const auto setup = [](TExtDialog& Dialog, const QString& Title, const QStringList& Lines) {
        Dialog.SetDialogType(mtWarning);
        Dialog.SetTitle(Title);
        Dialog.SetInfo(Lines);
        Dialog.SetAlignment(taCenter);
        Dialog.SetPosition(poActiveCenter);
    };
    setup(MsgDirNotEmpty, QStringLiteral("Verzeichnis nicht leer!"),
          {QStringLiteral("Das von Ihnen ausgewählte Dateiverzeichnis"), QStringLiteral("\"%s\""),
           QStringLiteral("ist nicht leer!"), QString(),
           QStringLiteral("Bitte wählen Sie ein anderes Dateiverzeichnis aus.")});
    // The two %s marks stand in the order of the list that BtnOKClick passes: first the system
    // folder, then the chosen one. Reordering these lines means reordering that list.
    setup(DlgProgDir, QStringLiteral("Warnung!"),
          {QStringLiteral("Das Dateiverzeichnis soll in einem nur für Programme vorgesehenen"),
           QStringLiteral("Dateiverzeichnisabschnitt erzeugt werden."), QString(),
           QStringLiteral("Es wäre sinnvoller das Dateiverzeichnis nicht in einem Unterverzeichnis"),
           QStringLiteral("von \"%s\" zu erzeugen."), QString(),
           QStringLiteral("Soll das Dateiverzeichnis dennoch in "), QStringLiteral("\"%s\""),
           QStringLiteral("erzeugt werden?")});
    DlgProgDir.SetBtnSystem({mbYes, mbNo});
    DlgProgDir.SetBtnDefault(2);
}

// Works on the text of the path alone and doesn't follow links. The "/" added before the
// comparison keeps mere name beginnings out: "/usr/share/x" gives "/usr", while "/usrdata" gives
// an empty string. Cleaning first resolves "..", so "/home/../etc" counts as "/etc".
QString TDlgDatenVerzeichnis::SystemFolderOf(const QString& Path)
{
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(Path));
    for (const char* system : {"/usr", "/opt", "/bin", "/sbin", "/lib", "/etc", "/var", "/boot"}) {
        const QString folder = QString::fromLatin1(system);
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return folder;
    }
    return QString();
}

// Climbs by recursion until it meets an existing folder, then makes one level per call on the way
// back. For "/home/a/b/c" with "/home/a" present, NewDirs gains "/home/a/b" and then
// "/home/a/b/c", the order RemoveUnusedDirs relies on. An empty path, the root or a bare name
// without a parent part makes nothing, and a level that mkdir can't make isn't logged.
void TDlgDatenVerzeichnis::CreatePath(const QString& Path)
{
    if (Path.isEmpty())
        return;
    const QString path = FolderWithoutSlash(Path);
    if (path.size() <= 1 || FolderExists(path))
        return;
    const QString parent = FolderWithoutSlash(ExtractFilePath(path));
    if (parent.isEmpty() || parent == path)
        return;
    CreatePath(parent);
    // Only what is made here is remembered: a folder that was there before is never removed again.
    if (QDir().mkdir(path))
        NewDirs.append(path);
}

// Leans on rmdir refusing a folder that isn't empty: with "/d/a" and "/d/a/b" made and "/d/a/b"
// chosen, "/d/a" survives because it still holds "b".
void TDlgDatenVerzeichnis::RemoveUnusedDirs(const QString& Database)
{
    // NewDirs holds its paths without a trailing slash, so Database is brought to the same form
    // before the comparison.
    const QString chosen = FolderWithoutSlash(Database);
    // Children before their parents, so that a chain of new empty folders goes entirely.
    for (auto it = NewDirs.crbegin(); it != NewDirs.crend(); ++it)
        if (*it != chosen)
            QDir().rmdir(*it);
    NewDirs.clear();
}

void TDlgDatenVerzeichnis::BtnNewDirClick()
{
    // The folder shown is the input's starting text, so the user can extend it or type a bare name
    // instead.
    QString path = FolderWithoutSlash(DirTreeView1->Directory());
    if (!ExtInputQuery(QStringLiteral("Neues Dateiverzeichnis"),
                       QStringLiteral("Bitte geben Sie ein neues Dateiverzeichnis an:"), path, 300, 0))
        return;
    path = QDir::fromNativeSeparators(path.trimmed());
    // A bare name goes below the folder shown, not below the program's working folder.
    if (QDir::isRelativePath(path))
        path = DirTreeView1->Directory() + path;
    path = QDir::cleanPath(path);
    const THourGlass wait;
    CreatePath(path);
    // The tree is read again before the selection moves, since the new folder came into being
    // after it was filled.
    DirTreeView1->Reload();
    DirTreeView1->SetDirectory(IncludeTrailingPathDelimiter(path));
    DirTreeView1->setFocus();
}

void TDlgDatenVerzeichnis::BtnOKClick()
{
    // The trailing "/" of this value matters: the test for the layout folder appends "Layouts"
    // straight to it.
    const QString directory = DirTreeView1->Directory();
    if (directory.isEmpty())
        return;
    const QString shown = FolderWithoutSlash(directory);
    // Any answer but Yes leaves the dialog open with the tree as it was, so the user can pick
    // another folder.
    if (const QString system = SystemFolderOf(shown); !system.isEmpty())
        if (DlgProgDir.ExecuteParams(QStringList{system, shown}) != mrYes)
            return;
    // A moved data folder is known by its layout folder.
    if (!FolderHasNoFiles(directory) && !FolderExists(directory + QStringLiteral("Layouts"))) {
        MsgDirNotEmpty.ExecuteParams(QStringList{shown});
        return;
    }
    done(mrOk);
}

bool TDlgDatenVerzeichnis::Execute(QString& Database)
{
    TDlgDatenVerzeichnis dialog(MainForm());
    CenterFormOnMainForm(&dialog);
    // This comes before the tree is positioned, so that a missing folder can already be shown as
    // the selection.
    if (!Database.isEmpty() && !FolderExists(Database))
        dialog.CreatePath(Database);
    if (!Database.isEmpty())
        dialog.DirTreeView1->SetDirectory(IncludeTrailingPathDelimiter(FolderWithoutSlash(Database)));
    const bool ok = RunModal(&dialog) == mrOk && !dialog.DirTreeView1->Directory().isEmpty();
    // Database changes on success alone; after a refusal the caller keeps the old value.
    if (ok)
        Database = IncludeTrailingPathDelimiter(dialog.DirTreeView1->Directory());
    dialog.RemoveUnusedDirs(Database);
    return ok;
}
