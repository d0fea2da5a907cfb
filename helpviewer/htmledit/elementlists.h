// Elements picked by the selection, with the class they share; the selected paragraphs with their common
// paragraph style.
#pragma once

#include "helpviewer/css/parastyle.h"
#include "helpviewer/htmledit/markupref.h"

#include <functional>
#include <memory>

namespace helpviewer {

class TFormatTempl;
class TOrvHTMLEdit;

class TElementList {
public:
    virtual ~TElementList() = default;

    const THtmlElementRefs& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    const THtmlElementRef& Item(int index) const { return FItems[index]; }
    void Delete(int index) { FItems.removeAt(index); }
    void Clear() { FItems.clear(); }

    void AddItem(const THtmlElementRef& item) { FItems.append(item); }
    // Adds only an element not listed yet.
    void AddNewItem(const THtmlElementRef& item);

    // The elements of the tags the selection picks; "*" as class when they differ or none is found.
    void LoadSelectedElements(TOrvHTMLEdit& edit, const QStringList& tagNames, const std::function<void()>& done);
    const QString& SelectedClass() const { return FSelectedClass; }
    // Gives every entry the class; "*" or the class they have already changes nothing.
    void SetSelectedClass(TOrvHTMLEdit& edit, const QString& value);

protected:
    QVariantList handles() const;

private:
    THtmlElementRefs FItems;
    QString FSelectedClass = QStringLiteral("*");
};

class TParaElements : public TElementList {
public:
    TParaElements();

    void LoadSelectedParas(TOrvHTMLEdit& edit, const std::function<void()>& done);
    // Loads the paragraphs and reads their common style; false (defaults) when the selection has none.
    void UpdateStyles(TOrvHTMLEdit& edit, const std::function<void(bool)>& done);
    // Keeps the paragraphs of the first one's kind (in a DIV or not); true when any went.
    bool FilterSections();
    void ChangeClass(TOrvHTMLEdit& edit, const TFormatTempl* formatTempl);
    void SetStyes(TOrvHTMLEdit& edit, const QString& imagesPath, const TParaStyle& paraStyle);
    TTextAlign TextAlign() const { return FComputedStyles->TextAlign(); }
    void SetTextAlign(TOrvHTMLEdit& edit, TTextAlign value);
    const TParaStyle& ComputedStyles() const { return *FComputedStyles; }

private:
    std::unique_ptr<TParaStyle> FComputedStyles;
    std::unique_ptr<TParaStyle> FParaStyle;
    QStringList FParentTags; // per entry, as loaded
};

// The program-wide selected-paragraph list.
TParaElements& SelectedParas();

} // namespace helpviewer
