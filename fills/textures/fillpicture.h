// A picture file's bytes as fills tile them (textures, structures): ident, brush made on first paint, name order.
#pragma once

#include "fills/fillfiler.h"
#include "fills/textures/picturehash.h"
#include "platform/gdiplus/gdiplus.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <memory>

class TMyGraphics;
class TReader;
class TWriter;

class TFillPicture {
public:
    virtual ~TFillPicture();
    TFillPicture(const TFillPicture&) = delete;
    TFillPicture& operator=(const TFillPicture&) = delete;

    // The word sum of the picture bytes as stored (it is not recomputed after reading).
    uint32_t Hash() const { return FHash; }
    // Number of picture bytes.
    uint32_t Size() const { return FSize; }
    const QByteArray& Bytes() const { return FImgStream; }
    // The name lists sort by and the user sees.
    const QString& Name() const { return FName; }
    // To be written into the layout file's section.
    bool Used() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }

    // True and the record, only when Used.
    void Write(TWriter& Writer) const;
    virtual void WriteRecord(TWriter& Writer) const = 0;
    // Hash and size.
    void WriteIdent(TWriter& Writer) const;

    // The decoded picture, null when the bytes are not a picture; decoded once, on first use.
    QImage Picture() const;
    // A tiling texture brush of the picture with wrap mode tile, or a solid brush in the stand-in colour
    // when there is no picture.
    const TGPBrush* Brush() const;

    // The picture once, stretched into FillRect; nothing without a picture.
    void Draw(TMyGraphics* Graphics, const TGPRectF& FillRect) const;
    // Tiles laid from the world origin; Kippen turns them a quarter. Each call turns its own copy of
    // the brush, so threads painting the same picture do not disturb each other.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Kippen) const;
    void Fill(TMyGraphics* Graphics, const TGPGraphicsPath* FillPath, bool Kippen) const;

protected:
    // StandIn is painted when there is no picture; a transparent one paints nothing.
    explicit TFillPicture(TARGB StandIn) : FStandIn(StandIn) {}
    // Bytes of a file, hashed here.
    void SetBytes(QByteArray Bytes);
    // The hash and bytes of a stored record; the size must already be checked against the stream.
    void SetStored(uint32_t Hash, QByteArray Bytes);
    void SetName(const QString& Name) { FName = Name; }
    // Only for search keys, which hold no bytes.
    void SetIdent(uint32_t Hash, uint32_t Size)
    {
        FHash = Hash;
        FSize = Size;
    }

private:
    void Decode() const;
    template <typename Area>
    void FillArea(TMyGraphics* Graphics, const Area& area, bool Kippen) const;

    QByteArray FImgStream;
    uint32_t FHash = 0;
    uint32_t FSize = 0;
    QString FName;
    bool FUsed = false;
    TARGB FStandIn;
    mutable QMutex FDecodeLock;
    mutable bool FDecoded = false;
    mutable QImage FImage;
    mutable std::unique_ptr<TGPBrush> FBrush;
};

// Order of the ident lists: hash, then size, both unsigned.
int CompareIdents(const TFillPicture* Item, const TFillPicture* Key);
// Order of the name lists: German collation, letter case ignored.
int CompareNames(const TFillPicture* Item, const TFillPicture* Key);

// Hash and size of an ident, each stored through the 64-bit integer form; the low 32 bits count.
void ReadPictureIdent(TReader& Reader, uint32_t& Hash, uint32_t& Size);
// A record's byte count (an Integer) and then that many raw bytes; a negative count is a read error.
QByteArray ReadPictureBytes(TReader& Reader);

// Order of texture and structure names: German collation, letter case ignored.
int CompareFillNames(const QString& A, const QString& B);
