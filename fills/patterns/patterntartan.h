// The tartan pattern: overlapping coloured bands with thin stripes, woven both ways and repeating every period.
#pragma once

#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternhelpers.h"
#include "platform/gdiplus/gdiplus.h"

#include <memory>
#include <vector>

// What the fill dialog offers, in stored units (tenths of a millimetre, shares of the band); a stored value
// outside is brought into the range when read.
constexpr TPatternRange TartanStripeSizeRange{1, 500};
constexpr TPatternRange TartanStripeRelPosRange{0, 1};
constexpr TPatternRange TartanBandSizeRange{50, 3000};
constexpr TPatternRange TartanOverlapRange{0, 0.4f};
constexpr TPatternRange TartanAngleRange{0, 89};

// A thin stripe inside a band, at a relative position from its start edge (0) to flush with its end (1).
class TPatternTartanStripe {
public:
    explicit TPatternTartanStripe(TARGB Color) : FColor(Color) {}
    explicit TPatternTartanStripe(const TPatternTartanStripe* Source);
    explicit TPatternTartanStripe(TReader& Reader);

    TARGB Color() const { return FColor; }
    void SetColor(TARGB Value) { FColor = Value; }
    float Size() const { return FSize; }
    void SetSize(float Value) { FSize = Value; }
    float RelPos() const { return FRelPos; }
    void SetRelPos(float Value) { FRelPos = Value; }

    void Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, THatchStyle HatchStyle, bool Opaque, bool Vertical) const;
    void Write(TWriter& Writer) const;

private:
    TARGB FColor;
    float FSize = 1;
    float FRelPos = 0;
};

class TPatternTartanBand {
public:
    // Two white stripes at alpha 144, at 0.4 and 0.6 of the band.
    explicit TPatternTartanBand(TARGB Color);
    explicit TPatternTartanBand(const TPatternTartanBand* Source);
    // Size, overlap and stripes of Source in another colour.
    TPatternTartanBand(const TPatternTartanBand* Source, TARGB Color);
    explicit TPatternTartanBand(TReader& Reader);

    TARGB Color() const { return FColor; }
    void SetColor(TARGB Value) { FColor = Value; }
    float Size() const { return FSize; }
    void SetSize(float Value) { FSize = Value; }
    float Overlap() const { return FOverlap; }
    void SetOverlap(float Value) { FOverlap = Value; }
    int Count() const { return int(FStripes.size()); }
    TPatternTartanStripe* GetStripe(int Index) const;
    void AddStripe(std::unique_ptr<TPatternTartanStripe> Stripe) { FStripes.push_back(std::move(Stripe)); }
    void DeleteStripe(int Index);
    void ClearStripes() { FStripes.clear(); }
    void Exchange(int Index1, int Index2);
    // From this band's start to the next band's start.
    float Delta() const { return FSize - FSize * FOverlap; }

    void DrawBand(TGPGraphics* Graphics, const TGPRectF& R, THatchStyle HatchStyle, bool Opaque, bool Vertical) const;
    void DrawStripes(TGPGraphics* Graphics, const TGPRectF& R, THatchStyle HatchStyle, bool Opaque,
                     bool Vertical) const;
    void Write(TWriter& Writer) const;

private:
    TARGB FColor;
    float FSize = 100;
    float FOverlap = 0.1f;
    std::vector<std::unique_ptr<TPatternTartanStripe>> FStripes;
};

class TPatternTartan : public TPatternBasic {
public:
    TPatternTartan();
    explicit TPatternTartan(TReader& Reader);
    explicit TPatternTartan(const TPatternBasic* Source);

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Write(TWriter& Writer) const override;

    // Nothing is kept between paints, each lays out the bands for the pixels it covers: a change needs no rebuild.
    // Nothing is painted while the bands give no period.
    void CreateTexture() {}
    // The side of the square period: the sum of the bands' deltas.
    double TileSide() const;

    int Count() const { return int(FBands.size()); }
    TPatternTartanBand* GetBand(int Index) const;
    TPatternTartanBand* LastBand() const { return FBands.empty() ? nullptr : FBands.back().get(); }
    void SetBand(int Index, std::unique_ptr<TPatternTartanBand> Value);
    void AddBand(std::unique_ptr<TPatternTartanBand> Band) { FBands.push_back(std::move(Band)); }
    void DeleteBand(int Index);
    void Exchange(int Index1, int Index2);
    THatchStyle HatchStyle() const { return FHatchStyle; }
    void SetHatchStyle(THatchStyle Value) { FHatchStyle = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }

private:
    // Bands and then stripes over R, both ways, the first band's period starting at Origin.
    void paintTartan(TGPGraphics* Graphics, const TGPRectF& R, const TGPPointF& Origin) const;

    std::vector<std::unique_ptr<TPatternTartanBand>> FBands;
    THatchStyle FHatchStyle = HatchStyleTotal;
    float FAngle = 0;
    bool FOpaque = false;
};
