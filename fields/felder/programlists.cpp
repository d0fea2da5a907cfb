// The program's temporary-file list and the dialog undo list.
#include "fields/felder/programlists.h"

#include <QFile>

namespace {

// Deletes what is still listed when the program ends.
struct TTempFileList {
    QStringList Files;
    ~TTempFileList()
    {
        for (const QString& file : Files)
            QFile::remove(file);
    }
};

TTempFileList& tempFileList()
{
    // Built on the first call; its destructor runs at normal program end and removes the files
    // still listed.
    static TTempFileList list;
    return list;
}

} // namespace

QStringList& TempFiles()
{
    return tempFileList().Files;
}

void DeleteTempFiles()
{
    for (const QString& file : TempFiles())
        QFile::remove(file);
    TempFiles().clear();
}

void TDialogUndoList::Add(const QString& Caption, std::unique_ptr<TDialogUndoState> State)
{
    FEntries.push_back(TEntry{Caption, std::move(State)});
    // The 101st entry makes the size 101, so one erase at the front drops the oldest and index 0
    // then names the next one.
    while (FEntries.size() > size_t(DialogUndoLimit))
        FEntries.erase(FEntries.begin());
}

void TDialogUndoList::Clear()
{
    FEntries.clear();
    DeleteTempFiles();
}

void TDialogUndoList::DeleteLast()
{
    // pop_back on an empty vector is undefined, hence the test.
    if (!FEntries.empty())
        FEntries.pop_back();
}

TDialogUndoList& DialogUndoList()
{
    static TDialogUndoList list;
    return list;
}

void UndoListClear()
{
    DialogUndoList().Clear();
}

void UndoListDeleteLast()
{
    DialogUndoList().DeleteLast();
}
