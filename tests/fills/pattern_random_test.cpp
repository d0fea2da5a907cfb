// Threads and confetti patterns: records, the program-wide random order under one seed, sizes, caching and printing.
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternthreads.h"

#include "foundation/random.h"
#include "foundation/zentral.h"

#include "tests/common/test_support.h"
#include "tests/common/work_clock.h"
#include "tests/fills/pattern_test_support.h"

#include <cmath>
#include <set>

using namespace fillstest;

namespace {

QImage tileOf(const TPatternThreads& threads)
{
    return threads.Brush() ? threads.Brush()->image().convertToFormat(QImage::Format_ARGB32) : QImage();
}

} // namespace

TEST(ThreadsPattern, DefaultRecordAndRoundTrip)
{
    CurrentVersion version;
    TPatternThreads threads;
    const QByteArray golden = hexJoin({"02 06", False, False, "03 0001", "03 2C01", "03 2C01", Ext0, "02 00", "03 B400",
                                       "02 01", False, False, "02 01", "13 008000FF00000000"});
    EXPECT_EQ(bytesOf(threads).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    threads.SetBezier(true);
    threads.SetPatternSize(64);
    threads.SetDrehung(12.5);
    threads.SetQuer(true);
    threads.AddFarbe(0xFF0000FF);
    EXPECT_TRUE(roundTrips(threads));
    // An empty colour list gives no tile and is written back as it is.
    threads.DeleteFarbe(0);
    threads.DeleteFarbe(0);
    EXPECT_TRUE(roundTrips(threads));
}

// A stored value the dialog cannot give is brought into the dialog's range when read, so that no file makes a
// tile cost more than the dialog's largest; values inside the ranges read as they are.
TEST(ThreadsPattern, StoredValuesComeIntoTheDialogsRanges)
{
    CurrentVersion version;
    struct Row {
        int Size, Anzahl, Laenge, Abweichung, Rundung, Dicke;
        double Drehung;
        int WantSize, WantAnzahl, WantLaenge, WantAbweichung, WantRundung, WantDicke;
        double WantDrehung;
    };
    const Row rows[] = {
        {256, 300, 300, 0, 180, 1, 0, 256, 300, 300, 0, 180, 1, 0},                              // the defaults
        {1024, 10000, 1000, 45, 360, 10, 360, 1024, 10000, 1000, 45, 360, 10, 360},              // the dialog's largest
        {64, 50, 50, 0, 0, 1, 0, 64, 50, 50, 0, 0, 1, 0},                                        // and its smallest
        {1024, 100000, 1 << 22, 1000, 100000, 1000, 720.5, 1024, 10000, 1000, 45, 360, 10, 0.5}, // the old caps
        {1024, 100000, 1000000, 2147483647, 2147483647, 1000000, 1e300, 1024, 10000, 1000, 45, 360, 10, -1},
        {0, -5, -7, -1, -1, 0, -90, 64, 50, 50, 0, 0, 1, 270},
        {-2147483647 - 1, 0, 0, -2147483647 - 1, 0, -3, std::nan(""), 64, 50, 50, 0, 0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Anzahl);
        TPatternThreads stored;
        stored.SetPatternSize(row.Size);
        stored.SetAnzahl(row.Anzahl);
        stored.SetLaenge(row.Laenge);
        stored.SetAbweichung(row.Abweichung);
        stored.SetRundung(row.Rundung);
        stored.SetDicke(row.Dicke);
        stored.SetDrehung(row.Drehung);
        const TPatternPtr read = loadPattern(bytesOf(stored));
        const auto* back = dynamic_cast<const TPatternThreads*>(read.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->PatternSize(), row.WantSize);
        EXPECT_EQ(back->Anzahl(), row.WantAnzahl);
        EXPECT_EQ(back->Laenge(), row.WantLaenge);
        EXPECT_EQ(back->Abweichung(), row.WantAbweichung);
        EXPECT_EQ(back->Rundung(), row.WantRundung);
        EXPECT_EQ(back->Dicke(), row.WantDicke);
        if (row.WantDrehung >= 0)
            EXPECT_DOUBLE_EQ(back->Drehung(), row.WantDrehung);
        else
            EXPECT_TRUE(back->Drehung() >= 0 && back->Drehung() < 360) << back->Drehung();
        // What was read is written back as read.
        EXPECT_TRUE(roundTrips(*back));
    }
}

// The tile of the dialog's largest values, straight with crosswise threads and curved, is built when it is first
// drawn and not when it is read.
TEST(ThreadsPattern, TheLargestTileIsBuiltWhenFirstDrawnAndQuickly)
{
    CurrentVersion version;
    for (bool curved : {false, true}) {
        SCOPED_TRACE(curved);
        TPatternThreads stored;
        stored.SetBezier(curved);
        stored.SetPatternSize(ThreadsPatternSizeRange.Max);
        stored.SetAnzahl(ThreadsAnzahlRange.Max);
        stored.SetLaenge(ThreadsLaengeRange.Max);
        stored.SetDicke(ThreadsDickeRange.Max);
        stored.SetAbweichung(ThreadsAbweichungRange.Max);
        stored.SetZufall(true);
        stored.SetQuer(true);
        stored.AddFarbe(0xFFC00000);
        const QByteArray bytes = bytesOf(stored);
        // Processor time in yardsticks measured in this process, so that a busy machine stretches both alike.
        fwktest::TWorkClock clock;
        const TPatternPtr read = loadPattern(bytes);
        EXPECT_LT(clock.Yardsticks(), fwktest::YardsticksFor(0.1)) << "reading builds no tile";
        clock.Restart();
        const QImage painted = paintPattern(*read, 300, 200);
        const double ms = clock.Milliseconds();
        // The figure is kept, not judged: a processor of its own (or an emulated one) takes its own time; the walk
        // through the main window guards the second a user waits.
        RecordProperty(curved ? "curved_ms" : "straight_ms", int(ms));
        fwktest::savePng(painted, curved ? QStringLiteral("pattern_threads_largest_curved.png")
                                         : QStringLiteral("pattern_threads_largest.png"));
        // Threads in both colours over much of the area.
        int coloured = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                coloured += painted.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_GT(coloured, painted.width() * painted.height() / (curved ? 4 : 2));
    }
}

TEST(ThreadsPattern, SameSeedSameTileAndGuardsAgainstNoTile)
{
    for (bool curved : {false, true}) {
        SCOPED_TRACE(curved);
        TPatternThreads threads;
        threads.SetBezier(curved);
        threads.SetPatternSize(64);
        threads.SetQuer(true);
        threads.SetDicke(2);
        threads.SetAbweichung(30);
        threads.AddFarbe(0xFFFF0000);
        ProgramRandom().SetSeed(4711);
        threads.CreateTexture();
        const QImage first = tileOf(threads);
        ProgramRandom().SetSeed(4711);
        threads.CreateTexture();
        EXPECT_EQ(tileOf(threads), first);
        threads.CreateTexture();
        EXPECT_NE(tileOf(threads), first);
        EXPECT_EQ(first.width(), 64);
        fwktest::savePng(first,
                         curved ? QStringLiteral("pattern_threads_curved.png") : QStringLiteral("pattern_threads.png"));
    }

    TPatternThreads none;
    none.SetAnzahl(0);
    none.CreateTexture();
    const QImage empty = tileOf(none);
    bool transparent = true;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            transparent = transparent && qAlpha(empty.pixel(x, y)) == 0;
    EXPECT_TRUE(transparent);

    for (int side : {0, -5, MaxThreadTileSide + 1}) {
        none.SetPatternSize(side);
        none.CreateTexture();
        EXPECT_EQ(none.Brush(), nullptr) << side;
    }
    none.SetPatternSize(16);
    none.DeleteFarbe(0);
    none.CreateTexture();
    EXPECT_EQ(none.Brush(), nullptr);
    const QImage blank = paintPattern(none, 20, 20);
    EXPECT_TRUE(near(pixelAt(blank, 10, 10), White, 0));
}

TEST(KonfettiPattern, RecordOfValuesAndLeavesRoundTrip)
{
    CurrentVersion version;
    TPatternKonfetti konfetti;
    konfetti.SetBlaettchenMenge(0);
    const char* ext25 = "05 00000000000000C8 0340";
    const QByteArray golden = hexJoin({"02 0A", False, "02 00", "02 00", False, "02 02", "13 00D7FFFF00000000", "02 04",
                                       "13 0000FFFF00000000", "13 FF0000FF00000000", "13 008000FF00000000",
                                       "13 00FFFFFF00000000", "02 02", False, ext25, ext25, True});
    EXPECT_EQ(bytesOf(konfetti).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    const TPatternKonfettiBlatt leaf(0xFF112233, 25);
    EXPECT_EQ(bytesOf(leaf).toHex(), hexJoin({Ext0, Ext0, ext25, "13 332211FF00000000"}).toHex());

    TPatternKonfetti changed;
    changed.SetMinGroesse(20);
    changed.SetMaxGroesse(30);
    changed.NeueGroessen();
    changed.SetFarben(pkfAuswahl);
    changed.Faerben();
    changed.SetVerteilMuster(bfCircular);
    changed.SetVollstaendig(false);
    EXPECT_TRUE(roundTrips(changed));
    // A minimum above the maximum is kept as stored.
    changed.SetMinGroesse(40);
    EXPECT_TRUE(roundTrips(changed));
}

TEST(KonfettiPattern, NewPatternAndTheRandomOrderUnderOneSeed)
{
    ProgramRandom().SetSeed(99);
    TPatternKonfetti a;
    ProgramRandom().SetSeed(99);
    TPatternKonfetti b;
    ASSERT_EQ(a.BlaettchenMenge(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const TPatternKonfettiBlatt* leaf = a.Blatt(i);
        EXPECT_EQ(leaf->Size(), 25);
        EXPECT_EQ(ARGBAlpha(leaf->Color()), 255);
        EXPECT_GE(leaf->RelPosX(), 0);
        EXPECT_LT(leaf->RelPosX(), 1);
        EXPECT_EQ(leaf->RelPosX(), b.Blatt(i)->RelPosX());
        EXPECT_EQ(leaf->Color(), b.Blatt(i)->Color());
    }
    // Colouring, sizing and scattering again repeat under one seed too.
    for (TPatternKonfetti* p : {&a, &b}) {
        p->SetMinGroesse(20);
        p->SetMaxGroesse(30);
        ProgramRandom().SetSeed(7);
        p->Verteilen();
        p->Faerben();
        p->NeueGroessen();
    }
    EXPECT_EQ(bytesOf(a), bytesOf(b));

    // Sizes for 20 to 30 run 20.0 .. 29.9 in steps of 0.1.
    std::set<int> tenths;
    for (int i = 0; i < a.BlaettchenMenge(); ++i) {
        const float size = a.Blatt(i)->Size();
        const double scaled = double(size) * 10;
        EXPECT_NEAR(scaled, std::nearbyint(scaled), 1e-3);
        tenths.insert(int(std::nearbyint(scaled)));
    }
    EXPECT_EQ(*tenths.begin(), 200);
    EXPECT_EQ(*tenths.rbegin(), 299);
    EXPECT_GT(tenths.size(), 80u);

    // A minimum above the maximum gives the minimum; a choice from an empty list the fixed colour.
    a.SetMinGroesse(35);
    a.FarbenAnzahl(0);
    a.SetFarben(pkfAuswahl);
    a.NeueGroessen();
    a.Faerben();
    EXPECT_EQ(a.Blatt(3)->Size(), 35);
    EXPECT_EQ(a.Blatt(3)->Color(), a.FarbeFest());

    // More leaves start at the corner until scattered.
    b.SetBlaettchenMenge(1200);
    EXPECT_EQ(b.Blatt(1100)->RelPosX(), 0);
    EXPECT_EQ(b.Blatt(1100)->RelPosY(), 0);
}

TEST(KonfettiPattern, DensityMapGathersLeavesWhereItIsBright)
{
    auto lowerHalf = [](TPatternKonfetti& k) {
        int n = 0;
        for (int i = 0; i < k.BlaettchenMenge(); ++i)
            n += k.Blatt(i)->RelPosY() > 0.5f ? 1 : 0;
        return n;
    };
    TPatternKonfetti k;
    const int even = lowerHalf(k);
    EXPECT_GT(even, 400);
    EXPECT_LT(even, 600);
    k.SetVerteilMuster(bfVert);
    k.Verteilen();
    const int plain = lowerHalf(k);
    k.SetVerteilInverse(true);
    k.Verteilen();
    const int inverse = lowerHalf(k);
    EXPECT_GT(std::abs(plain - inverse), 300);
    EXPECT_GT(std::abs(plain - 500), 150);
}

TEST(KonfettiPattern, PaintsItsStoredLeavesWithoutDrawingRandomNumbers)
{
    TPatternKonfetti k;
    k.SetBlaettchenMenge(0);
    k.SetBlaettchenMenge(1);
    k.SetFarben(pkfEinfarbig);
    k.SetFarbeFest(Red);
    k.Faerben();
    // The leaf at the corner: whole leaves keep it MaxGroesse / 2 inside on screen, printing centres it on the corner.
    const QByteArray bytes = bytesOf(k);
    TPatternPtr read = loadPattern(bytes);
    auto* stored = dynamic_cast<TPatternKonfetti*>(read.get());
    ASSERT_NE(stored, nullptr);
    uint32_t seed = ProgramRandom().Seed();
    {
        const TPaintModeGuard printing(true);
        const QImage printed = paintPattern(*stored, 100, 100);
        EXPECT_TRUE(near(pixelAt(printed, 3, 3), Red));
        EXPECT_TRUE(near(pixelAt(printed, 20, 20), White));
    }
    // On screen, one world unit a pixel here: the centre lies 12.5 units in, whether one leaf is drawn directly or
    // a thousand come from the cached picture.
    for (const int leaves : {1, 1000}) {
        SCOPED_TRACE(leaves);
        if (leaves > 1) {
            // The new leaves come in red at the same corner.
            stored->SetBlaettchenMenge(leaves);
            seed = ProgramRandom().Seed();
        }
        QImage screen(200, 200, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        {
            TMyGraphics g(&screen, false, false);
            stored->Draw(&g, TGPRectF(0, 0, 500, 500));
            EXPECT_EQ(stored->HasCachedPicture(), leaves > 1);
            stored->Draw(&g, TGPRectF(0, 0, 500, 500));
        }
        EXPECT_EQ(ProgramRandom().Seed(), seed);
        EXPECT_TRUE(near(TARGB(screen.pixel(12, 12)), Red, 40));
        EXPECT_TRUE(near(TARGB(screen.pixel(0, 0)), White, 40));
    }
    stored->SetVollstaendig(false);
    EXPECT_FALSE(stored->HasCachedPicture());
}

// A cached picture is made only where blending it costs less than drawing the leaves: a screen-sized area keeps
// one, an A4 area on a 300-dpi page (35 MB of picture for a thousand small leaves) is drawn directly, and both
// show the leaves alike.
TEST(KonfettiPattern, CachesItsPictureOnlyWhereThatIsCheaperThanTheLeaves)
{
    ProgramRandom().SetSeed(7);
    TPatternKonfetti k;
    auto paintAt = [&](float dpi, int width, int height) {
        TGPBitmap page(width, height, PixelFormat32bppPARGB);
        page.SetResolution(dpi, dpi);
        {
            TMyGraphics g(&page);
            g.SetPageUnit(UnitMillimeter);
            g.SetPageScale(0.1f);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            g.Clear(0xFFFFFFFF);
            k.Draw(&g, TGPRectF(0, 0, 2100, 2970));
        }
        return page.image().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage screen = paintAt(96, 794, 1123);
    EXPECT_TRUE(k.HasCachedPicture());
    const QImage print = paintAt(300, 2480, 3508);
    EXPECT_FALSE(k.HasCachedPicture());
    // The same leaves land in the same places: the 300-dpi page scaled down matches the screen's colours.
    const QImage scaled = print.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int far = 0;
    for (int y = 0; y < screen.height(); y += 3)
        for (int x = 0; x < screen.width(); x += 3)
            if (!near(TARGB(screen.pixel(x, y)), TARGB(scaled.pixel(x, y)), 120))
                ++far;
    EXPECT_LT(far, screen.width() * screen.height() / 9 / 50);
}
