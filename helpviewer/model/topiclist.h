// A list of topics with the text shown for each (caption or name), as the choice lists and searches fill it.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace helpviewer {

class TTopic;

using TTopicList = QList<QPair<QString, TTopic*>>;

inline bool TopicListHas(const TTopicList& list, const TTopic* topic)
{
    for (const auto& entry : list)
        if (entry.second == topic)
            return true;
    return false;
}

} // namespace helpviewer
