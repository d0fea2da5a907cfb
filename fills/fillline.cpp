// Line fills: the record with its three fill slots, copying and painting the chosen kind.
#include "fills/fillline.h"

#include "foundation/filer.h"

namespace {

// A slot of a damaged record may hold another kind: it is read in full and a default of the slot's
// own kind takes its place, so the line fill always keeps one fill of each kind.
template <typename Kind>
std::unique_ptr<Kind> LoadSlot(TReader& reader)
{
    TFillPtr fill = TFillBasic::Load(reader);
    if (auto* kind = dynamic_cast<Kind*>(fill.get())) {
        fill.release();
        return std::unique_ptr<Kind>(kind);
    }
    return std::make_unique<Kind>();
}

} // namespace

TFillLine::TFillLine() : TFillLine(bfVert, 0xFF00FFFF, 0xFF0000FF, true) {}

TFillLine::TFillLine(TBlendFillType FillType, TARGB Color1, TARGB Color2, bool DoFill)
    : TFillBasic(ftBlending), FDoFill(DoFill), FFillBlending(std::make_unique<TFillBlending>(FillType, Color1, Color2)),
      FFillTexture(std::make_unique<TFillTexture>()), FFillHatch(std::make_unique<TFillHatch>())
{
}

TFillLine::TFillLine(TReader& Reader) : TFillBasic(ftNone)
{
    FFillType = FillTypeFromStored(Reader.ReadInteger());
    FDoFill = Reader.ReadBoolean();
    FFillBlending = LoadSlot<TFillBlending>(Reader);
    FFillTexture = LoadSlot<TFillTexture>(Reader);
    FFillHatch = LoadSlot<TFillHatch>(Reader);
}

TFillLine::TFillLine(const TFillLine* Source)
    : TFillBasic(Source->FFillType), FDoFill(Source->FDoFill),
      FFillBlending(std::make_unique<TFillBlending>(Source->FFillBlending.get())),
      FFillTexture(std::make_unique<TFillTexture>(Source->FFillTexture.get())),
      FFillHatch(std::make_unique<TFillHatch>(Source->FFillHatch.get()))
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
    FFillBlending->Copy(line->FFillBlending.get());
    FFillTexture->Copy(line->FFillTexture.get());
    FFillHatch->Copy(line->FFillHatch.get());
}

void TFillLine::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    if (!FDoFill)
        return;
    switch (FFillType) {
    case ftBlending: FFillBlending->Fill(Graphics, FillRect, false); break;
    case ftTexture: FFillTexture->Fill(Graphics, FillRect, false); break;
    case ftHatched: FFillHatch->Fill(Graphics, FillRect, false); break;
    case ftNone:
    case ftImage: break;
    }
}

bool TFillLine::SolidFill() const
{
    return FFillType == ftBlending && FFillBlending->SolidFill();
}

void TFillLine::Write(TWriter& Writer) const
{
    TFillBasic::Write(Writer);
    Writer.WriteBoolean(FDoFill);
    FFillBlending->Write(Writer);
    FFillTexture->Write(Writer);
    FFillHatch->Write(Writer);
}
