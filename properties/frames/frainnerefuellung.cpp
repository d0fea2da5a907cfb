// "Innere Füllung": binds the frame field's inner fill and picture settings and reports each change.
#include "properties/frames/frainnerefuellung.h"

#include "drawing/imagefilter/imageinfos.h"
#include "editors/fill/frafuellung3.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "fields/frames/feldrahmen.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/orvpanel.h"

#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace framekit;

namespace {

// Builds the controls for a frame field's inner fill and optional picture, and writes the user's
// edits straight into the bound TFeldRahmen. SetInfos binds a field and loads the controls with
// FUpdating set, so the toggles this causes do not write back. User edits go through the connected
// lambdas, which store the value and then call changed() to raise OnChanged. Which picture
// controls are usable follows from PnBild, the frame type and CBRahmenAnBild, worked out in
// pictureRule.
constexpr int InnereFuellungHelpContext = 88;

} // namespace

TFraInnereFuellung::TFraInnereFuellung(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraInnereFuellung"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FraFuellung = Named(new TFraFuellung3(this), "FraFuellung");
    SetHelpContext(FraFuellung, InnereFuellungHelpContext);
    CBFuellInnen = Named(new TMultilineCheckBox(this), "CBFuellInnen");
    CBFuellInnen->setText(QStringLiteral("Nur den inneren Bereich des Rahmens füllen"));
    CBBildZeigen = Named(new TMyCheckBox(this), "CBBildZeigen");
    CBBildZeigen->setText(QStringLiteral("Zusätzlich ein Bild im Rahmen anzeigen:"));
    outer->addWidget(FraFuellung);
    outer->addWidget(CBFuellInnen);
    outer->addWidget(CBBildZeigen);

    PnBild = Named(new TOrvPanel(this), "PnBild");
    PnBild->SetBevelOuter(bvNone);
    auto* grid = new QGridLayout(PnBild);
    grid->setContentsMargins(16, 0, 0, 0);
    BtnBild = Named(new TImgButton(PnBild), "BtnBild");
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    CBRahmenAnBild = Named(new TMultilineCheckBox(PnBild), "CBRahmenAnBild");
    CBRahmenAnBild->setText(QStringLiteral("Rahmen an Bildgröße anpassen\nund Bild dabei ..."));
    PnBildAusr = Named(new TOrvPanel(PnBild), "PnBildAusr");
    PnBildAusr->SetBevelOuter(bvNone);
    auto* align = new QGridLayout(PnBildAusr);
    align->setContentsMargins(0, 0, 0, 0);
    CBBildHAusr = Named(new TDataComboBox(PnBildAusr), "CBBildHAusr");
    CBBildVAusr = Named(new TDataComboBox(PnBildAusr), "CBBildVAusr");
    const QStringList horizontal{QStringLiteral("nach links verschieben"), QStringLiteral("zentrieren"),
                                 QStringLiteral("nach rechts verschieben")};
    const QStringList vertical{QStringLiteral("nach oben verschieben"), QStringLiteral("zentrieren"),
                               QStringLiteral("nach unten verschieben")};
    // The handlers below cast the combo index to THAlignment and TVAlignment, so the entries must
    // stand in the enums' order. Index 2 of the horizontal box, for example, is stored as
    // THAlignment(2).
    for (int i = 0; i < 3; ++i) {
        CBBildHAusr->AddItem(horizontal[i], reinterpret_cast<void*>(qintptr(i)));
        CBBildVAusr->AddItem(vertical[i], reinterpret_cast<void*>(qintptr(i)));
    }
    align->addWidget(Label(PnBildAusr, QStringLiteral("... im Feld horizontal")), 0, 0);
    align->addWidget(CBBildHAusr, 0, 1);
    align->addWidget(Label(PnBildAusr, QStringLiteral("... im Feld vertikal")), 1, 0);
    align->addWidget(CBBildVAusr, 1, 1);
    grid->addWidget(BtnBild, 0, 0, Qt::AlignLeft);
    grid->addWidget(CBRahmenAnBild, 1, 0);
    grid->addWidget(PnBildAusr, 2, 0);
    PnBild->SetEnabled(false);
    outer->addWidget(PnBild);
    FixFrameSize(this);

    FraFuellung->OnChange = [this](QObject*) { changed(); };
    connect(CBFuellInnen, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetFuellungInnen(Checked);
        changed();
    });
    connect(CBBildZeigen, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetZeigeBild(Checked);
        PnBild->SetEnabled(Checked);
        // The option is already stored when the dialog opens. This branch needs a picture object
        // that is still empty; otherwise the switch is reported by changed() below.
        if (Checked && FFeld->InnerBild() && FFeld->InnerBild()->Empty()) {
            // Without a picture the dialog asks for one; cancelled, the option goes back off and nothing is recorded.
            if (!BtnBildClick()) {
                // Unchecking the box toggles this same handler again; the guard makes that nested
                // call return before it reports a change.
                const QScopedValueRollback<bool> updating(FUpdating, true);
                FFeld->SetZeigeBild(false);
                CBBildZeigen->setChecked(false);
                PnBild->SetEnabled(false);
            }
            // An accepted dialog was already reported inside BtnBildClick, so a further changed()
            // here would report it twice.
            return;
        }
        changed();
    });
    connect(BtnBild, &QPushButton::clicked, this, [this] { BtnBildClick(); });
    connect(CBRahmenAnBild, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetRahmenAnBild(Checked);
        PnBildAusr->SetEnabled(Checked && PnBild->Enabled());
        changed();
    });
    // Qt reports index -1 when a combo box has no selection, which is no alignment and must not
    // reach the cast.
    connect(CBBildHAusr, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FUpdating || !FFeld || Index < 0)
            return;
        FFeld->SetHBildAusr(THAlignment(Index));
        changed();
    });
    connect(CBBildVAusr, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FUpdating || !FFeld || Index < 0)
            return;
        FFeld->SetVBildAusr(TVAlignment(Index));
        changed();
    });
    PnBild->OnChange = [this](QObject*) { pictureRule(); };
}

void TFraInnereFuellung::changed()
{
    if (OnChanged)
        OnChanged(this);
}

// A picture can size the frame only while the picture panel is on and the frame is not of type
// rtSymbol. The alignment boxes need CBRahmenAnBild checked as well, so with that box off they are
// disabled even on an enabled panel.
void TFraInnereFuellung::pictureRule()
{
    const bool on = PnBild->Enabled() && FFeld && FFeld->RahmenType() != rtSymbol;
    CBRahmenAnBild->setEnabled(on);
    PnBildAusr->SetEnabled(on && CBRahmenAnBild->isChecked());
}

// False covers three cases: no field, no picture object, or a dialog that was not accepted. The
// CBBildZeigen handler relies on that to take its option back.
bool TFraInnereFuellung::BtnBildClick()
{
    if (!FFeld || !FFeld->InnerBild())
        return false;
    if (!TDlgBildQuelle::Execute(FFeld->InnerBild()))
        return false;
    changed();
    return true;
}

void TFraInnereFuellung::SetInfos(TFeldRahmen* Feld)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FFeld = Feld;
    if (!Feld) {
        FraFuellung->SetFillInfo(nullptr, true, nullptr);
        return;
    }
    FraFuellung->SetFillInfo(Feld->InnerFill(), true, nullptr);
    CBBildZeigen->setChecked(Feld->ZeigeBild());
    PnBild->SetEnabled(Feld->ZeigeBild());
    CBRahmenAnBild->setChecked(Feld->RahmenAnBild());
    // The boxes have the indices 0 to 2, so a stored value outside that range is shown as the
    // nearest entry: 5 selects index 2.
    CBBildHAusr->setCurrentIndex(std::clamp(int(Feld->HBildAusr()), 0, 2));
    CBBildVAusr->setCurrentIndex(std::clamp(int(Feld->VBildAusr()), 0, 2));
    pictureRule();
    SetCBFuellInnen();
}

// For rtBild the box is shown checked and locked, but the field's own FuellungInnen is not
// written, so it shows again once the type changes and this method runs anew. The guard restores
// the previous FUpdating, which keeps it set when SetInfos is the caller.
void TFraInnereFuellung::SetCBFuellInnen()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    if (FFeld && FFeld->RahmenType() == rtBild) {
        CBFuellInnen->setChecked(true);
        CBFuellInnen->setEnabled(false);
    } else {
        CBFuellInnen->setChecked(FFeld && FFeld->FuellungInnen());
        CBFuellInnen->setEnabled(true);
    }
}
