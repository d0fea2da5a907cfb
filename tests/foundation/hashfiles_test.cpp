// Tests of the file-name hash, the favourite sets and the file history.
#include "foundation/hashfiles.h"

#include "foundation/inifile.h"
#include "foundation/lookup3.h"
#include "tests/common/test_support.h"
#include "tests/foundation/sandbox.h"

#include <QFileInfo>
#include <QPainter>
#include <QThread>

namespace {

// Pins the file-name hash and the lists built on it. HashText turns a name into a signed 32-bit
// number, HashKeyText writes that as the eight hex digits used as key in an options section, and
// THashFileInfo parses such a line. THashFileInfos keeps its entries sorted by hash and writes
// only on request, while THistoryInfos keeps the newest first and saves as files are added. Both
// need SetIniFile before they read or write a section. TImageFileInfo derives a file's type and
// makes its preview on demand.
TEST(Lookup3, HashesMatchThePublishedVectorsAtAnyAlignment)
{
    // The vectors lookup3.c itself prints for hashlittle.
    EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
    // With no bytes to mix, the result is 0xdeadbeef plus length plus seed, cut to 32 bits: twice
    // 0xdeadbeef is 0x1bd5b7dde, which leaves 0xbd5b7dde.
    EXPECT_EQ(HashLittle("", 0, 0xdeadbeef), 0xbd5b7ddeu);
    EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 0), 0x17770551u);
    EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 1), 0xcd628161u);
    // Any alignment gives the same hash.
    const QByteArray shifted = QByteArray("x") + "Four score and seven years ago";
    // Skipping the leading x starts the text one byte into the buffer, normally at an odd address.
    EXPECT_EQ(HashLittle(shifted.constData() + 1, 30, 0), 0x17770551u);
}

TEST(Lookup3, FileNameHash)
{
    EXPECT_EQ(HashKeyText(HashText("abc")), "FC0815E0");
    // The top bit of FC0815E0 is set, so as int32_t it is -66578976. The order of the favourite
    // sets depends on this sign.
    EXPECT_LT(HashText("abc"), 0);               // read as a signed number
    EXPECT_NE(HashText("ABC"), HashText("abc")); // case counts
}

TEST(HashFileInfo, FromSectionLinesAndNames)
{
    // A key of 00000000 is not taken as the hash: the value is computed from the name, as it is
    // for a key that is not hex and for a line without a key.
    THashFileInfo zero(nullptr, "00000000=C:\\A\\B.PNG");
    EXPECT_EQ(zero.HashValue(), HashText("C:\\A\\B.PNG"));
    EXPECT_EQ(zero.Filename(), "B");
    EXPECT_EQ(zero.FileSuffix(), ".png");
    EXPECT_EQ(zero.FilePath(), "C:\\A\\");
    EXPECT_EQ(zero.Fullname(), "C:\\A\\B.PNG"); // the suffix keeps its case for case-sensitive file systems

    // A usable key is taken over as it stands instead of being recomputed from the name; 8000000A
    // becomes -2147483638.
    THashFileInfo keyed(nullptr, "8000000A=/x/y.fwl");
    EXPECT_EQ(keyed.HashValue(), int32_t(0x8000000A));
    THashFileInfo junkKey(nullptr, "xyz=/x/y.fwl");
    EXPECT_EQ(junkKey.HashValue(), HashText("/x/y.fwl"));
    THashFileInfo plain(nullptr, "/home/a/Karte");
    EXPECT_EQ(plain.HashValue(), HashText("/home/a/Karte"));
    EXPECT_EQ(plain.FileSuffix(), "");
    THashFileInfo copy(nullptr, keyed);
    EXPECT_EQ(copy.Fullname(), "/x/y.fwl");
    EXPECT_EQ(copy.HashValue(), keyed.HashValue());
}

TEST(HashFileInfos, SortedBySignedHashWithoutDuplicates)
{
    TMyMemIniFile ini{QString()};
    // Read as signed numbers the keys are 2147483647, -2147483648, 5 and 5, so the set holds /a,
    // /c and /b in that order and drops /dup.
    ini.LoadFromBytes("[Favorites]\n7FFFFFFF=/b.fwl\n80000000=/a.fwl\n00000005=/c.fwl\n00000005=/dup.fwl\n");
    THashFileInfos favs("Favorites");
    favs.SetIniFile(&ini);
    EXPECT_TRUE(favs.ReadSection());
    ASSERT_EQ(favs.Count(), 3);
    EXPECT_EQ(favs.Items(0)->Fullname(), "/a.fwl"); // 80000000 is the smallest signed hash
    EXPECT_EQ(favs.Items(1)->Fullname(), "/c.fwl"); // the first of two equal keys wins
    EXPECT_EQ(favs.Items(2)->Fullname(), "/b.fwl");
    EXPECT_FALSE(favs.Changed());

    favs.WriteSection(); // unchanged: nothing written
    // Four lines against three entries: dropping a duplicate while reading does not count as a
    // change, so the section keeps its spare line until a real change is written.
    EXPECT_EQ(ini.ReadSectionValues("Favorites").size(), 4);
    favs.AddFile("/new.png");
    favs.AddFile("/new.png");
    EXPECT_EQ(favs.Count(), 4);
    EXPECT_TRUE(favs.HasFile("/new.png"));
    favs.DeleteFile(int32_t(0x7FFFFFFF));
    EXPECT_FALSE(favs.HasFile(int32_t(0x7FFFFFFF)));
    favs.WriteSection();
    const QStringList lines = ini.ReadSectionValues("Favorites");
    // Left are /a, /c and /new.png. Writing replaces the section as a whole, so the lines of /b
    // and /dup go too.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first(), "80000000=/a.fwl");
    EXPECT_TRUE(lines.contains(HashKeyText(HashText("/new.png")) + "=/new.png"));

    THashFileInfos missing("Textures");
    missing.SetIniFile(&ini);
    EXPECT_FALSE(missing.ReadSection());
}

class HistoryTest : public SandboxTest {
protected:
    // Creates the file on first use, because reading the history drops entries whose file is
    // missing. Later calls give the same path and therefore the same hash.
    QString Layout(int i)
    {
        const QString name = Path(QStringLiteral("L%1.fwl").arg(i));
        if (!QFileInfo::exists(name))
            WriteFile(name, "x");
        return name;
    }
};

TEST_F(HistoryTest, NewestFirstAtMostHundred)
{
    TMyMemIniFile ini{QString()};
    THistoryInfos history;
    history.SetIniFile(&ini);
    // One file more than the limit of 100: L0 is pushed out, L100 ends at index 0 and L1 at index
    // 99.
    for (int i = 0; i < 101; ++i)
        history.AddFile(Layout(i));
    ASSERT_EQ(history.Count(), 100);
    EXPECT_EQ(history.GetInfo(0)->Fullname(), Layout(100));
    EXPECT_EQ(history.GetInfo(99)->Fullname(), Layout(1));
    EXPECT_FALSE(history.HasFile(Layout(0))); // the oldest fell off
    // AddFile has already written the section, without a call to WriteSection, and the lines
    // follow the age of the entries rather than their hashes.
    const QStringList lines = ini.ReadSectionValues("History");
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.first(), HashKeyText(HashText(Layout(100))) + "=" + Layout(100));

    // Re-adding the newest changes nothing, not even the section.
    ini.EraseSection("History");
    // The section was erased just before, so it would reappear if this call wrote anything.
    history.AddFile(Layout(100));
    EXPECT_FALSE(ini.SectionExists("History"));
    // Re-adding the third moves it in front and rewrites the section.
    history.AddFile(Layout(98));
    EXPECT_EQ(history.GetInfo(0)->Fullname(), Layout(98));
    EXPECT_EQ(history.GetInfo(1)->Fullname(), Layout(100));
    EXPECT_EQ(history.GetInfo(2)->Fullname(), Layout(99));
    EXPECT_EQ(history.Count(), 100);
    EXPECT_EQ(ini.ReadSectionValues("History").size(), 100);

    // DeleteFile goes by hash, Delete by index. From 98, 100, 99 the first leaves 98, 99 and the
    // second leaves 99 in front.
    history.DeleteFile(HashText(Layout(100)));
    EXPECT_EQ(history.Count(), 99);
    EXPECT_EQ(history.GetInfo(1)->Fullname(), Layout(99));
    history.Delete(0);
    EXPECT_EQ(history.GetInfo(0)->Fullname(), Layout(99));
}

TEST_F(HistoryTest, ReadingKeepsExistingFilesInFileOrder)
{
    TMyMemIniFile ini{QString()};
    const QString gone = Path("gone.fwl");
    // A file that is gone and a duplicate line are dropped.
    ini.SetText("[History]\n00000000=" + Layout(2) + "\n1=" + gone + "\n2=" + Layout(1) + "\n00000000=" + Layout(2));
    THistoryInfos history;
    history.SetIniFile(&ini);
    // Both lines of L2 carry a zero key and get the same computed hash, which is what makes the
    // last one a duplicate.
    EXPECT_TRUE(history.ReadSection());
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.GetInfo(0)->Fullname(), Layout(2));
    EXPECT_EQ(history.GetInfo(1)->Fullname(), Layout(1));
    history.WriteSection();
    // The zero key of L2 is replaced by its computed hash, while the key 2 of L1 is only padded to
    // eight digits.
    EXPECT_EQ(ini.ReadSectionValues("History"), QStringList({HashKeyText(HashText(Layout(2))) + "=" + Layout(2),
                                                             "00000002=" + Layout(1)})); // a stored key stays
}

TEST_F(HistoryTest, FileTypesAndPreviews)
{
    struct Case {
        const char* name;
        TBFIFileType type;
    };
    // None of these files exists: the type comes from the suffix alone, without regard to case.
    // Cut-off suffixes such as jp, pn and mf must not match the longer ones.
    for (const Case& c : {Case{"a.FWL", bfftLayout}, Case{"a.jp", bfftUnknown}, Case{"FOTO.JPG", bfftImage},
                          Case{"a.TIFF", bfftImage}, Case{"a.pn", bfftUnknown}, Case{"a.mf", bfftUnknown},
                          Case{"a.gif", bfftUnknown}, Case{"a.emf", bfftGraphic}, Case{"noext", bfftUnknown}}) {
        EXPECT_EQ(TImageFileInfo(nullptr, Path(c.name)).FileType(), c.type) << c.name;
    }

    QImage wide(300, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QString png = Path("wide.png");
    ASSERT_TRUE(wide.save(png));
    TImageFileInfo info(nullptr, png);
    EXPECT_EQ(info.FileSize(), QFileInfo(png).size());
    EXPECT_EQ(info.ImageState(), bfisUnknown);
    QThread* worker = QThread::create([&] { info.CreateImage(); }); // previews are made on a worker
    worker->start();
    // Once wait returns, CreateImage has finished, so state and picture can be read here without a
    // lock.
    worker->wait();
    delete worker;
    ASSERT_EQ(info.ImageState(), bfisCreated);
    const QImage preview = info.Image();
    // The picture of 300 x 100 is halved and fills rows 50 to 99 of the square, so row 75 is red
    // and row 10 stays transparent.
    EXPECT_EQ(preview.size(), QSize(150, 150));
    EXPECT_EQ(QColor(preview.pixel(75, 75)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(preview.pixel(75, 10)), 0); // above the fitted picture (150 x 50, centred)
    fwktest::savePng(preview, "history_preview.png");

    // An unchanged file time keeps the preview, a changed one drops it.
    info.Update(QFileInfo(png));
    EXPECT_EQ(info.ImageState(), bfisCreated);
    QFile file(png);
    // setFileTime needs an open file, and ReadWrite opens it without truncating. The content stays
    // the same, so the time alone drops the preview.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    // A new QFileInfo is made because an earlier one may still hold the cached old time.
    info.Update(QFileInfo(png));
    EXPECT_EQ(info.ImageState(), bfisUnknown);
    EXPECT_TRUE(info.Image().isNull());

    WriteFile(Path("broken.png"), "not a picture");
    TImageFileInfo broken(nullptr, Path("broken.png"));
    broken.CreateImage();
    // A failed attempt ends in bfisNoImage, which keeps it apart from bfisUnknown, where none was
    // made yet.
    EXPECT_EQ(broken.ImageState(), bfisNoImage);

    TImageFileInfo layout(nullptr, Path("card.fwl"));
    layout.CreateImage();
    EXPECT_EQ(layout.ImageState(), bfisNoImage); // no provider
    TImageFileInfo layout2(nullptr, Path("card2.fwl"));
    // The provider delivers image and state together through SetPreview. It is shared by the
    // TImageFileInfo objects, so it is taken out again right after use.
    SetLayoutPreviewProvider([](TImageFileInfo& i) { i.SetPreview(QImage(4, 4, QImage::Format_ARGB32), bfisCreated); });
    layout2.CreateImage();
    SetLayoutPreviewProvider(nullptr);
    EXPECT_EQ(layout2.ImageState(), bfisCreated);

    // Without a preview the type picture is drawn.
    QImage typePicture(8, 8, QImage::Format_ARGB32);
    typePicture.fill(Qt::blue);
    SetFileTypePictures(QImage(), QImage(), QImage(), typePicture);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // A wmf file uses the fourth picture. It is scaled to the given rectangle, so (5,5) turns blue
    // and (15,15) keeps the white ground.
    TImageFileInfo(nullptr, Path("g.wmf")).DrawImage(painter, QRectF(0, 0, 10, 10));
    painter.end();
    SetFileTypePictures(QImage(), QImage(), QImage(), QImage());
    EXPECT_EQ(QColor(canvas.pixel(5, 5)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.pixel(15, 15)), QColor(Qt::white));

    // A maker draws a type's picture when it is first needed, once.
    QList<int> made;
    SetFileTypePictureMaker([&made](int Index) {
        made.append(Index);
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return picture;
    });
    EXPECT_TRUE(made.isEmpty());
    canvas.fill(Qt::white);
    painter.begin(&canvas);
    TImageFileInfo(nullptr, Path("c.fwl")).DrawImage(painter, QRectF(0, 0, 10, 10));
    TImageFileInfo(nullptr, Path("d.fwl")).DrawImage(painter, QRectF(10, 10, 10, 10));
    painter.end();
    SetFileTypePictures(QImage(), QImage(), QImage(), QImage());
    // Two layouts were drawn but the maker ran once, with index 1 for the fwl type: the picture is
    // kept for the second.
    EXPECT_EQ(made, QList<int>{1});
    EXPECT_EQ(QColor(canvas.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(15, 15)), QColor(Qt::red));
}

} // namespace
