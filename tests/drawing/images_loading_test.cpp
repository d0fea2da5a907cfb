// Tests of picture loading from streams, files and resources, raw-format saving and the picture holder.
#include "drawing/images/imageloading.h"
#include "drawing/images/mypicture.h"
#include "foundation/resources.h"

#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

namespace {

// The single red pixel sits in the last column and row of the 12 by 8 picture, so a lost edge or a
// flipped picture would move or drop it.
QImage MarkedSample()
{
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(qRgb(30, 60, 90));
    image.setPixel(11, 7, qRgb(250, 0, 0));
    return image;
}

// Returns what SaveImageInRawFormat writes, so that the tests can judge the kind by the bytes
// themselves and not by a field of the picture.
QByteArray RawBytes(const TDecodedImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveImageInRawFormat(image, buffer);
    return buffer.data();
}

} // namespace

TEST(ImageLoading, StreamIsReadFromItsCurrentPosition)
{
    QBuffer buffer;
    // The six bytes in front are no part of the picture. After seek(6) the PNG signature is the
    // next thing to be read; a loader that went back to the start would meet text instead.
    buffer.setData(QByteArray("vorher") + EncodeImage(MarkedSample(), ikPng));
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(6);
    const TDecodedImage image = GPBitmapFromStream(buffer);
    EXPECT_EQ(image.Image.size(), QSize(12, 8));
    EXPECT_EQ(GetImageFormat(image), ikPng);
}

TEST(ImageLoading, FileBitmapOutlivesTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("bild.jpg");
    SaveBitmapAsJpeg(path, MarkedSample(), 90);
    const TDecodedImage image = LoadGPBitmapFromFile(path);
    // The size and the kind are looked at only after the file is gone, so they must come from
    // memory. The removal also sets up the last check, where loading the same path has to fail
    // with EFOpenError.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(image.Image.size(), QSize(12, 8));
    EXPECT_EQ(image.RawFormat, ikJpeg);
    EXPECT_THROW(LoadGPBitmapFromFile(path), EFOpenError);
}

TEST(ImageLoading, RawFormatFollowsWhereThePictureCameFrom)
{
    // Each kind goes through encoding, decoding and raw saving, and is then detected from the
    // saved bytes. The picture therefore has to carry its kind from DecodeImage to
    // SaveImageInRawFormat.
    for (TImageKind kind : {ikPng, ikJpeg, ikGif, ikTiff, ikBmp}) {
        const TDecodedImage image = DecodeImage(EncodeImage(MarkedSample(), kind, 40));
        EXPECT_EQ(DetectImageKind(RawBytes(image)), kind);
    }
    const QByteArray jpeg = RawBytes(DecodeImage(EncodeJpeg(MarkedSample(), 40)));
    // FF DB starts a quantisation table: two marker bytes, two length bytes, one byte for
    // precision and number, then the first entry at offset 5. At quality 100 that entry is 1,
    // whereas the usual scaling of the standard table gives 20 at quality 40.
    EXPECT_EQ(uint8_t(jpeg[jpeg.indexOf("\xFF\xDB") + 5]), 1); // written again at quality 100
    // A picture without a kind of its own is saved as BMP, so raw saving writes something even
    // then. WriteGPBitmap differs here: it writes nothing when no kind is known.
    EXPECT_EQ(DetectImageKind(RawBytes(TDecodedImage{MarkedSample(), ikUnknown})), ikBmp);
}

TEST(ImageLoading, ResourcePicturesByNameAndNumberOrAClearFailure)
{
    // Counts the runs of the registered function, which holds a reference to this local.
    // ClearResources further down drops the function before the variable goes out of scope.
    int made = 0;
    RegisterResource(QStringLiteral("Test_Bild"), [&made] {
        ++made;
        QImage picture(6, 4, QImage::Format_ARGB32);
        picture.fill(qRgb(10, 200, 30));
        return picture;
    });
    // Drawn as the welcome picture is: premultiplied, for painting.
    RegisterResource(4711, [] {
        QImage picture(3, 3, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::blue);
        return picture;
    });
    // The name counts without regard to case; the picture is made once.
    const TDecodedImage byName = LoadGPBitmapFromResName(QStringLiteral("TEST_BILD"));
    EXPECT_EQ(byName.Image.size(), QSize(6, 4));
    EXPECT_EQ(byName.Image.pixel(2, 2), qRgb(10, 200, 30));
    LoadGPBitmapFromResName(QStringLiteral("test_bild"));
    EXPECT_EQ(made, 1);
    // By number the picture comes as drawn, not a converted copy of it.
    const QImage byNumber = LoadGPBitmapFromResID(4711).Image;
    EXPECT_EQ(byNumber.size(), QSize(3, 3));
    // Equal cache keys mean that both images share the same pixel data. A conversion to another
    // format would make new data with a new key, even if the picture looked the same.
    EXPECT_EQ(byNumber.cacheKey(), FindResource(4711).cacheKey());
    QIcon icon;
    LoadIconFromResource(icon, QStringLiteral("Test_Bild"));
    EXPECT_FALSE(icon.isNull());

    ClearResources();
    // The exception is caught by hand because its text matters too: it names the resource as the
    // caller spelled it. ADD_FAILURE is reached only when nothing was thrown.
    try {
        LoadGPBitmapFromResName(QStringLiteral("Test_Bild"));
        ADD_FAILURE();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ressource Test_Bild nicht gefunden"));
    }
    EXPECT_THROW(LoadGPBitmapFromResID(4711), EResNotFound);
    EXPECT_THROW(LoadIconFromResource(icon, QStringLiteral("FEHLT")), EResNotFound);
}

TEST(MyPicture, HoldsACopyAndStoresDataOnlyWhenHolding)
{
    TMyPicture picture;
    EXPECT_TRUE(picture.Empty());
    EXPECT_FALSE(picture.HasData());
    // An empty holder gives no bytes at all, not an encoded empty picture.
    EXPECT_TRUE(picture.WriteData().isEmpty());

    TDecodedImage source{MarkedSample(), ikPng};
    picture.SetImage(&source);
    source.Image.fill(Qt::black);
    EXPECT_EQ(picture.Image()->Image.pixel(0, 0), qRgb(30, 60, 90)); // a copy
    EXPECT_EQ(picture.Width(), 12);
    EXPECT_EQ(picture.Height(), 8);
    // The argument points into the holder itself. Dropping the old picture before copying the new
    // one would destroy the source here.
    picture.SetImage(picture.Image()); // the held picture itself: nothing changes
    EXPECT_FALSE(picture.Empty());

    TMyPicture loaded;
    // The bytes from WriteData are enough to restore both the kind and the exact marker pixel in a
    // second holder.
    loaded.ReadData(picture.WriteData());
    EXPECT_EQ(loaded.Image()->RawFormat, ikPng);
    EXPECT_EQ(loaded.Image()->Image.pixel(11, 7), qRgb(250, 0, 0));

    TMyPicture other;
    other.Assign(&loaded);
    EXPECT_EQ(other.Width(), 12);
    // Assigning nullptr is the way to empty a holder. Its width is then 0, so a caller can ask for
    // the size without checking for a picture first.
    other.Assign(nullptr);
    EXPECT_TRUE(other.Empty());
    EXPECT_EQ(other.Width(), 0);

    // A failed read does not bring back the picture held before: the exception leaves the holder
    // empty.
    EXPECT_THROW(loaded.ReadData("kaputt"), EImageError);
    EXPECT_TRUE(loaded.Empty());
}
