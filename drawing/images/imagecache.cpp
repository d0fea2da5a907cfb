// The image cache: counted pictures in a sorted list, moved to temporary files above the threshold.
#include "drawing/images/imagecache.h"

#include "drawing/images/imagetempfiles.h"
#include "foundation/sortlist.h"
#include "drawing/images/md5digest.h"
#include "foundation/filer.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

std::optional<int32_t>& ThresholdValue()
{
    static std::optional<int32_t> value;
    return value;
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

TMemoryImage::TMemoryImage() : FFilename(TImageTempFiles::Instance().NewFileName()) {}

TMemoryImage::TMemoryImage(const QByteArray& source, int32_t bmpWidth, int32_t bmpHeight) : TMemoryImage()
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
    // A picture freed after the temporary files' own end finds its file gone with the others.
    if (TImageTempFiles* files = TImageTempFiles::Existing())
        files->Remove(FFilename);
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

TMemoryImage::TMemoryImage(TReader& reader, int32_t fileVers, bool keepBytes) : TMemoryImage()
{
    Read(reader, fileVers, keepBytes);
}

void TMemoryImage::Read(TReader& reader, int32_t fileVers, bool keepBytes)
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
    FBytesSkipped = !keepBytes && !oldForm;
    FOrgImage.clear();
    FDamaged = false;
    QSize own;
    if (FBytesSkipped) {
        reader.SkipBytes(count); // checked against what is left, as reading them is
    } else {
        FOrgImage = reader.ReadBytes(count); // checked against what is left
        if (oldForm)
            FHashCode = ImageStreamKey(FOrgImage);
        else
            own = ImagePixelSize(FOrgImage);
        if (FSize > ImageMemoryThreshold())
            MoveOut();
    }
    if (oldForm) {
        FWidth = 0;
        FHeight = 0;
        FPixelSizeKnown = false;
    } else {
        FWidth = reader.ReadInteger();
        FHeight = reader.ReadInteger();
        // The size is the picture's own: one stored otherwise is damage (or a forgery that would have a huge
        // picture decoded whole as if it were small). The picture keeps its key, shows as missing and is saved as
        // it was read.
        FDamaged = !FBytesSkipped && own != QSize(FWidth, FHeight);
    }
    FRefCount = 0;
}

void TMemoryImage::ResolvePixelSize()
{
    if (FPixelSizeKnown)
        return;
    FPixelSizeKnown = true;
    // From the picture's header: decoding a large picture whole only to learn its size would cost all its pixels.
    const QSize size = ImagePixelSize(EncodedBytes());
    FWidth = size.isValid() ? size.width() : 0;
    FHeight = size.isValid() ? size.height() : 0;
}

void TMemoryImage::Write(TWriter& writer)
{
    if (FRefCount <= 0)
        return;
    ResolvePixelSize();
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

namespace {

thread_local TImageReferences* gReferences = nullptr;

} // namespace

TImageReferences::TImageReferences() : FOuter(gReferences)
{
    gReferences = this;
}

TImageReferences::~TImageReferences()
{
    gReferences = FOuter;
    if (FOuter)
        FOuter->FImages.unite(FImages);
}

void TMemoryImage::WriteID(TWriter& writer, const TMemoryImage* image)
{
    if (!image) {
        writer.WriteBoolean(false);
        return;
    }
    if (gReferences)
        gReferences->FImages.insert(image);
    writer.WriteBoolean(true);
    writer.WriteInteger(image->FSize);
    writer.WriteString(image->FHashCode);
    writer.WriteInteger(image->FWidth);
    writer.WriteInteger(image->FHeight);
}

void TMemoryImage::MoveIn()
{
    if (FSize > 0 && FOrgImage.isEmpty() && !FBytesSkipped)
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
    if (FSize > 0 && FOrgImage.isEmpty() && !FBytesSkipped)
        return TImageTempFiles::Instance().Load(FFilename);
    return FOrgImage;
}

TDecodedImage TMemoryImage::CreateBitmap() const
{
    if (FDamaged)
        throw EImageError(ImageDecodeErrorMessage());
    return DecodeImage(EncodedBytes());
}

// --- TImageCache ---

namespace {

int CompareImages(const TMemoryImage* item, const TMemoryImage* key)
{
    if (int c = CompareOrder(item->Width(), key->Width()))
        return c;
    if (int c = CompareOrder(item->Height(), key->Height()))
        return c;
    if (int c = item->HashCode().compare(key->HashCode(), Qt::CaseSensitive))
        return c < 0 ? -1 : 1;
    return CompareOrder(item->Size(), key->Size());
}

int CompareOldHashes(const TMemoryImage* item, const TMemoryImage* key)
{
    if (int c = CompareOrder(item->Size(), key->Size()))
        return c;
    return CompareOrder(item->OldHash(), key->OldHash());
}

} // namespace

TImageCache::TImageCache()
    : FImages(TObjPool<TMemoryImage>::TListSortCompare(CompareImages), nullptr, true, false),
      FOldHashes(TObjPool<TMemoryImage>::TListSortCompare(CompareOldHashes), nullptr, false, false),
      FLookupKey(std::make_unique<TMemoryImage>())
{
    ImageMemoryThreshold(); // fixed when the cache starts
}

TImageCache::~TImageCache()
{
    Clear();
    // Pictures still held live on without the cache; their last holder frees them.
    for (int i = 0; i < FImages.Count(); ++i)
        FImages.Items(i)->FCache = nullptr;
    FImages.RemoveAll();
}

void TImageCache::Clear()
{
    FOldHashes.RemoveAll();
    for (int i = FImages.Count() - 1; i >= 0; --i)
        if (FImages.Items(i)->FRefCount <= 0)
            FImages.Delete(i);
}

void TImageCache::adopt(TMemoryImage* image)
{
    FImages.Add(image);
    image->FCache = this;
}

void TImageCache::Swap(TImageCache& other)
{
    FImages.SwapEntries(other.FImages);
    FOldHashes.SwapEntries(other.FOldHashes);
    for (TImageCache* cache : {this, &other})
        for (int i = 0; i < cache->FImages.Count(); ++i)
            cache->FImages.Items(i)->FCache = cache;
}

TMemoryImage* TImageCache::Find(int32_t width, int32_t height, const QString& hash, int64_t size) const
{
    FLookupKey->FWidth = width;
    FLookupKey->FHeight = height;
    FLookupKey->FHashCode = hash;
    FLookupKey->FSize = size;
    return FImages.FindItem(FLookupKey.get());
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
    adopt(image.get());
    return image.release();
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
        if (found && !found->PixelSizeKnown()) {
            // The pixel size is part of the sort key: the picture moves to its place once it is known.
            FImages.RemoveItem(found);
            found->ResolvePixelSize();
            FImages.Add(found);
        }
    }
    if (found)
        found->AddRef();
    return found;
}

void TImageCache::Read(TReader& reader, int32_t fileVers, bool keepBytes)
{
    Clear();
    while (reader.ReadBoolean()) {
        auto image = std::make_unique<TMemoryImage>(reader, fileVers, keepBytes);
        // A picture still held from before (keyed by its pixel size, which old layouts do not store) serves the
        // new layout too, so one picture is never cached twice.
        const bool known = fileVers > LastOldHashVersion
                           && Find(image->FWidth, image->FHeight, image->FHashCode, image->FSize) != nullptr;
        if (!known) {
            adopt(image.get());
            TMemoryImage* added = image.release();
            if (fileVers <= LastOldHashVersion)
                FOldHashes.Add(added);
        }
        if (FProgress)
            FProgress->PaintLine(reader.Position());
    }
}

void TImageCache::Write(TWriter& writer, const TImageReferences* used)
{
    for (int i = 0; i < FImages.Count(); ++i) {
        TMemoryImage* image = FImages.Items(i);
        if (!used || used->Contains(image))
            image->Write(writer);
        if (FProgress)
            FProgress->OneStep();
    }
    writer.WriteBoolean(false);
}

TMemoryImage* TImageCache::FindOldHash(int64_t size, int64_t oldHash) const
{
    FLookupKey->FSize = size;
    FLookupKey->FOldHash = oldHash;
    return FOldHashes.FindItem(FLookupKey.get());
}

void TImageCache::ReleaseImage(TMemoryImage* image)
{
    if (!image || image->Release() != 0)
        return;
    if (TImageCache* cache = image->FCache) {
        // The old-hash index never keeps a freed picture.
        cache->FOldHashes.RemoveItem(image);
        cache->FImages.RemoveItem(image);
    }
    delete image;
}

TImageCache& ImageCache()
{
    TImageTempFiles::Instance(); // outlives the cache, so the cache's files are deleted first
    static TImageCache cache;
    return cache;
}
