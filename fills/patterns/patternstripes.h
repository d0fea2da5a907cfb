// The stripes pattern: parallel bands at any angle repeating a list of stripes, each with its own fill.
#pragma once

#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternfill.h"
#include "foundation/storedrange.h"

#include <memory>
#include <vector>

// What the stripes page offers, lengths in tenths of a millimetre: widths of 1 to 100 mm, gaps up to 100 mm, turns of
// a half circle either way. A stored value outside comes into its range when read.
constexpr TStoredRange StripeSizeRange{10, 1000};
constexpr TStoredRange StripeGapRange{0, 1000};
constexpr TStoredRange StripesAngleRange{-180, 180};

// One band of the cycle: its fill, thickness and the gap after it.
class TPatternStripe {
public:
    TPatternStripe();
    explicit TPatternStripe(const TPatternStripe* Source);
    explicit TPatternStripe(TReader& Reader);

    TPatternFill* Fill() const { return FFill.get(); }
    float Size() const { return FSize; }
    void SetSize(float Value) { FSize = Value; }
    float Gap() const { return FGap; }
    void SetGap(float Value) { FGap = Value; }

    // Fills OutRect with the stripe's fill, turning with the world.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) const;
    void Write(TWriter& Writer) const;

private:
    std::unique_ptr<TPatternFill> FFill;
    float FSize = 10;
    float FGap = 10;
};

class TPatternStripes : public TPatternBasic {
public:
    TPatternStripes();
    explicit TPatternStripes(TReader& Reader);
    explicit TPatternStripes(const TPatternBasic* Source);

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics*, const TGPRectF&, TFillBasic*) override {}
    void Write(TWriter& Writer) const override;

    int Count() const { return int(FStripes.size()); }
    TPatternStripe* GetStripe(int Index) const;
    void SetStripe(int Index, std::unique_ptr<TPatternStripe> Value);
    void AddStripe(std::unique_ptr<TPatternStripe> Stripe) { FStripes.push_back(std::move(Stripe)); }
    void DeleteStripe(int Index);
    void Exchange(int Index1, int Index2);
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool SameSizes() const { return FSameSizes; }
    void SetSameSizes(bool Value) { FSameSizes = Value; }
    float StripeSize() const { return FStripeSize; }
    void SetStripeSize(float Value) { FStripeSize = Value; }
    bool SameGaps() const { return FSameGaps; }
    void SetSameGaps(bool Value) { FSameGaps = Value; }
    float StripeGap() const { return FStripeGap; }
    void SetStripeGap(float Value) { FStripeGap = Value; }

private:
    std::vector<std::unique_ptr<TPatternStripe>> FStripes;
    float FAngle = 45;
    bool FSameSizes = false;
    float FStripeSize = 10;
    bool FSameGaps = false;
    float FStripeGap = 10;
};
