// The page "Blumen": a centre circle with petals around it, repeated over the area.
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

// Builds the dialog page for a flower pattern, with one group for the centre circle, one for the
// petals and one for the distribution over the area. Create connects the controls so that each
// edited value is converted and written into the dialog's current pattern. Load converts the
// stored values back and shows them, and needs the controls that Create made. The centre radius is
// tied to the petal distance: whenever it is edited or loaded, the distance gets a new lower
// bound.
class TFlowerPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Looks the pattern up at each call, so no handler holds on to one the dialog has since
        // replaced. The handlers use the result without a test, so a flower pattern has to be
        // current when they run, and Dlg has to outlive them.
        auto flower = [&Dlg] { return Dlg.PatternFlower(); };
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        TOrvGroupBox* inner = MakeGroup(Sheet, "GBFlowerInner", QStringLiteral(" Innerer Kreis: "));
        // MakeGroup has to supply a QGridLayout here, as the cast does not check it.
        auto* innerGrid = static_cast<QGridLayout*>(inner->layout());
        FIFlowerRadius = MakeFloatInput(inner, "FIFlowerRadius", 0, 200);
        EBFlowerCenter = MakeFillBox(Dlg, inner, "EBFlowerCenter", [flower] { return flower()->CenterFill(); });
        LSBFlowerCenter = MakeOutlineBox(Dlg, inner, "LSBFlowerCenter", [flower] { return flower()->CenterLine(); });
        AddRow(innerGrid, 0, QStringLiteral("Durchmesser:"), FIFlowerRadius);
        AddRow(innerGrid, 1, QStringLiteral("Füllung:"), EBFlowerCenter);
        AddRow(innerGrid, 2, QStringLiteral("Umrahmung:"), LSBFlowerCenter);
        left->addWidget(inner);

        TOrvGroupBox* petal = MakeGroup(Sheet, "GBFlowerPental", QStringLiteral(" Blütenblatt: "));
        auto* petalGrid = static_cast<QGridLayout*>(petal->layout());
        TFillBoxSetup petalSetup;
        // Sets caption and tick after opening because the circles page labels the same popup check
        // box differently; OnChange below reads the tick back from there.
        petalSetup.AfterOpen = [flower] {
            ShowPopupCheck(TFrmPatternFill::Instance()->CheckBox1(), QStringLiteral("Jedes Blatt anders"),
                           flower()->DiffColors());
        };
        petalSetup.OnChange = [flower] {
            flower()->SetDiffColors(TFrmPatternFill::Instance()->CheckBox1()->isChecked());
        };
        EBFlowerPental = MakeFillBox(
            Dlg, petal, "EBFlowerPental", [flower] { return flower()->PentalFill(); }, petalSetup);
        LSBFlowerPental = MakeOutlineBox(Dlg, petal, "LSBFlowerPental", [flower] { return flower()->PentalLine(); });
        // The lower end holds only until Load or the radius handler puts the negative centre
        // radius in its place.
        FIFlowerAbstand = MakeFloatInput(petal, "FIFlowerAbstand", -50, 100);
        FIFlowerLaenge = MakeFloatInput(petal, "FIFlowerLaenge", 0, 200);
        FIFlowerBreite = MakeFloatInput(petal, "FIFlowerBreite", 0, 200);
        // The input keeps the count between 3 and MaxDialogPetals, so the handler passes it on as
        // it is.
        IIFlowerBlaetter = MakeIntInput(petal, "IIFlowerBlaetter", 3, MaxDialogPetals);
        FIFlowerWinkel = MakeFloatInput(petal, "FIFlowerWinkel", 0, 359);
        AddRow(petalGrid, 0, QStringLiteral("Füllung:"), EBFlowerPental);
        AddRow(petalGrid, 1, QStringLiteral("Umrahmung:"), LSBFlowerPental);
        AddRow(petalGrid, 2, QStringLiteral("Abstand:"), FIFlowerAbstand);
        AddRow(petalGrid, 3, QStringLiteral("Blattlänge:"), FIFlowerLaenge);
        AddRow(petalGrid, 4, QStringLiteral("Blattbreite:"), FIFlowerBreite);
        AddRow(petalGrid, 5, QStringLiteral("Anzahl Blätter:"), IIFlowerBlaetter);
        AddRow(petalGrid, 6, QStringLiteral("Startwinkel:"), FIFlowerWinkel);
        left->addWidget(petal);
        left->addStretch();

        Verteilung = std::make_unique<TDistributionGroup>(Dlg, Sheet, QStringLiteral("Flower"),
                                                          QStringLiteral("Abstand:"), flower);
        auto* right = new QVBoxLayout();
        right->addWidget(Verteilung->Group);
        right->addStretch();
        columns->addLayout(right);

        // Shown as a diameter, stored as a radius in tenths of the shown unit: 30 gives 30 / 0.2 =
        // 150. The bound divides by 10 only, so the distance may then go down to -15, the full
        // radius in shown units.
        OnValue(FIFlowerRadius, Dlg, [this, flower](double v) {
            flower()->SetRadius(float(v / 0.2));
            // May raise the distance, whose own handler then writes it.
            FIFlowerAbstand->SetMin(-(flower()->Radius() / 10.0));
        });
        OnValue(FIFlowerAbstand, Dlg, [flower](double v) { flower()->SetAbstand(float(v * 10)); });
        // Length and width are stored whole, in tenths: 25 becomes 250, and Load divides by 10
        // again. Only the centre circle changes between diameter and radius.
        OnValue(FIFlowerLaenge, Dlg, [flower](double v) { flower()->SetBlattLaenge(float(v * 10)); });
        OnValue(FIFlowerBreite, Dlg, [flower](double v) { flower()->SetBlattBreite(float(v * 10)); });
        OnValue(IIFlowerBlaetter, Dlg, [flower](int v) { flower()->SetBlaetter(v); });
        OnValue(FIFlowerWinkel, Dlg, [flower](double v) { flower()->SetAngle(float(v)); });
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // Without a flower pattern the page is left as it stands, bounds included.
        const TPatternFlower* flower = Dlg.PatternFlower();
        if (!flower)
            return;
        // The bound first, so that a distance below the previous opening's bound is shown as it is.
        FIFlowerAbstand->SetMin(-(flower->Radius() / 10.0));
        FIFlowerRadius->SetValue(flower->Radius() * 0.2);
        FIFlowerAbstand->SetValue(flower->Abstand() / 10.0);
        FIFlowerLaenge->SetValue(flower->BlattLaenge() / 10.0);
        FIFlowerBreite->SetValue(flower->BlattBreite() / 10.0);
        IIFlowerBlaetter->SetValue(flower->Blaetter());
        FIFlowerWinkel->SetValue(flower->Angle());
        Verteilung->Load(*flower);
        LSBFlowerCenter->SetInfos(flower->CenterLine());
        LSBFlowerPental->SetInfos(flower->PentalLine());
        // A repaint is enough for the fill boxes, since Create gave them a callback to the fill
        // instead of a value.
        EBFlowerCenter->update();
        EBFlowerPental->update();
    }

private:
    // Null until Create has run, which is why Load must not come earlier.
    TFloatInput* FIFlowerRadius = nullptr;
    TExpandBox* EBFlowerCenter = nullptr;
    TLineStyleBox* LSBFlowerCenter = nullptr;
    TExpandBox* EBFlowerPental = nullptr;
    TLineStyleBox* LSBFlowerPental = nullptr;
    TFloatInput* FIFlowerAbstand = nullptr;
    TFloatInput* FIFlowerLaenge = nullptr;
    TFloatInput* FIFlowerBreite = nullptr;
    TIntInput* IIFlowerBlaetter = nullptr;
    TFloatInput* FIFlowerWinkel = nullptr;
    // Kept for the page's lifetime, as Create builds the group and Load fills it later.
    std::unique_ptr<TDistributionGroup> Verteilung;
};

} // namespace

void InstallFlowerPage()
{
    // Ownership of the page passes on with the unique_ptr; its controls do not exist before Create
    // is called.
    SetPatternSheetHook(ptFlower, std::make_unique<TFlowerPage>());
}
