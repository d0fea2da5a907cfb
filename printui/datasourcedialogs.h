// What the data-source dialogs share: the messages about unusable or unsaved data files and the save dialog.
#pragma once

#include "printing/mailmerge/datafile.h"

#include <QString>

class QWidget;
class TImgButton;
class TSeriendruckInfo;

// A button of these dialogs: named, captioned, and closing nothing until given a modal result.
TImgButton* NewDataSourceButton(const char* Name, const QString& Caption, QWidget* Parent);

// Tells why the file cannot serve as the mail-merge data source (nothing for dfpNone).
void ShowDataFileProblem(QWidget* Parent, TDataFileProblem Problem, const QString& FileName);
// Tells that the chosen separator cuts a line of the file into more than MaxDataFileFields fields.
void ShowTooManyFields(QWidget* Parent, const QString& FileName);
// Writes the data source's records when they changed; a failure is shown and leaves MustSave on. False then. A
// file that another program changed since it was read is not written: the user reads it again or saves elsewhere;
// one that cannot be written (write-protected, a full disk) may be saved elsewhere too.
bool SaveDataSource(QWidget* Parent, TSeriendruckInfo& Info);
// Before the record editor opens: an own data file that is write-protected is told, and the user saves its records
// elsewhere first (true once saved), only looks at them (true) or leaves (false).
bool ConfirmEditingSource(QWidget* Parent, TSeriendruckInfo& Info);
// Before a print run: a file that another program wrote, moved or deleted since its rows were read is told, and the
// user reads it again (true once read), prints the rows as they are (true) or leaves (false).
bool ConfirmPrintingSource(QWidget* Parent, TSeriendruckInfo& Info);
// Before the source and its rows go (the program ends, another layout or source comes): edits that no file holds
// (a save failed or was refused) are saved elsewhere or dropped (the rows read again) as the user says. False when
// the user stays.
bool AskDroppingDataEdits(QWidget* Parent, TSeriendruckInfo& Info);

// The file dialog that asks for an existing data file: titled, filtered by "Text|*.txt" pairs, starting in Folder
// with FileName proposed; tests install their own launcher to answer it.
struct TOpenFileRequest {
    QString Title;
    QString Filter;
    QString Folder;
    QString FileName;
};

class TOpenFileLauncher {
public:
    virtual ~TOpenFileLauncher() = default;
    // The chosen file, or an empty text when cancelled.
    virtual QString GetOpenFileName(QWidget* Parent, const TOpenFileRequest& Request) = 0;
};

// nullptr restores the file dialog (which runs through the modal runner).
void SetOpenFileLauncher(TOpenFileLauncher* Launcher);
QString GetOpenFileName(QWidget* Parent, const TOpenFileRequest& Request);
// "A (*.a;*.b)|*.a;*.b" pairs as Qt's file dialog takes them; file names are case-sensitive here, so every pattern
// is offered in upper case as well.
QStringList OpenNameFilters(const QString& Filter);

// The file dialog that asks where a new file goes; tests install their own to answer it.
struct TSaveFileRequest {
    QString Title;
    QString Filter;     // "Text|*.txt" pairs, as the open dialogs take them
    QString DefaultExt; // without the dot
    QString FileName;
    QString Folder; // where the dialog opens; FileName's folder when empty
};

class TSaveFileLauncher {
public:
    virtual ~TSaveFileLauncher() = default;
    // The chosen path (the user agreed to overwrite an existing file), or an empty text when cancelled.
    virtual QString GetSaveFileName(QWidget* Parent, const TSaveFileRequest& Request) = 0;
};

// nullptr restores the file dialog.
void SetSaveFileLauncher(TSaveFileLauncher* Launcher);
QString GetSaveFileName(QWidget* Parent, const TSaveFileRequest& Request);
