// Element queries, selection, markup pointers and the formatting in force, read from the edit layer; the
// style records and template look-ups are finished here.
#include "helpviewer/htmledit/orvhtmledit.h"

#include "foundation/colornames.h"
#include "helpviewer/css/fontinfo.h"
#include "helpviewer/css/formattemplates.h"
#include "helpviewer/css/htmllists.h"
#include "helpviewer/htmledit/elementlists.h"

namespace helpviewer {

namespace {

// Colours the page gives as "#rrggbb" (or a name); empty or unknown text gives clNone.
TColor PageColor(const QString& text)
{
    // The test is case-sensitive and comes before any parsing, so the CSS keyword for "no fill"
    // ends as clNone, just like an empty text, instead of being looked up as a colour name.
    if (text.isEmpty() || text == QLatin1String("transparent"))
        return clNone;
    return HtmlColorToColor(text);
}

} // namespace

// Copies the entries of a property map into a style record. A value that is no map gives an empty
// map in toMap(), so a missing "style" or "classStyle" entry turns into a style with nothing set,
// and callers need no check of their own.
THtmlStyle StyleFromMap(const QVariant& value)
{
    THtmlStyle style;
    const QVariantMap map = value.toMap();
    // QVariantMap iterates in key order, so the properties are set alphabetically ("color" before
    // "font-size") and not in the order the page declared them.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        style.Set(it.key(), it.value().toString());
    return style;
}

// Common path for queries that answer with one element: the answer is turned into a
// THtmlElementRef before done gets it. An empty done is allowed; the call still goes to the edit
// layer and its answer is dropped, which lets callers use it for calls that change the page as
// well.
void TOrvHTMLEdit::elementCall(const QString& function, const QVariantList& args, const TElementDone& done)
{
    CallEdit(function, args, [done](const QVariant& result) {
        if (done)
            done(THtmlElementRef::FromVariant(result));
    });
}

// Same contract as elementCall, for answers that hold a list of elements: the call is made whether
// or not done is set.
void TOrvHTMLEdit::elementsCall(const QString& function, const QVariantList& args, const TElementsDone& done)
{
    CallEdit(function, args, [done](const QVariant& result) {
        if (done)
            done(ElementRefsFromVariant(result));
    });
}

// For calls whose answer carries nothing of interest: done, if given, only learns that the answer
// came.
void TOrvHTMLEdit::voidCall(const QString& function, const QVariantList& args, const std::function<void()>& done)
{
    // The lambda below calls done without a test, and calling an empty std::function throws, so
    // the case without a callback must leave here.
    if (!done) {
        CallEdit(function, args);
        return;
    }
    CallEdit(function, args, [done](const QVariant&) { done(); });
}

void TOrvHTMLEdit::GetBodyElement(const TElementDone& done)
{
    elementCall(QStringLiteral("body"), {}, done);
}
// The selector goes to the edit layer as it is; nothing is escaped or checked on this side.
void TOrvHTMLEdit::QueryElement(const QString& selector, const TElementDone& done)
{
    elementCall(QStringLiteral("query"), {selector}, done);
}

void TOrvHTMLEdit::GetDivTag(const TElementDone& done)
{
    elementCall(QStringLiteral("divTag"), {}, done);
}
void TOrvHTMLEdit::GetCurrentElement(const TElementDone& done)
{
    elementCall(QStringLiteral("currentElement"), {}, done);
}

// Narrows GetCurrentElement to images: an element with another tag is replaced by a
// default-constructed reference, so done runs in both cases and must test what it gets. The tag is
// compared in upper case, which is how the edit layer has to report it. done is called unchecked
// and must be set.
void TOrvHTMLEdit::GetCurrentImgElement(const TElementDone& done)
{
    GetCurrentElement([done](const THtmlElementRef& element) {
        done(element.TagName == QLatin1String("IMG") ? element : THtmlElementRef());
    });
}

// An invalid answer is reported as "None", so callers can compare texts without a case for a
// failed call. A valid answer is passed on unchanged, even if it is empty.
void TOrvHTMLEdit::GetSelectionType(const TTextDone& done)
{
    CallEdit(QStringLiteral("selectionType"), {},
             [done](const QVariant& result) { done(result.isValid() ? result.toString() : QStringLiteral("None")); });
}

void TOrvHTMLEdit::SelectElement(const THtmlElementRef& element)
{
    CallEdit(QStringLiteral("selectElement"), {HandleArg(element)});
}

void TOrvHTMLEdit::GetSelectedElements(const QString& tagName, const TElementsDone& done)
{
    elementsCall(QStringLiteral("selectedElements"), {tagName}, done);
}

// The edit layer answers with a list of two pointer handles, start first. value() gives an invalid
// QVariant for a missing entry, and toInt() makes 0 of it, so an empty answer arrives as two
// pointers with handle 0. done is called without a check.
void TOrvHTMLEdit::GetSelection(const std::function<void(const TMarkupPointer&, const TMarkupPointer&)>& done)
{
    CallEdit(QStringLiteral("selection"), {}, [done](const QVariant& result) {
        const QVariantList list = result.toList();
        done(TMarkupPointer{list.value(0).toInt()}, TMarkupPointer{list.value(1).toInt()});
    });
}

// Asks for both ends through GetSelection and hands on the first; a caller that needs both should
// call GetSelection once, so that both ends come from the same answer.
void TOrvHTMLEdit::GetSelectionStart(const TPointerDone& done)
{
    GetSelection([done](const TMarkupPointer& start, const TMarkupPointer&) { done(start); });
}

void TOrvHTMLEdit::GetSelectionEnd(const TPointerDone& done)
{
    GetSelection([done](const TMarkupPointer&, const TMarkupPointer& end) { done(end); });
}

void TOrvHTMLEdit::GetSelOuterHTML(const TTextDone& done)
{
    CallEdit(QStringLiteral("selOuterHtml"), {}, [done](const QVariant& result) { done(result.toString()); });
}

// The string list travels as one argument that is itself a list, not as one argument per string.
// An answer that does not convert to a bool reads as false.
void TOrvHTMLEdit::RangeHasHtmlText(const QStringList& strings, const TBoolDone& done)
{
    CallEdit(QStringLiteral("rangeHasHtmlText"), {strings}, [done](const QVariant& result) { done(result.toBool()); });
}

void TOrvHTMLEdit::GetElementAtPoint(int x, int y, const TElementDone& done)
{
    elementCall(QStringLiteral("elementAtPoint"), {x, y}, done);
}

void TOrvHTMLEdit::GetAllTags(const THtmlElementRef& element, const std::function<void(const QStringList&)>& done)
{
    CallEdit(QStringLiteral("allTags"), {HandleArg(element)},
             [done](const QVariant& result) { done(result.toStringList()); });
}

// As in the look-ups below, current goes along as a handle, and the search itself runs in the edit
// layer; done gets whatever element reference the answer converts to.
void TOrvHTMLEdit::GetElementType(const QString& name, const THtmlElementRef& current, const TElementDone& done)
{
    elementCall(QStringLiteral("elementType"), {name, HandleArg(current)}, done);
}

void TOrvHTMLEdit::GetParaElement(bool findPreTag, const THtmlElementRef& current, const TElementDone& done)
{
    elementCall(QStringLiteral("paraElement"), {findPreTag, HandleArg(current)}, done);
}

void TOrvHTMLEdit::GetElement(const QString& tagName, const QString& className, const THtmlElementRef& current,
                              const TElementDone& done)
{
    elementCall(QStringLiteral("element"), {tagName, className, HandleArg(current)}, done);
}

void TOrvHTMLEdit::GetHrefElement(const THtmlElementRef& current, const TElementDone& done)
{
    elementCall(QStringLiteral("hrefElement"), {HandleArg(current)}, done);
}

// The argument order differs from GetElement: here the element comes first and the tag name
// second, and the edit layer reads them by position.
void TOrvHTMLEdit::FindParentElement(const THtmlElementRef& element, const QString& tagName, const TElementDone& done)
{
    elementCall(QStringLiteral("parentElement"), {HandleArg(element), tagName}, done);
}

void TOrvHTMLEdit::GetTableAbove(const THtmlElementRef& table, const TElementDone& done)
{
    elementCall(QStringLiteral("tableAbove"), {HandleArg(table)}, done);
}

void TOrvHTMLEdit::InSectionFrame(const THtmlElementRef& current, const TBoolDone& done)
{
    CallEdit(QStringLiteral("inSectionFrame"), {HandleArg(current)},
             [done](const QVariant& result) { done(result.toBool()); });
}

// Delivers two elements from one answer, in the order the edit layer lists them. The lambda handed
// to elementsCall is never empty, so the check there does not protect done, which must be set.
void TOrvHTMLEdit::GetParents(const THtmlElementRef& element,
                              const std::function<void(const THtmlElementRef&, const THtmlElementRef&)>& done)
{
    elementsCall(QStringLiteral("parents"), {HandleArg(element)},
                 [done](const THtmlElementRefs& list) { done(list.value(0), list.value(1)); });
}

// The adjacency is sent as the code from AdjacencyCode, as in MovePointer. The answer is a bare
// handle: the position itself is kept in the page, and TMarkupPointer merely names it.
void TOrvHTMLEdit::GetPointerTo(const THtmlElementRef& element, TAdjacency adjacency, const TPointerDone& done)
{
    CallEdit(QStringLiteral("pointerAt"), {HandleArg(element), AdjacencyCode(adjacency)},
             [done](const QVariant& result) { done(TMarkupPointer{result.toInt()}); });
}

void TOrvHTMLEdit::ElementIsBetween(const THtmlElementRef& element, const TMarkupPointer& sPtr,
                                    const TMarkupPointer& ePtr, const TBoolDone& done)
{
    CallEdit(QStringLiteral("elementIsBetween"), {HandleArg(element), HandleArg(sPtr), HandleArg(ePtr)},
             [done](const QVariant& result) { done(result.toBool()); });
}

// The bool tells a missing rule from a rule with an empty text, which the string alone could not
// do: an invalid or null answer gives false and an empty string.
void TOrvHTMLEdit::FindRuleStyle(const QString& name, const std::function<void(bool, const QString&)>& done)
{
    CallEdit(QStringLiteral("ruleStyle"), {name},
             [done](const QVariant& result) { done(result.isValid() && !result.isNull(), result.toString()); });
}

// Unlike FindRuleStyle it sends a style text along and has no flag for a missing rule; an answer
// without text arrives as an empty string. done may be empty here.
void TOrvHTMLEdit::GetRuleStyle(const QString& name, const QString& newStyle, const TTextDone& done)
{
    CallEdit(QStringLiteral("getRuleStyle"), {name, newStyle}, [done](const QVariant& result) {
        if (done)
            done(result.toString());
    });
}

// Builds the formatting in force from a chain of elements. It starts from the defaults and adds
// the styles entry by entry in chain order, BODY first, so the styles of inner elements are
// applied after those of the elements around them. Both GetCurrentFontStyle overloads end here, so
// both edit-layer functions must deliver entries with the keys "cls", "classStyle" and "style".
void TOrvHTMLEdit::fontStylesOfChain(const QVariant& chain, const std::function<void(const THtmlFontStyles&)>& done)
{
    THtmlFontStyles styles;
    SetDefaultFontStyles(styles);
    for (const QVariant& item : chain.toList()) {
        const QVariantMap entry = item.toMap();
        // Within one entry the class style goes before the element's own style, so that the inline
        // style is applied last, as in the CSS cascade. For a P with class "Note" in BODY the
        // order is defaults, BODY, rule of "Note", inline style of the P. An entry without a class
        // skips the first step.
        if (!entry.value(QStringLiteral("cls")).toString().isEmpty())
            AddFontStylesFromStyle(styles, StyleFromMap(entry.value(QStringLiteral("classStyle"))));
        AddFontStylesFromStyle(styles, StyleFromMap(entry.value(QStringLiteral("style"))));
    }
    done(styles);
}

void TOrvHTMLEdit::GetCurrentFontStyle(const THtmlElementRef& element,
                                       const std::function<void(const THtmlFontStyles&)>& done)
{
    CallEdit(QStringLiteral("styleChain"), {HandleArg(element)},
             [this, done](const QVariant& chain) { fontStylesOfChain(chain, done); });
}

// The same result for a position instead of an element; only the function that collects the chain
// differs.
void TOrvHTMLEdit::GetCurrentFontStyle(const TMarkupPointer& position,
                                       const std::function<void(const THtmlFontStyles&)>& done)
{
    CallEdit(QStringLiteral("pointerStyleChain"), {HandleArg(position)},
             [this, done](const QVariant& chain) { fontStylesOfChain(chain, done); });
}

// Refreshes FAllStyles from the answer and passes it on. The member is updated even without done,
// so the call can serve just to bring the stored state up to date, which stays until the next
// answer.
void TOrvHTMLEdit::GetAllFontStyles(const std::function<void(const THtmlFontStyles&)>& done)
{
    CallEdit(QStringLiteral("allFontStyleTexts"), {}, [this, done](const QVariant& result) {
        const QVariantMap map = result.toMap();
        const QString mode = map.value(QStringLiteral("mode")).toString();
        const QVariantList styles = map.value(QStringLiteral("styles")).toList();
        // The first style fills the record and the others are merged into it: with three styles,
        // styles[0] is read, then styles[1] and styles[2] are merged. Starting the loop at 0 would
        // merge the first style with itself. A mode other than "read" or "merge" leaves the record
        // unspecified.
        if (mode == QLatin1String("read") || mode == QLatin1String("merge")) {
            FontStylesFromStyle(StyleFromMap(styles.value(0)), FAllStyles);
            for (int i = 1; i < styles.size(); ++i)
                MergeFontStylesFromStyle(FAllStyles, StyleFromMap(styles[i]));
        } else {
            SetUnspecifiedFontStyles(FAllStyles);
        }
        if (done)
            done(FAllStyles);
    });
}

// Finds the background (back true) or text colour in force by walking up from the innermost
// element until a paragraph template or BODY names one. The lambda keeps a reference to templates,
// not a copy, so the caller must keep that object alive until done has run. done runs exactly once
// per answer: each hit returns at once, and the last line covers a walk without a hit.
void TOrvHTMLEdit::colorWalk(const TFormatTemplates& templates, bool back, const TColorDone& done)
{
    CallEdit(QStringLiteral("styleChain"), {0}, [&templates, back, done](const QVariant& result) {
        const QVariantList chain = result.toList();
        // The chain runs from BODY down; the walk goes up from the element.
        for (int i = int(chain.size()) - 1; i >= 0; --i) {
            const QVariantMap entry = chain[i].toMap();
            const QString tag = entry.value(QStringLiteral("tag")).toString();
            if (tag == QLatin1String("P")) {
                // Paragraph colours come from the template of the class, not from the page's own
                // style. A P whose class has no template, or whose template leaves the colour
                // open, does not end the walk. Example: the chain BODY, P with a template whose
                // BackColor() is clDefault goes on to BODY and takes its "bgColor".
                const TFormatTempl* templ =
                    templates.FindCssName(entry.value(QStringLiteral("cls")).toString(), ftUnknown);
                if (!templ)
                    continue;
                if (back && templ->BackColor() != clDefault) {
                    done(templ->BackColor());
                    return;
                }
                if (!back && templ->FontInfo() && !templ->FontInfo()->FontColor().isEmpty()) {
                    done(HtmlColorToColor(templ->FontInfo()->FontColor()));
                    return;
                }
            } else if (tag == QLatin1String("BODY")) {
                // BODY carries its colours as texts in the chain entry itself, under "bgColor" and
                // "color"; an empty one falls through to the fixed colours after the loop.
                const QString color =
                    entry.value(back ? QStringLiteral("bgColor") : QStringLiteral("color")).toString();
                if (!color.isEmpty()) {
                    done(HtmlColorToColor(color));
                    return;
                }
            }
        }
        // White background and black text if nothing on the way named a colour. An empty chain
        // ends here too.
        done(back ? TColor(0xFFFFFF) : TColor(0));
    });
}

void TOrvHTMLEdit::GetBackColor(const TFormatTemplates& templates, const TColorDone& done)
{
    colorWalk(templates, true, done);
}

void TOrvHTMLEdit::GetForeColor(const TFormatTemplates& templates, const TColorDone& done)
{
    colorWalk(templates, false, done);
}

// Asks the edit layer for the finished colour instead of walking templates, so there is no white
// fallback here: an empty or transparent background arrives as clNone, and callers must be ready
// for it.
void TOrvHTMLEdit::GetCurrentBgColor(const THtmlElementRef& element, const TColorDone& done)
{
    CallEdit(QStringLiteral("currentBgColor"), {HandleArg(element)},
             [done](const QVariant& result) { done(PageColor(result.toString())); });
}

// Reports the list template and start number shared by the selected paragraphs. The edit layer
// gives the enclosing list of each, and the answers are folded into one class and one number. done
// gets a null template if the class is mixed or there is no list, and an empty text if there is no
// common positive start number.
void TOrvHTMLEdit::GetCurrentListTempl(const std::function<void(THtmlListTempl*, const QString&)>& done)
{
    QVariantList handles;
    for (const THtmlElementRef& para : SelectedParas().Items())
        handles.append(para.Handle);
    // The explicit QVariant keeps the handles together as one list argument; a bare QVariantList
    // in braces could be taken for the argument list itself, with one argument per paragraph.
    CallEdit(QStringLiteral("listInfo"), {QVariant(handles)}, [done](const QVariant& result) {
        QString cls;
        int start = 0;
        // Folds one more list class into cls: the first one is taken over, an equal one changes
        // nothing, and a different one gives "*" for mixed. A class that HtmlListTemplates does
        // not know stands for the default template of its list kind, so a single numbered list
        // with such a class reports DefaultNumberedListTempl.
        auto takeClass = [&cls](const QString& listClass, const THtmlListTempl* fallback) {
            if (cls.isEmpty())
                cls = listClass;
            else if (listClass != cls)
                cls = QStringLiteral("*");
            if (!HtmlListTemplates().FindCssName(listClass) && fallback)
                cls = fallback->CssName();
        };
        for (const QVariant& item : result.toList()) {
            const QVariantMap info = item.toMap();
            // An entry with "ol" is taken as numbered even if it has "ul" too. Entries with
            // neither key are skipped, so a selected paragraph outside a list does not make the
            // result mixed.
            if (info.contains(QStringLiteral("ol"))) {
                const QVariantMap ol = info.value(QStringLiteral("ol")).toMap();
                takeClass(ol.value(QStringLiteral("cls")).toString(), DefaultNumberedListTempl());
                const int listStart = ol.value(QStringLiteral("start")).toInt();
                // 0 means no number seen yet and -1 means the numbers differ. Starts 3 and 3 give
                // "3"; starts 3 and 5 give -1 and then an empty text. A further 3 cannot undo
                // this, as it differs from -1.
                if (start == 0)
                    start = listStart;
                else if (listStart != start)
                    start = -1;
            } else if (info.contains(QStringLiteral("ul"))) {
                takeClass(info.value(QStringLiteral("ul")).toMap().value(QStringLiteral("cls")).toString(),
                          DefaultBulletListTempl());
            }
        }
        // An empty class (no list found) and "*" (several classes) both leave the template null,
        // so the caller cannot tell them apart by the pointer.
        THtmlListTempl* templ = nullptr;
        if (!cls.isEmpty() && cls != QLatin1String("*"))
            templ = HtmlListTemplates().FindCssName(cls);
        done(templ, start > 0 ? QString::number(start) : QString());
    });
}

// An invalid answer becomes "*", while a valid empty text is passed on as empty; callers can tell
// the two apart.
void TOrvHTMLEdit::GetCurrentSpanClass(const TTextDone& done)
{
    CallEdit(QStringLiteral("currentSpanClass"), {},
             [done](const QVariant& result) { done(result.isValid() ? result.toString() : QStringLiteral("*")); });
}

// The pointer lives in the edit layer and the caller gets its handle. ReleasePointer hands it back
// when it is no longer needed; dropping the TMarkupPointer on this side sends nothing to the page.
void TOrvHTMLEdit::NewPointer(const TPointerDone& done)
{
    CallEdit(QStringLiteral("newPointer"), {},
             [done](const QVariant& result) { done(TMarkupPointer{result.toInt()}); });
}

void TOrvHTMLEdit::GetCaretPointer(const TPointerDone& done)
{
    CallEdit(QStringLiteral("caretPointer"), {},
             [done](const QVariant& result) { done(TMarkupPointer{result.toInt()}); });
}

// The pointer is const here because its handle does not change; the position behind it is moved in
// the page. Copies of the same TMarkupPointer therefore follow the move. Work that needs the new
// position can wait for done.
void TOrvHTMLEdit::MovePointer(const TMarkupPointer& pointer, const THtmlElementRef& element, TAdjacency adjacency,
                               const std::function<void()>& done)
{
    voidCall(QStringLiteral("movePointer"), {HandleArg(pointer), HandleArg(element), AdjacencyCode(adjacency)}, done);
}

// The number is passed on as the edit layer gives it; an answer that is no number reads as 0.
void TOrvHTMLEdit::ComparePointers(const TMarkupPointer& a, const TMarkupPointer& b,
                                   const std::function<void(int)>& done)
{
    CallEdit(QStringLiteral("compare"), {HandleArg(a), HandleArg(b)},
             [done](const QVariant& result) { done(result.toInt()); });
}

// Sends the direction as 1 for right and -1 for left, and turns the answer into a context and an
// element. done is called without a check.
void TOrvHTMLEdit::StepPointer(const TMarkupPointer& pointer, bool right,
                               const std::function<void(const TMarkupStep&)>& done)
{
    CallEdit(QStringLiteral("step"), {HandleArg(pointer), right ? 1 : -1}, [done](const QVariant& result) {
        const QVariantMap map = result.toMap();
        // Built once and shared by later calls. A context name not in the table, or a missing one,
        // becomes TMarkupContext::None, so a new name in the edit layer needs an entry here to be
        // seen by callers.
        static const QMap<QString, TMarkupContext> contexts{{QStringLiteral("enter"), TMarkupContext::Enter},
                                                            {QStringLiteral("exit"), TMarkupContext::Exit},
                                                            {QStringLiteral("text"), TMarkupContext::Text},
                                                            {QStringLiteral("noscope"), TMarkupContext::NoScope}};
        TMarkupStep step;
        step.Context = contexts.value(map.value(QStringLiteral("ctx")).toString(), TMarkupContext::None);
        step.Element = THtmlElementRef::FromVariant(map.value(QStringLiteral("element")));
        done(step);
    });
}

void TOrvHTMLEdit::CurrentScope(const TMarkupPointer& pointer, const TElementDone& done)
{
    elementCall(QStringLiteral("scope"), {HandleArg(pointer)}, done);
}

void TOrvHTMLEdit::ReleasePointer(const TMarkupPointer& pointer)
{
    CallEdit(QStringLiteral("releasePointer"), {HandleArg(pointer)});
}

} // namespace helpviewer
