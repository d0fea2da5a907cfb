// The shape and passe-partout frames as the user meets them in the panel: the preset grid and its adjustments, the
// parameter pages of the mat forms, the size rules, the picture switch and the alignment rule.
#include "tests/properties/objectframes_fixtures.h"

#include "drawing/imagefilter/imageinfos.h"
#include "properties/frames/fraobjshape.h"
#include "properties/frames/frappforminfo.h"
#include "properties/frames/frappfuellung.h"
#include "properties/frames/frappinnersize.h"
#include "properties/frames/frapprahmeninfos.h"
#include "properties/frames/frashape.h"
#include "properties/frames/frashapeparams.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/polygonbitmaps.h"
#include "vectorshapes/polygoninfos.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/orvpanel.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>

#include <set>

namespace {

using namespace panelstest;

// Runs the shape and passe-partout frames inside the property panel by operating their real
// controls, then compares what the frame shows with what the field holds. A test makes a field,
// puts it in the panel with show, and acts through clickCellOf, typeValue or a click. It then
// checks the field's values, its record and the undo count. SetUp opens the passe-partout group
// before a test asks for its frames. The accessors look a frame up by class name and cast it
// unchecked, so name and type have to be kept in step; the outer and inner form share one class
// under two names.
struct ShapePPTest : ObjectPanelTest {
    QTemporaryDir pictures;
    void SetUp() override
    {
        ObjectPanelTest::SetUp();
        openAll(*props->FPropGrp_Passepartout);
    }
    TFraObjShape* shapeFrame() { return static_cast<TFraObjShape*>(frame(QStringLiteral("TFraObjShape"))); }
    TFraPPFormInfo* aussen() { return static_cast<TFraPPFormInfo*>(frame(QStringLiteral("TFraPPAussen"))); }
    TFraPPFormInfo* innen() { return static_cast<TFraPPFormInfo*>(frame(QStringLiteral("TFraPPInnen"))); }
    TFraPPRahmenInfos* rand() { return static_cast<TFraPPRahmenInfos*>(frame(QStringLiteral("TFraPPRahmenInfos"))); }
    TFraPPFuellung* fuellung() { return static_cast<TFraPPFuellung*>(frame(QStringLiteral("TFraPPFuellung"))); }
    // Writes a 30 by 20 picture into the fixture's temporary folder and loads it into the field.
    // It returns the same field, so the call can wrap the one that makes the field. A second call
    // overwrites the same file.
    TFeldPassepartout* withPicture(TFeldPassepartout* Feld)
    {
        const QString path = pictures.filePath(QStringLiteral("bild.png"));
        QImage picture(30, 20, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        // The file has to be written before the next line, which loads the picture from this path.
        picture.save(path);
        Feld->InnerBild()->LoadFromFile(path);
        return Feld;
    }
};

// The label beside an input on its sheet.
QString labelOf(TFloatInput* Input)
{
    // The cast gives null when the sheet has no layout or one that is not a grid. The input itself
    // must have a parent, as that is used unchecked.
    auto* grid = qobject_cast<QGridLayout*>(Input->parentWidget()->layout());
    if (!grid)
        return QString();
    const int index = grid->indexOf(Input);
    // An input outside the grid gives an empty text, as does a missing label, so a caller
    // comparing captions sees a plain mismatch instead of a crash.
    if (index < 0)
        return QString();
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    // The label is expected in the cell directly left of the input: for an input in column 1 it is
    // looked up in column 0 of the same row.
    QLayoutItem* item = grid->itemAtPosition(row, column - 1);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// Compares the coordinates exactly, without a tolerance and without looking at the point types.
// The counts are compared first, because the loop indexes B with the positions of A.
bool samePoints(const TGPGraphicsPath& A, const TGPGraphicsPath& B)
{
    if (A.GetPointCount() != B.GetPointCount())
        return false;
    for (size_t i = 0; i < A.Points().size(); ++i)
        if (A.Points()[i].X != B.Points()[i].X || A.Points()[i].Y != B.Points()[i].Y)
            return false;
    return true;
}

TEST_F(ShapePPTest, TheGridTakesItsColumnsFromItsClientWidthOnce)
{
    // A frame of its own outside the panel, so that the grid's width can be set before SetInfos is
    // called for the first time.
    TFraObjShape fresh;
    TBitmapGrid* grid = fresh.BGOuterForm;
    // NoValue is -1 until the first SetInfos and 0 afterwards, which makes it a second sign,
    // beside the column count, that the grid has been filled.
    EXPECT_EQ(grid->NoValue, -1);
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // The fixed width adds both frame edges and the style's scroll bar to 371, so 371 pixels
    // remain for the cells whatever style the tests run under.
    grid->setFixedWidth(371 + 2 * grid->frameWidth() + scrollBar);
    TFeldShape* feld = shape(esfRectKoncav);
    fresh.SetInfos(feld);
    EXPECT_EQ(grid->ColCount(), 9);
    EXPECT_EQ(grid->NoValue, 0);
    // Every preset but the user's own outline, in the choosers' order.
    EXPECT_EQ(grid->ItemCount(), int(ClipFormOrder.size()) - 1);
    // Entry 0 of the order is the one left out, so the first cell holds entry 1 and the grid has
    // one item less than the order.
    EXPECT_EQ(grid->GetData(0, 0), qintptr(ClipFormOrder[1]));
    EXPECT_EQ(grid->Value(), int(esfRectKoncav));
    // Later calls only select: a wider grid keeps its columns.
    grid->setFixedWidth(600);
    fresh.SetInfos(shape(esfEllipse));
    EXPECT_EQ(grid->ColCount(), 9);
    EXPECT_EQ(grid->Value(), int(esfEllipse));
    // In the panel nine columns fit.
    show(feld);
    EXPECT_EQ(shapeFrame()->BGOuterForm->ColCount(), 9);
}

TEST_F(ShapePPTest, TheUserFormSelectsNoCellAndPresetsWithoutAdjustmentsCloseTheBox)
{
    TFeldShape* user = shape(esfRectangle);
    user->SetOuterForm(esfUserForm);
    // A preset is shown first so that a cell is selected. The -1 below then proves that showing
    // the user form clears the selection, not merely that none was made yet.
    show(shape(esfRectKoncav));
    show(user);
    TFraObjShape* f = shapeFrame();
    EXPECT_EQ(f->BGOuterForm->ItemIndex(), -1);

    TFeldShape* ellipse = shape(esfEllipse);
    show(ellipse);
    EXPECT_FALSE(f->GBOFAnpassungen->Enabled());
    EXPECT_FALSE(f->FraOFShape->isVisible());
    TFeldShape* koncav = shape(esfRectKoncav);
    show(koncav);
    EXPECT_TRUE(f->GBOFAnpassungen->Enabled());
    EXPECT_TRUE(f->FraOFShape->isVisible());
    // Choosing a preset without adjustments closes the box again.
    clickCellOf(f->BGOuterForm, esfEllipse);
    EXPECT_EQ(koncav->OuterForm(), esfEllipse);
    EXPECT_FALSE(f->GBOFAnpassungen->Enabled());
    EXPECT_FALSE(f->FraOFShape->isVisible());
    // Three presets and a user outline were shown, but just the click on the ellipse counts as a
    // step.
    EXPECT_EQ(undo.UndoCount(), 1);
}

TEST_F(ShapePPTest, ChoosingTheFieldsOwnPresetRebuildsNothing)
{
    TFeldShape* feld = shape(esfRectKoncav);
    show(feld);
    // The address of the polygon is kept as well as the record: a rebuild with equal values would
    // leave the record alike but would put another object in its place.
    TGPExtPolygon* polygon = feld->OFPolygons()->Polygon(0);
    const QByteArray before = record(feld);
    clickCellOf(shapeFrame()->BGOuterForm, esfRectKoncav);
    EXPECT_EQ(feld->OFPolygons()->Polygon(0), polygon);
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(window.Repaints, 0);
}

// Undo gives the field its outline back as a copy; the adjustments re-shape that copy as they did the original.
TEST_F(ShapePPTest, AdjustmentsReshapeThePresetAgainAfterAnUndo)
{
    TFeldShape* feld = shape(esfRoundRect);
    show(feld);
    typeValue(control<TFloatInput>(shapeFrame(), "FIGleich"), 35, 1);
    // Undo takes a list for the selection, which this test does not look at. The field is shown
    // again afterwards, so the frame works on the outline the undo has put back.
    QList<TFeldBasis*> selection;
    undo.Undo(selection);
    show(feld);
    // The points are copied by value. A reference would follow the field's outline and the
    // comparison after the next input would say nothing.
    const std::vector<TGPPointF> undone = feld->OFPolygons()->Polygon(0)->Path()->Points();
    typeValue(control<TFloatInput>(shapeFrame(), "FIGleich"), 60, 1);
    EXPECT_NE(feld->OFPolygons()->Polygon(0)->Path()->Points(), undone);
    // The expected outline is built apart from the field and the panel. The value 60 is set before
    // the form is added, so that the preset is shaped with it; the points must then match exactly.
    TGPExtPolygons given;
    given.PolygonInfos().SetAltValue(60);
    given.Add(esfRoundRect);
    EXPECT_EQ(feld->OFPolygons()->Polygon(0)->Path()->Points(), given.Polygon(0)->Path()->Points());
}

TEST_F(ShapePPTest, EachKindOfAdjustmentShowsItsSheetWithTheInputsBesideTheirLabels)
{
    // One row names a preset, the sheet it must open and the inputs on that sheet with their
    // captions. Inputs a row does not name are expected to be hidden.
    struct Row {
        TGPExtShapeForm form;
        const char* sheet;
        std::vector<std::pair<const char*, const char*>> inputs;
    };
    const Row rows[] = {
        {esfRectHKoncav, "TSLeftRight", {{"FIValue4", "Links:"}, {"FIValue2", "Rechts:"}}},
        {esfRectVKonvex, "TSTopBottom", {{"FIValue1", "Oben:"}, {"FIValue3", "Unten:"}}},
        {esfRoundRect1, "TS_TL_BR", {{"FIValue1", "Oben/links:"}, {"FIValue3", "Unten/rechts:"}}},
        {esfRoundRect2, "TS_TR_BL", {{"FIValue2", "Oben/rechts:"}, {"FIValue4", "Unten/links:"}}},
        {esfRoundRect,
         "TSCorners",
         {{"FIValue1", "Oben/links:"},
          {"FIValue2", "Oben/rechts:"},
          {"FIValue3", "Unten/rechts:"},
          {"FIValue4", "Unten/links:"}}},
        {esfRectKonvex,
         "TSSides",
         {{"FIValue1", "Oben:"}, {"FIValue2", "Rechts:"}, {"FIValue3", "Unten:"}, {"FIValue4", "Links:"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sheet);
        TFeldShape* feld = shape(row.form);
        // Set before the field is shown, so that the frame opens in the mode with different
        // values, where the inputs of the sheet are visible and the uniform one is disabled.
        feld->OFPolygons()->PolygonInfos().SetSymetrisch(false);
        show(feld);
        TFraShape* s = shapeFrame()->FraOFShape;
        EXPECT_EQ(s->PCVerschieden->currentWidget()->objectName(), QString::fromLatin1(row.sheet));
        EXPECT_EQ(s->PCGleich->currentWidget(), s->TSGleich);
        EXPECT_TRUE(s->RBVerschieden->isChecked());
        EXPECT_TRUE(s->GBVerschieden->Enabled());
        EXPECT_FALSE(s->FIGleich->isEnabled());
        // Collects the names the row has checked. For a row with two inputs, such as FIValue4 and
        // FIValue2, the loop below then demands that FIValue1 and FIValue3 are hidden.
        std::set<QString> shown;
        for (const auto& [name, caption] : row.inputs) {
            auto* input = control<TFloatInput>(s, name);
            // The four inputs are shared by the sheets and move to the current one, so their
            // parent changes with the preset. An input left behind on another sheet would fail
            // here.
            EXPECT_EQ(input->parentWidget(), s->PCVerschieden->currentWidget()) << name;
            EXPECT_TRUE(input->isVisible()) << name;
            EXPECT_EQ(labelOf(input), QString::fromUtf8(caption)) << name;
            shown.insert(QString::fromLatin1(name));
        }
        for (TFloatInput* input : {s->FIValue1, s->FIValue2, s->FIValue3, s->FIValue4})
            if (!shown.count(input->objectName())) {
                EXPECT_FALSE(input->isVisible()) << input->objectName().toStdString();
            }
    }
    // Every sheet sets the same four values: the right side of one preset is the top-right corner of another.
    TFeldShape* feld = shape(esfRectHKoncav);
    feld->OFPolygons()->PolygonInfos().SetSymetrisch(false);
    show(feld);
    typeValue(shapeFrame()->FraOFShape->FIValue2, 35, 1);
    EXPECT_FLOAT_EQ(feld->OFPolygons()->PolygonInfos().AltValue2(), 35);
    // The 35 typed beside the right side must survive the change of preset: it stays in the second
    // value and reappears in the same input, now captioned as the top-right corner.
    clickCellOf(shapeFrame()->BGOuterForm, esfRoundRect);
    EXPECT_EQ(labelOf(shapeFrame()->FraOFShape->FIValue2), QStringLiteral("Oben/rechts:"));
    EXPECT_DOUBLE_EQ(shapeFrame()->FraOFShape->FIValue2->Value(), 35);
}

TEST_F(ShapePPTest, ASymmetricOnlyPresetShowsOneInputAndTheModesSwitchTheBoxes)
{
    // The frame stands alone here, with parameters of its own and without field, panel or undo. It
    // is shown explicitly because isVisible is false for the children of a hidden window.
    TFraShape s;
    s.resize(380, 160);
    s.show();
    TGPExtPolygonInfos infos;
    infos.SetAltValue(30);
    s.SetInfos(&infos, eavSymetric);
    EXPECT_EQ(s.PCGleich->currentWidget(), s.TSSymetrisch);
    // The uniform input is one control used on two sheets: it sits on TSSymetrisch for a preset
    // that can only be symmetric and goes back to TSGleich for the other kinds.
    EXPECT_EQ(s.FIGleich->parentWidget(), s.TSSymetrisch);
    EXPECT_TRUE(s.FIGleich->isEnabled());
    EXPECT_FALSE(s.RBVerschieden->isVisible());
    EXPECT_FALSE(s.GBVerschieden->isVisible());
    bool captioned = false;
    // The caption is looked for among all labels of the sheet and compared exactly, including its
    // trailing blank.
    for (QLabel* label : s.TSSymetrisch->findChildren<QLabel*>())
        captioned = captioned || label->text() == QStringLiteral("Symetrisch: ");
    EXPECT_TRUE(captioned);
    EXPECT_DOUBLE_EQ(s.FIGleich->Value(), 30);

    int changes = 0;
    // Hooked up before the second SetInfos, so that the count also proves that filling the frame
    // with values raises no change.
    s.OnChange = [&](QObject*) { ++changes; };
    s.SetInfos(&infos, eavSides);
    EXPECT_EQ(s.FIGleich->parentWidget(), s.TSGleich);
    EXPECT_TRUE(s.RBVerschieden->isVisible());
    EXPECT_TRUE(s.RBGleicheWerte->isChecked());
    EXPECT_FALSE(s.GBVerschieden->Enabled());
    EXPECT_EQ(changes, 0);
    // The click writes through the pointer given to SetInfos, so its effect is read from infos.
    // The count goes to 1 here, stays there when the same button is clicked again, and reaches 2
    // with the way back.
    s.RBVerschieden->click();
    EXPECT_FALSE(infos.Symetrisch());
    EXPECT_TRUE(s.GBVerschieden->Enabled());
    EXPECT_TRUE(s.FIValue1->isEnabled());
    EXPECT_FALSE(s.FIGleich->isEnabled());
    // The uniform value stays for later.
    EXPECT_FLOAT_EQ(infos.AltValue(), 30);
    // Clicking the chosen mode again is no change.
    s.RBVerschieden->click();
    EXPECT_EQ(changes, 1);
    s.RBGleicheWerte->click();
    EXPECT_TRUE(infos.Symetrisch());
    EXPECT_TRUE(s.FIGleich->isEnabled());
    EXPECT_FALSE(s.GBVerschieden->Enabled());
    EXPECT_EQ(changes, 2);
}

TEST_F(ShapePPTest, EveryMatFormShowsItsParameterPageOrNone)
{
    struct Page {
        TPassepartoutTyp typ;
        const char* page;
        int help;
    };
    // Just the forms with a parameter page are listed. A form not found here is expected to hide
    // the page control and to have help context 236; the three crosses are the ones with contexts
    // of their own.
    const Page pages[] = {
        {pptRoundRect, "TSRundungen", 236},
        {pptAchteck, "TSRundungen", 236},
        {pptPolygon, "TSPolygon", 236},
        {pptSternPoly, "TSPolygon", 236},
        {pptSternKonkav, "TSPolygon", 236},
        {pptSternWeihn, "TSPolygon", 236},
        {pptKreuz1, "TSKreuz", 28},
        {pptKreuz2, "TSKreuz", 29},
        {pptKreuz3, "TSKreuz", 27},
        {pptKissen, "TSBuchtungen", 236},
        {pptZylinder, "TSBuchtungen", 236},
        {pptRectHKoncav, "TSShapeInfos", 236},
        {pptRectVKoncav, "TSShapeInfos", 236},
        {pptRectKoncav, "TSShapeInfos", 236},
        {pptRectHKonvex, "TSShapeInfos", 236},
        {pptRectVKonvex, "TSShapeInfos", 236},
        {pptRectKonvex, "TSShapeInfos", 236},
    };
    // Runs over the whole enumeration by number, so a newly added form is tested too and fails if
    // it shows a page without a row above.
    for (int typ = 0; typ < PassepartoutTypCount; ++typ) {
        SCOPED_TRACE(typ);
        show(passepartout(TPassepartoutTyp(typ), pptOval));
        TFraPPFormInfo* f = aussen();
        EXPECT_EQ(f->BGFormUmriss->Value(), typ);
        const Page* page = nullptr;
        for (const Page& p : pages)
            if (p.typ == typ)
                page = &p;
        EXPECT_EQ(f->PCAngaben->isVisible(), page != nullptr);
        EXPECT_EQ(GetHelpContext(f), page ? page->help : 236);
        if (page) {
            EXPECT_EQ(f->PCAngaben->currentWidget()->objectName(), QString::fromLatin1(page->page));
            EXPECT_GE(f->PCAngaben->height(), f->PCAngaben->currentWidget()->minimumSizeHint().height());
        }
        // The frame, and with it its group, is as high as what it shows: a form without settings, or with few,
        // leaves no empty band for those of another.
        QApplication::processEvents();
        // The lowest visible part is the page control when there is a page, else the box with the
        // form grid.
        const QWidget* last = page ? static_cast<QWidget*>(f->PCAngaben) : f->GBFormUmriss;
        // QRect::bottom is one less than top plus height, hence the 1. A part at top 10 with
        // height 100 has bottom 109 and ends at 110, so the frame may be up to 118 high.
        EXPECT_LE(f->height() - (last->geometry().bottom() + 1), 8) << f->height();
    }
    EXPECT_EQ(undo.UndoCount(), 0);

    // Both mats use the same rounding page; its title depends on the form. With a different form
    // outside and inside, one field checks both titles and that the two frames do not share them.
    show(passepartout(pptAchteck, pptRoundRect));
    EXPECT_EQ(aussen()->FraRundungen->LbTitel->text(), QStringLiteral(" Abflachungen: "));
    EXPECT_EQ(innen()->FraRundungen->LbTitel->text(), QStringLiteral(" Rundungen: "));
    EXPECT_EQ(aussen()->objectName(), QStringLiteral("FraPPAussen"));
    EXPECT_EQ(innen()->objectName(), QStringLiteral("FraPPInnen"));

    // The polygon page by the mat's own table.
    show(passepartout(pptPolygon, pptSternWeihn));
    EXPECT_EQ(aussen()->FraPolygonInfos->LbEckenAnz->text(), QStringLiteral("Anzahl der Ecken:"));
    EXPECT_FALSE(aussen()->FraPolygonInfos->PnSchaerfe->isVisible());
    EXPECT_EQ(innen()->FraPolygonInfos->LbEckenAnz->text(), QStringLiteral("Anzahl der Spitzen:"));
    EXPECT_TRUE(innen()->FraPolygonInfos->PnSchaerfe->isVisible());
    EXPECT_FALSE(innen()->FraPolygonInfos->PnAbrundung->isVisible());
    EXPECT_EQ(innen()->FraPolygonInfos->IIEcken->Min(), 3);
    EXPECT_EQ(innen()->FraPolygonInfos->IIEcken->Max(), 99);

    // The shape page offers the preset's own values: left and right, top and bottom, all sides.
    const std::pair<TPassepartoutTyp, const char*> sheets[] = {
        {pptRectHKonvex, "TSLeftRight"}, {pptRectVKoncav, "TSTopBottom"}, {pptRectKonvex, "TSSides"}};
    for (const auto& [typ, sheet] : sheets) {
        TFeldPassepartout* feld = passepartout(typ, pptOval);
        // Without this the uniform mode could be active; the sheets compared here belong to the
        // mode with different values.
        feld->OuterForm()->ShapeInfos().SetSymetrisch(false);
        show(feld);
        EXPECT_EQ(aussen()->FraShapeInfos->PCVerschieden->currentWidget()->objectName(), QString::fromLatin1(sheet));
    }
}

TEST_F(ShapePPTest, ANewMatFormAndItsParametersReachTheOutline)
{
    TFeldPassepartout* feld = passepartout(pptRoundRect, pptOval);
    show(feld);
    clickCellOf(aussen()->BGFormUmriss, pptRectKoncav);
    EXPECT_EQ(feld->OuterForm()->PPTyp(), pptRectKoncav);
    EXPECT_EQ(aussen()->PCAngaben->currentWidget(), aussen()->TSShapeInfos);
    EXPECT_EQ(lastStep(), QStringLiteral("(Äußere Form geändert)"));
    // A changed value of the preset gives a new outline.
    const TGPRectF rect(0, 0, 400, 300);
    // The path is copied, because the form hands out a pointer and the outline is asked for again
    // after the change. The same rectangle is used both times, so a difference can only come from
    // the new value.
    const TGPGraphicsPath before = *feld->OuterForm()->GetFormPath(rect);
    typeValue(aussen()->FraShapeInfos->FIGleich, 45, 1);
    EXPECT_FLOAT_EQ(feld->OuterForm()->ShapeInfos().AltValue(), 45);
    const TGPGraphicsPath* after = feld->OuterForm()->GetFormPath(rect);
    EXPECT_FALSE(samePoints(*after, before));
    // One step for the new form and one for the typed value.
    EXPECT_EQ(undo.UndoCount(), 2);
    // The inner form is its own.
    EXPECT_EQ(feld->InnerForm()->PPTyp(), pptOval);
}

TEST_F(ShapePPTest, TheCrossIndentationShowsAtMost45AndWritesTenthsOfMillimetres)
{
    TFeldPassepartout* feld = passepartout(pptKreuz2, pptOval);
    // A value above the input's limit. The input shows 45, but showing alone must not write that
    // back: the field still has 60 until something is typed.
    feld->OuterForm()->FormInfos().SetRelValue(60);
    feld->OuterForm()->FormInfos().SetRelativ(true);
    show(feld);
    TFraPPFormInfo* f = aussen();
    EXPECT_EQ(f->IIKrRelativ->Value(), 45);
    EXPECT_TRUE(f->RBKrRelativ->isChecked());
    EXPECT_TRUE(f->PnKrRelativ->Enabled());
    EXPECT_FALSE(f->PnKrFest->Enabled());
    EXPECT_EQ(feld->OuterForm()->FormInfos().RelValue(), 60);
    f->RBKrFest->click();
    EXPECT_FALSE(feld->OuterForm()->FormInfos().Relativ());
    EXPECT_TRUE(f->PnKrFest->Enabled());
    typeValue(f->FIKrFest, 2.5, 1);
    // The input is in millimetres and the field in tenths of them, so 2.5 is stored as 25.
    EXPECT_FLOAT_EQ(feld->OuterForm()->Rundungen().RundungA(), 25);
    f->RBKrRelativ->click();
    typeValue(f->IIKrRelativ, 40, 0);
    EXPECT_EQ(feld->OuterForm()->FormInfos().RelValue(), 40);
    // The four steps are the click on the fixed mode, the 2.5, the click back to the relative mode
    // and the 40.
    EXPECT_EQ(undo.UndoCount(), 4);
}

TEST_F(ShapePPTest, SizeRulesKeepTheirLimitsAndEachModeItsNumbers)
{
    TFeldPassepartout* feld = passepartout();
    show(feld);
    TFraPPInnerSize* size = rand()->FraInnerSize;
    struct Limit {
        TFloatInput* input;
        double min, max;
    };
    // Relative size, relative margins and absolute margins have different ranges. Of the eight
    // margin inputs two are checked for each kind.
    const Limit limits[] = {{size->FIRelativ, 30, 100},
                            {size->FIRelAbstandL, 0, 40},
                            {size->FIRelAbstandU, 0, 40},
                            {size->FIAbsAbstandO, 0, 30},
                            {size->FIAbsAbstandR, 0, 30}};
    for (const Limit& limit : limits) {
        EXPECT_DOUBLE_EQ(limit.input->Min(), limit.min) << limit.input->objectName().toStdString();
        EXPECT_DOUBLE_EQ(limit.input->Max(), limit.max) << limit.input->objectName().toStdString();
    }
    // Below the least relative size: the message, nothing written.
    const int runs = runner.Runs;
    typeValue(size->FIRelativ, 20, 1);
    EXPECT_GT(runner.Runs, runs);
    EXPECT_FLOAT_EQ(feld->InnerSize().Relative, 0.9f);
    EXPECT_EQ(undo.UndoCount(), 0);

    typeValue(size->FIRelativ, 80, 1);
    // The inputs take percent and the field keeps a fraction, so 80 becomes 0.8 and a margin of 15
    // becomes 0.15.
    EXPECT_FLOAT_EQ(feld->InnerSize().Relative, 0.8f);
    // Turning the page is itself an edit: it sets the size type and counts as an undo step.
    size->PCGroessenArt->setCurrentIndex(1);
    EXPECT_EQ(feld->InnerSize().SizeType, fstRelAbstand);
    typeValue(size->FIRelAbstandO, 15, 1);
    EXPECT_FLOAT_EQ(feld->InnerSize().RelMarginTop, 0.15f);
    size->PCGroessenArt->setCurrentIndex(2);
    typeValue(size->FIAbsAbstandL, 12, 1);
    // Absolute margins are stored at ten times the typed number, here 12 as 120.
    EXPECT_FLOAT_EQ(feld->InnerSize().AbsMarginLeft, 120);
    EXPECT_EQ(feld->InnerSize().SizeType, fstAbsAbstand);
    // Back to the other modes: their numbers are still there.
    size->PCGroessenArt->setCurrentIndex(0);
    EXPECT_FLOAT_EQ(feld->InnerSize().Relative, 0.8f);
    EXPECT_FLOAT_EQ(feld->InnerSize().RelMarginTop, 0.15f);
    EXPECT_DOUBLE_EQ(size->FIRelAbstandO->Value(), 15);
    show(feld);
    EXPECT_EQ(size->PCGroessenArt->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(size->FIAbsAbstandL->Value(), 12);
    // Three typed values and three page changes. The refused 20 and the second show add nothing.
    EXPECT_EQ(undo.UndoCount(), 6);
    EXPECT_EQ(lastStep(), QStringLiteral("(Rand geändert)"));

    // The picture's rule is its own, with its own captions.
    TFraPPInnerSize* picture = fuellung()->FraImageSize;
    EXPECT_EQ(picture->LbRelativ->text(), QStringLiteral("des Bildes zur inneren Form:"));
    EXPECT_EQ(picture->PnRelInnereForm->Caption(), QStringLiteral("Bild"));
    EXPECT_EQ(size->LbRelativ->text(), QStringLiteral("der innern zur äußeren Form:"));
    EXPECT_EQ(size->PnAbsInnereForm->Caption(), QStringLiteral("Innere Form"));
}

TEST_F(ShapePPTest, TheAlignmentBoxesFollowTheShownPictureAndTheOuterAspect)
{
    // The alignment is open only while the picture is shown and its aspect is iarAeussere; the
    // steps below break each condition in turn. The field has a picture from the start, so
    // switching it on needs no dialog.
    TFeldPassepartout* feld = withPicture(passepartout());
    feld->SetZeigeBild(true);
    feld->SetBildAspect(iarKeine);
    show(feld);
    TFraPPFuellung* f = fuellung();
    EXPECT_TRUE(f->CPBildAnzeigen->Checked());
    EXPECT_FALSE(f->PnAusrichtung->Enabled());
    EXPECT_TRUE(f->CBImageAspect->isEnabled());
    f->CBImageAspect->setCurrentIndex(1);
    EXPECT_EQ(feld->BildAspect(), iarAeussere);
    EXPECT_TRUE(f->PnAusrichtung->Enabled());
    EXPECT_TRUE(f->CBBildHAusr->isEnabled());
    // Switched off and on: the panel enables all it holds, the rule decides on the alignment.
    f->CPBildAnzeigen->CheckBox()->click();
    EXPECT_FALSE(feld->ZeigeBild());
    EXPECT_FALSE(f->PnAusrichtung->Enabled());
    f->CPBildAnzeigen->CheckBox()->click();
    EXPECT_TRUE(feld->ZeigeBild());
    EXPECT_TRUE(f->PnAusrichtung->Enabled());
    // With another aspect the alignment must stay closed through the following off and on,
    // although the panel enables its contents again when it is switched on.
    f->CBImageAspect->setCurrentIndex(2);
    EXPECT_FALSE(f->PnAusrichtung->Enabled());
    f->CPBildAnzeigen->CheckBox()->click();
    f->CPBildAnzeigen->CheckBox()->click();
    EXPECT_FALSE(f->PnAusrichtung->Enabled());
    EXPECT_FALSE(f->CBBildVAusr->isEnabled());
    // Disabled and enabled from outside.
    f->CBImageAspect->setCurrentIndex(1);
    f->CPBildAnzeigen->SetEnabled(false);
    EXPECT_FALSE(f->PnAusrichtung->Enabled());
    f->CPBildAnzeigen->SetEnabled(true);
    EXPECT_TRUE(f->PnAusrichtung->Enabled());
    // A further aspect that closes the alignment, this time with the whole panel disabled and
    // enabled by code instead of by its check box.
    f->CBImageAspect->setCurrentIndex(3);
    f->CPBildAnzeigen->SetEnabled(false);
    f->CPBildAnzeigen->SetEnabled(true);
    EXPECT_FALSE(f->PnAusrichtung->Enabled());
    // Shown again from the field: the same rule.
    feld->SetBildAspect(iarAeussere);
    show(feld);
    EXPECT_TRUE(f->PnAusrichtung->Enabled());
    feld->SetZeigeBild(false);
    show(feld);
    EXPECT_FALSE(f->PnAusrichtung->Enabled());
}

TEST_F(ShapePPTest, ThePictureSwitchWithoutAPictureAsksForOneAndGoesBackOffWhenCancelled)
{
    TFeldPassepartout* feld = passepartout();
    // The test rests on the field having no picture; with one, the switch would have no reason to
    // ask.
    ASSERT_TRUE(feld->InnerBild()->Empty());
    show(feld);
    TFraPPFuellung* f = fuellung();
    const QByteArray before = record(feld);
    // The answer the runner gives to the next dialog: 2 cancels it and 6 further down accepts it.
    runner.Result = 2;
    const int runs = runner.Runs;
    f->CPBildAnzeigen->CheckBox()->click();
    EXPECT_EQ(runner.Runs, runs + 1);
    EXPECT_FALSE(f->CPBildAnzeigen->Checked());
    EXPECT_FALSE(feld->ZeigeBild());
    EXPECT_FALSE(f->BtnBild->isEnabled());
    // The switch was on for a moment, so the whole record is compared to prove that the cancelled
    // attempt left no trace in the field.
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);

    // Taken: one step for the picture, the switch on with it.
    runner.Result = 6;
    f->CPBildAnzeigen->CheckBox()->click();
    EXPECT_EQ(runner.Runs, runs + 2);
    EXPECT_TRUE(feld->ZeigeBild());
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Bild geändert)"));
    // The button alone: a cancelled dialog records nothing.
    runner.Result = 2;
    f->BtnBild->click();
    EXPECT_EQ(undo.UndoCount(), 1);
    QList<TFeldBasis*> sel;
    // The picture and the switch were recorded as one step, so a single undo must bring back the
    // complete record from before the first click.
    undo.Undo(sel);
    EXPECT_EQ(record(feld), before);
}

} // namespace
