// Every event of the shape and passe-partout frames, driven through their controls: one step with its caption, the
// layout modified, and undo giving the field's record back byte for byte; showing a field records nothing.
#include "tests/properties/objectframes_fixtures.h"

#include "drawing/imagefilter/imageinfos.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/frafuellung3.h"
#include "properties/frames/fraobjshape.h"
#include "properties/frames/frappforminfo.h"
#include "properties/frames/frappfuellung.h"
#include "properties/frames/frappinnersize.h"
#include "properties/frames/frapprahmeninfos.h"
#include "properties/frames/frashape.h"
#include "properties/frames/frashapeparams.h"
#include "vectorshapes/polygoninfos.h"
#include "vectorshapes/extpolygons.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace panelstest;

// Describes the frames' events as table rows and checks that each is recorded as exactly one
// undoable step. A row holds the expected caption, the field to start from, the class name of the
// frame and the action on one control. The fixture's make turns the row into a field, and
// expectOneStep receives that field with the frame, the caption and the action. A second test
// shows fields without touching a control and expects unchanged records, no undo step and an
// unmodified layout.
struct ShapePPRow {
    const char* caption;
    // A shape field with this preset when set, else a passe-partout with these forms.
    TGPExtShapeForm shapeForm;
    TPassepartoutTyp outer, inner;
    const char* frameClass;
    std::function<void(QWidget* Frame)> act;
    // The page of the border's size rule the mat starts on.
    TPPFormSizeType sizeType = fstRelativ;
};

// The user's own outline serves as the mark for a row without a shape, so a row cannot start from
// a shape field with that form.
constexpr TGPExtShapeForm noShape = esfUserForm;
// These captions are compared with the recorded step, so they must match the program's texts to
// the letter, brackets included.
const char* const aussen = "(Äußere Form geändert)";
const char* const innen = "(Innere Form geändert)";
const char* const rand = "(Rand geändert)";
const char* const fuellung = "(Füllung geändert)";

// An action has to change something: a value equal to the one the field starts with would leave no
// step to find. The start forms are chosen so that the control used is on the open page, such as a
// cross for RBKrFest. Rows for shape fields carry pptRechteck twice, which make does not read.
const ShapePPRow shapePPRows[] = {
    {"(Shapeform geändert)", esfRectangle, pptRechteck, pptRechteck, "TFraObjShape",
     [](QWidget* f) { clickCellOf(control<TBitmapGrid>(f, "BGOuterForm"), esfRectKoncav); }},
    {"(Shapeform geändert)", esfRectKoncav, pptRechteck, pptRechteck, "TFraObjShape",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBVerschieden")->click(); }},
    {"(Shapeform geändert)", esfRectKoncav, pptRechteck, pptRechteck, "TFraObjShape",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIGleich"), 35, 1); }},
    {"(Shapeform geändert)", esfRoundRect, pptRechteck, pptRechteck, "TFraObjShape",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIValue3"), 45, 1); }},
    {aussen, noShape, pptRoundRect, pptOval, "TFraPPAussen",
     [](QWidget* f) { clickCellOf(control<TBitmapGrid>(f, "BGFormUmriss"), pptKreuz2); }},
    {aussen, noShape, pptRoundRect, pptOval, "TFraPPAussen",
     [](QWidget* f) { control<TMyCheckBox>(f, "CBEckeOL")->click(); }},
    {aussen, noShape, pptAchteck, pptOval, "TFraPPAussen",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIRundungA"), 3.5, 1); }},
    {aussen, noShape, pptPolygon, pptOval, "TFraPPAussen",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIEcken"), 9, 0); }},
    {aussen, noShape, pptSternPoly, pptOval, "TFraPPAussen",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FISchaerfe"), 70, 1); }},
    {aussen, noShape, pptKissen, pptOval, "TFraPPAussen",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIBuchtungO"), -4.5, 1); }},
    {aussen, noShape, pptKreuz1, pptOval, "TFraPPAussen",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBKrFest")->click(); }},
    {aussen, noShape, pptKreuz3, pptOval, "TFraPPAussen",
     [](QWidget* f) { typeValue(control<TIntInput>(f, "IIKrRelativ"), 30, 0); }},
    {aussen, noShape, pptRectKoncav, pptOval, "TFraPPAussen",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIGleich"), 40, 1); }},
    {innen, noShape, pptRoundRect, pptOval, "TFraPPInnen",
     [](QWidget* f) { clickCellOf(control<TBitmapGrid>(f, "BGFormUmriss"), pptRectHKonvex); }},
    {innen, noShape, pptRoundRect, pptRectVKoncav, "TFraPPInnen",
     [](QWidget* f) { control<TMyRadioButton>(f, "RBVerschieden")->click(); }},
    {rand, noShape, pptRoundRect, pptOval, "TFraPPRahmenInfos",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIRelativ"), 75, 1); }},
    {rand, noShape, pptRoundRect, pptOval, "TFraPPRahmenInfos",
     [](QWidget* f) { static_cast<TFraPPRahmenInfos*>(f)->FraInnerSize->PCGroessenArt->setCurrentIndex(2); }},
    {rand, noShape, pptRoundRect, pptOval, "TFraPPRahmenInfos",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIRelAbstandO"), 15, 1); }, fstRelAbstand},
    {rand, noShape, pptRoundRect, pptOval, "TFraPPRahmenInfos",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIAbsAbstandR"), 12.5, 1); }, fstAbsAbstand},
    {rand, noShape, pptRoundRect, pptOval, "TFraPPRahmenInfos",
     [](QWidget* f) { control<TLineStyleBox>(f, "LSBOuterLine")->ComboBox()->activated(3); }},
    {rand, noShape, pptRoundRect, pptOval, "TFraPPRahmenInfos",
     [](QWidget* f) { control<TLineStyleBox>(f, "LSBInnerLine")->ComboBox()->activated(2); }},
    {rand, noShape, pptRoundRect, pptOval, "TFraPPRahmenInfos",
     [](QWidget* f) { control<TFraFuellung3>(f, "FraFuellung")->CPFuellung->CheckBox()->click(); }},
    {fuellung, noShape, pptRoundRect, pptOval, "TFraPPFuellung",
     [](QWidget* f) { control<TFraFuellung3>(f, "FraFuellung")->CPFuellung->CheckBox()->click(); }},
    {fuellung, noShape, pptRoundRect, pptOval, "TFraPPFuellung",
     [](QWidget* f) { control<TDataComboBox>(f, "CBImageAspect")->setCurrentIndex(1); }},
    {fuellung, noShape, pptRoundRect, pptOval, "TFraPPFuellung",
     [](QWidget* f) { control<TDataComboBox>(f, "CBBildHAusr")->setCurrentIndex(2); }},
    {fuellung, noShape, pptRoundRect, pptOval, "TFraPPFuellung",
     [](QWidget* f) { control<TDataComboBox>(f, "CBBildVAusr")->setCurrentIndex(0); }},
    {fuellung, noShape, pptRoundRect, pptOval, "TFraPPFuellung",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FIRelativ"), 60, 1); }},
    {fuellung, noShape, pptRoundRect, pptOval, "TFraPPFuellung",
     [](QWidget* f) { control<TOrvCheckPanel>(f, "CPBildAnzeigen")->CheckBox()->click(); }},
};

struct ShapePPUndoTest : ObjectPanelTest {
    QTemporaryDir pictures;
    // Writes the picture on the first call and returns the same path afterwards, so the rows share
    // one file that goes away with the temporary folder.
    QString picturePath()
    {
        const QString path = pictures.filePath(QStringLiteral("bild.png"));
        if (!QFile::exists(path)) {
            QImage picture(30, 20, QImage::Format_ARGB32);
            picture.fill(Qt::darkGreen);
            picture.save(path);
        }
        return path;
    }
    void SetUp() override
    {
        // The base fixture is set up first, because the next line already works on its panel. The
        // group must be open for its frames to be reached.
        ObjectPanelTest::SetUp();
        openAll(*props->FPropGrp_Passepartout);
    }
    // Builds a new field for each row, so that the action of one row does not alter the start of
    // the next. The values are set directly on the field before it is shown, apart from the panel
    // and its undo.
    TFeldBasis* make(const ShapePPRow& R)
    {
        // The preset alone decides the kind of field: anything but the mark makes a shape, and the
        // two mat forms of the row are then ignored.
        if (R.shapeForm != noShape) {
            TFeldShape* feld = shape(R.shapeForm);
            // The rounded rectangle with a value per corner, so that its corner inputs are open.
            if (R.shapeForm == esfRoundRect)
                feld->OFPolygons()->PolygonInfos().SetSymetrisch(false);
            return feld;
        }
        TFeldPassepartout* feld = passepartout(R.outer, R.inner);
        // A picture is there, so that showing it asks for nothing; its boxes are reachable.
        feld->InnerBild()->LoadFromFile(picturePath());
        feld->SetZeigeBild(true);
        // A margin input can be reached only on its own page. The rows for FIRelAbstandO and
        // FIAbsAbstandR therefore start with fstRelAbstand and fstAbsAbstand, while the others
        // keep the default fstRelativ.
        feld->InnerSize().SizeType = R.sizeType;
        return feld;
    }
};

TEST_F(ShapePPUndoTest, EveryEventIsOneStepThatUndoesToTheRecordBefore)
{
    for (const ShapePPRow& row : shapePPRows) {
        // Many rows share caption and frame, so the trace adds the numbers of the three forms to
        // tell which one failed. The caption is made a std::string first, as two character
        // pointers cannot be added.
        SCOPED_TRACE(std::string(row.caption) + " " + row.frameClass + " " + std::to_string(int(row.shapeForm)) + "/"
                     + std::to_string(int(row.outer)) + "/" + std::to_string(int(row.inner)));
        expectOneStep(make(row), row.frameClass, row.caption, row.act);
    }
}

TEST_F(ShapePPUndoTest, ShowingShapesAndPassepartoutsRecordsNothingAndKeepsTheField)
{
    // A selection with and without adjustments, so that both the open and the closed adjustment
    // box are shown.
    const TGPExtShapeForm shapes[] = {esfRectangle,  esfRoundRect, esfRoundRect1, esfRectHKoncav,
                                      esfRectKonvex, esfEllipse,   esfFahne1};
    for (TGPExtShapeForm form : shapes) {
        TFeldShape* feld = shape(form);
        const QByteArray before = record(feld);
        show(feld);
        EXPECT_EQ(record(feld), before) << int(form);
    }
    // Takes every seventh form as a sample. The inner form lies three further on, so that the two
    // differ: outer 0 goes with inner 3, and the modulo brings numbers past the end back to the
    // start.
    for (int typ = 0; typ < PassepartoutTypCount; typ += 7) {
        TFeldPassepartout* feld =
            passepartout(TPassepartoutTyp(typ), TPassepartoutTyp((typ + 3) % PassepartoutTypCount));
        // Taken before the field is shown. A frame that writes a clamped or rounded value back
        // while it is being filled would make the two records differ.
        const QByteArray before = record(feld);
        show(feld);
        EXPECT_EQ(record(feld), before) << typ;
    }
    // Checked once after both loops, so it covers all the fields shown, including the changes from
    // one field to the next.
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_FALSE(LayoutModified);
}

} // namespace
