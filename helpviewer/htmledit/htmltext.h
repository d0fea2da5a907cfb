// HTML as plain text: elements found by tag (with nesting), tag markers removed, inner text, character entities.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace helpviewer {

// Positions are 1-based character indexes, as the viewer's other text routines use them.
bool FindElementText(const QString& text, const QString& tagName, const QString& attrText, bool openTagOnly, int& from,
                     int& len, int& pos, QString& elementText);
QString RemoveElements(const QString& text, const QString& tagName, bool openTagOnly);
QString RemoveDivElements(const QString& text, const QString& attrText);
QString RemoveTagMarkers(const QString& text, const QString& tagName, int from);
QString ElementInnerText(const QString& elementText);
QString InsertIntoElement(const QString& text, const QString& insert, int pos, bool afterOpenTag, int len);
QString EntityToChar(const QString& name);
QString DecodeEntities(const QString& text);

// The two tables built once: entity names with their code points (sorted by name, case-sensitive) and
// tag names with their numbers (sorted by name without regard to case).
const QList<QPair<QString, int>>& HtmlEntityList();
const QList<QPair<QString, int>>& HtmlTagList();

} // namespace helpviewer
