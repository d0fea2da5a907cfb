// Walk: the fill of an area through its dialog's compact fill chooser: the fill editor opened by a double click on
// the preview, left by "Verwerfen" and by "Übernehmen", the picture kind without a picture, and the chooser's check
// panel, which switches the fill off without losing it. Every click goes through the windows.
#include "tests/app/walks_fixture.h"

#include "document/fieldbase/feldflaeche.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/frafuellung.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "fills/fillinfo.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "properties/frames/frarahmenfuellung.h"
#include "tests/common/window_input.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QApplication>
#include <QTest>

namespace apptest {
namespace walk_fills {
namespace {

void doubleClick(QWidget* Widget)
{
    QTest::mouseDClick(fwktest::windowOf(Widget), Qt::LeftButton, {}, fwktest::pointInWindow(Widget));
    QApplication::processEvents();
}

QImage pictureOf(QWidget* Widget)
{
    QApplication::processEvents();
    return Widget->grab().toImage();
}

struct WalkFills : WalkTest {
    void SetUp() override
    {
        WalkTest::SetUp();
        InstallPatternPages();
        TDlgFeldFlaeche::UnitState().LastPageIndex = 0;
    }
    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/fills/%1.png").arg(Name));
    }
};

TEST_F(WalkFills, TheCompactChooserOpensTheEditorByADoubleClickAndItsPanelSwitchesTheFillOffWithoutLosingIt)
{
    walk = QStringLiteral("fills");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    int editors = 0;
    int pictureSources = 0;
    QImage before, afterCancel, afterHatch, afterOff;
    TColor blend1 = 0, blend2 = 0;
    TFeldBasis* area = drawField(QStringLiteral("AcFelderFlaeche"), 400, 400, 1400, 1000, [&](QDialog* Dialog) {
        if (qobject_cast<TDlgBildQuelle*>(Dialog)) {
            ++pictureSources;
            return int(mrCancel);
        }
        if (auto* fill = qobject_cast<TDlgFuellung*>(Dialog)) {
            ++editors;
            showOn(fill);
            TFraFuellung* frame = fill->FraBGFuellung;
            if (editors == 1) {
                clickOn(frame->RBSchraffur);
                EXPECT_EQ(frame->FillType(), ftHatched);
                clickOn(fill->BtnCancel);
            } else {
                // The blend's colours outlast a visit to the hatch.
                clickOn(frame->RBFarbe);
                blend1 = frame->CBFarbe->Color1();
                blend2 = frame->CBFarbe->Color2();
                clickOn(frame->RBSchraffur);
                clickOn(frame->RBFarbe);
                EXPECT_EQ(frame->CBFarbe->Color1(), blend1);
                EXPECT_EQ(frame->CBFarbe->Color2(), blend2);
                // "Bild:" without a picture asks for one at once; left without one, the frame is back at "Keine".
                clickOn(frame->RBBild);
                EXPECT_EQ(pictureSources, 1);
                EXPECT_TRUE(frame->RBKeine->isChecked());
                EXPECT_EQ(frame->FillType(), ftNone);
                EXPECT_FALSE(frame->BtnBild->isEnabled());
                clickOn(frame->RBSchraffur);
                shotOf(*fill, QStringLiteral("editor-schraffur"));
                clickOn(fill->BtnOK);
            }
            EXPECT_FALSE(fill->isVisible());
            fill->hide();
            return fill->result();
        }
        auto* dlg = qobject_cast<TDlgFeldFlaeche*>(Dialog);
        if (!dlg)
            return -1;
        showOn(dlg);
        TFraFuellung3* chooser = dlg->FraRahmenFuellung->FraFuellung;
        if (!chooser->CPFuellung->Checked())
            clickOn(chooser->CPFuellung->CheckBox());
        EXPECT_TRUE(chooser->CPFuellung->Checked());
        before = pictureOf(chooser->PBPreview);
        doubleClick(chooser->PBPreview);
        afterCancel = pictureOf(chooser->PBPreview);
        doubleClick(chooser->PBPreview);
        afterHatch = pictureOf(chooser->PBPreview);
        shotOf(*dlg, QStringLiteral("flaeche-schraffur"));
        // Off by the panel: the fill stays and the preview still shows it.
        clickOn(chooser->CPFuellung->CheckBox());
        EXPECT_FALSE(chooser->CPFuellung->Checked());
        afterOff = pictureOf(chooser->PBPreview);
        shotOf(*dlg, QStringLiteral("flaeche-fuellung-aus"));
        clickOn(dlg->FraDlgButtons->BtnUebernehmen);
        return dlg->result();
    });
    EXPECT_EQ(editors, 2);
    EXPECT_EQ(afterCancel, before) << "Verwerfen in the fill editor changed the preview";
    EXPECT_NE(afterHatch, before) << "the accepted hatch does not show";
    // Off, the preview still shows the hatch (dimmed with the panel), not "Keine Füllung".
    EXPECT_NE(afterOff, before) << "the preview lost the fill with the panel";
    auto* flaeche = dynamic_cast<TFeldFlaeche*>(area);
    ASSERT_NE(flaeche, nullptr);
    ASSERT_NE(flaeche->InnerFill(), nullptr);
    EXPECT_FALSE(flaeche->InnerFill()->DoFill());
}

} // namespace
} // namespace walk_fills
} // namespace apptest
