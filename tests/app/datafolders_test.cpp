// The data folders as a user meets them: the folder chooser, the data-folder dialog at start-up and moving the
// standard folder with the open layout and its mail-merge file.
#include "tests/app/app_fixtures.h"

#include "app/dlgdatenverzeichnis.h"
#include "app/dlgselectdirectory.h"
#include "app/mainstate.h"
#include "foundation/inifile.h"
#include "foundation/options.h"
#include "foundation/services.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "tests/common/full_disk.h"
#include "widgets/dirtreeview.h"
#include "widgets/frmstatus.h"
#include "widgets/infolabel.h"
#include "widgets/inputquery.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

namespace apptest {
namespace {

// Missing parent folders are made first, because QFile creates a file but not its folder. An
// existing file is overwritten. A failed ASSERT returns from this helper and not from the calling
// test, which then runs on with the failure recorded.
void writeText(const QString& FileName, const QByteArray& Text)
{
    QDir().mkpath(QFileInfo(FileName).path());
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(FileName);
    file.write(Text);
}

// A file that cannot be opened reads as an empty array, just like an empty file. Comparing the
// answer with a non-empty text therefore also checks that the file exists.
QByteArray readText(const QString& FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data root as the options file on disk holds it.
QString storedRootPath()
{
    // The options are written out first and then read back through a separate ini object, so the
    // answer comes from the file and not from the program's memory. The text for a failed write
    // cannot match a folder path, so a comparison with the expected root fails visibly.
    if (!GetProgOptionen().UpdateFile())
        return QStringLiteral("(not written)");
    return TMyMemIniFile(OptionsFileName).ReadString(QStringLiteral("Main"), QStringLiteral("RootPath"), QString());
}

// Answers the name query with Name.
int answerQuery(QDialog* Dialog, const QString& Name)
{
    // Any other kind of dialog gives -1, which passes it on to the runner's defaults. A test's
    // handler can therefore return this value directly.
    auto* query = qobject_cast<TDlgForm*>(Dialog);
    if (!query)
        return -1;
    query->Edit()->setText(Name);
    return mrOk;
}

// Shows a dialog offscreen (the tree loads on show) and saves it into build/test-output.
void showAndSave(QDialog& Dialog, const QString& Name)
{
    Dialog.show();
    // The pending show and paint events must run before the picture is taken. User input is held
    // back, so a stray key or click cannot change the dialog meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString folder = QStringLiteral(FWK_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    Dialog.grab().save(folder + QLatin1Char('/') + Name);
}

using DataFolderTest = MainWindowTest;

// ---- the folder chooser

TEST_F(DataFolderTest, ChooserOpensTheNearestExistingFolderAndAnswersWithASlash)
{
    // Just a and a/b exist. The first two cases ask for a/b/c/d, with and without the closing
    // slash, and must climb two levels to a/b/. An existing folder opens as it is, and the root
    // stays a single slash.
    QDir().mkpath(path(QStringLiteral("a/b")));
    struct TCase {
        QString OldPath;
        QString Opened;
    };
    const QList<TCase> cases{{path(QStringLiteral("a/b/c/d/")), path(QStringLiteral("a/b/"))},
                             {path(QStringLiteral("a/b/c/d")), path(QStringLiteral("a/b/"))},
                             {path(QStringLiteral("a/")), path(QStringLiteral("a/"))},
                             {QStringLiteral("/"), QStringLiteral("/")}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.OldPath.toStdString());
        QString opened;
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* chooser = qobject_cast<TDlgSelectDirectory*>(Dialog)) {
                // The tree loads when its dialog is shown, which this handler does not do, so it
                // is loaded by hand before its folder is read.
                chooser->DirTreeView1->Reload();
                opened = chooser->DirTreeView1->Directory();
                // The click runs the dialog's own OK handling, and result() then hands on what
                // that handling decided instead of a fixed answer.
                chooser->BtnOK->click();
                return chooser->result();
            }
            return -1;
        };
        QString newPath;
        EXPECT_TRUE(TDlgSelectDirectory::Execute(QStringLiteral("Text"), c.OldPath, false, newPath));
        EXPECT_EQ(opened, c.Opened);
        EXPECT_EQ(newPath, c.Opened);
    }
    // Cancel gives the old path back unchanged.
    runner->Answer = [](QDialog* Dialog) { return qobject_cast<TDlgSelectDirectory*>(Dialog) ? mrCancel : -1; };
    // The starting value "x" shows that a cancelled call still writes the parameter. The old path
    // names a missing folder and comes back exactly as given, neither shortened to a/b/ nor closed
    // with a slash.
    QString newPath = QStringLiteral("x");
    EXPECT_FALSE(TDlgSelectDirectory::Execute(QStringLiteral("Text"), path(QStringLiteral("a/b/c")), false, newPath));
    EXPECT_EQ(newPath, path(QStringLiteral("a/b/c")));
}

// The one-line dialog gives the base measures: the tree starts at 24, is 313 high and so ends at
// 337. With more lines the tree's top moves down and its height shrinks by the same amount. If it
// started at 50, for example, it would be 287 high and still end at 337, leaving the dialog's
// height unchanged.
TEST_F(DataFolderTest, ChooserTreeGivesExtraTextLinesTheirRoom)
{
    TDlgSelectDirectory one;
    one.Prepare(QStringLiteral("Eine Zeile"), dir.path(), {dtFixed}, false);
    EXPECT_EQ(one.DirTreeView1->height(), 313);
    EXPECT_EQ(one.DirTreeView1->y(), 24);
    // The dialog is not on screen here, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the button would appear once the dialog is shown.
    EXPECT_FALSE(one.BtnCreate->isVisibleTo(&one));
    EXPECT_GE(one.LbInfo->y() + one.LbInfo->height(), 0);
    EXPECT_LE(one.LbInfo->y() + one.LbInfo->height(), one.DirTreeView1->y());

    TDlgSelectDirectory three;
    three.Prepare(QStringLiteral("Standard-Verzeichnis verschieben...\nWählen Sie das neue Standard-Verzeichnis aus:\n"
                                 "Die Dateien ziehen mit um."),
                  dir.path(), {dtFixed}, false);
    const int moved = three.DirTreeView1->y() - 24;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(three.DirTreeView1->height(), 313 - moved);
    EXPECT_EQ(three.DirTreeView1->y() + three.DirTreeView1->height(), 24 + 313);
    EXPECT_LE(three.LbInfo->y() + three.LbInfo->height(), three.DirTreeView1->y());
    EXPECT_EQ(three.height(), one.height());
    showAndSave(three, QStringLiteral("select-directory.png"));
}

TEST_F(DataFolderTest, ChooserMakesANewSubfolderAndOpensIt)
{
    QStringList prompts;
    // This handler is entered twice, one call inside the other: the chooser's call clicks
    // BtnCreate, which opens the name query, and the query comes back to the same handler before
    // the click returns.
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* query = qobject_cast<TDlgForm*>(Dialog)) {
            prompts << Dialog->windowTitle() << query->Prompt()->text();
            // The name holds a slash, so one answer has to make two levels, Neu and Tiefer inside
            // it.
            return answerQuery(Dialog, QStringLiteral("Neu/Tiefer"));
        }
        if (auto* chooser = qobject_cast<TDlgSelectDirectory*>(Dialog)) {
            EXPECT_TRUE(chooser->BtnCreate->isVisibleTo(chooser));
            EXPECT_TRUE(chooser->BtnCreate->isEnabled());
            chooser->BtnCreate->click();
            // The query has been answered by the time click() returns, so the tree must already
            // stand on the new folder. OK then accepts it without a further selection.
            EXPECT_EQ(chooser->DirTreeView1->Directory(), path(QStringLiteral("Neu/Tiefer/")));
            chooser->BtnOK->click();
            return chooser->result();
        }
        return -1;
    };
    QString newPath;
    ASSERT_TRUE(TDlgSelectDirectory::Execute(QStringLiteral("Text"), dir.path(), true, newPath));
    EXPECT_EQ(newPath, path(QStringLiteral("Neu/Tiefer/")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Neu/Tiefer"))).isDir());
    // One title and one prompt mean that the query came up exactly once. The check also guards the
    // two index accesses below.
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0], QStringLiteral("Neues Verzeichnis anlegen"));
    EXPECT_EQ(prompts[1], QStringLiteral("Es wird in \"") + dir.path()
                              + QStringLiteral("\"\nein neues Unterverzeichnis anglegt.\nGeben Sie bitte den "
                                               "Verzeichnisname ein:"));
}

// ---- the data-folder dialog

TEST_F(DataFolderTest, DataDialogRemovesTheFoldersItMadeButDidNotUse)
{
    // x exists already and stays even when it ends up empty; A/B/C are made by the dialog.
    QDir().mkpath(path(QStringLiteral("x")));
    QDir().mkpath(path(QStringLiteral("other")));
    // In the first round nothing is put into the new folders, so C, B and A all go. In the second
    // a file lies in B: C is still removed, while B stays because of the file and A because it
    // holds B.
    for (const bool fileInB : {false, true}) {
        SCOPED_TRACE(fileInB);
        runner->Answer = [&](QDialog* Dialog) {
            if (qobject_cast<TDlgForm*>(Dialog))
                return answerQuery(Dialog, path(QStringLiteral("x/A/B/C")));
            if (auto* daten = qobject_cast<TDlgDatenVerzeichnis*>(Dialog)) {
                daten->BtnNewDir->click();
                EXPECT_EQ(daten->DirTreeView1->Directory(), path(QStringLiteral("x/A/B/C/")));
                EXPECT_TRUE(QFileInfo(path(QStringLiteral("x/A/B/C"))).isDir());
                // The file is written after the dialog made the folders and before it closes, so
                // the clean-up meets a folder that was empty when it was made.
                if (fileInB)
                    writeText(path(QStringLiteral("x/A/B/notiz.txt")), "bleibt");
                // Moving the choice to another folder is what leaves x/A/B/C unused although the
                // dialog is accepted.
                daten->DirTreeView1->SetDirectory(path(QStringLiteral("other/")));
                daten->BtnOK->click();
                return daten->result();
            }
            return -1;
        };
        QString database = path(QStringLiteral("other/"));
        ASSERT_TRUE(TDlgDatenVerzeichnis::Execute(database));
        EXPECT_EQ(database, path(QStringLiteral("other/")));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x/A/B/C"))));
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("x/A/B"))), fileInB);
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("x/A"))), fileInB);
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("x"))));
        // Clears what the round may have kept, so that a following round finds x empty and the
        // dialog has to make A, B and C again.
        QDir(path(QStringLiteral("x/A"))).removeRecursively();
    }
    // A root that is missing is made at once and kept when the window is closed without a choice.
    runner->Answer = [](QDialog* Dialog) {
        auto* daten = qobject_cast<TDlgDatenVerzeichnis*>(Dialog);
        if (!daten)
            return -1;
        // NewDirs holds its paths without a closing slash while Directory() answers with one,
        // hence the added character. The tree must stand on the folder made last.
        EXPECT_EQ(daten->DirTreeView1->Directory(), daten->NewDirs.last() + QLatin1Char('/'));
        // A lambda without a declared return type needs the same type in all its returns, so the
        // result constant is cast to int to match the -1 above.
        return int(mrCancel);
    };
    QString database = path(QStringLiteral("neu/Festwerk/"));
    EXPECT_FALSE(TDlgDatenVerzeichnis::Execute(database));
    EXPECT_EQ(database, path(QStringLiteral("neu/Festwerk/")));
    EXPECT_TRUE(QFileInfo(database).isDir());
}

TEST_F(DataFolderTest, DataDialogRefusesSystemFoldersAndFoldersWithFiles)
{
    // Each pair holds a folder and the system folder expected for it, empty if there is none.
    // Subfolders count at any depth and a closing slash makes no difference. The match goes by
    // whole path parts: /usrdaten begins with the letters of /usr but does not lie inside it.
    for (const auto& [folder, system] :
         {std::pair{"/usr", "/usr"}, std::pair{"/usr/share/doc", "/usr"}, std::pair{"/etc/", "/etc"},
          std::pair{"/var/lib/x", "/var"}, std::pair{"/usrdaten", ""}, std::pair{"/home/anna/Programme", ""},
          std::pair{"/library", ""}})
        EXPECT_EQ(TDlgDatenVerzeichnis::SystemFolderOf(QString::fromLatin1(folder)), QString::fromLatin1(system))
            << folder;

    writeText(path(QStringLiteral("voll/brief.txt")), "Hallo");
    // This folder holds a file of its own just as voll does, but also a Layouts folder. It must be
    // accepted without a message, where voll is refused.
    writeText(path(QStringLiteral("alt/Festwerk/eigen.txt")), "Hallo");
    QDir().mkpath(path(QStringLiteral("alt/Festwerk/Layouts")));
    // A folder whose sole content is an empty subfolder still passes as empty.
    QDir().mkpath(path(QStringLiteral("leer/sub")));
    struct TStep {
        QString Folder;
        int ProgDirAnswer;  // the answer to the system-folder question
        QStringList Titles; // the messages shown
        bool Accepted;
        QString Text; // a piece of the message's text
    };
    const QList<TStep> steps{
        {QStringLiteral("/usr/"),
         mrNo,
         {QStringLiteral("Warnung!")},
         false,
         QStringLiteral("von \"/usr\" zu erzeugen.")},
        {path(QStringLiteral("voll/")),
         mrNo,
         {QStringLiteral("Verzeichnis nicht leer!")},
         false,
         QLatin1Char('"') + path(QStringLiteral("voll")) + QLatin1Char('"')},
        {path(QStringLiteral("leer/")), mrNo, {}, true, QString()},
        {path(QStringLiteral("alt/Festwerk/")), mrNo, {}, true, QString()},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Folder.toStdString());
        QStringList titles;
        QString text;
        bool savedPicture = false;
        // The click on OK below can raise a message window, which re-enters this handler while the
        // data-folder dialog is still open. Titles and text are thus filled before daten->result()
        // is looked at.
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
                titles << window->Dialog()->Title();
                text = window->Dialog()->Text();
                // The system-folder question alone takes the step's answer. Other messages, such
                // as the one for a folder with files, are confirmed with OK.
                return window->Dialog()->Title() == QLatin1String("Warnung!") ? step.ProgDirAnswer : int(mrOk);
            }
            if (auto* daten = qobject_cast<TDlgDatenVerzeichnis*>(Dialog)) {
                // The picture is taken in the refused steps, before the folder is selected. Both
                // steps save under the same name, so the later one stays on disk.
                if (!step.Accepted && !savedPicture) {
                    showAndSave(*daten, QStringLiteral("data-folder-dialog.png"));
                    savedPicture = true;
                }
                daten->DirTreeView1->SetDirectory(step.Folder);
                daten->BtnOK->click();
                // A refused folder keeps the dialog open; closing it then is the only way out.
                if (daten->result() != mrOk) {
                    EXPECT_FALSE(step.Accepted);
                    return int(mrCancel);
                }
                return daten->result();
            }
            return -1;
        };
        QString database = path(QStringLiteral("start/"));
        EXPECT_EQ(TDlgDatenVerzeichnis::Execute(database), step.Accepted);
        EXPECT_EQ(titles, step.Titles);
        EXPECT_TRUE(text.contains(step.Text)) << qPrintable(text);
        // A refused folder must not leak into the caller's variable, which keeps the path it had
        // before the call.
        EXPECT_EQ(database, step.Accepted ? step.Folder : path(QStringLiteral("start/")));
    }
}

// ---- start-up

TEST_F(DataFolderTest, StartWithoutLayoutFolderAsksForTheDataFolder)
{
    struct TCase {
        const char* Name;
        bool Choose;  // OK on another folder, else the window is closed
        QString Root; // the root afterwards
    };
    const QList<TCase> cases{{"closed", false, path(QStringLiteral("Festwerk/"))},
                             {"other folder", true, path(QStringLiteral("Anderswo/"))}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Seeding again puts the root back to Festwerk, since a round may store another one.
        // Layouts is then removed, because its absence is what brings up the dialog.
        seedOptions(3);
        QDir(path(QStringLiteral("Festwerk/Layouts"))).removeRecursively();
        QDir(path(QStringLiteral("Anderswo"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("Anderswo")));
        int shown = 0;
        runner->Answer = [&](QDialog* Dialog) {
            auto* daten = qobject_cast<TDlgDatenVerzeichnis*>(Dialog);
            if (!daten)
                return -1;
            ++shown;
            EXPECT_EQ(daten->DirTreeView1->Directory(), path(QStringLiteral("Festwerk/")));
            // Closing the dialog keeps the seeded root. The start still goes on and makes the four
            // folders there, as the checks below expect.
            if (!c.Choose)
                return int(mrCancel);
            daten->DirTreeView1->SetDirectory(c.Root);
            daten->BtnOK->click();
            return daten->result();
        };
        makeForm();
        start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(RootPath, c.Root);
        for (const char* folder : {"Daten", "Bilder", "Grafik", "Layouts"})
            EXPECT_TRUE(QDir(c.Root + QLatin1String(folder)).exists()) << folder;
        EXPECT_EQ(LayoutPath, c.Root + QStringLiteral("Layouts/"));
        EXPECT_EQ(storedRootPath(), c.Root);
        // The window goes before the locals that the handler captured by reference, and before the
        // next round seeds the options again.
        form.reset();
    }
}

// ---- moving the standard folder

// Records the status window's text at each counted run of MoveFolderContents, and its steps.
class TStatusRecorder : public TProgressService {
public:
    // Puts itself in the place of the current progress service and restores that one at the end.
    // Recorders must therefore end in the reverse order of their making.
    TStatusRecorder() : FPrevious(ProgressService()) { SetProgressService(this); }
    ~TStatusRecorder() override { SetProgressService(FPrevious); }
    void InitProgress(int MaxValue) override
    {
        // The caption is read at the moment the count begins, so the mover has to set its text
        // first. A caption "Bilder werden verschoben ..." with one file is recorded as "Bilder
        // werden verschoben ... 1".
        Runs << FrmStatus().TxtMsg->Caption() + QStringLiteral(" %1").arg(MaxValue);
    }
    void OneStep() override { ++Steps; }

    QStringList Runs;
    // Runs on over all counted runs, since InitProgress does not reset it.
    int Steps = 0;

private:
    TProgressService* FPrevious;
};

struct MoveFolderTest : MainWindowTest {
    // Starts the window, saves the layout "Karte" into the layout folder and connects a data file of the data
    // folder; one more file lies in each of the picture and graphic folders.
    void prepare()
    {
        // The window must have started before the folder variables are used below, because the
        // start sets them to the seeded root.
        makeForm();
        start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
        form->AcDateiNeuExecute();
        addField(100, 100);
        runner->File = LayoutPath + QStringLiteral("Karte.fwl");
        ASSERT_TRUE(form->SaveLayout(true));
        // With File empty again, a file dialog that opens unexpectedly during the move is
        // cancelled instead of being given the layout's name.
        runner->File.clear();
        writeText(DataPath + QStringLiteral("adressen.txt"), "Name\tOrt\nAnna\tBonn\n");
        writeText(PicturePath + QStringLiteral("foto.jpg"), "jpeg");
        writeText(GraphicsPath + QStringLiteral("logo.wmf"), "wmf");
        TSeriendruckInfo& info = GetSeriendruckInfo();
        info.FileType = sdft_Text;
        info.FileName = DataPath + QStringLiteral("adressen.txt");
        // Flag and dialog records are cleared last, so whatever a test finds in them afterwards
        // comes from the move and not from this preparation.
        LayoutModified = false;
        runner->Titles.clear();
        runner->Texts.clear();
    }
    // Picks Target in the chooser.
    void chooseTarget(const QString& Target)
    {
        // Target is captured by value because the handler is kept in the runner and called after
        // this method has returned. Dialogs other than the chooser fall to the runner's defaults,
        // so the closing message is confirmed.
        runner->Answer = [Target](QDialog* Dialog) {
            auto* chooser = qobject_cast<TDlgSelectDirectory*>(Dialog);
            if (!chooser)
                return -1;
            EXPECT_EQ(chooser->DirTreeView1->DriveTypes(), (TDriveTypes{dtFixed, dtNetwork}));
            EXPECT_TRUE(chooser->BtnCreate->isVisibleTo(chooser));
            chooser->DirTreeView1->SetDirectory(Target);
            chooser->BtnOK->click();
            return chooser->result();
        };
    }
};

TEST_F(MoveFolderTest, OntoItselfOnlyTellsSo)
{
    prepare();
    const QString root = RootPath;
    chooseTarget(root);
    form->Action(QStringLiteral("MIStdVerzVerschieben"))->trigger();
    // The whole list is compared: the chooser and one note, with no closing message of a move.
    EXPECT_EQ(runner->Titles, (QStringList{QStringLiteral("Verzeichnis auswählen ..."), QStringLiteral("Hinweis!")}));
    EXPECT_TRUE(runner->Texts.last().contains(QLatin1Char('"') + root + QLatin1Char('"')));
    EXPECT_EQ(RootPath, root);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Layouts/Karte.fwl")));
    EXPECT_FALSE(LayoutModified);
}

TEST_F(MoveFolderTest, FilesLayoutAndDataFileFollowAndClashesStay)
{
    prepare();
    // A copy is needed because RootPath itself changes with the move.
    const QString oldRoot = RootPath;
    const QString target = path(QStringLiteral("Ziel/"));
    // A file of the same name waits in the target: both stay where they are, and so does the old layout folder.
    writeText(oldRoot + QStringLiteral("Layouts/Gleich.fwl"), "alt");
    writeText(target + QStringLiteral("Layouts/Gleich.fwl"), "neu");
    chooseTarget(target);
    // Made after prepare(), so that progress shown during the start is not recorded.
    const TStatusRecorder status;
    form->Action(QStringLiteral("MIStdVerzVerschieben"))->trigger();

    // The layout run counts 2, Karte.fwl and the clashing Gleich.fwl. A file that has to stay is
    // counted and stepped like the others, which gives 2 + 1 + 1 + 1 = 5 steps in all.
    EXPECT_EQ(status.Runs, (QStringList{QStringLiteral("Layouts werden verschoben ... 2"),
                                        QStringLiteral("Daten werden verschoben ... 1"),
                                        QStringLiteral("Bilder werden verschoben ... 1"),
                                        QStringLiteral("Grafiken werden verschoben ... 1")}));
    EXPECT_EQ(status.Steps, 5);
    EXPECT_FALSE(FrmStatus().isVisible());
    EXPECT_EQ(RootPath, target);
    EXPECT_EQ(LayoutPath, target + QStringLiteral("Layouts/"));
    EXPECT_EQ(DataPath, target + QStringLiteral("Daten/"));
    EXPECT_EQ(PicturePath, target + QStringLiteral("Bilder/"));
    EXPECT_EQ(GraphicsPath, target + QStringLiteral("Grafik/"));
    for (const char* file : {"Layouts/Karte.fwl", "Daten/adressen.txt", "Bilder/foto.jpg", "Grafik/logo.wmf"}) {
        EXPECT_TRUE(QFileInfo::exists(target + QLatin1String(file))) << file;
        EXPECT_FALSE(QFileInfo::exists(oldRoot + QLatin1String(file))) << file;
    }
    // The differing contents prove that neither file was overwritten by the other.
    EXPECT_EQ(readText(oldRoot + QStringLiteral("Layouts/Gleich.fwl")), "alt");
    EXPECT_EQ(readText(target + QStringLiteral("Layouts/Gleich.fwl")), "neu");
    // Folders emptied by the move are removed. Layouts still holds Gleich.fwl, so it stays, and
    // the old root stays with it.
    for (const char* folder : {"Daten", "Bilder", "Grafik"})
        EXPECT_FALSE(QFileInfo::exists(oldRoot + QLatin1String(folder))) << folder;
    EXPECT_TRUE(QFileInfo::exists(oldRoot + QStringLiteral("Layouts")));
    EXPECT_TRUE(QFileInfo::exists(oldRoot));

    EXPECT_EQ(LayoutFileBase, target + QStringLiteral("Layouts/Karte"));
    EXPECT_EQ(GetSeriendruckInfo().FileName, target + QStringLiteral("Daten/adressen.txt"));
    // Layout and data file both moved here, and the layout counts as changed. Where neither can
    // move, as in OpenLayoutThatCannotMoveKeepsItsName, the flag stays false.
    EXPECT_TRUE(LayoutModified);
    ASSERT_EQ(runner->Titles.last(), QStringLiteral("Standard-Verzeichnis verschieben ..."));
    EXPECT_TRUE(runner->Texts.last().contains(QStringLiteral("Standard-Verzeichnis \"") + target
                                              + QStringLiteral("\" ist beendet.")))
        << qPrintable(runner->Texts.last());
    EXPECT_EQ(storedRootPath(), target);

    // The layout saves into its new place.
    addField(300, 100);
    ASSERT_TRUE(form->SaveLayout(false));
    // Saving under the layout's name must not bring the file back in the old folder.
    EXPECT_FALSE(QFileInfo::exists(oldRoot + QStringLiteral("Layouts/Karte.fwl")));
}

TEST_F(MoveFolderTest, OpenLayoutThatCannotMoveKeepsItsName)
{
    prepare();
    const QString oldRoot = RootPath;
    const QString target = path(QStringLiteral("Ziel/"));
    // Files of the same names block both the layout and its data file. Their names in the program
    // must go on pointing to the old folder, because the files in the target are foreign ones.
    writeText(target + QStringLiteral("Layouts/Karte.fwl"), "fremd");
    writeText(target + QStringLiteral("Daten/adressen.txt"), "fremd");
    chooseTarget(target);
    form->Action(QStringLiteral("MIStdVerzVerschieben"))->trigger();
    EXPECT_EQ(LayoutFileBase, oldRoot + QStringLiteral("Layouts/Karte"));
    EXPECT_EQ(GetSeriendruckInfo().FileName, oldRoot + QStringLiteral("Daten/adressen.txt"));
    EXPECT_FALSE(LayoutModified);
    EXPECT_EQ(readText(target + QStringLiteral("Layouts/Karte.fwl")), "fremd");
    EXPECT_TRUE(QFileInfo::exists(oldRoot + QStringLiteral("Layouts/Karte.fwl")));
    // A clash holds back the file concerned and not the whole move: the picture still arrives.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("Bilder/foto.jpg")));
}

TEST_F(MoveFolderTest, MoveOntoAnotherFileSystemTakesEverything)
{
    // Mounted before anything else is prepared, so a skipped test leaves no window or moved files
    // behind.
    const fwktest::TTmpfs mount("8m");
    if (!mount.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here; the move across file systems is not tested";
    // A plain rename cannot cross file systems. The check makes sure that source and target really
    // lie on different ones, as otherwise the test would pass without covering that case.
    ASSERT_NE(QStorageInfo(mount.Path()).device(), QStorageInfo(dir.path()).device());
    prepare();
    const QString oldRoot = RootPath;
    const QString target = mount.Path() + QStringLiteral("Festwerk/");
    chooseTarget(target);
    form->Action(QStringLiteral("MIStdVerzVerschieben"))->trigger();
    EXPECT_EQ(RootPath, target);
    for (const char* file : {"Layouts/Karte.fwl", "Daten/adressen.txt", "Bilder/foto.jpg", "Grafik/logo.wmf"}) {
        EXPECT_TRUE(QFileInfo::exists(target + QLatin1String(file))) << file;
        EXPECT_FALSE(QFileInfo::exists(oldRoot + QLatin1String(file))) << file;
    }
    EXPECT_EQ(readText(target + QStringLiteral("Bilder/foto.jpg")), "jpeg");
    // Nothing had to stay behind, so the old root itself is gone, unlike in the test with a clash.
    EXPECT_FALSE(QFileInfo::exists(oldRoot));
    EXPECT_EQ(LayoutFileBase, target + QStringLiteral("Layouts/Karte"));
    // The window belongs to the fixture and would outlive the local mount. It is closed here,
    // while the folder its layout lies in still exists.
    form.reset();
}

} // namespace
} // namespace apptest
