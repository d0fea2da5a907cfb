// Tests of the graphic-text field: the per-character tables, the record with damaged counts, missing fonts.
#include "tests/fields/textfields_fixtures.h"

#include "fields/text/feldgrafiktext.h"
#include "foundation/errors.h"
#include "text/graphicfonts/graphicfont.h"
#include "texteffects/textinfo.h"

#include <gtest/gtest.h>

using namespace textfieldstest;
using fwktest::hex;

// Traces one table through the helpers, so each expected vector builds on the one before. A move
// takes the entry out first and then puts it at the target index: moving 0 to 2 in {1, 2, 3, 4}
// lifts out the 1 and gives {2, 3, 1, 4}.
TEST_F(TextFieldsTest, GrafikTextTablesMoveAndCount)
{
    TFeldGrafikText feld(bereich(0), &preview, 0, 0);
    EXPECT_EQ(feld.CharRotates, (std::vector<float>{-5, 5}));
    ASSERT_EQ(feld.CharOffsets.size(), 2u);
    feld.CharRotates = {1, 2, 3, 4};
    feld.CharRotatesMove(0, 2);
    EXPECT_EQ(feld.CharRotates, (std::vector<float>{2, 3, 1, 4}));
    feld.CharRotatesMove(3, 0);
    EXPECT_EQ(feld.CharRotates, (std::vector<float>{4, 2, 3, 1}));
    // The value comes first and the index second: 9 goes in at index 1, giving {4, 9, 2, 3, 1},
    // and the delete then drops the leading 4.
    feld.CharRotatesInsert(9, 1);
    feld.CharRotatesDelete(0);
    EXPECT_EQ(feld.CharRotates, (std::vector<float>{9, 2, 3, 1}));
    // Growing from four to six entries fills up with zeros at the end.
    feld.CharRotatesAnzahl(6);
    EXPECT_EQ(feld.CharRotates.back(), 0);
    feld.CharRotatesDelete(17); // outside: nothing
    EXPECT_EQ(feld.CharRotates.size(), 6u);
}

TEST_F(TextFieldsTest, GrafikTextRecordRoundTripAndDamagedCounts)
{
    auto* feld = place<TFeldGrafikText>(bereich(0), 100, 100);
    feld->Text = QStringLiteral("Gr\u00FC\u00DFe\rzwei");
    feld->FontSize = 150;
    feld->CharRotate = true;
    feld->CharRotates = {-7, 0, 7};
    feld->CharOffsets = {TGPPointF(1, 2)};
    feld->TextInfo()->SetAlignmentH(StringAlignmentFar);
    const QByteArray bytes = record(*feld);
    ASSERT_EQ(bytes.left(6), hex("09 04 13 FF 00 00"));
    TFeldGrafikText back(bereich(0), &preview, 0, 0);
    EXPECT_EQ(readRecord(back, bytes, WriteProgVersion, WriteFileVersion, 6), 0);
    EXPECT_EQ(back.Text, feld->Text);
    EXPECT_EQ(back.CharRotates, feld->CharRotates);
    EXPECT_EQ(back.CharOffsets.size(), 1u);
    // Writing the field that was read and comparing every byte also covers the values without an
    // expectation of their own, such as the alignment.
    EXPECT_EQ(record(back), bytes);

    // The rotation count (3, stored as 02 03 behind CharMaxRotate) raised past what the record holds.
    const QByteArray count = hex("02 03");
    // The search runs backwards from 63 bytes before the end, because a pair as short as 02 03
    // could also turn up in the data behind the count.
    const qsizetype at = bytes.lastIndexOf(count, bytes.size() - 3 * 11 - 30);
    ASSERT_GT(at, 0);
    struct TCase {
        const char* name;
        QByteArray value;
    };
    // The leading byte gives the integer's size: 04 is followed by four bytes, lowest first, here
    // 2147483647, and 02 by one signed byte, here -1 or 9.
    const TCase cases[] = {{"huge", hex("04 FF FF FF 7F")}, {"negative", hex("02 FF")}, {"one too many", hex("02 09")}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = bytes;
        // Two bytes are cut out whatever the new value's length, so the huge case makes the record
        // three bytes longer.
        bad.replace(at, 2, c.value);
        TFeldGrafikText worse(bereich(0), &preview, 0, 0);
        EXPECT_THROW(readRecord(worse, bad, WriteProgVersion, WriteFileVersion, 6), EReadError);
    }
}

// The dancing characters' values of a file come into the ranges their frame shows, which its random values use.
TEST_F(TextFieldsTest, GrafikTextRecordBringsTheDancingValuesIntoTheirRanges)
{
    auto* feld = place<TFeldGrafikText>(bereich(0), 100, 100);
    feld->CharMaxRotate = 1000;
    feld->CharRotates = {500, -500, 7};
    feld->CharMaxOffsetX = -3;
    feld->CharMaxOffsetY = 50;
    feld->CharOffsets = {TGPPointF(20, -20), TGPPointF(1, 2)};
    TFeldGrafikText back(bereich(0), &preview, 0, 0);
    EXPECT_EQ(readRecord(back, record(*feld), WriteProgVersion, WriteFileVersion, 6), 0);
    EXPECT_EQ(back.CharMaxRotate, 25);
    EXPECT_EQ(back.CharRotates, (std::vector<float>{25, -25, 7}));
    EXPECT_EQ(back.CharMaxOffsetX, 0);
    EXPECT_EQ(back.CharMaxOffsetY, 9.9f);
    ASSERT_EQ(back.CharOffsets.size(), 2u);
    // The offsets are held to plus or minus 9.9 and not to the field's own maximum: X stays at 9.9
    // although CharMaxOffsetX has just become 0.
    EXPECT_EQ(back.CharOffsets[0].X, 9.9f);
    EXPECT_EQ(back.CharOffsets[0].Y, -9.9f);
    EXPECT_EQ(back.CharOffsets[1].X, 1);
    EXPECT_EQ(back.CharOffsets[1].Y, 2);
}

TEST_F(TextFieldsTest, GrafikTextMissingFontIsReportedKeptAndReplaced)
{
    auto* feld = place<TFeldGrafikText>(bereich(0), 100, 100);
    feld->Text = QStringLiteral("Hallo");
    QByteArray bytes = record(*feld);
    // Name a font no pool holds: the empty name (12 00 00 00 00) or the first font's name follows the text.
    const QByteArray text = hex("06 05") + QByteArray("Hallo");
    const qsizetype at = bytes.indexOf(text) + text.size();
    // A text that is not found gives -1, which leaves the position one short of the text's length,
    // so this stops the test before wrong bytes are replaced.
    ASSERT_GT(at, text.size());
    // An empty name takes its tag and four length bytes. Otherwise it is a tag, one length byte
    // and the characters; uchar keeps a length above 127 from turning negative.
    const qsizetype nameLength = bytes.at(at) == 0x12 ? 5 : 2 + uchar(bytes.at(at + 1));
    bytes.replace(at, nameLength, hex("06 09") + QByteArray("Fehlt-Ganz"));
    // The length byte has to match the ten characters of Fehlt-Ganz, or the values behind the name
    // would be read from the wrong place.
    bytes[at + 1] = char(10);

    QStringList reported;
    TGraphicFont* answer = nullptr;
    // The handler holds answer by reference, so setting it later changes the reply without
    // installing a new handler.
    SetMissingGraphicFontHandler([&](const QString& Name, const QString& Text) {
        reported << Name + "/" + Text;
        return answer;
    });
    // Created on the heap because the field list takes the field over further down.
    auto* back = new TFeldGrafikText(bereich(0), &preview, 0, 0);
    EXPECT_EQ(readRecord(*back, bytes, WriteProgVersion, WriteFileVersion, 6), 0);
    EXPECT_EQ(reported, QStringList{QStringLiteral("Fehlt-Ganz/Hallo")});
    EXPECT_EQ(back->GraphicFont(), nullptr);
    EXPECT_EQ(back->MissingFontName(), QStringLiteral("Fehlt-Ganz"));
    // No choice: saving keeps the name.
    EXPECT_NE(record(*back).indexOf(QByteArray("Fehlt-Ganz")), -1);
    felder.Add(back);

    // A chosen font takes the missing one's place.
    TGraphicFont chosen;
    chosen.SetFilename(QStringLiteral("Ersatz"));
    answer = &chosen;
    auto* replaced = new TFeldGrafikText(bereich(0), &preview, 0, 0);
    EXPECT_EQ(readRecord(*replaced, bytes, WriteProgVersion, WriteFileVersion, 6), 0);
    // The handler refers to local variables of this test and must be gone before they are.
    SetMissingGraphicFontHandler(nullptr);
    EXPECT_EQ(replaced->GraphicFont(), &chosen);
    EXPECT_TRUE(replaced->MissingFontName().isEmpty());
    // The chosen font ends with this function while the field lives on in the list, so the field
    // has to let go of it first.
    replaced->SetGraphicFont(nullptr);
    felder.Add(replaced);
}
