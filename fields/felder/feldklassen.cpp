// Lookup of the registered field classes by type and stream ID.
#include "fields/felder/feldklassen.h"

const TFeldKlasse* TFeldKlassen::Find(TFeldType Typ) const
{
    if (size_t(Typ) >= FKlassen.size() || !FKlassen[size_t(Typ)].Create)
        return nullptr;
    return &FKlassen[size_t(Typ)];
}

const TFeldKlasse* TFeldKlassen::FindStreamID(int FldID) const
{
    const int ord = FldID - FeldStreamID(ftGruppe) + int(ftGruppe);
    if (ord < int(ftGruppe) || ord >= FeldTypeCount)
        return nullptr;
    return Find(TFeldType(ord));
}
