// Character formatting and structural edits of the topic display in edit mode. The DOM work runs in the
// page in one call per command; a change request goes there as the record's fields.
#include "helpviewer/htmledit/orvhtmledit.h"

#include "foundation/colornames.h"
#include "foundation/filer.h"
#include "helpviewer/css/fontinfo.h"
#include "helpviewer/css/formattemplates.h"
#include "helpviewer/css/htmllists.h"
#include "helpviewer/htmledit/elementlists.h"

#include <QTimer>

namespace helpviewer {

namespace {

// Turns formatting commands into change requests and sends them, along with structural edits, to
// the page as named calls. The tri-state, size and colour commands first run UpdateFontStyles,
// which leaves a summary of the selection in FHasStyles and FAllStyles. They then fill the record
// from HtmlFontStylesRequest and pass it through applyRequest to ChangeFontStyles. Results come
// back in callbacks, so the steps are nested and done runs at the end, also when there was nothing
// to change. UpdatePreParas and TextRefresh likewise need several calls in a fixed order.
QVariantMap HtmlValueArg(const THtmlValue& value)
{
    return {{QStringLiteral("t"), int(value.Typ)}, {QStringLiteral("v"), double(value.Value)}};
}

} // namespace

// The record crosses whole, so fields that must stay as they are have to be marked unspecified
// before this is called. Check states and the vertical alignment go as integers, size and letter
// spacing as a nested type and value.
QVariantMap FontStylesArg(const THtmlFontStyles& fs)
{
    return {
        {QStringLiteral("fsFamily"), fs.fsFamily},
        {QStringLiteral("fsSize"), HtmlValueArg(fs.fsSize)},
        {QStringLiteral("fsBold"), int(fs.fsBold)},
        {QStringLiteral("fsItalic"), int(fs.fsItalic)},
        {QStringLiteral("fsSmallCaps"), int(fs.fsSmallCaps)},
        {QStringLiteral("fsFgColor"), fs.fsFgColor},
        {QStringLiteral("fsBgColor"), fs.fsBgColor},
        {QStringLiteral("fsUnderline"), int(fs.fsUnderline)},
        {QStringLiteral("fsOverline"), int(fs.fsOverline)},
        {QStringLiteral("fsThrough"), int(fs.fsThrough)},
        {QStringLiteral("fsCapitalize"), int(fs.fsCapitalize)},
        {QStringLiteral("fsUppercase"), int(fs.fsUppercase)},
        {QStringLiteral("fsLowercase"), int(fs.fsLowercase)},
        {QStringLiteral("fsVertAlign"), int(fs.fsVertAlign)},
        {QStringLiteral("fsLtrSpacing"), HtmlValueArg(fs.fsLtrSpacing)},
    };
}

namespace {

// One FONT of the selection folded into the summary: HasStyles says what any part has, AllStyles what
// the whole selection has (grey where parts differ).
void AddFontToSummary(THtmlFontStyles& h, THtmlFontStyles& a, const THtmlStyle& x)
{
    // A FONT without a family counts as DefaultFontFamily. An empty result means the families
    // differ, and it stays empty: with "Arial" so far, a FONT in "Verdana" clears it, and a later
    // "Arial" does not bring it back.
    const QString family = x.Get(QStringLiteral("fontFamily"));
    if ((!family.isEmpty() && family != h.fsFamily) || (family.isEmpty() && h.fsFamily != DefaultFontFamily))
        h.fsFamily.clear();
    // A FONT without a size agrees only with a summary of type hvtDefault. On a difference just
    // the type is changed to hvtUnused; the number in the value is left over and means nothing
    // then.
    const QString size = x.Get(QStringLiteral("fontSize"));
    if ((!size.isEmpty() && !SameHtmlValue(VarToHtmlValue(size), h.fsSize))
        || (size.isEmpty() && h.fsSize.Typ != hvtDefault))
        h.fsSize.Typ = hvtUnused;
    const QString decoration = x.Get(QStringLiteral("textDecoration"));
    const QString transform = x.Get(QStringLiteral("textTransform"));
    // Pairs each check box field with the state parsed from this FONT, so one loop can apply the
    // same rule to all nine.
    const std::pair<TCheckBoxState THtmlFontStyles::*, TCheckBoxState> states[] = {
        {&THtmlFontStyles::fsBold, ParseFontWeight(x.Get(QStringLiteral("fontWeight")))},
        {&THtmlFontStyles::fsItalic, ParseFontStyle(x.Get(QStringLiteral("fontStyle")))},
        {&THtmlFontStyles::fsSmallCaps, ParseFontVariant(x.Get(QStringLiteral("fontVariant")))},
        {&THtmlFontStyles::fsUnderline, ParseUnderline(decoration)},
        {&THtmlFontStyles::fsOverline, ParseOverline(decoration)},
        {&THtmlFontStyles::fsThrough, ParseLineThrough(decoration)},
        {&THtmlFontStyles::fsCapitalize, ParseCapitalize(transform)},
        {&THtmlFontStyles::fsUppercase, ParseUppercase(transform)},
        {&THtmlFontStyles::fsLowercase, ParseLowercase(transform)},
    };
    for (const auto& [field, parsed] : states) {
        // The first record only gains checks: one bold FONT is enough to set fsBold there, and
        // later plain ones do not take it back.
        if (parsed == cbChecked)
            h.*field = cbChecked;
        // Reduced to two states, so a grey field can no longer match and stays grey. If the start
        // is bold and the second FONT is not, "has" remains checked while "all" turns from checked
        // to grey.
        const TCheckBoxState given = parsed == cbChecked ? cbChecked : cbUnchecked;
        if (given != a.*field)
            a.*field = cbGrayed;
    }
    // Colours are compared as text, and "*" marks a mixture. Both records are treated alike here,
    // unlike the check boxes, so each ends with "*" as soon as one FONT differs.
    const QString color = x.Get(QStringLiteral("color"));
    const QString background = x.Get(QStringLiteral("backgroundColor"));
    if (color != h.fsFgColor)
        h.fsFgColor = QStringLiteral("*");
    if (background != h.fsBgColor)
        h.fsBgColor = QStringLiteral("*");
    if (color != a.fsFgColor)
        a.fsFgColor = QStringLiteral("*");
    if (background != a.fsBgColor)
        a.fsBgColor = QStringLiteral("*");
    const QString vertAlign = x.Get(QStringLiteral("verticalAlign"));
    // Normal agrees only with an empty verticalAlign, subscript only with "sub", superscript only
    // with "super". fvaVarious fits none of the three tests, so once reached it stays.
    if ((h.fsVertAlign == fvaNormal && !vertAlign.isEmpty())
        || (h.fsVertAlign == fvaSubScript && vertAlign != QLatin1String("sub"))
        || (h.fsVertAlign == fvaSuperScript && vertAlign != QLatin1String("super")))
        h.fsVertAlign = fvaVarious;
    // A FONT without letterSpacing is compared too, through the value the empty text converts to.
    const THtmlValue spacing = VarToHtmlValue(x.Get(QStringLiteral("letterSpacing")));
    if (!SameHtmlValue(spacing, h.fsLtrSpacing))
        h.fsLtrSpacing.Typ = hvtUnused;
    if (!SameHtmlValue(spacing, a.fsLtrSpacing))
        a.fsLtrSpacing.Typ = hvtUnused;
    // Family, size and vertical alignment are folded only into the first record above, so they are
    // copied over once its values are final.
    a.fsFamily = h.fsFamily;
    a.fsSize = h.fsSize;
    a.fsVertAlign = h.fsVertAlign;
}

// Fits a plain done callback to CallEdit, which passes a result. The result is dropped, and an
// empty done is allowed.
std::function<void(const QVariant&)> Ignore(const std::function<void()>& done)
{
    return [done](const QVariant&) {
        if (done)
            done();
    };
}

} // namespace

void TOrvHTMLEdit::ChangeFontStyles(const THtmlFontStyles& newStyles, const std::function<void()>& done)
{
    CallEdit(QStringLiteral("changeFontStyles"), {FontStylesArg(newStyles)}, Ignore(done));
}

void TOrvHTMLEdit::ChangeObsoleteTags(const std::function<void()>& done)
{
    voidCall(QStringLiteral("changeObsoleteTags"), {}, done);
}

void TOrvHTMLEdit::DeleteObsoleteFontTags(const std::function<void()>& done)
{
    voidCall(QStringLiteral("deleteObsoleteFontTags"), {}, done);
}

void TOrvHTMLEdit::ChangeElementToOtherTag(const THtmlElementRef& element, const QString& newTag,
                                           const QString& cssText, const TElementDone& done)
{
    elementCall(QStringLiteral("changeElementToOtherTag"), {HandleArg(element), newTag, cssText}, done);
}

// The same path as ChangeElementToOtherTag with the tag fixed, so a change there reaches this
// command too.
void TOrvHTMLEdit::ChangeElementToFontTag(const THtmlElementRef& element, const QString& cssText,
                                          const TElementDone& done)
{
    ChangeElementToOtherTag(element, QStringLiteral("FONT"), cssText, done);
}

void TOrvHTMLEdit::LastFontInsert(const TElementDone& done)
{
    elementCall(QStringLiteral("lastFontInsert"), {}, done);
}

// Takes two steps: the page lists the FONTs of the selection, then the style at its start is
// fetched as the base to compare them with. An empty summary gives done(false) and leaves
// FHasStyles and FAllStyles as they were.
void TOrvHTMLEdit::UpdateFontStyles(const TBoolDone& done)
{
    CallEdit(QStringLiteral("fontSummary"), {}, [this, done](const QVariant& result) {
        const QVariantMap summary = result.toMap();
        if (summary.isEmpty()) {
            if (done)
                done(false);
            return;
        }
        // Only the handle is known here; the other fields of the reference stay empty.
        const THtmlElementRef start{summary.value(QStringLiteral("start")).toInt(), {}, {}, {}, {}};
        const QVariantList fonts = summary.value(QStringLiteral("fonts")).toList();
        GetCurrentFontStyle(start, [this, fonts, done](const THtmlFontStyles& atStart) {
            // Both records begin as the style at the start. With no FONT in the selection they
            // stay equal; each FONT can then only add checks to the first and turn differing
            // fields of the second grey or mixed.
            FHasStyles = atStart;
            FAllStyles = atStart;
            for (const QVariant& font : fonts)
                AddFontToSummary(FHasStyles, FAllStyles, StyleFromMap(font));
            if (done)
                done(true);
        });
    });
}

// The tri-state, size and colour commands all send their request through here, so a step they
// should share has one place.
void TOrvHTMLEdit::applyRequest(const THtmlFontStyles& request, const std::function<void()>& done)
{
    ChangeFontStyles(request, done);
}

// A tri-state command: the request is made only when the selection does not have the value already.
void TOrvHTMLEdit::setStyle(TCheckBoxState THtmlFontStyles::*field, bool value, const std::function<void()>& before,
                            const std::function<void()>& toggled, const std::function<void()>& done)
{
    // This call is made for the length alone. UpdateFontStyles asks for the summary again, but its
    // callback does not pass the length on.
    CallEdit(QStringLiteral("fontSummary"), {}, [this, field, value, before, toggled, done](const QVariant& summary) {
        const int length = summary.toMap().value(QStringLiteral("length")).toInt();
        UpdateFontStyles([this, field, value, before, toggled, done, length](bool) {
            const TCheckBoxState state = value ? cbChecked : cbUnchecked;
            // Grey equals neither state, so a partly bold selection gets a request whether bold is
            // being set or cleared. Only a selection that is uniformly in the wanted state ends
            // here.
            if (state == FAllStyles.*field) {
                if (done)
                    done();
                return;
            }
            // Raised only now, when it is certain that a change will be requested.
            if (before)
                before();
            THtmlFontStyles& request = HtmlFontStylesRequest();
            // The record is held by reference and outlives this call, so it may still hold the
            // fields of an earlier command. Without the reset, setting bold could send an old
            // italic along.
            SetUnspecifiedFontStyles(request);
            request.*field = state;
            applyRequest(request, [toggled, done, length] {
                // With a length of 0 the toggled handler is left out, while done still runs.
                if (toggled && length > 0)
                    toggled();
                if (done)
                    done();
            });
        });
    });
}

void TOrvHTMLEdit::toggleStyle(TCheckBoxState THtmlFontStyles::*field, const std::function<void()>& before,
                               const std::function<void()>& toggled, const std::function<void()>& done)
{
    // Raised at once, unlike in setStyle, because a toggle makes a request whatever the present
    // state is.
    if (before)
        before();
    CallEdit(QStringLiteral("fontSummary"), {}, [this, field, toggled, done](const QVariant& summary) {
        const int length = summary.toMap().value(QStringLiteral("length")).toInt();
        UpdateFontStyles([this, field, toggled, done, length](bool) {
            THtmlFontStyles& request = HtmlFontStylesRequest();
            SetUnspecifiedFontStyles(request);
            // Grey counts as not set: a partly bold selection becomes bold throughout, and only
            // the next toggle clears it.
            request.*field = FAllStyles.*field == cbChecked ? cbUnchecked : cbChecked;
            applyRequest(request, [toggled, done, length] {
                if (toggled && length > 0)
                    toggled();
                if (done)
                    done();
            });
        });
    });
}

// The two handlers are copied into the callbacks, so those assigned at the time of the call are
// raised, even if they are replaced before the page answers.
void TOrvHTMLEdit::SetBold(bool value, const std::function<void()>& done)
{
    setStyle(&THtmlFontStyles::fsBold, value, OnBeforeBold, OnToggleBold, done);
}

void TOrvHTMLEdit::SetItalic(bool value, const std::function<void()>& done)
{
    setStyle(&THtmlFontStyles::fsItalic, value, OnBeforeItalic, OnToggleItalic, done);
}

void TOrvHTMLEdit::SetUnderline(bool value, const std::function<void()>& done)
{
    setStyle(&THtmlFontStyles::fsUnderline, value, OnBeforeUnderline, OnToggleUnderline, done);
}

void TOrvHTMLEdit::ToggleBold(const std::function<void()>& done)
{
    toggleStyle(&THtmlFontStyles::fsBold, OnBeforeBold, OnToggleBold, done);
}

void TOrvHTMLEdit::ToggleItalic(const std::function<void()>& done)
{
    toggleStyle(&THtmlFontStyles::fsItalic, OnBeforeItalic, OnToggleItalic, done);
}

void TOrvHTMLEdit::ToggleUnderline(const std::function<void()>& done)
{
    toggleStyle(&THtmlFontStyles::fsUnderline, OnBeforeUnderline, OnToggleUnderline, done);
}

void TOrvHTMLEdit::SetFontSize(const THtmlValue& value, const std::function<void()>& done)
{
    UpdateFontStyles([this, value, done](bool) {
        // A size the whole selection already has makes no request, but done is still called.
        if (SameHtmlValue(value, FAllStyles.fsSize)) {
            if (done)
                done();
            return;
        }
        THtmlFontStyles& request = HtmlFontStylesRequest();
        SetUnspecifiedFontStyles(request);
        request.fsSize = value;
        applyRequest(request, done);
    });
}

// A colour command: no colour leaves the colour as it is, so there is nothing to apply.
void TOrvHTMLEdit::setColor(QString THtmlFontStyles::*field, TColor color, const std::function<void()>& done)
{
    // Converted before the page is asked, so the callbacks carry the finished text rather than the
    // colour.
    const QString text = ColorToHtmlColor(color);
    UpdateFontStyles([this, field, text, done](bool) {
        // The text "*" makes no request. Empty text does make one, even if the summary is empty
        // too. Other text is compared with the whole selection, and a mixed selection holds "*",
        // so it does not stop a real colour from being applied.
        if (text == QLatin1String("*") || (!text.isEmpty() && text == FAllStyles.*field)) {
            if (done)
                done();
            return;
        }
        THtmlFontStyles& request = HtmlFontStylesRequest();
        SetUnspecifiedFontStyles(request);
        request.*field = text;
        applyRequest(request, done);
    });
}

void TOrvHTMLEdit::SetForeColor(TColor color, const std::function<void()>& done)
{
    setColor(&THtmlFontStyles::fsFgColor, color, done);
}

void TOrvHTMLEdit::SetBackColor(TColor color, const std::function<void()>& done)
{
    setColor(&THtmlFontStyles::fsBgColor, color, done);
}

// Goes straight to the page without the summary or the request record, so the name is not compared
// with the present font here. The page's answer reaches done as true or false.
void TOrvHTMLEdit::SetFontName(const QString& name, const TBoolDone& done)
{
    CallEdit(QStringLiteral("setFontName"), {name}, [done](const QVariant& result) {
        if (done)
            done(result.toBool());
    });
}

void TOrvHTMLEdit::Undo()
{
    CallEdit(QStringLiteral("undo"), {});
}
void TOrvHTMLEdit::Redo()
{
    CallEdit(QStringLiteral("redo"), {});
}

// ---- structural edits

void TOrvHTMLEdit::SetInnerHtml(const THtmlElementRef& element, const QString& html, const std::function<void()>& done)
{
    voidCall(QStringLiteral("setInnerHtml"), {HandleArg(element), html}, done);
}

void TOrvHTMLEdit::SetSelOuterHTML(const QString& text, bool isHtml, const std::function<void()>& done)
{
    voidCall(QStringLiteral("setSelOuterHtml"), {text, isHtml}, done);
}

void TOrvHTMLEdit::SetSelection(const TMarkupPointer& start, const TMarkupPointer& end)
{
    CallEdit(QStringLiteral("select"), {HandleArg(start), HandleArg(end)});
}

void TOrvHTMLEdit::SetSelection(const THtmlElementRef& element)
{
    CallEdit(QStringLiteral("setSelectionElement"), {HandleArg(element)});
}

void TOrvHTMLEdit::RemoveSpanTag(const std::function<void()>& done)
{
    voidCall(QStringLiteral("removeSpanTag"), {}, done);
}

// The element the page answers with is what done receives, so a caller that goes on working with
// the split has to do so there.
void TOrvHTMLEdit::SplitOuterElement(const THtmlElementRef& element, const TMarkupPointer& split,
                                     const TElementDone& done)
{
    elementCall(QStringLiteral("splitOuterElement"), {HandleArg(element), HandleArg(split)}, done);
}

void TOrvHTMLEdit::SplitScopedElements(const TMarkupPointer& split, const std::function<void()>& done)
{
    voidCall(QStringLiteral("splitScopedElements"), {HandleArg(split)}, done);
}

void TOrvHTMLEdit::SplitParaElement(const THtmlElementRef& para, const TMarkupPointer& split, const TElementDone& done)
{
    elementCall(QStringLiteral("splitParaElement"), {HandleArg(para), HandleArg(split)}, done);
}

void TOrvHTMLEdit::SplitTable(const THtmlElementRef& table, int rowIndex, const TElementDone& done)
{
    elementCall(QStringLiteral("splitTable"), {HandleArg(table), rowIndex}, done);
}

void TOrvHTMLEdit::ToggleList(const THtmlListTempl* listTempl, const std::function<void()>& done)
{
    // This is a reference, so FilterSections also changes the list that later users of
    // SelectedParas see. It has to come before the loop, or sections would get the template as
    // well.
    TParaElements& paras = SelectedParas();
    paras.FilterSections();
    QVariantList handles;
    for (const THtmlElementRef& para : paras.Items()) {
        ApplyListTemplate(para, listTempl);
        handles.append(para.Handle);
    }
    // Without a template there are no new lists to join, so merging is skipped. The result of the
    // "body" call is not used; it gives done an answer from the page to wait for.
    if (!listTempl) {
        CallEdit(QStringLiteral("body"), {}, Ignore(done));
        return;
    }
    // The QVariant around the handles makes them one argument that is a list. Without it the list
    // could be taken as the argument list itself, one argument for each paragraph.
    CallEdit(QStringLiteral("mergeLists"), {QVariant(handles)}, Ignore(done));
}

// The templates are captured by reference and used after two answers from the page, so the caller
// must keep them alive until done has run.
void TOrvHTMLEdit::UpdatePreParas(const TFormatTemplates& templates, const std::function<void()>& done)
{
    CallEdit(QStringLiteral("preParas"), {}, [this, &templates, done](const QVariant& result) {
        const THtmlElementRefs paras = ElementRefsFromVariant(result);
        QVariantList handles;
        for (const THtmlElementRef& para : paras)
            handles.append(para.Handle);
        // The answers are matched to the paragraphs by position, so the handles go out in the
        // order of paras, which is captured for the next step.
        CallEdit(QStringLiteral("whiteSpaceOf"), {QVariant(handles)},
                 [this, paras, &templates, done](const QVariant& spaces) {
                     const QVariantList whiteSpace = spaces.toList();
                     // From the last to the first, as a changed tag makes a new element.
                     for (int i = int(paras.size()) - 1; i >= 0; --i) {
                         const THtmlElementRef& para = paras[i];
                         // The decision rests on the class and the white space together. Should
                         // the answer be shorter than paras, value(i) gives an empty text instead
                         // of reading past the end.
                         const bool pre = templates.PreFormText(para.ClassName, whiteSpace.value(i).toString());
                         // Only a tag that disagrees is changed: a P that should be preformatted
                         // becomes PRE, a PRE that should not becomes P, and a PRE that should
                         // stays. Elements with other tags are left alone.
                         if (pre && para.TagName == QLatin1String("P"))
                             CallEdit(QStringLiteral("changeElementTag"), {para.Handle, QStringLiteral("PRE")});
                         else if (!pre && para.TagName == QLatin1String("PRE"))
                             CallEdit(QStringLiteral("changeElementTag"), {para.Handle, QStringLiteral("P")});
                     }
                     // The changes above are sent without callbacks, so this last call carries
                     // done for all of them; its result is ignored.
                     CallEdit(QStringLiteral("body"), {}, Ignore(done));
                 });
    });
}

// The link type crosses as a text of one character.
void TOrvHTMLEdit::UpdateUnknownLinks(QChar linkType, const QString& name, int number,
                                      const std::function<void()>& done)
{
    voidCall(QStringLiteral("updateUnknownLinks"), {QString(linkType), name, number}, done);
}

// Like the para and span variants below, this changes the class on elements of that tag; the tag
// itself stays.
void TOrvHTMLEdit::RenameHRTags(const QString& oldName, const QString& newName)
{
    ChangeElementClasses(QStringLiteral("HR"), oldName, newName);
}

void TOrvHTMLEdit::RenameListClass(const QString& oldName, const QString& newName)
{
    ChangeElementClasses(QStringLiteral("OL"), oldName, newName);
}

void TOrvHTMLEdit::RenameParaTags(const QString& oldName, const QString& newName)
{
    ChangeElementClasses(QStringLiteral("P"), oldName, newName);
}

void TOrvHTMLEdit::RenameSpanTags(const QString& oldName, const QString& newName)
{
    ChangeElementClasses(QStringLiteral("SPAN"), oldName, newName);
}

// ChangeElementClasses takes one tag at a time, so tables and their cells need a call each.
void TOrvHTMLEdit::RenameTableClasses(const QString& oldName, const QString& newName)
{
    ChangeElementClasses(QStringLiteral("TABLE"), oldName, newName);
    ChangeElementClasses(QStringLiteral("TD"), oldName, newName);
}

void TOrvHTMLEdit::RenameStyle(const QString& oldName, const QString& newName, const std::function<void()>& done)
{
    voidCall(QStringLiteral("renameStyle"), {oldName, newName}, done);
}

void TOrvHTMLEdit::UpdateRuleStyle(const QString& selector, const QString& newStyle, const std::function<void()>& done)
{
    CallEdit(QStringLiteral("getRuleStyle"), {selector, newStyle}, Ignore(done));
}

void TOrvHTMLEdit::Test1(const TElementDone& done)
{
    elementCall(QStringLiteral("test1"), {}, done);
}

// The page text as it stands is loaded again; the selection is kept by its text offsets.
void TOrvHTMLEdit::TextRefresh(const std::function<void()>& done)
{
    // The offsets must be read before the reload. They count text, so they can be used on the
    // newly loaded page, where the old elements no longer exist.
    CallEdit(QStringLiteral("selectionOffsets"), {}, [this, done](const QVariant& offsets) {
        const QVariantList pair = offsets.toList();
        CallEdit(QStringLiteral("pageText"), {}, [this, pair, done](const QVariant& text) {
            // Set before SetSource, so that the callback is in place however soon the load ends.
            // Selecting earlier would act on the old page.
            FLoadDone = [this, pair, done] {
                CallEdit(QStringLiteral("selectOffsets"), {pair.value(0).toInt(), pair.value(1).toInt()}, Ignore(done));
            };
            SetSource(text.toString());
        });
    });
}

// When nothing is loading, done runs at once, inside this call; otherwise it runs when the load
// ends. Callers must be ready for both.
void TOrvHTMLEdit::WaitWhileBusy(const std::function<void()>& done)
{
    if (!FBusy) {
        if (done)
            done();
        return;
    }
    // A callback that is already waiting is kept and runs first, so two waits A and B made during
    // one load run as A, then B.
    auto previous = std::move(FLoadDone);
    FLoadDone = [previous, done] {
        if (previous)
            previous();
        if (done)
            done();
    };
}

// The writer is held by reference and written to only after the page answers, so it must stay
// alive, and nothing else should be written to it, until done runs.
void TOrvHTMLEdit::UndoSave(TWriter& writer, const std::function<void()>& done)
{
    CallEdit(QStringLiteral("selectionOffsets"), {}, [&writer, done](const QVariant& offsets) {
        const QVariantList pair = offsets.toList();
        // Two integers in this order; UndoRestore reads them back the same way, so both methods
        // have to change together.
        writer.WriteInteger(pair.value(0).toInt());
        writer.WriteInteger(pair.value(1).toInt());
        if (done)
            done();
    });
}

void TOrvHTMLEdit::UndoRestore(TReader& reader, const std::function<void()>& done)
{
    // Both numbers are read before any waiting, so the reader is not needed after this method
    // returns and already stands behind them.
    const int start = reader.ReadInteger();
    const int length = reader.ReadInteger();
    // Offsets make sense only in a loaded page, so the selection waits for a load that is still
    // running.
    WaitWhileBusy([this, start, length, done] {
        setFocus();
        CallEdit(QStringLiteral("selectOffsets"), {start, length}, Ignore(done));
    });
}

} // namespace helpviewer
