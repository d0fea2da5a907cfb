// The program-wide image cache: encoded pictures shared by reference count, large ones kept in
// temporary files, and the pictures section and picture references of layout files.
#pragma once

#include "drawing/images/imagecodecs.h"
#include "foundation/objpool.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Progress of reading and writing the pictures section; the program's status window implements it.
class TReader;
class TWriter;
class TImageCache;

class IImageCacheProgress {
public:
    virtual ~IImageCacheProgress() = default;
    virtual void OneStep() = 0;
    virtual void PaintLine(int64_t position) = 0;
};

// Pictures above this many bytes live in their temporary file instead of in memory.
int32_t ImageMemoryThreshold();
void SetImageMemoryThreshold(int32_t bytes);
// max(A * 1024 / 250, 1024) * 1014 with A the available physical memory in whole MiB.
int32_t ComputeImageMemoryThreshold(int64_t availableMiB);
int64_t AvailablePhysicalMemoryMiB();

// The content key: MD5 of all the picture's bytes, 32 lower-case hexadecimal digits.
QString ImageStreamKey(const QByteArray& bytes);

class TMemoryImage {
public:
    TMemoryImage();
    // Takes over an encoded picture with count 1; it is not decoded.
    TMemoryImage(const QByteArray& source, int32_t bmpWidth, int32_t bmpHeight);
    // A picture item of a pictures section (its marker already read), count 0. Without KeepBytes the item's
    // bytes are checked against what is left and passed over: the picture keeps its key and sizes only, shows as
    // missing and is never written (for a read that only checks a file). Layouts keyed by old hash keep them all
    // the same, as their key is computed from the bytes.
    TMemoryImage(TReader& reader, int32_t fileVers, bool keepBytes = true);
    ~TMemoryImage();
    TMemoryImage(const TMemoryImage&) = delete;
    TMemoryImage& operator=(const TMemoryImage&) = delete;

    // Loads the bytes back from the temporary file when they were moved out and nobody held it.
    int32_t AddRef();
    int32_t Release();
    // A second reference to the same picture (not a copy); nullptr stays nullptr.
    static TMemoryImage* Clone(TMemoryImage* image);

    // Decodes the picture from wherever its bytes are now; the result owns its pixels. A damaged picture throws as
    // one that cannot be decoded.
    TDecodedImage CreateBitmap() const;
    // Read with a pixel size other than its own (see Read): it shows as missing.
    bool Damaged() const { return FDamaged; }
    // The encoded bytes wherever they are (memory or temporary file).
    QByteArray EncodedBytes() const;

    // Old layouts store no pixel size: it is learned by decoding the picture once, when a holder first takes
    // it, not while the pictures section is read. A picture that does not decode keeps 0 x 0 and shows as
    // missing where it is used.
    bool PixelSizeKnown() const { return FPixelSizeKnown; }
    void ResolvePixelSize();

    // The picture item; a picture nobody holds writes nothing.
    void Read(TReader& reader, int32_t fileVers, bool keepBytes = true);
    void Write(TWriter& writer);
    // The short reference holders store in place of the bytes (False for no picture).
    static void WriteID(TWriter& writer, const TMemoryImage* image);

    int64_t Size() const { return FSize; }
    int64_t OldHash() const { return FOldHash; }
    const QString& HashCode() const { return FHashCode; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t RefCount() const { return FRefCount; }
    const QByteArray& OrgImage() const { return FOrgImage; }
    bool InMemory() const { return FSize == 0 || !FOrgImage.isEmpty(); }
    const QString& FileName() const { return FFilename; }

private:
    friend class TImageCache;

    void MoveOut();
    void MoveIn();

    int64_t FSize = 0;
    int64_t FOldHash = 0;
    QString FHashCode;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FRefCount = 0;
    bool FPixelSizeKnown = true;
    bool FBytesSkipped = false;
    bool FDamaged = false;
    QByteArray FOrgImage;
    QString FFilename;
    // The cache that lists the picture; none for a picture of its own, or once its cache is gone.
    TImageCache* FCache = nullptr;
};

// While it lives, notes on this thread every picture whose reference is written, so that a pictures section can
// hold exactly the pictures of what was written. What an inner one notes counts for the outer one too.
class TImageReferences {
public:
    TImageReferences();
    ~TImageReferences();
    TImageReferences(const TImageReferences&) = delete;
    TImageReferences& operator=(const TImageReferences&) = delete;

    bool Contains(const TMemoryImage* image) const { return FImages.contains(image); }
    int Count() const { return int(FImages.size()); }

private:
    friend class TMemoryImage;
    TImageReferences* FOuter;
    QSet<const TMemoryImage*> FImages;
};

class TImageCache {
public:
    TImageCache();
    ~TImageCache();
    TImageCache(const TImageCache&) = delete;
    TImageCache& operator=(const TImageCache&) = delete;

    TMemoryImage* FindImage(const QByteArray& stream, int32_t bmpWidth, int32_t bmpHeight) const;
    // The picture counted once for the caller; the same bytes and size give the same picture.
    TMemoryImage* AddImage(const QByteArray& stream, int32_t bmpWidth, int32_t bmpHeight);
    TMemoryImage* GetBild(const QByteArray& stream, int32_t bmpWidth, int32_t bmpHeight);
    // Resolves a picture reference: the cached picture counted once more, or nullptr.
    TMemoryImage* GetBild(TReader& reader, int32_t fileVers);
    // Gives one count back; the last one frees the picture and deletes its temporary file.
    void RemoveImage(TMemoryImage* image) { ReleaseImage(image); }
    // The same without reaching the cache object: a picture knows the cache that lists it, so a holder that
    // outlives the cache (another static at the program's end) still gives its count back safely.
    static void ReleaseImage(TMemoryImage* image);
    // Every cached picture, as old layouts reference them by size and old hash.
    TMemoryImage* FindOldHash(int64_t size, int64_t oldHash) const;
    // Frees the pictures nobody holds. A held one stays cached until its last holder gives it back: the panel's,
    // a dialog's, the copy buffer's and the undo list's copies of fields outlive the layout they came from.
    void Clear();
    // Trades pictures with another cache: a layout read beside the open one keeps its pictures apart.
    void Swap(TImageCache& other);

    int Count() const { return FImages.Count(); }
    TMemoryImage* Images(int index) const { return FImages.Items(index); }

    void SetProgress(IImageCacheProgress* progress) { FProgress = progress; }

    // The pictures section of a layout file. Reading keeps the held pictures; an equal one in the file is then
    // that same picture; without KeepBytes the pictures read keep no bytes (see TMemoryImage). Writing stores the
    // pictures of Used, or without it every held picture.
    void Read(TReader& reader, int32_t fileVers, bool keepBytes = true);
    void Write(TWriter& writer, const TImageReferences* used = nullptr);

    // Layouts up to this version key pictures by size and old hash and store no pixel size.
    static constexpr int32_t LastOldHashVersion = 35;

private:
    TMemoryImage* Find(int32_t width, int32_t height, const QString& hash, int64_t size) const;
    void adopt(TMemoryImage* image);

    TObjPool<TMemoryImage> FImages;    // owns; by width, height, key, size
    TObjPool<TMemoryImage> FOldHashes; // by size, old hash; filled for old layouts only
    std::unique_ptr<TMemoryImage> FLookupKey;
    IImageCacheProgress* FProgress = nullptr;
};

// The one cache of the program.
TImageCache& ImageCache();
