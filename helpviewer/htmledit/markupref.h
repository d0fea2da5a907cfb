// What the edit layer hands out of the page: element and pointer handles, pointer step contexts.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace helpviewer {

// An element of the shown page. The handle is the element's identity (two references to one element have
// the same handle); the texts are as read when the reference was handed out.
struct THtmlElementRef {
    int Handle = 0;
    QString TagName;
    QString ClassName;
    QString Name;
    QString Id;
    bool IsNull() const { return Handle == 0; }
    static THtmlElementRef FromVariant(const QVariant& value);
};
using THtmlElementRefs = QList<THtmlElementRef>;
THtmlElementRefs ElementRefsFromVariant(const QVariant& value);

// One element is the same as another when both are the same node.
inline bool SameElement(const THtmlElementRef& a, const THtmlElementRef& b)
{
    return !a.IsNull() && a.Handle == b.Handle;
}

// A markup pointer: a live position in the page that follows the page's changes.
struct TMarkupPointer {
    int Handle = 0;
    bool IsNull() const { return Handle == 0; }
};

enum class TAdjacency { BeforeBegin, AfterBegin, BeforeEnd, AfterEnd };
QString AdjacencyCode(TAdjacency adjacency);

// What one pointer step passed.
enum class TMarkupContext { None, Enter, Exit, Text, NoScope };

struct TMarkupStep {
    TMarkupContext Context = TMarkupContext::None;
    THtmlElementRef Element;
};

// A handle as an argument of the edit layer's calls (0 for none).
inline QVariant HandleArg(const THtmlElementRef& element)
{
    return element.Handle;
}
inline QVariant HandleArg(const TMarkupPointer& pointer)
{
    return pointer.Handle;
}

// The file name of a link address: an "http://" address whole, else the part after the last slash.
QString LinkFileName(const QString& href);

} // namespace helpviewer
