// Tests of the open dialog for data files: the filter pairs as Qt's file dialog takes them, upper-case names found
// as well, and the launcher that answers it in place of the dialog.
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/datasourcedialogs.h"
#include "widgets/modaldialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

namespace {

// Checks how a filter text of name and pattern pairs, split by bars, becomes Qt name filters, and
// how GetOpenFileName uses them. The second test runs the real file dialog through an installed
// modal runner, which lists the folder under the chosen filter and answers with a fixed name. It
// then sets a launcher that answers instead. Both hooks are global, so the test puts them back
// before its local objects go out of scope.
TEST(OpenFileFilters, PairsBecomeQtFiltersWithUpperCaseNames)
{
    EXPECT_EQ(OpenNameFilters(TSeriendruckInfo::GetDataSourceFilter()),
              (QStringList{QStringLiteral("Datenquellen (*.txt *.csv *.TXT *.CSV)"),
                           QStringLiteral("Textdateien (*.txt *.TXT)"), QStringLiteral("Text CSV (*.csv *.CSV)"),
                           QStringLiteral("Alle Dateien (*)")}));
    EXPECT_EQ(OpenNameFilters(QStringLiteral("Text|*.txt")), QStringList{QStringLiteral("Text (*.txt *.TXT)")});
    // Neither an empty text nor a name without a bar forms a pair, so both give an empty list
    // rather than a broken filter.
    EXPECT_TRUE(OpenNameFilters(QString()).isEmpty());
    EXPECT_TRUE(OpenNameFilters(QStringLiteral("ohne Muster")).isEmpty());
}

// Answers the file dialog with what its first filter shows in its folder.
class TListingRunner : public TModalRunner {
public:
    QStringList Shown;
    QString Title;
    int RunModal(QDialog* Dialog) override
    {
        auto* files = qobject_cast<QFileDialog*>(Dialog);
        if (!files)
            return QDialog::Rejected;
        Title = files->windowTitle();
        QDir folder = files->directory();
        const QString filter = files->selectedNameFilter();
        // Keeps what stands between the brackets: "Text (*.txt *.TXT)" becomes "*.txt *.TXT",
        // which the split at spaces turns into two patterns.
        const QString patterns = filter.mid(filter.indexOf(u'(') + 1).chopped(1);
        folder.setNameFilters(patterns.split(u' '));
        // Case-sensitive, as the file system is here.
        folder.setFilter(QDir::Files | QDir::CaseSensitive);
        Shown = folder.entryList();
        files->selectFile(folder.filePath(QStringLiteral("ADRESSEN.CSV")));
        return QDialog::Accepted;
    }
};

class TFixedLauncher : public TOpenFileLauncher {
public:
    TOpenFileRequest Asked;
    QString GetOpenFileName(QWidget*, const TOpenFileRequest& Request) override
    {
        Asked = Request;
        return QStringLiteral("/daten/liste.txt");
    }
};

TEST(OpenFileFilters, TheDialogOffersUpperCaseFilesAndALauncherAnswersInItsPlace)
{
    QTemporaryDir dir;
    for (const char* name : {"ADRESSEN.CSV", "kunden.txt", "bild.png"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TListingRunner runner;
    // The runner lives on this test's stack, so the earlier one is kept and set again right after
    // the call.
    TModalRunner* previous = ModalRunner();
    SetModalRunner(&runner);
    const QString chosen = GetOpenFileName(nullptr, {QStringLiteral("Vorhande Datenquelle auswählen ..."),
                                                     TSeriendruckInfo::GetDataSourceFilter(), dir.path(), QString()});
    SetModalRunner(previous);
    EXPECT_EQ(runner.Title, QStringLiteral("Vorhande Datenquelle auswählen ..."));
    // ADRESSEN.CSV is listed only if the filter carries *.CSV, because the listing respects case.
    // bild.png matches no pattern and stays out.
    EXPECT_EQ(runner.Shown, (QStringList{QStringLiteral("ADRESSEN.CSV"), QStringLiteral("kunden.txt")}));
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("ADRESSEN.CSV")));

    TFixedLauncher launcher;
    SetOpenFileLauncher(&launcher);
    EXPECT_EQ(GetOpenFileName(nullptr, {QStringLiteral("T"), QStringLiteral("Text|*.txt"), dir.path(), QString()}),
              QStringLiteral("/daten/liste.txt"));
    // Taken out before the launcher goes out of scope; its recorded request can still be read
    // afterwards.
    SetOpenFileLauncher(nullptr);
    EXPECT_EQ(launcher.Asked.Folder, dir.path());
}

} // namespace
