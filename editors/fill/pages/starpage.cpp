// The page "Polygone/Sterne": polygons and stars with a dent, repeated over the area.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternhelpers.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

using namespace patternpages;

namespace {

// "von innen heraus" only for a multi-colour fill inside the form; the inner colour only without it.
void applyStarPopupRules(const TPatternStar& Star)
{
    // The popup is a single shared instance, so these rules change controls that other fill boxes
    // may use too. They read the star, not the check boxes, and so must run after the star has
    // been updated. With a multi-colour fill, InColors on and BlendCenter off, both controls are
    // enabled; turning BlendCenter on disables only the colour; turning InColors off disables
    // both.
    TFrmPatternFill* popup = TFrmPatternFill::Instance();
    const bool multi = Star.Fill()->FillType() == pftMultiColor;
    popup->CheckBox2()->setEnabled(multi && Star.InColors());
    popup->FraPatternFill1->PnExtColor->setEnabled(multi && Star.InColors() && !Star.BlendCenter());
}

// Create wires the controls to the star pattern, and Load fills them from it. The options for
// inner colours have no control on the sheet: they live in the fill popup and travel through the
// two setup callbacks, AfterOpen towards the popup and OnChange back to the star.
class TStarPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Looks the star up at each call, so no handler keeps a pointer to a star that the dialog
        // has since replaced.
        auto star = [&Dlg] { return Dlg.PatternStar(); };
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        TOrvGroupBox* form = MakeGroup(Sheet, "GBStarForm", QStringLiteral(" Form: "));
        auto* formGrid = static_cast<QGridLayout*>(form->layout());
        // Three corners is the lower limit, the fewest that enclose an area.
        IIStarCorners = MakeIntInput(form, "IIStarCorners", 3, MaxDialogStarCorners);
        FIStarAngle = MakeFloatInput(form, "FIStarAngle", 0, 360);
        // Signed, and passed on without scaling: -100 to 100 here is also the range the star
        // receives.
        FIStarConcav = MakeFloatInput(form, "FIStarConcav", -100, 100);
        FIStarSize = MakeFloatInput(form, "FIStarSize", 0, 500);
        AddRow(formGrid, 0, QStringLiteral("Ecken:"), IIStarCorners);
        AddRow(formGrid, 1, QStringLiteral("Drehung:"), FIStarAngle);
        AddRow(formGrid, 2, QStringLiteral("Dellung:"), FIStarConcav);
        AddRow(formGrid, 3, QStringLiteral("Größe:"), FIStarSize);
        left->addWidget(form);

        TOrvGroupBox* colours = MakeGroup(Sheet, "GBStarColors", QStringLiteral(" Farben: "));
        auto* colourGrid = static_cast<QGridLayout*>(colours->layout());
        TFillBoxSetup setup;
        setup.ExtColorText = QStringLiteral("Innere Farbe:");
        // The shared popup has to be prepared at each opening, because its two general check boxes
        // get their captions and states from here. The rules come last and settle which of the
        // prepared controls are usable.
        setup.AfterOpen = [star] {
            TFrmPatternFill* popup = TFrmPatternFill::Instance();
            ShowPopupCheck(popup->CheckBox1(), QStringLiteral("innerhalb der Form"), star()->InColors());
            ShowPopupCheck(popup->CheckBox2(), QStringLiteral("von innen heraus"), star()->BlendCenter());
            popup->FraPatternFill1->CBExtColor->SetGPColor(star()->InnerColor());
            applyStarPopupRules(*star());
        };
        // All three values are read back whichever control has changed. Disabling a control does
        // not clear it, so BlendCenter and the inner colour keep their stored values while
        // InColors is off and are in force again once it is turned on.
        setup.OnChange = [star] {
            TFrmPatternFill* popup = TFrmPatternFill::Instance();
            star()->SetInColors(popup->CheckBox1()->isChecked());
            star()->SetBlendCenter(popup->CheckBox2()->isChecked());
            star()->SetInnerColor(popup->FraPatternFill1->CBExtColor->GPColor());
            applyStarPopupRules(*star());
        };
        // Setup is complete at this point; both callbacks have to be in it before it is passed on.
        EBStarFill = MakeFillBox(
            Dlg, colours, "EBStarFill", [star] { return star()->Fill(); }, setup);
        LSBStarLine = MakeOutlineBox(Dlg, colours, "LSBStarLine", [star] { return star()->Line(); });
        AddRow(colourGrid, 0, QStringLiteral("Füllung:"), EBStarFill);
        AddRow(colourGrid, 1, QStringLiteral("Umrahmung:"), LSBStarLine);
        left->addWidget(colours);
        left->addStretch();

        // Created after the left column but wired with the same accessor, so distance and
        // arrangement are edited on the same star as the form.
        Verteilung =
            std::make_unique<TDistributionGroup>(Dlg, Sheet, QStringLiteral("Star"), QStringLiteral("Abstand:"), star);
        auto* right = new QVBoxLayout();
        right->addWidget(Verteilung->Group);
        right->addStretch();
        columns->addLayout(right);

        OnValue(IIStarCorners, Dlg, [star](int v) { star()->SetCorners(v); });
        OnValue(FIStarAngle, Dlg, [star](double v) { star()->SetAngle(float(v)); });
        OnValue(FIStarConcav, Dlg, [star](double v) { star()->SetConcav(float(v)); });
        // The shown size is a fifth of the stored radius: 10 becomes 10 / 0.2 = 50, and Load shows
        // 50 * 0.2 = 10 again. The upper limit of 500 thus stands for a radius of 2500. Both
        // factors must change together.
        OnValue(FIStarSize, Dlg, [star](double v) { star()->SetRadius(float(v / 0.2)); });
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // Null when the dialog has no star pattern; the page is then left as it is.
        const TPatternStar* star = Dlg.PatternStar();
        if (!star)
            return;
        IIStarCorners->SetValue(star->Corners());
        FIStarConcav->SetValue(star->Concav());
        FIStarSize->SetValue(star->Radius() * 0.2);
        FIStarAngle->SetValue(star->Angle());
        Verteilung->Load(*star);
        LSBStarLine->SetInfos(star->Line());
        // The fill is not copied into the box; repainting lets it fetch the fill through its
        // accessor.
        EBStarFill->update();
    }

private:
    TIntInput* IIStarCorners = nullptr;
    TFloatInput* FIStarAngle = nullptr;
    TFloatInput* FIStarConcav = nullptr;
    TFloatInput* FIStarSize = nullptr;
    TExpandBox* EBStarFill = nullptr;
    TLineStyleBox* LSBStarLine = nullptr;
    // Belongs to the page object; the pointers above are widgets that their Qt parents delete.
    std::unique_ptr<TDistributionGroup> Verteilung;
};

} // namespace

// Registers the page for ptStar and gives up ownership of it.
void InstallStarPage()
{
    SetPatternSheetHook(ptStar, std::make_unique<TStarPage>());
}
