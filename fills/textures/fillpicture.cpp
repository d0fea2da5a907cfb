// Picture bytes of textures and structures: decoding once, tiling brushes, idents and name order.
#include "fills/textures/fillpicture.h"

#include "drawing/images/imagecodecs.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"

#include <QCollator>

#include <type_traits>

// Keeps a picture's encoded bytes with their hash and size, and turns them into an image and a
// brush on first use. Picture and Brush both go through Decode, which fills the cache once under a
// lock, so the bytes must be set before either is called; later bytes would not reach the cache.
// Both Fill overloads meet in FillArea, which paints with the cached brush or a turned copy. The
// free functions supply the ident and name orders for lists and read idents and bytes from a
// stream.
TFillPicture::~TFillPicture() = default;

void TFillPicture::SetBytes(QByteArray Bytes)
{
    // Hash and size must be taken before the move, which gives the bytes away.
    FHash = PictureHash(Bytes);
    FSize = uint32_t(Bytes.size());
    FImgStream = std::move(Bytes);
}

void TFillPicture::SetStored(uint32_t Hash, QByteArray Bytes)
{
    // The hash is kept as it was stored, so idents written elsewhere with that value still match.
    FHash = Hash;
    FSize = uint32_t(Bytes.size());
    FImgStream = std::move(Bytes);
}

void TFillPicture::Decode() const
{
    // The lock comes before the flag test: a second thread painting the same picture waits here
    // and then finds the work done.
    QMutexLocker lock(&FDecodeLock);
    if (FDecoded)
        return;
    if (DetectImageKind(FImgStream) != ikUnknown) {
        try {
            FImage = DecodeImage(FImgStream).Image;
        } catch (const EImageError&) {
            // Damaged bytes paint as the stand-in; the bytes themselves stay for writing back.
            FImage = QImage();
        }
    }
    if (FImage.isNull()) {
        FBrush = std::make_unique<TGPSolidBrush>(FStandIn);
    } else {
        const TGPBitmap bitmap(FImage);
        FBrush = std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
    }
    // Set last, so that an exception while the brush is made leaves the flag off and the next call
    // tries again.
    FDecoded = true;
}

void TFillPicture::Write(TWriter& Writer) const
{
    // An unused picture leaves no trace in the stream, not even a False, because False ends the
    // whole section.
    if (!FUsed)
        return;
    Writer.WriteBoolean(true);
    WriteRecord(Writer);
}

void TFillPicture::WriteIdent(TWriter& Writer) const
{
    WriteUnsigned(Writer, FHash);
    WriteUnsigned(Writer, FSize);
}

QImage TFillPicture::Picture() const
{
    Decode();
    // Needs no lock, since nothing changes the image once Decode has finished.
    return FImage;
}

const TGPBrush* TFillPicture::Brush() const
{
    Decode();
    return FBrush.get();
}

void TFillPicture::Draw(TMyGraphics* Graphics, const TGPRectF& FillRect) const
{
    const QImage picture = Picture();
    if (!Graphics || picture.isNull())
        return;
    TGPBitmap bitmap(picture);
    Graphics->DrawImage(&bitmap, FillRect, false, false, false);
}

template <typename Area>
void TFillPicture::FillArea(TMyGraphics* Graphics, const Area& area, bool Kippen) const
{
    if (!Graphics)
        return;
    const TGPBrush* brush = Brush();
    const auto fill = [&](const TGPBrush* b) {
        if constexpr (std::is_same_v<Area, TGPRectF>)
            Graphics->FillRectangle(b, area);
        else
            Graphics->FillPath(b, area);
    };
    // Decode makes either a texture brush or a solid one, and the static_cast further down relies
    // on there being no third kind.
    if (const auto* texture = dynamic_cast<const TGPTextureBrush*>(brush)) {
        if (Kippen) {
            TGPTextureBrush turned(*texture);
            turned.RotateTransform(90);
            fill(&turned);
        } else {
            fill(texture);
        }
        return;
    }
    // A solid stand-in cannot be turned; a transparent one paints nothing.
    if (ARGBAlpha(static_cast<const TGPSolidBrush*>(brush)->GetColor()) != 0)
        fill(brush);
}

void TFillPicture::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Kippen) const
{
    FillArea(Graphics, FillRect, Kippen);
}

void TFillPicture::Fill(TMyGraphics* Graphics, const TGPGraphicsPath* FillPath, bool Kippen) const
{
    if (FillPath)
        FillArea(Graphics, FillPath, Kippen);
}

int CompareIdents(const TFillPicture* Item, const TFillPicture* Key)
{
    // Compared rather than subtracted: for the unsigned hashes 0xFFFFFFFF and 0 the difference,
    // taken as an int, would be -1 and reverse the order.
    if (Item->Hash() != Key->Hash())
        return Item->Hash() < Key->Hash() ? -1 : 1;
    if (Item->Size() != Key->Size())
        return Item->Size() < Key->Size() ? -1 : 1;
    return 0;
}

int CompareNames(const TFillPicture* Item, const TFillPicture* Key)
{
    return CompareFillNames(Item->Name(), Key->Name());
}

void ReadPictureIdent(TReader& Reader, uint32_t& Hash, uint32_t& Size)
{
    Hash = ReadUnsigned(Reader);
    Size = ReadUnsigned(Reader);
}

QByteArray ReadPictureBytes(TReader& Reader)
{
    const int32_t size = Reader.ReadInteger();
    // The count is checked before any bytes are requested; a count of 0 gives an empty array
    // without a further read.
    Reader.CheckCount(size);
    return size > 0 ? Reader.ReadBytes(size) : QByteArray();
}

int CompareFillNames(const QString& A, const QString& B)
{
    // One collator per thread: the loader sorts while the main thread looks names up.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(A, B);
}
