// The page's styles as plain data: an element's inline style by property name, and a document's style sheets.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace helpviewer {

// One element's inline style: property names as the editing layer uses them ("fontFamily", "borderLeft",
// "backgroundPositionX" ...) with their texts (colours "#rrggbb", border shorthand "colour width style").
// An empty text means the property is not set.
class THtmlStyle {
public:
    QString Get(const QString& name) const { return FProps.value(name); }
    // An empty value removes the property.
    void Set(const QString& name, const QString& value);
    bool IsEmpty() const { return FProps.isEmpty(); }
    const QMap<QString, QString>& Properties() const { return FProps; }
    // The decoration flags add their word to "textDecoration", as the engine's boolean properties do.
    void SetTextDecorationFlag(const QString& word, bool on);

private:
    QMap<QString, QString> FProps;
};

// What the templates need of an element: its style, its class and its attributes ("language", "start").
struct THtmlElement {
    QString TagName;
    QString ClassName;
    QMap<QString, QString> Attributes;
    THtmlStyle Style;
    QString Attribute(const QString& name) const { return Attributes.value(name); }
    void SetAttribute(const QString& name, const QString& value) { Attributes.insert(name, value); }
};

struct THtmlStyleRule {
    QString SelectorText;
    QString CssText; // the declarations of the rule's style
};

class THtmlStyleSheet {
public:
    // Index -1 appends.
    void AddRule(const QString& selector, const QString& cssText, int index = -1);
    void RemoveRule(int index);
    int RuleCount() const { return int(FRules.size()); }
    THtmlStyleRule& Rule(int index) { return FRules[index]; }
    const THtmlStyleRule& Rule(int index) const { return FRules[index]; }

private:
    QList<THtmlStyleRule> FRules;
};

class THtmlDocument {
public:
    // A new, empty sheet at the index (clamped to the list); the address is kept for the page boundary.
    THtmlStyleSheet& CreateStyleSheet(const QString& href, int index);
    void RemoveStyleSheet(int index);
    int StyleSheetCount() const { return int(FSheets.size()); }
    THtmlStyleSheet& StyleSheet(int index) { return *FSheets[size_t(index)]; }
    // The last sheet; one is created when there is none, since rules always need a sheet to go into.
    THtmlStyleSheet& LastStyleSheet();
    QString StyleSheetHref(int index) const { return FHrefs[size_t(index)]; }

private:
    std::vector<std::unique_ptr<THtmlStyleSheet>> FSheets;
    std::vector<QString> FHrefs;
};

} // namespace helpviewer
