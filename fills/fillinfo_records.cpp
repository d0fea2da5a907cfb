// Fill descriptor records: the current one with its three places of DoFill, and the forms of older layouts.
#include "fills/fillinfo.h"

#include "drawing/imagefilter/imageinfos.h"
#include "fills/textures/structures.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

// Moves a fill descriptor between its members and a layout record, and turns older records into
// the same members. Read and Write handle the current record and must keep one order of values.
// FDoFill stands first or last in it, or is left alone here: Read takes the place from its caller,
// Write from FDoFillRead, and the two have to agree. The older readers collect plain values first,
// and ReadV12 and ReadOhneBild then let SetOldBackground build the background.
void TFillInfo::Read(TReader& Reader, TFillReadType DoFillRead)
{
    if (DoFillRead == frtReadFirst)
        FDoFill = Reader.ReadBoolean();
    FDrawStructure = Reader.ReadBoolean();
    SetFillBG(TFillBasic::Load(Reader));
    SetFillPF(TFillBasic::Load(Reader));
    FPattern = TPatternBasic::Load(Reader);
    FStructure = Strukturen().GetItem(Reader);
    if (DoFillRead == frtReadLast)
        FDoFill = Reader.ReadBoolean();
}

void TFillInfo::ReadV12(TReader& Reader, TFillReadType DoFillRead)
{
    if (DoFillRead == frtReadFirst)
        FDoFill = Reader.ReadBoolean();
    // Each part below is read whatever the kind is, because the record holds them all and the next
    // value would otherwise be read from the wrong place.
    const TFillType kind = ConvertOldFillType(Reader.ReadInteger());
    TFillBlending blend;
    blend.ReadV12(Reader);
    const QString textureName = Reader.ReadString();
    THatchInfo hatch;
    const bool hasHatch = FileVersion >= 10;
    if (hasHatch)
        ReadHatchInfo(Reader, hatch);
    TImageInfos image;
    image.Read(Reader, FileVersion, false, false);
    SetOldBackground(kind, blend, textureName, hasHatch ? &hatch : nullptr, &image);
    if (DoFillRead == frtReadLast)
        FDoFill = Reader.ReadBoolean();
}

// This record has no kind number, so the background becomes a blend and FDoFill keeps its value.
void TFillInfo::ReadV2(TReader& Reader)
{
    TFillBlending blend;
    blend.ReadV2(Reader);
    FFillBG = TFillPtr(new TFillBlending(&blend));
}

void TFillInfo::ReadOhneBild(TReader& Reader)
{
    const TFillType kind = ConvertOldFillType(Reader.ReadInteger());
    // Colours, alphas from version 10 on, and the gradient kind: the colour record of the version.
    TFillBlending blend;
    blend.ReadV12(Reader);
    THatchInfo hatch;
    ReadHatchInfo(Reader, hatch);
    const QString textureName = Reader.ReadString();
    // Without image values in the record a picture cannot be rebuilt, so that kind gets the empty
    // fill.
    SetOldBackground(kind == ftImage ? ftNone : kind, blend, textureName, &hatch, nullptr);
    FDoFill = kind != ftNone;
}

// Replaces only the background; the new fill is built from the passed values, which are locals of
// the calling reader.
void TFillInfo::SetOldBackground(TFillType kind, const TFillBlending& blend, const QString& textureName,
                                 const THatchInfo* hatch, const TImageInfos* image)
{
    switch (kind) {
    case ftImage: FFillBG = TFillPtr(image ? static_cast<TFillBasic*>(new TFillImage(*image)) : EmptyFill()); break;
    case ftBlending: FFillBG = TFillPtr(new TFillBlending(&blend)); break;
    case ftTexture: FFillBG = TFillPtr(new TFillTexture(textureName)); break;
    // Layouts before version 10 store no hatch values: such a hatch gets the default one.
    case ftHatched: FFillBG = TFillPtr(hatch ? new TFillHatch(*hatch) : new TFillHatch()); break;
    case ftNone: FFillBG = TFillPtr(EmptyFill()); break;
    }
}

void TFillInfo::Write(TWriter& Writer) const
{
    if (FDoFillRead == frtReadFirst)
        Writer.WriteBoolean(FDoFill);
    Writer.WriteBoolean(FDrawStructure);
    FFillBG->Write(Writer);
    FFillPF->Write(Writer);
    FPattern->Write(Writer);
    FStructure->WriteIdent(Writer);
    if (FDoFillRead == frtReadLast)
        Writer.WriteBoolean(FDoFill);
}
