// Tests of the text-direction frame of graphic text: line breaks, hidden circle, kept buttons, angle and alignment.
#include "editors/textframes/fratextformatierung.h"

#include "tests/editors/editors_support.h"
#include "texteffects/textinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/myhintwindow.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using namespace editorstest;

namespace {

// Checks which controls the text-direction frame enables, shows and checks for given settings, and
// what it writes back. Settings come in through SetInfos, while the text itself is passed
// separately to UpdateTextRichtungen, which allows or bars the directions meant for a single line.
// Clicks and typed values go straight into the bound TTextInfo. The fixture logs both kinds of
// notice by name in one list, so tests can check their order as well as their absence after
// binding.
struct GraphicTextFrame : ::testing::Test {
    TFraTextFormatierung frame;
    TTextInfo info;
    QStringList events;

    GraphicTextFrame()
    {
        frame.OnChangeFormat = [this](QObject* Sender) {
            EXPECT_EQ(Sender, &frame);
            events << QStringLiteral("Change");
        };
        frame.OnTextAusrChanged = [this](QObject*) { events << QStringLiteral("TextAusr"); };
        frame.resize(520, 330);
        frame.show();
        frame.activateWindow();
        QApplication::setActiveWindow(&frame);
        QApplication::processEvents();
    }
    // Clicks near the top left corner, where the button's indicator lies, since the centre of a
    // wide button may be empty.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8)); }
};

} // namespace

TEST_F(GraphicTextFrame, ALineBreakDisablesVerticalAndCurvedInAnyModel)
{
    for (const bool neu : {true, false}) {
        info.SetNeueAusricht(neu);
        // The settings say single line, so the disabling seen below can only come from the text
        // passed in.
        info.SetMultiLines(false);
        frame.SetInfos(&info);
        frame.UpdateTextRichtungen(QStringLiteral("eins\r\nzwei"));
        EXPECT_FALSE(frame.RBRichtSenkrecht->isEnabled()) << neu;
        EXPECT_FALSE(frame.RBRichtGeschwungen->isEnabled()) << neu;
        frame.UpdateTextRichtungen(QStringLiteral("eins"));
        EXPECT_TRUE(frame.RBRichtSenkrecht->isEnabled()) << neu;
        EXPECT_TRUE(frame.RBRichtGeschwungen->isEnabled()) << neu;
    }
    EXPECT_TRUE(events.isEmpty());

    // Over the disabled button the shared hint tells why.
    TMyHintWindow& hint = SharedHintWindow();
    // No delay, so a short wait is enough for the hint to appear. The hint window is shared, which
    // is why the pause is set back to 500 at the end.
    hint.SetHintPause(0);
    // A lone carriage return counts as a line break too.
    frame.UpdateTextRichtungen(QStringLiteral("eins\rzwei"));
    QTest::mouseMove(frame.RBRichtGeschwungen, QPoint(10, 5));
    QTest::qWait(20);
    EXPECT_EQ(hint.HintControl(), frame.RBRichtGeschwungen);
    EXPECT_EQ(hint.HintText(), QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"));
    QTest::mouseMove(frame.RBRichtNormal, QPoint(10, 5));
    EXPECT_EQ(hint.HintControl(), nullptr);
    hint.SetHintPause(500);
}

// Circular text has no visible choice here, yet the settings may hold it. The hidden button is
// checked all the same, its page appears without its group box, and vertical alignment is
// disabled.
TEST_F(GraphicTextFrame, BoundCircularTextShowsTheEmptyCirclePage)
{
    info.SetTextRichtung(trKreisfoermig);
    frame.SetInfos(&info);
    EXPECT_TRUE(frame.RBRichtKreisfoermig->isChecked());
    EXPECT_FALSE(frame.RBRichtKreisfoermig->isVisible());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSKreisfoermig);
    EXPECT_FALSE(frame.GBKreisfoermig->isVisible());
    EXPECT_FALSE(frame.CBVertAusrichtung->isEnabled());
    EXPECT_FALSE(frame.LbVertAusrichtung->isEnabled());
    EXPECT_TRUE(events.isEmpty());
}

// These two directions have no button in the frame. The button checked before stays as it is, and
// the settings keep their direction, because showing them must not write anything.
TEST_F(GraphicTextFrame, FormFillingAndDeformedKeepThePreviousButton)
{
    info.SetTextRichtung(trGeschwungen);
    frame.SetInfos(&info);
    for (const TTextRichtung richtung : {trFormFuellung, trDeformiert}) {
        TTextInfo other;
        other.SetTextRichtung(richtung);
        frame.SetInfos(&other);
        EXPECT_TRUE(frame.RBRichtGeschwungen->isChecked()) << richtung;
        EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSGeschwungen);
        EXPECT_EQ(other.TextRichtung(), richtung);
    }
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(GraphicTextFrame, DirectionsAngleAndAlignment)
{
    frame.SetInfos(&info);
    EXPECT_FALSE(frame.PnGedreht->Enabled());
    click(frame.RBRichtGedreht);
    EXPECT_EQ(info.TextRichtung(), trGedreht);
    EXPECT_TRUE(frame.PnGedreht->Enabled());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSLeer);
    frame.FIGedreht->Edit()->setFocus();
    frame.FIGedreht->Edit()->selectAll();
    QTest::keyClicks(frame.FIGedreht->Edit(), QStringLiteral("-45"));
    QTest::keyClick(frame.FIGedreht->Edit(), Qt::Key_Return);
    // Negative input is stored as its positive equivalent: -45 + 360 = 315.
    EXPECT_FLOAT_EQ(info.TxtAngle(), 315);

    click(frame.RBRichtGeschwungen);
    EXPECT_EQ(info.TextRichtung(), trGeschwungen);
    EXPECT_FALSE(frame.CBVertAusrichtung->isEnabled());
    EXPECT_FALSE(frame.PnGedreht->Enabled());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSGeschwungen);
    fwktest::savePng(Picture(frame), QStringLiteral("textlayout-graphictext.png"));
    click(frame.RBRichtNachUnten);
    EXPECT_EQ(info.TextRichtung(), trNachUnten);
    EXPECT_TRUE(frame.CBVertAusrichtung->isEnabled());

    // Drops the notices of the direction clicks, so the list below holds those of the two
    // alignments alone.
    events.clear();
    frame.CBHorzAusrichtung->SetValue(2);
    EXPECT_EQ(info.AlignmentH(), StringAlignmentFar);
    frame.CBVertAusrichtung->SetValue(0);
    EXPECT_EQ(info.AlignmentV(), StringAlignmentNear);
    // Each alignment change reports the alignment first and the general change after it, which
    // makes four entries for two changes.
    EXPECT_EQ(events, (QStringList{QStringLiteral("TextAusr"), QStringLiteral("Change"), QStringLiteral("TextAusr"),
                                   QStringLiteral("Change")}));
}

TEST_F(GraphicTextFrame, BindingLoadsAngleAndPathAndFiresNothing)
{
    info.SetTxtAngle(300);
    info.SetTextPfadTyp(tptBezier4);
    info.SetRotateChars(false);
    info.SetAlignmentH(StringAlignmentNear);
    frame.SetInfos(&info);
    // The reverse of the conversion on input: the stored 300 is shown as 300 - 360 = -60.
    EXPECT_DOUBLE_EQ(frame.FIGedreht->Value(), -60);
    EXPECT_EQ(frame.CBTextPfadTyp->Value(), int(tptBezier4));
    EXPECT_FALSE(frame.CBRotateChars->isChecked());
    EXPECT_EQ(frame.CBHorzAusrichtung->Value(), 0);
    EXPECT_TRUE(frame.RBRichtGeschwungen->isVisible());
    EXPECT_TRUE(events.isEmpty());
}
