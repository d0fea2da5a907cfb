// The frame field's dialog: the first page's help follows the frame kind shown.
#include "properties/dialogs/dlgfeldrahmen.h"

#include "fields/frames/feldrahmen.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/frainnerefuellung.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjrahmen.h"
#include "widgets/appservices.h"
#include "widgets/pagecontrols.h"

namespace {
// Edits a frame field on four pages: the frame, its inner fill, position and size, and the snap
// point. The frame page drives two others things: it is handed the fill frame in ShowFeld, and it
// reports the help context for the kind on show. Changes go through Changed or Input, and
// DoChanged lets them reach the base only with a layout view in FPreview. ShowFeld and ResetFeld
// share the caption below, so both give the position frame the same text.
const QString rahmenAbstandText = QStringLiteral("Abstand des Rahmens zum Rand:");
} // namespace

TDlgFeldRahmen::TDlgFeldRahmen(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldRahmen"), QStringLiteral("Eigenschaften des Rahmen-Objektes:"),
                    86, Parent)
{
    FraObjRahmen = new TFraObjRahmen;
    FraInnereFuellung = new TFraInnereFuellung;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    TMyTabSheet* infos =
        AddFramePage("TSRahmenInfos", QStringLiteral("Eigenschaften des Rahmens"), 86, 14, FraObjRahmen);
    AddFramePage("TSFuellung", QStringLiteral("Füllung des inneren Bereiches"), 96, 269, FraInnereFuellung);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Rahmens"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);

    FraObjRahmen->OnRahmenChanged = [this](QObject*) { Changed(); };
    // The page and the dialog both get the new number, so neither keeps that of the kind shown
    // before. The local pointer infos is captured by value, because the handler outlives the
    // constructor.
    FraObjRahmen->OnHelpContext = [this, infos](QObject*, int Context) {
        SetHelpContext(infos, Context);
        SetHelpContext(this, Context);
    };
    FraInnereFuellung->OnChanged = [this](QObject*) { Changed(); };
    WireLageGroesse(FraLageGroesse);
    // The field's record keeps no distance to the edge: a value set here would be lost on saving.
    FraLageGroesse->PnAbstand->hide();
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    FinishCreate(std::make_unique<TFeldRahmen>(nullptr, nullptr, 0.0f, 0.0f));
}

bool TDlgFeldRahmen::Execute(TFeldRahmen* FeldRahmen, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(FeldRahmen, Preview, PageIndex);
}

void TDlgFeldRahmen::ShowFeld()
{
    auto* feld = static_cast<TFeldRahmen*>(FOrgFeld);
    // The frame frame first: it hands itself to the inner fill, whose controls follow the frame kind.
    FraObjRahmen->SetInfos(feld, FraInnereFuellung);
    FraInnereFuellung->SetInfos(feld);
    FraLageGroesse->SetFeld(feld, rahmenAbstandText, false);
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldRahmen::ResetFeld()
{
    // Restoring comes before the frames are filled, or they would show the values just given up.
    RestoreFeld();
    if (FOrgFeld->Bereich())
        FraLageGroesse->SetFeld(FOrgFeld, rahmenAbstandText, false);
    ShowFeld();
}

void TDlgFeldRahmen::DoChanged(bool Repaint)
{
    // Naming the base is needed: a plain DoChanged would call this override again.
    if (FPreview)
        TDlgFeldBasis::DoChanged(Repaint);
}
