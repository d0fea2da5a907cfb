// The picture of an image field: a filter chain with a vignette that fades the picture towards its edges.
#pragma once

#include "drawing/blendfill.h"
#include "drawing/imagefilter/imageinfos.h"

enum TVignetteModus : uint8_t { vmWeiss = 0, vmSchwarz = 1, vmFarbe = 2, vmHintergrund = 3 };

class TBildInfos : public TImageInfos {
public:
    TBildInfos();
    ~TBildInfos() override;

    bool Vignette() const { return FVignette; }
    void SetVignette(bool value);
    TVignetteModus VignetteModus() const { return FVignetteModus; }
    void SetVignetteModus(TVignetteModus value);
    TARGB VignetteFarbe() const { return FVignetteFarbe; }
    void SetVignetteFarbe(TARGB value);
    int32_t VignetteFaktor() const { return FVignetteFaktor; }
    void SetVignetteFaktor(int32_t value);
    TBlendFillType Verlauf() const { return FVerlauf; }
    void SetVerlauf(TBlendFillType value);
    uint8_t Deckung() const { return FProzDeckung; }
    void SetDeckung(uint8_t value);
    uint8_t Transparenz() const { return FProzTransparenz; }
    void SetTransparenz(uint8_t value);
    float VerlGleich() const { return FVerlGleich; }
    void SetVerlGleich(float value);
    float VerlHorz() const { return FVerlHorz; }
    void SetVerlHorz(float value);
    float VerlVert() const { return FVerlVert; }
    void SetVerlVert(float value);
    bool VerlAnders() const { return FVerlAnders; }
    void SetVerlAnders(bool value);
    // Mask grey levels (platform colour form) derived from Deckung and Transparenz.
    TColor ColDeckung() const { return FColDeckung; }
    TColor ColTransparenz() const { return FColTransparenz; }
    // The cached vignetted picture, null when not built.
    const QImage& BmpVignette() const { return FBmpVignette; }
    // The gradient extents (fx, fy) for a picture of this size.
    void VignetteExtents(int width, int height, float& fx, float& fy) const;

    void PrepareOutBitmap(bool vignette) override;
    void Invalidate() override;
    void Assign(const TImageInfos& source) override;
    void CopyProperties(const TBildInfos& source);
    // A new picture for the field; the cached output is left alone.
    void LoadBitmap(const QImage& bitmap) { OriginalBild()->LoadBitmap(bitmap); }

    void PaintBild(TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign, float angle);
    void Paint(TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign, float angle,
               bool preview);
    using TImageInfos::Paint;

    void Read(TReader& reader, int fileVers, bool picOwner, bool vignettenInfos) override;
    void Write(TWriter& writer) const override;
    void ReadBis35(TReader& reader, int fileVers, bool picOwner, bool vignettenInfos) override;

private:
    void CopyVignetteFields(const TBildInfos& source);
    void BuildVignette();
    QImage vignetted(const QImage& output) const;
    void dropVignettes()
    {
        FBmpVignette = QImage();
        FDisplayVignette = QImage();
        FDisplayVignetteOf = 0;
    }
    // Paints the picture decoded at the size it is shown, or its placeholder while it decodes; False where the
    // full result is needed.
    bool paintDisplayed(TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign,
                        float angle, bool preview);

    bool FVignette = false;
    TVignetteModus FVignetteModus = vmHintergrund;
    TARGB FVignetteFarbe = 0xFFFF0000;
    int32_t FVignetteFaktor = 5;
    TBlendFillType FVerlauf = bfElliptic;
    uint8_t FProzDeckung = 100;
    uint8_t FProzTransparenz = 100;
    TColor FColDeckung = 0;
    TColor FColTransparenz = 0xFFFFFF;
    float FVerlGleich = 0.25f;
    float FVerlHorz = 0.25f;
    float FVerlVert = 0.25f;
    bool FVerlAnders = true;
    QImage FBmpVignette;
    // The vignette of the display bitmap whose cache key is FDisplayVignetteOf.
    QImage FDisplayVignette;
    qint64 FDisplayVignetteOf = 0;
};
