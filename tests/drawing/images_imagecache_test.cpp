// Tests of the image cache: identity, reference counts, temporary files and the memory threshold.
#include "drawing/images/imagecache.h"
#include "drawing/images/imagetempfiles.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QByteArray PngOf(QRgb colour, int width = 8, int height = 6)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return EncodeImage(image, ikPng);
}

// Keeps the temporary files of a test in a folder of its own and restores the threshold.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOldFolder = TImageTempFiles::Instance().Folder();
        TImageTempFiles::Instance().SetFolder(FFolder.path());
        FOldThreshold = ImageMemoryThreshold();
    }
    void TearDown() override
    {
        SetImageMemoryThreshold(FOldThreshold);
        TImageTempFiles::Instance().SetFolder(FOldFolder);
    }
    int FilesInFolder() const { return int(QDir(FFolder.path()).entryList(QDir::Files).size()); }

    QTemporaryDir FFolder;
    QString FOldFolder;
    int32_t FOldThreshold = 0;
};

} // namespace

TEST(ImageCacheThreshold, FollowsAvailableMemory)
{
    EXPECT_EQ(ComputeImageMemoryThreshold(8192), 34023756);
    EXPECT_EQ(ComputeImageMemoryThreshold(249), 1038336);
    EXPECT_EQ(ComputeImageMemoryThreshold(0), 1038336);
    EXPECT_GE(ImageMemoryThreshold(), 1038336);
}

TEST(ImageCacheKey, IsTheDigestOfAllBytes)
{
    EXPECT_EQ(ImageStreamKey(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ImageStreamKey("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Same first 1024 bytes, different photos: different keys.
    const QByteArray head(1024, 'h');
    EXPECT_NE(ImageStreamKey(head + "one"), ImageStreamKey(head + "two"));
}

TEST_F(ImageCacheTest, SamePictureTwiceCountsTwoReferences)
{
    SetImageMemoryThreshold(16); // every picture lives in its file
    TImageCache cache;
    const QByteArray png = PngOf(qRgb(1, 2, 3));
    TMemoryImage* first = cache.AddImage(png, 8, 6);
    TMemoryImage* second = cache.AddImage(png, 8, 6);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.FindImage(png, 8, 6), first);
    EXPECT_EQ(cache.FindImage(png, 8, 7), nullptr); // another pixel size is another picture
    const QString path = TImageTempFiles::Instance().PathOf(first->FileName());
    EXPECT_TRUE(QFile::exists(path));

    cache.RemoveImage(first);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_TRUE(QFile::exists(path));
    cache.RemoveImage(second);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_FALSE(QFile::exists(path));
    cache.RemoveImage(nullptr);
}

TEST_F(ImageCacheTest, SameHeaderDifferentPhotosAreNotMerged)
{
    TImageCache cache;
    const QByteArray head(1024, 'h');
    TMemoryImage* a = cache.AddImage(head + "Foto eins", 640, 480);
    TMemoryImage* b = cache.AddImage(head + "Foto zwei", 640, 480);
    TMemoryImage* c = cache.AddImage(head + "Foto zwei!", 640, 480);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_EQ(a->RefCount(), 1);
}

TEST_F(ImageCacheTest, CloneAddsACountToTheSamePicture)
{
    TImageCache cache;
    TMemoryImage* image = cache.AddImage(PngOf(qRgb(9, 9, 9)), 8, 6);
    EXPECT_EQ(TMemoryImage::Clone(image), image);
    EXPECT_EQ(image->RefCount(), 2);
    EXPECT_EQ(TMemoryImage::Clone(nullptr), nullptr);
}

TEST_F(ImageCacheTest, BytesAboveTheThresholdLiveInTheTemporaryFile)
{
    SetImageMemoryThreshold(1038336);
    TImageCache cache;
    const QByteArray atThreshold(1038336, 'a');
    const QByteArray above(1038337, 'b');
    TMemoryImage* small = cache.AddImage(atThreshold, 1, 1);
    TMemoryImage* large = cache.AddImage(above, 1, 1);
    EXPECT_TRUE(small->InMemory());
    EXPECT_FALSE(large->InMemory());
    EXPECT_TRUE(large->OrgImage().isEmpty());
    EXPECT_EQ(large->Size(), 1038337);
    EXPECT_EQ(large->EncodedBytes(), above);
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(ImageCacheTest, MovedOutPictureComesBackOnUse)
{
    SetImageMemoryThreshold(16);
    TImageCache cache;
    const QByteArray png = PngOf(qRgb(200, 10, 10), 5, 4);
    TMemoryImage* image = cache.AddImage(png, 5, 4);
    ASSERT_FALSE(image->InMemory());

    // Decoding reads from the file.
    const TDecodedImage decoded = image->CreateBitmap();
    EXPECT_EQ(decoded.Image.size(), QSize(5, 4));
    EXPECT_EQ(decoded.Image.pixel(1, 1), qRgb(200, 10, 10));
    EXPECT_EQ(decoded.RawFormat, ikPng);

    // A picture nobody holds loads its bytes when it is taken again.
    image->Release();
    EXPECT_EQ(image->AddRef(), 1);
    EXPECT_TRUE(image->InMemory());
    EXPECT_EQ(image->OrgImage(), png);
}

TEST_F(ImageCacheTest, UndecodablePictureIsAnError)
{
    TImageCache cache;
    TMemoryImage* image = cache.AddImage("kein Bild", 3, 3);
    EXPECT_THROW(image->CreateBitmap(), EImageError);
}

TEST_F(ImageCacheTest, TemporaryNamesAreUniqueWithinOneMillisecond)
{
    QSet<QString> names;
    const QRegularExpression form(QStringLiteral("^~FWK-\\d{15}\\.tmp$"));
    for (int i = 0; i < 200; ++i) {
        const QString name = TImageTempFiles::Instance().NewFileName();
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 200);
}

TEST_F(ImageCacheTest, ListedFilesAreDeletedAtTheEnd)
{
    SetImageMemoryThreshold(16);
    auto image = std::make_unique<TMemoryImage>(PngOf(qRgb(1, 1, 1)), 8, 6);
    EXPECT_EQ(FilesInFolder(), 1);
    TImageTempFiles::Instance().RemoveAll();
    EXPECT_EQ(FilesInFolder(), 0);
    image.reset(); // its file is gone already: no error
}
