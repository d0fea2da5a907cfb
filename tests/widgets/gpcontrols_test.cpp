// Hatch-style combo box: items and value, colours and alphas of the samples, the grey disabled look, item height.
#include "widgets/gpcontrols.h"

#include "drawing/hatchfill.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>

using namespace widgetstest;

namespace {

// Item Index painted alone into a 60 × 20 picture.
QImage itemPicture(const TGPHatchStyleBox& box, int index, bool selected = false, bool greyed = false)
{
    QImage img(60, 20, QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    box.DrawItem(p, TRect{0, 0, 60, 20}, index, selected, greyed);
    return img;
}

// The distinct colours inside the sample (3 pixels in from the item's edge).
QSet<QRgb> sampleColours(const QImage& img)
{
    QSet<QRgb> colours;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x)
            colours.insert(img.pixel(x, y) | 0xFF000000u);
    return colours;
}

} // namespace

TEST(GPHatchStyleBox, HoldsFiftyFourItemsAndReadsTheSolidStyleWithoutSelection)
{
    TGPHatchStyleBox box;
    EXPECT_EQ(box.count(), 54);
    EXPECT_EQ(box.itemText(10), QStringLiteral("X"));
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.Value(), 53);
    box.SetValue(7);
    EXPECT_EQ(box.currentIndex(), 7);
    EXPECT_EQ(box.Value(), 7);
    box.SetValue(60);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Value(), 53);
}

TEST(GPHatchStyleBox, SamplesShowTheColoursWithTheirAlphas)
{
    TGPHatchStyleBox box;
    box.SetHatchInfo(TGPHatchInfo(HatchStyleSolid, 0xFFFF0000, 0xFFFFFFFF));
    EXPECT_EQ(box.Value(), 53);
    EXPECT_EQ(sampleColours(itemPicture(box, 53)), QSet<QRgb>{0xFFFF0000});
    // The selected box shows the solid red block in its edit part.
    box.resize(120, 26);
    box.show();
    const QImage shown = Picture(box);
    EXPECT_EQ(shown.pixelColor(30, 13), QColor(Qt::red));

    // A cross hatch in blue on yellow: two colours; half-transparent background blends with the white frame.
    box.SetForeground(0xFF0000FF);
    box.SetBackground(0xFFFFFF00);
    EXPECT_EQ(sampleColours(itemPicture(box, HatchStyleCross)), (QSet<QRgb>{0xFF0000FF, 0xFFFFFF00}));
    box.SetBackAlpha(128);
    EXPECT_EQ(box.BackColor(), TColor(0x00FFFF));
    EXPECT_EQ(box.BackAlpha(), 128);
    const QSet<QRgb> half = sampleColours(itemPicture(box, HatchStyleCross));
    EXPECT_TRUE(half.contains(0xFF0000FF));
    EXPECT_FALSE(half.contains(0xFFFFFF00));
    box.SetBackColor(clRed);
    EXPECT_EQ(box.BackAlpha(), 128);
    box.SetBackAlpha(255);
    box.SetForeAlpha(0);
    EXPECT_EQ(box.ForeColor(), TColor(0xFF0000));
    EXPECT_FALSE(sampleColours(itemPicture(box, HatchStyleCross)).contains(0xFF0000FF));
}

TEST(GPHatchStyleBox, GreyedItemsDrawGreyOnWhileUnlessShowEnabledIsOff)
{
    TGPHatchStyleBox box;
    box.SetForeground(0xFF0000FF);
    box.SetBackground(0xFFFFFF00);
    const QRgb grey = ColorToARGB(clGrayText);
    EXPECT_EQ(sampleColours(itemPicture(box, HatchStyleCross, false, true)), (QSet<QRgb>{grey, 0xFFFFFFFF}));
    box.SetShowEnabled(false);
    EXPECT_EQ(sampleColours(itemPicture(box, HatchStyleCross, false, true)), (QSet<QRgb>{0xFF0000FF, 0xFFFFFF00}));

    // A selected item: 2 pixels of highlight around 1 pixel of white around the sample.
    const QImage sel = itemPicture(box, HatchStyleCross, true);
    EXPECT_EQ(sel.pixelColor(1, 10), box.palette().color(QPalette::Highlight));
    EXPECT_EQ(sel.pixelColor(2, 10), QColor(Qt::white));
}

TEST(GPHatchStyleBox, ItemHeightIsScaledToTheScreenDensity)
{
    const int before = ScreenDpi();
    SetScreenDpi(120);
    TGPHatchStyleBox box;
    box.SetItemHeight(20);
    EXPECT_EQ(box.ItemHeight(), 25);
    SetScreenDpi(96);
    box.SetItemHeight(20);
    EXPECT_EQ(box.ItemHeight(), 20);
    SetScreenDpi(before);
}

TEST(GPHatchStyleBox, PictureOfTheList)
{
    TGPHatchStyleBox box;
    box.SetForeground(0xFF1E3C96);
    box.SetBackground(0xFFFFF0C8);
    QImage img(4 * 64, 14 * 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int i = 0; i < box.count(); ++i)
        box.DrawItem(p, TRect{(i / 14) * 64, (i % 14) * 20, (i / 14) * 64 + 60, (i % 14) * 20 + 20}, i, i == 7,
                     i == 53);
    p.end();
    EXPECT_TRUE(fwktest::savePng(img, QStringLiteral("hatchstylebox_list.png")));
}
