// The topic display in edit mode, driven for real (offscreen engine): character formatting through FONT
// elements, old markup, inserts and tables, the formatting and structural commands, typing rules by real
// keys, and spelling marks with their menu. Fixtures as in htmledit_test.cpp; styles are compared with their
// declarations in a fixed order.
#include "tests/common/test_support.h"
#include "tests/helpviewer/editpage.h"
#include "tests/helpviewer/viewerfixture.h"

#include "foundation/filer.h"
#include "helpviewer/css/fontinfo.h"
#include "helpviewer/css/formattemplates.h"
#include "helpviewer/css/htmllists.h"
#include "helpviewer/css/parastyle.h"
#include "helpviewer/htmledit/elementlists.h"
#include "helpviewer/htmledit/htmlspell.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/spell/languages.h"
#include "foundation/services.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

#include <gtest/gtest.h>

using namespace helpviewer;
using edittest::Await;
using edittest::AwaitDone;
using edittest::TEditPage;
using hvtest::WaitFor;

namespace {

[[maybe_unused]] const bool formatEngineReady = hvtest::PrepareWebEngine();

// Style attributes written by the engine with their declarations sorted, so that order does not count.
const char* const CanonScript = R"JS((function () {
window.ttxCanon = function (html) {
  var d = document.createElement('div'); d.innerHTML = html;
  Array.prototype.forEach.call(d.querySelectorAll('[style]'), function (e) {
    var parts = e.style.cssText.split(';').map(function (x) { return x.trim(); }).filter(Boolean).sort();
    if (parts.length) e.setAttribute('style', parts.join('; ') + ';'); else e.removeAttribute('style');
  });
  return d.innerHTML;
};
return true;
})())JS";

const QString FormatPage =
    QStringLiteral("<html><head><style>body{font-family:'Liberation Sans';font-size:16px;margin:8px}</style></head>"
                   "<body><p>x</p></body></html>");

class HtmlFormat : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        page = new TEditPage;
        ASSERT_TRUE(page->Load(FormatPage));
        ASSERT_TRUE(page->Js(QString::fromUtf8(CanonScript)).toBool());
    }
    static void TearDownTestSuite()
    {
        delete page;
        page = nullptr;
    }
    TOrvHTMLEdit& edit() { return *page->Edit; }
    TEditPage& p() { return *page; }
    QString Body() { return Canon(page->Body()); }
    QString Canon(const QString& html)
    {
        return page->Js(QStringLiteral("ttxCanon(%1)").arg(JsString(html))).toString();
    }
    QString Js(const QString& script) { return page->Js(script).toString(); }
    static TEditPage* page;
};
TEditPage* HtmlFormat::page = nullptr;

THtmlFontStyles Request(TCheckBoxState THtmlFontStyles::*field, TCheckBoxState value)
{
    THtmlFontStyles request;
    SetUnspecifiedFontStyles(request);
    request.*field = value;
    return request;
}

struct TFormatCase {
    const char* Fixture;
    std::function<void(TOrvHTMLEdit&)> Command;
    const char* Expected;
};

} // namespace

TEST_F(HtmlFormat, RecordTwinAgreesWithTheStyleRecord)
{
    // The page's twin reads and writes a style as the C++ record operations do.
    const char* const styles[] = {
        "font-weight: bold;",
        "font-style: italic; color: #ff0000;",
        "font-size: 12pt; letter-spacing: 2px;",
        "text-decoration: underline; background-color: #00ff00;",
        "vertical-align: super; font-family: Arial;",
        "text-transform: uppercase; font-variant: small-caps;",
        "font-weight: normal; text-decoration: none;",
        "",
    };
    for (const char* css : styles) {
        const QString text = QString::fromLatin1(css);
        const QVariantMap twin = page->Js(QStringLiteral("ttxEdit.recordOfStyle(%1)").arg(JsString(text))).toMap();
        // The record read in C++ from the same declarations as the page reports them.
        THtmlStyle style;
        const QVariantMap read = page->Js(QStringLiteral("ttxEdit.styleMapOfCss(%1)").arg(JsString(text))).toMap();
        for (auto it = read.constBegin(); it != read.constEnd(); ++it)
            style.Set(it.key(), it.value().toString());
        THtmlFontStyles record;
        FontStylesFromStyle(style, record);
        const QVariantMap mine = FontStylesArg(record);
        for (auto it = mine.constBegin(); it != mine.constEnd(); ++it)
            EXPECT_EQ(twin.value(it.key()), it.value()) << css << " " << it.key().toStdString();
        // Written back, the record sets the same properties in the page as in C++.
        THtmlStyle written;
        FontStylesToStyle(record, written);
        const QVariantMap pageWritten =
            page->Js(QStringLiteral("ttxEdit.styleOfRecord(%1)")
                         .arg(QString::fromUtf8(
                             QJsonDocument(QJsonObject::fromVariantMap(mine)).toJson(QJsonDocument::Compact))))
                .toMap();
        QStringList pageKeys;
        for (const QString& key : pageWritten.keys())
            if (written.Properties().contains(key)
                || !key.contains(QRegularExpression(QStringLiteral("^(textDecoration|fontVariant).+"))))
                pageKeys.append(key);
        EXPECT_EQ(pageKeys, QStringList(written.Properties().keys())) << css;
    }
}

TEST_F(HtmlFormat, FontStylesApplyToTheSelection)
{
    TOrvHTMLEdit& e = edit();
    const THtmlFontStyles bold = Request(&THtmlFontStyles::fsBold, cbChecked);
    const THtmlFontStyles notBold = Request(&THtmlFontStyles::fsBold, cbUnchecked);
    const THtmlFontStyles italic = Request(&THtmlFontStyles::fsItalic, cbChecked);
    const TFormatCase cases[] = {
        // A word made italic inside a red FONT: red, red italic, red.
        {"<p><font style=\"color: red;\">ab[cd]ef</font></p>",
         [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(italic, d); }); },
         "<p><font style=\"color: red;\">ab</font><font style=\"color: red; font-style: italic;\">cd</font>"
         "<font style=\"color: red;\">ef</font></p>"},
        // Three paragraphs with a table between: all three formatted, the table left alone.
        {"<p>a[b</p><table><tbody><tr><td>t</td></tr></tbody></table><p>c</p><p>d]e</p>",
         [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(bold, d); }); },
         "<p>a<font style=\"font-weight: bold;\">b</font></p><table><tbody><tr><td>t</td></tr></tbody></table>"
         "<p><font style=\"font-weight: bold;\">c</font></p><p><font style=\"font-weight: bold;\">d</font>e</p>"},
        // A FONT that ends up with its parent's formatting goes.
        {"<p>[a<font style=\"font-weight: bold;\">b</font>c]</p>",
         [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(bold, d); }); },
         "<p><font style=\"font-weight: bold;\">abc</font></p>"},
        // Bold leaves a superscript as it is, inside its FONT or below the new one.
        {"<p>m<font style=\"vertical-align: super;\">[2]</font></p>",
         [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(bold, d); }); },
         "<p>m<font style=\"font-weight: bold; vertical-align: super;\">2</font></p>"},
        {"<p>[m<font style=\"vertical-align: sub;\">2</font>]</p>",
         [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(bold, d); }); },
         "<p><font style=\"font-weight: bold;\">m<font style=\"font-weight: bold; vertical-align: sub;\">2</font>"
         "</font></p>"},
        // Over a FONT across paragraph ends: the FONT is split where the selection starts.
        {"<p><font style=\"color: red;\">a[b</font></p><p>c]d</p>",
         [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(italic, d); }); },
         "<p><font style=\"color: red;\">a</font><font style=\"color: red; font-style: italic;\">b</font></p>"
         "<p><font style=\"font-style: italic;\">c</font>d</p>"},
    };
    for (const TFormatCase& c : cases) {
        p().Case(QString::fromUtf8(c.Fixture));
        c.Command(e);
        EXPECT_EQ(Body(), Canon(QString::fromUtf8(c.Expected))) << c.Fixture;
    }

    // Bold at a caret: an empty bold FONT with the caret in it; bold again changes only that FONT.
    p().Case(QStringLiteral("<p>ab|cd</p><p>ef</p>"));
    AwaitDone([&](auto d) { e.ChangeFontStyles(bold, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab<font style=\"font-weight: bold;\"></font>cd</p><p>ef</p>")));
    const THtmlElementRef first = Await<THtmlElementRef>([&](auto d) { e.LastFontInsert(d); });
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) { e.GetCurrentElement(d); }).Handle, first.Handle);
    AwaitDone([&](auto d) { e.ChangeFontStyles(notBold, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab<font style=\"font-weight: normal;\"></font>cd</p><p>ef</p>")));
    EXPECT_EQ(Await<THtmlElementRef>([&](auto d) { e.LastFontInsert(d); }).Handle, first.Handle);
    // Typed letters go into the empty FONT.
    AwaitDone([&](auto d) { e.ChangeFontStyles(bold, d); });
    e.setFocus();
    p().Type(QStringLiteral("x"));
    p().Settle();
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab<font style=\"font-weight: bold;\">x</font>cd</p><p>ef</p>")));
    // Formatting elsewhere after leaving an empty FONT removes it first.
    p().Case(QStringLiteral("<p>ab|cd</p><p>ef</p>"));
    AwaitDone([&](auto d) { e.ChangeFontStyles(bold, d); });
    Js(QStringLiteral(
        "(function(){var t=document.querySelectorAll('p')[1].firstChild;var r=document.createRange();"
        "r.setStart(t,1);r.collapse(true);getSelection().removeAllRanges();getSelection().addRange(r);return true;})()"));
    AwaitDone([&](auto d) { e.ChangeFontStyles(italic, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>abcd</p><p>e<font style=\"font-style: italic;\"></font>f</p>")));
}

TEST_F(HtmlFormat, ObsoleteMarkupAndFontCleanUp)
{
    TOrvHTMLEdit& e = edit();
    auto convert = [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeObsoleteTags(d); }); };
    auto clean = [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.DeleteObsoleteFontTags(d); }); };
    const TFormatCase cases[] = {
        {"<p><strong><em>x</em></strong>|</p>", convert,
         "<p><font style=\"font-style: italic; font-weight: bold;\">x</font></p>"},
        {"<p><strong>a<em>b</em></strong>|</p>", convert,
         "<p><font style=\"font-weight: bold;\">a<font style=\"font-style: italic;\">b</font></font></p>"},
        {"<p><kbd>k</kbd> <code>c</code> <samp>s</samp>|</p>", convert,
         "<p><font style=\"font-family: monospace;\">k</font> <font style=\"font-family: monospace;\">c</font> "
         "<font style=\"font-family: monospace;\">s</font></p>"},
        {"<p><var>v</var><cite>c</cite><dfn>d</dfn>|</p>", convert,
         "<p><font style=\"font-style: italic;\">v</font><font style=\"font-style: italic;\">c</font><font style=\"font-style: italic;\">d</font></p>"},
        {"<p><u>u</u><b>b</b><i>i</i>|</p>", convert, "<p><u>u</u><b>b</b><i>i</i></p>"},
        // Attributes become style; an attribute size is kept as written (a bare number is pixels to the engine).
        {"<p><font color=\"#ff0000\" size=\"3\">x</font>|</p>", convert,
         "<p><font style=\"color: #ff0000; font-size: 3px;\">x</font></p>"},
        {"<p><font face=\"Arial\">x</font>|</p>", convert, "<p><font style=\"font-family: Arial;\">x</font></p>"},
        {"<p><font style=\"color: blue;\">x</font>|</p>", convert, "<p><font style=\"color: blue;\">x</font></p>"},
        // The clean-up: a space with only a background goes, with an underline it stays; a sole FONT merges.
        {"<p>a<font style=\"background-color: yellow;\"> </font>b|</p>", clean, "<p>a b</p>"},
        {"<p>a<font style=\"background-color: yellow; text-decoration: underline;\"> </font>b|</p>", clean,
         "<p>a<font style=\"background-color: yellow; text-decoration: underline;\"> </font>b</p>"},
        {"<p><font style=\"color: red;\"><font style=\"font-weight: bold;\">x</font></font>|</p>", clean,
         "<p><font style=\"color: red; font-weight: bold;\">x</font></p>"},
        {"<p><font>x</font>|</p>", clean, "<p>x</p>"},
    };
    for (const TFormatCase& c : cases) {
        p().Case(QString::fromUtf8(c.Fixture));
        c.Command(e);
        EXPECT_EQ(Body(), Canon(QString::fromUtf8(c.Expected))) << c.Fixture;
    }
}

TEST_F(HtmlFormat, InsertsTablesAndIndentation)
{
    TOrvHTMLEdit& e = edit();
    auto table = [&](bool expected, int rows, int cols) {
        EXPECT_EQ(Await<bool>([&](auto d) { e.InsertTable(rows, cols, QString(), d); }), expected)
            << rows << "x" << cols;
    };
    // In an empty paragraph: the paragraph makes way for a 2 x 3 table of 33, 33 and 34 percent.
    p().Case(QStringLiteral("<p>a</p><p>|</p><p>b</p>"));
    table(true, 2, 3);
    EXPECT_EQ(
        Body(),
        Canon(QStringLiteral(
            "<p>a</p><table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tbody>"
            "<tr><td width=\"33%\" valign=\"top\"><p>&nbsp;</p></td><td width=\"33%\" valign=\"top\"><p>&nbsp;</p></td>"
            "<td width=\"34%\" valign=\"top\"><p>&nbsp;</p></td></tr>"
            "<tr><td width=\"33%\" valign=\"top\"><p>&nbsp;</p></td><td width=\"33%\" valign=\"top\"><p>&nbsp;</p></td>"
            "<td width=\"34%\" valign=\"top\"><p>&nbsp;</p></td></tr></tbody></table><p>b</p>")));
    EXPECT_EQ(Js(QStringLiteral("getSelection().anchorNode.parentElement.closest('td') ? 'td' : 'out'")),
              QStringLiteral("td"));
    // Over three paragraphs with one row asked for: three rows, each paragraph in its row's first cell.
    p().Case(QStringLiteral("<p>[a</p><p>b</p><p>c]</p><p>d</p>"));
    table(true, 1, 2);
    EXPECT_EQ(
        Body(),
        Canon(QStringLiteral(
            "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tbody>"
            "<tr><td width=\"50%\" valign=\"top\"><p>a</p></td><td width=\"50%\" valign=\"top\"><p>&nbsp;</p></td></tr>"
            "<tr><td width=\"50%\" valign=\"top\"><p>b</p></td><td width=\"50%\" valign=\"top\"><p>&nbsp;</p></td></tr>"
            "<tr><td width=\"50%\" valign=\"top\"><p>c</p></td><td width=\"50%\" valign=\"top\"><p>&nbsp;</p></td></tr>"
            "</tbody></table><p>d</p>")));
    // No columns: nothing happens.
    p().Case(QStringLiteral("<p>a|</p>"));
    table(false, 2, 0);
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>a</p>")));

    // A new last row copies the last row's cell settings; its cells hold an empty paragraph.
    p().Case(QStringLiteral("<table><tbody><tr><td>h</td></tr><tr><td align=\"right\" width=\"40\" class=\"Z\" "
                            "style=\"color: red;\">x|</td><td colspan=\"2\">y</td></tr></tbody></table>"));
    AwaitDone([&](auto d) { e.InsertTableRow(p().Query(QStringLiteral("table")), -1, d); });
    EXPECT_EQ(
        Canon(Js(QStringLiteral("document.querySelector('tr:last-child').outerHTML"))),
        Canon(QStringLiteral("<tr><td align=\"right\" width=\"40\" class=\"Z\" style=\"color: red;\"><p>&nbsp;</p></td>"
                             "<td colspan=\"2\"><p>&nbsp;</p></td></tr>")));

    // Spans: twice at one caret changes the first; over three paragraphs one span each.
    p().Case(QStringLiteral("<p>ab|cd</p>"));
    AwaitDone([&](auto d) { e.InsertSpanTag(QStringLiteral("eins"), d); });
    AwaitDone([&](auto d) { e.InsertSpanTag(QStringLiteral("zwei"), d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab<span class=\"zwei\"></span>cd</p>")));
    p().Case(QStringLiteral("<p>a[b</p><p>cd</p><p>e]f</p>"));
    AwaitDone([&](auto d) { e.InsertSpanTag(QStringLiteral("k"), d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>a<span class=\"k\">b</span></p><p><span class=\"k\">cd</span></p>"
                                           "<p><span class=\"k\">e</span>f</p>")));

    // Indentation of the selected paragraphs.
    struct TIndent {
        const char* Fixture;
        bool Increase;
        const char* Expected;
    };
    const TIndent indents[] = {
        {"<p>[a]</p>", true, "<p style=\"margin-left: 20px;\">a</p>"},
        {"<p style=\"margin-left: 490px\">[a]</p>", true, "<p style=\"margin-left: 500px;\">a</p>"},
        {"<p style=\"margin-left: 10px\">[a]</p>", false, "<p style=\"margin-left: 1px;\">a</p>"},
        {"<p style=\"margin-left: 1px\">[a]</p>", false, "<p>a</p>"},
        {"<ol><li><p>[a</p></li><li><p>b]</p></li></ol>", true,
         "<ol style=\"padding-left: 1ex;\"><li><p>a</p></li><li><p>b</p></li></ol>"},
    };
    for (const TIndent& c : indents) {
        p().Case(QString::fromUtf8(c.Fixture));
        AwaitDone([&](auto d) { SelectedParas().LoadSelectedParas(e, d); });
        AwaitDone([&](auto d) {
            if (c.Increase)
                e.IndentationIncrease(20, d);
            else
                e.IndentationDecrease(20, d);
        });
        EXPECT_EQ(Body(), Canon(QString::fromUtf8(c.Expected))) << c.Fixture;
    }

    // A table back to text: the cells' paragraphs in reading order where the table was.
    p().Case(
        QStringLiteral("<p>v</p><table><tbody><tr><td><p>1</p></td><td><p>2</p></td></tr><tr><td><p>3</p><p>4</p></td>"
                       "<td>lose</td></tr></tbody></table><p>|z</p>"));
    AwaitDone([&](auto d) { e.ChangeTableToText(p().Query(QStringLiteral("table")), d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>v</p><p>1</p><p>2</p><p>3</p><p>4</p><p>z</p>")));

    // Links, buttons, rules, targets and text at the caret or around the selection.
    p().Case(QStringLiteral("<p>a[b<b>c]d</b></p>"));
    AwaitDone([&](auto d) {
        e.InsertAnchorElement(QStringLiteral("L"), QStringLiteral("ziel.htm"), [d](const THtmlElementRef&) { d(); });
    });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>a<a class=\"L\" href=\"ziel.htm\">b<b>c</b></a><b>d</b></p>")));
    p().Case(QStringLiteral("<p>ab|cd</p>"));
    AwaitDone([&](auto d) { e.InsertHRElement(QStringLiteral("class=\"R\""), [d](const THtmlElementRef&) { d(); }); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab</p><hr class=\"R\"><p>cd</p>")));
    p().Case(QStringLiteral("<p>ab|cd</p>"));
    AwaitDone([&](auto d) { e.InsertText(QStringLiteral("<x>"), {}, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab&lt;x&gt;cd</p>")));
    AwaitDone([&](auto d) { e.InsertTarget(QStringLiteral("name=\"hier\""), [d](const THtmlElementRef&) { d(); }); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab&lt;x&gt;<a name=\"hier\"></a>cd</p>")));
    p().Case(QStringLiteral("<p>[ab]</p>"));
    AwaitDone([&](auto d) {
        e.InsertButtonElement(QStringLiteral("class=\"B\""), QStringLiteral("Los"),
                              [d](const THtmlElementRef&) { d(); });
    });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>&nbsp;<button class=\"B\" contenteditable=\"false\">Los</button></p>")));
    // Two tables made one: the rows of the second follow, the second goes.
    p().Case(QStringLiteral("<table id=\"t1\" class=\"T\"><tbody><tr><td>1|</td></tr></tbody></table>"
                            "<table id=\"t2\"><tbody><tr><td width=\"9\">2</td></tr></tbody></table>"));
    AwaitDone([&](auto d) { e.CombineTables(p().Query(QStringLiteral("#t1")), p().Query(QStringLiteral("#t2")), d); });
    EXPECT_EQ(Body(),
              Canon(QStringLiteral(
                  "<table id=\"t1\" class=\"T\"><tbody><tr><td>1</td></tr><tr><td width=\"9\" class=\"T\">2</td></tr>"
                  "</tbody></table>")));
}

TEST_F(HtmlFormat, FormattingCommandsAndStructuralEdits)
{
    TOrvHTMLEdit& e = edit();
    int before = 0, toggled = 0;
    e.OnBeforeBold = [&] { ++before; };
    e.OnToggleBold = [&] { ++toggled; };
    auto setBold = [&](bool value) { AwaitDone([&](auto d) { e.SetBold(value, d); }); };
    // The value the whole selection has already: nothing happens, nothing fires.
    const QString allBold = QStringLiteral("<p><font style=\"font-weight: bold;\">[ab]</font></p>");
    p().Case(allBold);
    setBold(true);
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p><font style=\"font-weight: bold;\">ab</font></p>")));
    EXPECT_EQ(before, 0);
    EXPECT_EQ(toggled, 0);
    // Mixed: either value applies.
    for (bool value : {true, false}) {
        p().Case(QStringLiteral("<p>[a<font style=\"font-weight: bold;\">b</font>]</p>"));
        setBold(value);
        EXPECT_EQ(Body(), Canon(value ? QStringLiteral("<p><font style=\"font-weight: bold;\">ab</font></p>")
                                      : QStringLiteral("<p><font style=\"font-weight: normal;\">ab</font></p>")));
    }
    EXPECT_EQ(before, 2);
    EXPECT_EQ(toggled, 2);
    // At a caret: applied, but no toggle event.
    p().Case(QStringLiteral("<p>a|b</p>"));
    setBold(true);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(toggled, 2);
    e.OnBeforeBold = nullptr;
    e.OnToggleBold = nullptr;

    // The default background colour always applies (the colour goes); no colour changes nothing.
    p().Case(QStringLiteral("<p><font style=\"background-color: yellow;\">[ab]</font></p>"));
    AwaitDone([&](auto d) { e.SetBackColor(clNone, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p><font style=\"background-color: yellow;\">ab</font></p>")));
    AwaitDone([&](auto d) { e.SetBackColor(clDefault, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab</p>")));
    p().Case(QStringLiteral("<p>[ab]</p>"));
    AwaitDone([&](auto d) { e.SetForeColor(TColor(0x0000FF), d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p><font style=\"color: #ff0000;\">ab</font></p>")));

    // A table split at row 0: all rows move to the new table.
    p().Case(QStringLiteral(
        "<table class=\"T\" border=\"1\"><tbody><tr><td>1|</td></tr><tr><td>2</td></tr></tbody></table>"));
    const THtmlElementRef second =
        Await<THtmlElementRef>([&](auto d) { e.SplitTable(p().Query(QStringLiteral("table")), 0, d); });
    EXPECT_EQ(second.TagName, QStringLiteral("TABLE"));
    EXPECT_EQ(Body(),
              Canon(QStringLiteral(
                  "<table class=\"T\" border=\"1\"><tbody></tbody></table><table border=\"1\" class=\"T\"><tbody>"
                  "<tr><td class=\"T\">1</td></tr><tr><td class=\"T\">2</td></tr></tbody></table>")));

    // Unknown links get their number; numbered ones and other types stay.
    p().Case(QStringLiteral("<p><a href=\"\u00B6[Tname]\u00B6\">x</a><a href=\"\u00B6[T#5]\u00B6\">y</a>"
                            "<a href=\"\u00B6[Kname]\u00B6\">z</a>|</p>"));
    AwaitDone([&](auto d) { e.UpdateUnknownLinks(u'T', QStringLiteral("NAME"), 7, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p><a href=\"\u00B6[T#7]\u00B6\">x</a><a href=\"\u00B6[T#5]\u00B6\">y</a>"
                                           "<a href=\"\u00B6[Kname]\u00B6\">z</a></p>")));

    // Span formatting removed from a selection inside one span: two copies around the plain text.
    p().Case(QStringLiteral("<p><span class=\"s\">ab[cd]ef</span></p>"));
    AwaitDone([&](auto d) { e.RemoveSpanTag(d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p><span class=\"s\">ab</span>cd<span class=\"s\">ef</span></p>")));

    // A list toggled on beside a list of the same class: one list.
    const THtmlListTempl* numbered = DefaultNumberedListTempl();
    ASSERT_NE(numbered, nullptr);
    p().Case(QStringLiteral("<ol class=\"%1\"><li><p>a</p></li></ol><p>[b]</p><ol class=\"%1\"><li><p>c</p></li></ol>")
                 .arg(numbered->CssName()));
    AwaitDone([&](auto d) { SelectedParas().LoadSelectedParas(e, d); });
    AwaitDone([&](auto d) { e.ToggleList(numbered, d); });
    EXPECT_EQ(Js(QStringLiteral("document.querySelectorAll('ol').length")), QStringLiteral("1"));
    EXPECT_EQ(
        Js(QStringLiteral(
            "Array.prototype.map.call(document.querySelectorAll('li'), function (l) { return l.textContent; }).join()")),
        QStringLiteral("a,b,c"));

    // P and PRE follow whether their class is preformatted.
    TFormatTemplates templates;
    p().Case(QStringLiteral("<p style=\"white-space: pre\">a</p><pre>b|</pre>"));
    AwaitDone([&](auto d) { e.UpdatePreParas(templates, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<pre style=\"white-space: pre;\">a</pre><p>b</p>")));

    // Splits.
    p().Case(QStringLiteral("<p class=\"K\">ab|cd</p>"));
    AwaitDone(
        [&](auto d) { e.SplitOuterElement(p().Query(QStringLiteral("p")), {}, [d](const THtmlElementRef&) { d(); }); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p class=\"K\">ab</p><p class=\"K\">cd</p>")));
    // The selection's text replaced, inside a FONT: the FONT is split around it.
    p().Case(QStringLiteral("<p><font style=\"color: red;\">a[b]c</font></p>"));
    AwaitDone([&](auto d) { e.SetSelOuterHTML(QStringLiteral("<b>x</b>"), true, d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral(
                          "<p><font style=\"color: red;\">a</font><b>x</b><font style=\"color: red;\">c</font></p>")));

    // Undo data: selection start and length as text offsets, restored after a reload.
    p().Case(QStringLiteral("<p>ab</p><p>c[de]f</p>"));
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        TWriter writer(&buffer);
        AwaitDone([&](auto d) { e.UndoSave(writer, d); });
    }
    p().Case(QStringLiteral("<p>ab</p><p>cdef|</p>"));
    bool refreshed = false;
    e.TextRefresh([&] { refreshed = true; });
    EXPECT_TRUE(WaitFor([&] { return refreshed; }));
    ASSERT_TRUE(p().Js(QString::fromUtf8(edittest::CaseScript)).toBool());
    ASSERT_TRUE(p().Js(QString::fromUtf8(CanonScript)).toBool());
    // The reloaded page is the text as it stood, without the edit layer's marks, still in quirks mode.
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>ab</p><p>cdef</p>")));
    EXPECT_EQ(Js(QStringLiteral("document.compatMode")), QStringLiteral("BackCompat"));
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        AwaitDone([&](auto d) { e.UndoRestore(reader, d); });
    }
    EXPECT_EQ(Js(QStringLiteral("getSelection().toString()")), QStringLiteral("de"));
}

TEST_F(HtmlFormat, KeyboardRulesByRealKeys)
{
    TOrvHTMLEdit& e = edit();
    e.setFocus();
    auto caretText = [&] {
        return Js(
            QStringLiteral("(function(){var s=getSelection(),n=s.anchorNode;var p=n.nodeType===1?n:n.parentElement;"
                           "var r=document.createRange();r.setStart(document.body,0);r.setEnd(n,s.anchorOffset);"
                           "return p.tagName+':'+p.textContent+':'+r.toString().length;})()"));
    };
    struct TKeyCase {
        const char* Fixture;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Expected;
        const char* Caret; // tag, its text and the caret's text offset; empty: not checked
    };
    const TKeyCase cases[] = {
        // Backspace in an empty last bullet: the bullet goes, a paragraph follows the list; spaces count as empty.
        {"<ul><li><p>a</p></li><li>|</li></ul>", Qt::Key_Backspace, {}, "<ul><li><p>a</p></li></ul><p></p>", "P::1"},
        {"<ul><li><p>a</p></li><li><p>  |  </p></li></ul><p>z</p>",
         Qt::Key_Backspace,
         {},
         "<ul><li><p>a</p></li></ul><p></p><p>z</p>",
         "P::1"},
        // Right arrow at the end of the last paragraph stays; over a table it reaches the next paragraph.
        {"<p>ab|</p>", Qt::Key_Right, {}, "<p>ab</p>", "P:ab:2"},
        {"<p>ab|</p><table><tbody><tr><td>t</td></tr></tbody></table><p>cd</p>",
         Qt::Key_Right,
         {},
         "<p>ab</p><table><tbody><tr><td>t</td></tr></tbody></table><p>cd</p>",
         "P:cd:3"},
        {"<p>ab</p><table><tbody><tr><td>t</td></tr></tbody></table><p>|cd</p>",
         Qt::Key_Left,
         {},
         "<p>ab</p><table><tbody><tr><td>t</td></tr></tbody></table><p>cd</p>",
         "P:ab:2"},
        // Right and left arrows pass a rule or a button whole, to the paragraph behind it.
        {"<p>ab|</p><hr><p>cd</p>", Qt::Key_Right, {}, "<p>ab</p><hr><p>cd</p>", "P:cd:2"},
        {"<p>ab</p><hr><p>|cd</p>", Qt::Key_Left, {}, "<p>ab</p><hr><p>cd</p>", "P:ab:2"},
        {"<p>ab|</p><button>k</button><p>cd</p>", Qt::Key_Right, {}, "<p>ab</p><button>k</button><p>cd</p>", "P:cd:3"},
        // Enter in PRE: a line break, no new PRE.
        {"<pre>ab|cd</pre>", Qt::Key_Return, {}, "<pre>ab\ncd</pre>", ""},
        // Shift+Enter in PRE splits it.
        {"<pre>ab|cd</pre>", Qt::Key_Return, Qt::ShiftModifier, "<pre>ab</pre><pre>cd</pre>", ""},
        // Enter in a plain DIV: a paragraph at its end.
        {"<div>ab|</div>", Qt::Key_Return, {}, "<div>ab<p></p></div>", ""},
        // Tab in the last cell appends a row and moves into it; Shift+Tab in the first cell does nothing.
        {"<table><tbody><tr><td><p>a</p></td><td><p>b|</p></td></tr></tbody></table><p>z</p>",
         Qt::Key_Tab,
         {},
         "<table><tbody><tr><td><p>a</p></td><td><p>b</p></td></tr><tr><td><p>&nbsp;</p></td><td><p>&nbsp;</p></td></tr></tbody></table><p>z</p>",
         "P:\u00A0:2"},
        {"<table><tbody><tr><td><p>|a</p></td><td><p>b</p></td></tr></tbody></table>", Qt::Key_Backtab,
         Qt::ShiftModifier, "<table><tbody><tr><td><p>a</p></td><td><p>b</p></td></tr></tbody></table>", "P:a:0"},
        {"<table><tbody><tr><td><p>a|</p></td><td><p>b</p></td></tr></tbody></table>",
         Qt::Key_Tab,
         {},
         "<table><tbody><tr><td><p>a</p></td><td><p>b</p></td></tr></tbody></table>",
         "P:b:1"},
        // Tab outside tables: a tab character.
        {"<p>a|b</p>", Qt::Key_Tab, {}, "<p>a\tb</p>", ""},
    };
    for (const TKeyCase& c : cases) {
        p().Case(QString::fromUtf8(c.Fixture));
        p().Key(c.Key, c.Modifiers);
        p().Settle();
        EXPECT_EQ(Body(), Canon(QString::fromUtf8(c.Expected))) << c.Fixture;
        if (*c.Caret) {
            // The page moves its caret for an arrow key on its own time; on a busy machine after the settling.
            [[maybe_unused]] const bool moved =
                QTest::qWaitFor([&] { return caretText() == QString::fromUtf8(c.Caret); }, 5000);
            EXPECT_EQ(caretText(), QString::fromUtf8(c.Caret)) << c.Fixture;
        }
        EXPECT_TRUE(e.focusProxy() ? e.focusProxy()->hasFocus() : e.hasFocus()) << c.Fixture;
    }

    // The line break of Enter in PRE shows and stays when typed beside: the PRE grows by a line.
    p().Case(QStringLiteral("<pre>ab|cd</pre>"));
    const QString height = QStringLiteral("String(document.querySelector('pre').getBoundingClientRect().height)");
    const double oneLine = Js(height).toDouble();
    p().Key(Qt::Key_Return);
    p().Type(QStringLiteral("x"));
    p().Settle();
    EXPECT_EQ(Js(QStringLiteral("document.querySelector('pre').textContent")), QStringLiteral("ab\nxcd"));
    EXPECT_GT(Js(height).toDouble(), oneLine * 1.5);

    // Letters only go into paragraphs: typed in BODY behind a paragraph they land at its end; with no
    // paragraph before they are swallowed.
    p().Case(QStringLiteral("<p>ab</p>|"));
    p().Type(QStringLiteral("x"));
    p().Settle();
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>abx</p>")));
    p().Case(QStringLiteral("<h2>a|b</h2><p>c</p>"));
    p().Type(QStringLiteral("x"));
    p().Settle();
    EXPECT_EQ(Body(), Canon(QStringLiteral("<h2>ab</h2><p>c</p>")));

    // Bold by key: over a partly bold selection all bold, over an all bold one bold goes.
    int toggled = 0;
    e.OnToggleBold = [&] { ++toggled; };
    p().Case(QStringLiteral("<p>[a<font style=\"font-weight: bold;\">b</font>]</p>"));
    p().Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return toggled == 1; }, 5000));
    p().Settle();
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p><font style=\"font-weight: bold;\">ab</font></p>")));
    p().Case(QStringLiteral("<p><font style=\"font-weight: bold;\">[ab]</font></p>"));
    p().Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return toggled == 2; }, 5000));
    p().Settle();
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p><font style=\"font-weight: normal;\">ab</font></p>")));
    // Italic at a caret: formatted, no toggle event.
    int italic = 0;
    e.OnToggleItalic = [&] { ++italic; };
    p().Case(QStringLiteral("<p>a|b</p>"));
    p().Key(Qt::Key_I, Qt::ControlModifier);
    p().Settle(300);
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>a<font style=\"font-style: italic;\"></font>b</p>")));
    EXPECT_EQ(italic, 0);
    e.OnToggleBold = nullptr;
    e.OnToggleItalic = nullptr;
}

namespace {

// Positions of walks and edits are plain; only pointers held beyond one call follow the document through a
// live range (the engine updates every live range on each change until the collector takes it).
TEST_F(HtmlFormat, PointersFollowTheDocumentWhereHeld)
{
    TOrvHTMLEdit& e = edit();
    // Wrapping between two pointers in one element: pointers held at either end end up inside the new
    // element, as with ends inside text.
    p().Case(QStringLiteral("<p>x<b>y</b>z|</p>"));
    const TMarkupPointer s = p().PointerAt(QStringLiteral("b"), TAdjacency::BeforeBegin);
    const TMarkupPointer t = p().PointerAt(QStringLiteral("b"), TAdjacency::AfterEnd);
    const TMarkupPointer heldAtStart = p().PointerAt(QStringLiteral("b"), TAdjacency::BeforeBegin);
    const TMarkupPointer heldAtEnd = p().PointerAt(QStringLiteral("b"), TAdjacency::AfterEnd);
    const THtmlElementRef span =
        Await<THtmlElementRef>([&](auto d) { e.InsertElement(QStringLiteral("SPAN"), s, t, QString(), d); });
    EXPECT_EQ(Body(), Canon(QStringLiteral("<p>x<span><b>y</b></span>z</p>")));
    for (const TMarkupPointer& held : {heldAtStart, heldAtEnd})
        EXPECT_EQ(Js(QStringLiteral("ttxEdit.scope(%1).id").arg(held.Handle)), QString::number(span.Handle));
    // Held pointers follow text put in before them and paragraphs taken out around them.
    p().Case(QStringLiteral("<p>ab|cd</p><p id=\"gone\">x</p><p id=\"last\">y</p>"));
    const TMarkupPointer inText = p().Caret();
    const TMarkupPointer beforeLast = p().PointerAt(QStringLiteral("#last"), TAdjacency::BeforeBegin);
    EXPECT_EQ(p().TextOffset(inText), 2);
    Js(QStringLiteral(
        "(document.querySelector('p').firstChild.insertData(0, 'xy'), document.getElementById('gone').remove(), true)"));
    EXPECT_EQ(p().TextOffset(inText), 4);
    EXPECT_EQ(p().TextOffset(beforeLast), 6);
    EXPECT_EQ(Js(QStringLiteral("ttxEdit.scope(%1).tag").arg(beforeLast.Handle)), QStringLiteral("BODY"));

    // A search over a long page makes live ranges only for what it hands out, not one per text it passes.
    QString many;
    for (int i = 0; i < 80; ++i)
        many += QStringLiteral("<p>Absatz <b>%1</b> und <i>mehr</i></p>").arg(i);
    p().Case(QStringLiteral("<p>|a</p>") + many + QStringLiteral("<p>Ende Wort</p>"));
    const QString counted = Js(QStringLiteral(
        "(function(){var n=0,orig=Document.prototype.createRange;Document.prototype.createRange=function(){++n;return orig.call(this);};"
        "try{var r=ttxEdit.findForReplace('Wort',true,false,false,false,false);return r.ok+':'+n;}"
        "finally{Document.prototype.createRange=orig;}})()"));
    ASSERT_TRUE(counted.startsWith(QStringLiteral("true:"))) << counted.toStdString();
    EXPECT_LT(counted.mid(5).toInt(), 10) << counted.toStdString();
}

// The overlay of marks is replaced only when its shapes change, and adds nothing to the page's scroll size.
TEST_F(HtmlFormat, OverlayStaysWhileItsShapesStay)
{
    TOrvHTMLEdit& e = edit();
    p().Case(QStringLiteral(
        "<p>a<a name=\"z1\"></a>b|c</p><table border=\"0\"><tbody><tr><td>t</td></tr></tbody></table><p>d</p>"));
    AwaitDone([&](auto d) { e.UpdateBehaviors(d); });
    const QString overlay = QStringLiteral("document.querySelector('html > svg')");
    EXPECT_GT(Js(QStringLiteral("(ttxEdit.paint(), %1.ttxSeen = true, %1.childElementCount)").arg(overlay)).toInt(), 0);
    EXPECT_EQ(Js(QStringLiteral("(ttxEdit.paint(), String(%1.ttxSeen === true))").arg(overlay)),
              QStringLiteral("true"));
    // A paragraph above moves the marks: new shapes.
    EXPECT_EQ(
        Js(QStringLiteral(
               "(document.body.insertAdjacentHTML('afterbegin', '<p>neu</p>'), ttxEdit.paint(), String(%1.ttxSeen === true))")
               .arg(overlay)),
        QStringLiteral("false"));
    EXPECT_EQ(Js(QStringLiteral("document.querySelectorAll('html > svg').length")), QStringLiteral("1"));
    // Shapes far below the page do not lengthen it.
    EXPECT_EQ(Js(QStringLiteral(
                     "(function(){var o=%1,h=document.documentElement.scrollHeight;"
                     "var r=document.createElementNS('http://www.w3.org/2000/svg','rect');"
                     "r.setAttribute('y',h+5000);r.setAttribute('width',5);r.setAttribute('height',5);o.appendChild(r);"
                     "var after=document.documentElement.scrollHeight;r.remove();return String(after===h);})()")
                     .arg(overlay)),
              QStringLiteral("true"));
}

class TSilentDialog : public TParamDialog {
public:
    int ExecuteParams(const QStringList&) override { return 1; }
};

// Pages with spelling on, checked in German by the Debian dictionaries.
class HtmlSpelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        pool = std::make_unique<TLanguagePool>();
        pool->ReadInfos(QFileInfo(QStringLiteral(TTXVIEWER_PATH)).absolutePath(), users.path(), &dialog);
        german = pool->FindInfo(QStringLiteral("de-DE"));
        ASSERT_NE(german, nullptr);
        ASSERT_TRUE(german->HasSpeller() || (german->CheckWord(QStringLiteral("Haus")), german->HasSpeller()));
        SetProjectLanguage(german);
        SpellIgnors().Clear();
        page = std::make_unique<TEditPage>();
        ASSERT_TRUE(page->Load(FormatPage));
        Prepare(*page);
    }
    void TearDown() override
    {
        page.reset();
        SpellIgnors().Clear();
        SetProjectLanguage(nullptr);
    }
    void Prepare(TEditPage& p)
    {
        p.Edit->SetLanguagePool(pool.get());
        p.Edit->SetSpellCheck(true);
        p.Settle();
    }
    void Pass(TEditPage& p, bool update = false, bool skipCaretWord = false)
    {
        AwaitDone([&](auto d) { p.Edit->SpellCheckDocument(update, skipCaretWord, d); });
    }
    QStringList Marks(TEditPage& p) { return p.Js(QStringLiteral("ttxEdit.spellWords()")).toStringList(); }
    // The middle of a word in the page, in widget coordinates.
    QPoint WordPoint(TEditPage& p, const QString& word)
    {
        const QVariantList r =
            p.Js(QStringLiteral(
                     "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n;"
                     "while((n=w.nextNode())){var i=n.data.indexOf(%1);if(i<0)continue;var r=document.createRange();"
                     "r.setStart(n,i);r.setEnd(n,i+%1.length);var b=r.getBoundingClientRect();"
                     "return [b.left+b.width/2,b.top+b.height/2];}return [0,0];})()")
                     .arg(JsString(word)))
                .toList();
        return QPoint(qRound(r.value(0).toDouble()), qRound(r.value(1).toDouble()));
    }
    void RightClick(TEditPage& p, const QPoint& at)
    {
        QWidget* target = p.Edit->focusProxy() ? p.Edit->focusProxy() : p.Edit.get();
        QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, at);
        p.Settle(300);
    }

    QTemporaryDir users;
    TSilentDialog dialog;
    std::unique_ptr<TLanguagePool> pool;
    TLanguageInfo* german = nullptr;
    std::unique_ptr<TEditPage> page;
};

} // namespace

TEST_F(HtmlSpelling, PassMarksMisspeltWordsByTheirParagraphsLanguage)
{
    TEditPage& p = *page;
    // A word followed by a stop is checked with it: the ignored "Qwertz." passes, "Qwertz" alone does not.
    SpellIgnors().Add(QStringLiteral("Qwertz."));
    p.Case(QStringLiteral("<p>Qwertz. Qwertz und|</p>"));
    Pass(p);
    EXPECT_EQ(Marks(p), QStringList{QStringLiteral("Qwertz")});
    EXPECT_EQ(Await<QStringList>([&](auto d) { p.Edit->HighlightsDump(d); }),
              QStringList{QStringLiteral("Qwertz: 8 (1) 14 (1)")});
    // A body of blanks keeps no marks.
    p.Case(QStringLiteral("<p>   |</p>"));
    Pass(p);
    EXPECT_TRUE(Marks(p).isEmpty());
    // The word at the caret is left while it is typed.
    p.Case(QStringLiteral("<p>Fehlerwortx und Qwertzuiop|</p>"));
    Pass(p, false, true);
    EXPECT_EQ(Marks(p), QStringList{QStringLiteral("Fehlerwortx")});
    // A paragraph in English checks its words in English, the next one in German again.
    p.Case(QStringLiteral("<p>Das Haus house</p><p language=\"en-US\">the house Haus</p><p>Der Baum tree|</p>"));
    Pass(p);
    EXPECT_EQ(Marks(p), (QStringList{QStringLiteral("house"), QStringLiteral("Haus"), QStringLiteral("tree")}));
    // An update marks no word twice.
    Pass(p, true);
    EXPECT_EQ(Marks(p).size(), 3);
    // An edited or lengthened word loses its mark.
    p.Case(QStringLiteral("<p>Qwertzi und Fehlerwortx|</p>"));
    Pass(p);
    EXPECT_EQ(Marks(p), (QStringList{QStringLiteral("Qwertzi"), QStringLiteral("Fehlerwortx")}));
    p.Js(QStringLiteral(
        "(function(){var t=document.querySelector('p').firstChild;t.insertData(7,'k');t.replaceData(0,1,'W');return true;})()"));
    Pass(p, true);
    EXPECT_FALSE(Marks(p).contains(QStringLiteral("Qwertzi")));
    EXPECT_TRUE(Marks(p).contains(QStringLiteral("Wwertzik")));
}

TEST_F(HtmlSpelling, ParagraphStyleLanguageIsCheckedAndReadBack)
{
    TEditPage& p = *page;
    TParaElements& list = SelectedParas();
    TLanguageInfo* english = LanguagePool().FindOrCreate(QStringLiteral("en-US"));
    p.Case(QStringLiteral("<p>Das Haus house</p><p>the house Haus|</p>"));
    AwaitDone([&](auto d) { list.LoadSelectedParas(*p.Edit, d); });
    ASSERT_EQ(list.Count(), 1);
    TParaStyle style;
    style.SetLanguageInfo(english);
    list.SetStyes(*p.Edit, QString(), style);
    // The paragraph given English is checked in English, and the style read from it is English.
    Pass(p);
    EXPECT_EQ(Marks(p), (QStringList{QStringLiteral("house"), QStringLiteral("Haus")}));
    EXPECT_TRUE(Await<bool>([&](auto d) { list.UpdateStyles(*p.Edit, d); }));
    EXPECT_EQ(list.ComputedStyles().LanguageInfo(), english);
    // "Any" language leaves the paragraph's language alone; the standard one takes it away.
    style.SetLanguageInfo(AnyLanguage());
    list.SetStyes(*p.Edit, QString(), style);
    EXPECT_TRUE(Await<bool>([&](auto d) { list.UpdateStyles(*p.Edit, d); }));
    EXPECT_EQ(list.ComputedStyles().LanguageInfo(), english);
    style.SetLanguageInfo(StandardLanguage());
    list.SetStyes(*p.Edit, QString(), style);
    EXPECT_TRUE(Await<bool>([&](auto d) { list.UpdateStyles(*p.Edit, d); }));
    EXPECT_EQ(list.ComputedStyles().LanguageInfo(), StandardLanguage());
}

TEST_F(HtmlSpelling, MarksRemovedChangedAndWalked)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = *p.Edit;
    p.Case(QStringLiteral("<p>Qwertzi qwertzi Qwertzi Fehlerwortx|</p>"));
    Pass(p);
    EXPECT_EQ(Marks(p).size(), 4);
    // Walking: every mark once, then false once, then from the start again.
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        const auto [found, word] = Await<std::pair<bool, QString>>(
            [&](auto d) { e.WalkThroughHighlights([d](bool f, const QString& w) { d(std::make_pair(f, w)); }); });
        walked.append(found ? word : QStringLiteral("-"));
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("Qwertzi"), QStringLiteral("qwertzi"), QStringLiteral("Qwertzi"),
                                   QStringLiteral("Fehlerwortx"), QStringLiteral("-"), QStringLiteral("Qwertzi")}));
    // Changing a word changes only the marks written letter for letter the same.
    int changes = 0;
    e.OnChange = [&] { ++changes; };
    EXPECT_TRUE(
        Await<bool>([&](auto d) { e.ChangeSpellCheckWord(QStringLiteral("Qwertzi"), QStringLiteral("Haus"), d); }));
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>Haus qwertzi Haus Fehlerwortx</p>")));
    EXPECT_EQ(Marks(p), (QStringList{QStringLiteral("qwertzi"), QStringLiteral("Fehlerwortx")}));
    EXPECT_EQ(changes, 1);
    // Removing a word removes it in any case.
    p.Case(QStringLiteral("<p>Qwertzi qwertzi Fehlerwortx|</p>"));
    Pass(p);
    e.WordIsCorrect(QStringLiteral("QWERTZI"));
    EXPECT_EQ(Marks(p), QStringList{QStringLiteral("Fehlerwortx")});
    e.OnChange = nullptr;
}

TEST_F(HtmlSpelling, SuggestionMenuAndTheRegistry)
{
    TEditPage& p = *page;
    TOrvHTMLEdit& e = *p.Edit;
    TEditPage other;
    ASSERT_TRUE(other.Load(FormatPage));
    Prepare(other);
    EXPECT_TRUE(HtmlEditors().Items().contains(&e));
    EXPECT_TRUE(HtmlEditors().Items().contains(other.Edit.get()));

    // An unmarked word gets the ordinary menu: the page's context-menu event, no spelling menu.
    QStringList pageEvents;
    e.OnPageEvent = [&](const QString& kind, const QVariantMap&) { pageEvents.append(kind); };
    p.Case(QStringLiteral("<p>Das Haus Xqzjkvwpq und Huas|</p>"));
    Pass(p);
    EXPECT_EQ(Marks(p), (QStringList{QStringLiteral("Xqzjkvwpq"), QStringLiteral("Huas")}));
    RightClick(p, WordPoint(p, QStringLiteral("Haus")));
    EXPECT_FALSE(e.SpellMenu()->isVisible());
    EXPECT_TRUE(pageEvents.contains(QStringLiteral("contextmenu")));
    pageEvents.clear();

    // No suggestions: the separator and the two fixed items.
    RightClick(p, WordPoint(p, QStringLiteral("Xqzjkvwpq")));
    EXPECT_TRUE(WaitFor([&] { return e.SpellMenu()->isVisible(); }, 5000));
    EXPECT_FALSE(pageEvents.contains(QStringLiteral("contextmenu")));
    EXPECT_EQ(e.SpellMenu()->Word(), QStringLiteral("Xqzjkvwpq"));
    ASSERT_EQ(e.SpellMenu()->actions().size(), 3);
    EXPECT_TRUE(e.SpellMenu()->actions()[0]->isSeparator());
    EXPECT_EQ(e.SpellMenu()->actions()[1]->text(), QStringLiteral("&Nie ändern"));
    EXPECT_EQ(e.SpellMenu()->actions()[2]->text(), QStringLiteral("&Hinzufügen"));
    e.SpellMenu()->hide();

    // A suggestion replaces the word.
    RightClick(p, WordPoint(p, QStringLiteral("Huas")));
    ASSERT_TRUE(WaitFor([&] { return e.SpellMenu()->isVisible(); }, 5000));
    ASSERT_TRUE(e.SpellMenu()->Variants().contains(QStringLiteral("Haus")));
    const QList<QAction*> items = e.SpellMenu()->actions();
    EXPECT_EQ(items.size(), e.SpellMenu()->Variants().size() + 3);
    items[int(e.SpellMenu()->Variants().indexOf(QStringLiteral("Haus")))]->trigger();
    e.SpellMenu()->hide();
    p.Settle();
    EXPECT_EQ(p.Body(), p.Norm(QStringLiteral("<p>Das Haus Xqzjkvwpq und Haus</p>")));
    EXPECT_EQ(Marks(p), QStringList{QStringLiteral("Xqzjkvwpq")});

    // Added in one control, the word loses its marks in every control, and the next pass leaves it.
    other.Case(QStringLiteral("<p>Ein Xqzjkvwpq hier|</p>"));
    Pass(other);
    EXPECT_EQ(Marks(other), QStringList{QStringLiteral("Xqzjkvwpq")});
    RightClick(p, WordPoint(p, QStringLiteral("Xqzjkvwpq")));
    ASSERT_TRUE(WaitFor([&] { return e.SpellMenu()->isVisible(); }, 5000));
    e.SpellMenu()->AddWordAction()->trigger();
    e.SpellMenu()->hide();
    p.Settle();
    other.Settle();
    EXPECT_TRUE(Marks(p).isEmpty());
    EXPECT_TRUE(Marks(other).isEmpty());
    Pass(other);
    EXPECT_TRUE(Marks(other).isEmpty());
    EXPECT_TRUE(german->UserDict().contains(QStringLiteral("Xqzjkvwpq")));
    e.OnPageEvent = nullptr;
}

TEST(HtmlFormatPicture, FormattedTopicWithSpellingMarksAndMenu)
{
    QTemporaryDir users;
    TSilentDialog dialog;
    TLanguagePool pool;
    pool.ReadInfos(QFileInfo(QStringLiteral(TTXVIEWER_PATH)).absolutePath(), users.path(), &dialog);
    TLanguageInfo* german = pool.FindInfo(QStringLiteral("de-DE"));
    ASSERT_NE(german, nullptr);
    SetProjectLanguage(german);
    TEditPage p;
    p.Edit->resize(640, 360);
    ASSERT_TRUE(p.Load(QStringLiteral(
        "<html><head><style>body{font-family:'Liberation Sans';font-size:16px;margin:12px}</style></head><body>"
        "<p>Ein <font style=\"font-weight: bold;\">fettes</font> und <font style=\"color: #c00000; font-style: italic;\">rotes "
        "kursives</font> Wort in einem Thema mit Tippfelern.</p>"
        "<p>Eine <font style=\"background-color: #ffff80;\">Markierung</font> und ein Wort mit Feher am Ende.</p>"
        "<table border=\"1\" cellpadding=\"4\"><tbody><tr><td>Zelle</td><td>Zweite Zele</td></tr></tbody></table>"
        "<p>Ende des Themas.</p></body></html>")));
    p.Edit->SetLanguagePool(&pool);
    p.Edit->SetSpellCheck(true);
    AwaitDone([&](auto d) { p.Edit->SpellCheckDocument(false, false, d); });
    const QStringList marks = p.Js(QStringLiteral("ttxEdit.spellWords()")).toStringList();
    EXPECT_TRUE(marks.contains(QStringLiteral("Tippfelern")));
    EXPECT_TRUE(marks.contains(QStringLiteral("Feher")));
    const QVariantList r =
        p.Js(QStringLiteral(
                 "(function(){var f=document.querySelectorAll('p')[1].lastChild;var i=f.data.indexOf('Feher');"
                 "var r=document.createRange();r.setStart(f,i);r.setEnd(f,i+5);var b=r.getBoundingClientRect();"
                 "return [b.left+b.width/2,b.top+b.height/2,b.bottom];})()"))
            .toList();
    const QPoint word(qRound(r.value(0).toDouble()), qRound(r.value(1).toDouble()));
    QWidget* target = p.Edit->focusProxy() ? p.Edit->focusProxy() : p.Edit.get();
    QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, word);
    ASSERT_TRUE(WaitFor([&] { return p.Edit->SpellMenu()->isVisible(); }, 5000));
    p.Js(QStringLiteral("ttxEdit.paint()"));
    p.Settle(400);
    QImage shot = p.Edit->grab().toImage();
    // The wave under the misspelt word is red.
    const int waveY = qRound(r.value(2).toDouble()) - 2;
    bool red = false;
    for (int dy = -2; dy <= 2 && !red; ++dy)
        for (int x = word.x() - 10; x <= word.x() + 10 && !red; ++x) {
            const QColor c = shot.pixelColor(x, waveY + dy);
            red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_TRUE(red);
    {
        QPainter painter(&shot);
        painter.drawPixmap(p.Edit->mapFromGlobal(p.Edit->SpellMenu()->pos()), p.Edit->SpellMenu()->grab());
    }
    EXPECT_TRUE(fwktest::savePng(shot, QStringLiteral("htmledit-format.png")));
    p.Edit->SpellMenu()->hide();
    SetProjectLanguage(nullptr);
}
