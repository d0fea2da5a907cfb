// Field base persistence: the base record of every field in all its file versions, and raw binary values.
#include "document/fieldbase/feldbasis.h"

#include "document/docstate.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "document/fieldbase/fieldmath.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/services.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <cmath>

namespace {

// Reads and writes the base values of a field as a plain sequence, so reading must follow the
// order of writing exactly. _Read picks the layout by FileVersion: up to 12 the older record with
// whole-number positions, above that _ReadBasis, where further version checks decide which values
// are present. _Write knows just the newest layout, so a value added there needs a matching
// version check in _ReadBasis. Numbers that are not finite and ordinals out of range raise
// EReadError, which leaves the field partly filled. Binary values pass through a memory buffer,
// apart from the base record.
double readFiniteDouble(TReader& Reader)
{
    const double v = Reader.ReadFloat();
    if (!std::isfinite(v))
        throw EReadError(errmsg::InvalidPropertyValue());
    return v;
}

// An enumeration stored as its ordinal; anything outside its members is a damaged file.
template <typename E>
E readOrdinal(TReader& Reader, int Last)
{
    const int32_t v = Reader.ReadInteger();
    // Checked before the cast, so that no value outside the enumeration reaches a field; Last
    // itself is allowed.
    if (v < 0 || v > Last)
        throw EReadError(errmsg::InvalidPropertyValue());
    return E(v);
}

TLayoutBereich* layoutArea(int BlattArt, int SeitenIdx, int Bereich)
{
    return Layout ? Layout->GetBereich(BlattArt, SeitenIdx, Bereich) : nullptr;
}

void showReadPosition(const TReader& Reader)
{
    if (TProgressService* progress = ProgressService())
        progress->PaintLine(Reader.Position());
}

// Saving counts its steps without letting window messages through, so user input cannot change the layout
// in the middle of writing it.
void countWriteStep()
{
    if (TProgressService* progress = ProgressService())
        progress->CountStep();
}

} // namespace

void TFeldBasis::_Read(TReader& Reader)
{
    if (FileVersion <= 12) {
        _ReadBasisV12(Reader);
        return;
    }
    // A field from a file does not count as new, so EndChanging later gives it the small minimum
    // size instead of that of a fresh field.
    FIstNeu = false;
    FChanging = false;
    // The number exists from version 28 on and stands before the base record; in older files the
    // field keeps the FID it already has.
    if (FileVersion > 27)
        FID = Reader.ReadInteger();
    _ReadBasis(Reader);
    showReadPosition(Reader);
}

void TFeldBasis::_ReadBasis(TReader& Reader)
{
    FIstNeu = false;
    FChanging = false;
    const int32_t first = Reader.ReadInteger();
    // -1 stands for a field without an area, and no further area values follow; the field's
    // current area is then left alone. Otherwise newer files hold three numbers and older ones
    // two: 2, 0, 1 selects layoutArea(2, 0, 1), while an older 2, 1 selects layoutArea(0, 2, 1).
    if (first != -1) {
        if (FileVersion > 27) {
            const int32_t seitenIdx = Reader.ReadInteger();
            const int32_t bereich = Reader.ReadInteger();
            SetBereich(layoutArea(first, seitenIdx, bereich));
        } else {
            const int32_t bereich = Reader.ReadInteger();
            SetBereich(layoutArea(0, first, bereich));
        }
    }
    FPosX = ReadFiniteSingle(Reader);
    FPosY = ReadFiniteSingle(Reader);
    FWidth = ReadFiniteSingle(Reader);
    FHeight = ReadFiniteSingle(Reader);
    FAutoWidth = Reader.ReadBoolean();
    FAutoHeight = Reader.ReadBoolean();
    FRelXPos = readOrdinal<TRelXPos>(Reader, rxpRahmenRechts);
    FRelYPos = readOrdinal<TRelYpos>(Reader, rypRahmenUnten);
    // Goes through SetRotate instead of assigning FRotate, and comes after the position and size
    // have been read.
    SetRotate(readFiniteDouble(Reader));
    FRotFilling = Reader.ReadBoolean();
    // From here on each value depends on the version that introduced it. A missing one is not
    // reset, so the field keeps what it had before reading.
    if (FileVersion > 16)
        FSchatten->Read(Reader);
    if (FileVersion > 17)
        FFixiert = Reader.ReadBoolean();
    if (FileVersion > 27) {
        FSnapHPos = readOrdinal<TSnapHPos>(Reader, shpRight);
        FSnapVPos = readOrdinal<TSnapVPos>(Reader, svpBottom);
    }
    if (FileVersion >= 32)
        FSnapMove = Reader.ReadBoolean();
    // Needs the rotation read above, and sets both angles alike so that they start without a
    // difference.
    FAngle = FOldAngle = FldAngle();
}

void TFeldBasis::_ReadBasisV12(TReader& Reader)
{
    FIstNeu = false;
    FChanging = false;
    // Files of program version 2 number their areas one lower.
    int64_t nummer = Reader.ReadInteger();
    if (FileProgVersion < 3)
        ++nummer;
    // The number is held in 64 bits, so raising INT32_MAX by one cannot overflow; the result is
    // then too large and gives no area. Negative numbers fall back to layoutArea(0, 0, 0). In a
    // program version 2 file, -1 becomes 0 and is still looked up as an area number.
    if (nummer >= 0)
        SetBereich(Layout && nummer <= INT32_MAX ? Layout->GetBereichAlt(int(nummer)) : nullptr);
    else
        SetBereich(layoutArea(0, 0, 0));
    FPosX = float(Reader.ReadInteger());
    FPosY = float(Reader.ReadInteger());
    FWidth = float(Reader.ReadInteger());
    FHeight = float(Reader.ReadInteger());
    FAutoWidth = Reader.ReadBoolean();
    FAutoHeight = Reader.ReadBoolean();
    FRelXPos = readOrdinal<TRelXPos>(Reader, rxpRahmenRechts);
    FRelYPos = readOrdinal<TRelYpos>(Reader, rypRahmenUnten);
    // The rotation is present from version 8 and the flag after it from version 9.
    if (FileVersion > 7)
        SetRotate(readFiniteDouble(Reader));
    if (FileVersion > 8)
        FRotFilling = Reader.ReadBoolean();
    FAngle = FOldAngle = FldAngle();
    showReadPosition(Reader);
}

void TFeldBasis::_ReadPrint(TReader& Reader)
{
    _Read(Reader);
}

// Writes the marker and the kind of field that precede a record. A field that cannot be edited
// writes nothing and returns false; _Write skips it by the same test, so head and record are
// either both present or both absent.
bool TFeldBasis::WriteRecordHead(TWriter& Writer) const
{
    if (!FCanEdit)
        return false;
    Writer.WriteBoolean(true);
    Writer.WriteInteger(int32_t(FeldStreamID(FFeldType)));
    return true;
}

void TFeldBasis::_Write(TWriter& Writer)
{
    if (!FCanEdit)
        return;
    Writer.WriteInteger(int32_t(FID));
    const TLayoutBasisSeite* seite = Seite();
    // Relies on a page being found only when FBereich is set. The three numbers are those
    // _ReadBasis passes to layoutArea, in the same order.
    if (seite) {
        Writer.WriteInteger(int32_t(seite->BlattArt()));
        Writer.WriteInteger(int32_t(seite->Index()));
        Writer.WriteInteger(int32_t(FBereich->BereichTyp()));
    } else {
        Writer.WriteInteger(int32_t(-1));
    }
    WriteFiniteSingle(Writer, FPosX);
    WriteFiniteSingle(Writer, FPosY);
    WriteFiniteSingle(Writer, FWidth);
    WriteFiniteSingle(Writer, FHeight);
    Writer.WriteBoolean(FAutoWidth);
    Writer.WriteBoolean(FAutoHeight);
    Writer.WriteInteger(int32_t(FRelXPos));
    Writer.WriteInteger(int32_t(FRelYPos));
    Writer.WriteFloat(FRotate);
    Writer.WriteBoolean(FRotFilling);
    FSchatten->Write(Writer);
    Writer.WriteBoolean(FFixiert);
    Writer.WriteInteger(int32_t(FSnapHPos));
    Writer.WriteInteger(int32_t(FSnapVPos));
    Writer.WriteBoolean(FSnapMove);
    countWriteStep();
}

void TFeldBasis::_WritePrint(TWriter& Writer)
{
    _Write(Writer);
    countWriteStep();
}

bool TFeldBasis::ReadBinaryValue(TReader& Reader, const TStreamProc& LoadProc)
{
    // Looks at the type of the next value without consuming it, so after False the caller can
    // still read the value in another way.
    if (Reader.NextValue() != vaBinary)
        return false;
    // The whole value is taken from the reader before LoadProc runs, so a LoadProc that stops
    // early does not shift the values that follow.
    QByteArray data = Reader.ReadBinary();
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    LoadProc(stream);
    return true;
}

void TFeldBasis::WriteBinaryValue(TWriter& Writer, const TStreamProc& SaveProc)
{
    // Collected in memory first, because WriteBinary takes the finished data in one piece.
    QByteArray data;
    QBuffer stream(&data);
    stream.open(QIODevice::WriteOnly);
    SaveProc(stream);
    stream.close();
    Writer.WriteBinary(data);
}
