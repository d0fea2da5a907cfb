// Tests of the topic page's extras: pop-up layers and the reader's annotations with the paper clip.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/macros/macrocalls.h"
#include "helpviewer/macros/macrotable.h"
#include "helpviewer/model/annotations.h"
#include "helpviewer/model/popups.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/dlgannotate.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"

#include "tests/common/test_support.h"
#include "widgets/imgbutton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

using namespace helpviewer;
using namespace hvtest;

namespace {

[[maybe_unused]] const bool pageEngineReady = PrepareWebEngine();

void settle(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    WaitFor([&] { return deadline.hasExpired(); });
}

// Styles with the look the pictures need.
void writePopupStyle(TWriter& w, int id, int timeout, int delay, bool shadow, const QString& captionFont)
{
    hvtest::writePopupStyle(w, id, timeout, delay, shadow,
                            QStringLiteral("border:1px solid black; background-color:#ffffc0; font-size:14px;"),
                            captionFont);
}

// Topic 4 holds links to five pop-ups in its "main" region: 1 click with title and shadow, 2 tooltip, 3 after a
// delay, 4 with a short timeout, 5 of a style the file lacks (and the file has no style 0); button 9 shows 1.
struct TPopupFixture : TViewerFixture {
    TPopupFixture()
    {
        Popups = written([](TWriter& w) {
            writePopupStyle(w, 5, 0, 0, true, QStringLiteral("font-weight:bold;\" onclick=\"alert(1)"));
            writePopupStyle(w, 6, 0, 0, false, QString());
            writePopupStyle(w, 7, 0, 300, false, QString());
            writePopupStyle(w, 8, 300, 0, false, QString());
            w.WriteBoolean(false);
            writePopupText(w, 1, false, QStringLiteral("<b>Hallo</b> Welt"), 5, QStringLiteral("Titel"));
            writePopupText(w, 2, true, QStringLiteral("Tipp"), 6, QString());
            writePopupText(w, 3, false, QStringLiteral("Spät"), 7, QString());
            writePopupText(w, 4, false, QStringLiteral("Kurz"), 8, QString());
            writePopupText(w, 5, false, QStringLiteral("Ohne Stil"), 99, QString());
            w.WriteBoolean(false);
        });
        Buttons = written([](TWriter& w) {
            w.WriteInteger(1);
            w.WriteInteger(9);
            w.WriteInteger(2); // a form pop-up: text 1
            w.WriteInteger(1);
        });
        QString page = QStringLiteral(
            "<html><head><title>Haus</title></head><body style=\"margin:0\">"
            "<div id=\"main\" style=\"position:absolute; left:0; overflow:auto\">"
            "<p><a id=\"p1\" href=\"\u00B6[P#1]\u00B6\">Eins</a> <a id=\"t2\" href=\"\u00B6[T#2]\u00B6\">Tipp</a> "
            "<a id=\"p3\" href=\"\u00B6[P#3]\u00B6\">Spät</a> <a id=\"p4\" href=\"\u00B6[P#4]\u00B6\">Kurz</a> "
            "<a id=\"p5\" href=\"\u00B6[P#5]\u00B6\">Ohne Stil</a> <button id=\"Btn9\">Form</button></p>");
        for (int i = 0; i < 80; ++i)
            page += QStringLiteral("<p>Zeile %1</p>").arg(i);
        page += QStringLiteral("</div></body></html>");
        for (auto& [nr, html] : Pages)
            if (nr == 4)
                html = page;
    }
};

struct TPopupViewer {
    TPopupFixture Fixture;
    TViewerHarness Harness{Fixture};
    TFrmHelpView* View = nullptr;
    TOrvHTMLEdit* Page = nullptr;

    bool Open()
    {
        if (!Harness.Start())
            return false;
        View = Harness.MainView();
        View->resize(1000, 600);
        View->show();
        View->activateWindow();
        Harness.Main->ShowTopic(4);
        Page = View->TTETopic();
        if (!Harness.Shows(View, 4))
            return false;
        // The window's size reaches the page late: the regions are laid out for it once "main" is as wide as
        // the body.
        settle(200);
        return WaitFor([&] {
            return EvalIn(Page,
                          QStringLiteral("document.getElementById('main').offsetWidth === document.body.clientWidth"))
                .toBool();
        });
    }
    // A mouse event as the reader's mouse gives it, at a point of the window's client area.
    void Fire(const QString& id, const QString& type, int x = 10, int y = 10)
    {
        Page->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').dispatchEvent(new MouseEvent('%2', {bubbles: %3, "
                           "cancelable: true, clientX: %4, clientY: %5}))")
                .arg(id, type, type == QStringLiteral("mouseleave") ? QStringLiteral("false") : QStringLiteral("true"))
                .arg(x)
                .arg(y));
    }
    // "none" (never built), "hidden", "building" or the body text of the visible layer.
    QString State()
    {
        return EvalIn(Page, QStringLiteral("(function(){var l=document.getElementById('DivPopup');"
                                           "if(!l)return 'none';if(l.style.display==='none')return 'hidden';"
                                           "if(l.style.visibility==='hidden')return 'building';"
                                           "return document.getElementById('DivText').textContent;})()"))
            .toString();
    }
    bool Shows(const QString& text)
    {
        return WaitFor([&] { return State() == text; }, 5000);
    }
    int Number(const QString& script) { return EvalIn(Page, script).toInt(); }
};

} // namespace

TEST(ViewerPopups, PlacedAtTheMouseWithTitleShadowAndPicture)
{
    TPopupViewer v;
    ASSERT_TRUE(v.Open());
    v.Fire(QStringLiteral("p1"), QStringLiteral("click"), 780, 20);
    ASSERT_TRUE(v.Shows(QStringLiteral("Hallo Welt")));
    // Placement: right edge kept inside the container (shadow width counted), 10 pixels below the mouse.
    const int containerWidth = v.Number(QStringLiteral("document.getElementById('main').clientWidth"));
    const int layerWidth = v.Number(QStringLiteral("document.getElementById('DivPopup').offsetWidth"));
    const int expectedLeft = 780 + layerWidth + 5 > containerWidth ? containerWidth - layerWidth - 5 : 780;
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivPopup').offsetLeft")), expectedLeft);
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivPopup').offsetTop")), 30);
    EXPECT_EQ(EvalIn(v.Page, QStringLiteral("document.getElementById('DivPopup').parentNode.id")).toString(),
              QStringLiteral("main"));
    // The title sits above the body; the caption font is a style value and cannot add attributes.
    const int titleHeight = v.Number(QStringLiteral("document.getElementById('DivTitle').offsetHeight"));
    EXPECT_GT(titleHeight, 0);
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivText').offsetTop")), titleHeight);
    EXPECT_EQ(v.Number(QStringLiteral("document.querySelector('#DivTitle font').attributes.length")), 1);
    EXPECT_EQ(EvalIn(v.Page, QStringLiteral("document.querySelector('#DivTitle font').style.fontWeight")).toString(),
              QStringLiteral("bold"));
    // Shadows to the right and below, half transparent.
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivVShadow').offsetLeft")), expectedLeft + layerWidth);
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivHShadow').offsetTop")),
              30 + v.Number(QStringLiteral("document.getElementById('DivPopup').offsetHeight")));
    EXPECT_EQ(EvalIn(v.Page, QStringLiteral("document.getElementById('DivHShadow').style.opacity")).toString(),
              QStringLiteral("0.5"));

    settle(400);
    const QImage shot = v.View->grab().toImage();
    fwktest::savePng(shot, QStringLiteral("viewer-popup.png"));
    // The title bar is on screen in the style's caption colour (Windows value 0xFF8000: red 0, green 0x80, blue 0xFF).
    const QVariantList at =
        EvalIn(v.Page, QStringLiteral("(function(){var r=document.getElementById('DivTitle')"
                                      ".getBoundingClientRect();return [r.x+3,r.y+r.height/2];})()"))
            .toList();
    ASSERT_EQ(at.size(), 2);
    const QColor title = shot.pixelColor(v.Page->mapTo(v.View, QPoint(int(at[0].toDouble()), int(at[1].toDouble()))));
    EXPECT_NEAR(title.red(), 0x00, 12);
    EXPECT_NEAR(title.green(), 0x80, 12);
    EXPECT_NEAR(title.blue(), 0xFF, 12);

    // A click on the page hides it; the layers stay, hidden.
    v.Fire(QStringLiteral("main"), QStringLiteral("click"));
    EXPECT_TRUE(v.Shows(QStringLiteral("hidden")));
    EXPECT_EQ(EvalIn(v.Page, QStringLiteral("document.getElementById('DivVShadow').style.display")).toString(),
              QStringLiteral("none"));
}

TEST(ViewerPopups, DelayTimeoutTooltipAndRequestsWithoutEvent)
{
    TPopupViewer v;
    ASSERT_TRUE(v.Open());
    TFormPopupTexte& texts = v.Harness.Main->Model.PopupTexte;

    // A request during a delay: only the second one shows, and the first never comes later.
    v.Fire(QStringLiteral("p3"), QStringLiteral("click"));
    v.Fire(QStringLiteral("p4"), QStringLiteral("click"));
    ASSERT_TRUE(v.Shows(QStringLiteral("Kurz")));
    EXPECT_EQ(v.Number(QStringLiteral("document.querySelectorAll('#DivPopup').length")), 1);
    // Its timeout hides it.
    EXPECT_TRUE(v.Shows(QStringLiteral("hidden")));
    EXPECT_FALSE(v.View->PopupTimer()->isActive());
    settle(300);
    EXPECT_EQ(v.State(), QStringLiteral("hidden"));

    // The delayed one alone comes after its delay, not before.
    v.Fire(QStringLiteral("p3"), QStringLiteral("click"));
    settle(120);
    EXPECT_EQ(v.State(), QStringLiteral("hidden"));
    EXPECT_TRUE(v.Shows(QStringLiteral("Spät")));

    // A tooltip opens on hover and closes when the mouse leaves the layer.
    v.Fire(QStringLiteral("t2"), QStringLiteral("mouseover"), 40, 40);
    ASSERT_TRUE(v.Shows(QStringLiteral("Tipp")));
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivText').offsetTop")), 0); // no title
    EXPECT_EQ(v.Number(QStringLiteral("document.querySelectorAll('#DivTitle').length")), 0);
    v.Fire(QStringLiteral("DivPopup"), QStringLiteral("mouseleave"));
    EXPECT_TRUE(v.Shows(QStringLiteral("hidden")));

    // Without a mouse event: 4 pixels in from the "main" region's corner, plus its scroll offsets.
    v.Page->page()->runJavaScript(QStringLiteral("document.getElementById('main').scrollTop = 200"));
    ASSERT_TRUE(WaitFor([&] { return v.Number(QStringLiteral("document.getElementById('main').scrollTop")) == 200; }));
    EXPECT_TRUE(v.View->ShowHtmlPopup(texts.GetText(2), false));
    ASSERT_TRUE(v.Shows(QStringLiteral("Tipp")));
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivPopup').offsetLeft")), 4);
    EXPECT_EQ(v.Number(QStringLiteral("document.getElementById('DivPopup').offsetTop")), 204);
    EXPECT_FALSE(v.View->ShowHtmlPopup(texts.GetText(42), false));

    // A style the file lacks, with no style 0: the built-in note style (with its shadow).
    v.Fire(QStringLiteral("p5"), QStringLiteral("click"), 40, 250);
    ASSERT_TRUE(v.Shows(QStringLiteral("Ohne Stil")));
    EXPECT_EQ(v.Number(QStringLiteral("document.querySelectorAll('#DivVShadow').length")), 1);

    // A form pop-up button shows its text; HidePagePopups hides it.
    v.Fire(QStringLiteral("Btn9"), QStringLiteral("click"), 60, 60);
    ASSERT_TRUE(v.Shows(QStringLiteral("Hallo Welt")));
    v.View->HidePagePopups();
    EXPECT_TRUE(v.Shows(QStringLiteral("hidden")));
}

TEST(ViewerPopups, EscapeClosesAnOpenPopupAndOneOnItsWay)
{
    TPopupViewer v;
    ASSERT_TRUE(v.Open());
    // Clicks and keys as the reader's mouse and keyboard give them, to the viewer's window.
    const auto click = [&](const QString& id) {
        const QVariantList r = EvalIn(v.Page, QStringLiteral("(function(){var b=document.getElementById('%1')"
                                                             ".getBoundingClientRect();"
                                                             "return [b.left+b.width/2,b.top+b.height/2];})()")
                                                  .arg(id))
                                   .toList();
        const QPoint inPage(qRound(r.value(0).toDouble() * v.Page->zoomFactor()),
                            qRound(r.value(1).toDouble() * v.Page->zoomFactor()));
        QTest::mouseClick(v.View->windowHandle(), Qt::LeftButton, {}, v.Page->mapTo(v.View, inPage));
    };
    const auto escape = [&] { QTest::keyClick(v.View->windowHandle(), Qt::Key_Escape); };
    click(QStringLiteral("p1"));
    ASSERT_TRUE(v.Shows(QStringLiteral("Hallo Welt")));
    escape();
    EXPECT_TRUE(v.Shows(QStringLiteral("hidden")));
    // A pop-up waiting for its delay never comes.
    click(QStringLiteral("p3"));
    escape();
    settle(700);
    EXPECT_EQ(v.State(), QStringLiteral("hidden"));
    EXPECT_FALSE(v.View->PopupTimer()->isActive());
    // Escape with nothing open changes nothing, and the next pop-up opens as ever.
    escape();
    click(QStringLiteral("p1"));
    EXPECT_TRUE(v.Shows(QStringLiteral("Hallo Welt")));
}

namespace {

QList<QPair<int, QString>> annotationFile(const QString& fileName)
{
    QList<QPair<int, QString>> records;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    TAnnotations read;
    read.ReadFrom(file);
    for (int i = 0; i < read.Count(); ++i)
        records << qMakePair(read.Item(i)->atTopic, read.Item(i)->atText);
    return records;
}

QString paperclipTitle(TOrvHTMLEdit* page)
{
    return EvalIn(page, QStringLiteral("document.getElementById('paperclipA') ? "
                                       "document.getElementById('paperclipA').title : '(keine)'"))
        .toString();
}

} // namespace

TEST(ViewerAnnotations, DialogButtonsFileOrderPaperclipAndTopicTakenFirst)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TAnnotations& annotations = harness.Main->Model.Annotations;
    const QString fileName = annotations.FileName();
    ASSERT_FALSE(fileName.isEmpty());
    annotations.AddAnnotation(0)->atText = QStringLiteral("Vorher");
    annotations.AddAnnotation(3)->atText = QStringLiteral("Danach");
    TDlgAnnotate& dialog = DlgAnnotate();

    // A new note: blanks keep "Speichern" and "Kopieren" off, "Löschen" is off without a note; "Einfügen" follows
    // the clipboard.
    struct TSeen {
        bool save, copy, del, pasteWithText, pasteWithout;
    } seen{};
    QGuiApplication::clipboard()->setText(QStringLiteral("Zwischenablage"));
    harness.Runner.Answer = [&](QDialog* shown) -> int {
        EXPECT_EQ(shown, &dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Anmerken ..."));
        dialog.MmText->setPlainText(QStringLiteral("   \t "));
        seen.save = dialog.BtnSave->isEnabled();
        seen.copy = dialog.BtnCopy->isEnabled();
        seen.del = dialog.BtnDelete->isEnabled();
        seen.pasteWithText = dialog.BtnPaste->isEnabled();
        auto* picture = new QMimeData;
        picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(picture);
        QCoreApplication::processEvents();
        seen.pasteWithout = dialog.BtnPaste->isEnabled();
        QGuiApplication::clipboard()->setText(QStringLiteral("zwei"));
        QCoreApplication::processEvents();
        dialog.MmText->setPlainText(QStringLiteral("  Erste Zeile\nnoch eine "));
        dialog.BtnPaste->click(); // at the caret, the start
        EXPECT_TRUE(dialog.BtnSave->isEnabled());
        EXPECT_TRUE(dialog.BtnCopy->isEnabled());
        // A command of the calling program meanwhile shows another topic.
        harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(4), true);
        dialog.BtnSave->click();
        return dialog.result();
    };
    view->MnAnmerken->trigger();
    EXPECT_FALSE(seen.save);
    EXPECT_FALSE(seen.copy);
    EXPECT_FALSE(seen.del);
    EXPECT_TRUE(seen.pasteWithText);
    EXPECT_FALSE(seen.pasteWithout);
    // The note belongs to the topic shown when the dialog opened, in topic order, trimmed.
    EXPECT_EQ(annotationFile(fileName),
              (QList<QPair<int, QString>>{{0, QStringLiteral("Vorher")},
                                          {1, QStringLiteral("zwei  Erste Zeile\r\nnoch eine")},
                                          {3, QStringLiteral("Danach")}}));
    ASSERT_TRUE(harness.Shows(view, 4));
    EXPECT_EQ(paperclipTitle(view->TTETopic()), QStringLiteral("(keine)"));

    // Back on topic 1: the paper clip shows the first line; its click opens the dialog with the note, "Löschen" on.
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(1), true);
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(
        WaitFor([&] { return paperclipTitle(view->TTETopic()) == QStringLiteral("zwei  Erste Zeile \u2026"); }));
    QString shownText;
    harness.Runner.Answer = [&](QDialog*) -> int {
        shownText = dialog.MmText->toPlainText();
        EXPECT_TRUE(dialog.BtnDelete->isEnabled());
        dialog.MmText->setPlainText(QStringLiteral("Neu"));
        return mrAnnotateSave;
    };
    harness.Click(view, QStringLiteral("paperclipA"));
    ASSERT_TRUE(WaitFor([&] { return !shownText.isEmpty(); }));
    EXPECT_EQ(shownText, QStringLiteral("zwei  Erste Zeile\nnoch eine"));
    EXPECT_TRUE(WaitFor([&] { return paperclipTitle(view->TTETopic()) == QStringLiteral("Neu"); }));

    // Cancel changes nothing; deleting removes the clip; deleting every note writes a count of 0.
    harness.Runner.Answer = [](QDialog*) { return int(mrAnnotateCancel); };
    view->ShowAnnotate();
    EXPECT_EQ(annotationFile(fileName).size(), 3);
    harness.Runner.Answer = [](QDialog*) { return int(mrAnnotateDelete); };
    view->ShowAnnotate();
    EXPECT_TRUE(WaitFor([&] { return paperclipTitle(view->TTETopic()) == QStringLiteral("(keine)"); }));
    EXPECT_EQ(EvalIn(view->TTETopic(), QStringLiteral("document.querySelectorAll('#paperclipImg').length")).toInt(), 0);
    PAnnotateText first = annotations.FindAnnotation(0);
    annotations.DeleteAnnotation(first);
    view->ShowTopic(harness.Main->Model.Topics.GetTopic(3), false);
    ASSERT_TRUE(harness.Shows(view, 3));
    view->ShowAnnotate();
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TAnnotations read;
    EXPECT_TRUE(read.ReadFrom(file));
    EXPECT_EQ(read.Count(), 0);

    // The macro opens the dialog too.
    bool asked = false;
    harness.Runner.Answer = [&](QDialog*) {
        asked = true;
        return int(mrAnnotateCancel);
    };
    TMacroCall annotate(MacroInfos().FindMacro(QStringLiteral("Annotate")));
    EXPECT_TRUE(annotate.ExecMacro(view));
    EXPECT_TRUE(asked);
}

// The page reports a right click or the paper clip's click a moment after it is made: a report that arrives while
// the note dialog holds the window opens no menu and does not run the dialog again inside itself.
TEST(ViewerAnnotations, APageReportArrivingWhileTheDialogIsOpenOpensNothingOverIt)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    int opened = 0;
    bool menuShown = false;
    harness.Runner.Answer = [&](QDialog* shown) -> int {
        ++opened;
        if (opened > 1)
            return int(mrAnnotateCancel);
        QTimer::singleShot(0, shown, [&, shown] {
            view->TTETopic()->OnPageEvent(QStringLiteral("contextmenu"), {});
            view->TTETopic()->OnPageEvent(QStringLiteral("paperclip"), {});
            menuShown = view->StandardMenu()->isVisible();
            view->StandardMenu()->hide();
            shown->done(mrAnnotateCancel);
        });
        // A real modal loop, as the user has it.
        return shown->exec();
    };
    view->MnAnmerken->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(menuShown);
}
