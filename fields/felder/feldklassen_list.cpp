// The field classes of the field library, one line each; a new field class adds its line here.
#include "fields/felder/feldklassen.h"

#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"

void RegisterFeldKlassen(TFeldKlassen& Klassen)
{
    Klassen.Add<TFeldGruppe>(ftGruppe);
    Klassen.Add<TFeldFlaeche>(ftFlaeche);
}
