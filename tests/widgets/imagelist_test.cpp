// Tests of the image lists: size checks, scaled additions, counts, fitted, greyed and turned drawing.
#include "widgets/myimagelist.h"

#include "drawing/images/imagecodecs.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>

namespace {

QImage Filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Left half red, right half blue: shows stretching and turning.
QImage Halves(int w, int h)
{
    QImage image = Filled(w, h, Qt::red);
    QPainter(&image).fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    return image;
}

TEST(ImageList, PngImagesMustHaveTheListSizeScaledOnesAreStretched)
{
    TMyImageList list;
    EXPECT_EQ(list.Width(), 22);
    QSignalSpy changes(&list, &TCustomImageList::Changed);
    EXPECT_EQ(list.AddPngImage(Halves(24, 24)), -1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(changes.count(), 1); // notified even when nothing was added

    EXPECT_EQ(list.AddScaled(Halves(24, 24)), 0);
    const QImage stretched = list.Image(0);
    EXPECT_EQ(stretched.size(), QSize(22, 22));
    EXPECT_EQ(stretched.pixelColor(2, 11), QColor(Qt::red));
    EXPECT_EQ(stretched.pixelColor(19, 11), QColor(Qt::blue));
    // Aspect ratio is not kept: a wide picture covers the whole square.
    EXPECT_EQ(list.AddScaled(Filled(80, 10, Qt::green)), 1);
    EXPECT_EQ(list.Image(1).pixelColor(11, 0), QColor(Qt::green));
    EXPECT_EQ(list.Image(1).pixelColor(11, 21), QColor(Qt::green));

    // PNG bytes through a stream; bytes that are no picture are a read error, not an empty image.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Filled(22, 22, Qt::yellow).save(&buffer, "PNG");
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(list.AddPngImage(buffer), 2);
    QByteArray junk("no picture");
    QBuffer junkStream(&junk);
    junkStream.open(QIODevice::ReadOnly);
    EXPECT_THROW(list.AddPngImage(junkStream), EImageError);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.AddPngImageRes(QStringLiteral("NO_SUCH_PICTURE")), EResNotFound);
}

TEST(ImageList, CountReplaceAndInsert)
{
    TMyImageList list;
    for (int i = 0; i < 10; ++i)
        list.AddPngImage(Filled(22, 22, QColor(i * 20, 0, 0)));
    list.SetCount(12); // larger changes nothing
    EXPECT_EQ(list.Count(), 10);
    list.SetCount(3);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Image(2).pixelColor(0, 0), QColor(40, 0, 0));

    list.ReplacePngImage(1, Filled(10, 10, Qt::blue)); // wrong size: kept
    EXPECT_EQ(list.Image(1).pixelColor(0, 0), QColor(20, 0, 0));
    list.ReplaceScaled(1, Filled(10, 10, Qt::blue));
    EXPECT_EQ(list.Image(1).pixelColor(0, 0), QColor(Qt::blue));
    list.InsertPngImage(0, Filled(22, 22, Qt::green));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Image(0).pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(list.Image(99).isNull());
    EXPECT_EQ(list.CreateImage(99), nullptr);
    ASSERT_NE(list.CreateImage(0), nullptr);
    EXPECT_EQ(list.CreateImage(0)->GetWidth(), 22u);
}

TEST(ImageList, FittedGreyedAndTurnedDrawing)
{
    TMyImageList list;
    list.AddPngImage(Halves(22, 22));
    QImage canvas(120, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        // Native size: drawn as it is (and greyed when disabled).
        list.Draw(painter, Rect(0, 0, 22, 22), 0, true);
        list.Draw(painter, Rect(0, 22, 22, 44), 0, false);
        // 44 × 30 gives a 30 × 30 picture centred horizontally (x 7 .. 37).
        list.Draw(painter, Rect(30, 0, 74, 30), 0, true);
        TMyGraphics graphics(&painter, false, true);
        list.DrawRotate(graphics, Rect(80, 0, 102, 22), 0, 2);
    }
    fwktest::savePng(canvas, QStringLiteral("widgets_imagelist_draw.png"));
    EXPECT_EQ(canvas.pixelColor(3, 10), QColor(Qt::red));
    const QColor grey = canvas.pixelColor(3, 30);
    EXPECT_EQ(grey.red(), grey.blue());
    EXPECT_NEAR(grey.red(), 76, 2);                          // 0.3 × 255
    EXPECT_EQ(canvas.pixelColor(36, 15), QColor(Qt::white)); // left of the fitted picture
    EXPECT_GT(canvas.pixelColor(39, 15).red(), 200);
    EXPECT_GT(canvas.pixelColor(65, 15).blue(), 200);
    EXPECT_EQ(canvas.pixelColor(69, 15), QColor(Qt::white));
    // Upside down in the same place: blue now on the left.
    EXPECT_GT(canvas.pixelColor(83, 11).blue(), 200);
    EXPECT_GT(canvas.pixelColor(99, 11).red(), 200);
}

} // namespace
