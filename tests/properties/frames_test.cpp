// The frames' own behaviour in the panel: units, ranges and anchors of the position frame, the snap sketch, the
// shadow kinds, outline widths, pages and overlaid lines, the picture frame's delayed report, and the mends.
#include "tests/properties/panel_fixtures.h"

#include "drawing/imagefilter/bildinfos.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillline.h"
#include "fills/lines/lineinfo.h"
#include "fills/lines/multilines.h"
#include "properties/frames/frabild.h"
#include "properties/frames/frabildausrichtung.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/frainnerefuellung.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/frarahmen3.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/gpcontrols.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QTimer>

namespace {

using namespace panelstest;

// Fields are set up first and then shown; the frames take their values from the shown field and
// write user input back to it. Lengths are tenths of a millimetre in the fields and millimetres in
// the controls, so the expected numbers differ by a factor of 10.
struct FramesTest : PanelTest {
    TFraLageGroesse* lage() const { return props->FraLageGroesse(); }
    // The first area: 210 × 148 mm with 10 mm margins, its rectangle at the origin.
    void standardArea()
    {
        // Tenths of a millimetre: 210 - 10 - 10 leaves an inner width of 190 mm and 148 - 10 - 10
        // an inner height of 128 mm. The automatic sizes expected for this area rest on these two
        // numbers.
        bereich(0)->ChangeSize(2100, 1480);
        bereich(0)->SetRaender(100, 100, 100, 100);
    }
};

TEST_F(FramesTest, PositionShowsMillimetresAndStoresTenths)
{
    TFeldBasis* feld = area();
    feld->SetPosX(123.4f);
    show(feld);
    // The text is built with QLocale, since the decimal separator follows the locale: 123.4 tenths
    // are 12.34 mm, shown with two decimals.
    EXPECT_EQ(lage()->FIPosX->Text(), QLocale().toString(12.34, 'f', 2));
    typeValue(lage()->FIPosX, 12.35);
    EXPECT_FLOAT_EQ(feld->PosX(), 123.5f);
}

TEST_F(FramesTest, ChangingTheAnchorKeepsTheFieldInPlace)
{
    standardArea();
    TFeldBasis* feld = area();
    feld->SetRelXPos(rxpAbsolut);
    feld->SetAutoWidth(false);
    feld->SetWidth(500);
    feld->SetPosX(300);
    show(feld);
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Value(), 30.0);
    lage()->CBRelHPos->SetValue(rxpRahmenRechts);
    // The field's right edge lies at 300 + 500 = 800 and the inner right edge of the area at 2100
    // - 100 = 2000, so the distance is 1200 tenths or 120 mm. The place stays and the number
    // describing it changes.
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Value(), 120.0);
    EXPECT_TRUE(lage()->RBFesteBreite->isChecked());
    EXPECT_EQ(feld->RelXPos(), rxpRahmenRechts);
    EXPECT_FLOAT_EQ(feld->PosX(), 1200);
    EXPECT_EQ(lastStep(), QStringLiteral("(Lage geändert)"));
}

TEST_F(FramesTest, TheCentreAnchorAllowsHalfTheAreaEachWay)
{
    standardArea();
    TFeldBasis* feld = area();
    feld->SetRelXPos(rxpRahmenLinks);
    show(feld);
    // The range covers the whole width of the area, margins included. It is still in the control
    // when the centred field is shown, so the second show has to replace it, with 210 / 2 = 105 to
    // either side, before it sets -100.
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Max(), 210.0);
    TFeldBasis* centred = area();
    centred->SetRelXPos(rxpRahmenMitte);
    centred->SetPosX(-1000);
    show(centred);
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Min(), -105.0);
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Max(), 105.0);
    // The range came first: the value is not clamped.
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Value(), -100.0);
}

TEST_F(FramesTest, AutomaticWidthCentresTheFieldAndShowsTheInnerWidth)
{
    standardArea();
    TFeldBasis* feld = area();
    feld->SetAutoWidth(false);
    feld->SetRelXPos(rxpRahmenLinks);
    feld->SetPosX(250);
    show(feld);
    lage()->RBAutoBreite->click();
    EXPECT_EQ(lage()->CBRelHPos->Value(), rxpRahmenMitte);
    // With automatic width the position is given from the centre, so the old 250 from the left
    // gives way to 0.
    EXPECT_DOUBLE_EQ(lage()->FIPosX->Value(), 0.0);
    EXPECT_DOUBLE_EQ(lage()->FIWidth->Value(), 190.0);
    EXPECT_EQ(lastStep(), QStringLiteral("(Größe geändert)"));
    EXPECT_TRUE(feld->AutoWidth());
    EXPECT_FLOAT_EQ(feld->PosX(), 0);

    // With equal sides (the form frame disables the height) both take the smaller of inner width and height.
    lage()->PnHoehe->SetEnabled(false);
    // Automatic width is already checked, so the test passes through the fixed width to make the
    // next click a change. That click then takes the height along, and both sides get 128, the
    // smaller of 190 and 128.
    lage()->RBFesteBreite->click();
    lage()->RBAutoBreite->click();
    EXPECT_TRUE(lage()->RBAutoHoehe->isChecked());
    EXPECT_DOUBLE_EQ(lage()->FIWidth->Value(), 128.0);
    EXPECT_DOUBLE_EQ(lage()->FIHeight->Value(), 128.0);
}

TEST_F(FramesTest, RotationButtonsFireOnTheSameAngle)
{
    TFeldBasis* feld = area();
    show(feld);
    control<TImgSpeedBtn>(lage(), "BtnGrad000")->Click();
    control<TImgSpeedBtn>(lage(), "BtnGrad000")->Click();
    EXPECT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(lastStep(), QStringLiteral("(Drehung geändert)"));
}

TEST_F(FramesTest, AnAreaChangeSizesAutomaticallyInTheNewArea)
{
    standardArea();
    TLayoutBereich* second = bereich(0, 1);
    ASSERT_NE(second, nullptr);
    second->ChangeSize(1000, 800);
    second->SetRaender(50, 50, 50, 50);
    TFeldBasis* feld = area();
    feld->SetAutoWidth(true);
    show(feld);
    ASSERT_TRUE(lage()->CBBereich->isEnabled());
    lage()->CBBereich->SetData(second);
    EXPECT_EQ(feld->Bereich(), second);
    EXPECT_EQ(lastStep(), QStringLiteral("(Bereich geändert)"));
    // The width follows the new area: 100 - 5 - 5 = 90 mm, where the first area would give 190.
    EXPECT_DOUBLE_EQ(lage()->FIWidth->Value(), 90.0);
}

TEST_F(FramesTest, SnapPointButtonsAreTwoStepsAndMoveTheCross)
{
    TFeldBasis* feld = area();
    feld->SetSnapHPos(shpCenter);
    show(feld);
    EXPECT_EQ(undo.UndoCount(), 0);
    auto* snap = props->FraEinrastpunkt();
    EXPECT_TRUE(snap->RBHMitte->isChecked());
    snap->RBRechts->click();
    snap->RBUnten->click();
    EXPECT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(feld->SnapHPos(), shpRight);
    EXPECT_EQ(feld->SnapVPos(), svpBottom);
    EXPECT_EQ(snap->CrossPoint(), QPoint(201, 66));
    // grab() renders the widget into a pixmap, so the cross can be checked by pixel: red at
    // CrossPoint(), grey at a point away from it.
    const QImage sketch = snap->PaintBox1->grab().toImage();
    EXPECT_EQ(QColor(sketch.pixel(201, 66)), QColor(Qt::red));
    EXPECT_EQ(QColor(sketch.pixel(100, 40)), QColor(192, 192, 192));
}

TEST_F(FramesTest, ShadowWidthAndKinds)
{
    TFeldBasis* feld = area();
    show(feld);
    TFraSchatten* frame = props->FraSchatten();
    EXPECT_EQ(frame->FIBreite->Text(), QLocale().toString(2.0, 'f', 1));
    EXPECT_DOUBLE_EQ(frame->FIBreite->Min(), 0.2);
    // Enabled() and isEnabled() are two separate states, the second being Qt's own. They can
    // differ: this group reports itself disabled while the combo box still takes input. Swapping
    // one call for the other changes what is checked.
    EXPECT_FALSE(frame->GBSchattenArt->Enabled());
    EXPECT_TRUE(frame->CBSchattenArt->isEnabled());
    // Changing the index from code raises the same change signal as a user's choice, so the frame
    // switches its groups and writes the kind to the field.
    frame->CBSchattenArt->setCurrentIndex(saGluehen);
    EXPECT_TRUE(frame->GBGluehen->Enabled());
    EXPECT_TRUE(frame->CBGluehFarbe->isEnabled());
    EXPECT_FALSE(frame->GBSchatten->Enabled());
    EXPECT_FALSE(frame->CBSchattenFarbe->Enabled());
    EXPECT_FALSE(frame->CBVerlaufFarbe->Enabled());
    EXPECT_TRUE(frame->CBGluehFarbe->Enabled());
    EXPECT_EQ(static_cast<TFeldSchatten*>(feld->Schatten())->SchattenArt(), saGluehen);
    typeValue(frame->FIBreite, 0.3, 1);
    EXPECT_FLOAT_EQ(static_cast<TFeldSchatten*>(feld->Schatten())->Breite(), 3);
}

TEST_F(FramesTest, OutlineWidthPagesAndOverlaidLines)
{
    auto* feld = area();
    feld->OuterFill()->SetLineWidth(15);
    feld->OuterFill()->SetDashStyle(edsSolid);
    show(feld);
    TFraRahmen3* frame = props->FraRahmenFuellung()->FraRahmen;
    EXPECT_EQ(frame->FIDicke->Text(), QLocale().toString(1.5, 'f', 1));
    typeValue(frame->FIDicke, 0.3, 1);
    EXPECT_FLOAT_EQ(feld->OuterFill()->LineWidth(), 3);
    EXPECT_FALSE(frame->TSInverse->TabVisible());
    // A solid line has no gaps, so their page stays hidden until a dashed style is chosen.
    frame->CBDashStyle->SetValue(2);
    EXPECT_TRUE(frame->TSInverse->TabVisible());
    // The gaps page is made active before it is hidden again: the control must then fall back to
    // the fill page instead of staying on a page without a tab.
    frame->CPCRahmen->SetActivePage(frame->TSInverse);
    frame->CBDashStyle->SetValue(0);
    EXPECT_EQ(frame->CPCRahmen->ActivePage(), frame->TSFuellung);

    // The gaps' controls write back like the line's.
    frame->CBDashStyle->SetValue(2);
    frame->SpaceFill.Sheet->ToggleClickCheck();
    frame->SpaceFill.RBSchraffur->click();
    EXPECT_EQ(feld->OuterFill()->FillSpaces()->FillType(), ftHatched);
    EXPECT_TRUE(feld->OuterFill()->FillSpaces()->DoFill());
    // The blend is taken as a copy, changed and set back whole; the new colour reaches the field
    // with SetBlendInfo.
    TBlendInfo blend = frame->SpaceFill.CBVerlauf->GetBlendInfo();
    blend.SetColor1(0xFF112233);
    frame->SpaceFill.CBVerlauf->SetBlendInfo(blend);
    EXPECT_EQ(feld->OuterFill()->FillSpaces()->FillBlending()->BlendInfo().Color1(), 0xFF112233u);

    // Overlaid lines: a new one copies the last; percent in, fractions stored.
    TMultiLineInfos* lines = feld->OuterFill()->MultiLines();
    ASSERT_EQ(lines->Count(), 1);
    lines->Lines(0)->SetRelPos(0.4f);
    lines->Lines(0)->SetRelWidth(0.2f);
    feld->OuterFill()->SetDoMultiLines(true);
    show(feld);
    ASSERT_EQ(frame->RowCount(), 1);
    EXPECT_EQ(frame->Row(0)->IILinePos->Value(), 40);
    EXPECT_EQ(frame->Row(0)->IILineWidth->Value(), 20);
    EXPECT_FALSE(frame->Row(0)->BtnDelete->isEnabled());
    frame->ImgButton1Click();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Lines(1)->Color(), lines->Lines(0)->Color());
    EXPECT_TRUE(frame->Row(1)->BtnMoveUp->isEnabled());
    EXPECT_FALSE(frame->Row(1)->BtnMoveDown->isEnabled());
    typeValue(frame->Row(1)->IILinePos, 45, 0);
    EXPECT_FLOAT_EQ(lines->Lines(1)->RelPos(), 0.45f);
    frame->Row(0)->BtnMoveDown->Click();
    // Moving row 0 down puts the other line, 0.45, in its place, and the rows follow the new
    // order.
    EXPECT_FLOAT_EQ(lines->Lines(0)->RelPos(), 0.45f);
    EXPECT_EQ(frame->Row(0)->IILinePos->Value(), 45);

    // An empty list read from a file gets the default line.
    while (lines->Count() > 0)
        lines->Delete(0);
    // The list was emptied without the panel taking part, so the field must be shown again to
    // bring the rows in line. With no last line to copy, the button then adds the default one.
    show(feld);
    EXPECT_EQ(frame->RowCount(), 0);
    frame->ImgButton1Click();
    ASSERT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Lines(0)->Color(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(lines->Lines(0)->RelPos(), 0.4f);
    EXPECT_FLOAT_EQ(lines->Lines(0)->RelWidth(), 0.2f);
}

TEST_F(FramesTest, PictureVignetteValuesAndEnabledRules)
{
    TFeldBild* feld = image();
    feld->BildInfos()->SetVignette(true);
    feld->BildInfos()->SetVerlGleich(0.333f);
    feld->BildInfos()->SetVerlauf(TBlendFillType(16));
    show(feld);
    TFraBild* frame = props->FraObjBild();
    EXPECT_EQ(frame->IIVerlGleich->Value(), 33);
    EXPECT_TRUE(frame->GBVerlauf->Enabled());
    // Kind 2 disables the blend group and kind 16 enables it again. The two choices made here are
    // the two undo steps expected below; the kind set before the field was shown does not count.
    frame->CBVerlauf->SetValue(2);
    EXPECT_FALSE(frame->GBVerlauf->Enabled());
    frame->CBVerlauf->SetValue(16);
    EXPECT_TRUE(frame->GBVerlauf->Enabled());
    EXPECT_EQ(frame->CBVerlauf->currentText(), QStringLiteral("Kreis"));
    EXPECT_EQ(undo.UndoCount(), 2);
    // Showing other settings records nothing.
    TFeldBild* other = image();
    show(other);
    show(feld);
    EXPECT_EQ(undo.UndoCount(), 2);
}

TEST_F(FramesTest, TypedOpacityIsWrittenAtOnceAndRecordedAfterThePauseOrOnLeaving)
{
    TFeldBild* feld = image();
    feld->BildInfos()->SetVignette(true);
    show(feld);
    TFraBild* frame = props->FraObjBild();
    typeText(frame->IIDeckung, QStringLiteral("30"));
    EXPECT_EQ(feld->BildInfos()->Deckung(), 30);
    EXPECT_TRUE(frame->Timer1->isActive());
    EXPECT_EQ(frame->Timer1->interval(), 500);
    EXPECT_EQ(undo.UndoCount(), 0);
    // The timer's handler is called directly, so the test need not wait 500 ms.
    frame->Timer1Timer();
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Bild / Bild-Vignette geändert)"));

    typeText(frame->IIDeckung, QStringLiteral("40"));
    // Leaving the control gives the pending report at once and stops the timer, so the count goes
    // to 2 and no later tick adds a third step.
    leave(frame->IIDeckung, frame->IITransparenz);
    EXPECT_FALSE(frame->Timer1->isActive());
    EXPECT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(feld->BildInfos()->Deckung(), 40);
}

TEST_F(FramesTest, APendingPictureReportDiesWithTheShownField)
{
    TFeldBild* feld = image();
    feld->BildInfos()->SetVignette(true);
    show(feld);
    TFraBild* frame = props->FraObjBild();
    typeText(frame->IITransparenz, QStringLiteral("55"));
    ASSERT_TRUE(frame->Timer1->isActive());
    // Clearing the panel drops the report without giving it. The handler is called by hand
    // afterwards to show that even a late tick records nothing.
    props->ShowPropsClear(true, false);
    EXPECT_FALSE(frame->Timer1->isActive());
    frame->Timer1Timer();
    EXPECT_EQ(undo.UndoCount(), 0);
    // Binding other infos drops a pending report as well.
    show(feld);
    typeText(frame->IITransparenz, QStringLiteral("56"));
    show(image());
    EXPECT_FALSE(frame->Timer1->isActive());
}

TEST_F(FramesTest, APendingPictureReportIsGivenBeforeTheSameFieldIsShownAgain)
{
    TFeldBild* feld = image();
    feld->BildInfos()->SetVignette(true);
    show(feld);
    // Taken before typing, because the opacity is written to the field at once while the step
    // comes later. The step recorded by the second show must still lead back to this state, not to
    // the one with 30 in it.
    const QByteArray before = record(feld);
    TFraBild* frame = props->FraObjBild();
    typeText(frame->IIDeckung, QStringLiteral("30"));
    ASSERT_TRUE(frame->Timer1->isActive());
    // Showing the same field gives its pending report first; showing another field drops it, as in
    // the test above.
    show(feld);
    EXPECT_FALSE(frame->Timer1->isActive());
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Bild / Bild-Vignette geändert)"));
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_EQ(record(feld), before);
}

TEST_F(FramesTest, PictureDialogsRecordOnlyWhenAccepted)
{
    TFeldBild* feld = image();
    show(feld);
    runner.Result = 2;
    props->FraObjBild()->BtnBildClick();
    EXPECT_EQ(runner.Runs, 1);
    EXPECT_EQ(undo.UndoCount(), 0);
    runner.Result = 6;
    props->FraObjBild()->BtnBildClick();
    EXPECT_EQ(undo.UndoCount(), 1);

    // A frame without a picture: the dialog cancelled, the option goes back off and nothing is recorded.
    TFeldRahmen* rahmen = frameField();
    ASSERT_TRUE(rahmen->InnerBild()->Empty());
    show(rahmen);
    TFraInnereFuellung* inner = props->FraInnereFuellung();
    runner.Result = 2;
    inner->CBBildZeigen->click();
    // Two runs from the picture button and one from ticking the option, which opens the dialog
    // because the frame has no picture yet.
    EXPECT_EQ(runner.Runs, 3);
    EXPECT_FALSE(inner->CBBildZeigen->isChecked());
    EXPECT_FALSE(rahmen->ZeigeBild());
    EXPECT_EQ(undo.UndoCount(), 1);
}

TEST_F(FramesTest, PictureAlignmentAndInnerFill)
{
    TFeldBild* feld = image();
    show(feld);
    props->FraBildAusrichtung()->RBVAlignNear->click();
    EXPECT_EQ(feld->VAlign(), raNear);
    props->FraBildAusrichtung()->CBAlignPic->click();
    // Compared with the check box instead of a fixed value, so the test holds whichever state the
    // box starts in.
    EXPECT_EQ(feld->AlignPic(), props->FraBildAusrichtung()->CBAlignPic->isChecked());
    EXPECT_EQ(undo.UndoCount(), 2);

    TFeldRahmen* rahmen = frameField();
    show(rahmen);
    TFraInnereFuellung* inner = props->FraInnereFuellung();
    EXPECT_TRUE(inner->CBFuellInnen->isEnabled());
    EXPECT_FALSE(inner->PnBild->Enabled());
}

TEST_F(FramesTest, PicturesOfEachFrame)
{
    show(area());
    // The file name is the class name without its T and in lower case: TFraSchatten gives
    // fraschatten.png.
    for (const char* name : {"TFraLageGroesse", "TFraEinrastpunkt", "TFraRahmenFuellung", "TFraSchatten"})
        savePicture(frame(QString::fromLatin1(name)), QString::fromLatin1(name).mid(1).toLower() + ".png");
    TFeldBild* bild = image();
    bild->BildInfos()->SetVignette(true);
    show(bild);
    for (const char* name : {"TFraBild", "TFraBildAusrichtung"})
        savePicture(frame(QString::fromLatin1(name)), QString::fromLatin1(name).mid(1).toLower() + ".png");
    show(frameField());
    savePicture(frame(QStringLiteral("TFraInnereFuellung")), QStringLiteral("frainnerefuellung.png"));
}

} // namespace
