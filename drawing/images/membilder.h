// The picture pool: encoded pictures kept once, shared by count, large or unused ones in temporary files.
#pragma once

#include "foundation/objpool.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class TReader;
class TWriter;

// The key value of encoded bytes: the eight bytes at offset 128, little-endian. Shorter data has no
// such bytes, so it is keyed on all it has (a 64-bit FNV-1a of the bytes).
int64_t StreamHashCode(const QByteArray& stream);

// While the field list empties itself, released pictures are about to be freed: writing their
// temporary files then would be wasted work. The field list switches this on around its clearing.
void SetPicturePoolClearing(bool clearing);
bool PicturePoolClearing();

// One encoded picture.
class TMemBild {
public:
    // Empty, with a new temporary file name and no users.
    TMemBild();
    // The bitmap as PNG, one user.
    explicit TMemBild(const QImage& bitmap);
    // The encoded bytes, one user.
    explicit TMemBild(const QByteArray& source);
    // A copy of the picture with no users; the bytes are copied to memory or to this picture's file.
    static std::unique_ptr<TMemBild> CreateCopy(const TMemBild& source);
    // The file's bytes as they are, one user.
    static std::unique_ptr<TMemBild> CreateFromFile(const QString& fileName);
    // A picture of the persistent list (its leading True already read), no users.
    explicit TMemBild(TReader& reader);
    ~TMemBild();
    TMemBild(const TMemBild&) = delete;
    TMemBild& operator=(const TMemBild&) = delete;

    // A first user brings the bytes back from the temporary file.
    int32_t AddRef();
    // The last user's release moves the bytes to the temporary file. When that write fails the
    // picture keeps its bytes and its count, the failure is reported and -1 answered.
    int32_t Release();

    // A new bitmap decoded from wherever the bytes are now.
    QImage CreateBitmap() const;
    // The encoded bytes wherever they are.
    QByteArray Bytes() const;

    // The short reference users store (False for no picture).
    static void WriteID(TWriter& writer, const TMemBild* bild);
    void Read(TReader& reader);
    void Write(TWriter& writer);

    int64_t Size() const { return FSize; }
    int64_t HashCode() const { return FHashCode; }
    int32_t RefCount() const { return FRefCount; }
    const QByteArray& OrgImage() const { return FOrgImage; }
    const QString& FileName() const { return FFilename; }
    bool InMemory() const { return FSize == 0 || !FOrgImage.isEmpty(); }

private:
    friend class TMemBilder;

    void TakeBytes(const QByteArray& bytes);
    void MoveOut();
    void MoveIn();

    int64_t FSize = 0;
    int64_t FHashCode = 0;
    int32_t FRefCount = 0;
    QByteArray FOrgImage;
    QString FFilename;
};

// The program's pool of encoded pictures, sorted by size and key.
class TMemBilder {
public:
    TMemBilder();
    ~TMemBilder();
    TMemBilder(const TMemBilder&) = delete;
    TMemBilder& operator=(const TMemBilder&) = delete;

    // The pooled picture of these bytes counted once more, or a new one with one user.
    TMemBild* AddBild(const QByteArray& stream);
    TMemBild* GetBild(const QByteArray& stream) { return AddBild(stream); }
    // A ".bmp" file is stored as PNG, any other file's bytes as they are.
    TMemBild* AddBildFromFile(const QString& fileName);
    TMemBild* AddBild(const QImage& bitmap);
    // One picture of a persistent list (Boolean, then the picture); the pooled equal one is used.
    TMemBild* AddBild(TReader& reader);
    // Resolves a reference written by WriteID: the pooled picture counted once more, or nullptr.
    TMemBild* GetBild(TReader& reader);
    // The pooled picture holding exactly these bytes, or nullptr.
    TMemBild* FindBild(const QByteArray& stream) const;

    int Count() const { return FBilder.Count(); }
    TMemBild* Items(int index) const { return FBilder.Items(index); }
    // Frees every picture (deleting their files) and takes the memory limit anew.
    void Clear();
    // Trades pictures with another pool: a layout read beside the open one keeps its pictures apart.
    void Swap(TMemBilder& other);

    void Read(TReader& reader);
    void Write(TWriter& writer);

    // Pictures above this many bytes live in their temporary file only.
    static int64_t Limit();
    static void SetLimit(int64_t bytes);

private:
    TMemBild* FindKey(int64_t size, int64_t hash) const;
    // The first key from the bytes' own one on that no pooled picture holds.
    int64_t FreeHash(int64_t size, int64_t hash) const;
    TMemBild* Insert(std::unique_ptr<TMemBild> bild);

    TObjPool<TMemBild> FBilder; // owns; by size and key
    std::unique_ptr<TMemBild> FKey;
    // Pictures of the list read last whose key was taken by other bytes: the key in that list
    // names the picture stored here under a free key.
    QHash<QPair<int64_t, int64_t>, TMemBild*> FRenamed;
};

// The one pool of the program.
TMemBilder& MemBilder();
