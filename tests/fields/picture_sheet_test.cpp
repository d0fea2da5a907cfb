// A sheet of the picture fields for a person to look at: alignments, clip art fitted, stretched and turned, mats.
#include "fields/picture/feldbild.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"

#include "drawing/imagefilter/bildinfos.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/lines/linestyle.h"

#include "tests/common/test_support.h"
#include "tests/drawing/metafile_writer.h"
#include "tests/fields/picture_fixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

struct PictureFieldSheet : picturetest::PictureFieldTest {};

// Red grows with x and blue with y over a fixed green of 80, so the sheet shows which corner of a
// picture ended up where. At width 60 the last column gets 255 * 59 / 60 = 250 in whole numbers.
// An empty size runs no inner step, so nothing is divided by zero.
QImage Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / width, 80, 255 * y / height));
    return image;
}

// The steps must stay in order: a brush or pen gets its number when it is made, and the Select
// after it names that number for the shapes that follow. Pen 2 is selected once and stays in use
// while the brushes change.
QByteArray ClipArt()
{
    using mftest::Rgb;
    return mftest::TEmfWriter(QRect(0, 0, 6000, 4000))
        .Brush(1, 0, Rgb(250, 200, 0))
        .Select(1)
        .Pen(2, 0, 15, Rgb(120, 60, 0))
        .Select(2)
        .Rect(42, QRect(50, 50, 300, 300))
        .Brush(3, 0, Rgb(40, 120, 220))
        .Select(3)
        .Poly(86, {QPoint(300, 380), QPoint(450, 100), QPoint(590, 380)})
        .Brush(4, 2, Rgb(0, 140, 0), 5)
        .Select(4)
        .Rect(43, QRect(20, 20, 560, 60))
        .Finish();
}

} // namespace

TEST_F(PictureFieldSheet, AlignmentsClipArtAndMats)
{
    // The padding on both sides leaves 200 x 140 of each 220 x 160 cell; cell(1, 2), for example,
    // starts at 230, 330.
    const int cw = 220, ch = 160, pad = 10;
    QImage sheet(3 * cw, 3 * ch, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0xFFD8D8D8);
    auto cell = [&](int col, int row) {
        return TGPRectF(float(col * cw + pad), float(row * ch + pad), float(cw - 2 * pad), float(ch - 2 * pad));
    };
    {
        // This painter has its own block so that it is gone before g opens on the same image; Qt
        // allows one active painter per paint device.
        QPainter p(&sheet);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const TGPRectF r = cell(col, row);
                p.fillRect(QRectF(r.X, r.Y, r.Width, r.Height), Qt::white);
            }
    }
    TMyGraphics g(&sheet, false, true);

    // Row 1: a portrait picture near, centred and far in a wide field.
    const TRectAlign aligns[] = {raNear, raCenter, raFar};
    for (int i = 0; i < 3; ++i) {
        TFeldBild bild(Gradient(60, 120), nullptr, nullptr, 0, 0);
        bild.SetHAlign(aligns[i]);
        bild.PaintBild(g, cell(i, 0), 0);
    }
    // Row 2: clip art fitted, stretched, and turned by 30 degrees.
    for (int i = 0; i < 3; ++i) {
        TFeldGrafik grafik(nullptr, nullptr, 0, 0);
        grafik.SetGrafik(ClipArt());
        grafik.SetStretch(i == 1);
        grafik.InnerFill()->SetDoFill(i == 2); // the turned one on the area field's own fill
        const TGPRectF r = cell(i, 1);
        // The rectangle handed over is centred on the origin, so the origin first moves to the
        // middle of the cell, 330, 240 for the second one. Without the Restore the shifts of the
        // cells would add up.
        const unsigned state = g.Save();
        g.TranslateTransform(r.X + r.Width / 2, r.Y + r.Height / 2);
        grafik.PaintGrafik(g, TGPRectF(-r.Width / 2, -r.Height / 2, r.Width, r.Height), i == 2 ? 30.0f : 0.0f);
        g.Restore(state);
    }
    // Row 3: mats: the defaults; margins with lines and a filled cut-out; a picture shown in the cut-out.
    for (int i = 0; i < 3; ++i) {
        TFeldPassepartout pp(nullptr, nullptr, 0, 0);
        if (i == 1) {
            pp.InnerSize().SizeType = fstRelAbstand;
            pp.OuterLine()->SetUsed(true);
            pp.OuterLine()->SetWidth(4);
            pp.InnerLine()->SetUsed(true);
            pp.InnerLine()->SetWidth(3);
            pp.InnerFill()->SetDoFill(true);
        } else if (i == 2) {
            pp.InnerBild()->OriginalBild()->LoadBitmap(Gradient(160, 100));
            pp.SetZeigeBild(true);
            pp.SetBildAspect(iarInnere);
        }
        const TGPRectF r = cell(i, 2);
        const unsigned state = g.Save();
        g.TranslateTransform(r.X + r.Width / 2, r.Y + r.Height / 2);
        pp.DrawPassepartout(g, TGPRectF(-r.Width / 2, -r.Height / 2, r.Width, r.Height));
        g.Restore(state);
    }
    // Painting ends before the image is saved. The saving is the only thing checked, so a wrong
    // picture has to be noticed by eye.
    g.endPainting();
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("picture-fields.png")));
}
