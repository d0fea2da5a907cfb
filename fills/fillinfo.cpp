// Fill descriptor: construction, copying, the setters and change operations that keep the ownership rules.
#include "fills/fillinfo.h"

#include "fills/textures/structures.h"

// Builds, copies and alters the parts of an area's fill: a background, an element fill, a pattern
// and a borrowed structure. The other constructors delegate to this one, which puts the shared
// empty objects in place before a record, a source or a new background replaces them. The setters
// turn null into those same empties, so the parts can be used without null checks. Fills and
// patterns sit in owning pointers and are cloned on copying, while the structure stays a plain
// pointer that several descriptors may share.
TFillInfo::TFillInfo(bool Fill, TFillReadType ReadType)
    : FFillBG(EmptyFill()), FFillPF(EmptyFill()), FPattern(EmptyPattern()), FStructure(TStrukturen::Empty()),
      FDoFill(Fill), FDoFillRead(ReadType)
{
}

TFillInfo::TFillInfo(TReader& Reader, TFillReadType ReadType) : TFillInfo(false, ReadType)
{
    // The delegated constructor has finished by now, so Read starts from empty parts with DoFill
    // false, and the destructor still runs if Read throws.
    Read(Reader, ReadType);
}

TFillInfo::TFillInfo(const TFillInfo* Source) : TFillInfo(false, frtReadFirst)
{
    Copy(Source);
}

TFillInfo::TFillInfo(const TImageInfos& Bild, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = TFillPtr(new TFillImage(Bild));
}

TFillInfo::TFillInfo(const TColorInfo& ColorInfo, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = TFillPtr(new TFillBlending(ColorInfo));
}

TFillInfo::TFillInfo(const QString& MusterName, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = TFillPtr(new TFillTexture(MusterName));
}

TFillInfo::TFillInfo(const THatchInfo& HatchInfo, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = TFillPtr(new TFillHatch(HatchInfo));
}

TFillInfo::TFillInfo(TARGB Color, bool Fill, TFillReadType ReadType) : TFillInfo(Fill, ReadType)
{
    FFillBG = TFillPtr(new TFillBlending(Color));
}

TFillInfo::TFillInfo(TBlendFillType FillType, TARGB Color1, TARGB Color2, bool Fill, TFillReadType ReadType)
    : TFillInfo(Fill, ReadType)
{
    FFillBG = TFillPtr(new TFillBlending(FillType, Color1, Color2));
}

TFillInfo::TFillInfo(THatchStyle Style, TARGB ForeColor, TARGB BackColor, bool Fill, TFillReadType ReadType)
    : TFillInfo(Fill, ReadType)
{
    FFillBG = TFillPtr(new TFillHatch(Style, ForeColor, BackColor));
}

TFillInfo::~TFillInfo() = default;

void TFillInfo::Copy(const TFillInfo* Source)
{
    // Copying onto itself keeps the held objects, so pointers obtained from FillBG(), FillPF() or
    // Pattern() stay valid.
    if (Source == this)
        return;
    if (!Source) {
        Reset(false);
        // Set separately because Reset leaves the record form alone.
        FDoFillRead = frtReadFirst;
        return;
    }
    FFillBG = Source->FFillBG->Clone();
    FFillPF = Source->FFillPF->Clone();
    FPattern = Source->FPattern->Clone();
    FDrawStructure = Source->FDrawStructure;
    // Only the pointer is copied: both descriptors then refer to the same structure.
    FStructure = Source->FStructure;
    FDoFill = Source->FDoFill;
    FDoFillRead = Source->FDoFillRead;
}

void TFillInfo::SetFillBG(TFillPtr Value)
{
    // Null is replaced before the comparison below, so clearing a background that is already the
    // shared empty fill counts as already held.
    if (!Value)
        Value.reset(EmptyFill());
    if (Value.get() == FFillBG.get())
        Value.release(); // already held: it must not be freed twice
    else
        FFillBG = std::move(Value);
}

void TFillInfo::SetFillPF(TFillPtr Value)
{
    if (!Value)
        Value.reset(EmptyFill());
    if (Value.get() == FFillPF.get())
        Value.release();
    else
        FFillPF = std::move(Value);
}

void TFillInfo::SetPattern(const TPatternBasic* Value)
{
    if (!Value)
        Value = EmptyPattern();
    // Handing back the descriptor's own Pattern() changes nothing; any other pattern is cloned,
    // and the caller's object is not kept.
    if (Value != FPattern.get())
        FPattern = Value->Clone();
}

void TFillInfo::SetStructure(TStruktur* Value)
{
    FStructure = Value ? Value : TStrukturen::Empty();
}

void TFillInfo::ChangeBGTo(TBlendFillType FillType, TARGB Color1, TARGB Color2)
{
    FFillBG = TFillPtr(new TFillBlending(FillType, Color1, Color2));
}

void TFillInfo::ChangeBGToImage(const QString& Filename)
{
    // An existing picture fill loads the file itself and stays the same object; any other kind is
    // replaced.
    if (auto* image = dynamic_cast<TFillImage*>(FFillBG.get()))
        image->LoadFromFile(Filename);
    else
        FFillBG = TFillPtr(new TFillImage(Filename));
}

void TFillInfo::setSolid(TFillPtr& slot, TARGB color)
{
    if (auto* blending = dynamic_cast<TFillBlending*>(slot.get()))
        blending->SetSolidColor(color);
    else
        slot = TFillPtr(new TFillBlending(color));
}

void TFillInfo::Reset(bool Fill)
{
    FDoFill = Fill;
    FStructure = TStrukturen::Empty();
    FDrawStructure = false;
    FPattern = TPatternPtr(EmptyPattern());
    FFillPF = TFillPtr(EmptyFill());
    FFillBG = TFillPtr(EmptyFill());
}

void TFillInfo::Reset(TARGB Color, bool Fill)
{
    // The bool form clears pattern, element fill and structure first; the background must follow
    // it, or it would be wiped again.
    Reset(Fill);
    FFillBG = TFillPtr(new TFillBlending(Color));
}

void TFillInfo::Reset(TBlendFillType FillType, TARGB Color1, TARGB Color2, bool Fill)
{
    Reset(Fill);
    FFillBG = TFillPtr(new TFillBlending(FillType, Color1, Color2));
}

void TFillInfo::Reset(THatchStyle Style, TARGB ForeColor, TARGB BackColor, bool Fill)
{
    Reset(Fill);
    FFillBG = TFillPtr(new TFillHatch(Style, ForeColor, BackColor));
}

bool TFillInfo::NoFilling() const
{
    // Compares addresses, not appearance: a fully transparent blend still counts as a filling, and
    // so does a structure that is set while DrawStructure is off.
    return FFillBG.get() == EmptyFill() && FFillPF.get() == EmptyFill() && FPattern.get() == EmptyPattern()
           && FStructure == TStrukturen::Empty();
}

void TFillInfo::UpdateUsedStruktur()
{
    // Only ever sets the mark, and only when the structure would be painted; switching the fill
    // off later does not take it back here.
    if (FDoFill && FDrawStructure && FStructure != TStrukturen::Empty())
        FStructure->SetUsed(true);
}

void TFillInfo::RemoveImagePathInfos()
{
    FFillBG->RemoveImagePathInfos();
    FFillPF->RemoveImagePathInfos();
}
