// The passe-partout inner-area frame: fill, picture switch, the picture's size rule, aspect and alignment.
#include "properties/frames/frappfuellung.h"

#include "drawing/imagefilter/imageinfos.h"
#include "editors/fill/frafuellung3.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "fields/picture/feldpassepartout.h"
#include "properties/frames/framekit.h"
#include "properties/frames/frappinnersize.h"
#include "widgets/appservices.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

using namespace framekit;

namespace {

constexpr int PPFuellungHelpContext = 237;

// Each entry carries its position as its value, the third one 2. The texts must therefore stand in
// the order of the enum values they are cast to.
void ppAddItems(TDataComboBox* Box, const QStringList& Texts)
{
    for (int i = 0; i < Texts.size(); ++i)
        Box->AddItem(Texts[i], reinterpret_cast<void*>(qintptr(i)));
}

} // namespace

// Builds the controls first and connects them last, so filling the boxes here reaches no handler.
// Later fills by SetInfos() are held off by FUpdating.
TFraPPFuellung::TFraPPFuellung(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraPPFuellung"));
    SetHelpContext(this, PPFuellungHelpContext);
    SetupRangeError(MsgRangeError, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FraFuellung = Named(new TFraFuellung3(this), "FraFuellung");
    outer->addWidget(FraFuellung);

    CPBildAnzeigen = Named(new TOrvCheckPanel(this), "CPBildAnzeigen");
    CPBildAnzeigen->SetCaption(QStringLiteral("Zusätzlich ein Bild anzeigen:"));
    auto* picture = new QGridLayout(CPBildAnzeigen);
    picture->setContentsMargins(8, 22, 8, 8);
    BtnBild = Named(new TImgButton(CPBildAnzeigen), "BtnBild");
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    FraImageSize = Named(new TFraPPInnerSize(CPBildAnzeigen), "FraImageSize");
    FraImageSize->Init(QStringLiteral("Bild"), QStringLiteral("des Bildes zur inneren Form:"));
    CBImageAspect = Named(new TDataComboBox(CPBildAnzeigen), "CBImageAspect");
    // Four entries, values 0 to 3. SetInfos() clamps to the same range, so a new entry needs its
    // upper limit raised too.
    ppAddItems(CBImageAspect, {QStringLiteral("Keine Anpassung des Seitenverhältnis"),
                               QStringLiteral("Seitenverhältnis der äußeren Form an Bild anpassen"),
                               QStringLiteral("Seitenverhältnis der inneren Form an Bild anpassen"),
                               QStringLiteral("Seitenverhältnis des Bildes beibehalten")});
    PnAusrichtung = Named(new TOrvPanel(CPBildAnzeigen), "PnAusrichtung");
    PnAusrichtung->SetBevelOuter(bvNone);
    auto* align = new QVBoxLayout(PnAusrichtung);
    align->setContentsMargins(0, 0, 0, 0);
    CBBildHAusr = Named(new TDataComboBox(PnAusrichtung), "CBBildHAusr");
    ppAddItems(CBBildHAusr,
               {QStringLiteral("Objekt an linken Feldrand"), QStringLiteral("Objekt horizontal zentrieren"),
                QStringLiteral("Objekt an rechten Feldrand")});
    CBBildVAusr = Named(new TDataComboBox(PnAusrichtung), "CBBildVAusr");
    ppAddItems(CBBildVAusr, {QStringLiteral("Objekt an oberen Feldrand"), QStringLiteral("Objekt vertikal zentrieren"),
                             QStringLiteral("Objekt an unteren Feldrand")});
    align->addWidget(CBBildHAusr);
    align->addWidget(CBBildVAusr);
    picture->addWidget(BtnBild, 0, 0, Qt::AlignLeft);
    picture->addWidget(FraImageSize, 1, 0);
    picture->addWidget(CBImageAspect, 2, 0);
    picture->addWidget(PnAusrichtung, 3, 0);
    outer->addWidget(CPBildAnzeigen);
    outer->addStretch();
    FixFrameSize(this);
    FitHeightToShownPages(this);

    FraImageSize->SetOnRangeError(ShowRangeError(MsgRangeError));
    // The size frame works on the BildSize() object it was handed, and the fill frame below
    // likewise on InnerFill(), so both handlers only report the change.
    FraImageSize->OnChanged = [this](QObject*) {
        if (!FUpdating && FInfos)
            fire();
    };
    FraFuellung->OnChange = [this](QObject*) {
        if (!FUpdating && FInfos)
            fire();
    };
    CPBildAnzeigen->OnChecked = [this](QObject*) {
        if (FUpdating || !FInfos)
            return;
        const bool checked = CPBildAnzeigen->Checked();
        // Stored before the dialog opens, so a listener called from BtnBildClick() already finds
        // the picture switched on.
        FInfos->SetZeigeBild(checked);
        if (checked && FInfos->InnerBild()->Empty()) {
            // Without a picture the dialog asks for one; cancelled, the switch goes back off and nothing is recorded.
            if (!BtnBildClick()) {
                // The box is set back by code, and any OnChecked this raises must return at once
                // instead of running the handler a second time.
                const QScopedValueRollback<bool> updating(FUpdating, true);
                FInfos->SetZeigeBild(false);
                CPBildAnzeigen->SetChecked(false);
            }
            // Taken after a cancelled dialog and after a confirmed one. In the second case
            // BtnBildClick() has already reported through OnImageChanged, so OnChanged is not
            // fired as well.
            return;
        }
        // Reached when the picture is switched off, or switched on while one is already there.
        fire();
    };
    // After the panel passed its state on to its children: the alignment rule has the last word.
    CPBildAnzeigen->OnChange = [this](QObject*) { alignmentRule(); };
    // The result is not needed here: a cancelled dialog leaves no switch to set back.
    connect(BtnBild, &QPushButton::clicked, this, [this] { BtnBildClick(); });
    // An index below 0 means that no entry is selected, and nothing is stored then.
    connect(CBImageAspect, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FUpdating || !FInfos || Index < 0)
            return;
        FInfos->SetBildAspect(TPPImageAspectRatio(CBImageAspect->Value()));
        // The new aspect has to be stored first, since the rule reads it from FInfos.
        alignmentRule();
        fire();
    });
    connect(CBBildHAusr, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FUpdating || !FInfos || Index < 0)
            return;
        // The index itself is the enum value: 0 left, 1 centred, 2 right. Moving an entry would
        // change what gets stored.
        FInfos->SetBildHAusr(THAlignment(Index));
        fire();
    });
    connect(CBBildVAusr, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FUpdating || !FInfos || Index < 0)
            return;
        FInfos->SetBildVAusr(TVAlignment(Index));
        fire();
    });
}

void TFraPPFuellung::fire()
{
    if (OnChanged)
        OnChanged(this);
}

// The alignment can be chosen only with the aspect iarAeussere and a bound field. Otherwise the
// panel is disabled, but the stored alignment is left untouched and shows again when the aspect
// returns.
void TFraPPFuellung::alignmentRule()
{
    // The panel reads enabled only while it is enabled and its box (the picture switch) is checked.
    PnAusrichtung->SetEnabled(CPBildAnzeigen->Enabled() && FInfos && FInfos->BildAspect() == iarAeussere);
}

// Returns true only when the dialog was confirmed; the picture switch relies on this to decide
// whether it must go back off. The dialog gets the field's own InnerBild().
bool TFraPPFuellung::BtnBildClick()
{
    if (!FInfos)
        return false;
    if (!TDlgBildQuelle::Execute(FInfos->InnerBild()))
        return false;
    // The prepared picture is made anew from the new source.
    FInfos->InvalidateBild();
    // Comes after InvalidateBild(), so a listener that redraws at once does not get the picture
    // prepared from the old source.
    if (OnImageChanged)
        OnImageChanged(this);
    return true;
}

// Fills the controls under FUpdating, so nothing is written back or reported. The field is not
// owned. Null makes the fill and size frames let go of its parts, while the other controls keep
// what they last showed.
void TFraPPFuellung::SetInfos(TFeldPassepartout* Infos)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    if (!Infos) {
        FraFuellung->SetFillInfo(nullptr, true, nullptr);
        FraImageSize->SetInfos(nullptr);
        return;
    }
    FraFuellung->SetFillInfo(Infos->InnerFill(), true, nullptr);
    FraImageSize->SetInfos(&Infos->BildSize());
    CPBildAnzeigen->SetChecked(Infos->ZeigeBild());
    // A stored value outside the list shows the nearest entry, for instance 7 as entry 3. This
    // only affects the display, as the handlers return while FUpdating is set. The two alignments
    // below are treated the same way with 0 to 2.
    CBImageAspect->SetValue(std::clamp(int(Infos->BildAspect()), 0, 3));
    CBBildHAusr->setCurrentIndex(std::clamp(int(Infos->BildHAusr()), 0, 2));
    CBBildVAusr->setCurrentIndex(std::clamp(int(Infos->BildVAusr()), 0, 2));
    // Called explicitly because the aspect box's handler returns early during the fill and never
    // gets to the rule.
    alignmentRule();
}
