// The picture pool: pictures keyed by size and sample bytes, checked byte for byte on a key hit.
#include "drawing/images/membilder.h"

#include "drawing/images/imagecache.h"
#include "drawing/images/imageloading.h"
#include "drawing/images/imagetempfiles.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/services.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

bool& ClearingSwitch()
{
    static bool clearing = false;
    return clearing;
}

int64_t& LimitValue()
{
    static int64_t limit = 0;
    return limit;
}

bool& LimitFixed()
{
    static bool fixed = false;
    return fixed;
}

// A limit fixed through SetLimit survives each recomputation; otherwise the limit follows the
// memory available at this moment.
void ComputeLimit()
{
    if (!LimitFixed())
        LimitValue() = ComputeImageMemoryThreshold(AvailablePhysicalMemoryMiB());
}

constexpr qsizetype HashOffset = 128;

// Pictures are the same when their sizes and keys agree in the low 32 bits.
int CompareBilder(const TMemBild* item, const TMemBild* key)
{
    // The casts drop the high halves, so keys 0x100000005 and 5 count as equal. The order is
    // signed: 0xFFFFFFFF compares as -1 and sorts before 0. Sorting and searching must share this
    // order, or FindKey would miss pictures that are there.
    const int32_t s1 = int32_t(uint32_t(item->Size())), s2 = int32_t(uint32_t(key->Size()));
    if (s1 != s2)
        return s1 < s2 ? -1 : 1;
    const int32_t h1 = int32_t(uint32_t(item->HashCode())), h2 = int32_t(uint32_t(key->HashCode()));
    if (h1 != h2)
        return h1 < h2 ? -1 : 1;
    return 0;
}

} // namespace

int64_t StreamHashCode(const QByteArray& stream)
{
    // The sample covers bytes 128 to 135, hence at least 136 bytes. Going from the last byte down
    // leaves byte 128 lowest: 01 02 followed by six zeros gives 0x0201, or 513.
    if (stream.size() >= HashOffset + 8) {
        uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | uint8_t(stream[HashOffset + i]);
        return int64_t(value);
    }
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : stream) {
        hash ^= uint8_t(c);
        hash *= 0x100000001b3ULL;
    }
    return int64_t(hash);
}

void SetPicturePoolClearing(bool clearing)
{
    ClearingSwitch() = clearing;
}

bool PicturePoolClearing()
{
    return ClearingSwitch();
}

// --- TMemBild ---

TMemBild::TMemBild() : FFilename(TImageTempFiles::Instance().NewFileName()) {}

// The count is set directly, not through AddRef, which would load a picture back that TakeBytes
// has just put into its file for being over the limit.
TMemBild::TMemBild(const QByteArray& source) : TMemBild()
{
    TakeBytes(source);
    FRefCount = 1;
}

TMemBild::TMemBild(const QImage& bitmap) : TMemBild(EncodeImage(bitmap, ikPng)) {}

// The copy gets a file of its own because each picture's destructor removes the file under its
// name; a shared file would vanish with the first of the two.
std::unique_ptr<TMemBild> TMemBild::CreateCopy(const TMemBild& source)
{
    auto bild = std::make_unique<TMemBild>();
    bild->FSize = source.FSize;
    bild->FHashCode = source.FHashCode;
    if (source.InMemory())
        bild->FOrgImage = source.FOrgImage;
    else
        TImageTempFiles::Instance().Save(bild->FFilename, TImageTempFiles::Instance().Load(source.FFilename));
    return bild;
}

std::unique_ptr<TMemBild> TMemBild::CreateFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    return std::make_unique<TMemBild>(file.readAll());
}

TMemBild::TMemBild(TReader& reader) : TMemBild()
{
    Read(reader);
}

TMemBild::~TMemBild()
{
    TImageTempFiles::Instance().Remove(FFilename);
}

void TMemBild::TakeBytes(const QByteArray& bytes)
{
    FSize = bytes.size();
    FHashCode = StreamHashCode(bytes);
    if (FSize > TMemBilder::Limit()) {
        TImageTempFiles::Instance().Save(FFilename, bytes);
        FOrgImage.clear();
    } else {
        FOrgImage = bytes;
    }
}

// The bytes are cleared only after Save has returned, so a failed write loses nothing; Release
// relies on that. Call it only while the bytes are in memory: with FOrgImage empty it would
// overwrite the file with nothing.
void TMemBild::MoveOut()
{
    TImageTempFiles::Instance().Save(FFilename, FOrgImage);
    FOrgImage.clear();
}

void TMemBild::MoveIn()
{
    if (FSize > 0 && FOrgImage.isEmpty())
        FOrgImage = TImageTempFiles::Instance().Load(FFilename);
}

// Only the step from 0 to 1 loads. If the load raises, the count is still 0.
int32_t TMemBild::AddRef()
{
    if (FRefCount == 0)
        MoveIn();
    return ++FRefCount;
}

// Reaching 0 does not free the picture: the pool still owns it, and a later AddRef brings it back.
// An empty FOrgImage means there is nothing to move out, so the file is left alone.
int32_t TMemBild::Release()
{
    if (FRefCount == 1 && !PicturePoolClearing() && !FFilename.isEmpty() && !FOrgImage.isEmpty()) {
        try {
            MoveOut();
        } catch (const Exception& e) {
            // The bytes stay in memory, so nothing is lost; the user learns the disk is the trouble.
            if (TUserMessageService* messages = UserMessageService())
                messages->ShowError(e.Message());
            return -1;
        }
    }
    return --FRefCount;
}

// A positive size with no bytes in memory marks a picture that is in its file. Reading it here
// leaves that state as it is, so each call loads the file again.
QByteArray TMemBild::Bytes() const
{
    if (FSize > 0 && FOrgImage.isEmpty())
        return TImageTempFiles::Instance().Load(FFilename);
    return FOrgImage;
}

QImage TMemBild::CreateBitmap() const
{
    const QByteArray bytes = Bytes();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return GPBitmapFromStream(buffer).Image;
}

void TMemBild::WriteID(TWriter& writer, const TMemBild* bild)
{
    if (!bild) {
        writer.WriteBoolean(false);
        return;
    }
    writer.WriteBoolean(true);
    writer.WriteInteger(bild->FSize);
    writer.WriteInteger(bild->FHashCode);
}

// The key is taken as stored, not computed from the bytes, because FreeHash may have moved it on
// and references written by WriteID name the moved key. The length is checked before ReadBytes is
// asked for that many bytes.
void TMemBild::Read(TReader& reader)
{
    FSize = reader.ReadInt64();
    FHashCode = reader.ReadInt64();
    const int64_t length = reader.ReadInt64();
    // The size names the picture and must be what follows; anything else is damage.
    if (length != FSize || length < 0)
        throw EReadError(errmsg::InvalidPropertyValue());
    FOrgImage = reader.ReadBytes(length);
    if (FSize > TMemBilder::Limit())
        MoveOut();
}

void TMemBild::Write(TWriter& writer)
{
    if (TProgressService* progress = ProgressService())
        progress->CountStep();
    // Unused pictures are left out of the stream, but their progress step has been counted, so the
    // steps match the number of pool entries.
    if (FRefCount <= 0)
        return;
    // Noted before writing, since MoveOut at the end may run only for a picture that was in
    // memory; for one already out it would replace the file with an empty one.
    const bool wasOut = !InMemory();
    const QByteArray bytes = Bytes();
    writer.WriteBoolean(true);
    writer.WriteInteger(FSize);
    writer.WriteInteger(FHashCode);
    writer.WriteInteger(int64_t(bytes.size()));
    writer.Write(bytes.constData(), bytes.size());
    if (!wasOut && FSize > TMemBilder::Limit())
        MoveOut();
}

// --- TMemBilder ---

TMemBilder::TMemBilder()
    : FBilder(TObjPool<TMemBild>::TListSortCompare(CompareBilder), nullptr, true, false),
      FKey(std::make_unique<TMemBild>())
{
    ComputeLimit();
}

TMemBilder::~TMemBilder()
{
    FBilder.Clear();
}

int64_t TMemBilder::Limit()
{
    if (LimitValue() <= 0)
        ComputeLimit();
    return LimitValue();
}

// A positive value fixes the limit; zero or less releases it, and ComputeLimit then sets it from
// the available memory.
void TMemBilder::SetLimit(int64_t bytes)
{
    LimitFixed() = bytes > 0;
    LimitValue() = bytes;
    ComputeLimit();
}

// FRenamed holds plain pointers into the pool, so it must be emptied along with the pictures.
// Users must not keep pointers across this call.
void TMemBilder::Clear()
{
    FRenamed.clear();
    FBilder.Clear();
    ComputeLimit();
}

// The renamed keys point to pictures in FBilder, so both have to change hands together.
void TMemBilder::Swap(TMemBilder& other)
{
    FBilder.SwapEntries(other.FBilder);
    std::swap(FRenamed, other.FRenamed);
}

// FKey is a scratch picture that only carries the key sought and is never added to the pool. Each
// search overwrites it, so despite the const, two threads must not search one pool at once.
TMemBild* TMemBilder::FindKey(int64_t size, int64_t hash) const
{
    FKey->FSize = size;
    FKey->FHashCode = hash;
    return FBilder.FindItem(FKey.get());
}

// Example: A holds key 700, and B, with the same size and sample, was put on 701. Looking for B
// compares A's bytes at 700, goes on and matches at 701; a third such picture finds 702 free and
// gives nullptr.
TMemBild* TMemBilder::FindBild(const QByteArray& stream) const
{
    // A key hit is only a candidate: two pictures may share size and sample bytes. Such a second
    // picture sits on the next free key, so the search walks on until the keys run out.
    const int64_t size = stream.size();
    for (int64_t hash = StreamHashCode(stream);; ++hash) {
        TMemBild* found = FindKey(size, hash);
        if (!found)
            return nullptr;
        if (found->Bytes() == stream)
            return found;
    }
}

int64_t TMemBilder::FreeHash(int64_t size, int64_t hash) const
{
    while (FindKey(size, hash))
        ++hash;
    return hash;
}

// The key must be final before Add, as the list is sorted by it. The count stays as it came: 1 for
// a picture made from bytes, 0 for one read from a stream, which is why only AddBild(TReader&)
// calls AddRef afterwards.
TMemBild* TMemBilder::Insert(std::unique_ptr<TMemBild> bild)
{
    bild->FHashCode = FreeHash(bild->FSize, bild->FHashCode);
    FBilder.Add(bild.get());
    return bild.release();
}

TMemBild* TMemBilder::AddBild(const QByteArray& stream)
{
    if (TMemBild* found = FindBild(stream)) {
        found->AddRef();
        return found;
    }
    return Insert(std::make_unique<TMemBild>(stream));
}

// Only the suffix decides, in either case of letters; other files enter the pool without being
// decoded, so a broken one shows up first in CreateBitmap.
TMemBild* TMemBilder::AddBildFromFile(const QString& fileName)
{
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("bmp"))
        return AddBild(EncodeImage(LoadGPBitmapFromFile(fileName).Image, ikPng));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    return AddBild(file.readAll());
}

TMemBild* TMemBilder::AddBild(const QImage& bitmap)
{
    return AddBild(EncodeImage(bitmap, ikPng));
}

TMemBild* TMemBilder::AddBild(TReader& reader)
{
    reader.ReadBoolean();
    auto bild = std::make_unique<TMemBild>(reader);
    // Kept aside because Insert may change the picture's key, while references in the stream still
    // use the stored one.
    const QPair<int64_t, int64_t> storedKey(bild->FSize, bild->FHashCode);
    TMemBild* pooled = FindKey(bild->FSize, bild->FHashCode);
    if (pooled && pooled->Bytes() == bild->Bytes()) {
        FRenamed.remove(storedKey);
    } else {
        const QByteArray bytes = bild->Bytes();
        pooled = FindBild(bytes);
        if (!pooled)
            pooled = Insert(std::move(bild));
        // If the stored key 700 belongs to other bytes, the new picture may land on 701, and
        // FRenamed then leads (size, 700) to it for GetBild. When the keys agree, an entry left by
        // an earlier list is removed, or it would lead to the wrong picture.
        if (pooled->FHashCode != storedKey.second)
            FRenamed.insert(storedKey, pooled);
        else
            FRenamed.remove(storedKey);
    }
    pooled->AddRef();
    return pooled;
}

// FRenamed is asked first, since FindKey would return the other picture that holds the same key.
// Both numbers are read before the search, so the reader stands behind the reference even when
// nothing is found. The caller owes a Release for each picture returned.
TMemBild* TMemBilder::GetBild(TReader& reader)
{
    if (!reader.ReadBoolean())
        return nullptr;
    const int64_t size = reader.ReadInt64();
    const int64_t hash = reader.ReadInt64();
    TMemBild* found = FRenamed.value(QPair<int64_t, int64_t>(size, hash), nullptr);
    if (!found)
        found = FindKey(size, hash);
    if (found)
        found->AddRef();
    return found;
}

// Loaded pictures keep their stored keys and start with no users; GetBild counts them as
// references are read, so the list has to be read before its users.
void TMemBilder::Read(TReader& reader)
{
    Clear();
    while (reader.ReadBoolean()) {
        auto bild = std::make_unique<TMemBild>(reader);
        // A list holds each key once; a repeated key could never be referenced, so it is dropped.
        if (!FindKey(bild->FSize, bild->FHashCode))
            FBilder.Add(bild.release());
        if (TProgressService* progress = ProgressService())
            progress->PaintLine(reader.Position());
    }
}

// Each used picture writes its own leading True; the closing False ends the loop in Read, also for
// an empty pool.
void TMemBilder::Write(TWriter& writer)
{
    for (int i = 0; i < FBilder.Count(); ++i)
        FBilder.Items(i)->Write(writer);
    writer.WriteBoolean(false);
}

TMemBilder& MemBilder()
{
    TImageTempFiles::Instance(); // outlives the pool, so the pool's files are deleted first
    static TMemBilder pool;
    return pool;
}
