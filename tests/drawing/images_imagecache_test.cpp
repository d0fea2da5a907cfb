// Tests of the image cache: identity, reference counts, temporary files and the memory threshold.
#include "drawing/images/imagecache.h"
#include "drawing/images/imagetempfiles.h"
#include "foundation/filer.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using fwktest::hex;
using fwktest::written;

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
    // Gives back every count the test still holds, as the holders would: a cache frees no picture held.
    static void GiveBackAll(TImageCache& cache)
    {
        for (int i = cache.Count() - 1; i >= 0; --i) {
            TMemoryImage* image = cache.Images(i);
            for (int n = image->RefCount(); n > 0; --n)
                cache.RemoveImage(image); // the last one frees it
        }
    }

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
    GiveBackAll(cache);
}

TEST_F(ImageCacheTest, CloneAddsACountToTheSamePicture)
{
    TImageCache cache;
    TMemoryImage* image = cache.AddImage(PngOf(qRgb(9, 9, 9)), 8, 6);
    EXPECT_EQ(TMemoryImage::Clone(image), image);
    EXPECT_EQ(image->RefCount(), 2);
    EXPECT_EQ(TMemoryImage::Clone(nullptr), nullptr);
    GiveBackAll(cache);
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
    GiveBackAll(cache);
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
    GiveBackAll(cache);
}

TEST_F(ImageCacheTest, UndecodablePictureIsAnError)
{
    TImageCache cache;
    TMemoryImage* image = cache.AddImage("kein Bild", 3, 3);
    EXPECT_THROW(image->CreateBitmap(), EImageError);
    GiveBackAll(cache);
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

// --- the pictures section and picture references ---

namespace {

constexpr int32_t CurrentVersion = 40;
const char* const AbcKey = "900150983cd24fb0d6963f7d28e17f72"; // MD5 of "abc"

// Reads with a fresh reader over the bytes; the callback gets the reader.
template <typename F>
void ReadFrom(const QByteArray& bytes, F read)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    read(reader);
}

QByteArray KeyString(const char* key)
{
    return hex("06 20") + QByteArray(key);
}

class RecordingProgress : public IImageCacheProgress {
public:
    void OneStep() override { ++Steps; }
    void PaintLine(int64_t position) override { Positions.push_back(position); }
    int Steps = 0;
    std::vector<int64_t> Positions;
};

} // namespace

TEST_F(ImageCacheTest, ItemSectionAndReferenceFormsAreByteExact)
{
    TImageCache cache;
    TMemoryImage* image = cache.AddImage("abc", 7, 300);
    const QByteArray item = hex("09 02 03") + KeyString(AbcKey) + hex("02 03 616263 02 07 03 2C01");
    EXPECT_EQ(written([&](TWriter& w) { image->Write(w); }), item);
    EXPECT_EQ(written([&](TWriter& w) { cache.Write(w); }), item + hex("08"));
    const QByteArray reference = hex("09 02 03") + KeyString(AbcKey) + hex("02 07 03 2C01");
    EXPECT_EQ(written([&](TWriter& w) { TMemoryImage::WriteID(w, image); }), reference);
    EXPECT_EQ(written([&](TWriter& w) { TMemoryImage::WriteID(w, nullptr); }), hex("08"));

    // Read back, resolve, write again: the same bytes.
    const QByteArray layout = item + hex("08") + reference;
    TImageCache loaded;
    ReadFrom(layout, [&](TReader& r) {
        loaded.Read(r, CurrentVersion);
        ASSERT_EQ(loaded.Count(), 1);
        EXPECT_EQ(loaded.Images(0)->RefCount(), 0);
        TMemoryImage* resolved = loaded.GetBild(r, CurrentVersion);
        ASSERT_NE(resolved, nullptr);
        EXPECT_EQ(resolved->RefCount(), 1);
        EXPECT_EQ(resolved->Width(), 7);
        EXPECT_EQ(resolved->Height(), 300);
    });
    EXPECT_EQ(written([&](TWriter& w) { loaded.Write(w); }), item + hex("08"));
    GiveBackAll(cache);
    GiveBackAll(loaded);
}

TEST_F(ImageCacheTest, UnreferencedPicturesAreSkippedButCountAsSteps)
{
    TImageCache cache;
    RecordingProgress progress;
    cache.SetProgress(&progress);
    ReadFrom(hex("09 02 03") + KeyString(AbcKey) + hex("02 03 616263 02 07 02 08") + hex("08"),
             [&](TReader& r) { cache.Read(r, CurrentVersion); });
    ASSERT_EQ(progress.Positions.size(), 1u);
    EXPECT_EQ(progress.Positions[0], 1 + 2 + 34 + 2 + 3 + 2 + 2);
    EXPECT_EQ(written([&](TWriter& w) { cache.Write(w); }), hex("08"));
    EXPECT_EQ(progress.Steps, 1);
}

TEST_F(ImageCacheTest, ReferencesThatFindNothing)
{
    TImageCache cache;
    ReadFrom(hex("08 02 05"), [&](TReader& r) {
        EXPECT_EQ(cache.GetBild(r, CurrentVersion), nullptr);
        EXPECT_EQ(r.ReadInteger(), 5); // a False reads nothing more
    });
    ReadFrom(hex("09 02 03") + KeyString(AbcKey) + hex("02 07 02 07"),
             [&](TReader& r) { EXPECT_EQ(cache.GetBild(r, CurrentVersion), nullptr); });
}

TEST_F(ImageCacheTest, OldLayoutsResolveThroughTheOldHash)
{
    const QByteArray png = PngOf(qRgb(5, 6, 7), 9, 4);
    // Version 35: size, old hash, bytes; no key and no pixel size.
    const QByteArray section = written([&](TWriter& w) {
        w.WriteBoolean(true);
        w.WriteInteger(int64_t(png.size()));
        w.WriteInteger(int64_t(0x1122334455667788));
        w.WriteInteger(int64_t(png.size()));
        w.Write(png.constData(), png.size());
        w.WriteBoolean(false);
        w.WriteBoolean(true); // the reference
        w.WriteInteger(int64_t(png.size()));
        w.WriteInteger(int64_t(0x1122334455667788));
    });
    TImageCache cache;
    TMemoryImage* image = nullptr;
    ReadFrom(section, [&](TReader& r) {
        cache.Read(r, 35);
        // Read as bytes: nothing is decoded until a holder takes the picture.
        ASSERT_EQ(cache.Count(), 1);
        EXPECT_FALSE(cache.Images(0)->PixelSizeKnown());
        image = cache.GetBild(r, 35);
    });
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->HashCode(), ImageStreamKey(png));
    EXPECT_EQ(image->Width(), 9);
    EXPECT_EQ(image->Height(), 4);
    // Sorted anew under its pixel size, so the same picture added later is the same entry.
    EXPECT_EQ(cache.FindImage(png, 9, 4), image);
    EXPECT_EQ(image->OldHash(), 0x1122334455667788);

    // Once freed, the old-hash index no longer finds it.
    cache.RemoveImage(image);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.FindOldHash(png.size(), 0x1122334455667788), nullptr);
}

TEST_F(ImageCacheTest, StoredKeysAreReadAsTheyAre)
{
    // A key made by an older program from the first 1024 bytes only still resolves.
    const char* storedKey = "0123456789abcdef0123456789abcdef";
    const QByteArray layout = hex("09 02 03") + KeyString(storedKey) + hex("02 03 616263 02 01 02 01 08")
                              + hex("09 02 03") + KeyString(storedKey) + hex("02 01 02 01");
    TImageCache cache;
    ReadFrom(layout, [&](TReader& r) {
        cache.Read(r, CurrentVersion);
        TMemoryImage* image = cache.GetBild(r, CurrentVersion);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->HashCode(), storedKey);
    });
    GiveBackAll(cache);
}

TEST_F(ImageCacheTest, LowThresholdKeepsBytesInTheFileAcrossReadAndWrite)
{
    SetImageMemoryThreshold(2);
    const QByteArray item = hex("09 02 03") + KeyString(AbcKey) + hex("02 03 616263 02 07 02 08");
    TImageCache cache;
    ReadFrom(item + hex("08") + hex("09 02 03") + KeyString(AbcKey) + hex("02 07 02 08"), [&](TReader& r) {
        cache.Read(r, CurrentVersion);
        EXPECT_FALSE(cache.Images(0)->InMemory());
        EXPECT_EQ(FilesInFolder(), 1);
        TMemoryImage* image = cache.GetBild(r, CurrentVersion);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->InMemory()); // back on use
    });
    TMemoryImage* image = cache.Images(0);
    image->Release();
    image->AddRef(); // still in memory: nothing to load
    // Writing needs the bytes and sends them back to the file afterwards.
    const QByteArray bytes = written([&](TWriter& w) { cache.Write(w); });
    EXPECT_EQ(bytes, item + hex("08"));
    EXPECT_FALSE(image->InMemory());
    EXPECT_EQ(written([&](TWriter& w) { cache.Write(w); }), bytes);
    GiveBackAll(cache);
}

TEST_F(ImageCacheTest, DamagedSectionsAreReadErrors)
{
    const QByteArray cases[] = {
        hex("09 02 03") + KeyString(AbcKey) + hex("02 03 6162"),                // bytes cut short
        hex("09 02 03") + KeyString(AbcKey) + hex("04 FFFFFF7F 616263"),        // length beyond the end
        hex("09 02 03") + KeyString(AbcKey) + hex("02 02 6162 02 01 02 01 08"), // length differs from size
        hex("09 02 03 02 05"),                                                  // key of the wrong kind
    };
    for (const QByteArray& bytes : cases) {
        TImageCache cache;
        ReadFrom(bytes, [&](TReader& r) { EXPECT_THROW(cache.Read(r, CurrentVersion), EReadError); });
    }
    EXPECT_EQ(FilesInFolder(), 0);
}

TEST_F(ImageCacheTest, TemporaryFileThatCannotBeWrittenLeavesTheCacheAsItWas)
{
    SetImageMemoryThreshold(4);
    TImageCache cache;
    cache.AddImage("klein", 1, 1);
    TImageTempFiles::Instance().SetFolder(FFolder.filePath("fehlt/gar/nicht"));
    EXPECT_THROW(cache.AddImage("zu gross", 1, 1), EFCreateError);
    EXPECT_EQ(cache.Count(), 1);
    GiveBackAll(cache);
}

// Copies of fields kept outside the layout (the panel's, a dialog's, the copy buffer's, the undo list's) hold their
// pictures through reading another layout and through the end of the cache itself.
TEST_F(ImageCacheTest, HeldPicturesOutliveReadingAndTheCacheItself)
{
    SetImageMemoryThreshold(16); // every picture has a file, gone when the picture is freed
    const QByteArray held = PngOf(qRgb(10, 20, 30));
    TMemoryImage other(PngOf(qRgb(1, 1, 1)), 8, 6);
    TMemoryImage* image = nullptr;
    {
        TImageCache cache;
        image = cache.AddImage(held, 8, 6);
        // Another layout: the held picture and another one, then a field's reference to the held one.
        const QByteArray layout = written([&](TWriter& w) {
            image->Write(w);
            other.Write(w);
            w.WriteBoolean(false);
            TMemoryImage::WriteID(w, image);
        });
        ReadFrom(layout, [&](TReader& r) {
            cache.Read(r, CurrentVersion);
            EXPECT_EQ(cache.Count(), 2);
            EXPECT_EQ(cache.GetBild(r, CurrentVersion), image); // the equal picture is the held one
        });
        EXPECT_EQ(image->RefCount(), 2);
        cache.RemoveImage(image);
        ReadFrom(hex("08"), [&](TReader& r) { cache.Read(r, CurrentVersion); });
        EXPECT_EQ(cache.Count(), 1);
        EXPECT_EQ(cache.Images(0), image);
    }
    // The cache is gone; the picture lives on for its holder, which frees it with its last count.
    EXPECT_EQ(image->RefCount(), 1);
    EXPECT_EQ(image->EncodedBytes(), held);
    EXPECT_EQ(FilesInFolder(), 2); // the held picture's and the standalone one's
    TImageCache::ReleaseImage(image);
    EXPECT_EQ(FilesInFolder(), 1);
}

// A pictures section stores the pictures whose references were written beside it, and only those.
TEST_F(ImageCacheTest, WritingStoresThePicturesReferencedMeanwhile)
{
    TImageCache cache;
    TMemoryImage* used = cache.AddImage("abc", 7, 300);
    TMemoryImage* elsewhere = cache.AddImage("xyz", 1, 1); // held only by a copy outside what is written
    TImageReferences outer;
    {
        const TImageReferences inner;
        written([&](TWriter& w) { TMemoryImage::WriteID(w, used); });
        EXPECT_TRUE(inner.Contains(used));
        EXPECT_FALSE(inner.Contains(elsewhere));
    }
    written([&](TWriter& w) { TMemoryImage::WriteID(w, nullptr); });
    EXPECT_EQ(outer.Count(), 1);
    const QByteArray item = hex("09 02 03") + KeyString(AbcKey) + hex("02 03 616263 02 07 03 2C01");
    EXPECT_EQ(written([&](TWriter& w) { cache.Write(w, &outer); }), item + hex("08"));
    const TImageReferences none;
    EXPECT_EQ(written([&](TWriter& w) { cache.Write(w, &none); }), hex("08"));
    GiveBackAll(cache);
}
