// The texture-picture pattern: one stored picture tiled over the area, tinted, scaled, turned and mirrored.
#pragma once

#include "drawing/bitmapfilters/colormatrix.h"
#include "drawing/images/imagecodecs.h"
#include "fills/patterns/patternbasic.h"
#include "platform/gdiplus/gdiplus.h"

#include <QString>

#include <memory>
#include <optional>

class TPatternTexture : public TPatternBasic {
public:
    // Loads "Faltenwurf hell.jpg" from the fill-pattern folder.
    TPatternTexture();
    explicit TPatternTexture(TReader& Reader);
    explicit TPatternTexture(const TPatternBasic* Source);
    ~TPatternTexture() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Write(TWriter& Writer) const override;

    // Drops brush, picture and tile and loads the named file; a file that cannot be read leaves no picture.
    void Load(const QString& Filename);
    const QString& TextureFile() const { return FTextureFile; }
    void SetTextureFile(const QString& Value);
    // The loaded picture, or none.
    const std::optional<TDecodedImage>& BmpTextureOrg() const { return FBmpTextureOrg; }
    void SetBmpTextureOrg(const TDecodedImage& Picture);
    // The tinted and scaled tile; made on demand by painting or here. A tile too large to be made is the tinted
    // picture at its own size, which painting scales.
    const QImage* BmpTextureOut();

    bool TextFaerben() const { return FTextFaerben; }
    void SetTextFaerben(bool Value);
    int TextHue() const { return FTextHue; }
    void SetTextHue(int Value);
    uint8_t TextSat() const { return FTextSat; }
    void SetTextSat(uint8_t Value);
    uint8_t TextBri() const { return FTextBri; }
    void SetTextBri(uint8_t Value);
    float TileSize() const { return FTileSize; }
    void SetTileSize(float Value);
    float OffsetX() const { return FOffsetX; }
    void SetOffsetX(float Value);
    float OffsetY() const { return FOffsetY; }
    void SetOffsetY(float Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value);
    TWrapMode WrapMode() const { return FWrapMode; }
    bool TileFlipX() const { return FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY; }
    void SetTileFlipX(bool Value);
    bool TileFlipY() const { return FWrapMode == WrapModeTileFlipY || FWrapMode == WrapModeTileFlipXY; }
    void SetTileFlipY(bool Value);

private:
    void dropTile()
    {
        FBmpTextureOut.reset();
        FTextureBrush.reset();
        FTileScale = 1;
    }
    template <typename T>
    void setAndDropTile(T& field, T value);
    template <typename T>
    void setAndDropBrush(T& field, T value);
    void makeTile();

    QString FTextureFile;
    std::optional<TDecodedImage> FBmpTextureOrg;
    std::optional<QImage> FBmpTextureOut;
    // The scale the brush lays the tile at: 1 for a tile made at its size, TileSize for a tile too large to be made.
    float FTileScale = 1;
    bool FTextFaerben = false;
    int FTextHue = 180;
    uint8_t FTextSat = 50;
    uint8_t FTextBri = 100;
    float FTileSize = 1;
    float FOffsetX = 0;
    float FOffsetY = 0;
    float FAngle = 0;
    TWrapMode FWrapMode = WrapModeTile;
    std::unique_ptr<TGPTextureBrush> FTextureBrush;
    TGPColorMatrix FColorMatrix;
};
