// Tests of the HTML text helpers, the entity and tag tables, the viewer's text routines and the histories.
#include "tests/helpviewer/helpfilebuilder.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/htmledit/htmltext.h"
#include "helpviewer/navigation.h"
#include "helpviewer/textroutines.h"

#include "tests/common/test_support.h"

#include "foundation/filer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace helpviewer;

// The tests pin down exact results of the HTML helpers, the text routines and the two histories,
// mostly on short literals chosen for their edge cases. Positions in the searched texts count from
// 1, and the position searches answer 0 when nothing is found. The file routines work on real
// files in a temporary folder. The histories are checked for what they drop and what they move,
// and the list of search terms also for coming back unchanged from a stream.
TEST(HtmlText, DecodeEntities)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Whatever is not converted must stay in the text letter by letter. Names respect case, so
    // "&AMP;" stays; "&#65;" and "&#x41;" both become "A", while "&#8364;", "&#5;" and the
    // malformed "&#abc;" are left alone, as are known HTML names such as "&times;" that are not
    // decoded here.
    const Case cases[] = {
        {"a &amp; b &lt;c&gt;", "a & b <c>"},
        {"x&nbsp;y", "x y"},
        {"&#65;&#8364;&#5;", "A&#8364;&#5;"},
        {"&hellip; &AMP;", "&hellip; &AMP;"},
        {"Gr&ouml;&szlig;e &Auml;", "Größe Ä"},
        {"& ohne Semikolon", "& ohne Semikolon"},
        {"&#x41;&#abc;", "A&#abc;"},
        {"&times;&divide;&copy;", "&times;&divide;©"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeEntities(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // A long text of ampersands without semicolons stays linear and unchanged.
    const QString ampersands(200000, QChar('&'));
    // Searching the rest of the text for a semicolon at each ampersand would take about 200000 *
    // 200000 / 2, or 20 billion, steps.
    EXPECT_EQ(DecodeEntities(ampersands), ampersands);
}

TEST(HtmlText, Tables)
{
    // The exact counts mean that whoever adds or removes an entry has to change the number here
    // too.
    EXPECT_EQ(HtmlEntityList().size(), 70);
    EXPECT_EQ(HtmlTagList().size(), 45);
    EXPECT_TRUE(std::is_sorted(HtmlEntityList().begin(), HtmlEntityList().end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
}

TEST(HtmlText, FindElementText)
{
    const QString text =
        QStringLiteral("<TABLE><tr></tr></TABLE><div id=a>x<DIV>y</div>z</div> Rest <div class=b>w</div>");
    int from = 1, len = 0, pos = 0;
    QString element;
    // Tag names match in any case and nested elements are counted: the inner DIV uses up the first
    // "</div>", so the element ends at the second. The table before it takes 24 characters, hence
    // pos 25; with a len of 30, from moves on to 55, just behind the element.
    ASSERT_TRUE(FindElementText(text, QStringLiteral("DIV"), QString(), false, from, len, pos, element));
    EXPECT_EQ(element, QStringLiteral("<div id=a>x<DIV>y</div>z</div>"));
    EXPECT_EQ(pos, 25);
    EXPECT_EQ(from, pos + len);
    ASSERT_TRUE(
        FindElementText(text, QStringLiteral("div"), QStringLiteral("class=b"), false, from = 1, len, pos, element));
    EXPECT_EQ(element, QStringLiteral("<div class=b>w</div>"));
    // "TAB" must not match the start of "<TABLE>". The assignment in the argument resets from and
    // still passes the variable itself, which the call may change.
    EXPECT_FALSE(FindElementText(text, QStringLiteral("TAB"), QString(), false, from = 1, len, pos, element));
    ASSERT_TRUE(FindElementText(text, QStringLiteral("table"), QString(), true, from = 1, len, pos, element));
    // With the flag set the opening tag alone is the result, and no closing tag is taken along.
    EXPECT_EQ(element, QStringLiteral("<TABLE>"));
    // An element that is never closed counts as not found, rather than reaching to the end of the
    // text.
    EXPECT_FALSE(FindElementText(QStringLiteral("<div>offen"), QStringLiteral("DIV"), QString(), false, from = 1, len,
                                 pos, element));
}

TEST(HtmlText, ElementEditing)
{
    const QString page = QStringLiteral("<head><script>a()</script><title>Titel</title></head>"
                                        "<body>x<SCRIPT src=1></script>y<div id=\"nav\">n</div></body>");
    // Both scripts go with their content, whatever the case of their tags and whether or not they
    // have attributes.
    EXPECT_EQ(RemoveElements(page, QStringLiteral("SCRIPT"), false),
              QStringLiteral("<head><title>Titel</title></head><body>xy<div id=\"nav\">n</div></body>"));
    EXPECT_EQ(RemoveDivElements(QStringLiteral("a<div id=\"nav\">n</div><div>b</div>"), QStringLiteral("id=\"nav\"")),
              QStringLiteral("a<div>b</div>"));
    // Only the two markers go and the content stays, in contrast to RemoveElements.
    EXPECT_EQ(RemoveTagMarkers(QStringLiteral("<body class=x>inhalt</BODY>"), QStringLiteral("body"), 1),
              QStringLiteral("inhalt"));
    EXPECT_EQ(ElementInnerText(QStringLiteral("<title>Titel</title>")), QStringLiteral("Titel"));
    EXPECT_EQ(ElementInnerText(QStringLiteral("<title></title>")), QString());
    EXPECT_EQ(ElementInnerText(QStringLiteral("kein Tag")), QString());
    const QString div = QStringLiteral("<p><div>a</div><b>");
    // The element starts at 4, behind "<p>", and is 12 characters long: 5 for "<div>", 1 for "a"
    // and 6 for "</div>". True inserts behind its opening tag, false in front of its closing tag.
    EXPECT_EQ(InsertIntoElement(div, QStringLiteral("X"), 4, true, 12), QStringLiteral("<p><div>Xa</div><b>"));
    EXPECT_EQ(InsertIntoElement(div, QStringLiteral("X"), 4, false, 12), QStringLiteral("<p><div>aX</div><b>"));
}

TEST(TextRoutines, Searches)
{
    EXPECT_EQ(PosText(QStringLiteral("ÄB"), QStringLiteral("xxäb"), 1), 3);
    // A start of 0 is not moved up to 1: the search fails although "b" stands at position 2.
    EXPECT_EQ(PosText(QStringLiteral("b"), QStringLiteral("abc"), 0), 0);
    EXPECT_EQ(PosText(QStringLiteral("bc"), QStringLiteral("abc"), 3), 0);
    EXPECT_EQ(PosTextBack(QStringLiteral("ab"), QStringLiteral("abxab"), 10), 1); // never at the very end
    // The start may lie beyond the text, 10 against a length of 6. Here the second "ab" has a
    // character behind it and is found.
    EXPECT_EQ(PosTextBack(QStringLiteral("AB"), QStringLiteral("abxabx"), 10), 4);
    QString between;
    // The result is the position of the opening delimiter, 2, not that of the text between, which
    // starts at 5.
    EXPECT_EQ(TextBetween(QStringLiteral("a<b>x</b>"), QStringLiteral("<B>"), QStringLiteral("</b>"), 1, between), 2);
    EXPECT_EQ(between, QStringLiteral("x"));
    // With the start -5 the last pair is hit and its brackets stay; the call after it, with true
    // and 1, replaces the first pair together with its brackets.
    EXPECT_EQ(ReplaceBetween(QStringLiteral("[a][b]"), QStringLiteral("["), QStringLiteral("]"), false, -5,
                             QStringLiteral("x")),
              QStringLiteral("[a][x]"));
    EXPECT_EQ(ReplaceBetween(QStringLiteral("[a][b]"), QStringLiteral("["), QStringLiteral("]"), true, 1,
                             QStringLiteral("x")),
              QStringLiteral("x[b]"));
    // The end marks are tried in the order of the list, not by their place in the text: ";" comes
    // first in the list, so the nearer "}" stays part of the value.
    EXPECT_EQ(TextAfterKey(QStringLiteral("k=1}2;"), QStringLiteral("k="), {QStringLiteral(";"), QStringLiteral("}")}),
              QStringLiteral("1}2"));
    EXPECT_EQ(TextAfterKey(QStringLiteral("k=1"), QStringLiteral("x"), {}), QString());
    // Fields count from 0, unlike the text positions; an index past the last field gives an empty
    // text.
    EXPECT_EQ(GetDelimitedField(QStringLiteral("a;b;c"), QChar(';'), 1), QStringLiteral("b"));
    EXPECT_EQ(GetDelimitedField(QStringLiteral("a;b;c"), QChar(';'), 3), QString());
    // Here the nearest mark decides: the comma comes first in the text, although the semicolon is
    // listed before it.
    EXPECT_EQ(TextBeforeAnyOf(QStringLiteral("ab,c;d"), QStringLiteral(";,")), QStringLiteral("ab"));
    EXPECT_EQ(TextAfterAnyOf(QStringLiteral("ab,c;d"), QStringLiteral(";,")), QStringLiteral("c;d"));
    EXPECT_EQ(FirstLineEllipsis(QStringLiteral("eins\r\nzwei")), QStringLiteral("eins \u2026"));
}

TEST(TextRoutines, Numbers)
{
    EXPECT_EQ(FirstNumberDef(QStringLiteral("L-3x"), 9), -3);
    EXPECT_EQ(FirstNumberDef(QStringLiteral("abc"), 9), 9);
    EXPECT_EQ(FirstNumberDef(QStringLiteral("x-"), 9), 9);
    // The minus sign after the digit belongs to the run that is read, and "1-2" is no number, so
    // the default comes back.
    EXPECT_EQ(FirstNumberDef(QStringLiteral("x1-2"), 9), 9);
    // The value exceeds 2147483647, the largest 32-bit int, and gives the default instead of a
    // wrapped number.
    EXPECT_EQ(FirstNumberDef(QStringLiteral("#99999999999"), 9), 9);
    EXPECT_EQ(TextToIntFrom(QStringLiteral("abc42"), 0, -1), 42);
    // Reading starts at the fifth character, in the middle of the digits, so only "2" is left.
    EXPECT_EQ(TextToIntFrom(QStringLiteral("abc42"), 5, -1), 2);
    // A letter behind the digits spoils the number, where FirstNumberDef would stop at it.
    EXPECT_EQ(TextToIntFrom(QStringLiteral("ab4c"), 0, -1), -1);
    int index = 2;
    EXPECT_EQ(NextChar(QStringLiteral("ab"), index), QChar('b'));
    EXPECT_EQ(NextChar(QStringLiteral("ab"), index), QChar(0));
    // The index moves on even when the end is passed: from 2 to 3 with "b", then to 4 with the
    // null character.
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(SameTextStart(QStringLiteral("abcd"), QStringLiteral("abxy"), 2));
    EXPECT_FALSE(SameTextStart(QStringLiteral("Abcd"), QStringLiteral("abxy"), 2));
    // Equal texts still fail when they are shorter than the two characters to be compared.
    EXPECT_FALSE(SameTextStart(QStringLiteral("a"), QStringLiteral("a"), 2));
    // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
    // one. The bytes F6 and DF are "ö" and "ß" in the Windows-1252 character set.
    EXPECT_EQ(AnsiTextFromPChar("Gr\xF6\xDF"
                                "e"),
              QStringLiteral("Größe"));
}

TEST(TextRoutines, Files)
{
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so the bytes are on disk before the path is
    // used.
    auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    const QString a = write(QStringLiteral("a.png"), QByteArray(5000, 'x'));
    const QString b = write(QStringLiteral("b.png"), QByteArray(5000, 'x'));
    // The same size as the other two, 5000 bytes, with only the last byte different, so neither
    // the sizes nor the first blocks can settle the comparison.
    const QString c = write(QStringLiteral("c.png"), QByteArray(4999, 'x') + 'y');
    EXPECT_TRUE(SameFileContent(a, b));
    EXPECT_FALSE(SameFileContent(a, c));
    // Neither path exists: names that differ only in case count as the same file without any
    // reading.
    EXPECT_TRUE(SameFileContent(QStringLiteral("/x/Gibt.Nicht"), QStringLiteral("/X/gibt.nicht")));
    EXPECT_FALSE(SameFileContent(a, dir.filePath(QStringLiteral("fehlt"))));

    QDir(dir.path()).mkdir(QStringLiteral("ziel"));
    const QString folder = dir.filePath(QStringLiteral("ziel"));
    // No file of that content yet: a copy under the first free numbered name.
    EXPECT_EQ(CopyFileToFolder(a, folder), QDir(folder).filePath(QStringLiteral("a1.png")));
    // The same content again is found among the numbered names (given without folder).
    EXPECT_EQ(CopyFileToFolder(a, folder), QStringLiteral("a1.png"));
    // Other content under the same name: the next free number.
    const QString other = write(QStringLiteral("ziel/a.png"), QByteArray("anders"));
    QDir(dir.path()).mkdir(QStringLiteral("quelle"));
    const QString third = write(QStringLiteral("quelle/a.png"), QByteArray("drittes"));
    EXPECT_EQ(CopyFileToFolder(third, folder), QDir(folder).filePath(QStringLiteral("a2.png")));
    // The file itself when the folder holds it under its own name with the same content.
    EXPECT_EQ(CopyFileToFolder(other, folder), other);
    EXPECT_TRUE(TempFileName(QStringLiteral("Img")).contains(QStringLiteral("~ZLM")));
    EXPECT_TRUE(TempFileName(QStringLiteral("Img")).endsWith(QStringLiteral("Img.tmp")));
}

TEST(Navigation, History)
{
    TTopic* topics[4];
    // Made-up addresses serve as topics, so the history may store and compare these pointers but
    // must not follow them.
    for (int i = 0; i < 4; ++i)
        topics[i] = reinterpret_cast<TTopic*>(std::intptr_t(0x1000 + i * 16));
    TNavHistory history;
    EXPECT_EQ(history.CurrentTopic(), nullptr);
    history.AddTopic(topics[0]);
    // Going back from the only entry gives null and leaves the index at 0.
    EXPECT_EQ(history.PrevTopic(), nullptr);
    EXPECT_EQ(history.Index(), 0);
    history.AddTopic(topics[1]);
    history.AddTopic(topics[2]);
    EXPECT_EQ(history.PrevTopic(), topics[1]);
    EXPECT_EQ(history.PrevTopic(), topics[0]);
    history.AddTopic(topics[3]);
    // The history stood on the first of three entries, so the new topic replaced the two ahead of
    // it: topics[0] and topics[3] remain.
    EXPECT_EQ(history.Count(), 2);
    EXPECT_FALSE(history.CanDoNext());
    EXPECT_TRUE(history.CanDoPrev());
    EXPECT_EQ(history.CurrentTopic(), topics[3]);
    for (int i = 0; i < 20; ++i)
        history.AddTopic(topics[i % 4]);
    // 2 entries plus 20 new ones. No topic follows itself, as the loop starts with topics[0] after
    // topics[3], and nothing is dropped up to this length.
    EXPECT_EQ(history.Count(), 22);
}

TEST(Navigation, SearchTermHistory)
{
    THistoryList box;
    for (int i = 1; i <= 15; ++i)
        box.AddHistory(QStringLiteral("Begriff %1").arg(i));
    // The list holds 14 terms with the newest in front, so the fifteenth pushed out "Begriff 1".
    EXPECT_EQ(box.Items.size(), 14);
    EXPECT_EQ(box.Items.first(), QStringLiteral("Begriff 15"));
    // Terms are compared without regard to case: the old entry goes and the new spelling moves to
    // the front, so the size stays 14.
    box.AddHistory(QStringLiteral("BEGRIFF 13"));
    EXPECT_EQ(box.Items.size(), 14);
    EXPECT_EQ(box.Items.first(), QStringLiteral("BEGRIFF 13"));
    EXPECT_EQ(box.Items.count(QStringLiteral("Begriff 13")), 0);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    {
        TWriter writer(&stream, 2048);
        box.WriteHistory(writer);
    }
    // Writing left the position at the end of the stream, where the reader would find nothing.
    stream.seek(0);
    THistoryList again;
    THelpReader reader(stream);
    again.ReadHistory(reader);
    EXPECT_EQ(again.Items, box.Items);
}
