// The page "Rauten": rhombi, single or gathered into stars that are repeated over the area.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternshapes.h"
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

// Connects the controls of one sheet with the rhombus pattern the dialog holds. Create lays out
// the controls and routes each change to a setter, and Load takes the values back from the
// pattern. The size applies to rhombi of either kind, while count, angle and distribution sit
// inside a checkable panel whose mark switches the star form. Create has to come first, as Load
// uses the pointers it fills.
class TRautenPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Fetches the pattern at each call, so the callbacks below follow the dialog when it holds
        // another object. They use it unchecked and rely on a rhombus pattern being present.
        auto rauten = [&Dlg] { return Dlg.PatternRauten(); };
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        TOrvGroupBox* group = MakeGroup(Sheet, "GBRauten", QStringLiteral(" Rauten: "));
        auto* grid = static_cast<QGridLayout*>(group->layout());
        FIRauteSize = MakeFloatInput(group, "FIRauteSize", 0, 500);
        AddRow(grid, 0, QStringLiteral("Größe:"), FIRauteSize);
        // The panel's check mark is the switch itself, so there is no separate check box. What
        // belongs only to stars must be parented to this panel and not to the group around it.
        CPRauteStars = new TOrvCheckPanel(group);
        CPRauteStars->setObjectName(QStringLiteral("CPRauteStars"));
        CPRauteStars->SetCaption(QStringLiteral("In Sternform:"));
        auto* starGrid = new QGridLayout(CPRauteStars);
        starGrid->setContentsMargins(8, 26, 8, 6);
        // A star has at least 5 rhombi here; the upper end comes from the shared constant
        // MaxDialogRhombi.
        IIRauteAnzahl = MakeIntInput(CPRauteStars, "IIRauteAnzahl", 5, MaxDialogRhombi);
        FIRauteAngle = MakeFloatInput(CPRauteStars, "FIRauteAngle", 0, 360);
        AddRow(starGrid, 0, QStringLiteral("Anzahl pro Stern:"), IIRauteAnzahl);
        AddRow(starGrid, 1, QStringLiteral("Drehung der Sterne:"), FIRauteAngle);
        // The distribution controls are a ready-made unit that gets the pattern through the same
        // getter. It brings its own group box, which only has to be placed in the grid, over both
        // columns.
        Verteilung = std::make_unique<TDistributionGroup>(Dlg, CPRauteStars, QStringLiteral("Raute"),
                                                          QStringLiteral("Abst.:"), rauten);
        starGrid->addWidget(Verteilung->Group, 2, 0, 1, 2);
        grid->addWidget(CPRauteStars, 1, 0, 1, 2);
        left->addWidget(group);
        left->addStretch();

        TOrvGroupBox* colours = MakeGroup(Sheet, "GBRauteColors", QStringLiteral(" Farben: "));
        auto* colourGrid = static_cast<QGridLayout*>(colours->layout());
        // The fill is passed as a getter, and the setup adds read and write access to the centre
        // and reverse settings of the blend, so the box needs no knowledge of the pattern's class.
        EBRauteFill = MakeFillBox(
            Dlg, colours, "EBRauteFill", [rauten] { return rauten()->Fill(); },
            CentreBlendSetup({[rauten] { return rauten()->Fill(); }, [rauten] { return rauten()->BlendCenter(); },
                              [rauten](bool v) { rauten()->SetBlendCenter(v); },
                              [rauten] { return rauten()->BlendReverse(); },
                              [rauten](bool v) { rauten()->SetBlendReverse(v); }}));
        LSBRauteLine = MakeOutlineBox(Dlg, colours, "LSBRauteLine", [rauten] { return rauten()->Line(); });
        AddRow(colourGrid, 0, QStringLiteral("Füllung:"), EBRauteFill);
        AddRow(colourGrid, 1, QStringLiteral("Umrahmung:"), LSBRauteLine);
        auto* right = new QVBoxLayout();
        right->addWidget(colours);
        right->addStretch();
        columns->addLayout(right);

        // The size is stored at ten times the number shown, so 7.5 becomes 75. The angle further
        // down is passed on unscaled.
        OnValue(FIRauteSize, Dlg, [rauten](double v) { rauten()->SetGroesse(float(v * 10)); });
        OnValue(IIRauteAnzahl, Dlg, [rauten](int v) { rauten()->SetAnzahl(v); });
        OnValue(FIRauteAngle, Dlg, [rauten](double v) { rauten()->SetAngle(float(v)); });
        CPRauteStars->OnChecked = [this, &Dlg, rauten](QObject*) {
            Edit(Dlg, [&] { rauten()->SetStars(CPRauteStars->Checked()); });
        };
    }

    // Leaves the controls untouched when the dialog has no rhombus pattern.
    void Load(TDlgFuellung& Dlg) override
    {
        const TPatternRauten* rauten = Dlg.PatternRauten();
        if (!rauten)
            return;
        FIRauteSize->SetValue(rauten->Groesse() / 10.0);
        CPRauteStars->SetChecked(rauten->Stars());
        IIRauteAnzahl->SetValue(rauten->Anzahl());
        FIRauteAngle->SetValue(rauten->Angle());
        Verteilung->Load(*rauten);
        LSBRauteLine->SetInfos(rauten->Line());
        // The fill box gets only a repaint because it was given a getter for the fill, whereas the
        // line box needs its values handed over.
        EBRauteFill->update();
    }

private:
    TFloatInput* FIRauteSize = nullptr;
    TOrvCheckPanel* CPRauteStars = nullptr;
    TIntInput* IIRauteAnzahl = nullptr;
    TFloatInput* FIRauteAngle = nullptr;
    TExpandBox* EBRauteFill = nullptr;
    TLineStyleBox* LSBRauteLine = nullptr;
    // Owned by the hook, while the other controls belong to their Qt parents.
    std::unique_ptr<TDistributionGroup> Verteilung;
};

} // namespace

// Registers the page under ptRauten and gives the object away; the controls are made later, in
// Create.
void InstallRautenPage()
{
    SetPatternSheetHook(ptRauten, std::make_unique<TRautenPage>());
}
