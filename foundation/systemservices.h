// Folders, start-up values and small system services: maker folders, command line, debug protocol, screen density.
#pragma once

#include <QFlags>
#include <QLocale>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "platform/wintypes.h"

#include <initializer_list>

// Shell folder numbers of the Windows shell that the program asks for; each maps to an XDG location here.
enum : int {
    CSIDL_PERSONAL = 0x0005,
    CSIDL_APPDATA = 0x001A,
    CSIDL_LOCAL_APPDATA = 0x001C,
    CSIDL_COMMON_APPDATA = 0x0023,
    CSIDL_COMMON_DOCUMENTS = 0x002E,
};

// The makers' folder below the application-data and document folders.
inline QString MakerFolderName()
{
    return QStringLiteral("T+Q Orvel/");
}

// Start-up values, fixed by InitBasics.
extern QString ProgName;           // executable name without folder and extension
extern QString ProgPath;           // executable folder with trailing "/"
extern QString UserDataFolder;     // GetUserDataFolder at start; SetUserDataSubFolder may change it
extern QString LocalAppDataFolder; // GetLocalAppDataFolder at start
extern QString MyDocumentsFolder;  // GetMyDocumentsFolder at start
extern QString TempFolder;         // GetWindowsFolder(2) at start
extern bool DebugMode;             // an argument beginning with "-Debug", any case
extern bool ScreenScaled;          // the screen density is not 96

// Numbers written as text independently of the locale: "." as decimal and "," as thousands separator.
QLocale PointFormat();

// Runs once at program start. Arguments are the command line with the program path first.
// RunsAsProgram is false for libraries and tests that must not start the debug protocol.
void InitBasics(const QStringList& Arguments, bool RunsAsProgram = true);
// Closes the debug protocol; runs at the very end.
void DoneBasics();

// Folders; every result ends with "/", an unavailable one is empty.
QString GetShellFolder(int Csidl);
QString GetUserDataFolder();
QString GetCommonMakerFolder();
QString GetLocalAppDataFolder();
QString GetMyDocumentsFolder();
QString GetCommonDocumentsMakerFolder();
QString GetLocalMakerFolder();
// Cached results of the three maker-folder functions, computed at their first call.
QString CommonMakerFolder();
QString LocalMakerFolder();
QString CommonDocumentsMakerFolder();
// Kind 0 the system's own folder, 1 its system folder (neither exists here: empty), 2 the temporary folder.
QString GetWindowsFolder(int Kind);
void SetUserDataSubFolder(const QString& Sub);

QString GetWindowsUserName();
// There are no version resources on this platform: the outputs are 0 and the result an error code.
int GetFileVersion(const QString& FileName, int& Major, int& Minor, int& Release, int& Build);
int GetAvailPhysMemMB();

enum TShiftStateFlag {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)
TShiftState GetCurrentShiftState();

// Moves a file or folder into the desktop's trash; True on success.
bool DeleteToRecycleBin(const QString& Path);

// Command-line options: arguments after the program path beginning with Option, compared in lower case.
bool HasCmdLineOption(const QString& Option);
// The rest of the first matching argument, at most 256 characters; empty when none matches.
QString GetCmdLineOptionValue(const QString& Option);

// Takes the density of the screen at the form's top left (+1, +1); returns density / 96.
float UpdateScreenDpi(const QPoint& FormTopLeft);
// Sets the density directly (tests, and screens Qt cannot tell).
void SetScreenDpi(int Dpi);
int ScreenDpi();
int ScaleToDpi(int Value);
int UnscaleFromDpi(int Value);
TRect ScaledRect(int Left, int Top, int Right, int Bottom);

// The debug protocol: ProgPath + "@DebugProt-" + user name + ".txt", created empty and kept open.
void StartDebugProtocol();
QString DebugProtocolFileName();
bool DebugProtocolOpen();

// Texts kept as arrays of character codes (integer part of each number) and built at run time.
QByteArray CodesToAnsiString(std::initializer_list<double> Codes);
QString CodesToString(std::initializer_list<double> Codes);
