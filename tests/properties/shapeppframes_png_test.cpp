// Pictures of the shape and passe-partout frames for a look by eye (build/test-output/properties/).
#include "tests/properties/objectframes_fixtures.h"

#include "fills/lines/linestyle.h"
#include "properties/frames/fraobjshape.h"
#include "properties/frames/frappforminfo.h"
#include "properties/frames/frappfuellung.h"
#include "properties/frames/frapprahmeninfos.h"
#include "properties/frames/frashape.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/polygoninfos.h"
#include "widgets/bitmapgrid.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>

namespace {

using namespace panelstest;

// Renders property frames into PNG files and checks the drawing of the outline gallery pixel by
// pixel. The first test sets up a field, shows it so that the panel fills its frames, then grabs
// single frames found by class name. Apart from a blank picture or a missing file, how they look
// is left to the eye. The second test paints the gallery's items one at a time into an off-screen
// image and looks for colour outside the cell.
TEST_F(ObjectPanelTest, PicturesOfTheShapeAndPassepartoutFrames)
{
    // The open state belongs to the set's groups, not to the containers, so it is set before the
    // first mat is shown.
    for (int i = 0; i < props->FPropGrp_Passepartout->Count(); ++i)
        props->FPropGrp_Passepartout->Items(i)->SetOpen(true);
    const std::pair<TGPExtShapeForm, const char*> shapes[] = {
        {esfRoundRect, "shape-corners"}, {esfRectKonvex, "shape-sides"}, {esfEllipse, "shape-none"}};
    for (const auto& [form, name] : shapes) {
        TFeldShape* feld = shape(form);
        feld->OFPolygons()->PolygonInfos().SetSymetrisch(form == esfRectKonvex);
        show(feld);
        savePicture(frame(QStringLiteral("TFraObjShape")), QString::fromLatin1(name) + QStringLiteral(".png"));
    }
    TFraShape symmetric;
    TGPExtPolygonInfos infos;
    symmetric.SetInfos(&infos, eavSymetric);
    // No panel lays this frame out, so it gets a fixed width and takes its height from its own
    // size hint.
    symmetric.resize(380, symmetric.sizeHint().height());
    savePicture(&symmetric, QStringLiteral("shape-symmetric.png"));

    const std::tuple<TPassepartoutTyp, TPassepartoutTyp, const char*> mats[] = {
        {pptRoundRect, pptRectKoncav, "pp-rundungen"},
        {pptKreuz1, pptKissen, "pp-kreuz"},
        {pptSternWeihn, pptHerz, "pp-polygon"}};
    // One show serves two files: the second pass writes pp-kreuz-aussen.png and
    // pp-kreuz-innen.png.
    for (const auto& [outer, inner, name] : mats) {
        TFeldPassepartout* feld = passepartout(outer, inner);
        feld->InnerForm()->ShapeInfos().SetSymetrisch(false);
        show(feld);
        savePicture(frame(QStringLiteral("TFraPPAussen")), QString::fromLatin1(name) + QStringLiteral("-aussen.png"));
        savePicture(frame(QStringLiteral("TFraPPInnen")), QString::fromLatin1(name) + QStringLiteral("-innen.png"));
    }
    TFeldPassepartout* feld = passepartout();
    feld->SetZeigeBild(true);
    feld->SetBildAspect(iarAeussere);
    feld->OuterLine()->SetUsed(true);
    show(feld);
    savePicture(frame(QStringLiteral("TFraPPRahmenInfos")), QStringLiteral("pp-rand.png"));
    savePicture(frame(QStringLiteral("TFraPPFuellung")), QStringLiteral("pp-fuellung.png"));
    EXPECT_TRUE(QFileInfo::exists(fwktest::outputPath(QStringLiteral("properties/pp-fuellung.png"))));
    // The whole panel with the mat's groups open.
    savePicture(panel, QStringLiteral("pp-panel.png"));
}

} // namespace

// Every thumbnail of the outline gallery stays inside its cell: nothing of it reaches the cells around.
TEST_F(ObjectPanelTest, EveryOutlineThumbnailStaysInsideItsCell)
{
    show(shape(esfRoundRect));
    auto* fra = static_cast<TFraObjShape*>(frame(QStringLiteral("TFraObjShape")));
    TBitmapGrid* grid = fra->BGOuterForm;
    // With an empty gallery the loop would find nothing and the test would pass.
    ASSERT_GT(grid->ItemCount(), 100);
    const int cell = grid->horizontalHeader()->defaultSectionSize();
    QStringList spilling;
    for (int index = 0; index < grid->ItemCount(); ++index) {
        // The item is drawn into the middle of three by three cells: with a cell of 40 the image
        // is 120 wide and the cell covers 40 to 79.
        QImage around(3 * cell, 3 * cell, QImage::Format_ARGB32_Premultiplied);
        around.fill(Qt::transparent);
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&around);
            // Items run row by row: with 5 columns, index 7 is column 2, row 1.
            grid->DrawCell(painter, index % grid->columnCount(), index / grid->columnCount(),
                           QRect(cell, cell, cell, cell));
        }
        int outside = 0;
        // Even a faint antialiased pixel counts, as the alpha only has to differ from 0.
        for (int y = 0; y < around.height(); ++y)
            for (int x = 0; x < around.width(); ++x)
                if (qAlpha(around.pixel(x, y)) != 0 && !QRect(cell, cell, cell, cell).contains(x, y))
                    ++outside;
        if (outside > 0)
            spilling.append(QStringLiteral("%1 (%2 px)")
                                .arg(grid->GetData(index % grid->columnCount(), index / grid->columnCount()))
                                .arg(outside));
    }
    // Comparing the joined list makes a failure name each spilling item with its pixel count.
    EXPECT_EQ(spilling.join(QLatin1Char(' ')).toStdString(), std::string());
}
