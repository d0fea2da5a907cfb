// Tests of the dancing-characters frame: random values, the list buttons, counts, dragging, the switches and the
// two owner kinds.
#include "editors/texteffects/fratanzendezeichen.h"

#include "editors/texteffects/cellstrip.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/random.h"
#include "tests/editors/texteffects_support.h"
#include "texteffects/schriftinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <set>

using namespace editorstest;
using namespace texteffectstest;

namespace {

// Checks that the frame shows the rotation and offset lists of its owner and writes edits back
// into them, after two plain tests of the random values and the character count. Values travel
// from the bound owner into grids and inputs, and clicks, drags and typing carry them back. The
// fixture binds the frame to effect settings; one test uses a graphic text field as owner instead.
// Tests fill the lists first and bind afterwards, because binding is what loads the grids. Two
// counters record the frame's notices, so a test can tell a real edit from a mere display.
struct DancingFrame : ::testing::Test {
    TGermanNumbers german;
    TFraTanzendeZeichen frame;
    TSchriftInfo info;
    int changes = 0;
    int inputs = 0;
    int charCount = 4;

    DancingFrame()
    {
        // A fixed seed makes the program's random generator repeat its sequence from run to run,
        // so a failing random value can be reproduced.
        ProgramRandom().SetSeed(4711);
        frame.OnChangeZeichen = [this](QObject* Sender) {
            EXPECT_EQ(Sender, &frame);
            ++changes;
        };
        frame.OnChangeInput = [this](QObject* Sender) {
            EXPECT_EQ(Sender, &frame);
            ++inputs;
        };
        frame.OnGetCharCount = [this](QObject* Sender) {
            EXPECT_EQ(Sender, &frame);
            // The hosts answer the characters above the space, at least 4.
            return std::max(charCount, 4);
        };
        frame.resize(460, 400);
        // Focus and key input need an active window, so the frame is shown and activated and the
        // waiting events are handled before a test body runs.
        frame.show();
        frame.activateWindow();
        QApplication::setActiveWindow(&frame);
        QApplication::processEvents();
    }
    // Both switches go on before binding, because a group that is switched off has its grid,
    // inputs and buttons disabled and would ignore the tests' clicks. Tests that prepare info must
    // do so before this call.
    void bind()
    {
        info.FCharRotate = true;
        info.FCharOffset = true;
        frame.SetInfos(&info);
    }
};

// The click lands 6 pixels from the left edge at mid height, where the tick box sits, instead of
// at the widget's centre, which QTest takes by default.
void clickCheck(TOrvCheckPanel* panel)
{
    QTest::mouseClick(panel->CheckBox(), Qt::LeftButton, {}, QPoint(6, panel->CheckBox()->height() / 2));
}

// Scales to tenths and measures the distance to the nearest whole number. 9.8f gives about
// 98.000002 and passes thanks to the tolerance; 0.25 gives 2.5, is 0.5 away and fails.
bool onTenthGrid(float value)
{
    return std::abs(double(value) * 10.0 - std::nearbyint(double(value) * 10.0)) < 1e-3;
}

} // namespace

TEST(RandomCharValue, LiesInItsRangeInStepsOfATenth)
{
    struct TCase {
        float max;
        double low;
        double high;
    };
    // The range is half open: the negative maximum can occur, the positive one cannot, so 9.9
    // gives -9.9 to 9.8. A maximum of 0 leaves 0 as the sole value.
    const TCase cases[] = {{9.9f, -9.9, 9.8}, {20.0f, -20.0, 19.9}, {0.0f, 0.0, 0.0}};
    ProgramRandom().SetSeed(99);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.max);
        // Values are collected as whole tenths, so float noise cannot make one step count twice.
        std::set<int> seen;
        // The widest case has 400 steps, so an even spread gives about 50 hits a step. Far fewer
        // draws could miss a step by chance and fail the count below.
        for (int i = 0; i < 20000; ++i) {
            const float value = RandomCharValue(c.max);
            ASSERT_GE(value, c.low - 1e-4);
            // The slack is needed because 9.8 stored as a float is slightly larger than the double
            // 9.8.
            ASSERT_LE(value, c.high + 1e-4);
            ASSERT_TRUE(onTenthGrid(value)) << value;
            seen.insert(int(std::nearbyint(double(value) * 10.0)));
        }
        // Every step of the range turns up, the ends included.
        EXPECT_EQ(int(seen.size()), int(std::nearbyint((c.high - c.low) * 10.0)) + 1);
    }
}

// Spaces, tabs and line breaks do not count, so "Hallo Welt" gives 9. Short and empty texts are
// raised to 4. "Grüße!" gives 6, which shows that characters are counted and not its 8 UTF-8
// bytes.
TEST(EffectCharCount, CountsCharactersAboveTheSpaceAndAtLeastFour)
{
    const std::pair<const char*, int> cases[] = {
        {"", 4}, {"ab", 4}, {"Hallo Welt", 9}, {"a b\tc\r\nd e f", 6}, {"Grüße!", 6}};
    for (const auto& [text, count] : cases)
        EXPECT_EQ(EffectCharCount(QString::fromUtf8(text)), count) << text;
}

// The settings hold values that differ from one another, so an input filled from the wrong member
// would show up. Both counters must stay at 0, since filling the controls is no edit by the user.
TEST_F(DancingFrame, BindingShowsTheListsAndFiresNothing)
{
    info.FCharRotates = {-5.5f, 3, 7};
    info.FCharOffsets = {TGPPointF(1.5f, -2), TGPPointF(0, 4)};
    info.FCharMaxRotate = 12;
    info.FCharMaxOffsetX = 2.5f;
    info.FCharMaxOffsetY = 1.5f;
    bind();
    EXPECT_TRUE(frame.CPRotate->Checked());
    EXPECT_EQ(frame.DGRotates->ColCount(), 3);
    EXPECT_EQ(frame.DGRotates->Col(), 0);
    EXPECT_DOUBLE_EQ(frame.FIAktRotate->Value(), -5.5);
    EXPECT_EQ(frame.FIAktRotate->Text(), QStringLiteral("-5,5"));
    EXPECT_DOUBLE_EQ(frame.FIMaxRotate->Value(), 12);
    EXPECT_EQ(frame.DGOffsets->ColCount(), 2);
    EXPECT_DOUBLE_EQ(frame.FIAktOffsetX->Value(), 1.5);
    EXPECT_DOUBLE_EQ(frame.FIAktOffsetY->Value(), -2);
    EXPECT_DOUBLE_EQ(frame.FIMaxOffsetX->Value(), 2.5);
    EXPECT_DOUBLE_EQ(frame.FIMaxOffsetY->Value(), 1.5);
    // The rows give the scroll bar its room.
    const int extent = ScrollBarExtent(frame.DGRotates);
    // The scroll bar's extent comes off the grid's height before it is divided among the rows: one
    // row for rotations, two for the X and Y of the offsets. An extent of 14 would give rows of 26
    // and 25 pixels.
    EXPECT_EQ(frame.DGRotates->RowHeight(), 40 - extent);
    EXPECT_EQ(frame.DGOffsets->RowHeight(), (64 - extent) / 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(inputs, 0);
}

// The lists may not become empty through the delete buttons: with one value left the button is
// disabled, and a further Click has no effect.
TEST_F(DancingFrame, DeletingOneOfTwoValuesDisablesDelete)
{
    info.FCharRotates = {1, 2};
    info.FCharOffsets = {TGPPointF(1, 1), TGPPointF(2, 2)};
    bind();
    ASSERT_TRUE(frame.BtnRotDelete->isEnabled());
    clickCell(frame.DGRotates, 1);
    frame.BtnRotDelete->Click();
    EXPECT_EQ(info.FCharRotates, (std::vector<float>{1}));
    EXPECT_FALSE(frame.BtnRotDelete->isEnabled());
    // The current column moved back onto the list.
    EXPECT_EQ(frame.DGRotates->Col(), 0);
    EXPECT_DOUBLE_EQ(frame.FIAktRotate->Value(), 1);
    frame.BtnRotDelete->Click();
    EXPECT_EQ(info.FCharRotates.size(), 1u);

    frame.BtnOffDelete->Click();
    EXPECT_EQ(info.FCharOffsets.size(), 1u);
    EXPECT_FALSE(frame.BtnOffDelete->isEnabled());
    frame.BtnOffDelete->Click();
    EXPECT_EQ(info.FCharOffsets.size(), 1u);
    // Four delete clicks, but just two removed something, one in each list, and so just two were
    // reported.
    EXPECT_EQ(changes, 2);
}

// Matching the list to the character count keeps the values at the front: new random ones are
// appended at the end, surplus ones are cut off there.
TEST_F(DancingFrame, ValueCountFollowsTheCharacterCount)
{
    info.FCharRotates = {1, 2, 3, 4};
    info.FCharMaxRotate = 20;
    bind();
    charCount = 7;
    frame.BtnRotAnzahl->click();
    ASSERT_EQ(info.FCharRotates.size(), 7u);
    EXPECT_EQ(std::vector<float>(info.FCharRotates.begin(), info.FCharRotates.begin() + 4),
              (std::vector<float>{1, 2, 3, 4}));
    for (size_t i = 4; i < 7; ++i) {
        EXPECT_GE(info.FCharRotates[i], -20.0f);
        EXPECT_LT(info.FCharRotates[i], 20.0f);
        EXPECT_TRUE(onTenthGrid(info.FCharRotates[i]));
    }
    EXPECT_EQ(frame.DGRotates->ColCount(), 7);
    EXPECT_EQ(changes, 1);
    // A matching count changes nothing and tells no one.
    frame.BtnRotAnzahl->click();
    EXPECT_EQ(changes, 1);

    // Two characters: the hosts answer 4.
    info.FCharOffsets = {TGPPointF(1, 1), TGPPointF(2, 2)};
    // The offsets were replaced directly in info, so the frame has to be bound again to load them.
    frame.SetInfos(&info);
    charCount = 2;
    frame.BtnOffAnzahl->click();
    EXPECT_EQ(info.FCharOffsets.size(), 4u);
    EXPECT_EQ(frame.DGOffsets->ColCount(), 4);
    // The answer is still 4, so the seven rotations lose their last three and the original four
    // remain. Together with the first fill and the offsets, that makes three notices.
    frame.BtnRotAnzahl->click();
    EXPECT_EQ(info.FCharRotates, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(changes, 3);
}

// With a character count of 4 the lists shrink from 6 and 5 values to 4. Current columns 5 and 4
// would then lie past the end, so both must move to 3, or the next typed value would be written
// outside the list.
TEST_F(DancingFrame, ShorteningKeepsTheCurrentColumnOnTheList)
{
    info.FCharRotates = {1, 2, 3, 4, 5, 6};
    info.FCharOffsets = {TGPPointF(1, 1), TGPPointF(2, 2), TGPPointF(3, 3), TGPPointF(4, 4), TGPPointF(5, 5)};
    bind();
    clickCell(frame.DGRotates, 5);
    frame.DGOffsets->SetCol(4);
    ASSERT_EQ(frame.DGRotates->Col(), 5);
    frame.BtnRotAnzahl->click();
    frame.BtnOffAnzahl->click();
    ASSERT_EQ(info.FCharRotates.size(), 4u);
    EXPECT_EQ(frame.DGRotates->Col(), 3);
    EXPECT_EQ(frame.DGOffsets->Col(), 3);
    EXPECT_DOUBLE_EQ(frame.FIAktRotate->Value(), 4);
    // The next edit of the current value lands on the list.
    typeInto(frame.FIAktRotate, QStringLiteral("-7,5"));
    EXPECT_EQ(info.FCharRotates, (std::vector<float>{1, 2, 3, -7.5f}));
    typeInto(frame.FIAktOffsetY, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(info.FCharOffsets[3].Y, 2.5f);
    EXPECT_GE(inputs, 2);
}

// The switch decides whether the rotations apply, not whether they exist: the list survives
// switching off, and switching on again makes it editable as before.
TEST_F(DancingFrame, UntickingRotationGreysTheGridAndKeepsTheValues)
{
    info.FCharRotates = {-3, 0, 3};
    bind();
    fwktest::savePng(Picture(frame), QStringLiteral("texteffects-dancing-enabled.png"));
    clickCheck(frame.CPRotate);
    EXPECT_FALSE(info.FCharRotate);
    EXPECT_FALSE(frame.DGRotates->isEnabled());
    EXPECT_FALSE(frame.FIAktRotate->isEnabled());
    EXPECT_FALSE(frame.BtnRotAdd->isEnabled());
    EXPECT_FALSE(frame.BtnRotDelete->isEnabled());
    EXPECT_EQ(info.FCharRotates, (std::vector<float>{-3, 0, 3}));
    EXPECT_EQ(changes, 1);
    // The grid shows its values greyed: no highlight left on the current cell.
    const QImage grid = frame.DGRotates->viewport()->grab().toImage();
    // The colour is taken from the active palette group, because that is the highlight an enabled
    // grid in the active window would use.
    const QColor highlight = frame.DGRotates->palette().color(QPalette::Active, QPalette::Highlight);
    // Three pixels inside the cell's corner the background shows, clear of the grid line.
    EXPECT_NE(grid.pixelColor(frame.DGRotates->CellRect(0, 0).topLeft() + QPoint(3, 3)), highlight);
    fwktest::savePng(Picture(frame), QStringLiteral("texteffects-dancing-disabled.png"));

    clickCheck(frame.CPRotate);
    EXPECT_TRUE(info.FCharRotate);
    EXPECT_TRUE(frame.BtnRotDelete->isEnabled());
}

// Appending puts the new value at the end, inserting puts it at the current column. In both cases
// the new value becomes current and appears in the inputs.
TEST_F(DancingFrame, AppendAndInsertShowTheNewValues)
{
    info.FCharMaxOffsetX = 9.9f;
    info.FCharMaxOffsetY = 5;
    bind();
    frame.BtnOffAdd->Click();
    ASSERT_EQ(info.FCharOffsets.size(), 3u);
    const TGPPointF added = info.FCharOffsets.back();
    EXPECT_EQ(frame.DGOffsets->Col(), 2);
    // The list holds floats while the input is compared as a double, hence the tolerance.
    EXPECT_NEAR(frame.FIAktOffsetX->Value(), added.X, 1e-4);
    EXPECT_NEAR(frame.FIAktOffsetY->Value(), added.Y, 1e-4);
    EXPECT_GE(added.Y, -5.0f);
    EXPECT_LT(added.Y, 5.0f);

    clickCell(frame.DGRotates, 1);
    frame.BtnRotInsert->Click();
    ASSERT_EQ(info.FCharRotates.size(), 3u);
    EXPECT_EQ(frame.DGRotates->Col(), 1);
    EXPECT_NEAR(frame.FIAktRotate->Value(), info.FCharRotates[1], 1e-4);
    // The settings start with two rotations, the second being 5. Inserting at column 1 pushes it
    // to index 2.
    EXPECT_EQ(info.FCharRotates[2], 5.0f);
    EXPECT_EQ(changes, 2);
}

// A drag takes the value out and puts it back at the target, so those between move up: 10, 20, 30,
// 40 becomes 20, 30, 10, 40. A swap would give 30, 20, 10, 40 instead.
TEST_F(DancingFrame, DraggingTheFirstCellOntoTheThirdMovesItThere)
{
    info.FCharRotates = {10, 20, 30, 40};
    info.FCharOffsets = {TGPPointF(1, 1), TGPPointF(2, 2), TGPPointF(3, 3)};
    bind();
    dragCell(frame.DGRotates, 0, 2);
    EXPECT_EQ(info.FCharRotates, (std::vector<float>{20, 30, 10, 40}));
    EXPECT_EQ(frame.DGRotates->Col(), 2);
    EXPECT_DOUBLE_EQ(frame.FIAktRotate->Value(), 10);
    EXPECT_EQ(changes, 1);
    // Backwards the others move down: the third offset comes first and the former first becomes
    // second.
    dragCell(frame.DGOffsets, 2, 0);
    EXPECT_FLOAT_EQ(info.FCharOffsets[0].X, 3);
    EXPECT_FLOAT_EQ(info.FCharOffsets[1].X, 1);
    EXPECT_EQ(changes, 2);
    // A short wiggle on one cell only selects it.
    clickCell(frame.DGRotates, 3);
    EXPECT_EQ(frame.DGRotates->Col(), 3);
    EXPECT_EQ(changes, 2);
}

TEST_F(DancingFrame, AGraphicTextFieldIsResetOnceForEveryChange)
{
    InstallFeldSchatten();
    // Declared before the field, which keeps a pointer to it, so that it is destroyed after the
    // field.
    TCountingPreview preview;
    TCountingGrafikText feld(nullptr, &preview, 0, 0);
    feld.CharRotate = true;
    feld.CharOffset = true;
    feld.CharRotates = {1, 2, 3};
    feld.CharOffsets = {TGPPointF(1, 1), TGPPointF(2, 2)};
    frame.SetInfos(&feld);
    EXPECT_EQ(frame.Feld(), &feld);
    EXPECT_EQ(frame.Info(), nullptr);
    EXPECT_EQ(feld.Resets, 0);

    struct TAction {
        const char* name;
        std::function<void()> act;
    };
    // The count must differ from the lengths the lists have reached when the count buttons are
    // clicked, because a matching count would be no change and bring no notice.
    charCount = 6;
    // The order matters. Rotations go from 3 to 4, 5 and back to 4 values, then to 6 by the count
    // button; offsets go from 2 to 3, 4, 3 and then 6. Switching rotation off comes last, as it
    // disables the controls used before it.
    const TAction actions[] = {
        {"rotation appended", [&] { frame.BtnRotAdd->Click(); }},
        {"rotation inserted", [&] { frame.BtnRotInsert->Click(); }},
        {"rotation deleted", [&] { frame.BtnRotDelete->Click(); }},
        {"rotation count", [&] { frame.BtnRotAnzahl->click(); }},
        {"random rotations", [&] { frame.BtnRotZufall->click(); }},
        {"rotation typed", [&] { typeInto(frame.FIAktRotate, QStringLiteral("12")); }},
        {"rotation dragged", [&] { dragCell(frame.DGRotates, 0, 1); }},
        {"offset appended", [&] { frame.BtnOffAdd->Click(); }},
        {"offset inserted", [&] { frame.BtnOffInsert->Click(); }},
        {"offset deleted", [&] { frame.BtnOffDelete->Click(); }},
        {"offset count", [&] { frame.BtnOffAnzahl->click(); }},
        {"random offsets", [&] { frame.BtnOffZufall->click(); }},
        {"offset dragged", [&] { dragCell(frame.DGOffsets, 1, 0); }},
        {"rotation switched off", [&] { clickCheck(frame.CPRotate); }},
    };
    for (const TAction& action : actions) {
        SCOPED_TRACE(action.name);
        // Both counters are read anew before an action, so an action that notifies twice or not at
        // all is reported under its own name.
        const int resets = feld.Resets;
        const int before = changes;
        action.act();
        EXPECT_EQ(feld.Resets, resets + 1);
        EXPECT_EQ(changes, before + 1);
    }
    EXPECT_EQ(feld.CharRotates.size(), 6u);
    EXPECT_FALSE(feld.CharRotate);

    // An offset typed in resets the field and has it painted again.
    const int resets = feld.Resets;
    preview.Invalidates = 0;
    typeInto(frame.FIAktOffsetX, QStringLiteral("3,3"));
    EXPECT_EQ(feld.Resets, resets + 1);
    EXPECT_GE(preview.Invalidates, 1);
    EXPECT_FLOAT_EQ(feld.CharOffsets[size_t(frame.DGOffsets->Col())].X, 3.3f);
    // The maxima only steer later values.
    typeInto(frame.FIMaxOffsetX, QStringLiteral("2"));
    EXPECT_FLOAT_EQ(feld.CharMaxOffsetX, 2);
    EXPECT_EQ(feld.Resets, resets + 1);

    // Bound to effect settings the field hears nothing more. The maximum typed above is out of the settings' range:
    // leaving its input says so, and the message is answered.
    QStringList messages;
    // Set up before the rebinding, so that an answer is ready when the message opens.
    TAnswerRunner answer([&](QDialog* Dialog) {
        messages << Dialog->windowTitle();
        return int(mrOk);
    });
    // The field is local to this test while the frame belongs to the fixture, so the frame must
    // let go of the field before the test returns.
    bind();
    frame.BtnRotAdd->Click();
    typeInto(frame.FIAktOffsetX, QStringLiteral("1"));
    EXPECT_EQ(feld.Resets, resets + 1);
    EXPECT_EQ(info.FCharRotates.size(), 3u);
    EXPECT_FLOAT_EQ(info.FCharOffsets[0].X, 1);
    frame.SetInfos(&info);
    // The factory is global state and is cleared so that later tests in the same process do not
    // find it set.
    SetFeldSchattenFactory(nullptr);
}

// Each group's frame line runs below its check box and above its first row: it crosses no label or input.
TEST_F(DancingFrame, TheGroupFramesRunClearOfTheirRows)
{
    for (TOrvCheckPanel* panel : {frame.CPRotate, frame.CPOffset}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        // The frame's top line: the first row below the check box's middle that runs in one colour across the
        // panel's middle half, unlike the panel's face.
        const QImage picture = panel->grab().toImage();
        // The panel's plain colour, sampled near the top edge and above the frame line.
        const QRgb face = picture.pixel(picture.width() / 2, 2);
        int line = -1;
        for (int y = panel->CheckBox()->geometry().center().y(); y < picture.height() && line < 0; ++y) {
            bool uniform = true;
            const QRgb first = picture.pixel(picture.width() / 4, y);
            // Only the middle half is compared, x 100 to 299 on a panel 400 wide, which leaves out
            // the side borders. Text or an input in a row breaks the single colour.
            for (int x = picture.width() / 4; x < picture.width() * 3 / 4 && uniform; ++x)
                uniform = picture.pixel(x, y) == first;
            // Blank rows are of one colour too, so the row must also differ from the panel's face.
            if (uniform && first != face)
                line = y;
        }
        // Stops here when no line was found; with -1 the comparisons below would pass for nearly
        // any position.
        ASSERT_GE(line, 0);
        // Direct children only, because their geometry is in the panel's coordinates like the
        // picture's rows; deeper widgets are placed relative to their own parents.
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == panel->CheckBox() || !child->isVisible())
                continue;
            EXPECT_GT(child->geometry().top(), line) << child->objectName().toStdString();
        }
    }
}
