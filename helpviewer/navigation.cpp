// Back-and-forward history of a viewer window, and the remembered terms of the search box.
#include "helpviewer/navigation.h"

#include "helpviewer/helpreader.h"

#include "foundation/filer.h"

namespace helpviewer {

void TNavHistory::AddTopic(TTopic* topic)
{
    ++FIndex;
    if (FIndex >= int(FHistory.size()))
        FHistory.resize(FHistory.size() + 8, nullptr);
    FHistory[size_t(FIndex)] = topic;
    FCount = FIndex + 1; // every entry after the new one is dropped
}

TTopic* TNavHistory::CurrentTopic() const
{
    return (FIndex >= 0 && FIndex < FCount) ? FHistory[size_t(FIndex)] : nullptr;
}

TTopic* TNavHistory::PrevTopic()
{
    if (FIndex < 1)
        return nullptr;
    return FHistory[size_t(--FIndex)];
}

TTopic* TNavHistory::NextTopic()
{
    if (FIndex >= FCount - 1)
        return nullptr;
    return FHistory[size_t(++FIndex)];
}

void THistoryList::AddHistory(const QString& text)
{
    for (qsizetype i = 0; i < Items.size(); ++i)
        if (Items[i].compare(text, Qt::CaseInsensitive) == 0) {
            Items.removeAt(i);
            break;
        }
    Items.prepend(text);
    // The newest term always stays; the oldest goes as soon as the limit is reached.
    if (Items.size() >= MaxHistoryItems && Items.size() > 1)
        Items.removeLast();
}

void THistoryList::ReadHistory(THelpReader& reader)
{
    Items.clear();
    const int count = reader.ReadCount(2);
    for (int i = 0; i < count; ++i)
        Items.append(reader.ReadString());
}

void THistoryList::WriteHistory(TWriter& writer) const
{
    writer.WriteInteger(int(Items.size()));
    for (const QString& item : Items)
        writer.WriteString(item);
}

} // namespace helpviewer
