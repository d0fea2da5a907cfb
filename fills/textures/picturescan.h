// Finding picture files in the texture and structure folders and reading them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The files of Folder whose extension is one of Suffixes (without the point, any letter case), in name
// order, with the sub folders depth first when Recursive. Found returns False to stop the scan.
void ScanPictureFiles(const QString& Folder, const QStringList& Suffixes, bool Recursive,
                      const std::function<bool(const QString& FileName)>& Found);
// The bytes of a picture file; False when the file cannot be read or holds no picture of a known kind.
bool ReadPictureFile(const QString& FileName, QByteArray& Bytes);
// Reads a picture file for adding it on the user's request: raises EFOpenError when it cannot be read
// and EImageError when it holds no picture.
QByteArray ReadPictureFileBytes(const QString& FileName);
