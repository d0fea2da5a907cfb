// Outline-form parameter holders: defaults, change reports, Assign, golden stream bytes.
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/programtypes.h"
#include "foundation/shapeparams.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using fwktest::hex;
using fwktest::written;
using fwktest::kFloat0, fwktest::kFloat50, fwktest::kFloat100;

namespace {

template <typename Infos>
void readFrom(Infos& infos, QByteArray data)
{
    // The buffer works on the function's own copy of the bytes, which lives as long as the reader.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    infos.Read(reader);
    // Read must use up the stream exactly; a value too few or too many would shift everything
    // stored after it.
    EXPECT_EQ(reader.Position(), data.size());
}

// Keeps each report in order, repeated ones included, so the tests can check both the number and
// the sender. The handler captures this, so a recorder must stay in place for as long as a holder
// may call it.
struct Recorder {
    std::vector<TShapeInfos*> senders;
    TShapeInfosChanged handler()
    {
        return [this](TShapeInfos* s) { senders.push_back(s); };
    }
};

} // namespace

TEST(ShapeParams, DefaultsAndGoldenBytes)
{
    Recorder r;
    const TBuchtungenInfos buchtungen(r.handler());
    EXPECT_EQ(written(buchtungen).toHex(' '), (kFloat50 + kFloat0 + kFloat50 + kFloat0).toHex(' '));

    // The expected bytes are 5 corners, 0, 50, 0.2, true (09) and 25 (hex 19). In the 0.2 the
    // exponent 3FFC stands for 2 to the power -3 and the significand for about 1.6, and 1.6 / 8 =
    // 0.2.
    const TPolygonInfos polygon(r.handler());
    // 0.2 as a 32-bit float, widened: significand CCCCCD followed by zeros.
    const QByteArray polygonBytes =
        hex("02 05") + kFloat0 + kFloat50 + hex("05 00 00 00 00 00 CD CC CC FC 3F") + hex("09 02 19");
    EXPECT_EQ(written(polygon).toHex(' '), polygonBytes.toHex(' '));

    // Five times true, then the three lengths.
    const TRundungenInfos rundungen(r.handler());
    EXPECT_EQ(written(rundungen).toHex(' '), (hex("09 09 09 09 09") + kFloat50 + kFloat50 + kFloat100).toHex(' '));

    // Without a handler every value starts empty.
    const TPolygonInfos bare;
    EXPECT_EQ(bare.Ecken(), 0);
    EXPECT_FALSE(bare.Relativ());
    EXPECT_EQ(written(bare), hex("02 00") + kFloat0 + kFloat0 + kFloat0 + hex("08 02 00"));
    EXPECT_TRUE(r.senders.empty());
}

TEST(ShapeParams, ReadWriteRoundTripWithoutReports)
{
    Recorder r;
    TPolygonInfos source;
    source.SetEcken(7);
    source.SetDrehung(12.5f);
    // Neither 0.1 nor 1e-7 is exact in binary, but widening a float for the stream and narrowing
    // it again loses nothing, so the checks below can ask for equality.
    source.SetSchaerfe(0.1f);
    source.SetAbrundung(1e-7f);
    // Does not fit in 16 bits, so it needs the wider integer form in the stream.
    source.SetRelValue(-40000);
    TPolygonInfos target(r.handler());
    readFrom(target, written(source));
    // The target has a handler and its values did change, yet Read must not call it.
    EXPECT_TRUE(r.senders.empty());
    EXPECT_EQ(target.Ecken(), 7);
    EXPECT_EQ(target.Schaerfe(), 0.1f);
    EXPECT_EQ(target.Abrundung(), 1e-7f);
    EXPECT_EQ(target.RelValue(), -40000);
    EXPECT_EQ(written(target), written(source));

    TBuchtungenInfos b;
    readFrom(b, kFloat100 + hex("02 03") + kFloat0 + kFloat50); // an Integer is a valid Float
    EXPECT_EQ(b.BuchtungO(), 100.0f);
    EXPECT_EQ(b.BuchtungR(), 3.0f);
}

TEST(ShapeParams, ChangesReportOnlyRealChanges)
{
    Recorder r;
    TPolygonInfos polygon(r.handler());
    // 5 is the default of a polygon constructed with a handler, so nothing changes and nothing is
    // reported.
    polygon.SetEcken(5);
    EXPECT_TRUE(r.senders.empty());
    polygon.SetEcken(6);
    ASSERT_EQ(r.senders.size(), 1u);
    EXPECT_EQ(r.senders[0], &polygon);

    TBuchtungenInfos buchtungen(r.handler());
    buchtungen.SetBuchtungO(50);
    EXPECT_EQ(r.senders.size(), 1u);
    // A NaN never equals the stored value.
    buchtungen.SetBuchtungL(std::numeric_limits<float>::quiet_NaN());
    // The second NaN is reported too, although a NaN is already stored: 1 + 2 = 3 reports.
    buchtungen.SetBuchtungL(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(r.senders.size(), 3u);

    TRundungenInfos rundungen(r.handler());
    // Both calls set what is already the default, so the count stays at 3 until a corner is really
    // switched off.
    rundungen.SetEckeUR(true);
    rundungen.SetRundungV(100);
    EXPECT_EQ(r.senders.size(), 3u);
    rundungen.SetEckeUR(false);
    EXPECT_EQ(r.senders.size(), 4u);
}

TEST(ShapeParams, AssignTakesTheSourceHandlerAndReportsOnce)
{
    Recorder ownerA, ownerB;
    TRundungenInfos a(ownerA.handler());
    TRundungenInfos b(ownerB.handler());
    b.SetRundungA(12);
    // Removes the report caused by setting 12, so that only those from Assign are counted.
    ownerB.senders.clear();
    a.Assign(b);
    EXPECT_EQ(a.RundungA(), 12.0f);
    EXPECT_TRUE(ownerA.senders.empty());
    // Assign hands a the handler of b and only then reports, so the single report reaches ownerB
    // and names a as its sender. Later changes to a go there as well.
    ASSERT_EQ(ownerB.senders.size(), 1u);
    EXPECT_EQ(ownerB.senders[0], &a);
    a.SetEckeOL(false);
    EXPECT_EQ(ownerB.senders.size(), 2u);
}

TEST(ShapeParams, ReadRefusesAWrongKind)
{
    TRundungenInfos rundungen;
    try {
        // The stream starts with the integer 1 where the first corner flag is expected. The
        // remaining values are well formed, so the refusal can only come from that one.
        readFrom(rundungen, hex("02 01 09 09 09 09") + kFloat0 + kFloat0 + kFloat0);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
    }
}

TEST(ProgramTypes, OrdinalsAndSizes)
{
    static_assert(sizeof(TFuellung) == 1 && sizeof(TUpdIntervall) == 1);
    EXPECT_EQ(int(fueSchraffur), 4);
    EXPECT_EQ(int(rrBL), 3);
    EXPECT_EQ(int(uiNie), 4);
    TRotRect r{};
    r[rrBR] = TPoint{3, 4};
    // Index 2 is the ordinal of rrBR, so the array can be addressed by name or by number.
    EXPECT_EQ(r[2].Y, 4);
}

// Stored form values the panels cannot make (a forged or damaged file) read within the panels' ranges: a bulge,
// rounding or sharpness of 1e9 or 2^31 corners made outlines whose drawing had no end. Turns come in by whole turns.
TEST(ShapeParams, StoredValuesOutsideThePanelsComeIntoTheirRanges)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The first five values are set and written; the other five are what must come back after
    // reading.
    struct Case {
        int ecken;
        float drehung, schaerfe, abrundung, laenge;
        int readEcken;
        float readDrehung, readSchaerfe, readAbrundung, readLaenge;
    };
    // Turns lose whole circles: 720 gives 0, -190 gives 170 and 1e9 gives 280, while 360 itself
    // stays 360. Infinite and NaN turns become 0. The other values are limited to their ranges,
    // with NaN taken as the lower end. The rows with 99 and 3 corners hold values that must pass
    // unchanged, apart from the turn of -190.
    const std::vector<Case> cases = {
        {INT32_MAX, 1e9f, 1e9f, 1e9f, 1e9f, PolygonEckenMax, std::fmod(1e9f, 360.0f), PolygonSchaerfeRange.Max,
         PolygonAbrundungRange.Max, 300},
        {INT32_MIN, -inf, -inf, -inf, -inf, PolygonEckenMin, 0, 0, 0, 0},
        {0, nan, nan, nan, nan, PolygonEckenMin, 0, 0, 0, 0},
        {5, 720, 50, 0.5f, 120, 5, 0, 50, 0.5f, 120},
        {99, -190, 99, 0.99f, 300, 99, 170, 99, 0.99f, 300},
        {3, 360, 0, 0, 0, 3, 360, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ecken << " " << c.drehung << " " << c.schaerfe << " " << c.laenge);
        TPolygonInfos p;
        p.SetEcken(c.ecken);
        p.SetDrehung(c.drehung);
        p.SetSchaerfe(c.schaerfe);
        p.SetAbrundung(c.abrundung);
        TPolygonInfos readP;
        readFrom(readP, written(p));
        EXPECT_EQ(readP.Ecken(), c.readEcken);
        // The turn is compared with a small tolerance because it is the result of a calculation;
        // the limited values must match exactly.
        EXPECT_FLOAT_EQ(readP.Drehung(), c.readDrehung);
        EXPECT_EQ(readP.Schaerfe(), c.readSchaerfe);
        EXPECT_EQ(readP.Abrundung(), c.readAbrundung);

        TRundungenInfos r;
        r.SetRundungA(c.laenge);
        r.SetRundungH(c.laenge);
        r.SetRundungV(c.laenge);
        TRundungenInfos readR;
        readFrom(readR, written(r));
        EXPECT_EQ(readR.RundungA(), c.readLaenge);
        EXPECT_EQ(readR.RundungH(), c.readLaenge);
        EXPECT_EQ(readR.RundungV(), c.readLaenge);

        TBuchtungenInfos b;
        b.SetBuchtungO(c.laenge);
        // The opposite sign lets one row try both ends of the range: 1e9 must come back as the
        // upper limit and -1e9 as the lower one.
        b.SetBuchtungR(-c.laenge);
        b.SetBuchtungU(c.laenge);
        b.SetBuchtungL(-c.laenge);
        TBuchtungenInfos readB;
        readFrom(readB, written(b));
        // NaN is handled first because std::clamp would pass it through: both of its comparisons
        // are false for a NaN.
        const auto bulge = [](float v) {
            return std::isnan(v) ? BuchtungRange.Min : std::clamp(v, BuchtungRange.Min, BuchtungRange.Max);
        };
        EXPECT_EQ(readB.BuchtungO(), bulge(c.laenge));
        EXPECT_EQ(readB.BuchtungR(), bulge(-c.laenge));
    }
}
