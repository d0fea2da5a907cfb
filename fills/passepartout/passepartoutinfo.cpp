// Passe-partout settings: form choice, values, copies, the record and the cached outline.
#include "fills/passepartout/passepartoutinfo.h"

#include "foundation/filer.h"
#include "vectorshapes/extpolygon.h"

namespace {

// The value holders' own Assign also takes over the source's change handler, which would tie this
// info to the source's path; the values are copied one by one instead.
void copyValues(TPolygonInfos& target, const TPolygonInfos& source)
{
    target.SetEcken(source.Ecken());
    target.SetDrehung(source.Drehung());
    target.SetSchaerfe(source.Schaerfe());
    target.SetAbrundung(source.Abrundung());
    target.SetRelativ(source.Relativ());
    target.SetRelValue(source.RelValue());
}

void copyValues(TRundungenInfos& target, const TRundungenInfos& source)
{
    target.SetEckeOL(source.EckeOL());
    target.SetEckeOR(source.EckeOR());
    target.SetEckeUL(source.EckeUL());
    target.SetEckeUR(source.EckeUR());
    target.SetRundungG(source.RundungG());
    target.SetRundungA(source.RundungA());
    target.SetRundungH(source.RundungH());
    target.SetRundungV(source.RundungV());
}

void copyValues(TBuchtungenInfos& target, const TBuchtungenInfos& source)
{
    target.SetBuchtungO(source.BuchtungO());
    target.SetBuchtungR(source.BuchtungR());
    target.SetBuchtungU(source.BuchtungU());
    target.SetBuchtungL(source.BuchtungL());
}

TPassepartoutForm* formOrRectangle(int value)
{
    TPassepartoutForm* form = PPFormen().GetForm(value);
    return form ? form : PPFormen().GetForm(pptRechteck);
}

} // namespace

TPassepartoutInfo::TPassepartoutInfo(TPassepartoutTyp PPTyp) : TPassepartoutInfo(formOrRectangle(PPTyp)) {}

TPassepartoutInfo::TPassepartoutInfo(TPassepartoutForm* PPForm)
{
    usePolygonOf(PPForm ? PPForm : formOrRectangle(pptRechteck));
}

TPassepartoutInfo::TPassepartoutInfo(const TPassepartoutInfo* Source)
{
    usePolygonOf(formOrRectangle(pptRechteck));
    Assign(Source);
}

TPassepartoutInfo::TPassepartoutInfo(TReader& Reader)
{
    Read(Reader);
}

TPassepartoutInfo::~TPassepartoutInfo() = default;

// Each info draws a preset from its own copy of the outline, so two mats of one preset with different
// values do not take each other's shape; the record stays the same.
void TPassepartoutInfo::usePolygonOf(TPassepartoutForm* form)
{
    FPPForm = form;
    FPolygon.reset();
    if (form->Polygon())
        FPolygon = std::make_unique<TGPExtPolygon>(PresetFormOf(form->PPTyp()));
    FShapeInfos.SetParent(FPolygon.get());
    FShapeInfos.UpdatePolygon();
}

void TPassepartoutInfo::SetPPForm(TPassepartoutForm* Value)
{
    if (!Value || Value == FPPForm)
        return;
    usePolygonOf(Value);
    Invalidate();
}

void TPassepartoutInfo::SetPPTyp(TPassepartoutTyp Value)
{
    if (FPPForm && Value == FPPForm->PPTyp())
        return;
    SetPPForm(PPFormen().GetForm(Value));
}

void TPassepartoutInfo::Assign(const TPassepartoutInfo* Source)
{
    if (!Source || Source == this)
        return;
    FDellung = Source->FDellung;
    copyValues(FFormInfos, Source->FFormInfos);
    copyValues(FRundungen, Source->FRundungen);
    copyValues(FBuchtungen, Source->FBuchtungen);
    FShapeInfos.Assign(Source->FShapeInfos);
    usePolygonOf(Source->FPPForm);
    Invalidate();
}

void TPassepartoutInfo::Read(TReader& Reader)
{
    TPassepartoutForm* form = formOrRectangle(Reader.ReadInteger());
    FFormInfos.Read(Reader);
    FRundungen.Read(Reader);
    FBuchtungen.Read(Reader);
    FShapeInfos.Read(Reader);
    FDellung = float(Reader.ReadFloat());
    usePolygonOf(form);
}

void TPassepartoutInfo::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FPPForm->PPTyp()));
    FFormInfos.Write(Writer);
    FRundungen.Write(Writer);
    FBuchtungen.Write(Writer);
    FShapeInfos.Write(Writer);
    Writer.WriteFloat(FDellung);
}

std::unique_ptr<TGPGraphicsPath> TPassepartoutInfo::CreatePath(const TGPRectF& PathRect) const
{
    return FPPForm->CreateFormPath(PathRect, this);
}

const TGPGraphicsPath* TPassepartoutInfo::GetFormPath(const TGPRectF& PathRect)
{
    const bool sameRect = PathRect.X == FFormRect.X && PathRect.Y == FFormRect.Y && PathRect.Width == FFormRect.Width
                          && PathRect.Height == FFormRect.Height;
    if (!FFormPath || !sameRect) {
        FFormPath = CreatePath(PathRect);
        FFormRect = PathRect;
    }
    return FFormPath.get();
}

void TPassepartoutInfo::Invalidate()
{
    FFormPath.reset();
}
