// Tests of the composed colour matrix and the bitmaps drawn through it.
#include "drawing/bitmapfilters/colormatrix.h"
#include "drawing/bitmapfilters/bmppixels.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

using namespace bmptest;

namespace {

float At(const ColorMatrix& m, int r, int c)
{
    return m[size_t(5 * r + c)];
}

TPx ThroughMatrix(const TGPColorMatrix& matrix, uint32_t argb)
{
    return Px(matrix.CreateBitmap(Flat(1, 1, argb), QImage::Format_ARGB32), 0, 0);
}

} // namespace

TEST(BmpColorMatrix, FreshMatrixIsIdentity)
{
    TGPColorMatrix matrix;
    EXPECT_EQ(matrix.Matrix(), IdentityColorMatrix());
    const QImage source = Noise(5, 4, 8, true);
    const QImage same = matrix.CreateBitmap(source, QImage::Format_ARGB32);
    EXPECT_TRUE(SamePixels(same, source));
    const QImage rgb = matrix.CreateBitmap(source, QImage::Format_RGB32);
    EXPECT_EQ(rgb.format(), QImage::Format_RGB32);
    // An area: its own size, parts outside the source transparent.
    const QImage area = matrix.CreateBitmap(source, QRect(3, 2, 4, 3), QImage::Format_ARGB32);
    ASSERT_EQ(area.size(), QSize(4, 3));
    EXPECT_EQ(Raw(area, 0, 0), Raw(source, 3, 2));
    EXPECT_EQ(Raw(area, 1, 1), Raw(source, 4, 3));
    EXPECT_EQ(Raw(area, 2, 0), 0u);
    EXPECT_EQ(Raw(area, 0, 2), 0u);
}

TEST(BmpColorMatrix, PartsComposeInOrder)
{
    TGPColorMatrix matrix;
    matrix.Brightness(0.2f);
    EXPECT_EQ(ThroughMatrix(matrix, Argb(255, 10, 20, 30)), (TPx{81, 71, 61, 255})); // + 51
    EXPECT_EQ(ThroughMatrix(matrix, Argb(90, 250, 20, 30)), (TPx{81, 71, 255, 90})); // clamped after the matrix
    // Brightness meets the colour before contrast: (v/255 + 0.2) * 2 + 0.001.
    matrix.Contrast(2);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 4, 0), 0.401f);
    EXPECT_EQ(ThroughMatrix(matrix, Argb(255, 10, 10, 10)).R, 122); // 20 + 102.255
    // Contrast 1 switches the part off although its offsets stay stored.
    matrix.Contrast(1);
    matrix.Brightness(0);
    EXPECT_EQ(matrix.Matrix(), IdentityColorMatrix());

    // Grey hides the colouring until it is switched off again.
    matrix.GrayScale(true);
    const ColorMatrix grey = matrix.Matrix();
    EXPECT_FLOAT_EQ(At(grey, 1, 0), 0.59f);
    EXPECT_FLOAT_EQ(At(grey, 2, 2), 0.11f);
    matrix.Coloring(Argb(255, 50, 100, 200));
    EXPECT_EQ(matrix.Matrix(), grey);
    matrix.GrayScale(false);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 2, 2), 2.0f);
}

TEST(BmpColorMatrix, ZeroSaturationGivesWeightedGrey)
{
    TGPColorMatrix matrix;
    matrix.Saturation(0);
    // Pure red becomes the grey of weight 0.3086: 78.7.
    EXPECT_EQ(ThroughMatrix(matrix, Argb(255, 255, 0, 0)), (TPx{79, 79, 79, 255}));
    EXPECT_EQ(ThroughMatrix(matrix, Argb(255, 0, 255, 0)), (TPx{155, 155, 155, 255}));
    matrix.Saturation(1);
    EXPECT_EQ(matrix.Matrix(), IdentityColorMatrix());
    // The colour step divides the stored 256 by 255: a factor just above 1.
    matrix.Saturation(256.0f / 255);
    EXPECT_GT(At(matrix.Matrix(), 0, 0), 1.0f);
}

TEST(BmpColorMatrix, ColouringSetsItsRowAndGreyScaleRecomposesTheMatrix)
{
    TGPColorMatrix matrix;
    matrix.SetColor(Argb(255, 51, 0, 102));
    EXPECT_EQ(ThroughMatrix(matrix, Argb(255, 10, 10, 10)), (TPx{112, 10, 61, 255}));
    // Three zeros keep the colouring on, with an identity part.
    matrix.SetColors(0, 0, 0);
    EXPECT_EQ(matrix.Matrix(), IdentityColorMatrix());
    matrix.SetColorGreen(0.5f);
    matrix.SetColorBlue(0.25f);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 4, 1), 0.5f);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 4, 2), 0.25f);
    matrix.SetColorRed(0.1f); // no reset of the others
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 4, 1), 0.5f);

    matrix.Coloring(120, 100, 50); // pure green at half value
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 2, 2), 0.0f);
    EXPECT_FLOAT_EQ(At(matrix.Matrix(), 4, 1), 0.0f); // the offsets went with the reset

    matrix.Brightness(0.5f);
    matrix.Saturation(0.5f);
    matrix.Reset();
    EXPECT_EQ(matrix.Matrix(), IdentityColorMatrix());
    matrix.GrayScale(false); // recomposes: every part is back to neutral
    EXPECT_EQ(matrix.Matrix(), IdentityColorMatrix());
}

TEST(BmpColorMatrix, ScaledBitmapsReachTheLastPixel)
{
    EXPECT_EQ(TGPColorMatrix::ScaledDrawRect(100, 250, 80), QRect(0, 0, 251, 81));
    EXPECT_EQ(TGPColorMatrix::ScaledDrawRect(100, 200, 80), QRect(0, 0, 200, 80));
    TGPColorMatrix matrix;
    matrix.SetColors(1, 0, 0);
    const QImage scaled = matrix.CreateBitmap(Flat(4, 3, Argb(255, 0, 40, 80)), 10, 7, QImage::Format_ARGB32);
    ASSERT_EQ(scaled.size(), QSize(10, 7));
    EXPECT_EQ(Px(scaled, 5, 3), (TPx{80, 40, 255, 255}));
    EXPECT_EQ(Px(scaled, 9, 6), (TPx{80, 40, 255, 255})); // the enlarged rectangle reaches the last pixel
}

TEST(BmpColorMatrix, DumpWritesFiveRowsInTheCLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    TGPColorMatrix matrix;
    matrix.Brightness(-0.25f);
    QStringList lines{QStringLiteral("old")};
    matrix.Dump(lines);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("1.000   0.000   0.000   0.000   0.000"));
    EXPECT_EQ(lines[4], QStringLiteral("-0.250   -0.250   -0.250   0.000   1.000"));
    QLocale::setDefault(QLocale(QLocale::German));
    matrix.Dump(lines);
    EXPECT_EQ(lines[3], QStringLiteral("0,000   0,000   0,000   1,000   0,000"));
    QLocale::setDefault(previous);
}

TEST(BmpColorMatrix, BranchlessClampRoundsAsTheDoubleClamp)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {-inf,    -1e30f, -1.0f,  -0.5f,  -0.4999f, 0.0f,    0.5f,
                    1.5f,    2.5f,   127.5f, 128.5f, 254.5f,   254.51f, 255.0f,
                    255.49f, 255.5f, 256.0f, 300.0f, 1e30f,    inf,     std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(BmpPixels::ClampByteRoundFloat(v), BmpPixels::ClampByteRound(double(v))) << v;
}

TEST(BmpColorMatrix, ResultsOutsideTheByteRangeClampPerChannel)
{
    // Strong saturation drives channels far below 0 and above 255; a NaN coefficient gives 0.
    ColorMatrix strong = IdentityColorMatrix();
    strong[0] = 4.0f;                                            // red from red
    strong[5 * 1 + 0] = -4.0f;                                   // red from green
    strong[5 * 1 + 2] = std::numeric_limits<float>::quiet_NaN(); // blue from green
    const QImage result = TGPColorMatrix::Apply(Flat(1, 1, 0xFF804020u), strong);
    const TPx px = Px(result, 0, 0);
    EXPECT_EQ(px.R, 255); // 4·128 − 4·64 = 256
    EXPECT_EQ(px.G, 64);
    EXPECT_EQ(px.B, 0);
    EXPECT_EQ(px.A, 255);
}
