// The field classes of the field library, one line each; a new field class adds its line here.
#include "fields/felder/feldklassen.h"

#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldnotizen.h"

void RegisterFeldKlassen(TFeldKlassen& Klassen)
{
    Klassen.Add<TFeldGruppe>(ftGruppe);
    Klassen.Add<TFeldFlaeche>(ftFlaeche);
    Klassen.Add<TFeldMengenText>(ftMengenText);
    Klassen.Add<TFeldNotizen>(ftNotizen);
    Klassen.Add<TFeldGrafikText>(ftGrafikText);
}
