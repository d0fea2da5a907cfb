// Tests of the picture pool and the image pool: identity, counts, temporary files, the stored list.
#include "drawing/images/imagecodecs.h"
#include "drawing/images/imagetempfiles.h"
#include "drawing/images/membilder.h"
#include "drawing/images/memimages.h"
#include "foundation/filer.h"
#include "foundation/services.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using fwktest::hex;
using fwktest::written;

namespace {

// Pictures of different colours encode to different bytes, which makes them different pictures to
// the pool. The same arguments give the same bytes again.
QByteArray PoolPng(QRgb colour, int width = 8, int height = 6)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return EncodeImage(image, ikPng);
}

// Bytes of a given length whose key bytes (offset 128) hold the value.
QByteArray Keyed(int size, uint64_t key, char fill = 'x')
{
    // The size must be at least 136, because the key fills bytes 128 to 135. It goes in low byte
    // first: key 42 puts 42 into byte 128 and zero into the seven after it.
    QByteArray bytes(size, fill);
    for (int i = 0; i < 8; ++i)
        bytes[128 + i] = char(uint8_t(key >> (8 * i)));
    return bytes;
}

// Keeps error messages in a list in place of showing them, so a test can count them. It is
// registered by address and must be taken out again before it goes out of scope.
class TCollectedMessages : public TUserMessageService {
public:
    void ShowError(const QString& message) override { Messages << message; }
    QStringList Messages;
};

// A fresh pool whose temporary files lie in a folder of the test's own.
class PicturePoolTest : public ::testing::Test {
protected:
    // The folder and the size limit apply to the whole process and not to one pool, so both are
    // set before the pool exists. The folder in use until now is kept for TearDown.
    void SetUp() override
    {
        FOldFolder = TImageTempFiles::Instance().Folder();
        TImageTempFiles::Instance().SetFolder(FFolder.path());
        TMemBilder::SetLimit(1038336);
        FPool = std::make_unique<TMemBilder>();
    }
    void TearDown() override
    {
        // The pool goes first, while its own folder is still the current one. After that the
        // shared settings are put back for the tests that follow.
        FPool.reset();
        TMemBilder::SetLimit(0);
        TImageTempFiles::Instance().SetFolder(FOldFolder);
    }
    bool FileExists(const TMemBild* bild) const
    {
        // The path is built from the test's own folder and not from the current setting, so the
        // answer stays right while a test points the setting elsewhere.
        return QFile::exists(QDir(FFolder.path()).filePath(bild->FileName()));
    }

    QTemporaryDir FFolder;
    QString FOldFolder;
    // Declared after FFolder, so even without TearDown the pool would be destroyed before the
    // folder is deleted.
    std::unique_ptr<TMemBilder> FPool;
};

// Reads a list and writes it again once every picture has a user, as the fields reading their
// references give them.
QByteArray ReadBack(TMemBilder& pool, const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    pool.Read(reader);
    // Write leaves out pictures without users, and reading a list gives them none. Without this
    // loop the list written back would hold nothing but its end mark.
    for (int i = 0; i < pool.Count(); ++i)
        pool.Items(i)->AddRef();
    return written([&](TWriter& writer) { pool.Write(writer); });
}

} // namespace

TEST(PicturePoolKey, IsTheEightBytesAtOffset128OrAllOfShortData)
{
    // 136 bytes is the shortest data with a complete key. The value is read low byte first,
    // matching the way Keyed stores it.
    EXPECT_EQ(StreamHashCode(Keyed(136, 0x0102030405060708ULL)), 0x0102030405060708LL);
    EXPECT_EQ(StreamHashCode(Keyed(4000, 7)), 7);
    // Short data has no bytes at 128: every byte it has counts.
    EXPECT_NE(StreamHashCode("abc"), StreamHashCode("abd"));
    // One byte short of 136 the key field is incomplete, so the code is formed from the whole
    // content.
    EXPECT_NE(StreamHashCode(QByteArray(135, 'a')), StreamHashCode(QByteArray(135, 'b')));
    EXPECT_EQ(StreamHashCode("abc"), StreamHashCode("abc"));
}

TEST_F(PicturePoolTest, SameBytesTwiceAreOnePictureWithTwoUsers)
{
    const QByteArray png = PoolPng(qRgb(200, 10, 10));
    TMemBild* first = FPool->AddBild(png);
    // GetBild with bytes finds the existing picture and counts one more user, just as a second
    // AddBild would. The count of 2 is made up of these two calls.
    TMemBild* second = FPool->GetBild(png);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(FPool->Count(), 1);
    EXPECT_EQ(FPool->FindBild(png), first);
    // Looking for unknown bytes gives nullptr and does not add a picture.
    EXPECT_EQ(FPool->FindBild(PoolPng(qRgb(0, 0, 200))), nullptr);
}

TEST_F(PicturePoolTest, EqualKeysWithOtherBytesAreTwoPictures)
{
    // Same size, same eight bytes at 128, different content elsewhere: a true collision.
    const QByteArray a = Keyed(300, 42, 'a');
    const QByteArray b = Keyed(300, 42, 'b');
    TMemBild* pa = FPool->AddBild(a);
    TMemBild* pb = FPool->AddBild(b);
    ASSERT_NE(pa, pb);
    EXPECT_EQ(FPool->Count(), 2);
    EXPECT_EQ(pa->HashCode(), 42);
    // The pool compares the bytes when two keys agree. Keys must stay distinct within one pool
    // because references are stored as keys, so the later picture has to give way.
    EXPECT_NE(pb->HashCode(), 42); // the second takes a free key
    EXPECT_EQ(FPool->FindBild(a), pa);
    EXPECT_EQ(FPool->FindBild(b), pb);
    EXPECT_EQ(FPool->AddBild(b), pb);
    // One user comes from each AddBild call. The FindBild call between them added none, so it only
    // looks and leaves nothing to release.
    EXPECT_EQ(pb->RefCount(), 2);
    EXPECT_EQ(pb->Bytes(), b);

    // References of both resolve to their own bytes after a round trip through the file.
    const QByteArray ids = written([&](TWriter& w) {
        TMemBild::WriteID(w, pa);
        TMemBild::WriteID(w, pb);
    });
    // The list has to carry the key that the pool assigned. If reading worked the key out from the
    // bytes again, both pictures would claim 42 and the second reference could not be told from
    // the first.
    const QByteArray list = written([&](TWriter& w) { FPool->Write(w); });
    TMemBilder other;
    EXPECT_EQ(ReadBack(other, list), list);
    QBuffer buffer;
    buffer.setData(ids);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    // References are read in the order in which they were written, first the picture that kept key
    // 42, then the one that was moved.
    EXPECT_EQ(other.GetBild(reader)->Bytes(), a);
    EXPECT_EQ(other.GetBild(reader)->Bytes(), b);
}

TEST_F(PicturePoolTest, PastedPictureWhoseKeyIsTakenKeepsItsReferences)
{
    const QByteArray mine = Keyed(300, 42, 'a');
    const QByteArray theirs = Keyed(300, 42, 'b');
    FPool->AddBild(mine);
    // A clipboard section from another layout: its picture and a reference to it by its key.
    TMemBild source(theirs);
    const QByteArray pasted = written([&](TWriter& w) {
        source.Write(w);
        TMemBild::WriteID(w, &source);
    });
    QBuffer buffer;
    buffer.setData(pasted);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    // The picture must be read before its reference. Key 42 already belongs to other bytes here,
    // so the pool has to note that a 42 read from this reader now means the added picture;
    // otherwise GetBild would return the one that was there before.
    TMemBild* added = FPool->AddBild(reader);
    EXPECT_EQ(added->Bytes(), theirs);
    EXPECT_EQ(FPool->GetBild(reader), added);
    EXPECT_EQ(FPool->Count(), 2);
}

TEST_F(PicturePoolTest, LargePictureLivesOnlyInItsFileAndDecodesFromThere)
{
    QImage noise(400, 300, QImage::Format_ARGB32);
    // The fixed seed gives the same noise in every run. With noise, one pixel compared after
    // decoding is enough to notice a shifted or wrong picture.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray png = EncodeImage(noise, ikPng);
    // Guards the padding below, whose length is 2000000 less the encoded size and must not be
    // negative.
    ASSERT_LT(png.size(), 2000000);
    png.append(QByteArray(2000000 - png.size(), '\0')); // bytes behind the end chunk are ignored
    TMemBild* bild = FPool->AddBild(png);
    // Size still reports the full length although OrgImage is empty. At 2000000 bytes the picture
    // is above the limit of 1038336 set in SetUp, so its bytes are kept in the temporary file
    // alone.
    EXPECT_EQ(bild->Size(), 2000000);
    EXPECT_TRUE(bild->OrgImage().isEmpty());
    EXPECT_TRUE(FileExists(bild));
    const QImage decoded = bild->CreateBitmap();
    ASSERT_EQ(decoded.size(), QSize(400, 300));
    EXPECT_EQ(decoded.pixel(17, 33), noise.pixel(17, 33));
    // Found again by its bytes although they are not in memory.
    EXPECT_EQ(FPool->AddBild(png), bild);
}

TEST_F(PicturePoolTest, ReleasingTheLastUserMovesTheBytesOutAndAddRefBringsThemBack)
{
    const QByteArray png = PoolPng(qRgb(1, 2, 3));
    TMemBild* bild = FPool->AddBild(png);
    EXPECT_FALSE(FileExists(bild));
    // The last release does not remove the picture from the pool. It only moves the bytes from
    // memory into a file, so the pointer stays valid and AddRef can load them again.
    EXPECT_EQ(bild->Release(), 0);
    EXPECT_TRUE(bild->OrgImage().isEmpty());
    EXPECT_TRUE(FileExists(bild));
    EXPECT_EQ(bild->AddRef(), 1);
    EXPECT_EQ(bild->OrgImage(), png);

    // While the field list is cleared, releases do not write files.
    SetPicturePoolClearing(true);
    TMemBild* other = FPool->AddBild(PoolPng(qRgb(4, 5, 6)));
    EXPECT_EQ(other->Release(), 0);
    SetPicturePoolClearing(false);
    EXPECT_FALSE(FileExists(other));
    EXPECT_FALSE(other->OrgImage().isEmpty());

    // Clearing the pool also deletes its temporary files, even though one picture still has a user
    // at this point.
    FPool->Clear();
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(PicturePoolTest, FailedWriteOnReleaseKeepsBytesAndCountAndSaysSo)
{
    TCollectedMessages messages;
    SetUserMessageService(&messages);
    const QByteArray png = PoolPng(qRgb(9, 9, 9));
    TMemBild* bild = FPool->AddBild(png);
    // A folder below a plain file cannot be written.
    QFile blocker(QDir(FFolder.path()).filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder now names a plain file, so no file can be created below it and the write on
    // release fails.
    TImageTempFiles::Instance().SetFolder(blocker.fileName());
    // The result -1 stands for a failed release. The user stays counted and the bytes stay in
    // memory, because dropping them without a file would lose the picture.
    EXPECT_EQ(bild->Release(), -1);
    // Folder and message service are restored before the checks, so that the last release can
    // write its file and the service no longer points at the local list.
    TImageTempFiles::Instance().SetFolder(FFolder.path());
    SetUserMessageService(nullptr);
    EXPECT_EQ(bild->RefCount(), 1);
    EXPECT_EQ(bild->OrgImage(), png);
    EXPECT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(bild->Release(), 0); // a later release works
}

TEST_F(PicturePoolTest, ListOfTwoPicturesHasTheStoredBytes)
{
    // Sizes 140 and 150, keys 1 and 2; the third picture has no user and is not written.
    const QByteArray small = Keyed(140, 1, 's');
    const QByteArray large = Keyed(150, 2, 'l');
    // Added in the opposite order to the one expected in the list, so the list cannot simply
    // follow the order of adding.
    FPool->AddBild(large);
    FPool->AddBild(small);
    TMemBild* unused = FPool->AddBild(Keyed(145, 3, 'u'));
    unused->Release();
    // The picture without users still counts as part of the pool; it is only left out when the
    // list is written.
    ASSERT_EQ(FPool->Count(), 3);

    QByteArray expected;
    // An entry is the mark 09, the size, the key, the length and the raw bytes, and 08 ends the
    // list. 140 is too large for a signed byte, so it takes tag 03 with the two bytes 8C 00, while
    // key 1 fits into 02 01.
    expected += hex("09 03 8C 00 02 01 03 8C 00") + small;
    expected += hex("09 03 96 00 02 02 03 96 00") + large;
    expected += hex("08");
    const QByteArray list = written([&](TWriter& w) { FPool->Write(w); });
    EXPECT_EQ(list, expected);

    // Read pictures have no users until a reference picks them up, and are not written before.
    TMemBilder other;
    QBuffer buffer;
    buffer.setData(list);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    other.Read(reader);
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.Items(0)->RefCount(), 0);
    // Both pictures are in the pool but have no users yet, so the list consists of its end mark
    // alone.
    EXPECT_EQ(written([&](TWriter& w) { other.Write(w); }), hex("08"));
    TMemBilder again;
    EXPECT_EQ(ReadBack(again, list), list);
}

TEST_F(PicturePoolTest, DamagedListsEndInAReadError)
{
    const QByteArray bild = Keyed(140, 1);
    // The first case has size 140 but length 139, with exactly 139 bytes behind it, so only the
    // disagreement is wrong. The second has 20 of 140 bytes. The third claims 2147483647 twice, so
    // the two numbers agree and only the missing data gives it away. The fourth has FF, which is
    // -1 as a signed byte.
    struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"length other than size", hex("09 03 8C 00 02 01 03 8B 00") + bild.left(139) + hex("08")},
        {"bytes cut short", hex("09 03 8C 00 02 01 03 8C 00") + bild.left(20)},
        {"huge length", hex("09 04 FF FF FF 7F 02 01 04 FF FF FF 7F") + bild},
        {"negative length", hex("09 02 FF 02 01 02 FF 08")},
    };
    for (const Case& c : cases) {
        // Every case gets a new pool, so whatever a failed read leaves behind cannot influence the
        // next one.
        TMemBilder pool;
        QBuffer buffer;
        buffer.setData(c.data);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        EXPECT_THROW(pool.Read(reader), EReadError) << c.name;
    }
}

TEST_F(PicturePoolTest, ImagesAreSharedByEqualSettings)
{
    TMemBild* bild = FPool->AddBild(PoolPng(qRgb(255, 255, 255)));
    TImageInfo settings;
    settings.FMemBild = bild;
    // The image pool is shared by the whole process and may already hold images, so the test
    // compares with this count and not with zero.
    const int before = MemImages().Count();
    TMemImage* first = MemImages().GetImage(settings);
    settings.FTransColor = 0xFF00FF00; // no part of the key while not transparent
    TMemImage* second = MemImages().GetImage(settings);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    // Once transparency is on, the settings differ from the first ones and a separate image is
    // made. The first image keeps its own settings although the same local object is changed.
    settings.FTransparent = true;
    TMemImage* transparent = MemImages().GetImage(settings);
    EXPECT_NE(transparent, first);

    // Default settings: the decoded picture itself.
    const QImage out = first->OutBitmap();
    EXPECT_EQ(out.size(), QSize(8, 6));
    EXPECT_EQ(out.pixel(0, 0), qRgba(255, 255, 255, 255));
    // The key colour (the bottom-left pixel, white) becomes transparent.
    EXPECT_EQ(qAlpha(transparent->OutBitmap().pixel(3, 3)), 0);

    EXPECT_EQ(first->Release(), 1);
    // An image leaves its pool with its last user, unlike a picture in TMemBilder. The pointer
    // must not be used after this.
    EXPECT_EQ(first->Release(), 0);
    EXPECT_EQ(transparent->Release(), 0);
    EXPECT_EQ(MemImages().Count(), before);
}

TEST_F(PicturePoolTest, ImageSettingsReachTheOutputBitmap)
{
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 100, 50));
    // The bottom-left pixel differs from the rest because the last part of the test uses it as the
    // automatic key colour.
    picture.setPixel(0, 9, qRgb(10, 20, 30));
    TMemBild* bild = FPool->AddBild(picture);
    TImageInfo settings;
    settings.FMemBild = bild;

    settings.FGraustufen = true;
    TMemImage* grey = MemImages().GetImage(settings);
    const QRgb g = grey->OutBitmap().pixel(5, 5);
    // Equal channels make a grey; the difference of 1 allows for rounding.
    EXPECT_NEAR(qRed(g), qGreen(g), 1);
    EXPECT_NEAR(qGreen(g), qBlue(g), 1);
    grey->Release();

    // The same settings object serves all the parts, so each part first undoes the change before
    // it. Otherwise the effects would add up.
    settings.FGraustufen = false;
    settings.FDeckungsgrad = 100;
    TMemImage* faint = MemImages().GetImage(settings);
    EXPECT_LE(qAlpha(faint->OutBitmap().pixel(5, 5)), 100);
    faint->Release();

    settings.FDeckungsgrad = 255;
    settings.FPicFull = false;
    // The right and bottom edges are not included: 6 - 2 = 4 columns and 5 - 3 = 2 rows.
    settings.FPicPart = Rect(2, 3, 6, 5);
    TMemImage* part = MemImages().GetImage(settings);
    EXPECT_EQ(part->OutBitmap().size(), QSize(4, 2));
    part->Release();

    // Tolerance 15 around the auto key (10, 20, 30) reaches (20, 30, 40) but not the rest.
    settings.FPicFull = true;
    settings.FTransparent = true;
    settings.FTransSchwelle = 15;
    // The earlier picture is already encoded in the pool and does not change with this pixel.
    // Adding the changed image gives other bytes and so a second picture.
    picture.setPixel(1, 1, qRgb(20, 30, 40));
    TImageInfo near;
    // The settings are taken over first and the picture set afterwards, so the new image refers to
    // the changed picture.
    near.CopySettings(settings);
    near.FMemBild = FPool->AddBild(picture);
    TMemImage* keyed = MemImages().GetImage(near);
    const QImage out = keyed->OutBitmap();
    EXPECT_EQ(qAlpha(out.pixel(0, 9)), 0);
    EXPECT_EQ(qAlpha(out.pixel(1, 1)), 0);
    // The fill colour (200, 100, 50) is 190, 80 and 20 away from the key, so each channel lies
    // outside the tolerance of 15.
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 255);
    keyed->Release();
}

TEST(PicturePoolKeyRange, ClampsEachChannel)
{
    // A negative tolerance counts as 0, and with 0 the colour keeps its alpha, as 0x80 shows. With
    // a tolerance both limits become opaque. For 0xFF05FAFF and 10, red 5 gives 0 to 15, green 250
    // gives 240 to 255 and blue 255 gives 245 to 255, so no channel runs over into the next.
    struct Case {
        TARGB colour;
        int tolerance;
        TARGB low, high;
    } cases[] = {
        {0xFF102030, 0, 0xFF102030, 0xFF102030},
        {0x80102030, -3, 0x80102030, 0x80102030},
        {0x00102030, 4, 0xFF0C1C2C, 0xFF142434},
        {0xFF05FAFF, 10, 0xFF00F0F5, 0xFF0FFFFF},
    };
    for (const Case& c : cases) {
        TARGB low = 0, high = 0;
        ColorKeyRange(c.colour, c.tolerance, low, high);
        EXPECT_EQ(low, c.low) << std::hex << c.colour;
        EXPECT_EQ(high, c.high) << std::hex << c.colour;
    }
}
