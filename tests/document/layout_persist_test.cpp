// Layout block of the layout file: round trip, the version gates of older files and failures turned into False.
#include "tests/document/document_fixtures.h"

#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "foundation/filerhelpers.h"
#include "tests/fills/old_fill_records.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// Gives the bytes _Write produces. The inner scope ends the writer before the buffer is read, so
// nothing it may still hold back is absent from the result.
QByteArray writeLayout(TLayoutBasis& Layout)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer);
        Layout._Write(writer);
    }
    return buffer.data();
}

// Reads Bytes as if they came from a file of the given version. _Read takes no version argument,
// so the guard has to be in place before the call and lasts until the function returns. The copy
// is there because QBuffer wants a non-const array. The result is _Read's own: false for a failed
// read.
bool readLayout(TLayoutBasis& Layout, const QByteArray& Bytes, int Version)
{
    TFileVersionGuard guard(19, Version);
    QByteArray copy = Bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    return Layout._Read(reader);
}

// The layout values of the given version, written value by value, then the pages of the test layout.
QByteArray oldLayoutValues(int Version, TestLayout& Source)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter w(&buffer);
        w.WriteFloat(2100.0);
        w.WriteFloat(2970.0);
        TFontInfo().Write(w);
        // Each gate adds to what the lower versions store, and the order is part of the format: 13
        // writes only the size and the font, 20 adds the bleed, 25 also the flag of version 21 and
        // the printer block, 27 one more flag in front of the printer name.
        if (Version >= 20) {
            w.WriteBoolean(true);
            for (double v : {11.0, 12.0, 13.0, 14.0})
                w.WriteFloat(v);
        }
        if (Version >= 21)
            w.WriteBoolean(false);
        if (Version >= 24) {
            if (Version >= 27)
                w.WriteBoolean(true);
            w.WriteString(QStringLiteral("Drucker X"));
            // The first of the two comes back as SelBlattFormat, the second as AktBlattFormat.
            // Different values make a swap visible.
            w.WriteInteger(int32_t(ssDIN_A3));
            w.WriteInteger(int32_t(ssDIN_A4));
            w.WriteBoolean(false);
            // As an unsigned number the colour is 4279246896, more than an int32_t can hold, so it
            // is written as int64_t and stays positive.
            w.WriteInteger(int64_t(0xFF102030u));
        }
        // No sheet framing before version 28: the pages of sheet kind 0 follow directly.
        for (int p = 0; p < 2; ++p)
            Source.Page(p)->_Write(w);
    }
    return buffer.data();
}

} // namespace

// The four flags are all set away from their defaults, otherwise a value lost on the way would
// look the same as one restored.
TEST(LayoutPersist, RoundTripRestoresLayoutPagesAndAreas)
{
    TestLayout layout;
    layout.SetBreite(2100);
    layout.SetHoehe(1480);
    layout.SetAnschnitte(true);
    layout.SetAnschnitt(10, 20, 30, 40);
    layout.SetAddAnschnitte(false);
    layout.SetAvailSheetSizes(false);
    layout.SetSelDrucker(QStringLiteral("Büro"));
    layout.SetSelBlattFormat(ssDIN_A4);
    layout.SetSchnittmarken(false);
    layout.SetSchnittmFarbe(0xFE123456);
    layout.Page(1)->Fuellung()->Reset(0xFF00FF00, true);
    layout.Area(1, 2)->SetRaender(5, 6, 7, 8);
    layout.Area(0, 1)->Fuellung()->Reset(0xFF0000FF, true);
    const QByteArray first = writeLayout(layout);

    TestLayout back;
    ASSERT_TRUE(readLayout(back, first, 37));
    // Writing the second layout again and comparing the bytes also covers stored values that have
    // no check of their own below. The getters are still needed: a value that _Write leaves out
    // would be absent from both byte arrays.
    EXPECT_EQ(writeLayout(back), first);
    EXPECT_FLOAT_EQ(back.Breite(), 2100);
    EXPECT_TRUE(back.Anschnitte());
    EXPECT_FLOAT_EQ(back.AnschnUnten(), 40);
    EXPECT_FALSE(back.AddAnschnitte());
    EXPECT_FALSE(back.AvailSheetSizes());
    EXPECT_EQ(back.SelDrucker(), QStringLiteral("Büro"));
    EXPECT_EQ(back.SelBlattFormat(), ssDIN_A4);
    EXPECT_EQ(back.SchnittmFarbe(), TARGB(0xFE123456));
    EXPECT_TRUE(back.Page(1)->Fuellung()->DoFill());
    EXPECT_FLOAT_EQ(back.Area(1, 2)->RandUnten(), 8);
    EXPECT_TRUE(back.Area(0, 1)->Fuellung()->DoFill());
}

// With one page on one sheet, the page's own bytes stand directly between the sheet's head and the
// closing False. Comparing only the end keeps the layout values in front out of the test.
TEST(LayoutPersist, SheetFramingIsBooleanKindPagesAndAFinalFalse)
{
    TestLayout layout(1);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter w(&buffer);
        layout.Page(0)->_Write(w);
    }
    const QByteArray page = buffer.data();
    const QByteArray all = writeLayout(layout);
    // True (vaTrue 0x09), Integer 0 as vaInt8 (0x02 0x00), the page, False (vaFalse 0x08).
    const QByteArray tail = QByteArray::fromHex("090200") + page + QByteArray::fromHex("08");
    EXPECT_TRUE(all.endsWith(tail));
}

TEST(LayoutPersist, OlderVersionsKeepWhatTheyDoNotStore)
{
    struct Case {
        int version;
        bool anschnitte;
        bool addAnschnitte;
        bool availSheetSizes;
        QString drucker;
    };
    // A value that is not stored does not always keep its default: versions 13 and 20 leave
    // AvailSheetSizes at true, but 25, which has the printer block without that flag, must give
    // false. AddAnschnitte is false from 25 on because the false written for version 21 and later
    // is read.
    const Case cases[] = {
        {13, false, true, true, QString()},
        {20, true, true, true, QString()},
        {25, true, false, false, QStringLiteral("Drucker X")},
        {27, true, false, true, QStringLiteral("Drucker X")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TestLayout source;
        source.Page(1)->Fuellung()->Reset(0xFF00FF00, true);
        source.Area(1, 0)->SetRaender(1, 2, 3, 4);
        TestLayout layout;
        // Emptied first, so the empty name expected for 13 and 20 does not depend on what a new
        // layout starts with.
        layout.SetSelDrucker(QString());
        ASSERT_TRUE(readLayout(layout, oldLayoutValues(c.version, source), c.version));
        EXPECT_FLOAT_EQ(layout.Hoehe(), 2970);
        EXPECT_EQ(layout.Anschnitte(), c.anschnitte);
        // 11 is the first of the four stored bleed values; 50 is the default that version 13
        // leaves untouched.
        EXPECT_FLOAT_EQ(layout.AnschnLinks(), c.anschnitte ? 11 : 50);
        EXPECT_EQ(layout.AddAnschnitte(), c.addAnschnitte);
        EXPECT_EQ(layout.AvailSheetSizes(), c.availSheetSizes);
        EXPECT_EQ(layout.SelDrucker(), c.drucker);
        if (c.version >= 24) {
            EXPECT_EQ(layout.SelBlattFormat(), ssDIN_A3);
            EXPECT_EQ(layout.AktBlattFormat(), ssDIN_A4);
            EXPECT_EQ(layout.SchnittmFarbe(), TARGB(0xFF102030));
        }
        // The marks sit on the second page on purpose: one layout value too many or too few would
        // shift the reader, and the pages behind it would not come back right.
        EXPECT_TRUE(layout.Page(1)->Fuellung()->DoFill());
        EXPECT_FLOAT_EQ(layout.Area(1, 0)->RandUnten(), 4);
    }
}

TEST(LayoutPersist, FailuresBecomeFalseAndKeepWhatWasRead)
{
    TestLayout source;
    source.SetBreite(1234);
    const QByteArray bytes = writeLayout(source);
    // Cut inside the pages, and a wrong value kind where the first page's fill begins.
    TestLayout cut;
    EXPECT_FALSE(readLayout(cut, bytes.left(bytes.size() - 20), 37));
    // The width is stored ahead of the pages, so it is already set when the read breaks off, and
    // the failure does not undo it.
    EXPECT_FLOAT_EQ(cut.Breite(), 1234);
    // More sheets in the file than the layout has.
    TestLayout small(2);
    QByteArray extra = bytes;
    // Takes off the closing False, then appends the head of a second sheet and a new closing
    // False. The layout has only one sheet to read into.
    extra.chop(1);
    extra += QByteArray::fromHex("090200") + QByteArray::fromHex("08");
    EXPECT_FALSE(readLayout(small, extra, 37));
}

// The first call has to consume the True and the 100 bytes, the second only the False. Only then
// does the reader stand on the 77.
TEST(LayoutPersist, SkipPreviewStepsOverOneValueWhenPresent)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter w(&buffer);
        w.WriteBoolean(true);
        w.WriteBinary(QByteArray(100, 'x'));
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(77));
    }
    buffer.close();
    // Opening again puts the position back to the start; the bytes written before are kept.
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    TLayoutBasis::SkipPreview(reader);
    TLayoutBasis::SkipPreview(reader);
    EXPECT_EQ(reader.ReadInteger(), 77);
}

namespace {

// An area record of the old form (files 3 to 12): own values, integer margins, fill kind, colours, texture name,
// font choice, hatch from version 10, old font, picture.
QByteArray oldAreaRecord(int Version, int32_t OldFillKind)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter w(&buffer);
        for (double v : {900.0, 500.0, 0.0, 0.0})
            w.WriteFloat(v);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        // Not the order of SetRaender: the second number comes back as the right margin, the
        // fourth as the bottom one.
        for (int32_t v : {1, 2, 3, 4})
            w.WriteInteger(v);
        w.WriteInteger(OldFillKind);
        fillstest::writeOldColours(w, Version);
        w.WriteString(QString());
        // Read back as UseParentFont. The font further down is stored all the same and ends up in
        // DefinedFontInfo, even while the parent's font is in use.
        w.WriteBoolean(true);
        if (Version >= 10)
            fillstest::writeOldHatch(w);
        w.WriteString(QStringLiteral("Arial"));
        w.WriteInteger(int32_t(9));
        w.WriteInteger(int32_t(0));
        WriteFontStyle(w, TFontStyles{fsBold});
        fillstest::writeOldImageRecord(w, Version);
    }
    return buffer.data();
}

} // namespace

TEST(LayoutPersist, OldAreaRecordBuildsItsFillFromTheStoredKind)
{
    struct Case {
        int version;
        int32_t kind;
        TFillType expected;
    };
    // Stored kind 1 becomes a blend, 0 no fill and 4 a hatch. The hatch case uses version 12
    // because the record has hatch data only from version 10.
    for (const Case c : {Case{5, 1, ftBlending}, Case{5, 0, ftNone}, Case{12, 4, ftHatched}}) {
        SCOPED_TRACE(c.version * 10 + c.kind);
        TestLayout layout(1);
        TLayoutBereich* area = layout.Area(0, 1);
        QByteArray bytes = oldAreaRecord(c.version, c.kind);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TFileVersionGuard guard(8, c.version);
        {
            TReader reader(&buffer);
            area->_Read(reader);
            // Nothing may be left over: in a file the next record follows at once, so a field
            // skipped here would spoil everything after it.
            EXPECT_EQ(reader.BytesLeft(), 0);
        }
        EXPECT_FLOAT_EQ(area->Breite(), 900);
        EXPECT_FLOAT_EQ(area->RandRechts(), 2);
        EXPECT_TRUE(area->UseParentFont());
        EXPECT_FLOAT_EQ(area->DefinedFontInfo()->Size(), 9);
        EXPECT_EQ(area->Fuellung()->FillBG()->FillType(), c.expected);
        EXPECT_EQ(area->Fuellung()->DoFill(), c.expected != ftNone);
    }
}

// The first record serves twice: its size and font go to the layout, its font and fill to page 0.
// The kinds alternate 1, 0, 1, 0, so records assigned one place off would show up as wrong fill
// types in the areas.
TEST(LayoutPersist, OldLayoutValuesComeFromAnAreaRecordThenPageZerosAreas)
{
    TestLayout layout;
    // The layout's own record (blend fill), then one record for each area of page 0.
    QByteArray bytes = oldAreaRecord(5, 1) + oldAreaRecord(5, 0) + oldAreaRecord(5, 1) + oldAreaRecord(5, 0);
    ASSERT_TRUE(readLayout(layout, bytes, 5));
    EXPECT_FLOAT_EQ(layout.Breite(), 900);
    EXPECT_FLOAT_EQ(layout.Hoehe(), 500);
    EXPECT_FLOAT_EQ(layout.FontInfo()->Size(), 9);
    EXPECT_FLOAT_EQ(layout.Page(0)->FontInfo()->Size(), 9);
    EXPECT_EQ(layout.Page(0)->Fuellung()->FillBG()->FillType(), ftBlending);
    EXPECT_EQ(layout.Area(0, 0)->Fuellung()->FillBG()->FillType(), ftNone);
    EXPECT_EQ(layout.Area(0, 1)->Fuellung()->FillBG()->FillType(), ftBlending);
    EXPECT_FLOAT_EQ(layout.Area(0, 2)->RandUnten(), 4);
    // Page 1 is not part of old files: it keeps its default margins.
    EXPECT_FLOAT_EQ(layout.Area(1, 2)->RandUnten(), TestLayout().Area(1, 2)->RandUnten());
    // One record too few: the read fails instead of throwing.
    TestLayout shortLayout;
    // Only the last byte is gone, so the read gets as far as the last area's record before it
    // fails.
    EXPECT_FALSE(readLayout(shortLayout, bytes.left(bytes.size() - 1), 5));
}
