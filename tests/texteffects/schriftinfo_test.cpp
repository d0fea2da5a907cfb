// Tests of the font effect settings: the full record by hand, the old record, copies and the list operations.
#include "texteffects/schriftinfo.h"

#include "fills/fillinfo.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "tests/texteffects/record_bytes.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <limits>

namespace {

// Checks that the text effect settings keep their stored byte layout, read old and out-of-range
// records sensibly, and edit their lists correctly. The record tests turn an object into bytes in
// memory and either compare them with a record built by hand or read them into a fresh object. The
// reading helper sets the file version around each read, since the version is not passed to the
// settings themselves. The list tests work directly on the fields, each step starting from the
// state the one before it left.
template <typename T>
QByteArray writeRecord(const T& object)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope, so it is destroyed before the buffer's bytes are
        // taken and anything its destructor still does to the output is included.
        TWriter writer(&buffer);
        object.Write(writer);
    }
    return buffer.data();
}

void readSchriftInfo(TSchriftInfo& info, const QByteArray& bytes, int version, bool old = false)
{
    // The version reaches the reading code through this guard, not as an argument, so the guard
    // must stand before the read and last until it ends.
    TFileVersionGuard guard(0, version);
    // QBuffer needs a non-const array and keeps a pointer to it, so the copy is declared before
    // the buffer and outlives it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    if (old)
        info.ReadV22(reader);
    else
        info.Read(reader);
}

// The fill record comes from the fill's own writer, whose bytes the fills tests pin down.
QByteArray defaultFillRecord()
{
    // These arguments must match the fill that a default TSchriftInfo owns; if that default
    // changes, the byte comparison fails in the record's tail.
    const TFillInfo fill(bfColor1, 0xFFFFFFFF, 0xFFFFFF00, true, frtNone);
    return writeRecord(fill);
}

} // namespace

TEST(SchriftInfoRecord, DefaultsWriteTheKnownBytesAndReadBack)
{
    // The order of these calls is the order of the stored fields. Moving one, or changing a
    // default, breaks the comparison even if reading and writing still agree with each other.
    TRecordBytes r;
    r.integer(0).integer(3).integer(0).integer(0).integer(4).boolean(false).integer(2).integer(0);
    for (uint32_t c : {0x80000000u, 0x80FFFFFFu, 0x80000000u, 0xFF000000u, 0xFFC0C0C0u})
        r.color(c);
    r.real(2).real(2).real(4).real(10).boolean(false);
    // The list's length comes before its entries: 6, then the six default colours.
    r.integer(6);
    for (uint32_t c : {0xFF0000FFu, 0xFFFFA500u, 0xFF008000u, 0xFFFFFF00u, 0xFFFF0000u, 0xFFFF00FFu})
        r.color(c);
    r.boolean(false).integer(4).boolean(false);
    for (uint32_t c : {0xFFFFFF00u, 0xFFFF0000u, 0xFF00FA9Au, 0xFFFFFF00u})
        r.color(c);
    r.integer(4);
    for (uint32_t c : {0xFFDA70D6u, 0xFF8B4513u, 0xFF48D1CCu, 0xFFC71585u})
        r.color(c);
    r.boolean(false).integer(2).boolean(false).boolean(false);
    r.real(1).real(2).real(1).real(3);
    r.boolean(false).real(10).integer(2).real(-5).real(5);
    // The 2 counts points, not numbers: four reals follow it, two for each offset.
    r.boolean(false).real(9.9f).real(9.9f).integer(2).real(0).real(2).real(0).real(-2);
    for (uint32_t c : {0xFFC0C0C0u, 0xFFFF0000u, 0xFFC0C0C0u})
        r.color(c);
    for (float f : {0.5f, 0.25f, 0.5f, 0.5f, 0.7f, 0.25f, 0.25f, 0.5f, 0.2f})
        r.real(f);
    r.raw(defaultFillRecord());

    const TSchriftInfo info;
    // Spaced hex lets a failure show the differing byte.
    EXPECT_EQ(writeRecord(info).toHex(' '), r.bytes().toHex(' '));
    // 0xFFC0C0C0 is stored in the 64-bit kind and reads back unchanged.
    EXPECT_NE(r.bytes().indexOf(QByteArray::fromHex("13C0C0C0FF00000000")), -1);
}

TEST(SchriftInfoRecord, RoundTripWithChangedValues)
{
    TSchriftInfo info;
    info.FTextEffekt = teExtruiert;
    info.FTextFuellung = tfFuellung;
    info.FTextOutline = toMultiColor;
    info.FTextHG = thPolygon;
    info.FTextHGForm = sfHexagon;
    info.FEffektRichtung = sdTopLeft;
    info.FFarbeGluehen = 0x12345678;
    info.FBreiteExtrude = 7.5f;
    info.MFFFarbeAdd(0xFF010203);
    info.CharRotatesAdd(12.5f);
    info.CharOffsetsAdd(TGPPointF(1, -1));
    // Cuts the default four colours to two. The object read into starts with four again, so
    // reading has to replace its list, not add to it.
    info.MULFarbenAnzahl(2);
    info.FFuellung->Reset(0xFF336699, true);
    const QByteArray first = writeRecord(info);
    TSchriftInfo back;
    readSchriftInfo(back, first, CurrentLayoutVersion);
    // Equal bytes cover every written field at once, but a field that Write leaves out would go
    // unnoticed; the named checks below guard against that for a few fields.
    EXPECT_EQ(writeRecord(back), first);
    EXPECT_EQ(back.FFarbeGluehen, 0x12345678u);
    // Six defaults and the one added make 7; appending to the fresh object's own six would give
    // 13.
    EXPECT_EQ(back.FMehrfarben.size(), 7u);
    EXPECT_EQ(back.FMehrfarbenUL.size(), 2u);
    EXPECT_EQ(back.FCharRotates.back(), 12.5f);

    // A copy has its own lists and keeps its own area painting.
    int painted = 0;
    TSchriftInfo copy([&](TMyGraphics*, const TGPRectF&, float) { ++painted; });
    copy.Assign(&info);
    EXPECT_EQ(writeRecord(copy), first);
    // The source grows to eight colours after the copy was made; the copy must stay at seven.
    info.MFFFarbeAdd(0xFF000001);
    EXPECT_EQ(copy.FMehrfarben.size(), 7u);
    ASSERT_TRUE(copy.FDoPaintFlaeche);
    // The callback ignores its arguments, so a null graphics pointer will do; the count shows that
    // Assign left the copy's own callback in place.
    copy.FDoPaintFlaeche(nullptr, TGPRectF(), 0);
    EXPECT_EQ(painted, 1);
}

TEST(SchriftInfoRecord, OldRecordsBecomeTodaysEffectFillAndOutline)
{
    const QByteArray emptyFill = writeRecord(TFillInfo(false, frtNone));
    const QByteArray blueFill = writeRecord(TFillInfo(0xFF0000FF, true, frtNone));
    struct TOld {
        const char* name;
        int kind;
        int value;
        bool effectOn;
        bool filled;
        const QByteArray* fill;
        TTextEffekt effect;
        TTextFuellung fuellung;
        TTextOutline outline;
    };
    // Kind 4 becomes an outline only while its effect is on, but its fill choice holds either way.
    // The unknown kind has its fill flag set and still ends with tfSchriftFarbe and no effect.
    const std::vector<TOld> cases = {
        {"outlined and filled", 4, 9, true, true, &blueFill, teOhne, tfFuellung, toOutline},
        {"outlined, effect off", 4, 9, false, true, &blueFill, teOhne, tfFuellung, toNormal},
        {"outlined, not filled", 4, 9, true, false, &emptyFill, teOhne, tfOhne, toOutline},
        {"shadow 3", 1, 3, true, false, &emptyFill, teSchatten, tfSchriftFarbe, toNormal},
        {"raised", 2, 5, true, false, &emptyFill, teRelief, tfOhne, toNormal},
        {"engraved", 3, 6, true, false, &emptyFill, teGravur, tfOhne, toNormal},
        {"unknown kind", 9, 1, true, true, &blueFill, teOhne, tfSchriftFarbe, toNormal},
    };
    for (const TOld& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordBytes r;
        // The fill record is stored even when the flag before it is false, so each case supplies
        // one.
        r.integer(c.kind).integer(c.value).boolean(c.effectOn).integer(0x0000FF).boolean(c.filled).raw(*c.fill);
        TSchriftInfo info;
        // The version alone marks these bytes as old: the call goes through Read, which must
        // recognise version 22 itself.
        readSchriftInfo(info, r.bytes(), 22);
        EXPECT_EQ(info.FTextEffekt, c.effect);
        EXPECT_EQ(info.FTextFuellung, c.fuellung);
        EXPECT_EQ(info.FTextOutline, c.outline);
        // The stored colour has red in its lowest byte; it becomes opaque.
        EXPECT_EQ(info.FFarbeUL1, 0xFFFF0000u);
        // Kind 4 gives a width of 0.1 whatever the stored value (9 here), even with the effect
        // off.
        const float expectedUL1 = c.kind == 4 ? 0.1f : 1.0f;
        EXPECT_FLOAT_EQ(info.FBreiteUL1, expectedUL1);
        EXPECT_FLOAT_EQ(info.FBreiteSchatten, c.kind == 1 ? 3.0f : 2.0f);
        // The value becomes a width only for its own kind: raised gives 5, engraved 6, while the
        // shadow's 3 must leave this at its default 2.
        EXPECT_FLOAT_EQ(info.FBreiteRelief, c.kind == 2 || c.kind == 3 ? float(c.value) : 2.0f);
    }
}

TEST(SchriftInfoLists, MoveCountInsertDelete)
{
    TSchriftInfo info;
    auto rotates = [&](std::initializer_list<float> v) { info.FCharRotates.assign(v); };
    struct TMove {
        int from, to;
        std::vector<float> expected;
    };
    // The target is the index in the finished list: moving 0 to 2 turns 1, 2, 3 into 2, 3, 1. A
    // source outside the list, such as 5, changes nothing.
    for (const TMove& m : {TMove{0, 2, {2, 3, 1}}, TMove{2, 0, {3, 1, 2}}, TMove{1, 1, {1, 2, 3}},
                           TMove{0, 1, {2, 1, 3}}, TMove{5, 0, {1, 2, 3}}}) {
        rotates({1, 2, 3});
        info.CharRotatesMove(m.from, m.to);
        EXPECT_EQ(info.FCharRotates, m.expected) << m.from << " -> " << m.to;
    }
    // Growing from six to eight keeps the old colours and fills up with 0; shrinking to two below
    // keeps the first two.
    info.MFFFarbenAnzahl(8);
    ASSERT_EQ(info.FMehrfarben.size(), 8u);
    EXPECT_EQ(info.FMehrfarben[5], 0xFFFF00FFu);
    EXPECT_EQ(info.FMehrfarben[6], 0u);
    info.MFFFarbenAnzahl(2);
    EXPECT_EQ(info.FMehrfarben, (TEffectColors{0xFF0000FF, 0xFFFFA500}));
    info.MULFarbeInsert(0xFF000001, 1);
    EXPECT_EQ(info.FMehrfarbenUL[1], 0xFF000001u);
    info.MULFarbeMove(1, 3);
    EXPECT_EQ(info.FMehrfarbenUL[3], 0xFF000001u);
    info.MULFarbeDelete(3);
    EXPECT_EQ(info.FMehrfarbenUL.size(), 4u);
    info.CharOffsetsInsert(TGPPointF(5, 6), 0);
    info.CharOffsetsMove(0, 2);
    EXPECT_EQ(info.FCharOffsets[2].X, 5);
    info.CharOffsetsDelete(2);
    // Insert and delete have cancelled out, so two offsets are left; the third is new and must be
    // zero.
    info.CharOffsetsAnzahl(3);
    EXPECT_EQ(info.FCharOffsets.size(), 3u);
    EXPECT_EQ(info.FCharOffsets[2].Y, 0);
    info.CharRotatesInsert(9, 7); // past the end: nothing
    info.CharRotatesDelete(-1);
    // Three entries remain from the loop's last pass, so both calls outside the range did nothing.
    EXPECT_EQ(info.FCharRotates.size(), 3u);
}

TEST(SchriftInfoLists, OutlineColoursRepeatOrSwingBackAndForth)
{
    std::vector<int> plain, swinging;
    for (int k = 0; k < 7; ++k) {
        plain.push_back(MultiColorIndex(k, 3, false));
        swinging.push_back(MultiColorIndex(k, 3, true));
    }
    EXPECT_EQ(plain, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // Swinging over three colours repeats after 2 × (3 − 1) = 4 steps, and the end colours are not
    // doubled: k = 4 is back at 0, k = 6 at 2.
    EXPECT_EQ(swinging, (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
    // With one colour that period would be 0, and a remainder by zero is undefined, so this case
    // must give index 0.
    EXPECT_EQ(MultiColorIndex(4, 1, true), 0);
}

// Stored effect values the panels cannot make (a forged or damaged file) read within the panels' ranges: a glow or
// outline 1e9 wide, a background a million times the font or dancing characters shifted by 1e9 cost without bound
// to draw. Thinner effects than the panels offer stay as they are.
TEST(SchriftInfoRecord, StoredValuesOutsideThePanelsComeIntoTheirRanges)
{
    // NaN compares false with everything, so it needs its own outcome: it is expected at 0,
    // whereas infinity goes to the upper limit.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TSchriftInfo info;
    info.FBreiteSchatten = 1e9f;
    info.FBreiteRelief = -1e9f;
    info.FBreiteExtrude = inf;
    info.FBreiteGluehen = nan;
    info.FBreiteUL1 = 0.5f;
    info.FBreiteUL2 = 60;
    // Just past the limit: 61 must become 60, while the 60 above it must stay.
    info.FBreiteGL1 = 61;
    info.FBreiteGL2 = 4000;
    info.FRelSizeHGGluehen = 1e6f;
    info.FRelSizeHGOversized = -1;
    info.FRelSizeHGPolygonX = 0.5f;
    info.FSmoothHGPolygon = nan;
    info.FHGPolyBulgeSize = inf;
    info.FCharMaxRotate = 1e9f;
    info.FCharMaxOffsetX = -5;
    info.FCharMaxOffsetY = 1e9f;
    // Rotations and offsets may be negative, so they are limited on both sides, and entries
    // already in range keep their values.
    info.FCharRotates = {-1e9f, 12.5f};
    info.FCharOffsets = {TGPPointF(1e9f, -1e9f), TGPPointF(-1, 2.5f)};
    TSchriftInfo back;
    readSchriftInfo(back, writeRecord(info), CurrentLayoutVersion);
    EXPECT_EQ(back.FBreiteSchatten, EffektBreiteRange.Max);
    EXPECT_EQ(back.FBreiteRelief, 0);
    EXPECT_EQ(back.FBreiteExtrude, EffektBreiteRange.Max);
    EXPECT_EQ(back.FBreiteGluehen, 0);
    EXPECT_EQ(back.FBreiteUL1, 0.5f);
    EXPECT_EQ(back.FBreiteUL2, 60);
    EXPECT_EQ(back.FBreiteGL1, 60);
    EXPECT_EQ(back.FBreiteGL2, 60);
    EXPECT_EQ(back.FRelSizeHGGluehen, 1);
    EXPECT_EQ(back.FRelSizeHGOversized, 0);
    EXPECT_EQ(back.FRelSizeHGPolygonX, 0.5f);
    EXPECT_EQ(back.FSmoothHGPolygon, 0);
    EXPECT_EQ(back.FHGPolyBulgeSize, 1);
    EXPECT_EQ(back.FCharMaxRotate, TanzDrehungRange.Max);
    EXPECT_EQ(back.FCharMaxOffsetX, 0);
    EXPECT_EQ(back.FCharMaxOffsetY, TanzVersatzRange.Max);
    // The sizes must match before front and back are used, which are undefined on an empty list;
    // limiting changes values, never the number of entries.
    ASSERT_EQ(back.FCharRotates.size(), info.FCharRotates.size());
    EXPECT_EQ(back.FCharRotates.front(), -TanzDrehungRange.Max);
    EXPECT_EQ(back.FCharRotates.back(), 12.5f);
    ASSERT_EQ(back.FCharOffsets.size(), info.FCharOffsets.size());
    EXPECT_EQ(back.FCharOffsets.front().X, TanzVersatzRange.Max);
    EXPECT_EQ(back.FCharOffsets.front().Y, -TanzVersatzRange.Max);
    EXPECT_EQ(back.FCharOffsets.back().X, -1);
    EXPECT_EQ(back.FCharOffsets.back().Y, 2.5f);

    // The old record's whole-number widths come down the same way.
    TRecordBytes r;
    // 1 << 30 still fits the signed 32-bit integer; as kind 1 it becomes the shadow's width and
    // must come down to the maximum.
    r.integer(1).integer(1 << 30).boolean(true).integer(0x0000FF).boolean(false).raw(
        writeRecord(TFillInfo(false, frtNone)));
    TSchriftInfo old;
    readSchriftInfo(old, r.bytes(), 22);
    EXPECT_EQ(old.FTextEffekt, teSchatten);
    EXPECT_EQ(old.FBreiteSchatten, EffektBreiteRange.Max);
}
