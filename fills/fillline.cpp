// Line fills: the record with its three fill slots, copying and painting the chosen kind.
#include "fills/fillline.h"

#include "foundation/filer.h"

namespace {

// A slot of a damaged record may hold another kind: it is read in full and the slot keeps the default of its
// own kind, so the line fill always keeps one fill of each kind.
template <typename Kind>
void LoadSlot(TReader& reader, Kind& slot)
{
    const TFillPtr fill = TFillBasic::Load(reader);
    if (dynamic_cast<const Kind*>(fill.get()))
        slot.Copy(fill.get());
}

} // namespace

TFillLine::TFillLine() : TFillLine(bfVert, 0xFF00FFFF, 0xFF0000FF, true) {}

TFillLine::TFillLine(TBlendFillType FillType, TARGB Color1, TARGB Color2, bool DoFill)
    : TFillBasic(ftBlending), FDoFill(DoFill), FFillBlending(FillType, Color1, Color2)
{
}

TFillLine::TFillLine(TReader& Reader) : TFillBasic(ftNone)
{
    FFillType = FillTypeFromStored(Reader.ReadInteger());
    FDoFill = Reader.ReadBoolean();
    LoadSlot(Reader, FFillBlending);
    LoadSlot(Reader, FFillTexture);
    LoadSlot(Reader, FFillHatch);
}

TFillLine::TFillLine(const TFillLine* Source)
    : TFillBasic(Source->FFillType), FDoFill(Source->FDoFill), FFillBlending(&Source->FFillBlending),
      FFillTexture(&Source->FFillTexture), FFillHatch(&Source->FFillHatch)
{
}

TFillLine::~TFillLine() = default;

void TFillLine::Copy(const TFillBasic* Source)
{
    const auto* line = dynamic_cast<const TFillLine*>(Source);
    if (!line)
        return;
    FFillType = line->FFillType;
    FDoFill = line->FDoFill;
    FFillBlending.Copy(&line->FFillBlending);
    FFillTexture.Copy(&line->FFillTexture);
    FFillHatch.Copy(&line->FFillHatch);
}

void TFillLine::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    if (!FDoFill)
        return;
    switch (FFillType) {
    case ftBlending: FFillBlending.Fill(Graphics, FillRect, false); break;
    case ftTexture: FFillTexture.Fill(Graphics, FillRect, false); break;
    case ftHatched: FFillHatch.Fill(Graphics, FillRect, false); break;
    case ftNone:
    case ftImage: break;
    }
}

bool TFillLine::SolidFill() const
{
    return FFillType == ftBlending && FFillBlending.SolidFill();
}

bool TFillLine::SameAs(const TFillLine& Other) const
{
    return FFillType == Other.FFillType && FDoFill == Other.FDoFill
           && FFillBlending.BlendInfo() == Other.FFillBlending.BlendInfo() && FFillTexture.SameAs(Other.FFillTexture)
           && FFillHatch.HatchInfo() == Other.FFillHatch.HatchInfo();
}

void TFillLine::Write(TWriter& Writer) const
{
    TFillBasic::Write(Writer);
    Writer.WriteBoolean(FDoFill);
    FFillBlending.Write(Writer);
    FFillTexture.Write(Writer);
    FFillHatch.Write(Writer);
}
