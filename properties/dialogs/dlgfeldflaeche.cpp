// The area field's dialog: the plainest of the field dialogs, the shared protocol without departures.
#include "properties/dialogs/dlgfeldflaeche.h"

#include "document/fieldbase/feldflaeche.h"
#include "fields/schatten/feldschatten.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/orvpanel.h"

// Lets the user edit an area field in place through a set of frames, one to a tab. The constructor
// builds the frames and ties their callbacks to the shared change handling, then passes a field of
// its own to the base. Execute hands the run to the base, and ShowFeld loads the frames from the
// field being edited.
TDlgFeldFlaeche::TDlgFeldFlaeche(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldFlaeche"), QStringLiteral("Eigenschaften der Fläche"), 88,
                    Parent)
{
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88, 269, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Objektschatten"), 255, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe der Fläche"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);
    FraLageGroesse->PnAbstand->hide();

    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    WireLageGroesse(FraLageGroesse);
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    FinishCreate(std::make_unique<TFeldFlaeche>(nullptr, nullptr, 0.0f, 0.0f));
}

bool TDlgFeldFlaeche::Execute(TFeldFlaeche* FeldFlaeche, TPreviewBasis* Preview, int PageIndex)
{
    // Naming the base matters: a plain Execute with these arguments would find this same method
    // and recurse without end.
    return Instance()->TDlgFeldBasis::Execute(FeldFlaeche, Preview, PageIndex);
}

void TDlgFeldFlaeche::ShowFeld()
{
    // Unchecked cast: Execute accepts only a TFeldFlaeche, and the field must be set before this
    // runs.
    auto* feld = static_cast<TFeldFlaeche*>(FOrgFeld);
    FraRahmenFuellung->SetFeld(feld);
    // If the shadow is missing or of another type, the frame receives null.
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
    FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}
