// The program's list of temporary files and the undo list of the sheet and page layout dialogs.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The state an entry of the dialog undo list keeps; what it holds is the dialog's business.
class TDialogUndoState {
public:
    virtual ~TDialogUndoState() = default;
};

// The files listed here are deleted by DeleteTempFiles and, at the latest, when the program ends.
QStringList& TempFiles();
// Deletes every listed file (a file that cannot be deleted is left) and empties the list.
void DeleteTempFiles();

// Captions with the state they keep, oldest first, at most DialogUndoLimit of them.
class TDialogUndoList {
public:
    static constexpr int DialogUndoLimit = 100;

    // Appends an entry; beyond the limit the oldest goes.
    void Add(const QString& Caption, std::unique_ptr<TDialogUndoState> State);
    int Count() const { return int(FEntries.size()); }
    const QString& Caption(int Index) const { return FEntries.at(size_t(Index)).Caption; }
    // Frees every entry's state, empties the list, then deletes the temporary files.
    void Clear();
    // Frees the newest entry; nothing on an empty list.
    void DeleteLast();

private:
    struct TEntry {
        QString Caption;
        std::unique_ptr<TDialogUndoState> State;
    };
    std::vector<TEntry> FEntries;
};

// The program's dialog undo list; the main window clears it after reading a layout and drops its newest entry
// when the sheet or page layout dialog is cancelled.
TDialogUndoList& DialogUndoList();
void UndoListClear();
void UndoListDeleteLast();
