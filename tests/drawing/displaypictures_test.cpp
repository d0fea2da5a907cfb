// Pictures decoded at the size they are shown: the eighths and the crop of the decode, an image field drawn small
// without its full picture, a printer given the full picture, and the placeholder of a deferred decode.
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/images/displaypictures.h"
#include "drawing/images/imagecodecs.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/straightargb.h"

#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QBuffer>
#include <QPdfWriter>
#include <QThreadPool>

namespace {

constexpr QRgb QuadRed = 0xFFD02020, QuadGreen = 0xFF20A040, QuadBlue = 0xFF2040D0, QuadYellow = 0xFFE0D020;

bool nearRgb(QRgb a, QRgb b, int tolerance = 30)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Four quadrants: red and green above, blue and yellow below.
QImage quadrantPicture(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            image.setPixel(x, y, y < H / 2 ? (x < W / 2 ? QuadRed : QuadGreen) : (x < W / 2 ? QuadBlue : QuadYellow));
    return image;
}

// A picture without steps shows CachedOutBitmap: whether the full result was built.
struct ProbedPicture : TBildInfos {
    using TImageInfos::CachedOutBitmap;
};

QImage paintPictureInto(TBildInfos& Bild, int W, int H)
{
    TGPBitmap target(W, H);
    {
        TGPGraphics graphics(&target);
        graphics.SetPageUnit(UnitPixel);
        TGPSolidBrush white(0xFFFFFFFF);
        graphics.FillRectangle(&white, TGPRectF(0, 0, float(W), float(H)));
        Bild.PaintBild(&graphics, TGPRectF(0, 0, float(W), float(H)), raCenter, raCenter, 0);
    }
    return target.toStraightImage();
}

} // namespace

TEST(DisplayPictures, DecodedAtTheEighthsAskedAndCroppedInPixelsOfTheFullPicture)
{
    const QImage source = quadrantPicture(800, 600);
    struct Case {
        int Eighths;
        QRect Crop;
        QSize Size;
        QPoint At;
        QRgb Colour;
    };
    const Case cases[] = {
        {8, {}, {800, 600}, {600, 450}, QuadYellow},
        {2, {}, {200, 150}, {50, 110}, QuadBlue},
        {1, {}, {100, 75}, {75, 18}, QuadGreen},
        {2, {400, 300, 400, 300}, {100, 75}, {50, 37}, QuadYellow},
        // A crop reaching past the picture: the part outside stays transparent.
        {4, {600, 450, 400, 300}, {200, 150}, {150, 100}, 0},
    };
    for (const char* kind : {"JPEG", "PNG"}) {
        const QByteArray bytes = QByteArray(kind) == "JPEG" ? EncodeJpeg(source, 95) : EncodeImage(source, ikPng);
        for (const Case& c : cases) {
            const QImage picture = DecodeDisplayPicture(bytes, {QStringLiteral("k"), {800, 600}, c.Crop, c.Eighths});
            SCOPED_TRACE(testing::Message() << kind << " eighths " << c.Eighths);
            ASSERT_EQ(picture.size(), c.Size);
            EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
            const QRgb seen = picture.pixel(c.At);
            if (c.Colour == 0)
                EXPECT_EQ(qAlpha(seen), 0);
            else
                EXPECT_TRUE(nearRgb(seen, c.Colour)) << std::hex << seen;
        }
    }
    EXPECT_TRUE(DecodeDisplayPicture(QByteArray("no picture"), {QStringLiteral("x"), {8, 8}, {}, 8}).isNull());
}

// Scaled down, a picture has the pixels of its whole decode scaled: translucent and 1-bit pictures, below a
// megapixel and above. A 1-bit picture is scaled without being made 32-bit first, and a PNG of a megapixel or more is
// read a row at a time: each pixel is the mean of the area it covers (of premultiplied pixels), within a level.
TEST(DisplayPictures, ScaledPixelsAreThoseOfTheWholePictureScaled)
{
    // The mean of the source area under each target pixel, weighted by how much of each source pixel it covers, as
    // premultiplied pixels.
    const auto areaMeans = [](const QImage& Source, int W, int H) {
        QImage means(W, H, QImage::Format_ARGB32_Premultiplied);
        const double sx = double(Source.width()) / W, sy = double(Source.height()) / H;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                double sum[4] = {0, 0, 0, 0};
                for (int v = int(y * sy); v < Source.height() && v < (y + 1) * sy; ++v)
                    for (int u = int(x * sx); u < Source.width() && u < (x + 1) * sx; ++u) {
                        const double cover = (std::min(u + 1.0, (x + 1) * sx) - std::max(double(u), x * sx))
                                             * (std::min(v + 1.0, (y + 1) * sy) - std::max(double(v), y * sy));
                        const QRgb p = qPremultiply(Source.pixel(u, v));
                        sum[0] += cover * qAlpha(p), sum[1] += cover * qRed(p), sum[2] += cover * qGreen(p);
                        sum[3] += cover * qBlue(p);
                    }
                int c[4];
                for (int i = 0; i < 4; ++i)
                    c[i] = int(std::nearbyint(sum[i] / (sx * sy)));
                means.setPixel(x, y, qRgba(c[1], c[2], c[3], c[0]));
            }
        return means;
    };
    const auto largestDifference = [](const QImage& A, const QImage& B) {
        int most = 0;
        for (int y = 0; y < A.height(); ++y)
            for (int x = 0; x < A.width(); ++x) {
                const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
                most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        return most;
    };
    auto translucent = [](int W, int H) {
        QImage image(W, H, QImage::Format_ARGB32);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                image.setPixel(x, y, qRgba(x * 255 / W, y * 255 / H, (x * y) % 256, (x + 2 * y) % 256));
        return image;
    };
    auto bilevel = [](int W, int H) {
        QImage image(W, H, QImage::Format_Mono);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                image.setPixel(x, y, (x / 7 + y / 5) % 2);
        return image;
    };
    for (const QImage& source :
         {translucent(300, 200), bilevel(300, 200), translucent(1100, 1000), bilevel(1100, 1000)}) {
        const QByteArray bytes = EncodeImage(source, ikPng);
        const QImage whole = DecodeImage(bytes).Image;
        const int W = source.width(), H = source.height();
        for (int eighths : {1, 3, 7}) {
            const QImage picture = DecodeDisplayPicture(bytes, {QStringLiteral("k"), {W, H}, {}, eighths});
            // Qt scales a picture of a megapixel or more on premultiplied pixels; they are made straight by the
            // program's own rule, not by Qt's, whose rounding differs from processor to processor.
            const QImage scaledFrom =
                W * H >= (1 << 20) ? whole.convertToFormat(QImage::Format_ARGB32_Premultiplied) : whole;
            const QImage expected = StraightArgb32(scaledFrom.scaled((W * eighths + 7) / 8, (H * eighths + 7) / 8,
                                                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            if (source.depth() == 32 && W * H < (1 << 20)) {
                EXPECT_TRUE(picture == expected) << source.format() << ' ' << W << " eighths " << eighths;
            } else {
                // Scaled at its own depth or row by row, by the means of the pixels it covers.
                ASSERT_EQ(picture.size(), expected.size());
                EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
                // Premultiplied again by the rule, not by Qt's conversion; made straight and premultiplied back, a
                // level may be lost.
                QImage premultiplied(picture.size(), QImage::Format_ARGB32_Premultiplied);
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        premultiplied.setPixel(x, y, qPremultiply(picture.pixel(x, y)));
                EXPECT_LE(largestDifference(premultiplied, areaMeans(source, picture.width(), picture.height())), 2)
                    << W << " eighths " << eighths;
            }
        }
    }
}

TEST(DisplayPictures, AFieldDrawnSmallIsDecodedSmallAndAPrinterGetsTheWholePicture)
{
    ClearDisplayPictures();
    const QByteArray bytes = EncodeJpeg(quadrantPicture(1600, 1200), 95);
    ProbedPicture bild;
    bild.OriginalBild()->SetMemImage(&bytes);
    bild.Invalidate();

    // Fitted into 200 × 120: 160 × 120 in the middle, a fifth of the picture's 1600 pixels, so its eighth.
    const QImage shown = paintPictureInto(bild, 200, 120);
    fwktest::savePng(shown, QStringLiteral("displaypicture_small.png"));
    EXPECT_TRUE(bild.CachedOutBitmap().isNull());
    EXPECT_FALSE(bild.PicturePending());
    EXPECT_EQ(shown.pixel(10, 60), qRgb(255, 255, 255));
    EXPECT_TRUE(nearRgb(shown.pixel(30, 20), QuadRed));
    EXPECT_TRUE(nearRgb(shown.pixel(170, 20), QuadGreen));
    EXPECT_TRUE(nearRgb(shown.pixel(30, 100), QuadBlue));
    EXPECT_TRUE(nearRgb(shown.pixel(170, 100), QuadYellow));
    EXPECT_EQ(shown.pixel(190, 60), qRgb(255, 255, 255));

    // A printer: the whole picture.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        TGPGraphics graphics(&writer);
        graphics.SetPageUnit(UnitPixel);
        bild.PaintBild(&graphics, TGPRectF(0, 0, 200, 120), raCenter, raCenter, 0);
    }
    EXPECT_EQ(bild.CachedOutBitmap().size(), QSize(1600, 1200));
}

TEST(DisplayPictures, ADeferredDecodeLeavesAPlaceholderUntilItArrives)
{
    ClearDisplayPictures();
    const QByteArray bytes = EncodeJpeg(quadrantPicture(1600, 1200), 95);
    TBildInfos bild;
    bild.OriginalBild()->SetMemImage(&bytes);
    bild.Invalidate();
    QImage first;
    {
        const TDeferDisplayPictures defer;
        first = paintPictureInto(bild, 160, 120);
    }
    EXPECT_TRUE(bild.PicturePending());
    EXPECT_TRUE(nearRgb(first.pixel(30, 20), 0xFFE4E4E4, 4));
    DisplayPicturePool().waitForDone();
    EXPECT_EQ(DisplayPicturesPending(), 0);
    const QImage later = paintPictureInto(bild, 160, 120);
    EXPECT_FALSE(bild.PicturePending());
    EXPECT_TRUE(nearRgb(later.pixel(30, 20), QuadRed));
}
