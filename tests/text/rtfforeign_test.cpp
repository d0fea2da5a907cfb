// Tests of RTF that other programs write: line breaks after control words, tab stops, justification, shading, tables.
#include "tests/text/rtf_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rtftest;

namespace {

QByteArray withArial10(const char* body)
{
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\pard\\f0\\fs20 ") + body + "}";
}

// The style letters of a run ("-" for none), then its highlight and its size where they are not the default.
QString styleOf(const TRTFRun& r)
{
    const QString format = formatOf(r);
    QString style = format.section(QLatin1Char(' '), -1);
    if (r.HighlightIndex != 0)
        style += QStringLiteral(" h%1").arg(r.HighlightIndex);
    if (r.Size != 10)
        style += QStringLiteral(" %1pt").arg(double(r.Size));
    return style;
}

// The runs that hold text, their styles joined by "|".
QString stylesOf(const TRTFDocument& doc)
{
    QStringList styles;
    for (const TRTFParagraph& p : doc.Paragraphs)
        for (const TRTFRun& r : p.Runs)
            if (!r.Text.isEmpty())
                styles << styleOf(r);
    return styles.join(QLatin1Char('|'));
}

struct TForeignCase {
    const char* name;
    const char* body;   // after a header for 10-point Arial
    const char* runs;   // describe() of the document, UTF-8: what the RTF's words say
    const char* styles; // stylesOf() of the runs with text
    // How the first line is laid out in 10000 twips: per tab, where the text after it (up to the next tab)
    // meets its stop: "l" its start, "c" its middle, "r" its end, then the position in twips. "justified":
    // the paragraph laid out in 2000 twips opens space only at spaces.
    const char* layout = "";
};

const TForeignCase foreignCases[] = {
    // A line break ends a control word; the space after it is text.
    {"space after a word at a line break", "A{\\b\r\n B}{\\i\r\n C}\\par", "A| |B| |C|\xC2\xB6", "-|b|b|i|i"},
    {"one office suite's way of writing words", "Wir{\\loch\r\n und}{\\loch\r\n Sie}\\par", "Wir| |und| |Sie|\xC2\xB6",
     "-|-|-|-|-"},
    {"space after a number at a line break", "a\\fs24\r\n b\\par", "a| |b|\xC2\xB6", "-|- 12pt|- 12pt"},
    // Digits and "-" after a line break are text, not the word's parameter.
    {"digits after a line break", "\\b\r\n2024\\b0  Jahr\\par", "2024| |Jahr|\xC2\xB6", "b|-|-"},
    {"raised and lowered digits", "mc{\\super\\up6\r\n2} H{\\sub\\dn4\n2}O\\par", "mc|2| |H|2|O|\xC2\xB6",
     "-|^|-|-|_|-"},
    {"minus after a line break", "\\b\r\n-5 Grad\\par", "-5 |Grad|\xC2\xB6", "b|b"},
    {"a parameter does not run on across a line break", "\\fs2\r\n0 x\\par", "0 |x|\xC2\xB6", "- 1pt|- 1pt"},
    // Tab stops align the text up to the next tab, in the order of their positions.
    {"right stop aligns all words up to the paragraph end", "\\tqr\\tx5000 Links\\tab Rechts drei Worte\\par",
     "Links|\xE2\x86\x92|Rechts |drei |Worte|\xC2\xB6", "-|-|-|-|-", "r5000"},
    {"centre stop aligns all words", "\\tqc\\tx2500 a\\tab zwei Worte\\par", "a|\xE2\x86\x92|zwei |Worte|\xC2\xB6",
     "-|-|-|-", "c2500"},
    {"right stop over runs of other formats", "\\tqr\\tx5000 a\\tab {\\b fett} und {\\fs40 gross}\\par",
     "a|\xE2\x86\x92|fett| |und |gross|\xC2\xB6", "-|-|b|-|-|- 20pt", "r5000"},
    {"right stop aligns up to the next tab", "\\tqr\\tx5000\\tx6000 a\\tab b c\\tab d\\par",
     "a|\xE2\x86\x92|b |c|\xE2\x86\x92|d|\xC2\xB6", "-|-|-|-|-|-", "r5000 l6000"},
    {"stops are sorted by position", "\\tqr\\tx5000\\tqc\\tx2500 a\\tab Mitte\\tab Rechts\\par",
     "a|\xE2\x86\x92|Mitte|\xE2\x86\x92|Rechts|\xC2\xB6", "-|-|-|-|-", "c2500 r5000"},
    // Justified lines open space between words only.
    {"justification at spaces only",
     "\\qj B{\\b old}, {\\i kursiv}, B{\\b old}, {\\i kursiv}, B{\\b old}, {\\i kursiv}, B{\\b old}, {\\i kursiv}, "
     "B{\\b old}, {\\i kursiv}.\\par",
     "B|old|, |kursiv|, |B|old|, |kursiv|, |B|old|, |kursiv|, |B|old|, |kursiv|, |B|old|, |kursiv|.|\xC2\xB6",
     "-|b|-|i|-|-|b|-|i|-|-|b|-|i|-|-|b|-|i|-|-|b|-|i|-", "justified"},
    // Character shading shows as a highlight.
    {"character shading", "{\\colortbl;\\red255\\green255\\blue0;}a {\\chcbpat1 gelb} b\\par", "a |gelb| |b|\xC2\xB6",
     "-|- h1|-|-"},
    // Table cells are text, each cell ending with a tab; each row is a paragraph.
    {"table cells and rows",
     "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl Name\\cell Wert\\cell\\row\\pard\\intbl A\\cell B\\cell\\row",
     "Name|\xE2\x86\x92|Wert|\xE2\x86\x92|\xC2\xB6"
     "A|\xE2\x86\x92|B|\xE2\x86\x92|\xC2\xB6",
     "-|-|-|-|-|-|-|-", "l720"},
};

// The runs after tab K of a recorded line, up to the next tab: their left and right ends.
std::pair<float, float> textAfterTab(const TRTFLineRecord& line, int k)
{
    int tab = -1;
    float left = NAN, right = NAN;
    for (const TRTFLineItem& item : line.Items) {
        const bool isTab = item.Text.isEmpty() && item.Width > 0;
        if (isTab) {
            ++tab;
            continue;
        }
        if (tab != k || item.Text.isEmpty())
            continue;
        if (std::isnan(left))
            left = line.Offset + item.X;
        right = line.Offset + item.X + item.Width;
    }
    return {left, right};
}

void checkTabs(const TForeignCase& c)
{
    const TRecordedLayout l = layout(withArial10(c.body), 10000);
    ASSERT_FALSE(l.lines.empty());
    const QStringList stops = QString::fromLatin1(c.layout).split(QLatin1Char(' '));
    for (int k = 0; k < stops.size(); ++k) {
        const QChar kind = stops[k].at(0);
        const float stop = stops[k].mid(1).toFloat();
        const auto [left, right] = textAfterTab(l.lines[0], k);
        const float at = kind == QLatin1Char('l') ? left : kind == QLatin1Char('c') ? (left + right) / 2 : right;
        EXPECT_NEAR(at, stop, 1.0) << c.name << ": tab " << k << " text from " << left << " to " << right;
    }
}

// Every line but the last reaches the right limit, and where a run ends without a space the next run
// follows it without a gap.
void checkJustified(const TForeignCase& c)
{
    const float width = 2000;
    const TRecordedLayout l = layout(withArial10(c.body), width);
    ASSERT_GE(l.lines.size(), 3u) << c.name;
    for (size_t i = 0; i + 1 < l.lines.size(); ++i) {
        const std::vector<TRTFLineItem> items = textItems(l.lines[i]);
        EXPECT_NEAR(items.back().X + items.back().Width, width, 0.5) << c.name << ": line " << i;
        for (size_t k = 0; k + 1 < items.size(); ++k) {
            if (!items[k].Text.endsWith(QLatin1Char(' '))) {
                EXPECT_NEAR(items[k + 1].X, items[k].X + items[k].Width, 0.5)
                    << c.name << ": line " << i << " after " << items[k].Text.toStdString();
            }
        }
    }
}

void PrintTo(const TForeignCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfForeign : public ::testing::TestWithParam<TForeignCase> {};

TEST_P(RtfForeign, TextRunsAndLayout)
{
    const TForeignCase& c = GetParam();
    const auto doc = ReadRTF(withArial10(c.body));
    ASSERT_TRUE(doc);
    EXPECT_EQ(describe(*doc), QString::fromUtf8(c.runs)) << c.name;
    EXPECT_EQ(stylesOf(*doc), QString::fromLatin1(c.styles)) << c.name;
    const QByteArray layoutKind(c.layout);
    if (layoutKind == "justified")
        checkJustified(c);
    else if (!layoutKind.isEmpty())
        checkTabs(c);
}

INSTANTIATE_TEST_SUITE_P(Table, RtfForeign, ::testing::ValuesIn(foreignCases),
                         [](const ::testing::TestParamInfo<TForeignCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

} // namespace

TEST(RtfForeign, TabStopsAreKeptByPosition)
{
    const auto doc = ReadRTF(withArial10("\\tqr\\tx5000\\tqc\\tldot\\tx2500\\tx2500\\tx100 a\\par"));
    ASSERT_TRUE(doc);
    const std::vector<TRTFTab>& tabs = doc->Paragraphs[0].Tabs;
    ASSERT_EQ(tabs.size(), 4u);
    const TRTFTab expected[] = {
        {100, rtaLeft, rtlNone}, {2500, rtaCenter, rtlDots}, {2500, rtaLeft, rtlNone}, {5000, rtaRight, rtlNone}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs[i].Position, expected[i].Position) << i;
        EXPECT_EQ(tabs[i].Alignment, expected[i].Alignment) << i;
        EXPECT_EQ(tabs[i].Leader, expected[i].Leader) << i;
    }
}
