// The mail-merge section of layout files: the current form in bytes, and the forms of older file versions.
#include "printing/mailmerge/seriendruckinfo.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include "foundation/errors.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <gtest/gtest.h>

using fwktest::hex;

namespace {

// Checks how TSeriendruckInfo stores itself: sections composed by hand are compared with the bytes
// it writes, or are read back into objects whose fields are then examined. bytesOf writes the
// current form, while readInto sets a file version for the length of the read and demands that the
// section is used up. The small builders fill in fields and conditions, and the complete sections
// that name a source end in the same envelope bytes. kEmptyText has to stay above the constant
// built from it, since both are initialised in the order they are defined.
const QByteArray kEmptyText = hex("12 00 00 00 00");
// The envelope part with its defaults: two empty texts, Arial 12 and 10 in the window-text colour (stored as
// -16777208), format 1, feed -1, by hand.
const QByteArray kEnvelopeDefaults = kEmptyText + kEmptyText + hex("06 05 41 72 69 61 6C 02 0C 04 08 00 00 FF 08 08")
                                     + hex("06 05 41 72 69 61 6C 02 0A 04 08 00 00 FF 08 08") + hex("02 01 02 FF 09");

// Data comes by value because QBuffer needs a byte array it can modify. The version guard lives
// until the return, so Read sees Version throughout. The final check catches a reader that skips a
// field of that version, which the values alone may not show.
void readInto(TSeriendruckInfo& Info, QByteArray Data, int Version)
{
    TFileVersionGuard version(19, Version);
    QBuffer buffer(&Data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    Info.Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
}

QByteArray bytesOf(const TSeriendruckInfo& Info)
{
    return fwktest::written(Info);
}

TSDFieldInfo namedField(const QString& Name)
{
    TSDFieldInfo info;
    info.FieldName = Name;
    return info;
}

// FldIdx 0 makes the condition count as used, since -1 is the index of an empty one and ends the
// stored list. Part is left alone and is stored as an empty text.
TSDCondition condition(SD_CompType Type, bool CaseIg, const QString& Value, SD_CompOpp Opp = sdco_AND)
{
    TSDCondition c;
    c.FldIdx = 0;
    c.Type = Type;
    c.CaseIg = CaseIg;
    c.Value = Value;
    c.Opp = Opp;
    return c;
}

// Spaced hex lets a failed comparison show the differing byte, and std::string is a type that
// gtest prints as text.
std::string hexOf(const QByteArray& Data)
{
    return Data.toHex(' ').toStdString();
}

} // namespace

TEST(SeriendruckInfo, WithoutSourceOnlyTheFileTypeIsStoredAndRead)
{
    TSeriendruckInfo info;
    EXPECT_EQ(hexOf(bytesOf(info)), "02 00");

    // The object is filled first to show what the read leaves alone: a file type of none ends the
    // section, so the old name, sort key and selection stay.
    TSeriendruckInfo other;
    other.FileType = sdft_Text;
    other.FileName = QStringLiteral("alt.txt");
    other.SortFldIdx1 = 2;
    other.Unselected = {4, 9};
    readInto(other, hex("02 00"), 37);
    EXPECT_EQ(other.FileType, sdft_None);
    EXPECT_EQ(other.FileName, QStringLiteral("alt.txt"));
    EXPECT_EQ(other.SortFldIdx1, 2);
    EXPECT_EQ(other.Unselected, (QList<int32_t>{4, 9}));
}

TEST(SeriendruckInfo, ThreeConditionsEndWithTheFourthIndex)
{
    TSeriendruckInfo info;
    info.FileType = sdft_Data;
    info.FileName = QStringLiteral("d.txt");
    info.FieldInfos = {namedField(QStringLiteral("Name"))};
    info.Conditions[0] = condition(sdct_EQ, true, QStringLiteral("A"));
    // The operator is stored from the second condition on: B ends in 02 01 for OR and C in 02 00
    // for AND, while no operator follows the A of the first.
    info.Conditions[1] = condition(sdct_NE, false, QStringLiteral("B"), sdco_OR);
    info.Conditions[2] = condition(sdct_SW, true, QStringLiteral("C"));
    info.UseFilter = true;
    const QByteArray expected = hex("02 01") + hex("06 05 64 2E 74 78 74") // data file
                                + hex("09 02 01") + hex("06 04 4E 61 6D 65 02 00 02 00 02 00") + kEmptyText + kEmptyText
                                + kEmptyText                     // one field
                                + hex("02 01 06 01 09 06 01 00") // separated by tabs, no delimiter
                                + hex("02 FF")                   // no sort key
                                + hex("02 00") + kEmptyText + hex("02 00 09 06 01 41") + hex("02 00") + kEmptyText
                                + hex("02 01 08 06 01 42 02 01") + hex("02 00") + kEmptyText
                                + hex("02 08 09 06 01 43 02 00") + hex("02 FF") // condition 4: none
                                + hex("09 08 08")                               // filter on, all records selected
                                + kEnvelopeDefaults;
    const QByteArray bytes = bytesOf(info);
    EXPECT_EQ(hexOf(bytes), hexOf(expected));

    TSeriendruckInfo back;
    readInto(back, bytes, 37);
    EXPECT_EQ(back.Conditions, info.Conditions);
    // The reader meets index FF, which is -1, and stops there without reading a part, kind or
    // value.
    EXPECT_EQ(back.Conditions[3].FldIdx, -1);
    EXPECT_EQ(back.Delimiter, QChar(0));
    EXPECT_EQ(back.FieldInfos, info.FieldInfos);
    EXPECT_EQ(bytesOf(back), bytes);
}

TEST(SeriendruckInfo, UnselectedRecordsAreListedByHash)
{
    TSeriendruckInfo info;
    info.FileType = sdft_Word;
    info.FileName = QStringLiteral("w");
    info.SortFldIdx1 = 1;
    info.SortType1 = sdst_Desc;
    info.SortFldIdx2 = -1;
    info.FieldValues.SetColCount(1);
    for (const char* text : {"a", "b", "c", "d", "e"}) {
        info.FieldValues.RowAppend();
        info.FieldValues.SetValue(0, info.FieldValues.RowCount() - 1, QString::fromLatin1(text));
    }
    info.FieldValues.SetSelected(1, false);
    info.FieldValues.SetSelected(3, false);
    const int32_t hashB = info.FieldValues.HashID(1);
    const int32_t hashD = info.FieldValues.HashID(3);
    // The hashes are computed at run time, so a writer encodes them in whatever width they need.
    // Each is led by true and a false ends the list: two records give true, hash, true, hash,
    // false.
    const QByteArray unselected = fwktest::written([&](TWriter& w) {
        w.WriteBoolean(true);
        w.WriteInteger(hashB);
        w.WriteBoolean(true);
        w.WriteInteger(hashD);
        w.WriteBoolean(false);
    });
    const QByteArray expected =
        hex("02 03 06 01 77") + hex("02 01 02 01 02 FF") + hex("02 FF") + hex("08 08") + unselected + kEnvelopeDefaults;
    EXPECT_EQ(hexOf(bytesOf(info)), hexOf(expected));

    // A word-processor source stores no field layout and leaves the fields as they are.
    TSeriendruckInfo back;
    back.FieldInfos = {namedField(QStringLiteral("bleibt"))};
    readInto(back, expected, 37);
    EXPECT_EQ(back.FieldInfos.size(), 1);
    // The file keeps record order, but the list read back is ascending by hash, whichever of the
    // two is smaller.
    EXPECT_EQ(back.Unselected, (QList<int32_t>{std::min(hashB, hashD), std::max(hashB, hashD)}));
    EXPECT_EQ(back.SortType1, sdst_Desc);
}

// Older files: no text part before 31, no case flag or switches before 34, names only and positions after the
// kind before 35.
TEST(SeriendruckInfo, OlderForms)
{
    const QByteArray condV30 = hex("02 01 02 00 06 01 41") + hex("02 FF");
    TSeriendruckInfo v30;
    // These three are set to values that the old form cannot hold, so the checks below prove that
    // the read resets them.
    v30.Conditions[0].Part = QStringLiteral("alt");
    v30.UseSelected = true;
    v30.Unselected = {1};
    readInto(v30, hex("02 03 06 01 77 02 FF") + condV30 + kEnvelopeDefaults, 30);
    EXPECT_EQ(v30.Conditions[0].FldIdx, 1);
    EXPECT_EQ(v30.Conditions[0].Part, QString());
    EXPECT_TRUE(v30.Conditions[0].CaseIg);
    // Version 30 stores no filter switch; here the stored condition is enough to turn the filter
    // on.
    EXPECT_TRUE(v30.UseFilter);
    EXPECT_FALSE(v30.UseSelected);
    EXPECT_TRUE(v30.Unselected.isEmpty());

    TSeriendruckInfo v33;
    readInto(v33, hex("02 03 06 01 77 02 FF") + hex("02 01 06 01 54 02 00 06 01 41 02 FF") + kEnvelopeDefaults, 33);
    EXPECT_EQ(v33.Conditions[0].Part, QStringLiteral("T"));
    EXPECT_TRUE(v33.Conditions[0].CaseIg);

    TSeriendruckInfo v34;
    const QByteArray fixed = hex("02 02 06 01 66") + hex("08 02 02 06 01 41 06 01 42") + hex("02 00")
                             + hex("02 01 02 05 02 06 02 03") + hex("02 FF 02 FF") + hex("08 09 08")
                             + kEnvelopeDefaults;
    readInto(v34, fixed, 34);
    ASSERT_EQ(v34.FieldInfos.size(), 2);
    EXPECT_EQ(v34.FileKind, sdfk_Fix);
    EXPECT_FALSE(v34.NamesFirst);
    EXPECT_EQ(v34.FieldInfos[1].FieldName, QStringLiteral("B"));
    // The bytes hold just the names A and B here; the index comes from the place in the list.
    EXPECT_EQ(v34.FieldInfos[1].FieldIdx, 1);
    EXPECT_EQ(v34.FieldInfos[0].FieldPos, 1);
    EXPECT_EQ(v34.FieldInfos[0].FieldLen, 5);
    EXPECT_EQ(v34.FieldInfos[1].FieldPos, 6);
    EXPECT_EQ(v34.FieldInfos[1].FieldLen, 3);
    EXPECT_TRUE(v34.UseSelected);
}

TEST(SeriendruckInfo, DamagedSectionsFail)
{
    // Each case has a valid start and then breaks at one spot; the first claims 2147483647 fields
    // with no byte behind the count.
    const QByteArray cases[] = {
        hex("02 01 06 01 77 09 04 FF FF FF 7F"),                   // more fields than bytes
        hex("02 02 06 01 77 09 02 00 02 01 06 02 41 42 06 01 00"), // a separator of two characters
        hex("02 03 06 01 77 02 FF 02 00"),                         // cut in a condition
    };
    for (const QByteArray& data : cases) {
        TSeriendruckInfo info;
        TFileVersionGuard version(19, 37);
        QByteArray copy = data;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        EXPECT_THROW(info.Read(reader), EReadError) << hexOf(data);
    }
}
