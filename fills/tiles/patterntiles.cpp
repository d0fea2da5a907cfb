// Pattern tiles: defaults, copies, the record of every kind and loading by type code.
#include "fills/tiles/patterntiles.h"

#include "fills/fillfiler.h"
#include "foundation/filer.h"
#include "platform/gdiplus/gptexturebrush.h"

namespace {

// Creates the six kinds of tile with defaults, as copies or from a stream, and writes them back. A
// record is the type code followed by the kind's values; Load consumes the code and the chosen
// class's reader constructor goes on from there, so each ReadValues must follow the field order of
// its Write exactly. Copies go through the constructors that take a Source, which take over values
// only from a tile of the same kind and otherwise leave defaults. Every tile owns its fills alone,
// so copying a tile duplicates them.
std::unique_ptr<TPatternFill> copyOf(const std::unique_ptr<TPatternFill>& source)
{
    return std::make_unique<TPatternFill>(source.get());
}

std::unique_ptr<TPatternFill> colourList(TARGB color0, TARGB color1)
{
    // Positions 0 and 1 of a multicolour fill receive the two colours; the rectangle and lozenge
    // defaults are built this way.
    auto fill = std::make_unique<TPatternFill>();
    fill->SetFillType(pftMultiColor);
    fill->SetFillColors(0, color0);
    fill->SetFillColors(1, color1);
    return fill;
}

float readLength(TReader& reader, float fallback)
{
    // All tile lengths share one permitted range, while the fallback is the caller's, since each
    // kind has its own usual size.
    return ReadRanged(reader, TileLengthRange, fallback);
}

float readFugen(TReader& reader, float fallback)
{
    return ReadRanged(reader, TileFugenRange, fallback);
}

float readDrehung(TReader& reader)
{
    // An angle has an equivalent within one turn, so it is wrapped, starting at the range's lower
    // end, where lengths and joint widths need a fallback.
    return float(WrapStoredDegrees(reader.ReadFloat(), TileDrehungRange.Min));
}

// A damaged file may hold any ordinal; one outside the members reads as the first.
template <typename E>
E readEnum(TReader& reader, E last)
{
    // The members must run without gaps from 0 to last, so last has to be the highest one: a new
    // member added behind it would read as 0 until the call is changed. A stored -1 or last + 1
    // also gives E(0).
    const int32_t value = reader.ReadInteger();
    return (value >= 0 && value <= int32_t(last)) ? E(value) : E(0);
}

// The common tail of every kind's values: joint width, colour and rotation in the record's order.
void writeJoint(TWriter& writer, float fugenBreite, TARGB fugenFarbe, float drehung)
{
    // Only kinds that store these three side by side can use this. Rectangles and parquet have
    // other fields between them and write each value themselves.
    writer.WriteFloat(fugenBreite);
    WriteUnsigned(writer, fugenFarbe);
    writer.WriteFloat(drehung);
}

} // namespace

TPatternTileBasic::~TPatternTileBasic() = default;

std::unique_ptr<TPatternTileBasic> TPatternTileBasic::Load(TReader& Reader)
{
    // Only the low byte selects the kind, so a stored 0x0103 is treated like 3.
    switch (Reader.ReadInteger() & 0xFF) {
    case pttRaute: return std::make_unique<TPatternTileRaute>(Reader);
    case pttSechseck: return std::make_unique<TPatternTileSechseck>(Reader);
    case pttAchteck: return std::make_unique<TPatternTileAchteck>(Reader);
    case pttEllenbogen: return std::make_unique<TPatternTileEllenbogen>(Reader);
    case pttParkett: return std::make_unique<TPatternTileParkett>(Reader);
    // pttRechteck has no case of its own and arrives here together with unknown codes, whose
    // remaining values are then read in the rectangle's order.
    default: return std::make_unique<TPatternTileRechteck>(Reader);
    }
}

// Kind decides the class and Source only offers values. When Source is null or of another kind,
// the new tile has its defaults. Kind is compared whole here, without the masking Load does, and
// an unknown one gives a rectangle.
std::unique_ptr<TPatternTileBasic> TPatternTileBasic::Make(int Kind, const TPatternTileBasic* Source)
{
    switch (Kind) {
    case pttRaute: return std::make_unique<TPatternTileRaute>(Source);
    case pttSechseck: return std::make_unique<TPatternTileSechseck>(Source);
    case pttAchteck: return std::make_unique<TPatternTileAchteck>(Source);
    case pttEllenbogen: return std::make_unique<TPatternTileEllenbogen>(Source);
    case pttParkett: return std::make_unique<TPatternTileParkett>(Source);
    default: return std::make_unique<TPatternTileRechteck>(Source);
    }
}

void TPatternTileBasic::Write(TWriter& Writer) const
{
    // Each kind's Write calls this first, because Load needs the code before it can choose the
    // class that reads the rest.
    Writer.WriteInteger(int32_t(FTileType));
}

// An empty body, so that a kind with nothing to prepare needs no override.
void TPatternTileBasic::CreateTexture() {}

void TPatternTileBasic::copyJoints(const TPatternTileBasic& Source)
{
    // Only the three joint values are taken over; the tile type stays as the constructor of the
    // new object set it.
    FFugenBreite = Source.FFugenBreite;
    FFugenFarbe = Source.FFugenFarbe;
    FDrehung = Source.FDrehung;
}

// --- Rectangles

TPatternTileRechteck::TPatternTileRechteck() : TPatternTileBasic(pttRechteck, 4)
{
    setDefaults();
}

TPatternTileRechteck::TPatternTileRechteck(TReader& Reader) : TPatternTileBasic(pttRechteck, 4)
{
    ReadValues(Reader);
    // This comes after the values are read, so that nothing prepared from earlier ones remains.
    // Called from a constructor, it runs this class's version even when a derived class is being
    // built.
    CreateTexture();
}

TPatternTileRechteck::TPatternTileRechteck(const TPatternTileBasic* Source) : TPatternTileBasic(pttRechteck, 4)
{
    // The cast gives null both for a null Source and for a tile of another kind, so one test
    // covers the two cases.
    const auto* source = dynamic_cast<const TPatternTileRechteck*>(Source);
    if (!source) {
        setDefaults();
        return;
    }
    FSizeX = source->FSizeX;
    FSizeY = source->FSizeY;
    copyJoints(*source);
    FVersatz = source->FVersatz;
    FFortlaufend = source->FFortlaufend;
    FKachelFuellung = copyOf(source->FKachelFuellung);
    // The source's brush is not copied; the new tile starts without one.
    CreateTexture();
}

TPatternTileRechteck::~TPatternTileRechteck() = default;

void TPatternTileRechteck::setDefaults()
{
    // Only the fill is set here. Sizes and joint values keep what the object was constructed with,
    // so this does not return a changed tile to its defaults.
    FKachelFuellung = colourList(0xFFB22222, 0xFFCD853F);
    CreateTexture();
}

void TPatternTileRechteck::ReadValues(TReader& Reader)
{
    FSizeX = readLength(Reader, 100);
    FSizeY = readLength(Reader, 50);
    FFugenBreite = readFugen(Reader, 4);
    // Offset and running flag stand between joint width and joint colour in this record, unlike in
    // the other kinds.
    FVersatz = readEnum(Reader, ptrvDreiViertel);
    FFortlaufend = Reader.ReadBoolean();
    FFugenFarbe = ReadUnsigned(Reader);
    FDrehung = readDrehung(Reader);
    FKachelFuellung = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileRechteck::Write(TWriter& Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer.WriteFloat(FSizeX);
    Writer.WriteFloat(FSizeY);
    Writer.WriteFloat(FFugenBreite);
    Writer.WriteInteger(int32_t(FVersatz));
    Writer.WriteBoolean(FFortlaufend);
    WriteUnsigned(Writer, FFugenFarbe);
    Writer.WriteFloat(FDrehung);
    // The fill is used without a null test, which holds because every constructor of this class
    // sets one: setDefaults, ReadValues or the copy.
    FKachelFuellung->Write(Writer);
}

void TPatternTileRechteck::CreateTexture()
{
    // A brush made from earlier values must not be used again. It is only dropped here and nothing
    // is built in its place.
    FBrush.reset();
}

std::unique_ptr<TPatternTileBasic> TPatternTileRechteck::Clone() const
{
    // The object passes itself as Source, so the cast in that constructor succeeds and the values
    // are copied instead of defaulted.
    return std::make_unique<TPatternTileRechteck>(this);
}

// --- Lozenges

TPatternTileRaute::TPatternTileRaute() : TPatternTileBasic(pttRaute, 4)
{
    setDefaults();
}

TPatternTileRaute::TPatternTileRaute(TReader& Reader) : TPatternTileBasic(pttRaute, 4)
{
    ReadValues(Reader);
    CreateTexture();
}

TPatternTileRaute::TPatternTileRaute(const TPatternTileBasic* Source) : TPatternTileBasic(pttRaute, 4)
{
    const auto* source = dynamic_cast<const TPatternTileRaute*>(Source);
    // Without a lozenge as source the fill pointer is still empty at this point, so the defaults
    // must be set before returning.
    if (!source) {
        setDefaults();
        return;
    }
    FRautenBreite = source->FRautenBreite;
    FRautenHoehe = source->FRautenHoehe;
    FRautenFuellung = copyOf(source->FRautenFuellung);
    copyJoints(*source);
    CreateTexture();
}

TPatternTileRaute::~TPatternTileRaute() = default;

void TPatternTileRaute::setDefaults()
{
    FRautenFuellung = colourList(0xFF008000, 0xFFFFA500);
    // The default lozenges differ from the default rectangles in this switch as well as in their
    // colours, so it has to be set on the new fill each time.
    FRautenFuellung->SetLineByLine(true);
    CreateTexture();
}

void TPatternTileRaute::ReadValues(TReader& Reader)
{
    // Width comes before height. Both are plain floats, so reading them in the wrong order would
    // raise no error and only distort the tile.
    FRautenBreite = readLength(Reader, 90);
    FRautenHoehe = readLength(Reader, 150);
    FFugenBreite = readFugen(Reader, 4);
    FFugenFarbe = ReadUnsigned(Reader);
    FDrehung = readDrehung(Reader);
    FRautenFuellung = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileRaute::Write(TWriter& Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer.WriteFloat(FRautenBreite);
    Writer.WriteFloat(FRautenHoehe);
    writeJoint(Writer, FFugenBreite, FFugenFarbe, FDrehung);
    FRautenFuellung->Write(Writer);
}

std::unique_ptr<TPatternTileBasic> TPatternTileRaute::Clone() const
{
    return std::make_unique<TPatternTileRaute>(this);
}

// --- Hexagons

TPatternTileSechseck::TPatternTileSechseck()
    : TPatternTileBasic(pttSechseck, 5), FFuellung(std::make_unique<TPatternFill>())
{
}

TPatternTileSechseck::TPatternTileSechseck(TReader& Reader) : TPatternTileBasic(pttSechseck, 5)
{
    // The fill pointer is empty until this call, which creates the fill from the record; the other
    // values are read before it.
    ReadValues(Reader);
}

// Delegating to the default constructor first gives a complete tile, fill included. A null Source
// or one of another kind then needs no branch of its own, and a matching one overwrites the
// defaults.
TPatternTileSechseck::TPatternTileSechseck(const TPatternTileBasic* Source) : TPatternTileSechseck()
{
    if (const auto* source = dynamic_cast<const TPatternTileSechseck*>(Source)) {
        FGroesse = source->FGroesse;
        FFuellung = copyOf(source->FFuellung);
        FAufSpitze = source->FAufSpitze;
        copyJoints(*source);
    }
}

TPatternTileSechseck::~TPatternTileSechseck() = default;

void TPatternTileSechseck::ReadValues(TReader& Reader)
{
    FGroesse = readLength(Reader, 150);
    // The flag lies between the size and the joint values, which follow in writeJoint's order:
    // width, colour, rotation.
    FAufSpitze = Reader.ReadBoolean();
    FFugenBreite = readFugen(Reader, 5);
    FFugenFarbe = ReadUnsigned(Reader);
    FDrehung = readDrehung(Reader);
    FFuellung = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileSechseck::Write(TWriter& Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer.WriteFloat(FGroesse);
    Writer.WriteBoolean(FAufSpitze);
    writeJoint(Writer, FFugenBreite, FFugenFarbe, FDrehung);
    FFuellung->Write(Writer);
}

std::unique_ptr<TPatternTileBasic> TPatternTileSechseck::Clone() const
{
    return std::make_unique<TPatternTileSechseck>(this);
}

// --- Octagons with squares

TPatternTileAchteck::TPatternTileAchteck()
    : TPatternTileBasic(pttAchteck, 5), FFuellungA(std::make_unique<TPatternFill>()),
      FFuellungQ(std::make_unique<TPatternFill>())
{
}

TPatternTileAchteck::TPatternTileAchteck(TReader& Reader) : TPatternTileBasic(pttAchteck, 5)
{
    ReadValues(Reader);
}

TPatternTileAchteck::TPatternTileAchteck(const TPatternTileBasic* Source) : TPatternTileAchteck()
{
    if (const auto* source = dynamic_cast<const TPatternTileAchteck*>(Source)) {
        FGroesse = source->FGroesse;
        // Each fill gets its own duplicate, so changing one in the copy leaves the source tile as
        // it is.
        FFuellungA = copyOf(source->FFuellungA);
        FFuellungQ = copyOf(source->FFuellungQ);
        FGedreht = source->FGedreht;
        copyJoints(*source);
    }
}

TPatternTileAchteck::~TPatternTileAchteck() = default;

void TPatternTileAchteck::ReadValues(TReader& Reader)
{
    FGroesse = readLength(Reader, 300);
    FGedreht = Reader.ReadBoolean();
    FFugenBreite = readFugen(Reader, 5);
    FFugenFarbe = ReadUnsigned(Reader);
    FDrehung = readDrehung(Reader);
    // The two fills have the same record form, so only their order tells them apart: A first, then
    // Q. Swapping them here or in Write would exchange them without any error.
    FFuellungA = std::make_unique<TPatternFill>(Reader);
    FFuellungQ = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileAchteck::Write(TWriter& Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer.WriteFloat(FGroesse);
    Writer.WriteBoolean(FGedreht);
    writeJoint(Writer, FFugenBreite, FFugenFarbe, FDrehung);
    FFuellungA->Write(Writer);
    FFuellungQ->Write(Writer);
}

std::unique_ptr<TPatternTileBasic> TPatternTileAchteck::Clone() const
{
    return std::make_unique<TPatternTileAchteck>(this);
}

// --- Herringbone

TPatternTileEllenbogen::TPatternTileEllenbogen()
    : TPatternTileBasic(pttEllenbogen, 2), FFuellungH(std::make_unique<TPatternFill>(TARGB(0xFF808000))),
      FFuellungV(std::make_unique<TPatternFill>(TARGB(0xFFCD853F)))
{
}

TPatternTileEllenbogen::TPatternTileEllenbogen(TReader& Reader) : TPatternTileBasic(pttEllenbogen, 2)
{
    ReadValues(Reader);
}

TPatternTileEllenbogen::TPatternTileEllenbogen(const TPatternTileBasic* Source) : TPatternTileEllenbogen()
{
    // Runs only for a source of this kind; otherwise the two differently coloured fills of the
    // default constructor remain.
    if (const auto* source = dynamic_cast<const TPatternTileEllenbogen*>(Source)) {
        FLaenge = source->FLaenge;
        FGespiegelt = source->FGespiegelt;
        FFuellungH = copyOf(source->FFuellungH);
        FFuellungV = copyOf(source->FFuellungV);
        copyJoints(*source);
    }
}

TPatternTileEllenbogen::~TPatternTileEllenbogen() = default;

void TPatternTileEllenbogen::ReadValues(TReader& Reader)
{
    FLaenge = readLength(Reader, 200);
    FGespiegelt = Reader.ReadBoolean();
    FFugenBreite = readFugen(Reader, 2);
    FFugenFarbe = ReadUnsigned(Reader);
    FDrehung = readDrehung(Reader);
    // H is read before V, as Write puts them out; nothing in the record marks which is which.
    FFuellungH = std::make_unique<TPatternFill>(Reader);
    FFuellungV = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileEllenbogen::Write(TWriter& Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer.WriteFloat(FLaenge);
    Writer.WriteBoolean(FGespiegelt);
    writeJoint(Writer, FFugenBreite, FFugenFarbe, FDrehung);
    FFuellungH->Write(Writer);
    FFuellungV->Write(Writer);
}

std::unique_ptr<TPatternTileBasic> TPatternTileEllenbogen::Clone() const
{
    return std::make_unique<TPatternTileEllenbogen>(this);
}

// --- Parquet

TPatternTileParkett::TPatternTileParkett()
    : TPatternTileBasic(pttParkett, 2), FFuellungH1(std::make_unique<TPatternFill>(TARGB(0xFF808000))),
      FFuellungH2(std::make_unique<TPatternFill>(TARGB(0xFF808000))),
      FFuellungV1(std::make_unique<TPatternFill>(TARGB(0xFFCD853F))),
      FFuellungV2(std::make_unique<TPatternFill>(TARGB(0xFFCD853F)))
{
}

TPatternTileParkett::TPatternTileParkett(TReader& Reader) : TPatternTileBasic(pttParkett, 2)
{
    ReadValues(Reader);
}

TPatternTileParkett::TPatternTileParkett(const TPatternTileBasic* Source) : TPatternTileParkett()
{
    if (const auto* source = dynamic_cast<const TPatternTileParkett*>(Source)) {
        FLaenge = source->FLaenge;
        FFuellungH1 = copyOf(source->FFuellungH1);
        FFuellungH2 = copyOf(source->FFuellungH2);
        FFuellungV1 = copyOf(source->FFuellungV1);
        FFuellungV2 = copyOf(source->FFuellungV2);
        copyJoints(*source);
        FAnordnung = source->FAnordnung;
        // The setter is used instead of the field so that FHorizontal follows the copied offset.
        SetVersatz(source->FVersatz);
    }
}

TPatternTileParkett::~TPatternTileParkett() = default;

// Keeps FHorizontal in step with FVersatz, so the offset should be changed only through here. The
// test relies on the order of the enumeration: members up to and including tpvLinks count as
// horizontal, later ones such as tpvOben do not. FHorizontal is not stored in the record.
void TPatternTileParkett::SetVersatz(TTileParkettVersatz Value)
{
    FVersatz = Value;
    FHorizontal = Value <= tpvLinks;
}

void TPatternTileParkett::ReadValues(TReader& Reader)
{
    FLaenge = readLength(Reader, 100);
    FFugenBreite = readFugen(Reader, 2);
    FFugenFarbe = ReadUnsigned(Reader);
    // Arrangement and offset stand between joint colour and rotation, which is why Write cannot
    // use writeJoint for this kind.
    FAnordnung = readEnum(Reader, tpaVVHH);
    // An offset outside the enumeration reads as its first member, and the setter then marks the
    // tile as horizontal.
    SetVersatz(readEnum(Reader, tpvOben));
    FDrehung = readDrehung(Reader);
    // The four fills follow in the fixed order H1, H2, V1, V2, and each must be read even if its
    // fill is not wanted, because the next one starts where it ends.
    FFuellungH1 = std::make_unique<TPatternFill>(Reader);
    FFuellungH2 = std::make_unique<TPatternFill>(Reader);
    FFuellungV1 = std::make_unique<TPatternFill>(Reader);
    FFuellungV2 = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileParkett::Write(TWriter& Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer.WriteFloat(FLaenge);
    Writer.WriteFloat(FFugenBreite);
    WriteUnsigned(Writer, FFugenFarbe);
    // Enumerations are stored as their ordinals, so reordering the members would change the
    // meaning of saved layouts.
    Writer.WriteInteger(int32_t(FAnordnung));
    Writer.WriteInteger(int32_t(FVersatz));
    Writer.WriteFloat(FDrehung);
    FFuellungH1->Write(Writer);
    FFuellungH2->Write(Writer);
    FFuellungV1->Write(Writer);
    FFuellungV2->Write(Writer);
}

std::unique_ptr<TPatternTileBasic> TPatternTileParkett::Clone() const
{
    return std::make_unique<TPatternTileParkett>(this);
}
