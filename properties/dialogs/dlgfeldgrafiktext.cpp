// The graphic-text field's dialog. An alignment change only realigns the memo: the layout is repainted by the
// formatting change that comes with it.
#include "properties/dialogs/dlgfeldgrafiktext.h"

#include "editors/promptediting.h"
#include "editors/texteffects/fratanzendezeichen.h"
#include "editors/textframes/fratextformatierung.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldgrafiktext.h"
#include "properties/fieldprops.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/orvpanel.h"

namespace {

// Edits one graphic text on seven pages with one frame each. The constructor makes the frames,
// puts them on their pages and points their callbacks at the base's Changed and Input;
// FinishCreate ends the set-up. A call goes through Instance() into the base's Execute, and
// ShowFeld hands the field in FOrgFeld to the frames. Two frames lean on the text frame: the
// formatting frame has its memo realigned, and the dancing-characters frame takes its character
// count from that memo.
constexpr int GrafikTextLagePage = 5;

} // namespace

TDlgFeldGrafikText::TDlgFeldGrafikText(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldGrafikText"), QStringLiteral("Eigenschaften des Grafiktextes:"),
                    88, Parent)
{
    // Has to match the order of the AddFramePage calls below: counted from 0, TSRahmenFuellung is
    // 3, TSSchatten 4 and TSLageGroesse 5. A page added before it shifts the number.
    FLagePage = GrafikTextLagePage;
    FraObjGrafikText = new TFraObjGrafikText;
    FraTextFormatierung = new TFraTextFormatierung;
    FraTanzendeZeichen = new TFraTanzendeZeichen;
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    AddFramePage("TSGrafikText", QStringLiteral("Eigenschaften des Grafiktextes"), 41, 7, FraObjGrafikText);
    AddFramePage("TSTextFormat", QStringLiteral("Textformatierung"), 62, 273, FraTextFormatierung);
    AddFramePage("TSTanzende", QStringLiteral("Tanzende Zeichen"), 49, 272, FraTanzendeZeichen);
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88, 269, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Objektschatten"), 255, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Objektes"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);

    FraObjGrafikText->OnGrafikTextChanged = [this](QObject*) { Changed(); };
    FraObjGrafikText->OnInputChanged = [this](QObject*) { Input(); };
    // The characters are reset before Changed, so that the change is not reported while those of
    // the old format still stand.
    FraTextFormatierung->OnChangeFormat = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraTextFormatierung->OnChangeInput = [this](QObject*) { Input(); };
    FraTextFormatierung->OnTextAusrChanged = [this](QObject*) { FraObjGrafikText->UpdateAlignment(); };
    FraTanzendeZeichen->OnChangeZeichen = [this](QObject*) { Changed(); };
    FraTanzendeZeichen->OnChangeInput = [this](QObject*) { Input(); };
    // Counts what stands in the memo, not what the field holds. White space at both ends is left
    // out: "  Hallo " is counted as "Hallo".
    FraTanzendeZeichen->OnGetCharCount = [this](QObject*) {
        return PropsCharCount(FraObjGrafikText->MmText->toPlainText().trimmed());
    };
    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    WireLageGroesse(FraLageGroesse);
    // The field's record keeps no distance to the edge: a value set here would be lost on saving.
    FraLageGroesse->PnAbstand->hide();
    FinishCreate(std::make_unique<TFeldGrafikText>(nullptr, nullptr, 0.0f, 0.0f));
}

bool TDlgFeldGrafikText::Execute(TFeldGrafikText* FeldGrafikText, TPreviewBasis* Preview, int PageIndex)
{
    // The base has to be named: a plain Execute would find this class's static method with the
    // same parameters and call itself without end.
    return Instance()->TDlgFeldBasis::Execute(FeldGrafikText, Preview, PageIndex);
}

void TDlgFeldGrafikText::ShowFeld()
{
    auto* feld = static_cast<TFeldGrafikText*>(FOrgFeld);
    FraObjGrafikText->SetInfos(feld, FraTextFormatierung);
    FraTextFormatierung->SetInfos(feld->TextInfo());
    FraTanzendeZeichen->SetInfos(feld);
    FraRahmenFuellung->SetFeld(feld);
    // The cast gives nullptr when the field has no shadow or one of another class; the frame is
    // called all the same.
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
    // Without an area the position frame is not given this field and keeps what it was set to
    // before.
    if (feld->Bereich())
        FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}
