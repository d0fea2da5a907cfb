// The frame-field frame in the panel: its four pages, the line list, the pattern-line grid and their drawing,
// each user change one "(Rahmenart geändert)" step that undo takes back byte for byte.
#include "tests/properties/panel_fixtures.h"

#include "fields/frames/rahmensymbole.h"
#include "fields/frames/rmusterinfo.h"
#include "outlines/frames/rahmeninfos.h"
#include "properties/frames/fralinien.h"
#include "properties/frames/fraobjrahmen.h"
#include "editors/fill/fillcontrols.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/gridcolumns.h"
#include "widgets/inputgrid.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

using namespace panelstest;

// Adds the frame-field frame to the panel fixture. fra() asks the panel anew at each call instead
// of keeping a pointer, and steps() reads the undo stack, so a test can show that a user action
// added one step and that a direct write to the model added none.
struct RahmenTest : PanelTest {
    TFraObjRahmen* fra() const { return props->FraObjRahmen(); }
    // EXPECT rather than ASSERT for the frame pointer: a gtest ASSERT returns without a value, and
    // this method has to return the field.
    TFeldRahmen* shown()
    {
        TFeldRahmen* feld = frameField();
        show(feld);
        EXPECT_NE(fra(), nullptr);
        return feld;
    }
    // Goes through the tab bar, as a user's click does. QTabBar reports a change only when the
    // index really changes, so clicking the page already shown does nothing.
    void clickPage(TMyPageControl* Pages, int Index) { Pages->TabBar()->setCurrentIndex(Index); }
    int steps() const { return undo.UndoCount(); }
};

// Runs one drawing routine on an image of its own so that its pixels can be read afterwards. The
// fill is needed because a new QImage holds uninitialised pixels; the checks count ink against
// this white.
QImage paintInto(int W, int H, const std::function<void(QPainter&)>& Paint)
{
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    Paint(p);
    return image;
}

TEST_F(RahmenTest, PagesSetTheKindAndReportTheirHelpContexts)
{
    TFeldRahmen* feld = frameField();
    // The kind is set before the field is shown, so the frame meets it while binding and not as a
    // change by the user.
    feld->SetRahmenType(rtSchmuck);
    show(feld);
    ASSERT_NE(fra(), nullptr);
    // No page for the ornament kind: the page shown stays and the field keeps its kind.
    EXPECT_EQ(fra()->PCRahmen->ActivePage(), fra()->TSRaLinien);
    EXPECT_EQ(feld->RahmenType(), rtSchmuck);
    EXPECT_EQ(steps(), 0);

    std::vector<int> contexts;
    // Attached only after the field is shown, so the list holds the reports of the four clicks
    // alone.
    fra()->OnHelpContext = [&](QObject*, int Context) { contexts.push_back(Context); };
    const TRahmenType kinds[] = {rtBild, rtSymbol, rtMuster, rtLinien};
    // Page 0 is shown from the start and therefore comes last: clicked first, it would change
    // nothing and add no step.
    for (int i : {1, 2, 3, 0}) {
        clickPage(fra()->PCRahmen, i);
        // The kinds stand in click order, so the page index is shifted by three: page 1 gives (1 +
        // 3) % 4 = 0, rtBild, and page 0 gives 3, rtLinien.
        EXPECT_EQ(feld->RahmenType(), kinds[(i + 3) % 4]);
        EXPECT_EQ(lastStep(), QStringLiteral("(Rahmenart geändert)"));
    }
    EXPECT_EQ(contexts, (std::vector<int>{106, 171, 180, 86}));
    EXPECT_EQ(steps(), 4);
}

TEST_F(RahmenTest, ReductionWidthAndGapInputs)
{
    TFeldRahmen* feld = frameField();
    // 50 is the one value that looks the same in the field and in the input, because the input
    // shows the complement to 100. The 70 typed below tells the two apart: the field then stores
    // 30.
    feld->SetSMinGroesse(50);
    feld->SetSVarGroesse(rsvGleich);
    show(feld);
    EXPECT_EQ(fra()->IISRMinGroesse->Value(), 50);
    // With equal sizes there is no smallest size to choose, so its panel is off until a varying
    // kind is picked.
    EXPECT_FALSE(fra()->PnSRMinGroesse->Enabled());
    fra()->CBSRVarGroesse->setCurrentIndex(rsvKleiner);
    EXPECT_EQ(feld->SVarGroesse(), rsvKleiner);
    EXPECT_TRUE(fra()->PnSRMinGroesse->Enabled());
    typeValue(fra()->IISRMinGroesse, 70, 0);
    EXPECT_EQ(feld->SMinGroesse(), 30);

    // The field stores tenths of what the input shows: 2.5 typed is stored as 25, and the gap of
    // 1.3 further down as 13.
    typeValue(fra()->FIBRaBreite, 2.5, 1);
    EXPECT_EQ(feld->BilderRahmenBreite(), 25);
    typeValue(fra()->FIBRaBreite, 99.0, 1);
    EXPECT_EQ(feld->BilderRahmenBreite(), 990);
    // Beyond the range: the message, and the field keeps its width.
    const int runs = runner.Runs;
    // 99.0 was still accepted just before, so the upper limit lies between it and 99.5. The run
    // count was taken before typing, which leaves exactly this entry's message in the difference.
    typeValue(fra()->FIBRaBreite, 99.5, 1);
    EXPECT_EQ(feld->BilderRahmenBreite(), 990);
    EXPECT_EQ(runner.Runs, runs + 1);

    typeValue(fra()->FISRMinAbstand, 1.3, 1);
    EXPECT_EQ(feld->SMinAbstand(), 13);
    // The two radio buttons write one flag. The fixed gap is clicked first so that the variable
    // one then has a true to turn back to false.
    fra()->RBFixAbstand->click();
    EXPECT_TRUE(feld->SFixAbstand());
    fra()->RBVarAbstand->click();
    EXPECT_FALSE(feld->SFixAbstand());
    EXPECT_EQ(lastStep(), QStringLiteral("(Rahmenart geändert)"));
}

TEST_F(RahmenTest, MirroringOnlyForGraphicsAndTheTextureNameFollowsThePicker)
{
    TFeldRahmen* feld = frameField();
    // Both values go in before the field is shown: the symbol kind decides the first caption, and
    // the unknown name has to meet the picker while the frame binds.
    feld->SetSymbolArt(rsaTTFont);
    feld->SetBilderRahmenName(QStringLiteral("gibt es nicht"));
    show(feld);
    // The caption depends on the symbol kind: font symbols and shapes are turned, only graphics
    // are mirrored. The test passes through all three, so the caption has to change both ways.
    EXPECT_EQ(fra()->CBSRSpiegeln->text(), QStringLiteral("Symbole drehen"));
    clickPage(fra()->PCSymbole, 1);
    EXPECT_EQ(feld->SymbolArt(), rsaEMFImage);
    EXPECT_EQ(fra()->CBSRSpiegeln->text(), QStringLiteral("Symbole spiegeln"));
    clickPage(fra()->PCSymbole, 2);
    EXPECT_EQ(feld->SymbolArt(), rsaShape);
    EXPECT_EQ(fra()->CBSRSpiegeln->text(), QStringLiteral("Symbole drehen"));
    // An unknown texture name became what the picker shows (its first texture, or none).
    EXPECT_EQ(feld->BilderRahmenName(), fra()->MBBRaMuster->Text());
    // Rules out that picker and field agree merely because both kept the unknown name. Comparing
    // with the picker and not with a fixed texture name leaves the test independent of the
    // textures present.
    EXPECT_NE(feld->BilderRahmenName(), QStringLiteral("gibt es nicht"));
}

TEST_F(RahmenTest, TheVerticalGraphicIsFreedAndRestoredWithTheSizesShown)
{
    TFeldRahmen* feld = shown();
    // The bytes are no real metafile. They only need to come back unchanged, and the graphic
    // starts with a width of 100, shown as 10.0.
    const QByteArray graphic("metafile bytes");
    fra()->TakeGrafik(graphic, false);
    ASSERT_NE(feld->SMetaInfoH(), nullptr);
    EXPECT_EQ(feld->SMetaInfoH()->Width(), 100);
    EXPECT_TRUE(fra()->PnSRGrafikH->Enabled());
    typeValue(fra()->FISRBreiteH, 12.5, 1);
    EXPECT_EQ(feld->SMetaInfoH()->Width(), 125);

    // The vertical graphic is switched on before it is handed over; the second argument of
    // TakeGrafik chooses between the horizontal (false) and the vertical one (true).
    fra()->CPSRGVertikal->SetChecked(true);
    fra()->TakeGrafik(graphic, true);
    ASSERT_NE(feld->SMetaInfoV(), nullptr);
    // Only the height is typed and the width keeps its 100, so the restored graphic can be checked
    // for one changed and one untouched size.
    typeValue(fra()->FISRHoeheV, 7.0, 1);
    EXPECT_EQ(feld->SMetaInfoV()->Height(), 70);

    // Clearing the box drops the vertical info from the field altogether, so a pointer taken
    // before must not be used after it. The test asks for SMetaInfoV() anew each time.
    fra()->CPSRGVertikal->CheckBox()->click();
    EXPECT_EQ(feld->SMetaInfoV(), nullptr);
    EXPECT_FALSE(fra()->PnSRGrafikV->Enabled());
    // Checking it again builds the info from what the frame kept: the same bytes, and the sizes
    // standing in the inputs, 10.0 and 7.0, hence 100 and 70.
    fra()->CPSRGVertikal->CheckBox()->click();
    ASSERT_NE(feld->SMetaInfoV(), nullptr);
    EXPECT_EQ(feld->SMetaInfoV()->EMF(), graphic);
    EXPECT_EQ(feld->SMetaInfoV()->Width(), 100);
    EXPECT_EQ(feld->SMetaInfoV()->Height(), 70);
}

TEST_F(RahmenTest, PatternLinesAreAddedMovedAndUndoneByteForByte)
{
    TFeldRahmen* feld = shown();
    // Taken before any change, this record is what the undo at the end has to reproduce.
    const QByteArray before = record(feld);
    TFraObjRahmen* f = fra();
    EXPECT_EQ(feld->MusterInfos()->Count(), 1);
    // A pattern keeps at least one line, so Remove is off while there is just one.
    EXPECT_FALSE(f->BtnMREntfernen->isEnabled());
    f->BtnMRHinzufuegen->click();
    EXPECT_EQ(feld->MusterInfos()->Count(), 2);
    EXPECT_TRUE(f->BtnMREntfernen->isEnabled());
    // The added line becomes the current row. As the last of two it can move up but not down.
    EXPECT_EQ(f->IGMuster->Row(), 1);
    EXPECT_TRUE(f->BtnNachOben->isEnabled());
    EXPECT_FALSE(f->BtnNachUnten->isEnabled());
    // Moving reorders the same objects: the pointer taken at index 1 is found again at index 0,
    // which is how the move is proved.
    TRMusterInfo* second = feld->MusterInfos()->GetInfo(1);
    second->Dicke = 15;
    f->BtnZumAnfang->click();
    EXPECT_EQ(feld->MusterInfos()->GetInfo(0), second);
    // Two steps, one for adding and one for moving. The thickness was written straight into the
    // line and makes no step.
    EXPECT_EQ(steps(), 2);

    // A single colour chosen in the grid turns a gradient line back into a single-colour line.
    second->Colored = true;
    // Calls the grid's handler directly with the line and an opaque blue, in place of a colour
    // dialog.
    f->IGMuster->OnChangeColor(f->IGMuster, 1, 0, second, 0xFF0000FF);
    EXPECT_FALSE(second->Colored);
    EXPECT_EQ(second->Farbe, 0xFF0000FFu);

    EXPECT_EQ(steps(), 3);
    QList<TFeldBasis*> sel;
    // Takes back all three steps. The values written past the undo stack go as well, because they
    // sit on the added line, which undo removes.
    while (undo.UndoCount())
        undo.Undo(sel);
    // Undo asks the panel again, as the main window does.
    props->UpdateProps();
    show(feld);
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(feld->MusterInfos()->Count(), 1);
}

TEST_F(RahmenTest, LineListButtonsFormsAndNewLines)
{
    TFeldRahmen* feld = shown();
    TFraLinien* list = fra()->FraRahmenLinien->FraLinien;
    TRahmenInfos* infos = feld->LinienInfos();
    // Deletes from the end and stops at one line, whatever number the field starts with.
    while (infos->Count() > 1) {
        int last = infos->Count() - 1;
        infos->Delete(last);
    }
    // The lines were deleted in the model behind the panel's back, so the field is shown again
    // before the button state is read.
    show(feld);
    EXPECT_FALSE(list->BtnEntfernen->isEnabled());
    TRLinienInfo* line = infos->Linie(0);
    // Thickness and colour are set to values the default line lacks (2 and black), so the new line
    // can only have got them by copying.
    line->SetDicke(15);
    line->SetFarbe(0xFFFF0000);
    list->BtnHinzufuegen->click();
    ASSERT_EQ(infos->Count(), 2);
    EXPECT_FLOAT_EQ(infos->Linie(1)->Dicke(), 15);
    EXPECT_EQ(infos->Linie(1)->Farbe(), 0xFFFF0000u);
    EXPECT_TRUE(list->BtnEntfernen->isEnabled());
    EXPECT_EQ(lastStep(), QStringLiteral("(Rahmenart geändert)"));

    // Without a line there is nothing to copy: the default line.
    TRahmenInfos empty(ftRechteck);
    // The list works on any TRahmenInfos, also one without a field. An emptied field would not do
    // here, as the last line cannot be removed with the button.
    list->SetInfos(&empty);
    ASSERT_EQ(empty.Count(), 0);
    list->BtnHinzufuegen->click();
    ASSERT_EQ(empty.Count(), 1);
    EXPECT_EQ(empty.Linie(0)->Typ(), rletEckig);
    EXPECT_EQ(empty.Linie(0)->Farbe(), 0xFF000000u);
    EXPECT_FLOAT_EQ(empty.Linie(0)->Dicke(), 2);
    EXPECT_FLOAT_EQ(empty.Linie(0)->Abstand(), 4);
    EXPECT_FLOAT_EQ(empty.Linie(0)->Delta(), 20);
    // Showing another field and then this one takes the list off the local infos and back to the
    // field's own, which the checks below use through the same pointer.
    show(frameField());
    show(feld);

    // Rectangle to oval hides corners and sizes and keeps them.
    infos->Linie(0)->SetTyp(rletRund);
    TDataComboBox* form = fra()->FraRahmenLinien->CBRahmenTyp;
    EXPECT_TRUE(list->IGLinien->Columns()[3]->Visible());
    // The combo box carries the form as a number in its data pointer. Setting it takes effect at
    // once, as the next line reads the new form from the infos.
    form->SetData(reinterpret_cast<void*>(qintptr(ftOval)));
    EXPECT_EQ(infos->Form().Form(), ftOval);
    EXPECT_FALSE(list->IGLinien->Columns()[3]->Visible());
    EXPECT_FALSE(list->IGLinien->Columns()[4]->Visible());
    // The oval has no corners to choose, yet the round corner kind stays stored behind the hidden
    // column and is there when the form becomes a rectangle again.
    EXPECT_EQ(infos->Linie(0)->Typ(), rletRund);
    form->SetData(reinterpret_cast<void*>(qintptr(ftSechseckH)));
    // isHidden() tells whether the panel itself was hidden, whatever its parents do; isVisible()
    // would also need all its parents to be on screen. The panel appears for the hexagon and goes
    // with the rectangle.
    EXPECT_FALSE(fra()->FraRahmenLinien->PnAlteForm->isHidden());
    form->SetData(reinterpret_cast<void*>(qintptr(ftRechteck)));
    EXPECT_TRUE(list->IGLinien->Columns()[4]->Visible());
    EXPECT_TRUE(fra()->FraRahmenLinien->PnAlteForm->isHidden());
}

TEST_F(RahmenTest, TheCornerKindsStandInTheirListOrder)
{
    shown();
    TFraLinien* list = fra()->FraRahmenLinien->FraLinien;
    const TGridStrings& kinds = list->IGLinien->Columns()[3]->Strings();
    ASSERT_EQ(kinds.Count(), 17);
    // The order is not the one the names count in: KonkavEcke3 stands before KonkavEcke2 and
    // KonkavRund4 before KonkavRund2. The check reads the value stored with each entry, since a
    // position in the list does not give the kind.
    const int order[] = {rletEckig,        rletSchraeg,      rletRund,          rletKonkavEcke1,   rletKonkavEcke3,
                         rletKonkavEcke2,  rletKonkavRund1,  rletKonkavRund4,   rletKonkavRund2,   rletKonkavRund3,
                         rletKonkavRund5,  rletKonkavRund6,  rletKonvexQuadrat, rletKonkavKreis90, rletKonvexKreis1,
                         rletKonvexKreis2, rletKonvexKreis90};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(reinterpret_cast<qintptr>(kinds.Objects[size_t(i)]), order[i]) << i;
}

TEST_F(RahmenTest, CornerSamplesStayInsideTheirRows)
{
    // Each corner kind in a row of 20 pixels as the line list and its drop-down draw it, on a grey ground that
    // stands for the grid lines around the row: no ink beyond the row, the row's own bottom line left free.
    constexpr int Kinds = 17, Row = 20;
    // Each row takes 20 pixels plus one grey line, with one more grey line on top: 17 * 21 + 1 =
    // 358. Row 0 starts at 1, row 1 at 22.
    QImage rows(60, Kinds * (Row + 1) + 1, QImage::Format_ARGB32);
    rows.fill(QColor(160, 160, 160));
    {
        QPainter p(&rows);
        for (int k = 0; k < Kinds; ++k) {
            // Brush and pen are set for every kind, so nothing one sample leaves in the painter
            // reaches the next.
            p.setBrush(Qt::white);
            p.setPen(Qt::black);
            const int top = 1 + k * (Row + 1);
            DrawEckenTyp(p, TRect{10, top, 50, top + Row}, k);
        }
    }
    fwktest::savePng(rows.scaled(rows.size() * 4), QStringLiteral("properties/corner_samples_rows.png"));
    for (int k = 0; k < Kinds; ++k) {
        const int top = 1 + k * (Row + 1);
        int outside = 0, lastRow = 0, inside = 0;
        // The scan takes in the grey line above and the one below the row, where a sample drawn
        // too high or too low would leave its ink.
        for (int y = top - 1; y <= top + Row; ++y)
            for (int x = 0; x < rows.width(); ++x) {
                const QRgb c = rows.pixel(x, y);
                // The threshold lies between the black ink and the grey ground of 160, so the
                // ground never counts as ink.
                const bool ink = qGray(c) < 120;
                const bool inRow = x >= 10 && x < 50 && y >= top && y < top + Row;
                outside += ink && !inRow;
                lastRow += ink && y == top + Row - 1;
                inside += ink && inRow;
            }
        // Without a minimum of ink a sample that draws nothing would pass the two checks below.
        EXPECT_GT(inside, 10) << "kind " << k;
        EXPECT_EQ(outside, 0) << "kind " << k;
        EXPECT_EQ(lastRow, 0) << "kind " << k << ": the sample keeps off the row's bottom line";
    }
}

TEST_F(RahmenTest, NarrowLineListKeepsRemoveFlushRight)
{
    shown();
    TFraLinien* list = fra()->FraRahmenLinien->FraLinien;
    QWidget host;
    // The frame moves into a window of a chosen width, because the panel's own layout would
    // otherwise decide the width of the button row.
    list->setParent(&host);
    list->setGeometry(0, 0, 360, 200);
    host.resize(360, 200);
    host.show();
    QApplication::processEvents();
    QWidget* row = list->BtnEntfernen->parentWidget();
    // 392 pixels is the width from which the row has room for all three buttons. The assert makes
    // sure the narrow case is really reached; otherwise the checks below would say nothing.
    ASSERT_LT(row->width(), 392) << list->minimumSizeHint().width();
    // QRect::right() is the last pixel inside, left + width - 1, hence the + 1 when comparing with
    // a width.
    EXPECT_EQ(list->BtnEntfernen->geometry().right() + 1, row->width());
    EXPECT_LE(list->BtnEinfuegen->geometry().right(), list->BtnEntfernen->geometry().left());
    EXPECT_GE(list->BtnEinfuegen->geometry().left(), list->BtnHinzufuegen->geometry().right());
    // Wide enough, the three buttons stand side by side from the left.
    host.resize(480, 200);
    list->setGeometry(0, 0, 480, 200);
    // Lays the frame out at once for its new width, before the row is measured.
    list->layout()->activate();
    QApplication::processEvents();
    ASSERT_GE(row->width(), 392);
    EXPECT_LT(list->BtnEntfernen->geometry().right() + 1, row->width());
    // Since setParent the host owns the frame. It is taken back and deleted here while the host
    // still lives, so it is destroyed once.
    list->setParent(nullptr);
    delete list;
}

TEST(RahmenDrawing, GradientSegmentsChequerboardAndOpacity)
{
    TRMusterInfo info;
    // Colored selects the gradient and Oszilated runs it back again without repeating the end
    // colours, so three colours give four segments.
    info.Colored = true;
    info.Oszilated = true;
    info.Colors = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00};
    // Red, yellow, green, yellow: four segments of 29 pixels in a 120-pixel cell.
    const QImage cell = paintInto(120, 20, [&](QPainter& p) { DrawMusterFarbe(p, TRect{0, 0, 120, 20}, info); });
    const int y = 10;
    // Compares each channel with a tolerance of 12, since a probe need not hit the exact pixel
    // where a gradient reaches its colour.
    auto near = [&](int X, Qt::GlobalColor Expected) {
        const QColor c = cell.pixelColor(X, y);
        const QColor e(Expected);
        return std::abs(c.red() - e.red()) <= 12 && std::abs(c.green() - e.green()) <= 12
               && std::abs(c.blue() - e.blue()) <= 12;
    };
    EXPECT_TRUE(near(2, Qt::red));
    EXPECT_TRUE(near(2 + 29, Qt::yellow));
    EXPECT_TRUE(near(2 + 58, Qt::green));
    // The segments start at 2, 31, 60 and 89. The probe after this one, at 109, is 20 of 29 pixels
    // on the way from yellow back to red, where green has dropped to roughly 80.
    EXPECT_TRUE(near(2 + 87, Qt::yellow));
    // The fifth segment would start at 118: the cell ends before it, back at red beyond three quarters.
    EXPECT_FALSE(near(2 + 87 + 20, Qt::yellow));

    // A half-transparent single colour: the chequerboard shows at the cell's top corner.
    TRMusterInfo single;
    single.Colored = false;
    single.Farbe = 0x80FF0000;
    const QImage half = paintInto(60, 30, [&](QPainter& p) { DrawMusterFarbe(p, TRect{0, 0, 60, 30}, single); });
    // The exact grey shows that the corner holds the bare chequerboard without any red over it.
    // The same pixel is white for the opaque colour, which therefore gets no chequerboard.
    EXPECT_EQ(half.pixelColor(3, 3), QColor(0x80, 0x80, 0x80));
    single.Farbe = 0xFFFF0000;
    const QImage opaque = paintInto(60, 30, [&](QPainter& p) { DrawMusterFarbe(p, TRect{0, 0, 60, 30}, single); });
    EXPECT_EQ(opaque.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(opaque.pixelColor(30, 15), QColor(Qt::red));

    // A line colour at alpha 128 writes "50%" in black over its line; an opaque one writes nothing.
    auto blackPixels = [](uint32_t Color) {
        // The line is blue, whose lightness is about 127, so it stays out of a count that takes
        // pixels below 40. Only the writing is black.
        const QImage img = paintInto(100, 24, [&](QPainter& p) { DrawLinienFarbe(p, TRect{0, 0, 100, 24}, Color); });
        int n = 0;
        for (int x = 0; x < 100; ++x)
            for (int yy = 0; yy < 24; ++yy)
                n += img.pixelColor(x, yy).lightness() < 40;
        return n;
    };
    EXPECT_GT(blackPixels(0x800000FF), 10);
    EXPECT_EQ(blackPixels(0xFF0000FF), 0);
}

TEST(RahmenDrawing, SizeVariationSquares)
{
    // Seven squares in a row; equal for rsvGleich, shrinking for rsvKleiner, growing for rsvGroesser.
    auto squares = [](int Kind) {
        const QImage img = paintInto(400, 30, [&](QPainter& p) {
            DrawVarGroesse(p, TRect{0, 0, 400, 30}, Kind, Qt::black);
        });
        std::vector<int> widths;
        // Scan along the row through the first square's middle.
        const int y = 15;
        int run = 0;
        for (int x = 0; x < 400; ++x) {
            // A run of dark pixels is one square. It is closed by the first light pixel behind it,
            // so the cell has to be wider than the seven squares together.
            const bool dark = img.pixelColor(x, y).lightness() < 128;
            if (dark)
                ++run;
            else if (run) {
                widths.push_back(run);
                run = 0;
            }
        }
        return widths;
    };
    EXPECT_EQ(squares(rsvGleich), std::vector<int>(7, 22));
    // Each square is 2 pixels smaller than the one before: 22 - 6 * 2 = 10 for the seventh.
    EXPECT_EQ(squares(rsvKleiner), (std::vector<int>{22, 20, 18, 16, 14, 12, 10}));
    EXPECT_EQ(squares(rsvGroesser), (std::vector<int>{10, 12, 14, 16, 18, 20, 22}));
    // Shrinks to the middle and grows again: the fourth square is 22 - 3 * 2 = 16, and the last is
    // back at 22.
    EXPECT_EQ(squares(rsvIKleiner), (std::vector<int>{22, 20, 18, 16, 18, 20, 22}));
}

TEST_F(RahmenTest, PicturesOfThePages)
{
    TFeldRahmen* feld = shown();
    // Written straight into the model, so the field is shown anew after another one for the
    // pattern page to draw the gradient.
    feld->MusterInfos()->GetInfo(0)->Colored = true;
    show(frameField());
    show(feld);
    const char* names[] = {"fraobjrahmen_linien.png", "fraobjrahmen_bild.png", "fraobjrahmen_symbol.png",
                           "fraobjrahmen_muster.png"};
    for (int i = 0; i < 4; ++i) {
        fra()->PCRahmen->SetActivePage(fra()->PCRahmen->Page(i));
        savePicture(fra(), QString::fromLatin1(names[i]));
    }
    savePicture(fra()->FraRahmenLinien->FraLinien, QStringLiteral("fralinien.png"));
    // The seven size kinds one below the other in rows of 22 pixels, 154 in all.
    const QImage list = paintInto(200, 7 * 22, [](QPainter& p) {
        for (int k = 0; k < 7; ++k)
            DrawVarGroesse(p, TRect{0, k * 22, 200, k * 22 + 22}, k, Qt::black);
    });
    fwktest::savePng(list, QStringLiteral("properties/symbolgroesse.png"));
}

} // namespace
