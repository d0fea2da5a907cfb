// Elements picked by the selection, with the class they share; the selected paragraphs with their common
// paragraph style.
#include "helpviewer/htmledit/elementlists.h"

#include "helpviewer/css/cssmodel.h"
#include "helpviewer/css/formattemplates.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/spell/languages.h"

namespace helpviewer {

namespace {

// Holds references to the elements a page selection picks and carries classes, styles and
// alignment between them and the page. Everything goes through CallEdit, whose results come back
// in a callback, so a loaded list is to be used from the done function on. UpdateStyles chains two
// such calls, first the paragraphs, then their styles, and folds the styles into one common style
// while noting the parent tag of each paragraph. FilterSections works on those tags, and the
// setters send the handles of all entries in a single call.
THtmlElement ParaElementFrom(const QVariantMap& map)
{
    THtmlElement element;
    element.TagName = QStringLiteral("P");
    element.ClassName = map.value(QStringLiteral("cls")).toString();
    const QString language = map.value(QStringLiteral("language")).toString();
    // Set only when the page names a language, so a paragraph without one carries no empty
    // attribute.
    if (!language.isEmpty())
        element.SetAttribute(QStringLiteral("language"), language);
    const QVariantMap style = map.value(QStringLiteral("style")).toMap();
    for (auto it = style.constBegin(); it != style.constEnd(); ++it)
        element.Style.Set(it.key(), it.value().toString());
    return element;
}

QString TextAlignKeyword(TTextAlign value)
{
    switch (value) {
    case taLeft: return QStringLiteral("left");
    case taCenter: return QStringLiteral("center");
    case taRight: return QStringLiteral("right");
    case taJustify: return QStringLiteral("justify");
    // No keyword for this value: the page gets an empty string.
    case taUnused: break;
    }
    return QString();
}

} // namespace

void TElementList::AddNewItem(const THtmlElementRef& item)
{
    // SameElement decides what counts as a duplicate, and the entry already listed stays. AddItem
    // skips this walk through the list.
    for (const THtmlElementRef& listed : FItems)
        if (SameElement(listed, item))
            return;
    FItems.append(item);
}

// Keeps the order of the entries; UpdateStyles relies on it when it matches the returned maps to
// them by index.
QVariantList TElementList::handles() const
{
    QVariantList list;
    for (const THtmlElementRef& item : FItems)
        list.append(item.Handle);
    return list;
}

void TElementList::LoadSelectedElements(TOrvHTMLEdit& edit, const QStringList& tagNames,
                                        const std::function<void()>& done)
{
    // The callback holds this, so the list has to outlive the answer.
    edit.CallEdit(QStringLiteral("loadSelectedElements"), {tagNames}, [this, done](const QVariant& result) {
        const QVariantMap map = result.toMap();
        // Reset before the answer is looked at: an empty one leaves no entries and "*" as class.
        FItems.clear();
        FSelectedClass = QStringLiteral("*");
        if (!map.isEmpty()) {
            FSelectedClass = map.value(QStringLiteral("cls")).toString();
            FItems = ElementRefsFromVariant(map.value(QStringLiteral("items")));
        }
        if (done)
            done();
    });
}

void TElementList::SetSelectedClass(TOrvHTMLEdit& edit, const QString& value)
{
    // "*" stands for differing classes and is no class name, so it must not reach the page.
    if (value == QLatin1String("*") || value == FSelectedClass)
        return;
    // Noted without waiting for the page, so a repeated call with the same value stops at the test
    // above.
    FSelectedClass = value;
    edit.CallEdit(QStringLiteral("setClass"), {handles(), value});
}

TParaElements::TParaElements()
    : FComputedStyles(std::make_unique<TParaStyle>()), FParaStyle(std::make_unique<TParaStyle>())
{
}

void TParaElements::LoadSelectedParas(TOrvHTMLEdit& edit, const std::function<void()>& done)
{
    LoadSelectedElements(edit, {QStringLiteral("P"), QStringLiteral("PRE")}, done);
}

void TParaElements::UpdateStyles(TOrvHTMLEdit& edit, const std::function<void(bool)>& done)
{
    // List and edit are both captured by reference for two calls in a row; both must live until
    // the second answer is in.
    LoadSelectedParas(edit, [this, &edit, done] {
        if (Items().isEmpty()) {
            FParentTags.clear();
            FComputedStyles->SetDefaults();
            if (done)
                done(false);
            return;
        }
        // The QVariant wrapper keeps the handles together as one argument. Braces around a bare
        // QVariantList could be taken as a copy of that list, making every handle an argument of
        // its own.
        edit.CallEdit(QStringLiteral("styleMaps"), {QVariant(handles())}, [this, done](const QVariant& result) {
            const QVariantList maps = result.toList();
            FParentTags.clear();
            for (int i = 0; i < maps.size(); ++i) {
                const QVariantMap map = maps[i].toMap();
                FParentTags.append(map.value(QStringLiteral("parentTag")).toString());
                const THtmlElement element = ParaElementFrom(map);
                // The first paragraph is read straight into the common style; each further one
                // goes into FParaStyle and is merged from there. With three paragraphs there are
                // two merges.
                if (i == 0) {
                    FComputedStyles->SetDefaults();
                    FComputedStyles->GetFromStyle(element);
                } else {
                    // The scratch style is reused, so it is reset to let nothing of the previous
                    // paragraph carry over.
                    FParaStyle->SetDefaults();
                    FParaStyle->GetFromStyle(element);
                    FComputedStyles->ComputeStyles(FParaStyle.get());
                }
            }
            if (done)
                done(true);
        });
    });
}

bool TParaElements::FilterSections()
{
    // Needs one parent tag per entry, so UpdateStyles has to have finished for the present list;
    // otherwise nothing is removed.
    if (Items().isEmpty() || FParentTags.size() != Count())
        return false;
    const bool firstInDiv = FParentTags[0] == QLatin1String("DIV");
    bool deleted = false;
    // Runs backwards so that a removal does not shift entries still to be checked, and stops at 1
    // because entry 0 sets the kind. With the parents DIV, TD, DIV, TD, entries 3 and 1 go and the
    // two in a DIV remain. List and tags are shortened together to keep their indexes matching.
    for (int i = Count() - 1; i >= 1; --i) {
        if ((FParentTags[i] == QLatin1String("DIV")) != firstInDiv) {
            Delete(i);
            FParentTags.removeAt(i);
            deleted = true;
        }
    }
    return deleted;
}

void TParaElements::ChangeClass(TOrvHTMLEdit& edit, const TFormatTempl* formatTempl)
{
    // No template, or one with the number 0, sends an empty class name.
    const QString cls = formatTempl && formatTempl->IntID() != 0 ? formatTempl->CssName() : QString();
    edit.CallEdit(QStringLiteral("setClass"), {handles(), cls});
}

void TParaElements::SetStyes(TOrvHTMLEdit& edit, const QString& imagesPath, const TParaStyle& paraStyle)
{
    QString path = imagesPath;
    // A backslash starts an escape in CSS, so Windows paths are turned to forward slashes before
    // they go into the style text.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString css = paraStyle.AsText(path, false, clNone);
    // The language goes where the spelling pass and the style reading look for it; "any" leaves it alone.
    QVariant language;
    // Three cases: "any" leaves the variant invalid, a null language sends an empty string, and a
    // language sends its HtmlID.
    if (paraStyle.LanguageInfo() != AnyLanguage())
        language = paraStyle.LanguageInfo() ? paraStyle.LanguageInfo()->HtmlID() : QString();
    edit.CallEdit(QStringLiteral("setCssText"), {handles(), css, language});
}

void TParaElements::SetTextAlign(TOrvHTMLEdit& edit, TTextAlign value)
{
    if (value == FComputedStyles->TextAlign())
        return;
    // The common style follows at once, so TextAlign gives the new value without another
    // UpdateStyles, and setting it again is stopped by the test above.
    FComputedStyles->SetTextAlign(value);
    edit.CallEdit(QStringLiteral("setTextAlign"), {handles(), TextAlignKeyword(value)});
}

TParaElements& SelectedParas()
{
    // Created at the first call and kept until the program ends, so it outlasts the edits whose
    // callbacks refer to it.
    static TParaElements list;
    return list;
}

} // namespace helpviewer
