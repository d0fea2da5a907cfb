// The output step's frame: size mode, the frame around the picture and the fill used without a picture.
#include "editors/imagesource/bqcontrols.h"
#include "editors/imagesource/stepframes.h"

#include "drawing/imagefilter/sourcesteps.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The colour dialog with opacity on a colour box's colour.
void ChooseBoxColor(TColor& color, uint8_t& alpha, bool& changed)
{
    // The dialog works on copies, so after a cancel the box's colour and opacity are still the
    // ones passed in, whatever was tried in the dialog.
    TColor chosen = color;
    uint8_t deckung = alpha;
    changed = TDlgColors::Execute(chosen, deckung);
    if (changed) {
        color = chosen;
        alpha = deckung;
    }
}

} // namespace

TFraBFAusgabe::TFraBFAusgabe(QWidget* Owner) : QFrame(Owner), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraBFAusgabe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    RGBildFormat = BQNamed(new TMyRadioGroup(this), "RGBildFormat");
    RGBildFormat->setTitle(QStringLiteral("Bildformat: "));
    // The order of the captions is a contract with TImgOutSize: SetValues and GetValues cast
    // between item index and enum value without a table. The third caption is index 2 and is
    // stored as TImgOutSize(2), so a choice may be inserted or moved only together with the enum.
    RGBildFormat->SetItems({QStringLiteral("Originalgröße"), QStringLiteral("Höhe wie Ausgabebereich"),
                            QStringLiteral("Breite wie Ausgabebereich"), QStringLiteral("Optimale Größe"),
                            QStringLiteral("Komplett ausfüllend")});
    // Each choice as high as its caption needs, rows close together.
    RGBildFormat->layout()->setContentsMargins(6, 2, 6, 2);
    // The cast is unchecked and relies on TMyRadioGroup arranging its choices in a QGridLayout.
    static_cast<QGridLayout*>(RGBildFormat->layout())->setVerticalSpacing(0);
    // Taken after the margins and the row spacing are set, because the size hint includes both.
    RGBildFormat->setFixedHeight(RGBildFormat->sizeHint().height());
    layout->addWidget(RGBildFormat);

    CPRahmen = BQNamed(new TOrvCheckPanel(this), "CPRahmen");
    CPRahmen->SetCaption(QStringLiteral("Rahmen um Bild:"));
    auto* rahmen = new QHBoxLayout(CPRahmen);
    rahmen->setContentsMargins(8, 20, 8, 2);
    rahmen->addWidget(BQNamed(new QLabel(QStringLiteral("Dicke: "), CPRahmen), "Label17"));
    FIRahmenDicke = BQNamed(new TFloatInput(CPRahmen), "FIRahmenDicke");
    FIRahmenDicke->SetMin(0.0);
    // The limits are millimetres while the step counts tenths, so 30.0 here is 300 in RahmenDicke.
    FIRahmenDicke->SetMax(30.0);
    FIRahmenDicke->SetIncrement(1.0);
    FIRahmenDicke->SetPrecision(1);
    FIRahmenDicke->setFixedSize(60, 24);
    rahmen->addWidget(FIRahmenDicke);
    rahmen->addWidget(BQNamed(new QLabel(QStringLiteral("mm"), CPRahmen), "Label18"));
    rahmen->addSpacing(10);
    rahmen->addWidget(BQNamed(new QLabel(QStringLiteral("Farbe:"), CPRahmen), "Label19"));
    CBRahmenFarbe = BQNamed(new TOrvColorBox(CPRahmen), "CBRahmenFarbe");
    CBRahmenFarbe->setFixedSize(80, 30);
    rahmen->addWidget(CBRahmenFarbe);
    rahmen->addStretch();
    CPRahmen->setFixedHeight(52);
    layout->addWidget(CPRahmen);

    CPFuellung = BQNamed(new TOrvCheckPanel(this), "CPFuellung");
    CPFuellung->SetCaption(QStringLiteral("Wenn kein Bild gefunden wird ... "));
    auto* fuellung = new QHBoxLayout(CPFuellung);
    fuellung->setContentsMargins(8, 22, 8, 4);
    fuellung->addWidget(BQNamed(new QLabel(QStringLiteral("... Ausgabefläche füllen:"), CPFuellung), "Label1"));
    CBFuellung = BQNamed(new TOrvColorBox(CPFuellung), "CBFuellung");
    CBFuellung->setFixedSize(80, 30);
    fuellung->addWidget(CBFuellung);
    // Hidden, the panel takes no room in the layout and adds nothing to the height worked out
    // below. SetValues and GetValues still use it, so the step's fill settings pass through
    // unchanged.
    CPFuellung->hide();
    layout->addWidget(CPFuellung);
    layout->addStretch();
    // Computed once all rows are in the layout: 185 scaled to the screen is the least height, and
    // a taller content wins.
    setFixedSize(330, std::max(ScaleToDpi(185), layout->sizeHint().height()));

    SetupRangeErrorMessage(MsgRangeError);
    FIRahmenDicke->OnRangeError = [this](QObject*, const QString& MinValue, const QString& MaxValue, const QString&) {
        MsgRangeError.ExecuteParams(QStringList{MinValue, MaxValue});
    };
    // No capture is needed: the box hands over its own colour and opacity by reference and learns
    // through changed whether to take them.
    CBRahmenFarbe->OnBtnClick = [](QObject*, TColor& color, uint8_t& alpha, bool& changed) {
        ChooseBoxColor(color, alpha, changed);
    };
    CBFuellung->OnBtnClick = [](QObject*, TColor& color, uint8_t& alpha, bool& changed) {
        ChooseBoxColor(color, alpha, changed);
    };
}

void TFraBFAusgabe::SetValues(const TBF_AusgabeBild* Filter)
{
    // The rollback puts the former FUpdate back on every way out, also when a setter throws.
    const QScopedValueRollback<bool> guard(FUpdate, true);
    RGBildFormat->SetItemIndex(int(Filter->ImgOutSize));
    CPRahmen->SetChecked(Filter->Rahmen);
    // Tenths of a millimetre become millimetres: a stored 25 shows as 2.5, and GetValues turns 2.5
    // into 250 and then 25 again.
    FIRahmenDicke->SetValue(Filter->RahmenDicke / 10.0);
    CBRahmenFarbe->SetGPColor(Filter->RahmenFarbe);
    CPFuellung->SetChecked(Filter->Fuellung);
    CBFuellung->SetGPColor(Filter->FuellFarbe);
}

void TFraBFAusgabe::GetValues(TBF_AusgabeBild* Filter) const
{
    const int index = RGBildFormat->ItemIndex();
    // Without a selected choice the index is negative and the step keeps its size mode.
    if (index >= 0)
        Filter->ImgOutSize = TImgOutSize(index);
    // Thickness and colour are stored even when the frame is switched off, so switching it on
    // later brings back the same values.
    Filter->Rahmen = CPRahmen->Checked();
    // The input shows one decimal: tenths of a millimetre stay whole.
    Filter->RahmenDicke = float(std::nearbyint(FIRahmenDicke->Value() * 100.0) / 10.0);
    Filter->RahmenFarbe = CBRahmenFarbe->GPColor();
    Filter->Fuellung = CPFuellung->Checked();
    Filter->FuellFarbe = CBFuellung->GPColor();
}
