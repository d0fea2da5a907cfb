// The field classes of the field library, one line each; a new field class adds its line here.
#include "fields/felder/feldklassen.h"

#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/lines/feldlinie.h"
#include "fields/shapes/feldshape.h"

void RegisterFeldKlassen(TFeldKlassen& Klassen)
{
    Klassen.Add<TFeldGruppe>(ftGruppe);
    Klassen.Add<TFeldFlaeche>(ftFlaeche);
    Klassen.Add<TFeldForm>(ftForm);
    Klassen.Add<TFeldLinie>(ftLinie);
    Klassen.Add<TFeldRahmen>(ftDynRahmen);
    Klassen.Add<TFeldShape>(ftShape);
}
