// Central program state: versions, names, folders and switches that every subsystem reads, filled once at start.
#pragma once

#include "foundation/paintmode.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

// Library-level values (filled by InitZentral)

extern int WriteFileVersion; // 37: the file version the layout writer stores
extern int FileProgVersion;  // program version of the layout being read
extern int FileVersion;      // file version of the layout being read; every reader's gates compare with it
extern bool LayoutModified;
// The program runs in its developer mode (from the command line): tools show their helpers for preset builders.
extern bool DeveloperMode;
extern QString LayoutFileName;     // empty for a new layout
extern QString HelpFileName;       // the program's own name with ".ttd"
extern QString SharedSourceFolder; // the shared files as installed
extern QString SharedFolder;
extern QString FillPatternFolder;
extern QString TextureFolder;
extern QString StructureFolder;
extern QString RSymbolFolder;
extern QStringList UsedFontNames; // sorted, duplicates ignored; fonts reported by fields
extern QString CFZLMField;        // clipboard format "TQM: ZLM-Field"
extern QWidget* StatusPanel;      // the status bar panel that shows HintText
extern QString HintText;

// Option values kept here and filled by the program options; folders end with "/".
extern QString RootPath;
extern QString DataPath;
extern QString PicturePath;
extern QString GraphicsPath;
extern QString TexturePath;
extern QString LayoutPath;
extern QString OldDataPath;
extern QString OldPicturePath;
extern QString OldGraphicsPath;
extern QString OldTexturePath;
extern QString OldLayoutPath;
extern QString OldSymbolPath;
extern int ProgrammStart;  // start state of the main window
extern float MoveSizeStep; // keyboard step in tenths of a millimetre
extern bool DlgAutoUpdate; // automatic refreshing of the view

// Puts the option values above and the developer mode back as they were when the scope ends.
class TOptionValuesGuard : TSavedValues<int, float, bool, bool> {
public:
    TOptionValuesGuard() : TSavedValues(ProgrammStart, MoveSizeStep, DlgAutoUpdate, DeveloperMode) {}
};

// The installed symbol fonts' face names, sorted, duplicates ignored: found on the first call after InitZentral and
// kept until DoneZentral, which forgets them (empty until the next InitZentral).
QStringList SymbolFontNames();

// Program-level values (filled by InitFWKZentral)

extern QString ProgDisplayName;
extern QString ProgOneWordName;
extern QString ProgInitials;    // "FWK"
extern QString LayoutExt;       // ".fwl"
extern int ProgVersionMajor;    // 5
extern int ProgVersionMinor;    // 1
extern QString ProgVersionText; // "5.01"
extern QString ProgTitle;
extern int WriteProgVersion;           // 19
extern QString OptionsFileName;        // local maker folder + "FWK.opt"
extern QString TemplateFolder;         // common documents maker folder + "Festwerk Vorlagen/"
extern QString CFFWKField;             // clipboard format "TQM: FWK-Field"
extern QString ApplicationUserModelId; // "TQOrvel.FWK" + major version; the desktop file name here

// Resource names of the pictures and cursors the start-up loads; the programs' resources provide them.
// The cursors: ids 98..107 (basics), 202..209 (control points and guide lines), 301..324 (one per field kind).
QList<QPair<int, QString>> ProgramCursorNames();
// The seven font-family pictures, in the order of the font-family kinds.
QStringList FontFamilyBitmapNames();
// The twenty card-fold pictures, in the order of the card kinds.
QStringList CardFoldBitmapNames();

// Start-up, in this order after InitBasics and InitRegValues; the Done functions run in reverse.
void InitZentral();
void DoneZentral();
void InitFWKZentral();
void DoneFWKZentral();

// "%d.%s" of the major version and the minor version with two digits.
QString MakeVersionText(int Major, int Minor);

// Copies the shipped fill patterns, structures and symbols on the first start (when FillPatternFolder is missing).
void CopyDefaultFillFolders();
// The user data folder without sub folder, created.
void InitUserDataFolder();
// A name with a folder gets the layout extension in place of its own; a bare name goes into the last layout
// folder with the extension appended (a name that already ends with it keeps it once).
QString MakeLayoutFileName(const QString& Name);
// Moves every file of Source into Dest (created) with one progress step each, then removes Source.
bool MoveFolderContents(const QString& Source, const QString& Dest);

// Puts the program's folders and file names back as they were when the scope ends: the shared and option folders
// above, the open layout's, options, help and template files, and the program's own name and folder and the user
// folders of systemservices.h.
class TFolderGuard {
public:
    TFolderGuard();
    ~TFolderGuard();
    TFolderGuard(const TFolderGuard&) = delete;
    TFolderGuard& operator=(const TFolderGuard&) = delete;

private:
    QStringList FSaved;
};

// Sets FileVersion and FileProgVersion for one read and restores them afterwards, so a paste or a nested read
// cannot leave them wrong.
class TFileVersionGuard {
public:
    TFileVersionGuard(int ProgVersion, int Version);
    ~TFileVersionGuard();
    TFileVersionGuard(const TFileVersionGuard&) = delete;
    TFileVersionGuard& operator=(const TFileVersionGuard&) = delete;

private:
    int FOldProgVersion;
    int FOldVersion;
};
