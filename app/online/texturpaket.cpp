// A texture package checked as a whole before its pictures are written into the texture folder.
#include "app/online/texturpaket.h"

#include "drawing/images/imagecodecs.h"
#include "fills/textures/textures.h"
#include "foundation/filestuff.h"
#include "foundation/ziparchive.h"
#include "platform/safesave.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <utility>
#include <vector>

namespace {

// The part after the last "/" or "\"; empty when that is no plain file name.
QString texturEntryBaseName(const QString& EntryName)
{
    const qsizetype cut = std::max(EntryName.lastIndexOf(QLatin1Char('/')), EntryName.lastIndexOf(QLatin1Char('\\')));
    const QString base = EntryName.mid(cut + 1);
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        return {};
    for (const QChar c : base)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(':'))
            return {};
    return base;
}

} // namespace

QString TexturPaketDamagedMessage(const QString& Name)
{
    return QStringLiteral("Das Füllmuster-Paket \"%1\" ist beschädigt und wurde nicht installiert.").arg(Name);
}

bool IsTexturPictureName(const QString& FileName)
{
    static const QStringList suffixes{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                      QStringLiteral("bmp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                                      QStringLiteral("gif")};
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && suffixes.contains(FileName.mid(dot + 1), Qt::CaseInsensitive);
}

QStringList InstallTexturPaket(const QString& Name, const QByteArray& Zip, const QString& Folder,
                               const std::function<void()>& Tick)
{
    const auto damaged = [&] { return ETexturPaket(TexturPaketDamagedMessage(Name)); };
    if (!Zip.startsWith(QByteArrayView("PK\x03\x04", 4)))
        throw damaged();
    TZipLimits limits;
    limits.MaxEntries = texturpaket::MaxEntries;
    limits.MaxEntrySize = texturpaket::MaxEntrySize;
    // Pictures barely pack; the size bounds alone keep what is inflated in check.
    limits.MaxDeflateRatio = 0;
    TZipReader archive;
    if (!archive.OpenBuffer(Zip, limits))
        throw damaged();
    // Every entry's stated size counts, so that no part of a forged package is inflated.
    qint64 total = 0;
    for (const TZipEntry& entry : archive.Entries()) {
        if (entry.IsDir || entry.IsLink)
            continue;
        if (!archive.WithinLimits(entry))
            throw damaged();
        total += entry.Size;
        if (total > texturpaket::MaxTotalSize)
            throw damaged();
    }
    // Read and check every picture before the first is written.
    std::vector<std::pair<QString, QByteArray>> pictures;
    QSet<QString> taken;
    for (const TZipEntry& entry : archive.Entries()) {
        if (entry.IsDir || entry.IsLink)
            continue;
        const QString base = texturEntryBaseName(entry.Name);
        if (base.isEmpty() || !IsTexturPictureName(base) || taken.contains(base.toLower()))
            continue;
        std::optional<QByteArray> bytes = archive.Read(entry.Index);
        if (!bytes)
            throw damaged();
        try {
            DecodeImage(*bytes);
        } catch (const Exception&) {
            continue;
        }
        taken.insert(base.toLower());
        pictures.emplace_back(base, std::move(*bytes));
        if (Tick)
            Tick();
    }
    const QString folder = IncludeTrailingPathDelimiter(Folder);
    if (!pictures.empty() && !QDir().mkpath(folder))
        throw EFCreateError(QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.")
                                .arg(QDir::toNativeSeparators(folder)));
    QStringList written;
    for (const auto& [base, bytes] : pictures) {
        const QString file = folder + base;
        if (SaveFileSafely(file, bytes) != TSafeSaveResult::ssOk)
            throw EFCreateError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.")
                                    .arg(QDir::toNativeSeparators(file)));
        GPTextures().AddItem(std::make_unique<TGPTexture>(file, bytes));
        written.append(file);
        if (Tick)
            Tick();
    }
    return written;
}
