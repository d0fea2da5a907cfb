// Back-and-forward history of a viewer window, and the remembered terms of the search box.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TReader;
class TWriter;

namespace helpviewer {

class THelpReader;
class TTopic;

class TNavHistory {
public:
    void AddTopic(TTopic* topic);
    bool CanDoPrev() const { return FIndex > 0; }
    bool CanDoNext() const { return FIndex < FCount - 1; }
    TTopic* CurrentTopic() const;
    TTopic* PrevTopic();
    TTopic* NextTopic();
    int Count() const { return FCount; }
    int Index() const { return FIndex; }

private:
    std::vector<TTopic*> FHistory; // grows in steps of 8
    int FCount = 0;
    int FIndex = -1;
};

// The items of the search-term box: newest first, no duplicates (case ignored), fewer than MaxHistoryItems.
class THistoryList {
public:
    int MaxHistoryItems = 15;
    QStringList Items;

    void AddHistory(const QString& text);
    void ReadHistory(THelpReader& reader);
    void WriteHistory(TWriter& writer) const;
};

} // namespace helpviewer
