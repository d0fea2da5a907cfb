// The image cache: counted pictures in a sorted list, moved to temporary files above the threshold.
#include "drawing/images/imagecache.h"

#include "drawing/images/imagetempfiles.h"
#include "drawing/images/md5digest.h"
#include "foundation/filer.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

namespace {

std::optional<int32_t>& ThresholdValue()
{
    static std::optional<int32_t> value;
    return value;
}

auto SortKey(const TMemoryImage& image)
{
    return std::make_tuple(image.Width(), image.Height(), std::cref(image.HashCode()), image.Size());
}

auto OldKey(const TMemoryImage* image)
{
    return std::make_tuple(image->Size(), image->OldHash());
}

} // namespace

int32_t ComputeImageMemoryThreshold(int64_t availableMiB)
{
    const int64_t kib = std::max<int64_t>(availableMiB * 1024 / 250, 1024);
    return int32_t(std::min<int64_t>(kib * 1014, std::numeric_limits<int32_t>::max()));
}

int64_t AvailablePhysicalMemoryMiB()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() / 1024; // kB
    return 0;
}

int32_t ImageMemoryThreshold()
{
    auto& value = ThresholdValue();
    if (!value)
        value = ComputeImageMemoryThreshold(AvailablePhysicalMemoryMiB());
    return *value;
}

void SetImageMemoryThreshold(int32_t bytes)
{
    ThresholdValue() = bytes;
}

QString ImageStreamKey(const QByteArray& bytes)
{
    return Md5Hex(Md5Digest(bytes));
}

// --- TMemoryImage ---

TMemoryImage::TMemoryImage()
    : FFilename(TImageTempFiles::Instance().NewFileName())
{
}

TMemoryImage::TMemoryImage(const QByteArray& source, int32_t bmpWidth, int32_t bmpHeight)
    : TMemoryImage()
{
    FSize = source.size();
    FHashCode = ImageStreamKey(source);
    FWidth = bmpWidth;
    FHeight = bmpHeight;
    if (FSize > ImageMemoryThreshold())
        TImageTempFiles::Instance().Save(FFilename, source);
    else
        FOrgImage = source;
    FRefCount = 1;
}

TMemoryImage::~TMemoryImage()
{
    TImageTempFiles::Instance().Remove(FFilename);
}

void TMemoryImage::MoveOut()
{
    if (FSize > 0 && !FOrgImage.isEmpty()) {
        // The bytes never change, so a file written once still holds them.
        if (!TImageTempFiles::Instance().HasFile(FFilename))
            TImageTempFiles::Instance().Save(FFilename, FOrgImage);
        FOrgImage.clear();
    }
}

TMemoryImage::TMemoryImage(TReader& reader, int32_t fileVers)
    : TMemoryImage()
{
    Read(reader, fileVers);
}

void TMemoryImage::Read(TReader& reader, int32_t fileVers)
{
    const bool oldForm = fileVers <= TImageCache::LastOldHashVersion;
    FSize = reader.ReadInt64();
    if (oldForm)
        FOldHash = reader.ReadInt64();
    else
        FHashCode = reader.ReadString();
    const int64_t count = reader.ReadInt64();
    // The program always stores the size it keys the picture by; anything else is damage.
    if (count != FSize)
        throw EReadError(errmsg::InvalidPropertyValue());
    FOrgImage = reader.ReadBytes(count); // checked against what is left
    if (oldForm)
        FHashCode = ImageStreamKey(FOrgImage);
    if (FSize > ImageMemoryThreshold())
        MoveOut();
    if (oldForm) {
        // Old layouts store no pixel size. A picture that does not decode keeps 0 x 0 and
        // shows as missing where it is used, instead of failing the whole layout.
        try {
            const TDecodedImage bitmap = CreateBitmap();
            FWidth = bitmap.Image.width();
            FHeight = bitmap.Image.height();
        } catch (const EImageError&) {
            FWidth = 0;
            FHeight = 0;
        }
    } else {
        FWidth = reader.ReadInteger();
        FHeight = reader.ReadInteger();
    }
    FRefCount = 0;
}

void TMemoryImage::Write(TWriter& writer)
{
    if (FRefCount <= 0)
        return;
    MoveIn();
    writer.WriteBoolean(true);
    writer.WriteInteger(FSize);
    writer.WriteString(FHashCode);
    writer.WriteInteger(int64_t(FOrgImage.size()));
    writer.Write(FOrgImage.constData(), FOrgImage.size());
    writer.WriteInteger(FWidth);
    writer.WriteInteger(FHeight);
    if (FSize > ImageMemoryThreshold())
        MoveOut();
}

void TMemoryImage::WriteID(TWriter& writer, const TMemoryImage* image)
{
    if (!image) {
        writer.WriteBoolean(false);
        return;
    }
    writer.WriteBoolean(true);
    writer.WriteInteger(image->FSize);
    writer.WriteString(image->FHashCode);
    writer.WriteInteger(image->FWidth);
    writer.WriteInteger(image->FHeight);
}

void TMemoryImage::MoveIn()
{
    if (FSize > 0 && FOrgImage.isEmpty())
        FOrgImage = TImageTempFiles::Instance().Load(FFilename);
}

int32_t TMemoryImage::AddRef()
{
    if (FRefCount == 0)
        MoveIn();
    return ++FRefCount;
}

int32_t TMemoryImage::Release()
{
    return --FRefCount;
}

TMemoryImage* TMemoryImage::Clone(TMemoryImage* image)
{
    if (image)
        image->AddRef();
    return image;
}

QByteArray TMemoryImage::EncodedBytes() const
{
    if (FSize > 0 && FOrgImage.isEmpty())
        return TImageTempFiles::Instance().Load(FFilename);
    return FOrgImage;
}

TDecodedImage TMemoryImage::CreateBitmap() const
{
    return DecodeImage(EncodedBytes());
}

// --- TImageCache ---

TImageCache::TImageCache()
{
    ImageMemoryThreshold(); // fixed when the cache starts
}

TImageCache::~TImageCache()
{
    Clear();
}

void TImageCache::Clear()
{
    FOldHashes.clear();
    FImages.clear();
}

TMemoryImage* TImageCache::Find(int32_t width, int32_t height, const QString& hash, int64_t size) const
{
    const auto key = std::make_tuple(width, height, std::cref(hash), size);
    auto it = std::lower_bound(FImages.begin(), FImages.end(), key,
                               [](const std::unique_ptr<TMemoryImage>& a, const auto& k) { return SortKey(*a) < k; });
    if (it != FImages.end() && SortKey(**it) == key)
        return it->get();
    return nullptr;
}

TMemoryImage* TImageCache::FindImage(const QByteArray& stream, int32_t bmpWidth, int32_t bmpHeight) const
{
    return Find(bmpWidth, bmpHeight, ImageStreamKey(stream), stream.size());
}

TMemoryImage* TImageCache::AddImage(const QByteArray& stream, int32_t bmpWidth, int32_t bmpHeight)
{
    if (TMemoryImage* found = FindImage(stream, bmpWidth, bmpHeight)) {
        found->AddRef();
        return found;
    }
    auto image = std::make_unique<TMemoryImage>(stream, bmpWidth, bmpHeight);
    TMemoryImage* result = image.get();
    Insert(std::move(image), false);
    return result;
}

TMemoryImage* TImageCache::GetBild(const QByteArray& stream, int32_t bmpWidth, int32_t bmpHeight)
{
    return AddImage(stream, bmpWidth, bmpHeight);
}

TMemoryImage* TImageCache::GetBild(TReader& reader, int32_t fileVers)
{
    if (!reader.ReadBoolean())
        return nullptr;
    const int64_t size = reader.ReadInt64();
    TMemoryImage* found = nullptr;
    if (fileVers > LastOldHashVersion) {
        const QString key = reader.ReadString();
        const int32_t width = reader.ReadInteger();
        const int32_t height = reader.ReadInteger();
        found = Find(width, height, key, size);
    } else {
        found = FindOldHash(size, reader.ReadInt64());
    }
    if (found)
        found->AddRef();
    return found;
}

void TImageCache::Read(TReader& reader, int32_t fileVers)
{
    FOldHashes.clear();
    FImages.clear();
    while (reader.ReadBoolean()) {
        Insert(std::make_unique<TMemoryImage>(reader, fileVers), fileVers <= LastOldHashVersion);
        if (FProgress)
            FProgress->PaintLine(reader.Position());
    }
}

void TImageCache::Write(TWriter& writer)
{
    for (const std::unique_ptr<TMemoryImage>& image : FImages) {
        image->Write(writer);
        if (FProgress)
            FProgress->OneStep();
    }
    writer.WriteBoolean(false);
}

void TImageCache::Insert(std::unique_ptr<TMemoryImage> image, bool oldHashIndex)
{
    TMemoryImage* raw = image.get();
    auto at = std::upper_bound(FImages.begin(), FImages.end(), SortKey(*raw),
                               [](const auto& k, const std::unique_ptr<TMemoryImage>& b) { return k < SortKey(*b); });
    FImages.insert(at, std::move(image));
    if (oldHashIndex) {
        auto oldAt = std::upper_bound(FOldHashes.begin(), FOldHashes.end(), raw,
                                      [](const TMemoryImage* a, const TMemoryImage* b) { return OldKey(a) < OldKey(b); });
        FOldHashes.insert(oldAt, raw);
    }
}

TMemoryImage* TImageCache::FindOldHash(int64_t size, int64_t oldHash) const
{
    const auto key = std::make_tuple(size, oldHash);
    auto it = std::lower_bound(FOldHashes.begin(), FOldHashes.end(), key,
                               [](const TMemoryImage* a, const auto& k) { return OldKey(a) < k; });
    if (it != FOldHashes.end() && OldKey(*it) == key)
        return *it;
    return nullptr;
}

void TImageCache::RemoveImage(TMemoryImage* image)
{
    if (!image || image->Release() != 0)
        return;
    auto it = std::find_if(FImages.begin(), FImages.end(),
                           [image](const std::unique_ptr<TMemoryImage>& p) { return p.get() == image; });
    if (it == FImages.end())
        return; // not ours: only released
    // The old-hash index never keeps a freed picture.
    FOldHashes.erase(std::remove(FOldHashes.begin(), FOldHashes.end(), image), FOldHashes.end());
    FImages.erase(it);
}

TImageCache& ImageCache()
{
    TImageTempFiles::Instance(); // outlives the cache, so the cache's files are deleted first
    static TImageCache cache;
    return cache;
}
