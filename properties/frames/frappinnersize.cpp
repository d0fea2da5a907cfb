// The size rule frame: one page per mode; each mode keeps its own numbers, so switching back restores them.
#include "properties/frames/frappinnersize.h"

#include "fields/picture/ppformsize.h"
#include "properties/frames/framekit.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace framekit;

namespace {

// The four margins around a sample of the inner rectangle: top and bottom above and below it, left and right
// beside it.
TOrvPanel* ppMarginBox(TOrvGroupBox* Box, TFloatInput* Inputs[4])
{
    auto* grid = new QGridLayout(Box);
    auto* sample = new TOrvPanel(Box);
    sample->SetBevelOuter(bvLowered);
    sample->setMinimumSize(120, 40);
    grid->addWidget(Inputs[1], 0, 1, Qt::AlignHCenter);
    grid->addWidget(Inputs[0], 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(sample, 1, 1);
    grid->addWidget(Inputs[2], 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(Inputs[3], 2, 1, Qt::AlignHCenter);
    return sample;
}

QWidget* ppSizePage(QTabWidget* Pages, const char* Name, const QString& Caption)
{
    auto* page = Named(new QWidget(Pages), Name);
    Pages->addTab(page, Caption);
    return page;
}

} // namespace

TFraPPInnerSize::TFraPPInnerSize(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraPPInnerSize"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PCGroessenArt = new QTabWidget(this);
    PCGroessenArt->setObjectName(QStringLiteral("PCGrößenArt"));
    outer->addWidget(PCGroessenArt);

    TSRelativ = ppSizePage(PCGroessenArt, "TSRelativ", QStringLiteral("Relative Größe"));
    auto* relative = new QGridLayout(TSRelativ);
    relative->addWidget(Label(TSRelativ, QStringLiteral("... ergibt sich aus der relativen Größe")), 0, 0, 1, 3);
    LbRelativ = Label(TSRelativ, QStringLiteral("der innern zur äußeren Form:"), "LbRelativ");
    FIRelativ = FloatInput(TSRelativ, "FIRelativ", 30, 100, 1, 1);
    relative->addWidget(LbRelativ, 1, 0);
    relative->addWidget(FIRelativ, 1, 1);
    relative->addWidget(Label(TSRelativ, QStringLiteral("%")), 1, 2);
    relative->setColumnStretch(3, 1);
    relative->setRowStretch(2, 1);

    TSRelAbstand = ppSizePage(PCGroessenArt, "TSRelAbstand", QStringLiteral("Relative Abstände"));
    auto* relMargins = new QVBoxLayout(TSRelAbstand);
    GBRelAbstaende = new TOrvGroupBox(TSRelAbstand);
    GBRelAbstaende->setObjectName(QStringLiteral("GBRelAbstände"));
    GBRelAbstaende->setTitle(QStringLiteral("Abstände (%):"));
    FIRelAbstandL = FloatInput(GBRelAbstaende, "FIRelAbstandL", 0, 40, 1, 1);
    FIRelAbstandO = FloatInput(GBRelAbstaende, "FIRelAbstandO", 0, 40, 1, 1);
    FIRelAbstandR = FloatInput(GBRelAbstaende, "FIRelAbstandR", 0, 40, 1, 1);
    FIRelAbstandU = FloatInput(GBRelAbstaende, "FIRelAbstandU", 0, 40, 1, 1);
    TFloatInput* relInputs[4] = {FIRelAbstandL, FIRelAbstandO, FIRelAbstandR, FIRelAbstandU};
    PnRelInnereForm = Named(ppMarginBox(GBRelAbstaende, relInputs), "PnRelInnereForm");
    relMargins->addWidget(GBRelAbstaende);

    TSAbsAbstand = ppSizePage(PCGroessenArt, "TSAbsAbstand", QStringLiteral("Absolute Abstände"));
    auto* absMargins = new QVBoxLayout(TSAbsAbstand);
    GBAbsAbstaende = new TOrvGroupBox(TSAbsAbstand);
    GBAbsAbstaende->setObjectName(QStringLiteral("GBAbsAbstände"));
    GBAbsAbstaende->setTitle(QStringLiteral("Abstände (in mm):"));
    FIAbsAbstandL = FloatInput(GBAbsAbstaende, "FIAbsAbstandL", 0, 30, 1, 1);
    FIAbsAbstandO = FloatInput(GBAbsAbstaende, "FIAbsAbstandO", 0, 30, 1, 1);
    FIAbsAbstandR = FloatInput(GBAbsAbstaende, "FIAbsAbstandR", 0, 30, 1, 1);
    FIAbsAbstandU = FloatInput(GBAbsAbstaende, "FIAbsAbstandU", 0, 30, 1, 1);
    TFloatInput* absInputs[4] = {FIAbsAbstandL, FIAbsAbstandO, FIAbsAbstandR, FIAbsAbstandU};
    PnAbsInnereForm = Named(ppMarginBox(GBAbsAbstaende, absInputs), "PnAbsInnereForm");
    absMargins->addWidget(GBAbsAbstaende);
    Init(QStringLiteral("Innere Form"), QStringLiteral("der innern zur äußeren Form:"));

    connect(PCGroessenArt, &QTabWidget::currentChanged, this, [this](int Index) {
        if (FUpdating || !FInfos || Index < 0)
            return;
        FInfos->SizeType = TPPFormSizeType(Index);
        changed();
    });
    auto writer = [this](TFloatInput* Input, float TPPFormSize::*Value, double Scale) {
        Input->OnChangeValue = [this, Input, Value, Scale](QObject*) {
            if (FUpdating || !FInfos)
                return;
            FInfos->*Value = float(Input->Value() * Scale);
            changed();
        };
    };
    writer(FIRelativ, &TPPFormSize::Relative, 0.01);
    writer(FIRelAbstandL, &TPPFormSize::RelMarginLeft, 0.01);
    writer(FIRelAbstandO, &TPPFormSize::RelMarginTop, 0.01);
    writer(FIRelAbstandR, &TPPFormSize::RelMarginRight, 0.01);
    writer(FIRelAbstandU, &TPPFormSize::RelMarginBottom, 0.01);
    writer(FIAbsAbstandL, &TPPFormSize::AbsMarginLeft, 10);
    writer(FIAbsAbstandO, &TPPFormSize::AbsMarginTop, 10);
    writer(FIAbsAbstandR, &TPPFormSize::AbsMarginRight, 10);
    writer(FIAbsAbstandU, &TPPFormSize::AbsMarginBottom, 10);
}

void TFraPPInnerSize::changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TFraPPInnerSize::Init(const QString& InnereForm, const QString& RelativText)
{
    PnRelInnereForm->SetCaption(InnereForm);
    PnAbsInnereForm->SetCaption(InnereForm);
    LbRelativ->setText(RelativText);
}

void TFraPPInnerSize::SetOnRangeError(const TInputRangeError& Handler)
{
    for (TFloatInput* input : {FIRelativ, FIRelAbstandL, FIRelAbstandO, FIRelAbstandR, FIRelAbstandU, FIAbsAbstandL,
                               FIAbsAbstandO, FIAbsAbstandR, FIAbsAbstandU})
        input->OnRangeError = Handler;
}

void TFraPPInnerSize::SetInfos(TPPFormSize* Infos)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    if (!Infos)
        return;
    PCGroessenArt->setCurrentIndex(std::clamp(int(Infos->SizeType), 0, 2));
    FIRelativ->SetValue(Infos->Relative * 100);
    FIRelAbstandL->SetValue(Infos->RelMarginLeft * 100);
    FIRelAbstandO->SetValue(Infos->RelMarginTop * 100);
    FIRelAbstandR->SetValue(Infos->RelMarginRight * 100);
    FIRelAbstandU->SetValue(Infos->RelMarginBottom * 100);
    FIAbsAbstandL->SetValue(Infos->AbsMarginLeft / 10);
    FIAbsAbstandO->SetValue(Infos->AbsMarginTop / 10);
    FIAbsAbstandR->SetValue(Infos->AbsMarginRight / 10);
    FIAbsAbstandU->SetValue(Infos->AbsMarginBottom / 10);
}
