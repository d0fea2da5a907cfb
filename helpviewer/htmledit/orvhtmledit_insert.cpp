// Inserts of the topic display in edit mode: elements, links, buttons, objects, rules, paragraphs, spans,
// targets, FONTs and text; tables, rows and cells; indentation of the selected paragraphs.
#include "helpviewer/htmledit/orvhtmledit.h"

#include "helpviewer/css/htmlstyles.h"
#include "helpviewer/htmledit/elementlists.h"

#include <QSet>

namespace helpviewer {

// Inserts elements, text and tables into the edited page and changes tables and margins there.
// Most methods make one named page call, with elements and positions passed through HandleArg;
// elementCall serves those whose done takes an element, voidCall those that only report the end.
// Indentation is the exception: it asks the page for the present margins, works out new ones here
// and sends them back together. GetInsertPos and InsertTable read the answer themselves, as it is
// a position or a yes or no.
void TOrvHTMLEdit::InsertElement(const QString& tagName, const QString& htmlText, const TElementDone& done)
{
    // The zeros fill the places where the next overload sends its start and end, so both use the
    // same page call with four arguments.
    elementCall(QStringLiteral("insertElement"), {tagName, 0, 0, htmlText}, done);
}

void TOrvHTMLEdit::InsertElement(const QString& tagName, const TMarkupPointer& insertStart,
                                 const TMarkupPointer& insertEnd, const QString& htmlText, const TElementDone& done)
{
    elementCall(QStringLiteral("insertElement"), {tagName, HandleArg(insertStart), HandleArg(insertEnd), htmlText},
                done);
}

// This overload and the two after it take an element that already has a handle instead of a tag
// name. Their arguments differ, so each has a page call of its own.
void TOrvHTMLEdit::InsertElement(const THtmlElementRef& element, const TElementDone& done)
{
    elementCall(QStringLiteral("insertElementAround"), {HandleArg(element)}, done);
}

void TOrvHTMLEdit::InsertElement(const THtmlElementRef& element, const THtmlElementRef& startTag, TAdjacency startAdj,
                                 const THtmlElementRef& endTag, TAdjacency endAdj, const TElementDone& done)
{
    // Each adjacency code directly follows the tag it belongs to; the order of the five arguments
    // is what tells the page which is which.
    elementCall(
        QStringLiteral("insertElementAdj"),
        {HandleArg(element), HandleArg(startTag), AdjacencyCode(startAdj), HandleArg(endTag), AdjacencyCode(endAdj)},
        done);
}

void TOrvHTMLEdit::InsertElement(const THtmlElementRef& element, const THtmlElementRef& outerElement,
                                 const TElementDone& done)
{
    elementCall(QStringLiteral("insertElementInto"), {HandleArg(element), HandleArg(outerElement)}, done);
}

void TOrvHTMLEdit::RemoveElement(const THtmlElementRef& element, const std::function<void()>& done)
{
    voidCall(QStringLiteral("removeElement"), {HandleArg(element)}, done);
}

// Another name for inserting without positions, so a change to that overload changes this one too.
void TOrvHTMLEdit::EncloseElement(const QString& tagName, const QString& htmlText, const TElementDone& done)
{
    InsertElement(tagName, htmlText, done);
}

void TOrvHTMLEdit::InsertAnchorElement(const QString& className, const QString& href, const TElementDone& done)
{
    elementCall(QStringLiteral("insertAnchorElement"), {className, href}, done);
}

void TOrvHTMLEdit::InsertButtonElement(const QString& attributes, const QString& content, const TElementDone& done)
{
    elementCall(QStringLiteral("insertButtonElement"), {attributes, content}, done);
}

void TOrvHTMLEdit::InsertObjectElement(const QString& attributes, const QString& params, const QString& id,
                                       const TElementDone& done)
{
    elementCall(QStringLiteral("insertObjectElement"), {attributes, params, id}, done);
}

void TOrvHTMLEdit::InsertHRElement(const QString& attributes, const TElementDone& done)
{
    elementCall(QStringLiteral("insertHRElement"), {attributes}, done);
}

void TOrvHTMLEdit::InsertParaTag(const THtmlElementRef& element, bool afterElement, const TElementDone& done)
{
    elementCall(QStringLiteral("insertParaTag"), {HandleArg(element), afterElement}, done);
}

void TOrvHTMLEdit::InsertSpanTag(const QString& className, const std::function<void()>& done)
{
    voidCall(QStringLiteral("insertSpanTag"), {className}, done);
}

void TOrvHTMLEdit::InsertTarget(const QString& htmlText, const TElementDone& done)
{
    elementCall(QStringLiteral("insertTarget"), {htmlText}, done);
}

void TOrvHTMLEdit::InsertFontElement(const THtmlFontStyles& newStyles, const TMarkupPointer& insertStart,
                                     const TMarkupPointer& insertEnd, const TElementDone& done)
{
    // The page call takes the style as text or as a record. Here the text is empty and the record
    // is filled; the overload below sends the text and an invalid QVariant in place of the record.
    elementCall(QStringLiteral("insertFontElement"),
                {HandleArg(insertStart), HandleArg(insertEnd), QString(), FontStylesArg(newStyles)}, done);
}

void TOrvHTMLEdit::InsertFontElement(const TMarkupPointer& insertStart, const TMarkupPointer& insertEnd,
                                     const QString& style, const TElementDone& done)
{
    elementCall(QStringLiteral("insertFontElement"), {HandleArg(insertStart), HandleArg(insertEnd), style, QVariant()},
                done);
}

void TOrvHTMLEdit::InsertNewFontFamily(const TMarkupPointer& insertStart, const TMarkupPointer& insertEnd,
                                       const QString& familyName, const QString& currentStyle, const TElementDone& done)
{
    elementCall(QStringLiteral("insertNewFontFamily"),
                {HandleArg(insertStart), HandleArg(insertEnd), familyName, currentStyle}, done);
}

void TOrvHTMLEdit::InsertText(const QString& text, const TMarkupPointer& insertPos, const std::function<void()>& done)
{
    voidCall(QStringLiteral("insertText"), {text, HandleArg(insertPos)}, done);
}

// The position is the only result, so done is required here and is called without a test. An
// answer that is no number arrives as position 0.
void TOrvHTMLEdit::GetInsertPos(const TPointerDone& done)
{
    CallEdit(QStringLiteral("getInsertPos"), {},
             [done](const QVariant& result) { done(TMarkupPointer{result.toInt()}); });
}

void TOrvHTMLEdit::InsertTable(int numRows, int numCols, const QString&, const TBoolDone& done)
{
    // Fewer than one column would make no table (and no column widths).
    if (numCols < 1) {
        // Here done runs before the method returns, while in the other case it runs after the page
        // has answered. Callers should not count on either order.
        if (done)
            done(false);
        return;
    }
    CallEdit(QStringLiteral("insertTable"), {numRows, numCols}, [done](const QVariant& result) {
        if (done)
            done(result.toBool());
    });
}

void TOrvHTMLEdit::InsertTableRow(const THtmlElementRef& table, int index, const std::function<void()>& done)
{
    voidCall(QStringLiteral("insertTableRow"), {HandleArg(table), index}, done);
}

// This form passes a second cell along, the next one a width and height as text. The page tells
// them apart by the name of the call.
void TOrvHTMLEdit::InitNewCell(const THtmlElementRef& newCell, const THtmlElementRef& fromCell, const QString& cellText,
                               const std::function<void()>& done)
{
    voidCall(QStringLiteral("initNewCell"), {HandleArg(newCell), HandleArg(fromCell), cellText}, done);
}

void TOrvHTMLEdit::InitNewCell(const THtmlElementRef& newCell, const QString& cellWidth, const QString& cellHeight,
                               const QString& cellText, const std::function<void()>& done)
{
    voidCall(QStringLiteral("initNewCellSized"), {HandleArg(newCell), cellWidth, cellHeight, cellText}, done);
}

void TOrvHTMLEdit::CombineTables(const THtmlElementRef& table1, const THtmlElementRef& table2,
                                 const std::function<void()>& done)
{
    voidCall(QStringLiteral("combineTables"), {HandleArg(table1), HandleArg(table2)}, done);
}

void TOrvHTMLEdit::ChangeTableToText(const THtmlElementRef& table, const std::function<void()>& done)
{
    voidCall(QStringLiteral("changeTableToText"), {HandleArg(table)}, done);
}

// Paragraphs get a new left margin, the numbered lists they are in a new left padding.
void TOrvHTMLEdit::indentation(int delta, bool increase, const std::function<void()>& done)
{
    // Kept for the callback as a copy, because entry i of the answer belongs to handle i, and the
    // selected paragraphs may be others by then.
    QVariantList handles;
    for (const THtmlElementRef& para : SelectedParas().Items())
        handles.append(para.Handle);
    CallEdit(QStringLiteral("indentInfo"), {QVariant(handles)},
             [this, handles, delta, increase, done](const QVariant& result) {
                 QVariantList changes;
                 // Lists that already have their change. With three selected paragraphs in one
                 // list, the first adds an entry for the list and the other two are passed over.
                 QSet<int> lists;
                 const QVariantList infos = result.toList();
                 for (int i = 0; i < infos.size(); ++i) {
                     const QVariantMap info = infos[i].toMap();
                     // An empty entry is skipped but still counted by i, so the later entries keep
                     // matching their handles.
                     if (info.isEmpty())
                         continue;
                     // A missing "ol" reads as 0, which means the paragraph is in no list and gets
                     // a margin of its own.
                     const int list = info.value(QStringLiteral("ol")).toInt();
                     if (list) {
                         if (lists.contains(list))
                             continue;
                         lists.insert(list);
                         // The step for a list is the fixed 1; delta plays no part here, whatever
                         // the caller passed.
                         const QString padding = info.value(QStringLiteral("padding")).toString();
                         const QString changed =
                             increase ? IncHtmlValueText(padding, 1, 100, hvtEx) : DecHtmlValueText(padding, 1, 0);
                         // The outer QVariant makes append add one nested entry of element,
                         // property and value. Without it the list's three parts would be appended
                         // singly.
                         changes.append(QVariant(QVariantList{list, QStringLiteral("paddingLeft"), changed}));
                         continue;
                     }
                     // Outside lists the step is delta, and the change goes to the paragraph's own
                     // handle instead of a list.
                     const QString margin = info.value(QStringLiteral("margin")).toString();
                     const QString changed =
                         increase ? IncHtmlValueText(margin, delta, 500, hvtPixel) : DecHtmlValueText(margin, delta, 1);
                     changes.append(QVariant(QVariantList{handles[i], QStringLiteral("marginLeft"), changed}));
                 }
                 // All changes go in one call, and it is made even when there are none, so that
                 // done is still passed on.
                 voidCall(QStringLiteral("setMargins"), {QVariant(changes)}, done);
             });
}

// The direction is given by the flag and not by the sign of delta, so both commands take the same
// step, such as 20 for either way.
void TOrvHTMLEdit::IndentationIncrease(int delta, const std::function<void()>& done)
{
    indentation(delta, true, done);
}

void TOrvHTMLEdit::IndentationDecrease(int delta, const std::function<void()>& done)
{
    indentation(delta, false, done);
}

} // namespace helpviewer
