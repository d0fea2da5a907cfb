// The image pool: output bitmaps of pooled pictures with picture settings, shared by equal settings.
#pragma once

#include "drawing/bitmapfilters/colormatrix.h"
#include "drawing/imagefilter/bildfilter.h"
#include "foundation/objpool.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <memory>

class TMemBild;

// Picture settings of a pooled picture.
class TImageInfo {
public:
    TImageInfo() = default;
    virtual ~TImageInfo() = default;
    TImageInfo(const TImageInfo&) = delete;
    TImageInfo& operator=(const TImageInfo&) = delete;

    // Every setting, but neither the picture nor the output bitmap.
    void CopySettings(const TImageInfo& source);
    virtual QImage OutBitmap() { return FOutBitmap; }

    TMemBild* FMemBild = nullptr; // not owned
    bool FTransparent = false;
    bool FTransAuto = true;
    TARGB FTransColor = 0xFFFFFFFF;
    int32_t FTransSchwelle = 4;
    bool FGraustufen = false;
    int32_t FAnteilRot = 0;
    int32_t FAnteilGruen = 0;
    int32_t FAnteilBlau = 0;
    int32_t FKontrast = 0;
    int32_t FHelligkeit = 0;
    int32_t FSaettigung = 256;
    int32_t FDeckungsgrad = 255;
    TBildEffekt FBildEffekt = beKein;
    int32_t FEffektStaerke = 50;
    bool FPicFull = true;
    TRect FPicPart{};

protected:
    QImage FOutBitmap;
};

// A shared output bitmap.
class TMemImage : public TImageInfo {
public:
    explicit TMemImage(const TImageInfo& image);

    // Built on first use.
    QImage OutBitmap() override;
    int32_t AddRef() { return ++FRefCount; }
    // The last release takes the image out of the program's image pool and frees it (answer 0).
    int32_t Release();
    void ClearBitmap() { FOutBitmap = QImage(); }
    void CreateBitmap();
    int32_t RefCount() const { return FRefCount; }

private:
    int32_t FRefCount = 1;
    TGPColorMatrix FColorMatrix;
};

// Low and high ends of the colours a key colour with a tolerance per channel makes transparent.
void ColorKeyRange(TARGB color, int32_t tolerance, TARGB& low, TARGB& high);

class TMemImages {
public:
    TMemImages();
    ~TMemImages();
    TMemImages(const TMemImages&) = delete;
    TMemImages& operator=(const TMemImages&) = delete;

    // The image with this picture and these settings counted once more, or a new one.
    TMemImage* GetImage(const TImageInfo& image);
    // Takes the image out and frees it (its last release does that).
    void Delete(TMemImage* image);
    int Count() const { return FImages.Count(); }
    void Clear() { FImages.Clear(); }
    // Trades images with another pool: a layout read beside the open one keeps its images apart.
    void Swap(TMemImages& other) { FImages.SwapEntries(other.FImages); }

private:
    TObjPool<TImageInfo> FImages; // owns its images; by settings
    std::unique_ptr<TImageInfo> FKey;
};

TMemImages& MemImages();
