// Tests of the filter frames: conversions, choice lists, defaults, when a step is written and the enable rules.
#include "editors/imagesource/filterframes.h"

#include "drawing/imagefilter/filtersteps.h"
#include "drawing/imagefilter/imageinfos.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/imagesource_support.h"
#include "tests/common/wheel_turns.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/zoomtrackbar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using imagesourcetest::SavePicture;

// Serialises a step through its own Write, so that comparing two results covers everything the
// step would store.
QByteArray StepBytes(const TBildFilterBasis& step)
{
    return fwktest::written([&](TWriter& w) { step.Write(w); });
}

// A frame bound to a new step of its type, counting what it reports.
struct TBoundFrame {
    // Members are initialised in the order of their declaration, so infos exists before AddEffekt
    // is called on it and the frame is built last. The type passed here also decides which class a
    // test may cast Step to.
    explicit TBoundFrame(TBildFilterTyp typ) : Step(infos.AddEffekt(typ)), Frame(CreateFilterFrame(typ, nullptr))
    {
        // Set before SetValues, so that reports fired while binding would be counted too. Tests
        // that expect an exact count rely on binding adding none.
        Frame->OnChanged = [this](QObject*) { ++Changes; };
        Frame->SetValues(Step);
        Frame->show();
        // Lets the layout settle, because tests read widget positions and send mouse events by
        // coordinates.
        QApplication::processEvents();
    }
    // Finds a control by its object name. The expectation does not stop the test, so a wrong name
    // is reported with its text before the caller gets the null pointer.
    template <class T>
    T* child(const char* name) const
    {
        T* c = Frame->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // For tests that write fields of the step directly: the frame shows such values only after it
    // has read the step again.
    void rebind() { Frame->SetValues(Step); }
    TImageInfos infos;
    // A plain pointer to the step added to infos; nothing in this struct deletes it. The frame,
    // declared after infos, is destroyed before it.
    TBildFilterBasis* Step;
    std::unique_ptr<TFraBFFilter> Frame;
    int Changes = 0;
};

} // namespace

TEST(FilterFrames, ConversionsOfSlidersAndInputs)
{
    // Each row holds two independent checks: Stored must be displayed as Shown, and moving the
    // control to MoveTo must store StoredAfter.
    struct TCase {
        TBildFilterTyp Typ;
        const char* Input;
        int Stored;
        int Shown;
        int MoveTo;
        int StoredAfter;
    };
    // Brightness, contrast and colour shares map 256 to 100 percent: 33 * 256 / 100 is 84.48 and
    // stores 84, while -33 stores -84, so the fraction is cut towards zero. Saturation is shifted
    // as well: 256 is neutral and shows 0, 0 shows -100, and 100 stores 512. Opacity and the
    // solarise channels use 255, so 50 percent gives 127. Threshold and distortion factor pass
    // unchanged.
    const TCase cases[] = {
        {bft_Helligkeit, "IIHelligkeit", -128, -50, 33, 84},
        {bft_Helligkeit, "IIKontrast", 256, 100, -33, -84},
        {bft_Farben, "IISaettigung", 256, 0, -100, 0},
        {bft_Farben, "IISaettigung", 0, -100, 100, 512},
        {bft_Farben, "IIRot", 128, 50, -100, -256},
        {bft_Deckungsgrad, "IIDeckungsgrad", 255, 100, 50, 127},
        {bft_Solarise3, "IIRed", 0, 0, 100, 255},
        {bft_Solarise3, "IIBlue", 255, 100, 40, 102},
        {bft_Transparenz, "IISchwelle", 4, 4, 200, 200},
        {bft_Distortion, "IIFaktor", 5, 5, 50, 50},
    };
    for (const TCase& c : cases) {
        // Names the input in a failure message, since all rows share the same two expectations.
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(FilterFrameShown(c.Typ, QString::fromLatin1(c.Input), c.Stored), c.Shown);
        EXPECT_EQ(FilterFrameStored(c.Typ, QString::fromLatin1(c.Input), c.MoveTo), c.StoredAfter);
    }

    // The same through a real frame: the stored value shows converted, a slider step stores converted.
    TBoundFrame brightness(bft_Helligkeit);
    static_cast<TBF_Helligkeit*>(brightness.Step)->Helligkeit = -128;
    // The field was set behind the frame's back, so it has to be read again before its controls
    // are compared.
    brightness.rebind();
    EXPECT_EQ(brightness.child<TIntInput>("IIHelligkeit")->Value(), -50);
    EXPECT_EQ(brightness.child<TZoomTrackBar>("TBHelligkeit")->Position(), -50);
    // Moving the slider by program stores at once and carries the number input along; no mouse
    // release is needed.
    brightness.child<TZoomTrackBar>("TBHelligkeit")->SetPosition(33);
    EXPECT_EQ(static_cast<TBF_Helligkeit*>(brightness.Step)->Helligkeit, 84);
    EXPECT_EQ(brightness.child<TIntInput>("IIHelligkeit")->Value(), 33);

    TBoundFrame colours(bft_Farben);
    // A new step holds the neutral saturation 256, which shows as 0.
    EXPECT_EQ(colours.child<TIntInput>("IISaettigung")->Value(), 0);
    colours.child<TZoomTrackBar>("TBSaettigung")->SetPosition(-100);
    EXPECT_EQ(static_cast<TBF_Farben*>(colours.Step)->Saettigung, 0);
    colours.child<TZoomTrackBar>("TBSaettigung")->SetPosition(100);
    EXPECT_EQ(static_cast<TBF_Farben*>(colours.Step)->Saettigung, 512);

    TBoundFrame opacity(bft_Deckungsgrad);
    EXPECT_EQ(opacity.child<TIntInput>("IIDeckungsgrad")->Value(), 100);
    opacity.child<TZoomTrackBar>("TBDeckungsgrad")->SetPosition(50);
    EXPECT_EQ(static_cast<TBF_Deckungsgrad*>(opacity.Step)->Deckungsgrad, 127);

    TBoundFrame solarise(bft_Solarise3);
    solarise.child<TZoomTrackBar>("TBGreen")->SetPosition(100);
    EXPECT_EQ(static_cast<TBF_Solarise3*>(solarise.Step)->Green, 255);
}

TEST(FilterFrames, ChoiceListsShowTheirEntriesAndStoreTheirNumbers)
{
    using L = QList<TFilterChoice>;
    // Texts and numbers are compared as separate lists, so a failure shows whether the wording or
    // the numbering is off.
    auto texts = [](const L& list) {
        QStringList result;
        for (const TFilterChoice& c : list)
            result << c.Text;
        return result;
    };
    auto values = [](const L& list) {
        QList<int> result;
        for (const TFilterChoice& c : list)
            result << c.Value;
        return result;
    };
    // Texts and Values run in parallel: entry i of one belongs to entry i of the other.
    struct TCase {
        TBildFilterTyp Typ;
        const char* List;
        QStringList Texts;
        QList<int> Values;
    };
    const QString shiftRight = QStringLiteral("Verschiebe Rot, Grün, Blau zu Grün, Blau, Rot");
    const QString shiftLeft = QStringLiteral("Verschiebe Rot, Grün, Blau zu Blau, Rot, Grün");
    // The order shown is not the order of the numbers. In the smoothing list, the third entry
    // stores 9 and the fourth 1. Nor does a text fix its number: the shift to the left is 1 in
    // both CBShiftType and CBColorSwap, but the shift to the right is 2 in the first and 0 in the
    // second. The filter sizes also end differently: oil painting stops at 15, colour average adds
    // 17, and fuzzy blur goes from 15 to 19.
    const TCase cases[] = {
        {bft_Cartoon,
         "CBSmoothFilter",
         {"Keine", "Durchschitt (3 × 3)", "Durchschitt (5 × 5)", "Gaußscher (3 × 3)", "Gaußscher (5 × 5)",
          "Gaußscher (7 × 7)", "Mittelwert (3 × 3)", "Mittelwert (5 × 5)", "Mittelwert (7 × 7)", "Mittelwert (9 × 9)",
          "Schärfe (3 × 3)", "Tiefpass (3 × 3)", "Tiefpass (5 × 5)"},
         {0, 8, 9, 1, 2, 3, 4, 5, 6, 7, 12, 10, 11}},
        {bft_ColorAverage, "CBShiftType", {"Keine Farbverschiebung", shiftRight, shiftLeft}, {0, 2, 1}},
        {bft_AbstractColors, "CBShiftType", {"Keine Farbverschiebung", shiftRight, shiftLeft}, {0, 2, 1}},
        {bft_AbstractColors,
         "CBEdgeType",
         {"Schwarz", "Weiß", "Halbe Intensität", "Doppelte Intesität", "Farbumkehrung"},
         {0, 1, 2, 3, 4}},
        {bft_DilateAndErode,
         "CBMorphology",
         {"Dilatation (Ausdehnung)", "Erosion (Abtragung)", "Offen (Erosion + Dilatation)",
          "Geschlossen (Dilatation + Erosion)"},
         {0, 1, 2, 3}},
        {bft_SwapColors,
         "CBColorSwap",
         {shiftRight, shiftLeft, "Tausche Blau und Rot", "Tausche Grün und Blau", "Tausche Rot und Grün"},
         {0, 1, 2, 3, 4}},
        {bft_StainedGlass,
         "CBDistanceType",
         {"Euklidischer Abstand", "Manhattan-Metrik", "Tschebyschow-Distanz"},
         {0, 1, 2}},
        {bft_OilPainting, "CBFilterSize", {"3", "5", "7", "9", "11", "13", "15"}, {3, 5, 7, 9, 11, 13, 15}},
        {bft_ColorAverage, "CBFilterSize", {"3", "5", "7", "9", "11", "13", "15", "17"}, {3, 5, 7, 9, 11, 13, 15, 17}},
        {bft_FuzzyBlur, "CBFilterSize", {"3", "5", "7", "9", "11", "13", "15", "19"}, {3, 5, 7, 9, 11, 13, 15, 19}},
        {bft_Blur, "CBFilter", {"3×3 - Filter", "5×5 - Filter"}, {cftBlur3x3, cftBlur5x5}},
        {bft_GaussianBlur,
         "CBFilter",
         {"Standardfilter", "3×3 - Filter", "5×5 - Filter"},
         {0, cftGaussian3x3, cftGaussian5x5}},
        {bft_Motion,
         "CBFilter",
         {"Standardfilter", "Von Links nach Rechts", "Von Rechts nach Links"},
         {cftMotion, cftMotionLeftToRight, cftMotionRightToLeft}},
        {bft_Emboss,
         "CBFilter",
         {"Standardfilter", "Einfacher Filter", "45° Filter", "-45° Filter", "Intensiv"},
         {0, cftEmboss, cftEmboss45, cftEmbossTLBR, cftIntenseEmboss}},
        {bft_Sharpen,
         "CBFilter",
         {"Standardfilter", "3×3 - Filter A", "3×3 - Filter B", "5×5 - Filter", "Intensiv"},
         {cftSharpen, cftSharpen3x3, cftSharpen3x3Factor, cftSharpen5x5, cftIntenseSharpen}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.List);
        // First the list is checked as data, without a widget; below, the combo box of a real
        // frame must agree with it.
        const L list = FilterFrameChoices(c.Typ, QString::fromLatin1(c.List));
        EXPECT_EQ(texts(list), c.Texts);
        EXPECT_EQ(values(list), c.Values);
        // The frame's list holds the same entries.
        TBoundFrame frame(c.Typ);
        auto* combo = frame.child<TDataComboBox>(c.List);
        // Has to stop here on a mismatch, because the loop below uses the combo's count to index
        // the expected texts and values.
        ASSERT_EQ(combo->count(), c.Texts.size());
        for (int i = 0; i < combo->count(); ++i) {
            EXPECT_EQ(combo->itemText(i), c.Texts[i]);
            EXPECT_EQ(combo->Values(i), c.Values[i]);
        }
    }
    // The edge list has no "Standardfilter" and starts with the simple filter.
    const L edges = FilterFrameChoices(bft_EdgeDetection, QStringLiteral("CBFilter"));
    // Guards the two calls of first(), which need a list with at least one entry.
    ASSERT_FALSE(edges.isEmpty());
    EXPECT_EQ(edges.first().Text, QStringLiteral("Einfacher Filter"));
    EXPECT_EQ(edges.first().Value, int(cftEdgeDetection));

    // Choosing an entry stores its number.
    TBoundFrame cartoon(bft_Cartoon);
    // Index 10 is the sharpening entry, whose number is 12. The step must receive that number and
    // not the list position.
    cartoon.child<TDataComboBox>("CBSmoothFilter")->setCurrentIndex(10);
    EXPECT_EQ(static_cast<TBF_Cartoon*>(cartoon.Step)->SmoothFilter, sftSharpen3x3);
    // Exactly one report: filling and preselecting the list while binding added none.
    EXPECT_EQ(cartoon.Changes, 1);
}

TEST(FilterFrames, EveryFrameShowsTheDefaultsOfANewStepAndLeavesItsBytes)
{
    // Walks through the whole range of effect types, so a new type inside it needs a frame as
    // well.
    for (int typ = FirstEffektTyp; typ <= LastEffektTyp; ++typ) {
        SCOPED_TRACE(typ);
        TImageInfos infos;
        TBildFilterBasis* step = infos.AddEffekt(TBildFilterTyp(typ));
        // Taken before the frame exists. A percent slider has fewer positions than there are
        // stored values, so writing back while binding could alter a step that the user merely
        // looked at.
        const QByteArray before = StepBytes(*step);
        std::unique_ptr<TFraBFFilter> frame(CreateFilterFrame(typ, nullptr));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->FilterTyp(), typ);
        int changes = 0;
        // Set ahead of SetValues, so that a report during binding is caught.
        frame->OnChanged = [&](QObject*) { ++changes; };
        frame->SetValues(step);
        EXPECT_EQ(StepBytes(*step), before);
        EXPECT_EQ(changes, 0);
        // A frame without parameters must say so in its label instead of appearing empty.
        if (!frame->HasParameters()) {
            auto* note = frame->findChild<QLabel*>(QStringLiteral("Label1"));
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text(), QStringLiteral("Keine weiteren Einstellungen notwendig."));
        }
    }
    struct TShown {
        TBildFilterTyp Typ;
        const char* Control;
        QString Text;
    };
    // The default is not always the first entry: the smoothing list starts with "Keine" but a new
    // step shows the third entry.
    const TShown combos[] = {
        {bft_Cartoon, "CBSmoothFilter", QStringLiteral("Durchschitt (5 × 5)")},
        {bft_EdgeDetection, "CBFilter", QStringLiteral("Einfacher Filter")},
        {bft_Blur, "CBFilter", QStringLiteral("3×3 - Filter")},
        {bft_Motion, "CBFilter", QStringLiteral("Standardfilter")},
        {bft_Sharpen, "CBFilter", QStringLiteral("Standardfilter")},
        {bft_Emboss, "CBFilter", QStringLiteral("Standardfilter")},
        {bft_GaussianBlur, "CBFilter", QStringLiteral("Standardfilter")},
        {bft_StainedGlass, "CBDistanceType", QStringLiteral("Euklidischer Abstand")},
        {bft_ColorAverage, "CBShiftType", QStringLiteral("Keine Farbverschiebung")},
        {bft_AbstractColors, "CBEdgeType", QStringLiteral("Schwarz")},
        {bft_DilateAndErode, "CBMorphology", QStringLiteral("Dilatation (Ausdehnung)")},
        {bft_FuzzyBlur, "CBFilterSize", QStringLiteral("3")},
    };
    for (const TShown& s : combos) {
        TBoundFrame frame(s.Typ);
        EXPECT_EQ(frame.child<TDataComboBox>(s.Control)->currentText(), s.Text) << s.Control;
    }
    struct TNumber {
        TBildFilterTyp Typ;
        const char* Input;
        int Value;
    };
    // The same input name can have different defaults in different frames: IISchwelle starts at
    // 128, 4 or 25, depending on the type.
    const TNumber numbers[] = {
        {bft_Bitonal, "IISchwelle", 128},
        {bft_Transparenz, "IISchwelle", 4},
        {bft_Cartoon, "IISchwellwert", 80},
        {bft_OilPainting, "IIIntensitaet", 25},
        {bft_OilPainting, "IISchwellwert", 100},
        {bft_ColorSubstitution, "IISchwelle", 25},
        {bft_Distortion, "IIFaktor", 5},
        {bft_SplitBlur, "IIStaerke", 10},
        {bft_Mosaik, "IIStaerke", 25},
        {bft_SepiaMono, "IIStaerke", 50},
        {bft_StainedGlass, "IIBlockSize", 40},
        {bft_StainedGlass, "IISchwellwert", 5},
        {bft_AbstractColors, "IISchwellwert", 50},
    };
    for (const TNumber& n : numbers) {
        TBoundFrame frame(n.Typ);
        EXPECT_EQ(frame.child<TIntInput>(n.Input)->Value(), n.Value) << n.Input;
    }
    TBoundFrame glass(bft_StainedGlass);
    EXPECT_DOUBLE_EQ(glass.child<TFloatInput>("FIFaktor")->Value(), 2.0);
    TBoundFrame fuzzy(bft_FuzzyBlur);
    EXPECT_DOUBLE_EQ(fuzzy.child<TFloatInput>("FIEdgeFactor1")->Value(), 0.5);
    EXPECT_DOUBLE_EQ(fuzzy.child<TFloatInput>("FIEdgeFactor2")->Value(), 2.0);
    TBoundFrame bitonal(bft_Bitonal);
    EXPECT_TRUE(bitonal.child<QAbstractButton>("CBGrayscale")->isChecked());
    // The colour boxes of a frame stand in one column, whatever their labels' widths.
    EXPECT_EQ(bitonal.child<QWidget>("CBDarkColor")->x(), bitonal.child<QWidget>("CBLightColor")->x());
    TBoundFrame substitution(bft_ColorSubstitution);
    EXPECT_EQ(substitution.child<QWidget>("CBSourceColor")->x(), substitution.child<QWidget>("CBNewColor")->x());
    TBoundFrame transparency(bft_Transparenz);
    // With automatic transparency on, no colour has to be chosen, so the colour panel starts
    // disabled.
    EXPECT_TRUE(transparency.child<QAbstractButton>("RBTransAuto")->isChecked());
    EXPECT_FALSE(transparency.child<QWidget>("PnTransFarbe")->isEnabled());
}

TEST(FilterFrames, ASliderWritesOnReleaseAndATypedValueOnce)
{
    TBoundFrame frame(bft_Helligkeit);
    auto* slider = frame.child<TZoomTrackBar>("TBHelligkeit");
    TTrackBar* bar = slider->TrackBar();
    auto* step = static_cast<TBF_Helligkeit*>(frame.Step);
    // Half the height keeps the pointer on the bar while only its horizontal position changes.
    const int y = bar->height() / 2;
    // The press lands on position 0, where the slider of a new step stands, so the moves that
    // follow drag it.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->TickPosition(0), y));
    for (int v = 5; v <= 40; v += 5)
        QTest::mouseMove(bar, QPoint(bar->TickPosition(v), y));
    // Eight moves have gone by without a report or a write; both wait for the release.
    EXPECT_EQ(frame.Changes, 0);
    EXPECT_EQ(step->Helligkeit, 0);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->TickPosition(40), y));
    EXPECT_EQ(frame.Changes, 1);
    EXPECT_NE(step->Helligkeit, 0);
    // The expected value is worked out from the position reached and not from 40, since turning a
    // pixel back into a position may land next to it.
    EXPECT_EQ(step->Helligkeit, slider->Position() * 256 / 100);
    EXPECT_EQ(frame.child<TIntInput>("IIHelligkeit")->Value(), slider->Position());

    // A typed value moves the slider, which writes once.
    auto* input = frame.child<TIntInput>("IIKontrast");
    QLineEdit* edit = input->Edit();
    edit->setFocus();
    // Selects the old text so that the typed digits replace it. Return then commits the value.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("40"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The count runs on from the drag: one report from there and one for the typed value. Typing 4
    // and then 0 must not report by itself.
    EXPECT_EQ(frame.Changes, 2);
    // 40 * 256 / 100 is 102.4, stored as 102.
    EXPECT_EQ(step->Kontrast, 102);
    EXPECT_EQ(frame.child<TZoomTrackBar>("TBKontrast")->Position(), 40);
}

TEST(FilterFrames, AWheelTurnOverASliderWritesOnceTheWheelRests)
{
    TBoundFrame frame(bft_Helligkeit);
    auto* slider = frame.child<TZoomTrackBar>("TBHelligkeit");
    auto* step = static_cast<TBF_Helligkeit*>(frame.Step);
    // A touchpad's notch in twelve pieces: the slider follows, the filter waits for the end.
    for (int i = 0; i < 12; ++i)
        fwktest::turnWheel(slider->TrackBar(), QPoint(0, 10));
    // The twelve turns of 10 add up to 120, one full wheel notch in Qt's units. The slider has
    // moved, but nothing has been reported yet.
    EXPECT_GT(slider->Position(), 0);
    EXPECT_EQ(frame.Changes, 0);
    // Runs the event loop until the first report, as the delayed write depends on a timer that
    // needs it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.Changes > 0; }));
    // Waits for twice the delay after the first report, so that a second, late one would still be
    // caught by the exact count below.
    QTest::qWait(2 * TTrackBar::WheelEndDelay);
    EXPECT_EQ(frame.Changes, 1);
    EXPECT_EQ(step->Helligkeit, slider->Position() * 256 / 100);
    EXPECT_EQ(frame.child<TIntInput>("IIHelligkeit")->Value(), slider->Position());
}

TEST(FilterFrames, ResetButtonsWriteEachSliderAndUntickGreyFirst)
{
    TBoundFrame brightness(bft_Helligkeit);
    auto* b = static_cast<TBF_Helligkeit*>(brightness.Step);
    // Both values differ from 0, so each slider really has to move when the button is pressed.
    b->Helligkeit = 50;
    b->Kontrast = -70;
    brightness.rebind();
    brightness.child<QPushButton>("BtnOrgValues")->click();
    // One report for each slider. The writes above and the rebinding are not counted.
    EXPECT_EQ(brightness.Changes, 2);
    EXPECT_EQ(b->Helligkeit, 0);
    EXPECT_EQ(b->Kontrast, 0);

    TBoundFrame colours(bft_Farben);
    auto* f = static_cast<TBF_Farben*>(colours.Step);
    // Every field starts away from its neutral value, so each step of the reset leaves a visible
    // trace.
    f->Graustufen = true;
    f->Saettigung = 512;
    f->AnteilRot = 128;
    f->AnteilGruen = -128;
    f->AnteilBlau = 256;
    colours.rebind();
    // Grey scale locks the colour sliders, yet the reset button must still be able to reset them.
    EXPECT_FALSE(colours.child<QWidget>("PnFarben")->isEnabled());
    // What the step holds at each report: grey scale goes first, then the sliders in their order.
    QList<std::array<int, 5>> seen;
    // Replaces the counting handler by one that copies the state of the step at each report, which
    // makes the order of the writes visible.
    colours.Frame->OnChanged = [&](QObject*) {
        seen.append({f->Graustufen ? 1 : 0, f->Saettigung, f->AnteilRot, f->AnteilGruen, f->AnteilBlau});
    };
    colours.child<QPushButton>("BtnOrgValues")->click();
    // Five reports: one for grey scale and four for the sliders. Stops on any other number,
    // because entries up to index 4 are read next.
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0], (std::array<int, 5>{0, 512, 128, -128, 256}));
    // Saturation returns to 256, its neutral value, while the colour shares return to 0.
    EXPECT_EQ(seen[1], (std::array<int, 5>{0, 256, 128, -128, 256}));
    EXPECT_EQ(seen[4], (std::array<int, 5>{0, 256, 0, 0, 0}));
    // Clearing grey scale also unlocked the panel again.
    EXPECT_TRUE(colours.child<QWidget>("PnFarben")->isEnabled());
}

TEST(FilterFrames, EnableRulesFollowTheStep)
{
    TBoundFrame colours(bft_Farben);
    auto* grey = colours.child<QAbstractButton>("CBGraustufen");
    // Clicks near the left edge, where a check box draws its mark, at half height. A real mouse
    // click is used instead of setting the state by program.
    QTest::mouseClick(grey, Qt::LeftButton, Qt::NoModifier, QPoint(6, grey->height() / 2));
    EXPECT_TRUE(static_cast<TBF_Farben*>(colours.Step)->Graustufen);
    EXPECT_FALSE(colours.child<QWidget>("PnFarben")->isEnabled());
    EXPECT_FALSE(colours.child<QWidget>("TBSaettigung")->isEnabled());
    EXPECT_EQ(colours.Changes, 1);

    TBoundFrame gauss(bft_GaussianBlur);
    EXPECT_TRUE(gauss.child<QWidget>("PnStaerke")->isEnabled());
    // The strength applies only to the standard filter. Index 2 picks the fixed 5×5 filter and
    // disables its panel; going back to index 0 enables it again.
    gauss.child<TDataComboBox>("CBFilter")->setCurrentIndex(2);
    EXPECT_EQ(static_cast<TConvolutionStep*>(gauss.Step)->FilterType(), cftGaussian5x5);
    EXPECT_FALSE(gauss.child<QWidget>("PnStaerke")->isEnabled());
    gauss.child<TDataComboBox>("CBFilter")->setCurrentIndex(0);
    EXPECT_TRUE(gauss.child<QWidget>("PnStaerke")->isEnabled());

    TBoundFrame transparency(bft_Transparenz);
    // Choosing a colour by hand clears the automatic mode in the step and unlocks the colour
    // panel.
    transparency.child<QAbstractButton>("RBTransFarbe")->click();
    EXPECT_FALSE(static_cast<TBF_Transparenz*>(transparency.Step)->TransAuto);
    EXPECT_TRUE(transparency.child<QWidget>("PnTransFarbe")->isEnabled());
}

// Pictures every frame of the filter menu on one sheet, with its menu caption above it, for
// viewing side by side.
TEST(FilterFrames, SheetOfAllFrames)
{
    const int columns = 6;
    QList<QImage> shots;
    QStringList captions;
    int cellW = 0;
    int cellH = 0;
    for (const TBildFilterMenuEntry& entry : BildFilterMenuEntries()) {
        TBoundFrame frame(TBildFilterTyp(entry.Tag));
        // At least 330 wide, so that narrow frames are comparable; the height follows the size
        // hint unless that is below 10.
        frame.Frame->resize(frame.Frame->sizeHint().expandedTo(QSize(330, 10)));
        QApplication::processEvents();
        shots.append(editorstest::Picture(*frame.Frame));
        captions.append(entry.Caption);
        // The largest width and height seen set the size of all cells, so no picture runs into its
        // neighbour.
        cellW = std::max(cellW, shots.last().width());
        cellH = std::max(cellH, shots.last().height());
    }
    // Rounds up so that a part-filled last row gets its space: 37 pictures in 6 columns give 42 /
    // 6 = 7 rows.
    const int rows = (int(shots.size()) + columns - 1) / columns;
    // Each cell adds 8 pixels of gap to the right and 24 below: 20 for the caption and 4 between
    // rows.
    QImage sheet((cellW + 8) * columns, (cellH + 24) * rows, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < shots.size(); ++i) {
        const int x = (i % columns) * (cellW + 8);
        const int y = (i / columns) * (cellH + 24);
        p.setPen(Qt::black);
        p.drawText(QRect(x, y, cellW, 20), Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
        p.drawImage(x, y + 20, shots[i]);
    }
    // Ends painting before the image is saved, while the painter object itself lives on to the end
    // of the test.
    p.end();
    SavePicture(sheet, QStringLiteral("filter_frames_sheet.png"));
    // Fixes the number of menu entries. The check comes last, so the sheet is already written when
    // the count differs.
    EXPECT_EQ(shots.size(), 37);
}
