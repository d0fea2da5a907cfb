// The topic display in edit mode as tests drive it: a page whose body and selection are set per case from
// fixture HTML ("[" and "]" mark the selection, "|" a caret), read back as the engine writes it.
#pragma once

#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace edittest {

using helpviewer::JsString;
using helpviewer::THtmlElementRef;
using helpviewer::TMarkupPointer;
using helpviewer::TOrvHTMLEdit;
using helpviewer::TAdjacency;
using hvtest::WaitFor;

// The test side of the page: sets a case's body and selection from its markers, normalises HTML.
inline const char* const CaseScript = R"JS((function () {
window.ttxTest = {
  setCase: function (html) {
    document.body.innerHTML = html;
    var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), nodes = [], marks = {};
    while (w.nextNode()) nodes.push(w.currentNode);
    nodes.forEach(function (n) {
      var i;
      while ((i = n.data.search(/[\[\]|]/)) >= 0) { marks[n.data.charAt(i)] = [n, i]; n.deleteData(i, 1); }
    });
    var s = getSelection(), r = document.createRange();
    s.removeAllRanges();
    var a = marks['|'] || marks['['], b = marks['|'] || marks[']'];
    if (!a) return false;
    r.setStart(a[0], a[1]); r.setEnd(b[0], b[1]);
    s.addRange(r);
    return true;
  },
  norm: function (html) { var d = document.createElement('div'); d.innerHTML = html; return d.innerHTML; }
};
return true;
})())JS";

// Waits for a callback of the display and hands back what it got.
template <class R, class Start>
R Await(Start start)
{
    std::optional<R> result;
    start([&](auto&&... values) { result.emplace(std::forward<decltype(values)>(values)...); });
    EXPECT_TRUE(WaitFor([&] { return result.has_value(); }, 20000));
    return result.value_or(R());
}

template <class Start>
void AwaitDone(Start start)
{
    bool done = false;
    start([&] { done = true; });
    EXPECT_TRUE(WaitFor([&] { return done; }, 20000));
}

struct TEditPage {
    std::unique_ptr<TOrvHTMLEdit> Edit;

    TEditPage() : Edit(std::make_unique<TOrvHTMLEdit>())
    {
        Edit->SetBrowseMode(false);
        Edit->SetAutoTargets(true);
        Edit->SetAutoZeroBorders(true);
        Edit->resize(800, 600);
        Edit->show();
        Edit->activateWindow();
    }

    bool Load(const QString& html)
    {
        bool loaded = false;
        QMetaObject::Connection c = QObject::connect(Edit.get(), &TOrvHTMLEdit::sourceSet, [&] { loaded = true; });
        Edit->SetSource(html);
        const bool ok = WaitFor([&] { return loaded; });
        QObject::disconnect(c);
        return ok && Js(QString::fromUtf8(CaseScript)).toBool();
    }

    QVariant Js(const QString& script)
    {
        return Await<QVariant>([&](auto done) { Edit->RunAgent(script, done); });
    }

    // Body and selection of a case.
    void Case(const QString& html)
    {
        ASSERT_TRUE(Js(QStringLiteral("ttxTest.setCase(%1)").arg(JsString(html))).toBool()) << html.toStdString();
    }
    QString Body() { return Js(QStringLiteral("document.body.innerHTML")).toString(); }
    QString Norm(const QString& html) { return Js(QStringLiteral("ttxTest.norm(%1)").arg(JsString(html))).toString(); }
    THtmlElementRef Query(const QString& selector)
    {
        return Await<THtmlElementRef>([&](auto done) { Edit->QueryElement(selector, done); });
    }
    TMarkupPointer PointerAt(const QString& selector, TAdjacency adjacency)
    {
        const THtmlElementRef element = Query(selector);
        return Await<TMarkupPointer>([&](auto done) { Edit->GetPointerTo(element, adjacency, done); });
    }
    TMarkupPointer Caret()
    {
        return Await<TMarkupPointer>([&](auto done) { Edit->GetCaretPointer(done); });
    }
    // The text from the body's start to a pointer: where the pointer is, as a reader sees it.
    int TextOffset(const TMarkupPointer& pointer)
    {
        const TMarkupPointer start = PointerAt(QStringLiteral("body"), TAdjacency::AfterBegin);
        return Js(QStringLiteral("ttxEdit.pointerText(%1, %2).length").arg(start.Handle).arg(pointer.Handle)).toInt();
    }
    QString Tag(const THtmlElementRef& element) { return element.IsNull() ? QStringLiteral("nil") : element.TagName; }
    QString SelectionType()
    {
        return Await<QString>([&](auto done) { Edit->GetSelectionType(done); });
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = Edit->focusProxy() ? Edit->focusProxy() : Edit.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    void Type(const QString& text)
    {
        QWidget* target = Edit->focusProxy() ? Edit->focusProxy() : Edit.get();
        QTest::keyClicks(target, text);
    }
    // Lets the page's answers and events arrive.
    void Settle(int ms = 150)
    {
        QDeadlineTimer until(ms);
        WaitFor([&] { return until.hasExpired(); });
        Js(QStringLiteral("true"));
    }
};

} // namespace edittest
