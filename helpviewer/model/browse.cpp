// Browse sequences: named chains of topics with start, previous and next, and the state of the browse controls.
#include "helpviewer/model/browse.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

#include <algorithm>

namespace helpviewer {

// Each sequence holds its topics in reading order together with a current position, and the
// collection keeps a second pool that records which topic belongs to which sequence. Read fills
// both from the help file. FindSequenz goes from a topic to its sequence and moves that sequence's
// position there, so it has to run before ButtonsState or a browse step that should start from
// that topic. The topics are borrowed from the model, while the collection owns the sequences and
// the membership records.
TBrowseSequenz::TBrowseSequenz(THelpReader& reader, THelpModel& model)
{
    Name = reader.ReadString();
    Titel = reader.ReadString();
    // A slot in the sequence and a membership record in the topic index.
    const int count = reader.ReadCount(2, int(sizeof(TTopic*)) + RecordCost<TBrowseSequenzes::TBrowseTopic>());
    for (int i = 0; i < count; ++i) {
        TTopic* topic = model.Topics.GetTopic(reader.ReadInteger());
        // A number that yields NoTopic is dropped, so Count() can be lower than the stored count.
        if (topic != NoTopic())
            FSequenz.push_back(topic);
    }
}

TTopic* TBrowseSequenz::BrowseNext()
{
    // At the last topic the position stays where it is. An empty sequence ends here too, since 0
    // >= -1.
    if (FIndex >= Count() - 1)
        return NoTopic();
    return FSequenz[size_t(++FIndex)];
}

TTopic* TBrowseSequenz::BrowsePrev()
{
    if (FIndex <= 0)
        return NoTopic();
    return FSequenz[size_t(--FIndex)];
}

TTopic* TBrowseSequenz::BrowseStart()
{
    FIndex = 0;
    return StartTopic();
}

TTopic* TBrowseSequenz::StartTopic() const
{
    // An empty sequence has no start: its callers show nothing for NoTopic.
    return FSequenz.empty() ? NoTopic() : FSequenz.front();
}

// Looks ahead without moving the position; nextTopic keeps its old value when the result is false.
bool TBrowseSequenz::CanBrowseNext(TTopic*& nextTopic) const
{
    if (FIndex >= Count() - 1)
        return false;
    nextTopic = FSequenz[size_t(FIndex) + 1];
    return true;
}

bool TBrowseSequenz::CanBrowsePrev(TTopic*& prevTopic) const
{
    if (FIndex <= 0 || FIndex > Count())
        return false;
    prevTopic = FSequenz[size_t(FIndex) - 1];
    return true;
}

void TBrowseSequenz::SetIndex(const TTopic* topic)
{
    const auto it = std::find(FSequenz.begin(), FSequenz.end(), topic);
    // A topic outside the sequence puts the position back to the start.
    FIndex = it == FSequenz.end() ? 0 : int(it - FSequenz.begin());
}

bool TBrowseSequenz::Contains(const TTopic* topic) const
{
    return std::find(FSequenz.begin(), FSequenz.end(), topic) != FSequenz.end();
}

// ---- TBrowseSequenzes ----

TBrowseSequenzes::TBrowseSequenzes()
    : FSequenzes([](const TBrowseSequenz* a, const TBrowseSequenz* b) { return AnsiCompareText(a->Titel, b->Titel); },
                 nullptr, true, false),
      FTopics([](const TBrowseTopic* a, const TBrowseTopic* b) { return ComparePointer(a->Topic, b->Topic); }, nullptr,
              true, false),
      FKey(std::make_unique<TBrowseTopic>())
{
}

TBrowseSequenzes::~TBrowseSequenzes() = default;

void TBrowseSequenzes::Clear()
{
    // The membership records point to the sequences, so they go first.
    FTopics.Clear();
    FSequenzes.Clear();
    HideUnusedBtns = false;
}

void TBrowseSequenzes::Read(THelpModel& model)
{
    Clear();
    FSequenzes.SetSorted(false);
    auto stream = model.HelpFile.GetData(QStringLiteral("Sequenzes"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream, model.LoadBudget);
    HideUnusedBtns = reader.ReadBoolean();
    const int count = reader.ReadCount(6, RecordCost<TBrowseSequenz>());
    for (int i = 0; i < count; ++i)
        Add(std::make_unique<TBrowseSequenz>(reader, model));
    FSequenzes.SetSorted(true);
}

void TBrowseSequenzes::Add(std::unique_ptr<TBrowseSequenz> sequenz)
{
    // Memberships are taken from the topics present now. A topic appended to the sequence later
    // needs its own AddTopic, or FindSequenz will not find it.
    for (int i = 0; i < sequenz->Count(); ++i)
        AddTopic(sequenz->Item(i), sequenz.get());
    FSequenzes.Add(sequenz.release());
}

void TBrowseSequenzes::AddTopic(TTopic* topic, TBrowseSequenz* sequenz)
{
    FTopics.Add(new TBrowseTopic{topic, sequenz});
}

// Although const, this writes the shared search key and moves the position of the sequence it
// returns.
TBrowseSequenz* TBrowseSequenzes::FindSequenz(const TTopic* topic) const
{
    FKey->Topic = const_cast<TTopic*>(topic);
    TBrowseTopic* membership = FTopics.FindItem(FKey.get());
    if (!membership)
        return nullptr;
    membership->Sequenz->SetIndex(topic);
    return membership->Sequenz;
}

TBrowseButtonsState TBrowseSequenzes::ButtonsState(const TBrowseSequenz& sequenz) const
{
    TBrowseButtonsState state;
    state.Info = sequenz.Name;
    TTopic* topic = nullptr;
    // With three topics and the position at 0, start and previous stay disabled and next is
    // enabled; at 2 it is the other way round.
    if (sequenz.CanBrowsePrev(topic)) {
        state.StartHint = sequenz.StartTopic()->Caption();
        state.StartEnabled = true;
        state.PrevHint = topic->Caption();
        state.PrevEnabled = true;
    }
    if (sequenz.CanBrowseNext(topic)) {
        state.NextHint = topic->Caption();
        state.NextEnabled = true;
    }
    if (HideUnusedBtns) {
        state.StartVisible = state.StartEnabled;
        state.PrevVisible = state.PrevEnabled;
        state.NextVisible = state.NextEnabled;
    }
    return state;
}

} // namespace helpviewer
