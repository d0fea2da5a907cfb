// The flower, star and circle pages of the fill dialog as a user meets them: loading, typing, the pop-up's boxes.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/frafuellung.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/fill_support.h"
#include "tests/editors/filldialog_support.h"
#include "tests/editors/imagesource_support.h"
#include "tests/common/window_fit.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/colorctrls.h"
#include "drawing/gphelpers.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QToolButton>
#include <QFocusEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using editorstest::TAnswerRunner;
using namespace filltest;

namespace {

// The program installs its pattern pages at its start, before any fill dialog exists; so does this test program, or
// a dialog made by an earlier test would get its page controls late and open at another size than the user's.
class PatternPagesEnvironment : public ::testing::Environment {
public:
    // The environment's SetUp runs once before the first test of the program, whichever suite that
    // test is in. Dialogs opened by suites that run before this one are therefore built with the
    // pattern pages as well.
    void SetUp() override { InstallPatternPages(); }
};
// googletest takes ownership of the environment and deletes it, so the pointer must not be deleted
// here. The variable exists for its initialiser alone: that registers the environment during
// static initialisation, before main can start the tests.
[[maybe_unused]] ::testing::Environment* const patternPagesEnvironment =
    ::testing::AddGlobalTestEnvironment(new PatternPagesEnvironment);

// Fixture for all the tests here. googletest builds a new fixture object for each test, so folders
// is constructed before a test body runs and destroyed after it. The fill dialog itself is one
// instance that lives on between the tests, so a test may start with the state an earlier one left
// in it.
class PatternPagesTest : public ::testing::Test {
protected:
    // By now the global environment has installed the pages already, so this is a repeated call.
    // InstallPatternPages has to tolerate being called more than once in a process.
    static void SetUpTestSuite() { InstallPatternPages(); }
    TFillFolders folders;
};

} // namespace

// Opens the dialog on patterns with unusual values and accepts without touching an input. Loading
// a page sets its inputs, and a page that took those settings for user input would write converted
// or bounded values back. Comparing the serialised fill before and after catches this for every
// property that is stored, not just those with a check of their own.
TEST_F(PatternPagesTest, AcceptingUnchangedKeepsTheFillByteIdenticalAlsoAfterAnotherOpening)
{
    TPatternFlower flower;
    flower.SetRadius(100); // 20 mm, so that the distance may go down to -10 mm
    // Lengths are stored in tenths of a millimetre, so this is -8.0 mm. It lies inside the bound
    // of -10 mm that a radius of 100 gives, and is far below the bound that the small flower
    // leaves behind.
    flower.SetAbstand(-80);
    flower.SetBlaetter(11);
    flower.SetAngle(17.5f);
    flower.SetDeltaX(20);
    flower.SetDeltaY(35);
    flower.SetStagger(true);
    TPatternStar star;
    star.SetCorners(9);
    star.SetConcav(-30);
    // The page shows the radius as a diameter in millimetres: 62.5 tenths are 6.25 mm of radius
    // and so 12.5 mm of diameter. The way back has to give 62.5 again.
    star.SetRadius(62.5f);
    star.SetAngle(12);
    star.SetInColors(true);
    star.SetOffsetX(-15);
    TPatternCircles circles;
    // An inner diameter of 30 mm puts the lower bound of the outer distance at -15 mm, so the -12
    // mm set next is a legal value that has to survive loading.
    circles.SetInnerRadius(150);
    circles.SetOuterDistance(-120);
    circles.SetOuterCircles(13);
    circles.SetOuterRadius(33);
    circles.SetDiffColors(true);
    // An opening on small radii leaves high lower bounds behind; they must not raise the next distances.
    TPatternFlower smallFlower;
    // A radius of 5 is a diameter of 1 mm and bounds the distance at -0.5 mm. If the next opening
    // set its distance before its new bound, the flower's -8 mm would be raised to -0.5 mm and the
    // byte comparison would fail.
    smallFlower.SetRadius(5);
    TPatternCircles smallCircles;
    smallCircles.SetInnerRadius(5);
    // Both small patterns are opened and accepted before the loop with the checks, so that their
    // bounds stay in the reused dialog's inputs. Run after the checks they would prove nothing.
    for (TPatternBasic* small : std::initializer_list<TPatternBasic*>{&smallFlower, &smallCircles}) {
        auto info = fillWith(small);
        runDialog(*info, [](TDlgFuellung*) { return int(mrOk); });
    }
    for (TPatternBasic* pattern : std::initializer_list<TPatternBasic*>{&flower, &star, &circles}) {
        SCOPED_TRACE(int(pattern->PatternType()));
        auto info = fillWith(pattern);
        // The bytes are taken from the filled info and not from the pattern, so whatever fillWith
        // does to the fill is on both sides of the comparison and just the dialog's effect
        // remains.
        const QByteArray before = FillBytes(*info);
        EXPECT_TRUE(runDialog(*info, [](TDlgFuellung*) { return int(mrOk); }));
        EXPECT_EQ(FillBytes(*info), before);
    }
}

// The dialog fits a small screen on every pattern page with its buttons inside, and opens at one size whatever came
// before: the pattern pages shown, the dialog left dragged wide by the user.
TEST_F(PatternPagesTest, TheDialogFitsASmallScreenAndOpensAtOneSizeWhateverCameBefore)
{
    TPatternFlower flower;
    auto info = fillWith(&flower);
    QSize first;
    QStringList problems;
    runDialog(*info, [&](TDlgFuellung* dialog) {
        // The size is noted before any tab is switched, since that is the size the user first
        // sees. The second opening is measured at the same moment.
        first = dialog->size();
        for (int i = 0; i < dialog->PCMuster->PageCount(); ++i) {
            // As by a click on the page's tab.
            dialog->PCMuster->TabBar()->setCurrentIndex(dialog->PCMuster->Page(i)->TabIndex());
            // The page switch takes effect in layout and paint events. They have to run first, or
            // the fit would be measured on the arrangement of the page before.
            QApplication::processEvents();
            // Problems are gathered with the page's caption instead of being asserted at once, so
            // one run reports all the pages that do not fit.
            for (const QString& problem : fwktest::WindowFitProblems(dialog))
                problems.append(dialog->PCMuster->Page(i)->Caption() + QStringLiteral(": ") + problem);
        }
        // Leaves the dialog hidden and much wider than it opened. As the same instance is used
        // again, the next opening has to restore its size by itself; without this step the
        // comparison at the end could hold simply because nothing had changed the size.
        dialog->hide();
        dialog->resize(1500, 700);
        return int(mrCancel);
    });
    // The joined text is compared with an empty string, not tested for emptiness, so that a
    // failure prints the problems themselves.
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), std::string());
    // The second opening uses another pattern kind and so starts on another page. Equal sizes thus
    // show that the size depends neither on the page opened first nor on the width left behind.
    TPatternStar star;
    info = fillWith(&star);
    QSize again;
    runDialog(*info, [&](TDlgFuellung* dialog) {
        again = dialog->size();
        return int(mrCancel);
    });
    EXPECT_EQ(again, first);
}

// The dialog has a dialog border: its user cannot resize it on any pattern page (the window manager draws no
// resize handle along its bottom).
TEST_F(PatternPagesTest, TheDialogKeepsItsSizeFromItsUserOnEveryPatternPage)
{
    TPatternFlower flower;
    auto info = fillWith(&flower);
    QStringList problems;
    runDialog(*info, [&](TDlgFuellung* dialog) {
        for (int i = 0; i < dialog->PCMuster->PageCount(); ++i) {
            dialog->PCMuster->TabBar()->setCurrentIndex(dialog->PCMuster->Page(i)->TabIndex());
            QApplication::processEvents();
            // An empty text means that the user cannot resize the dialog on this page. The check
            // is repeated after each page switch because a page's own size limits could loosen
            // those of the dialog.
            if (const QString problem = fwktest::ResizableByItsUser(dialog); !problem.isEmpty())
                problems.append(dialog->PCMuster->Page(i)->Caption() + QStringLiteral(": ") + problem);
        }
        return int(mrCancel);
    });
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), std::string());
}

// Table-driven round trip for single inputs. Each case loads a default pattern, checks the number
// shown, types another, then checks the dialog's working pattern at once and the fill after OK.
// The two checks tell a page that fails to write its value from a dialog that fails to hand the
// pattern over.
TEST_F(PatternPagesTest, EachInputShowsItsPropertyAndWritesItWithItsConversion)
{
    struct Case {
        // Selects the pattern class to create and also the working pattern to read, so it has to
        // match the class that the read function casts to.
        TPatternType kind;
        const char* name;
        double shown;  // what the page shows for the loaded pattern
        double typed;  // what the user types
        double stored; // what lands in the pattern
        // Takes the base class so that cases of three different pattern classes fit into one
        // table; the helpers below do the cast.
        std::function<double(const TPatternBasic*)> read;
    };
    // Turns a getter for one pattern class into a reader for the base class. The cast is
    // unchecked, so a flower reader may be used just in cases of kind ptFlower. The result becomes
    // a double whatever the property's type, which lets counts, angles and lengths share one
    // comparison.
    auto flower = [](auto get) {
        return [get](const TPatternBasic* p) { return double(get(static_cast<const TPatternFlower*>(p))); };
    };
    auto star = [](auto get) {
        return [get](const TPatternBasic* p) { return double(get(static_cast<const TPatternStar*>(p))); };
    };
    auto circles = [](auto get) {
        return [get](const TPatternBasic* p) { return double(get(static_cast<const TPatternCircles*>(p))); };
    };
    // Three conversions occur here. Plain lengths are millimetres against tenths: 3.5 typed is
    // stored as 35. Inputs for a radius show the diameter: 12.5 mm typed is a radius of 6.25 mm,
    // stored as 62.5. Angles, counts and the star's Concav go through unchanged, as 45.5, 12 and
    // -25 do. The shown column follows the same rules from the defaults: the flower's 4.0 stands
    // for a stored radius of 20.
    const std::vector<Case> cases = {
        {ptFlower, "FIFlowerRadius", 4.0, 12.5, 62.5, flower([](auto p) { return p->Radius(); })},
        {ptFlower, "FIFlowerAbstand", 0.2, 3.5, 35, flower([](auto p) { return p->Abstand(); })},
        {ptFlower, "FIFlowerLaenge", 4.0, 2.5, 25, flower([](auto p) { return p->BlattLaenge(); })},
        {ptFlower, "FIFlowerBreite", 2.0, 7, 70, flower([](auto p) { return p->BlattBreite(); })},
        {ptFlower, "IIFlowerBlaetter", 8, 12, 12, flower([](auto p) { return p->Blaetter(); })},
        {ptFlower, "FIFlowerWinkel", 0, 45.5, 45.5, flower([](auto p) { return p->Angle(); })},
        {ptFlower, "FIFlowerOffsetX", 0, -3.5, -35, flower([](auto p) { return p->OffsetX(); })},
        {ptFlower, "FIFlowerDeltaY", 0, 4, 40, flower([](auto p) { return p->DeltaY(); })},
        {ptStar, "IIStarCorners", 6, 9, 9, star([](auto p) { return p->Corners(); })},
        {ptStar, "FIStarAngle", 0, 22.5, 22.5, star([](auto p) { return p->Angle(); })},
        {ptStar, "FIStarConcav", 40, -25, -25, star([](auto p) { return p->Concav(); })},
        {ptStar, "FIStarSize", 20, 30, 150, star([](auto p) { return p->Radius(); })},
        {ptStar, "FIStarOffsetY", 0, 1.5, 15, star([](auto p) { return p->OffsetY(); })},
        {ptStar, "FIStarDeltaX", 0, 2, 20, star([](auto p) { return p->DeltaX(); })},
        {ptCircles, "FICirclesInnerRadius", 4, 12.5, 62.5, circles([](auto p) { return p->InnerRadius(); })},
        {ptCircles, "FICirclesOuterDistance", 0.5, -1.5, -15, circles([](auto p) { return p->OuterDistance(); })},
        {ptCircles, "FICirclesOuterRadius", 2, 3, 15, circles([](auto p) { return p->OuterRadius(); })},
        {ptCircles, "IICirclesOuterCircles", 6, 7, 7, circles([](auto p) { return p->OuterCircles(); })},
        {ptCircles, "FICirclesOuterAngle", 0, 90, 90, circles([](auto p) { return p->OuterAngle(); })},
        {ptCircles, "FICirclesDeltaX", 0, -2, -20, circles([](auto p) { return p->DeltaX(); })},
    };
    // One fresh pattern and one opening for each case, so a value typed in one case cannot reach
    // the numbers expected in the next. The trace carries the control's name into the failure
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TPatternBasic> pattern;
        if (c.kind == ptFlower)
            pattern = std::make_unique<TPatternFlower>();
        else if (c.kind == ptStar)
            pattern = std::make_unique<TPatternStar>();
        else
            pattern = std::make_unique<TPatternCircles>();
        auto info = fillWith(pattern.get());
        EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
            auto* input = control<TCustomInput>(dialog, c.name);
            // A control that is not found ends the dialog with Cancel. runDialog then returns
            // false and the case fails, instead of the following lines using a null pointer.
            if (!input)
                return int(mrCancel);
            EXPECT_NEAR(inputValue(input), c.shown, 1e-4);
            // Clears the repaints that loading left pending. Without it the count after typing
            // would include them and could not show that one input causes exactly one repaint.
            flushPaints(dialog);
            typeValue(input, c.typed);
            // Read while the dialog is still open: the value has to reach the working pattern as
            // it is typed, not first at OK, because the preview is drawn from there.
            EXPECT_NEAR(c.read(dialog->WorkingPattern(c.kind)), c.stored, 1e-4);
            EXPECT_EQ(flushPaints(dialog), 1);
            return int(mrOk);
        }));
        // The tolerance covers properties held as float, whose conversion to double is not exact
        // for every number.
        EXPECT_NEAR(c.read(info->Pattern()), c.stored, 1e-4);
    }
}

// The lower bound of the distance is minus half the centre diameter. The test moves the diameter
// up and down and checks that the bound follows, that a distance still inside it stays, and that
// one outside it is raised in the input and in the pattern alike.
TEST_F(PatternPagesTest, ThePetalAndCircleDistanceFollowTheCentreDiameter)
{
    TPatternFlower flower;
    flower.SetRadius(50); // 10 mm
    flower.SetAbstand(0);
    auto info = fillWith(&flower);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* diameter = control<TFloatInput>(dialog, "FIFlowerRadius");
        auto* distance = control<TFloatInput>(dialog, "FIFlowerAbstand");
        EXPECT_DOUBLE_EQ(diameter->Value(), 10.0);
        EXPECT_DOUBLE_EQ(distance->Min(), -5.0);
        // Types exactly the bound: with a diameter of 10 mm, -5 mm is still accepted and stored as
        // -50.
        typeValue(distance, -5);
        EXPECT_FLOAT_EQ(dialog->PatternFlower()->Abstand(), -50);
        // A larger diameter widens the range to -10 mm. The distance must stay at -5 mm, as just a
        // bound that has moved past the value may change it.
        typeValue(diameter, 20);
        EXPECT_DOUBLE_EQ(distance->Value(), -5.0);
        EXPECT_FLOAT_EQ(dialog->PatternFlower()->Abstand(), -50);
        // At 4 mm the bound rises to -2 mm and pushes the distance from -5 to -2, stored as -20.
        // The diameter is checked again because adjusting the distance happens while the diameter
        // is being typed and must not disturb it; on failure the text of its edit field is
        // printed.
        typeValue(diameter, 4);
        EXPECT_DOUBLE_EQ(diameter->Value(), 4.0) << diameter->Edit()->text().toStdString();
        EXPECT_DOUBLE_EQ(distance->Value(), -2.0);
        EXPECT_FLOAT_EQ(dialog->PatternFlower()->Abstand(), -20);
        return int(mrOk);
    }));
    EXPECT_FLOAT_EQ(static_cast<TPatternFlower*>(info->Pattern())->Abstand(), -20);
    EXPECT_FLOAT_EQ(static_cast<TPatternFlower*>(info->Pattern())->Radius(), 20);

    // The circles page has the same rule with its own pair of inputs: 12.5 mm of inner diameter
    // gives a bound of -6.25 mm. The default distance of 0.5 mm is above it and is not touched.
    TPatternCircles circles;
    auto circlesInfo = fillWith(&circles);
    EXPECT_TRUE(runDialog(*circlesInfo, [](TDlgFuellung* dialog) {
        typeValue(control<TFloatInput>(dialog, "FICirclesInnerRadius"), 12.5);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FICirclesOuterDistance")->Min(), -6.25);
        return int(mrOk);
    }));
    EXPECT_FLOAT_EQ(static_cast<TPatternCircles*>(circlesInfo->Pattern())->InnerRadius(), 62.5);
    // Opens the stored result once more. A stored radius of 62.5 has to come back as 12.5 mm,
    // which shows that loading and typing use the same factor in opposite directions.
    runDialog(*circlesInfo, [](TDlgFuellung* dialog) {
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FICirclesInnerRadius")->Value(), 12.5);
        return int(mrCancel);
    });
}

// The three pages each have their own controls for the properties they share through
// TPatternRepeat. One loop checks them all with the same values and builds the control names from
// the page's prefix.
TEST_F(PatternPagesTest, TheDistributionGroupShowsMillimetresOnEveryPage)
{
    TPatternFlower flower;
    TPatternStar star;
    TPatternCircles circles;
    // The base class pointer gives access to the shared setters, and the prefix is the part that
    // differs in the control names, as in FIFlowerDeltaX and FIStarDeltaX.
    const std::vector<std::pair<TPatternRepeat*, QString>> cases = {
        {&flower, QStringLiteral("Flower")}, {&star, QStringLiteral("Star")}, {&circles, QStringLiteral("Circles")}};
    for (const auto& [pattern, prefix] : cases) {
        SCOPED_TRACE(prefix.toStdString());
        // Two different distances are set, so that exchanged inputs for x and y would show: 20
        // gives 2.0 mm and 35 gives 3.5 mm. OffsetY is left at its default and has to show 0,
        // which guards the offsets in the same way.
        pattern->SetDeltaX(20);
        pattern->SetDeltaY(35);
        pattern->SetOffsetX(-5);
        pattern->SetStagger(true);
        auto info = fillWith(pattern);
        runDialog(*info, [&](TDlgFuellung* dialog) {
            // Looks the input up by its composed name and uses the result directly, so a page has
            // to keep to this naming scheme for its distribution inputs.
            auto input = [&](const QString& field) {
                return dialog->findChild<TFloatInput*>(QStringLiteral("FI") + prefix + field)->Value();
            };
            EXPECT_DOUBLE_EQ(input(QStringLiteral("DeltaX")), 2.0);
            EXPECT_DOUBLE_EQ(input(QStringLiteral("DeltaY")), 3.5);
            EXPECT_DOUBLE_EQ(input(QStringLiteral("OffsetX")), -0.5);
            EXPECT_DOUBLE_EQ(input(QStringLiteral("OffsetY")), 0.0);
            auto* stagger = dialog->findChild<TMyCheckBox*>(QStringLiteral("CB") + prefix + QStringLiteral("Stagger"));
            EXPECT_TRUE(stagger->isChecked());
            flushPaints(dialog);
            // The click turns the loaded tick off and has to reach the working pattern with one
            // repaint. The working pattern is fetched by the kind of the pattern under test, since
            // the dialog keeps one for each kind.
            stagger->click();
            EXPECT_FALSE(static_cast<TPatternRepeat*>(dialog->WorkingPattern(pattern->PatternType()))->Stagger());
            EXPECT_EQ(flushPaints(dialog), 1);
            return int(mrCancel);
        });
    }
}

// The pop-up is one shared form. The box that opens it labels the spare check boxes and takes
// their changes back into its own pattern property, here the flower's DiffColors.
TEST_F(PatternPagesTest, TheFillBoxesCarryTheirExtraChecksIntoThePattern)
{
    TPatternFlower flower;
    auto info = fillWith(&flower);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* box = control<TExpandBox>(dialog, "EBFlowerPental");
        box->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->CheckBox1()->text(), QStringLiteral("Jedes Blatt anders"));
        EXPECT_FALSE(popup->CheckBox1()->isChecked());
        EXPECT_FALSE(dialog->PatternFlower()->DiffColors());
        // The fill type and the extra check are changed one after the other, and both are read
        // while the pop-up is still open. This shows that each change is passed on at once and not
        // collected until the pop-up goes.
        popup->FraPatternFill1->RBMehrfarbig->click();
        popup->CheckBox1()->click();
        EXPECT_TRUE(dialog->PatternFlower()->DiffColors());
        EXPECT_EQ(dialog->PatternFlower()->PentalFill()->FillType(), pftMultiColor);
        // Ends the pop-up by a direct call, so that the test does not depend on a change of the
        // active window reaching it before the dialog closes.
        popup->FormDeactivate();
        return int(mrOk);
    }));
    EXPECT_TRUE(static_cast<TPatternFlower*>(info->Pattern())->DiffColors());
}

// Follows the enabling rules of the star box step by step. Blending from the centre needs a
// multi-colour fill and the tick for inside. The inner colour needs both of these and also that
// blending from the centre is off.
TEST_F(PatternPagesTest, TheStarBoxOffersBlendingFromInsideOnlyForAMultiColourFillInsideTheForm)
{
    TPatternStar star;
    star.Fill()->SetFillType(pftMultiColor);
    // A colour with an alpha below FF shows whether the colour box takes over the opacity too, not
    // just red, green and blue.
    star.SetInnerColor(0x80123456);
    auto info = fillWith(&star);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        // Another host left the first box disabled; the star box enables it afresh.
        TFrmPatternFill::Instance()->CheckBox1()->setEnabled(false);
        control<TExpandBox>(dialog, "EBStarFill")->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        TMyCheckBox* inside = popup->CheckBox1();
        TMyCheckBox* fromCentre = popup->CheckBox2();
        QWidget* innerColour = popup->FraPatternFill1->PnExtColor;
        EXPECT_EQ(popup->FraPatternFill1->LbExtColor->text(), QStringLiteral("Innere Farbe:"));
        EXPECT_EQ(popup->FraPatternFill1->CBExtColor->GPColor(), 0x80123456u);
        // The fill is multi-coloured but the inside tick is still off, so the first box alone can
        // be used.
        EXPECT_TRUE(inside->isEnabled());
        EXPECT_FALSE(fromCentre->isEnabled());
        EXPECT_FALSE(innerColour->isEnabled());
        inside->click();
        EXPECT_TRUE(dialog->PatternStar()->InColors());
        EXPECT_TRUE(fromCentre->isEnabled());
        EXPECT_TRUE(innerColour->isEnabled());
        // Once blending starts from the centre the inner colour has no use, so its panel goes off
        // while the two ticks stay available.
        fromCentre->click();
        EXPECT_TRUE(dialog->PatternStar()->BlendCenter());
        EXPECT_FALSE(innerColour->isEnabled());
        // Taking the inside tick away disables both dependants, although the tick for the centre
        // itself stays set. The stored pattern is checked for that at the end.
        inside->click();
        EXPECT_FALSE(fromCentre->isEnabled());
        EXPECT_FALSE(innerColour->isEnabled());
        // A single-colour blend offers neither.
        inside->click();
        // The inside tick has just been set again, so the change to a single colour is the sole
        // reason for what goes off here.
        popup->FraPatternFill1->RBFarbe->click();
        EXPECT_FALSE(fromCentre->isEnabled());
        EXPECT_FALSE(innerColour->isEnabled());
        popup->FormDeactivate();
        return int(mrOk);
    }));
    // Disabling a control must not clear its property. The inside box was clicked three times, on,
    // off and on, and ends true; the centre box was clicked once and stays true although it was
    // disabled twice afterwards; the inner colour was never edited and keeps its alpha.
    auto* stored = static_cast<TPatternStar*>(info->Pattern());
    EXPECT_TRUE(stored->InColors());
    EXPECT_TRUE(stored->BlendCenter());
    EXPECT_EQ(stored->InnerColor(), 0x80123456u);
}

// Checks that the line style box is wired to the outer line of the circles: what the box holds
// when it reports a change has to arrive in the working pattern and then in the fill.
TEST_F(PatternPagesTest, AnOutlineChangeLandsInTheLineStyle)
{
    TPatternCircles circles;
    auto info = fillWith(&circles);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* box = control<TLineStyleBox>(dialog, "LSBCirclesOuter");
        // Starts from the present outline and alters the width alone, so a failure points to the
        // transfer and not to some other line property.
        TLineStyle wide(dialog->PatternCircles()->OuterLine());
        wide.SetWidth(12);
        box->SetInfos(&wide);
        flushPaints(dialog);
        // The handler is called directly, standing in for a change by the user. The pending
        // repaints were cleared after SetInfos, so the one counted next comes from the handler.
        box->OnChanged(box);
        EXPECT_FLOAT_EQ(dialog->PatternCircles()->OuterLine()->Width(), 12);
        EXPECT_EQ(flushPaints(dialog), 1);
        return int(mrOk);
    }));
    EXPECT_FLOAT_EQ(static_cast<TPatternCircles*>(info->Pattern())->OuterLine()->Width(), 12);
}

// A blend set on the whole element has to replace the pattern's own colours in the preview, and
// removing it has to bring them back. Both are judged by counting pixels.
TEST_F(PatternPagesTest, ABlendOnTheElementFillPaintsPetalsAndCentreInIt)
{
    TPatternFlower flower;
    auto info = fillWith(&flower);
    // Both ends of the blend have the same green, so the result is one even colour and the pixel
    // test needs no knowledge of the blend's direction.
    info->ChangePFTo(TFillBlending(bfColor1, 0xFF00C800, 0xFF00C800));
    runDialog(*info, [](TDlgFuellung* dialog) {
        // 0xFF00C800 is the colour (0, 200, 0). The tolerance of 30 admits slight deviations but
        // not the strong lightening at the edges.
        auto isGreen = [](QRgb c) { return Near(c, qRgb(0, 200, 0), 30); };
        const QImage blended = previewPicture(dialog);
        SavePng(blended, QStringLiteral("filldialog_flower_elementfill.png"));
        EXPECT_GT(CountPixels(blended, isGreen), 200);
        // Only green, white and their mixes at the edges: nothing of the petals' own colours.
        auto foreign = [](QRgb c) { return std::abs(qRed(c) - qBlue(c)) > 16 || qGreen(c) + 8 < qRed(c); };
        // Pure green has equal red and blue and more green than red, white has all three equal,
        // and a mix such as (128, 228, 128) passes too. A red such as (200, 0, 0) differs by 200
        // between red and blue and is counted. The expected count is exactly 0, so a single petal
        // pixel in its own colour fails the test.
        EXPECT_EQ(CountPixels(blended, foreign), 0);
        // Turns the element fill off in the same dialog. The second picture is also the
        // counter-check for the two pixel tests: with the own colours back the green must vanish
        // and the foreign count must become large, so neither test can pass on an empty preview.
        dialog->FraPFFuellung->RBKeine->click();
        const QImage own = previewPicture(dialog);
        EXPECT_EQ(CountPixels(own, isGreen), 0);
        EXPECT_GT(CountPixels(own, foreign), 200);
        return int(mrCancel);
    });
}

// Writes a picture of the whole dialog for each of five pages, for a person to look at. It has no
// expectation about the pictures; what it can show by itself is that the pages open and can be
// drawn.
TEST_F(PatternPagesTest, EveryPageIsPicturedOnItsDefaults)
{
    const std::vector<std::pair<TPatternType, QString>> pages = {{ptFlower, QStringLiteral("blumen")},
                                                                 {ptStar, QStringLiteral("sterne")},
                                                                 {ptCircles, QStringLiteral("kreise")},
                                                                 {ptRays, QStringLiteral("strahlen")},
                                                                 {ptRauten, QStringLiteral("rauten")}};
    for (const auto& [kind, name] : pages) {
        std::unique_ptr<TPatternBasic> pattern;
        if (kind == ptFlower)
            pattern = std::make_unique<TPatternFlower>();
        else if (kind == ptStar)
            pattern = std::make_unique<TPatternStar>();
        else if (kind == ptCircles)
            pattern = std::make_unique<TPatternCircles>();
        else if (kind == ptRays)
            pattern = std::make_unique<TPatternRays>();
        else
            pattern = std::make_unique<TPatternRauten>();
        auto info = fillWith(pattern.get());
        runDialog(*info, [&, name = name](TDlgFuellung* dialog) {
            // The dialog is shown and its events are processed before it is pictured, so that the
            // layout and the first painting are done.
            dialog->show();
            QApplication::processEvents();
            SavePng(editorstest::Picture(*dialog), QStringLiteral("filldialog_page_%1.png").arg(name));
            return int(mrCancel);
        });
    }
}

// The same unchanged acceptance as for the flower page, with values chosen where these two pages
// could lose something: fractions shown as percentages, and properties whose inputs are disabled
// at the time.
TEST_F(PatternPagesTest, RaysAndRhombiAcceptedUnchangedStayByteIdentical)
{
    TPatternRays rays;
    // The page shows the centre as an offset from the middle in per cent: 0.25 becomes -25 and 0.8
    // becomes 30. Both have to come back from that as the same float.
    rays.SetCenterH(0.25f);
    rays.SetCenterV(0.8f);
    rays.SetRays(37);
    // With the automatic length on, the input for the length is disabled. Its stored value still
    // belongs to the pattern and must not be dropped or rewritten on OK.
    rays.SetRayAutoLen(true);
    rays.SetRayAsLine(true);
    rays.SetRayAbsWidth(10);
    TPatternRauten rauten;
    // Without the star form the count and the distribution are disabled. The count of 7 and the
    // DeltaX of -12 set below therefore sit behind disabled inputs and have to be kept.
    rauten.SetStars(false);
    rauten.SetGroesse(123);
    rauten.SetAnzahl(7);
    rauten.SetDeltaX(-12);
    for (TPatternBasic* pattern : std::initializer_list<TPatternBasic*>{&rays, &rauten}) {
        SCOPED_TRACE(int(pattern->PatternType()));
        auto info = fillWith(pattern);
        const QByteArray before = FillBytes(*info);
        EXPECT_TRUE(runDialog(*info, [](TDlgFuellung*) { return int(mrOk); }));
        EXPECT_EQ(FillBytes(*info), before);
    }
}

// One input edits two properties. While the rays are drawn as lines it shows RayAbsWidth in
// millimetres, otherwise RayRelWidth in per cent. The danger is that the switch, or a value typed
// after it, lands in the property that is not shown.
TEST_F(PatternPagesTest, TheRayWidthInputServesTheBarAndTheWedgeWidth)
{
    TPatternRays rays;
    rays.SetRayAsLine(true);
    rays.SetRayAbsWidth(10);
    rays.SetRayRelWidth(0.75f);
    rays.SetCenterH(0.25f);
    auto info = fillWith(&rays);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* width = control<TFloatInput>(dialog, "FIRaysRayWidth");
        auto* label = control<QLabel>(dialog, "LbRaysRayWidth");
        // RayAsLine is set, so the absolute width of 10 tenths is shown as 1.0 mm. The caption has
        // to name the unit, as the same field means per cent after the switch.
        EXPECT_EQ(label->text(), QStringLiteral("Breite (mm):"));
        EXPECT_DOUBLE_EQ(width->Value(), 1.0);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FIRaysCenterH")->Value(), -25.0);
        // After the click the field has to reload from the other property: 0.75 is shown as 75.
        // Had the page kept the number 1.0, it would pass for one per cent.
        control<TMyCheckBox>(dialog, "CBRaysAsLines")->click();
        EXPECT_EQ(label->text(), QStringLiteral("Rel. Breite:"));
        EXPECT_DOUBLE_EQ(width->Value(), 75.0);
        // The click on the check box asks for a repaint of its own. It is cleared here so that the
        // next count belongs to the typing alone.
        flushPaints(dialog);
        typeValue(width, 50);
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_FLOAT_EQ(dialog->PatternRays()->RayRelWidth(), 0.5f);
        // Typing 50 changed the relative width to 0.5. The absolute width still has its 10, so
        // going back to lines would show 1.0 mm again.
        EXPECT_FLOAT_EQ(dialog->PatternRays()->RayAbsWidth(), 10);
        // The centre is typed as an offset from the middle: 10 per cent is 0.5 + 0.1 = 0.6. The
        // inner size has no such offset, so 20 is simply 0.2.
        typeValue(control<TFloatInput>(dialog, "FIRaysCenterV"), 10);
        EXPECT_FLOAT_EQ(dialog->PatternRays()->CenterV(), 0.6f);
        typeValue(control<TFloatInput>(dialog, "FIRaysInnerSize"), 20);
        EXPECT_FLOAT_EQ(dialog->PatternRays()->InnerSize(), 0.2f);
        return int(mrOk);
    }));
    auto* stored = static_cast<TPatternRays*>(info->Pattern());
    EXPECT_FALSE(stored->RayAsLine());
    EXPECT_FLOAT_EQ(stored->RayRelWidth(), 0.5f);
    EXPECT_FLOAT_EQ(stored->RayAbsWidth(), 10);
}

// The length input has to follow the automatic tick both when the page loads and at each click.
// Its value is independent of the tick and stays stored while the automatic length is on.
TEST_F(PatternPagesTest, AutomaticRayLengthDisablesTheLengthAtOnceAndOnLoading)
{
    TPatternRays rays;
    rays.SetRayAutoLen(true);
    auto info = fillWith(&rays);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* length = control<TFloatInput>(dialog, "FIRaysRayEnd");
        auto* automatic = control<TMyCheckBox>(dialog, "CBRaysAutoLen");
        EXPECT_TRUE(automatic->isChecked());
        EXPECT_FALSE(length->isEnabled());
        automatic->click();
        EXPECT_TRUE(length->isEnabled());
        EXPECT_FALSE(dialog->PatternRays()->RayAutoLen());
        // The length is given in per cent, so 150 is stored as 1.5. It is typed while the tick is
        // off, because the input can be used then.
        typeValue(length, 150);
        EXPECT_FLOAT_EQ(dialog->PatternRays()->RayEnd(), 1.5f);
        automatic->click();
        EXPECT_FALSE(length->isEnabled());
        return int(mrOk);
    }));
    EXPECT_TRUE(static_cast<TPatternRays*>(info->Pattern())->RayAutoLen());
    // The tick was set again after typing, and both properties are stored: the automatic length is
    // on and the 1.5 waits for the time it is switched off.
    EXPECT_FLOAT_EQ(static_cast<TPatternRays*>(info->Pattern())->RayEnd(), 1.5f);
}

// The star form is a panel with a check box in its heading. Unticking it has to clear Stars in the
// pattern and disable the controls that belong to the star form, in one step with one repaint.
TEST_F(PatternPagesTest, UntickingTheStarFormDisablesCountRotationAndDistribution)
{
    TPatternRauten rauten;
    rauten.SetStars(true);
    auto info = fillWith(&rauten);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* panel = control<TOrvCheckPanel>(dialog, "CPRauteStars");
        auto* count = control<TIntInput>(dialog, "IIRauteAnzahl");
        auto* rotation = control<TFloatInput>(dialog, "FIRauteAngle");
        auto* offset = control<TFloatInput>(dialog, "FIRauteOffsetX");
        EXPECT_TRUE(count->isEnabled());
        EXPECT_TRUE(offset->isEnabled());
        // Unlike the star's size this one is not a diameter of a stored radius: 12.5 mm is stored
        // as 125, the plain factor of ten. It is typed before the panel is unticked and has to
        // survive that.
        typeValue(control<TFloatInput>(dialog, "FIRauteSize"), 12.5);
        EXPECT_FLOAT_EQ(dialog->PatternRauten()->Groesse(), 125);
        flushPaints(dialog);
        panel->CheckBox()->click();
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_FALSE(dialog->PatternRauten()->Stars());
        EXPECT_FALSE(count->isEnabled());
        EXPECT_FALSE(rotation->isEnabled());
        EXPECT_FALSE(offset->isEnabled());
        // The stagger box stands for the check boxes of the distribution group; the inputs checked
        // above do not cover it.
        EXPECT_FALSE(control<TMyCheckBox>(dialog, "CBRauteStagger")->isEnabled());
        return int(mrOk);
    }));
    EXPECT_FALSE(static_cast<TPatternRauten*>(info->Pattern())->Stars());
    EXPECT_FLOAT_EQ(static_cast<TPatternRauten*>(info->Pattern())->Groesse(), 125);
}

// The rhombus box uses the same two spare check boxes of the pop-up as the star box, with other
// texts and another rule: the reversed order needs blending from the centre and no random colours.
TEST_F(PatternPagesTest, TheRhombusFillReversesOnlyWhenBlendingFromTheCentreWithoutRandomColours)
{
    TPatternRauten rauten;
    rauten.Fill()->SetFillType(pftMultiColor);
    auto info = fillWith(&rauten);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        control<TExpandBox>(dialog, "EBRauteFill")->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        TMyCheckBox* centre = popup->CheckBox1();
        TMyCheckBox* reverse = popup->CheckBox2();
        // The texts are checked first because the pop-up is shared. A box that did not set them
        // would leave the labels of the box that used the pop-up before.
        EXPECT_EQ(centre->text(), QStringLiteral("von innen heraus"));
        EXPECT_EQ(reverse->text(), QStringLiteral("Reihenfolge drehen"));
        EXPECT_TRUE(centre->isEnabled());
        EXPECT_FALSE(reverse->isEnabled());
        centre->click();
        EXPECT_TRUE(dialog->PatternRauten()->BlendCenter());
        EXPECT_TRUE(reverse->isEnabled());
        reverse->click();
        EXPECT_TRUE(dialog->PatternRauten()->BlendReverse());
        // Random colours have no order to reverse, so the second box goes off. Its tick stays, and
        // BlendReverse is still true in the stored pattern.
        popup->FraPatternFill1->CBRandom->click();
        EXPECT_FALSE(reverse->isEnabled());
        popup->FormDeactivate();
        return int(mrOk);
    }));
    auto* stored = static_cast<TPatternRauten*>(info->Pattern());
    EXPECT_TRUE(stored->BlendCenter());
    EXPECT_TRUE(stored->BlendReverse());
}

namespace {

// One typed input of a page: the pattern it opens on, what it shows, what is typed and what lands in the pattern.
struct TInputCase {
    const char* name;
    // A factory instead of a ready pattern: each case gets a pattern of its own, and a case can
    // ask for one with certain switches already set when its input depends on them.
    std::function<std::unique_ptr<TPatternBasic>()> make;
    double shown;
    double typed;
    double stored;
    std::function<double(const TPatternBasic*)> read;
};

// Counterpart of the reader helpers above for any pattern class. P is named by the caller, which
// fixes the parameter type and so lets a generic lambda be passed. The cast is unchecked, so P has
// to be the class that the case's factory makes.
template <class P>
std::function<double(const TPatternBasic*)> reading(std::function<double(const P*)> get)
{
    return [get](const TPatternBasic* p) { return get(static_cast<const P*>(p)); };
}

// Factory for the plain default of P. The result is converted to the base pointer inside the
// lambda, so that factories for different classes have one type in the table.
template <class P>
std::function<std::unique_ptr<TPatternBasic>()> making()
{
    return [] { return std::unique_ptr<TPatternBasic>(std::make_unique<P>()); };
}

// Stripes and gingham with their common widths and gaps in use.
std::unique_ptr<TPatternBasic> commonStripes()
{
    auto stripes = std::make_unique<TPatternStripes>();
    // StripeSize and StripeGap are the common values of all stripes, used in place of each
    // stripe's own. The cases for the two common inputs open on a pattern that has both switches
    // on.
    stripes->SetSameSizes(true);
    stripes->SetSameGaps(true);
    return stripes;
}

// The gingham keeps the common width and gap separately for horizontal and vertical stripes, so
// there are four switches, one for each of the four inputs tested with it.
std::unique_ptr<TPatternBasic> commonVichy()
{
    auto vichy = std::make_unique<TPatternVichy>();
    vichy->SetSameSizesH(true);
    vichy->SetSameSizesV(true);
    vichy->SetSameGapsH(true);
    vichy->SetSameGapsV(true);
    return vichy;
}

// The panel for curved threads is disabled while Bezier is off, so the case for the rounding has
// to open on a curved pattern.
std::unique_ptr<TPatternBasic> curvedThreads()
{
    auto threads = std::make_unique<TPatternThreads>();
    threads->SetBezier(true);
    return threads;
}

// Hue, saturation and brightness serve the tinting, so the three cases for them open on a texture
// that has it switched on.
std::unique_ptr<TPatternBasic> tintedTexture()
{
    auto texture = std::make_unique<TPatternTexture>();
    texture->SetTextFaerben(true);
    return texture;
}

// Runs each case through load, show, type, repaint count and OK. It differs from the table of the
// first three pages in taking the kind from the pattern the factory made, so a new case needs no
// kind and cannot name a wrong one.
void checkInputCases(const std::vector<TInputCase>& cases)
{
    for (const TInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TPatternBasic> pattern = c.make();
        const TPatternType kind = pattern->PatternType();
        auto info = fillWith(pattern.get());
        EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
            auto* input = control<TCustomInput>(dialog, c.name);
            if (!input)
                return int(mrCancel);
            EXPECT_NEAR(inputValue(input), c.shown, 1e-4);
            // Drops the repaints of the loading; the count after typing must be 1, so that a page
            // neither forgets the preview nor draws it twice for one input.
            flushPaints(dialog);
            typeValue(input, c.typed);
            EXPECT_NEAR(c.read(dialog->WorkingPattern(kind)), c.stored, 1e-4);
            EXPECT_EQ(flushPaints(dialog), 1);
            return int(mrOk);
        }));
        EXPECT_NEAR(c.read(info->Pattern()), c.stored, 1e-4);
    }
}

// Opens the patterns in the order of the list, all in the one dialog. Each loading thus starts
// from the bounds and values that the pattern before it left in the inputs, so the order is part
// of the test and not just a listing.
void checkAcceptedUnchanged(const std::vector<TPatternBasic*>& patterns)
{
    for (TPatternBasic* pattern : patterns) {
        SCOPED_TRACE(int(pattern->PatternType()));
        auto info = fillWith(pattern);
        const QByteArray before = FillBytes(*info);
        EXPECT_TRUE(runDialog(*info, [](TDlgFuellung*) { return int(mrOk); }));
        EXPECT_EQ(FillBytes(*info), before);
    }
}

// The pattern stays with the caller and has to live until the call returns. The dialog is
// cancelled after the picture, so nothing is written back to the fill.
void savePagePicture(TPatternBasic* pattern, const QString& name)
{
    auto info = fillWith(pattern);
    runDialog(*info, [&](TDlgFuellung* dialog) {
        dialog->show();
        QApplication::processEvents();
        SavePng(editorstest::Picture(*dialog), QStringLiteral("filldialog_page_%1.png").arg(name));
        return int(mrCancel);
    });
}

// A stripes pattern of three stripes told apart by width, gap and fill colour.
std::unique_ptr<TPatternStripes> threeStripes()
{
    // A new stripes pattern already has one stripe, so the first is altered in place and two more
    // are added. The sizes come out as 11, 21 and 31, the gaps of the added ones as 3 and 6, and
    // the colours as red, green and blue. No two stripes agree in size or colour, so a test can
    // tell which one stands at a position.
    auto stripes = std::make_unique<TPatternStripes>();
    stripes->GetStripe(0)->SetSize(11);
    stripes->GetStripe(0)->Fill()->SetFillColors(0, 0xFFFF0000);
    for (int i = 1; i < 3; ++i) {
        auto stripe = std::make_unique<TPatternStripe>();
        stripe->SetSize(float(11 + 10 * i));
        stripe->SetGap(float(3 * i));
        stripe->Fill()->SetFillColors(0, i == 1 ? 0xFF00FF00 : 0xFF0000FF);
        // The pattern takes ownership of the stripe; it must not be used through the local pointer
        // after this.
        stripes->AddStripe(std::move(stripe));
    }
    return stripes;
}

// Rows are named by their present position, not by the stripe they once showed. The result is null
// when there is no such row, which the tests use to see that a row has gone. Look a row up again
// after a change to the list instead of keeping the pointer.
QWidget* stripeRow(TDlgFuellung* dialog, int index)
{
    return dialog->findChild<QWidget*>(QStringLiteral("FraFuellungStreifen%1").arg(index));
}

} // namespace

// Unchanged acceptance for the pages with lists and for the others added with them. The values are
// chosen to be hard to keep: fractions finer than an input shows, properties behind hidden or
// disabled controls, lists with extra or missing entries and minima above their maxima.
TEST_F(PatternPagesTest, ListPagesAcceptedUnchangedStayByteIdentical)
{
    auto stripes = threeStripes();
    stripes->SetAngle(22.5f);
    stripes->SetSameGaps(true);
    stripes->SetStripeGap(23);
    // This is 1.234 mm. A page that wrote its displayed number back would store a rounded width
    // instead.
    stripes->GetStripe(1)->SetSize(12.34f);
    TPatternVichy vichy;
    // With this kind one of the two direction tabs is out of use. The values set below for both
    // directions have to be kept all the same.
    vichy.SetVichyMuster(pvmKarosNurVert);
    vichy.SetHatchStyle(THatchStyle(5));
    vichy.SetAngle(33);
    vichy.SetStripeSizeV(12.34f);
    vichy.SetSameGapsH(true);
    vichy.SetStartGapV(true);
    vichy.GetStripeH(0)->SetGap(0.5f);
    vichy.AddStripeV(std::make_unique<TPatternWebStripe>(TARGB(0x80102030)));
    TPatternTartan tartan;
    tartan.SetAngle(33);
    tartan.SetHatchStyle(THatchStyle(5));
    tartan.GetBand(0)->SetOverlap(0.123f);
    tartan.GetBand(1)->SetSize(123.4f);
    // 33.3 per cent and, in the line after, 0.234 mm: the fractions test the inputs inside nested
    // rows, which are built anew while the page loads.
    tartan.GetBand(1)->GetStripe(0)->SetRelPos(0.333f);
    tartan.GetBand(1)->GetStripe(1)->SetSize(2.34f);
    tartan.AddBand(std::make_unique<TPatternTartanBand>(TARGB(0x90FF0000)));
    // A band without any stripe is a legal state and must not be given a stripe, or be dropped, by
    // loading it.
    tartan.GetBand(2)->ClearStripes();
    TPatternThreads threads;
    // The rotation is edited in an input for whole numbers. 12.6 can be shown there as a whole
    // number at best, so the stored value survives just as long as loading does not write.
    threads.SetDrehung(12.6);
    threads.SetBezier(true);
    threads.SetAbweichung(7);
    threads.AddFarbe(0xFF123456);
    TPatternTexture texture;
    // 33.3 per cent in an input for whole per cents; the angle of 12.5 after it is also shown in a
    // whole-number input.
    texture.SetTileSize(0.333f);
    texture.SetAngle(12.5f);
    texture.SetTextBri(150);
    texture.SetTextHue(77);
    texture.SetTextFaerben(true);
    texture.SetOffsetY(-12.34f);
    texture.SetTileFlipY(true);
    TPatternShapes shapes;
    // Width and height differ, and the square button is up. Loading must not couple them on the
    // way, for instance through a button still pressed from another opening.
    shapes.SetSquare(false);
    shapes.SetWidth(123.4f);
    shapes.SetHeight(45);
    shapes.SetAngle(-12.5f);
    shapes.SetShapeForm(TGPExtShapeForm(9999));
    shapes.SetDeltaY(-7);
    TPatternXmasStar xmas;
    xmas.SetDoRepeat(false);
    xmas.SetSternTyp(pwtKonkav);
    xmas.SetSternArten(false, false, false);
    xmas.Abgr()->SharpMax = 12.6f;
    xmas.Abgr()->Abrundung = 0.333f;
    xmas.Konk()->SizeMin = 1.5f; // below nothing, but not a whole tenth of a millimetre shown
    // The minimum lies above the maximum. The page has to leave such a pair as it is, neither
    // exchanging the two nor raising the maximum.
    xmas.Weih()->SpitzenMin = 8;
    xmas.Weih()->SpitzenMax = 5;
    xmas.SetVerteilMuster(bfDiagTL);
    xmas.SetAnzahlSterne(37);
    // Loading confetti neither scatters nor recolours nor resizes its leaves; a minimum above the maximum of the
    // last opening stays as it is.
    TPatternKonfetti konfetti;
    konfetti.SetFarben(pkfAuswahl);
    konfetti.FarbeAdd(0xFF123456);
    konfetti.SetMinGroesse(40);
    konfetti.SetMaxGroesse(60);
    konfetti.SetVerteilMuster(bfDiagBR);
    konfetti.SetVerteilInverse(true);
    konfetti.SetVollstaendig(false);
    konfetti.SetFarbenGrau(true);
    // Minimum and maximum are both 0.5 mm. This pattern is there for the bounds it leaves in the
    // inputs, ready for the larger confetti.
    TPatternKonfetti small;
    small.SetMinGroesse(5);
    small.SetMaxGroesse(5);
    TPatternQuadrate quadrate;
    quadrate.SetFarben(pqfVerlaufF);
    quadrate.SetFarbe2(0x80102030);
    quadrate.SetDrehung(12.6f);
    quadrate.SetDrehZufall(true);
    // A centred alignment needs no margin, so the margin input on that side is out of use, while
    // the vertical margin of 1.234 mm has to be kept to the last digit.
    quadrate.SetHAlign(raCenter);
    quadrate.SetVAbstand(12.34f);
    quadrate.SetFarbVerlauf(bfDiagTR);
    // The small confetti has to come directly before the large one: its maximum of 5 would
    // otherwise not be in the input when the minimum of 40 is loaded. Sorted the other way the
    // list would no longer test this.
    checkAcceptedUnchanged(
        {stripes.get(), &vichy, &tartan, &threads, &texture, &shapes, &xmas, &small, &konfetti, &quadrate});
}

TEST_F(PatternPagesTest, ListPageInputsShowAndWriteTheirProperty)
{
    // Besides the factor of ten for lengths, two inputs work in per cent: a tile size of 25 is
    // stored as 0.25 and a rounding of 45 as 0.45. The tint's hue, saturation and brightness and
    // the angles are stored as typed. The expected numbers for the squares are read from a default
    // TPatternQuadrate, so those cases follow a change of its defaults, while the others state the
    // default outright, as with 1 mm for a stripe.
    checkInputCases({
        {"FIStripesAngle", making<TPatternStripes>(), 45, -30, -30,
         reading<TPatternStripes>([](auto p) { return p->Angle(); })},
        {"FIStripesSameSize", commonStripes, 1, 2.5, 25,
         reading<TPatternStripes>([](auto p) { return p->StripeSize(); })},
        {"FIStripesSameGap", commonStripes, 1, 0.5, 5, reading<TPatternStripes>([](auto p) { return p->StripeGap(); })},
        {"FILineSize", making<TPatternStripes>(), 1, 7.5, 75,
         reading<TPatternStripes>([](auto p) { return p->GetStripe(0)->Size(); })},
        {"FILineGap", making<TPatternStripes>(), 1, 0, 0,
         reading<TPatternStripes>([](auto p) { return p->GetStripe(0)->Gap(); })},
        {"IIThreadsGroesse", making<TPatternThreads>(), 256, 512, 512,
         reading<TPatternThreads>([](auto p) { return p->PatternSize(); })},
        {"IIThreadsLaenge", making<TPatternThreads>(), 300, 120, 120,
         reading<TPatternThreads>([](auto p) { return p->Laenge(); })},
        {"IIThreadsAnzahl", making<TPatternThreads>(), 300, 500, 500,
         reading<TPatternThreads>([](auto p) { return p->Anzahl(); })},
        {"IIThreadsDrehung", making<TPatternThreads>(), 0, 90, 90,
         reading<TPatternThreads>([](auto p) { return p->Drehung(); })},
        {"IIThreadsAbweichung", making<TPatternThreads>(), 0, 10, 10,
         reading<TPatternThreads>([](auto p) { return p->Abweichung(); })},
        {"IIThreadsDicke", making<TPatternThreads>(), 1, 3, 3,
         reading<TPatternThreads>([](auto p) { return p->Dicke(); })},
        {"IIThreadsRundung", curvedThreads, 180, 90, 90, reading<TPatternThreads>([](auto p) { return p->Rundung(); })},
        {"IITextTileSize", making<TPatternTexture>(), 100, 25, 0.25,
         reading<TPatternTexture>([](auto p) { return p->TileSize(); })},
        {"IITextAngle", making<TPatternTexture>(), 0, -30, -30,
         reading<TPatternTexture>([](auto p) { return p->Angle(); })},
        {"FITextOffsetX", making<TPatternTexture>(), 0, 2.5, 25,
         reading<TPatternTexture>([](auto p) { return p->OffsetX(); })},
        {"FITextOffsetY", making<TPatternTexture>(), 0, -1, -10,
         reading<TPatternTexture>([](auto p) { return p->OffsetY(); })},
        {"IITextHue", tintedTexture, 180, 90, 90, reading<TPatternTexture>([](auto p) { return p->TextHue(); })},
        {"IITextSat", tintedTexture, 50, 80, 80, reading<TPatternTexture>([](auto p) { return p->TextSat(); })},
        {"IITextBri", tintedTexture, 100, 150, 150, reading<TPatternTexture>([](auto p) { return p->TextBri(); })},
        {"FIShapeAngle", making<TPatternShapes>(), 0, 22.5, 22.5,
         reading<TPatternShapes>([](auto p) { return p->Angle(); })},
        {"FIShapeDeltaX", making<TPatternShapes>(), 0.5, 1.5, 15,
         reading<TPatternShapes>([](auto p) { return p->DeltaX(); })},
        {"IIAbgrSpitzenMax", making<TPatternXmasStar>(), 5, 7, 7,
         reading<TPatternXmasStar>([](auto p) { return p->Abgr()->SpitzenMax; })},
        {"FIWeihGroesseMax", making<TPatternXmasStar>(), 15, 20.5, 205,
         reading<TPatternXmasStar>([](auto p) { return p->Weih()->SizeMax; })},
        {"FIKonkDrehungMax", making<TPatternXmasStar>(), 0, -22.5, -22.5,
         reading<TPatternXmasStar>([](auto p) { return p->Konk()->AngleMax; })},
        {"IIWeihSchaerfeMax", making<TPatternXmasStar>(), 90, 50, 50,
         reading<TPatternXmasStar>([](auto p) { return p->Weih()->SharpMax; })},
        {"IIAbgrAbrundung", making<TPatternXmasStar>(), 20, 45, 0.45,
         reading<TPatternXmasStar>([](auto p) { return p->Abgr()->Abrundung; })},
        {"FIWeihDeltaY", making<TPatternXmasStar>(), 0, 1.5, 15,
         reading<TPatternXmasStar>([](auto p) { return p->DeltaY(); })},
        {"IIQuadSpalten", making<TPatternQuadrate>(), double(TPatternQuadrate().Spalten()), 12, 12,
         reading<TPatternQuadrate>([](auto p) { return p->Spalten(); })},
        {"FIQuadGroesse", making<TPatternQuadrate>(), TPatternQuadrate().Groesse() / 10.0, 2.5, 25,
         reading<TPatternQuadrate>([](auto p) { return p->Groesse(); })},
        {"FIQuadZwischen", making<TPatternQuadrate>(), TPatternQuadrate().Zwischenraum() / 10.0, 0.5, 5,
         reading<TPatternQuadrate>([](auto p) { return p->Zwischenraum(); })},
        {"IIQuadDrehung", making<TPatternQuadrate>(), double(TPatternQuadrate().Drehung()), -45, -45,
         reading<TPatternQuadrate>([](auto p) { return p->Drehung(); })},
        {"FITartanAngle", making<TPatternTartan>(), 0, 30, 30,
         reading<TPatternTartan>([](auto p) { return p->Angle(); })},
        {"FIVichyDrehung", making<TPatternVichy>(), 0, -45, -45,
         reading<TPatternVichy>([](auto p) { return p->Angle(); })},
        {"FIVichySameSizeH", commonVichy, 1, 2.5, 25, reading<TPatternVichy>([](auto p) { return p->StripeSizeH(); })},
        {"FIVichySameSizeV", commonVichy, 1, 2.5, 25, reading<TPatternVichy>([](auto p) { return p->StripeSizeV(); })},
        {"FIVichySameGapH", commonVichy, 1, 3, 30, reading<TPatternVichy>([](auto p) { return p->StripeGapH(); })},
        {"FIVichySameGapV", commonVichy, 1, 0.5, 5, reading<TPatternVichy>([](auto p) { return p->StripeGapV(); })},
    });
}

// Follows a list of three stripes through deleting, moving and appending. After each step the rows
// and the pattern are compared, since the rows show the stripes by position and have to be brought
// in line with the list each time.
TEST_F(PatternPagesTest, StripeRowsMoveDeleteAndAppendByPosition)
{
    TPatternStripes single;
    auto singleInfo = fillWith(&single);
    runDialog(*singleInfo, [](TDlgFuellung* dialog) {
        QWidget* row = stripeRow(dialog, 0);
        // isVisibleTo asks whether the button would be visible if its row were, so the answer does
        // not depend on the page being in front. A single stripe can neither be moved nor deleted:
        // the move buttons are hidden, the delete button stays visible but disabled.
        EXPECT_FALSE(row->findChild<QWidget*>(QStringLiteral("BtnMoveUp"))->isVisibleTo(row));
        EXPECT_FALSE(row->findChild<QWidget*>(QStringLiteral("BtnMoveDown"))->isVisibleTo(row));
        EXPECT_FALSE(row->findChild<QWidget*>(QStringLiteral("BtnDelete"))->isEnabled());
        return int(mrCancel);
    });

    auto stripes = threeStripes();
    auto info = fillWith(stripes.get());
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        // Finds the row and its input afresh on each call, because the rows may have been rebuilt
        // or renumbered since the last one.
        auto size = [&](int index) {
            return stripeRow(dialog, index)->findChild<TFloatInput*>(QStringLiteral("FILineSize"))->Value();
        };
        EXPECT_DOUBLE_EQ(size(2), 3.1);
        flushPaints(dialog);
        // Deletes the first stripe, so the other two have to move up: the sizes 21 and 31 are then
        // shown at positions 0 and 1 as 2.1 and 3.1, and row 2 must be gone.
        QTest::mouseClick(stripeRow(dialog, 0)->findChild<QWidget*>(QStringLiteral("BtnDelete")), Qt::LeftButton);
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_EQ(dialog->PatternStripes()->Count(), 2);
        EXPECT_EQ(stripeRow(dialog, 2), nullptr);
        EXPECT_DOUBLE_EQ(size(0), 2.1);
        EXPECT_DOUBLE_EQ(size(1), 3.1);
        QWidget* first = stripeRow(dialog, 0);
        // With two stripes the first row can go down but not up, and deleting is possible again
        // because another stripe would remain.
        EXPECT_FALSE(first->findChild<QWidget*>(QStringLiteral("BtnMoveUp"))->isVisibleTo(first));
        EXPECT_TRUE(first->findChild<QWidget*>(QStringLiteral("BtnMoveDown"))->isVisibleTo(first));
        EXPECT_TRUE(first->findChild<QWidget*>(QStringLiteral("BtnDelete"))->isEnabled());

        // Moving down exchanges the stripes; the rows show them by position.
        QTest::mouseClick(first->findChild<QWidget*>(QStringLiteral("BtnMoveDown")), Qt::LeftButton);
        // The size tells that the row has been reloaded and the colour that the stripes themselves
        // were exchanged in the pattern: the blue one, 31 wide, is now first.
        EXPECT_DOUBLE_EQ(size(0), 3.1);
        EXPECT_EQ(dialog->PatternStripes()->GetStripe(0)->Fill()->GetFillColors(0), 0xFF0000FFu);

        // An appended stripe copies the last one, fill included, and is independent of it.
        QTest::mouseClick(control<QPushButton>(dialog, "BtnStripesAppend"), Qt::LeftButton);
        // The list now holds the blue stripe and then the green one of size 21 and gap 3. The
        // appended stripe therefore has to show 2.1, have a gap of 3 and be green.
        TPatternStripes* working = dialog->PatternStripes();
        EXPECT_EQ(working->Count(), 3);
        EXPECT_DOUBLE_EQ(size(2), 2.1);
        EXPECT_FLOAT_EQ(working->GetStripe(2)->Gap(), 3);
        EXPECT_EQ(working->GetStripe(2)->Fill()->GetFillColors(0), 0xFF00FF00u);
        // Two different fill objects are needed. With a shared one, recolouring the new stripe
        // would also recolour the one it was copied from, which the next two lines try out.
        EXPECT_NE(working->GetStripe(2)->Fill(), working->GetStripe(1)->Fill());
        working->GetStripe(2)->Fill()->SetFillColors(0, 0xFF123456);
        EXPECT_EQ(working->GetStripe(1)->Fill()->GetFillColors(0), 0xFF00FF00u);
        // Typing in the new row shows that the row is bound to the new stripe: its size becomes 40
        // while its model keeps 21.
        typeValue(stripeRow(dialog, 2)->findChild<TFloatInput*>(QStringLiteral("FILineSize")), 4);
        EXPECT_FLOAT_EQ(working->GetStripe(2)->Size(), 40);
        EXPECT_FLOAT_EQ(working->GetStripe(1)->Size(), 21);
        return int(mrOk);
    }));
    // ASSERT stops the test here if the count is wrong, since the next line reads the stripe at
    // index 2.
    ASSERT_EQ(static_cast<TPatternStripes*>(info->Pattern())->Count(), 3);
    EXPECT_FLOAT_EQ(static_cast<TPatternStripes*>(info->Pattern())->GetStripe(2)->Size(), 40);
}

// The buttons stand for angles with a half degree, which a detour over a rounded display would
// lose.
TEST_F(PatternPagesTest, StripeAngleButtonsStoreTheirAngleExactly)
{
    TPatternStripes stripes;
    auto info = fillWith(&stripes);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        for (const auto& [name, angle] : std::vector<std::pair<const char*, float>>{
                 {"BtnStripesP22", 22.5f}, {"BtnStripesN67", -67.5f}, {"BtnStripesP67", 67.5f}}) {
            flushPaints(dialog);
            QTest::mouseClick(control<QWidget>(dialog, name), Qt::LeftButton);
            // Compared exactly and not with a tolerance: 22.5 and 67.5 have exact representations
            // as float, so a button that stores the angle directly gives precisely this number.
            EXPECT_EQ(dialog->PatternStripes()->Angle(), angle) << name;
            EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FIStripesAngle")->Value(), angle);
            EXPECT_EQ(flushPaints(dialog), 1);
        }
        return int(mrOk);
    }));
    // The buttons are pressed in turn in one opening, so the last one, 67.5, is what the fill
    // holds.
    EXPECT_EQ(static_cast<TPatternStripes*>(info->Pattern())->Angle(), 67.5f);
}

// Pictures of the remaining pages for a person to look at, without expectations of its own. Most
// open on defaults; the exceptions are given some content so that their lists and tinting controls
// have something to show.
TEST_F(PatternPagesTest, ListPagesArePicturedOnTheirDefaults)
{
    auto stripes = threeStripes();
    savePagePicture(stripes.get(), QStringLiteral("streifen"));
    TPatternVichy vichy;
    savePagePicture(&vichy, QStringLiteral("vichy"));
    TPatternTartan tartan;
    savePagePicture(&tartan, QStringLiteral("tartan"));
    TPatternShapes shapes;
    savePagePicture(&shapes, QStringLiteral("shapes"));
    TPatternKonfetti konfetti;
    savePagePicture(&konfetti, QStringLiteral("konfetti"));
    TPatternQuadrate quadrate;
    savePagePicture(&quadrate, QStringLiteral("quadrate"));
    TPatternXmasStar xmas;
    savePagePicture(&xmas, QStringLiteral("weihnachtssterne"));
    TPatternThreads threads;
    // Adds a second colour so that the colour list is pictured with more than one cell.
    threads.AddFarbe(0xFF802000);
    savePagePicture(&threads, QStringLiteral("faeden"));
    // The tile has to be on the disk before its name is given to the pattern, and its folder is
    // the one for fill patterns.
    WriteFile(FillPatternFolder + QStringLiteral("kachel.png"), PngBytes(qRgb(200, 60, 30), 16, qRgb(240, 220, 120)));
    TPatternTexture texture;
    texture.SetTextureFile(FillPatternFolder + QStringLiteral("kachel.png"));
    texture.SetTextFaerben(true);
    savePagePicture(&texture, QStringLiteral("bitmaps"));
}

// The kind of gingham decides which direction tabs are visible and which is active. The test goes
// from both directions to vertical, back to both and then to horizontal, because the active tab
// has to move just when it would otherwise be hidden.
TEST_F(PatternPagesTest, GinghamTabsFollowThePatternKind)
{
    TPatternVichy vichy;
    // A hatch that none of the page's buttons stands for: all six have to be up after loading,
    // instead of one of them claiming a style the pattern does not have.
    vichy.SetHatchStyle(THatchStyle(7));
    auto info = fillWith(&vichy);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* tabs = control<TMyPageControl>(dialog, "PCVichyStripes");
        auto* horizontal = control<TMyTabSheet>(dialog, "TSVichyHStreifen");
        auto* vertical = control<TMyTabSheet>(dialog, "TSVichyVStreifen");
        EXPECT_TRUE(horizontal->TabVisible());
        EXPECT_TRUE(vertical->TabVisible());
        for (const char* name :
             {"BtnVichySolid", "BtnVichyHatch50", "BtnVichyDownward", "BtnVichyUpward", "BtnVichyVert", "BtnVichyHorz"})
            EXPECT_FALSE(control<QToolButton>(dialog, name)->isChecked()) << name;
        auto* kind = control<QComboBox>(dialog, "CBVichyMuster");
        flushPaints(dialog);
        // The entry is chosen by its text, so the test does not depend on the order of the list; a
        // text that is missing gives index -1 and makes the expectations below fail.
        kind->setCurrentIndex(kind->findText(QStringLiteral("Nur vertikale Streifen")));
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_EQ(dialog->PatternVichy()->VichyMuster(), pvmVertStreifen);
        EXPECT_FALSE(horizontal->TabVisible());
        EXPECT_TRUE(vertical->TabVisible());
        EXPECT_EQ(tabs->ActivePage(), vertical);
        kind->setCurrentIndex(kind->findText(QStringLiteral("Karos mit horz. und vert. Streifen")));
        EXPECT_TRUE(horizontal->TabVisible());
        EXPECT_TRUE(vertical->TabVisible());
        // The vertical tab was active and is still visible, so it stays. Showing the horizontal
        // tab again must not take the user there.
        EXPECT_EQ(tabs->ActivePage(), vertical);
        kind->setCurrentIndex(kind->findText(QStringLiteral("Karos nur mit horizontalen Streifen")));
        EXPECT_FALSE(vertical->TabVisible());
        // Now the active vertical tab is hidden, and the remaining one has to become active in its
        // place.
        EXPECT_EQ(tabs->ActivePage(), horizontal);
        QTest::mouseClick(control<QToolButton>(dialog, "BtnVichyUpward"), Qt::LeftButton);
        EXPECT_EQ(dialog->PatternVichy()->HatchStyle(), HatchStyleDarkUpwardDiagonal);
        QTest::mouseClick(control<QToolButton>(dialog, "BtnVichySolid"), Qt::LeftButton);
        // The hatch buttons exclude each other: pressing the solid one has to release the upward
        // one as well as store the new style.
        EXPECT_FALSE(control<QToolButton>(dialog, "BtnVichyUpward")->isChecked());
        EXPECT_EQ(dialog->PatternVichy()->HatchStyle(), HatchStyleTotal);
        return int(mrOk);
    }));
    EXPECT_EQ(static_cast<TPatternVichy*>(info->Pattern())->VichyMuster(), pvmKarosNurHorz);
    EXPECT_EQ(static_cast<TPatternVichy*>(info->Pattern())->HatchStyle(), HatchStyleTotal);
}

// Adding a gingham stripe brings up the colour dialog on top of the fill dialog. The test
// therefore answers both dialogs itself and counts the colour questions.
TEST_F(PatternPagesTest, GinghamStripeRowsKeepOneAndAddACopyAskingItsColour)
{
    TPatternVichy vichy;
    vichy.GetStripeV(0)->SetColor(0xFF112233);
    vichy.GetStripeV(0)->SetSize(30);
    auto info = fillWith(&vichy);
    int colourQuestions = 0;
    // The runner is called for each dialog that opens. Anything that is not the fill dialog is
    // taken for the colour question and cancelled. The test shows that Cancel keeps the copied
    // colour but does not take the new stripe back.
    editorstest::TAnswerRunner runner([&](QDialog* dialog) -> int {
        auto* fill = dynamic_cast<TDlgFuellung*>(dialog);
        if (!fill) {
            ++colourQuestions;
            return mrCancel;
        }
        fill->activateWindow();
        // The vertical tab is brought to the front before its rows are clicked, since the page
        // need not open on it.
        control<TMyPageControl>(fill, "PCVichyStripes")->SetActivePage(control<TMyTabSheet>(fill, "TSVichyVStreifen"));
        auto row = [&](int index) {
            return fill->findChild<QWidget*>(QStringLiteral("FraFuellungStoffStreifenV%1").arg(index));
        };
        QWidget* only = row(0);
        // For a single row the gingham page disables the move buttons, while the stripes page
        // hides them; both keep the delete button in view and disabled.
        EXPECT_FALSE(only->findChild<QWidget*>(QStringLiteral("BtnDelete"))->isEnabled());
        EXPECT_FALSE(only->findChild<QWidget*>(QStringLiteral("BtnMoveUp"))->isEnabled());
        EXPECT_FALSE(only->findChild<QWidget*>(QStringLiteral("BtnMoveDown"))->isEnabled());
        EXPECT_DOUBLE_EQ(only->findChild<TFloatInput*>(QStringLiteral("FIBreite"))->Value(), 3.0);
        QTest::mouseClick(control<QPushButton>(fill, "BtnVichyAddV"), Qt::LeftButton);
        EXPECT_EQ(colourQuestions, 1);
        TPatternVichy* working = fill->PatternVichy();
        // The stripe is added to the vertical list alone. Its colour and its size of 30 are those
        // of the stripe it was copied from, not the defaults.
        EXPECT_EQ(working->CountV(), 2);
        EXPECT_EQ(working->CountH(), 1);
        EXPECT_EQ(working->GetStripeV(1)->Color(), 0xFF112233u);
        EXPECT_FLOAT_EQ(working->GetStripeV(1)->Size(), 30);
        EXPECT_TRUE(row(0)->findChild<QWidget*>(QStringLiteral("BtnDelete"))->isEnabled());
        EXPECT_TRUE(row(0)->findChild<QWidget*>(QStringLiteral("BtnMoveDown"))->isEnabled());
        EXPECT_TRUE(row(1)->findChild<QWidget*>(QStringLiteral("BtnMoveUp"))->isEnabled());
        flushPaints(fill);
        typeValue(row(1)->findChild<TFloatInput*>(QStringLiteral("FIAbstand")), 1.5);
        EXPECT_EQ(flushPaints(fill), 1);
        // The 1.5 mm typed in the second row go to the second stripe as 15. The first one still
        // has its default gap of 50, so the copy is independent.
        EXPECT_FLOAT_EQ(working->GetStripeV(1)->Gap(), 15);
        EXPECT_FLOAT_EQ(working->GetStripeV(0)->Gap(), 50);
        // Deletes the first stripe, so the copy moves to position 0. Its gap of 1.5 mm in row 0
        // proves that the right one went, and with one stripe left deleting is disabled again.
        QTest::mouseClick(row(0)->findChild<QWidget*>(QStringLiteral("BtnDelete")), Qt::LeftButton);
        EXPECT_EQ(working->CountV(), 1);
        EXPECT_EQ(row(1), nullptr);
        EXPECT_DOUBLE_EQ(row(0)->findChild<TFloatInput*>(QStringLiteral("FIAbstand"))->Value(), 1.5);
        EXPECT_FALSE(row(0)->findChild<QWidget*>(QStringLiteral("BtnDelete"))->isEnabled());
        return int(mrOk);
    });
    // Execute is called directly and not through runDialog, as the runner above has to answer two
    // kinds of dialog. The runner must still be in scope while Execute runs.
    EXPECT_TRUE(TDlgFuellung::Execute(info.get(), nullptr));
    auto* stored = static_cast<TPatternVichy*>(info->Pattern());
    ASSERT_EQ(stored->CountV(), 1);
    EXPECT_FLOAT_EQ(stored->GetStripeV(0)->Gap(), 15);
}

namespace {

// Three bands told apart by colour; the middle one with a single stripe.
std::unique_ptr<TPatternTartan> threeBands()
{
    // A new tartan has two bands with two stripes each. One band is added, and the middle one
    // loses its second stripe, so a band can be recognised by its stripe count as well.
    auto tartan = std::make_unique<TPatternTartan>();
    tartan->AddBand(std::make_unique<TPatternTartanBand>(TARGB(0x90FF0000)));
    tartan->GetBand(1)->DeleteStripe(1);
    return tartan;
}

// Reads the captions from the tab bar and not from the band frames, so the tab for adding a band
// is part of the list.
QStringList tabCaptions(TMyPageControl* tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs->TabBar()->count(); ++i)
        captions << tabs->TabBar()->tabText(i);
    return captions;
}

// Frames are numbered by band position, and a missing band gives null. Fetch the frame anew after
// bands have been added or deleted.
QWidget* bandFrame(TDlgFuellung* dialog, int index)
{
    return dialog->findChild<QWidget*>(QStringLiteral("FraTartanBand%1").arg(index));
}

// Answers the fill dialog with Act, the band deletion question with Yes and the colour dialog with Colour.
bool runTartan(TFillInfo& info, int colourAnswer, const std::function<int(TDlgFuellung*)>& act)
{
    // The dialogs are told apart by class, so the order in which they open does not matter. A
    // dialog that is neither the fill nor the colour dialog gets Yes. The act callback is used by
    // reference and has to stay valid until Execute returns.
    editorstest::TAnswerRunner runner([&](QDialog* dialog) -> int {
        if (auto* fill = dynamic_cast<TDlgFuellung*>(dialog)) {
            fill->activateWindow();
            return act(fill);
        }
        if (dynamic_cast<TDlgColors*>(dialog))
            return colourAnswer;
        return mrYes;
    });
    return TDlgFuellung::Execute(&info, nullptr);
}

} // namespace

// The dialog is made on first use and may be made again after it went: every page then builds and loads controls
// of its own on the new one, none of the old dialog's (every Execute loads every page: tiles and tartan alike).
TEST_F(PatternPagesTest, ADialogMadeAgainBindsEveryPageToItsOwnControls)
{
    auto tartan = threeBands();
    auto info = fillWith(tartan.get());
    const QByteArray before = FillBytes(*info);
    // This first opening makes sure that a dialog exists and that its pages have built and loaded
    // their controls. Without it the deletion below might remove a dialog whose pages were never
    // bound.
    EXPECT_FALSE(runDialog(*info, [](TDlgFuellung*) { return int(mrCancel); }));
    // Deleting the instance takes its child controls along. A page that kept pointers to them
    // would reach into freed memory at the next opening.
    delete TDlgFuellung::Instance();
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        EXPECT_EQ(tabCaptions(control<TMyPageControl>(dialog, "PCTartanBands")),
                  QStringList({QStringLiteral("Band 1"), QStringLiteral("Band 2"), QStringLiteral("Band 3"),
                               QStringLiteral("Band hinzufügen")}));
        EXPECT_NE(bandFrame(dialog, 2), nullptr);
        // Exactly one frame with this name: a page that built its rows twice on the new dialog
        // would pass the lookups above but fail here.
        EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("FraTartanBand0")).size(), 1);
        return int(mrOk);
    }));
    EXPECT_EQ(FillBytes(*info), before);
}

// Deletes first a middle band and then the last one, whose tab is active. Frames, captions, button
// states and the active tab all depend on the band positions and have to be renewed together.
TEST_F(PatternPagesTest, DeletingATartanBandRenumbersTheTabsAndKeepsABandTabActive)
{
    auto tartan = threeBands();
    auto info = fillWith(tartan.get());
    EXPECT_TRUE(runTartan(*info, mrCancel, [](TDlgFuellung* dialog) {
        auto* tabs = control<TMyPageControl>(dialog, "PCTartanBands");
        EXPECT_EQ(tabCaptions(tabs), QStringList({QStringLiteral("Band 1"), QStringLiteral("Band 2"),
                                                  QStringLiteral("Band 3"), QStringLiteral("Band hinzufügen")}));
        flushPaints(dialog);
        // The button belongs to the frame that is to go, so the deletion cannot be carried out
        // within its own click. The count is still 3 directly afterwards.
        QTest::mouseClick(bandFrame(dialog, 1)->findChild<QWidget*>(QStringLiteral("BtnDelete")), Qt::LeftButton);
        EXPECT_EQ(dialog->PatternTartan()->Count(), 3); // queued, after the click
        // Flushing the paints lets the events run, and with them the queued deletion. The one
        // repaint counted here is its result, so this line has to come before the count of 2.
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_EQ(dialog->PatternTartan()->Count(), 2);
        EXPECT_EQ(tabCaptions(tabs),
                  QStringList({QStringLiteral("Band 1"), QStringLiteral("Band 2"), QStringLiteral("Band hinzufügen")}));
        EXPECT_EQ(bandFrame(dialog, 2), nullptr);
        auto* colour = bandFrame(dialog, 1)->findChild<TOrvColorBox*>(QStringLiteral("CBFarbe"));
        // The third band had this colour and is now at position 1, which shows that the middle
        // band was deleted and that the frame was loaded again.
        EXPECT_EQ(colour->GPColor(), 0x90FF0000u);
        // Band 2 is now the last band: it can go left, but to its right there is just the tab for
        // adding.
        EXPECT_TRUE(bandFrame(dialog, 1)->findChild<QWidget*>(QStringLiteral("BtnMoveLeft"))->isEnabled());
        EXPECT_FALSE(bandFrame(dialog, 1)->findChild<QWidget*>(QStringLiteral("BtnMoveRight"))->isEnabled());

        // The band of the active last tab goes: the last band tab stays active, not "Band hinzufügen".
        tabs->TabBar()->setCurrentIndex(1);
        EXPECT_EQ(tabs->ActivePage()->Caption(), QStringLiteral("Band 2"));
        QTest::mouseClick(bandFrame(dialog, 1)->findChild<QWidget*>(QStringLiteral("BtnDelete")), Qt::LeftButton);
        // Runs the queued deletion; the checks before and after would otherwise see the same two
        // bands.
        QApplication::processEvents();
        EXPECT_EQ(dialog->PatternTartan()->Count(), 1);
        EXPECT_EQ(tabs->ActivePage()->Caption(), QStringLiteral("Band 1"));
        // One band has to remain, and with no neighbour it has nowhere to move.
        EXPECT_FALSE(bandFrame(dialog, 0)->findChild<QWidget*>(QStringLiteral("BtnDelete"))->isEnabled());
        EXPECT_FALSE(bandFrame(dialog, 0)->findChild<QWidget*>(QStringLiteral("BtnMoveRight"))->isEnabled());
        return int(mrOk);
    }));
    EXPECT_EQ(static_cast<TPatternTartan*>(info->Pattern())->Count(), 1);
}

// Selecting the last tab is the command to add a band. It asks for a colour first, and the answer
// decides between returning to the old tab and a new band copied from the last one. The two
// openings take the two answers in turn on the same fill.
TEST_F(PatternPagesTest, AddingATartanBandAsksItsColourAndCopiesTheLastBandsStripes)
{
    auto tartan = threeBands();
    auto info = fillWith(tartan.get());
    // Cancelled: back to the tab that was active.
    EXPECT_TRUE(runTartan(*info, mrCancel, [](TDlgFuellung* dialog) {
        auto* tabs = control<TMyPageControl>(dialog, "PCTartanBands");
        tabs->TabBar()->setCurrentIndex(1);
        // Index 3 is the tab after the three bands. Going to Band 2 beforehand matters: on return
        // the tests can tell the tab that was active from the first tab.
        tabs->TabBar()->setCurrentIndex(3);
        EXPECT_EQ(tabs->ActivePage()->Caption(), QStringLiteral("Band 2"));
        EXPECT_EQ(tabs->TabBar()->currentIndex(), 1);
        EXPECT_EQ(dialog->PatternTartan()->Count(), 3);
        return int(mrOk);
    }));
    // The first opening was accepted with three bands, so this one starts from the same state with
    // the colour question now answered with OK.
    EXPECT_TRUE(runTartan(*info, mrOk, [](TDlgFuellung* dialog) {
        auto* tabs = control<TMyPageControl>(dialog, "PCTartanBands");
        flushPaints(dialog);
        tabs->TabBar()->setCurrentIndex(3);
        EXPECT_EQ(flushPaints(dialog), 1);
        TPatternTartan* working = dialog->PatternTartan();
        EXPECT_EQ(working->Count(), 4);
        EXPECT_EQ(tabs->ActivePage()->Caption(), QStringLiteral("Band 4"));
        EXPECT_EQ(tabCaptions(tabs).last(), QStringLiteral("Band hinzufügen"));
        TPatternTartanBand* added = working->GetBand(3);
        TPatternTartanBand* last = working->GetBand(2);
        // The colour dialog keeps the opacity in per cent: the colour comes back, the alpha to a per cent.
        EXPECT_EQ(added->Color() & 0xFFFFFF, last->Color() & 0xFFFFFF);
        EXPECT_EQ(added->Count(), last->Count());
        // The lines below use the first stripe of both bands. If the copy is incomplete the dialog
        // is cancelled here, which also fails the outer expectation.
        if (added->Count() != last->Count() || added->Count() == 0)
            return int(mrCancel);
        // The stripes have to be copied and not shared, or an edit in one band would appear in the
        // other.
        EXPECT_NE(added->GetStripe(0), last->GetStripe(0));

        // The new band's stripe rows edit its own stripes.
        QWidget* frame = bandFrame(dialog, 3);
        QWidget* stripe = frame->findChild<QWidget*>(QStringLiteral("FraTartanStripe0"));
        typeValue(stripe->findChild<TFloatInput*>(QStringLiteral("FIRelPos")), 50);
        // A position of 50 per cent is stored as 0.5 in the new band. The last band keeps its 0.4,
        // which shows that the row edits the copy.
        EXPECT_FLOAT_EQ(added->GetStripe(0)->RelPos(), 0.5f);
        EXPECT_FLOAT_EQ(last->GetStripe(0)->RelPos(), 0.4f);
        typeValue(stripe->findChild<TFloatInput*>(QStringLiteral("FIBreite")), 0.3);
        EXPECT_FLOAT_EQ(added->GetStripe(0)->Size(), 3);
        typeValue(frame->findChild<TFloatInput*>(QStringLiteral("FIUeberlappung")), 25);
        EXPECT_FLOAT_EQ(added->Overlap(), 0.25f);
        EXPECT_FLOAT_EQ(last->Overlap(), 0.1f);
        // The stripe rows inside the frame also have an input named FIBreite. Searching from the
        // frame gives the nearest one, which is the band's own: 12.5 mm are stored as 125 in the
        // band's size.
        typeValue(frame->findChild<TFloatInput*>(QStringLiteral("FIBreite")), 12.5);
        EXPECT_FLOAT_EQ(added->Size(), 125);

        // Stripes may all go; adding to the empty band gives it a stripe again.
        for (int i = added->Count(); i > 0; --i) {
            // Deletes the row at position 0 again and again, since the remaining rows move up
            // after each deletion. The row is looked up anew each time for that reason.
            QTest::mouseClick(frame->findChild<QWidget*>(QStringLiteral("FraTartanStripe0"))
                                  ->findChild<QWidget*>(QStringLiteral("BtnDelete")),
                              Qt::LeftButton);
        }
        EXPECT_EQ(added->Count(), 0);
        // The band has no stripe left to copy from, so adding has to make one without a model.
        QTest::mouseClick(frame->findChild<QWidget*>(QStringLiteral("BtnStripeAdd")), Qt::LeftButton);
        EXPECT_EQ(added->Count(), 1);
        EXPECT_NE(frame->findChild<QWidget*>(QStringLiteral("FraTartanStripe0")), nullptr);
        return int(mrOk);
    }));
    auto* stored = static_cast<TPatternTartan*>(info->Pattern());
    ASSERT_EQ(stored->Count(), 4);
    EXPECT_FLOAT_EQ(stored->GetBand(3)->Overlap(), 0.25f);
    // The deletions and the single new stripe reach the fill, while the band that served as the
    // model still has its stripe with the old position.
    EXPECT_EQ(stored->GetBand(3)->Count(), 1);
    EXPECT_FLOAT_EQ(stored->GetBand(2)->GetStripe(0)->RelPos(), 0.4f);
}

// Covers four rules of the thread page in one opening: when the spread box may be used, which
// panel is enabled, that one colour has to remain, and that a new arrangement leaves the stored
// values alone.
TEST_F(PatternPagesTest, ThreadPanelsSpreadRuleAndColourList)
{
    TPatternThreads threads;
    // These three start values matter below: a deviation of 10 with a thickness of 1 keeps the
    // spread box disabled, and the rotation of 30 is looked for again after the change to curved
    // threads.
    threads.SetAbweichung(10);
    threads.SetDicke(1);
    threads.SetDrehung(30);
    auto info = fillWith(&threads);
    int colourQuestions = 0;
    editorstest::TAnswerRunner runner([&](QDialog* dialog) -> int {
        auto* fill = dynamic_cast<TDlgFuellung*>(dialog);
        if (!fill) {
            ++colourQuestions;
            // The colour dialog is accepted as it stands, so the appended colour is the one it was
            // opened with.
            return mrOk;
        }
        fill->activateWindow();
        auto* spread = control<TMyCheckBox>(fill, "CBThreadsZufall");
        auto* thickness = control<TIntInput>(fill, "IIThreadsDicke");
        auto* deviation = control<TIntInput>(fill, "IIThreadsAbweichung");
        EXPECT_FALSE(spread->isEnabled());
        typeValue(thickness, 2);
        // Both conditions are tried singly. Thickness 2 with deviation 10 enables the box;
        // thickness 2 with deviation 0 disables it again.
        EXPECT_TRUE(spread->isEnabled());
        typeValue(deviation, 0);
        EXPECT_FALSE(spread->isEnabled());
        typeValue(deviation, 5);

        // Curved threads: the straight panel goes off and keeps its values.
        auto* straight = control<QWidget>(fill, "PnThreadsGerade");
        auto* curved = control<QWidget>(fill, "PnThreadsGebogen");
        EXPECT_TRUE(straight->isEnabled());
        EXPECT_FALSE(curved->isEnabled());
        control<TMyRadioButton>(fill, "RBThreadsGebogen")->click();
        EXPECT_TRUE(fill->PatternThreads()->Bezier());
        EXPECT_FALSE(straight->isEnabled());
        EXPECT_TRUE(curved->isEnabled());
        // The straight panel is disabled now, but its rotation of 30 is still shown, and thickness
        // and deviation keep the values typed before the switch.
        EXPECT_EQ(control<TIntInput>(fill, "IIThreadsDrehung")->Value(), 30);
        EXPECT_EQ(fill->PatternThreads()->Dicke(), 2);
        EXPECT_EQ(fill->PatternThreads()->Abweichung(), 5);

        // The last colour stays; an appended one can go again.
        auto* remove = control<QWidget>(fill, "BtnThreadsColorDelete");
        auto* grid = control<QTableWidget>(fill, "DGThreadsColors");
        EXPECT_EQ(grid->columnCount(), 1);
        EXPECT_FALSE(remove->isEnabled());
        QTest::mouseClick(control<QWidget>(fill, "BtnThreadsColorAppend"), Qt::LeftButton);
        EXPECT_EQ(colourQuestions, 1);
        EXPECT_EQ(fill->PatternThreads()->FarbenAnzahl(), 2);
        EXPECT_EQ(fill->PatternThreads()->GetFarbe(1), 0xFF000000u);
        EXPECT_EQ(grid->columnCount(), 2);
        // The new colour becomes the current cell, so the user can edit it at once; the count of
        // two makes the delete button available.
        EXPECT_EQ(grid->currentColumn(), 1);
        EXPECT_TRUE(remove->isEnabled());
        // Selects the first colour, so that deleting has to move the appended one to the front.
        // The list, the colour box and the button are then checked, as all three depend on the
        // selection.
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(fill->PatternThreads()->FarbenAnzahl(), 1);
        EXPECT_EQ(fill->PatternThreads()->GetFarbe(0), 0xFF000000u);
        EXPECT_EQ(control<TOrvColorBox>(fill, "CBThreadsCurrentColor")->GPColor(), 0xFF000000u);
        EXPECT_FALSE(remove->isEnabled());

        // A new arrangement changes no value.
        TFillInfo before(true, frtReadFirst);
        before.SetPattern(fill->PatternThreads());
        const QByteArray values = FillBytes(before);
        flushPaints(fill);
        // The click has to redraw the threads without altering a property. The pattern is
        // serialised before and after through a fill of its own, so the comparison covers all its
        // stored values.
        QTest::mouseClick(control<QPushButton>(fill, "BtnThreadsUpdate"), Qt::LeftButton);
        EXPECT_EQ(flushPaints(fill), 1);
        TFillInfo after(true, frtReadFirst);
        after.SetPattern(fill->PatternThreads());
        EXPECT_EQ(FillBytes(after), values);
        return int(mrOk);
    });
    EXPECT_TRUE(TDlgFuellung::Execute(info.get(), nullptr));
    auto* stored = static_cast<TPatternThreads*>(info->Pattern());
    EXPECT_TRUE(stored->Bezier());
    EXPECT_EQ(stored->FarbenAnzahl(), 1);
}

// The brightness goes beyond 100, but the hue and saturation sliders draw their colours with a
// brightness of at most 100. The test checks this limit on loading and typing, and then the two
// reset buttons.
TEST_F(PatternPagesTest, TextureBrightnessAboveAHundredKeepsTheSlidersAtFullBrightness)
{
    TPatternTexture texture;
    texture.SetTextFaerben(true);
    texture.SetTextBri(160);
    texture.SetTextHue(120);
    texture.SetTextSat(40);
    texture.SetTileSize(2);
    texture.SetOffsetX(15);
    auto info = fillWith(&texture);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* hue = control<TColorSlider>(dialog, "CSTextHue");
        auto* sat = control<TColorSlider>(dialog, "CSTextSat");
        auto* bri = control<TColorSlider>(dialog, "CSTextBri");
        // The brightness slider itself shows the full 160. The other two get the smaller of 160
        // and 100 as the brightness of their colours.
        EXPECT_EQ(bri->Value(), 160);
        EXPECT_EQ(sat->Value(), 100);
        EXPECT_EQ(hue->Value(), 100);
        // Each slider draws its scale from the other two values, so the hue of 120 has to reach
        // the saturation slider and the saturation of 40 the brightness slider.
        EXPECT_EQ(sat->Hue(), 120);
        EXPECT_EQ(bri->Saturation(), 40);
        EXPECT_EQ(control<TIntInput>(dialog, "IITextBri")->Value(), 160);
        typeValue(control<TIntInput>(dialog, "IITextBri"), 180);
        // From 160 to 180 the brightness slider moves while the saturation slider stays at 100. At
        // 60, below the limit, the saturation slider follows to 60.
        EXPECT_EQ(bri->Value(), 180);
        EXPECT_EQ(sat->Value(), 100);
        typeValue(control<TIntInput>(dialog, "IITextBri"), 60);
        EXPECT_EQ(sat->Value(), 60);
        typeValue(control<TIntInput>(dialog, "IITextSat"), 70);
        EXPECT_EQ(bri->Saturation(), 70);

        flushPaints(dialog);
        QTest::mouseClick(control<QPushButton>(dialog, "BtnTextColorReset"), Qt::LeftButton);
        EXPECT_EQ(flushPaints(dialog), 1);
        TPatternTexture* working = dialog->PatternTexture();
        // The reset puts back hue 180, saturation 50 and brightness 100 but leaves the tinting
        // itself switched on. Inputs and sliders have to follow the pattern.
        EXPECT_EQ(working->TextHue(), 180);
        EXPECT_EQ(working->TextSat(), 50);
        EXPECT_EQ(working->TextBri(), 100);
        EXPECT_TRUE(working->TextFaerben());
        EXPECT_EQ(control<TIntInput>(dialog, "IITextSat")->Value(), 50);
        EXPECT_EQ(bri->Value(), 100);

        // The second button resets size and offset of the tile, which were 2 and 15 at the start:
        // the scale goes back to 1, shown as 100 per cent, and the offset to 0. The colour values
        // are not its concern.
        QTest::mouseClick(control<QPushButton>(dialog, "BtnTextTileReset"), Qt::LeftButton);
        EXPECT_FLOAT_EQ(working->TileSize(), 1);
        EXPECT_FLOAT_EQ(working->OffsetX(), 0);
        EXPECT_EQ(control<TIntInput>(dialog, "IITextTileSize")->Value(), 100);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITextOffsetX")->Value(), 0);
        return int(mrOk);
    }));
    auto* stored = static_cast<TPatternTexture*>(info->Pattern());
    EXPECT_EQ(stored->TextBri(), 100);
    EXPECT_FLOAT_EQ(stored->TileSize(), 1);
}

// Loads a good file and then one that is no picture. The second attempt has to leave the file
// name, the bitmap and the size shown as the first one made them.
TEST_F(PatternPagesTest, ALoadedBitmapBecomesTheTileAndAFileWithoutAPictureChangesNothing)
{
    const QString tile = FillPatternFolder + QStringLiteral("kachel.png");
    // A tile of 24 pixels, which is the number expected in both size labels after loading.
    WriteFile(tile, PngBytes(qRgb(200, 60, 30), 24, qRgb(240, 220, 120)));
    const QString broken = FillPatternFolder + QStringLiteral("kaputt.png");
    WriteFile(broken, QByteArray("no picture"));
    imagesourcetest::TScriptedChoosers choosers;
    // The scripted file choosers hand these names out in order: the first click on the load button
    // receives the tile and the second the file without a picture.
    choosers.Files = {tile, broken};
    TPatternTexture texture;
    auto info = fillWith(&texture);
    EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
        auto* load = control<QPushButton>(dialog, "BtnTextLoadBitmap");
        EXPECT_TRUE(load->isEnabled());
        flushPaints(dialog);
        QTest::mouseClick(load, Qt::LeftButton);
        // value returns an empty text when no chooser was opened, so the test fails by comparison
        // and does not read past the end of the list.
        EXPECT_EQ(choosers.Titles.value(0), QStringLiteral("Neues Bitmap auswählen:"));
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_EQ(dialog->PatternTexture()->TextureFile(), tile);
        EXPECT_EQ(control<QLabel>(dialog, "TxtTextOrgBreite")->text(), QStringLiteral("24"));
        EXPECT_EQ(control<QLabel>(dialog, "TxtTextOrgHoehe")->text(), QStringLiteral("24"));
        QTest::mouseClick(load, Qt::LeftButton);
        EXPECT_EQ(dialog->PatternTexture()->TextureFile(), tile);
        // A page that dropped the old bitmap before decoding the new file would keep the name but
        // lose the picture, so both are checked.
        EXPECT_TRUE(dialog->PatternTexture()->BmpTextureOrg().has_value());
        EXPECT_EQ(control<QLabel>(dialog, "TxtTextOrgBreite")->text(), QStringLiteral("24"));
        return int(mrOk);
    }));
    EXPECT_EQ(static_cast<TPatternTexture*>(info->Pattern())->TextureFile(), tile);
}

// While the square button is down, either input writes both sides. While it is up the sides are
// independent, and pressing it again takes the width as the common value.
TEST_F(PatternPagesTest, TheSquareButtonKeepsWidthAndHeightTogether)
{
    TPatternShapes shapes;
    shapes.SetSquare(true);
    shapes.SetWidth(70);
    shapes.SetHeight(70);
    auto info = fillWith(&shapes);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* width = control<TFloatInput>(dialog, "FIShapeWidth");
        auto* height = control<TFloatInput>(dialog, "FIShapeHeight");
        auto* square = control<QToolButton>(dialog, "BtnShapeSquare");
        EXPECT_TRUE(square->isChecked());
        flushPaints(dialog);
        // The height is typed, so the width has to follow: 30 mm make both sides 300. It remains
        // one change for the user and may cause just one repaint.
        typeValue(height, 30);
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_FLOAT_EQ(dialog->PatternShapes()->Height(), 300);
        EXPECT_FLOAT_EQ(dialog->PatternShapes()->Width(), 300);
        EXPECT_DOUBLE_EQ(width->Value(), 30);
        square->click();
        EXPECT_FALSE(dialog->PatternShapes()->Square());
        // With the button up the width goes to 125 and the height keeps its 300. The sides have to
        // differ here, or the next press could not show which of them wins.
        typeValue(width, 12.5);
        EXPECT_FLOAT_EQ(dialog->PatternShapes()->Width(), 125);
        EXPECT_FLOAT_EQ(dialog->PatternShapes()->Height(), 300);
        // Down again: the height follows the width at once.
        square->click();
        EXPECT_FLOAT_EQ(dialog->PatternShapes()->Height(), 125);
        EXPECT_DOUBLE_EQ(height->Value(), 12.5);

        // A click on an outline cell writes its number.
        auto* grid = control<TBitmapGrid>(dialog, "BGShapeForm");
        // A cell holding an item gives its rectangle through the item. If there is none, the
        // rectangle is empty and the one taken from the model index is used for the click.
        const QRect cell = grid->visualItemRect(grid->item(0, 1));
        const QRect second = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, (cell.isValid() ? cell : second).center());
        // The model index names the row first, GetData the column: (0, 1) there and (1, 0) here
        // are the same cell.
        EXPECT_EQ(int(dialog->PatternShapes()->ShapeForm()), int(grid->GetData(1, 0)));
        return int(mrOk);
    }));
    auto* stored = static_cast<TPatternShapes*>(info->Pattern());
    EXPECT_TRUE(stored->Square());
    EXPECT_FLOAT_EQ(stored->Width(), 125);
    EXPECT_FLOAT_EQ(stored->Height(), 125);
}

namespace {

// Stars placed at random instead of in a repeating grid, as that is the state in which RandomStars
// is filled.
std::unique_ptr<TPatternXmasStar> scatteredStars()
{
    auto xmas = std::make_unique<TPatternXmasStar>();
    xmas->SetDoRepeat(false);
    return xmas;
}

// The preview places the scattered stars; returns how many it placed.
size_t placeStars(TDlgFuellung* dialog)
{
    // Placing happens while the preview is drawn, so it has to be drawn before RandomStars is
    // read. After a change that cleared the list, this call fills it again.
    previewPicture(dialog);
    return dialog->PatternXmasStar()->RandomStars().size();
}

} // namespace

// The placement tab decides whether the stars are scattered or repeated, and with that whether the
// minima can be edited, whether a changed size limit discards the scattered stars and whether the
// kind tab matters for the preview.
TEST_F(PatternPagesTest, ChristmasStarPlacementTabsRuleTheMinimaAndTheScattering)
{
    auto xmas = scatteredStars();
    // Just the rounded kind is in use. It is the last one ticked, and the test shows that its box
    // is therefore disabled until another kind is added.
    xmas->SetSternArten(true, false, false);
    auto info = fillWith(xmas.get());
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* placement = control<TMyPageControl>(dialog, "PCWeihVerteilung");
        EXPECT_EQ(placement->ActivePage(), control<TMyTabSheet>(dialog, "TSWeihZufVerteilung"));
        for (const char* panel : {"PnWeihMax", "PnAbgrMax", "PnKonkMax"})
            EXPECT_TRUE(control<QWidget>(dialog, panel)->isEnabled()) << panel;
        auto* christmas = control<TMyCheckBox>(dialog, "CBWeihnachts");
        auto* rounded = control<TMyCheckBox>(dialog, "CBAbgerundet");
        auto* concave = control<TMyCheckBox>(dialog, "CBKonkav");
        EXPECT_TRUE(rounded->isChecked());
        EXPECT_FALSE(rounded->isEnabled());
        EXPECT_TRUE(christmas->isEnabled());
        EXPECT_TRUE(concave->isEnabled());
        concave->click();
        // With a second kind ticked, the rounded one may be taken away again, so its box becomes
        // available.
        EXPECT_TRUE(rounded->isEnabled());
        EXPECT_EQ(dialog->PatternXmasStar()->SternArten(), TPatternWeihSternTypen({pwtAbgerundet, pwtKonkav}));

        // Random placement: a maximum scatters the stars anew, and so does the rounding.
        EXPECT_GT(placeStars(dialog), 0u);
        typeValue(control<TIntInput>(dialog, "IIAbgrSpitzenMax"), 7);
        // An empty list means that the stars have been discarded and will be placed anew at the
        // next drawing. They are placed again right after this check; otherwise the list would
        // still be empty from here and the check on the rounding could not fail.
        EXPECT_TRUE(dialog->PatternXmasStar()->RandomStars().empty());
        EXPECT_GT(placeStars(dialog), 0u);
        flushPaints(dialog);
        typeValue(control<TIntInput>(dialog, "IIAbgrAbrundung"), 40);
        EXPECT_TRUE(dialog->PatternXmasStar()->RandomStars().empty());
        EXPECT_EQ(flushPaints(dialog), 1);
        // A minimum above its maximum is taken as it is.
        typeValue(control<TIntInput>(dialog, "IIWeihSpitzenMin"), 8);
        typeValue(control<TIntInput>(dialog, "IIWeihSpitzenMax"), 5);
        // Typing the two in this order gives a minimum of 8 with a maximum of 5. Neither input
        // corrects the other, in contrast to the confetti sizes.
        EXPECT_EQ(dialog->PatternXmasStar()->Weih()->SpitzenMin, 8);
        EXPECT_EQ(dialog->PatternXmasStar()->Weih()->SpitzenMax, 5);

        // Switching the kind tab in random placement writes the kind without a repaint.
        auto* kinds = control<TMyPageControl>(dialog, "PCWeihnachtssterne");
        flushPaints(dialog);
        // In random placement the kinds are chosen by the check boxes, so turning to another tab
        // changes nothing that is drawn. SternTyp is written all the same, because fixed placement
        // uses it.
        kinds->TabBar()->setCurrentIndex(2);
        EXPECT_EQ(dialog->PatternXmasStar()->SternTyp(), pwtKonkav);
        EXPECT_EQ(flushPaints(dialog), 0);

        // Fixed placement: the minima go off and a maximum only repaints.
        EXPECT_GT(placeStars(dialog), 0u);
        // The stars were placed just before, so the list is not empty when the placement changes
        // and the later check that it is kept has something to look at.
        placement->TabBar()->setCurrentIndex(0);
        EXPECT_TRUE(dialog->PatternXmasStar()->DoRepeat());
        for (const char* panel : {"PnWeihMax", "PnAbgrMax", "PnKonkMax"})
            EXPECT_FALSE(control<QWidget>(dialog, panel)->isEnabled()) << panel;
        flushPaints(dialog);
        typeValue(control<TIntInput>(dialog, "IIKonkSpitzenMax"), 9);
        // In fixed placement a new maximum is no reason to scatter again: the list is kept, while
        // the preview is repainted once.
        EXPECT_FALSE(dialog->PatternXmasStar()->RandomStars().empty());
        EXPECT_EQ(flushPaints(dialog), 1);
        // The same kind of tab change as before, now with a repaint, because in fixed placement
        // the active kind is the one that is drawn.
        kinds->TabBar()->setCurrentIndex(0);
        EXPECT_EQ(dialog->PatternXmasStar()->SternTyp(), pwtWeihnachts);
        EXPECT_EQ(flushPaints(dialog), 1);
        // Returns to random placement, so that the minima become available again and the fill is
        // stored with DoRepeat off.
        placement->TabBar()->setCurrentIndex(1);
        EXPECT_TRUE(control<QWidget>(dialog, "PnKonkMax")->isEnabled());
        return int(mrOk);
    }));
    auto* stored = static_cast<TPatternXmasStar*>(info->Pattern());
    EXPECT_FALSE(stored->DoRepeat());
    EXPECT_EQ(stored->Konk()->SpitzenMax, 9);
    EXPECT_FLOAT_EQ(stored->Abgr()->Abrundung, 0.4f);
}

// With one kind ticked its box is disabled, but with none ticked all three must stay enabled, or
// the user could no longer choose a kind.
TEST_F(PatternPagesTest, ChristmasStarsWithoutKindsLoadAllKindBoxesUncheckedAndEnabled)
{
    auto xmas = scatteredStars();
    xmas->SetSternArten(false, false, false);
    auto info = fillWith(xmas.get());
    runDialog(*info, [](TDlgFuellung* dialog) {
        for (const char* name : {"CBWeihnachts", "CBAbgerundet", "CBKonkav"}) {
            EXPECT_FALSE(control<TMyCheckBox>(dialog, name)->isChecked()) << name;
            EXPECT_TRUE(control<TMyCheckBox>(dialog, name)->isEnabled()) << name;
        }
        auto* gradient = control<TDataComboBox>(dialog, "CBWeihVerteilung");
        EXPECT_EQ(gradient->count(), 25);
        // The last entry is chosen by its position, and the working pattern has to receive
        // bfToOuter. Together with the count this fixes the end of the list.
        gradient->setCurrentIndex(gradient->count() - 1);
        EXPECT_EQ(dialog->PatternXmasStar()->VerteilMuster(), bfToOuter);
        return int(mrCancel);
    });
}

namespace {

// Serialises a pattern by putting it into a new fill. This compares a working pattern inside the
// open dialog without touching the fill that the dialog edits.
QByteArray patternBytes(TPatternBasic* pattern)
{
    TFillInfo info(true, frtReadFirst);
    info.SetPattern(pattern);
    return FillBytes(info);
}

} // namespace

// The maximum is the upper bound of the minimum and the minimum the lower bound of the maximum.
// The button that gives the leaves new sizes makes sense just when the two differ.
TEST_F(PatternPagesTest, ConfettiSizesBoundEachOtherAndResizeTheLeaves)
{
    TPatternKonfetti konfetti;
    konfetti.SetMinGroesse(25);
    konfetti.SetMaxGroesse(25);
    auto info = fillWith(&konfetti);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* least = control<TFloatInput>(dialog, "FIKonfMinGroesse");
        auto* most = control<TFloatInput>(dialog, "FIKonfMaxGroesse");
        auto* resize = control<QPushButton>(dialog, "BtnKonfGroessen");
        EXPECT_DOUBLE_EQ(least->Value(), 2.5);
        // Both sizes are 2.5 mm, so there is no range to draw from and the button is off.
        EXPECT_FALSE(resize->isEnabled());
        const QByteArray before = patternBytes(dialog->PatternKonfetti());
        flushPaints(dialog);
        // The maximum goes up first. Its new 3.0 mm then bound the minimum, and the range from 2.5
        // to 3 enables the button.
        typeValue(most, 3);
        EXPECT_EQ(flushPaints(dialog), 1);
        EXPECT_FLOAT_EQ(dialog->PatternKonfetti()->MaxGroesse(), 30);
        EXPECT_TRUE(resize->isEnabled());
        EXPECT_NE(patternBytes(dialog->PatternKonfetti()), before);
        EXPECT_DOUBLE_EQ(least->Max(), 3.0);
        typeValue(least, 2);
        // The 2 mm typed as minimum become the lower bound of the maximum, whose value of 3 lies
        // above it and stays.
        EXPECT_DOUBLE_EQ(most->Min(), 2.0);
        EXPECT_DOUBLE_EQ(most->Value(), 3.0);
        return int(mrOk);
    }));
    EXPECT_FLOAT_EQ(static_cast<TPatternKonfetti*>(info->Pattern())->MaxGroesse(), 30);
    EXPECT_FLOAT_EQ(static_cast<TPatternKonfetti*>(info->Pattern())->MinGroesse(), 20);
}

// Goes through the colour list with its proposals, dragging and deleting, and then through the
// modes. The colour questions are accepted as they are proposed, so the proposals themselves can
// be examined in the list.
TEST_F(PatternPagesTest, ConfettiColourModesAndTheColourList)
{
    TPatternKonfetti konfetti;
    konfetti.SetFarben(pkfAuswahl);
    konfetti.SetFarbenListe({0xFFFF0000});
    auto info = fillWith(&konfetti);
    int colourQuestions = 0;
    editorstest::TAnswerRunner runner([&](QDialog* dialog) -> int {
        auto* fill = dynamic_cast<TDlgFuellung*>(dialog);
        if (!fill) {
            ++colourQuestions;
            return mrOk;
        }
        fill->activateWindow();
        auto* remove = control<QWidget>(fill, "BtnKonfFarbeDelete");
        auto* grid = control<QTableWidget>(fill, "DGKonfFarben");
        TPatternKonfetti* working = fill->PatternKonfetti();
        // The list starts with one red entry, and the last colour cannot be deleted.
        EXPECT_FALSE(remove->isEnabled());
        control<TDataComboBox>(fill, "CBKonfZufaellig")->setCurrentIndex(5); // "nur sehr dunkle Farben"
        // Two colours are appended to the red one. The second shows that the choice of dark
        // colours is used for each new proposal, and the list gets the three entries that the
        // dragging needs.
        QTest::mouseClick(control<QWidget>(fill, "BtnMULColorAppend"), Qt::LeftButton);
        QTest::mouseClick(control<QWidget>(fill, "BtnMULColorAppend"), Qt::LeftButton);
        EXPECT_EQ(colourQuestions, 2);
        EXPECT_EQ(working->FarbenListe().size(), 3u);
        EXPECT_TRUE(remove->isEnabled());
        const TARGB third = working->FarbenListe()[2];
        // The proposal is dark and clearly coloured.
        EXPECT_LE(
            ColorBrightness(RGBToColor(uint8_t(ARGBRed(third)), uint8_t(ARGBGreen(third)), uint8_t(ARGBBlue(third)))),
            64);
        // Black and grey are dark too. The difference of at least 33 between the largest and
        // smallest channel excludes them.
        EXPECT_GE(std::max({ARGBRed(third), ARGBGreen(third), ARGBBlue(third)})
                      - std::min({ARGBRed(third), ARGBGreen(third), ARGBBlue(third)}),
                  33);
        EXPECT_EQ(grid->currentColumn(), 2);

        // Dragging the third colour onto the first cell moves it to the front.
        QApplication::processEvents();
        // Press and release positions are taken from the cells as laid out, after the pending
        // events have run, since the grid has just grown by two columns.
        const QPoint from = grid->visualRect(grid->model()->index(0, 2)).center();
        const QPoint to = grid->visualRect(grid->model()->index(0, 0)).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        // The move is built by hand so that it reports the left button as held: a move event names
        // no button of its own but lists the pressed ones separately, and a grid recognises a drag
        // by these.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
        QApplication::processEvents();
        EXPECT_EQ(working->FarbenListe().front(), third);
        // The drag moves the colour and does not exchange it: the red one steps from the first to
        // the second place, and the selection goes with the dragged colour to the front.
        EXPECT_EQ(working->FarbenListe()[1], 0xFFFF0000u);
        EXPECT_EQ(grid->currentColumn(), 0);

        grid->setCurrentCell(0, 1);
        // Two deletions starting from the middle cell. The selection has to stay on an existing
        // colour after the first, or the second would have nothing to delete.
        QTest::mouseClick(remove, Qt::LeftButton);
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(working->FarbenListe().size(), 1u);
        EXPECT_FALSE(remove->isEnabled());

        // "Zufällig:" enables only its panel and "Farben ändern"; "Einfarbig:" turns that off.
        control<TMyRadioButton>(fill, "RBKonfZufaellig")->click();
        EXPECT_EQ(working->Farben(), pkfZufaellig);
        EXPECT_TRUE(control<QWidget>(fill, "PnKonfZufaellig")->isEnabled());
        EXPECT_FALSE(control<QWidget>(fill, "PnKonfMehrfarbig")->isEnabled());
        EXPECT_FALSE(control<QWidget>(fill, "PnKonfEinfarbig")->isEnabled());
        EXPECT_TRUE(control<QPushButton>(fill, "BtnKonfFarben")->isEnabled());
        control<TMyRadioButton>(fill, "RBKonfEinfarbig")->click();
        EXPECT_FALSE(control<QPushButton>(fill, "BtnKonfFarben")->isEnabled());
        EXPECT_TRUE(control<QWidget>(fill, "PnKonfEinfarbig")->isEnabled());
        return int(mrOk);
    });
    EXPECT_TRUE(TDlgFuellung::Execute(info.get(), nullptr));
    EXPECT_EQ(static_cast<TPatternKonfetti*>(info->Pattern())->Farben(), pkfEinfarbig);
}

// Three separate groups of the squares page: margins that follow the alignment, the turn button
// that follows the random rotation, and colour tabs that share the property Farbe1.
TEST_F(PatternPagesTest, SquaresMarginsRotationAndColourTabs)
{
    TPatternQuadrate quadrate;
    quadrate.SetFarbe1(0xFF00FF00);
    // The start values are set so that the controls can be seen to change: no random rotation, and
    // alignments to opposite sides that both use a margin.
    quadrate.SetDrehZufall(false);
    quadrate.SetHAlign(raNear);
    quadrate.SetVAlign(raFar);
    auto info = fillWith(&quadrate);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        TPatternQuadrate* working = dialog->PatternQuadrate();
        auto* vertical = control<QComboBox>(dialog, "CBQuadVAusrichtung");
        EXPECT_TRUE(control<TFloatInput>(dialog, "FIQuadVAbstand")->isEnabled());
        vertical->setCurrentIndex(1);
        EXPECT_EQ(working->VAlign(), raCenter);
        // A centred pattern has no margin at the edge, so input and caption go off. The horizontal
        // pair belongs to the other alignment and has to stay enabled.
        EXPECT_FALSE(control<TFloatInput>(dialog, "FIQuadVAbstand")->isEnabled());
        EXPECT_FALSE(control<QLabel>(dialog, "LbQuadVAbstand")->isEnabled());
        EXPECT_TRUE(control<TFloatInput>(dialog, "FIQuadHAbstand")->isEnabled());

        auto* turn = control<QPushButton>(dialog, "BtnQuadDrehen");
        EXPECT_FALSE(turn->isEnabled());
        // The button that turns the squares anew needs random rotation, so it becomes available
        // with this tick.
        control<TMyCheckBox>(dialog, "CBQuadDrehZufall")->click();
        EXPECT_TRUE(working->DrehZufall());
        EXPECT_TRUE(turn->isEnabled());

        // The blend tab takes Farbe1 from the blend's first colour; the single colour tab gives it back.
        auto* tabs = control<TMyPageControl>(dialog, "PCQuadFarben");
        auto* blend = control<TColorBlend>(dialog, "CBQuadFarbVerlauf");
        // Sets both ends of the blend. They go to Farbe1 and Farbe2 at once, which replaces the
        // green that was loaded as the single colour.
        blend->SetBlendInfo(TBlendInfo(bfHorz, 0xFFFF0000, 0xFF0000FF));
        EXPECT_EQ(working->Farbe1(), 0xFFFF0000u);
        EXPECT_EQ(working->Farbe2(), 0xFF0000FFu);
        tabs->TabBar()->setCurrentIndex(3);
        EXPECT_EQ(working->Farbe1(), 0xFFFF0000u);
        EXPECT_EQ(working->Farben(), pqfVerlaufF);
        tabs->TabBar()->setCurrentIndex(0);
        EXPECT_EQ(working->Farben(), pqfEinfarbig);
        // The green is back although the blend had overwritten Farbe1, so the page keeps the
        // single colour apart from the pattern while the blend is in use.
        EXPECT_EQ(working->Farbe1(), 0xFF00FF00u);
        tabs->TabBar()->setCurrentIndex(3);
        // And the other way round: turning to the blend tab again has to fetch its own first
        // colour, red, instead of keeping the green.
        EXPECT_EQ(working->Farbe1(), 0xFFFF0000u);
        // The tick changes the blend over all the squares into one for each square. Both are modes
        // of the same tab, so just Farben changes.
        control<TMyCheckBox>(dialog, "CBQuadJeQuadrat")->click();
        EXPECT_EQ(working->Farben(), pqfVerlaufQ);
        tabs->TabBar()->setCurrentIndex(1);
        EXPECT_EQ(working->Farben(), pqfAuswahl);
        // The default colour list of the squares has enough entries for deleting to be possible as
        // soon as its tab is opened.
        EXPECT_TRUE(control<QWidget>(dialog, "BtnQuadMFDelete")->isEnabled());
        return int(mrOk);
    }));
    auto* stored = static_cast<TPatternQuadrate*>(info->Pattern());
    EXPECT_EQ(stored->Farben(), pqfAuswahl);
    EXPECT_EQ(stored->VAlign(), raCenter);
}
