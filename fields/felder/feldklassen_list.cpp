// The field classes of the field library, one line each; a new field class adds its line here.
#include "fields/felder/feldklassen.h"

#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/lines/feldlinie.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldbild.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldnotizen.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"

// Fills the table through which fields are created, cloned and copied by type. Each Add
// instantiates the template for one class and stores its functions in the slot indexed by the
// field type, so the order of the lines has no effect. A type may appear only once: a second Add
// replaces the three factories but leaves in place a reader that the new class lacks.
void RegisterFeldKlassen(TFeldKlassen& Klassen)
{
    Klassen.Add<TFeldGruppe>(ftGruppe);
    Klassen.Add<TFeldText>(ftText);
    Klassen.Add<TFeldVarText>(ftVarText);
    Klassen.Add<TFeldFlaeche>(ftFlaeche);
    Klassen.Add<TFeldBild>(ftBild);
    Klassen.Add<TFeldGrafik>(ftGrafik);
    Klassen.Add<TFeldPassepartout>(ftPassepartout);
    Klassen.Add<TFeldObjekt>(ftObjekt);
    Klassen.Add<TFeldMengenText>(ftMengenText);
    Klassen.Add<TFeldNotizen>(ftNotizen);
    Klassen.Add<TFeldGrafikText>(ftGrafikText);
    Klassen.Add<TFeldForm>(ftForm);
    Klassen.Add<TFeldLinie>(ftLinie);
    Klassen.Add<TFeldRahmen>(ftDynRahmen);
    Klassen.Add<TFeldShape>(ftShape);
}
