// Markup walks, paragraph guarantees, element primitives, find and replace, the keyword scanner, caret moves,
// document corrections and class maintenance: each runs in the edit layer, the result comes back here.
#include "helpviewer/htmledit/orvhtmledit.h"

#include "helpviewer/css/htmllists.h"

namespace helpviewer {

namespace {

// Shared by KeywordSearchNext and KeywordSearchPeek, so both read the same answer format. The
// start and end are pointer handles, while the index is what later goes back to the edit layer to
// name the word.
TKeywordWord KeywordWordFrom(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    TKeywordWord word;
    word.Found = map.value(QStringLiteral("ok")).toBool();
    // Without a hit the other fields keep their defaults, so callers must test Found before they
    // use the word, its index or its pointers.
    if (!word.Found)
        return word;
    word.Word = map.value(QStringLiteral("word")).toString();
    word.Index = map.value(QStringLiteral("index")).toInt();
    word.Start.Handle = map.value(QStringLiteral("start")).toInt();
    word.End.Handle = map.value(QStringLiteral("end")).toInt();
    return word;
}

} // namespace

// Like the three searches after it, this sends both range ends as pointer handles in the order
// start, end, even for the backward search. The walk runs in the edit layer; elementCall converts
// the answer and accepts an empty done.
void TOrvHTMLEdit::NextElementStart(const TMarkupPointer& startPos, const TMarkupPointer& endPos,
                                    const QString& tagName, const TElementDone& done)
{
    elementCall(QStringLiteral("nextElementStart"), {HandleArg(startPos), HandleArg(endPos), tagName}, done);
}

void TOrvHTMLEdit::PrevElementStart(const TMarkupPointer& startPos, const TMarkupPointer& endPos,
                                    const QString& tagName, const TElementDone& done)
{
    elementCall(QStringLiteral("prevElementStart"), {HandleArg(startPos), HandleArg(endPos), tagName}, done);
}

// Takes a name where its neighbours take a tag name, and goes to an edit-layer function of its
// own; the two are not interchangeable.
void TOrvHTMLEdit::NextElementOfType(const TMarkupPointer& startPos, const TMarkupPointer& endPos, const QString& name,
                                     const TElementDone& done)
{
    elementCall(QStringLiteral("nextElementOfType"), {HandleArg(startPos), HandleArg(endPos), name}, done);
}

void TOrvHTMLEdit::FindElementInRange(const TMarkupPointer& startPos, const TMarkupPointer& endPos,
                                      const QString& tagName, const TElementDone& done)
{
    elementCall(QStringLiteral("findElementInRange"), {HandleArg(startPos), HandleArg(endPos), tagName}, done);
}

void TOrvHTMLEdit::GetParagraphChildren(const THtmlElementRef& element, const TElementsDone& done)
{
    elementsCall(QStringLiteral("paragraphChildren"), {HandleArg(element)}, done);
}

// The call is made even without done, so it can be used for its effect on the caret alone.
void TOrvHTMLEdit::CaretIntoParagraph(const THtmlElementRef& element, const TBoolDone& done)
{
    CallEdit(QStringLiteral("caretIntoParagraph"), {HandleArg(element)}, [done](const QVariant& result) {
        if (done)
            done(result.toBool());
    });
}

// The answer is a list of two flags, handed to done in the same order. A missing entry reads as
// false, so an empty answer gives false, false.
void TOrvHTMLEdit::EnsureParagraphAt(const TMarkupPointer& ptr, const THtmlElementRef& element,
                                     const std::function<void(bool, bool)>& done)
{
    CallEdit(QStringLiteral("ensureParagraphAt"), {HandleArg(ptr), HandleArg(element)}, [done](const QVariant& result) {
        const QVariantList list = result.toList();
        if (done)
            done(list.value(0).toBool(), list.value(1).toBool());
    });
}

// Left and right share one edit-layer function; the last argument gives the direction, -1 here and
// 1 in SkipNonEditableRight. A change to the argument list has to be made in both.
void TOrvHTMLEdit::SkipNonEditableLeft(const THtmlElementRef& element, const TMarkupPointer& ptr,
                                       const TElementDone& done)
{
    elementCall(QStringLiteral("skipNonEditable"), {HandleArg(element), HandleArg(ptr), -1}, done);
}

void TOrvHTMLEdit::SkipNonEditableRight(const THtmlElementRef& element, const TMarkupPointer& ptr,
                                        const TElementDone& done)
{
    elementCall(QStringLiteral("skipNonEditable"), {HandleArg(element), HandleArg(ptr), 1}, done);
}

// Adds nothing on this side; a caller that relies on the paragraph should go on in done, when the
// edit layer has answered.
void TOrvHTMLEdit::EnsureTrailingParagraph(const std::function<void()>& done)
{
    voidCall(QStringLiteral("ensureTrailingParagraph"), {}, done);
}

// The class name comes first and the range after it, unlike the searches above, which start with
// the range. The new element arrives through done.
void TOrvHTMLEdit::InsertClassSpan(const QString& className, const TMarkupPointer& startPos,
                                   const TMarkupPointer& endPos, const TElementDone& done)
{
    elementCall(QStringLiteral("insertClassSpan"), {className, HandleArg(startPos), HandleArg(endPos)}, done);
}

// The attributes are one text, passed on unparsed. The caller gets a reference to the element in
// done, and can hand it to AppendElement from there.
void TOrvHTMLEdit::CreateElement(const QString& tagName, const QString& attributes, const TElementDone& done)
{
    elementCall(QStringLiteral("createElement"), {tagName, attributes}, done);
}

void TOrvHTMLEdit::CreateClonedElement(const THtmlElementRef& source, const TElementDone& done)
{
    elementCall(QStringLiteral("createClonedElement"), {HandleArg(source)}, done);
}

// Parent first, then the element to append; both are handles, so a swap would not be noticed by
// the compiler.
void TOrvHTMLEdit::AppendElement(const THtmlElementRef& parent, const THtmlElementRef& element,
                                 const TElementDone& done)
{
    elementCall(QStringLiteral("appendElement"), {HandleArg(parent), HandleArg(element)}, done);
}

// The flag decides in the edit layer what happens to the content; it is sent in every case, as the
// second argument.
void TOrvHTMLEdit::DeleteElement(const THtmlElementRef& element, bool delInnerHtml, const std::function<void()>& done)
{
    voidCall(QStringLiteral("deleteElement"), {HandleArg(element), delInnerHtml}, done);
}

// The template's class name and start number are copied into the call at once, so listTempl need
// not outlive this method.
void TOrvHTMLEdit::ApplyListTemplate(const THtmlElementRef& element, const THtmlListTempl* listTempl,
                                     const std::function<void()>& done)
{
    // With a null listTempl this stays an invalid QVariant. The call is still made, with the
    // second argument present but empty, so "no template" is a request of its own and not a way to
    // skip the work.
    QVariant templ;
    if (listTempl)
        templ = QVariantMap{{QStringLiteral("cssName"), listTempl->CssName()},
                            {QStringLiteral("start"), listTempl->Start()}};
    voidCall(QStringLiteral("applyListTemplate"), {HandleArg(element), templ}, done);
}

void TOrvHTMLEdit::GetOuterHTML(const THtmlElementRef& element, const TTextDone& done)
{
    CallEdit(QStringLiteral("outerHtml"), {HandleArg(element)},
             [done](const QVariant& result) { done(result.toString()); });
}

// Common end of the two replace searches: turns the answer into a TFindResult with a screen
// position for the hit. Without a hit Found is false and the other fields keep their defaults. An
// empty done is allowed at this level.
void TOrvHTMLEdit::findCall(const QString& function, const QVariantList& args,
                            const std::function<void(const TFindResult&)>& done)
{
    CallEdit(function, args, [this, done](const QVariant& value) {
        const QVariantMap map = value.toMap();
        TFindResult result;
        result.Found = map.value(QStringLiteral("ok")).toBool();
        if (result.Found) {
            // The page gives the position in its own unzoomed units, so it is scaled to widget
            // pixels first and then mapped to the screen; the other way round the window's offset
            // would be scaled too. At zoom 1.5 an x of 100.5 becomes 150.75, and int() cuts it to
            // 150. The zoom is read when the answer arrives, not when the search was started.
            const double zoom = zoomFactor();
            result.FoundPos = mapToGlobal(QPoint(int(map.value(QStringLiteral("x")).toDouble() * zoom),
                                                 int(map.value(QStringLiteral("y")).toDouble() * zoom)));
            result.LineHeight = map.value(QStringLiteral("lineHeight")).toInt();
            result.SearchStart.Handle = map.value(QStringLiteral("searchStart")).toInt();
            result.SearchEnd.Handle = map.value(QStringLiteral("searchEnd")).toInt();
        }
        if (done)
            done(result);
    });
}

// First step of a replace run. Its result carries the pointers SearchStart and SearchEnd, which
// the caller keeps and hands to FindNextReplace for the following hits. The six arguments after
// the function name are read by position, and five of them are bools, so their order matters.
void TOrvHTMLEdit::FindForReplace(const QString& text, bool matchWholeWordsOnly, bool matchCase, bool matchReverse,
                                  bool rangeOnly, bool fromCaretPos,
                                  const std::function<void(const TFindResult&)>& done)
{
    findCall(QStringLiteral("findForReplace"),
             {text, matchWholeWordsOnly, matchCase, matchReverse, rangeOnly, fromCaretPos}, done);
}

// Continues between two pointers the caller already holds, in place of the caret flag of
// FindForReplace. done is wrapped in a lambda that calls it unchecked, so here, unlike in
// FindForReplace, it must be set.
void TOrvHTMLEdit::FindNextReplace(const QString& text, bool matchWholeWordsOnly, bool matchCase, bool matchReverse,
                                   bool rangeOnly, const TMarkupPointer& searchStart, const TMarkupPointer& searchEnd,
                                   const std::function<void(const TFindResult&)>& done)
{
    findCall(
        QStringLiteral("findNextReplace"),
        {text, matchWholeWordsOnly, matchCase, matchReverse, rangeOnly, HandleArg(searchStart), HandleArg(searchEnd)},
        [searchStart, searchEnd, done](const TFindResult& found) {
            // The same two pointers go on; their positions moved in the page.
            TFindResult result = found;
            // Overwrites whatever findCall filled in. After a search without a hit these fields
            // would otherwise hold default pointers, and the caller would lose the handles it
            // needs to go on or to release them.
            result.SearchStart = searchStart;
            result.SearchEnd = searchEnd;
            done(result);
        });
}

void TOrvHTMLEdit::RemoveReplaceHighlight()
{
    CallEdit(QStringLiteral("removeReplaceHighlight"), {});
}

void TOrvHTMLEdit::FindTarget(const QString& name, const TElementDone& done)
{
    elementCall(QStringLiteral("findTarget"), {name}, done);
}

void TOrvHTMLEdit::FindElement(const QString& tagName, const QString& id, const TElementDone& done)
{
    elementCall(QStringLiteral("findElement"), {tagName, id}, done);
}

// Opens a keyword search, whose state is kept in the edit layer and not in this class. Next, Peek
// and Skip work on it, and KeywordSearchEnd closes it. done gets false if the answer is no true
// value, and it must be set.
void TOrvHTMLEdit::KeywordSearchStart(const TBoolDone& done)
{
    CallEdit(QStringLiteral("keywordSearchStart"), {}, [done](const QVariant& result) { done(result.toBool()); });
}

void TOrvHTMLEdit::KeywordSearchNext(const std::function<void(const TKeywordWord&)>& done)
{
    CallEdit(QStringLiteral("keywordSearchNext"), {},
             [done](const QVariant& result) { done(KeywordWordFrom(result)); });
}

// Of the word given, its Index alone is sent; the text and the pointers in after play no part. A
// word with Found false still carries an index, the default one, so callers should pass a word
// that was found.
void TOrvHTMLEdit::KeywordSearchPeek(const TKeywordWord& after, const std::function<void(const TKeywordWord&)>& done)
{
    CallEdit(QStringLiteral("keywordSearchPeek"), {after.Index},
             [done](const QVariant& result) { done(KeywordWordFrom(result)); });
}

// As with Peek, the word is named by its index. No answer is awaited, so the caller gets no sign
// of when the skip has taken effect.
void TOrvHTMLEdit::KeywordSearchSkip(const TKeywordWord& last)
{
    CallEdit(QStringLiteral("keywordSearchSkip"), {last.Index});
}

void TOrvHTMLEdit::KeywordSearchEnd()
{
    CallEdit(QStringLiteral("keywordSearchEnd"), {});
}

// Stores both callbacks in members instead of binding them to the call, since the results come in
// batches and not as one answer. There is one pair per control: a second scan started before the
// first has ended replaces the callbacks of the first.
void TOrvHTMLEdit::KeywordScan(const std::function<void(const QStringList&)>& batch,
                               const std::function<void(int, double)>& done)
{
    // Set before the call goes out, so that both are in place when the first batch arrives.
    FScanBatch = batch;
    FScanDone = done;
    CallEdit(QStringLiteral("keywordScan"), {});
}

void TOrvHTMLEdit::GetWordWithCaret(const TTextDone& done)
{
    CallEdit(QStringLiteral("wordWithCaret"), {}, [done](const QVariant& result) { done(result.toString()); });
}

// Moves the caret without touching the keyboard focus, unlike MoveCaretToPtr and
// MoveCaretToElement; use it when another control must keep the focus.
void TOrvHTMLEdit::MoveCaret(const TMarkupPointer& newPos)
{
    CallEdit(QStringLiteral("moveCaret"), {HandleArg(newPos)});
}

// Takes the keyboard focus first and then moves the caret, so the user can type at the new place
// at once.
void TOrvHTMLEdit::MoveCaretToPtr(const TMarkupPointer& ptr, bool makeVisible)
{
    setFocus();
    CallEdit(QStringLiteral("moveCaretToPtr"), {HandleArg(ptr), makeVisible});
}

void TOrvHTMLEdit::MoveCaretToElement(const THtmlElementRef& toElement, bool makeVisible)
{
    setFocus();
    // The empty second argument says that no adjacency was given and keeps makeVisible in third
    // place, where the overload below sends it too. Both overloads use the same edit-layer
    // function.
    CallEdit(QStringLiteral("moveCaretToElement"), {HandleArg(toElement), QString(), makeVisible});
}

void TOrvHTMLEdit::MoveCaretToElement(const THtmlElementRef& toElement, TAdjacency adjacency, bool makeVisible)
{
    setFocus();
    CallEdit(QStringLiteral("moveCaretToElement"), {HandleArg(toElement), AdjacencyCode(adjacency), makeVisible});
}

// The answer is a list of flag, element and flag, handed on in that order. Entries that are
// missing read as false or go through FromVariant as an invalid value, so done should test the
// first flag before it uses the element.
void TOrvHTMLEdit::MoveToPrevParaEnd(const std::function<void(bool, const THtmlElementRef&, bool)>& done)
{
    CallEdit(QStringLiteral("moveToPrevParaEnd"), {}, [done](const QVariant& result) {
        const QVariantList list = result.toList();
        if (done)
            done(list.value(0).toBool(), THtmlElementRef::FromVariant(list.value(1)), list.value(2).toBool());
    });
}

void TOrvHTMLEdit::MoveToSectionText(const THtmlElementRef& current, const std::function<void()>& done)
{
    voidCall(QStringLiteral("moveToSectionText"), {HandleArg(current)}, done);
}

// This and the four corrections that follow take no arguments. Each is a separate call with its
// own done, so a caller that needs several in a fixed order can start the next from the done of
// the one before.
void TOrvHTMLEdit::CorrectParaTags(const std::function<void()>& done)
{
    voidCall(QStringLiteral("correctParaTags"), {}, done);
}
void TOrvHTMLEdit::CorrectListItems(const std::function<void()>& done)
{
    voidCall(QStringLiteral("correctListItems"), {}, done);
}
void TOrvHTMLEdit::CorrectCrossFontTags(const std::function<void()>& done)
{
    voidCall(QStringLiteral("correctCrossFontTags"), {}, done);
}
void TOrvHTMLEdit::CorrectOuterParaFonts(const std::function<void()>& done)
{
    voidCall(QStringLiteral("correctOuterParaFonts"), {}, done);
}
void TOrvHTMLEdit::CorrectOverlappedTags(const std::function<void()>& done)
{
    voidCall(QStringLiteral("correctOverlappedTags"), {}, done);
}

// The old class comes before the new one; all three arguments are plain texts, so a swap compiles
// without a warning.
void TOrvHTMLEdit::ChangeElementClasses(const QString& tagName, const QString& oldClass, const QString& newClass,
                                        const std::function<void()>& done)
{
    voidCall(QStringLiteral("changeElementClasses"), {tagName, oldClass, newClass}, done);
}

// Base of the HR, P and TABLE variants below, which merely fix the tag name. They spell it in
// upper case, as the other tag names in this class are compared.
void TOrvHTMLEdit::DeleteClassName(const QString& tagName, const QString& className, const std::function<void()>& done)
{
    voidCall(QStringLiteral("deleteClassName"), {tagName, className}, done);
}

// Goes to a different edit-layer function than DeleteClassName, although the arguments are the
// same; DeleteSpanTags is built on this one.
void TOrvHTMLEdit::DeleteClassTags(const QString& tagName, const QString& className, const std::function<void()>& done)
{
    voidCall(QStringLiteral("deleteClassTags"), {tagName, className}, done);
}

void TOrvHTMLEdit::DeleteHRClass(const QString& className, const std::function<void()>& done)
{
    DeleteClassName(QStringLiteral("HR"), className, done);
}

void TOrvHTMLEdit::DeleteParaClass(const QString& className, const std::function<void()>& done)
{
    DeleteClassName(QStringLiteral("P"), className, done);
}

// Table classes can sit on the table and on its cells, so the class is dealt with on both tags by
// two calls.
void TOrvHTMLEdit::DeleteTableClass(const QString& className, const std::function<void()>& done)
{
    // Sent without done, which goes with the TD call after it, so that the caller is told once and
    // not after the tables alone. If a further tag is added, done has to move to the last call.
    DeleteClassName(QStringLiteral("TABLE"), className);
    DeleteClassName(QStringLiteral("TD"), className, done);
}

// Uses DeleteClassTags, not DeleteClassName as the HR, P and TABLE variants do, so changes to
// DeleteClassName do not reach spans.
void TOrvHTMLEdit::DeleteSpanTags(const QString& className, const std::function<void()>& done)
{
    DeleteClassTags(QStringLiteral("SPAN"), className, done);
}

// The links are picked by the text of href, which is passed on as given, with no normalising of
// case or path on this side.
void TOrvHTMLEdit::DeleteLinks(const QString& href, const std::function<void()>& done)
{
    voidCall(QStringLiteral("deleteLinks"), {href}, done);
}

// Takes one table by its handle, whereas DeleteTableClass works by class name across tags.
void TOrvHTMLEdit::DeleteTable(const THtmlElementRef& table, const std::function<void()>& done)
{
    voidCall(QStringLiteral("deleteTable"), {HandleArg(table)}, done);
}

void TOrvHTMLEdit::DeleteRuleStyle(const QString& selector, const std::function<void()>& done)
{
    voidCall(QStringLiteral("deleteRuleStyle"), {selector}, done);
}

} // namespace helpviewer
