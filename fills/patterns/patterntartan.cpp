// The tartan pattern: stripe and band records, the band walk and its bounded, turned painting.
#include "fills/patterns/patterntartan.h"

#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternrepeat.h"
#include "foundation/filer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr TARGB DefaultStripeColor = 0x90FFFFFF;
constexpr int TartanStripeBytes = MinIntegerBytes + 2 * MinFloatBytes;
constexpr int TartanBandBytes = 2 * MinIntegerBytes + 2 * MinFloatBytes;
// What painting one band or stripe across the area costs besides its pixels, in about microseconds.
constexpr double WovenRectWork = 8;

// One pass of bands along an axis: the bands in turn, the first starting a unit and half its size before Origin and
// again every Side, from the last round whose bands still reach From on while a band starts at or before To.
template <typename TPaint>
void walkBands(const std::vector<std::unique_ptr<TPatternTartanBand>>& bands, double side, double origin, double from,
               double to, TPaint&& paint)
{
    double widest = 0;
    for (const auto& band : bands)
        widest = std::max(widest, double(band->Size()));
    double pos = origin - 1 - bands.front()->Size() / 2.0;
    pos += std::floor((from - widest - pos) / side) * side;
    size_t index = 0;
    for (int steps = 0; pos <= to && steps < MaxPatternSteps; ++steps) {
        const TPatternTartanBand& band = *bands[index];
        index = (index + 1) % bands.size();
        paint(band, float(pos));
        pos += band.Delta();
    }
}

} // namespace

// --- stripe

TPatternTartanStripe::TPatternTartanStripe(const TPatternTartanStripe* Source)
    : FColor(Source->FColor), FSize(Source->FSize), FRelPos(Source->FRelPos)
{
}

TPatternTartanStripe::TPatternTartanStripe(TReader& Reader)
{
    FColor = ReadUnsigned(Reader);
    FSize = ReadRanged(Reader, TartanStripeSizeRange, 1);
    FRelPos = ReadRanged(Reader, TartanStripeRelPosRange, 0);
}

void TPatternTartanStripe::Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, THatchStyle HatchStyle, bool Opaque,
                                bool Vertical) const
{
    DrawWovenRect(Graphics, OutRect, HatchStyle, FColor, Opaque, Vertical);
}

void TPatternTartanStripe::Write(TWriter& Writer) const
{
    WriteUnsigned(Writer, FColor);
    Writer.WriteFloat(FSize);
    Writer.WriteFloat(FRelPos);
}

// --- band

TPatternTartanBand::TPatternTartanBand(TARGB Color) : FColor(Color)
{
    for (float relPos : {0.4f, 0.6f}) {
        auto stripe = std::make_unique<TPatternTartanStripe>(DefaultStripeColor);
        stripe->SetRelPos(relPos);
        FStripes.push_back(std::move(stripe));
    }
}

TPatternTartanBand::TPatternTartanBand(const TPatternTartanBand* Source) : TPatternTartanBand(Source, Source->FColor) {}

TPatternTartanBand::TPatternTartanBand(const TPatternTartanBand* Source, TARGB Color)
    : FColor(Color), FSize(Source->FSize), FOverlap(Source->FOverlap)
{
    for (const auto& stripe : Source->FStripes)
        FStripes.push_back(std::make_unique<TPatternTartanStripe>(stripe.get()));
}

TPatternTartanBand::TPatternTartanBand(TReader& Reader)
{
    FColor = ReadUnsigned(Reader);
    FSize = ReadRanged(Reader, TartanBandSizeRange, 100);
    FOverlap = ReadRanged(Reader, TartanOverlapRange, 0.1f);
    const int count = ReadRecordCount(Reader, TartanStripeBytes);
    for (int i = 0; i < count; ++i)
        FStripes.push_back(std::make_unique<TPatternTartanStripe>(Reader));
}

TPatternTartanStripe* TPatternTartanBand::GetStripe(int Index) const
{
    return ListItem(FStripes, Index);
}

void TPatternTartanBand::DeleteStripe(int Index)
{
    DeleteFromList(FStripes, Index);
}

void TPatternTartanBand::Exchange(int Index1, int Index2)
{
    ExchangeInList(FStripes, Index1, Index2);
}

void TPatternTartanBand::DrawBand(TGPGraphics* Graphics, const TGPRectF& R, THatchStyle HatchStyle, bool Opaque,
                                  bool Vertical) const
{
    DrawWovenRect(Graphics, R, HatchStyle, FColor, Opaque, Vertical);
}

void TPatternTartanBand::DrawStripes(TGPGraphics* Graphics, const TGPRectF& R, THatchStyle HatchStyle, bool Opaque,
                                     bool Vertical) const
{
    for (const auto& stripe : FStripes) {
        const float size = stripe->Size(), rel = stripe->RelPos();
        if (Vertical)
            stripe->Draw(Graphics, TGPRectF(R.X, R.Y + R.Height * rel - size * rel, R.Width, size), HatchStyle, Opaque,
                         true);
        else
            stripe->Draw(Graphics, TGPRectF(R.X + R.Width * rel - size * rel, R.Y, size, R.Height), HatchStyle, Opaque,
                         false);
    }
}

void TPatternTartanBand::Write(TWriter& Writer) const
{
    WriteUnsigned(Writer, FColor);
    Writer.WriteFloat(FSize);
    Writer.WriteFloat(FOverlap);
    Writer.WriteInteger(int32_t(FStripes.size()));
    for (const auto& stripe : FStripes)
        stripe->Write(Writer);
}

// --- pattern

TPatternTartan::TPatternTartan() : TPatternBasic(ptTartan, false)
{
    FBands.push_back(std::make_unique<TPatternTartanBand>(0x90008000));
    FBands.push_back(std::make_unique<TPatternTartanBand>(0x900000FF));
}

TPatternTartan::TPatternTartan(TReader& Reader) : TPatternBasic(ptTartan, false)
{
    ReadValues(Reader);
}

TPatternTartan::TPatternTartan(const TPatternBasic* Source) : TPatternTartan()
{
    if (dynamic_cast<const TPatternTartan*>(Source))
        CopyValues(Source);
}

TPatternPtr TPatternTartan::Clone() const
{
    return TPatternPtr(new TPatternTartan(this));
}

void TPatternTartan::CopyValues(const TPatternBasic* Source)
{
    TPatternBasic::CopyValues(Source);
    const auto* s = dynamic_cast<const TPatternTartan*>(Source);
    if (!s || s == this)
        return;
    FBands.clear();
    for (const auto& band : s->FBands)
        FBands.push_back(std::make_unique<TPatternTartanBand>(band.get()));
    FHatchStyle = s->FHatchStyle;
    FAngle = s->FAngle;
    FOpaque = s->FOpaque;
}

void TPatternTartan::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    FHatchStyle = ReadHatchStyle(Reader);
    FAngle = ReadRanged(Reader, TartanAngleRange, 0);
    FOpaque = Reader.ReadBoolean();
    const int count = ReadRecordCount(Reader, TartanBandBytes);
    FBands.clear();
    for (int i = 0; i < count; ++i)
        FBands.push_back(std::make_unique<TPatternTartanBand>(Reader));
}

void TPatternTartan::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteInteger(int32_t(FHatchStyle));
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FOpaque);
    Writer.WriteInteger(int32_t(FBands.size()));
    for (const auto& band : FBands)
        band->Write(Writer);
}

TPatternTartanBand* TPatternTartan::GetBand(int Index) const
{
    return ListItem(FBands, Index);
}

void TPatternTartan::SetBand(int Index, std::unique_ptr<TPatternTartanBand> Value)
{
    ReplaceInList(FBands, Index, std::move(Value));
}

void TPatternTartan::DeleteBand(int Index)
{
    DeleteFromList(FBands, Index);
}

void TPatternTartan::Exchange(int Index1, int Index2)
{
    ExchangeInList(FBands, Index1, Index2);
}

double TPatternTartan::TileSide() const
{
    double side = 0;
    for (const auto& band : FBands)
        side += band->Delta();
    return side;
}

void TPatternTartan::paintTartan(TGPGraphics* Graphics, const TGPRectF& R, const TGPPointF& Origin) const
{
    const double side = TileSide();
    if (FBands.empty() || !(side > 0) || !std::isfinite(side))
        return;
    const float left = R.X - 1, top = R.Y - 1, width = R.Width + 2, height = R.Height + 2;
    const double right = double(left) + width, bottom = double(top) + height;
    auto columns = [&](auto&& paint) { walkBands(FBands, side, Origin.X, left, right, paint); };
    auto rows = [&](auto&& paint) { walkBands(FBands, side, Origin.Y, top, bottom, paint); };
    columns([&](const TPatternTartanBand& b, float x) {
        b.DrawBand(Graphics, TGPRectF(x, top, b.Size(), height), FHatchStyle, FOpaque, false);
    });
    rows([&](const TPatternTartanBand& b, float y) {
        b.DrawBand(Graphics, TGPRectF(left, y, width, b.Size()), FHatchStyle, FOpaque, true);
    });
    columns([&](const TPatternTartanBand& b, float x) {
        b.DrawStripes(Graphics, TGPRectF(x, top, b.Size(), height), FHatchStyle, FOpaque, false);
    });
    rows([&](const TPatternTartanBand& b, float y) {
        b.DrawStripes(Graphics, TGPRectF(left, y, width, b.Size()), FHatchStyle, FOpaque, true);
    });
}

void TPatternTartan::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    const double side = TileSide();
    if (!Graphics || FBands.empty() || !(side > 0) || !std::isfinite(side))
        return;
    // Bands and stripes are laid out for the pixels the area covers, a large repeat as sharply as a small one.
    double rects = 0;
    for (const auto& band : FBands)
        rects += 2.0 * (1 + band->Count());
    PaintTurned(Graphics, OutRect, FAngle, [&](const TGPRectF& area) {
        TRepeatPeriod period;
        period.Origin = TGPPointF(OutRect.X, OutRect.Y);
        period.Width = period.Height = side;
        period.Work = rects * WovenRectWork;
        period.Covered = area;
        Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        PaintRepeatBounded(Graphics, area, period, [&](TMyGraphics* graphics, const TGPRectF& part, bool) {
            paintTartan(graphics, part, period.Origin);
        });
    });
}
