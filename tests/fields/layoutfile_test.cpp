// Whole layout files: round trips of several card kinds, the failures and what they leave, and safe saving.
#include "tests/fields/layoutfile_fixtures.h"

#include "document/fieldbase/feldgruppe.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "drawing/fontinfopersistent.h"
#include "fields/lines/feldlinie.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldnotizen.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "tests/common/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A panel section whose writing sends a signal to its own process: a save stopped or killed half-way.
class SignallingSection : public TestPanelSection {
public:
    explicit SignallingSection(int Signal) : FSignal(Signal) {}
    void Write(TWriter& Writer) override
    {
        TestPanelSection::Write(Writer);
        Writer.FlushBuffer();
        ::raise(FSignal);
    }

private:
    int FSignal;
};

// The names of the events inotify reported for a folder's entries so far, as "name:event".
QStringList folderEvents(int Watch)
{
    QStringList events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(Watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const QString name = QString::fromUtf8(event->name);
            if (event->mask & IN_DELETE)
                events << name + QStringLiteral(":removed");
            if (event->mask & IN_MOVED_FROM)
                events << name + QStringLiteral(":renamed away");
            if (event->mask & IN_MOVED_TO)
                events << name + QStringLiteral(":renamed to");
            at += sizeof(inotify_event) + event->len;
        }
    return events;
}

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

// The new backup takes the old one's place in a single rename: at no moment of a save (one killed, say) is the
// layout without a backup.
TEST_F(LayoutFileTest, TheBackupIsReplacedNeverRemovedFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("karte"));
    flaeche(bereich(0), 100, 100);
    datei.SaveLayout(base, true);
    flaeche(bereich(0), 500, 100);
    datei.SaveLayout(base, true);
    const QByteArray previous = readBytes(base + ".fwl");
    ASSERT_TRUE(QFile::exists(base + ".fwbak"));

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_DELETE | IN_MOVE), 0);
    flaeche(bereich(1), 100, 100);
    datei.SaveLayout(base, true);
    const QStringList events = folderEvents(watch);
    ::close(watch);
    EXPECT_FALSE(events.contains(QStringLiteral("karte.fwbak:removed"))) << qPrintable(events.join(u' '));
    EXPECT_FALSE(events.contains(QStringLiteral("karte.fwbak:renamed away"))) << qPrintable(events.join(u' '));
    EXPECT_TRUE(events.contains(QStringLiteral("karte.fwbak:renamed to"))) << qPrintable(events.join(u' '));
    EXPECT_EQ(readBytes(base + ".fwbak"), previous);
    EXPECT_EQ(fwktest::folderEntries(dir.path()), QStringList({"karte.fwbak", "karte.fwl"}));
}

// What killed saves left in a folder goes with the next save there; a save another program has in progress keeps
// its temporary file, which no other save writes into, and ends whole.
TEST_F(LayoutFileTest, LeftoversOfKilledSavesGoButASaveInProgressIsLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    flaeche(bereich(0), 100, 100);
    // A save of another program, run in a child: stopped or killed while it writes its temporary file.
    const auto saveInChild = [&](const QString& Name, int Signal) {
        const pid_t child = ::fork();
        if (child == 0) {
            SignallingSection section(Signal);
            SetPanelGroupsSection(&section);
            try {
                datei.SaveLayout(dir.filePath(Name), true);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        return child;
    };
    const pid_t running = saveInChild(QStringLiteral("karte"), SIGSTOP);
    ASSERT_GT(running, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(running, &status, WUNTRACED), running);
    ASSERT_TRUE(WIFSTOPPED(status));
    const pid_t killed = saveInChild(QStringLiteral("brief"), SIGKILL);
    ASSERT_GT(killed, 0);
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    writeBytes(dir.filePath(QStringLiteral("alt.~fwl")), QByteArray());
    writeBytes(dir.filePath(QStringLiteral("alt.~fwbak")), "@@FWK-FWL@@");
    writeBytes(dir.filePath(QStringLiteral("alt.fwl.bak")), "not ours");
    const QByteArray inProgress = readBytes(dir.filePath(QStringLiteral("karte.~fwl")));
    ASSERT_EQ(fwktest::folderEntries(dir.path()),
              QStringList({"alt.fwl.bak", "alt.~fwbak", "alt.~fwl", "brief.~fwl", "karte.~fwl"}));

    // Saving here removes the leftovers, not the running save's file.
    datei.SaveLayout(dir.filePath(QStringLiteral("neu")), true);
    EXPECT_EQ(fwktest::folderEntries(dir.path()), QStringList({"alt.fwl.bak", "karte.~fwl", "neu.fwl"}));
    // Saving the same layout meanwhile is refused and leaves the other save's file as it was.
    EXPECT_THROW(datei.SaveLayout(dir.filePath(QStringLiteral("karte")), true), EFCreateError);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("karte.~fwl"))), inProgress);

    ASSERT_EQ(::kill(running, SIGCONT), 0);
    ASSERT_EQ(::waitpid(running, &status, 0), running);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fwktest::folderEntries(dir.path()), QStringList({"alt.fwl.bak", "karte.fwl", "neu.fwl"}));
    const QByteArray saved = readBytes(dir.filePath(QStringLiteral("karte.fwl")));
    EXPECT_TRUE(saved.startsWith(inProgress));
    EXPECT_TRUE(readFile(saved).Ok());
}

// A position, size or angle that is no finite number is refused where it is set; one that reaches a field or a
// page some other way is written as the nearest finite value. Either way the file reads back.
TEST_F(LayoutFileTest, NonFiniteCoordinatesAndSizesNeverMakeAnUnreadableFile)
{
    constexpr float Largest = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TFeldFlaeche* set = flaeche(bereich(0), 100, 120, 300, 200);
    set->SetFldAngle(30);
    for (const float v : {nan, inf, -inf}) {
        set->SetPosX(v);
        set->SetPosY(v);
        set->SetWidth(v);
        set->SetHeight(v);
        set->SetFldAngle(v);
        set->SetRotate(double(v));
    }
    EXPECT_EQ((QList<float>{set->PosX(), set->PosY(), set->Width(), set->Height(), set->FldAngle()}),
              (QList<float>{100, 120, 300, 200, 30}));

    TFeldFlaeche* moved = flaeche(bereich(0), 400, 400);
    moved->ChangePos(inf, nan, false);
    auto* shadow = static_cast<TFeldSchatten*>(moved->Schatten());
    shadow->SetArt(saSchatten);
    shadow->SetBreite(-inf);
    auto* line = new TFeldLinie(bereich(0), &preview, 100, 900);
    felder.Add(line);
    felder.AddToLayer(line);
    line->SetDicke(nan);
    auto* notes = new TFeldNotizen(bereich(1), &preview, 0, 0);
    felder.Add(notes);
    felder.AddToLayer(notes);
    notes->Fest = -inf;
    notes->AbstLinks = nan;
    TGitter* grid = static_cast<TLayoutSeite*>(karte.GetSeite(0))->Gitter();
    ASSERT_NE(grid, nullptr);
    grid->GitterX = inf;
    grid->RasterY = nan;

    const QByteArray written = file();
    clearAll();
    karte.SetDefault(kaUnbekannt);
    const TLayoutReadStatus status = readFile(written);
    ASSERT_TRUE(status.Ok()) << status.Grund.toStdString();
    ASSERT_EQ(felder.Count(), 4);
    const TFeldBasis* reread = felder.GetFeld(0);
    EXPECT_EQ((QList<float>{reread->PosX(), reread->PosY(), reread->Width(), reread->Height(), reread->FldAngle()}),
              (QList<float>{100, 120, 300, 200, 30}));
    EXPECT_EQ(felder.GetFeld(1)->PosX(), Largest);
    EXPECT_EQ(felder.GetFeld(1)->PosY(), 0);
    EXPECT_EQ(static_cast<const TFeldSchatten*>(felder.GetFeld(1)->Schatten())->Breite(), -Largest);
    const auto* lineRead = dynamic_cast<const TFeldLinie*>(felder.GetFeld(2));
    ASSERT_NE(lineRead, nullptr);
    EXPECT_EQ(lineRead->Dicke(), 0);
    const auto* notesRead = dynamic_cast<const TFeldNotizen*>(felder.GetFeld(3));
    ASSERT_NE(notesRead, nullptr);
    EXPECT_EQ(notesRead->Fest, -Largest);
    EXPECT_EQ(notesRead->AbstLinks, 0);
    grid = static_cast<TLayoutSeite*>(karte.GetSeite(0))->Gitter();
    EXPECT_EQ(grid->GitterX, Largest);
    EXPECT_EQ(grid->RasterY, 0);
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
