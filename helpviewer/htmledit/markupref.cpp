// What the edit layer hands out of the page: element and pointer handles, pointer step contexts.
#include "helpviewer/htmledit/markupref.h"

#include <QVariantMap>

namespace helpviewer {

// Turns the variants handed out by the page into element references, and adjacency values and link
// addresses into strings. ElementRefsFromVariant runs each list item through FromVariant, so an
// item that is no map becomes a null reference and the list keeps its length and order.
THtmlElementRef THtmlElementRef::FromVariant(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    THtmlElementRef element;
    // A value that is not a map converts to an empty one, so the handle stays 0 and IsNull holds.
    if (map.isEmpty())
        return element;
    element.Handle = map.value(QStringLiteral("id")).toInt();
    element.TagName = map.value(QStringLiteral("tag")).toString();
    element.ClassName = map.value(QStringLiteral("cls")).toString();
    element.Name = map.value(QStringLiteral("name")).toString();
    element.Id = map.value(QStringLiteral("elementId")).toString();
    return element;
}

THtmlElementRefs ElementRefsFromVariant(const QVariant& value)
{
    THtmlElementRefs list;
    for (const QVariant& item : value.toList())
        list.append(THtmlElementRef::FromVariant(item));
    return list;
}

QString AdjacencyCode(TAdjacency adjacency)
{
    switch (adjacency) {
    case TAdjacency::BeforeBegin: return QStringLiteral("bb");
    case TAdjacency::AfterBegin: return QStringLiteral("ab");
    case TAdjacency::BeforeEnd: return QStringLiteral("be");
    case TAdjacency::AfterEnd: break;
    }
    return QStringLiteral("ae");
}

QString LinkFileName(const QString& href)
{
    if (href.left(7).compare(QStringLiteral("http://"), Qt::CaseInsensitive) == 0)
        return href;
    // Without a slash both searches give -1, and mid(0) returns the whole address; "a/b\c.htm"
    // gives "c.htm".
    const int slash = std::max(href.lastIndexOf(QLatin1Char('/')), href.lastIndexOf(QLatin1Char('\\')));
    return href.mid(slash + 1);
}

} // namespace helpviewer
