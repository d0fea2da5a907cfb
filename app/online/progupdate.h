// The program update: when to look, the newest version on the server, its change notes and the checked download
// of its package. Nothing downloaded is ever started: the package is kept for the user to install.
#pragma once

#include "app/online/httptransfer.h"
#include "foundation/errors.h"

#include <QDate>
#include <QString>

#include <functional>

// A downloaded package that failed a check, or could not be kept; the message is for the user.
class EUpdateDownload : public Exception {
public:
    using Exception::Exception;
};

// The message of a package that failed a check.
QString UpdateDamagedMessage();

// Due by the update options read last (ReadOptUpdate): never chosen and every start always, daily when Today
// is another day than the last search, weekly when it lies in another ISO week (of its year), never not.
bool IsUpdateDue(const QDate& Today = QDate::currentDate());
// One digit, a point and two digits: the only version text the program uses (it becomes part of a file name).
bool IsValidUpdateVersion(const QString& Version);
// Fetches the server's version; True when it is newer than Major.Minor. A valid answer stores today as the last
// search and writes the options; a failed fetch leaves them alone.
bool IsUpdateAvailable(int Major, int Minor, QString& Version);
// The change notes of one version as Windows-1252 text; empty when they cannot be fetched. RemainingMs bounds the
// fetch (< 0: the update deadline).
void GetUpdateNews(QString& Text, int Major, int Minor, qint64 RemainingMs = -1);
// The notes of every version from the running one (exclusive) up to NewMajor.NewMinor, newest first, as one HTML
// page; all fetches share one update deadline.
QString CollectUpdateNews(int NewMajor, int NewMinor, int RunMajor, int RunMinor);

// "OrvFestwerk_" + Version + "_amd64.deb".
QString UpdatePackageName(const QString& Version);
// A Debian package: an ar archive whose first member is "debian-binary".
bool IsDebianPackage(const QByteArray& Bytes);
// Downloads the package of Version and its SHA-256 companion into the download folder. False only for a version
// text that is no version; raises EUpdateDownload, saying why, when the server could not be reached in time or
// answered no file, when what arrived fails a check (nothing is kept then) or when it cannot be saved. FileName
// receives the package's name without folder.
bool DownloadSetup(const QString& Version, QString& FileName, const THttpProgress& Progress = {});

// Shows a folder to the user in the desktop's file manager; tests record the calls instead.
using TOpenFolderHook = std::function<bool(const QString& Folder)>;
void SetOpenFolderHook(TOpenFolderHook Hook);
bool OpenFolderForUser(const QString& Folder);
