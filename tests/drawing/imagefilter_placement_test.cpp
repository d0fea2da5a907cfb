// Tests of the picture placement of an image chain, and a renderer of chains and placements for a person to look at.
#include "drawing/imagefilter/bildinfos.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgraphics.h"

#include "tests/common/test_support.h"
#include "tests/drawing/imagefilter_support.h"

#include <gtest/gtest.h>

using namespace imagefiltertest;

namespace {

// Places generated pictures in a square of 1000 units and compares the outcome with fixed figures.
// Placement cases give a chain a picture and a size mode, call UpdatePicFrame, and then read
// PicFrame and PicRect, which reflect the latest call. CalcPicRect and AlignOutRect are checked on
// rectangles passed to them directly. The last two tests go on to drawing: they paint onto a
// bitmap, let the graphics object end with its block and only then read pixels back.
std::unique_ptr<TImageInfos> ChainOf(int w, int h, TImgOutSize mode)
{
    auto chain = std::make_unique<TImageInfos>();
    chain->OriginalBild()->LoadBitmap(TestPicture(w, h));
    chain->AusgabeBild()->ImgOutSize = mode;
    return chain;
}

// EXPECT_FLOAT_EQ allows a few units in the last place, so a side such as 1000 / 3 can be
// compared. The checks are not fatal, so one wrong side doesn't hide the others.
void ExpectRect(const TGPRectF& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.Width, w);
    EXPECT_FLOAT_EQ(r.Height, h);
}

const TGPRectF Square(0, 0, 1000, 1000);

} // namespace

TEST(ImageFilterPlacement, EachSizeModePlacesThePictureInItsFrame)
{
    // frame is where the picture lands in the square, rect is the section of the picture shown, in
    // its own pixels, and calc is the answer of CalcPicRect, which equals frame in each row.
    struct Case {
        int bw, bh;
        TImgOutSize mode;
        TGPRectF frame, rect, calc;
        bool landscape;
    };
    // In iosOrgSize a pixel takes 5 units here: 100 x 50 becomes 500 x 250 with its left at (1000
    // - 500) / 2 = 250. A width of 400 pixels would need 2000 units, so just the middle 200
    // pixels, from 100 on, are shown. iosFullSize scales 200 x 100 by 10 to fill the height and
    // cuts 50 pixels off each side. iosFullWidth does the same to the height of 100 x 200, while
    // iosFullHeight keeps that picture whole at factor 5.
    const Case cases[] = {
        {100, 50, iosOrgSize, {250, 375, 500, 250}, {0, 0, 100, 50}, {250, 375, 500, 250}, false},
        {400, 100, iosOrgSize, {0, 250, 1000, 500}, {100, 0, 200, 100}, {0, 250, 1000, 500}, false},
        {200, 100, iosMaxSize, {0, 250, 1000, 500}, {0, 0, 200, 100}, {0, 250, 1000, 500}, true},
        {200, 100, iosFullSize, {0, 0, 1000, 1000}, {50, 0, 100, 100}, {0, 0, 1000, 1000}, true},
        {100, 200, iosFullHeight, {250, 0, 500, 1000}, {0, 0, 100, 200}, {250, 0, 500, 1000}, false},
        {100, 200, iosFullWidth, {0, 0, 1000, 1000}, {0, 50, 100, 100}, {0, 0, 1000, 1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bw << "x" << c.bh << " mode " << int(c.mode));
        auto chain = ChainOf(c.bw, c.bh, c.mode);
        chain->UpdatePicFrame(nullptr, QImage(), Square, raCenter, raCenter, false, false);
        ExpectRect(chain->PicFrame(), c.frame.X, c.frame.Y, c.frame.Width, c.frame.Height);
        ExpectRect(chain->PicRect(), c.rect.X, c.rect.Y, c.rect.Width, c.rect.Height);
        // The iosOrgSize rows say false although their pictures are wider than high; that value is
        // a filler and is not compared.
        if (c.mode != iosOrgSize) {
            EXPECT_EQ(chain->PicLandscape(), c.landscape);
        }
        const TGPRectF calc = chain->CalcPicRect(Square);
        ExpectRect(calc, c.calc.X, c.calc.Y, c.calc.Width, c.calc.Height);
    }
}

TEST(ImageFilterPlacement, AlignmentPreviewAndStripes)
{
    auto chain = ChainOf(100, 50, iosOrgSize);
    // The horizontal alignment comes first: near puts the left edge at 0, far puts the top at 1000
    // - 250 = 750.
    chain->UpdatePicFrame(nullptr, QImage(), Square, raNear, raFar, false, false);
    ExpectRect(chain->PicFrame(), 0, 750, 500, 250);
    // A preview always fits the whole picture.
    chain->UpdatePicFrame(nullptr, QImage(), Square, raCenter, raCenter, true, false);
    // The factor rises from 5 to 1000 / 100 = 10 in spite of iosOrgSize, and the 500 units of
    // height left over are halved above and below.
    ExpectRect(chain->PicFrame(), 0, 250, 1000, 500);

    auto panorama = ChainOf(300, 100, iosMaxSize);
    panorama->AusgabeBild()->Streifen = true;
    // Stripes count from 1 and are squares of the picture's height here, so number 2 of a 300 x
    // 100 picture starts at pixel 100.
    panorama->AusgabeBild()->StreifenNr = 2;
    panorama->UpdatePicFrame(nullptr, QImage(), Square, raCenter, raCenter, false, true);
    ExpectRect(panorama->PicRect(), 100, 0, 100, 100);
    panorama->AusgabeBild()->StreifenNr = 1;
    // With preview and stripes both on, the stripe wins: one square section fills the frame
    // instead of the whole panorama being fitted.
    panorama->UpdatePicFrame(nullptr, QImage(), Square, raCenter, raCenter, true, true);
    ExpectRect(panorama->PicRect(), 0, 0, 100, 100);
    ExpectRect(panorama->PicFrame(), 0, 0, 1000, 1000);
    // Without showing stripes the centre square.
    panorama->UpdatePicFrame(nullptr, QImage(), Square, raCenter, raCenter, false, false);
    // (300 - 100) / 2 = 100. The call before left the section at 0, so a stale result would show.
    ExpectRect(panorama->PicRect(), 100, 0, 100, 100);
    // CalcPicRect ignores the stripes.
    ExpectRect(panorama->CalcPicRect(Square), 0, 1000.0f / 3, 1000, 1000.0f / 3);

    // Without a picture the frame is the rectangle itself.
    TImageInfos empty;
    // The source is a mail-merge field and no bitmap was loaded, so there is nothing to fit.
    empty.OriginalBild()->BildQuelle = bqSerDru;
    empty.UpdatePicFrame(nullptr, QImage(), TGPRectF(5, 6, 70, 80), raCenter, raCenter, false, false);
    ExpectRect(empty.PicFrame(), 5, 6, 70, 80);
}

TEST(ImageFilterPlacement, AlignOutRectMovesToTheAskedSideOnlyWithAPicture)
{
    // At factor 5 the picture is 500 x 1000, which leaves 500 units of room sideways and none
    // vertically.
    auto chain = ChainOf(100, 200, iosMaxSize);
    const struct {
        THAlignment h;
        float x;
    } plain[] = {{halLeft, 0}, {halCenter, 250}, {halRight, 500}};
    for (const auto& c : plain) {
        // AlignOutRect changes its argument in place, so each pass needs a fresh square; otherwise
        // the second alignment would start from a rectangle already narrowed to 500.
        TGPRectF r = Square;
        chain->AlignOutRect(r, c.h, valTop);
        ExpectRect(r, c.x, 0, 500, 1000);
    }
    // The extra argument 10 widens the result to 510. The remaining 490 units give 245 for the
    // centre and 490 for the right.
    const struct {
        THAlignment h;
        float x;
    } delta[] = {{halLeft, 0}, {halCenter, 245}, {halRight, 490}};
    for (const auto& c : delta) {
        TGPRectF r = Square;
        chain->AlignOutRect(r, 10, c.h, valTop);
        ExpectRect(r, c.x, 0, 510, 1000);
    }
    // Without a picture nothing changes.
    TImageInfos empty;
    TGPRectF r(1, 2, 3, 4);
    empty.AlignOutRect(r, halCenter, valCenter);
    ExpectRect(r, 1, 2, 3, 4);
}

TEST(ImageFilterPlacement, PaintDrawsTheCachedOutput)
{
    // 20 x 10 grows by 5 to 100 x 50 and covers rows 25 to 74, so row 10 lies above the picture
    // and row 50 inside it.
    QImage green(20, 10, QImage::Format_ARGB32);
    green.fill(qRgb(0, 200, 0));
    TImageInfos chain;
    chain.OriginalBild()->LoadBitmap(green);
    TGPBitmap target(100, 100);
    {
        TGPGraphics graphics(&target);
        graphics.SetPageUnit(UnitPixel);
        chain.Paint(&graphics, TGPRectF(0, 0, 100, 100), false);
    }
    const QImage out = target.toStraightImage();
    EXPECT_EQ(qAlpha(out.pixel(50, 10)), 0); // above the picture
    EXPECT_EQ(out.pixel(50, 50), qRgb(0, 200, 0));
}

// Writes one picture through a few chains and placements into the build folder. The oil painting followed by a
// mosaic (the last cell) shows no dark frame: before, the oil painting left a border of half its window transparent
// black, and the mosaic spread it over the blocks along the picture's top and left edge.
TEST(ImageFilterRender, SheetOfChainsAndPlacements)
{
    const QImage picture = TestPicture(160, 100);
    const int cell = 180;
    TGPBitmap sheet(cell * 4, cell * 3);
    // Cells fill row by row in four columns: field 8 gets column 0, row 2 and so starts at (10,
    // 370).
    auto cellRect = [&](int i) { return TGPRectF(float(i % 4 * cell + 10), float(i / 4 * cell + 10), 160, 120); };
    {
        TGPGraphics graphics(&sheet);
        graphics.SetPageUnit(UnitPixel);
        TGPSolidBrush white(0xFFFFFFFF);
        // The white ground matters for the count of dark pixels below: an untouched transparent
        // pixel has colour sum 0 and would count as dark.
        graphics.FillRectangle(&white, TGPRectF(0, 0, float(cell * 4), float(cell * 3)));

        std::vector<std::unique_ptr<TBildInfos>> fields;
        // The vector holds pointers, so the returned reference stays valid when a later add makes
        // the vector grow.
        auto add = [&]() -> TBildInfos& {
            fields.push_back(std::make_unique<TBildInfos>());
            fields.back()->OriginalBild()->LoadBitmap(picture);
            return *fields.back();
        };
        add();
        add().Add<TBF_SepiaMono>();
        {
            auto& b = add();
            b.Add<TBF_Mosaik>()->Staerke = 30;
            b.Add<TBF_Inverse>();
        }
        add().Add<TBF_Emboss>();
        {
            auto& b = add();
            b.SetVignette(true);
            b.SetVignetteModus(vmSchwarz);
        }
        {
            auto& b = add();
            b.AusgabeBild()->ImgOutSize = iosFullSize;
            b.AusgabeBild()->Rahmen = true;
            b.AusgabeBild()->RahmenDicke = 4;
        }
        {
            auto& b = add();
            b.AusgabeBild()->ImgOutSize = iosOrgSize;
            b.Add<TBF_Bitonal>();
        }
        // This entry also keeps the oil painting at index 8, which the dark pixel scan relies on.
        fields.push_back(std::make_unique<TBildInfos>()); // the missing-picture placeholder
        {
            auto& b = add();
            b.Add<TBF_OilPainting>()->FilterSize = 15;
            b.Add<TBF_Mosaik>()->Staerke = 30;
        }
        for (size_t i = 0; i < fields.size(); ++i) {
            TGPPen border(0xFFC0C0C0, 1);
            graphics.DrawRectangle(&border, cellRect(int(i)));
            fields[i]->PaintBild(&graphics, cellRect(int(i)), raCenter, raCenter, 0);
        }
    }
    const QImage out = sheet.toStraightImage();
    ASSERT_TRUE(fwktest::savePng(out, QStringLiteral("imagefilter_sheet.png")));
    // The unfiltered picture sits in the first cell: its top-left quarter is light red.
    const QRgb p = out.pixel(20, 30);
    // The 160 x 100 picture sits 10 pixels down in its 160 x 120 cell, so (20, 30) on the sheet is
    // its pixel (10, 10), with red 220.
    EXPECT_GT(qRed(p), 200);
    // The test picture holds no dark pixel, nor does its oil painting in mosaic.
    const TGPRectF oil = cellRect(8);
    int dark = 0;
    for (int y = int(oil.Y) + 1; y < int(oil.Bottom()) - 1; ++y)
        for (int x = int(oil.X) + 1; x < int(oil.Right()) - 1; ++x) {
            const QRgb q = out.pixel(x, y);
            // The darkest pixel of the test picture, at the start of its lower right quarter, sums
            // to 30 + 60 + 128 = 218, well above 120.
            dark += qRed(q) + qGreen(q) + qBlue(q) < 120 ? 1 : 0;
        }
    EXPECT_EQ(dark, 0);
}
