// Tests of the text-formatting frame of form and shape text, driven as a user meets it: directions, pages, models,
// angle and line height, the replacement string and the hint over a disabled direction.
#include "editors/textframes/fratextinfos.h"

#include "editors/charlistbox.h"
#include "editors/dlgsonderzeichen.h"
#include "editors/textframes/fratextformatierung.h"
#include "tests/editors/editors_support.h"
#include "texteffects/textinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/myhintwindow.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

using namespace editorstest;

namespace {

// The mask names only the directions offered on request. Plain ones such as trNormal, trNachOben
// or trGedreht are not in it and their buttons are there all the same.
constexpr TTextRichtungen FormDirections =
    TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) | TextRichtungBit(trFormFuellung);
// Everything from FormDirections plus the deformed text, so that a test bound with this mask can
// click the button of every direction in its table.
constexpr TTextRichtungen ShapeDirections = FormDirections | TextRichtungBit(trDeformiert);

// Drives a shown frame bound to a TTextInfo that the test can read directly. Input goes in through
// the widgets, and the checks look at three places: the value stored in info, the state of the
// other controls, and the events list, which keeps the callbacks in the order they fired.
struct TextInfosFrame : ::testing::Test {
    TFraTextInfos frame;
    TTextInfo info;
    QStringList events;

    // The callbacks append their names to one list, so a test can check the order between
    // different callbacks as well as their number. OnChange also checks that the frame names
    // itself as sender and not the control that was used.
    TextInfosFrame()
    {
        frame.OnChange = [this](QObject* Sender) {
            EXPECT_EQ(Sender, &frame);
            events << QStringLiteral("Change");
        };
        frame.OnTextAusrChanged = [this](QObject*) { events << QStringLiteral("TextAusr"); };
        frame.OnChangeInput = [this](QObject*) { events << QStringLiteral("Input"); };
        frame.resize(560, 420);
        frame.show();
        frame.activateWindow();
        // Qt gives keyboard focus only inside an active window. Without this the setFocus calls of
        // the tests would not take effect and focus changes would not commit any input.
        QApplication::setActiveWindow(&frame);
        QApplication::processEvents();
    }
    // Connects info and then reports the text, because the one-line directions depend on it. The
    // list is cleared last, so whatever binding fired does not count in the checks that follow.
    // Values must be set in info before this call to be seen in the controls.
    void bind(TTextRichtungen erlaubt = ShapeDirections, const QString& text = QStringLiteral("Text"))
    {
        frame.SetInfos(&info, erlaubt);
        frame.TextChanged(text);
        events.clear();
    }
    // Selecting everything first makes the typed text replace the shown value instead of being
    // added to it. Return commits the number, and a later change of focus may commit it again, so
    // callers should not count the events exactly.
    static void enter(TFloatInput* input, const QString& text)
    {
        input->Edit()->setFocus();
        input->Edit()->selectAll();
        QTest::keyClicks(input->Edit(), text);
        QTest::keyClick(input->Edit(), Qt::Key_Return);
    }
    // Clicks the tab bar itself, since setting the page from code would skip the path a user
    // takes. Index 1 is the page of the old model.
    void clickTab(int index)
    {
        QTest::mouseClick(frame.PCAusrichtung->TabBar(), Qt::LeftButton, {},
                          frame.PCAusrichtung->TabBar()->tabRect(index).center());
    }
    // The picture of what the user sees: the page a click chose is laid out first.
    void save(const QString& name)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        fwktest::savePng(Picture(frame), name);
    }
};

} // namespace

// The input shows -90 to 90 while info holds 0 to 360. Stored angles above 180 are shown less 360
// and then cut to the range: 300 becomes -60, 200 becomes -160 and is cut to -90, and 135 is cut
// to 90. On entry a negative angle gets 360 added.
TEST_F(TextInfosFrame, AngleShownInItsRangeAndStoredPositive)
{
    const std::pair<float, double> shown[] = {{300, -60}, {135, 90}, {200, -90}, {45, 45}, {0, 0}};
    for (const auto& [stored, expected] : shown) {
        info.SetTxtAngle(stored);
        bind();
        EXPECT_DOUBLE_EQ(frame.FIGedreht->Value(), expected) << stored;
    }
    // The angle panel is enabled only for trGedreht, so this direction must be bound before
    // anything is typed into the angle input.
    info.SetTextRichtung(trGedreht);
    bind();
    const std::pair<const char*, float> entered[] = {{"-30", 330}, {"45", 45}};
    for (const auto& [text, expected] : entered) {
        // Cleared for each entry, otherwise the events of the first angle would satisfy the checks
        // of the second.
        events.clear();
        enter(frame.FIGedreht, QString::fromLatin1(text));
        EXPECT_FLOAT_EQ(info.TxtAngle(), expected) << text;
        EXPECT_EQ(events.last(), QStringLiteral("Change"));
        EXPECT_TRUE(events.contains(QStringLiteral("Input")));
    }
}

// The input shows the stored factor times 100 and divides what is typed by 100: 1.25 appears as
// 125,0 and a typed 80 is stored as 0.8.
TEST_F(TextInfosFrame, LineHeightInPercent)
{
    // A default-constructed QLocale takes over the current default, which makes this the copy to
    // put back at the end. The default holds for the whole process, so later tests would otherwise
    // format their numbers the German way.
    const QLocale previous;
    // Set before binding, because the text with its decimal comma is made when the value is shown.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    info.SetZeilenhoehe(1.25f);
    bind();
    EXPECT_EQ(frame.FIZeilenhoehe->Text(), QStringLiteral("125,0"));
    enter(frame.FIZeilenhoehe, QStringLiteral("80"));
    EXPECT_FLOAT_EQ(info.Zeilenhoehe(), 0.8f);
    EXPECT_EQ(events.last(), QStringLiteral("Change"));
    QLocale::setDefault(previous);
}

namespace {

// Qt takes a plain function pointer as message handler, which cannot capture anything. The list
// therefore has to be reachable without an object, and it lives on between tests, so its user
// clears it first.
QStringList& caughtWarnings()
{
    static QStringList warnings;
    return warnings;
}

// Replaces Qt's handler while it is installed: warnings are collected, and messages of the other
// types are dropped without being printed.
void catchWarning(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
    if (Type == QtWarningMsg)
        caughtWarnings() << Message;
}

} // namespace

// The frame as the text dialog opens it, then every direction's page: the empty page takes no room, and no
// negative size is asked of the page holder on the way.
TEST(TextInfosFrameSizes, EveryPageGetsAHeightOfItsOwn)
{
    caughtWarnings().clear();
    // The handler goes in before the frame exists, which is why this test builds its own frame
    // instead of using the fixture: warnings from construction, binding and the first layout count
    // too.
    const QtMessageHandler previous = qInstallMessageHandler(catchWarning);
    {
        // The inner block destroys the frame before the old handler is put back, so warnings
        // during its destruction are caught as well.
        TFraTextInfos frame;
        TTextInfo info;
        frame.resize(560, 420);
        frame.SetInfos(&info, ShapeDirections);
        frame.TextChanged(QStringLiteral("Text"));
        frame.show();
        QApplication::processEvents();
        // Goes from pages with content to the empty page and back, so the holder both grows and
        // shrinks. trGedreht comes last because its page is the empty one, whose height is checked
        // after the loop.
        for (const TTextRichtung r : {trKreisfoermig, trNormal, trGeschwungen, trFormFuellung, trGedreht}) {
            TMyRadioButton* button = frame.DirectionButton(r);
            // Clicks near the left edge at half height, where the circle of the radio button sits.
            // The button may be wider than its label, so its centre could miss the part that
            // reacts.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
            EXPECT_GE(frame.PCTextRichtung->height(), 0) << r;
        }
        EXPECT_EQ(frame.PCTextRichtung->height(), 0) << "the empty page";
    }
    qInstallMessageHandler(previous);
    // Only Qt's complaint about negative sizes fails the test. Other warnings of the platform are
    // let through.
    const QStringList negative = caughtWarnings().filter(QStringLiteral("Negative sizes"));
    EXPECT_TRUE(negative.isEmpty()) << qPrintable(negative.join(u'\n'));
}

TEST_F(TextInfosFrame, EveryDirectionWritesItsOrdinalAndShowsItsPage)
{
    // One click and what must follow from it. A null Png means that no picture is saved for that
    // direction.
    struct TCase {
        TTextRichtung Richtung;
        QWidget* Page;
        const char* Png;
    };
    // The one-line default text matters here: with two lines the vertical and the curved direction
    // would be disabled and could not be clicked.
    bind();
    // Neighbouring entries differ, so each click really moves the choice and must fire one Change.
    // Four directions own no settings page of their own among the first ones and share the empty
    // page with trDeformiert and trNormal.
    const TCase cases[] = {
        {trNachUnten, frame.TSLeer, nullptr},
        {trNachOben, frame.TSLeer, nullptr},
        {trGedreht, frame.TSLeer, nullptr},
        {trSenkrecht, frame.TSLeer, nullptr},
        {trKreisfoermig, frame.TSKreisfoermig, "textlayout-circle.png"},
        {trGeschwungen, frame.TSGeschwungen, "textlayout-curve.png"},
        {trFormFuellung, frame.TSTextFuellung, "textlayout-fill.png"},
        {trDeformiert, frame.TSLeer, nullptr},
        {trNormal, frame.TSLeer, "textlayout-normal.png"},
    };
    for (const TCase& c : cases) {
        events.clear();
        TMyRadioButton* button = frame.DirectionButton(c.Richtung);
        // A hidden button would swallow the click without a trace, so the test stops here rather
        // than reporting wrong values further down.
        ASSERT_TRUE(button->isVisible()) << c.Richtung;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        EXPECT_EQ(int(info.TextRichtung()), int(c.Richtung));
        EXPECT_EQ(frame.PCTextRichtung->currentWidget(), c.Page) << c.Richtung;
        // Compares the whole list: exactly one Change, and no TextAusr, which belongs to the
        // alignment boxes.
        EXPECT_EQ(events, QStringList{QStringLiteral("Change")}) << c.Richtung;
        EXPECT_EQ(frame.PnGedreht->Enabled(), c.Richtung == trGedreht);
        // Circle, curve and form filling switch off the vertical alignment, and they do so in the
        // boxes of both models, whichever page is in front.
        const bool vertical =
            c.Richtung != trKreisfoermig && c.Richtung != trGeschwungen && c.Richtung != trFormFuellung;
        EXPECT_EQ(frame.CBNVertAusrichtung->isEnabled(), vertical) << c.Richtung;
        EXPECT_EQ(frame.CBAVertAusrichtung->isEnabled(), vertical) << c.Richtung;
        if (c.Png)
            save(QString::fromLatin1(c.Png));
    }
}

// Form filling exists only in the new model. Choosing it on the old page switches the model, hides
// the old page's tab and shows the filling page, all reported as a single Change.
TEST_F(TextInfosFrame, FillingTheFormForcesTheNewModel)
{
    info.SetNeueAusricht(false);
    bind(FormDirections);
    EXPECT_EQ(frame.PCAusrichtung->ActivePage(), frame.TSAlteAusricht);
    save(QStringLiteral("textlayout-old-model.png"));
    QTest::mouseClick(frame.RBRichtFormFuellung, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(info.TextRichtung(), trFormFuellung);
    EXPECT_TRUE(info.NeueAusricht());
    EXPECT_EQ(frame.PCAusrichtung->ActivePage(), frame.TSNeueAusricht);
    EXPECT_FALSE(frame.TSAlteAusricht->TabVisible());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSTextFuellung);
    EXPECT_EQ(events, QStringList{QStringLiteral("Change")});

    // Leaving the filling brings the old page's tab back but does not undo the switch: the text
    // stays in the new model until the user picks the old one.
    QTest::mouseClick(frame.RBRichtNachOben, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(frame.TSAlteAusricht->TabVisible());
    EXPECT_TRUE(info.NeueAusricht());
    EXPECT_EQ(frame.PCAusrichtung->ActivePage(), frame.TSNeueAusricht);
}

// The separator page has two causes, the form filling and the repeated text. Here the direction
// has the empty page, so only CBTextFill can bring the other one up.
TEST_F(TextInfosFrame, RepeatedTextShowsTheSeparatorPage)
{
    bind();
    ASSERT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSLeer);
    frame.CBTextFill->click();
    EXPECT_TRUE(info.TextFill());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSTextFuellung);
    frame.CBTextFill->click();
    EXPECT_FALSE(info.TextFill());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSLeer);

    // The old model has no repetition.
    frame.CBTextFill->click();
    // The repetition was switched on again just before. Moving to the old model alone must take
    // the separator page away, without another click on the check box.
    clickTab(1);
    EXPECT_FALSE(info.NeueAusricht());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSLeer);
    EXPECT_EQ(events.last(), QStringLiteral("Change"));
}

// In the new model a line break in the reported text disables the vertical and the curved
// direction. In the old model MultiLines of info decides, so the test makes text and flag disagree
// to show which one is asked.
TEST_F(TextInfosFrame, OneLineDirectionsFollowTheTextAndTheModel)
{
    bind(ShapeDirections, QStringLiteral("eins\r\nzwei"));
    EXPECT_FALSE(frame.RBRichtSenkrecht->isEnabled());
    EXPECT_FALSE(frame.RBRichtGeschwungen->isEnabled());
    frame.TextChanged(QStringLiteral("eins"));
    EXPECT_TRUE(frame.RBRichtSenkrecht->isEnabled());
    EXPECT_TRUE(frame.RBRichtGeschwungen->isEnabled());

    // The old model asks the multi-line flag, not the text.
    frame.TextChanged(QStringLiteral("eins\r\nzwei"));
    // Set directly in info, which does not tell the frame. The tab click that follows makes it
    // look again, so the flag has to be changed first.
    info.SetMultiLines(false);
    clickTab(1);
    EXPECT_TRUE(frame.RBRichtSenkrecht->isEnabled());
    // The reverse case: one line of text, but the flag says several. TextChanged serves as the
    // call that makes the frame read the flag again.
    info.SetMultiLines(true);
    frame.TextChanged(QStringLiteral("eins"));
    EXPECT_FALSE(frame.RBRichtSenkrecht->isEnabled());
    EXPECT_FALSE(frame.RBRichtGeschwungen->isEnabled());
}

// Both calls set the enabled state of the same buttons, and neither remembers what the other asked
// for. A host that wants the limits of a form to hold must therefore call FormChanged after
// TextChanged.
TEST_F(TextInfosFrame, FormChangedAndTextChangedTheLaterWins)
{
    bind(ShapeDirections, QStringLiteral("eins"));
    // The mask has the opposite sense of the one given to SetInfos: there it names the directions
    // offered, here those that the form rules out. Zero rules out nothing.
    frame.FormChanged(FormDirections);
    EXPECT_FALSE(frame.RBRichtGeschwungen->isEnabled());
    EXPECT_FALSE(frame.RBRichtKreisfoermig->isEnabled());
    EXPECT_FALSE(frame.RBRichtFormFuellung->isEnabled());
    frame.TextChanged(QStringLiteral("eins"));
    EXPECT_TRUE(frame.RBRichtGeschwungen->isEnabled());
    frame.FormChanged(FormDirections);
    EXPECT_FALSE(frame.RBRichtGeschwungen->isEnabled());
    frame.FormChanged(0);
    EXPECT_TRUE(frame.RBRichtGeschwungen->isEnabled());
    EXPECT_TRUE(frame.RBRichtFormFuellung->isEnabled());
    // Enabling and disabling buttons changes no setting, so the host hears nothing.
    EXPECT_TRUE(events.isEmpty());
}

// A stored direction may be missing from the offered ones. The frame leaves it as it is: its
// button is checked though hidden and its page is shown, so merely opening the settings does not
// alter the text.
TEST_F(TextInfosFrame, ADirectionNotOfferedKeepsItsHiddenButtonAndPage)
{
    info.SetTextRichtung(trGeschwungen);
    bind(TextRichtungBit(trKreisfoermig));
    EXPECT_FALSE(frame.RBRichtGeschwungen->isVisible());
    EXPECT_TRUE(frame.RBRichtGeschwungen->isChecked());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSGeschwungen);
    EXPECT_TRUE(frame.RBRichtKreisfoermig->isVisible());
    EXPECT_FALSE(frame.RBRichtFormFuellung->isVisible());
    EXPECT_FALSE(frame.RBRichtDeformieren->isVisible());
    EXPECT_TRUE(events.isEmpty());
}

// The values are picked so that several controls have to move while loading. A control that
// reports its change during that time would write back into info or mark the document as changed.
TEST_F(TextInfosFrame, BindingLoadsEveryControlAndFiresNothing)
{
    info.SetNeueAusricht(false);
    info.SetAlignmentH(StringAlignmentFar);
    info.SetAlignmentV(StringAlignmentNear);
    info.SetWordBreak(true);
    info.SetJustification(btjustHard);
    info.SetTextRichtung(trKreisfoermig);
    info.SetKreisTextArt(ktaVollkreis);
    info.SetVonWinkel(10);
    info.SetBisWinkel(350);
    info.SetUmgekehrt(true);
    info.SetLFExchange(false);
    // Replaces the fixture's callbacks and calls SetInfos directly, because bind clears the list
    // and would hide just the events this test is about.
    int inputs = 0;
    frame.OnChangeInput = [&](QObject*) { ++inputs; };
    frame.OnChange = [](QObject*) { ADD_FAILURE() << "OnChange while binding"; };
    frame.OnTextAusrChanged = [](QObject*) { ADD_FAILURE() << "OnTextAusrChanged while binding"; };
    frame.SetInfos(&info, FormDirections);
    EXPECT_EQ(frame.PCAusrichtung->ActivePage(), frame.TSAlteAusricht);
    // The boxes use the ordinal of the alignment: StringAlignmentFar is 2 and StringAlignmentNear
    // is 0. The vertical value appears in the boxes of both models, while the new model's
    // horizontal box shows the justification, where btjustHard is 4.
    EXPECT_EQ(frame.CBAHorzAusrichtung->Value(), 2);
    EXPECT_EQ(frame.CBAVertAusrichtung->Value(), 0);
    EXPECT_EQ(frame.CBNVertAusrichtung->Value(), 0);
    EXPECT_EQ(frame.CBNHorzAusrichtung->Value(), 4);
    EXPECT_TRUE(frame.RBUmbrechen->isChecked());
    EXPECT_TRUE(frame.RBRichtKreisfoermig->isChecked());
    EXPECT_TRUE(frame.GBKreisfoermig->isVisible());
    EXPECT_TRUE(frame.RBVollkreis->isChecked());
    EXPECT_TRUE(frame.PnVollkreis->Enabled());
    EXPECT_DOUBLE_EQ(frame.FIVonWinkel->Value(), 10);
    EXPECT_DOUBLE_EQ(frame.FIBisWinkel->Value(), 350);
    EXPECT_TRUE(frame.RBUmgekehrt->isChecked());
    EXPECT_FALSE(frame.CPTextFuellung->Checked());
    // Follows from the circle direction, which turns vertical alignment off already while binding.
    EXPECT_FALSE(frame.CBNVertAusrichtung->isEnabled());
    EXPECT_GE(inputs, 0); // typed-text events may come while binding, as the number inputs show the values
}

TEST_F(TextInfosFrame, CircleSettingsAreWritten)
{
    info.SetTextRichtung(trKreisfoermig);
    bind(FormDirections);
    frame.RBVollkreis->click();
    EXPECT_EQ(info.KreisTextArt(), ktaVollkreis);
    EXPECT_TRUE(frame.PnVollkreis->Enabled());
    frame.RBHalbUnten->click();
    EXPECT_EQ(info.KreisTextArt(), ktaHalbUnten);
    EXPECT_FALSE(frame.PnVollkreis->Enabled());
    frame.RBHalbOben->click();
    EXPECT_EQ(info.KreisTextArt(), ktaHalbOben);
    // The half circles disable PnVollkreis, so the full circle is chosen again before the two
    // angles are typed.
    frame.RBVollkreis->click();
    enter(frame.FIVonWinkel, QStringLiteral("90"));
    EXPECT_FLOAT_EQ(info.VonWinkel(), 90);
    enter(frame.FIBisWinkel, QStringLiteral("270"));
    EXPECT_FLOAT_EQ(info.BisWinkel(), 270);
    frame.RBUmgekehrt->click();
    EXPECT_TRUE(info.Umgekehrt());
    frame.RBNormal->click();
    EXPECT_FALSE(info.Umgekehrt());
    // Leaving a number input commits it once more.
    EXPECT_GE(events.count(QStringLiteral("Change")), 8);
}

TEST_F(TextInfosFrame, PathSettingsAndTheCurveCaption)
{
    info.SetTextRichtung(trGeschwungen);
    bind(FormDirections);
    // The entries carry the path type as a pointer-sized value. The search has to wrap the number
    // in the same way as the box did, or findData finds nothing and returns -1.
    const int curve = frame.CBTextPfadTyp->findData(StoredEntryData(reinterpret_cast<void*>(intptr_t(tptKurve))));
    ASSERT_GE(curve, 0);
    EXPECT_EQ(frame.CBTextPfadTyp->itemText(curve), QStringLiteral("Eine Kurve mit 3 Verlaufspunkten"));
    EXPECT_EQ(frame.CBTextPfadTyp->count(), 13);
    frame.CBTextPfadTyp->setCurrentIndex(curve);
    EXPECT_EQ(info.TextPfadTyp(), tptKurve);
    frame.CBRotateChars->click();
    // Compared with the check box instead of a fixed value, so the test does not depend on the
    // initial state.
    EXPECT_EQ(info.RotateChars(), frame.CBRotateChars->isChecked());
    EXPECT_EQ(events, (QStringList{QStringLiteral("Change"), QStringLiteral("Change")}));
}

// TextAusr must come before Change for every alignment box. The two vertical boxes show the same
// stored value, and the one that follows does so silently: the list holds two entries, not four.
TEST_F(TextInfosFrame, AlignmentBoxesFireTextAusrFirstAndTheVerticalOnesFollowEachOther)
{
    bind();
    frame.CBNVertAusrichtung->SetValue(2);
    EXPECT_EQ(info.AlignmentV(), StringAlignmentFar);
    EXPECT_EQ(frame.CBAVertAusrichtung->Value(), 2);
    EXPECT_EQ(events, (QStringList{QStringLiteral("TextAusr"), QStringLiteral("Change")}));
    events.clear();
    frame.CBAVertAusrichtung->SetValue(0);
    EXPECT_EQ(info.AlignmentV(), StringAlignmentNear);
    EXPECT_EQ(frame.CBNVertAusrichtung->Value(), 0);
    EXPECT_EQ(events, (QStringList{QStringLiteral("TextAusr"), QStringLiteral("Change")}));
    events.clear();
    // The horizontal boxes do not follow each other, since they write different values: the new
    // model's box sets the justification, the old model's sets AlignmentH. Two events each make
    // the four counted below.
    frame.CBNHorzAusrichtung->SetValue(3);
    EXPECT_EQ(info.Justification(), btjustFull);
    frame.CBAHorzAusrichtung->SetValue(0);
    EXPECT_EQ(info.AlignmentH(), StringAlignmentNear);
    EXPECT_EQ(events.size(), 4);

    events.clear();
    frame.RBUmbrechen->click();
    EXPECT_TRUE(info.WordBreak());
    frame.CBVarCharWidth->click();
    EXPECT_TRUE(info.VarCharWidth());
    frame.CBAddDescent->click();
    EXPECT_TRUE(info.AddDescent());
    // These three switches fire Change alone, one for each click, without a TextAusr before it.
    EXPECT_EQ(events.size(), 3);
}

// Spaces would be invisible in the edit, so each one is shown as ˽ and turned back when stored.
// Typing a space and an x after ˽-˽ gives ˽-˽˽x on screen and two real spaces before the x in
// info.
TEST_F(TextInfosFrame, ReplacementSpacesAreShownAndStoredAsSpaces)
{
    info.SetLFExChars(QStringLiteral(" - "));
    info.SetTextRichtung(trFormFuellung);
    bind(FormDirections);
    EXPECT_EQ(frame.EdtLFChars->text(), QStringLiteral("˽-˽"));
    frame.EdtLFChars->setFocus();
    // Puts the cursor at the end without a selection, so the typed characters are appended.
    frame.EdtLFChars->end(false);
    QTest::keyClicks(frame.EdtLFChars, QStringLiteral(" x"));
    EXPECT_EQ(frame.EdtLFChars->text(), QStringLiteral("˽-˽˽x"));
    EXPECT_EQ(info.LFExChars(), QStringLiteral(" -  x"));
    EXPECT_EQ(events.last(), QStringLiteral("Change"));

    QTest::mouseClick(frame.CPTextFuellung->CheckBox(), Qt::LeftButton);
    EXPECT_FALSE(info.LFExchange());
}

// The dialog is modal and blocks in Click, so the runner has to be set up beforehand. Its Act is
// called with the open dialog, and the returned value is the result with which the dialog ends.
TEST_F(TextInfosFrame, SpecialCharacterGoesIntoTheReplacementUnlessCancelled)
{
    info.SetTextRichtung(trFormFuellung);
    info.SetLFExChars(QString());
    bind(FormDirections);
    TMapRunner runner;
    runner.Act = [](TDlgSonderzeichen* map) {
        // Special characters of the edit's font, which cannot be changed here.
        EXPECT_EQ(map->windowTitle(), "Sonderzeichen einfügen:");
        EXPECT_FALSE(map->CBFontname->isEnabled());
        // A character is chosen even though the dialog is cancelled, which shows that the result
        // decides and not the selection.
        pick(map, 0xE9);
        return int(mrCancel);
    };
    frame.BtnSonderzeichen->Click();
    EXPECT_EQ(runner.Maps, 1);
    EXPECT_EQ(info.LFExChars(), QString());
    EXPECT_TRUE(events.isEmpty());
    runner.Act = [](TDlgSonderzeichen* map) {
        pick(map, 0xE9);
        return int(mrOk);
    };
    frame.BtnSonderzeichen->Click();
    EXPECT_EQ(info.LFExChars(), QString(QChar(0xE9)));
    EXPECT_EQ(runner.Questions, 0);
    EXPECT_EQ(events.last(), QStringLiteral("Change"));
}

TEST_F(TextInfosFrame, HoverOverADisabledDirectionShowsWhy)
{
    TMyHintWindow& hint = SharedHintWindow();
    // Without pauses the test need not wait for the hint. The window is shared by the whole
    // process, so the pauses are set again at the end of the test.
    hint.SetHintPause(0);
    hint.SetHintShortPause(0);
    bind(ShapeDirections, QStringLiteral("eins\r\nzwei"));
    ASSERT_FALSE(frame.RBRichtSenkrecht->isEnabled());
    QTest::mouseMove(frame.RBRichtSenkrecht, QPoint(10, 5));
    // Keeps the event loop running, so that a hint started by a timer can appear.
    QTest::qWait(20);
    EXPECT_EQ(hint.HintControl(), frame.RBRichtSenkrecht);
    EXPECT_EQ(hint.HintText(), QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"));
    EXPECT_EQ(hint.BackgroundColor(), QColor(255, 166, 166));
    // Whether the window really appears depends on the platform, so only the picture depends on
    // it. The hint is a window of its own and missing from the frame's picture, hence it is
    // painted in at its place.
    if (hint.isVisible()) {
        QImage shot = Picture(frame);
        QPainter painter(&shot);
        painter.drawImage(frame.mapFromGlobal(hint.pos()), hint.grab().toImage());
        // The painter must let go of the image before it is saved.
        painter.end();
        fwktest::savePng(shot, QStringLiteral("textlayout-disabled-hint.png"));
    }

    // An enabled control hides it.
    QTest::mouseMove(frame.RBRichtNormal, QPoint(10, 5));
    EXPECT_EQ(hint.HintControl(), nullptr);
    EXPECT_FALSE(hint.isVisible());

    // The host may say something else.
    frame.OnGetDisabledText = [this](QWidget* Sender, QWidget* Control, QString& Text) {
        EXPECT_EQ(Sender, &frame);
        EXPECT_EQ(Control, frame.RBRichtGeschwungen);
        Text = QStringLiteral("Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!");
    };
    QTest::mouseMove(frame.RBRichtGeschwungen, QPoint(10, 5));
    QTest::qWait(20);
    EXPECT_EQ(hint.HintText(), QStringLiteral("Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!"));

    // Empty space of the group hides it too.
    QTest::mouseMove(frame.GBRichtung, QPoint(frame.GBRichtung->width() - 4, frame.GBRichtung->height() - 6));
    EXPECT_EQ(hint.HintControl(), nullptr);
    hint.SetHintPause(500);
    hint.SetHintShortPause(50);
}

// A disabled direction says only why it is disabled: its own hint stays away, an enabled one still shows its own.
TEST_F(TextInfosFrame, ADisabledDirectionShowsNoHintOfItsOwn)
{
    bind(ShapeDirections, QStringLiteral("eins\r\nzwei"));
    ASSERT_FALSE(frame.RBRichtSenkrecht->isEnabled());
    // Sends the tooltip event straight to the button instead of waiting for Qt's delay, and
    // returns the text shown, or an empty string if none came up. The previous tip must be gone
    // first, because hideText may hide it with a delay and its text would be taken for this
    // button's.
    const auto ownHint = [](QWidget* button) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at(10, 5);
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(ownHint(frame.RBRichtNormal), QStringLiteral("Text wird normal\ndargestellt"));
    EXPECT_EQ(ownHint(frame.RBRichtSenkrecht), QString());
    EXPECT_EQ(ownHint(frame.RBRichtGeschwungen), QString());
    // The direction frame of graphic text alike.
    TFraTextFormatierung graphic;
    TTextInfo graphicInfo;
    graphic.SetInfos(&graphicInfo);
    graphic.UpdateTextRichtungen(QStringLiteral("eins\r\nzwei"));
    graphic.show();
    QApplication::processEvents();
    EXPECT_EQ(ownHint(graphic.RBRichtSenkrecht), QString());
    EXPECT_FALSE(ownHint(graphic.RBRichtNormal).isEmpty());
    QToolTip::hideText();
    // The shared hint window outlives this test, so a hint that is pending or shown is ended here.
    SharedHintWindow().Cancel();
}

TEST_F(TextInfosFrame, ChangeEnabledSwitchesTheGroups)
{
    // With this direction the angle panel starts out enabled. With another one it would be
    // disabled anyway and the checks on it would show nothing.
    info.SetTextRichtung(trGedreht);
    bind();
    frame.ChangeEnabled(false);
    EXPECT_FALSE(frame.GBRichtung->Enabled());
    EXPECT_FALSE(frame.GBNAusrichtung->Enabled());
    EXPECT_FALSE(frame.PnGedreht->Enabled());
    // Enabling again must also bring back the angle panel, which depends on the direction as well
    // as on the groups.
    frame.ChangeEnabled(true);
    EXPECT_TRUE(frame.GBRichtung->Enabled());
    EXPECT_TRUE(frame.PnGedreht->Enabled());
    EXPECT_TRUE(events.isEmpty());
}
