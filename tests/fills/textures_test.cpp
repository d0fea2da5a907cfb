// Textures: hashes, golden records, idents and the section, lookups, painting, the background load, missing ones.
#include "fills/textures/texturedownload.h"
#include "fills/textures/textures.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include <unistd.h>

using fwktest::hex;
using namespace fillstest;

namespace {

std::unique_ptr<TGPTexture> textureOf(const QByteArray& bytes, const QString& name = QStringLiteral("Holz.jpg"))
{
    return std::make_unique<TGPTexture>(name, bytes);
}

// A picture whose left half is red and right half blue, 8 × 4 pixels.
QByteArray halvesPng()
{
    QImage image(8, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, x < 4 ? Red : Blue);
    return pngBytes(image);
}

QStringList namesOf(const TGPTextures& list)
{
    TStringObjects<TGPTexture> items;
    list.FillItems(items);
    QStringList names;
    for (const auto& item : items)
        names << item.first;
    return names;
}

// A folder of picture files for the loader.
struct PictureFolder {
    PictureFolder() { path = dir.path() + QStringLiteral("/"); }
    void add(const QString& name, const QByteArray& bytes) { writeFile(path + name, bytes); }
    QTemporaryDir dir;
    QString path;
};

class FakeServer : public TTextureServerClient {
public:
    bool GetTextFiles(const QString& DirName, QStringList& Filenames) override
    {
        askedFolder = DirName;
        if (throws)
            throw std::runtime_error("no connection");
        Filenames = answer;
        return ok;
    }
    QStringList answer;
    QString askedFolder;
    bool ok = true;
    bool throws = false;
};

} // namespace

TEST(Textures, HashesOfShortFiles)
{
    // The word sum ignores 1 to 3 trailing bytes.
    EXPECT_EQ(textureOf(QByteArray())->Hash(), 0u);
    EXPECT_EQ(textureOf(hex("01 02 03"))->Hash(), 0u);
    EXPECT_EQ(textureOf(hex("01 02 03 04 FF"))->Hash(), 0x04030201u);
    EXPECT_EQ(textureOf(hex("01 02 03 04 FF"))->Size(), 5u);
    // Words wrap at 2^32.
    EXPECT_EQ(textureOf(hex("FFFFFFFF 02000000"))->Hash(), 1u);
    const auto texture = textureOf(hex("01"), QStringLiteral("/a/b/Eiche hell.jpeg"));
    EXPECT_EQ(texture->Name(), QStringLiteral("Eiche hell"));
    EXPECT_EQ(texture->Filename(), QStringLiteral("Eiche hell.jpeg"));
}

TEST(Textures, GoldenRecordIdentAndSection)
{
    const auto texture = textureOf(hex("EF CD AB 89 42"));
    // Hash in the 8-byte form, name and file name (single-byte strings), size, the bytes raw.
    const QByteArray record = hex("13 EFCDAB8900000000  06 04 486F6C7A  06 08 486F6C7A2E6A7067  02 05  EFCDAB8942");
    EXPECT_EQ(written([&](TWriter& w) { texture->WriteRecord(w); }).toHex(), record.toHex());
    EXPECT_EQ(written([&](TWriter& w) { texture->WriteIdent(w); }).toHex(), hex("13 EFCDAB8900000000  02 05").toHex());
    // Unused textures are not written; a used one is announced by True.
    EXPECT_TRUE(bytesOf(*texture).isEmpty());
    texture->SetUsed(true);
    EXPECT_EQ(bytesOf(*texture).toHex(), (hex("09") + record).toHex());

    // A hash below 0x80000000 takes the smallest integer form; an empty picture writes no bytes.
    const auto empty = textureOf(QByteArray(), QStringLiteral("Leer.png"));
    EXPECT_EQ(written([&](TWriter& w) { empty->WriteRecord(w); }).toHex(),
              hex("02 00  06 04 4C656572  06 08 4C6565722E706E67  02 00").toHex());

    // Reading the record and the ident gives the same values.
    std::unique_ptr<TGPTexture> back;
    EXPECT_TRUE(readAll(record, [&](TReader& r) { back = std::make_unique<TGPTexture>(r); }));
    EXPECT_EQ(back->Hash(), 0x89ABCDEFu);
    EXPECT_EQ(back->Name(), QStringLiteral("Holz"));
    EXPECT_EQ(back->Filename(), QStringLiteral("Holz.jpg"));
    EXPECT_EQ(back->Bytes(), hex("EF CD AB 89 42"));
    EXPECT_EQ(written([&](TWriter& w) { back->WriteRecord(w); }), record);

    // The section: used textures in ident order, each after True, then False.
    TGPTextures list;
    TGPTexture* holz = list.AddItem(textureOf(hex("EF CD AB 89 42")));
    TGPTexture* small = list.AddItem(textureOf(hex("05 00 00 00"), QStringLiteral("Klein.png")));
    EXPECT_EQ(bytesOf(list).toHex(), hex("08").toHex());
    holz->SetUsed(true);
    small->SetUsed(true);
    const QByteArray section = bytesOf(list);
    EXPECT_EQ(section.toHex(),
              (hex("09  02 05  06 05 4B6C65696E  06 09 4B6C65696E2E706E67  02 04  05000000  09") + record + hex("08"))
                  .toHex());
    list.ResetUsed();
    EXPECT_FALSE(holz->Used());
    EXPECT_EQ(list.GetItem(QByteArray()), TGPTextures::Placeholder());

    // Reading the section into a list that knows one of them adds only the other.
    TGPTextures other;
    other.AddItem(textureOf(hex("EF CD AB 89 42"), QStringLiteral("Anders.png")));
    EXPECT_TRUE(readAll(section, [&](TReader& r) { other.Read(r); }));
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.FindTexture(QStringLiteral("Holz")), TGPTextures::Placeholder());
    EXPECT_NE(other.FindTexture(QStringLiteral("Klein")), TGPTextures::Placeholder());
    // Damaged: a negative or too large picture size.
    EXPECT_THROW(readAll(hex("09  02 00  12 00000000  12 00000000  02 FF  08"), [&](TReader& r) { other.Read(r); }),
                 EReadError);
    EXPECT_THROW(
        readAll(hex("09  02 00  12 00000000  12 00000000  02 10  0102  08"), [&](TReader& r) { other.Read(r); }),
        EReadError);
}

TEST(Textures, LookupsByIdentNameAndStream)
{
    TGPTextures list;
    const QByteArray bytes = pngBytes(Red);
    TGPTexture* first = list.AddItem(textureOf(bytes, QStringLiteral("a/Rot.png")));
    TGPTexture* second = list.AddItem(textureOf(bytes, QStringLiteral("b/Rot zwei.png")));
    EXPECT_EQ(list.Count(), 2);
    // Equal bytes: both listed; an ident lookup gives one of them; each name finds its own.
    TGPTexture* byIdent = list.GetItem(PictureHash(bytes), uint32_t(bytes.size()));
    EXPECT_TRUE(byIdent == first || byIdent == second);
    EXPECT_EQ(list.GetItem(bytes), byIdent);
    EXPECT_EQ(list.GetItem(first), byIdent);
    EXPECT_EQ(list.FindTexture(QStringLiteral("rot")), first);
    EXPECT_EQ(list.FindTexture(QStringLiteral("ROT ZWEI")), second);
    EXPECT_EQ(list.FindTexture(QStringLiteral("Grün")), TGPTextures::Placeholder());
    EXPECT_EQ(list.GetItem(0u, 0u), TGPTextures::Placeholder());
    EXPECT_EQ(list.GetItem(PictureHash(bytes), uint32_t(bytes.size()) + 1), TGPTextures::Placeholder());
    EXPECT_EQ(TGPTextures::Placeholder()->Name(), QStringLiteral("(Keine Textur)"));
    EXPECT_EQ(TGPTextures::Placeholder()->Hash(), 0u);
    EXPECT_EQ(TGPTextures::Placeholder()->Size(), 0u);

    const QByteArray ident = written([&](TWriter& w) { first->WriteIdent(w); });
    EXPECT_TRUE(readAll(ident, [&](TReader& r) { EXPECT_EQ(list.GetItem(r), byIdent); }));

    // Names in German order, letter case ignored: "Äpfel" sorts with "Apfel", before "Birne".
    list.AddItem(textureOf(hex("01"), QStringLiteral("birne.png")));
    list.AddItem(textureOf(hex("02"), QStringLiteral("Äpfel.png")));
    list.AddItem(textureOf(hex("03"), QStringLiteral("Apfel.png")));
    EXPECT_EQ(namesOf(list), (QStringList{"Apfel", "Äpfel", "birne", "Rot", "Rot zwei"}));

    list.Delete(second);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.FindTexture(QStringLiteral("Rot zwei")), TGPTextures::Placeholder());
    EXPECT_EQ(list.GetItem(bytes), first);
}

TEST(Textures, PaintingTilesTurningAndThePlaceholder)
{
    // The placeholder paints opaque grey, turned or not.
    for (bool kippen : {false, true}) {
        Canvas canvas(40, 40);
        TGPTextures::Placeholder()->Fill(&canvas.g, TGPRectF(5, 5, 20, 20), kippen);
        EXPECT_EQ(canvas.at(15, 15), Grey);
        EXPECT_EQ(canvas.at(30, 30), White);
    }
    // Tiles from the world origin: columns 0..3 red, 4..7 blue; turned a quarter, rows alternate instead.
    const auto halves = textureOf(halvesPng());
    {
        Canvas canvas(40, 40);
        halves->Fill(&canvas.g, TGPRectF(0, 0, 40, 40), false);
        EXPECT_TRUE(near(canvas.at(1, 1), Red));
        EXPECT_TRUE(near(canvas.at(6, 1), Blue));
        EXPECT_TRUE(near(canvas.at(9, 30), Red));
        EXPECT_TRUE(near(canvas.at(1, 30), Red));
    }
    {
        Canvas canvas(40, 40);
        TGPGraphicsPath path;
        path.AddRectangle(TGPRectF(0, 0, 40, 40));
        halves->Fill(&canvas.g, &path, true);
        const TARGB a = canvas.at(1, 1), b = canvas.at(1, 6);
        EXPECT_TRUE(near(a, Red) || near(a, Blue));
        EXPECT_TRUE(near(b, Red) || near(b, Blue));
        EXPECT_NE(a, b);
        EXPECT_TRUE(near(canvas.at(1, 1), canvas.at(6, 1)));
    }
    // Bytes that look like a picture but do not decode paint as the placeholder.
    const auto broken = textureOf(hex("89504E470D0A1A0A 0000000D 49484452 00"), QStringLiteral("kaputt.png"));
    Canvas canvas(40, 40);
    broken->Fill(&canvas.g, TGPRectF(0, 0, 20, 20), false);
    broken->Draw(&canvas.g, TGPRectF(20, 20, 20, 20));
    EXPECT_EQ(canvas.at(10, 10), Grey);
    EXPECT_EQ(canvas.at(30, 30), White);
    EXPECT_EQ(broken->Image(), nullptr);

    // Draw stretches the picture once.
    Canvas drawn(80, 40);
    halves->Draw(&drawn.g, TGPRectF(0, 0, 80, 40));
    EXPECT_TRUE(near(drawn.at(20, 20), Red));
    EXPECT_TRUE(near(drawn.at(60, 20), Blue));
    const auto image = halves->Image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 8u);
}

TEST(Textures, TwoThreadsPaintingOneTextureDecodeItOnce)
{
    const auto texture = textureOf(halvesPng());
    QImage first(16, 16, QImage::Format_ARGB32_Premultiplied), second(16, 16, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](QImage* image, bool kippen) {
        image->fill(Qt::white);
        TMyGraphics graphics(image, false, true);
        for (int i = 0; i < 50; ++i)
            texture->Fill(&graphics, TGPRectF(0, 0, 16, 16), kippen);
    };
    std::unique_ptr<QThread> a(QThread::create(paint, &first, false));
    std::unique_ptr<QThread> b(QThread::create(paint, &second, true));
    a->start();
    b->start();
    a->wait();
    b->wait();
    EXPECT_TRUE(near(TARGB(first.pixel(1, 1)), Red));
    EXPECT_TRUE(near(TARGB(first.pixel(5, 1)), Blue));
    EXPECT_TRUE(near(TARGB(second.pixel(1, 1)), TARGB(second.pixel(5, 1))));
}

TEST(Textures, LoadScansSubFoldersForExactExtensions)
{
    PictureFolder folder;
    folder.add(QStringLiteral("Holz.jpg"), EncodeImage(QImage(4, 4, QImage::Format_ARGB32), ikJpeg));
    folder.add(QStringLiteral("Stein.JPG"), pngBytes(Grey));
    folder.add(QStringLiteral("sub/Wolle.png"), pngBytes(Red));
    folder.add(QStringLiteral("sub/tiefer/Seide.gif"), EncodeImage(QImage(4, 4, QImage::Format_ARGB32), ikGif));
    folder.add(QStringLiteral("sub/Zwilling.png"), pngBytes(Red));
    // Not a listed extension, only part of one, or none at all.
    folder.add(QStringLiteral("Falsch.jp"), pngBytes(Red));
    folder.add(QStringLiteral("Falsch.pngx"), pngBytes(Red));
    folder.add(QStringLiteral("png"), pngBytes(Red));
    folder.add(QStringLiteral("Falsch.tif"), pngBytes(Red));
    // A listed extension but no picture: left out, the scan goes on.
    folder.add(QStringLiteral("Text.png"), QByteArray("kein Bild"));
    folder.add(QStringLiteral("Leer.bmp"), QByteArray());

    TGPTextures list;
    list.Load(folder.path, {"bmp", "jpg", "png", "gif"});
    EXPECT_EQ(namesOf(list), (QStringList{"Holz", "Seide", "Stein", "Wolle", "Zwilling"}));
    EXPECT_EQ(list.FindTexture(QStringLiteral("wolle"))->Filename(), QStringLiteral("Wolle.png"));

    // A file that cannot be read is left out as well (root reads everything, so only checked without).
    if (geteuid() != 0) {
        folder.add(QStringLiteral("Gesperrt.png"), pngBytes(Red));
        QFile::setPermissions(folder.path + QStringLiteral("Gesperrt.png"), QFileDevice::Permissions());
        list.Load(folder.path, {"png"});
        EXPECT_EQ(list.FindTexture(QStringLiteral("Gesperrt")), TGPTextures::Placeholder());
        EXPECT_NE(list.FindTexture(QStringLiteral("Wolle")), TGPTextures::Placeholder());
    }

    // Loading again replaces the list; no suffixes load nothing.
    list.Load(folder.path, {"gif"});
    EXPECT_EQ(list.Count(), 1);
    list.Load(folder.path, {});
    EXPECT_EQ(list.Count(), 0);
}

TEST(Textures, ALookupRightAfterLoadSeesEveryFile)
{
    PictureFolder folder;
    for (int i = 0; i < 6; ++i)
        folder.add(QStringLiteral("Muster%1.png").arg(i), pngBytes(MakeRGB(i * 40, 0, 0)));
    TGPTextures list;
    std::atomic<int> scanned{0};
    list.SetScanHook([&](const QString&) {
        QThread::msleep(25);
        ++scanned;
    });
    list.Load(folder.path, {"png"});
    // Load returned at once; the lookup waits for the whole list.
    EXPECT_NE(list.FindTexture(QStringLiteral("Muster5")), TGPTextures::Placeholder());
    EXPECT_EQ(scanned.load(), 6);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_NE(list.GetItem(pngBytes(MakeRGB(0, 0, 0))), TGPTextures::Placeholder());
}

TEST(Textures, FreeingTheListDuringAScanStopsIt)
{
    PictureFolder folder;
    for (int i = 0; i < 40; ++i)
        folder.add(QStringLiteral("Muster%1.png").arg(i), pngBytes(MakeRGB(i, 0, 0)));
    std::atomic<int> scanned{0};
    {
        TGPTextures list;
        list.SetScanHook([&](const QString&) {
            ++scanned;
            QThread::msleep(20);
        });
        list.Load(folder.path, {"png"});
        QThread::msleep(30);
    }
    EXPECT_LT(scanned.load(), 40);
    // A second load while one runs stops the first as well.
    TGPTextures list;
    list.SetScanHook([](const QString&) { QThread::msleep(5); });
    list.Load(folder.path, {"png"});
    list.Load(folder.path, {"png"});
    EXPECT_EQ(list.Count(), 40);
}

namespace {

int ThreadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

// The program's start makes the loader's thread before it loads the print system (while a library loads, no thread
// can start): the loads then run on that thread and start none of their own. The process never has more threads
// than before the loads; an idle pool thread of an earlier test may end meanwhile and leave it fewer.
TEST(Textures, LoadsRunOnTheThreadMadeBeforehand)
{
    PictureFolder folder;
    folder.add(QStringLiteral("Kork.png"), pngBytes(Red));
    TGPTextures list;
    list.PrepareLoader();
    list.PrepareLoader(); // once is enough
    const int threads = ThreadCount();
    std::atomic<int> during{0};
    list.SetScanHook([&](const QString&) { during = ThreadCount(); });
    for (int i = 0; i < 3; ++i) {
        list.Load(folder.path, {"png"});
        EXPECT_EQ(list.Count(), 1);
        EXPECT_LE(during.load(), threads);
        EXPECT_GT(during.load(), 0);
    }
    EXPECT_LE(ThreadCount(), threads);
}

TEST(Textures, ProgramListAndTextureImages)
{
    PictureFolder folder;
    folder.add(QStringLiteral("Kork.png"), pngBytes(Red, 6, 5));
    LoadTextures(folder.path, {"png"});
    const auto image = GetTextureImage(QStringLiteral("KORK"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 6u);
    EXPECT_EQ(GetTextureImage(QStringLiteral("Filz")), nullptr);
    LoadTextures(folder.path, {});
    EXPECT_EQ(GPTextures().Count(), 0);
}

TEST(Textures, MissingTexturesAreThoseTheFolderLacks)
{
    PictureFolder folder;
    folder.add(QStringLiteral("Da.jpg"), pngBytes(Red));
    folder.add(QStringLiteral("Unter/Auch da.png"), pngBytes(Red));
    const TFolderGuard folders;
    FillPatternFolder = folder.path;
    QStringList list{"unberührt"};
    // Without a client: False, the list untouched.
    SetTextureServerClient(nullptr);
    EXPECT_FALSE(GetMissingTextures(list));
    EXPECT_EQ(list, QStringList{"unberührt"});

    FakeServer server;
    SetTextureServerClient(&server);
    // Names that could leave the folder or hide in it are dropped, folder parts included.
    server.answer = {"Da.jpg",       "Neu.jpg",        "Unter/Auch da.png", "Unter/Fehlt.png", "..",
                     "../Boese.jpg", ".versteckt.jpg", "a\\b.jpg",          "Zeile\nNeu.jpg"};
    EXPECT_TRUE(GetMissingTextures(list));
    EXPECT_EQ(list, (QStringList{"Neu"}));
    EXPECT_FALSE(server.askedFolder.isEmpty());

    server.answer = {"Da.jpg"};
    EXPECT_FALSE(GetMissingTextures(list));
    EXPECT_TRUE(list.isEmpty());

    // No answer: False, the list as the client left it.
    server.ok = false;
    server.answer = {"halb"};
    EXPECT_FALSE(GetMissingTextures(list));
    EXPECT_EQ(list, QStringList{"halb"});
    server.throws = true;
    EXPECT_FALSE(GetMissingTextures(list));

    SetTextureServerClient(nullptr);
}
