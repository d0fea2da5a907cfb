// Inline styles and style sheets of a page as plain data.
#include "helpviewer/css/cssmodel.h"

#include <QStringList>

#include <algorithm>

namespace helpviewer {

// Holds the inline style of an element as a map from property name to text, and a document as an
// ordered list of style sheets with their rules. An empty text and a missing property are the same
// thing, so Set removes on empty. THtmlDocument keeps sheets and addresses in two parallel vectors
// that must change together.
void THtmlStyle::Set(const QString& name, const QString& value)
{
    if (value.isEmpty())
        FProps.remove(name);
    else
        FProps.insert(name, value);
}

void THtmlStyle::SetTextDecorationFlag(const QString& word, bool on)
{
    QStringList words = Get(QStringLiteral("textDecoration")).split(u' ', Qt::SkipEmptyParts);
    words.removeAll(QStringLiteral("none"));
    // Removing the word first keeps it from appearing twice when it is switched on again.
    words.removeAll(word);
    if (on)
        words.append(word);
    Set(QStringLiteral("textDecoration"), words.join(u' '));
}

void THtmlStyleSheet::AddRule(const QString& selector, const QString& cssText, int index)
{
    // Element names in selectors read back in capitals, as the engine reports them ("ol.x" gives "OL.x").
    QString normalized = selector;
    // Stops at the first other character, so ".x" stays as it is and "div p" becomes "DIV p".
    for (qsizetype i = 0; i < normalized.size() && normalized[i].isLetterOrNumber(); ++i)
        normalized[i] = normalized[i].toUpper();
    if (index < 0 || index > FRules.size())
        FRules.append({normalized, cssText});
    else
        FRules.insert(index, {normalized, cssText});
}

void THtmlStyleSheet::RemoveRule(int index)
{
    if (index >= 0 && index < FRules.size())
        FRules.removeAt(index);
}

THtmlStyleSheet& THtmlDocument::CreateStyleSheet(const QString& href, int index)
{
    // With two sheets, index 7 becomes 2 and appends, and -1 becomes 0.
    const size_t at = size_t(std::clamp(index, 0, StyleSheetCount()));
    FSheets.insert(FSheets.begin() + std::ptrdiff_t(at), std::make_unique<THtmlStyleSheet>());
    FHrefs.insert(FHrefs.begin() + std::ptrdiff_t(at), href);
    return *FSheets[at];
}

void THtmlDocument::RemoveStyleSheet(int index)
{
    if (index < 0 || index >= StyleSheetCount())
        return;
    FSheets.erase(FSheets.begin() + index);
    FHrefs.erase(FHrefs.begin() + index);
}

THtmlStyleSheet& THtmlDocument::LastStyleSheet()
{
    if (FSheets.empty())
        return CreateStyleSheet(QString(), 0);
    return *FSheets.back();
}

} // namespace helpviewer
