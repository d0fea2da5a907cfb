// The text field's dialog. Changes that move or restyle the text drop its glyphs; moving through the mail-merge
// records only repaints, as no field changed. Closing through the title bar asks nothing.
#include "properties/dialogs/dlgfeldtext.h"

#include "document/docstate.h"
#include "document/previewbasis.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/felder/fwkfelder.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldtext.h"
#include "properties/fieldprops.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjtext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/appservices.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"

namespace {

// Zero-based index of the position page: the constructor adds six pages before it, TSTextInfos (0)
// to TSSchatten (5). Inserting or moving a page ahead of it means changing this number as well.
constexpr int FeldTextLagePage = 6;
// The optional text directions a text field offers: circular and wavy.
constexpr unsigned FeldTextRichtungen = 96;

} // namespace

// Builds the eight frames, gives each its page and wires their reports to the field. The handlers
// fetch the field when they run instead of capturing it, because Execute uses the same dialog
// instance for one field after another and there may be no field at all.
TDlgFeldText::TDlgFeldText(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldText"), QStringLiteral("Eigenschaften des Textes"), 141, Parent)
{
    FLagePage = FeldTextLagePage;
    FraObjText = new TFraObjText;
    FraTextInfos = new TFraTextInfos;
    // The dialog owns the effects frame so that its help context follows the frame's tabs.
    FraSchriftEffekte = new TFraSchriftEffekte(this);
    FraSchrift = new TFraSchrift;
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    // The memo belongs to FraObjText; this is only a second pointer to it, used below for the
    // character count.
    MmFixText = FraObjText->MmFixText;
    // The sheet is kept because the help handler below changes its context along with the
    // dialog's.
    TMyTabSheet* textInfos =
        AddFramePage("TSTextInfos", QStringLiteral("Angezeigte Informationen"), 152, 399, FraObjText);
    AddFramePage("TSTextFormat", QStringLiteral("Textformatierung"), 62, 273, FraTextInfos);
    AddFramePage("TSEffekte", QStringLiteral("Schrifteffekte"), 98, 271, FraSchriftEffekte);
    AddFramePage("TSSchrift", QStringLiteral("Schrift"), 8, 270, FraSchrift);
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88, 269, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Objektschatten"), 255, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Objektes"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);

    FraObjText->OnTextChanged = [this](QObject*) { Changed(); };
    FraObjText->OnInputChanged = [this](QObject*) { Input(); };
    // Another record or view mode changes no field: the layout shows it, nothing more.
    FraObjText->OnSerChanged = [this](QObject*) {
        // Every field's mail-merge text shows the new record.
        if (auto* felder = dynamic_cast<TFWKFelder*>(::Felder))
            felder->ResetSerienTexte();
        if (FPreview)
            FPreview->InvalidateAll();
    };
    FraObjText->OnHelpContext = [this, textInfos](QObject*, int HelpContext) {
        SetHelpContext(textInfos, HelpContext);
        SetHelpContext(this, HelpContext);
    };
    FraSchrift->OnChange = [this](QObject*) {
        // The font frame was given only font data and a flag, not the field, so its choice between
        // own and parent font has to be copied over here.
        if (TFeldText* feld = textFeld()) {
            feld->ResetTextChars();
            feld->SetUseParentFont(FraSchrift->AktUseParentFont());
        }
        Changed();
    };
    FraSchrift->OnChangeInput = [this](QObject*) { Input(); };
    FraSchriftEffekte->OnChange = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraSchriftEffekte->OnChangeInput = [this](QObject*) { Input(); };
    // Counts what stands in the memo, not the field's stored text, so the number does not depend
    // on whether the typing has reached the field yet.
    FraSchriftEffekte->OnGetCharCount = [this](QObject*) { return PropsCharCount(MmFixText->toPlainText()); };
    FraTextInfos->OnChange = [this](QObject*) {
        ResetTextChars();
        // The formatting frame changes the alignment in the field's text info; the text shown on
        // the first page has to be told separately.
        FraObjText->UpdateAlignment();
        Changed();
    };
    FraTextInfos->OnChangeInput = [this](QObject*) { Input(); };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    // An outline change drops the glyphs, while the fill, rotation and shadow handlers around it
    // leave them in place and only report the change.
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    // Runs before the three assignments below, so that those are the handlers that stand should
    // both set the same one.
    WireLageGroesse(FraLageGroesse);
    FraLageGroesse->OnBereichChanged = [this](TLayoutBereich* Bereich) {
        TFeldText* feld = textFeld();
        if (!feld)
            return;
        // A null area or the one the field already has leaves the assignment alone, yet the parent
        // font, the glyphs and the change report below are still brought up to date.
        if (Bereich && feld->Bereich() != Bereich)
            feld->SetBereich(Bereich);
        // Read after SetBereich, so that the font page gets the parent font that applies in the
        // field's present area.
        FraSchrift->UpdateParentFont(feld->ParentFontInfo());
        ResetTextChars();
        Changed();
    };
    FraLageGroesse->OnAbstandChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        ResetTextChars();
        FOrgFeld->SetAbstand(Value);
        Changed();
    };
    FraLageGroesse->OnGroesseChanged = [this](QObject*) {
        if (!FOrgFeld)
            return;
        ResetTextChars();
        // Despite its name this writes the size entered in the frame into the field.
        FraLageGroesse->GetGroesse(FOrgFeld);
        Changed();
    };
    // Comes last, when all pages and handlers exist. The dialog takes ownership of this blank
    // field, which has no owner and no size.
    FinishCreate(std::make_unique<TFeldText>(nullptr, nullptr, 0.0f, 0.0f));
}

// Runs the shared dialog on Feld and detaches the text frame again before the result is returned.
bool TDlgFeldText::Execute(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex)
{
    TDlgFeldText* dialog = Instance();
    // Qualified, because the static Execute of this class hides the base member of the same name.
    // The result is kept so that the frame can be detached first.
    const bool accepted = dialog->TDlgFeldBasis::Execute(Feld, Preview, PageIndex);
    // A typing notice still pending belongs to this call's field, which may go once the call has ended.
    dialog->FraObjText->SetInfos(nullptr, nullptr, nullptr);
    return accepted;
}

// The cast is unchecked and relies on Execute accepting only a TFeldText. With no field being
// edited it yields null, which the handlers test for.
TFeldText* TDlgFeldText::textFeld() const
{
    return static_cast<TFeldText*>(FOrgFeld);
}

// Loads every frame from the field being edited. The field is used without a test, so it must be
// set before this is called.
void TDlgFeldText::ShowFeld()
{
    TFeldText* feld = textFeld();
    FraObjText->SetInfos(feld, FraSchrift, FraTextInfos);
    FraRahmenFuellung->SetFeld(feld);
    // Passes null when the field has no shadow or one of another type.
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->ParentFontInfo(), feld->UseParentFont(), feld->Text(),
                         QStringLiteral("Objektschrift auswählen:"));
    FraSchriftEffekte->SetInfos(feld->SchriftInfo());
    FraTextInfos->SetInfos(feld->TextInfo(), FeldTextRichtungen);
    FraTextInfos->TextChanged(feld->Text());
    // The position page is loaded only for a field that lies in an area.
    if (feld->Bereich())
        FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldText::RestoreFeld()
{
    TDlgFeldBasis::RestoreFeld();
    // Has to follow the base call: the glyphs were laid out for the values just undone, and
    // dropping them earlier would let new ones be built from the same edited values.
    FOrgFeld->ResetTextChars();
}

bool TDlgFeldText::FormCloseQuery(int)
{
    // Only the focused number input may hold the dialog open; the title bar's close asks nothing.
    return ActiveInputCanExit(focusWidget());
}
