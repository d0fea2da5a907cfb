// Tests of picture kind recognition, decoding and the JPEG, TIFF, GIF, PNG and BMP encoders.
#include "drawing/images/imagecodecs.h"
#include "drawing/images/tiffcodec.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>
#include <QPainter>

#include <tiffio.h>

namespace {

// Four colour blocks on a 32 x 24 picture; the right column is fully transparent.
QImage FourColours(bool withTransparency)
{
    // The quarters are 16 x 12 pixels each, so points such as (2, 2) or (20, 20) in the tests lie
    // well inside one colour.
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    QPainter painter(&image);
    painter.fillRect(16, 0, 16, 12, QColor(0, 128, 0));
    painter.fillRect(0, 12, 16, 12, QColor(0, 0, 255));
    painter.fillRect(16, 12, 16, 12, QColor(250, 250, 250));
    if (withTransparency) {
        // With the default mode, painting a transparent colour would leave the picture as it was;
        // Source replaces the pixels including their alpha.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(28, 0, 4, 24, Qt::transparent);
    }
    return image;
}

// A picture with thousands of colours.
QImage Gradient()
{
    // Red depends on x alone and green on y alone, so all 64 x 64 = 4096 pixels differ. The
    // largest channel value is 252, so nothing wraps.
    QImage image(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    return image;
}

// The first luminance quantisation value of a JPEG (1 at quality 100, 16 at quality 50).
int FirstQuantValue(const QByteArray& jpeg)
{
    // FF DB starts a quantisation table: two marker bytes, two length bytes and one byte for
    // precision and table number put the first value at offset 5. Without a table the result is
    // -1, which matches no expected value. The cast keeps values above 127 from turning negative.
    const int at = int(jpeg.indexOf("\xFF\xDB"));
    return at < 0 ? -1 : uint8_t(jpeg[at + 5]);
}

bool ColoursClose(QRgb a, QRgb b, int tolerance)
{
    return fwktest::nearRgb(a, b, tolerance);
}

} // namespace

TEST(ImageCodecs, KindIsRecognisedFromTheBytes)
{
    const QImage image = FourColours(false);
    for (TImageKind kind : {ikBmp, ikJpeg, ikGif, ikTiff, ikPng}) {
        const QByteArray bytes = EncodeImage(image, kind);
        EXPECT_EQ(DetectImageKind(bytes), kind) << int(kind);
        const TDecodedImage decoded = DecodeImage(bytes);
        EXPECT_EQ(decoded.RawFormat, kind);
        EXPECT_EQ(decoded.Image.size(), image.size());
        // Whatever depth the file has, even the palette of a GIF, callers get 32 bits with alpha.
        EXPECT_EQ(decoded.Image.format(), QImage::Format_ARGB32);
    }
    EXPECT_EQ(DetectImageKind(fwktest::hex("4D4D002A 00000008")), ikTiff); // big-endian TIFF
    EXPECT_EQ(DetectImageKind("GIF87a"), ikGif);
    EXPECT_EQ(DetectImageKind("BM"), ikUnknown); // too short for a bitmap file
    EXPECT_EQ(DetectImageKind(""), ikUnknown);
    EXPECT_EQ(DetectImageKind("%PDF-1.4"), ikUnknown);
}

TEST(ImageCodecs, LosslessKindsKeepThePixels)
{
    const QImage image = FourColours(false);
    // JPEG is left out because it loses detail. GIF can take part because four colours fit its
    // palette of 256.
    for (TImageKind kind : {ikBmp, ikGif, ikTiff, ikPng}) {
        const QImage back = DecodeImage(EncodeImage(image, kind)).Image;
        for (QPoint p : {QPoint(2, 2), QPoint(20, 2), QPoint(2, 20), QPoint(20, 20)})
            EXPECT_EQ(back.pixel(p), image.pixel(p)) << int(kind) << " at " << p.x() << "," << p.y();
    }
    fwktest::savePng(DecodeImage(EncodeGif(FourColours(true))).Image, "codecs-gif-transparent.png");
}

TEST(ImageCodecs, JpegKeepsSizeAndQuality)
{
    const QImage image = Gradient().scaled(300, 200);
    struct Case {
        int quality;
        int firstQuant;
    };
    // The standard table starts with 16 and applies unchanged at quality 50. Quality 75 halves it
    // to 8, and at 100 it would fall to 0 but is kept at 1.
    for (Case c : {Case{100, 1}, Case{75, 8}, Case{50, 16}}) {
        const QByteArray jpeg = EncodeImage(image, ikJpeg, c.quality);
        EXPECT_EQ(FirstQuantValue(jpeg), c.firstQuant) << c.quality;
        const QImage back = DecodeImage(jpeg).Image;
        EXPECT_EQ(back.size(), QSize(300, 200));
        EXPECT_TRUE(ColoursClose(back.pixel(150, 100), image.pixel(150, 100), 12)) << c.quality;
    }
    EXPECT_LT(EncodeJpeg(image, 10).size(), EncodeJpeg(image, 95).size());
    const QImage blocks = DecodeImage(EncodeJpeg(FourColours(false), 90)).Image;
    EXPECT_TRUE(ColoursClose(blocks.pixel(4, 4), qRgb(255, 0, 0), 16));
    EXPECT_TRUE(ColoursClose(blocks.pixel(4, 20), qRgb(0, 0, 255), 16));
    EXPECT_EQ(qAlpha(blocks.pixel(4, 4)), 255);
}

TEST(ImageCodecs, GifWrittenReadsBack)
{
    // Transparent pixels stay transparent, the others keep their exact colours.
    const QImage transparent = DecodeImage(EncodeGif(FourColours(true))).Image;
    // Column 30 lies in the transparent strip, which covers columns 28 to 31.
    EXPECT_EQ(qAlpha(transparent.pixel(30, 5)), 0);
    EXPECT_EQ(transparent.pixel(20, 2), qRgb(0, 128, 0));
    EXPECT_EQ(transparent.pixel(20, 20), qRgb(250, 250, 250));

    // More than 256 colours: quantised, size kept, colours near the original.
    const QImage gradient = Gradient();
    const QImage back = DecodeImage(EncodeGif(gradient)).Image;
    ASSERT_EQ(back.size(), gradient.size());
    // The tolerance is wide because 4096 colours have to share at most 256 palette entries.
    EXPECT_TRUE(ColoursClose(back.pixel(32, 32), gradient.pixel(32, 32), 40));
    EXPECT_EQ(qAlpha(back.pixel(32, 32)), 255);
    fwktest::savePng(back, "codecs-gif-quantised.png");
}

TEST(ImageCodecs, GifOfManyColoursKeepsTheirToneWithoutBands)
{
    // A gradient of 4096 colours: dithered, every pixel stays near its colour and every 4 x 4 block
    // keeps the block's mean tone; no pixel strays.
    const QImage gradient = Gradient();
    const QImage back = DecodeImage(EncodeGif(gradient)).Image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), gradient.size());
    fwktest::savePng(back, "codecs-gif-dithered.png");
    // Two measures with different aims: the worst single pixel catches strays, the worst block
    // catches areas whose tone has shifted as a whole.
    int worstPixel = 0;
    double worstBlock = 0;
    for (int by = 0; by < 64; by += 4)
        for (int bx = 0; bx < 64; bx += 4) {
            double sum[3] = {0, 0, 0};
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    const QRgb a = gradient.pixel(x, y), b = back.pixel(x, y);
                    const int d[3] = {qRed(b) - qRed(a), qGreen(b) - qGreen(a), qBlue(b) - qBlue(a)};
                    for (int c = 0; c < 3; ++c) {
                        // The sign is kept so that errors in opposite directions cancel: eight
                        // pixels at +8 and eight at -8 give a block mean of 0 but a worst pixel of
                        // 8. A band of equal colour errs in one direction and keeps its mean
                        // error.
                        sum[c] += d[c];
                        worstPixel = std::max(worstPixel, std::abs(d[c]));
                    }
                    EXPECT_EQ(qAlpha(b), 255);
                }
            for (double s : sum)
                worstBlock = std::max(worstBlock, std::abs(s) / 16);
        }
    EXPECT_LE(worstPixel, 24);
    EXPECT_LE(worstBlock, 4.0);

    // With transparency one entry less is left for the colours; transparent pixels stay transparent.
    QImage holed = gradient;
    // Clears the 8 x 8 corner, so (3, 3) is inside the hole and (40, 40) far from it.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            holed.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QImage holedBack = DecodeImage(EncodeGif(holed)).Image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(holedBack.pixel(3, 3)), 0);
    EXPECT_TRUE(ColoursClose(holedBack.pixel(40, 40), gradient.pixel(40, 40), 24));
}

TEST(ImageCodecs, TiffDropsAlphaAndReadsItsFirstPage)
{
    QImage image = FourColours(false);
    image.setPixel(30, 5, qRgba(0, 0, 255, 0)); // alpha dropped, colour kept
    const QImage back = DecodeImage(EncodeTiff(image)).Image;
    // qRgb has full alpha, so this demands the stored blue and an opaque pixel. Blending the
    // transparent pixel into a background would have changed the colour.
    EXPECT_EQ(back.pixel(30, 5), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(2, 2), qRgb(255, 0, 0));

    // Two pages, red then blue: the first one is read.
    QByteArray pages;
    {
        const QString path = fwktest::outputPath("codecs-two-pages.tif");
        // The file is written with libtiff directly, because EncodeTiff takes a single picture.
        TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
        ASSERT_NE(tiff, nullptr);
        for (const uint8_t* colour :
             {reinterpret_cast<const uint8_t*>("\xFF\x00\x00"), reinterpret_cast<const uint8_t*>("\x00\x00\xFF")}) {
            // TIFFWriteDirectory closes a page and starts an empty one, so the tags have to be set
            // again for each page and before its first row.
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4u);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2u);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            // Four pixels of three bytes each.
            uint8_t row[12];
            for (int x = 0; x < 4; ++x)
                std::copy_n(colour, 3, row + 3 * x);
            for (uint32_t y = 0; y < 2; ++y)
                TIFFWriteScanline(tiff, row, y, 0);
            TIFFWriteDirectory(tiff);
        }
        // Closing finishes the file; it has to come before the bytes are read back.
        TIFFClose(tiff);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        pages = file.readAll();
    }
    const QImage first = DecodeImage(pages).Image;
    EXPECT_EQ(first.size(), QSize(4, 2));
    EXPECT_EQ(first.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(ImageCodecs, JpegForAPreviewIsDecodedAtTheSmallestCoveringEighth)
{
    const QByteArray jpeg = EncodeJpeg(Gradient().scaled(3000, 2000), 80);
    // For a box of 800 the picture needs 800 x 533: two eighths give a width of 750, too little,
    // and three give 1125 x 750. An empty box asks for the full size, and a box larger than the
    // picture never enlarges it.
    struct Case {
        QSize box, size;
    };
    // 150 × 150 needs 150 × 100 of 3000 × 2000: an eighth covers it; 800 wide needs three eighths.
    for (Case c : {Case{QSize(150, 150), QSize(375, 250)}, Case{QSize(800, 800), QSize(1125, 750)},
                   Case{QSize(), QSize(3000, 2000)}, Case{QSize(4000, 4000), QSize(3000, 2000)}}) {
        const QImage image = DecodeJpeg(jpeg, c.box);
        EXPECT_EQ(image.size(), c.size) << c.box.width();
    }
    const QImage small = DecodeJpeg(jpeg, QSize(150, 150));
    // The size alone would not show a wrong section or wrong colours, so the reduced picture is
    // held against the full one scaled down.
    const QImage full = DecodeJpeg(jpeg).scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_TRUE(ColoursClose(small.pixel(200, 120), full.pixel(200, 120), 16));
    // A cut off file gives a null picture from DecodeJpeg, whereas DecodeImage reports undecodable
    // bytes as an exception.
    EXPECT_TRUE(DecodeJpeg(jpeg.left(jpeg.size() / 2), QSize(150, 150)).isNull());
}

TEST(ImageCodecs, JpegDropsAlphaAndKeepsColour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // Blue under zero alpha: blending or premultiplying would lose the blue, merely dropping the
    // alpha keeps it.
    image.fill(qRgba(0, 0, 255, 0));
    const QImage back = DecodeImage(EncodeJpeg(image, 95)).Image;
    EXPECT_TRUE(ColoursClose(back.pixel(8, 8), qRgb(0, 0, 255), 8));
}

// libtiff is loaded with the first TIFF picture; where it is missing, reading and writing one is an error that
// names it (the other kinds still work), and a library found later is used from the next picture on.
TEST(ImageCodecs, TiffWithoutItsLibraryIsAnErrorNamingIt)
{
    // Has to be encoded before the library name is changed, since writing a TIFF needs the library
    // too.
    const QByteArray tiff = EncodeTiff(FourColours(false));
    const QString message = QStringLiteral(
        "TIFF-Bilder können nicht gelesen oder geschrieben werden: die Bibliothek \"libtiff-fehlt.so.99\" fehlt.");
    SetTiffLibraryForTesting(QStringLiteral("libtiff-fehlt.so.99"));
    const auto errorOf = [](const auto& work) {
        try {
            work();
        } catch (const EImageError& e) {
            return e.Message();
        }
        // Returned when nothing was thrown, so a missing error shows up as a plain difference in
        // text.
        return QStringLiteral("kein Fehler");
    };
    EXPECT_EQ(errorOf([&] { DecodeImage(tiff); }), message);
    EXPECT_EQ(errorOf([&] { EncodeImage(FourColours(false), ikTiff); }), message);
    EXPECT_EQ(DecodeImage(EncodeImage(FourColours(false), ikPng)).Image.pixel(2, 2), qRgb(255, 0, 0));

    // Has to be undone here, because the setting lies outside this test and would break later TIFF
    // tests in the same run. The decoding that follows also shows that an earlier failed load is
    // not remembered.
    SetTiffLibraryForTesting(QString());
    EXPECT_EQ(DecodeImage(tiff).Image.pixel(2, 2), qRgb(255, 0, 0));
}

TEST(ImageCodecs, UndecodableBytesAreAnError)
{
    const QByteArray png = EncodeImage(FourColours(false), ikPng);
    const QByteArray jpeg = EncodeJpeg(FourColours(false), 80);
    const QByteArray tiff = EncodeTiff(FourColours(false));
    // Besides empty and foreign bytes, these are files cut short and files with a proper signature
    // followed by junk, so recognising the kind is not enough to succeed.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("kein Bild"),
        png.left(40),
        jpeg.left(20),
        tiff.left(10),
        QByteArray("GIF89a") + QByteArray(20, '\xFF'),
        QByteArray("BM") + QByteArray(60, '\0'),
    };
    for (const QByteArray& bytes : cases) {
        try {
            DecodeImage(bytes);
            ADD_FAILURE() << bytes.left(8).toHex().constData();
        } catch (const EImageError& e) {
            EXPECT_EQ(e.Message(), ImageDecodeErrorMessage());
        }
    }
}

namespace {

// An icon file holding the given pictures, each stored as Qt writes a single icon.
QByteArray IconOf(const std::vector<QImage>& pictures)
{
    QByteArray directory, data;
    const int count = int(pictures.size());
    for (const QImage& picture : pictures) {
        QByteArray single;
        QBuffer buffer(&single);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(QImageWriter(&buffer, "ico").write(picture));
        // An icon file starts with a header of 6 bytes followed by entries of 16 bytes, so a
        // single icon has its only entry at 6.
        QByteArray entry = single.mid(6, 16);
        // The last four bytes of an entry, from its byte 12 on, say where the picture data starts:
        // 6 + 12 = 18 in the file.
        const uint32_t offset = qFromLittleEndian<uint32_t>(single.constData() + 18);
        // The data now follows the header, all entries and the pictures gathered so far. With two
        // pictures the first one starts at 6 + 32 = 38. The old offset was right only for a file
        // with a single entry.
        const uint32_t at = uint32_t(6 + 16 * count + data.size());
        qToLittleEndian<uint32_t>(at, entry.data() + 12);
        directory += entry;
        data += single.mid(offset);
    }
    QByteArray header(6, '\0');
    // Type 1 marks an icon. Type and count are two-byte numbers, low byte first, so setting one
    // byte of each is enough for small counts.
    header[2] = 1;
    header[4] = char(count);
    return header + directory + data;
}

} // namespace

TEST(ImageCodecs, IconsGiveTheirLargestPictureAndDamagedOnesAreAnError)
{
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(QColor(0, 0, 255));
    const QImage large = FourColours(true).scaled(48, 48);
    // The large picture comes second, so a decoder that simply took the first entry would fail the
    // size check.
    const QByteArray icon = IconOf({small, large});
    EXPECT_EQ(DetectImageKind(icon), ikUnknown); // layouts store no kind for icons
    const TDecodedImage decoded = DecodeImage(icon);
    EXPECT_EQ(decoded.RawFormat, ikUnknown);
    ASSERT_EQ(decoded.Image.size(), QSize(48, 48));
    EXPECT_EQ(decoded.Image.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(ColoursClose(decoded.Image.pixel(4, 4), qRgb(255, 0, 0), 8));
    // Scaling from 32 to 48 columns moves the transparent strip to columns 42 to 47.
    EXPECT_EQ(qAlpha(decoded.Image.pixel(47, 4)), 0);
    EXPECT_EQ(DecodeImage(IconOf({small})).Image.size(), QSize(16, 16));

    QByteArray farOffset = icon;
    // Overwrites the offset in the second entry, that of the large picture, with the file's
    // length, so its data would begin just past the end.
    qToLittleEndian<uint32_t>(uint32_t(icon.size()), farOffset.data() + 6 + 16 + 12);
    QByteArray moreEntries = icon;
    // 40 entries would take 6 + 40 * 16 = 646 bytes, but the real directory ends at 38, so picture
    // data would be read as entries.
    moreEntries[4] = char(40);
    QByteArray cursor = icon;
    cursor[2] = 2;
    // The cuts leave the bare header, an incomplete second entry (it spans bytes 22 to 37) and a
    // large picture lacking its last 10 bytes.
    const QByteArray cases[] = {icon.left(6), icon.left(30), icon.left(icon.size() - 10), farOffset, moreEntries,
                                cursor};
    for (const QByteArray& bytes : cases) {
        try {
            DecodeImage(bytes);
            ADD_FAILURE() << bytes.size();
        } catch (const EImageError& e) {
            EXPECT_EQ(e.Message(), ImageDecodeErrorMessage());
        }
    }
}
