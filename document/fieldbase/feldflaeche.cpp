// Area field: construction with the default fill and line, copying, the inner rectangle and the class record.
#include "document/fieldbase/feldflaeche.h"

#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

TFeldFlaeche::TFeldFlaeche(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftFlaeche);
    createFillings(true);
    FCanRotate = true;
}

// Both fill objects are made here too, since the other methods use them without a null check; only
// the fill's paint flag starts out off.
TFeldFlaeche::TFeldFlaeche(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY, TUnfilled)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftFlaeche);
    createFillings(false);
    FCanRotate = true;
}

TFeldFlaeche::TFeldFlaeche(const TFeldFlaeche* Source) : TFeldBasis(Source)
{
    // The line and fill objects must exist before AssignFlaeche, which copies into them; their
    // default values are overwritten there.
    createFillings(false);
    AssignFlaeche(*Source);
}

TFeldFlaeche::TFeldFlaeche(const TFeldFlaeche* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    createFillings(false);
    AssignFlaeche(*Source);
}

// Defined here because the header only forward-declares the fill and line classes, and unique_ptr
// needs the complete types to delete them.
TFeldFlaeche::~TFeldFlaeche() = default;

void TFeldFlaeche::createFillings(bool filled)
{
    FInnerFill = std::make_unique<TFillInfo>(bfVert, 0xFF0000FF, 0xFF00FFFF, filled, frtNone);
    FOuterFill = std::make_unique<TLineInfo>(bfVert, 0xFF00FFFF, 0xFF0000FF, 5.0f);
    FDoOuterFill = false;
}

void TFeldFlaeche::AssignFlaeche(const TFeldFlaeche& Source)
{
    if (&Source == this)
        return;
    FDoOuterFill = Source.FDoOuterFill;
    // The values go into the existing objects, so pointers handed out by OuterFill() and
    // InnerFill() stay valid.
    FOuterFill->Copy(Source.FOuterFill.get());
    FInnerFill->Copy(Source.FInnerFill.get());
}

// A source that is no area field passes on only the base values; this field then keeps its own
// line and fill.
void TFeldFlaeche::CopyValues(const TFeldBasis& Source)
{
    TFeldBasis::CopyValues(Source);
    if (const auto* flaeche = dynamic_cast<const TFeldFlaeche*>(&Source))
        AssignFlaeche(*flaeche);
}

// Works on a copy of FOrgRect. CalcInnerRect is virtual, so a subclass's override also changes
// InnerWidth and InnerHeight.
TGPRectF TFeldFlaeche::GetInnerRect() const
{
    TGPRectF rect = FOrgRect;
    CalcInnerRect(rect);
    return rect;
}

void TFeldFlaeche::CalcInnerRect(TGPRectF& Rect) const
{
    if (FDoOuterFill)
        FOuterFill->UpdateInnerRect(Rect);
}

bool TFeldFlaeche::HasFilling() const
{
    return FInnerFill->DoFill();
}

void TFeldFlaeche::NewFilling(const QString& Filename)
{
    FInnerFill->ChangeBGToImage(Filename);
    // PaintFlaeche skips the fill while this flag is off, so the new picture would not show.
    FInnerFill->SetDoFill(true);
    // The cached picture still shows the former fill.
    FreeShowBitmap();
}

void TFeldFlaeche::RemoveImagePathInfos()
{
    FInnerFill->RemoveImagePathInfos();
}

void TFeldFlaeche::UpdateUsedResources()
{
    FInnerFill->UpdateUsedStruktur();
}

// ---- record

void TFeldFlaeche::_Read(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    // Tested from the newest version down: 13 takes the first branch, 12 the second and 2 the
    // last.
    if (FileVersion >= 13)
        _ReadV13(Reader);
    else if (FileVersion >= 3)
        _ReadV3(Reader);
    else
        _ReadV2(Reader);
}

void TFeldFlaeche::_ReadV13(TReader& Reader)
{
    FDoOuterFill = Reader.ReadBoolean();
    FInnerFill->SetDoFill(Reader.ReadBoolean());
    FOuterFill->Read(Reader);
    FInnerFill->Read(Reader);
}

// These records hold no separate flags. Both are derived from the line and fill just read, so each
// must be read before its flag is set.
void TFeldFlaeche::_ReadV3(TReader& Reader)
{
    FOuterFill->ReadV12(Reader);
    FDoOuterFill = FOuterFill->FillLine()->DoFill();
    FInnerFill->ReadV12(Reader);
    FInnerFill->SetDoFill(FInnerFill->FillBG() != EmptyFill());
}

// Here each flag stands directly before its own data, and the line width is a separate whole
// number ahead of the line's record.
void TFeldFlaeche::_ReadV2(TReader& Reader)
{
    FDoOuterFill = Reader.ReadBoolean();
    FOuterFill->SetLineWidth(float(Reader.ReadInteger()));
    FOuterFill->ReadV2(Reader);
    FInnerFill->SetDoFill(Reader.ReadBoolean());
    FInnerFill->ReadV2(Reader);
}

void TFeldFlaeche::_Write(TWriter& Writer)
{
    // The base writes nothing for a field that cannot be edited; the area's data alone could not be read back.
    if (!CanEdit())
        return;
    if (FFeldType == ftFlaeche)
        WriteRecordHead(Writer);
    TFeldBasis::_Write(Writer);
    // _ReadV13 reads these four items in the same order; a change here needs a new file version
    // and a matching reader.
    Writer.WriteBoolean(FDoOuterFill);
    Writer.WriteBoolean(FInnerFill->DoFill());
    FOuterFill->Write(Writer);
    FInnerFill->Write(Writer);
}
