// Passe-partout settings: form choice, values, copies, the record and the cached outline.
#include "fills/passepartout/passepartoutinfo.h"

#include "foundation/filer.h"
#include "vectorshapes/extpolygon.h"

namespace {

// The int overload of GetForm looks at the low byte, so 256 gives ordinal 0, the rectangle itself.
// Low bytes 234 to 255 name no form and fall back to the rectangle here.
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

// The rectangle is set up first because Assign returns at once on a null Source; FPPForm is then
// still valid for PPTyp, CreatePath and Write.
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
    // SetParent must follow the replacement of FPolygon, since the infos would otherwise keep the
    // freed outline. UpdatePolygon then carries the stored values into the new one; a drawn form
    // passes nullptr.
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
    // An ordinal without a form gives nullptr, which SetPPForm ignores, so the current form stays.
    SetPPForm(PPFormen().GetForm(Value));
}

void TPassepartoutInfo::Assign(const TPassepartoutInfo* Source)
{
    if (!Source || Source == this)
        return;
    FDellung = Source->FDellung;
    FFormInfos.CopyValues(Source->FFormInfos);
    FRundungen.CopyValues(Source->FRundungen);
    FBuchtungen.CopyValues(Source->FBuchtungen);
    FShapeInfos.Assign(Source->FShapeInfos);
    // Comes after the values are copied, so the new outline receives those of Source. The form
    // itself is shared from the program's list, not copied.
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
    // The form is applied last, so its fresh outline takes the preset values just read.
    usePolygonOf(form);
}

// Writes the fields in the order in which Read takes them; a change to one needs the same change
// in the other.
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
    // Compared exactly, without tolerance: the smallest move of the rectangle rebuilds the
    // outline.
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
