// Variables on the filer: each variable's fields and the list with its end mark.
#include "printing/variables.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

namespace {

// A stored enumeration value outside its range fails the read rather than making a bad value.
template <typename E>
E readEnum(TReader& reader, int last)
{
    // The check assumes that the enumeration runs from 0 to last without gaps. Callers pass the
    // final enumerator, so adding one behind it means changing the call too.
    const int32_t value = reader.ReadInteger();
    if (value < 0 || value > last)
        throw EReadError(errmsg::InvalidPropertyValue());
    return E(value);
}

} // namespace

// Returns null for a type without a class here, such as vtFunktion or vtUnbekannt, as well as for
// numbers outside the enumeration. Callers must test for that.
std::unique_ptr<TVarBasis> CreateVariable(int type, const QString& name)
{
    switch (type) {
    case vtKonstText: return std::make_unique<TVarKonstateText>(name);
    case vtKonstNum: return std::make_unique<TVarKonstateNum>(name);
    case vtAusdruckText: return std::make_unique<TVarAusdruckText>(name);
    case vtAusdruckNum: return std::make_unique<TVarAusdruckNum>(name);
    case vtZaehler: return std::make_unique<TVarZaehler>(name);
    case vtAbfrageText: return std::make_unique<TVarAbfrageText>(name);
    case vtAbfrageZahl: return std::make_unique<TVarAbfrageZahl>(name);
    case vtAbfrageDatum: return std::make_unique<TVarAbfrageDatum>(name);
    case vtAbfrageListe: return std::make_unique<TVarAbfrageListe>(name);
    case vtDatenfeld: return std::make_unique<TVarDatenfeld>(name);
    default: return nullptr;
    }
}

// Writes the head of a record. The leading true says that another variable follows, and
// TVariablen::Read takes it as its loop condition. Read also takes type, name and decimals, since
// it needs the type to create the object; ReadFields therefore starts behind these four values.
void TVarBasis::Write(TWriter& writer) const
{
    writer.WriteBoolean(true);
    writer.WriteInteger(int32_t(FVarType));
    writer.WriteString(FName);
    writer.WriteInteger(int32_t(FNachkomma));
}

void TVarKonstateText::Write(TWriter& writer) const
{
    TVarBasis::Write(writer);
    writer.WriteString(FText);
}

void TVarKonstateText::ReadFields(TReader& reader)
{
    FText = reader.ReadString();
}

void TVarKonstateNum::Write(TWriter& writer) const
{
    TVarBasis::Write(writer);
    writer.WriteFloat(FWert);
}

void TVarKonstateNum::ReadFields(TReader& reader)
{
    // SetWert rather than a plain assignment, so that the text kept for AsText matches the number.
    SetWert(reader.ReadFloat());
}

void TVarAusdruck::Write(TWriter& writer) const
{
    TVarBasis::Write(writer);
    writer.WriteString(FFormel);
}

void TVarAusdruck::ReadFields(TReader& reader)
{
    FFormel = reader.ReadString();
}

// The values carry no field names, so ReadFields must take them in exactly this order and with the
// same types. The shown text is not stored, because it can be derived from the other fields.
void TVarZaehler::Write(TWriter& writer) const
{
    TVarBasis::Write(writer);
    writer.WriteString(FStartWert);
    writer.WriteString(FFormat);
    writer.WriteInteger(int32_t(FBasis));
    writer.WriteInteger(int32_t(FSchrittweite));
    writer.WriteInteger(int32_t(FAnzahlStellen));
    writer.WriteBoolean(FKeineNullen);
    writer.WriteBoolean(FFuelleBlanks);
    writer.WriteInteger(int32_t(FIntervall));
    writer.WriteString(FMinWert);
    writer.WriteString(FMaxWert);
    writer.WriteInteger(int32_t(FZuruecksetzen));
    writer.WriteString(FAbfragetext);
    writer.WriteInteger(int32_t(FAbfrageIdx));
    writer.WriteString(FAktWert);
    writer.WriteInteger(int32_t(FAktIntervall));
}

void TVarZaehler::ReadFields(TReader& reader)
{
    // Assigned directly: SetStartWert would also replace the current value and its text, and would
    // strip literals from a value that is already raw.
    FStartWert = reader.ReadString();
    FFormat = reader.ReadString();
    // SetBasis also derives FIstNum, which is not stored.
    SetBasis(readEnum<TZaehlerBasis>(reader, zbFreiesFormat));
    FSchrittweite = reader.ReadInteger();
    FAnzahlStellen = reader.ReadInteger();
    FKeineNullen = reader.ReadBoolean();
    FFuelleBlanks = reader.ReadBoolean();
    FIntervall = reader.ReadInteger();
    FMinWert = reader.ReadString();
    FMaxWert = reader.ReadString();
    FZuruecksetzen = readEnum<TZaehlerReset>(reader, zrUeberlauf);
    FAbfragetext = reader.ReadString();
    FAbfrageIdx = reader.ReadInteger();
    FAktWert = reader.ReadString();
    FAktIntervall = reader.ReadInteger();
    // Must come last, because the shown text depends on the basis, the format, the zero options
    // and the current value read above.
    UpdateAktText();
}

// Writes the part common to the queries, behind the head and before the fields of the derived
// class. The position within the interval is not stored; Druckbeginn sets it again when the
// interval is above 0.
void TVarAbfrage::Write(TWriter& writer) const
{
    TVarBasis::Write(writer);
    writer.WriteString(FAbfrageText);
    writer.WriteInteger(int32_t(FAbfrageIdx));
    writer.WriteInteger(int32_t(FIntervall));
    writer.WriteBoolean(FPflichtFeld);
    writer.WriteBoolean(FOptional);
    writer.WriteBoolean(FNeueVorgabe);
}

void TVarAbfrage::ReadFields(TReader& reader)
{
    FAbfrageText = reader.ReadString();
    FAbfrageIdx = reader.ReadInteger();
    FIntervall = reader.ReadInteger();
    FPflichtFeld = reader.ReadBoolean();
    FOptional = reader.ReadBoolean();
    FNeueVorgabe = reader.ReadBoolean();
}

void TVarAbfrageText::Write(TWriter& writer) const
{
    TVarAbfrage::Write(writer);
    writer.WriteString(Vorgabe);
    writer.WriteInteger(int32_t(MinZeichen));
    writer.WriteInteger(int32_t(MaxZeichen));
    writer.WriteInteger(int32_t(TextType));
    writer.WriteString(Maske);
    writer.WriteString(AktText);
    writer.WriteString(Platzhalter);
    writer.WriteBoolean(Leerzeichen);
    writer.WriteBoolean(OhneMaske);
}

void TVarAbfrageText::ReadFields(TReader& reader)
{
    // The common query fields come first in the record, so the base class must read before
    // anything here does.
    TVarAbfrage::ReadFields(reader);
    Vorgabe = reader.ReadString();
    MinZeichen = reader.ReadInteger();
    MaxZeichen = reader.ReadInteger();
    TextType = reader.ReadInteger();
    Maske = reader.ReadString();
    AktText = reader.ReadString();
    Platzhalter = reader.ReadString();
    Leerzeichen = reader.ReadBoolean();
    OhneMaske = reader.ReadBoolean();
}

// The values are stored as numbers, not as text, so regional separators play no part in this
// record.
void TVarAbfrageZahl::Write(TWriter& writer) const
{
    TVarAbfrage::Write(writer);
    writer.WriteFloat(Vorgabe);
    writer.WriteFloat(MinWert);
    writer.WriteFloat(MaxWert);
    writer.WriteFloat(Inkrement);
    writer.WriteInteger(int32_t(ZahlNachkomma));
    writer.WriteFloat(AktWert);
    writer.WriteFloat(Platzhalter);
}

void TVarAbfrageZahl::ReadFields(TReader& reader)
{
    TVarAbfrage::ReadFields(reader);
    Vorgabe = reader.ReadFloat();
    MinWert = reader.ReadFloat();
    MaxWert = reader.ReadFloat();
    Inkrement = reader.ReadFloat();
    ZahlNachkomma = reader.ReadInteger();
    AktWert = reader.ReadFloat();
    Platzhalter = reader.ReadFloat();
}

void TVarAbfrageDatum::Write(TWriter& writer) const
{
    TVarAbfrage::Write(writer);
    writer.WriteInteger(int32_t(Vorgabe));
    writer.WriteDate(VorgabeDatum);
    writer.WriteString(AusgabeFormat);
    writer.WriteDate(AktDatum);
}

void TVarAbfrageDatum::ReadFields(TReader& reader)
{
    TVarAbfrage::ReadFields(reader);
    // Stored as an integer and checked against the last enumerator, so an unknown kind of default
    // date ends the read with EReadError.
    Vorgabe = readEnum<TAbfrVorgabeDatum>(reader, abdWieAngegeben);
    VorgabeDatum = reader.ReadDate();
    AusgabeFormat = reader.ReadString();
    AktDatum = reader.ReadDate();
}

void TVarAbfrageListe::Write(TWriter& writer) const
{
    TVarAbfrage::Write(writer);
    // The number of entries is not stored. Each entry has a true before it and a single false ends
    // the list, so two entries are written as true, text, true, text, false. An empty list is just
    // the false.
    for (const QString& entry : FVorgaben) {
        writer.WriteBoolean(true);
        writer.WriteString(entry);
    }
    writer.WriteBoolean(false);
    writer.WriteString(FVorgabe);
    writer.WriteString(FAktAuswahl);
}

void TVarAbfrageListe::ReadFields(TReader& reader)
{
    TVarAbfrage::ReadFields(reader);
    QStringList entries;
    while (reader.ReadBoolean())
        entries.append(reader.ReadString());
    // SetVorgaben works out again whether all entries are numbers, as that result is not stored.
    SetVorgaben(entries);
    // Assigned directly, since the stored selection follows and may differ from the default;
    // SetVorgabe would set both.
    FVorgabe = reader.ReadString();
    FAktAuswahl = reader.ReadString();
}

void TVarDatenfeld::Write(TWriter& writer) const
{
    TVarBasis::Write(writer);
    writer.WriteString(Feldname);
    writer.WriteChar(DezSep);
    writer.WriteBoolean(Trimmen);
    writer.WriteString(NotFound);
    writer.WriteString(NoRecord);
    writer.WriteString(EmptyField);
    writer.WriteInteger(int32_t(VonStelle));
    writer.WriteInteger(int32_t(BisStelle));
}

void TVarDatenfeld::ReadFields(TReader& reader)
{
    Feldname = reader.ReadString();
    // Replaces the regional separator set by the constructor, so the field keeps the separator it
    // was saved with.
    DezSep = reader.ReadChar();
    Trimmen = reader.ReadBoolean();
    NotFound = reader.ReadString();
    NoRecord = reader.ReadString();
    EmptyField = reader.ReadString();
    VonStelle = reader.ReadInteger();
    BisStelle = reader.ReadInteger();
}

void TVariablen::Write(TWriter& writer) const
{
    for (const TVarBasis* v : FVars.List())
        v->Write(writer);
    // Stands where the next record would have its leading true, and so ends the loop in Read. An
    // empty list consists of this value alone.
    writer.WriteBoolean(false);
}

void TVariablen::Read(TReader& reader)
{
    // The old variables go before anything is read, so pointers to them are invalid afterwards
    // even if the read fails.
    Clear();
    // Sorting is off while items are appended, and TResort puts both lists in order once at the
    // end.
    FVars.SetSorted(false);
    FAbfrage.SetSorted(false);
    {
        // Both lists are sorted again however the read ends.
        struct TResort {
            TVariablen& List;
            ~TResort()
            {
                // Runs at the end of the inner block, thus before UpdateValues, whose expressions
                // look up other variables by name. It also runs when a read error leaves the
                // block; the variables read up to then stay in the list.
                List.FVars.SetSorted(true);
                List.FAbfrage.SetSorted(true);
            }
        } resort{*this};
        while (reader.ReadBoolean()) {
            const int32_t type = reader.ReadInteger();
            const QString name = reader.ReadString();
            const int32_t nachkomma = reader.ReadInteger();
            std::unique_ptr<TVarBasis> item = CreateVariable(type, name);
            // A type without a class cannot say how many fields follow.
            if (!item)
                throw EReadError(errmsg::InvalidPropertyValue());
            item->SetNachkomma(nachkomma);
            // Until release, the unique_ptr still owns the item, so an exception here deletes the
            // unfinished variable.
            item->ReadFields(reader);
            TVarBasis* raw = item.release();
            raw->FOwner = this;
            FVars.Add(raw);
            // Unlike Add, this gives out no new query index: the one from the record counts, and
            // the list is sorted by it.
            if (IsQueriedType(raw->VarType()))
                FAbfrage.Add(raw);
        }
    }
    UpdateValues();
}
