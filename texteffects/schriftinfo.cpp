// Font effect settings of a text-bearing field: defaults, copying, the two stored records and the list operations.
#include "texteffects/schriftinfo.h"

#include "drawing/gphelpers.h"
#include "drawing/images/imagefiler.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"
#include "foundation/filerhelpers.h"
#include "foundation/zentral.h"
#include "platform/colors.h"
#include "texteffects/effectlists.h"

#include <algorithm>

namespace {

// Holds the text effect settings of a field and moves them between objects and files. Read chooses
// by FileVersion between the current record and the short one of versions up to 22, and both ways
// end in ClampStored, so stored values are brought into range before use. Write produces the
// current record alone; its order of fields must match Read's exactly, as nothing in the record
// names a field. A new setting therefore has to go into Assign, Read and Write together. The
// remaining methods edit the colour, angle and offset lists.
TARGB readColor(TReader& reader)
{
    return TARGB(uint32_t(reader.ReadInt64()));
}
// Goes out as a 64-bit number because an opaque colour does not fit a signed 32-bit one:
// 0xFFFF0000 is written as 4294901760. readColor cuts it back to the low 32 bits.
void writeColor(TWriter& writer, TARGB color)
{
    writer.WriteInteger(int64_t(color));
}

} // namespace

// Maps a running number k, which must not be negative, to a colour of the list. Plain counting
// starts over after the last colour; oscillating runs back and forth without doubling the end
// colours. With 4 colours the period is 6 and k = 0 to 6 gives 0, 1, 2, 3, 2, 1, 0.
int MultiColorIndex(int k, int count, bool oscillating)
{
    // Also keeps the divisions below from a divisor of 0, which a count of 0 or, when oscillating,
    // of 1 would give. An empty list yields 0 too, so the caller must check for it before using
    // the index.
    if (count <= 1)
        return 0;
    if (!oscillating)
        return k % count;
    const int period = 2 * count - 2;
    const int i = k % period;
    // On the way back the distance to the period's end is the index: k = 5 with 4 colours gives 6
    // - 5 = 1.
    return i < count ? i : period - i;
}

// Creates the fill object that the other methods use without a null check. The lists start with
// six fill colours, four outline colours and two opposite angles and offsets each.
TSchriftInfo::TSchriftInfo(TDoPaintFlaeche DoPaintFlaeche)
    : FFuellung(std::make_unique<TFillInfo>(bfColor1, 0xFFFFFFFF, 0xFFFFFF00, true, frtNone)),
      FMehrfarben{0xFF0000FF, 0xFFFFA500, 0xFF008000, 0xFFFFFF00, 0xFFFF0000, 0xFFFF00FF},
      FMehrfarbenUL{0xFFDA70D6, 0xFF8B4513, 0xFF48D1CC, 0xFFC71585}, FCharRotates{-5.0f, 5.0f},
      FCharOffsets{TGPPointF(0, 2.0f), TGPPointF(0, -2.0f)}, FDoPaintFlaeche(std::move(DoPaintFlaeche))
{
}

// Defined here, where TFillInfo is a complete type, as the unique_ptr needs that to delete it.
TSchriftInfo::~TSchriftInfo() = default;

// Copies the settings but not FDoPaintFlaeche: the callback stays the one this object was made
// with. Null and the object itself are ignored.
void TSchriftInfo::Assign(const TSchriftInfo* s)
{
    if (!s || s == this)
        return;
    FTextEffekt = s->FTextEffekt;
    FTextFuellung = s->FTextFuellung;
    FTextOutline = s->FTextOutline;
    FTextHG = s->FTextHG;
    FTextHGForm = s->FTextHGForm;
    FTextHGKomplett = s->FTextHGKomplett;
    FTextRotFuellung = s->FTextRotFuellung;
    FEffektRichtung = s->FEffektRichtung;
    FFarbeSchatten = s->FFarbeSchatten;
    FFarbeHell = s->FFarbeHell;
    FFarbeDunkel = s->FFarbeDunkel;
    FFarbeExtrude = s->FFarbeExtrude;
    FFarbeGluehen = s->FFarbeGluehen;
    FBreiteSchatten = s->FBreiteSchatten;
    FBreiteRelief = s->FBreiteRelief;
    FBreiteExtrude = s->FBreiteExtrude;
    FBreiteGluehen = s->FBreiteGluehen;
    FWeicherEffekt = s->FWeicherEffekt;
    // Copies into this object's own fill, so the two objects never share one.
    FFuellung->Copy(s->FFuellung.get());
    FMehrfarben = s->FMehrfarben;
    FMFFuellOsz = s->FMFFuellOsz;
    FMFFFarbenBereich = s->FMFFFarbenBereich;
    FMFFGrauErlaubt = s->FMFFGrauErlaubt;
    FFarbeUL1 = s->FFarbeUL1;
    FFarbeUL2 = s->FFarbeUL2;
    FFarbeGL1 = s->FFarbeGL1;
    FFarbeGL2 = s->FFarbeGL2;
    FMehrfarbenUL = s->FMehrfarbenUL;
    FMFUmrissOsz = s->FMFUmrissOsz;
    FMULFarbenBereich = s->FMULFarbenBereich;
    FMULGrauErlaubt = s->FMULGrauErlaubt;
    FULRounded = s->FULRounded;
    FBreiteUL1 = s->FBreiteUL1;
    FBreiteUL2 = s->FBreiteUL2;
    FBreiteGL1 = s->FBreiteGL1;
    FBreiteGL2 = s->FBreiteGL2;
    FCharRotate = s->FCharRotate;
    FCharMaxRotate = s->FCharMaxRotate;
    FCharRotates = s->FCharRotates;
    FCharOffset = s->FCharOffset;
    FCharMaxOffsetX = s->FCharMaxOffsetX;
    FCharMaxOffsetY = s->FCharMaxOffsetY;
    FCharOffsets = s->FCharOffsets;
    FFarbeHGGluehen = s->FFarbeHGGluehen;
    FFarbeHGOversized = s->FFarbeHGOversized;
    FFarbeHGPolygon = s->FFarbeHGPolygon;
    FRelSizeHGGluehen = s->FRelSizeHGGluehen;
    FRelSizeHGOversized = s->FRelSizeHGOversized;
    FRelSizeHGPolygonX = s->FRelSizeHGPolygonX;
    FRelSizeHGPolygonY = s->FRelSizeHGPolygonY;
    FSmoothHGPolygon = s->FSmoothHGPolygon;
    FHGPolyRoundSize = s->FHGPolyRoundSize;
    FHGPolyLevelSize = s->FHGPolyLevelSize;
    FHGPolyHexaSize = s->FHGPolyHexaSize;
    FHGPolyBulgeSize = s->FHGPolyBulgeSize;
}

// The fill matters just when the text is painted with it; otherwise its resources are not
// reported.
void TSchriftInfo::UpdateUsedResources()
{
    if (FTextFuellung == tfFuellung)
        FFuellung->UpdateUsedStruktur();
}

void TSchriftInfo::Read(TReader& Reader)
{
    // The old record has far fewer fields. Those it lacks keep what the object held, which for a
    // new object are the defaults.
    if (FileVersion <= 22) {
        ReadV22(Reader);
        ClampStored();
        return;
    }
    FTextEffekt = TTextEffekt(Reader.ReadInteger());
    FTextFuellung = TTextFuellung(Reader.ReadInteger());
    FTextOutline = TTextOutline(Reader.ReadInteger());
    FTextHG = TTextHintergrund(Reader.ReadInteger());
    FTextHGForm = TGPBkgrShapeForm(Reader.ReadInteger());
    FTextHGKomplett = Reader.ReadBoolean();
    FTextRotFuellung = TTextRotFuellung(Reader.ReadInteger());
    FEffektRichtung = TGPShadowDirection(Reader.ReadInteger());
    // The order in these pointer lists is the order in the file, here and in the loops below;
    // Write goes through the same names in the same order.
    for (TARGB* c : {&FFarbeSchatten, &FFarbeHell, &FFarbeDunkel, &FFarbeExtrude, &FFarbeGluehen})
        *c = readColor(Reader);
    for (float* f : {&FBreiteSchatten, &FBreiteRelief, &FBreiteExtrude, &FBreiteGluehen})
        *f = float(Reader.ReadFloat());
    FWeicherEffekt = Reader.ReadBoolean();
    FMehrfarben = ReadGPColors(Reader);
    FMFFuellOsz = Reader.ReadBoolean();
    FMFFFarbenBereich = TRandomColorRange(Reader.ReadInteger());
    FMFFGrauErlaubt = Reader.ReadBoolean();
    for (TARGB* c : {&FFarbeUL1, &FFarbeUL2, &FFarbeGL1, &FFarbeGL2})
        *c = readColor(Reader);
    FMehrfarbenUL = ReadGPColors(Reader);
    FMFUmrissOsz = Reader.ReadBoolean();
    FMULFarbenBereich = TRandomColorRange(Reader.ReadInteger());
    FMULGrauErlaubt = Reader.ReadBoolean();
    FULRounded = Reader.ReadBoolean();
    for (float* f : {&FBreiteUL1, &FBreiteUL2, &FBreiteGL1, &FBreiteGL2})
        *f = float(Reader.ReadFloat());
    FCharRotate = Reader.ReadBoolean();
    FCharMaxRotate = float(Reader.ReadFloat());
    // Read into the filer's own array type first and then converted to the member's.
    TSingleDynArray rotates;
    ReadSingleArray(Reader, rotates);
    FCharRotates.assign(rotates.cbegin(), rotates.cend());
    FCharOffset = Reader.ReadBoolean();
    FCharMaxOffsetX = float(Reader.ReadFloat());
    FCharMaxOffsetY = float(Reader.ReadFloat());
    // The loop appends, so offsets from before, such as the constructor's two, must go first.
    FCharOffsets.clear();
    for (const QPointF& p : ReadPointFArray(Reader))
        FCharOffsets.emplace_back(float(p.x()), float(p.y()));
    for (TARGB* c : {&FFarbeHGGluehen, &FFarbeHGOversized, &FFarbeHGPolygon})
        *c = readColor(Reader);
    for (float* f : {&FRelSizeHGGluehen, &FRelSizeHGOversized, &FRelSizeHGPolygonX, &FRelSizeHGPolygonY,
                     &FSmoothHGPolygon, &FHGPolyRoundSize, &FHGPolyLevelSize, &FHGPolyHexaSize, &FHGPolyBulgeSize})
        *f = float(Reader.ReadFloat());
    // The fill writes a record of its own and comes last, as in Write.
    FFuellung->Read(Reader);
    ClampStored();
}

// Has the same name as the free function that limits a single value, which it hides; hence the
// leading :: in the calls.
void TSchriftInfo::ClampStored()
{
    // Thinner effects than the panels offer cost nothing, so only the top of their range is enforced.
    for (float* f : {&FBreiteSchatten, &FBreiteRelief, &FBreiteExtrude, &FBreiteGluehen, &FBreiteUL1, &FBreiteUL2,
                     &FBreiteGL1, &FBreiteGL2})
        *f = ::ClampStored(*f, 0, EffektBreiteRange.Max);
    // Sizes relative to the text are held to both ends of their range, unlike the widths above,
    // whose lower limit is 0.
    for (float* f : {&FRelSizeHGGluehen, &FRelSizeHGOversized, &FRelSizeHGPolygonX, &FRelSizeHGPolygonY,
                     &FSmoothHGPolygon, &FHGPolyRoundSize, &FHGPolyLevelSize, &FHGPolyHexaSize, &FHGPolyBulgeSize})
        *f = ::ClampStored(*f, EffektRelSizeRange);
    ClampDancingChars(FCharMaxRotate, FCharRotates, FCharMaxOffsetX, FCharMaxOffsetY, FCharOffsets);
}

// Limits the settings in place and leaves the number of list entries as it is. The two kinds
// differ: a maximum is held to its range as given, while single angles and offsets have a
// direction and may go from minus the range's top to plus it.
void ClampDancingChars(float& MaxRotate, TEffectSingles& Rotates, float& MaxOffsetX, float& MaxOffsetY,
                       TEffectPoints& Offsets)
{
    MaxRotate = ::ClampStored(MaxRotate, TanzDrehungRange);
    for (float& r : Rotates)
        r = ::ClampStored(r, -TanzDrehungRange.Max, TanzDrehungRange.Max);
    MaxOffsetX = ::ClampStored(MaxOffsetX, TanzVersatzRange);
    MaxOffsetY = ::ClampStored(MaxOffsetY, TanzVersatzRange);
    for (TGPPointF& p : Offsets)
        p = TGPPointF(::ClampStored(p.X, -TanzVersatzRange.Max, TanzVersatzRange.Max),
                      ::ClampStored(p.Y, -TanzVersatzRange.Max, TanzVersatzRange.Max));
}

// Translates the record of file versions up to 22, which knew one effect kind with one size, into
// the present separate settings for effect, fill and outline.
void TSchriftInfo::ReadV22(TReader& Reader)
{
    // Each case must read exactly one more integer, even if it has no use for it, or the fields
    // behind it would be read from the wrong place.
    switch (Reader.ReadInteger()) {
    case 1:
        FTextEffekt = teSchatten;
        FTextFuellung = tfSchriftFarbe;
        FBreiteSchatten = float(Reader.ReadInteger());
        break;
    case 2:
        FTextEffekt = teRelief;
        FTextFuellung = tfOhne;
        FBreiteRelief = float(Reader.ReadInteger());
        break;
    case 3:
        FTextEffekt = teGravur;
        FTextFuellung = tfOhne;
        FBreiteRelief = float(Reader.ReadInteger());
        break;
    case 4:
        FTextOutline = toOutline;
        FTextFuellung = tfOhne;
        // The outline gets a fixed width; the stored number is read and dropped.
        FBreiteUL1 = 0.1f;
        Reader.ReadInteger();
        break;
    default: Reader.ReadInteger(); break;
    }
    // Read here because of its place in the record, but applied at the very end.
    const bool effectOn = Reader.ReadBoolean();
    const uint32_t c = uint32_t(Reader.ReadInteger());
    // The old colour has red in its lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    FFarbeUL1 = MakeRGB(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    // From version 13 on a flag says whether the outlined text is filled. The fill record follows
    // in either case and must be read whatever the flag says.
    if (FileVersion >= 13) {
        const bool filled = Reader.ReadBoolean();
        if (filled && FTextOutline == toOutline)
            FTextFuellung = tfFuellung;
        FFuellung->Read(Reader);
    } else {
        FFuellung->ReadV12(Reader);
        // Before version 13 there is no flag, so a fill background other than the empty one stands
        // for "filled".
        if (FFuellung->FillBG() != EmptyFill() && FTextOutline == toOutline)
            FTextFuellung = tfFuellung;
    }
    // Has to come last, since the fill choices above test FTextOutline: cleared earlier, it would
    // keep a stored fill from being taken over.
    if (!effectOn)
        FTextOutline = toNormal;
}

// Mirrors the part of Read for versions above 22, field by field. A change in order, type or
// number of fields needs the same change there and a branch on FileVersion for files already
// written.
void TSchriftInfo::Write(TWriter& Writer) const
{
    for (int v : {int(FTextEffekt), int(FTextFuellung), int(FTextOutline), int(FTextHG), int(FTextHGForm)})
        Writer.WriteInteger(int32_t(v));
    Writer.WriteBoolean(FTextHGKomplett);
    Writer.WriteInteger(int32_t(FTextRotFuellung));
    Writer.WriteInteger(int32_t(FEffektRichtung));
    for (TARGB c : {FFarbeSchatten, FFarbeHell, FFarbeDunkel, FFarbeExtrude, FFarbeGluehen})
        writeColor(Writer, c);
    for (float f : {FBreiteSchatten, FBreiteRelief, FBreiteExtrude, FBreiteGluehen})
        Writer.WriteFloat(f);
    Writer.WriteBoolean(FWeicherEffekt);
    WriteGPColors(Writer, FMehrfarben);
    Writer.WriteBoolean(FMFFuellOsz);
    Writer.WriteInteger(int32_t(FMFFFarbenBereich));
    Writer.WriteBoolean(FMFFGrauErlaubt);
    for (TARGB c : {FFarbeUL1, FFarbeUL2, FFarbeGL1, FFarbeGL2})
        writeColor(Writer, c);
    WriteGPColors(Writer, FMehrfarbenUL);
    Writer.WriteBoolean(FMFUmrissOsz);
    Writer.WriteInteger(int32_t(FMULFarbenBereich));
    Writer.WriteBoolean(FMULGrauErlaubt);
    Writer.WriteBoolean(FULRounded);
    for (float f : {FBreiteUL1, FBreiteUL2, FBreiteGL1, FBreiteGL2})
        Writer.WriteFloat(f);
    Writer.WriteBoolean(FCharRotate);
    Writer.WriteFloat(FCharMaxRotate);
    // Converted to the filer's array type, the counterpart of the assign in Read.
    WriteSingleArray(Writer, TSingleDynArray(FCharRotates.cbegin(), FCharRotates.cend()));
    Writer.WriteBoolean(FCharOffset);
    Writer.WriteFloat(FCharMaxOffsetX);
    Writer.WriteFloat(FCharMaxOffsetY);
    // Offsets are stored as Qt points, so they are rebuilt one by one; their order is kept.
    TQPointFArray offsets;
    for (const TGPPointF& p : FCharOffsets)
        offsets.emplace_back(p.X, p.Y);
    WritePointFArray(Writer, offsets);
    for (TARGB c : {FFarbeHGGluehen, FFarbeHGOversized, FFarbeHGPolygon})
        writeColor(Writer, c);
    for (float f : {FRelSizeHGGluehen, FRelSizeHGOversized, FRelSizeHGPolygonX, FRelSizeHGPolygonY, FSmoothHGPolygon,
                    FHGPolyRoundSize, FHGPolyLevelSize, FHGPolyHexaSize, FHGPolyBulgeSize})
        Writer.WriteFloat(f);
    FFuellung->Write(Writer);
}

// Takes the value as given: the edit methods do not limit anything, which happens just in Read
// through ClampStored.
void TSchriftInfo::CharOffsetsAdd(const TGPPointF& Offset)
{
    FCharOffsets.push_back(Offset);
}
// Shortening cuts entries off at the end, lengthening adds value-initialised ones, and a negative
// number empties the list.
void TSchriftInfo::CharOffsetsAnzahl(int Anzahl)
{
    listSetCount(FCharOffsets, Anzahl);
}
void TSchriftInfo::CharOffsetsDelete(int Index)
{
    listDelete(FCharOffsets, Index);
}
// An index equal to the list's length appends; one beyond it, or a negative one, is ignored.
void TSchriftInfo::CharOffsetsInsert(const TGPPointF& Offset, int Index)
{
    listInsert(FCharOffsets, Offset, Index);
}
// ToIndex is the position the entry has after the move, not the gap it is put into.
void TSchriftInfo::CharOffsetsMove(int FromIndex, int ToIndex)
{
    listMove(FCharOffsets, FromIndex, ToIndex);
}
void TSchriftInfo::CharRotatesAdd(float Rotate)
{
    FCharRotates.push_back(Rotate);
}
// Angles added by lengthening are 0, so they leave their characters unturned.
void TSchriftInfo::CharRotatesAnzahl(int Anzahl)
{
    listSetCount(FCharRotates, Anzahl);
}
void TSchriftInfo::CharRotatesDelete(int Index)
{
    listDelete(FCharRotates, Index);
}
void TSchriftInfo::CharRotatesInsert(float Rotate, int Index)
{
    listInsert(FCharRotates, Rotate, Index);
}
void TSchriftInfo::CharRotatesMove(int FromIndex, int ToIndex)
{
    listMove(FCharRotates, FromIndex, ToIndex);
}
// The colour lists use the GPColor helpers of the drawing code, apart from setting the count,
// which goes through listSetCount.
void TSchriftInfo::MFFFarbeAdd(TARGB Color)
{
    AddGPColor(FMehrfarben, Color);
}
// Colours added by lengthening are 0, which as ARGB is fully transparent, so the caller has to set
// them before they show.
void TSchriftInfo::MFFFarbenAnzahl(int Anzahl)
{
    listSetCount(FMehrfarben, Anzahl);
}
void TSchriftInfo::MFFFarbeDelete(int Index)
{
    DeleteGPColor(FMehrfarben, Index);
}
void TSchriftInfo::MFFFarbeInsert(TARGB Color, int Index)
{
    InsertGPColor(FMehrfarben, Color, Index);
}
void TSchriftInfo::MFFFarbeMove(int FromIndex, int ToIndex)
{
    MoveGPColor(FMehrfarben, FromIndex, ToIndex);
}
// From here on the same operations for FMehrfarbenUL, the outline's list, which is independent of
// the fill's in length and content.
void TSchriftInfo::MULFarbeAdd(TARGB Color)
{
    AddGPColor(FMehrfarbenUL, Color);
}
void TSchriftInfo::MULFarbenAnzahl(int Anzahl)
{
    listSetCount(FMehrfarbenUL, Anzahl);
}
void TSchriftInfo::MULFarbeDelete(int Index)
{
    DeleteGPColor(FMehrfarbenUL, Index);
}
void TSchriftInfo::MULFarbeInsert(TARGB Color, int Index)
{
    InsertGPColor(FMehrfarbenUL, Color, Index);
}
void TSchriftInfo::MULFarbeMove(int FromIndex, int ToIndex)
{
    MoveGPColor(FMehrfarbenUL, FromIndex, ToIndex);
}
