// The rich-text field's dialog. The editor wraps where the field wraps, so every change of the inner width fits
// it anew; closing does not ask the number inputs, whose own handling decides what they keep.
#include "properties/dialogs/dlgfeldmengentext.h"

#include "fields/schatten/feldschatten.h"
#include "fields/text/feldmengentext.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjmengentext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "text/richtext/myrichedit.h"
#include "widgets/appservices.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"

namespace {

// Edits a rich text on five pages and keeps the editor as wide as the text area of the field. The
// constructor lets WireLageGroesse connect the position frame and then sets three of its callbacks
// itself; each writes to the field, refits the editor and reports the change, in that order.
// ShowFeld fills the frames from FOrgFeld and takes a new field straight to the editor.
// FormCloseQuery lets the buttons object a say only when the dialog is cancelled.
constexpr int MengenTextLagePage = 3;

} // namespace

TDlgFeldMengenText::TDlgFeldMengenText(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldMengenText"), QStringLiteral("Eigenschaften des Mengentextes:"),
                    259, Parent)
{
    // Counted from 0 in the order of the AddFramePage calls: TSTextInfos 0, TSRahmenFuellung 1,
    // TSSchatten 2, TSLageGroesse 3. Moving a page means changing the constant.
    FLagePage = MengenTextLagePage;
    FraObjMengentext = new TFraObjMengentext;
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    AddFramePage("TSTextInfos", QStringLiteral("Text"), 259, 11, FraObjMengentext);
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88, 269, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Objektschatten"), 255, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Objektes"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);

    FraObjMengentext->OnTextChanged = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    WireLageGroesse(FraLageGroesse);
    // This handler and the next two have to be set after WireLageGroesse, or its own could take
    // their place. FitEditorWidth is given no width, so the field must hold the new distance
    // before it runs.
    FraLageGroesse->OnAbstandChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        FOrgFeld->SetAbstand(Value);
        FraObjMengentext->FitEditorWidth();
        Changed();
    };
    FraLageGroesse->OnBereichChanged = [this](TLayoutBereich* Bereich) {
        if (!FOrgFeld)
            return;
        // A null area or the one the field already has is not set again, yet the editor is still
        // refitted and the change reported.
        if (Bereich && FOrgFeld->Bereich() != Bereich)
            FOrgFeld->SetBereich(Bereich);
        FraObjMengentext->FitEditorWidth();
        Changed();
    };
    FraLageGroesse->OnGroesseChanged = [this](QObject*) {
        if (!FOrgFeld)
            return;
        FraLageGroesse->GetGroesse(FOrgFeld);
        FraObjMengentext->FitEditorWidth();
        Changed();
    };
    FOwnHelpContext = true;
    FinishCreate(std::make_unique<TFeldMengenText>(nullptr, nullptr, 0.0f, 0.0f));
    // Selecting the first page while building is no choice of the user's.
    SetHelpContext(this, FHelpContext);
}

bool TDlgFeldMengenText::Execute(TFeldMengenText* FeldMengenText, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(FeldMengenText, Preview, PageIndex);
}

void TDlgFeldMengenText::ShowFeld()
{
    auto* feld = static_cast<TFeldMengenText*>(FOrgFeld);
    FraObjMengentext->SetInfos(feld);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
    if (feld->Bereich())
        FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
    // A new field opens on the text page, whichever page was active, with the cursor in the editor
    // for typing.
    if (feld->IstNeu()) {
        SetActivePageIndex(0);
        FraObjMengentext->REText->setFocus();
    }
}

bool TDlgFeldMengenText::FormCloseQuery(int Result)
{
    // CanClose is not even called for a result other than mrCancel; on mrCancel its answer decides
    // whether the dialog closes.
    return Result != mrCancel || FraDlgButtons->CanClose();
}
