// Group field storage: the group record with member IDs, the old records holding their members, the print record.
#include "document/fieldbase/feldgruppe.h"

#include "document/docstate.h"
#include "document/fieldbase/felderbasis.h"
#include "document/layers/layer.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <memory>
#include <vector>

namespace {

// Old groups may hold groups; a damaged file must not nest them without end.
constexpr int MaxOldGroupNesting = 32;
// The least a member record takes: its stream ID as a four-byte integer value.
constexpr qint64 MinOldMemberBytes = 5;

thread_local int oldGroupDepth = 0;
// The members of the old group being read, nested groups' members included; the field list gets them only
// once the outermost group is read whole, so a failed read leaves nothing behind in it.
thread_local std::vector<std::unique_ptr<TFeldBasis>>* oldMembers = nullptr;

class TNestingGuard {
public:
    TNestingGuard()
    {
        if (++oldGroupDepth > MaxOldGroupNesting) {
            --oldGroupDepth;
            throw EReadError(errmsg::ReadError());
        }
    }
    ~TNestingGuard() { --oldGroupDepth; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;
};

bool containsGroup(const TFeldBasis* Gruppe, const TFeldBasis* Feld)
{
    for (const TFeldBasis* g = Gruppe; g; g = g->Gruppe())
        if (g == Feld)
            return true;
    return false;
}

} // namespace

void TFeldGruppe::_Write(TWriter& Writer)
{
    Writer.WriteBoolean(true);
    Writer.WriteInteger(int32_t(FeldStreamID(ftGruppe)));
    TFeldBasis::_Write(Writer);
    for (const TFeldBasis* feld : FFelder) {
        Writer.WriteBoolean(true);
        Writer.WriteInteger(int32_t(feld->ID()));
    }
    Writer.WriteBoolean(false);
}

void TFeldGruppe::_WritePrint(TWriter& Writer)
{
    Writer.WriteInteger(int32_t(FeldStreamID(ftGruppe)));
    TFeldBasis::_WritePrint(Writer);
    Writer.WriteInteger(int32_t(FFelder.size()));
    for (TFeldBasis* feld : FFelder)
        feld->_Write(Writer);
}

void TFeldGruppe::_Read(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    FFelder.clear();
    FFelderIDs.clear();
    if (FileVersion >= 28) {
        while (Reader.ReadBoolean())
            FFelderIDs.append(Reader.ReadInteger());
    } else {
        readMembersBis27(Reader);
    }
}

void TFeldGruppe::readMembersBis27(TReader& Reader)
{
    TNestingGuard nesting;
    const bool outermost = !oldMembers;
    std::vector<std::unique_ptr<TFeldBasis>> members;
    if (outermost)
        oldMembers = &members;
    try {
        const int32_t count = Reader.ReadInteger();
        Reader.CheckCount(count, MinOldMemberBytes);
        if (!Felder)
            throw EReadError(UnbekannterFeldtypText());
        for (int32_t i = 0; i < count; ++i) {
            std::unique_ptr<TFeldBasis> feld = Felder->CreateFeld(Reader.ReadInteger());
            feld->_Read(Reader);
            if (FileVersion <= 16 && feld->FeldType() == ftGrafik)
                Felder->ReadGrafik(*feld, Reader);
            if (feld->FeldType() == ftObjekt)
                Felder->ReadObject(*feld, Reader);
            if (FileVersion < 20 && feld->FeldType() == ftText)
                if (std::unique_ptr<TFeldBasis> mengenText = Felder->CreateMengenText(*feld))
                    feld = std::move(mengenText);
            feld->SetGruppe(this);
            FFelder.append(feld.get());
            oldMembers->push_back(std::move(feld));
        }
    } catch (...) {
        FFelder.clear();
        if (outermost)
            oldMembers = nullptr;
        throw;
    }
    if (!outermost)
        return;
    oldMembers = nullptr;
    for (std::unique_ptr<TFeldBasis>& feld : members)
        Felder->Add(feld.release());
}

void TFeldGruppe::UpdateGruppenFelder()
{
    for (int id : FFelderIDs) {
        TFeldBasis* feld = Felder ? Felder->Find(id) : nullptr;
        // A field belongs to one owner only, and no group may end up inside itself.
        if (!feld || feld->Gruppe() || TLayer::IsListed(feld) || containsGroup(this, feld))
            continue;
        feld->SetGruppe(this);
        FFelder.append(feld);
    }
    FFelderIDs.clear();
}
