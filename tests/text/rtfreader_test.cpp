// Tests of the RTF reader: rich-edit output, characters and escapes, formats, tables, bullets and damaged RTF.
#include "tests/text/rtf_fixtures.h"
#include "tests/text/rtf_support.h"

#include "text/richtext/rtfreader.h"

#include <gtest/gtest.h>

using namespace rtftest;

namespace {

// One test body serves all rows of textCases. gtest runs each row as a test of its own, so a
// failing row does not keep the others from running.
class RtfReaderText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(RtfReaderText, TextBecomesTheExpectedRunsAndParagraphs)
{
    const TTextCase& c = GetParam();
    // A negative length marks an ordinary literal, measured up to its terminating zero. A row with
    // a zero byte inside must give its length, because the one-argument QByteArray constructor
    // stops at the first zero.
    const auto doc = ReadRTF(c.length < 0 ? QByteArray(c.rtf) : QByteArray(c.rtf, c.length));
    ASSERT_TRUE(doc);
    EXPECT_EQ(describe(*doc), QString::fromUtf8(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, RtfReaderText, ::testing::ValuesIn(textCases),
                         [](const ::testing::TestParamInfo<TTextCase>& info) {
                             // gtest accepts only letters, digits and underscores in a test name,
                             // so the row's index names the test and c.name appears in the failure
                             // message instead.
                             return "case" + std::to_string(info.index);
                         });

} // namespace

TEST(RtfReader, RichEditParagraphFormat)
{
    const auto doc = read(typicalRichEdit);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Fonts.size(), 1u);
    EXPECT_EQ(doc->Fonts[0].Name, QStringLiteral("Arial"));
    EXPECT_TRUE(doc->Fonts[0].Family.IsAvailable());
    ASSERT_EQ(doc->Paragraphs.size(), 2u);
    const TRTFParagraph& p = doc->Paragraphs[0];
    // The format string gives the font index, the size in points, the colour and highlight indexes
    // and then the style letters; a lone hyphen means that no style is set.
    EXPECT_EQ(formatOf(p.Runs[0]), QStringLiteral("f0 10pt c0 h0 -"));
    EXPECT_EQ(formatOf(p.Runs[1]), QStringLiteral("f0 10pt c0 h0 -"));
    // The last paragraph mark opens one more paragraph, which holds a single run with empty text.
    // An empty run list is therefore no test for a blank paragraph; HasContent() is.
    EXPECT_TRUE(doc->Paragraphs[1].Runs.size() == 1 && doc->Paragraphs[1].Runs[0].Text.isEmpty());
    EXPECT_FALSE(doc->Paragraphs[1].HasContent());
}

// Without an opening brace the result is null, not an empty document. The third input passes its
// length of 13 (three letters, the zero byte, nine bytes of group) so that the brace really is in
// the array and only the zero byte hides it.
TEST(RtfReader, NoBraceGivesNoDocument)
{
    EXPECT_FALSE(read("plain text without any group"));
    EXPECT_FALSE(read(""));
    // The first brace after a zero byte is not part of the text.
    EXPECT_FALSE(ReadRTF(QByteArray("abc\0{\\rtf1 x}", 13)));
}

TEST(RtfReader, CharacterFormatWordsSetAndClearRunAttributes)
{
    // \fs counts half points, so \fs24 gives 12pt and \fs21 gives 10.5pt. A new underline kind
    // replaces the old one (u becomes d), and \sub replaces \super. \plain drops bold and italic
    // but leaves font, size and colours, which is why the run "i " still expects f1 12pt c1 h2.
    const auto doc = read("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                          "\\f1\\fs24\\cf1\\highlight2 a \\b b \\i\\ul c \\uld d \\ulnone\\strike e \\strike0\\super f "
                          "\\sub g \\nosupersub\\b0\\i0 h \\b\\i\\plain i \\fs21 j \\b1 k \\b0 l\\par}");
    ASSERT_TRUE(doc);
    const std::vector<TRTFRun>& r = doc->Paragraphs[0].Runs;
    const QStringList expected = {
        QStringLiteral("f1 12pt c1 h2 -"),   QStringLiteral("f1 12pt c1 h2 b"),   QStringLiteral("f1 12pt c1 h2 biu"),
        QStringLiteral("f1 12pt c1 h2 bid"), QStringLiteral("f1 12pt c1 h2 bis"), QStringLiteral("f1 12pt c1 h2 bi^"),
        QStringLiteral("f1 12pt c1 h2 bi_"), QStringLiteral("f1 12pt c1 h2 -"),   QStringLiteral("f1 12pt c1 h2 -"),
        QStringLiteral("f1 10.5pt c1 h2 -"), QStringLiteral("f1 10.5pt c1 h2 b"), QStringLiteral("f1 10.5pt c1 h2 -"),
    };
    // Twelve stretches of text give twelve runs, and the paragraph mark adds an empty one behind
    // them.
    ASSERT_EQ(r.size(), size_t(expected.size()) + 1);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(formatOf(r[size_t(i)]), expected[i]) << "run " << i << " " << r[size_t(i)].Text.toStdString();
}

// A group restores the character format it began with: only foreign RTF relies on it, the rich edit
// switches formats off with words. Formatting outside groups stays until a word changes it.
TEST(RtfReader, GroupsRestoreTheCharacterFormat)
{
    const auto doc = read("{\\rtf1 a {\\b\\i\\fs40\\cf1\\highlight1\\ul bold} c \\b d {e} f\\b0  g\\par}");
    ASSERT_TRUE(doc);
    // A run ends after a space as well as at a format change. The text " c " behind the first
    // group is thus two runs, " " and "c ", and the indexes below count them: r[2] is that lone
    // space, r[4] is "d ", r[7] is "f".
    EXPECT_EQ(describe(*doc), QString::fromUtf8("a |bold| |c |d |e| |f| |g|\xC2\xB6"));
    const std::vector<TRTFRun>& r = doc->Paragraphs[0].Runs;
    EXPECT_EQ(formatOf(r[1]), QStringLiteral("f0 20pt c1 h1 biu"));
    EXPECT_EQ(formatOf(r[2]), QStringLiteral("f0 12pt c0 h0 -"));
    EXPECT_EQ(formatOf(r[4]), QStringLiteral("f0 12pt c0 h0 b"));
    // The group around "e" sets nothing itself, so it starts with the bold that was switched on
    // outside it.
    EXPECT_EQ(formatOf(r[5]), QStringLiteral("f0 12pt c0 h0 b"));
    EXPECT_EQ(formatOf(r[7]), QStringLiteral("f0 12pt c0 h0 b"));
    // The first space after \b0 only ends the control word. The second one is text, and it forms
    // this run, already without bold.
    EXPECT_EQ(formatOf(r[8]), QStringLiteral("f0 12pt c0 h0 -"));
}

TEST(RtfReader, ParagraphWordsAndTabStops)
{
    // Alignment and leader words wait for the next \tx, which uses them up. \tx6000 has no such
    // words of its own and must come out as a left stop without leader, although the stop before
    // it had one.
    const auto doc =
        read("{\\rtf1\\pard\\qj\\fi-360\\li720\\ri144\\tqr\\tldot\\tx2880\\tqdec\\tx4320\\tqc\\tlhyph\\tx5000"
             "\\tlul\\tx5100\\tlth\\tx5200\\tleq\\tx5300\\tx6000 a\\par b\\par\\pard\\qc c\\par"
             "\\qr d\\par\\ql e\\par}");
    ASSERT_TRUE(doc);
    // Five paragraph marks give six paragraphs, the last one being the empty paragraph behind the
    // final mark.
    ASSERT_EQ(doc->Paragraphs.size(), 6u);
    const TRTFParagraph& p = doc->Paragraphs[0];
    EXPECT_EQ(p.Alignment, rpaJustify);
    EXPECT_EQ(p.FirstIndent, -360);
    EXPECT_EQ(p.LeftIndent, 720);
    EXPECT_EQ(p.RightIndent, 144);
    ASSERT_EQ(p.Tabs.size(), 7u);
    const TRTFTab expected[] = {{2880, rtaRight, rtlDots},     {4320, rtaDecimal, rtlNone},
                                {5000, rtaCenter, rtlHyphens}, {5100, rtaLeft, rtlUnderline},
                                {5200, rtaLeft, rtlThick},     {5300, rtaLeft, rtlDouble},
                                {6000, rtaLeft, rtlNone}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(p.Tabs[i].Position, expected[i].Position) << i;
        EXPECT_EQ(p.Tabs[i].Alignment, expected[i].Alignment) << i;
        EXPECT_EQ(p.Tabs[i].Leader, expected[i].Leader) << i;
    }
    // The paragraph mark carries the format into the next paragraph; "pard" resets it.
    const TRTFParagraph& q = doc->Paragraphs[1];
    EXPECT_EQ(q.Alignment, rpaJustify);
    EXPECT_EQ(q.LeftIndent, 720);
    EXPECT_EQ(q.Tabs.size(), 7u);
    // \pard comes before \qc here, so the centring is set on a clean format, while the indent and
    // all seven stops are gone.
    EXPECT_EQ(doc->Paragraphs[2].Alignment, rpaCenter);
    EXPECT_EQ(doc->Paragraphs[2].LeftIndent, 0);
    EXPECT_TRUE(doc->Paragraphs[2].Tabs.empty());
    // No \pard stands before this paragraph or the next one: an alignment word alone replaces the
    // alignment carried over.
    EXPECT_EQ(doc->Paragraphs[3].Alignment, rpaRight);
    EXPECT_EQ(doc->Paragraphs[4].Alignment, rpaLeft);
}

// \pard is a paragraph word, yet in this reader it also switches off bold and italic. The size is
// not touched: \fs30 gives 15pt in both paragraphs.
TEST(RtfReader, PardClearsTheStyleFlags)
{
    const auto doc = read("{\\rtf1\\b\\i\\fs30 a\\par\\pard b\\par}");
    ASSERT_TRUE(doc);
    EXPECT_EQ(formatOf(doc->Paragraphs[0].Runs[0]), QStringLiteral("f0 15pt c0 h0 bi"));
    EXPECT_EQ(formatOf(doc->Paragraphs[1].Runs[0]), QStringLiteral("f0 15pt c0 h0 -"));
}

TEST(RtfReader, ColorTableEntriesBecomeTextColours)
{
    const auto doc = read("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red10\\green20\\blue30;}a\\par}");
    ASSERT_TRUE(doc);
    // Each semicolon closes an entry, so the one at the start makes entry 0 and the two written
    // colours get the indexes 1 and 2.
    ASSERT_EQ(doc->Colors.size(), 3u);
    EXPECT_EQ(doc->TextColorAt(0), 0xFF000000u);
    EXPECT_EQ(doc->TextColorAt(1), 0xFFFF0000u);
    // Colours are opaque ARGB values: 10, 20 and 30 become 0A, 14 and 1E behind an alpha of FF.
    EXPECT_EQ(doc->TextColorAt(2), 0xFF0A141Eu);
    EXPECT_EQ(doc->TextColorAt(3), 0xFF000000u);
    EXPECT_EQ(doc->TextColorAt(-1), 0xFF000000u);
    EXPECT_EQ(doc->HighlightColorAt(1), 0xFFFF0000u);
    // An index outside the table gives black for text but white for the highlight.
    EXPECT_EQ(doc->HighlightColorAt(9), 0xFFFFFFFFu);
    // The table's text does not reach the document.
    EXPECT_EQ(describe(*doc), QString::fromUtf8("a|\xC2\xB6"));
}

TEST(RtfReader, FontIndexesOutsideTheTableUseTheFirstEntry)
{
    const auto doc = read("{\\rtf1{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Times New Roman;}"
                          "{\\f1\\fnil\\fcharset2{\\*\\panose 05050102010706020507} Some Font Nobody Has;}"
                          "{\\f2 Courier New;}}\\f1 a\\par}");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Fonts.size(), 3u);
    EXPECT_EQ(doc->Fonts[0].Name, QStringLiteral("Times New Roman"));
    // The nested \panose group stands before the name, and its digits must not become part of it.
    EXPECT_EQ(doc->Fonts[1].Name, QStringLiteral("Some Font Nobody Has"));
    EXPECT_EQ(doc->Fonts[2].Name, QStringLiteral("Courier New"));
    const TGPFontFamily arial(QStringLiteral("Arial"));
    // A font that is not installed keeps its name in the table but resolves to the same family as
    // Arial. The next check makes sure that this is not simply true of every entry.
    EXPECT_EQ(doc->Fonts[1].Family.InstalledName(), arial.InstalledName());
    EXPECT_NE(doc->Fonts[0].Family.InstalledName(), arial.InstalledName());
    // Indexes are table positions; outside the table the first entry serves.
    EXPECT_EQ(doc->FontFamilyAt(2), &doc->Fonts[2].Family);
    // The pointers are compared, not the names: the lookup hands out the table's own family
    // object, which lives no longer than the document.
    EXPECT_EQ(doc->FontFamilyAt(7), &doc->Fonts[0].Family);
    EXPECT_EQ(doc->FontFamilyAt(-1), &doc->Fonts[0].Family);
    EXPECT_EQ(describe(*doc), QString::fromUtf8("a|\xC2\xB6"));
}

TEST(RtfReader, FontTableWithoutBracesAndWithoutTable)
{
    // Without inner braces the \f word starts an entry and the semicolon ends its name.
    const auto doc = read("{\\rtf1{\\fonttbl\\f0\\froman Times New Roman;\\f1\\fswiss Arial;}a\\par}");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Fonts.size(), 2u);
    EXPECT_EQ(doc->Fonts[0].Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(doc->Fonts[1].Name, QStringLiteral("Arial"));
    EXPECT_EQ(describe(*doc), QString::fromUtf8("a|\xC2\xB6"));

    const auto bare = read("{\\rtf1\\f3 a\\par}");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->Fonts.empty());
    // With no table there is no first entry to fall back on, so the lookup must still return a
    // usable family, here the one Arial resolves to.
    EXPECT_EQ(bare->FontFamilyAt(3)->InstalledName(), TGPFontFamily(QStringLiteral("Arial")).InstalledName());
}

TEST(RtfReader, BulletAndNumberGroups)
{
    const auto doc =
        read("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
             "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
             "\\fi-360\\li360\\f0\\fs20 Item\\par{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0"
             "\\pnstart1\\pndec{\\pntxta.}}Second\\par\\pard plain\\par}");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Paragraphs.size(), 4u);
    // Byte $B7 stays as read: it is the Symbol font's bullet, which the font layer draws.
    EXPECT_EQ(doc->Paragraphs[0].BulletText, QString(QChar(0xB7)));
    EXPECT_EQ(doc->Paragraphs[0].BulletFontIndex, 1);
    // The tab that closes the \pntext group is not part of the bullet text, and the period from
    // \pntxta is not added a second time.
    EXPECT_EQ(doc->Paragraphs[1].BulletText, QStringLiteral("1."));
    EXPECT_EQ(doc->Paragraphs[1].BulletFontIndex, 0);
    // Bullets belong to their paragraph; the indents go on.
    EXPECT_TRUE(doc->Paragraphs[2].BulletText.isEmpty());
    // No \pard stands between the two items, so the second has the indent set in the first.
    EXPECT_EQ(doc->Paragraphs[1].LeftIndent, 360);
    EXPECT_EQ(describe(*doc), QString::fromUtf8("Item|\xC2\xB6Second|\xC2\xB6plain|\xC2\xB6"));
    // The bullet group's font word set the bullet font, not the text's.
    EXPECT_EQ(formatOf(doc->Paragraphs[0].Runs[0]), QStringLiteral("f0 10pt c0 h0 -"));
    // In an installed font the byte is the character of the same code.
    const auto dot = read("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\pntext\\f0\\'B7\\tab}x\\par}");
    EXPECT_EQ(dot->Paragraphs[0].BulletText, QString(QChar(0xB7)));
}

// Numbers from outside saturate and every use is clamped to what the rich edit holds.
TEST(RtfReader, NumbersAreClamped)
{
    const auto doc = read("{\\rtf1{\\colortbl;\\red300\\green-5\\blue99999999999999999999;}"
                          "\\fs99999999999999999999\\li99999999\\fi-99999999\\ri-40000\\tx-5\\tx99999999 a\\par"
                          "\\fs0 b\\par\\fs-8 c\\par}");
    ASSERT_TRUE(doc);
    // 300 is cut to 255, -5 is raised to 0, and the long blue value, too large for a signed 64-bit
    // integer, ends at 255 instead of wrapping round.
    EXPECT_EQ(doc->Colors.at(1), 0xFFFF00FFu);
    const TRTFParagraph& p = doc->Paragraphs[0];
    EXPECT_EQ(p.Runs[0].Size, RTFMaxFontSize);
    EXPECT_EQ(p.LeftIndent, RTFMaxTwips);
    EXPECT_EQ(p.FirstIndent, -RTFMaxTwips);
    EXPECT_EQ(p.RightIndent, -RTFMaxTwips);
    ASSERT_EQ(p.Tabs.size(), 2u);
    // Tab positions have 0 as their lower limit, unlike the indents above, which may go down to
    // -RTFMaxTwips.
    EXPECT_EQ(p.Tabs[0].Position, 0);
    EXPECT_EQ(p.Tabs[1].Position, RTFMaxTwips);
    EXPECT_EQ(doc->Paragraphs[1].Runs[0].Size, RTFMinFontSize);
    EXPECT_EQ(doc->Paragraphs[2].Runs[0].Size, RTFMinFontSize);
}

TEST(RtfReader, AtMost32TabStopsPerParagraph)
{
    QByteArray rtf = "{\\rtf1\\pard";
    for (int i = 1; i <= 40; ++i)
        rtf += "\\tx" + QByteArray::number(i * 100);
    rtf += " a\\par}";
    const auto doc = ReadRTF(rtf);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Paragraphs[0].Tabs.size(), size_t(RTFMaxTabStops));
    // The first 32 stops are kept and the later ones dropped, so the last position is 32 * 100 =
    // 3200 and not 4000.
    EXPECT_EQ(doc->Paragraphs[0].Tabs.back().Position, 3200);
}

// Deep nesting is read without recursion; groups past the limit are skipped with their text.
TEST(RtfReader, DeepNestingIsBounded)
{
    QByteArray rtf = "{\\rtf1 ";
    // The opening string is depth 1 and the loop adds the depths 2 to 5000. The 4999 closing
    // braces lead back to depth 1, where "end" stands. Skipped groups must be counted too, or
    // "end" would be taken for text at the wrong depth.
    for (int depth = 2; depth <= 5000; ++depth)
        rtf += depth == 50 ? "{kept " : depth == RTFMaxGroupDepth + 10 ? "{lost " : "{";
    rtf += QByteArray(4999, '}');
    rtf += "end\\par}";
    const auto doc = ReadRTF(rtf);
    ASSERT_TRUE(doc);
    const QString text = describe(*doc);
    EXPECT_TRUE(text.contains(QStringLiteral("kept "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("lost")));
    EXPECT_TRUE(text.contains(QStringLiteral("end")));

    // Unbalanced the other way: the end closes every open group, and their text stays.
    const auto open = ReadRTF(QByteArray("{\\rtf1 ") + QByteArray(50, '{') + "x");
    ASSERT_TRUE(open);
    EXPECT_EQ(describe(*open), QStringLiteral("x|"));
    const auto deep = ReadRTF(QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x");
    ASSERT_TRUE(deep);
    // Here "x" lies far beyond the depth limit and is skipped, yet the result is a document
    // without text rather than null.
    EXPECT_EQ(describe(*deep), QString());
}
