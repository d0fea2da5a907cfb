// Structures: golden records, idents and sections, the empty structure, loading the folder, the grid and painting.
#include "fills/textures/structures.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QTableWidget>
#include <QTemporaryDir>

using fwktest::hex;
using namespace fillstest;

namespace {

std::unique_ptr<TStruktur> strukturOf(const QByteArray& bytes, const QString& name = QStringLiteral("Leinen.png"))
{
    return std::make_unique<TStruktur>(name, bytes);
}

TStruktur* readIdent(const TStrukturen& list, const QByteArray& bytes)
{
    TStruktur* found = nullptr;
    EXPECT_TRUE(readAll(bytes, [&](TReader& r) { found = list.GetItem(r); }));
    return found;
}

} // namespace

TEST(Structures, GoldenRecordIdentAndSection)
{
    const auto struktur = strukturOf(hex("EF CD AB 89 42"));
    // Hash in the 8-byte form, size, the bytes raw; no name.
    const QByteArray record = hex("13 EFCDAB8900000000  02 05  EFCDAB8942");
    EXPECT_EQ(written([&](TWriter& w) { struktur->WriteRecord(w); }).toHex(), record.toHex());
    EXPECT_EQ(written([&](TWriter& w) { struktur->WriteIdent(w); }).toHex(), hex("13 EFCDAB8900000000  02 05").toHex());
    EXPECT_EQ(written([&](TWriter& w) { TStrukturen::Empty()->WriteIdent(w); }).toHex(), hex("02 00  02 00").toHex());

    std::unique_ptr<TStruktur> back;
    EXPECT_TRUE(readAll(record, [&](TReader& r) { back = std::make_unique<TStruktur>(r); }));
    EXPECT_EQ(back->Hash(), 0x89ABCDEFu);
    EXPECT_TRUE(back->Name().isEmpty());
    EXPECT_EQ(written([&](TWriter& w) { back->WriteRecord(w); }), record);

    // The section holds the used structures in ident order, each once.
    TStrukturen list;
    TStruktur* leinen = list.AddItem(strukturOf(hex("EF CD AB 89 42")));
    TStruktur* small = list.AddItem(strukturOf(hex("07 00 00 00"), QStringLiteral("Klein.png")));
    list.AddItem(strukturOf(hex("09 00 00 00"), QStringLiteral("Unbenutzt.png")));
    EXPECT_EQ(bytesOf(list).toHex(), hex("08").toHex());
    leinen->SetUsed(true);
    small->SetUsed(true);
    small->SetUsed(true);
    const QByteArray section = bytesOf(list);
    EXPECT_EQ(section.toHex(), (hex("09  02 07  02 04  07000000  09") + record + hex("08")).toHex());
    list.ResetUsed();
    EXPECT_EQ(bytesOf(list).toHex(), hex("08").toHex());

    // Read into a list that has one of them: only the other is added, without a name, first in name order.
    TStrukturen other;
    other.AddItem(strukturOf(hex("07 00 00 00"), QStringLiteral("Anders.png")));
    EXPECT_TRUE(readAll(section, [&](TReader& r) { other.Read(r); }));
    ASSERT_EQ(other.Count(), 2);
    EXPECT_TRUE(other.ByName(0)->Name().isEmpty());
    EXPECT_EQ(other.ByName(0)->Hash(), 0x89ABCDEFu);
    EXPECT_EQ(other.ByName(1)->Name(), QStringLiteral("Anders.png"));
    EXPECT_THROW(readAll(hex("09  02 00  02 09  0102  08"), [&](TReader& r) { other.Read(r); }), EReadError);
}

TEST(Structures, OnlyHashAndSizeZeroIsTheEmptyStructure)
{
    TStrukturen list;
    // Pictures whose words sum to 0: three bytes, and two words that cancel out.
    TStruktur* three = list.AddItem(strukturOf(hex("01 02 03"), QStringLiteral("Drei.png")));
    TStruktur* cancel = list.AddItem(strukturOf(hex("01000000 FFFFFFFF"), QStringLiteral("Null.png")));
    EXPECT_EQ(three->Hash(), 0u);
    EXPECT_EQ(cancel->Hash(), 0u);
    EXPECT_EQ(list.GetItem(0u, 0u), TStrukturen::Empty());
    EXPECT_EQ(list.GetItem(0u, 3u), three);
    EXPECT_EQ(list.GetItem(hex("01000000 FFFFFFFF")), cancel);
    EXPECT_EQ(list.GetItem(cancel), cancel);
    EXPECT_EQ(list.GetItem(12345u, 3u), TStrukturen::Empty());
    // Idents from a file: the hash through the 64-bit form, the size as an Integer.
    EXPECT_EQ(readIdent(list, hex("02 00  02 03")), three);
    EXPECT_EQ(readIdent(list, hex("02 00  02 00")), TStrukturen::Empty());
    EXPECT_THROW(readIdent(list, hex("02 00  13 0300000000000000")), EReadError);
    // A fill that uses such a picture writes its ident and finds it again.
    const QByteArray ident = written([&](TWriter& w) { cancel->WriteIdent(w); });
    EXPECT_EQ(readIdent(list, ident), cancel);
    list.Delete(three);
    EXPECT_EQ(list.GetItem(0u, 3u), TStrukturen::Empty());
    EXPECT_EQ(list.Count(), 1);
}

TEST(Structures, LoadTakesTheFolderOnlyAndSkipsWhatIsNoPicture)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/");
    writeFile(path + QStringLiteral("Jute.png"), pngBytes(Red));
    writeFile(path + QStringLiteral("Bast.BMP"), EncodeImage(QImage(3, 3, QImage::Format_ARGB32), ikBmp));
    writeFile(path + QStringLiteral("Unter/Tief.png"), pngBytes(Blue));
    writeFile(path + QStringLiteral("Kaputt.png"), QByteArray("kein Bild"));
    writeFile(path + QStringLiteral("Anders.tiff"), pngBytes(Blue));
    TStrukturen list;
    list.AddItem(strukturOf(pngBytes(Green), QStringLiteral("Alt.png")));
    list.Load(path, {"bmp", "jpg", "png", "gif"});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ByName(0)->Name(), QStringLiteral("Bast.BMP"));
    EXPECT_EQ(list.ByName(1)->Name(), QStringLiteral("Jute.png"));
    // A file added on request must be a picture.
    EXPECT_THROW(list.AddItem(path + QStringLiteral("Kaputt.png")), EImageError);
    EXPECT_THROW(list.AddItem(path + QStringLiteral("Fehlt.png")), EFOpenError);
    EXPECT_EQ(list.AddItem(path + QStringLiteral("Unter/Tief.png"))->Name(), QStringLiteral("Tief.png"));
}

TEST(Structures, FillGridShowsEveryStructureInNameOrder)
{
    QTableWidget grid(1, 3);
    TStrukturen list;
    list.FillGrid(&grid);
    EXPECT_TRUE(grid.isHidden());
    EXPECT_EQ(grid.columnCount(), 3);

    TStruktur* b = list.AddItem(strukturOf(hex("02"), QStringLiteral("b.png")));
    TStruktur* a = list.AddItem(strukturOf(hex("01"), QStringLiteral("A.png")));
    list.FillGrid(&grid);
    EXPECT_FALSE(grid.isHidden());
    ASSERT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->data(Qt::UserRole).value<void*>(), a);
    EXPECT_EQ(grid.item(0, 1)->data(Qt::UserRole).value<void*>(), b);
}

TEST(Structures, PaintingAndTheEmptyStructure)
{
    for (bool kippen : {false, true}) {
        Canvas canvas(30, 30);
        TStrukturen::Empty()->Fill(&canvas.g, TGPRectF(0, 0, 30, 30), kippen);
        TGPGraphicsPath path;
        path.AddEllipse(TGPRectF(0, 0, 30, 30));
        TStrukturen::Empty()->Fill(&canvas.g, &path, kippen);
        const QImage& image = canvas.image();
        for (int y = 0; y < 30; y += 5)
            for (int x = 0; x < 30; x += 5)
                EXPECT_EQ(TARGB(image.pixel(x, y)), White);
    }
    // A structure tiles its picture, translucent parts letting the ground through.
    const auto struktur = strukturOf(pngBytes(0x80000000, 4, 4));
    Canvas canvas(30, 30);
    struktur->Fill(&canvas.g, TGPRectF(0, 0, 20, 20), false);
    EXPECT_TRUE(near(canvas.at(10, 10), 0xFF7F7F7F, 3));
    EXPECT_EQ(canvas.at(25, 25), White);
    // A structure that does not decode paints nothing.
    const auto broken = strukturOf(hex("FFD8FF E0 0000"), QStringLiteral("kaputt.jpg"));
    Canvas nothing(30, 30);
    broken->Fill(&nothing.g, TGPRectF(0, 0, 30, 30), true);
    EXPECT_EQ(nothing.at(10, 10), White);
}
