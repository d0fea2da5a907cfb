// Messages about data files that cannot be used or saved, and the save dialog behind a replaceable launcher.
#include "printui/datasourcedialogs.h"

#include "printui/dialogbuttons.h"

#include "foundation/errors.h"
#include "foundation/zentral.h"
#include "platform/safesave.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/filedialog.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// Shows the German messages about a mail-merge data file and turns the button pressed into a yes
// or no for the caller. The functions that save, confirm or ask follow one pattern: they return
// true at once when there is nothing to settle, else askDataSource shows the choices and a switch
// or comparison maps the answer to reading again, saving elsewhere, going on or staying.
// saveElsewhere is their shared way of keeping edits and asks for the path through
// GetSaveFileName, so an installed launcher answers there too. Apart from the two launcher
// pointers, the state lives in the TSeriendruckInfo passed in and in LayoutModified.
TSaveFileLauncher* gSaveFileLauncher = nullptr;
// Neither launcher is owned or deleted here, so whoever installs one must keep it alive until it
// is replaced or reset with nullptr.
TOpenFileLauncher* gOpenFileLauncher = nullptr;

// The file name travels separately from Lines, as the parameter for their "%s" line, so the texts
// can stay fixed literals.
int showDataSourceMessage(QWidget* Parent, TMsgDlgType Type, const QString& Title, const QStringList& Lines,
                          const QString& FileName)
{
    TExtDialog dialog(Parent);
    dialog.SetDialogType(Type);
    dialog.SetTitle(Title);
    dialog.SetInfo(Lines);
    dialog.SetBtnSystem({mbOK});
    return dialog.ExecuteParams(QStringList{FileName});
}

// "A|*.a|B|*.b" as the file dialog takes it: one description per line.
QStringList nameFilters(const QString& Filter)
{
    // Descriptions and patterns alternate, so the loop steps by two; a last description without a
    // pattern is dropped, and an empty filter gives an empty list.
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
        // Qt reads the patterns from the brackets. "Textdatei (*.txt)|*.txt" already has them and
        // its first half is taken as it stands; "A|*.a;*.b" has none and becomes "A (*.a *.b)".
        filters.append(parts.at(i).contains(u'(') ? parts.at(i) : parts.at(i) + QStringLiteral(" (%1)").arg(patterns));
    }
    return filters;
}

// The save of FileName failed; the closing line tells of the earlier file, where there was one.
void showSaveFailure(QWidget* Parent, const TSeriendruckInfo& Info, const QString& FileName, bool Earlier)
{
    // The reason for the failure is fetched from Info here, so this has to be called straight
    // after the failed save.
    QStringList lines{QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                      QStringLiteral("konnte nicht gespeichert werden."), QString(), Info.SaveFailure()};
    if (Earlier)
        lines << QString() << QStringLiteral("Die bisherige Datei ist unverändert.");
    showDataSourceMessage(Parent, mtError, QStringLiteral("Fehler beim Speichern!"), lines, FileName);
}

// The rows written as a new file the user chooses, which the source names from then on; false when the user
// cancelled or the file could not be written (which is told).
bool saveElsewhere(QWidget* Parent, TSeriendruckInfo& Info)
{
    // No name is proposed, but the dialog opens in the folder of the present source.
    const QString path = GetSaveFileName(Parent, {QStringLiteral("Datenquelle speichern unter ..."),
                                                  QStringLiteral("Textdatei (*.txt)|*.txt"), QStringLiteral("txt"),
                                                  QString(), QFileInfo(Info.FileName).absolutePath()});
    if (path.isEmpty())
        return false;
    // Has to be found out before the save: afterwards the path might exist because of the attempt
    // itself, and the message would speak of an earlier file that never was.
    const bool earlier = QFileInfo::exists(path);
    // On failure the function leaves before LayoutModified is set, so a cancelled or failed
    // attempt does not mark the layout as changed.
    if (!Info.SaveValuesAs(path)) {
        showSaveFailure(Parent, Info, path, earlier);
        return false;
    }
    // The layout names the new file now.
    LayoutModified = true;
    return true;
}

// A message whose custom buttons answer 1, 2, ... in the order given; closing it answers none of them.
int askDataSource(QWidget* Parent, TMsgDlgType Type, const QString& Title, const QStringList& Lines,
                  const QStringList& Buttons, const QStringList& Params)
{
    TExtDialog dialog(Parent);
    dialog.SetDialogType(Type);
    dialog.SetTitle(Title);
    dialog.SetInfo(Lines);
    for (const QString& caption : Buttons)
        dialog.AddButton(caption, false, -1, -1);
    // Without system buttons the captions passed in are the only buttons. Callers rely on their
    // position, not their text: with three captions the last one answers 3, so reordering a list
    // means changing the switch that reads the answer.
    dialog.SetBtnSystem({});
    return dialog.ExecuteParams(Params);
}

const QString SaveElsewhereCaption = QStringLiteral("Speichern unter ...");
const QString CancelCaption = QStringLiteral("Abbrechen");

// The file was not written: the edits are kept in a file of the user's choice, or stay only in memory.
bool offerSaveElsewhere(QWidget* Parent, TSeriendruckInfo& Info, const QString& FileName, bool Earlier)
{
    QStringList lines{QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                      QStringLiteral("konnte nicht gespeichert werden."), QString(), Info.SaveFailure()};
    if (Earlier)
        lines << QString() << QStringLiteral("Die bisherige Datei ist unverändert.");
    lines << QString() << QStringLiteral("Speichern Sie Ihre Änderungen in einer anderen Datei.");
    const int answer = askDataSource(Parent, mtError, QStringLiteral("Fehler beim Speichern!"), lines,
                                     {SaveElsewhereCaption, CancelCaption}, {FileName});
    // Cancelling and closing both give false. If the second file cannot be written either,
    // saveElsewhere only reports it and does not offer another choice, so the user has to start
    // the save anew.
    return answer == 1 && saveElsewhere(Parent, Info);
}

// The values must match the order of the captions in resolveChangedFile. Cancel would be 3 and has
// no name, as it falls into the default branch together with closing the dialog.
enum TChangedAnswer { caReadAgain = 1, caSaveElsewhere = 2 };

// Another program wrote the data file since its rows were read: the user reads it again, dropping the edits, or
// keeps the edits in a file of their own. False while the edits are not in any file.
bool resolveChangedFile(QWidget* Parent, TSeriendruckInfo& Info)
{
    const int answer =
        askDataSource(Parent, mtWarning, QStringLiteral("Datenquelle geändert!"),
                      {QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                       QStringLiteral("wurde seit dem Einlesen von einem anderen Programm geändert."), QString(),
                       QStringLiteral("Ihre Änderungen werden nicht in diese Datei geschrieben."),
                       QStringLiteral("Lesen Sie die Datei neu ein (Ihre Änderungen gehen verloren)"),
                       QStringLiteral("oder speichern Sie Ihre Änderungen in einer anderen Datei.")},
                      {QStringLiteral("Neu einlesen"), SaveElsewhereCaption, CancelCaption}, {Info.FileName});
    switch (answer) {
    case caReadAgain:
        // Reading again can fail as well, for instance when the file has since gone; the cause is
        // then shown and false keeps the caller from going on.
        if (Info.ReadAgain())
            return true;
        ShowDataFileProblem(Parent, Info.LastProblem(), Info.FileName);
        return false;
    case caSaveElsewhere: return saveElsewhere(Parent, Info);
    default: return false;
    }
}

} // namespace

TImgButton* NewDataSourceButton(const char* Name, const QString& Caption, QWidget* Parent)
{
    TImgButton* button = NewCaptionButton(Parent, Name, Caption);
    // Enter belongs to the edits (adding a name, the next field); only a button made the default takes it.
    button->setAutoDefault(false);
    return button;
}

// Each problem gets its own title and text, except that a missing and an unreadable file share
// one, where the closing line from DataFileProblemReason gives the actual cause. The switch has no
// default, so a value added to the enum shows nothing until it gets a case here.
void ShowDataFileProblem(QWidget* Parent, TDataFileProblem Problem, const QString& FileName)
{
    const QString& name = FileName;
    switch (Problem) {
    case TDataFileProblem::dfpNone: return;
    case TDataFileProblem::dfpMissing:
    case TDataFileProblem::dfpUnreadable:
        showDataSourceMessage(Parent, mtError, QStringLiteral("Datenquelle nicht gefunden!"),
                              {QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                               QStringLiteral("konnte nicht gefunden werden, ist beschädigt"),
                               QStringLiteral("oder hat nicht das erwartete Format."), QString(),
                               DataFileProblemReason(Problem, FileName)},
                              name);
        return;
    case TDataFileProblem::dfpNoText:
    // The braces give the list its own scope; without them the later case labels would jump past
    // its initialisation, which C++ does not allow.
    case TDataFileProblem::dfpOfficeDocument: {
        QStringList lines{QStringLiteral("Die Datei"), QStringLiteral("\"%s\""),
                          QStringLiteral("ist keine Textdatei und kann nicht als"),
                          QStringLiteral("Seriendruck-Datenquelle verwendet werden.")};
        // Only a spreadsheet or similar document gets the advice to export it as tab-separated
        // text or CSV; for other non-text files the message ends after four lines.
        if (Problem == TDataFileProblem::dfpOfficeDocument)
            lines << QString() << QStringLiteral("Speichern Sie die Tabelle dort als Text (Tabstopp-getrennt)")
                  << QStringLiteral("oder als CSV-Datei und wählen Sie dann diese Datei aus.");
        showDataSourceMessage(Parent, mtError, QStringLiteral("Keine Textdatei!"), lines, name);
        return;
    }
    case TDataFileProblem::dfpEmpty:
        showDataSourceMessage(Parent, mtError, QStringLiteral("Leere Datei!"),
                              {QStringLiteral("Die Datei"), QStringLiteral("\"%s\""),
                               QStringLiteral("enthält keine Daten und kann nicht als"),
                               QStringLiteral("Seriendruck-Datenquelle verwendet werden.")},
                              name);
        return;
    case TDataFileProblem::dfpTooLarge:
        // The 256 MB is plain text, unlike the field limit in ShowTooManyFields, which is inserted
        // from its constant; a different size limit has to be changed here by hand.
        showDataSourceMessage(Parent, mtError, QStringLiteral("Datei zu groß!"),
                              {QStringLiteral("Die Datei"), QStringLiteral("\"%s\""),
                               QStringLiteral("ist größer als 256 MB und kann nicht"),
                               QStringLiteral("als Seriendruck-Datenquelle verwendet werden.")},
                              name);
        return;
    }
}

void ShowTooManyFields(QWidget* Parent, const QString& FileName)
{
    // Two kinds of placeholder meet here: "%1" is filled at once by arg(), while "%s" stays in the
    // text for the file name passed along.
    showDataSourceMessage(Parent, mtError, QStringLiteral("Zu viele Felder!"),
                          {QStringLiteral("Mit diesem Trennzeichen hat eine Zeile der Datei"), QStringLiteral("\"%s\""),
                           QStringLiteral("mehr als %1 Felder, mehr als eine Seriendruck-").arg(MaxDataFileFields),
                           QStringLiteral("Datenquelle haben kann."), QString(),
                           QStringLiteral("Bitte wählen Sie ein anderes Trennzeichen.")},
                          FileName);
}

bool SaveDataSource(QWidget* Parent, TSeriendruckInfo& Info)
{
    // Noted before SaveValues runs, because the message about the unchanged earlier file must
    // describe the state before the attempt.
    const bool earlier = QFileInfo::exists(Info.FileName);
    // The order of the conditions matters: SaveValues is reached only for edited rows of an own
    // data file. Unedited rows and other source types count as saved without anything being
    // written.
    if (!Info.MustSave || Info.FileType != sdft_Data || Info.SaveValues())
        return true;
    // Asked first, since a file changed by another program needs the choice of reading it again,
    // which the general offer below does not have.
    if (Info.SaveChangedOutside())
        return resolveChangedFile(Parent, Info);
    return offerSaveElsewhere(Parent, Info, Info.FileName, earlier);
}

bool ConfirmEditingSource(QWidget* Parent, TSeriendruckInfo& Info)
{
    // Sources of another type are not checked for write protection and pass straight through.
    if (Info.FileType != sdft_Data || !WriteProtected(Info.FileName))
        return true;
    const int answer =
        askDataSource(Parent, mtWarning, QStringLiteral("Datenquelle schreibgeschützt!"),
                      {QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                       QStringLiteral("kann nicht geändert werden."), errmsg::WriteProtectedReason(Info.FileName),
                       QString(), QStringLiteral("Mit \"Speichern unter ...\" bearbeiten Sie die Datensätze"),
                       QStringLiteral("in einer anderen Datei. Trotzdem geöffnet, lassen sich Änderungen"),
                       QStringLiteral("nur beim Schließen in einer anderen Datei speichern.")},
                      {SaveElsewhereCaption, QStringLiteral("Trotzdem öffnen"), CancelCaption}, {Info.FileName});
    // After answer 1 the source names the new file, so later saves go there. Answer 2 keeps the
    // protected file, and edits made then end up in the offer that SaveDataSource makes when
    // writing fails.
    switch (answer) {
    case 1: return saveElsewhere(Parent, Info);
    case 2: return true;
    default: return false;
    }
}

bool ConfirmPrintingSource(QWidget* Parent, TSeriendruckInfo& Info)
{
    if (!Info.ChangedOutside())
        return true;
    QStringList lines{QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                      QStringLiteral("wurde seit dem Einlesen von einem anderen Programm geändert."), QString(),
                      QStringLiteral("Gedruckt würden die Werte, die vorher eingelesen wurden.")};
    // The loss of edits is mentioned only when there are some; otherwise reading again costs
    // nothing.
    if (Info.MustSave)
        lines << QStringLiteral("Neu eingelesen gehen Ihre nicht gespeicherten Änderungen verloren.");
    const int answer = askDataSource(
        Parent, mtWarning, QStringLiteral("Datenquelle geändert!"), lines,
        {QStringLiteral("Neu einlesen"), QStringLiteral("Trotzdem drucken"), CancelCaption}, {Info.FileName});
    // Printing goes on with fresh rows (1) or with those in memory (2). A failed reading, Cancel
    // and closing the dialog all stop it.
    switch (answer) {
    case 1:
        if (Info.ReadAgain())
            return true;
        ShowDataFileProblem(Parent, Info.LastProblem(), Info.FileName);
        return false;
    case 2: return true;
    default: return false;
    }
}

bool AskDroppingDataEdits(QWidget* Parent, TSeriendruckInfo& Info)
{
    if (!Info.MustSave || Info.FileType != sdft_Data)
        return true;
    const int answer =
        askDataSource(Parent, mtWarning, QStringLiteral("Änderungen nicht gespeichert!"),
                      {QStringLiteral("Ihre Änderungen an der Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                       QStringLiteral("sind in keiner Datei gespeichert und gehen sonst verloren."), QString(),
                       QStringLiteral("Sollen sie in einer anderen Datei gespeichert werden?")},
                      {SaveElsewhereCaption, QStringLiteral("Verwerfen"), CancelCaption}, {Info.FileName});
    // A cancelled or failed save elsewhere returns false, so the caller stays and the edits
    // survive. Discarding returns true even if the file can no longer be read.
    switch (answer) {
    case 1: return saveElsewhere(Parent, Info);
    case 2:
        // The rows are the file's again, so that nothing asks about these edits or writes them later; a file that
        // cannot be read any more leaves the rows, no longer counted as edited.
        if (!Info.ReadAgain())
            Info.MustSave = false;
        return true;
    default: return false;
    }
}

void SetSaveFileLauncher(TSaveFileLauncher* Launcher)
{
    gSaveFileLauncher = Launcher;
}

QString GetSaveFileName(QWidget* Parent, const TSaveFileRequest& Request)
{
    if (gSaveFileLauncher)
        return gSaveFileLauncher->GetSaveFileName(Parent, Request);
    // Without a folder in the request, the dialog opens where the proposed file lies.
    QFileDialog dialog(Parent, Request.Title,
                       Request.Folder.isEmpty() ? QFileInfo(Request.FileName).absolutePath() : Request.Folder);
    dialog.setNameFilters(nameFilters(Request.Filter));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt appends this when the typed name has no extension: with "txt", "kunden" becomes
    // "kunden.txt".
    dialog.setDefaultSuffix(Request.DefaultExt);
    if (!Request.FileName.isEmpty())
        dialog.selectFile(Request.FileName);
    // The empty text is the sign for cancelled that saveElsewhere tests; checking the list also
    // protects constFirst, which must not be called on an empty one.
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Rebuilds the brackets from the pattern half, whatever the description had in its own. "Text
// (*.txt;*.csv)|*.txt;*.csv" is cut to "Text" and becomes "Text (*.txt *.csv *.TXT *.CSV)".
QStringList OpenNameFilters(const QString& Filter)
{
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        if (const qsizetype open = description.indexOf(u'('); open >= 0)
            description = description.left(open);
        QStringList patterns;
        for (QString pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            // "*.*" means every file, with or without an extension.
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
            // Keeps a pattern from appearing twice, for example when "*.*;*" turns into "*" both
            // times.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
        // A copy, because the loop appends to patterns, which must not grow while it is being
        // iterated. "*" equals its own upper case and is therefore not added again.
        const QStringList lower = patterns;
        for (const QString& pattern : lower)
            if (const QString upper = pattern.toUpper(); !patterns.contains(upper))
                patterns.append(upper);
        filters.append(description.trimmed() + QStringLiteral(" (") + patterns.join(u' ') + QLatin1Char(')'));
    }
    return filters;
}

void SetOpenFileLauncher(TOpenFileLauncher* Launcher)
{
    gOpenFileLauncher = Launcher;
}

QString GetOpenFileName(QWidget* Parent, const TOpenFileRequest& Request)
{
    if (gOpenFileLauncher)
        return gOpenFileLauncher->GetOpenFileName(Parent, Request);
    QFileDialog dialog(Parent, Request.Title, Request.Folder);
    dialog.setNameFilters(OpenNameFilters(Request.Filter));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Only the bare name is selected; a full path would move the dialog out of the requested
    // folder into that of the file.
    if (!Request.FileName.isEmpty())
        dialog.selectFile(QFileInfo(Request.FileName).fileName());
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
