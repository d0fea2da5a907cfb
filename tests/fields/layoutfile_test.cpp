// Whole layout files: round trips of several card kinds, the failures and what they leave, and safe saving.
#include "tests/fields/layoutfile_fixtures.h"

#include "document/fieldbase/feldgruppe.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace feldertest;
using fwktest::hex;

namespace {

QByteArray readBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& Name, const QByteArray& Data)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Data);
}

// A panel section that fails, as a section of another part might.
class FailingSection : public TLayoutFileSection {
public:
    void Read(TReader&) override {}
    void Write(TWriter&) override { throw EWriteError(QStringLiteral("Stream-Schreibfehler")); }
};

} // namespace

// Several card kinds with filled area fields, a turned one with a shadow, a group, layers on both pages and a
// mail-merge source.
TEST_F(LayoutFileTest, WholeFilesRoundTrip)
{
    for (TKartenArt art : {kaA4_A4_Hochformat, kaA4_A5_KlappHoch, kaA4_A6_FaltKHoch, kaA4_A4_GedritteltQ}) {
        SCOPED_TRACE(int(art));
        karte.SetDefault(art);
        karte.SetSelBlattFormat(ssDIN_A4);
        karte.FontInfo()->SetSize(12);
        karte.AussenS()->Fuellung()->Reset(0xFFFFE0C0, true);
        TFeldFlaeche* a = flaeche(bereich(0), 100, 100);
        TFeldFlaeche* b = flaeche(bereich(0), 400, 300);
        b->InnerFill()->Reset(0xFF00FF00, true);
        TFeldFlaeche* c = flaeche(bereich(1), 50, 60, 500, 200);
        c->SetFldAngle(20);
        static_cast<TFeldSchatten*>(c->Schatten())->SetArt(saSchatten);
        ASSERT_NE(TFeldGruppe::Create({a, b}), nullptr);
        GetSeriendruckInfo().FileType = sdft_Word;
        GetSeriendruckInfo().FileName = QStringLiteral("adressen.doc");
        panel.Value = 11;
        const QByteArray first = file();

        panel.Value = 0;
        GetSeriendruckInfo().Reset();
        karte.SetDefault(kaUnbekannt);
        const TLayoutReadStatus status = readFile(first);
        ASSERT_TRUE(status.Ok()) << status.Grund.toStdString();
        EXPECT_EQ(karte.KartenArt(), art);
        EXPECT_EQ(felder.Count(), 4);
        EXPECT_EQ(panel.Value, 11);
        EXPECT_EQ(FileVersion, 37);
        EXPECT_EQ(aktLayer(0)->Count(), 1); // the group holds a and b
        EXPECT_EQ(aktLayer(1)->Count(), 1);
        EXPECT_EQ(file(), first);

        // A copy without the preview picture paints nothing and reads back to the same layout.
        int painted = 0;
        datei.SetPreviewPainter([&](TMyGraphics&) { ++painted; });
        const QByteArray copy = file(false);
        EXPECT_EQ(painted, 0);
        EXPECT_LT(copy.size(), first.size());
        karte.SetDefault(kaUnbekannt);
        ASSERT_TRUE(readFile(copy).Ok());
        EXPECT_EQ(karte.KartenArt(), art);
        EXPECT_EQ(felder.Count(), 4);
        EXPECT_EQ(panel.Value, 11);
        datei.SetPreviewPainter(nullptr);
        EXPECT_EQ(file(), first);
        clearAll();
    }
}

TEST_F(LayoutFileTest, FailuresLeaveAnEmptyLayoutWithTheirReason)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    flaeche(bereich(0), 100, 100);
    const QByteArray good = file();
    const qsizetype versions = good.indexOf(hex("02 13 02 25"));
    ASSERT_GT(versions, 0);

    QByteArray newer = good;
    newer[versions + 3] = 38;
    QByteArray newerProgram = good;
    newerProgram[versions + 1] = 20;
    // The card kind is the first value of the card block, right behind the image cache.
    QByteArray badKind = good;
    const qsizetype kind = good.indexOf(hex("02 04 06 05 41 72 69 61 6C"));
    ASSERT_GT(kind, 0);
    badKind[kind + 1] = 99;
    // A calendar field, which has no class, after the card block.
    QByteArray unknownField = good;
    const qsizetype record = good.indexOf(hex("09 04 04 FF 00 00 02 01"));
    ASSERT_GT(record, 0);
    unknownField[record + 2] = 0x0A;

    struct Case {
        const char* what;
        QByteArray data;
        TLayoutReadResult result;
        QString grund;
        TKartenArt art;
    };
    const Case cases[] = {
        // Not even a text value first: the general read error, which leaves the card as it is.
        {"text",
         QByteArray("Hallo Welt, dies ist kein Layout."),
         TLayoutReadResult::lrFehlerInDatei,
         {},
         kaA4_A4_Querformat},
        {"other magic", hex("06 0B") + QByteArray("@@FWK-XYZ@@") + good.mid(13), TLayoutReadResult::lrKeineLayoutDatei,
         QStringLiteral("Die angegeben Datei ist keine Festwerk-Layoutdatei!"), kaUnbekannt},
        {"file version 38", newer, TLayoutReadResult::lrHoehereVersion,
         QStringLiteral("Die Datei wurde von einer höheren Programmversion erzeugt!"), kaUnbekannt},
        {"program version 20", newerProgram, TLayoutReadResult::lrHoehereVersion,
         QStringLiteral("Die Datei wurde von einer höheren Programmversion erzeugt!"), kaUnbekannt},
        {"card kind 99", badKind, TLayoutReadResult::lrLesefehler,
         QStringLiteral("Allgemeiner Lesefehler! (Vermutlich ist die Datei beschädigt.)"), kaUnbekannt},
        {"unknown field type", unknownField, TLayoutReadResult::lrFehlerInDatei, QStringLiteral("Unbekannter Feldtyp!"),
         kaA4_A5_KlappHoch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        karte.SetDefault(kaA4_A4_Querformat);
        const TLayoutReadStatus status = readFile(c.data);
        EXPECT_EQ(status.Result, c.result);
        if (!c.grund.isEmpty()) {
            EXPECT_EQ(status.Grund, c.grund);
        }
        EXPECT_EQ(felder.Count(), 0);
        EXPECT_EQ(karte.KartenArt(), c.art);
        EXPECT_EQ(aktLayer(0)->Count(), 0);
    }
    EXPECT_FALSE(datei.LoadLayoutFile(QStringLiteral("/nicht/vorhanden.fwl"), false).Ok());
}

// The new file is complete and synced under ".~fwl" before it takes the name; the backup is the old file.
TEST_F(LayoutFileTest, SavingNeverCostsThePreviousFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("karte"));
    karte.SetDefault(kaA4_A5_KlappHoch);
    karte.SetSelBlattFormat(ssDIN_A4);
    flaeche(bereich(0), 100, 100);

    EXPECT_EQ(datei.SaveLayout(base, true), 0);
    const QByteArray first = readBytes(base + ".fwl");
    EXPECT_EQ(first, file());
    EXPECT_FALSE(QFile::exists(base + ".fwbak")); // nothing to back up yet
    EXPECT_FALSE(QFile::exists(base + ".~fwl"));

    flaeche(bereich(1), 10, 10);
    datei.SaveLayout(base, true);
    EXPECT_EQ(readBytes(base + ".fwbak"), first);
    const QByteArray second = readBytes(base + ".fwl");
    EXPECT_NE(second, first);
    EXPECT_TRUE(readFile(second).Ok());

    // Without the option no backup is made and an existing one stays as it was.
    writeBytes(base + ".fwbak", "alt");
    datei.SaveLayout(base, false);
    EXPECT_EQ(readBytes(base + ".fwbak"), QByteArray("alt"));
    EXPECT_EQ(readBytes(base + ".fwl"), second);

    // A section that throws leaves the layout and its backup untouched.
    FailingSection failing;
    SetPanelGroupsSection(&failing);
    EXPECT_THROW(datei.SaveLayout(base, true), EWriteError);
    SetPanelGroupsSection(&panel);
    EXPECT_EQ(readBytes(base + ".fwl"), second);
    EXPECT_EQ(readBytes(base + ".fwbak"), QByteArray("alt"));
}

// Every prefix of a valid file and every flipped byte of a small one end in a clean failure (or, for some
// flips, a layout), never in a crash; a failure always leaves an empty field list.
TEST_F(LayoutFileTest, CutAndFlippedFilesFailCleanly)
{
    karte.SetDefault(kaA5_A5_Hochformat);
    karte.SetSelBlattFormat(ssDIN_A4);
    TFeldFlaeche* a = flaeche(bereich(0), 10, 10, 200, 100);
    static_cast<TFeldSchatten*>(a->Schatten())->SetArt(saGluehen);
    ASSERT_NE(TFeldGruppe::Create({a}), nullptr);
    GetSeriendruckInfo().FileType = sdft_Word;
    const QByteArray good = file();
    writeBytes(fwktest::outputPath(QStringLiteral("layoutfile-small.fwl")), good);
    // The preview picture is skipped whole by the reader; cutting and flipping start behind it.
    const qsizetype png = good.indexOf("IEND");
    ASSERT_GT(png, 0);
    const qsizetype start = png + 8;

    for (qsizetype n = 0; n < good.size(); n = n < start ? n + 97 : n + 1) {
        const TLayoutReadStatus status = readFile(good.left(n));
        ASSERT_FALSE(status.Ok()) << n;
        ASSERT_EQ(felder.Count(), 0) << n;
    }
    for (qsizetype i = start; i < good.size(); ++i) {
        QByteArray flipped = good;
        flipped[i] = char(flipped[i] ^ 0x5A);
        if (!readFile(flipped).Ok()) {
            ASSERT_EQ(felder.Count(), 0) << i;
        }
    }
    EXPECT_TRUE(readFile(good).Ok());
}
