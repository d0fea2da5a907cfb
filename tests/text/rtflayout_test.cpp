// Tests of the RTF layout on recorded lines and items in twips: breaking, tabs, leaders, alignment, bullets.
#include "tests/text/rtf_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rtftest;

namespace {

// Arial (Liberation Sans) design widths in units of 1/2048 em; at 10 points the em is 200 twips.
constexpr double twipsPerUnit10pt = 200.0 / 2048;
constexpr double digit10pt = 1139 * twipsPerUnit10pt;
constexpr double comma10pt = 569 * twipsPerUnit10pt;

QByteArray arial10(const char* body)
{
    return QByteArray(
               "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\pard\\f0\\fs20 ")
           + body + "}";
}

float lineSpacing10pt()
{
    const TGPFontFamily arial(QStringLiteral("Arial"));
    return 200.0f * arial.GetLineSpacing(FontStyleRegular) / arial.GetEmHeight(FontStyleRegular);
}

float rightEdge(const TRTFLineItem& item, const TRTFLineRecord& line)
{
    return line.Offset + item.X + item.Width;
}

} // namespace

TEST(RtfLayout, TwipsOfAMillimetreGraphics)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&image, false, false);
    graphics.SetPageScale(0.1f);
    // The rectangle (0, 0, 254, 127) in tenths of a millimetre is 1440 × 720 twips.
    EXPECT_DOUBLE_EQ(254 * TwipsPerWorldUnit(&graphics), 1440);
    EXPECT_DOUBLE_EQ(127 * TwipsPerWorldUnit(&graphics), 720);
    const auto doc = read("{\\rtf1 a}");
    TRTFRenderer::TFont font(&graphics, doc.get());
    font.ChangeFont(0, 12, FontStyleRegular, ssNone);
    EXPECT_FLOAT_EQ(font.GPFont()->GetSize(), 240);
    font.ChangeFont(0, 12, FontStyleRegular, ssSuper);
    EXPECT_FLOAT_EQ(font.GPFont()->GetSize(), 144);
}

// Rich-edit text ends with a paragraph mark: the empty paragraph after it takes no line. Text without a
// mark is laid out all the same.
TEST(RtfLayout, LastParagraphOnlyWhenItHoldsSomething)
{
    const TRecordedLayout withMark = layout(arial10("Hello world\\par"), 5000);
    ASSERT_EQ(withMark.lines.size(), 1u);
    EXPECT_EQ(lineText(withMark.lines[0]), QStringLiteral("Hello+world"));
    EXPECT_FLOAT_EQ(withMark.height, std::nearbyint(lineSpacing10pt()));

    const TRecordedLayout withoutMark = layout(arial10("Hello world"), 5000);
    ASSERT_EQ(withoutMark.lines.size(), 1u);
    EXPECT_EQ(lineText(withoutMark.lines[0]), QStringLiteral("Hello+world"));

    const TRecordedLayout empty = layout(arial10(""), 5000);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.height, 0);
}

TEST(RtfLayout, WordsMoveToAFreshLineOrAreCutWhereTheLineEnds)
{
    const TRecordedLayout wide = layout(arial10("aaa bbbbbbbb\\par"), 14400);
    ASSERT_EQ(wide.lines.size(), 1u);
    const std::vector<TRTFLineItem> items = textItems(wide.lines[0]);
    const float second = items[1].Width;

    // Room for the second word on a line of its own, not after the first: it moves.
    const TRecordedLayout moved = layout(arial10("aaa bbbbbbbb\\par"), second + 10);
    ASSERT_EQ(moved.lines.size(), 2u);
    EXPECT_EQ(lineText(moved.lines[0]), QStringLiteral("aaa"));
    EXPECT_EQ(lineText(moved.lines[1]), QStringLiteral("bbbbbbbb"));
    EXPECT_EQ(moved.lines[1].Items[0].X, 0);

    // Narrower than the word itself: cut at the characters that fit, line after line, and no blank line
    // after the last piece.
    const float threeB = second * 3 / 8 + 1;
    const TRecordedLayout cut = layout(arial10("bbbbbbbb\\par"), threeB);
    ASSERT_EQ(cut.lines.size(), 3u);
    QString joined;
    for (const TRTFLineRecord& line : cut.lines) {
        for (const TRTFLineItem& item : textItems(line)) {
            EXPECT_LE(item.X + item.Width, threeB);
            joined += item.Text;
        }
    }
    EXPECT_EQ(joined, QStringLiteral("bbbbbbbb"));
    EXPECT_EQ(lineText(cut.lines[0]), QStringLiteral("bbb"));
    EXPECT_EQ(lineText(cut.lines[2]), QStringLiteral("bb"));

    // A last word that ends the line exactly ends the paragraph too.
    const TRecordedLayout exact = layout(arial10("aaa bbbbbbbb \\par"), items[1].X + second);
    ASSERT_EQ(exact.lines.size(), 1u);
    EXPECT_FLOAT_EQ(exact.height, std::nearbyint(lineSpacing10pt()));
}

TEST(RtfLayout, HyphenatedWordIsCutAfterItsLastHyphenThatFits)
{
    const QByteArray rtf = arial10("Tanz-Abend-Gesellschaft\\par");
    const TRecordedLayout wide = layout(rtf, 14400);
    const float whole = textItems(wide.lines[0])[0].Width;
    const TRecordedLayout cut = layout(rtf, whole - 10);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_EQ(lineText(cut.lines[0]), QStringLiteral("Tanz-Abend-"));
    EXPECT_EQ(lineText(cut.lines[1]), QStringLiteral("Gesellschaft"));
}

// Text of other programs: an optional hyphen shows only where the line breaks at it, a non-breaking space
// and a non-breaking hyphen hold their neighbours together.
TEST(RtfLayout, OptionalHyphensShowOnlyWhereTheLineBreaks)
{
    const QByteArray rtf = arial10("Silben\\-trennung\\par");
    const TRecordedLayout wide = layout(rtf, 14400);
    ASSERT_EQ(wide.lines.size(), 1u);
    EXPECT_EQ(lineText(wide.lines[0]), QStringLiteral("Silbentrennung"));
    const TRecordedLayout plain = layout(arial10("Silbentrennung\\par"), 14400);
    EXPECT_FLOAT_EQ(textItems(wide.lines[0])[0].Width, textItems(plain.lines[0])[0].Width);

    const float whole = textItems(wide.lines[0])[0].Width;
    const TRecordedLayout cut = layout(rtf, whole - 10);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_EQ(lineText(cut.lines[0]), QStringLiteral("Silben-"));
    EXPECT_EQ(lineText(cut.lines[1]), QStringLiteral("trennung"));
    EXPECT_LE(rightEdge(textItems(cut.lines[0])[0], cut.lines[0]), whole - 10);
}

TEST(RtfLayout, NonBreakingSpaceAndHyphenKeepTheirNeighboursTogether)
{
    for (const char* body : {"Preis 12,50\\~EUR\\par", "Preis Tanz\\_Abend\\par"}) {
        SCOPED_TRACE(body);
        const TRecordedLayout wide = layout(arial10(body), 14400);
        ASSERT_EQ(wide.lines.size(), 1u);
        const std::vector<TRTFLineItem> items = textItems(wide.lines[0]);
        ASSERT_EQ(items.size(), 2u);
        // Room for the pair on a line of its own but not after the first word: it moves whole.
        const TRecordedLayout moved = layout(arial10(body), items[1].Width + 10);
        ASSERT_EQ(moved.lines.size(), 2u);
        EXPECT_EQ(lineText(moved.lines[1]), items[1].Text);
    }
    const TRecordedLayout price = layout(arial10("12,50\\~EUR\\par"), 14400);
    EXPECT_EQ(lineText(price.lines[0]), QString::fromUtf8("12,50\xC2\xA0"
                                                          "EUR"));
}

struct TTabCase {
    const char* name;
    const char* body;
    double expectedEdge; // twips; where the measured point of the text after the tab lies
    int edgeKind;        // 0 right end, 1 centre, 2 end of the digits before the comma, 3 start
};

class RtfLayoutTabs : public ::testing::TestWithParam<TTabCase> {};

TEST_P(RtfLayoutTabs, TextAfterTheTab)
{
    const TTabCase& c = GetParam();
    const TRecordedLayout l = layout(arial10(c.body), 10000);
    ASSERT_EQ(l.lines.size(), 1u) << c.name;
    const std::vector<TRTFLineItem>& items = l.lines[0].Items;
    ASSERT_GE(items.size(), 3u);
    const TRTFLineItem& text = items[2];
    double measured = 0;
    switch (c.edgeKind) {
    case 0: measured = text.X + text.Width; break;
    case 1: measured = text.X + text.Width / 2; break;
    case 2: measured = text.X + 2 * digit10pt; break;
    default: measured = text.X; break;
    }
    EXPECT_NEAR(measured, c.expectedEdge, 1.0) << c.name;
    // The tab item reaches from the end of the text before it to the text after it.
    EXPECT_NEAR(items[1].X + items[1].Width, text.X, 0.01) << c.name;
}

const TTabCase tabCases[] = {
    {"left stop", "\\tx2880 a\\tab 12,50\\par", 2880, 3},
    {"right stop", "\\tqr\\tx2880 a\\tab 12,50\\par", 2880, 0},
    {"centred stop", "\\tqc\\tx2880 a\\tab 12,50\\par", 2880, 1},
    {"decimal stop: the comma at 2880", "\\tqdec\\tx2880 a\\tab 12,50\\par", 2880, 2},
    {"decimal stop without digits aligns like a right stop", "\\tqdec\\tx2880 a\\tab x\\par", 2880, 0},
    {"no stops: the next multiple of 720", "a\\tab b\\par", 720, 3},
    {"past the last stop: default stops", "\\tx300 aaaaaaa\\tab b\\par", 1440, 3},
    {"hanging first line: the tab goes to the left indent", "\\fi-720\\li720 1.\\tab Text\\par", 720, 3},
    {"hanging first line: a stop before the left indent is taken", "\\fi-1440\\li1440\\tx500 1.\\tab Text\\par", 500,
     3},
};

INSTANTIATE_TEST_SUITE_P(Table, RtfLayoutTabs, ::testing::ValuesIn(tabCases),
                         [](const ::testing::TestParamInfo<TTabCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(RtfLayout, RightTabHandsTheHandDerivedWidth)
{
    // "12,50" is four digits and a comma wide; rounded, it is what the right stop subtracts.
    const TRecordedLayout l = layout(arial10("\\tqr\\tx2880 a\\tab 12,50\\par"), 10000);
    const TRTFLineItem& text = l.lines[0].Items[2];
    EXPECT_NEAR(text.X, 2880 - std::nearbyint(4 * digit10pt + comma10pt), 0.01);
    EXPECT_NEAR(text.Width, 4 * digit10pt + comma10pt, 0.5);
}

TEST(RtfLayout, DotLeaderFillsTheGapUpToTheNumber)
{
    const TRecordedLayout l = layout(arial10("\\tqr\\tldot\\tx4320 Name\\tab 12\\par"), 10000);
    ASSERT_EQ(l.lines.size(), 1u);
    const std::vector<TRTFLineItem>& items = l.lines[0].Items;
    ASSERT_EQ(items.size(), 3u);
    const TRTFLineItem& leader = items[1];
    EXPECT_TRUE(leader.Leader);
    EXPECT_EQ(leader.Text, QString(255, QLatin1Char('.')));
    EXPECT_NEAR(leader.X, items[0].X + items[0].Width, 0.01);
    EXPECT_NEAR(leader.X + leader.Width, items[2].X, 0.01);
    EXPECT_NEAR(items[2].X + items[2].Width, 4320, 1.0);
    const std::pair<const char*, char> leaders[] = {
        {"\\tlhyph", '-'}, {"\\tlul", '_'}, {"\\tlth", '~'}, {"\\tleq", '='}};
    for (const auto& [word, ch] : leaders) {
        const QByteArray body = QByteArray("\\tqr") + word + "\\tx4320 Name\\tab 12\\par";
        const TRecordedLayout other = layout(arial10(body.constData()), 10000);
        EXPECT_EQ(other.lines[0].Items[1].Text, QString(255, QLatin1Char(ch))) << word;
    }
}

// Every line but the last ends at the right limit; a line with a tab, and every later line of the
// paragraph, keeps its natural spacing.
TEST(RtfLayout, JustifiedLinesReachTheRightLimitUntilATab)
{
    const QByteArray words = "Einladung zum Sommerfest mit Kaffee und Kuchen, Musik und Tanz bis spaet in die Nacht. ";
    const TRecordedLayout l = layout(arial10(("\\qj " + words + words + "\\par").constData()), 3000);
    ASSERT_GE(l.lines.size(), 4u);
    for (size_t i = 0; i + 1 < l.lines.size(); ++i) {
        const std::vector<TRTFLineItem> items = textItems(l.lines[i]);
        EXPECT_NEAR(rightEdge(items.back(), l.lines[i]), 3000, 0.5) << "line " << i;
    }
    const std::vector<TRTFLineItem> last = textItems(l.lines.back());
    EXPECT_LT(rightEdge(last.back(), l.lines.back()), 2990);

    // With a tab, that line and the later ones keep one space between words.
    const TRecordedLayout tabbed =
        layout(arial10(("\\qj " + words + "a\\tab b " + words + words + "\\par").constData()), 3000);
    const float space = float(569 * twipsPerUnit10pt);
    bool seenTab = false;
    for (size_t i = 0; i + 1 < tabbed.lines.size(); ++i) {
        const TRTFLineRecord& line = tabbed.lines[i];
        const std::vector<TRTFLineItem>& items = line.Items;
        const bool hasTab = std::any_of(items.begin(), items.end(),
                                        [](const TRTFLineItem& item) { return item.Text.isEmpty() && item.Width > 0; });
        seenTab = seenTab || hasTab;
        if (!seenTab) {
            EXPECT_NEAR(rightEdge(textItems(line).back(), line), 3000, 0.5) << "line " << i;
            continue;
        }
        for (size_t k = 0; k + 1 < items.size(); ++k) {
            if (items[k].Text.isEmpty() || items[k + 1].Text.isEmpty())
                continue;
            EXPECT_NEAR(items[k + 1].X - items[k].X - items[k].Width, space, 0.01) << "line " << i << " item " << k;
        }
    }
    EXPECT_TRUE(seenTab);
}

// Alignment places the text between the left indent and the right limit, also with indents.
TEST(RtfLayout, AlignmentPlacesTextBetweenTheIndents)
{
    const TRecordedLayout centred = layout(arial10("\\qc\\li1000\\ri500 abc\\par"), 5000);
    const TRTFLineItem& c = centred.lines[0].Items[0];
    EXPECT_NEAR(centred.lines[0].Offset + c.X + c.Width / 2, (1000 + 4500) / 2.0, 0.5);

    const TRecordedLayout right = layout(arial10("\\qr\\li1000\\ri500 abc\\par"), 5000);
    EXPECT_NEAR(rightEdge(right.lines[0].Items[0], right.lines[0]), 4500, 0.01);

    // Without indents the centre lies in the middle of the width.
    const TRecordedLayout plain = layout(arial10("\\qc abc\\par"), 5000);
    const TRTFLineItem& p = plain.lines[0].Items[0];
    EXPECT_NEAR(plain.lines[0].Offset + p.X + p.Width / 2, 2500, 0.5);
}

TEST(RtfLayout, BulletInAHangingIndent)
{
    // A narrow bullet: the text starts at the left indent.
    const TRecordedLayout bullet = layout(
        arial10("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 Item\\par"),
        5000);
    ASSERT_EQ(bullet.lines.size(), 1u);
    EXPECT_FLOAT_EQ(bullet.lines[0].Items[0].X, 360);
    // A number wider than the hanging part: the text follows it after a space of the bullet font.
    const TRecordedLayout number = layout(arial10("{\\pntext\\f0 10.\\tab}\\fi-100\\li100 Item\\par"), 5000);
    const double at8pt = 160.0 / 2048;
    EXPECT_NEAR(number.lines[0].Items[0].X, (1139 * 2 + 569) * at8pt + 569 * at8pt, 0.5);
    // Later lines start at the left indent.
    const TRecordedLayout wrapped =
        layout(arial10("{\\pntext\\f0 1.\\tab}\\fi-360\\li360 aaaa bbbb cccc dddd eeee ffff\\par"), 1500);
    ASSERT_GE(wrapped.lines.size(), 2u);
    for (const TRTFLineRecord& line : wrapped.lines)
        EXPECT_FLOAT_EQ(line.Items[0].X, 360);
}

// The layout always moves on: a font larger than the whole width, or indents past it, set one
// character per line instead of looping.
TEST(RtfLayout, OversizedTextStillAdvancesLineByLine)
{
    const struct {
        const char* body;
        size_t lines;
    } cases[] = {
        {"\\fs3276 WWW\\par", 3},
        {"\\li20000 abc\\par", 3},
        {"\\ri20000 abc\\par", 3},
        {"\\fi-20000 abc\\par", 1},
        {"\\li-31680\\fi-31680\\ri-31680 abc\\par", 1},
        {"\\fs3276 W\\line WW\\line\\par", 4},
    };
    for (const auto& c : cases) {
        const TRecordedLayout l = layout(arial10(c.body), 1440);
        EXPECT_EQ(l.lines.size(), c.lines) << c.body;
        QString joined;
        for (const TRTFLineRecord& line : l.lines)
            joined += lineText(line);
        EXPECT_EQ(joined.size(), 3) << c.body;
    }
}

TEST(RtfLayout, LineBreaksAndBlankLines)
{
    const TRecordedLayout l = layout(arial10("a\\line\\line b\\par\\par c\\par"), 5000);
    ASSERT_EQ(l.lines.size(), 5u);
    const float h = std::nearbyint(lineSpacing10pt());
    const QStringList texts = {QStringLiteral("a"), QString(), QStringLiteral("b"), QString(), QStringLiteral("c")};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lineText(l.lines[i]), texts[int(i)]) << i;
        EXPECT_FLOAT_EQ(l.lines[i].Y, float(i) * h) << i;
    }
    EXPECT_FLOAT_EQ(l.height, 5 * h);
    // An empty first paragraph takes the height of its own font.
    const TRecordedLayout first = layout(arial10("\\fs40\\par x\\par"), 5000);
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_NEAR(first.lines[1].Y, 2 * lineSpacing10pt(), 1);
}

TEST(RtfLayout, SuperscriptAndSubscriptKeepTheFullLineHeight)
{
    const TRecordedLayout super = layout(arial10("\\super x\\par"), 5000);
    const TRecordedLayout sub = layout(arial10("\\sub x\\par"), 5000);
    const TRecordedLayout plain = layout(arial10("x\\par"), 5000);
    EXPECT_NEAR(super.lines[0].Height, plain.lines[0].Height, 0.01);
    EXPECT_NEAR(sub.lines[0].Height, plain.lines[0].Height, 0.01);
    EXPECT_EQ(super.lines[0].Items[0].SuperSub, ssSuper);
    EXPECT_EQ(sub.lines[0].Items[0].SuperSub, ssSub);
    // At 60 % of the size the x is 60 % as wide.
    EXPECT_NEAR(super.lines[0].Items[0].Width, 0.6 * plain.lines[0].Items[0].Width, 0.01);
}

TEST(RtfLayout, UnderlineThicknessCarriesOverAnUnderlinedSpan)
{
    const TRecordedLayout l = layout(arial10("\\ul\\fs40 big \\fs20 small \\ulnone plain\\par"), 10000);
    const std::vector<TRTFLineItem>& items = l.lines[0].Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Underline, ruSingle);
    EXPECT_GT(items[0].UnderlineThickness, 0);
    EXPECT_FLOAT_EQ(items[1].UnderlineThickness, items[0].UnderlineThickness);
    EXPECT_EQ(items[2].Underline, ruNone);
    EXPECT_EQ(items[2].UnderlineThickness, 0);
}

TEST(RtfLayout, BottomLimitEndsTheLayoutAtTheFirstLineThatDoesNotFit)
{
    const float h = std::nearbyint(lineSpacing10pt());
    const auto doc = ReadRTF(arial10("one\\par two\\par three\\par four\\par"));
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&image, false, true);
    TRTFRenderer renderer(&graphics, doc.get(), 5000, 3 * h + 5);
    renderer.SetBottomLimit(3 * h + 5);
    std::vector<TRTFLineRecord> lines;
    renderer.SetRecorder(&lines);
    EXPECT_FLOAT_EQ(renderer.LayoutAll(false), 3 * h);
    EXPECT_EQ(lines.size(), 3u);
}

// A run far longer than a line is broken line by line, each line as full as it can be.
TEST(RtfLayout, LongRunsBreakIntoFullLines)
{
    const QByteArray word(1000, 'a');
    const TRecordedLayout l = layout(arial10(word + "\\par"), 3000);
    // 26 of Arial's "a" (1139/2048 em) fit 3000 twips, 27 do not.
    ASSERT_EQ(l.lines.size(), 39u);
    QString joined;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const QString text = lineText(l.lines[i]);
        EXPECT_EQ(text.size(), i + 1 < l.lines.size() ? 26 : 1000 - 38 * 26) << i;
        joined += text;
    }
    EXPECT_EQ(joined, QString::fromLatin1(word));
    // A run of a few hundred thousand characters takes no more than its lines.
    const TRecordedLayout huge = layout(arial10(QByteArray(300000, 'i') + "\\par"), 3000);
    EXPECT_GT(huge.lines.size(), 1000u);
}
