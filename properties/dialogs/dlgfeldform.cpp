// The form field's dialog. Its help follows the pages the user picks and the form kind shown, not the page it
// opens on; without an area the position page is hidden.
#include "properties/dialogs/dlgfeldform.h"

#include "editors/fraschrift.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/forms/feldform.h"
#include "fields/schatten/feldschatten.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/appservices.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

constexpr int FormLagePage = 6;
constexpr int FormInfosHelp = 114;

} // namespace

TDlgFeldForm::TDlgFeldForm(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldForm"), QStringLiteral("Eigenschaften der Form"), 18, Parent)
{
    FraObjForm = new TFraObjForm;
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;

    TMyTabSheet* infos = AddPage("TSFormInfos", QStringLiteral("Eigenschaften der Form"), FormInfosHelp, 5);
    auto* row = new QHBoxLayout(infos);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FraText);
    // The form frame is as high as the form kind's page: it stays at the top beside the text.
    row->addWidget(FraObjForm, 0, Qt::AlignTop);
    row->addStretch(1);
    // Text and form side by side: the dialog is as wide as both need.
    resize(std::max(width(), FraText->sizeHint().width() + FraObjForm->sizeHint().width() + 60), height());
    AddFramePage("TSTextFormat", QStringLiteral("Textformatierung"), 62, 273, FraTextInfos);
    AddFramePage("TSEffekte", QStringLiteral("Schrifteffekte"), 98, 271, FraSchriftEffekte);
    AddFramePage("TSSchrift", QStringLiteral("Schrift"), 8, 270, FraSchrift);
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88, 269, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Formschatten"), 255, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe der Form"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);

    FraObjForm->OnFormChanged = [this](QObject*) { Changed(); };
    FraObjForm->OnHelpContext = [this](QObject*, int Context) {
        // A kind without a topic of its own keeps the page's.
        const int context = Context > 0 ? Context : FormInfosHelp;
        SetHelpContext(PageControl1->Page(0), context);
        // Filling the frame is no choice of the user's: the dialog keeps its context then.
        if (!FShowing)
            SetHelpContext(this, context);
    };
    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    FraTextInfos->OnGetDisabledText = [this](QWidget*, QWidget*, QString& HintText) {
        TFeldForm* form = feld();
        if (form && form->FormTyp() == ftDiagStreifen)
            HintText = QStringLiteral("Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!");
    };
    wirePosition();
    FOwnHelpContext = true;
    FinishCreate(std::make_unique<TFeldForm>(nullptr, nullptr, 0.0f, 0.0f));
    // Selecting the first page while building is no choice of the user's.
    SetHelpContext(this, FHelpContext);
}

bool TDlgFeldForm::Execute(TFeldForm* FeldForm, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(FeldForm, Preview, PageIndex);
}

TFeldForm* TDlgFeldForm::feld() const
{
    return dynamic_cast<TFeldForm*>(FOrgFeld);
}

void TDlgFeldForm::wirePosition()
{
    WireLageGroesse(FraLageGroesse);
    // Distance, area, angle and size move the text: its glyphs are laid out anew.
    FraLageGroesse->OnAbstandChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        FOrgFeld->SetAbstand(Value);
        ResetTextChars();
        Changed();
    };
    FraLageGroesse->OnBereichChanged = [this](TLayoutBereich* Bereich) {
        TFeldForm* form = feld();
        if (!form)
            return;
        if (Bereich && form->Bereich() != Bereich)
            form->SetBereich(Bereich);
        FraSchrift->UpdateParentFont(form->ParentFontInfo());
        form->ResetTextChars();
        Changed();
    };
    FraLageGroesse->OnDrehungChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        FOrgFeld->SetFldAngle(Value);
        ResetTextChars();
        Changed();
    };
    FraLageGroesse->OnGroesseChanged = [this](QObject*) {
        if (!FOrgFeld)
            return;
        FraLageGroesse->GetInfos(FOrgFeld);
        ResetTextChars();
        Changed();
    };
}

void TDlgFeldForm::BindFeld()
{
    const bool inArea = FOrgFeld->Bereich() != nullptr;
    SetTabVisible(FormLagePage, inArea);
    ShowFeld();
}

void TDlgFeldForm::ShowFeld()
{
    TFeldForm* form = feld();
    const bool inArea = form->Bereich() != nullptr;
    ShowText(QStringLiteral("Geben Sie hier den Text ein,\rder innerhalb der Form erscheinen soll."),
             QStringLiteral("Feldschrift auswählen:"), StreifenOhneRichtungen);
    FraRahmenFuellung->SetFeld(form);
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(form->Schatten()));
    if (inArea)
        FraLageGroesse->SetFeld(form, QString(), false);
    FraEinrastpunkt->SetFeld(form);
    // Last: the form's kind switches off what the formatting and position frames just offered (the text's
    // one-line check would switch the wavy direction on again).
    FShowing = true;
    FraObjForm->SetInfos(form, FraTextInfos, inArea ? FraLageGroesse : nullptr);
    FShowing = false;
}

void TDlgFeldForm::ResetFeld()
{
    RestoreFeld();
    if (FOrgFeld->Bereich())
        FraLageGroesse->SetFeld(FOrgFeld, QString(), false);
    ShowFeld();
}

void TDlgFeldForm::PageControl1Change()
{
    TMyTabSheet* page = PageControl1->ActivePage();
    if (!page)
        return;
    if (page->objectName() == QLatin1String("TSEffekte")) {
        if (TMyTabSheet* effects = FraSchriftEffekte->PCSchriftEffekte->ActivePage()) {
            SetHelpContext(this, GetHelpContext(effects));
            return;
        }
    }
    SetHelpContext(this, GetHelpContext(page));
}
