// The texture-picture pattern: the picture in the record, the tinted and scaled tile, and the tiling brush.
#include "fills/patterns/patterntexture.h"

#include "drawing/images/imagefiler.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

const char* const DefaultTextureName = "Faltenwurf hell.jpg";

// The picture of a file, or none when it cannot be read or is no picture.
std::optional<TDecodedImage> loadPicture(const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return DecodeImage(file.readAll());
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace

TPatternTexture::TPatternTexture() : TPatternBasic(ptTexturen, false)
{
    Load(QDir(FillPatternFolder).filePath(QString::fromLatin1(DefaultTextureName)));
}

TPatternTexture::TPatternTexture(TReader& Reader) : TPatternBasic(ptTexturen, false)
{
    ReadValues(Reader);
}

TPatternTexture::TPatternTexture(const TPatternBasic* Source) : TPatternBasic(ptTexturen, false)
{
    if (dynamic_cast<const TPatternTexture*>(Source))
        CopyValues(Source);
    else
        Load(QDir(FillPatternFolder).filePath(QString::fromLatin1(DefaultTextureName)));
}

TPatternTexture::~TPatternTexture() = default;

TPatternPtr TPatternTexture::Clone() const
{
    return TPatternPtr(new TPatternTexture(static_cast<const TPatternBasic*>(this)));
}

void TPatternTexture::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternTexture*>(Source);
    if (!s || s == this)
        return;
    TPatternBasic::CopyValues(Source);
    FTextureFile = s->FTextureFile;
    FBmpTextureOrg = s->FBmpTextureOrg;
    FBmpTextureOut = s->FBmpTextureOut;
    FTileScale = s->FTileScale;
    FTextFaerben = s->FTextFaerben;
    FTextHue = s->FTextHue;
    FTextSat = s->FTextSat;
    FTextBri = s->FTextBri;
    FTileSize = s->FTileSize;
    FOffsetX = s->FOffsetX;
    FOffsetY = s->FOffsetY;
    FAngle = s->FAngle;
    FWrapMode = s->FWrapMode;
    FTextureBrush.reset();
}

void TPatternTexture::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    FTextureFile = Reader.ReadString();
    FBmpTextureOrg.reset();
    FBmpTextureOut.reset();
    FTileScale = 1;
    if (Reader.ReadBoolean())
        FBmpTextureOrg = ReadGPBitmap(Reader);
    // A tile made in memory was stored without a picture; none follows then.
    if (Reader.ReadBoolean())
        if (std::optional<TDecodedImage> tile = ReadGPBitmap(Reader))
            FBmpTextureOut = tile->Image;
    FTextFaerben = Reader.ReadBoolean();
    FTextHue = Reader.ReadInteger();
    FTextSat = uint8_t(Reader.ReadInteger());
    FTextBri = uint8_t(Reader.ReadInteger());
    FTileSize = float(Reader.ReadFloat());
    FOffsetX = float(Reader.ReadFloat());
    FOffsetY = float(Reader.ReadFloat());
    FAngle = float(Reader.ReadFloat());
    FWrapMode = TWrapMode(Reader.ReadInteger());
    FTextureBrush.reset();
}

void TPatternTexture::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteString(FTextureFile);
    Writer.WriteBoolean(FBmpTextureOrg.has_value());
    if (FBmpTextureOrg)
        WriteGPBitmap(Writer, *FBmpTextureOrg, ikUnknown);
    Writer.WriteBoolean(FBmpTextureOut.has_value());
    if (FBmpTextureOut)
        WriteGPBitmap(Writer, TDecodedImage{*FBmpTextureOut, ikUnknown}, ikUnknown);
    Writer.WriteBoolean(FTextFaerben);
    Writer.WriteInteger(int32_t(FTextHue));
    Writer.WriteInteger(int32_t(FTextSat));
    Writer.WriteInteger(int32_t(FTextBri));
    Writer.WriteFloat(FTileSize);
    Writer.WriteFloat(FOffsetX);
    Writer.WriteFloat(FOffsetY);
    Writer.WriteFloat(FAngle);
    Writer.WriteInteger(int32_t(FWrapMode));
}

void TPatternTexture::Load(const QString& Filename)
{
    dropTile();
    FBmpTextureOrg.reset();
    FTextureFile = Filename;
    FBmpTextureOrg = loadPicture(Filename);
}

void TPatternTexture::SetTextureFile(const QString& Value)
{
    if (Value == FTextureFile)
        return;
    FBmpTextureOrg = loadPicture(Value);
    FTextureFile = Value;
    dropTile();
}

void TPatternTexture::SetBmpTextureOrg(const TDecodedImage& Picture)
{
    FBmpTextureOrg = Picture;
    dropTile();
}

template <typename T>
void TPatternTexture::setAndDropTile(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    dropTile();
}

template <typename T>
void TPatternTexture::setAndDropBrush(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    FTextureBrush.reset();
}

void TPatternTexture::SetTextFaerben(bool Value)
{
    setAndDropTile(FTextFaerben, Value);
}
void TPatternTexture::SetTextHue(int Value)
{
    setAndDropTile(FTextHue, Value);
}
void TPatternTexture::SetTextSat(uint8_t Value)
{
    setAndDropTile(FTextSat, Value);
}
void TPatternTexture::SetTextBri(uint8_t Value)
{
    setAndDropTile(FTextBri, Value);
}
void TPatternTexture::SetTileSize(float Value)
{
    setAndDropTile(FTileSize, Value);
}
void TPatternTexture::SetOffsetX(float Value)
{
    setAndDropBrush(FOffsetX, Value);
}
void TPatternTexture::SetOffsetY(float Value)
{
    setAndDropBrush(FOffsetY, Value);
}
void TPatternTexture::SetAngle(float Value)
{
    setAndDropBrush(FAngle, Value);
}

void TPatternTexture::SetTileFlipX(bool Value)
{
    if (Value == TileFlipX())
        return;
    TWrapMode mode = FWrapMode;
    if (Value)
        mode = FWrapMode == WrapModeTileFlipY ? WrapModeTileFlipXY : WrapModeTileFlipX;
    else
        mode = FWrapMode == WrapModeTileFlipXY ? WrapModeTileFlipY : WrapModeTile;
    setAndDropBrush(FWrapMode, mode);
}

void TPatternTexture::SetTileFlipY(bool Value)
{
    if (Value == TileFlipY())
        return;
    TWrapMode mode = FWrapMode;
    if (Value)
        mode = FWrapMode == WrapModeTileFlipX ? WrapModeTileFlipXY : WrapModeTileFlipY;
    else
        mode = FWrapMode == WrapModeTileFlipXY ? WrapModeTileFlipX : WrapModeTile;
    setAndDropBrush(FWrapMode, mode);
}

void TPatternTexture::makeTile()
{
    if (!FBmpTextureOrg || FBmpTextureOut)
        return;
    const QImage& org = FBmpTextureOrg->Image;
    QImage grey;
    if (FTextFaerben) {
        FColorMatrix.Reset();
        FColorMatrix.GrayScale(true);
        grey = FColorMatrix.CreateBitmap(org, QImage::Format_ARGB32);
        FColorMatrix.Reset();
        if (FTextBri > 100) {
            FColorMatrix.Brightness(float(FTextBri - 100) / 100);
            FColorMatrix.Coloring(FTextHue, uint8_t(200 - FTextBri), 100);
        } else {
            FColorMatrix.Brightness(0);
            FColorMatrix.Coloring(FTextHue, FTextSat, FTextBri);
        }
    } else {
        FColorMatrix.Reset();
    }
    const QImage& source = FTextFaerben ? grey : org;
    FTileScale = 1;
    if (FTileSize == 1) {
        FBmpTextureOut = FColorMatrix.CreateBitmap(source, QImage::Format_ARGB32);
        return;
    }
    // A scale from a damaged file that gives no pixels gives no tile.
    const double w = std::ceil(double(FTileSize) * source.width()), h = std::ceil(double(FTileSize) * source.height());
    if (!(w >= 1 && h >= 1))
        return;
    if (w <= MaxPatternTileSide && h <= MaxPatternTileSide) {
        FBmpTextureOut = FColorMatrix.CreateBitmap(source, int(w), int(h), QImage::Format_ARGB32);
        return;
    }
    // A tile larger than a picture may be is the picture at its own size, which the brush scales: it costs the
    // pixels painted, not those of the enlarged picture.
    FBmpTextureOut = FColorMatrix.CreateBitmap(source, QImage::Format_ARGB32);
    FTileScale = FTileSize;
}

const QImage* TPatternTexture::BmpTextureOut()
{
    makeTile();
    return FBmpTextureOut ? &*FBmpTextureOut : nullptr;
}

void TPatternTexture::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics || !FBmpTextureOrg)
        return;
    makeTile();
    if (!FBmpTextureOut || FBmpTextureOut->isNull())
        return;
    if (!FTextureBrush) {
        TGPBitmap tile(*FBmpTextureOut);
        FTextureBrush = std::make_unique<TGPTextureBrush>(&tile, FWrapMode);
        if (FAngle != 0)
            FTextureBrush->RotateTransform(-FAngle);
        if (FOffsetX != 0 || FOffsetY != 0)
            FTextureBrush->TranslateTransform(FOffsetX, FOffsetY);
        if (FTileScale != 1)
            FTextureBrush->ScaleTransform(FTileScale, FTileScale);
    }
    TGraphicsStateGuard state(Graphics);
    Graphics->SetSmoothingMode(SmoothingModeDefault);
    Graphics->FillRectangle(FTextureBrush.get(), OutRect);
}
