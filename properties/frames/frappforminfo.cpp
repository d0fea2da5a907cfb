// The passe-partout form frame: the grid of mat forms, filled once, over the parameter page of the chosen form.
#include "properties/frames/frappforminfo.h"

#include "editors/fill/fillcontrols.h"
#include "fills/passepartout/passepartoutinfo.h"
#include "foundation/systemservices.h"
#include "properties/frames/framekit.h"
#include "properties/frames/frashape.h"
#include "properties/frames/frashapeparams.h"
#include "widgets/appservices.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace framekit;

namespace {

// Used for every form kind except the three crosses, for which showPage() sets 28, 29 or 27
// instead.
constexpr int PPFormenHelpContext = 236;
// Sizes before ScaleToDpi(). Without scaling the visible area is 6 * 60 = 360 by 2 * 70 = 140, to
// which the constructor adds the frame and the scroll bar; further rows are reached by scrolling.
constexpr int PPCellWidth = 60;
constexpr int PPCellHeight = 70;
constexpr int PPGridColumns = 6;
constexpr int PPGridRows = 2;

// Holds an input and its unit label in one row, so that enableCrossPanels() can switch both with a
// single call.
TOrvPanel* ppFormPanel(QWidget* Parent, const char* Name)
{
    auto* panel = Named(new TOrvPanel(Parent), Name);
    panel->SetBevelOuter(bvNone);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// The stack takes the page over; the caller still has to give it a layout. Pages are chosen by
// widget and not by index, so the order in which they are added is free.
QWidget* ppFormPage(QStackedWidget* Pages, const char* Name)
{
    auto* page = Named(new QWidget(Pages), Name);
    Pages->addWidget(page);
    return page;
}

} // namespace

// Builds all pages up front and connects the handlers last. Until SetInfos() binds a form, FInfos
// is null and the change handlers return without doing anything.
TFraPPFormInfo::TFraPPFormInfo(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraPPFormInfo"));
    SetHelpContext(this, PPFormenHelpContext);
    SetupRangeError(MsgRangeError, false);
    // One handler serves the embedded frames and both cross inputs, so every range error ends in
    // the same MsgRangeError.
    const TInputRangeError rangeError = ShowRangeError(MsgRangeError);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    GBFormUmriss = Named(new TOrvGroupBox(this), "GBFormUmriss");
    GBFormUmriss->setTitle(QStringLiteral("Umriss der Form:"));
    auto* forms = new QVBoxLayout(GBFormUmriss);
    BGFormUmriss = Named(new TBitmapGrid(GBFormUmriss), "BGFormUmriss");
    const int cellWidth = ScaleToDpi(PPCellWidth);
    const int cellHeight = ScaleToDpi(PPCellHeight);
    BGFormUmriss->horizontalHeader()->setDefaultSectionSize(cellWidth);
    BGFormUmriss->verticalHeader()->setDefaultSectionSize(cellHeight);
    BGFormUmriss->setShowGrid(true);
    BGFormUmriss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BGFormUmriss->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // frameWidth() counts one side only, hence twice. The width also includes the scroll bar,
    // which is always shown and would otherwise take its space from the sixth column.
    const int frame = 2 * BGFormUmriss->frameWidth();
    BGFormUmriss->setFixedSize(PPGridColumns * cellWidth + frame
                                   + BGFormUmriss->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                               PPGridRows * cellHeight + frame);
    BGFormUmriss->SetColCount(PPGridColumns);
    FillBitmapGrid(BGFormUmriss);
    forms->addWidget(BGFormUmriss, 0, Qt::AlignHCenter);
    outer->addWidget(GBFormUmriss);

    PCAngaben = Named(new QStackedWidget(this), "PCAngaben");
    TSRundungen = ppFormPage(PCAngaben, "TSRundungen");
    FraRundungen = new TFraRundungen(TSRundungen);
    (new QVBoxLayout(TSRundungen))->addWidget(FraRundungen);
    TSBuchtungen = ppFormPage(PCAngaben, "TSBuchtungen");
    FraBuchtung = new TFraBuchtung(TSBuchtungen);
    (new QVBoxLayout(TSBuchtungen))->addWidget(FraBuchtung);
    TSShapeInfos = ppFormPage(PCAngaben, "TSShapeInfos");
    FraShapeInfos = Named(new TFraShape(TSShapeInfos), "FraShapeInfos");
    (new QVBoxLayout(TSShapeInfos))->addWidget(FraShapeInfos);
    TSPolygon = ppFormPage(PCAngaben, "TSPolygon");
    FraPolygonInfos = new TFraPolygonInfos(TSPolygon);
    auto* polygon = new QVBoxLayout(TSPolygon);
    polygon->addWidget(FraPolygonInfos);
    polygon->addStretch();

    TSKreuz = ppFormPage(PCAngaben, "TSKreuz");
    auto* cross = new QGridLayout(TSKreuz);
    cross->addWidget(Label(TSKreuz, QStringLiteral("Einbuchtung:")), 0, 0, 1, 2);
    RBKrFest = Named(new TMyRadioButton(TSKreuz), "RBKrFest");
    RBKrFest->setText(QStringLiteral("Fest:"));
    PnKrFest = ppFormPanel(TSKreuz, "PnKrFest");
    FIKrFest = FloatInput(PnKrFest, "FIKrFest", 0, 30, 1, 1);
    PnKrFest->layout()->addWidget(FIKrFest);
    PnKrFest->layout()->addWidget(Label(PnKrFest, QStringLiteral("mm")));
    RBKrRelativ = Named(new TMyRadioButton(TSKreuz), "RBKrRelativ");
    RBKrRelativ->setText(QStringLiteral("Relativ:"));
    PnKrRelativ = ppFormPanel(TSKreuz, "PnKrRelativ");
    // The upper limit 45 is repeated where the value is stored and where it is shown; change all
    // three together.
    IIKrRelativ = IntInput(PnKrRelativ, "IIKrRelativ", 0, 45, 1);
    PnKrRelativ->layout()->addWidget(IIKrRelativ);
    PnKrRelativ->layout()->addWidget(Label(PnKrRelativ, QStringLiteral("% der kürzeren Seite")));
    cross->addWidget(RBKrFest, 1, 0);
    cross->addWidget(PnKrFest, 1, 1, Qt::AlignLeft);
    cross->addWidget(RBKrRelativ, 2, 0);
    cross->addWidget(PnKrRelativ, 2, 1, Qt::AlignLeft);
    cross->setColumnStretch(2, 1);
    cross->setRowStretch(3, 1);
    outer->addWidget(PCAngaben);
    outer->addStretch();
    FixFrameSize(this);

    // --- Handlers
    FraRundungen->SetOnRangeError(rangeError);
    FraBuchtung->SetOnRangeError(rangeError);
    FraShapeInfos->SetOnRangeError(rangeError);
    FraPolygonInfos->SetOnRangeError(rangeError);
    FIKrFest->OnRangeError = rangeError;
    IIKrRelativ->OnRangeError = rangeError;
    // The embedded frames edit the value objects they got from SetInfos() or showPage(), so there
    // is nothing to copy here: the outline is dropped and the change passed on.
    auto subFrameChanged = [this](QObject*) {
        if (!FInfos)
            return;
        // The preset values do not drop the cached outline themselves.
        FInfos->Invalidate();
        fire();
    };
    FraRundungen->OnChange = subFrameChanged;
    FraBuchtung->OnChange = subFrameChanged;
    FraShapeInfos->OnChange = subFrameChanged;
    FraPolygonInfos->OnChange = subFrameChanged;

    // Data is the form's number, the same that PPTyp() returns. Choosing the current form again
    // reports nothing, and FUpdating holds off the selection that SetInfos() makes itself.
    BGFormUmriss->OnSelectCell = [this](TBitmapGrid*, int, int, qintptr Data) {
        if (FUpdating || !FInfos || Data < 0 || int(Data) == int(FInfos->PPTyp()))
            return;
        // A number without a registered form leaves the bound form as it was.
        TPassepartoutForm* form = PPFormen().GetForm(int(Data));
        if (!form)
            return;
        // The form has to be set before showPage(), which reads the kind back from FInfos, and
        // before fire(), so that listeners already find the new form.
        FInfos->SetPPForm(form);
        showPage();
        fire();
    };
    FIKrFest->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FInfos)
            return;
        // Shown in millimetres but stored in tenths: 2.5 becomes 25. SetInfos() divides by 10 on
        // the way back, so both places must keep the same factor.
        FInfos->Rundungen().SetRundungA(float(FIKrFest->Value() * 10));
        fire();
    };
    IIKrRelativ->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->FormInfos().SetRelValue(std::min(IIKrRelativ->Value(), 45));
        fire();
    };
    // Listens to clicked and not to toggled, so the setChecked() in SetInfos() reports nothing. A
    // click on the mode that is already stored is ignored.
    auto crossMode = [this](TMyRadioButton* Button, bool Relativ) {
        connect(Button, &QRadioButton::clicked, this, [this, Relativ] {
            if (FUpdating || !FInfos || FInfos->FormInfos().Relativ() == Relativ)
                return;
            enableCrossPanels();
            FInfos->FormInfos().SetRelativ(Relativ);
            fire();
        });
    };
    crossMode(RBKrFest, false);
    crossMode(RBKrRelativ, true);
}

void TFraPPFormInfo::fire()
{
    if (OnChanged)
        OnChanged(this);
}

// Goes by the radio buttons and not by FInfos, so the buttons must be set before the call. Just
// one of the two inputs is open at a time.
void TFraPPFormInfo::enableCrossPanels()
{
    PnKrRelativ->SetEnabled(RBKrRelativ->isChecked());
    PnKrFest->SetEnabled(RBKrFest->isChecked());
}

// FUpdating stays set until the function is left, on the early return too, so filling the controls
// does not write back into the form. The form is not owned: the caller has to pass null before it
// goes away, because the embedded frames keep pointers to its parts.
void TFraPPFormInfo::SetInfos(TPassepartoutInfo* Infos)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    if (!Infos) {
        // The embedded frames let go of the values too: the field may be gone.
        FraRundungen->SetInfos(nullptr, true);
        FraBuchtung->SetInfos(nullptr, false, false);
        FraPolygonInfos->SetInfos(nullptr, pptRechteck);
        FraShapeInfos->SetInfos(nullptr, eavNone);
        return;
    }
    const TPassepartoutTyp typ = Infos->PPTyp();
    BGFormUmriss->SetValue(int(typ));
    FraRundungen->SetInfos(&Infos->Rundungen(), typ == pptRoundRect);
    FraBuchtung->SetInfos(&Infos->Buchtungen(), false, false);
    FraPolygonInfos->SetInfos(&Infos->FormInfos(), typ);
    // The stored tenths become millimetres again: 25 is shown as 2.5.
    FIKrFest->SetValue(Infos->Rundungen().RundungA() / 10);
    (Infos->FormInfos().Relativ() ? RBKrRelativ : RBKrFest)->setChecked(true);
    // Needed here because setChecked() does not raise the click that otherwise updates the panels.
    enableCrossPanels();
    // Fills what depends on the form's kind, the shape values and the relative cross value, and
    // picks the page.
    showPage();
}

// Needs a bound form; both callers make sure of it. The rollback restores the earlier value of
// FUpdating rather than false, so a call from within SetInfos() leaves the guard set for its
// caller.
void TFraPPFormInfo::showPage()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    const TPassepartoutTyp typ = FInfos->PPTyp();
    // Told for every kind, even when another page is shown. The octagon shares this page but gets
    // false, as only pptRoundRect counts as the rounded rectangle.
    FraRundungen->ChangeTyp(typ == pptRoundRect);
    int help = PPFormenHelpContext;
    bool shown = true;
    switch (typ) {
    case pptRoundRect:
    case pptAchteck: PCAngaben->setCurrentWidget(TSRundungen); break;
    case pptPolygon:
    case pptSternPoly:
    case pptSternKonkav:
    case pptSternWeihn:
        FraPolygonInfos->ChangeTyp(typ);
        PCAngaben->setCurrentWidget(TSPolygon);
        break;
    case pptKreuz1:
    case pptKreuz2:
    case pptKreuz3:
        // A stored value above 45 is only shown as 45: with 60 stored the input reads 45, and
        // FUpdating keeps the handler from writing that back. The stored 60 stays until the user
        // changes the input.
        IIKrRelativ->SetValue(std::min(FInfos->FormInfos().RelValue(), 45));
        PCAngaben->setCurrentWidget(TSKreuz);
        help = typ == pptKreuz1 ? 28 : typ == pptKreuz2 ? 29 : 27;
        break;
    case pptKissen:
    case pptZylinder: PCAngaben->setCurrentWidget(TSBuchtungen); break;
    case pptRectHKoncav:
    case pptRectVKoncav:
    case pptRectKoncav:
    case pptRectHKonvex:
    case pptRectVKonvex:
    case pptRectKonvex:
        // Bound here and not in SetInfos(), because the values open to editing depend on the
        // chosen form, which names them through GetAlterValues(). A new form picked in the grid
        // therefore binds the frame again.
        FraShapeInfos->SetInfos(&FInfos->ShapeInfos(), FInfos->PPForm()->GetAlterValues());
        PCAngaben->setCurrentWidget(TSShapeInfos);
        break;
    // Kinds without a page of their own, such as pptRechteck, hide the whole stack.
    default: shown = false; break;
    }
    // Has to come before the height is fitted, which depends on whether the stack is shown.
    PCAngaben->setVisible(shown);
    // The frame is as high as what the form's kind shows: a form without settings leaves no room for them.
    FitHeightToShownStackPage(this, PCAngaben);
    SetHelpContext(this, help);
}
