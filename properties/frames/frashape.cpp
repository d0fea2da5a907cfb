// The adjustments of a preset outline: the inputs move onto the sheet of the preset's kind, each beside the label of
// the side or corner it sets.
#include "properties/frames/frashape.h"

#include "properties/frames/framekit.h"
#include "vectorshapes/polygoninfos.h"
#include "widgets/buttoncontrols.h"
#include "widgets/orvpanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using namespace framekit;

namespace {

// The sheets of the separate values, in stack order.
enum TShapeSheet { shOhne, shLeftRight, shTopBottom, shTLBR, shTRBL, shCorners, shSides, shSheetCount };

// One input on a sheet: which value (1..4), its row, and its column pair (0 left, 1 middle, 2 right).
struct TShapeSpot {
    int Value;
    int Row;
    int Pair;
    const char* Caption;
};

const std::vector<TShapeSpot>& shapeSpots(int Sheet)
{
    static const std::vector<TShapeSpot> spots[shSheetCount] = {
        {},
        {{4, 0, 0, "Links:"}, {2, 0, 2, "Rechts:"}},
        {{1, 0, 1, "Oben:"}, {3, 1, 1, "Unten:"}},
        {{1, 0, 0, "Oben/links:"}, {3, 1, 2, "Unten/rechts:"}},
        {{2, 0, 2, "Oben/rechts:"}, {4, 1, 0, "Unten/links:"}},
        {{1, 0, 0, "Oben/links:"}, {2, 0, 2, "Oben/rechts:"}, {4, 1, 0, "Unten/links:"}, {3, 1, 2, "Unten/rechts:"}},
        {{1, 0, 1, "Oben:"}, {4, 1, 0, "Links:"}, {2, 1, 2, "Rechts:"}, {3, 2, 1, "Unten:"}},
    };
    return spots[Sheet];
}

int shapeSheetOf(TGPExtAlterValues AlterValues)
{
    switch (AlterValues) {
    case eavLeftRight: return shLeftRight;
    case eavTopBottom: return shTopBottom;
    case eavTL_BR: return shTLBR;
    case eavTR_BL: return shTRBL;
    case eavSides: return shSides;
    case eavCorners: return shCorners;
    default: return -1;
    }
}

// Takes a widget out of the layout of its parent, so that it can join another without a warning.
void shapeUnlayout(QWidget* Widget)
{
    if (QWidget* parent = Widget->parentWidget())
        if (QLayout* layout = parent->layout())
            layout->removeWidget(Widget);
}

// Where a place's label and input lie on a sheet's grid: the middle place stands between the left and the right
// one, over and under the inner ends of their input and label, so that a sheet of all four sides is only as wide as
// one row of two places and one input.
struct TShapeCell {
    int Column;
    int Span;
};
TShapeCell shapeLabelCell(int Pair)
{
    return Pair == 0 ? TShapeCell{0, 1} : Pair == 1 ? TShapeCell{2, 1} : TShapeCell{3, 2};
}
TShapeCell shapeInputCell(int Pair)
{
    return Pair == 0 ? TShapeCell{1, 2} : Pair == 1 ? TShapeCell{3, 1} : TShapeCell{5, 1};
}

QWidget* shapeSheet(QStackedWidget* Stack, const char* Name)
{
    auto* sheet = Named(new QWidget(Stack), Name);
    Stack->addWidget(sheet);
    return sheet;
}

} // namespace

TFraShape::TFraShape(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraShape"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    PCGleich = Named(new QStackedWidget(this), "PCGleich");
    TSSymetrisch = shapeSheet(PCGleich, "TSSymetrisch");
    TSGleich = shapeSheet(PCGleich, "TSGleich");
    FIGleich = FloatInput(TSGleich, "FIGleich", 0, 100, 5, 1);
    auto* symetrisch = new QHBoxLayout(TSSymetrisch);
    symetrisch->setContentsMargins(0, 0, 0, 0);
    symetrisch->addWidget(Label(TSSymetrisch, QStringLiteral("Symetrisch: ")));
    symetrisch->addWidget(Label(TSSymetrisch, QStringLiteral("%")));
    symetrisch->addStretch();
    auto* gleich = new QHBoxLayout(TSGleich);
    gleich->setContentsMargins(0, 0, 0, 0);
    RBGleicheWerte = Named(new TMyRadioButton(TSGleich), "RBGleicheWerte");
    RBGleicheWerte->setText(QStringLiteral("Gleiche Werte:"));
    gleich->addWidget(RBGleicheWerte);
    gleich->addWidget(FIGleich);
    gleich->addWidget(Label(TSGleich, QStringLiteral("%")));
    gleich->addStretch();
    PCGleich->setCurrentWidget(TSGleich);
    outer->addWidget(PCGleich);

    RBVerschieden = Named(new TMyRadioButton(this), "RBVerschieden");
    RBVerschieden->setText(QStringLiteral("Unterschiedliche Werte:"));
    outer->addWidget(RBVerschieden);
    // The two radios live on different pages: one group keeps them exclusive.
    FModes = new QButtonGroup(this);
    FModes->addButton(RBGleicheWerte, 1);
    FModes->addButton(RBVerschieden, 0);

    GBVerschieden = Named(new TOrvGroupBox(this), "GBVerschieden");
    auto* box = new QVBoxLayout(GBVerschieden);
    PCVerschieden = Named(new QStackedWidget(GBVerschieden), "PCVerschieden");
    box->addWidget(PCVerschieden);
    outer->addWidget(GBVerschieden);
    QWidget** sheets[shSheetCount] = {&TSOhne, &TSLeftRight, &TSTopBottom, &TS_TL_BR, &TS_TR_BL, &TSCorners, &TSSides};
    const char* names[shSheetCount] = {"TSOhne",   "TSLeftRight", "TSTopBottom", "TS_TL_BR",
                                       "TS_TR_BL", "TSCorners",   "TSSides"};
    for (int i = 0; i < shSheetCount; ++i) {
        *sheets[i] = shapeSheet(PCVerschieden, names[i]);
        auto* grid = new QGridLayout(*sheets[i]);
        grid->setContentsMargins(0, 0, 0, 0);
        // Label and input for the left, middle and right places, with room between them.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(4, 1);
        for (const TShapeSpot& spot : shapeSpots(i)) {
            const TShapeCell cell = shapeLabelCell(spot.Pair);
            grid->addWidget(Label(*sheets[i], QString::fromUtf8(spot.Caption)), spot.Row, cell.Column, 1, cell.Span,
                            Qt::AlignRight);
        }
    }
    FIValue1 = FloatInput(TSOhne, "FIValue1", 0, 100, 5, 1);
    FIValue2 = FloatInput(TSOhne, "FIValue2", 0, 100, 5, 1);
    FIValue3 = FloatInput(TSOhne, "FIValue3", 0, 100, 5, 1);
    FIValue4 = FloatInput(TSOhne, "FIValue4", 0, 100, 5, 1);
    FValues = {FIValue1, FIValue2, FIValue3, FIValue4};
    // The sheet of all four sides is the tallest: the box keeps its height whichever sheet it shows. The inputs move
    // from sheet to sheet, so the stack's own measure would follow the sheet that holds them: it is fixed here.
    placeValues(shSides);
    PCVerschieden->setCurrentWidget(TSSides);
    PCVerschieden->setMinimumHeight(PCVerschieden->sizeHint().height());

    connect(FModes, &QButtonGroup::idClicked, this, [this](int Id) {
        if (FUpdating || !FInfos || FInfos->Symetrisch() == (Id == 1))
            return;
        FInfos->SetSymetrisch(Id == 1);
        enableByMode();
        changed();
    });
    FIGleich->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetAltValue(float(FIGleich->Value()));
        changed();
    };
    void (TGPExtPolygonInfos::*setters[4])(float) = {
        &TGPExtPolygonInfos::SetAltValue1, &TGPExtPolygonInfos::SetAltValue2, &TGPExtPolygonInfos::SetAltValue3,
        &TGPExtPolygonInfos::SetAltValue4};
    for (int i = 0; i < 4; ++i) {
        TFloatInput* input = FValues[size_t(i)];
        input->OnChangeValue = [this, input, setter = setters[i]](QObject*) {
            if (FUpdating || !FInfos)
                return;
            std::invoke(setter, *FInfos, float(input->Value()));
            changed();
        };
    }
}

void TFraShape::changed()
{
    if (OnChange)
        OnChange(this);
}

void TFraShape::SetOnRangeError(const TInputRangeError& Handler)
{
    FIGleich->OnRangeError = Handler;
    for (TFloatInput* input : FValues)
        input->OnRangeError = Handler;
}

void TFraShape::SetInfos(TGPExtPolygonInfos* Infos, TGPExtAlterValues AlterValues)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    if (!Infos)
        return;
    FIGleich->SetValue(Infos->AltValue());
    FIValue1->SetValue(Infos->AltValue1());
    FIValue2->SetValue(Infos->AltValue2());
    FIValue3->SetValue(Infos->AltValue3());
    FIValue4->SetValue(Infos->AltValue4());
    UpdateProperties(AlterValues);
}

void TFraShape::UpdateProperties(TGPExtAlterValues AlterValues)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    if (AlterValues == eavNone)
        return;
    if (AlterValues == eavSymetric) {
        PCGleich->setCurrentWidget(TSSymetrisch);
        RBVerschieden->hide();
        GBVerschieden->hide();
        placeGleich(true);
        return;
    }
    const bool symetrisch = !FInfos || FInfos->Symetrisch();
    (symetrisch ? RBGleicheWerte : RBVerschieden)->setChecked(true);
    PCGleich->setCurrentWidget(TSGleich);
    RBVerschieden->show();
    GBVerschieden->show();
    placeGleich(false);
    enableByMode();
    const int sheet = shapeSheetOf(AlterValues);
    if (sheet >= 0) {
        PCVerschieden->setCurrentIndex(sheet);
        placeValues(sheet);
    }
}

void TFraShape::enableByMode()
{
    FIGleich->setEnabled(RBGleicheWerte->isChecked());
    GBVerschieden->SetEnabled(RBVerschieden->isChecked());
}

void TFraShape::placeGleich(bool OnSymetrisch)
{
    QWidget* sheet = OnSymetrisch ? TSSymetrisch : TSGleich;
    if (FIGleich->parentWidget() != sheet) {
        shapeUnlayout(FIGleich);
        // Behind the caption ("Symetrisch: " or the radio), before the unit.
        static_cast<QHBoxLayout*>(sheet->layout())->insertWidget(1, FIGleich);
        FIGleich->show();
    }
    FIGleich->setEnabled(OnSymetrisch || RBGleicheWerte->isChecked());
}

void TFraShape::placeValues(int Sheet)
{
    QWidget* page = PCVerschieden->widget(Sheet);
    auto* grid = static_cast<QGridLayout*>(page->layout());
    std::array<bool, 4> placed{};
    for (const TShapeSpot& spot : shapeSpots(Sheet)) {
        TFloatInput* input = FValues[size_t(spot.Value - 1)];
        shapeUnlayout(input);
        const TShapeCell cell = shapeInputCell(spot.Pair);
        grid->addWidget(input, spot.Row, cell.Column, 1, cell.Span, Qt::AlignLeft);
        // The box passes its state on to what it holds now, not to what joins it later.
        input->setEnabled(GBVerschieden->Enabled());
        input->show();
        placed[size_t(spot.Value - 1)] = true;
    }
    // The values the sheet has no label for are kept, out of sight.
    for (size_t i = 0; i < 4; ++i)
        if (!placed[i]) {
            shapeUnlayout(FValues[i]);
            FValues[i]->setParent(page);
            FValues[i]->hide();
        }
}
