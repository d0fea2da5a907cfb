// Browse sequences: named chains of topics with start, previous and next, and the state of the browse controls.
#pragma once

#include "foundation/objpool.h"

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
    bool Contains(const TTopic* topic) const;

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
    TBrowseSequenzes();
    ~TBrowseSequenzes();

    bool HideUnusedBtns = false;

    void Read(THelpModel& model);
    void Clear();
    int Count() const { return FSequenzes.Count(); }
    // Sequences in title order (the order of their menu items).
    TBrowseSequenz* Item(int index) const { return FSequenzes.Items(index); }
    void Add(std::unique_ptr<TBrowseSequenz> sequenz);
    void AddTopic(TTopic* topic, TBrowseSequenz* sequenz);
    TBrowseSequenz* FindSequenz(const TTopic* topic) const;
    TBrowseButtonsState ButtonsState(const TBrowseSequenz& sequenz) const;

    // One membership of a topic in a sequence.
    struct TBrowseTopic {
        TTopic* Topic = nullptr;
        TBrowseSequenz* Sequenz = nullptr;
    };

private:
    TObjPool<TBrowseSequenz> FSequenzes; // sorted by title, owning
    TObjPool<TBrowseTopic> FTopics;      // sorted by topic identity, owning
    std::unique_ptr<TBrowseTopic> FKey;
};

} // namespace helpviewer
