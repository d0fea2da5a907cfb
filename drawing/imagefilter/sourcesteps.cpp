// Source and output steps of the image filter chain: picture reference, crop, old layouts, output settings.
#include "drawing/imagefilter/sourcesteps.h"

#include "drawing/images/imagecache.h"
#include "drawing/images/imagecodecs.h"
#include "drawing/images/imageloading.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"
#include "platform/straightargb.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// The stored integer is taken over bit for bit: -1 becomes 0xFFFFFFFF before ColorToARGB turns it
// into the ARGB form the step keeps.
TARGB ReadOldColor(TReader& reader)
{
    return ColorToARGB(TColor(uint32_t(reader.ReadInteger())));
}

// Encodes into memory. LoadFromFile (for bmp files) and LoadBitmap hand these bytes to the cache,
// so such pictures are kept as PNG.
QByteArray PngBytes(const QImage& bitmap)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveBitmapAsPng(bitmap, buffer);
    return buffer.data();
}

} // namespace

// ---- Source step

TBF_OriginalBild::TBF_OriginalBild(TImageInfos* parent) : TBildFilterBasis(bft_OriginalBild, parent) {}

TBF_OriginalBild::~TBF_OriginalBild()
{
    ReleaseImage();
}

// Gives back the held picture, if any. Each change of FMemImage goes through here first, so no
// count is left behind.
void TBF_OriginalBild::ReleaseImage()
{
    // Cleared before the early return: the next picture must get its own attempt at decoding, even
    // if none was held before.
    FUnreadable = false;
    if (!FMemImage)
        return;
    // A picture of its own is in no cache and goes with its last count like a cached one.
    TImageCache::ReleaseImage(FMemImage);
    FMemImage = nullptr;
    FOwnsImage = false;
}

// Takes over the caller's picture without going through the cache. FOwnsImage has to be set after
// ReleaseImage, which clears it; Assign later reads it to decide how a copy gets the picture.
void TBF_OriginalBild::SetOwnImage(TMemoryImage* image)
{
    ReleaseImage();
    FMemImage = image;
    FOwnsImage = true;
}

void TBF_OriginalBild::SetKomplett(bool value)
{
    // An unchanged value keeps the output bitmap, which would otherwise be decoded and cropped
    // again.
    if (value == FKomplett)
        return;
    FKomplett = value;
    Invalidate();
}

void TBF_OriginalBild::SetAusschnitt(const TRect& value)
{
    if (value.Left == FAusschnitt.Left && value.Top == FAusschnitt.Top && value.Right == FAusschnitt.Right
        && value.Bottom == FAusschnitt.Bottom)
        return;
    FAusschnitt = value;
    Invalidate();
}

void TBF_OriginalBild::SetEditBitmap(const QImage& value)
{
    // Compares the identity of the image data, not the pixels: two separately built images with
    // equal pixels count as different and drop the cached output.
    if (value.cacheKey() == FEditBitmap.cacheKey() && value.isNull() == FEditBitmap.isNull())
        return;
    Invalidate();
    FEditBitmap = value;
}

// Drops only the derived output; the picture reference, the crop and the edit bitmap stay. Any
// code that writes those fields directly has to call this, or GetOutBitmap keeps returning the old
// result.
void TBF_OriginalBild::Invalidate()
{
    FOutBitmap = QImage();
}

// Not a pure getter: it may fill in an empty crop and set FUnreadable. The edit bitmap takes
// precedence over the picture in FMemImage.
QImage TBF_OriginalBild::GetOrgBitmap()
{
    if (!FEditBitmap.isNull())
        return FEditBitmap;
    if (!FMemImage || FUnreadable)
        return QImage();
    QImage bitmap;
    try {
        bitmap = FMemImage->CreateBitmap().Image;
    } catch (const EImageError&) {
        // Bytes that cannot be decoded (damaged, or claiming a size beyond the cap) count as no picture, so every
        // painting shows the missing-picture placeholder; they are not tried again until the picture changes.
        FUnreadable = true;
        return QImage();
    }
    MakeStraightArgb32(bitmap);
    // A file loaded without a crop gets the whole picture at its first use; the cache stays.
    if (FAusschnitt.IsEmpty())
        FAusschnitt = TRect{0, 0, bitmap.width(), bitmap.height()};
    return bitmap;
}

QImage TBF_OriginalBild::GetOutBitmap()
{
    // A null result is not remembered, so without a picture each call comes through here again;
    // FUnreadable keeps that from repeating a failed decode.
    if (!FOutBitmap.isNull())
        return FOutBitmap;
    if (FKomplett) {
        FOutBitmap = GetOrgBitmap();
        return FOutBitmap;
    }
    // Must come before the crop is measured, because GetOrgBitmap replaces an empty crop by the
    // whole picture. An 800 x 600 picture loaded without a crop then gives 0, 0, 800, 600, whereas
    // measuring first would give width 0 and no bitmap.
    const QImage picture = GetOrgBitmap();
    const int64_t width = int64_t(FAusschnitt.Right) - FAusschnitt.Left;
    const int64_t height = int64_t(FAusschnitt.Bottom) - FAusschnitt.Top;
    // A crop from a damaged layout must not make us allocate a giant bitmap.
    if (picture.isNull() || width <= 0 || height <= 0 || width * height > MaxImagePixels)
        return QImage();
    // Parts of the crop outside the picture stay transparent, as on a new bitmap.
    FOutBitmap = picture.copy(FAusschnitt.Left, FAusschnitt.Top, int(width), int(height));
    return FOutBitmap;
}

// In crop mode the rectangle keeps the crop's offset within the picture; for the whole picture it
// starts at 0, 0.
TGPRect TBF_OriginalBild::GetOutRect() const
{
    if (!FKomplett)
        return TGPRect{FAusschnitt.Left, FAusschnitt.Top, FAusschnitt.Width(), FAusschnitt.Height()};
    return TGPRect{0, 0, OutWidth(), OutHeight()};
}

// Answers without decoding: from the crop, else the edit bitmap, else the size stored with the
// picture. The order matches GetOrgBitmap; with neither bitmap nor picture the width is 0.
int TBF_OriginalBild::OutWidth() const
{
    if (!FKomplett)
        return FAusschnitt.Width();
    if (!FEditBitmap.isNull())
        return FEditBitmap.width();
    return FMemImage ? FMemImage->Width() : 0;
}

int TBF_OriginalBild::OutHeight() const
{
    if (!FKomplett)
        return FAusschnitt.Height();
    if (!FEditBitmap.isNull())
        return FEditBitmap.height();
    return FMemImage ? FMemImage->Height() : 0;
}

// The step's own mail-merge folder wins; OldPicturePath stands in when none is set.
QString TBF_OriginalBild::AktVerz() const
{
    return SDVerz.isEmpty() ? OldPicturePath : SDVerz;
}

void TBF_OriginalBild::SetMemImage(const QByteArray* imgStream)
{
    // A null stream means "no picture": the other overload releases the held one and adds nothing.
    if (!imgStream) {
        SetMemImage(nullptr, 0, 0);
        return;
    }
    // The size from the picture's header: a large picture is not decoded whole for it.
    const QSize size = ImagePixelSize(*imgStream);
    // Multiplied in 64 bits, since 50000 x 50000 is 2,500,000,000 and does not fit an int. The
    // check comes before anything is released, so after the exception the step still has its
    // former picture.
    if (!size.isValid() || int64_t(size.width()) * size.height() > MaxImagePixels)
        throw EImageError(ImageDecodeErrorMessage());
    SetMemImage(imgStream, size.width(), size.height());
}

// Trusts the given size and does not look into the bytes, so callers must pass the picture's real
// dimensions. The crop is left alone; the loading methods set it themselves.
void TBF_OriginalBild::SetMemImage(const QByteArray* imgStream, int bmpWidth, int bmpHeight)
{
    ReleaseImage();
    if (imgStream)
        FMemImage = ImageCache().AddImage(*imgStream, bmpWidth, bmpHeight);
    Invalidate();
}

void TBF_OriginalBild::LoadFromFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Source, name and folder are set before anything can fail, so they stay changed when loading
    // throws. ReadBis35A saves and restores them for that reason.
    BildQuelle = bqDatei;
    Datei = info.fileName();
    // The delimiter is added because Pfad and Datei are joined without one elsewhere. A bare
    // "logo.png" gives the folder "./".
    Pfad = info.path() + QLatin1Char('/');
    // The check ignores case, so "PHOTO.BMP" is converted too. A bmp is decoded here anyway, so
    // its crop and size are known at once.
    if (info.suffix().toLower() == QLatin1String("bmp")) {
        const QImage bitmap = LoadGPBitmapFromFile(fileName).Image;
        FAusschnitt = TRect{0, 0, bitmap.width(), bitmap.height()};
        const QByteArray png = PngBytes(bitmap);
        SetMemImage(&png, bitmap.width(), bitmap.height());
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EImageError(ImageDecodeErrorMessage());
    const QByteArray bytes = file.readAll();
    // Left empty on purpose: GetOrgBitmap sets it to the whole picture after the first decoding.
    FAusschnitt = TRect{};
    SetMemImage(&bytes);
}

// There is no file behind a pasted picture, so the folder is emptied and Datei only holds a text
// for display.
void TBF_OriginalBild::LoadBitmap(const QImage& bitmap)
{
    Pfad.clear();
    Datei = QStringLiteral("(über Zwischenablage)");
    const QByteArray png = PngBytes(bitmap);
    SetMemImage(&png, bitmap.width(), bitmap.height());
    SetAusschnitt(TRect{0, 0, bitmap.width(), bitmap.height()});
}

// Reads the fields in exactly the order Write puts them out; a change to one needs the same change
// in the other.
void TBF_OriginalBild::Read(TReader& reader, int fileVers)
{
    reader.ReadInteger(); // the type identifier, known already
    BildQuelle = TBildQuelle(uint8_t(reader.ReadInteger()));
    // Write stores no picture reference for a mail-merge source. Trying to read one here would
    // shift every field after it.
    if (BildQuelle != bqSerDru) {
        // The new picture is fetched before the old one is released: if reading throws, the step
        // still holds a valid picture.
        TMemoryImage* image = ImageCache().GetBild(reader, fileVers);
        ReleaseImage();
        FMemImage = image;
    }
    Pfad = reader.ReadString();
    Datei = reader.ReadString();
    SDFeld = reader.ReadString();
    SDVerz = reader.ReadString();
    FKomplett = reader.ReadBoolean();
    FAusschnitt.Left = reader.ReadInteger();
    FAusschnitt.Top = reader.ReadInteger();
    FAusschnitt.Right = reader.ReadInteger();
    FAusschnitt.Bottom = reader.ReadInteger();
    // The fields above were set without their setters, so the cached output has to be dropped
    // here.
    Invalidate();
}

void TBF_OriginalBild::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(BildQuelle));
    // The condition must stay the same as in Read, which relies on BildQuelle, written just
    // before, to know whether a reference follows.
    if (BildQuelle != bqSerDru)
        TMemoryImage::WriteID(writer, FMemImage);
    writer.WriteString(Pfad);
    writer.WriteString(Datei);
    writer.WriteString(SDFeld);
    writer.WriteString(SDVerz);
    writer.WriteBoolean(FKomplett);
    writer.WriteInteger(int32_t(FAusschnitt.Left));
    writer.WriteInteger(int32_t(FAusschnitt.Top));
    writer.WriteInteger(int32_t(FAusschnitt.Right));
    writer.WriteInteger(int32_t(FAusschnitt.Bottom));
}

// The source must be a TBF_OriginalBild; the cast does not check it. The edit bitmap is not taken
// over, and the output bitmap is rebuilt on demand.
void TBF_OriginalBild::Assign(const TBildFilterBasis& source)
{
    const auto& other = static_cast<const TBF_OriginalBild&>(source);
    if (&other == this)
        return;
    BildQuelle = other.BildQuelle;
    Pfad = other.Pfad;
    Datei = other.Datei;
    SDFeld = other.SDFeld;
    SDVerz = other.SDVerz;
    FKomplett = other.FKomplett;
    FAusschnitt = other.FAusschnitt;
    // The new reference is obtained before ReleaseImage, so the old picture is given up only once
    // its replacement is in hand.
    TMemoryImage* image = nullptr;
    if (other.FMemImage && other.FOwnsImage) {
        // A picture of its own outside the cache: share it through the cache from now on.
        image =
            ImageCache().AddImage(other.FMemImage->EncodedBytes(), other.FMemImage->Width(), other.FMemImage->Height());
    } else {
        image = TMemoryImage::Clone(other.FMemImage);
    }
    ReleaseImage();
    FMemImage = image;
    Invalidate();
}

// The copy gets the same parent and, through Assign, its own reference to the picture.
std::unique_ptr<TBildFilterBasis> TBF_OriginalBild::Clone() const
{
    auto step = std::make_unique<TBF_OriginalBild>(Parent());
    step->Assign(*this);
    return step;
}

// Reads the picture and its origin. Below version 8 there is no picture in the stream, from 8 to
// 19 its bytes follow a length, and from 20 on TMemoryImage or the cache reads it. With picOwner
// set the picture stays outside the cache.
void TBF_OriginalBild::ReadBis35A(TReader& reader, int fileVers, bool picOwner)
{
    bool hasPicture = false;
    if (fileVers >= 8) {
        if (fileVers >= 26) {
            const int32_t oldSource = reader.ReadInteger();
            // These layouts number the sources differently: 3 becomes bqSerDru, 4 becomes bqQVD,
            // and everything else, such as 0 or 1, becomes bqDatei.
            BildQuelle = oldSource == 3 ? bqSerDru : (oldSource == 4 ? bqQVD : bqDatei);
        }
        hasPicture = reader.ReadBoolean();
        if (hasPicture) {
            if (fileVers < 20) {
                const int32_t n = reader.ReadInteger();
                if (n > 0) {
                    // The length comes from the file, so it is checked before that many bytes are
                    // requested.
                    reader.CheckCount(n);
                    const QByteArray bytes = reader.ReadBytes(n);
                    // A picture that cannot be decoded is kept without a size, as newer layouts keep it: the
                    // step then shows the placeholder and the rest of the layout reads.
                    QSize size;
                    try {
                        size = DecodeImageAsStored(bytes).size();
                    } catch (const EImageError&) {
                        size = QSize(0, 0);
                    }
                    if (picOwner)
                        SetOwnImage(new TMemoryImage(bytes, size.width(), size.height()));
                    else {
                        TMemoryImage* image = ImageCache().GetBild(bytes, size.width(), size.height());
                        ReleaseImage();
                        FMemImage = image;
                    }
                }
            } else if (picOwner) {
                // Read only to move the stream on to the picture data; the value is not used.
                reader.ReadBoolean();
                // The unique_ptr frees the picture if finding its size throws; SetOwnImage takes
                // it over only at the end.
                auto image = std::make_unique<TMemoryImage>(reader, fileVers);
                image->ResolvePixelSize();
                image->AddRef();
                SetOwnImage(image.release());
            } else {
                TMemoryImage* image = ImageCache().GetBild(reader, fileVers);
                ReleaseImage();
                FMemImage = image;
            }
        }
    }
    Pfad = reader.ReadString();
    Datei = reader.ReadString();
    // Without an embedded picture the file named in the layout is loaded instead. hasPicture stays
    // true for an embedded picture that failed to decode, so that case does not fall back to the
    // file.
    if ((!hasPicture || fileVers < 8) && !Datei.isEmpty()) {
        if (Pfad.isEmpty())
            Pfad = PicturePath;
        // A missing file leaves the step without a picture; nothing is reported. So does one that is no picture
        // (a folder, a damaged file): the placeholder shows, and the rest of the layout reads.
        if (QFileInfo::exists(Pfad + Datei)) {
            // LoadFromFile overwrites these three before it can fail; restoring them keeps the
            // layout's own reference to the file.
            const QString pfad = Pfad, datei = Datei;
            const TBildQuelle quelle = BildQuelle;
            try {
                LoadFromFile(Pfad + Datei);
            } catch (const EImageError&) {
                Pfad = pfad;
                Datei = datei;
                BildQuelle = quelle;
            }
        }
    }
    Invalidate();
}

// Reads the crop half. From version 3 on, the stored crop replaces the one LoadFromFile may have
// set in ReadBis35A.
void TBF_OriginalBild::ReadBis35B(TReader& reader, int fileVers)
{
    // Layouts this old hold neither the flag nor a crop, so nothing may be read; the whole picture
    // is used.
    if (fileVers < 3) {
        FKomplett = true;
        return;
    }
    FKomplett = reader.ReadBoolean();
    FAusschnitt.Left = reader.ReadInteger();
    FAusschnitt.Top = reader.ReadInteger();
    FAusschnitt.Right = reader.ReadInteger();
    FAusschnitt.Bottom = reader.ReadInteger();
    Invalidate();
}

// ---- Output step

void TBF_AusgabeBild::Read(TReader& reader, int)
{
    reader.ReadInteger(); // the type identifier, known already
    ImgOutSize = TImgOutSize(uint8_t(reader.ReadInteger()));
    Rahmen = reader.ReadBoolean();
    RahmenDicke = float(reader.ReadFloat());
    RahmenFarbe = ReadFilterColor(reader);
    Fuellung = reader.ReadBoolean();
    FuellFarbe = ReadFilterColor(reader);
    Streifen = reader.ReadBoolean();
    StreifenNr = reader.ReadInteger();
}

// The order here is the one Read expects. ReadBis35 has a different order, so the two readers
// cannot stand in for each other.
void TBF_AusgabeBild::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(ImgOutSize));
    writer.WriteBoolean(Rahmen);
    writer.WriteFloat(RahmenDicke);
    WriteFilterColor(writer, RahmenFarbe);
    writer.WriteBoolean(Fuellung);
    WriteFilterColor(writer, FuellFarbe);
    writer.WriteBoolean(Streifen);
    writer.WriteInteger(StreifenNr);
}

// Needs a TBF_AusgabeBild as source. The step holds plain settings only, so there is no cache to
// drop.
void TBF_AusgabeBild::Assign(const TBildFilterBasis& source)
{
    const auto& other = static_cast<const TBF_AusgabeBild&>(source);
    ImgOutSize = other.ImgOutSize;
    Rahmen = other.Rahmen;
    RahmenDicke = other.RahmenDicke;
    RahmenFarbe = other.RahmenFarbe;
    Fuellung = other.Fuellung;
    FuellFarbe = other.FuellFarbe;
    Streifen = other.Streifen;
    StreifenNr = other.StreifenNr;
}

std::unique_ptr<TBildFilterBasis> TBF_AusgabeBild::Clone() const
{
    auto step = std::make_unique<TBF_AusgabeBild>(Parent());
    step->Assign(*this);
    return step;
}

// No type identifier comes first here, and the stripe settings precede the frame, unlike in Read.
void TBF_AusgabeBild::ReadBis35(TReader& reader, int fileVers)
{
    ImgOutSize = TImgOutSize(uint8_t(reader.ReadInteger()));
    Streifen = reader.ReadBoolean();
    StreifenNr = reader.ReadInteger();
    Rahmen = reader.ReadBoolean();
    // Before version 13 the frame thickness was a whole number and the colours were TColor values;
    // a stored 10 becomes 10.0.
    if (fileVers < 13) {
        RahmenDicke = float(reader.ReadInteger());
        RahmenFarbe = ReadOldColor(reader);
        Fuellung = reader.ReadBoolean();
        FuellFarbe = ReadOldColor(reader);
    } else {
        RahmenDicke = float(reader.ReadFloat());
        RahmenFarbe = ReadFilterColor(reader);
        Fuellung = reader.ReadBoolean();
        FuellFarbe = ReadFilterColor(reader);
    }
}
