// The shape picker of symbol frames: one instance for the program, width and height kept equal on demand, the
// chosen preset, the outline and the fill pop-up's blend boxes, and what "Übernehmen" and "Verwerfen" leave.
#include "tests/properties/panel_fixtures.h"

#include "editors/fill/fillcontrols.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/passepartout/shapeinfo.h"
#include "properties/dialogs/dlgshapeinfo.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"

#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

using panelstest::typeValue;

// The script's return value is the user's answer: mrYes accepts the shape and mrNo discards it, so
// no button has to be clicked.
struct ShapeRunner : TModalRunner {
    std::function<int(TDlgShapeInfo*)> Script;
    // Counts every modal run, messages included, because it is raised before the kind of dialog is
    // known. An exact count therefore also rules out an unexpected message.
    int Runs = 0;
    int RunModal(QDialog* Dialog) override
    {
        ++Runs;
        auto* dlg = qobject_cast<TDlgShapeInfo*>(Dialog);
        return dlg && Script ? Script(dlg) : mrNo;
    }
};

struct ShapeInfoTest : ::testing::Test {
    ShapeRunner runner;
    void SetUp() override { SetModalRunner(&runner); }
    void TearDown() override { SetModalRunner(nullptr); }
    // The runner does not show the dialog itself, so scripts that type, click or grab pictures
    // call this first. Typed input needs the active window, and the events settle the layout.
    static void showUp(TDlgShapeInfo* Dlg)
    {
        Dlg->show();
        Dlg->activateWindow();
        QApplication::processEvents();
    }
};

// Writes the shape out so that two states can be compared as a whole, including line and fill
// settings a test does not name.
QByteArray shapeBytes(const TShapeInfo& Info)
{
    return fwktest::written([&](TWriter& w) { Info.Write(w); }, 64 * 1024);
}

TEST_F(ShapeInfoTest, TheSquareButtonTakesTheWidthAndKeepsBothEqual)
{
    TShapeInfo info;
    info.SetWidth(300);
    info.SetHeight(120);
    // Different sizes and a released square give the button something to do: its first click has
    // to turn 300 by 120 into 300 by 300.
    info.SetSquare(false);
    runner.Script = [&](TDlgShapeInfo* D) {
        showUp(D);
        EXPECT_EQ(D->BtnShapeSquare->text(), QStringLiteral("≠"));
        EXPECT_DOUBLE_EQ(D->FIShapeWidth->Value(), 30.0);
        EXPECT_DOUBLE_EQ(D->FIShapeHeight->Value(), 12.0);
        D->BtnShapeSquare->click();
        EXPECT_EQ(D->BtnShapeSquare->text(), QStringLiteral("="));
        // The width wins: the height goes from 12.0 to 30.0 and the width is left alone.
        EXPECT_DOUBLE_EQ(D->FIShapeHeight->Value(), 30.0);
        EXPECT_FLOAT_EQ(D->ShapeInfo()->Height(), 300);
        EXPECT_TRUE(D->ShapeInfo()->Square());
        // A width typed now changes both.
        typeValue(D->FIShapeWidth, 25.0, 1);
        EXPECT_DOUBLE_EQ(D->FIShapeHeight->Value(), 25.0);
        EXPECT_FLOAT_EQ(D->ShapeInfo()->Width(), 250);
        EXPECT_FLOAT_EQ(D->ShapeInfo()->Height(), 250);
        // And so does a height.
        typeValue(D->FIShapeHeight, 18.0, 1);
        EXPECT_FLOAT_EQ(D->ShapeInfo()->Width(), 180);
        // The angle is stored as typed, unlike the lengths, which are kept in tenths of a
        // millimetre: -45 stays -45, while a width of 25.0 becomes 250.
        typeValue(D->FIShapeAngle, -45.0, 1);
        // Released, the sizes part again.
        D->BtnShapeSquare->click();
        EXPECT_EQ(D->BtnShapeSquare->text(), QStringLiteral("≠"));
        typeValue(D->FIShapeWidth, 40.0, 1);
        // Only the width follows the 40.0; the height keeps the 180 from the last edit made while
        // both were tied.
        EXPECT_FLOAT_EQ(D->ShapeInfo()->Height(), 180);
        return mrYes;
    };
    ASSERT_TRUE(TDlgShapeInfo::Execute(info, false));
    EXPECT_FLOAT_EQ(info.Width(), 400);
    EXPECT_FLOAT_EQ(info.Height(), 180);
    EXPECT_FLOAT_EQ(info.Angle(), -45);
    EXPECT_FALSE(info.Square());
}

TEST_F(ShapeInfoTest, DiscardingLeavesTheShapeAndThePickerIsOneForTheProgram)
{
    TShapeInfo info;
    info.SetShapeForm(esfRoundRect);
    info.Line()->SetColor(0xFF0000FF);
    // Taken after the preset and line colour are set, so it holds exactly what the dialog is
    // given.
    const QByteArray before = shapeBytes(info);
    TDlgShapeInfo* first = nullptr;
    runner.Script = [&](TDlgShapeInfo* D) {
        first = D;
        showUp(D);
        // The grid shows the shape's preset as chosen.
        EXPECT_EQ(D->BGShapeForm->Value(), int(esfRoundRect));
        D->BGShapeForm->SetValue(int(esfRectangle));
        // The handler is called by hand with the chosen preset as its last argument. The second
        // run below calls it without SetValue and still gets the rectangle, so the shape follows
        // this argument.
        D->BGShapeForm->OnSelectCell(D->BGShapeForm, 0, 0, esfRectangle);
        EXPECT_EQ(D->ShapeInfo()->ShapeForm(), esfRectangle);
        typeValue(D->FIShapeWidth, 50.0, 1);
        D->LSBShapeLine->SetInfos(0xFF00FF00, 8, TExtDashStyle(0));
        D->LSBShapeLine->OnChanged(D->LSBShapeLine);
        EXPECT_EQ(D->ShapeInfo()->Line()->Color(), 0xFF00FF00u);
        return mrNo;
    };
    EXPECT_FALSE(TDlgShapeInfo::Execute(info, false));
    // The preset, width and line were all changed on the working shape, so equal bytes show that
    // none of them reached the caller's shape.
    EXPECT_EQ(shapeBytes(info), before);

    runner.Script = [&](TDlgShapeInfo* D) {
        // The same address in a later call shows that the picker was kept, not built anew.
        EXPECT_EQ(D, first);
        // The working shape is loaded afresh: the discarded edits are gone.
        EXPECT_EQ(D->ShapeInfo()->ShapeForm(), esfRoundRect);
        EXPECT_DOUBLE_EQ(D->FIShapeWidth->Value(), info.Width() / 10.0);
        D->BGShapeForm->OnSelectCell(D->BGShapeForm, 0, 0, esfRectangle);
        return mrYes;
    };
    EXPECT_TRUE(TDlgShapeInfo::Execute(info, false));
    EXPECT_EQ(info.ShapeForm(), esfRectangle);
    // Accepting hands over the working shape with its line too. Still blue, it proves that the
    // green from the discarded run was not carried along.
    EXPECT_EQ(info.Line()->Color(), 0xFF0000FFu);
    EXPECT_EQ(runner.Runs, 2);
}

TEST_F(ShapeInfoTest, TheFillPopupOffersTheBlendBoxesByTheFillAndThePreviewDrawsTheShape)
{
    const int oldDpi = ScreenDpi();
    // Fixed at 96 DPI so the pixel checks on the preview hold on every screen; the old value is
    // put back at the end.
    SetScreenDpi(96);
    TShapeInfo info;
    info.SetShapeForm(esfRectangle);
    info.Fill()->SetFillType(pftMultiColor);
    // With a multi-colour fill and this flag set, both blend boxes start enabled, so the later
    // disabling of the second can be seen.
    info.SetBlendCenter(true);
    runner.Script = [&](TDlgShapeInfo* D) {
        showUp(D);
        EXPECT_FALSE(D->CanMultiColor());
        D->EBShapeFill->Click();
        EXPECT_TRUE(TFrmPatternFill::Showing());
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        EXPECT_EQ(popup->CheckBox1()->text(), QStringLiteral("von innen heraus"));
        EXPECT_TRUE(popup->CheckBox1()->isChecked());
        EXPECT_TRUE(popup->CheckBox1()->isEnabled());
        EXPECT_EQ(popup->CheckBox2()->text(), QStringLiteral("Reihenfolge drehen"));
        EXPECT_TRUE(popup->CheckBox2()->isEnabled());
        // Unticking "von innen heraus" reaches the working shape and disables the second box.
        popup->CheckBox1()->click();
        EXPECT_FALSE(D->ShapeInfo()->BlendCenter());
        EXPECT_FALSE(popup->CheckBox2()->isEnabled());
        // Closes the pop-up by calling its deactivation directly, as no other window takes the
        // focus here. The check after Execute relies on it being gone.
        popup->FormDeactivate();

        // The preview draws the shape itself: the middle is painted, the 10-pixel rim is not.
        const QImage preview = D->PBVorschau->grab().toImage();
        // The middle is computed from the grabbed size, whereas the point (3, 3) lies inside the
        // unpainted rim whatever that size is.
        const QPoint middle(preview.width() / 2, preview.height() / 2);
        EXPECT_NE(preview.pixelColor(middle), QColor(Qt::white));
        EXPECT_EQ(preview.pixelColor(3, 3), QColor(Qt::white));
        panelstest::savePicture(D, QStringLiteral("dlgshapeinfo.png"));
        return mrYes;
    };
    ASSERT_TRUE(TDlgShapeInfo::Execute(info, false));
    EXPECT_FALSE(info.BlendCenter());
    EXPECT_FALSE(TFrmPatternFill::Showing());
    SetScreenDpi(oldDpi);
}

} // namespace
