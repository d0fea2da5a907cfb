// Installing a downloaded texture package: only pictures, each under its base name in the texture folder.
#pragma once

#include "foundation/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// A package that failed a check; nothing of it was written.
class ETexturPaket : public Exception {
public:
    using Exception::Exception;
};

namespace texturpaket {
inline constexpr qint64 MaxEntrySize = 64ll << 20;
inline constexpr qint64 MaxTotalSize = 512ll << 20;
inline constexpr qint64 MaxEntries = 65535;
} // namespace texturpaket

// "Das Füllmuster-Paket "Name" ist beschädigt und wurde nicht installiert."
QString TexturPaketDamagedMessage(const QString& Name);
// A picture file's name the texture list takes: png, jpg, jpeg, bmp, tif, tiff or gif in any case.
bool IsTexturPictureName(const QString& FileName);

// Checks the whole package first (a ZIP archive, within the entry and size bounds), then writes every entry that
// is a picture DecodeImage reads under its base name into Folder, each file replaced whole, and adds it to the
// program's texture list. Links, folders, other files and names that are no plain file name are left out. Raises
// ETexturPaket before anything is written when a check fails. Between entries Tick runs (repaints). Returns the
// files written.
QStringList InstallTexturPaket(const QString& Name, const QByteArray& Zip, const QString& Folder,
                               const std::function<void()>& Tick = {});
