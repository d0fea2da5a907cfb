// The variable-text field's dialog on the shared field-dialog protocol. The text editor delays its change
// reports; every way out of the dialog first takes what was typed, so that accepting keeps it and discarding
// drops it.
#include "properties/dialogs/dlgfeldvartext.h"

#include "document/docstate.h"
#include "document/previewbasis.h"
#include "editors/fraschrift.h"
#include "editors/myformtextedit.h"
#include "fields/felder/fwkfelder.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldvartext.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjvartext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/appservices.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"

namespace {

// The first page, whose help context follows what the text frame reports.
constexpr int VarTextInfosPage = 0;
// Zero-based index of the position page, after text (0), font (1), outline and fill (2) and shadow
// (3). It has to keep step with the AddFramePage calls in the constructor.
constexpr int VarTextLagePage = 4;

} // namespace

// Builds six frames with their pages and wires them to whichever field is being edited when a
// report arrives. There are no effects or formatting pages here, unlike in the dialog for plain
// text fields.
TDlgFeldVarText::TDlgFeldVarText(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldVarText"),
                    QStringLiteral("Eigenschaften des Variablen Textes:"), 161, Parent)
{
    FLagePage = VarTextLagePage;
    FraObjVarText = new TFraObjVarText;
    FraSchrift = new TFraSchrift;
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    AddFramePage("TSTextInfos", QStringLiteral("Angezeigte Informationen"), 18, 295, FraObjVarText);
    AddFramePage("TSSchrift", QStringLiteral("Schrift"), 8, 270, FraSchrift);
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88, 269, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Feldschatten"), 255, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Feldes"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);
    resize(460, 480);

    FraObjVarText->OnTextChanged = [this](QObject*) { Changed(); };
    FraObjVarText->OnInputChanged = [this](QObject*) { Input(); };
    FraObjVarText->OnHelpContext = [this](QObject*, int HelpContext) {
        // The page and the dialog get the same context, so that help opens the same topic from
        // either.
        SetHelpContext(PageControl1->Page(VarTextInfosPage), HelpContext);
        SetHelpContext(this, HelpContext);
    };
    // Another record or view mode changes no value of the field: the layout only shows it anew.
    FraObjVarText->OnSerChanged = [this](QObject*) {
        if (auto* felder = dynamic_cast<TFWKFelder*>(::Felder))
            felder->ResetSerienTexte();
        if (FPreview)
            FPreview->InvalidateAll();
    };
    FraSchrift->OnChange = [this](QObject*) {
        // Without a field nothing is reported at all, since both calls below need one.
        if (!varFeld())
            return;
        ResetTextChars();
        varFeld()->SetUseParentFont(FraSchrift->AktUseParentFont());
        Changed();
    };
    FraSchrift->OnChangeInput = [this](QObject*) { Input(); };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    // Of the frame's three reports only the outline one drops the glyphs; fill and rotation leave
    // the laid-out text as it is.
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    // Called ahead of the area, rotation and size handlers below, so that these stand where both
    // set the same one.
    WireLageGroesse(FraLageGroesse);
    FraLageGroesse->OnBereichChanged = [this](TLayoutBereich* Bereich) {
        if (!varFeld())
            return;
        // Only a real change of area is written to the field. The steps after it run in either
        // case.
        if (Bereich && FOrgFeld->Bereich() != Bereich)
            FOrgFeld->SetBereich(Bereich);
        // Needs the new area to be set already, as the parent font is asked of the field in its
        // present place.
        FraSchrift->UpdateParentFont(varFeld()->ParentFontInfo());
        ResetTextChars();
        Changed();
    };
    FraLageGroesse->OnDrehungChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        // The angle goes into the field first, so that glyphs built after the reset already use
        // it.
        FOrgFeld->SetFldAngle(Value);
        ResetTextChars();
        Changed();
    };
    FraLageGroesse->OnGroesseChanged = [this](QObject*) {
        if (!varFeld())
            return;
        // The glyphs are dropped on both sides of the size change: the old ones before it, and
        // after it any that were built while the size was being taken over.
        ResetTextChars();
        FraLageGroesse->GetGroesse(FOrgFeld);
        ResetTextChars();
        // The editor lays the text out at the field's size.
        FraObjVarText->TextEdit->SetEditSize(FOrgFeld->Width(), FOrgFeld->Height());
        Changed();
    };
    // Last step of the construction, once every page and handler is in place. The dialog becomes
    // the owner of this empty field.
    FinishCreate(std::make_unique<TFeldVarText>(nullptr, nullptr, 0.0f, 0.0f));
}

// Uses the one shared dialog instance. The call names the base class because this static function
// hides the base's Execute.
bool TDlgFeldVarText::Execute(TFeldVarText* Feld, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(Feld, Preview, PageIndex);
}

// Unchecked cast that holds because Execute takes only a TFeldVarText. Null stays null, and the
// handlers rely on that for their test.
TFeldVarText* TDlgFeldVarText::varFeld() const
{
    return static_cast<TFeldVarText*>(FOrgFeld);
}

// Fills the frames from the field, which must already be set. The text frame also gets the font
// frame, so the two can work together.
void TDlgFeldVarText::ShowFeld()
{
    TFeldVarText* feld = varFeld();
    FraObjVarText->SetInfos(feld, FraSchrift);
    FraRahmenFuellung->SetFeld(feld);
    // Null is passed on if the field has no shadow of this type.
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->ParentFontInfo(), feld->UseParentFont(), QString(),
                         QStringLiteral("Objektschrift auswählen:"));
    // A field outside any area does not load the position page.
    if (feld->Bereich())
        FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldVarText::BeforeModal()
{
    // Typing can start at once, without a click into the editor.
    FraObjVarText->TextEdit->setFocus();
}

// The order matters: a change still held back by the editor must reach the field before the old
// values return. Delivered afterwards, it would put discarded text into the restored field.
void TDlgFeldVarText::RestoreFeld()
{
    // What the editor still held back belongs to the edits being dropped.
    FraObjVarText->TextEdit->FlushChange();
    TDlgFeldBasis::RestoreFeld();
    ResetTextChars();
}

bool TDlgFeldVarText::FormCloseQuery(int)
{
    return ActiveInputCanExit(focusWidget());
}

// Runs for every result, a discard included. The flush comes before the base call, so that the
// pending text is in the field when the outcome is settled.
void TDlgFeldVarText::done(int Result)
{
    // Typing just before "Übernehmen" is part of what is accepted.
    FraObjVarText->TextEdit->FlushChange();
    TDlgFeldBasis::done(Result);
}

// The flush is done for whichever button was clicked, before the base looks at BtnType.
void TDlgFeldVarText::DlgBtnClick(QObject* Sender, TFraDlgBtnType BtnType)
{
    // "Zuweisen" and "Zurücksetzen" act on the text as typed so far.
    FraObjVarText->TextEdit->FlushChange();
    TDlgFeldBasis::DlgBtnClick(Sender, BtnType);
}
