// Spelling of the topic display in edit mode: the page walks the words and keeps the marks, the words are
// checked here with the language of their paragraph; the menu of a marked word; the registry of controls.
#include "helpviewer/htmledit/orvhtmledit.h"

#include "helpviewer/css/cssmodel.h"
#include "helpviewer/htmledit/htmlspell.h"
#include "helpviewer/spell/languages.h"

#include <QTimer>

namespace helpviewer {

namespace {

TLanguageInfo* LanguageOfId(TLanguagePool& pool, const QString& htmlId)
{
    TLanguageInfo* info = htmlId.isEmpty() ? nullptr : pool.FindInfo(htmlId);
    return info ? info : ProjectLanguage();
}

} // namespace

void TOrvHTMLEdit::SetSpellCheck(bool value)
{
    if (value == FSpellCheck)
        return;
    FSpellCheck = value;
    FCheckOnMove = false;
    setEditOption(QStringLiteral("spellCheck"), value);
    if (value)
        SpellCheckDocument(false, false);
    else
        CallEdit(QStringLiteral("spellRemoveAll"), {});
}

void TOrvHTMLEdit::SpellCheckDocument(bool update, bool skipCaretWord, const std::function<void()>& done)
{
    FSpellDone = done;
    FSpellPass = -1;
    CallEdit(QStringLiteral("spellCheck"), {update, skipCaretWord}, [this](const QVariant& started) {
        FSpellPass = started.toInt();
        // A page with nothing to check ends the pass at once; so does a pass whose last slice came first.
        if ((FSpellPass == 0 || FSpellPass == FSpellFinished) && FSpellDone) {
            auto finished = std::move(FSpellDone);
            FSpellDone = {};
            finished();
        }
    });
}

void TOrvHTMLEdit::answerSpellWords(const QVariantMap& data)
{
    TLanguagePool& pool = FLanguagePool ? *FLanguagePool : LanguagePool();
    // The words come in runs of one paragraph language and class; the answer names them by their index
    // over all runs.
    QVariantList misspelt;
    int index = 0;
    const QVariantList runs = data.value(QStringLiteral("runs")).toList();
    for (const QVariant& runValue : runs) {
        const QVariantMap run = runValue.toMap();
        const QString lang = run.value(QStringLiteral("lang")).toString();
        THtmlElement para;
        para.TagName = QStringLiteral("P");
        para.ClassName = run.value(QStringLiteral("cls")).toString();
        if (!lang.isEmpty())
            para.SetAttribute(QStringLiteral("language"), lang);
        TLanguageInfo* language = pool.GetInfo(para);
        if (!language)
            language = ProjectLanguage();
        const QVariantList words = run.value(QStringLiteral("words")).toList();
        for (const QVariant& word : words) {
            if (language && language->CheckWord(word.toString()) != srNoErrors)
                misspelt.append(QVariant(QVariantList{index, language->HtmlID()}));
            ++index;
        }
    }
    CallEdit(QStringLiteral("spellAnswer"), {data.value(QStringLiteral("slice")), QVariant(misspelt)});
    if (data.value(QStringLiteral("done")).toBool())
        FSpellFinished = data.value(QStringLiteral("pass")).toInt();
    // Only the end of the pass asked for last ends it; an earlier pass may still have a slice on its way.
    if (data.value(QStringLiteral("done")).toBool() && FSpellDone
        && data.value(QStringLiteral("pass")).toInt() == FSpellPass) {
        // The answer is queued before this: the marks are there when Done runs.
        auto finished = std::move(FSpellDone);
        FSpellDone = {};
        CallEdit(QStringLiteral("spellMarkCount"), {}, [finished](const QVariant&) { finished(); });
    }
}

void TOrvHTMLEdit::UpdateSpellHighlights(bool update, const std::function<void()>& done)
{
    if (!FSpellCheck || FBrowseMode) {
        if (done)
            done();
        return;
    }
    SpellCheckDocument(update, true, done);
    FSpellTimer->stop();
    FSpellTimer->start();
    FCheckOnMove = true;
}

void TOrvHTMLEdit::WordIsCorrect(const QString& word)
{
    if (FSpellCheck && !FBrowseMode)
        CallEdit(QStringLiteral("spellRemoveWord"), {word});
}

void TOrvHTMLEdit::SpellCheckAddWord(const QString& word)
{
    HtmlEditors().WordIsCorrect(word);
}

void TOrvHTMLEdit::SpellCheckDontChange(const QString& word)
{
    HtmlEditors().WordIsCorrect(word);
    if (OnChange)
        OnChange();
}

void TOrvHTMLEdit::ChangeSpellCheckWord(const QString& oldWord, const QString& newWord, const TBoolDone& done)
{
    CallEdit(QStringLiteral("spellChangeWord"), {oldWord, newWord}, [this, done](const QVariant& result) {
        if (result.toBool() && OnChange)
            OnChange();
        if (done)
            done(result.toBool());
    });
}

void TOrvHTMLEdit::WalkThroughHighlights(const std::function<void(bool, const QString&)>& done)
{
    if (FBrowseMode) {
        done(false, QString());
        return;
    }
    CallEdit(QStringLiteral("spellWalk"), {}, [done](const QVariant& result) {
        const QVariantMap map = result.toMap();
        done(map.value(QStringLiteral("ok")).toBool(), map.value(QStringLiteral("word")).toString());
    });
}

void TOrvHTMLEdit::ResetHighlightWalking()
{
    CallEdit(QStringLiteral("spellResetWalk"), {});
}

void TOrvHTMLEdit::HighlightsDump(const std::function<void(const QStringList&)>& done)
{
    CallEdit(QStringLiteral("spellDump"), {}, [done](const QVariant& result) { done(result.toStringList()); });
}

void TOrvHTMLEdit::showSpellMenu(const QVariantMap& data)
{
    TLanguagePool& pool = FLanguagePool ? *FLanguagePool : LanguagePool();
    const QPointF at(data.value(QStringLiteral("x")).toDouble() * zoomFactor(),
                     data.value(QStringLiteral("y")).toDouble() * zoomFactor());
    FSpellMenu->ShowPopup(mapToGlobal(at.toPoint()), data.value(QStringLiteral("word")).toString(),
                          LanguageOfId(pool, data.value(QStringLiteral("lang")).toString()));
}

} // namespace helpviewer
