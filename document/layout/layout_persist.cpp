// Reading and writing the layout tree: layout values, sheets with their pages, and the readers of older files.
#include "document/layout/layoutbasis.h"

#include "document/fieldbase/fieldmath.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutblatt.h"
#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/services.h"
#include "foundation/zentral.h"

#include <algorithm>
#include <exception>

namespace {

// A stored bleed, in tenths of a millimetre. Past a metre it fits no sheet; pages grown by a larger one would
// reach sizes that no longer read back, so the value is clamped here and a saved layout reads as it was written.
constexpr float MaxBleed = 10000;

float readBleed(TReader& Reader)
{
    return std::clamp(ReadFiniteSingle(Reader), -MaxBleed, MaxBleed);
}

void reportPosition(const TReader& Reader)
{
    if (TProgressService* progress = ProgressService())
        progress->PaintLine(Reader.Position());
}

// A stored format number outside the table is taken as no format rather than as an enum value that does not exist.
TSheetSize readSheetSize(TReader& Reader)
{
    const int32_t stored = Reader.ReadInteger();
    return stored >= 0 && stored < SheetSizeCount ? TSheetSize(stored) : ssUnknown;
}

} // namespace

// --- sheet

bool TLayoutBlatt::_Read(TReader& Reader)
{
    ReadSeiten(Reader);
    reportPosition(Reader);
    return true;
}

bool TLayoutBlatt::_ReadPrint(TReader& Reader)
{
    return _Read(Reader);
}

void TLayoutBlatt::_Write(TWriter& Writer)
{
    WriteSeiten(Writer);
}

void TLayoutBlatt::_WritePrint(TWriter& Writer)
{
    WriteSeiten(Writer);
}

void TLayoutBlatt::ReadSeiten(TReader& Reader)
{
    // Up to version 27 the layout read the pages of the first sheet itself, without framing.
    if (FileVersion <= 27)
        return;
    for (const auto& seite : FSeiten)
        seite->_Read(Reader);
}

void TLayoutBlatt::WriteSeiten(TWriter& Writer)
{
    for (const auto& seite : FSeiten)
        seite->_Write(Writer);
}

// --- layout

bool TLayoutBasis::_Read(TReader& Reader)
{
    try {
        if (FileVersion >= 3)
            ReadValues(Reader);
        else
            ReadV2(Reader);
    } catch (const std::exception&) {
        // The caller reports its general read error; what was read so far stays in the tree.
        return false;
    }
    return true;
}

bool TLayoutBasis::_ReadPrint(TReader& Reader)
{
    try {
        ReadValues(Reader);
    } catch (const std::exception&) {
        return false;
    }
    reportPosition(Reader);
    return true;
}

void TLayoutBasis::_Write(TWriter& Writer)
{
    WriteValues(Writer);
}

void TLayoutBasis::_WritePrint(TWriter& Writer)
{
    WriteValues(Writer);
}

void TLayoutBasis::ReadV2(TReader& Reader) {}

void TLayoutBasis::ReadValues(TReader& Reader)
{
    if (FileVersion < 13) {
        ReadV12(Reader);
        return;
    }
    FBreite = ReadFiniteSingle(Reader);
    FHoehe = ReadFiniteSingle(Reader);
    FFontInfo->Read(Reader);
    if (FileVersion >= 20) {
        FAnschnitte = Reader.ReadBoolean();
        FAnschnLinks = readBleed(Reader);
        FAnschnRechts = readBleed(Reader);
        FAnschnOben = readBleed(Reader);
        FAnschnUnten = readBleed(Reader);
    }
    if (FileVersion >= 21)
        FAddAnschnitte = Reader.ReadBoolean();
    if (FileVersion >= 24) {
        FAvailSheetSizes = FileVersion >= 27 ? Reader.ReadBoolean() : false;
        FSelDrucker = Reader.ReadString();
        const TSheetSize sel = readSheetSize(Reader);
        const TSheetSize akt = readSheetSize(Reader);
        StoreBlattFormat(sel, akt);
        FSchnittmarken = Reader.ReadBoolean();
        FSchnittmFarbe = TARGB(uint32_t(Reader.ReadInt64()));
    }
    if (FileVersion < 28)
        ReadSeitenV27(Reader);
    else
        ReadBlaetter(Reader);
}

void TLayoutBasis::WriteValues(TWriter& Writer)
{
    WriteFiniteSingle(Writer, FBreite);
    WriteFiniteSingle(Writer, FHoehe);
    FFontInfo->Write(Writer);
    Writer.WriteBoolean(FAnschnitte);
    WriteFiniteSingle(Writer, FAnschnLinks);
    WriteFiniteSingle(Writer, FAnschnRechts);
    WriteFiniteSingle(Writer, FAnschnOben);
    WriteFiniteSingle(Writer, FAnschnUnten);
    Writer.WriteBoolean(FAddAnschnitte);
    Writer.WriteBoolean(FAvailSheetSizes);
    Writer.WriteString(FSelDrucker);
    Writer.WriteInteger(int32_t(FSelBlattFormat));
    Writer.WriteInteger(int32_t(StoredAktBlattFormat()));
    Writer.WriteBoolean(FSchnittmarken);
    // The colour goes through the 64-bit writer so that colours with alpha above 0x7F stay positive.
    Writer.WriteInteger(int64_t(uint32_t(FSchnittmFarbe)));
    WriteBlaetter(Writer);
}

void TLayoutBasis::WriteBlaetter(TWriter& Writer)
{
    for (int i = 0; i < FBlattArten.Count(); ++i) {
        TLayoutBlatt* blatt = FBlattArten.Items(i);
        Writer.WriteBoolean(true);
        Writer.WriteInteger(int32_t(blatt->BlattArt()));
        blatt->_Write(Writer);
    }
    Writer.WriteBoolean(false);
}

void TLayoutBasis::ReadBlaetter(TReader& Reader)
{
    // Sheets are matched by their place in the list; the stored kind is read past.
    int index = 0;
    while (Reader.ReadBoolean()) {
        Reader.ReadInteger();
        if (index >= FBlattArten.Count())
            throw EReadError(QStringLiteral("Ungültiger Blattindex"));
        FBlattArten.Items(index)->_Read(Reader);
        ++index;
    }
}

void TLayoutBasis::ReadSeitenV27(TReader& Reader)
{
    TLayoutBlatt* blatt = GetBlatt(0);
    if (!blatt)
        return;
    for (int i = 0; i < blatt->SeitenCount(); ++i)
        blatt->Seite(i)->_Read(Reader);
}

void TLayoutBasis::ReadV12(TReader& Reader)
{
    // The layout values of old files are an area record: its size becomes the layout's, its font and fill those
    // of the first page.
    TLayoutBasisSeite* seite = GetBlatt(0) && GetBlatt(0)->SeitenCount() > 0 ? GetSeite(0, 0) : nullptr;
    {
        std::unique_ptr<TLayoutBereich> temp = CreateBereich();
        temp->_ReadV12(Reader);
        FBreite = temp->Breite();
        FHoehe = temp->Hoehe();
        FFontInfo->Assign(temp->DefinedFontInfo());
        if (seite) {
            seite->FontInfo()->Assign(temp->DefinedFontInfo());
            seite->Fuellung()->Copy(temp->Fuellung());
        }
    }
    if (!seite)
        return;
    for (int i = 0; i < seite->AnzahlBereiche(); ++i)
        seite->GetBereiche(i)->_ReadV12(Reader);
}

void TLayoutBasis::SkipPreview(TReader& Reader)
{
    if (Reader.ReadBoolean())
        Reader.SkipValue();
}
