// The passe-partout border frame: each control writes into the live field and reports the change.
#include "properties/frames/frapprahmeninfos.h"

#include "editors/fill/fillcontrols.h"
#include "editors/fill/frafuellung3.h"
#include "fields/picture/feldpassepartout.h"
#include "fills/lines/linestyle.h"
#include "foundation/systemservices.h"
#include "properties/frames/framekit.h"
#include "properties/frames/frappinnersize.h"
#include "widgets/appservices.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <functional>

using namespace framekit;

namespace {

// Puts together the border controls of a passe-partout: the size frame, the fill chooser and two
// line style boxes, all working on one live field. The size frame and the fill chooser are handed
// the field's own parts, so their handlers here only pass the report on. The line boxes are read
// back into the field's lines when they change. SetInfos binds everything while FUpdating is
// raised, which keeps loading from being reported as an edit.
constexpr int PPRandHelpContext = 238;

} // namespace

TFraPPRahmenInfos::TFraPPRahmenInfos(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraPPRahmenInfos"));
    SetHelpContext(this, PPRandHelpContext);
    SetupRangeError(MsgRangeError, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GBInnerSize = Named(new TOrvGroupBox(this), "GBInnerSize");
    GBInnerSize->setTitle(QStringLiteral("Breite des Randes (Bereich zwischen äußerer und innnerer Form):"));
    auto* size = new QVBoxLayout(GBInnerSize);
    // The three page tabs need nearly the whole width.
    size->setContentsMargins(2, size->contentsMargins().top(), 2, 2);
    FraInnerSize = Named(new TFraPPInnerSize(GBInnerSize), "FraInnerSize");
    size->addWidget(FraInnerSize);
    outer->addWidget(GBInnerSize);
    FraFuellung = Named(new TFraFuellung3(this), "FraFuellung");
    outer->addWidget(FraFuellung);
    auto* lines = new QGridLayout;
    LSBOuterLine = Named(new TLineStyleBox(this), "LSBOuterLine");
    LSBInnerLine = Named(new TLineStyleBox(this), "LSBInnerLine");
    for (TLineStyleBox* box : {LSBOuterLine, LSBInnerLine})
        box->setFixedSize(ScaleToDpi(200), box->height());
    lines->addWidget(Label(this, QStringLiteral("Äußere Linie:")), 0, 0);
    lines->addWidget(LSBOuterLine, 0, 1);
    lines->addWidget(Label(this, QStringLiteral("Innere Line:")), 1, 0);
    lines->addWidget(LSBInnerLine, 1, 1);
    lines->setColumnStretch(2, 1);
    outer->addLayout(lines);
    outer->addStretch();
    FixFrameSize(this);
    FitHeightToShownPages(this);

    // One dialog, owned by this frame, serves the range errors of all the size inputs.
    FraInnerSize->SetOnRangeError(ShowRangeError(MsgRangeError));
    // The size frame has already written the number into the field when it reports, so only the
    // notification is left to do.
    FraInnerSize->OnChanged = [this](QObject*) {
        if (!FUpdating && FInfos)
            fire();
    };
    FraFuellung->OnChange = [this](QObject*) {
        if (!FUpdating && FInfos)
            fire();
    };
    // Line is a getter of the field, not a line: it is called at each change, so the box writes to
    // the line of the field bound at that moment.
    auto lineWriter = [this](TLineStyleBox* Box, TLineStyle* (TFeldPassepartout::*Line)() const) {
        Box->OnBtnClick = AskFillColor;
        Box->OnChanged = [this, Box, Line](QObject*) {
            if (FUpdating || !FInfos)
                return;
            Box->GetInfos(std::invoke(Line, *FInfos));
            fire();
        };
    };
    lineWriter(LSBOuterLine, &TFeldPassepartout::OuterLine);
    lineWriter(LSBInnerLine, &TFeldPassepartout::InnerLine);
}

void TFraPPRahmenInfos::fire()
{
    if (OnChanged)
        OnChanged(this);
}

// With null the two line boxes keep showing their last lines; their handlers do nothing while
// FInfos is null.
void TFraPPRahmenInfos::SetInfos(TFeldPassepartout* Infos)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    if (!Infos) {
        FraInnerSize->SetInfos(nullptr);
        FraFuellung->SetFillInfo(nullptr, true, nullptr);
        return;
    }
    // The size frame keeps this address into the field, so the field has to outlive the binding,
    // or SetInfos(nullptr) must be called before it goes.
    FraInnerSize->SetInfos(&Infos->InnerSize());
    FraFuellung->SetFillInfo(Infos->FrameFill(), true, nullptr);
    LSBOuterLine->SetInfos(Infos->OuterLine());
    LSBInnerLine->SetInfos(Infos->InnerLine());
}
