// Writes a PNG sheet of one synthetic picture through every bitmap filter, for a person to look at.
#include "drawing/bitmapfilters/bmpartistic.h"
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/bitmapfilters/colormatrix.h"
#include "foundation/random.h"
#include "tests/common/test_support.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <utility>
#include <vector>

using namespace bmptest;

namespace {

// A small picture with soft gradients, hard edges, fine detail and a half-transparent corner.
QImage SamplePicture()
{
    // A QImage made from a size alone has undefined pixels; the gradient fill over the whole
    // rectangle below gives each one a value before anything is blended on top.
    QImage image(120, 90, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 90);
    sky.setColorAt(0, QColor(70, 130, 220));
    sky.setColorAt(1, QColor(250, 220, 150));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 40));
    p.drawEllipse(QPointF(85, 28), 16, 16);
    p.setBrush(QColor(40, 120, 50));
    p.drawPolygon(QPolygonF(
        {QPointF(0, 90), QPointF(0, 60), QPointF(40, 40), QPointF(80, 70), QPointF(120, 55), QPointF(120, 90)}));
    p.setPen(QPen(QColor(150, 30, 30), 3));
    // Seven slanted strokes, at x = 8 to 56, give the edge and blur filters thin repeated lines to
    // work on.
    for (int x = 8; x < 60; x += 8)
        p.drawLine(x, 8, x + 6, 30);
    p.setPen(Qt::NoPen);
    // Source mode writes the brush colour with its alpha of 90 straight into the picture. The
    // default mode would blend the white over opaque pixels and leave them opaque, so no
    // transparent corner would remain.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRect(95, 65, 25, 25);
    // The painter has to let go of the image before it is returned, as it would otherwise still be
    // active on it while the result is handed over.
    p.end();
    return image;
}

using TFilter = std::function<QImage(QImage)>;

// Adapts a filter that edits its argument to the form that returns a picture. The image arrives by
// value and QImage detaches on writing, so the caller's picture stays as it was. fn is captured by
// copy because the returned function outlives this call.
TFilter InPlace(std::function<void(QImage&)> fn)
{
    return [fn](QImage image) {
        fn(image);
        return image;
    };
}

// Only the type is captured; the filter is looked up each time the function runs, and the result
// is dereferenced, so the type must be one that GetFilter knows.
TFilter Convolution(TConvolutionFilterType type)
{
    return [type](QImage image) { return BmpApplyConvolution(image, *ConvolutionFilters().GetFilter(type)); };
}

} // namespace

// The checks cover only the size of each result and the saving of the sheet; whether a filter
// looks right is left to the person viewing it.
TEST(BmpFilterSheet, WritesEveryFilter)
{
    // A fixed seed keeps filters that draw from the program's generator repeatable between runs.
    // They share one sequence in table order, so inserting or moving such an entry can change the
    // look of those after it.
    ProgramRandom().SetSeed(2024);
    const QImage picture = SamplePicture();
    // Caption and function for each cell, in sheet order from left to right and top to bottom.
    // Filters that change a QImage& go through InPlace, while those returning a new picture are
    // called directly. The unfiltered picture comes first for comparison.
    const std::vector<std::pair<const char*, TFilter>> filters = {
        {"Original", [](QImage i) { return i; }},
        {"Helligkeit/Kontrast", InPlace([](QImage& i) { BmpBrightnessContrast(i, 30, 128); })},
        {"Graustufen", InPlace([](QImage& i) { BmpGrayscaleLimitAlpha(i, 255); })},
        {"Negativ", InPlace(BmpInvert)},
        {"Deckungsgrad 128", InPlace([](QImage& i) { BmpLimitAlpha(i, 128); })},
        {"Sepia mono", InPlace([](QImage& i) { BmpSepia(i, 63, true); })},
        {"Sepia farbig", InPlace([](QImage& i) { BmpSepia(i, 63, false); })},
        {"Rauschen farbig", InPlace([](QImage& i) { BmpNoiseColor(i, 255); })},
        {"Rauschen grau", InPlace([](QImage& i) { BmpNoiseMono(i, 255); })},
        {"Posterize 64", InPlace([](QImage& i) { BmpPosterize(i, 64); })},
        {"Solarisation 128", InPlace([](QImage& i) { BmpSolarise(i, 128); })},
        {"Solar. je Kanal", InPlace([](QImage& i) { BmpSolariseChannels(i, 128, 64, 200); })},
        {"Zweifarbig", InPlace([](QImage& i) { BmpBitonal(i, 0xFF8B4513, 0xFFF5DEB3, 128, true); })},
        {"Farbe ersetzen", InPlace([](QImage& i) { BmpColorSubstitution(i, 0xFF287832, 0xFFC83232, 60); })},
        {"Kanaele tauschen", InPlace([](QImage& i) { BmpSwapColors(i, cwtShiftRight, false, false); })},
        {"Verwischt 5x5", Convolution(cftBlur5x5)},
        {"Gauss 5x5", Convolution(cftGaussian5x5)},
        {"Bewegung", Convolution(cftMotion)},
        {"Kanten einfach", Convolution(cftEdgeDetection)},
        {"Laplace 5x5 grau", Convolution(cftLaplacian5x5FilterGray)},
        {"LoG 5x5 (Typ 2)", Convolution(cftLaplacian5x5OfGaussian5x5Filter2)},
        {"Sobel", Convolution(cftSobel3x3Filter)},
        {"Kirsch grau", Convolution(cftKirschFilterGray)},
        {"Relief 45", Convolution(cftEmboss45)},
        {"Hochpass", Convolution(cftHighPass3x3)},
        {"Schaerfen", Convolution(cftSharpen)},
        {"Schaerfen 5x5", Convolution(cftSharpen5x5)},
        {"Abschwaechen", Convolution(cftSoften)},
        {"Median 5x5", [](QImage i) { return BmpSmooth(i, sftMedian5x5); }},
        {"Dilatation 5", [](QImage i) { return BmpDilateErode(i, 5, false, true, true, true); }},
        {"Erosion 5", [](QImage i) { return BmpDilateErode(i, 5, true, true, true, true); }},
        {"Farbenmittelwert 3", [](QImage i) { return BmpColorAverage(i, 3, true, true, true, cstNone); }},
        {"Unscharf weich", [](QImage i) { return BmpFuzzyBlur(i, 5, 0.5, 2.0); }},
        {"Verwackelt 6", InPlace([](QImage& i) { BmpSplitBlur(i, 6); })},
        {"Gauss. Unschaerfe", InPlace([](QImage& i) { BmpGaussianBlur(i, 3); })},
        {"Relief einfach", InPlace(BmpEmboss)},
        {"Kantenmaske 40", [](QImage i) { return BmpGradientEdgeMask(i, 40); }},
        {"Cartoon", [](QImage i) { return BmpCartoon(i, 80, sftMean5x5); }},
        {"Abstrakte Farben",
         [](QImage i) { return BmpAbstractColors(i, 3, 50, true, true, true, ettBlack, cstShiftLeft); }},
        {"Oelgemaelde", [](QImage i) { return BmpOilPainting(i, 25, 5); }},
        {"Oel mit Kanten", [](QImage i) { return BmpOilPaintingWithEdges(i, 25, 5, 100); }},
        {"Buntglas", [](QImage i) { return BmpStainedGlass(i, 10, 2.0, dftEuclidean, true, 5, 0xFF000000); }},
        {"Kraeuselung zufall", InPlace([](QImage& i) { BmpRippleRandom(i, 6); })},
        {"Saegezahn", InPlace([](QImage& i) { BmpRippleTooth(i, 8); })},
        {"Dreieck", InPlace([](QImage& i) { BmpRippleTri(i, 8); })},
        {"Verschmiert", InPlace([](QImage& i) { BmpTriangle(i, 16); })},
        {"Mosaik 8", InPlace([](QImage& i) { BmpMosaik(i, 8); })},
        {"Verzeichnung 3", [](QImage i) { return BmpDistortion(i, 3); }},
        {"Farbmatrix",
         [](QImage i) {
             // Both settings are gathered in one matrix before CreateBitmap produces the picture
             // from it.
             TGPColorMatrix m;
             m.Saturation(0.3f);
             m.Brightness(0.1f);
             return m.CreateBitmap(i, QImage::Format_ARGB32);
         }},
    };

    const int columns = 7;
    // The extra 10 pixels leave 5 on either side of the picture; the extra 24 hold 4 above it and
    // the caption below.
    const int cellW = picture.width() + 10, cellH = picture.height() + 24;
    // Rounds up so that a partly filled last row still gets its space: 49 filters give 55 / 7 = 7
    // rows, and a 50th would give 56 / 7 = 8.
    const int rows = int(filters.size() + columns - 1) / columns;
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    // A size in pixels keeps the captions within their 16-pixel strip whatever the resolution of
    // the paint device.
    font.setPixelSize(11);
    painter.setFont(font);
    for (size_t i = 0; i < filters.size(); ++i) {
        // Each filter starts from the same untouched picture, never from the result of the one
        // before.
        const QImage result = filters[i].second(picture);
        // A result of another size would not fit its cell. ASSERT_EQ leaves the test at once, so
        // in that case no sheet is saved; the message names the filter.
        ASSERT_EQ(result.size(), picture.size()) << filters[i].first;
        // Entry 9, for example, falls in column 2 of row 1, which puts its picture at x = 2 * 130
        // + 5 = 265 and y = 114 + 4 = 118. The height of 90 is no multiple of 8, so the last row
        // of squares is cut to 2 pixels by intersected.
        const QRect place(int(i % columns) * cellW + 5, int(i / columns) * cellH + 4, picture.width(),
                          picture.height());
        // A checker board behind the picture shows what is transparent.
        for (int y = 0; y < place.height(); y += 8)
            for (int x = 0; x < place.width(); x += 8)
                painter.fillRect(QRect(place.x() + x, place.y() + y, 8, 8).intersected(place),
                                 ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(240, 240, 240));
        // The board has to be painted first, because drawImage blends the result over what is
        // already there.
        painter.drawImage(place.topLeft(), result);
        painter.setPen(Qt::black);
        // QRect::bottom() is the last row inside the rectangle, so + 2 leaves one empty row under
        // the picture. The text box is a full cell wide and ends where the next column's picture
        // begins.
        painter.drawText(QRect(place.x(), place.bottom() + 2, cellW, 16), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromUtf8(filters[i].first));
    }
    // Ends painting on the sheet before it is handed over for saving.
    painter.end();
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("bmpfilter_sheet.png")));
}
