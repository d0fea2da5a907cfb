// The topic display in edit mode, driven for real (offscreen engine): queries, walks, search, repairs,
// paragraph lists, behaviours, keys and marks. Cases are fixture HTML with "[" and "]" for the selection and
// "|" for a caret; the page's body is replaced per case and read back as body.innerHTML, the expected text
// normalised through the engine the same way.
#include "tests/common/test_support.h"
#include "tests/helpviewer/editpage.h"
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/css/htmllists.h"
#include "helpviewer/htmledit/elementlists.h"
#include "helpviewer/htmledit/orvhtmledit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QWebEngineScript>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>

using namespace helpviewer;
using hvtest::WaitFor;
using edittest::Await;
using edittest::AwaitDone;
using edittest::TEditPage;

namespace {

// The initialiser runs PrepareWebEngine during static initialisation, before main builds an
// application object. The constant is read nowhere; it is there for this side effect, which is why
// it carries maybe_unused.
[[maybe_unused]] const bool editEngineReady = hvtest::PrepareWebEngine();

// The page stays loaded while the cases replace its body, so this head applies to each of them.
// Font, size and margin are fixed because some tests measure line heights and pixels. P.Kern is
// the class rule that RulesAndFormattingInForce looks up and finds in force on a paragraph.
const QString BasePage =
    QStringLiteral("<html><head><style>body{font-family:'Liberation Sans';font-size:16px;margin:8px} "
                   "P.Kern{color:#112233}</style></head><body><p>x</p></body></html>");

// One loaded page serves all tests of this suite, since only the body is replaced per case.
// Whatever else a test changes stays: style rules, display settings and handlers. A test therefore
// puts settings back, and clears handlers whose lambdas refer to its own local variables, before
// it returns.
class HtmlEdit : public ::testing::Test {
protected:
    // The page is assigned before the load is asserted. A failed load leaves this function at the
    // ASSERT, and TearDownTestSuite still finds the object to delete.
    static void SetUpTestSuite()
    {
        page = new TEditPage;
        ASSERT_TRUE(page->Load(BasePage));
    }
    // The page is deleted within the test run and not left to static destruction. Setting the
    // pointer to null lets a later SetUpTestSuite, as with repeated runs, start afresh.
    static void TearDownTestSuite()
    {
        delete page;
        page = nullptr;
    }
    // Valid only between the suite's set-up and tear-down, because it dereferences the shared
    // page.
    TOrvHTMLEdit& edit() { return *page->Edit; }
    static TEditPage* page;
};
TEditPage* HtmlEdit::page = nullptr;

// A question put to the page without changing it. The answers are brought to text so that
// elements, counts and truth values fit one table: a tag name or "nil" for no element, a number,
// or "0" and "1" for a bool.
struct TQueryCase {
    const char* Fixture;
    std::function<QString(TEditPage&)> Query;
    const char* Expected;
};

} // namespace

TEST_F(HtmlEdit, ElementQueriesAndSelection)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    // Await turns a call that answers through a callback into one that returns the answer; its
    // template argument names the type the callback delivers. The lambda asks afresh each time, so
    // it speaks of the caret of the case in hand.
    auto current = [&] { return Await<THtmlElementRef>([&](auto done) { e.GetCurrentElement(done); }); };
    // Makes a table entry for one tag name. The name is captured by value because the returned
    // function runs after this call has ended; the editor and the page outlive the table and are
    // captured by reference.
    auto type = [&](const QString& name) {
        return [name, &e, &p](TEditPage&) {
            return p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetElementType(name, {}, d); }));
        };
    };
    // The rows fix the limits of each query more than its plain success. GetParaElement, for
    // instance, counts a PRE as a paragraph only when its first argument is true, so the same
    // fixture stands twice with different answers.
    const TQueryCase cases[] = {
        {"<p>a|b</p>", type(QStringLiteral("TD")), "nil"},
        {"<table><tbody><tr><td>a|b</td></tr></tbody></table>", type(QStringLiteral("TD")), "TD"},
        {"<pre>a|b</pre>",
         [&](TEditPage&) { return p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetParaElement(true, {}, d); })); },
         "PRE"},
        {"<pre>a|b</pre>",
         [&](TEditPage&) { return p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetParaElement(false, {}, d); })); },
         "nil"},
        {"<p>a|b</p>",
         [&](TEditPage&) {
             // The search begins above the element handed in. The caret's element is the P itself,
             // and above it come only BODY and HTML, so asking for a P gives none.
             return p.Tag(
                 Await<THtmlElementRef>([&](auto d) { e.FindParentElement(current(), QStringLiteral("P"), d); }));
         },
         "nil"},
        // The link around a caret; none for a selection that runs past the link's end, none for a target.
        {"<p><a href=\"t.htm\">li|nk</a> text</p>",
         [&](TEditPage&) { return p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetHrefElement({}, d); })); }, "A"},
        {"<p><a href=\"t.htm\">li[nk</a> te]xt</p>",
         [&](TEditPage&) { return p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetHrefElement({}, d); })); }, "nil"},
        {"<p><a name=\"m\">ma|rk</a></p>",
         [&](TEditPage&) { return p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetHrefElement({}, d); })); }, "nil"},
        {"<p>a|b</p><p>c</p>",
         [&](TEditPage&) {
             // A bare caret selects nothing: the count is 0 although the caret stands inside a P.
             return QString::number(
                 Await<THtmlElementRefs>([&](auto d) { e.GetSelectedElements(QStringLiteral("P"), d); }).size());
         },
         "0"},
        {"<p>a[b</p><p>c]d</p><p>e</p>",
         [&](TEditPage&) {
             // Paragraphs that are only partly covered count as well. The selection begins inside
             // the first P and ends inside the second, which makes 2; the third is not touched.
             return QString::number(
                 Await<THtmlElementRefs>([&](auto d) { e.GetSelectedElements(QStringLiteral("P"), d); }).size());
         },
         "2"},
        // A plain word in two FONTs: the inner FONT's tag first, then the outer one's.
        {"<p><font style=\"color:red\"><font size=\"2\">a [wort] b</font></font></p>",
         [&](TEditPage&) { return Await<QString>([&](auto d) { e.GetSelOuterHTML(d); }); },
         "<font style=\"color:red\"><font size=\"2\">wort</FONT></FONT>"},
        {"<p><span class=\"a\">x[y</span>z]w</p>",
         [&](TEditPage&) { return Await<QString>([&](auto d) { e.GetCurrentSpanClass(d); }); }, "*"},
        {"<p><span class=\"a\">x[y]z</span></p>",
         [&](TEditPage&) { return Await<QString>([&](auto d) { e.GetCurrentSpanClass(d); }); }, "a"},
        {"<p>x[y]z</p>", [&](TEditPage&) { return Await<QString>([&](auto d) { e.GetCurrentSpanClass(d); }); }, ""},
        {"<p><b>a[b]c</b></p>",
         [&](TEditPage&) {
             // Only the markup between the selection's two ends is searched. Here both ends lie
             // inside the B, so the tag around them is not part of it and the answer is 0.
             return QString::number(Await<bool>([&](auto d) { e.RangeHasHtmlText({QStringLiteral("<B")}, d); }));
         },
         "0"},
        {"<p>a[b<b>c]</b></p>",
         [&](TEditPage&) {
             // Here the selection runs over the start of the B, so its tag lies in the range. It
             // is found although the fixture writes it in small letters and the text searched for
             // is in capitals.
             return QString::number(Await<bool>([&](auto d) { e.RangeHasHtmlText({QStringLiteral("<B>")}, d); }));
         },
         "1"},
        // Section frames by a class that begins with "section", in that case only.
        {"<div class=\"sectionX\"><p>a|b</p></div>",
         [&](TEditPage&) { return QString::number(Await<bool>([&](auto d) { e.InSectionFrame({}, d); })); }, "1"},
        {"<div class=\"Section\"><p>a|b</p></div>",
         [&](TEditPage&) { return QString::number(Await<bool>([&](auto d) { e.InSectionFrame({}, d); })); }, "0"},
        {"<div contenteditable=\"true\"><div><p>a|b</p></div></div>",
         [&](TEditPage&) { return QString::number(Await<bool>([&](auto d) { e.InSectionFrame({}, d); })); }, "0"},
        {"<div contenteditable=\"true\"><p>a|b</p></div>",
         [&](TEditPage&) { return QString::number(Await<bool>([&](auto d) { e.InSectionFrame({}, d); })); }, "1"},
        {"<table id=\"a\"><tbody><tr><td>1</td></tr></tbody></table><table id=\"b\"><tbody><tr><td>2|</td></tr></tbody></table>",
         [&](TEditPage&) {
             // The table given is #b and the answer is #a: the search looks at what precedes the
             // table and does not return the table it started from.
             return Await<THtmlElementRef>([&](auto d) { e.GetTableAbove(p.Query(QStringLiteral("#b")), d); }).Id;
         },
         "a"},
        {"<p>a|b</p>",
         [&](TEditPage&) { return Await<QStringList>([&](auto d) { e.GetAllTags(current(), d); }).join(u','); },
         "P,BODY,HTML"},
        {"<p>a|b</p>", [&](TEditPage&) { return p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetDivTag(d); })); },
         "nil"},
        {"<div id=\"d\"><p>a|b</p></div>",
         [&](TEditPage&) { return Await<THtmlElementRef>([&](auto d) { e.GetDivTag(d); }).Id; }, "d"},
        {"<div class=\"box x\"><p class=\"k\"><span>a|b</span></p></div>",
         [&](TEditPage&) {
             // On the way up from the SPAN the P is passed over, since its class is k. The DIV is
             // the answer although P was the tag asked for, and "box" matches as one name of the
             // class list "box x".
             return p.Tag(Await<THtmlElementRef>(
                 [&](auto d) { e.GetElement(QStringLiteral("P"), QStringLiteral("box"), {}, d); }));
         },
         "DIV"},
        // Two empty FONTs on one line are two elements.
        {"<p><font id=\"f1\"></font><font id=\"f2\"></font>|x</p>",
         [&](TEditPage&) {
             return QString::number(SameElement(p.Query(QStringLiteral("#f1")), p.Query(QStringLiteral("#f2"))));
         },
         "0"},
        {"<p><font id=\"f1\"></font>|x</p>",
         [&](TEditPage&) {
             // Two separate queries give two references to one FONT. SameElement has to see the
             // same element behind both, while the row before shows that two equal-looking FONTs
             // stay apart.
             return QString::number(SameElement(p.Query(QStringLiteral("#f1")), p.Query(QStringLiteral("font"))));
         },
         "1"},
    };
    // Case sets body and selection before the query runs, so the rows do not depend on one
    // another. EXPECT lets the remaining rows run after a failure, and the fixture in the message
    // tells which row it was.
    for (const TQueryCase& c : cases) {
        p.Case(QString::fromUtf8(c.Fixture));
        EXPECT_EQ(c.Query(p), QString::fromUtf8(c.Expected)) << c.Fixture;
    }

    // A control selection is the element; any caret move ends it.
    p.Case(QStringLiteral("<p>a|b<img id=\"i\" width=\"10\" height=\"10\"></p>"));
    e.SelectElement(p.Query(QStringLiteral("img")));
    EXPECT_EQ(p.SelectionType(), QStringLiteral("Control"));
    EXPECT_EQ(p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetCurrentImgElement(d); })), QStringLiteral("IMG"));
    // The control selection is ended by a caret move in the same paragraph. The new selection type
    // is waited for and not read at once, because it follows the move with a delay.
    e.MoveCaret(p.PointerAt(QStringLiteral("p"), TAdjacency::AfterBegin));
    EXPECT_TRUE(WaitFor([&] { return p.SelectionType() == QStringLiteral("None"); }));
}

TEST_F(HtmlEdit, RulesAndFormattingInForce)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    // Rule selectors match in any case; a missing rule is created in the last sheet.
    auto found = Await<std::tuple<bool, QString>>([&](auto d) { e.FindRuleStyle(QStringLiteral("p.kern"), d); });
    EXPECT_TRUE(std::get<0>(found));
    // The text is the engine's own spelling of the declaration, not the one in the style sheet.
    // #112233 comes back as rgb(17, 34, 51), since hex 11, 22 and 33 are 17, 34 and 51, and a
    // semicolon is added.
    EXPECT_EQ(std::get<1>(found), QStringLiteral("color: rgb(17, 34, 51);"));
    // The order of the three lookups matters. The first has to miss so that GetRuleStyle creates
    // the rule, and the third then shows that it really stands in the page. The rule stays in the
    // head after this test, because the cases replace the body only.
    EXPECT_FALSE(
        std::get<0>(Await<std::tuple<bool, QString>>([&](auto d) { e.FindRuleStyle(QStringLiteral("P.Neu"), d); })));
    EXPECT_EQ(Await<QString>([&](auto d) { e.GetRuleStyle(QStringLiteral("P.Neu"), QStringLiteral("color: red"), d); }),
              QStringLiteral("color: red;"));
    EXPECT_TRUE(
        std::get<0>(Await<std::tuple<bool, QString>>([&](auto d) { e.FindRuleStyle(QStringLiteral("P.Neu"), d); })));

    // From BODY down: the class rule, then the inline style.
    p.Case(QStringLiteral("<p class=\"Kern\"><font style=\"font-weight: bold\">a|b</font></p>"));
    const THtmlElementRef font = p.Query(QStringLiteral("font"));
    // The two values come from different levels: the colour from the class rule on the P, the bold
    // state from the style attribute of the FONT inside it. The colour is delivered in hex form
    // here, unlike the rule text above.
    const THtmlFontStyles styles = Await<THtmlFontStyles>([&](auto d) { e.GetCurrentFontStyle(font, d); });
    EXPECT_EQ(styles.fsFgColor, QStringLiteral("#112233"));
    EXPECT_EQ(styles.fsBold, cbChecked);

    // Over a selection that is partly bold the bold state is mixed; at a caret it is the element's own.
    p.Case(QStringLiteral("<p>a[b<font style=\"font-weight: bold\">c]d</font></p>"));
    // The selection covers the plain "b" and the bold "c", and the grayed state of the three-state
    // value stands for that mixture.
    EXPECT_EQ(Await<THtmlFontStyles>([&](auto d) { e.GetAllFontStyles(d); }).fsBold, cbGrayed);
    p.Case(QStringLiteral("<p><font style=\"font-weight: bold\">c|d</font></p>"));
    EXPECT_EQ(Await<THtmlFontStyles>([&](auto d) { e.GetAllFontStyles(d); }).fsBold, cbChecked);
    // AllStyles answers without a callback, from the result fetched last. The fetch before this
    // one gave the grayed state, so a value left over from it would show here.
    EXPECT_EQ(e.AllStyles().fsBold, cbChecked);

    p.Case(QStringLiteral("<div style=\"background-color: rgb(0, 128, 255)\"><p>a|b</p></div>"));
    // The colour is found on the DIV although the caret is in the P within it. TColor keeps blue
    // in the high byte: rgb(0, 128, 255) has blue FF, green 80 and red 00, which gives 0xFF8000.
    EXPECT_EQ(Await<TColor>([&](auto d) { e.GetCurrentBgColor({}, d); }), TColor(0xFF8000));
}

namespace {

// A change made to the page and the body expected after it. The texts are plain pointers, so
// whoever fills the table keeps the characters alive until the run is over.
struct THtmlCase {
    const char* Fixture;
    std::function<void(TEditPage&)> Operation;
    const char* Expected;
};

// Runs each row from fixture to comparison. The expected text goes through the engine as well, so
// that differences in how markup is written out do not count as failures. An operation has to wait
// for its own completion, as the body is read directly after it.
void RunHtmlCases(TEditPage& p, const std::vector<THtmlCase>& cases)
{
    for (const THtmlCase& c : cases) {
        p.Case(QString::fromUtf8(c.Fixture));
        c.Operation(p);
        EXPECT_EQ(p.Body(), p.Norm(QString::fromUtf8(c.Expected))) << c.Fixture;
    }
}

} // namespace

TEST_F(HtmlEdit, WalksParagraphGuaranteesAndPrimitives)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    // Makes a fresh pair of pointers at the two ends of the body. The element walks move the
    // pointer they start from, so a pair that has been used no longer spans the whole body.
    auto range = [&] {
        return std::make_pair(p.PointerAt(QStringLiteral("body"), TAdjacency::AfterBegin),
                              p.PointerAt(QStringLiteral("body"), TAdjacency::BeforeEnd));
    };

    // A tag given skips other elements but still descends into them.
    p.Case(QStringLiteral("<p>|a<span id=\"s\">b<font id=\"f\">c</font></span></p>"));
    auto [s, t] = range();
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) { e.NextElementStart(s, t, QStringLiteral("FONT"), d); }).Id,
              QStringLiteral("f"));
    // The first call has left s behind the start of the FONT. The same call therefore goes on from
    // there, meets no second FONT before t and gives no element; a loop over all matches ends in
    // this way.
    EXPECT_TRUE(Await<THtmlElementRef>([&](auto d) { e.NextElementStart(s, t, QStringLiteral("FONT"), d); }).IsNull());
    auto [s2, t2] = range();
    // Walking backwards, the start pointer is the one at the end and the limit the one at the
    // beginning, so the pair is passed the other way round.
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) { e.PrevElementStart(t2, s2, QStringLiteral("SPAN"), d); }).Id,
              QStringLiteral("s"));

    // From a paragraph's end over a table: the first paragraph that starts, here the one in the table.
    p.Case(QStringLiteral(
        "<p id=\"a\">x|</p><table><tbody><tr><td><p id=\"in\">c</p></td></tr></tbody></table><p id=\"b\">y</p>"));
    const TMarkupPointer fromEnd = p.PointerAt(QStringLiteral("#a"), TAdjacency::AfterEnd);
    const TMarkupPointer bodyEnd = p.PointerAt(QStringLiteral("body"), TAdjacency::BeforeEnd);
    // The limit is the end of the body, so both paragraphs behind the start would be possible
    // answers. The one in the cell wins because it starts first.
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) { e.NextElementOfType(fromEnd, bodyEnd, QStringLiteral("P"), d); }).Id,
              QStringLiteral("in"));
    p.Case(QStringLiteral("<p id=\"a\">x|</p><table><tbody><tr><td>c</td></tr></tbody></table><p id=\"b\">y</p>"));
    // The cell holds bare text this time. The walk passes through the table without a match and
    // arrives at the paragraph behind it.
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) {
                  e.NextElementOfType(p.PointerAt(QStringLiteral("#a"), TAdjacency::AfterEnd),
                                      p.PointerAt(QStringLiteral("body"), TAdjacency::BeforeEnd), QStringLiteral("P"),
                                      d);
              }).Id,
              QStringLiteral("b"));
    // No container is given. The body's two paragraphs are counted and the table between them is
    // not.
    EXPECT_EQ(Await<THtmlElementRefs>([&](auto d) { e.GetParagraphChildren({}, d); }).size(), 2);

    // A clone is empty, with the same attributes.
    p.Case(QStringLiteral("<p><font style=\"color: red\" size=\"2\">te|xt</font></p>"));
    const THtmlElementRef clone =
        Await<THtmlElementRef>([&](auto d) { e.CreateClonedElement(p.Query(QStringLiteral("font")), d); });
    // The style text keeps its spelling, without the semicolon the engine adds when it writes a
    // declaration itself. The attributes are therefore carried over as text and not rebuilt from
    // the parsed style.
    EXPECT_EQ(Await<QString>([&](auto d) { e.GetOuterHTML(clone, d); }),
              QStringLiteral("<font style=\"color: red\" size=\"2\"></font>"));

    // Puts a paragraph at the caret where text would otherwise stand outside one. The first value
    // of the result is true in the rows that change nothing as well, so it does not tell whether a
    // paragraph was inserted.
    auto ensureAtCaret = [&](TEditPage&) {
        const TMarkupPointer caret = p.Caret();
        const auto result = Await<std::tuple<bool, bool>>([&](auto d) { e.EnsureParagraphAt(caret, {}, d); });
        EXPECT_TRUE(std::get<0>(result));
    };
    // An empty cell, an empty list item and the gap between a rule and a paragraph each receive a
    // paragraph holding a blank. A cell with text and an existing paragraph stay as they are.
    // EnsureTrailingParagraph adds one behind a list that ends the body, but none where a
    // paragraph already does.
    const std::vector<THtmlCase> cases = {
        {"<table><tbody><tr><td>|</td></tr></tbody></table>", ensureAtCaret,
         "<table><tbody><tr><td><p> </p></td></tr></tbody></table>"},
        {"<table><tbody><tr><td>a|</td></tr></tbody></table>", ensureAtCaret,
         "<table><tbody><tr><td>a</td></tr></tbody></table>"},
        {"<ul><li>|</li></ul>", ensureAtCaret, "<ul><li><p> </p></li></ul>"},
        {"<hr>|<p>b</p>", ensureAtCaret, "<hr><p> </p><p>b</p>"},
        {"<p>a|</p>", ensureAtCaret, "<p>a</p>"},
        {"<p>b</p><ul><li>x</li></ul>|", [&](TEditPage&) { AwaitDone([&](auto d) { e.EnsureTrailingParagraph(d); }); },
         "<p>b</p><ul><li>x</li></ul><p></p>"},
        {"<p>b|</p>", [&](TEditPage&) { AwaitDone([&](auto d) { e.EnsureTrailingParagraph(d); }); }, "<p>b</p>"},
        {"<p>a<b>fe|tt</b>c</p>",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteElement(p.Query(QStringLiteral("b")), false, d); }); },
         "<p>afettc</p>"},
        {"<p>a<b>fe|tt</b>c</p>",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteElement(p.Query(QStringLiteral("b")), true, d); }); },
         "<p>ac</p>"},
        {"<p>a[bc]d</p>",
         [&](TEditPage&) {
             // GetSelection gives both ends as pointers, and the span is laid around what lies
             // between them. The span that comes back is not needed, but waiting for it is: the
             // body is compared right afterwards.
             auto [a, b] = Await<std::tuple<TMarkupPointer, TMarkupPointer>>([&](auto d) { e.GetSelection(d); });
             Await<THtmlElementRef>([&](auto d) { e.InsertClassSpan(QStringLiteral("k"), a, b, d); });
         },
         "<p>a<span class=\"k\">bc</span>d</p>"},
        {"<p>a|</p>",
         [&](TEditPage&) {
             // Creation and insertion are two steps. The new FONT belongs to no place in the page
             // until AppendElement puts it into the paragraph, and the expected text shows it in
             // front of the "a" already there.
             const THtmlElementRef font = Await<THtmlElementRef>(
                 [&](auto d) { e.CreateElement(QStringLiteral("FONT"), QStringLiteral("size=\"3\""), d); });
             Await<THtmlElementRef>([&](auto d) { e.AppendElement(p.Query(QStringLiteral("p")), font, d); });
         },
         "<p><font size=\"3\"></font>a</p>"},
        // A list removed from the middle of three items leaves two lists.
        {"<ol class=\"L\"><li>a</li><li>b|</li><li>c</li></ol>",
         [&](TEditPage&) {
             // A null template means taking the list away from the item. Its text stays behind as
             // bare text between two lists, and both halves keep the class of the old one.
             AwaitDone([&](auto d) { e.ApplyListTemplate(p.Query(QStringLiteral("li:nth-child(2)")), nullptr, d); });
         },
         "<ol class=\"L\"><li>a</li></ol>b<ol class=\"L\"><li>c</li></ol>"},
        {"<p id=\"x\">a|</p>",
         [&](TEditPage&) {
             // With a template the paragraph is wrapped in a list and an item and keeps its own
             // id. The list's class comes from the template's CssName, known only at run time; the
             // expected text holds the placeholder %NUM% until it is filled in below.
             AwaitDone(
                 [&](auto d) { e.ApplyListTemplate(p.Query(QStringLiteral("#x")), DefaultNumberedListTempl(), d); });
         },
         "<ol class=\""
         "%NUM%"
         "\" start=\"1\"><li><p id=\"x\">a</p></li></ol>"},
        {"<p>a</p>|<table><tbody><tr><td>x</td></tr></tbody></table>",
         [&](TEditPage&) {
             // Only the caret moves here, so the expected body equals the fixture. Where the caret
             // ends up is checked separately after the table.
             EXPECT_TRUE(Await<bool>([&](auto d) { e.CaretIntoParagraph(p.Query(QStringLiteral("p")), d); }));
         },
         "<p>a</p><table><tbody><tr><td>x</td></tr></tbody></table>"},
    };
    // The table above is const, so the placeholder is filled in on a copy.
    std::vector<THtmlCase> resolved = cases;
    const QByteArray numbered = DefaultNumberedListTempl()->CssName().toUtf8();
    // Owns the finished texts, since a case holds only a pointer. It has to live until
    // RunHtmlCases has returned.
    std::vector<std::string> texts;
    // The room is reserved up front because pointers into the strings are handed out during the
    // loop. If the vector grew, it would move its strings, and a short text kept inside the string
    // object itself would change its address.
    texts.reserve(resolved.size());
    for (THtmlCase& c : resolved) {
        // A text without the placeholder passes through unchanged, so all rows can be treated
        // alike.
        texts.push_back(QByteArray(c.Expected).replace("%NUM%", numbered).toStdString());
        c.Expected = texts.back().c_str();
    }
    RunHtmlCases(p, resolved);

    // The caret went into the paragraph before the table.
    p.Case(QStringLiteral("<p>ab</p>|<table><tbody><tr><td>x</td></tr></tbody></table>"));
    // The caret starts in the body, between the paragraph and the table. Afterwards the current
    // element is the P, which the body comparison in the table cannot show.
    EXPECT_TRUE(Await<bool>([&](auto d) { e.CaretIntoParagraph(p.Query(QStringLiteral("p")), d); }));
    EXPECT_EQ(p.Tag(Await<THtmlElementRef>([&](auto d) { e.GetCurrentElement(d); })), QStringLiteral("P"));

    // Non-editable elements are skipped whole.
    p.Case(QStringLiteral("<p>a|</p><hr id=\"h\"><p id=\"n\">b</p>"));
    // The pointer stands directly before the rule. The walk goes past the whole rule and gives the
    // first editable element to its right, the paragraph n.
    const TMarkupPointer walker = p.PointerAt(QStringLiteral("#h"), TAdjacency::BeforeBegin);
    EXPECT_EQ(
        Await<THtmlElementRef>([&](auto d) { e.SkipNonEditableRight(p.Query(QStringLiteral("#h")), walker, d); }).Id,
        QStringLiteral("n"));

    // Pointer steps report what they passed; pointers follow the page's changes.
    p.Case(QStringLiteral("<p id=\"a\">x<br>|y</p>"));
    // The object is const and still moves: it holds a handle, and the position behind it is kept
    // in the page. With false it steps left, first over the BR, then over the text "x" as one
    // step, then out of the P. The fourth step finds nothing more and leaves the pointer where it
    // is.
    const TMarkupPointer caret = p.Caret();
    EXPECT_EQ(Await<TMarkupStep>([&](auto d) { e.StepPointer(caret, false, d); }).Context, TMarkupContext::NoScope);
    EXPECT_EQ(Await<TMarkupStep>([&](auto d) { e.StepPointer(caret, false, d); }).Context, TMarkupContext::Text);
    EXPECT_EQ(Await<TMarkupStep>([&](auto d) { e.StepPointer(caret, false, d); }).Context, TMarkupContext::Exit);
    EXPECT_EQ(Await<TMarkupStep>([&](auto d) { e.StepPointer(caret, false, d); }).Context, TMarkupContext::None);
    // This pointer is set before the page changes, to see whether it keeps its place at the end of
    // the paragraph.
    const TMarkupPointer pEnd = p.PointerAt(QStringLiteral("#a"), TAdjacency::BeforeEnd);
    p.Js(QStringLiteral(
        "document.getElementById('a').insertBefore(document.createTextNode('vorn'), document.getElementById('a').firstChild)"));
    // "vorn" has four characters and went in at the front, "x" and "y" have one each, and the BR
    // counts for nothing: 6. The pointer has stayed behind the last character.
    EXPECT_EQ(p.TextOffset(pEnd), 6);
    // A step to the right from before the P goes into it and names the element entered. The
    // pointer now stands at the start of the paragraph, hence the -1 against the one at its end.
    const TMarkupStep entered = Await<TMarkupStep>([&](auto d) { e.StepPointer(caret, true, d); });
    EXPECT_EQ(entered.Context, TMarkupContext::Enter);
    EXPECT_EQ(entered.Element.Id, QStringLiteral("a"));
    EXPECT_EQ(Await<int>([&](auto d) { e.ComparePointers(caret, pEnd, d); }), -1);
}

TEST_F(HtmlEdit, FindTargetsWordsAndCaret)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    // Target names are case-sensitive; in edit mode the jump puts the caret behind the anchor.
    p.Case(QStringLiteral("<p>a|b</p><p>cd<a name=\"Ziel\"></a>ef</p>"));
    EXPECT_TRUE(Await<THtmlElementRef>([&](auto d) { e.FindTarget(QStringLiteral("ziel"), d); }).IsNull());
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) { e.FindTarget(QStringLiteral("Ziel"), d); }).Name,
              QStringLiteral("Ziel"));
    e.JumpToTarget(QStringLiteral("Ziel"));
    // The offset counts text from the start of the page: two characters of "ab" and two of "cd"
    // make 4. The anchor is empty and adds nothing.
    EXPECT_EQ(p.TextOffset(p.Caret()), 4);
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) { e.FindElement(QStringLiteral("A"), QString(), d); }).Name,
              QStringLiteral("Ziel"));

    // RangeOnly with the only hit outside the selection: false and no pointers.
    p.Case(QStringLiteral("<p>[eins] zwei eins</p>"));
    // The first flag asks for whole words, the second for matching case, the third searches
    // backwards and the fourth keeps the search within the selection. The word stands in the
    // paragraph but not in the selected "eins", so this search has to fail.
    TFindResult r = Await<TFindResult>(
        [&](auto d) { e.FindForReplace(QStringLiteral("zwei"), false, false, false, true, false, d); });
    EXPECT_FALSE(r.Found);
    EXPECT_TRUE(r.SearchStart.IsNull());
    EXPECT_TRUE(r.SearchEnd.IsNull());

    // Forward from the caret the next hit, backwards the last one before it; the next search never repeats a hit.
    p.Case(QStringLiteral("<p>eins zwei eins| zwei eins</p>"));
    r = Await<TFindResult>(
        [&](auto d) { e.FindForReplace(QStringLiteral("eins"), true, false, false, false, true, d); });
    // A failed search leaves both pointers null, so the test stops here before it asks for their
    // offsets.
    ASSERT_TRUE(r.Found);
    // The last "eins" covers the characters 20 to 24. After a forward hit SearchStart lies behind
    // the hit, at 24, and a search going on from there cannot meet the same word again.
    EXPECT_EQ(p.TextOffset(r.SearchStart), 24);
    EXPECT_GT(r.LineHeight, 10);
    TFindResult next = Await<TFindResult>([&](auto d) {
        e.FindNextReplace(QStringLiteral("eins"), true, false, false, false, r.SearchStart, r.SearchEnd, d);
    });
    // The hit was the last word of the page. The search ends there and does not start again at the
    // top, where two more hits would be.
    EXPECT_FALSE(next.Found);
    r = Await<TFindResult>(
        [&](auto d) { e.FindForReplace(QStringLiteral("eins"), true, false, true, false, true, d); });
    ASSERT_TRUE(r.Found);
    // Backwards from the caret at 14 the nearest hit is the middle "eins", from 10 to 14. In this
    // direction SearchEnd marks its front, from which the next search goes on to the left.
    EXPECT_EQ(p.TextOffset(r.SearchEnd), 10);
    next = Await<TFindResult>([&](auto d) {
        e.FindNextReplace(QStringLiteral("eins"), true, false, true, false, r.SearchStart, r.SearchEnd, d);
    });
    ASSERT_TRUE(next.Found);
    // The word at 10 is not found again. The next one to the left is the first word of the page,
    // whose front is at 0.
    EXPECT_EQ(p.TextOffset(next.SearchEnd), 0);
    // Whole words by letter neighbours, and case.
    p.Case(QStringLiteral("<p>|Einsicht EINS</p>"));
    // Both limits are set: "Einsicht" only begins with the word, and "EINS" differs in case.
    // Neither will do, so nothing is found.
    r = Await<TFindResult>(
        [&](auto d) { e.FindForReplace(QStringLiteral("eins"), true, true, false, false, false, d); });
    EXPECT_FALSE(r.Found);
    r = Await<TFindResult>(
        [&](auto d) { e.FindForReplace(QStringLiteral("eins"), true, false, false, false, false, d); });
    ASSERT_TRUE(r.Found);
    // Without the case flag "EINS" fits. It covers the characters 9 to 13, so the pointer behind
    // it gives 13; a hit within "Einsicht" would have given 4.
    EXPECT_EQ(p.TextOffset(r.SearchStart), 13);
    // A successful search leaves its hit highlighted in the page. The highlight is taken away
    // before the next case.
    e.RemoveReplaceHighlight();

    // The keyword scanner: each word once, in order; peeks do not move it; a skip continues behind.
    p.Case(QStringLiteral("<p>   </p><p> </p>|"));
    // A page with nothing but blanks has no word to offer, and the scanner says so at the start.
    // The caller learns it before asking for a first word.
    EXPECT_FALSE(Await<bool>([&](auto d) { e.KeywordSearchStart(d); }));
    p.Case(QStringLiteral("<p>Hallo Welt, schöne</p><p><b>Grüße</b> aus Köln.|</p>"));
    ASSERT_TRUE(Await<bool>([&](auto d) { e.KeywordSearchStart(d); }));
    QStringList words;
    TKeywordWord first = Await<TKeywordWord>([&](auto d) { e.KeywordSearchNext(d); });
    EXPECT_EQ(first.Word, QStringLiteral("Hallo"));
    // The peek takes the word to look behind as its argument. That the next regular call still
    // gives "Welt" shows that the scanner's own position has not moved.
    EXPECT_EQ(Await<TKeywordWord>([&](auto d) { e.KeywordSearchPeek(first, d); }).Word, QStringLiteral("Welt"));
    const TKeywordWord welt = Await<TKeywordWord>([&](auto d) { e.KeywordSearchNext(d); });
    // The word's pointers are read in the page through their handles. The text between them is
    // exactly the word, without the comma that follows it.
    EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.pointerText(%1,%2)").arg(welt.Start.Handle).arg(welt.End.Handle)).toString(),
              QStringLiteral("Welt"));
    const TKeywordWord schoene = Await<TKeywordWord>([&](auto d) { e.KeywordSearchPeek(welt, d); });
    // "schöne" has only been peeked at, not fetched. The skip puts the scanner behind it, and it
    // is therefore missing from the words collected below.
    e.KeywordSearchSkip(schoene);
    // The end is reported by Found and not by an error. The loop runs on from the first paragraph
    // into the second, through the B around "Grüße", and leaves out the full stop behind "Köln".
    for (;;) {
        const TKeywordWord w = Await<TKeywordWord>([&](auto d) { e.KeywordSearchNext(d); });
        if (!w.Found)
            break;
        words << w.Word;
    }
    EXPECT_EQ(words, (QStringList{"Grüße", "aus", "Köln"}));
    e.KeywordSearchEnd();

    // Hyphenated words are one word.
    p.Case(QStringLiteral("<p>Die E-Mail-Ad|resse fehlt.</p>"));
    // The caret stands inside the last part of the word, and the answer reaches from it in both
    // directions over two hyphens.
    EXPECT_EQ(Await<QString>([&](auto d) { e.GetWordWithCaret(d); }), QStringLiteral("E-Mail-Adresse"));

    // Caret moves to the previous paragraph's end and into section text.
    p.Case(QStringLiteral("<p>ab</p><hr>|"));
    // The caret stands behind a rule, where there is no paragraph to go to. One is made there, and
    // the third value of the result is true; the body comparison shows the new paragraph behind
    // the rule.
    auto moved = Await<std::tuple<bool, THtmlElementRef, bool>>([&](auto d) { e.MoveToPrevParaEnd(d); });
    EXPECT_TRUE(std::get<0>(moved));
    EXPECT_TRUE(std::get<2>(moved));
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>ab</p><hr><p> </p>")));
    p.Case(QStringLiteral("|<p>ab</p>"));
    moved = Await<std::tuple<bool, THtmlElementRef, bool>>([&](auto d) { e.MoveToPrevParaEnd(d); });
    EXPECT_TRUE(std::get<0>(moved));
    EXPECT_EQ(std::get<1>(moved).TagName, QStringLiteral("P"));
    p.Case(QStringLiteral(
        "<div contenteditable=\"true\" id=\"sec\"><div><p>a</p><p id=\"last\">bc</p></div></div><p>|x</p>"));
    AwaitDone([&](auto d) { e.MoveToSectionText(p.Query(QStringLiteral("#sec")), d); });
    EXPECT_EQ(p.TextOffset(p.Caret()), 3);
}

TEST_F(HtmlEdit, CorrectionsAndMaintenance)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    // Makes a table entry from a maintenance method that takes nothing but a completion callback.
    // The pointer to the method is captured by value, as the entry runs later. The casts in the
    // table name the exact signature, which an auto parameter could not choose from an overloaded
    // name.
    auto run = [&](auto member) { return [&, member](TEditPage&) { AwaitDone([&](auto d) { (e.*member)(d); }); }; };
    // Several rows mark how far a repair reaches. CorrectListItems wraps bare text in an item and
    // leaves items that hold a P or PRE alone. DeleteTableClass also clears cells whose table does
    // not have the class. DeleteLinks goes by the beginning of the address: "Thema" takes
    // Thema.htm and Thema2.htm but not x.htm. DeleteTable drops the cells and keeps the caption's
    // text.
    const std::vector<THtmlCase> cases = {
        // Tables leave their paragraphs; what follows becomes a paragraph with the old attributes.
        {"<p class=\"k\" id=\"x\">vor<table><tbody><tr><td>z</td></tr></tbody></table>nach|</p>",
         [&](TEditPage& pg) {
             // The table is put into the P by script, so the broken nesting does not depend on
             // what the parser makes of such markup. The repair gives the text behind the table a
             // P with the class but without the id, and leaves the text before it bare.
             pg.Js(QStringLiteral(
                 "(function(){var p=document.querySelector('p'),t=document.createElement('table');"
                 "t.innerHTML='<tbody><tr><td>z</td></tr></tbody>';p.replaceChildren('vor',t,'nach');})()"));
             AwaitDone([&](auto d) { e.CorrectParaTags(d); });
         },
         "vor<table><tbody><tr><td>z</td></tr></tbody></table><p class=\"k\">nach</p>"},
        {"<table><tbody><tr><td><table><tbody><tr><td>|a</td></tr></tbody></table></td></tr></tbody></table>",
         run(static_cast<void (TOrvHTMLEdit::*)(const std::function<void()>&)>(&TOrvHTMLEdit::CorrectParaTags)),
         "<table><tbody><tr><td><table><tbody><tr><td>a</td></tr></tbody></table></td></tr></tbody></table>"},
        {"<ul><li>eins|</li><li><p>zwei</p></li><li><pre>drei</pre></li></ul>",
         run(static_cast<void (TOrvHTMLEdit::*)(const std::function<void()>&)>(&TOrvHTMLEdit::CorrectListItems)),
         "<ul><li><p>eins</p></li><li><p>zwei</p></li><li><pre>drei</pre></li></ul>"},
        {"<p><font size=\"2\"><font color=\"red\">a|b</font></font></p>",
         run(static_cast<void (TOrvHTMLEdit::*)(const std::function<void()>&)>(&TOrvHTMLEdit::CorrectCrossFontTags)),
         "<p><font size=\"2\"><font color=\"red\">ab</font></font></p>"},
        {"<font style=\"color: red\"><p>a|b</p></font>",
         run(static_cast<void (TOrvHTMLEdit::*)(const std::function<void()>&)>(&TOrvHTMLEdit::CorrectOuterParaFonts)),
         "<p><font style=\"color: red;\">ab</font></p>"},
        {"<p>a|b</p>",
         run(static_cast<void (TOrvHTMLEdit::*)(const std::function<void()>&)>(&TOrvHTMLEdit::CorrectOuterParaFonts)),
         "<p>ab</p>"},
        {"<p>a<b>|b</b></p>",
         run(static_cast<void (TOrvHTMLEdit::*)(const std::function<void()>&)>(&TOrvHTMLEdit::CorrectOverlappedTags)),
         "<p>a<b>b</b></p>"},
        // Class maintenance: exact names, the content of removed tags stays.
        {"<p class=\"Kopf\">a|</p><p class=\"kopf\">b</p>",
         [&](TEditPage&) {
             AwaitDone([&](auto d) {
                 e.ChangeElementClasses(QStringLiteral("P"), QStringLiteral("Kopf"), QStringLiteral("Neu"), d);
             });
         },
         "<p class=\"Neu\">a</p><p class=\"kopf\">b</p>"},
        {"<p class=\"k\">a|</p><hr class=\"k\">",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteParaClass(QStringLiteral("k"), d); }); },
         "<p>a</p><hr class=\"k\">"},
        {"<p>a|</p><hr class=\"k\">",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteHRClass(QStringLiteral("k"), d); }); }, "<p>a</p><hr>"},
        {"<table class=\"t\"><tbody><tr><td class=\"t\">a|</td></tr></tbody></table><table><tbody><tr><td class=\"t\">b</td></tr></tbody></table>",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteTableClass(QStringLiteral("t"), d); }); },
         "<table><tbody><tr><td>a</td></tr></tbody></table><table><tbody><tr><td>b</td></tr></tbody></table>"},
        {"<p>a<span class=\"s\">b|</span><span class=\"x\">c</span></p>",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteSpanTags(QStringLiteral("s"), d); }); },
         "<p>ab<span class=\"x\">c</span></p>"},
        {"<p><a href=\"Thema.htm\">a|</a> <a href=\"Thema2.htm\">b</a> <a href=\"x.htm\">c</a></p>",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteLinks(QStringLiteral("Thema"), d); }); },
         "<p>a b <a href=\"x.htm\">c</a></p>"},
        {"<p>|a</p><table><caption>Titel</caption><tbody><tr><td>z1</td></tr><tr><td>z2</td></tr></tbody></table><p>b</p>",
         [&](TEditPage&) { AwaitDone([&](auto d) { e.DeleteTable(p.Query(QStringLiteral("table")), d); }); },
         "<p>a</p>Titel<p>b</p>"},
    };
    RunHtmlCases(p, cases);

    // One rule goes, whatever the case of its selector.
    p.Js(QStringLiteral(
        "(function(){var s=document.createElement('style');s.textContent='p.zwei{color:red} p.zwei{color:blue}';"
        "document.head.appendChild(s);})()"));
    // Two rules with the same selector stand in the sheet, red before blue. One call removes the
    // first match only, so the lookup afterwards gives the blue one.
    AwaitDone([&](auto d) { e.DeleteRuleStyle(QStringLiteral("P.ZWEI"), d); });
    EXPECT_EQ(
        std::get<1>(Await<std::tuple<bool, QString>>([&](auto d) { e.FindRuleStyle(QStringLiteral("p.zwei"), d); })),
        QStringLiteral("color: blue;"));
}

TEST_F(HtmlEdit, SelectedParagraphLists)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    // The list is shared and not created here, so it still holds what an earlier load put in. Each
    // LoadSelectedParas replaces its content with the paragraphs of the current selection, one for
    // a mere caret.
    TParaElements& list = SelectedParas();
    p.Case(QStringLiteral("<p class=\"a\">e|ins</p><p class=\"b\">zwei</p>"));
    AwaitDone([&](auto d) { list.LoadSelectedParas(e, d); });
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.SelectedClass(), QStringLiteral("a"));
    // The paragraph is already in the list through the load. Adding it again changes nothing,
    // although it comes as a reference from a new query.
    list.AddNewItem(p.Query(QStringLiteral("p.a")));
    EXPECT_EQ(list.Count(), 1);

    p.Case(QStringLiteral("<p class=\"a\">e[ins</p><p class=\"a\">zwei</p><p class=\"b\">dr]ei</p>"));
    AwaitDone([&](auto d) { list.LoadSelectedParas(e, d); });
    EXPECT_EQ(list.Count(), 3);
    // The classes are a, a and b. With no class common to all, the list reports "*".
    EXPECT_EQ(list.SelectedClass(), QStringLiteral("*"));
    // The first call hands back the mark for mixed classes, which stands for no class name. The
    // second gives all three paragraphs the class c, including the first and last, of which only a
    // part is selected.
    list.SetSelectedClass(e, QStringLiteral("*"));
    list.SetSelectedClass(e, QStringLiteral("c"));
    EXPECT_EQ(p.Body(),
              p.Norm(QStringLiteral("<p class=\"c\">eins</p><p class=\"c\">zwei</p><p class=\"c\">drei</p>")));

    // Common style: aligned alike stays, differing becomes mixed; none selected gives the defaults.
    p.Case(QStringLiteral("<p style=\"text-align: center\">e[ins</p><p style=\"text-align: center\">zw]ei</p>"));
    EXPECT_TRUE(Await<bool>([&](auto d) { list.UpdateStyles(e, d); }));
    EXPECT_EQ(list.TextAlign(), taCenter);
    // The change goes to the paragraphs UpdateStyles has collected. Both receive it, and the new
    // value replaces the old alignment in their style attributes.
    list.SetTextAlign(e, taRight);
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral(
                            "<p style=\"text-align: right;\">eins</p><p style=\"text-align: right;\">zwei</p>")));
    p.Case(QStringLiteral("<table><tbody><tr><td>a|b</td></tr></tbody></table>"));
    EXPECT_FALSE(Await<bool>([&](auto d) { list.UpdateStyles(e, d); }));
    // The list held an alignment from the case before. A selection without a paragraph has to
    // reset it, or a caller would take the old value for the current one.
    EXPECT_EQ(list.TextAlign(), taUnused);

    // Paragraphs of the first one's kind stay.
    p.Case(QStringLiteral("<div><p>e[ins</p></div><p>zwei</p><div><p>dr]ei</p></div>"));
    EXPECT_TRUE(Await<bool>([&](auto d) { list.UpdateStyles(e, d); }));
    EXPECT_EQ(list.Count(), 3);
    // The first paragraph lies in a DIV, the second directly in the body, the third in a DIV
    // again. The second is of another kind than the first and drops out, so 3 become 2.
    EXPECT_TRUE(list.FilterSections());
    EXPECT_EQ(list.Count(), 2);

    // The list template of the selected paragraphs.
    p.Case(QStringLiteral("<ol start=\"3\"><li><p>e[ins</p></li><li><p>zw]ei</p></li></ol>"));
    AwaitDone([&](auto d) { list.LoadSelectedParas(e, d); });
    const auto templ = Await<std::tuple<THtmlListTempl*, QString>>([&](auto d) { e.GetCurrentListTempl(d); });
    // The pointers are compared: a list without a class is recognised as the default numbered one
    // and gives that very template object. The start number comes beside it as text.
    EXPECT_EQ(std::get<0>(templ), DefaultNumberedListTempl());
    EXPECT_EQ(std::get<1>(templ), QStringLiteral("3"));
}

namespace {

// Asks the page's edit layer for the names of the behaviours attached to the first match of a
// selector. The element is passed to the script by its handle, so the edit layer has to be present
// in the page.
QStringList Behaviors(TEditPage& p, const QString& selector)
{
    return p.Js(QStringLiteral("ttxEdit.behaviorsOf(%1)").arg(p.Query(selector).Handle)).toStringList();
}

// Whether a pixel of the line from A to B (inclusive) has about the colour.
bool LineHas(const QImage& shot, QPoint a, QPoint b, QColor colour)
{
    // The longer of the two extents sets the number of steps, so the line has no gaps. From (0,0)
    // to (4,2) that is 4 steps with the heights 0, 0, 1, 1 and 2.
    const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    for (int i = 0; i <= steps; ++i) {
        // The lower limit of 1 avoids a division by zero when A and B are the same point, which is
        // how a single pixel is tested.
        const QPoint at(a.x() + (b.x() - a.x()) * i / std::max(steps, 1),
                        a.y() + (b.y() - a.y()) * i / std::max(steps, 1));
        // Points outside the picture are passed over. A line that lies wholly outside therefore
        // counts as not having the colour.
        if (!shot.rect().contains(at))
            continue;
        const QColor c = shot.pixelColor(at);
        // Each channel may be off by up to 23, which leaves room for smoothed edges. For the grey
        // of the cell guides, 128 in each channel, that accepts 105 to 151.
        if (std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24
            && std::abs(c.blue() - colour.blue()) < 24)
            return true;
    }
    return false;
}

// The position is measured within the visible part of the page and rounded to whole pixels. The
// tests use it directly as a position in the screenshot, which holds as long as one page pixel is
// one picture pixel. An empty answer reads as a rectangle of zeros.
QRect ClientRect(TEditPage& p, const QString& selector)
{
    const QVariantList r = p.Js(QStringLiteral("(function(){var b=document.querySelector(%1).getBoundingClientRect();"
                                               "return [b.left,b.top,b.width,b.height];})()")
                                    .arg(JsString(selector)))
                               .toList();
    return QRect(qRound(r.value(0).toDouble()), qRound(r.value(1).toDouble()), qRound(r.value(2).toDouble()),
                 qRound(r.value(3).toDouble()));
}

// The marks are redrawn first and given time to reach the screen; only then is the widget grabbed.
// Taken earlier, the picture could still show the state before the last change.
QImage Shot(TEditPage& p)
{
    p.Js(QStringLiteral("ttxEdit.paint()"));
    p.Settle(400);
    return p.Edit->grab().toImage();
}

} // namespace

TEST_F(HtmlEdit, BehavioursProtectionsAndTargetBoxes)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    p.Case(QStringLiteral(
        "<div class=\"sectionA\" id=\"a\"><p>x|</p></div><div class=\"SectionB\" id=\"b\"><p>y</p></div>"
        "<p><img src=\"x.png\" width=\"8\" height=\"8\"><img id=\"bild\" src=\"y.png\" width=\"8\" height=\"8\"></p>"
        "<hr><button>k</button>"));
    // The case has brought in new elements, so behaviours are attached before they are asked for.
    // The two DIVs differ in the first letter of their class, and the two images in having an id.
    AwaitDone([&](auto d) { e.UpdateBehaviors(d); });
    EXPECT_EQ(Behaviors(p, QStringLiteral("#a")), QStringList{"section"});
    EXPECT_TRUE(Behaviors(p, QStringLiteral("#b")).isEmpty());
    // An image without an id can only be resized. With one, as in the next line, it also gets the
    // behaviours for drawing and for the end of a drag.
    EXPECT_EQ(Behaviors(p, QStringLiteral("img:not([id])")), QStringList{"resize"});
    EXPECT_EQ(Behaviors(p, QStringLiteral("#bild")), (QStringList{"dragend", "image", "resize"}));
    // Attaching again replaces: still one of each.
    AwaitDone([&](auto d) { e.UpdateBehaviors(d); });
    EXPECT_EQ(Behaviors(p, QStringLiteral("#bild")), (QStringList{"dragend", "image", "resize"}));
    // Rules and buttons are protected, sections editable; nothing of it is in the markup.
    EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.editable(%1)").arg(p.Query(QStringLiteral("hr")).Handle)).toString(),
              QStringLiteral("false"));
    EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.editable(%1)").arg(p.Query(QStringLiteral("#a")).Handle)).toString(),
              QStringLiteral("true"));
    // The class with a capital S makes no section, so this DIV has no setting of its own and
    // follows its surroundings.
    EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.editable(%1)").arg(p.Query(QStringLiteral("#b")).Handle)).toString(),
              QStringLiteral("inherit"));
    EXPECT_FALSE(p.Body().contains(QStringLiteral("contenteditable")));
    EXPECT_FALSE(p.Body().contains(QStringLiteral("svg")));

    // Target boxes: the smaller of line height and 16 wide, the line high; mapped into the middle.
    p.Case(QStringLiteral("<p style=\"line-height: 40px\">a<a name=\"t40\"></a>b|</p>"
                          "<p style=\"line-height: 10px; font-size: 8px\">c<a name=\"t10\"></a>d</p>"
                          "<p><a href=\"#t40\" name=\"sprung\">e</a></p>"));
    AwaitDone([&](auto d) { e.UpdateBehaviors(d); });
    const QVariantMap t40 = p.Js(QStringLiteral("ttxEdit.targetBox('t40')")).toMap();
    EXPECT_EQ(t40.value("width").toInt(), 16);
    EXPECT_EQ(t40.value("height").toInt(), 40);
    // The line is 40 high and the box 16 wide. The middle stretch begins at (40 - 16) / 2 = 12 and
    // ends 16 further on, at 28.
    EXPECT_EQ(t40.value("map").toList(), (QVariantList{0, 12, 40, 28}));
    const QVariantMap t10 = p.Js(QStringLiteral("ttxEdit.targetBox('t10')")).toMap();
    // The line is lower than 16 here, so its height of 10 limits the width too.
    EXPECT_EQ(t10.value("width").toInt(), 10);
    EXPECT_EQ(t10.value("height").toInt(), 10);
    // An anchor with an address is no target.
    EXPECT_TRUE(Behaviors(p, QStringLiteral("a[href]")).isEmpty());
    EXPECT_EQ(Behaviors(p, QStringLiteral("a[name=t40]")), (QStringList{"dragend", "target"}));
    // Flags drawn: a black bar at the box's left.
    QImage shot = Shot(p);
    // The rectangle is taken while the targets are shown and used again after they are hidden. By
    // then the anchor has no width or height from which the spot could be found.
    const QRect box = ClientRect(p, QStringLiteral("a[name=t40]"));
    EXPECT_TRUE(
        LineHas(shot, QPoint(box.left() + 2, box.top() + 3), QPoint(box.left() + 2, box.top() + 12), Qt::black));
    // Six pixels in, past the black bar at the left, lies the red part of the flag.
    EXPECT_TRUE(LineHas(shot, QPoint(box.left() + 6, box.top() + 4), QPoint(box.left() + 6, box.top() + 10), Qt::red));
    // Hidden targets take no room and draw nothing.
    e.SetShowTargets(false);
    const QVariantMap hidden = p.Js(QStringLiteral("ttxEdit.targetBox('t40')")).toMap();
    EXPECT_EQ(hidden.value("width").toInt(), 0);
    EXPECT_EQ(hidden.value("height").toInt(), 0);
    shot = Shot(p);
    EXPECT_FALSE(
        LineHas(shot, QPoint(box.left() + 2, box.top() + 3), QPoint(box.left() + 2, box.top() + 12), Qt::black));
    // The setting belongs to the shared display, and the other tests expect it switched on.
    e.SetShowTargets(true);

    // Guide sides from the computed border style: top, right, bottom, left.
    const struct {
        const char* Style;
        // True means that the side has no border of its own and gets a guide line.
        QVariantList Sides;
    } sides[] = {
        {"none", {true, true, true, true}},
        {"solid", {false, false, false, false}},
        {"solid none", {false, true, false, true}},
        {"none solid none", {true, false, true, false}},
        {"solid none solid solid", {false, true, false, false}},
        {"a b c d e", {false, false, false, false}},
    };
    // The values are spread as in CSS: one for all sides, two for top and bottom and for left and
    // right, three with the middle one for both left and right, four clockwise from the top.
    // "solid none" thus leaves the right and left side open. Five words are no valid style and
    // give no guides.
    for (const auto& c : sides)
        EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.guideSides(%1)").arg(JsString(QString::fromUtf8(c.Style)))).toList(),
                  c.Sides)
            << c.Style;

    // A cell with "solid none" gets its right and left guide only (grey), a borderless table its frame.
    p.Case(QStringLiteral(
        "<p>a|</p><table id=\"t\" style=\"border-style: none\" cellspacing=\"10\"><tbody><tr>"
        "<td id=\"c\" style=\"border-style: solid none; border-width: 0; width: 120px; height: 40px\">z</td>"
        "</tr></tbody></table>"));
    AwaitDone([&](auto d) { e.UpdateBehaviors(d); });
    EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.borderStyleOf(%1)").arg(p.Query(QStringLiteral("#c")).Handle)).toString(),
              QStringLiteral("solid none"));
    shot = Shot(p);
    const QRect cell = ClientRect(p, QStringLiteral("#c"));
    const QColor grey(0x80, 0x80, 0x80);
    // The vertical lines stop two pixels short of the corners, so that what is drawn along the top
    // or bottom edge is not taken for a side guide. QRect's right() is the last column inside the
    // cell, not the first one behind it.
    EXPECT_TRUE(LineHas(shot, QPoint(cell.left(), cell.top() + 2), QPoint(cell.left(), cell.bottom() - 2), grey));
    EXPECT_TRUE(LineHas(shot, QPoint(cell.right(), cell.top() + 2), QPoint(cell.right(), cell.bottom() - 2), grey));
    // The search along the top keeps four pixels away from both ends. Otherwise it would meet the
    // grey guides of the left and right side, which are meant to be there.
    EXPECT_FALSE(LineHas(shot, QPoint(cell.left() + 4, cell.top()), QPoint(cell.right() - 4, cell.top()), grey));
    const QRect table = ClientRect(p, QStringLiteral("#t"));
    EXPECT_TRUE(
        LineHas(shot, QPoint(table.left() + 2, table.top()), QPoint(table.right() - 2, table.top()), Qt::black));
    // With the guides switched off nothing is drawn.
    e.SetShowZeroBorders(false);
    // The rectangles measured before are used again, as switching the guides off changes what is
    // drawn and not where the cells are.
    shot = Shot(p);
    EXPECT_FALSE(LineHas(shot, QPoint(cell.left(), cell.top() + 2), QPoint(cell.left(), cell.bottom() - 2), grey));
    EXPECT_FALSE(
        LineHas(shot, QPoint(table.left() + 2, table.top()), QPoint(table.right() - 2, table.top()), Qt::black));
    e.SetShowZeroBorders(true);
}

TEST_F(HtmlEdit, OwnerDrawnImages)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    // Counts the calls of the draw handler. The handler refers to this local variable, so it is
    // taken off the shared display at the end of the test.
    int painted = 0;
    e.OnDrawImage = [&](const THtmlElementRef& element, QPainter& canvas, const QRect& rect) {
        ++painted;
        EXPECT_EQ(element.Id, QStringLiteral("eigen"));
        canvas.fillRect(rect, QColor(0, 160, 0));
    };
    p.Case(QStringLiteral("<p>a|<img id=\"eigen\" width=\"40\" height=\"30\"></p>"));
    AwaitDone([&](auto d) { e.UpdateBehaviors(d); });
    // The drawing is asked for by the page and arrives some time after the behaviours are
    // attached. Until then the count is 0.
    EXPECT_TRUE(WaitFor([&] { return painted == 1; }));
    const QImage shot = Shot(p);
    const QRect img = ClientRect(p, QStringLiteral("#eigen"));
    // The image has no source, so the green in its middle can only come from the handler. Both
    // ends of the line are the same point, which tests a single pixel.
    EXPECT_TRUE(LineHas(shot, img.center(), img.center(), QColor(0, 160, 0)));
    e.OnDrawImage = nullptr;
}

TEST_F(HtmlEdit, DeletingKeysProtectTargets)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    int asked = 0;
    bool allow = false;
    QList<QStringList> many;
    // The handler is asked before a target is deleted and answers through its second argument. The
    // variable allow lets the test change the answer without setting a new handler.
    e.OnDeleteTarget = [&](const THtmlElementRef& target, bool& del) {
        ++asked;
        EXPECT_EQ(target.Name, QStringLiteral("z"));
        del = allow;
    };
    // Whether a handler is set changes what the key does, so SyncHandlers follows each setting or
    // clearing of a target handler in this test.
    e.SyncHandlers();
    e.setFocus();
    // The target lies in the middle of the selection. Its id repeats its name z between pilcrows
    // and guillemets, the form of a marked target.
    const QString one = QStringLiteral("<p>a[b<a name=\"z\" id=\"\u00B6\u00BBz\u00AB\u00B6\"></a>c]d</p>");
    p.Case(one);
    const QString before = p.Body();
    p.Key(Qt::Key_Delete);
    p.Settle();
    // Asked once and refused: the whole selection stays, not just the target. The allowed attempt
    // further down takes text and target together.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p.Body(), before);
    allow = true;
    p.Key(Qt::Key_Delete);
    p.Settle();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>ad</p>")));

    // Backspace right behind a target asks; with text between, it does not.
    allow = false;
    // The caret stands at the start of the text, but the anchor lies before it in the same
    // paragraph. Backspace meets the target first, so the question comes before the two paragraphs
    // could be joined.
    p.Case(QStringLiteral("<p>x</p><p><a name=\"z\"></a>|abc</p>"));
    p.Key(Qt::Key_Backspace);
    p.Settle();
    EXPECT_EQ(asked, 3);
    p.Case(QStringLiteral("<p>x</p><p><a name=\"z\"></a>a|bc</p>"));
    p.Key(Qt::Key_Backspace);
    p.Settle();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>x</p><p><a name=\"z\"></a>bc</p>")));

    // Without a handler a marked target is protected: the key does nothing.
    e.OnDeleteTarget = nullptr;
    e.SyncHandlers();
    // The same selection is deleted once more, now with nobody to ask. The body has to equal the
    // one kept from the first, refused attempt.
    p.Case(one);
    p.Key(Qt::Key_Delete);
    p.Settle();
    EXPECT_EQ(p.Body(), before);

    // The new handler agrees to any target and checks no name. The counter is reset before each
    // use below, so that it counts the questions of one case.
    e.OnDeleteTarget = [&](const THtmlElementRef&, bool& del) {
        ++asked;
        del = true;
    };
    e.SyncHandlers();
    // A target the handler lets go at a caret is what the key deletes, and only that.
    const struct {
        const char* Fixture;
        Qt::Key Key;
        const char* Expected;
    } allowed[] = {
        {"<p>ab|<a name=\"z\"></a>cd</p>", Qt::Key_Delete, "<p>abcd</p>"},
        {"<p>x</p><p><a name=\"z\"></a>|abc</p>", Qt::Key_Backspace, "<p>x</p><p>abc</p>"},
    };
    // The allowed press is used up by the target. In "ab|cd" with the anchor at the caret the
    // letters c and d both stay, and Backspace likewise leaves the two paragraphs apart.
    for (const auto& c : allowed) {
        asked = 0;
        p.Case(QString::fromUtf8(c.Fixture));
        p.Key(c.Key);
        p.Settle();
        EXPECT_EQ(asked, 1) << c.Fixture;
        EXPECT_EQ(p.Body(), p.Norm(QString::fromUtf8(c.Expected))) << c.Fixture;
    }
    // Delete held down: the repeats while the question waits wait too; the allowed target goes alone.
    QWidget* keys = e.focusProxy() ? e.focusProxy() : &e;
    // Sends three presses, the second and third marked as automatic repeats, and lets go only
    // after they have been dealt with. The presses follow one another without a pause, so the
    // repeats arrive while the first is still waiting for its answer.
    auto holdDelete = [&] {
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), i > 0);
            QApplication::sendEvent(keys, &press);
        }
        p.Settle();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(keys, &release);
        p.Settle();
    };
    asked = 0;
    p.Case(QStringLiteral("<p>ab|<a name=\"z\"></a>cd</p>"));
    holdDelete();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>abcd</p>")));
    // Without a handler the repeats of a held key stop at the target as the first press would.
    e.OnDeleteTarget = nullptr;
    e.SyncHandlers();
    p.Case(QStringLiteral("<p>ab|c<a name=\"z\"></a>d</p>"));
    // The first press removes the "c" and brings the caret up to the target. The two repeats find
    // it there and do nothing, so "d" stays as well.
    holdDelete();
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>ab<a name=\"z\"></a>d</p>")));

    // Two targets: swallowed after the event; without the event the key goes ahead.
    const QString two = QStringLiteral("<p>a[b<a name=\"z\" id=\"\u00B6\u00BBz\u00AB\u00B6\"></a>c"
                                       "<a name=\"y\" id=\"\u00B6\u00BBy\u00AB\u00B6\"></a>]d</p>");
    e.OnDeleteTargets = [&](const QStringList& names) { many.append(names); };
    e.SyncHandlers();
    p.Case(two);
    const QString twoBefore = p.Body();
    p.Key(Qt::Key_Delete);
    p.Settle();
    ASSERT_EQ(many.size(), 1);
    // The names come together in one call, in the order in which they stand in the text.
    EXPECT_EQ(many[0], (QStringList{"z", "y"}));
    EXPECT_EQ(p.Body(), twoBefore);
    e.OnDeleteTargets = nullptr;
    e.SyncHandlers();
    // With no handler for several targets the deletion goes through, unlike a single marked target
    // without a handler, which protects the selection. Only "a" and "d" are left.
    p.Case(two);
    p.Key(Qt::Key_Delete);
    p.Settle();
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>ad</p>")));
}

TEST_F(HtmlEdit, KeysCommandsAndDocumentEvents)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = edit();
    e.setFocus();
    // Delete held: one OnBeforeDelete for the press, OnAfterDelete on release.
    int beforeDelete = 0, afterDelete = 0;
    // Both handlers refer to local counters and are set back to null once the key has been
    // released.
    e.OnBeforeDelete = [&] { ++beforeDelete; };
    e.OnAfterDelete = [&] { ++afterDelete; };
    p.Case(QStringLiteral("<p>abc|defghij</p>"));
    QWidget* target = e.focusProxy() ? e.focusProxy() : &e;
    // Four presses as a held key gives them, the first one real and the rest repeats. Each removes
    // a letter, "d" to "g", yet only the first is reported.
    for (int i = 0; i < 4; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(target, &press);
    }
    p.Settle();
    EXPECT_EQ(beforeDelete, 1);
    EXPECT_EQ(afterDelete, 0);
    // The release is sent apart from the presses so that the test can look in between, when the
    // end of the deletion must not have been reported yet.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    p.Settle();
    EXPECT_EQ(afterDelete, 1);
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>abchij</p>")));
    e.OnBeforeDelete = nullptr;
    e.OnAfterDelete = nullptr;

    // Ctrl+Shift with a letter: OnShortcut with the key code; Ctrl+F and Ctrl+Shift+F1 are no shortcuts.
    QList<int> keys;
    // The handler notes the key and claims it. The modifiers are checked inside, because a call
    // with Ctrl alone would already be wrong.
    e.OnShortcut = [&](int key, Qt::KeyboardModifiers shift, bool& handled) {
        keys.append(key);
        EXPECT_TRUE(shift.testFlag(Qt::ShiftModifier) && shift.testFlag(Qt::ControlModifier));
        handled = true;
    };
    e.SyncHandlers();
    p.Case(QStringLiteral("<p>ab|c</p>"));
    p.Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    p.Key(Qt::Key_F, Qt::ControlModifier);
    p.Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    p.Key(Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier);
    p.Settle();
    // 70 and 55 are the codes of F and 7. The list also holds the order, and it shows that the two
    // other combinations did not arrive.
    EXPECT_EQ(keys, (QList<int>{70, 55}));
    e.OnShortcut = nullptr;
    e.SyncHandlers();

    // The print command is swallowed: the page sees the key refused.
    p.Js(QStringLiteral("(function(){window.ttxPrintSeen=null;window.addEventListener('keydown',function(ev){"
                        "if(ev.keyCode===80)window.ttxPrintSeen=ev.defaultPrevented;});return true;})()"));
    p.Key(Qt::Key_P, Qt::ControlModifier);
    p.Settle();
    EXPECT_EQ(p.Js(QStringLiteral("window.ttxPrintSeen")).toBool(), true);

    // Marks: setting the value the display has sends nothing.
    const int updates = p.Js(QStringLiteral("ttxEdit.stats().paraBrUpdates")).toInt();
    e.SetShowParaBr(true);
    EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.stats().paraBrUpdates")).toInt(), updates);
    e.SetShowParaBr(false);
    EXPECT_EQ(p.Js(QStringLiteral("ttxEdit.stats().paraBrUpdates")).toInt(), updates + 1);
    e.SetShowParaBr(true);

    // "javascript:;" in any case is cancelled without the event; frames navigate unreported.
    int navigations = 0;
    // Counts the reports. The argument that could refuse the navigation is left alone, so the
    // refusal below comes from the display itself.
    e.OnBeforeNavigate = [&](const QString&, bool&) { ++navigations; };
    EXPECT_FALSE(e.AllowNavigation(QUrl(QStringLiteral("JavaScript:;"))));
    EXPECT_EQ(navigations, 0);
    p.Case(QStringLiteral("<p>a|</p><iframe id=\"f\" src=\"about:blank\"></iframe>"));
    p.Js(QStringLiteral("(function(){document.getElementById('f').src='about:blank#neu';return true;})()"));
    // A navigation would be reported only after a while. Without the wait the count could be 0
    // merely because it was read too early.
    p.Settle(300);
    EXPECT_EQ(navigations, 0);
    e.OnBeforeNavigate = nullptr;
}

// This test has a page of its own, since it needs the mode set before the load and changes it
// later. The shared page stays in edit mode throughout.
TEST(HtmlEditBrowse, BrowseModeAttachesNothing)
{
    TEditPage p;
    p.Edit->SetBrowseMode(true);
    int setSource = 0;
    // The counter shows that one load is reported once, through the handler; the signal sourceSet
    // is used further down for the reload.
    p.Edit->OnSetSource = [&] { ++setSource; };
    ASSERT_TRUE(p.Load(QStringLiteral("<html><body><div class=\"section1\"><p>a<a name=\"z\"></a></p></div>"
                                      "<table><tbody><tr><td>x</td></tr></tbody></table></body></html>")));
    EXPECT_EQ(setSource, 1);
    // The content has a section, a target and a table without borders, all of which would get
    // marks in edit mode. None of the traces may be there: no script object, no design mode, no
    // style sheet and no drawing.
    EXPECT_EQ(p.Js(QStringLiteral("typeof window.ttxEdit")).toString(), QStringLiteral("undefined"));
    EXPECT_EQ(p.Js(QStringLiteral("document.designMode")).toString(), QStringLiteral("off"));
    EXPECT_EQ(p.Js(QStringLiteral("document.adoptedStyleSheets.length")).toInt(), 0);
    EXPECT_EQ(p.Js(QStringLiteral("document.documentElement.getElementsByTagName('svg').length")).toInt(), 0);
    // Switching to edit mode loads the page again with the edit layer.
    bool reloaded = false;
    // The signal is connected before the mode changes, so that the reload cannot finish unnoticed.
    // Reading the page without this wait could still meet the old document.
    QObject::connect(p.Edit.get(), &TOrvHTMLEdit::sourceSet, [&] { reloaded = true; });
    p.Edit->SetBrowseMode(false);
    ASSERT_TRUE(WaitFor([&] { return reloaded; }));
    EXPECT_EQ(p.Js(QStringLiteral("typeof window.ttxEdit")).toString(), QStringLiteral("object"));
    EXPECT_EQ(p.Js(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
}

// Edit mode and its mark rules are in force when the page's own load handler runs (the page is laid out once,
// with its marks); back in browse mode the next load has neither.
TEST(HtmlEditBrowse, EditModeInForceBeforeThePageHasLoaded)
{
    TEditPage p;
    // The state in question lasts only until the page has loaded, and the test cannot look in
    // before that. The page therefore writes it down itself, in its title: design mode and number
    // of sheets, "on" and 2 in edit mode.
    const QString page = QStringLiteral("<html><head><script>window.addEventListener('load', function () {"
                                        "document.title = document.designMode + document.adoptedStyleSheets.length; });"
                                        "</script></head><body><p>a<a name=\"z\"></a></p></body></html>");
    ASSERT_TRUE(p.Load(page));
    EXPECT_EQ(p.Js(QStringLiteral("document.title")).toString(), QStringLiteral("on2"));
    EXPECT_EQ(p.Js(QStringLiteral("typeof window.ttxEdit.start")).toString(), QStringLiteral("function"));
    // A setting changed before the next load is the one the page starts with.
    p.Edit->SetShowParaBr(false);
    ASSERT_TRUE(p.Load(page));
    EXPECT_EQ(p.Js(QStringLiteral("document.title")).toString(), QStringLiteral("on2"));
    // The first sheet has lost its rules for the paragraph marks. The sheet itself is still there,
    // as the title's "on2" shows, so the setting changes the content and not the number of sheets.
    EXPECT_FALSE(p.Js(QStringLiteral("Array.prototype.some.call(document.adoptedStyleSheets[0].cssRules, "
                                     "function (r) { return r.cssText.indexOf('::after') >= 0; })"))
                     .toBool());

    bool reloaded = false;
    QObject::connect(p.Edit.get(), &TOrvHTMLEdit::sourceSet, [&] { reloaded = true; });
    // Changing the mode loads the same page again. Its load handler writes the title anew, and
    // "off0" shows that design mode and sheets are both gone.
    p.Edit->SetBrowseMode(true);
    ASSERT_TRUE(WaitFor([&] { return reloaded; }));
    EXPECT_EQ(p.Js(QStringLiteral("document.title")).toString(), QStringLiteral("off0"));
    EXPECT_EQ(p.Js(QStringLiteral("typeof window.ttxEdit")).toString(), QStringLiteral("undefined"));
}

// Design mode and the mark rules are there before the parser adds the page's content, so the engine never
// styles or lays out the page without its marks: the page's own scripts see them while it is parsed. The
// edit layer that comes later keeps the sheets, and a setting changed before a load is the one the parser
// meets.
TEST(HtmlEditBrowse, EditRulesInForceWhileThePageIsParsed)
{
    TEditPage p;
    // The first script runs before the body exists, the second as soon as the paragraph has been
    // parsed. Each adds what it sees to the title: the mode and the sheets, then the display value
    // of the paragraph mark and the width of the target.
    const QString page = QStringLiteral(
        "<html><head><script>document.title = document.designMode + document.adoptedStyleSheets.length;</script>"
        "</head><body><p>a<a name=\"z\"></a></p><script>var p = document.querySelector('p');"
        "document.title += ' ' + getComputedStyle(p, '::after').display + ' ' + getComputedStyle(p.firstElementChild).width;"
        "</script></body></html>");
    ASSERT_TRUE(p.Load(page));
    EXPECT_EQ(p.Js(QStringLiteral("document.title")).toString(), QStringLiteral("on2 inline-block 16px"));
    EXPECT_EQ(p.Js(QStringLiteral("document.adoptedStyleSheets.length")).toInt(), 2);
    p.Edit->SetShowParaBr(false);
    ASSERT_TRUE(p.Load(page));
    // Without the mark rule the ::after has its initial value, "inline". The target keeps its 16
    // pixels, as the setting for paragraph marks does not concern it.
    EXPECT_EQ(p.Js(QStringLiteral("document.title")).toString(), QStringLiteral("on2 inline 16px"));
    // Turned on again after the load, the marks come back through the same sheets.
    p.Edit->SetShowParaBr(true);
    // The setting takes effect in the loaded page, with no new load. The number of sheets stays at
    // two, so the existing one has been filled again.
    EXPECT_EQ(p.Js(QStringLiteral("getComputedStyle(document.querySelector('p'), '::after').display")).toString(),
              QStringLiteral("inline-block"));
    EXPECT_EQ(p.Js(QStringLiteral("document.adoptedStyleSheets.length")).toInt(), 2);
}

TEST(HtmlEditMarks, TopicInEditModePicture)
{
    TEditPage p;
    // The size is set before the load, so that the layout and the saved picture come out the same
    // from run to run.
    p.Edit->resize(640, 420);
    ASSERT_TRUE(p.Load(QStringLiteral(
        "<html><head><style>body{font-family:'Liberation Sans';font-size:15px} .sectionText{margin:8px;padding:4px}"
        "</style></head><body>"
        "<p>Ein Thema im Bearbeiten<a name=\"Anfang\"></a>: Absatzmarken, Ziele, Abschnitte und ein Fundstelle.</p>"
        "<div class=\"sectionText\"><p>Ein Abschnitt mit Rahmen<a name=\"Mitte\"></a> und einer Zeile<br>mit Umbruch.</p></div>"
        "<table border=\"0\" cellpadding=\"4\" cellspacing=\"6\"><tbody><tr><td>Zelle eins</td><td>Zelle zwei</td></tr>"
        "<tr><td>Zelle drei</td><td>Suchwort hier</td></tr></tbody></table>"
        "<p>Ende des Themas.</p></body></html>")));
    // The search is here for its highlight, which belongs in the picture. The word stands in the
    // last cell, where the test looks for the red.
    const TFindResult hit = Await<TFindResult>(
        [&](auto d) { p.Edit->FindForReplace(QStringLiteral("Suchwort"), true, false, false, false, false, d); });
    EXPECT_TRUE(hit.Found);
    const QImage shot = Shot(p);
    EXPECT_TRUE(fwktest::savePng(shot, QStringLiteral("htmledit-marks.png")));
    // The hit is red behind white text.
    const QRect word = ClientRect(p, QStringLiteral("tr:last-child td:last-child"));
    // The line runs through the middle of the text, past white letters. One red pixel in the gaps
    // between or around them is enough.
    EXPECT_TRUE(LineHas(shot, QPoint(word.left() + 4, word.center().y()), QPoint(word.left() + 40, word.center().y()),
                        Qt::red));
    // Nothing of the marks is in the page's text.
    const QString body = p.Js(QStringLiteral("document.body.innerHTML")).toString();
    EXPECT_FALSE(body.contains(QStringLiteral("svg")));
    // The page's own body has no style attribute, so one found here would come from the highlight
    // or the marks.
    EXPECT_FALSE(body.contains(QStringLiteral("style=")));
}

namespace {

// Keys as the reader's keyboard gives them: to the display's window, which hands them to the focused page.
void TypeInto(TEditPage& p, const QString& text)
{
    // Each character is narrowed to Latin-1, so the text must not hold others; those would arrive
    // as a null character.
    for (const QChar c : text)
        QTest::keyClick(p.Edit->windowHandle(), c.toLatin1());
}
// Goes through the window like TypeInto, for keys without a character and for combinations. The
// display has to be active and focused, or the keys do not reach the page.
void PressIn(TEditPage& p, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(p.Edit->windowHandle(), key, modifiers);
}
// Clicks the middle of the element, measured in the visible page and used as a position in the
// window. The element must be in view without scrolling.
void ClickIn(TEditPage& p, const QString& selector)
{
    const QRect r = ClientRect(p, selector);
    QTest::mouseClick(p.Edit->windowHandle(), Qt::LeftButton, {}, r.center());
}

} // namespace

TEST(HtmlEditUndo, UndoAndRedoAreExactAcrossATableAndTypingInItsCells)
{
    TEditPage p;
    ASSERT_TRUE(p.Load(QStringLiteral("<html><head><style>body{font-family:'Liberation Sans';font-size:16px}</style>"
                                      "</head><body><p id=\"a\">Anfang</p><p>Ende</p></body></html>")));
    p.Edit->activateWindow();
    p.Edit->setFocus();
    const QString original = p.Body();
    // The click chooses the paragraph and End the place in it, so the caret's position does not
    // depend on which letter the middle happens to hit.
    ClickIn(p, QStringLiteral("#a"));
    PressIn(p, Qt::Key_End);
    TypeInto(p, QStringLiteral(" und weiter"));
    p.Settle();
    ASSERT_TRUE(p.Body().contains(QStringLiteral("Anfang und weiter"))) << p.Body().toStdString();
    // The table is inserted at the caret, behind the typed text, and waited for. The keys after it
    // go on without a click, so the caret has to be in a cell by then.
    EXPECT_TRUE(Await<bool>([&](auto d) { p.Edit->InsertTable(4, 3, QString(), d); }));
    // Tab follows each word, the last one too. The caret then stands in the cell after "vier", and
    // the Backspace below acts there and not on the word.
    for (const char* cell : {"wo", "zwei", "drei", "vier"}) {
        TypeInto(p, QString::fromLatin1(cell));
        PressIn(p, Qt::Key_Tab);
    }
    PressIn(p, Qt::Key_Backspace);
    p.Settle();
    const QString edited = p.Body();
    ASSERT_TRUE(edited.contains(QStringLiteral("wo")) && edited.contains(QStringLiteral("vier")))
        << edited.toStdString();
    // One step back takes the last key only.
    PressIn(p, Qt::Key_Z, Qt::ControlModifier);
    p.Settle();
    // The first undo has to change something. Otherwise the equality after the redo would hold
    // even if neither key had any effect.
    EXPECT_NE(p.Body(), edited);
    PressIn(p, Qt::Key_Y, Qt::ControlModifier);
    p.Settle();
    EXPECT_EQ(p.Body(), edited);
    // All the way back gives the page as it came, all the way forward the edited one.
    for (int i = 0; i < 30; ++i)
        PressIn(p, Qt::Key_Z, Qt::ControlModifier);
    p.Settle();
    // The comparison covers the whole body, so a leftover of the table or a blank in a cell would
    // show as a difference.
    EXPECT_EQ(p.Body(), original);
    for (int i = 0; i < 30; ++i)
        PressIn(p, Qt::Key_Y, Qt::ControlModifier);
    p.Settle();
    EXPECT_EQ(p.Body(), edited);
    // Typing after an undo starts a new history: redo has nothing left.
    PressIn(p, Qt::Key_Z, Qt::ControlModifier);
    // The undo before this has left one step that could be redone. Typing "q" drops it, and the
    // redo below must leave the body alone.
    TypeInto(p, QStringLiteral("q"));
    p.Settle();
    const QString retyped = p.Body();
    PressIn(p, Qt::Key_Y, Qt::ControlModifier);
    p.Settle();
    EXPECT_EQ(p.Body(), retyped);
}

namespace {

// Lines of text as a file or another program hands them over, about Size characters in all.
QString PastedLines(int size)
{
    QString text;
    // Only whole lines are added, so the text may go past the size by less than one line. Each
    // line ends in a line break, the last included, and counting the breaks gives the number of
    // lines.
    for (int line = 1; text.size() < size; ++line)
        text += QStringLiteral("Zeile %1 eines langen Textes, der so eingefügt wird, wie er kam.\n").arg(line);
    return text;
}

} // namespace

// How long a long paste takes is bench_htmledit's business (BM_PastePlainText).
TEST(HtmlEditPaste, LongPlainTextBecomesOneParagraphPerLineAndOneUndoTakesItBack)
{
    TEditPage p;
    ASSERT_TRUE(p.Load(QStringLiteral("<html><head><style>body{font-family:'Liberation Sans';font-size:16px}</style>"
                                      "</head><body><p id=\"a\">Anfang</p><p>Ende</p></body></html>")));
    p.Edit->activateWindow();
    p.Edit->setFocus();
    const QString original = p.Body();
    const QString text = PastedLines(200000);
    const int lines = text.count(QLatin1Char('\n'));
    ClickIn(p, QStringLiteral("#a"));
    PressIn(p, Qt::Key_End);
    QGuiApplication::clipboard()->setText(text);
    PressIn(p, Qt::Key_V, Qt::ControlModifier);
    const QString count = QStringLiteral("document.body.getElementsByTagName('P').length");
    // A text with n line breaks has n + 1 pieces. The first joins "Anfang", the other n become
    // paragraphs, the last of them empty, and "Ende" makes n + 2. The long limit only bounds a
    // failing run, since the wait ends when the count is reached.
    ASSERT_TRUE(WaitFor([&] { return p.Js(count).toInt() == lines + 2; }, 120000)) << p.Js(count).toInt();
    p.Settle();
    // Every line in a paragraph of its own, between the two halves of the one the caret was in.
    EXPECT_EQ(p.Js(count).toInt(), lines + 2);
    // The comparison is made in the page and only its outcome comes back. The first pasted line
    // continues the paragraph the caret was in, without a break between them.
    EXPECT_TRUE(p.Js(QStringLiteral("document.body.firstElementChild.textContent === 'AnfangZeile 1 eines langen "
                                    "Textes, der so eingefügt wird, wie er kam.'"))
                    .toBool());
    EXPECT_EQ(p.Js(QStringLiteral("document.body.lastElementChild.textContent")).toString(), QStringLiteral("Ende"));
    // One step back takes the whole paste.
    PressIn(p, Qt::Key_Z, Qt::ControlModifier);
    p.Settle();
    // The paste made thousands of paragraphs, but a single undo has to remove them all and join
    // the divided paragraph again.
    EXPECT_EQ(p.Body(), original);
}

TEST(HtmlEditPaste, PlainTextLinesBecomeParagraphsLikeTheCaretsOwn)
{
    // Where the caret stands decides what a line break becomes: a new paragraph, a plain break in
    // a PRE, a BR in a bare cell. "\r\n" counts as one break. New paragraphs take over the class
    // and the B, but not the id. An empty line is a paragraph with a BR, double blanks and tabs
    // keep their width, and "<b>" stays visible text.
    const struct {
        const char* Page;
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"<p id=\"a\">Anfang</p><p>Ende</p>", "eins\nzwei\r\ndrei",
         "<p id=\"a\">Anfangeins</p><p>zwei</p><p>drei</p><p>Ende</p>"},
        {"<p id=\"a\" class=\"K\"><b>Anfang</b></p>", "eins\nzwei",
         "<p id=\"a\" class=\"K\"><b>Anfangeins</b></p><p class=\"K\"><b>zwei</b></p>"},
        {"<p id=\"a\">Anfang</p>", "eins\n\nzwei\n", "<p id=\"a\">Anfangeins</p><p><br></p><p>zwei</p><p><br></p>"},
        {"<p id=\"a\">Anfang</p>", "eins  zwei\tdrei <b>",
         "<p id=\"a\">Anfangeins&nbsp; zwei<span style=\"white-space: pre;\">\t</span>drei &lt;b&gt;</p>"},
        {"<pre id=\"a\">Anfang</pre>", "eins\n  zwei\r\n", "<pre id=\"a\">Anfangeins\n  zwei\n</pre>"},
        {"<table><tbody><tr><td id=\"a\">Anfang</td></tr></tbody></table>", "eins\nzwei",
         "<table><tbody><tr><td id=\"a\">Anfangeins<br>zwei</td></tr></tbody></table>"},
    };
    TEditPage p;
    for (const auto& c : cases) {
        // A fresh load per row also gives each paste an empty history and a caret of its own, with
        // one display for all.
        ASSERT_TRUE(p.Load(QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.Page))));
        p.Edit->activateWindow();
        p.Edit->setFocus();
        ClickIn(p, QStringLiteral("#a"));
        PressIn(p, Qt::Key_End);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Text));
        PressIn(p, Qt::Key_V, Qt::ControlModifier);
        p.Settle(50);
        EXPECT_EQ(p.Body(), p.Norm(QString::fromUtf8(c.Expected))) << c.Page << " + " << c.Text;
        // Typing goes on at the end of what came in.
        TypeInto(p, QStringLiteral("x"));
        p.Settle(50);
        // Neither the pages nor the pasted texts contain an "x", so finding one in the caret's
        // node means it was typed there.
        EXPECT_TRUE(p.Js(QStringLiteral("getSelection().anchorNode.textContent.indexOf('x') >= 0")).toBool()) << c.Page;
    }
}

// Each row presses a key and then types a letter. The letter shows in the markup where the key has
// left the caret, which could not be seen from the structure alone.
TEST(HtmlEditWalk, KeysKeepTextInParagraphsThroughTheWindow)
{
    const struct {
        const char* Page;
        std::function<void(TEditPage&)> Keys;
        const char* Expected;
    } cases[] = {
        // Backspace in an empty bullet at the end of a list: the bullet goes, a paragraph follows the list.
        {"<ul><li>eins</li><li id=\"a\"><br></li></ul><p>x</p>",
         [](TEditPage& p) {
             // The empty bullet disappears and the "y" stands in a new paragraph behind the list,
             // not in the paragraph that was already there.
             PressIn(p, Qt::Key_Backspace);
             TypeInto(p, QStringLiteral("y"));
         },
         "<ul><li>eins</li></ul><p>y</p><p>x</p>"},
        // Enter in preformatted text is a line break in it, not a second block.
        {"<pre id=\"a\">ab</pre>",
         [](TEditPage& p) {
             PressIn(p, Qt::Key_Return);
             TypeInto(p, QStringLiteral("c"));
         },
         "<pre id=\"a\">ab\nc</pre>"},
        // Tab in the last cell of the last row adds a row of new cells and goes into its first cell.
        {"<table><tbody><tr><td>a</td><td id=\"a\">b</td></tr></tbody></table>",
         [](TEditPage& p) {
             // The new cells are filled with a paragraph and a non-breaking space. The "c" lands
             // in front of that space in the first of them.
             PressIn(p, Qt::Key_Tab);
             TypeInto(p, QStringLiteral("c"));
         },
         "<table><tbody><tr><td>a</td><td id=\"a\">b</td></tr><tr><td><p>c&nbsp;</p></td><td><p>&nbsp;</p></td></tr>"
         "</tbody></table>"},
        // Shift+Tab in the first cell of the first row stays there.
        {"<table><tbody><tr><td id=\"a\">a</td><td>b</td></tr></tbody></table>",
         [](TEditPage& p) {
             // Qt reports Tab with Shift as a key of its own, so both the key and the modifier are
             // given. The "c" goes behind the "a", where End had put the caret: the key has moved
             // nothing.
             PressIn(p, Qt::Key_Backtab, Qt::ShiftModifier);
             TypeInto(p, QStringLiteral("c"));
         },
         "<table><tbody><tr><td id=\"a\">ac</td><td>b</td></tr></tbody></table>"},
        // The right arrow at a paragraph's end goes on to the next paragraph's start, over the table between.
        {"<p id=\"a\">ab</p><table><tbody><tr><td>z</td></tr></tbody></table><p>cd</p>",
         [](TEditPage& p) {
             // One press is enough to get from the end of "ab" to the start of "cd"; the cell with
             // "z" is not entered.
             PressIn(p, Qt::Key_Right);
             TypeInto(p, QStringLiteral("x"));
         },
         "<p id=\"a\">ab</p><table><tbody><tr><td>z</td></tr></tbody></table><p>xcd</p>"},
    };
    TEditPage p;
    for (const auto& c : cases) {
        ASSERT_TRUE(p.Load(QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.Page))));
        p.Edit->activateWindow();
        p.Edit->setFocus();
        // Click and End bring the caret to the end of the element marked with the id a. The keys
        // of the row start from there.
        ClickIn(p, QStringLiteral("#a"));
        PressIn(p, Qt::Key_End);
        c.Keys(p);
        p.Settle(50);
        EXPECT_EQ(p.Body(), p.Norm(QString::fromUtf8(c.Expected))) << c.Page;
    }
    // Taken once after the loop, so the picture shows the last row's page.
    EXPECT_TRUE(fwktest::savePng(Shot(p), QStringLiteral("walks/viewer/09-bearbeiten.png")));
}
