// The size rule frame: one page per mode; each mode keeps its own numbers, so switching back restores them.
#include "properties/frames/frappinnersize.h"

#include "fields/picture/ppformsize.h"
#include "properties/frames/framekit.h"
#include "widgets/orvpanel.h"

#include <QByteArray>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>

using namespace framekit;

namespace {

// Builds three tab pages that edit one bound size rule in place: a relative size, margins in
// percent and margins in millimetres. SetInfos loads the rule into the inputs while FUpdating is
// raised, so the handlers attached in the constructor stay quiet. A user's edit goes the other
// way: the handler converts the input to the stored unit, writes it into the bound rule and
// reports through OnChanged. The tab index doubles as the rule's size type, so the order in which
// the pages are added matters.
QWidget* ppSizePage(QTabWidget* Pages, const char* Name, const QString& Caption)
{
    auto* page = Named(new QWidget(Pages), Name);
    Pages->addTab(page, Caption);
    return page;
}

// A margins page: a group of four inputs (left, top, right, bottom) around a sample of the inner rectangle, top and
// bottom above and below it, left and right beside it.
struct TPPMarginPage {
    QWidget* Page;
    TOrvGroupBox* Box;
    TOrvPanel* Sample;
    // Index 0 is left, 1 top, 2 right and 3 bottom; the constructor copies the inputs to its named
    // members by these numbers.
    std::array<TFloatInput*, 4> Inputs;
};

// Max is the upper bound in the unit shown on the page, percent or millimetres. InputPrefix is
// joined with the side to give the object name, so "FIRel" and "AbstandL" become "FIRelAbstandL".
// The widgets belong to their Qt parents; the returned struct only carries the pointers.
TPPMarginPage ppMarginPage(QTabWidget* Pages, const char* PageName, const QString& Caption, const QString& BoxName,
                           const QString& Title, const char* InputPrefix, double Max)
{
    TPPMarginPage result{};
    result.Page = ppSizePage(Pages, PageName, Caption);
    auto* column = new QVBoxLayout(result.Page);
    result.Box = new TOrvGroupBox(result.Page);
    result.Box->setObjectName(BoxName);
    result.Box->setTitle(Title);
    column->addWidget(result.Box);
    const char* sides[4] = {"AbstandL", "AbstandO", "AbstandR", "AbstandU"};
    for (size_t i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(InputPrefix) + sides[i];
        result.Inputs[i] = FloatInput(result.Box, name.constData(), 0, Max, 1, 1);
    }
    auto* grid = new QGridLayout(result.Box);
    result.Sample = new TOrvPanel(result.Box);
    result.Sample->SetBevelOuter(bvLowered);
    result.Sample->setMinimumSize(120, 40);
    grid->addWidget(result.Inputs[1], 0, 1, Qt::AlignHCenter);
    grid->addWidget(result.Inputs[0], 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(result.Sample, 1, 1);
    grid->addWidget(result.Inputs[2], 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(result.Inputs[3], 2, 1, Qt::AlignHCenter);
    return result;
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

    // This page must come first and the two margin pages after it in this order, because the
    // indexes 0, 1 and 2 are cast to TPPFormSizeType.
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

    const TPPMarginPage rel =
        ppMarginPage(PCGroessenArt, "TSRelAbstand", QStringLiteral("Relative Abstände"),
                     QStringLiteral("GBRelAbstände"), QStringLiteral("Abstände (%):"), "FIRel", 40);
    TSRelAbstand = rel.Page;
    GBRelAbstaende = rel.Box;
    PnRelInnereForm = Named(rel.Sample, "PnRelInnereForm");
    FIRelAbstandL = rel.Inputs[0];
    FIRelAbstandO = rel.Inputs[1];
    FIRelAbstandR = rel.Inputs[2];
    FIRelAbstandU = rel.Inputs[3];
    const TPPMarginPage abs =
        ppMarginPage(PCGroessenArt, "TSAbsAbstand", QStringLiteral("Absolute Abstände"),
                     QStringLiteral("GBAbsAbstände"), QStringLiteral("Abstände (in mm):"), "FIAbs", 30);
    TSAbsAbstand = abs.Page;
    GBAbsAbstaende = abs.Box;
    PnAbsInnereForm = Named(abs.Sample, "PnAbsInnereForm");
    FIAbsAbstandL = abs.Inputs[0];
    FIAbsAbstandO = abs.Inputs[1];
    FIAbsAbstandR = abs.Inputs[2];
    FIAbsAbstandU = abs.Inputs[3];
    // Sets the default texts. Init writes to both sample panels and LbRelativ, so it has to run
    // after all three exist.
    Init(QStringLiteral("Innere Form"), QStringLiteral("der innern zur äußeren Form:"));

    // A negative index means the tab widget has no current page and is not a size type.
    connect(PCGroessenArt, &QTabWidget::currentChanged, this, [this](int Index) {
        if (FUpdating || !FInfos || Index < 0)
            return;
        FInfos->SizeType = TPPFormSizeType(Index);
        changed();
    });
    // Scale turns the shown number into the stored one: 80 % times 0.01 is stored as 0.8, and 2.5
    // mm times 10 as 25. SetInfos applies the inverse, so both places must change together.
    auto writer = [this](TFloatInput* Input, float TPPFormSize::*Value, double Scale) {
        Input->OnChangeValue = [this, Input, Value, Scale](QObject*) {
            if (FUpdating || !FInfos)
                return;
            // The member pointer is applied to whatever rule is bound at the time of the edit, so
            // the handlers survive a rebinding.
            std::invoke(Value, *FInfos) = float(Input->Value() * Scale);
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

// With null the inputs keep their last numbers, but edits go nowhere because the handlers test
// FInfos.
void TFraPPInnerSize::SetInfos(TPPFormSize* Infos)
{
    // Setting the page and the values can trigger the change handlers; the flag stops them from
    // writing back, and it is restored on the early return too.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    if (!Infos)
        return;
    // A size type outside 0 to 2 shows the nearest page, so 5 opens page 2; the rule keeps its own
    // value until the user switches pages.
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
