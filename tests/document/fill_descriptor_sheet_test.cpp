// A picture of fills for a person to look at: element-fill info boxes, previews, outer-line alignments, turned areas.
#include "tests/document/document_fixtures.h"

#include "tests/common/test_support.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/layout/layoutbereich.h"
#include "fills/fillinfo.h"
#include "fills/patterns/patternfill.h"
#include "foundation/random.h"
#include "platform/gdiplus/gpmatrix.h"

#include "fills/test_patterns.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// Draws one element fill's info box into an image of its own, so the sheet can place it anywhere.
// The rectangle handed over is the whole image, starting at 0, 0.
QImage infoBox(TPatternFill& fill, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    fill.DrawInfoBox(&painter, TRect{0, 0, width, height});
    return image;
}

// Takes a pointer because a null descriptor is a valid case here: the first box of row 2 is drawn
// without one.
QImage previewBox(TFillInfo* info, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    TFillInfo::FillPaintBox(info, &painter, TRect{0, 0, width, height});
    return image;
}

} // namespace

// Builds one sheet from top to bottom and saves it. The only check is that the PNG could be
// written; whether the fills look right is for the viewer to judge. The descriptor set up in row 2
// is used again in rows 3 and 4, so changing it there changes those rows too.
TEST(FillDescriptorSheet, Picture)
{
    QImage sheet(1000, 760, QImage::Format_RGB32);
    sheet.fill(qRgb(235, 235, 235));
    QPainter out(&sheet);
    // Seeded before any fill is made, so that colours drawn from this generator repeat from run to
    // run.
    ProgramRandom().SetSeed(20);

    // Row 1: info boxes of the element fills.
    std::vector<std::unique_ptr<TPatternFill>> fills;
    // The order matters, since the lines below address the fills by index. The multicolour kind
    // comes twice: index 4 gets four given colours, index 5 random ones.
    for (TPatternFillType kind :
         {pftNone, pftBlending, pftTexture, pftHatched, pftMultiColor, pftMultiColor, pftRandomColors}) {
        auto fill = std::make_unique<TPatternFill>();
        fill->SetFillType(kind);
        fills.push_back(std::move(fill));
    }
    fills[3]->HatchInfo() = TGPHatchInfo(HatchStyleDiagonalCross, 0xFF2040A0, 0xFFFFF0C0);
    for (TARGB c : {0xFFE04040u, 0xFFF0A020u, 0xFF40A040u, 0xFF4080E0u})
        fills[4]->AddColor(c);
    fills[5]->SetRandomColors(true);
    fills[6]->SetColorRange(rcrBright);
    int x = 10;
    for (auto& fill : fills) {
        out.drawImage(x, 10, infoBox(*fill, 130, 44));
        x += 140;
    }

    // Row 2: previews; a large box without filling shows the cross.
    out.drawImage(10, 70, previewBox(nullptr, 300, 70));
    TFillInfo red(0xFFE03030, true, frtReadFirst);
    out.drawImage(320, 70, previewBox(&red, 150, 70));
    // The first colour has alpha 0, so this blend runs from fully transparent to opaque blue.
    TFillInfo glass(bfHorz, 0x00FFFFFF, 0xFF3060C0, true, frtReadFirst);
    out.drawImage(480, 70, previewBox(&glass, 150, 70));
    TFillInfo patterned(bfVert, 0xFFFFF8E0, 0xFFE0C890, true, frtReadFirst);
    fillstest::TestSquares squares(24, 0xFF208040);
    squares.SetDeltaX(12);
    squares.SetDeltaY(12);
    squares.SetStagger(true);
    patterned.SetPattern(&squares);
    out.drawImage(640, 70, previewBox(&patterned, 150, 70));
    // The pattern stays set while the filling is exchanged, so this box and the one before it
    // differ in the blend alone.
    patterned.SetFillPF(TFillPtr(new TFillBlending(bfHorz, 0xFFC02060, 0xFF2060C0)));
    out.drawImage(800, 70, previewBox(&patterned, 150, 70));

    // Row 3: a fill inside an outer line of width 16, centred, inner and outer; the path in black.
    for (int i = 0; i < 3; ++i) {
        // The ellipse spans 30 to 150. Even a line of 16 lying wholly outside it reaches only from
        // 14 to 166, so the panel of 180 cuts nothing off.
        QImage panel(180, 180, QImage::Format_ARGB32_Premultiplied);
        panel.fill(Qt::white);
        {
            TMyGraphics g(&panel, false, true);
            TGPGraphicsPath path;
            path.AddEllipse(TGPRectF(30, 30, 120, 120));
            const TGPRectF rect(30, 30, 120, 120);
            patterned.FillPath(&g, rect, &path, 16, TLineAlignment(i));
            const TGPPen pen(0xFF000000, 1);
            g.DrawPath(&pen, &path);
        }
        out.drawImage(10 + i * 190, 160, panel);
    }

    // Row 4: turned areas: upright blend, blend turning along, both with a line, and a patterned one.
    {
        TestLayout layout;
        TestPreview preview(265, 1, QSize(980, 380)); // about one pixel per layout unit
        auto g = std::make_unique<TMyGraphics>(&preview.Frame(), false, true);
        const TGPMatrix m(preview.LayoutToDevice());
        g->SetTransform(&m);
        std::vector<std::unique_ptr<TFeldFlaeche>> felder;
        // Creates, paints and stores one field. The vector owns it; the returned pointer stays
        // valid when the vector grows, because only the owning pointers move. A box of 180 by 120
        // turned by 30 degrees is about 216 wide (156 + 60), which is why the fields start 240
        // apart.
        auto add = [&](float px, bool along, bool line) {
            auto f = std::make_unique<TFeldFlaeche>(layout.Area(0, 0), &preview, px, 120);
            f->SetWidth(180);
            f->SetHeight(120);
            f->EndChanging();
            f->SetIstNeu(false);
            f->SetFldAngle(30);
            f->SetRotateFilling(along);
            f->InnerFill()->ChangeBGTo(bfVert, 0xFFFF4040, 0xFF4040FF);
            f->SetDoOuterFill(line);
            f->OuterFill()->SetLineWidth(12);
            f->OuterFill()->SetDashStyle(edsDash33);
            f->Paint(*g);
            felder.push_back(std::move(f));
            return felder.back().get();
        };
        add(20, false, false);
        add(260, true, false);
        add(500, false, true);
        // This field has already been painted once with the red and blue blend inside the lambda.
        // It then takes over the row 2 descriptor, and its show bitmap is dropped before it is
        // painted a second time over the first.
        TFeldFlaeche* pattern = add(740, true, true);
        pattern->InnerFill()->Copy(&patterned);
        pattern->InnerFill()->SetDoFill(true);
        pattern->FreeShowBitmap();
        pattern->Paint(*g);
        // The graphics object has to finish with the frame before the frame is copied to the
        // sheet.
        g.reset();
        out.drawImage(10, 360, preview.Frame());
    }
    out.end();
    ASSERT_TRUE(fwktest::savePng(sheet, QStringLiteral("fill-descriptor.png")));
}
