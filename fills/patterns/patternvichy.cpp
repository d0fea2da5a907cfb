// The Vichy pattern: stripe records, rows under columns laid out over the area, and their bounded, turned painting.
#include "fills/patterns/patternvichy.h"

#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternrepeat.h"
#include "foundation/filer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Paints stripes as rows, columns or both, repeated over an area from lists of stripes with sizes
// and gaps of their own or shared ones. Draw takes the repeat from TileSize and has paintVichy
// called for parts of the turned area; paintVichy picks the lists by the pattern's kind, and
// walkCycle steps through them stripe by stripe. Positions hang on the corner of the filled
// rectangle, not on the part being painted, so neighbouring parts meet without a shift. Reading
// and writing follow one fixed order of fields.
constexpr TARGB DefaultVichyColor = 0x80008000;
// The least one stored stripe takes: an integer for the colour, two floats for size and gap. It
// has to follow any change to TPatternWebStripe::Write.
constexpr int WebStripeBytes = MinIntegerBytes + 2 * MinFloatBytes;

// Makes new stripes, so the two lists share none. Target must not be source, as clearing would
// empty both; CopyValues returns early for itself.
void copyList(TWebStripeList& target, const TWebStripeList& source)
{
    target.clear();
    for (const auto& stripe : source)
        target.push_back(std::make_unique<TPatternWebStripe>(stripe.get()));
}

void readList(TReader& reader, TWebStripeList& list)
{
    list.clear();
    const int count = ReadRecordCount(reader, WebStripeBytes);
    for (int i = 0; i < count; ++i)
        list.push_back(std::make_unique<TPatternWebStripe>(reader));
}

void writeList(TWriter& writer, const TWebStripeList& list)
{
    writer.WriteInteger(int32_t(list.size()));
    for (const auto& stripe : list)
        stripe->Write(writer);
}

// What painting one stripe across the area costs besides its pixels, in about microseconds.
constexpr double WovenRectWork = 8;

// Rows (or columns) of the cycle, the first a unit before Origin (after its gap with StartGap) and again every round,
// from the last round whose stripes still reach From on while the position stays at or before To. Nothing for an
// empty list or a round that does not move on; Paint gets the stripe, its position and its size.
template <typename TPaint>
void walkCycle(const TWebStripeCycle& cycle, double origin, double from, double to, TPaint&& paint)
{
    const double length = cycle.Length();
    // The negated comparison turns away a NaN length too; the division below needs a positive,
    // finite one.
    if (cycle.Stripes.empty() || !(length > 0) || !std::isfinite(length))
        return;
    // Tells how far before From a stripe may start and still reach it. With differing sizes
    // StripeSize stays in the comparison; a value too large only starts the walk earlier.
    double widest = cycle.StripeSize;
    if (!cycle.SameSizes)
        for (const auto& stripe : cycle.Stripes)
            widest = std::max(widest, double(stripe->Size()));
    const TPatternWebStripe* first = cycle.Stripes.front().get();
    float gap = cycle.SameGaps ? cycle.StripeGap : first->Gap();
    float size = cycle.StripeSize;
    double pos = origin - 1;
    // Moves by whole rounds, which keeps the stripes in step with the origin. With origin 0, from
    // -1 and one stripe of size 10 and gap 10, (-1 - 10 + 1) / 20 is -0.5, rounded down to -1
    // round: pos goes from -1 to -21, and stripes start at -21, -1, 19.
    pos += std::floor((from - std::max(0.0, widest) - pos) / length) * length;
    // The leading gap shifts the stripes without lengthening the round: in the example they start
    // at -11, 9, 29.
    if (cycle.StartGap)
        pos += gap;
    size_t index = 0;
    // The step limit bounds the walk when a round is tiny against the area; what lies beyond it
    // gets no stripes.
    for (int steps = 0; pos <= to && steps < MaxPatternSteps; ++steps) {
        const TPatternWebStripe* stripe = cycle.Stripes[index].get();
        index = (index + 1) % cycle.Stripes.size();
        if (!cycle.SameSizes)
            size = stripe->Size();
        paint(*stripe, float(pos), size);
        if (!cycle.SameGaps)
            gap = stripe->Gap();
        // Summed in double and narrowed only for painting, so that rounding errors stay small over
        // many stripes.
        pos += double(size) + gap;
    }
}

} // namespace

// --- the stripe

TPatternWebStripe::TPatternWebStripe(const TPatternWebStripe* Source)
    : FColor(Source->FColor), FSize(Source->FSize), FGap(Source->FGap)
{
}

TPatternWebStripe::TPatternWebStripe(TReader& Reader)
{
    FColor = ReadUnsigned(Reader);
    FSize = ReadRanged(Reader, VichyStripeSizeRange, 50);
    FGap = ReadRanged(Reader, VichyStripeGapRange, 50);
}

void TPatternWebStripe::Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, THatchStyle HatchStyle, bool Opaque,
                             bool Vertical) const
{
    DrawWovenRect(Graphics, OutRect, HatchStyle, FColor, Opaque, Vertical);
}

void TPatternWebStripe::Write(TWriter& Writer) const
{
    WriteUnsigned(Writer, FColor);
    Writer.WriteFloat(FSize);
    Writer.WriteFloat(FGap);
}

// One round: all sizes plus all gaps, each either shared or summed from the stripes. Sizes 10 and
// 30 with a shared gap of 5 give 40 + 10 = 50; with a shared size of 15 as well, 30 + 10 = 40. An
// empty list gives 0.
double TWebStripeCycle::Length() const
{
    double sizes = 0, gaps = 0;
    for (const auto& stripe : Stripes) {
        sizes += stripe->Size();
        gaps += stripe->Gap();
    }
    const double n = double(Stripes.size());
    return (SameSizes ? StripeSize * n : sizes) + (SameGaps ? StripeGap * n : gaps);
}

// --- the pattern

TPatternVichy::TPatternVichy() : TPatternBasic(ptVichy, false)
{
    FStripesH.push_back(std::make_unique<TPatternWebStripe>(DefaultVichyColor));
    FStripesV.push_back(std::make_unique<TPatternWebStripe>(DefaultVichyColor));
}

TPatternVichy::TPatternVichy(TReader& Reader) : TPatternBasic(ptVichy, false)
{
    ReadValues(Reader);
}

TPatternVichy::TPatternVichy(const TPatternBasic* Source) : TPatternVichy()
{
    if (dynamic_cast<const TPatternVichy*>(Source))
        CopyValues(Source);
}

TPatternPtr TPatternVichy::Clone() const
{
    return TPatternPtr(new TPatternVichy(this));
}

void TPatternVichy::CopyValues(const TPatternBasic* Source)
{
    // Comes before the check of the kind, so a pattern of another kind still hands over its base
    // values.
    TPatternBasic::CopyValues(Source);
    const auto* s = dynamic_cast<const TPatternVichy*>(Source);
    if (!s || s == this)
        return;
    FVichyMuster = s->FVichyMuster;
    FHatchStyle = s->FHatchStyle;
    copyList(FStripesH, s->FStripesH);
    copyList(FStripesV, s->FStripesV);
    FAngle = s->FAngle;
    FSameSizesH = s->FSameSizesH;
    FSameSizesV = s->FSameSizesV;
    FStripeSizeH = s->FStripeSizeH;
    FStripeSizeV = s->FStripeSizeV;
    FSameGapsH = s->FSameGapsH;
    FSameGapsV = s->FSameGapsV;
    FStripeGapH = s->FStripeGapH;
    FStripeGapV = s->FStripeGapV;
    FStartGapH = s->FStartGapH;
    FStartGapV = s->FStartGapV;
    FOpaque = s->FOpaque;
}

void TPatternVichy::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    const int32_t muster = Reader.ReadInteger();
    // Checked as a number before the cast; one outside the known kinds becomes pvmKaros.
    FVichyMuster = muster >= pvmHorzStreifen && muster <= pvmKaros ? TPatternVichyMuster(muster) : pvmKaros;
    FHatchStyle = ReadHatchStyle(Reader);
    readList(Reader, FStripesH);
    readList(Reader, FStripesV);
    FAngle = ReadRanged(Reader, VichyAngleRange, 0);
    FSameSizesH = Reader.ReadBoolean();
    FSameSizesV = Reader.ReadBoolean();
    FStripeSizeH = ReadRanged(Reader, VichyStripeSizeRange, 10);
    FStripeSizeV = ReadRanged(Reader, VichyStripeSizeRange, 10);
    FSameGapsH = Reader.ReadBoolean();
    FSameGapsV = Reader.ReadBoolean();
    FStripeGapH = ReadRanged(Reader, VichyStripeGapRange, 10);
    FStripeGapV = ReadRanged(Reader, VichyStripeGapRange, 10);
    FStartGapH = Reader.ReadBoolean();
    FStartGapV = Reader.ReadBoolean();
    FOpaque = Reader.ReadBoolean();
}

void TPatternVichy::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteInteger(int32_t(FVichyMuster));
    Writer.WriteInteger(int32_t(FHatchStyle));
    writeList(Writer, FStripesH);
    writeList(Writer, FStripesV);
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FSameSizesH);
    Writer.WriteBoolean(FSameSizesV);
    Writer.WriteFloat(FStripeSizeH);
    Writer.WriteFloat(FStripeSizeV);
    Writer.WriteBoolean(FSameGapsH);
    Writer.WriteBoolean(FSameGapsV);
    Writer.WriteFloat(FStripeGapH);
    Writer.WriteFloat(FStripeGapV);
    Writer.WriteBoolean(FStartGapH);
    Writer.WriteBoolean(FStartGapV);
    Writer.WriteBoolean(FOpaque);
}

// The pattern keeps ownership: the pointer ends with the stripe when that is deleted or replaced,
// or when the list is read or copied anew.
TPatternWebStripe* TPatternVichy::GetStripeH(int Index) const
{
    return ListItem(FStripesH, Index);
}

TPatternWebStripe* TPatternVichy::GetStripeV(int Index) const
{
    return ListItem(FStripesV, Index);
}

void TPatternVichy::SetStripeH(int Index, std::unique_ptr<TPatternWebStripe> Value)
{
    ReplaceInList(FStripesH, Index, std::move(Value));
}

void TPatternVichy::SetStripeV(int Index, std::unique_ptr<TPatternWebStripe> Value)
{
    ReplaceInList(FStripesV, Index, std::move(Value));
}

void TPatternVichy::DeleteStripeH(int Index)
{
    DeleteFromList(FStripesH, Index);
}

void TPatternVichy::DeleteStripeV(int Index)
{
    DeleteFromList(FStripesV, Index);
}

void TPatternVichy::ExchangeH(int Index1, int Index2)
{
    ExchangeInList(FStripesH, Index1, Index2);
}

void TPatternVichy::ExchangeV(int Index1, int Index2)
{
    ExchangeInList(FStripesV, Index1, Index2);
}

TWebStripeCycle TPatternVichy::cycleH() const
{
    // The cycle refers to the pattern's own list, whose stripes cannot be copied with it, so it
    // must not outlive the pattern.
    return {FStripesH, FStartGapH, FSameSizesH, FSameGapsH, FStripeSizeH, FStripeGapH};
}

TWebStripeCycle TPatternVichy::cycleV() const
{
    return {FStripesV, FStartGapV, FSameSizesV, FSameGapsV, FStripeSizeV, FStripeGapV};
}

TGPSizeF TPatternVichy::TileSize() const
{
    const double h = cycleH().Length(), v = cycleV().Length();
    switch (FVichyMuster) {
    case pvmHorzStreifen:
    // The row cycle gives both sides, also where only rows are painted: Draw turns away a side of
    // 0, and the column list may be empty here.
    case pvmKarosNurHorz: return TGPSizeF{float(h), float(h)};
    case pvmVertStreifen:
    case pvmKarosNurVert: return TGPSizeF{float(v), float(v)};
    case pvmKaros:
    // Columns repeat across and give the width, rows repeat downwards and give the height. If
    // either list is empty its side is 0, and Draw paints neither direction.
    default: return TGPSizeF{float(v), float(h)};
    }
}

void TPatternVichy::paintVichy(TGPGraphics* Graphics, const TGPRectF& R, const TGPPointF& Origin) const
{
    // One unit more on each side, so stripe ends fall outside the part: X 0 and width 100 give
    // stripes from -1 to 101.
    const float left = R.X - 1, top = R.Y - 1, width = R.Width + 2, height = R.Height + 2;
    const double right = double(left) + width, bottom = double(top) + height;
    auto rows = [&](const TWebStripeCycle& cycle) {
        walkCycle(cycle, Origin.Y, top, bottom, [&](const TPatternWebStripe& stripe, float y, float s) {
            stripe.Draw(Graphics, TGPRectF(left, y, width, s), FHatchStyle, FOpaque, false);
        });
    };
    auto columns = [&](const TWebStripeCycle& cycle) {
        walkCycle(cycle, Origin.X, left, right, [&](const TPatternWebStripe& stripe, float x, float s) {
            stripe.Draw(Graphics, TGPRectF(x, top, s, height), FHatchStyle, FOpaque, true);
        });
    };
    switch (FVichyMuster) {
    case pvmHorzStreifen: rows(cycleH()); break;
    case pvmVertStreifen: columns(cycleV()); break;
    case pvmKarosNurHorz:
        rows(cycleH());
        columns(cycleH());
        break;
    case pvmKarosNurVert:
        rows(cycleV());
        columns(cycleV());
        break;
    case pvmKaros:
    default:
        rows(cycleH());
        columns(cycleV());
        break;
    }
}

void TPatternVichy::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    const TGPSizeF size = TileSize();
    if (!Graphics || !(size.Width > 0) || !(size.Height > 0))
        return;
    // Rows and columns are laid out for the pixels the area covers, a large repeat as sharply as a small one.
    const double stripes = double(FStripesH.size() + FStripesV.size());
    PaintTurned(Graphics, OutRect, FAngle, [&](const TGPRectF& area) {
        TRepeatPeriod period;
        period.Origin = TGPPointF(OutRect.X, OutRect.Y);
        period.Width = size.Width;
        period.Height = size.Height;
        // An estimate for one repeat. The doubling covers the kinds that walk one list both as
        // rows and as columns; with one stripe in each list it is 2 * 2 * 8 = 32.
        period.Work = 2 * stripes * WovenRectWork;
        period.Covered = area;
        Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        PaintRepeatBounded(Graphics, area, period, [&](TMyGraphics* graphics, const TGPRectF& part, bool) {
            paintVichy(graphics, part, period.Origin);
        });
    });
}
