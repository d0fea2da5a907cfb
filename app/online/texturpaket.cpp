// A texture package checked as a whole before its pictures are written into the texture folder.
#include "app/online/texturpaket.h"

#include "drawing/images/imagecodecs.h"
#include "fills/textures/textures.h"
#include "foundation/filestuff.h"
#include "foundation/ziparchive.h"
#include "platform/safesave.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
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

struct TTexturPicture {
    QString Base;
    QByteArray Bytes;
    bool Ok;
};

// Runs Task for 0 .. Count - 1 on a few threads; the calling thread ticks meanwhile.
void runTexturTasks(size_t Count, const std::function<void()>& Tick, const std::function<void(size_t)>& Task)
{
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 8));
    for (size_t i = 0; i < Count; ++i)
        pool.start([&Task, i] { Task(i); });
    while (!pool.waitForDone(20))
        if (Tick)
            Tick();
}

} // namespace

QString TexturPaketDamagedMessage(const QString& Name)
{
    return QStringLiteral("Das Füllmuster-Paket \"%1\" ist beschädigt und wurde nicht installiert.").arg(Name);
}

bool IsTexturPictureName(const QString& FileName)
{
    static const QStringList suffixes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"),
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
    if (!archive.OpenBuffer(Zip, limits)) {
        // Not the package's fault when the ZIP library itself is missing.
        if (!archive.Error().isEmpty())
            throw ETexturPaket(
                QStringLiteral("Das Füllmuster-Paket \"%1\" wurde nicht installiert. %2").arg(Name, archive.Error()));
        throw damaged();
    }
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
    // Read every picture, then check them all before the first is written.
    std::vector<TTexturPicture> pictures;
    for (const TZipEntry& entry : archive.Entries()) {
        if (entry.IsDir || entry.IsLink)
            continue;
        QString base = texturEntryBaseName(entry.Name);
        if (base.isEmpty() || !IsTexturPictureName(base))
            continue;
        std::optional<QByteArray> bytes = archive.Read(entry.Index);
        if (!bytes)
            throw damaged();
        pictures.push_back({std::move(base), std::move(*bytes), false});
        if (Tick)
            Tick();
    }
    runTexturTasks(pictures.size(), Tick, [&](size_t I) {
        try {
            DecodeImage(pictures[I].Bytes);
            pictures[I].Ok = true;
        } catch (...) {
            // Not a picture the program reads: left out.
        }
    });
    // The first readable picture of a name wins.
    QSet<QString> taken;
    std::erase_if(pictures, [&](const TTexturPicture& Picture) {
        if (!Picture.Ok || taken.contains(Picture.Base.toLower()))
            return true;
        taken.insert(Picture.Base.toLower());
        return false;
    });
    const QString folder = IncludeTrailingPathDelimiter(Folder);
    if (!pictures.empty() && !QDir().mkpath(folder))
        throw EFCreateError(
            QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(QDir::toNativeSeparators(folder)));
    // Each file is synced to disk before it counts: written side by side, the syncs overlap.
    std::vector<char> saved(pictures.size(), 0);
    runTexturTasks(pictures.size(), Tick, [&](size_t I) {
        try {
            saved[I] = SaveFileSafely(folder + pictures[I].Base, pictures[I].Bytes) == TSafeSaveResult::ssOk;
        } catch (...) {
            saved[I] = 0;
        }
    });
    QStringList written;
    QString failed;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (saved[i])
            written.append(folder + pictures[i].Base);
        else if (failed.isEmpty())
            failed = folder + pictures[i].Base;
    }
    if (!failed.isEmpty()) {
        for (const QString& file : written)
            QFile::remove(file);
        throw EFCreateError(
            QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.").arg(QDir::toNativeSeparators(failed)));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        GPTextures().AddItem(std::make_unique<TGPTexture>(written[qsizetype(i)], std::move(pictures[i].Bytes)));
        if (Tick && i % 16 == 15)
            Tick();
    }
    return written;
}
