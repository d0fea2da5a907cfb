// Every event of the form, line and graphic frames, driven through their controls: one step with its caption,
// the layout modified, and undo giving the field's record back byte for byte; showing a field records nothing.
#include "tests/properties/objectframes_fixtures.h"

#include "properties/frames/fraobjform.h"
#include "properties/frames/fraobjgrafik.h"
#include "properties/frames/fraobjlinie.h"
#include "properties/frames/frashapeparams.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

#include <functional>

namespace {

using namespace panelstest;

// Runs a table of single user actions, each on a newly made field, and leaves the checking to
// expectOneStep. A row names the kind of field, the frame to look for, the expected caption and
// the action; make() builds the field in the state that action needs. A second test covers the
// opposite case, that showing a form without touching it changes nothing. Plain and patterned
// lines are separate kinds because some inputs matter only once a pattern is on.
enum class ObjKind { Form, Line, PatternLine, Graphic };

// The form type is read only for rows of kind Form; the others carry the rectangle as a filler.
// The action receives the frame and finds its control by object name, so renaming a control breaks
// the row at run time, not when compiling.
struct ObjectRow {
    const char* caption;
    ObjKind kind;
    TFormTyp typ;
    const char* frameClass;
    std::function<void(QWidget* Frame)> act;
};

const char* const objFormCaption = "(Form geändert)";

// Each action must really alter the field, since expectOneStep demands a record that differs from
// the one before. The first row, for example, goes from the rectangle at index 0 to the oval at
// index 5. A new row therefore needs a value other than the field's starting one. Line rows have
// two captions: one for the line's kind and thickness, one for its pattern.
const ObjectRow objectRows[] = {
    {objFormCaption, ObjKind::Form, ftRechteck, "TFraObjForm",
     [](QWidget* f) { control<TDataComboBox>(f, "CBFormType")->setCurrentIndex(5); }},
    {objFormCaption, ObjKind::Form, ftRechteck, "TFraObjForm",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBGleichseitig")->click(); }},
    {objFormCaption, ObjKind::Form, ftSechseckH, "TFraObjForm",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBAlteForm")->click(); }},
    {objFormCaption, ObjKind::Form, ftRoundRect, "TFraObjForm",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBEckeOL")->click(); }},
    {objFormCaption, ObjKind::Form, ftRoundRect, "TFraObjForm",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBRundungU")->click(); }},
    {objFormCaption, ObjKind::Form, ftAchteck, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIRundungA"), 3.5, 1); }},
    {objFormCaption, ObjKind::Form, ftPolygon, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIEcken"), 7, 0); }},
    {objFormCaption, ObjKind::Form, ftStern, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIDrehung"), 12.5, 1); }},
    {objFormCaption, ObjKind::Form, ftSternPoly, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FISchaerfe"), 70, 1); }},
    {objFormCaption, ObjKind::Form, ftSternAbger, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIAbrundung"), 35, 1); }},
    {objFormCaption, ObjKind::Form, ftKissen, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIBuchtungO"), -4.5, 1); }},
    {objFormCaption, ObjKind::Form, ftZylinder, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIBuchtungL"), 2, 1); }},
    {objFormCaption, ObjKind::Form, ftKreuz1, "TFraObjForm",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBKrFest")->click(); }},
    {objFormCaption, ObjKind::Form, ftKreuz2, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIKrRelativ"), 30, 0); }},
    {objFormCaption, ObjKind::Form, ftParallel, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIRelBasis"), 60, 0); }},
    {objFormCaption, ObjKind::Form, ftTrapez, "TFraObjForm",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBDeg90")->click(); }},
    {objFormCaption, ObjKind::Form, ftErhTafel, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIRahmenBreite"), 2.5, 1); }},
    {objFormCaption, ObjKind::Form, ftVertTafel, "TFraObjForm",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBRaAngabe")->click(); }},
    {objFormCaption, ObjKind::Form, ftErhTafel, "TFraObjForm",
     [](QWidget* f) { control<TOrvCheckPanel>(f, "CPTafelLinien")->CheckBox()->click(); }},
    {objFormCaption, ObjKind::Form, ftVertTafel, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FITLDicke"), 1.5, 1); }},
    {objFormCaption, ObjKind::Form, ftVertTafel, "TFraObjForm",
     [](QWidget* f) { control<TDataComboBox>(f, "CBTLStil")->setCurrentIndex(3); }},
    {objFormCaption, ObjKind::Form, ftDiagStreifen, "TFraObjForm",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIDStrHoehe"), 50, 0); }},
    {objFormCaption, ObjKind::Form, ftDiagStreifen, "TFraObjForm",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBDStrObenLinks")->click(); }},
    {"(Linienart geändert)", ObjKind::Line, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBRahmen")->click(); }},
    {"(Linienart geändert)", ObjKind::Line, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIDicke"), 2.25); }},
    {"(Linienmuster geändert)", ObjKind::Line, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBMuster")->click(); }},
    {"(Linienmuster geändert)", ObjKind::PatternLine, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { control<TDataComboBox>(f, "CBMusterType")->setCurrentIndex(3); }},
    {"(Linienmuster geändert)", ObjKind::PatternLine, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBOhneHintergrund")->click(); }},
    {"(Linienmuster geändert)", ObjKind::PatternLine, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIMusterDicke"), 60, 0); }},
    {"(Linienmuster geändert)", ObjKind::PatternLine, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIMusterLaenge"), 150, 0); }},
    {"(Linienmuster geändert)", ObjKind::PatternLine, ftRechteck, "TFraObjLinie",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIMusterAbstand"), 300, 0); }},
    {"(Grafik geändert)", ObjKind::Graphic, ftRechteck, "TFraObjGrafik",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBStretch")->click(); }},
};

// Builds the field for a row. Lines come with or without a pattern: the row that ticks the pattern
// box starts from a plain line, while those that set the pattern's kind, thickness, length or
// distance start from a patterned one.
struct ObjectUndoTest : ObjectPanelTest {
    TFeldBasis* make(const ObjectRow& R)
    {
        switch (R.kind) {
        case ObjKind::Form: {
            // The sunken board with its lines on, so that their inputs can be reached.
            TFeldForm* feld = form(R.typ);
            // Off for every other form, the raised board included, so the row that clicks its
            // lines box switches them on.
            feld->SetTafelLinien(R.typ == ftVertTafel);
            return feld;
        }
        case ObjKind::Line: return line(false);
        case ObjKind::PatternLine: return line(true);
        case ObjKind::Graphic: return graphic();
        }
        // Not reached for the four kinds above, as each case returns.
        return nullptr;
    }
};

// The rows do not depend on each other: expectOneStep empties the undo list before it shows the
// field and closes the panel's view of it at the end.
TEST_F(ObjectUndoTest, EveryEventIsOneStepThatUndoesToTheRecordBefore)
{
    for (const ObjectRow& row : objectRows) {
        SCOPED_TRACE(std::string(row.caption) + " " + row.frameClass + " " + std::to_string(int(row.typ)));
        // A fatal assertion in there leaves only that function, so the remaining rows still run
        // and the trace tells which one failed.
        expectOneStep(make(row), row.frameClass, row.caption, row.act);
    }
}

// Filling the inputs from a field could be mistaken for typing, and a bound could correct a stored
// value on the way. Comparing the record before and after showing catches both for each kind.
TEST_F(ObjectUndoTest, ShowingEveryKindOfFormRecordsNothingAndKeepsTheField)
{
    TFormTypList kinds;
    FillFormTypList(kinds);
    // Added by hand so that this kind is covered too; the chooser does not offer it, yet a field
    // can have it.
    kinds.append({QStringLiteral("3-D"), ftStern3D});
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first.toStdString());
        TFeldForm* feld = form(kind.second);
        // Taken after the form type is set and before the panel sees the field, so any difference
        // comes from showing it.
        const QByteArray before = record(feld);
        show(feld);
        EXPECT_EQ(record(feld), before);
        // Neither the undo list nor the modified flag is reset between kinds, so both must stay
        // untouched over the whole loop. After a failure, look at the first kind reported, because
        // later ones may only repeat it.
        EXPECT_EQ(undo.UndoCount(), 0);
        EXPECT_FALSE(LayoutModified);
        EXPECT_EQ(feld->FormTyp(), kind.second);
    }
}

} // namespace
