// File and folder helpers: file names, folder tests, copying and moving the files of a folder, text files.
#pragma once

#include "foundation/errors.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Index of the last folder separator; stored names may come from Windows, so "\" counts as well as "/".
qsizetype LastPathDelimiter(const QString& FileName);
// The folder part with its trailing separator (empty when there is none).
QString ExtractFilePath(const QString& FileName);
// The name part without folder.
QString ExtractFileName(const QString& FileName);
// The extension of the name part with its dot; empty when there is none.
QString ExtractFileExt(const QString& FileName);
// The file name without folder and without everything from its last "." on.
QString ExtractFileNameOnly(const QString& FileName);
QString ChangeFileExtension(const QString& FileName, const QString& NewExt);
// Folder with exactly one trailing "/".
QString IncludeTrailingPathDelimiter(const QString& Folder);

bool FolderExists(const QString& Path);
// True when the folder holds no file; sub folders do not count.
bool FolderHasNoFiles(const QString& Path);

// Adds to Count the files in Folder matching Mask ("*.*" matches every name).
void CountFiles(const QString& Folder, const QString& Mask, int& Count);
// Copies (replacing) or moves every matching file, one step of the program's progress per file; failures are skipped.
void CopyFiles(const QString& SrcFolder, const QString& DstFolder, const QString& Mask);
void MoveFiles(const QString& SrcFolder, const QString& DstFolder, const QString& Mask);
// Copies SrcFile into DstFolder (with trailing separator) under its own name, or Base1.ext, Base2.ext … when taken.
// True when the name had to be changed; NewName is the name used.
bool CopyFileUnique(const QString& SrcFile, const QString& DstFolder, QString& NewName);

// Writes the text's lines with CR LF after each, in the Windows-1252 code page, replacing the file as a whole;
// False when that failed (the old file then stays as it was).
bool SaveTextToFile(const QString& Text, const QString& FileName);

// Replaces FileName with what Write puts into the stream; only a complete file takes the old one's place, so a
// full disk or a failed write leaves the old file whole. Raises EFCreateError when the file cannot be created and
// EWriteError when writing fails (short writes are caught even where Write does not check them); an error that
// Write raises itself passes through.
void SaveFileReplacing(const QString& FileName, const std::function<void(QIODevice&)>& Write);
void SaveFileReplacing(const QString& FileName, const QByteArray& Bytes);

// Reads a UTF-16 little-endian text file: the first two bytes (the mark) are skipped unchecked, an odd last byte
// is ignored. Raises EFOpenError when the file cannot be opened.
QString LoadWideTextFile(const QString& FileName);

// Bus type of a drive (7 = USB); 0 when unknown. Drive letters do not exist here.
int GetDriveBusType(QChar Drive);
inline bool IsUsbDrive(QChar Drive)
{
    return GetDriveBusType(Drive) == 7;
}
