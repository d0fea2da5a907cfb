// Benchmark of the topic display in edit mode on a 2,000-paragraph topic: the load until the page is laid out
// with all marks painted (the engine alone in edit mode as the baseline: the browse-mode load of the same page
// with design mode and the edit-mode rule sheets, without the edit layer; the browse-mode load beside it), the
// formatting common to a 200-paragraph selection, and the keyword scan of 20,000 words (words per second and
// the longest slice); Enter and a typed letter, bold over 200 paragraphs (against the least DOM work of the
// same change by a plain script), and a spelling pass of 10,000 words against the same words checked straight
// away (with the longest stretch the machine itself stops a 4 ms piece of script); a paste of 50,000 and 200,000
// characters of plain text against laying the same lines out once as paragraphs in the page.
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/spell/languages.h"
#include "foundation/services.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <functional>
#include <memory>

namespace {

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// Paragraphs with formatting, a target in every tenth, a section and a borderless table every hundredth.
QString topicPage(int paragraphs, int wordsPerParagraph)
{
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < paragraphs; ++i) {
        if (i % 100 == 0)
            page += QStringLiteral("<div class=\"sectionText\"><p>Abschnitt %1</p></div>"
                                   "<table border=\"0\"><tbody><tr><td>a</td><td>b</td></tr></tbody></table>")
                        .arg(i);
        page += QStringLiteral("<p>");
        if (i % 10 == 0)
            page += QStringLiteral("<a name=\"Ziel%1\"></a>").arg(i);
        page += QStringLiteral("<font style=\"font-weight: bold; color: #203040\">Absatz %1</font>").arg(i);
        for (int w = 2; w < wordsPerParagraph; ++w)
            page += QStringLiteral(" Wort%1").arg(w);
        page += QStringLiteral("</p>");
    }
    return page + QStringLiteral("</body></html>");
}

struct TBenchEdit {
    std::unique_ptr<helpviewer::TOrvHTMLEdit> Edit = std::make_unique<helpviewer::TOrvHTMLEdit>();
    explicit TBenchEdit(bool browse)
    {
        Edit->SetBrowseMode(browse);
        Edit->SetAutoTargets(true);
        Edit->SetAutoZeroBorders(true);
        Edit->resize(900, 700);
        Edit->show();
    }
    bool Load(const QString& html)
    {
        bool loaded = false;
        const QMetaObject::Connection c =
            QObject::connect(Edit.get(), &helpviewer::TOrvHTMLEdit::sourceSet, [&] { loaded = true; });
        Edit->SetSource(html);
        const bool ok = waitFor([&] { return loaded; });
        QObject::disconnect(c);
        return ok;
    }
    // The page is laid out, in edit mode with its marks painted: what a reader waits for in both modes.
    bool LaidOut(bool browse)
    {
        bool done = false;
        Edit->RunAgent(
            browse ? QStringLiteral("document.body.getBoundingClientRect().height")
                   : QStringLiteral(
                       "(ttxEdit.stats().paints || ttxEdit.paint(), document.body.getBoundingClientRect().height)"),
            [&](const QVariant&) { done = true; });
        return waitFor([&] { return done; });
    }
};

// Runs Start and waits for the done it is given; the time until then is the iteration's.
bool timedRun(benchmark::State& state, const std::function<void(const std::function<void()>&)>& start)
{
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    start([&] { done = true; });
    if (!waitFor([&] { return done; })) {
        state.SkipWithError("no answer");
        return false;
    }
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    return true;
}

// The long topic in edit mode, for the formatting benchmarks.
bool loadFormatTopic(benchmark::State& state, TBenchEdit& edit)
{
    if (edit.Load(topicPage(benchtiming::SmokeRun() ? 20 : 2000, 10)))
        return true;
    state.SkipWithError("page not loaded");
    return false;
}

// Loads the page once per iteration until it is laid out (in edit mode with its marks painted).
void timedLoads(benchmark::State& state, TBenchEdit& edit, const QString& page, bool browse)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!edit.Load(page) || !edit.LaidOut(browse)) {
            state.SkipWithError("page not loaded");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

QString loadPage()
{
    return topicPage(benchtiming::SmokeRun() ? 50 : 2000, 10);
}

void loadRun(benchmark::State& state, bool browse, bool paragraphMarks = true)
{
    TBenchEdit edit(browse);
    edit.Edit->SetShowParaBr(paragraphMarks);
    timedLoads(state, edit, loadPage(), browse);
}

// The same page in browse mode.
void BM_BrowseModeLoad(benchmark::State& state)
{
    loadRun(state, true);
}
// Target: under 300 ms.
void BM_EditModeLoadWithMarks(benchmark::State& state)
{
    loadRun(state, false);
}
// What the paragraph marks add to it.
void BM_EditModeLoadWithoutParagraphMarks(benchmark::State& state)
{
    loadRun(state, false, false);
}

// The rule sheets an edit-mode load of the page adopts, as the engine gives their text back.
QStringList editModeSheets(const QString& page)
{
    TBenchEdit edit(false);
    QStringList sheets;
    bool answered = false;
    if (!edit.Load(page))
        return sheets;
    edit.Edit->RunAgent(
        QStringLiteral("document.adoptedStyleSheets.map(function(s){"
                       "return Array.prototype.map.call(s.cssRules,function(r){return r.cssText;}).join('\\n');})"),
        [&](const QVariant& value) {
            sheets = value.toStringList();
            answered = true;
        });
    waitFor([&] { return answered; });
    return sheets;
}

// Baseline: the engine alone in edit mode. The browse-mode load (no edit layer, no overlay) with what edit
// mode asks of the engine itself, switched on where edit mode switches it on (as soon as the document
// exists): design mode (range 0) and the rule sheets edit mode adopts (range 1), the paragraph marks' rule
// among them or not (range 2). 1/1/1 is the baseline; the others show what each part costs.
void BM_EngineLoadInEditMode(benchmark::State& state)
{
    const QString page = loadPage();
    QStringList sheets = editModeSheets(page);
    if (sheets.isEmpty()) {
        state.SkipWithError("no rule sheets");
        return;
    }
    if (state.range(2) == 0) {
        for (QString& sheet : sheets) {
            QStringList rules = sheet.split(QLatin1Char('\n'));
            rules.removeIf([](const QString& rule) { return rule.contains(QLatin1String("::after")); });
            sheet = rules.join(QLatin1Char('\n'));
        }
    }
    QString setup;
    if (state.range(0) != 0)
        setup += QStringLiteral("document.designMode='on';");
    if (state.range(1) != 0)
        setup +=
            QStringLiteral(
                "document.adoptedStyleSheets=%1.map(function(t){var s=new CSSStyleSheet();s.replaceSync(t);return s;});")
                .arg(helpviewer::JsString(sheets.join(QChar(0x1F))) + QStringLiteral(".split('\\x1f')"));
    TBenchEdit edit(true);
    QWebEngineScript engineEdit;
    engineEdit.setName(QStringLiteral("benchEngineEdit"));
    engineEdit.setSourceCode(setup);
    engineEdit.setInjectionPoint(QWebEngineScript::DocumentCreation);
    engineEdit.setWorldId(QWebEngineScript::ApplicationWorld);
    engineEdit.setRunsOnSubFrames(false);
    edit.Edit->page()->scripts().insert(engineEdit);
    timedLoads(state, edit, page, true);
    bool answered = false;
    edit.Edit->RunAgent(QStringLiteral("[document.designMode, document.adoptedStyleSheets.length]"),
                        [&](const QVariant& value) {
                            state.counters["design_mode"] = value.toList().value(0).toString() == QLatin1String("on");
                            state.counters["sheets"] = value.toList().value(1).toDouble();
                            answered = true;
                        });
    waitFor([&] { return answered; });
}

// Target: under 16 ms.
void BM_GetAllFontStylesOver200Paragraphs(benchmark::State& state)
{
    TBenchEdit edit(false);
    if (!edit.Load(topicPage(benchtiming::SmokeRun() ? 20 : 2000, 10))) {
        state.SkipWithError("page not loaded");
        return;
    }
    bool selected = false;
    edit.Edit->RunAgent(
        QStringLiteral("(function(){var ps=document.getElementsByTagName('P');var r=document.createRange();"
                       "r.setStart(ps[1],0);r.setEnd(ps[Math.min(200,ps.length-1)],1);"
                       "getSelection().removeAllRanges();getSelection().addRange(r);return true;})()"),
        [&](const QVariant&) { selected = true; });
    waitFor([&] { return selected; });
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        edit.Edit->GetAllFontStyles([&](const helpviewer::THtmlFontStyles&) { done = true; });
        if (!waitFor([&] { return done; })) {
            state.SkipWithError("no answer");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// Words per second of the whole scan; no slice may take over 8 ms.
void BM_KeywordScan20000Words(benchmark::State& state)
{
    TBenchEdit edit(false);
    if (!edit.Load(topicPage(benchtiming::SmokeRun() ? 20 : 2000, 10))) {
        state.SkipWithError("page not loaded");
        return;
    }
    int words = 0;
    double longest = 0;
    for (auto _ : state) {
        bool done = false;
        words = 0;
        QElapsedTimer timer;
        timer.start();
        edit.Edit->KeywordScan([&](const QStringList& batch) { words += int(batch.size()); },
                               [&](int, double longestMs) {
                                   longest = std::max(longest, longestMs);
                                   done = true;
                               });
        if (!waitFor([&] { return done; })) {
            state.SkipWithError("scan did not end");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["words"] = words;
    state.counters["words_per_s"] = benchmark::Counter(words, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["longest_slice_ms"] = longest;
}

// A caret in the middle paragraph of the long topic, then one key; the time until the page shows the change.
// EngineOnly: the same page in browse mode made editable, without the edit layer (the baseline).
void keyRun(benchmark::State& state, bool enter, bool engineOnly = false)
{
    TBenchEdit edit(engineOnly);
    if (!edit.Load(topicPage(benchtiming::SmokeRun() ? 50 : 2000, 10))) {
        state.SkipWithError("page not loaded");
        return;
    }
    if (engineOnly) {
        bool on = false;
        edit.Edit->RunAgent(
            QStringLiteral("(document.designMode='on', window.ttxEdit={stats:function(){return {};}}, true)"),
            [&](const QVariant&) { on = true; });
        waitFor([&] { return on; });
    }
    edit.Edit->setFocus();
    QWidget* target = edit.Edit->focusProxy() ? edit.Edit->focusProxy() : edit.Edit.get();
    // A key sent before the page holds the focus is lost.
    waitFor([&] {
        bool answered = false;
        bool focused = false;
        edit.Edit->RunAgent(QStringLiteral("document.hasFocus()"), [&](const QVariant& value) {
            focused = value.toBool();
            answered = true;
        });
        waitFor([&] { return answered; });
        return focused;
    });
    // In the page: from the key's arrival to the frame that shows its change.
    bool hooked = false;
    edit.Edit->RunAgent(
        QStringLiteral(
            "(function(){window.benchKey={ms:[]};window.addEventListener('keydown',function(){"
            "var t0=performance.now();document.addEventListener('input',function(){"
            "requestAnimationFrame(function(){setTimeout(function(){benchKey.ms.push(performance.now()-t0);},0);});"
            "},{once:true,capture:true});},true);return true;})()"),
        [&](const QVariant&) { hooked = true; });
    waitFor([&] { return hooked; });
    const QString probe = enter ? QStringLiteral("document.getElementsByTagName('P').length")
                                : QStringLiteral("document.body.textContent.length");
    for (auto _ : state) {
        bool placed = false;
        QVariant before;
        edit.Edit->RunAgent(QStringLiteral("(function(){var ps=document.getElementsByTagName('P'),p=ps[ps.length>>1];"
                                           "var t=p.lastChild;var r=document.createRange();r.setStart(t,t.length>>1);"
                                           "getSelection().removeAllRanges();getSelection().addRange(r);return %1;})()")
                                .arg(probe),
                            [&](const QVariant& value) {
                                before = value;
                                placed = true;
                            });
        waitFor([&] { return placed; });
        QElapsedTimer timer;
        timer.start();
        const int key = enter ? Qt::Key_Return : Qt::Key_X;
        const QString text = enter ? QStringLiteral("\r") : QStringLiteral("x");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        bool changed = false;
        const bool ok = waitFor([&] {
            bool answered = false;
            edit.Edit->RunAgent(probe, [&](const QVariant& value) {
                changed = value != before;
                answered = true;
            });
            waitFor([&] { return answered; });
            return changed;
        });
        if (!ok) {
            state.SkipWithError("key not taken");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    // How much of it is the page's own work up to the frame, and the repaint of the marks in it.
    bool answered = false;
    edit.Edit->RunAgent(
        QStringLiteral("[ttxEdit.stats().lastPaintMs, benchKey.ms.slice().sort(function(a,b){return a-b;})]"),
        [&](const QVariant& value) {
            const QVariantList list = value.toList();
            state.counters["paint_ms"] = list.value(0).toDouble();
            const QVariantList page = list.value(1).toList();
            state.counters["page_median_ms"] = page.isEmpty() ? 0.0 : page[page.size() / 2].toDouble();
            answered = true;
        });
    waitFor([&] { return answered; });
}

// Target: under 16 ms each.
void BM_EnterKey(benchmark::State& state)
{
    keyRun(state, true);
}
void BM_TypedLetter(benchmark::State& state)
{
    keyRun(state, false);
}
// Baselines: the engine's own editing of the same page.
void BM_EnterKeyEngineOnly(benchmark::State& state)
{
    keyRun(state, true, true);
}
void BM_TypedLetterEngineOnly(benchmark::State& state)
{
    keyRun(state, false, true);
}

// Target: under 100 ms. Bold and not bold by turns over the same 200 paragraphs.
void BM_ChangeFontStylesOver200Paragraphs(benchmark::State& state)
{
    TBenchEdit edit(false);
    if (!loadFormatTopic(state, edit))
        return;
    bool on = true;
    for (auto _ : state) {
        bool selected = false;
        edit.Edit->RunAgent(
            QStringLiteral("(function(){var ps=document.getElementsByTagName('P');var r=document.createRange();"
                           "r.setStart(ps[1],0);var e=ps[Math.min(200,ps.length-1)];r.setEnd(e,e.childNodes.length);"
                           "getSelection().removeAllRanges();getSelection().addRange(r);return true;})()"),
            [&](const QVariant&) { selected = true; });
        waitFor([&] { return selected; });
        helpviewer::THtmlFontStyles request;
        helpviewer::SetUnspecifiedFontStyles(request);
        request.fsItalic = on ? helpviewer::cbChecked : helpviewer::cbUnchecked;
        on = !on;
        if (!timedRun(state, [&](const std::function<void()>& done) { edit.Edit->ChangeFontStyles(request, done); }))
            return;
    }
    bool answered = false;
    edit.Edit->CallEdit(QStringLiteral("formatStats"), {}, [&](const QVariant& value) {
        const QVariantMap stats = value.toMap();
        state.counters["page_ms"] = stats.value(QStringLiteral("changeMs")).toDouble();
        state.counters["nested_ms"] = stats.value(QStringLiteral("nestedMs")).toDouble();
        state.counters["cleanup_ms"] = stats.value(QStringLiteral("cleanupMs")).toDouble();
        answered = true;
    });
    waitFor([&] { return answered; });
}

// Baseline: the least DOM work the same change needs, by a plain script in the same page: each of the 200
// paragraphs' content wrapped in a new FONT with the inner FONT restyled, then the FONTs removed again, by
// turns.
void BM_PlainScriptFontsOver200Paragraphs(benchmark::State& state)
{
    TBenchEdit edit(false);
    if (!loadFormatTopic(state, edit))
        return;
    bool on = true;
    for (auto _ : state) {
        const QString wrap = QStringLiteral(
            "(function(){var ps=document.getElementsByTagName('P'),n=Math.min(200,ps.length-1);for(var i=1;i<=n;++i){"
            "var p=ps[i],f=document.createElement('FONT');f.style.cssText='font-style: italic;';"
            "var kids=Array.prototype.slice.call(p.childNodes);p.appendChild(f);f.append.apply(f,kids);"
            "var inner=f.getElementsByTagName('FONT');for(var j=0;j<inner.length;++j)"
            "inner[j].style.cssText=inner[j].style.cssText+' font-style: italic;';}return true;})()");
        const QString unwrap = QStringLiteral(
            "(function(){var ps=document.getElementsByTagName('P'),n=Math.min(200,ps.length-1);for(var i=1;i<=n;++i){"
            "var f=ps[i].lastChild;if(f&&f.tagName==='FONT')f.replaceWith.apply(f,Array.prototype.slice.call(f.childNodes));}"
            "return true;})()");
        const QString& script = on ? wrap : unwrap;
        on = !on;
        if (!timedRun(state, [&](const std::function<void()>& done) {
                edit.Edit->RunAgent(script, [done](const QVariant&) { done(); });
            }))
            return;
    }
}

class TQuietDialog : public TParamDialog {
public:
    int ExecuteParams(const QStringList&) override { return 1; }
};

// The German dictionary of the shipped language list, in a pool of its own.
struct TBenchLanguages {
    QTemporaryDir Folder;
    TQuietDialog Dialog;
    helpviewer::TLanguagePool Pool;
    TBenchLanguages()
    {
        QFile ini(Folder.filePath(QStringLiteral("LanguageDic.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[de-DE]\nLCID=1031\nName=Deutsch (Deutschland)\nAffFile=/usr/share/hunspell/de_DE.aff\n"
                      "DicFile=/usr/share/hunspell/de_DE.dic\nIAC=1\nIMD=1\nIRN=1\n");
        ini.close();
        Pool.ReadInfos(Folder.path(), Folder.path(), &Dialog);
        helpviewer::SetProjectLanguage(Pool.FindInfo(QStringLiteral("de-DE")));
    }
    ~TBenchLanguages() { helpviewer::SetProjectLanguage(nullptr); }
};

// Target: a full pass of 10,000 words under 1 s, no slice over 8 ms. The same words sent straight to the
// dictionary are the baseline (counter "ratio").
void BM_SpellPass10000Words(benchmark::State& state)
{
    TBenchLanguages languages;
    helpviewer::TLanguageInfo* german = languages.Pool.FindInfo(QStringLiteral("de-DE"));
    if (!german) {
        state.SkipWithError("no German dictionary");
        return;
    }
    TBenchEdit edit(false);
    edit.Edit->SetLanguagePool(&languages.Pool);
    if (!edit.Load(topicPage(benchtiming::SmokeRun() ? 20 : 1000, 10))) {
        state.SkipWithError("page not loaded");
        return;
    }
    QStringList words;
    bool scanned = false;
    edit.Edit->KeywordScan([&](const QStringList& batch) { words += batch; }, [&](int, double) { scanned = true; });
    waitFor([&] { return scanned; });
    german->CheckWord(QStringLiteral("Haus"));
    double passMs = 0, directMs = 0;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        edit.Edit->SpellCheckDocument(false, false, [&] { done = true; });
        if (!waitFor([&] { return done; })) {
            state.SkipWithError("pass did not end");
            return;
        }
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        passMs += elapsed * 1000;
        QElapsedTimer direct;
        direct.start();
        int wrong = 0;
        for (const QString& word : std::as_const(words))
            wrong += german->CheckWord(word) != helpviewer::srNoErrors;
        benchmark::DoNotOptimize(wrong);
        directMs += double(direct.nsecsElapsed()) / 1e6;
    }
    bool answered = false;
    QVariantMap stats;
    edit.Edit->CallEdit(QStringLiteral("spellStats"), {}, [&](const QVariant& value) {
        stats = value.toMap();
        answered = true;
    });
    waitFor([&] { return answered; });
    // What the machine itself adds: the longest of 40 stretches of 4 ms of plain script in the same page
    // (a loaded machine stops the page's thread now and then).
    double machineLongest = 0;
    answered = false;
    edit.Edit->RunAgent(
        QStringLiteral("(function(){var worst=0;for(var i=0;i<40;++i){var t0=performance.now();"
                       "while(performance.now()-t0<4){}worst=Math.max(worst,performance.now()-t0);}return worst;})()"),
        [&](const QVariant& value) {
            machineLongest = value.toDouble();
            answered = true;
        });
    waitFor([&] { return answered; });
    state.counters["machine_longest_4ms_ms"] = machineLongest;
    // The marks the pass left and the repaint of the overlay with them.
    answered = false;
    edit.Edit->RunAgent(QStringLiteral("[ttxEdit.spellMarkCount(), (ttxEdit.paint(), ttxEdit.stats().lastPaintMs)]"),
                        [&](const QVariant& value) {
                            state.counters["marks"] = value.toList().value(0).toDouble();
                            state.counters["paint_ms"] = value.toList().value(1).toDouble();
                            answered = true;
                        });
    waitFor([&] { return answered; });
    state.counters["words"] = double(words.size());
    state.counters["longest_slice_ms"] = stats.value(QStringLiteral("longest")).toDouble();
    state.counters["direct_ms"] = directMs / double(state.iterations());
    state.counters["ratio"] = directMs > 0 ? passMs / directMs : 0;
}

// Lines of plain text as a user copies them from elsewhere, SIZE characters or a line more.
QString pastedLines(int size)
{
    QString text;
    for (int line = 1; text.size() < size; ++line)
        text += QStringLiteral("Zeile %1 eines langen Textes, der so eingefügt wird, wie er kam.\n").arg(line);
    return text;
}

// The page's own measure, from the paste's event to the first frame after it: what the reader waits.
const char* const pasteClock = R"JS((function () {
  window.benchPaste = {};
  window.addEventListener('paste', function () { benchPaste.start = performance.now(); }, true);
  window.addEventListener('paste', function () {
    requestAnimationFrame(function () { benchPaste.shown = performance.now() - benchPaste.start; });
  }, false);
  return true;
})())JS";

// The baseline in the same page: the same lines parsed as paragraphs into the page and laid out, once.
const char* const layoutYardstick = R"JS((function (text) {
  var html = text.split('\n').map(function (l) { var p = document.createElement('P'); p.textContent = l; return p.outerHTML; }).join('');
  var start = performance.now(), box = document.createElement('DIV');
  box.innerHTML = html;
  document.body.appendChild(box);
  var height = box.offsetHeight;
  var took = performance.now() - start;
  box.remove();
  return height > 0 ? took : -1;
}))JS";

QVariant agentAnswer(TBenchEdit& edit, const QString& script)
{
    QVariant answer;
    bool answered = false;
    edit.Edit->RunAgent(script, [&](const QVariant& value) {
        answer = value;
        answered = true;
    });
    waitFor([&] { return answered; });
    return answer;
}

// Target: the paste shown within 5 times the yardstick (counter "ratio"; the engine's own paste, a split of
// the paragraph per line, took fifteen times as long and more). Range: characters pasted. Each iteration
// pastes with Ctrl+V at the end of the first of two paragraphs of a fresh page.
void BM_PastePlainText(benchmark::State& state)
{
    const QString text = pastedLines(benchtiming::SmokeRun() ? 2000 : int(state.range(0)));
    const QString page = QStringLiteral("<html><head><style>body{font-family:'Liberation Sans';font-size:16px}"
                                        "</style></head><body><p id=\"a\">Anfang</p><p>Ende</p></body></html>");
    const QString yardstick =
        QStringLiteral("%1(%2)").arg(QString::fromUtf8(layoutYardstick), helpviewer::JsString(text));
    TBenchEdit edit(false);
    QGuiApplication::clipboard()->setText(text);
    double pasteMs = 0, yardMs = 0;
    int paragraphs = 0;
    for (auto _ : state) {
        if (!edit.Load(page)) {
            state.SkipWithError("page not loaded");
            return;
        }
        edit.Edit->setFocus();
        // The larger of the yardsticks on the page before and after the paste counts.
        double yard = agentAnswer(edit, yardstick).toDouble();
        agentAnswer(edit,
                    QStringLiteral("(function(){var t=document.getElementById('a').firstChild;"
                                   "var r=document.createRange();r.setStart(t,t.length);"
                                   "getSelection().removeAllRanges();getSelection().addRange(r);return true;})()"));
        agentAnswer(edit, QString::fromUtf8(pasteClock));
        QWidget* target = edit.Edit->focusProxy() ? edit.Edit->focusProxy() : edit.Edit.get();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        double shown = -1;
        if (!waitFor([&] {
                shown = agentAnswer(edit, QStringLiteral("benchPaste.shown === undefined ? -1 : benchPaste.shown"))
                            .toDouble();
                return shown >= 0;
            })) {
            state.SkipWithError("paste not shown");
            return;
        }
        yard = std::max(yard, agentAnswer(edit, yardstick).toDouble());
        if (yard <= 0) {
            state.SkipWithError("yardstick not laid out");
            return;
        }
        paragraphs = agentAnswer(edit, QStringLiteral("document.body.getElementsByTagName('P').length")).toInt();
        state.SetIterationTime(shown / 1000);
        pasteMs += shown;
        yardMs += yard;
    }
    const double runs = double(state.iterations());
    state.counters["paste_ms"] = pasteMs / runs;
    state.counters["yardstick_ms"] = yardMs / runs;
    state.counters["ratio"] = yardMs > 0 ? pasteMs / yardMs : 0;
    state.counters["paragraphs"] = paragraphs;
    state.counters["characters"] = double(text.size());
}

BENCHMARK(BM_BrowseModeLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<8>);
BENCHMARK(BM_EditModeLoadWithMarks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<8>);
BENCHMARK(BM_EditModeLoadWithoutParagraphMarks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<8>);
BENCHMARK(BM_EngineLoadInEditMode)
    ->ArgNames({"design", "sheets", "paramarks"})
    ->Args({1, 1, 1})
    ->Args({1, 0, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<8>);
BENCHMARK(BM_GetAllFontStylesOver200Paragraphs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<20>);
BENCHMARK(BM_KeywordScan20000Words)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<5>);
BENCHMARK(BM_EnterKeyEngineOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_TypedLetterEngineOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_EnterKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_TypedLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_ChangeFontStylesOver200Paragraphs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_PlainScriptFontsOver200Paragraphs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_SpellPass10000Words)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<5>);
BENCHMARK(BM_PastePlainText)
    ->ArgName("chars")
    ->Arg(50000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<3>);

} // namespace
