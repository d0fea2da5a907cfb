// The stripes pattern: stripe records and the band walk for horizontal, vertical and slanted bands.
#include "fills/patterns/patternstripes.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/filer.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int StripeBytes = 2 * MinFloatBytes + MinIntegerBytes;
// Slanted bands stop once their position has run this far.
constexpr float FarPosition = 100000;

} // namespace

// --- stripe

TPatternStripe::TPatternStripe() : FFill(std::make_unique<TPatternFill>()) {}

TPatternStripe::TPatternStripe(const TPatternStripe* Source)
    : FFill(std::make_unique<TPatternFill>(Source->FFill.get())), FSize(Source->FSize), FGap(Source->FGap)
{
}

TPatternStripe::TPatternStripe(TReader& Reader)
{
    FSize = ReadRanged(Reader, StripeSizeRange, 10);
    FGap = ReadRanged(Reader, StripeGapRange, 10);
    FFill = std::make_unique<TPatternFill>(Reader);
}

void TPatternStripe::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    FFill->Fill(Graphics, OutRect, true, nullptr);
}

void TPatternStripe::Write(TWriter& Writer) const
{
    Writer.WriteFloat(FSize);
    Writer.WriteFloat(FGap);
    FFill->Write(Writer);
}

// --- pattern

TPatternStripes::TPatternStripes() : TPatternBasic(ptStripes, false)
{
    FStripes.push_back(std::make_unique<TPatternStripe>());
}

TPatternStripes::TPatternStripes(TReader& Reader) : TPatternBasic(ptStripes, false)
{
    ReadValues(Reader);
}

TPatternStripes::TPatternStripes(const TPatternBasic* Source) : TPatternStripes()
{
    if (dynamic_cast<const TPatternStripes*>(Source))
        CopyValues(Source);
}

TPatternPtr TPatternStripes::Clone() const
{
    return TPatternPtr(new TPatternStripes(this));
}

void TPatternStripes::CopyValues(const TPatternBasic* Source)
{
    TPatternBasic::CopyValues(Source);
    const auto* s = dynamic_cast<const TPatternStripes*>(Source);
    if (!s || s == this)
        return;
    FStripes.clear();
    for (const auto& stripe : s->FStripes)
        FStripes.push_back(std::make_unique<TPatternStripe>(stripe.get()));
    FAngle = s->FAngle;
    FSameSizes = s->FSameSizes;
    FStripeSize = s->FStripeSize;
    FSameGaps = s->FSameGaps;
    FStripeGap = s->FStripeGap;
}

void TPatternStripes::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    const int count = ReadRecordCount(Reader, StripeBytes);
    FStripes.clear();
    for (int i = 0; i < count; ++i)
        FStripes.push_back(std::make_unique<TPatternStripe>(Reader));
    FAngle = float(WrapStoredDegrees(Reader.ReadFloat(), StripesAngleRange.Min, 45));
    FSameSizes = Reader.ReadBoolean();
    FStripeSize = ReadRanged(Reader, StripeSizeRange, 10);
    FSameGaps = Reader.ReadBoolean();
    FStripeGap = ReadRanged(Reader, StripeGapRange, 10);
}

void TPatternStripes::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteInteger(int32_t(FStripes.size()));
    for (const auto& stripe : FStripes)
        stripe->Write(Writer);
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FSameSizes);
    Writer.WriteFloat(FStripeSize);
    Writer.WriteBoolean(FSameGaps);
    Writer.WriteFloat(FStripeGap);
}

TPatternStripe* TPatternStripes::GetStripe(int Index) const
{
    return ListItem(FStripes, Index);
}

void TPatternStripes::SetStripe(int Index, std::unique_ptr<TPatternStripe> Value)
{
    ReplaceInList(FStripes, Index, std::move(Value));
}

void TPatternStripes::DeleteStripe(int Index)
{
    DeleteFromList(FStripes, Index);
}

void TPatternStripes::Exchange(int Index1, int Index2)
{
    ExchangeInList(FStripes, Index1, Index2);
}

void TPatternStripes::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    // The band of each stripe in turn; a stripe of no thickness or no step forward is passed over, and
    // without any other stripe nothing is painted.
    struct TBand {
        const TPatternStripe* stripe;
        float size, gap;
    };
    std::vector<TBand> cycle;
    for (const auto& stripe : FStripes) {
        const float s = FSameSizes ? FStripeSize : stripe->Size();
        const float g = FSameGaps ? FStripeGap : stripe->Gap();
        if (s > 0 && s + g > 0 && std::isfinite(s + g))
            cycle.push_back({stripe.get(), s, g});
    }
    if (cycle.empty() || !std::isfinite(OutRect.X + OutRect.Y + OutRect.Width + OutRect.Height))
        return;
    size_t index = 0;
    auto next = [&]() -> const TBand& {
        const TBand& band = cycle[index];
        index = (index + 1) % cycle.size();
        return band;
    };

    if (FAngle == 0) {
        float y = OutRect.Y;
        for (int steps = 0; y <= OutRect.Y + OutRect.Height && steps < MaxPatternSteps; ++steps) {
            const TBand& b = next();
            const TGPRectF rect(OutRect.X, y, OutRect.Width, b.size + 1);
            b.stripe->Fill()->Fill(Graphics, rect, false, nullptr);
            y += b.size + b.gap;
        }
        return;
    }
    if (FAngle == 90) {
        const float cy = OutRect.Y + OutRect.Height / 2;
        float x = OutRect.X;
        for (int steps = 0; x <= OutRect.X + OutRect.Width && steps < MaxPatternSteps; ++steps) {
            const TBand& b = next();
            x += b.size / 2;
            {
                TGraphicsStateGuard state(Graphics);
                Graphics->TranslateTransform(x, cy);
                Graphics->RotateTransform(-90);
                b.stripe->Draw(Graphics, TGPRectF(-OutRect.Height / 2, -b.size / 2, OutRect.Height, b.size + 1));
            }
            x += b.size / 2 + b.gap;
        }
        return;
    }

    const double a = double(FAngle) * std::numbers::pi / 180;
    const float nx = float(std::sin(a)), ny = float(std::cos(a));
    const float d = float(std::hypot(double(OutRect.Width), double(OutRect.Height)));
    TGPPointF p(OutRect.X + OutRect.Width / 2 - d / 2 * nx, OutRect.Y + OutRect.Height / 2 - d / 2 * ny);
    const TGPRegion area(OutRect);
    bool painted = false;
    const TBand* band = &next();
    for (int steps = 0; steps < MaxPatternSteps; ++steps) {
        const TBand& b = *band;
        p = TGPPointF(p.X + b.size / 2 * nx, p.Y + b.size / 2 * ny);
        TGPMatrix place;
        place.Translate(p.X, p.Y);
        place.Rotate(-FAngle);
        TGPGraphicsPath quad;
        const TGPRectF rect(-d / 2, -b.size / 2, d, b.size + 1);
        quad.AddRectangle(rect);
        quad.Transform(&place);
        TGPRegion hit(&quad);
        hit.Intersect(&area);
        if (hit.IsEmpty()) {
            // Bands before the rectangle's corner are skipped without using up a stripe.
            if (painted)
                break;
            p = TGPPointF(p.X + b.size / 2 * nx, p.Y + b.size / 2 * ny);
            continue;
        }
        {
            TGraphicsStateGuard state(Graphics);
            Graphics->TranslateTransform(p.X, p.Y);
            Graphics->RotateTransform(-FAngle);
            b.stripe->Draw(Graphics, rect);
        }
        painted = true;
        p = TGPPointF(p.X + (b.size / 2 + b.gap) * nx, p.Y + (b.size / 2 + b.gap) * ny);
        band = &next();
        if (p.X > FarPosition || p.Y > FarPosition)
            break;
    }
}
