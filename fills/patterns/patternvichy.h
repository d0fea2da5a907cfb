// The Vichy pattern: woven rows and columns of coloured stripes repeating every period.
#pragma once

#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternhelpers.h"
#include "platform/gdiplus/gdiplus.h"

#include <memory>
#include <vector>

// Stored as an Integer.
enum TPatternVichyMuster : int32_t { pvmHorzStreifen, pvmVertStreifen, pvmKarosNurHorz, pvmKarosNurVert, pvmKaros };

// What the fill dialog offers, in stored units (tenths of a millimetre, degrees); a stored value outside is brought
// into the range when read.
constexpr TPatternRange VichyStripeSizeRange{10, 1000};
constexpr TPatternRange VichyStripeGapRange{0, 1000};
constexpr TPatternRange VichyAngleRange{-180, 180};

// One stripe of a cycle: its colour, thickness and the gap after it.
class TPatternWebStripe {
public:
    explicit TPatternWebStripe(TARGB Color) : FColor(Color) {}
    explicit TPatternWebStripe(const TPatternWebStripe* Source);
    explicit TPatternWebStripe(TReader& Reader);

    TARGB Color() const { return FColor; }
    void SetColor(TARGB Value) { FColor = Value; }
    float Size() const { return FSize; }
    void SetSize(float Value) { FSize = Value; }
    float Gap() const { return FGap; }
    void SetGap(float Value) { FGap = Value; }

    void Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, THatchStyle HatchStyle, bool Opaque, bool Vertical) const;
    void Write(TWriter& Writer) const;

private:
    TARGB FColor;
    float FSize = 50;
    float FGap = 50;
};

using TWebStripeList = std::vector<std::unique_ptr<TPatternWebStripe>>;

// The stripes of one direction with the settings that go with them.
struct TWebStripeCycle {
    const TWebStripeList& Stripes;
    bool StartGap, SameSizes, SameGaps;
    float StripeSize, StripeGap;
    // Sizes plus gaps of one round; 0 for an empty list.
    double Length() const;
};

class TPatternVichy : public TPatternBasic {
public:
    TPatternVichy();
    // The type has been read.
    explicit TPatternVichy(TReader& Reader);
    // A deep copy of a Vichy pattern, else the defaults.
    explicit TPatternVichy(const TPatternBasic* Source);

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Write(TWriter& Writer) const override;

    // Nothing is kept between paints, each lays out the stripes for the pixels it covers: a change needs no
    // rebuild. Nothing is painted while the lists give no period.
    void CreateTexture() {}
    // Width and height of the period the values give.
    TGPSizeF TileSize() const;

    TPatternVichyMuster VichyMuster() const { return FVichyMuster; }
    void SetVichyMuster(TPatternVichyMuster Value) { FVichyMuster = Value; }
    THatchStyle HatchStyle() const { return FHatchStyle; }
    void SetHatchStyle(THatchStyle Value) { FHatchStyle = Value; }
    int CountH() const { return int(FStripesH.size()); }
    int CountV() const { return int(FStripesV.size()); }
    TPatternWebStripe* GetStripeH(int Index) const;
    TPatternWebStripe* GetStripeV(int Index) const;
    // Replaces the stripe at Index (inside the list) and frees the old one.
    void SetStripeH(int Index, std::unique_ptr<TPatternWebStripe> Value);
    void SetStripeV(int Index, std::unique_ptr<TPatternWebStripe> Value);
    void AddStripeH(std::unique_ptr<TPatternWebStripe> Stripe) { FStripesH.push_back(std::move(Stripe)); }
    void AddStripeV(std::unique_ptr<TPatternWebStripe> Stripe) { FStripesV.push_back(std::move(Stripe)); }
    void DeleteStripeH(int Index);
    void DeleteStripeV(int Index);
    void ExchangeH(int Index1, int Index2);
    void ExchangeV(int Index1, int Index2);
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool SameSizesH() const { return FSameSizesH; }
    void SetSameSizesH(bool Value) { FSameSizesH = Value; }
    bool SameSizesV() const { return FSameSizesV; }
    void SetSameSizesV(bool Value) { FSameSizesV = Value; }
    float StripeSizeH() const { return FStripeSizeH; }
    void SetStripeSizeH(float Value) { FStripeSizeH = Value; }
    float StripeSizeV() const { return FStripeSizeV; }
    void SetStripeSizeV(float Value) { FStripeSizeV = Value; }
    bool SameGapsH() const { return FSameGapsH; }
    void SetSameGapsH(bool Value) { FSameGapsH = Value; }
    bool SameGapsV() const { return FSameGapsV; }
    void SetSameGapsV(bool Value) { FSameGapsV = Value; }
    float StripeGapH() const { return FStripeGapH; }
    void SetStripeGapH(float Value) { FStripeGapH = Value; }
    float StripeGapV() const { return FStripeGapV; }
    void SetStripeGapV(float Value) { FStripeGapV = Value; }
    bool StartGapH() const { return FStartGapH; }
    void SetStartGapH(bool Value) { FStartGapH = Value; }
    bool StartGapV() const { return FStartGapV; }
    void SetStartGapV(bool Value) { FStartGapV = Value; }
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }

private:
    TWebStripeCycle cycleH() const;
    TWebStripeCycle cycleV() const;
    // The rows and columns of the kind over R, their periods starting at Origin.
    void paintVichy(TGPGraphics* Graphics, const TGPRectF& R, const TGPPointF& Origin) const;

    TPatternVichyMuster FVichyMuster = pvmKaros;
    THatchStyle FHatchStyle = HatchStyleTotal;
    TWebStripeList FStripesH;
    TWebStripeList FStripesV;
    float FAngle = 0;
    bool FSameSizesH = false, FSameSizesV = false;
    float FStripeSizeH = 10, FStripeSizeV = 10;
    bool FSameGapsH = false, FSameGapsV = false;
    float FStripeGapH = 10, FStripeGapV = 10;
    bool FStartGapH = false, FStartGapV = false;
    bool FOpaque = false;
};
