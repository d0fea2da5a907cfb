// Browse sequences: named chains of topics with start, previous and next, and the state of the browse controls.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace helpviewer {

class THelpModel;
class THelpReader;
class TTopic;

class TBrowseSequenz {
public:
    TBrowseSequenz() = default;
    TBrowseSequenz(THelpReader& reader, THelpModel& model);

    QString Name;
    QString Titel;
    int Count() const { return int(FSequenz.size()); }
    TTopic* Item(int index) const { return FSequenz[size_t(index)]; }
    int Index() const { return FIndex; }
    void Append(TTopic* topic) { FSequenz.push_back(topic); }

    TTopic* BrowseNext();
    TTopic* BrowsePrev();
    TTopic* BrowseStart();
    TTopic* StartTopic() const;
    bool CanBrowseNext(TTopic*& nextTopic) const;
    bool CanBrowsePrev(TTopic*& prevTopic) const;
    void SetIndex(const TTopic* topic);

private:
    std::vector<TTopic*> FSequenz;
    int FIndex = 0;
};

// The state the browse bar shows for a sequence: texts, hints and which controls are usable and visible.
struct TBrowseButtonsState {
    QString Info;
    QString StartHint, PrevHint, NextHint;
    bool StartEnabled = false, PrevEnabled = false, NextEnabled = false;
    bool StartVisible = true, PrevVisible = true, NextVisible = true;
};

class TBrowseSequenzes {
public:
    bool HideUnusedBtns = false;

    void Read(THelpModel& model);
    void Clear();
    int Count() const { return int(FSequenzes.size()); }
    // Sequences in title order (the order of their menu items).
    TBrowseSequenz* Item(int index) const { return FSequenzes[size_t(index)].get(); }
    void Add(std::unique_ptr<TBrowseSequenz> sequenz);
    void AddTopic(TTopic* topic, TBrowseSequenz* sequenz);
    TBrowseSequenz* FindSequenz(const TTopic* topic) const;
    TBrowseButtonsState ButtonsState(const TBrowseSequenz& sequenz) const;

private:
    struct TBrowseTopic {
        TTopic* Topic;
        TBrowseSequenz* Sequenz;
    };
    std::vector<std::unique_ptr<TBrowseSequenz>> FSequenzes; // sorted by title
    std::vector<TBrowseTopic> FTopics;                        // sorted by topic identity
};

} // namespace helpviewer
