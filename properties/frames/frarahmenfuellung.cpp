// "Rahmen + Füllung": binds the field's outline and inner fill to the two frames and passes their changes on.
#include "properties/frames/frarahmenfuellung.h"

#include "document/fieldbase/feldflaeche.h"
#include "editors/fill/frafuellung3.h"
#include "properties/frames/framekit.h"
#include "properties/frames/frarahmen3.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"

#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace framekit;

namespace {

constexpr int RahmenFuellungHelpContext = 88;

} // namespace

// Wires the embedded outline and fill frames and the check box to whichever field SetFeld bound
// last. A change to the outline or the rotation first updates the field and then goes out with
// this frame as sender, so a listener already finds the new value there.
TFraRahmenFuellung::TFraRahmenFuellung(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraRahmenFuellung"));
    SetHelpContext(this, RahmenFuellungHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FraRahmen = Named(new TFraRahmen3(this), "FraRahmen");
    FraFuellung = Named(new TFraFuellung3(this), "FraFuellung");
    CBMitDrehen = Named(new TMyCheckBox(this), "CBMitDrehen");
    CBMitDrehen->setText(QStringLiteral("Rahmen und Füllung mit dem Objekt drehen"));
    outer->addWidget(FraRahmen);
    outer->addWidget(FraFuellung);
    outer->addWidget(CBMitDrehen);
    FixFrameSize(this);

    // The outline frame keeps its on/off state apart from the line info it edits, so the flag is
    // copied to the field on each reported change, whichever control caused it.
    FraRahmen->OnChange = [this](QObject*) {
        if (FUpdating)
            return;
        if (FFeld)
            FFeld->SetDoOuterFill(FraRahmen->DoFill());
        if (OnChangeRahmen)
            OnChangeRahmen(this);
    };
    FraFuellung->OnChange = [this](QObject*) {
        if (OnChangeFuellung)
            OnChangeFuellung(this);
    };
    // toggled also fires when SetFeld calls setChecked with a different state; FUpdating keeps
    // that from being written back and reported.
    connect(CBMitDrehen, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FUpdating)
            return;
        if (FFeld)
            FFeld->SetRotateFilling(Checked);
        if (OnChangeDrehen)
            OnChangeDrehen(this);
    });
}

bool TFraRahmenFuellung::DoFill() const
{
    return FraRahmen->DoFill();
}

void TFraRahmenFuellung::SetFeld(TFeldFlaeche* Feld)
{
    // The rollback restores FUpdating on both ways out, including the early return for a null
    // field.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FFeld = Feld;
    if (!Feld) {
        // The embedded frames let go of the outline and the fill too: the field may be gone.
        FraRahmen->SetLineInfo(false, nullptr);
        FraFuellung->SetFillInfo(nullptr, true, nullptr);
        return;
    }
    FraRahmen->SetLineInfo(Feld->DoOuterFill(), Feld->OuterFill());
    FraFuellung->SetFillInfo(Feld->InnerFill(), true, nullptr);
    // A field that cannot rotate hides the box, yet its stored flag is still loaded below.
    CBMitDrehen->setVisible(Feld->CanRotate());
    CBMitDrehen->setChecked(Feld->RotateFilling());
}
