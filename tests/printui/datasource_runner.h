// Answers the data-source dialogs in tests: the dialog under test is shown and handed to the test, messages are
// recorded and answered, and the save dialog returns the path the test chose.
#pragma once

#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/datasourcedialogs.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QDialog>
#include <QFile>
#include <QStringList>

#include <functional>

// Connects Info to an own data file at Path with the fields and one record per row of values (not yet saved).
inline void ConnectTestSource(TSeriendruckInfo& Info, const QString& Path, const QStringList& Names,
                              const QList<QStringList>& Rows)
{
    Info.FileName = Path;
    Info.SetDefault();
    Info.CreateNewFields(Names);
    QStringList lines{Names.join(u'\t')};
    for (const QStringList& row : Rows)
        lines.append(row.join(u'\t'));
    Info.ImportDataBuffer(lines);
}

inline QByteArray TestFileBytes(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TDataSourceRunner : public TModalRunner, public TSaveFileLauncher {
public:
    TDataSourceRunner()
    {
        SetModalRunner(this);
        SetSaveFileLauncher(this);
    }
    ~TDataSourceRunner() override
    {
        SetModalRunner(nullptr);
        SetSaveFileLauncher(nullptr);
    }
    int RunModal(QDialog* Dialog) override
    {
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            Titles.append(window->Dialog()->Title());
            Texts.append(window->Dialog()->Text());
            return Answer ? Answer(window->Dialog()) : int(mrOk);
        }
        Dialog->show();
        const int result = Act ? Act(Dialog) : int(mrCancel);
        return Dialog->isVisible() ? result : Dialog->result();
    }
    QString GetSaveFileName(QWidget*, const TSaveFileRequest& Request) override
    {
        Requests.append(Request);
        return SavePath;
    }

    // The dialog under test (and any other form it opens); the result stands when the test did not close it.
    std::function<int(QDialog*)> Act;
    std::function<int(TExtDialog*)> Answer;
    QStringList Titles;
    QStringList Texts;
    QString SavePath;
    QList<TSaveFileRequest> Requests;
};
