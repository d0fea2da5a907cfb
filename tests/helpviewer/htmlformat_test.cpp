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

const QString FormatPage = QStringLiteral(
    "<html><head><style>body{font-family:'Liberation Sans';font-size:16px;margin:8px}</style></head>"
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
    QString Canon(const QString& html) { return page->Js(QStringLiteral("ttxCanon(%1)").arg(JsString(html))).toString(); }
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
        "font-weight: bold;", "font-style: italic; color: #ff0000;", "font-size: 12pt; letter-spacing: 2px;",
        "text-decoration: underline; background-color: #00ff00;", "vertical-align: super; font-family: Arial;",
        "text-transform: uppercase; font-variant: small-caps;", "font-weight: normal; text-decoration: none;", "",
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
        const QVariantMap pageWritten = page->Js(QStringLiteral("ttxEdit.styleOfRecord(%1)").arg(QString::fromUtf8(
                                                    QJsonDocument(QJsonObject::fromVariantMap(mine)).toJson(QJsonDocument::Compact))))
                                            .toMap();
        QStringList pageKeys;
        for (const QString& key : pageWritten.keys())
            if (written.Properties().contains(key) || !key.contains(QRegularExpression(QStringLiteral("^(textDecoration|fontVariant).+"))))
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
        {"<p><font style=\"color: red;\">ab[cd]ef</font></p>", [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(italic, d); }); },
         "<p><font style=\"color: red;\">ab</font><font style=\"color: red; font-style: italic;\">cd</font>"
         "<font style=\"color: red;\">ef</font></p>"},
        // Three paragraphs with a table between: all three formatted, the table left alone.
        {"<p>a[b</p><table><tbody><tr><td>t</td></tr></tbody></table><p>c</p><p>d]e</p>",
         [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(bold, d); }); },
         "<p>a<font style=\"font-weight: bold;\">b</font></p><table><tbody><tr><td>t</td></tr></tbody></table>"
         "<p><font style=\"font-weight: bold;\">c</font></p><p><font style=\"font-weight: bold;\">d</font>e</p>"},
        // A FONT that ends up with its parent's formatting goes.
        {"<p>[a<font style=\"font-weight: bold;\">b</font>c]</p>", [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(bold, d); }); },
         "<p><font style=\"font-weight: bold;\">abc</font></p>"},
        // Over a FONT across paragraph ends: the FONT is split where the selection starts.
        {"<p><font style=\"color: red;\">a[b</font></p><p>c]d</p>", [&](TOrvHTMLEdit& x) { AwaitDone([&](auto d) { x.ChangeFontStyles(italic, d); }); },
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
    Js(QStringLiteral("(function(){var t=document.querySelectorAll('p')[1].firstChild;var r=document.createRange();"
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
        {"<p><strong><em>x</em></strong>|</p>", convert, "<p><font style=\"font-style: italic; font-weight: bold;\">x</font></p>"},
        {"<p><strong>a<em>b</em></strong>|</p>", convert,
         "<p><font style=\"font-weight: bold;\">a<font style=\"font-style: italic;\">b</font></font></p>"},
        {"<p><kbd>k</kbd> <code>c</code> <samp>s</samp>|</p>", convert,
         "<p><font style=\"font-family: monospace;\">k</font> <font style=\"font-family: monospace;\">c</font> "
         "<font style=\"font-family: monospace;\">s</font></p>"},
        {"<p><var>v</var><cite>c</cite><dfn>d</dfn>|</p>", convert,
         "<p><font style=\"font-style: italic;\">v</font><font style=\"font-style: italic;\">c</font><font style=\"font-style: italic;\">d</font></p>"},
        {"<p><u>u</u><b>b</b><i>i</i>|</p>", convert, "<p><u>u</u><b>b</b><i>i</i></p>"},
        // Attributes become style; an attribute size is kept as written (a bare number is pixels to the engine).
        {"<p><font color=\"#ff0000\" size=\"3\">x</font>|</p>", convert, "<p><font style=\"color: #ff0000; font-size: 3px;\">x</font></p>"},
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
