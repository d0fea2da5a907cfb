// The page "Kreise": an inner circle ringed by smaller circles, repeated over the area.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternhelpers.h"
#include "widgets/buttoncontrols.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

using namespace patternpages;

namespace {

// Builds the dialog page for a circle pattern and keeps its controls and the pattern in step.
// Create lays out the controls and ties them to the pattern, so that an edit is written straight
// into it; Load goes the other way and copies the pattern's values into the controls. Create has
// to run first, because Load uses the control pointers without a test. The inner radius also sets
// how far the distance may go below zero, and both methods keep that bound.
class TCirclesPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Asks the dialog for the pattern at each use instead of keeping a pointer, so the
        // controls follow the pattern it holds at that moment. The callbacks dereference the
        // result directly and therefore need a circle pattern to be current. Dlg is captured by
        // reference and must outlive them.
        auto circles = [&Dlg] { return Dlg.PatternCircles(); };
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        TOrvGroupBox* inner = MakeGroup(Sheet, "GBCirclesInner", QStringLiteral(" Innerer Kreis: "));
        // The cast relies on MakeGroup having given the box a QGridLayout.
        auto* innerGrid = static_cast<QGridLayout*>(inner->layout());
        FICirclesInnerRadius = MakeFloatInput(inner, "FICirclesInnerRadius", 0, 200);
        EBCirclesInner = MakeFillBox(Dlg, inner, "EBCirclesInner", [circles] { return circles()->InnerFill(); });
        LSBCirclesInner = MakeOutlineBox(Dlg, inner, "LSBCirclesInner", [circles] { return circles()->InnerLine(); });
        AddRow(innerGrid, 0, QStringLiteral("Durchmesser:"), FICirclesInnerRadius);
        AddRow(innerGrid, 1, QStringLiteral("Füllung:"), EBCirclesInner);
        AddRow(innerGrid, 2, QStringLiteral("Umrahmung:"), LSBCirclesInner);
        left->addWidget(inner);

        TOrvGroupBox* outer = MakeGroup(Sheet, "GBCirclesOuter", QStringLiteral(" Äußere Kreise: "));
        auto* outerGrid = static_cast<QGridLayout*>(outer->layout());
        TFillBoxSetup outerSetup;
        // The check box belongs to the popup reached through Instance(), which the flower page
        // uses with another caption, so caption and tick are set again after opening.
        outerSetup.AfterOpen = [circles] {
            ShowPopupCheck(TFrmPatternFill::Instance()->CheckBox1(), QStringLiteral("Jeder Kreis anders"),
                           circles()->DiffColors());
        };
        outerSetup.OnChange = [circles] {
            circles()->SetDiffColors(TFrmPatternFill::Instance()->CheckBox1()->isChecked());
        };
        EBCirclesOuter = MakeFillBox(
            Dlg, outer, "EBCirclesOuter", [circles] { return circles()->OuterFill(); }, outerSetup);
        LSBCirclesOuter = MakeOutlineBox(Dlg, outer, "LSBCirclesOuter", [circles] { return circles()->OuterLine(); });
        // The -50 is a start value only: Load and the inner diameter's handler replace it with the
        // negative inner radius.
        FICirclesOuterDistance = MakeFloatInput(outer, "FICirclesOuterDistance", -50, 100);
        FICirclesOuterRadius = MakeFloatInput(outer, "FICirclesOuterRadius", 0, 200);
        IICirclesOuterCircles = MakeIntInput(outer, "IICirclesOuterCircles", 3, MaxDialogOuterCircles);
        // Ends at 359, since 360 degrees would be the same start as 0.
        FICirclesOuterAngle = MakeFloatInput(outer, "FICirclesOuterAngle", 0, 359);
        AddRow(outerGrid, 0, QStringLiteral("Füllung:"), EBCirclesOuter);
        AddRow(outerGrid, 1, QStringLiteral("Umrahmung:"), LSBCirclesOuter);
        AddRow(outerGrid, 2, QStringLiteral("Abstand:"), FICirclesOuterDistance);
        AddRow(outerGrid, 3, QStringLiteral("Durchmesser:"), FICirclesOuterRadius);
        AddRow(outerGrid, 4, QStringLiteral("Anzahl Kreise:"), IICirclesOuterCircles);
        AddRow(outerGrid, 5, QStringLiteral("Startwinkel:"), FICirclesOuterAngle);
        left->addWidget(outer);
        left->addStretch();

        Verteilung = std::make_unique<TDistributionGroup>(Dlg, Sheet, QStringLiteral("Circles"),
                                                          QStringLiteral("Abstand:"), circles);
        auto* right = new QVBoxLayout();
        right->addWidget(Verteilung->Group);
        right->addStretch();
        columns->addLayout(right);

        // The field shows a diameter, the pattern keeps a radius in tenths of the shown unit: 10
        // becomes 10 / 0.2 = 50, and Load turns it back with 50 * 0.2 = 10. For that radius the
        // distance may go down to -5.
        OnValue(FICirclesInnerRadius, Dlg, [this, circles](double v) {
            circles()->SetInnerRadius(float(v / 0.2));
            // May raise the distance, whose own handler then writes it.
            FICirclesOuterDistance->SetMin(-(circles()->InnerRadius() / 10.0));
        });
        // A plain length in tenths, without the halving of the diameters: 3 is stored as 30.
        OnValue(FICirclesOuterDistance, Dlg, [circles](double v) { circles()->SetOuterDistance(float(v * 10)); });
        OnValue(FICirclesOuterRadius, Dlg, [circles](double v) { circles()->SetOuterRadius(float(v / 0.2)); });
        OnValue(IICirclesOuterCircles, Dlg, [circles](int v) { circles()->SetOuterCircles(v); });
        OnValue(FICirclesOuterAngle, Dlg, [circles](double v) { circles()->SetOuterAngle(float(v)); });
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // Null when the dialog has no circle pattern; the controls then keep what they showed.
        const TPatternCircles* circles = Dlg.PatternCircles();
        if (!circles)
            return;
        // The bound first, so that a distance below the previous opening's bound is shown as it is.
        FICirclesOuterDistance->SetMin(-(circles->InnerRadius() / 10.0));
        FICirclesInnerRadius->SetValue(circles->InnerRadius() * 0.2);
        FICirclesOuterDistance->SetValue(circles->OuterDistance() / 10.0);
        FICirclesOuterRadius->SetValue(circles->OuterRadius() * 0.2);
        IICirclesOuterCircles->SetValue(circles->OuterCircles());
        FICirclesOuterAngle->SetValue(circles->OuterAngle());
        Verteilung->Load(*circles);
        LSBCirclesInner->SetInfos(circles->InnerLine());
        LSBCirclesOuter->SetInfos(circles->OuterLine());
        // The fill boxes got a callback to the fill in Create, so they need only a repaint, while
        // the outline boxes are handed their values above.
        EBCirclesInner->update();
        EBCirclesOuter->update();
    }

private:
    // These pointers are null until Create sets them.
    TFloatInput* FICirclesInnerRadius = nullptr;
    TExpandBox* EBCirclesInner = nullptr;
    TLineStyleBox* LSBCirclesInner = nullptr;
    TExpandBox* EBCirclesOuter = nullptr;
    TLineStyleBox* LSBCirclesOuter = nullptr;
    TFloatInput* FICirclesOuterDistance = nullptr;
    TFloatInput* FICirclesOuterRadius = nullptr;
    TIntInput* IICirclesOuterCircles = nullptr;
    TFloatInput* FICirclesOuterAngle = nullptr;
    // A member rather than a local of Create, because Load needs the group again.
    std::unique_ptr<TDistributionGroup> Verteilung;
};

} // namespace

void InstallCirclesPage()
{
    // The page is handed over by unique_ptr, so nothing here keeps a pointer to it.
    SetPatternSheetHook(ptCircles, std::make_unique<TCirclesPage>());
}
