// Outline-form parameter holders: defaults, change reports, Assign, golden stream bytes.
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/programtypes.h"
#include "foundation/shapeparams.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using fwktest::hex;
using fwktest::written;
using fwktest::kFloat0, fwktest::kFloat50, fwktest::kFloat100;

namespace {

template <typename Infos>
void readFrom(Infos& infos, QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    infos.Read(reader);
    EXPECT_EQ(reader.Position(), data.size());
}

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

    const TPolygonInfos polygon(r.handler());
    // 0.2 as a 32-bit float, widened: significand CCCCCD followed by zeros.
    const QByteArray polygonBytes =
        hex("02 05") + kFloat0 + kFloat50 + hex("05 00 00 00 00 00 CD CC CC FC 3F") + hex("09 02 19");
    EXPECT_EQ(written(polygon).toHex(' '), polygonBytes.toHex(' '));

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
    source.SetSchaerfe(0.1f);
    source.SetAbrundung(1e-7f);
    source.SetRelValue(-40000);
    TPolygonInfos target(r.handler());
    readFrom(target, written(source));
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
    buchtungen.SetBuchtungL(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(r.senders.size(), 3u);

    TRundungenInfos rundungen(r.handler());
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
    ownerB.senders.clear();
    a.Assign(b);
    EXPECT_EQ(a.RundungA(), 12.0f);
    EXPECT_TRUE(ownerA.senders.empty());
    ASSERT_EQ(ownerB.senders.size(), 1u);
    EXPECT_EQ(ownerB.senders[0], &a);
    a.SetEckeOL(false);
    EXPECT_EQ(ownerB.senders.size(), 2u);
}

TEST(ShapeParams, ReadRefusesAWrongKind)
{
    TRundungenInfos rundungen;
    try {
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
    EXPECT_EQ(r[2].Y, 4);
}
