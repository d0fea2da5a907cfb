// Multi-line stripes: their compound pens, records and drawing along a line, dashed lines included.
#include "fills/lines/multilines.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/fillfiler.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include <algorithm>
#include <bit>

namespace {

// Within 0..1; a value that is not a number counts as 0.
float Clamp01(float value)
{
    if (!(value > 0))
        return 0;
    return value < 1 ? value : 1;
}

TARGB ReadStripeColor(TReader& reader)
{
    if (FileVersion >= 13)
        return ReadUnsigned(reader);
    // The old colour numbering: the transparent marker, clNone and clDefault are transparent,
    // system colours take their current value.
    return ColorToARGB(TColor(reader.ReadInteger()));
}

} // namespace

// ---- TMultiLineInfo

TMultiLineInfo::TMultiLineInfo(TARGB Color, float RelPos, float RelWidth)
    : FColor(Color), FRelPos(RelPos), FRelWidth(RelWidth), FPen(Color, 1.0f)
{
    UpdateCompound();
}

TMultiLineInfo::TMultiLineInfo(TReader& Reader) : TMultiLineInfo(0, 0, 0)
{
    FColor = ReadStripeColor(Reader);
    FPen.SetColor(FColor);
    FRelPos = float(Reader.ReadFloat());
    FRelWidth = float(Reader.ReadFloat());
    UpdateCompound();
}

TMultiLineInfo::TMultiLineInfo(const TMultiLineInfo* Source)
    : TMultiLineInfo(Source->FColor, Source->FRelPos, Source->FRelWidth)
{
}

void TMultiLineInfo::SetColor(TARGB Value)
{
    FColor = Value;
    FPen.SetColor(Value);
}

void TMultiLineInfo::SetRelPos(float Value)
{
    if (Value == FRelPos)
        return;
    FRelPos = Value;
    UpdateCompound();
}

void TMultiLineInfo::SetRelWidth(float Value)
{
    if (Value == FRelWidth)
        return;
    FRelWidth = Value;
    UpdateCompound();
}

float TMultiLineInfo::BandStart() const
{
    return Clamp01(FRelPos);
}

float TMultiLineInfo::BandEnd() const
{
    return Clamp01(FRelPos + FRelWidth);
}

void TMultiLineInfo::UpdateCompound()
{
    // Stored values are not checked, so the band is kept to the line's width here; a stripe
    // outside it or of negative width is empty.
    const float band[2] = {BandStart(), std::max(BandStart(), BandEnd())};
    FPen.SetCompoundArray(band, 2);
}

void TMultiLineInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen& Pen) const
{
    if (!Graphics || !Path || BandEnd() <= BandStart())
        return;
    // The stripe's own pen stays as it is: one set of stripes may serve many lines at once.
    TGPExtPen pen(FPen);
    pen.SetWidth(Pen.GetWidth());
    pen.SetExtDashStyle(Pen.ExtDashStyle());
    if (pen.GetDashStyle() == DashStyleSolid) {
        Graphics->DrawPath(&pen, Path);
        return;
    }
    // Compound bands run along the whole path, so a dashed line keeps them to its dashes by a clip
    // to the dashed line, with the flat dash ends the stripe's own pen has.
    TGPExtPen dashes(Pen);
    dashes.SetDashCap(DashCapFlat);
    TGPGraphicsPath band(*Path);
    band.Widen(&dashes, nullptr, 0.1f);
    TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(&band, CombineModeIntersect);
    Graphics->DrawPath(&pen, Path);
}

bool TMultiLineInfo::SameAs(const TMultiLineInfo& Other) const
{
    // Bit for bit: a value read as -0 is written back so.
    return FColor == Other.FColor && std::bit_cast<uint32_t>(FRelPos) == std::bit_cast<uint32_t>(Other.FRelPos)
           && std::bit_cast<uint32_t>(FRelWidth) == std::bit_cast<uint32_t>(Other.FRelWidth);
}

void TMultiLineInfo::Write(TWriter& Writer) const
{
    WriteUnsigned(Writer, FColor);
    Writer.WriteFloat(FRelPos);
    Writer.WriteFloat(FRelWidth);
}

// ---- TMultiLineInfos

TMultiLineInfos::TMultiLineInfos()
{
    FLines.push_back(std::make_unique<TMultiLineInfo>(0xFF0000FF, 0.4f, 0.2f));
}

TMultiLineInfos::TMultiLineInfos(TReader& Reader)
{
    const int32_t count = Reader.ReadInteger();
    // A stripe record takes at least 24 bytes: a one-byte colour value and two floats.
    Reader.CheckCount(count, 24);
    for (int32_t i = 0; i < count; ++i)
        FLines.push_back(std::make_unique<TMultiLineInfo>(Reader));
}

TMultiLineInfos::TMultiLineInfos(const TMultiLineInfos* Source)
{
    Copy(Source);
}

TMultiLineInfos::~TMultiLineInfos() = default;

void TMultiLineInfos::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(errmsg::ListIndexError(), Index);
}

TMultiLineInfo* TMultiLineInfos::Lines(int Index) const
{
    CheckIndex(Index);
    return FLines[size_t(Index)].get();
}

std::unique_ptr<TMultiLineInfo> TMultiLineInfos::SetLines(int Index, std::unique_ptr<TMultiLineInfo> Info)
{
    CheckIndex(Index);
    std::swap(FLines[size_t(Index)], Info);
    return Info;
}

void TMultiLineInfos::Add(std::unique_ptr<TMultiLineInfo> Info)
{
    if (Info)
        FLines.push_back(std::move(Info));
}

void TMultiLineInfos::Delete(int Index)
{
    CheckIndex(Index);
    FLines.erase(FLines.begin() + Index);
}

void TMultiLineInfos::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FLines[size_t(Index1)], FLines[size_t(Index2)]);
}

void TMultiLineInfos::Copy(const TMultiLineInfos* Source)
{
    if (!Source || Source == this)
        return;
    FLines.clear();
    for (const auto& line : Source->FLines)
        FLines.push_back(std::make_unique<TMultiLineInfo>(line.get()));
}

void TMultiLineInfos::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen& Pen) const
{
    for (const auto& line : FLines)
        line->DrawPath(Graphics, Path, Pen);
}

bool TMultiLineInfos::SameAs(const TMultiLineInfos& Other) const
{
    return std::equal(FLines.begin(), FLines.end(), Other.FLines.begin(), Other.FLines.end(),
                      [](const auto& a, const auto& b) { return a->SameAs(*b); });
}

void TMultiLineInfos::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FLines.size()));
    for (const auto& line : FLines)
        line->Write(Writer);
}
