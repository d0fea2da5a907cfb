// The shape frame: the grid of preset previews, filled once, and the adjustments the chosen preset offers.
#include "properties/frames/fraobjshape.h"

#include "fields/shapes/feldshape.h"
#include "properties/frames/framekit.h"
#include "properties/frames/frashape.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/polygonbitmaps.h"
#include "widgets/bitmapgrid.h"
#include "foundation/systemservices.h"
#include "widgets/orvpanel.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace framekit;

namespace {

constexpr int ShapeCellSize = 40;
// Nine cells fit the panel's width beside the scroll bar.
constexpr int PanelShapeColumns = 9;
constexpr int ShapeGridRows = 4;

// The width the cells may take: the grid less its frame and its vertical scroll bar.
int shapeGridClientWidth(const TBitmapGrid* Grid)
{
    const int scrollBar = Grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0
                              : Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
    return Grid->contentsRect().width() - scrollBar;
}

} // namespace

TFraObjShape::TFraObjShape(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraObjShape"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    GBOuterForm = Named(new TOrvGroupBox(this), "GBOuterForm");
    GBOuterForm->setTitle(QStringLiteral("Umriss der äußeren Form:"));
    auto* forms = new QVBoxLayout(GBOuterForm);
    BGOuterForm = Named(new TBitmapGrid(GBOuterForm), "BGOuterForm");
    const int cell = ScaleToDpi(ShapeCellSize);
    BGOuterForm->horizontalHeader()->setDefaultSectionSize(cell);
    BGOuterForm->verticalHeader()->setDefaultSectionSize(cell);
    BGOuterForm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BGOuterForm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * BGOuterForm->frameWidth();
    BGOuterForm->setFixedSize(PanelShapeColumns * cell + frame
                                  + BGOuterForm->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                              ShapeGridRows * cell + frame);
    forms->addWidget(BGOuterForm, 0, Qt::AlignHCenter);
    outer->addWidget(GBOuterForm);

    GBOFAnpassungen = Named(new TOrvGroupBox(this), "GBOFAnpassungen");
    GBOFAnpassungen->setTitle(QStringLiteral("Anpassungen:"));
    auto* adjustments = new QVBoxLayout(GBOFAnpassungen);
    FraOFShape = Named(new TFraShape(GBOFAnpassungen), "FraOFShape");
    // Hidden for presets without adjustments, the box keeps its height.
    QSizePolicy keep = FraOFShape->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    FraOFShape->setSizePolicy(keep);
    adjustments->addWidget(FraOFShape);
    outer->addWidget(GBOFAnpassungen);
    outer->addStretch();
    FixFrameSize(this);

    BGOuterForm->OnDrawCell = [](TBitmapGrid*, int, int, qintptr Data, QPainter& Canvas, const QRect& OutRect, bool) {
        PolygonBitmaps().DrawClipForm(Canvas, QRectF(OutRect), int(Data));
    };
    BGOuterForm->OnSelectCell = [this](TBitmapGrid*, int, int, qintptr Data) {
        // Choosing the field's own preset changes nothing, so there is nothing to report either.
        if (FUpdating || !FFeld || int(Data) == int(FFeld->OuterForm()))
            return;
        FFeld->SetOuterForm(TGPExtShapeForm(Data));
        updateAnpassungen();
        FraOFShape->UpdateProperties(FFeld->OFPolygons()->GetAlterValues());
        fire();
    };
    FraOFShape->OnChange = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // The text follows the outline's new inner rectangle.
        FFeld->ResetTextChars();
        fire();
    };
}

void TFraObjShape::fire()
{
    if (OnShapeChanged)
        OnShapeChanged(this);
}

void TFraObjShape::SetInfos(TFeldShape* Feld)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FFeld = Feld;
    if (!Feld) {
        // The adjustments let go of the field's values too: the field may be gone.
        FraOFShape->SetInfos(nullptr, eavNone);
        return;
    }
    if (BGOuterForm->NoValue == -1) {
        BGOuterForm->SetColCount(shapeGridClientWidth(BGOuterForm)
                                 / BGOuterForm->horizontalHeader()->defaultSectionSize());
        PolygonBitmaps().FillClipForms([this](const TIntegerDynArray& Values) {
            QList<qintptr> data;
            data.reserve(qsizetype(Values.size()));
            for (int32_t value : Values)
                data.append(value);
            BGOuterForm->Fill(data);
        });
        // From now on the user form counts as no choice.
        BGOuterForm->NoValue = 0;
    }
    FraOFShape->SetInfos(&Feld->OFPolygons()->PolygonInfos(), Feld->OFPolygons()->GetAlterValues());
    BGOuterForm->SetValue(int(Feld->OuterForm()));
    updateAnpassungen();
}

void TFraObjShape::updateAnpassungen()
{
    const bool offered = FFeld && FFeld->OFPolygons()->GetAlterValues() != eavNone;
    GBOFAnpassungen->SetEnabled(offered);
    FraOFShape->setVisible(offered);
}
