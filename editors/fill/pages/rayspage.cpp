// The page "Strahlen": one star of rays over the whole area, its sizes relative to the area's shorter side.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternrays.h"
#include "widgets/buttoncontrols.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace patternpages;

namespace {

// Ties a sheet of controls to the ray pattern of the dialog. Create builds one group for the
// centre and one for the rays and connects them to setters; Load shows the pattern's values. Most
// sizes are percentages on the sheet but fractions in the pattern, so both directions convert. The
// ray width is special: one input serves two stored widths, and ShowWidth gives it the caption and
// value for the current kind of ray. Create must run before the other methods.
class TRaysPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Looks the pattern up at each use instead of holding a pointer to it. The callbacks
        // expect a ray pattern to be there.
        auto rays = [&Dlg] { return Dlg.PatternRays(); };
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        TOrvGroupBox* centre = MakeGroup(Sheet, "GBRaysCenter", QStringLiteral(" Zentrum: "));
        auto* centreGrid = static_cast<QGridLayout*>(centre->layout());
        FIRaysInnerSize = MakeFloatInput(centre, "FIRaysInnerSize", 0, 50);
        TFillBoxSetup innerSetup;
        // The centre's fill box goes without the multicolour and random choices, while the box for
        // the rays below uses the default setup.
        innerSetup.MultiColor = false;
        innerSetup.RandomColors = false;
        EBRaysInnerFill = MakeFillBox(
            Dlg, centre, "EBRaysInnerFill", [rays] { return rays()->InnerFill(); }, innerSetup);
        LSBRaysInnerLine = MakeOutlineBox(Dlg, centre, "LSBRaysInnerLine", [rays] { return rays()->InnerLine(); });
        FIRaysCenterH = MakeFloatInput(centre, "FIRaysCenterH", -50, 50);
        FIRaysCenterV = MakeFloatInput(centre, "FIRaysCenterV", -50, 50);
        AddRow(centreGrid, 0, QStringLiteral("Durchmesser*:"), FIRaysInnerSize);
        // The wide boxes reach over the column of the note beside the position inputs, so that the page keeps
        // the dialog within a small screen.
        AddRow(centreGrid, 1, QStringLiteral("Füllung:"), EBRaysInnerFill, -1);
        AddRow(centreGrid, 2, QStringLiteral("Umrahmung:"), LSBRaysInnerLine, -1);
        AddRow(centreGrid, 3, QStringLiteral("Horiz. Lage: "), FIRaysCenterH);
        AddRow(centreGrid, 4, QStringLiteral("Vert. Lage: "), FIRaysCenterV);
        // The note stands in the third column over rows 3 and 4, beside the two position inputs it
        // explains.
        centreGrid->addWidget(new QLabel(QStringLiteral("relativ zur\nBreite bzw.\nHöhe der\nFüllfläche"), centre), 3,
                              2, 2, 1);
        left->addWidget(centre);
        left->addWidget(new QLabel(QStringLiteral("* relativ zur kürzesten Seite der Füllfläche "), Sheet));
        left->addStretch();

        TOrvGroupBox* group = MakeGroup(Sheet, "GBRaysRays", QStringLiteral(" Strahlen: "));
        auto* grid = static_cast<QGridLayout*>(group->layout());
        IIRaysRays = MakeIntInput(group, "IIRaysRays", 10, MaxDialogRays);
        // The ranges of start and end meet at 50, so the start of a ray cannot be set beyond its
        // end: at most both are 50.
        FIRaysRayStart = MakeFloatInput(group, "FIRaysRayStart", 0, 50);
        FIRaysRayEnd = MakeFloatInput(group, "FIRaysRayEnd", 50, 200);
        // The range from 1 to 100 has to suit both meanings of this input, millimetres for bars
        // and percent for wedges.
        FIRaysRayWidth = MakeFloatInput(group, "FIRaysRayWidth", 1, 100);
        // Made without text because the caption depends on the kind of ray; ShowWidth sets it.
        LbRaysRayWidth = new QLabel(group);
        LbRaysRayWidth->setObjectName(QStringLiteral("LbRaysRayWidth"));
        EBRaysRayFill = MakeFillBox(Dlg, group, "EBRaysRayFill", [rays] { return rays()->RayFill(); });
        LSBRaysRayLine = MakeOutlineBox(Dlg, group, "LSBRaysRayLine", [rays] { return rays()->RayLine(); });
        CBRaysAutoLen = MakeCheck(group, "CBRaysAutoLen", QStringLiteral("Automatisch"));
        CBRaysPeaked = MakeCheck(group, "CBRaysPeaked", QStringLiteral("Spitzer Beginn"));
        CBRaysAsLines = MakeCheck(group, "CBRaysAsLines", QStringLiteral("Linien"));
        AddRow(grid, 0, QStringLiteral("Anzahl:"), IIRaysRays);
        AddRow(grid, 1, QStringLiteral("Abstand*:"), FIRaysRayStart);
        AddRow(grid, 2, QStringLiteral("Länge*:"), FIRaysRayEnd);
        grid->addWidget(CBRaysAutoLen, 2, 2);
        grid->addWidget(LbRaysRayWidth, 3, 0);
        grid->addWidget(FIRaysRayWidth, 3, 1);
        grid->addWidget(CBRaysAsLines, 3, 2);
        grid->addWidget(CBRaysPeaked, 4, 1, 1, 2);
        AddRow(grid, 5, QStringLiteral("Füllung:"), EBRaysRayFill, -1);
        AddRow(grid, 6, QStringLiteral("Umrahmung:"), LSBRaysRayLine, -1);
        auto* right = new QVBoxLayout();
        right->addWidget(group);
        right->addStretch();
        columns->addLayout(right);

        OnValue(FIRaysInnerSize, Dlg, [rays](double v) { rays()->SetInnerSize(float(v / 100)); });
        // The input counts from the middle, the pattern from the edge: -50 becomes 0, 0 becomes
        // 0.5 and 50 becomes 1. Load subtracts 0.5 before multiplying by 100, so 0.6 shows as 10.
        // The vertical position works alike.
        OnValue(FIRaysCenterH, Dlg, [rays](double v) { rays()->SetCenterH(float(v / 100 + 0.5)); });
        OnValue(FIRaysCenterV, Dlg, [rays](double v) { rays()->SetCenterV(float(v / 100 + 0.5)); });
        OnValue(IIRaysRays, Dlg, [rays](int v) { rays()->SetRays(v); });
        OnValue(FIRaysRayStart, Dlg, [rays](double v) { rays()->SetRayStart(float(v / 100)); });
        OnValue(FIRaysRayEnd, Dlg, [rays](double v) { rays()->SetRayEnd(float(v / 100)); });
        // The pattern, not the check box, decides which width is meant. An input of 20 is stored
        // as an absolute width of 200 for bars, or as a relative width of 0.2 for wedges. The
        // other width is left as it was, so it reappears when the kind is switched back.
        OnValue(FIRaysRayWidth, Dlg, [rays](double v) {
            if (rays()->RayAsLine())
                rays()->SetRayAbsWidth(float(v * 10));
            else
                rays()->SetRayRelWidth(float(v / 100));
        });
        QObject::connect(CBRaysAutoLen, &QCheckBox::toggled, group, [this, &Dlg, rays](bool on) {
            // While the dialog is updating, the change does not come from the user, so nothing is
            // written. Load sets the enabled state of the length input itself.
            if (Dlg.Updating())
                return;
            Edit(Dlg, [&] { rays()->SetRayAutoLen(on); });
            // An automatic length makes the entered one irrelevant, so its input is greyed but
            // keeps its value.
            FIRaysRayEnd->setEnabled(!on);
        });
        QObject::connect(CBRaysPeaked, &QCheckBox::toggled, group,
                         [&Dlg, rays](bool on) { Edit(Dlg, [&] { rays()->SetRayPeaked(on); }); });
        QObject::connect(CBRaysAsLines, &QCheckBox::toggled, group, [this, &Dlg, rays](bool on) {
            // Load changes this box too and calls ShowWidth on its own at the end, so the handler
            // stays out of the way during an update.
            if (Dlg.Updating())
                return;
            // The mode must be set before ShowWidth runs, because both ShowWidth and the width
            // input's handler ask the pattern for it. In the reverse order the input would show
            // the width of the kind just left.
            Edit(Dlg, [&] { rays()->SetRayAsLine(on); });
            ShowWidth(*rays());
        });
    }

    // Reads the pattern and converts fractions back to percentages. Without a ray pattern it
    // changes nothing.
    void Load(TDlgFuellung& Dlg) override
    {
        const TPatternRays* rays = Dlg.PatternRays();
        if (!rays)
            return;
        FIRaysCenterH->SetValue((rays->CenterH() - 0.5) * 100);
        FIRaysCenterV->SetValue((rays->CenterV() - 0.5) * 100);
        FIRaysInnerSize->SetValue(rays->InnerSize() * 100.0);
        IIRaysRays->SetValue(rays->Rays());
        FIRaysRayStart->SetValue(rays->RayStart() * 100.0);
        FIRaysRayEnd->SetValue(rays->RayEnd() * 100.0);
        CBRaysAutoLen->setChecked(rays->RayAutoLen());
        CBRaysPeaked->setChecked(rays->RayPeaked());
        CBRaysAsLines->setChecked(rays->RayAsLine());
        // Set directly, since the handler of the check box returns early during an update and is
        // not called at all when the mark does not change.
        FIRaysRayEnd->setEnabled(!rays->RayAutoLen());
        LSBRaysInnerLine->SetInfos(rays->InnerLine());
        LSBRaysRayLine->SetInfos(rays->RayLine());
        // Fills the caption and value of the width input, which the lines above leave out.
        ShowWidth(*rays);
        // The fill boxes reach their fills through getters, so a repaint is enough; the outline
        // boxes above were given their values.
        EBRaysInnerFill->update();
        EBRaysRayFill->update();
    }

private:
    // One input for two widths: a bar's in millimetres, a wedge's as a share of the angle between rays.
    void ShowWidth(const TPatternRays& Rays)
    {
        if (Rays.RayAsLine()) {
            LbRaysRayWidth->setText(QStringLiteral("Breite (mm):"));
            // Stored in tenths of a millimetre: 25 shows as 2.5.
            FIRaysRayWidth->SetValue(Rays.RayAbsWidth() / 10.0);
        } else {
            LbRaysRayWidth->setText(QStringLiteral("Rel. Breite:"));
            // Stored as a fraction: 0.5 shows as 50, a wedge that fills half the angle between two
            // rays.
            FIRaysRayWidth->SetValue(Rays.RayRelWidth() * 100.0);
        }
    }

    TFloatInput* FIRaysInnerSize = nullptr;
    TExpandBox* EBRaysInnerFill = nullptr;
    TLineStyleBox* LSBRaysInnerLine = nullptr;
    TFloatInput* FIRaysCenterH = nullptr;
    TFloatInput* FIRaysCenterV = nullptr;
    TIntInput* IIRaysRays = nullptr;
    TFloatInput* FIRaysRayStart = nullptr;
    TFloatInput* FIRaysRayEnd = nullptr;
    TFloatInput* FIRaysRayWidth = nullptr;
    QLabel* LbRaysRayWidth = nullptr;
    TExpandBox* EBRaysRayFill = nullptr;
    TLineStyleBox* LSBRaysRayLine = nullptr;
    TMyCheckBox* CBRaysAutoLen = nullptr;
    TMyCheckBox* CBRaysPeaked = nullptr;
    TMyCheckBox* CBRaysAsLines = nullptr;
};

} // namespace

// Passes a new page object to the hook table under ptRays, which takes over ownership. No control
// exists until Create is called.
void InstallRaysPage()
{
    SetPatternSheetHook(ptRays, std::make_unique<TRaysPage>());
}
