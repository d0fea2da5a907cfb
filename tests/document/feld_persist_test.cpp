// Field base record: golden bytes, round trips, every version gate, damaged input and raw binary values.
#include "tests/document/document_fixtures.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/layout/layoutbereich.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace doctest;
using fwktest::hex;

namespace {

// The default shadow: kind 0, direction 0, width 20, grey, light grey and blue, soft (colours above 0x7FFFFFFF in
// the 8-byte integer form).
const char* const DefaultShadowHex =
    "02 00 02 00 05 00 00 00 00 00 00 00 A0 03 40"
    " 13 80 80 80 CC 00 00 00 00 13 C0 C0 C0 CC 00 00 00 00 13 FF 00 00 FF 00 00 00 00 08";

QByteArray written(TFeldBasis& feld)
{
    return fwktest::written([&](TWriter& writer) { feld._Write(writer); });
}

// The versions are those the record is read as, and they decide which values are expected in it.
// The tests use 19 and 37 for records just written.
std::unique_ptr<TestFeld> readBack(const QByteArray& bytes, int progVersion, int fileVersion)
{
    return ReadRecord<TestFeld>(bytes, progVersion, fileVersion);
}

// Small builders for hand-made records: the 1- and 2-byte integer kinds, extended floats, Booleans.
QByteArray i8(int v)
{
    EXPECT_TRUE(v >= -128 && v <= 127);
    return fwktest::bytes({2, v & 0xFF});
}

// Kind 3 with the low byte first: 300 = 0x012C becomes 03 2C 01.
QByteArray i16(int v)
{
    return fwktest::bytes({3, v & 0xFF, (v >> 8) & 0xFF});
}

// Kind 5 and then ten bytes of extended precision. NaN and infinity can be passed as well, which
// the tests of damaged values use.
QByteArray ext(double v)
{
    uint8_t e[10];
    DoubleToExtended(v, e);
    return QByteArray(1, char(5)) + QByteArray(reinterpret_cast<const char*>(e), 10);
}

// A Boolean has no value byte, the kind itself is the value: 9 is true, 8 is false.
QByteArray boolean(bool v)
{
    return QByteArray(1, char(v ? 9 : 8));
}

// Members are destroyed in reverse order, so the guard goes while the layout still exists. Layout
// is set in the constructor body, after the guard has been made.
struct LayoutScope {
    TestLayout layout{2};
    const TCurrentDocumentGuard document;
    LayoutScope() { Layout = &layout; }
};

} // namespace

TEST(FeldPersist, GoldenRecordWithArea)
{
    LayoutScope scope;
    auto feld = PlacedField(scope.layout.Area(1, 2), nullptr, 600, 400);
    feld->SetID(7);
    feld->SetRelXPos(rxpRahmenLinks);
    feld->SetRelYPos(rypRahmenUnten);
    feld->SetPosX(100);
    feld->SetPosY(50);
    feld->SetRotate(0.5);
    feld->SetFixiert(true);
    feld->SetSnapHPos(shpRight);
    feld->SetSnapVPos(svpCenter);
    feld->SetSnapMove(true);
    const QByteArray expected = hex("02 07  02 00 02 01 02 02"          // ID; sheet kind 0, page 1, area type 2
                                    " 05 00 00 00 00 00 00 00 C8 05 40" // PosX 100
                                    " 05 00 00 00 00 00 00 00 C8 04 40" // PosY 50
                                    " 05 00 00 00 00 00 00 00 96 07 40" // Width 300
                                    " 05 00 00 00 00 00 00 00 C8 06 40" // Height 200
                                    " 08 08 02 01 02 03"                // no automatic sizes; frame left, bottom
                                    " 05 00 00 00 00 00 00 00 80 FE 3F" // Rotate 0.5
                                    " 09")
                                +                                                 // the fill turns along
                                hex(DefaultShadowHex) + hex("09 02 02 02 01 09"); // fixed, snap right/middle, snap move
    // Compared as spaced hex text so that a failure shows readable bytes. A change here means that
    // the file format has changed.
    EXPECT_EQ(written(*feld).toHex(' '), expected.toHex(' '));

    // Read back and written again: the same bytes, the same area.
    auto back = readBack(expected, 19, 37);
    EXPECT_EQ(back->Bereich(), scope.layout.Area(1, 2));
    EXPECT_EQ(back->ID(), 7);
    // After reading, the angle in use already agrees with the stored turn, and the field counts
    // neither as newly placed nor as being changed. Otherwise the minimum for new fields could
    // apply to it.
    EXPECT_FLOAT_EQ(back->Angle(), back->FldAngle());
    EXPECT_FALSE(back->IstNeu());
    EXPECT_FALSE(back->Changing());
    EXPECT_EQ(written(*back), expected);
}

TEST(FeldPersist, GoldenRecordWithoutArea)
{
    TestFeld feld(nullptr, nullptr, 0, 0);
    const QByteArray zero = hex("05 00 00 00 00 00 00 00 00 00 00");
    // Without an area a single -1, 02 FF, takes the place of the three area numbers, so the record
    // is 4 bytes shorter. The remaining values follow in the same order as with an area.
    const QByteArray expected = hex("02 00 02 FF") + zero + zero + zero + zero + hex("08 08 02 00 02 00") + zero
                                + hex("09") + hex(DefaultShadowHex) + hex("08 02 00 02 00 08");
    EXPECT_EQ(written(feld).toHex(' '), expected.toHex(' '));
    // The field was written before any layout was set up, so writing does without one. The layout
    // made here shows that -1 yields no area even when areas exist.
    LayoutScope scope;
    auto back = readBack(expected, 19, 37);
    EXPECT_EQ(back->Bereich(), nullptr);
    EXPECT_EQ(written(*back), expected);
}

// A field turned and turned back to 0° by its angle (-0° × π / 180 is a negative zero) saves as a field never
// turned: once saved, opened and saved again, the file is the same (the random user's seeds 25, 35 and 40).
TEST(FeldPersist, TurnedBackToZeroSavesAsNeverTurned)
{
    LayoutScope scope;
    auto feld = PlacedField(scope.layout.Area(1, 2), nullptr, 600, 400);
    const QByteArray never = written(*feld);
    feld->SetRotate(0.5);
    // A variable of type double is needed: negating the whole number 0 would give plain 0, without
    // the sign.
    const double degrees = 0;
    feld->SetRotate(-degrees * 3.14159265358979323846 / 180);
    // The sign bit is asked for because -0.0 == 0.0 is true and a normal comparison would miss it.
    // In the extended format the sign is the top bit of the last byte, so the records would
    // differ.
    EXPECT_FALSE(std::signbit(feld->Rotate()));
    const QByteArray first = written(*feld);
    EXPECT_EQ(first.toHex(' '), never.toHex(' '));
    auto back = readBack(first, 19, 37);
    EXPECT_EQ(written(*back).toHex(' '), first.toHex(' '));
}

TEST(FeldPersist, RoundTripKeepsEveryValue)
{
    LayoutScope scope;
    // Sizes with fractions of a quarter and a half are exact in a Single, so the trip through
    // extended precision must bring them back unchanged.
    auto feld = PlacedField(scope.layout.Area(0, 1), nullptr, 650, 420, 333.25f, 121.5f);
    feld->SetID(4711);
    feld->SetAutoHeight(true);
    feld->SetRelXPos(rxpRahmenMitte);
    feld->SetRotate(-2.75);
    feld->SetRotateFilling(false);
    auto* schatten = static_cast<TestSchatten*>(feld->Schatten());
    schatten->FArt = 1;
    schatten->FRichtung = 3;
    schatten->FBreite = 12.5f;
    // Below 0x80000000, so unlike the default colours this one does not need the 8-byte integer
    // form.
    schatten->FSchattenFarbe = 0x11223344;
    schatten->FHart = true;
    feld->SetSnapVPos(svpBottom);
    const QByteArray first = written(*feld);
    auto back = readBack(first, 19, 37);
    // Equal bytes alone would not show a value that is neither written nor read. The checks that
    // follow ask for the values themselves.
    EXPECT_EQ(written(*back), first);
    EXPECT_EQ(back->ID(), 4711);
    EXPECT_TRUE(back->AutoHeight());
    EXPECT_EQ(back->RelXPos(), rxpRahmenMitte);
    EXPECT_DOUBLE_EQ(back->Rotate(), -2.75);
    EXPECT_FALSE(back->RotateFilling());
    EXPECT_EQ(static_cast<TestSchatten*>(back->Schatten())->FSchattenFarbe, 0x11223344u);
    EXPECT_EQ(back->SnapVPos(), svpBottom);
    EXPECT_FLOAT_EQ(back->Width(), 333.25f);
}

TEST(FeldPersist, VersionGatesLeaveMissingValuesAtTheirDefaults)
{
    // The flags tell which values a record of these versions holds. Most gates have a row just
    // below and a row at the gate, such as file 27 and 28 or 31 and 32. With a wrong gate, reading
    // takes the next value for the missing one or runs past the end.
    struct Gate {
        int prog, file;
        bool id, triple, rotate, rotFilling, shadow, fixiert, snap, snapMove;
    };
    // Versions 12 and below store whole numbers and an old area number; 13 and above floats and the area.
    const Gate gates[] = {
        {2, 7, false, false, false, false, false, false, false, false},
        {3, 8, false, false, true, false, false, false, false, false},
        {3, 9, false, false, true, true, false, false, false, false},
        {3, 12, false, false, true, true, false, false, false, false},
        {13, 13, false, false, true, true, false, false, false, false},
        {16, 16, false, false, true, true, false, false, false, false},
        {17, 17, false, false, true, true, true, false, false, false},
        {18, 18, false, false, true, true, true, true, false, false},
        {19, 27, false, false, true, true, true, true, false, false},
        {19, 28, true, true, true, true, true, true, true, false},
        {19, 31, true, true, true, true, true, true, true, false},
        {19, 32, true, true, true, true, true, true, true, true},
    };
    LayoutScope scope;
    for (const Gate& g : gates) {
        SCOPED_TRACE(testing::Message() << "program " << g.prog << ", file " << g.file);
        const bool old = g.file <= 12;
        QByteArray rec;
        if (g.id)
            rec += i8(9);
        if (old) {
            // Program version 2 counts areas from 0 and version 3 from 1, so both rows lead to a
            // request for old area 1.
            rec += i8(g.prog < 3 ? 0 : 1); // the same area either way
            rec += i8(120) + i8(80) + i16(300) + i16(200);
        } else {
            // Before the triple came in, the area was given by two numbers, page and area. They
            // are read as sheet kind 0, so both forms name Area(1, 2).
            rec += g.triple ? i8(0) + i8(1) + i8(2) : i8(1) + i8(2);
            for (double v : {120.5, 80.25, 300.0, 200.0})
                rec += ext(v);
        }
        // Automatic width but not height, then frame left and middle. These four are present in
        // all versions.
        rec += boolean(true) + boolean(false) + i8(1) + i8(2);
        if (g.rotate)
            rec += ext(0.25);
        // The values stored for the gated entries differ from the defaults, as here false against
        // a default of true. That way the checks can tell a value read from one left alone.
        if (g.rotFilling)
            rec += boolean(false);
        if (g.shadow)
            rec += i8(1) + i8(2) + ext(35) + i8(1) + i8(2) + i8(3) + boolean(true);
        if (g.fixiert)
            rec += boolean(true);
        if (g.snap)
            rec += i8(2) + i8(2);
        if (g.snapMove)
            rec += boolean(true);

        // All rows share one layout, so the requests of the row before are cleared first.
        scope.layout.AltRequests.clear();
        auto feld = readBack(rec, g.prog, g.file);
        if (old) {
            EXPECT_EQ(scope.layout.AltRequests, QList<int>{1});
            EXPECT_EQ(feld->Bereich(), scope.layout.Area(0, 0));
            EXPECT_FLOAT_EQ(feld->PosX(), 120);
        } else {
            EXPECT_TRUE(scope.layout.AltRequests.isEmpty());
            EXPECT_EQ(feld->Bereich(), scope.layout.Area(1, 2));
            EXPECT_FLOAT_EQ(feld->PosX(), 120.5f);
        }
        EXPECT_FLOAT_EQ(feld->Height(), 200);
        EXPECT_TRUE(feld->AutoWidth());
        EXPECT_EQ(feld->RelYPos(), rypRahmenMitte);
        EXPECT_EQ(feld->ID(), g.id ? 9 : 0);
        EXPECT_DOUBLE_EQ(feld->Rotate(), g.rotate ? 0.25 : 0.0);
        // True by default and false in the record, hence the negation: it is false exactly when
        // the record holds it.
        EXPECT_EQ(feld->RotateFilling(), !g.rotFilling);
        const auto* schatten = static_cast<const TestSchatten*>(feld->Schatten());
        EXPECT_EQ(schatten->FArt, g.shadow ? 1 : 0);
        EXPECT_FLOAT_EQ(schatten->FBreite, g.shadow ? 35 : 20);
        EXPECT_EQ(feld->Fixiert(), g.fixiert);
        EXPECT_EQ(feld->SnapHPos(), g.snap ? shpRight : shpLeft);
        EXPECT_EQ(feld->SnapVPos(), g.snap ? svpBottom : svpTop);
        EXPECT_EQ(feld->SnapMove(), g.snapMove);
        // The former angle must match the current one, or the field would look as if it had just
        // been turned.
        EXPECT_FLOAT_EQ(feld->OldAngle(), feld->FldAngle());
    }
}

TEST(FeldPersist, OldAreaNumbers)
{
    LayoutScope scope;
    // Everything after the area number in a file of version 7: position 0, 0, size 50 by 50, no
    // automatic sizes and both position modes 0. There is no rotation yet.
    const QByteArray rest = i8(0) + i8(0) + i8(50) + i8(50) + boolean(false) + boolean(false) + i8(0) + i8(0);
    // A negative number names the first area of the first page; no old numbering is asked.
    auto feld = readBack(i8(-1) + rest, 3, 7);
    EXPECT_EQ(feld->Bereich(), scope.layout.Area(0, 0));
    EXPECT_TRUE(scope.layout.AltRequests.isEmpty());
    // Program version 2 counts one lower: its 2 is version 3's 3.
    feld = readBack(i8(2) + rest, 2, 7);
    // The reader raises the number to the later counting before asking the layout: 2 + 1 = 3, and
    // old number 3 is the third area of the first page.
    EXPECT_EQ(scope.layout.AltRequests, QList<int>{3});
    EXPECT_EQ(feld->Bereich(), scope.layout.Area(0, 2));
}

TEST(FeldPersist, AnAreaTripleThatNamesNoAreaLeavesTheFieldWithout)
{
    LayoutScope scope;
    auto feld = PlacedField(scope.layout.Area(1, 2), nullptr, 600, 400);
    const QByteArray good = written(*feld);
    // Replace the triple 00 01 02 after the ID by ones that name nothing.
    for (const char* triple : {"02 00 02 05 02 00", "02 09 02 00 02 00", "02 00 02 00 02 63", "02 80 02 80 02 80"}) {
        QByteArray bad = good;
        // The ID takes the first two bytes and the triple the next six. Each replacement has the
        // same length, so the rest of the record stays in step.
        bad.replace(2, 6, hex(triple));
        auto back = readBack(bad, 19, 37);
        EXPECT_EQ(back->Bereich(), nullptr) << triple;
        // The field stays usable: geometry, hit tests and writing need no area.
        back->CalcWinRect();
        EXPECT_EQ(back->HitArea(10, 10), haNoHit);
        // Written again, the field gets the -1 for no area. The bad numbers are not kept.
        EXPECT_EQ(written(*back).mid(2, 2), hex("02 FF"));
    }
    // Without a layout nothing is looked up.
    Layout = nullptr;
    auto back = readBack(good, 19, 37);
    EXPECT_EQ(back->Bereich(), nullptr);
}

TEST(FeldPersist, DamagedValuesAreReadErrors)
{
    LayoutScope scope;
    auto feld = PlacedField(scope.layout.Area(1, 2), nullptr, 600, 400);
    feld->SetRotate(0.5);
    const QByteArray good = written(*feld);
    // Offsets: ID 2 bytes, the area triple 6, each float 11, each Boolean 1, each small integer 2.
    const int posX = 2 + 6, width = posX + 22, relX = posX + 44 + 2, rotate = relX + 4;
    // After the rotation come the fill flag, the shadow and the fixed flag: 58 + 11 + 1 + 43 + 1 =
    // 114. A new value in the record before this point shifts the offset.
    const int snapH = rotate + 11 + 1 + int(hex(DefaultShadowHex).size()) + 1;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int offset, length;
        QByteArray replacement;
    };
    // 1e39 is finite as a double but above the largest Single, about 3.4e38, so testing the value
    // as read for infinity would not catch it. The modes 4 and -1 and the snap point 3 lie just
    // outside their ranges, and the last case has the wrong kind of value.
    const Case cases[] = {
        {"position NaN", posX, 11, ext(std::numeric_limits<double>::quiet_NaN())},
        {"width infinite", width, 11, ext(inf)},
        {"width beyond a Single", width, 11, ext(1e39)},
        {"rotation infinite", rotate, 11, ext(-inf)},
        {"position mode 4", relX, 2, i8(4)},
        {"position mode -1", relX, 2, i8(-1)},
        {"snap point 3", snapH, 2, i8(3)},
        {"position as a string", posX, 11, hex("06 01 41")},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        bad.replace(c.offset, c.length, c.replacement);
        EXPECT_THROW(readBack(bad, 19, 37), EReadError) << c.what;
    }
    // A record cut anywhere ends in a read error.
    for (int n = 0; n < good.size(); ++n)
        EXPECT_THROW(readBack(good.left(n), 19, 37), EReadError) << n;
}

TEST(FeldPersist, ProgressIsCountedWithoutLettingEventsThrough)
{
    RecordingProgress progress;
    ProgressScope scope(&progress);
    TestFeld feld(nullptr, nullptr, 0, 0);
    const QByteArray data = written(feld);
    // Writing counts one quiet step. Quiet matters because handling events now could change the
    // document while it is being saved.
    EXPECT_EQ(progress.QuietSteps, 1);
    EXPECT_EQ(progress.EventSteps, 0);
    {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        TWriter writer(&buffer);
        feld._WritePrint(writer);
    }
    // Writing for print adds two more steps, 1 + 2 = 3.
    EXPECT_EQ(progress.QuietSteps, 3);
    EXPECT_EQ(progress.EventSteps, 0);
    readBack(data, 19, 37);
    // Reading reports its position once, at the end of the record, so the value is the full length
    // of the data.
    EXPECT_EQ(progress.Positions, QList<qint64>{data.size()});
}

TEST(FeldPersist, FieldsThatCannotBeEditedWriteNothing)
{
    struct Locked : TestFeld {
        // Derived locally so that the constructor can switch editing off.
        Locked() : TestFeld(nullptr, nullptr, 0, 0) { FCanEdit = false; }
    } feld;
    // Not even the ID or the mark for no area is written, so a reader must not expect a record for
    // such a field.
    EXPECT_TRUE(written(feld).isEmpty());
}

TEST(FeldPersist, BinaryValues)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer);
        TFeldBasis::WriteBinaryValue(writer, [](QIODevice& s) { s.write("abc"); });
        writer.WriteBoolean(true);
    }
    // Kind 0A, the length 3 as four bytes with the low byte first, the raw bytes of abc, then the
    // Boolean as 09.
    EXPECT_EQ(data, hex("0A 03 00 00 00 61 62 63 09"));

    buffer.close();
    // Opening the buffer again puts it back to the start.
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    QByteArray loaded;
    // The loader gets a stream of its own with just the value's bytes: readAll ends after abc and
    // does not swallow the Boolean behind it.
    EXPECT_TRUE(TFeldBasis::ReadBinaryValue(reader, [&](QIODevice& s) { loaded = s.readAll(); }));
    EXPECT_EQ(loaded, QByteArray("abc"));
    // The next value is a Boolean: no load, nothing consumed.
    bool called = false;
    EXPECT_FALSE(TFeldBasis::ReadBinaryValue(reader, [&](QIODevice&) { called = true; }));
    EXPECT_FALSE(called);
    // The refused call has left the kind byte in place, so the Boolean can still be read, and
    // after it nothing is left.
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.BytesLeft(), 0);
}

TEST(FeldPersist, BinaryValueLongerThanTheStreamIsAReadError)
{
    // The length claims 0x7FFFFFFF = 2147483647 bytes, but two follow.
    QByteArray data = hex("0A FF FF FF 7F 61 62");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    // The loader reads nothing, so the error has to come from ReadBinaryValue itself and does not
    // depend on what a loader does with its stream.
    EXPECT_THROW(TFeldBasis::ReadBinaryValue(reader, [](QIODevice&) {}), EReadError);
}
