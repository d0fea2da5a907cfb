// The line field's dialog; the position frame is bound to the field per call.
#include "properties/dialogs/dlgfeldlinie.h"

#include "fields/lines/feldlinie.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjlinie.h"
#include "widgets/orvpanel.h"

// Edits a line on three pages: the line itself, position and size, and the snap point. The
// constructor connects the line and snap point frames only. BindFeld gives the position frame its
// field and its callbacks and then calls ShowFeld, which fills the other two. ResetFeld takes the
// field back to its saved state and fills the frames again from it.
TDlgFeldLinie::TDlgFeldLinie(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldLinie"), QStringLiteral("Eigenschaften der Linie"), 25, Parent)
{
    FraObjLinie = new TFraObjLinie;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    AddFramePage("TSLinienInfos", QStringLiteral("Eigenschaften der Linie"), 25, 10, FraObjLinie);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Objektes"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);

    FraObjLinie->OnLinieChanged = [this](QObject*) { Changed(); };
    FraObjLinie->OnMusterChanged = [this](QObject*) { Changed(); };
    FraObjLinie->OnChangeInput = [this](QObject*) { Input(); };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    FinishCreate(std::make_unique<TFeldLinie>(nullptr, nullptr, 0.0f, 0.0f));
}

bool TDlgFeldLinie::Execute(TFeldLinie* FeldLinie, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(FeldLinie, Preview, PageIndex);
}

void TDlgFeldLinie::BindFeld()
{
    FraLageGroesse->PnAbstand->hide();
    FraLageGroesse->SetFeld(FOrgFeld, QString(), false);
    WireLageGroesse(FraLageGroesse);
    ShowFeld();
}

// Leaves the position frame out, so whoever calls this after changing position or size has to set
// that frame as well, as ResetFeld does.
void TDlgFeldLinie::ShowFeld()
{
    FraObjLinie->SetInfos(static_cast<TFeldLinie*>(FOrgFeld));
    FraEinrastpunkt->SetFeld(FOrgFeld);
}

void TDlgFeldLinie::ResetFeld()
{
    // Comes first because the frames read the field: filled earlier, they would go on showing the
    // discarded values.
    RestoreFeld();
    if (FOrgFeld->Bereich())
        FraLageGroesse->SetFeld(FOrgFeld, QString(), false);
    ShowFeld();
}
