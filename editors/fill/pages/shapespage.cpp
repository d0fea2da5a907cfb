// The page "Shapes": copies of one preset outline repeated over the area.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternshapes.h"
#include "foundation/systemservices.h"
#include "vectorshapes/polygonbitmaps.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace patternpages;

namespace {

// Edge of one preset cell before DPI scaling. The scaled value sets both the grid's column count
// and its section sizes, so a change here resizes the whole grid.
constexpr int ShapeCellPixels = 40;

// Create builds the controls and wires each one to write straight into the dialog's shapes
// pattern. Load goes the other way and copies the pattern into the controls. The control pointers
// stay null until Create has run, so Load may only follow it.
class TShapesPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Asks the dialog for the pattern on every call, so the handlers below work on whichever
        // pattern is current when they run. It holds the dialog by reference, and every copy of it
        // in a handler relies on the dialog still being there.
        auto shapes = [&Dlg] { return Dlg.PatternShapes(); };
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        TOrvGroupBox* size = MakeGroup(Sheet, "GBShapeSize", QStringLiteral(" Form: "));
        auto* sizeGrid = static_cast<QGridLayout*>(size->layout());
        // Width and height are shown as a tenth of the stored number: the limits 2 and 200
        // correspond to 20 and 2000 in the pattern. The angle is stored as shown.
        FIShapeWidth = MakeFloatInput(size, "FIShapeWidth", 2, 200);
        FIShapeHeight = MakeFloatInput(size, "FIShapeHeight", 2, 200);
        FIShapeAngle = MakeFloatInput(size, "FIShapeAngle", -180, 180);
        BtnShapeSquare = new QToolButton(size);
        BtnShapeSquare->setObjectName(QStringLiteral("BtnShapeSquare"));
        BtnShapeSquare->setText(QStringLiteral("="));
        BtnShapeSquare->setCheckable(true);
        BtnShapeSquare->setFixedSize(22, 44);
        AddRow(sizeGrid, 0, QStringLiteral("Breite:"), FIShapeWidth);
        AddRow(sizeGrid, 1, QStringLiteral("Höhe:"), FIShapeHeight);
        // Placed in column 2 across rows 0 and 1, next to the two inputs it ties together.
        sizeGrid->addWidget(BtnShapeSquare, 0, 2, 2, 1);
        AddRow(sizeGrid, 2, QStringLiteral("Drehung:"), FIShapeAngle);
        BGShapeForm = new TBitmapGrid(size);
        BGShapeForm->setObjectName(QStringLiteral("BGShapeForm"));
        // Room for six cells plus 20 pixels that are not scaled. With a scaled cell of 60 the grid
        // is 380 wide, and the column count below gives (380 - 20) / 60 = 6. Keep the 20 the same
        // in both places, or the count drifts from six.
        BGShapeForm->setFixedSize(ScaleToDpi(ShapeCellPixels) * 6 + 20, 100);
        // The bar is shown permanently, so the width left for the cells does not depend on how
        // many forms are listed.
        BGShapeForm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int cell = ScaleToDpi(ShapeCellPixels);
        BGShapeForm->horizontalHeader()->setDefaultSectionSize(cell);
        BGShapeForm->verticalHeader()->setDefaultSectionSize(cell);
        BGShapeForm->SetColCount(std::max(1, (BGShapeForm->width() - 20) / cell));
        // The form numbers are widened to qintptr, the type in which the grid hands them back as
        // Data when it draws or selects a cell. A cell therefore carries the form number itself,
        // not its position in the list.
        PolygonBitmaps().FillClipForms([this](const TIntegerDynArray& values) {
            QList<qintptr> data;
            for (int32_t v : values)
                data.append(v);
            BGShapeForm->Fill(data);
        });
        // Needs nothing from the page: the form number in Data and the cell rectangle are enough
        // to draw the outline, so row, column and the last flag stay unnamed.
        BGShapeForm->OnDrawCell = [](TBitmapGrid*, int, int, qintptr Data, QPainter& Canvas, const QRect& OutRect,
                                     bool) { PolygonBitmaps().DrawClipForm(Canvas, QRectF(OutRect), int(Data)); };
        sizeGrid->addWidget(BGShapeForm, 3, 0, 1, 3);
        left->addWidget(size);
        left->addStretch();

        auto* right = new QVBoxLayout();
        columns->addLayout(right);
        TOrvGroupBox* colours = MakeGroup(Sheet, "GBShapeColors", QStringLiteral(" Farben: "));
        auto* colourGrid = static_cast<QGridLayout*>(colours->layout());
        // The box gets accessors instead of a fill pointer, so it reads the current pattern's fill
        // each time. The setup adds a getter and a setter for each of the two blend flags.
        EBShapeFill = MakeFillBox(
            Dlg, colours, "EBShapeFill", [shapes] { return shapes()->Fill(); },
            CentreBlendSetup({[shapes] { return shapes()->Fill(); }, [shapes] { return shapes()->BlendCenter(); },
                              [shapes](bool v) { shapes()->SetBlendCenter(v); },
                              [shapes] { return shapes()->BlendReverse(); },
                              [shapes](bool v) { shapes()->SetBlendReverse(v); }}));
        LSBShapeLine = MakeOutlineBox(Dlg, colours, "LSBShapeLine", [shapes] { return shapes()->Line(); });
        AddRow(colourGrid, 0, QStringLiteral("Füllung:"), EBShapeFill);
        AddRow(colourGrid, 1, QStringLiteral("Umrahmung:"), LSBShapeLine);
        right->addWidget(colours);
        // The group receives the same accessor as the handlers here. The page owns the group
        // object, while its Group widget is placed in the layout.
        Verteilung =
            std::make_unique<TDistributionGroup>(Dlg, Sheet, QStringLiteral("Shape"), QStringLiteral("Abst.:"), shapes);
        right->addWidget(Verteilung->Group);
        right->addStretch();

        // Ten stored units make one shown unit, so 12.5 is stored as 125. With the square button
        // down the height follows: its input is set and the stored height is written here as well,
        // without relying on the input to report its new value.
        OnValue(FIShapeWidth, Dlg, [this, shapes](double v) {
            shapes()->SetWidth(float(v * 10));
            if (BtnShapeSquare->isChecked()) {
                FIShapeHeight->SetValue(v);
                shapes()->SetHeight(float(v * 10));
            }
        });
        // The mirror of the width handler: whichever side is edited last decides both while the
        // button is down.
        OnValue(FIShapeHeight, Dlg, [this, shapes](double v) {
            shapes()->SetHeight(float(v * 10));
            if (BtnShapeSquare->isChecked()) {
                FIShapeWidth->SetValue(v);
                shapes()->SetWidth(float(v * 10));
            }
        });
        OnValue(FIShapeAngle, Dlg, [shapes](double v) { shapes()->SetAngle(float(v)); });
        // Pressing the button makes the width win: with 30 by 12 shown, the height input goes to
        // 30 and 300 is stored for it. Releasing it only clears the flag; the former height of 12
        // does not come back.
        QObject::connect(BtnShapeSquare, &QToolButton::toggled, Sheet, [this, &Dlg, shapes](bool on) {
            Edit(Dlg, [&] {
                shapes()->SetSquare(on);
                if (on) {
                    FIShapeHeight->SetValue(FIShapeWidth->Value());
                    shapes()->SetHeight(float(FIShapeWidth->Value() * 10));
                }
            });
        });
        // The number filled into the cell is cast directly to the enum, so the numbers supplied by
        // FillClipForms have to be TGPExtShapeForm values. Load makes the opposite conversion to
        // select the cell.
        BGShapeForm->OnSelectCell = [&Dlg, shapes](TBitmapGrid*, int, int, qintptr Data) {
            Edit(Dlg, [&] { shapes()->SetShapeForm(TGPExtShapeForm(Data)); });
        };
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // Without a shapes pattern the controls keep what they show.
        const TPatternShapes* shapes = Dlg.PatternShapes();
        if (!shapes)
            return;
        FIShapeWidth->SetValue(shapes->Width() / 10.0);
        FIShapeHeight->SetValue(shapes->Height() / 10.0);
        FIShapeAngle->SetValue(shapes->Angle());
        // setChecked emits toggled when the state changes, so the handler that copies width to
        // height can be reached from here too; it does its work inside Edit.
        BtnShapeSquare->setChecked(shapes->Square());
        Verteilung->Load(*shapes);
        BGShapeForm->SetValue(int(shapes->ShapeForm()));
        LSBShapeLine->SetInfos(shapes->Line());
        // The box holds no copy of the fill to be set; a repaint is enough to make it ask its
        // accessor again.
        EBShapeFill->update();
    }

private:
    TFloatInput* FIShapeWidth = nullptr;
    TFloatInput* FIShapeHeight = nullptr;
    TFloatInput* FIShapeAngle = nullptr;
    QToolButton* BtnShapeSquare = nullptr;
    TBitmapGrid* BGShapeForm = nullptr;
    TExpandBox* EBShapeFill = nullptr;
    TLineStyleBox* LSBShapeLine = nullptr;
    // Owned by the page itself, unlike the plain pointers above, which refer to widgets owned by
    // their Qt parents.
    std::unique_ptr<TDistributionGroup> Verteilung;
};

} // namespace

// Hands a new page object over for ptShapes. Its controls come into being later, when Create is
// called with a sheet.
void InstallShapesPage()
{
    SetPatternSheetHook(ptShapes, std::make_unique<TShapesPage>());
}
