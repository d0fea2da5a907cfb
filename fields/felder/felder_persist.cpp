// The field section of layout files: reading by file version, writing, and the extension data of old layouts.
#include "fields/felder/felder.h"

#include "document/fieldbase/feldbasis.h"
#include "document/objectids.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/services.h"
#include "foundation/zentral.h"

#include <QDebug>

namespace {

// The least a counted field record takes: its stream ID, a four-byte integer value.
constexpr qint64 MinCountedRecordBytes = 5;

void oneStep()
{
    if (TProgressService* progress = ProgressService())
        progress->OneStep();
}

void showPosition(qint64 Position)
{
    if (TProgressService* progress = ProgressService())
        progress->PaintLine(Position);
}

} // namespace

void TFelder::_Read(TReader& Reader)
{
    ClearList();
    if (FileVersion > 32)
        readRecords(Reader);
    else
        readCounted(Reader);
}

void TFelder::readRecords(TReader& Reader)
{
    // Fields put aside for a new ID are freed with the vector when a later record fails.
    std::vector<std::unique_ptr<TFeldBasis>> doubles;
    while (Reader.ReadBoolean()) {
        oneStep();
        std::unique_ptr<TFeldBasis> feld = CreateFeld(Reader.ReadInteger());
        feld->_Read(Reader);
        listRead(std::move(feld), doubles);
    }
    renumber(doubles);
    UpdateGruppen();
}

void TFelder::readCounted(TReader& Reader)
{
    const int32_t count = Reader.ReadInteger();
    Reader.CheckCount(count, MinCountedRecordBytes);
    FObjekte.reserve(size_t(count));
    std::vector<std::unique_ptr<TFeldBasis>> doubles;
    for (int32_t i = 0; i < count; ++i) {
        oneStep();
        std::unique_ptr<TFeldBasis> owned = CreateFeld(Reader.ReadInteger());
        TFeldBasis* feld = owned.get();
        // Registered before its record is read, so that an old group's members number after the group.
        Add(owned.release());
        feld->_Read(Reader);
        std::unique_ptr<TFeldBasis> read = takeOut(feld);
        if (FileVersion < 20 && read->FeldType() == ftText)
            ConvertFeld(read);
        feld = read.get();
        if (FileVersion >= 28) {
            listRead(std::move(read), doubles);
        } else {
            insertSorted(std::move(read));
            AddToLayer(feld);
        }
    }
    renumber(doubles);
    if (FileVersion >= 28)
        UpdateGruppen();
}

void TFelder::listRead(std::unique_ptr<TFeldBasis> Feld, std::vector<std::unique_ptr<TFeldBasis>>& Doubles)
{
    if (!IsValidObjectID(Feld->ID()) || Find(Feld->ID()))
        Doubles.push_back(std::move(Feld));
    else
        insertSorted(std::move(Feld));
}

void TFelder::renumber(std::vector<std::unique_ptr<TFeldBasis>>& Doubles)
{
    // New IDs only once every stored ID is known, so that no later field loses its own.
    for (auto& feld : Doubles) {
        const int old = feld->ID();
        feld->SetID(GetNextID());
        qWarning().noquote() << QStringLiteral("Feld-ID %1 doppelt gelesen, neue ID %2").arg(old).arg(feld->ID());
        FRenumbered.append(feld->ID());
        insertSorted(std::move(feld));
    }
    Doubles.clear();
}

int TFelder::_Write(TWriter& Writer)
{
    int dropped = 0;
    for (const auto& feld : FObjekte) {
        const qint64 before = Writer.Position();
        feld->_Write(Writer);
        if (Writer.Position() == before)
            ++dropped;
    }
    Writer.WriteBoolean(false);
    return dropped;
}

void TFelder::_ReadExtended(QIODevice& Stream)
{
    const auto pass = [&](TFeldType Typ) {
        const TFeldKlasse* klasse = FKlassen.Find(Typ);
        if (!klasse || !klasse->ReadExtended)
            return;
        for (const auto& feld : FObjekte)
            if (feld->FeldType() == Typ) {
                klasse->ReadExtended(*feld, Stream);
                showPosition(Stream.pos());
            }
    };
    if (FileVersion < 13)
        pass(ftGrafik);
    pass(ftObjekt);
}

void TFelder::readGroupData(TFeldBasis& Feld, TReader& Reader)
{
    const TFeldKlasse* klasse = FKlassen.Find(Feld.FeldType());
    if (klasse && klasse->ReadGroupData)
        klasse->ReadGroupData(Feld, Reader);
}

void TFelder::ReadGrafik(TFeldBasis& Feld, TReader& Reader)
{
    readGroupData(Feld, Reader);
}

void TFelder::ReadObject(TFeldBasis& Feld, TReader& Reader)
{
    readGroupData(Feld, Reader);
}
