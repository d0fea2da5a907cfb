// Every event of the panel's frames, driven through their controls: one undo step with its caption, redo emptied,
// the layout modified, one repaint, the snapshot renewed, and undo giving the field's record back byte for byte.
#include "tests/properties/panel_fixtures.h"

#include "editors/fill/frafuellung3.h"
#include "fields/schatten/feldschatten.h"
#include "properties/frames/frabild.h"
#include "properties/frames/frabildausrichtung.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/frainnerefuellung.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/frarahmen3.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <functional>

namespace {

using namespace panelstest;

// Works through a table of changes to areas, images and frames, each made with a control in one of
// the panel's frames. For each row a field is made, a step is put on the redo list, the field is
// shown and the control is used, and then the undo list, the flags and the field's record are
// compared with the state before. Two further tests check that edits of the same value stay
// separate steps and that a fill dialog records only when it is accepted. Here the steps are
// expected at once, without waiting for the event loop.
enum class Kind { Area, Image, Frame };

// The caption is the text expected on the undo step, and act gets the frame found by the class
// name in frameClass.
struct Row {
    const char* caption;
    Kind kind;
    const char* frameClass;
    std::function<void(QWidget* Frame)> act;
};

// Each row must change a value the fresh field does not already have and do so in a single action,
// because the test expects exactly one step.
const Row undoRows[] = {
    {"(Lage geändert)", Kind::Area, "TFraLageGroesse",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIPosX"), 12.35); }},
    {"(Größe geändert)", Kind::Area, "TFraLageGroesse",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIWidth"), 42.5); }},
    {"(Textabstand geändert)", Kind::Area, "TFraLageGroesse",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIAbstand"), 1.5); }},
    {"(Drehung geändert)", Kind::Area, "TFraLageGroesse",
     [](QWidget* f) { control<TImgSpeedBtn>(f, "BtnGrad090")->Click(); }},
    {"(Fixierung geändert)", Kind::Area, "TFraLageGroesse",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBFixiert")->click(); }},
    {"(Rahmen geändert)", Kind::Area, "TFraRahmenFuellung",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIDicke"), 0.7, 1); }},
    {"(Füllung geändert)", Kind::Area, "TFraRahmenFuellung",
     [](QWidget* f) { control<TOrvCheckPanel>(f, "CPFuellung")->CheckBox()->click(); }},
    {"(Drehung der Füllung / des Rahmens geändert)", Kind::Area, "TFraRahmenFuellung",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBMitDrehen")->click(); }},
    {"(Objektschatten geändert)", Kind::Area, "TFraSchatten",
     [](QWidget* f) { control<TDataComboBox>(f, "CBSchattenArt")->setCurrentIndex(1); }},
    {"(Einrastpunkt geändert)", Kind::Area, "TFraEinrastpunkt",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBRechts")->click(); }},
    {"(Bildausrichtung geändert)", Kind::Image, "TFraBildAusrichtung",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBHAlignFar")->click(); }},
    {"(Bild / Bild-Vignette geändert)", Kind::Image, "TFraBild",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBVignette")->click(); }},
    {"(innere Füllung geändert)", Kind::Frame, "TFraInnereFuellung",
     [](QWidget* f) { control<TMultilineCheckBox>(f, "CBFuellInnen")->click(); }},
};

struct UndoTableTest : PanelTest {
    // The default branch serves areas, so a kind added to the enum without its own case would
    // quietly be tested as an area.
    TFeldBasis* make(Kind K)
    {
        switch (K) {
        case Kind::Image: return image();
        case Kind::Frame: return frameField();
        default: return area();
        }
    }
    // Leaves one step on the redo list, as an undone earlier change would.
    void fillRedo(TFeldBasis* Feld)
    {
        // Records a step and takes it back at once, which leaves the undo list empty and one entry
        // to redo. The row's change then has something to discard.
        undo.AddUndoChanged(QStringLiteral("(vorher)"), Feld, true);
        QList<TFeldBasis*> sel;
        undo.Undo(sel);
        ASSERT_EQ(undo.RedoCount(), 1);
    }
};

// The redo entry is made before the field is shown and before the record is taken, so that neither
// the flag nor the comparison picks up that earlier step.
TEST_F(UndoTableTest, EveryEventIsOneStepThatUndoesToTheRecordBefore)
{
    for (const Row& row : undoRows) {
        SCOPED_TRACE(row.caption);
        undo.Clear();
        TFeldBasis* feld = make(row.kind);
        fillRedo(feld);
        show(feld);
        QWidget* f = frame(QString::fromLatin1(row.frameClass));
        ASSERT_NE(f, nullptr);
        // Cleared after the preparation, so only the change under test can set it again.
        LayoutModified = false;
        const QByteArray before = record(feld);
        // The text distance is kept in the field, not in every kind's record.
        const float abstand = feld->Abstand();

        row.act(f);

        ASSERT_EQ(undo.UndoCount(), 1);
        EXPECT_EQ(lastStep(), QString::fromUtf8(row.caption));
        EXPECT_EQ(undo.RedoCount(), 0);
        EXPECT_TRUE(LayoutModified);
        EXPECT_EQ(window.Repaints, 1);
        const QByteArray after = record(feld);
        // One of the two has to differ: a changed text distance need not show in the record, so it
        // is compared on its own.
        EXPECT_TRUE(after != before || feld->Abstand() != abstand);
        // The snapshot must already hold the new state, as the next change takes it as its
        // starting point.
        EXPECT_EQ(record(props->OldFeld()), after);

        QList<TFeldBasis*> sel;
        undo.Undo(sel);
        EXPECT_EQ(record(feld), before);
        EXPECT_FLOAT_EQ(feld->Abstand(), abstand);
        props->ShowPropsClear(true, false);
    }
}

// Two entries in the same input carry the same caption but must not be merged. The input is in
// millimetres and the field in tenths, so 10 and 20 become 100 and 200, and one undo goes back to
// 100.
TEST_F(UndoTableTest, TwoEditsAreTwoStepsAndUndoingTheSecondGivesTheFirst)
{
    TFeldBasis* feld = area();
    show(feld);
    auto* posX = control<TFloatInput>(frame(QStringLiteral("TFraLageGroesse")), "FIPosX");
    typeValue(posX, 10);
    const QByteArray afterFirst = record(feld);
    typeValue(posX, 20);
    ASSERT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(undo.UndoItem(0)->Text(), undo.UndoItem(1)->Text());
    EXPECT_FLOAT_EQ(feld->PosX(), 200);
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_EQ(record(feld), afterFirst);
    EXPECT_FLOAT_EQ(feld->PosX(), 100);
}

// The dialog works on the fill while it is open, so the step has to hold the state from before it
// opened for the undo to give the old record back.
TEST_F(UndoTableTest, AFillEditedThroughTheChooserHoldsTheStateBeforeTheDialog)
{
    TFeldBasis* feld = area();
    show(feld);
    const QByteArray before = record(feld);
    auto* chooser = frame(QStringLiteral("TFraRahmenFuellung"))->findChild<TFraFuellung3*>();
    ASSERT_NE(chooser, nullptr);
    // "Übernehmen" in the fill dialog.
    runner.Result = 1;
    // The button's handler is called directly, and the runner answers the dialog with the result
    // set beforehand.
    chooser->BtnFuellungClick();
    EXPECT_EQ(runner.Runs, 1);
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Füllung geändert)"));
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_EQ(record(feld), before);
    // Cancelled, the dialog records nothing.
    runner.Result = 2;
    chooser->BtnFuellungClick();
    // The undo above had emptied the list, so zero means that the cancelled dialog added nothing.
    EXPECT_EQ(undo.UndoCount(), 0);
}

} // namespace
