// The main window's data folders: the command that moves the standard folder with all its files, and the open
// layout and its mail-merge file following them.
#include "app/frmmain.h"

#include "app/dlgselectdirectory.h"
#include "app/mainstate.h"
#include "foundation/filestuff.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "widgets/frmstatus.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// Hides the status window when the move ends, also by a failure.
struct TStatusShown {
    ~TStatusShown()
    {
        if (FrmStatus().isVisible())
            FrmStatus().Hide(true);
    }
};

// Two folder names for the same place: spelt alike, or the same folder reached another way.
bool sameFolder(const QString& A, const QString& B)
{
    if (QDir::cleanPath(A) == QDir::cleanPath(B))
        return true;
    const QString a = QFileInfo(A).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(B).canonicalFilePath();
}

// The new name of a file that lay directly in OldFolder when the move took it along; empty when it stayed.
QString movedFileName(const QString& FileName, const QString& OldFolder, const QString& NewFolder)
{
    if (FileName.isEmpty() || !sameFolder(ExtractFilePath(FileName), OldFolder))
        return QString();
    const QString moved = NewFolder + ExtractFileName(FileName);
    return !QFileInfo::exists(FileName) && QFileInfo::exists(moved) ? moved : QString();
}

} // namespace

void TFrmMain::createFolderCommands()
{
    setupMessage(MsgSamePath, mtInformation, QStringLiteral("Hinweis!"),
                 {QStringLiteral("Das Ziel-Verzeichnis \"%s\""),
                  QStringLiteral("entspricht dem aktuellen Standard-Verzeichnis!"), QString(),
                  QStringLiteral("Es werden keinen Dateien verschoben!")});
    setupMessage(MsgStdVerzMove, mtInformation, QStringLiteral("Standard-Verzeichnis verschieben ..."),
                 {QStringLiteral("Das Verschieben der Dateien in das neue"),
                  QStringLiteral("Standard-Verzeichnis \"%s\" ist beendet.")});
    addAction(QStringLiteral("MIStdVerzVerschieben"), QStringLiteral("&Standard-Verezichnis verschieben ..."));
    if (auto* verwaltung = findChild<QMenu*>(QStringLiteral("MIVerwaltung"))) {
        verwaltung->addSeparator();
        verwaltung->addAction(Action(QStringLiteral("MIStdVerzVerschieben")));
    }
    wire(QStringLiteral("MIStdVerzVerschieben"), [this] { MIStdVerzVerschiebenClick(); });
}

void TFrmMain::MIStdVerzVerschiebenClick()
{
    QString newPath;
    if (!TDlgSelectDirectory::Execute(QStringLiteral("Standard-Verzeichnis verschieben...\n"
                                                     "Wählen Sie das neue Standard-Verzeichnis aus:"),
                                      RootPath, {dtFixed, dtNetwork}, true, newPath))
        return;
    newPath = IncludeTrailingPathDelimiter(newPath);
    if (sameFolder(newPath, RootPath)) {
        MsgSamePath.ExecuteParams(QStringList{newPath});
        return;
    }
    TSeriendruckInfo& info = GetSeriendruckInfo();
    struct TFolderKind {
        const char* Status;
        const char* Sub;
        QString& Option;
    };
    const TFolderKind kinds[] = {{"Layouts werden verschoben ...", "Layouts/", LayoutPath},
                                 {"Daten werden verschoben ...", "Daten/", DataPath},
                                 {"Bilder werden verschoben ...", "Bilder/", PicturePath},
                                 {"Grafiken werden verschoben ...", "Grafik/", GraphicsPath}};
    {
        const TStatusShown status;
        for (const TFolderKind& kind : kinds) {
            const QString oldFolder = kind.Option;
            const QString newFolder = newPath + QLatin1String(kind.Sub);
            FrmStatus().ShowStatus(QString::fromUtf8(kind.Status), 1);
            MoveFolderContents(oldFolder, newFolder);
            // The open layout and its data file follow only when they were moved: a file that stayed behind keeps
            // its name, so a later save cannot overwrite the other file of that name.
            if (&kind.Option == &LayoutPath) {
                if (const QString moved = movedFileName(LayoutFileBase + LayoutExt, oldFolder, newFolder);
                    !moved.isEmpty())
                {
                    LayoutFileBase = moved.chopped(LayoutExt.size());
                    UpdateHistoryMenu();
                }
            } else if (&kind.Option == &DataPath && info.FileType != sdft_None) {
                if (const QString moved = movedFileName(info.FileName, oldFolder, newFolder); !moved.isEmpty()) {
                    info.FileName = moved;
                    LayoutModified = true;
                }
            }
            kind.Option = newFolder;
        }
    }
    QDir().rmdir(RootPath);
    RootPath = newPath;
    TProgOptionen& options = GetProgOptionen();
    options.WriteRootPath();
    options.WriteOptions();
    options.UpdateFile();
    UpdateSDControls();
    CheckItems();
    MsgStdVerzMove.ExecuteParams(QStringList{RootPath});
}
