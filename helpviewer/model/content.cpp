// The table of contents: entries with depth, title, topic and icon; tree shape, icons, previous and next.
#include "helpviewer/model/content.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"

#include <algorithm>

namespace helpviewer {

// Keeps the contents entries in file order and, beside them, a pool sorted by topic that finds the
// entry of a page. Depth is stored just as a level number per entry; TreeNodes derives the parents
// from how the level changes between neighbours. Previous and next ignore depth and walk the flat
// list, which works because Add gives each entry its list position as Index.
TContentItem::TContentItem(THelpReader& reader, THelpModel& model)
{
    reader.ReadInteger(); // the stored position; the entry's real place replaces it
    FLevel = reader.ReadInteger();
    Titel = reader.ReadString();
    Topic = model.Topics.GetTopic(reader.ReadInteger());
    IconIndex = reader.ReadInteger();
    NewEntry = reader.ReadBoolean();
    IsHeading = reader.ReadBoolean();
}

// An entry's own icon is the base of a small run: with IconIndex 10, a new and open heading gets
// 13 and a new plain entry 11. Without one the built-in images apply: 0 to 3 for headings, 4 to 7
// for headings as folders, 8 and 9 for plain entries.
int TContentItem::GetIconIndex(bool open, bool useFolders) const
{
    if (IconIndex >= 0) {
        if (IsHeading)
            return IconIndex + (NewEntry ? 2 : 0) + (open ? 1 : 0);
        return IconIndex + (NewEntry ? 1 : 0);
    }
    if (IsHeading)
        return (useFolders ? 4 : 0) + (NewEntry ? 2 : 0) + (open ? 1 : 0);
    return NewEntry ? 9 : 8;
}

TContent::TContent()
    : FItems(true, false),
      FTopics([](const TContentItem* a, const TContentItem* b) { return ComparePointer(a->Topic, b->Topic); }, nullptr,
              false, false),
      FKey(std::make_unique<TContentItem>())
{
}

TContent::~TContent()
{
    Clear();
}

void TContent::Clear()
{
    // The topic pool only points to entries that FItems owns, so it is emptied before they are
    // deleted.
    FTopics.Clear();
    FItems.Clear();
    UseFolders = false;
}

void TContent::Read(THelpModel& model)
{
    Clear();
    auto stream = model.HelpFile.GetData(QStringLiteral("content"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream, model.LoadBudget);
    UseFolders = reader.ReadBoolean();
    const int count = reader.ReadCount(10, RecordCost<TContentItem>(2));
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<TContentItem>(reader, model);
        // The level is fetched before the call because the order in which arguments are evaluated
        // is not fixed, and the item could already have been moved away.
        const int level = item->Level();
        Add(std::move(item), level);
    }
}

void TContent::Add(std::unique_ptr<TContentItem> item, int level)
{
    // The count before adding is the place the entry is about to take.
    item->FIndex = FItems.Count();
    item->FLevel = level;
    FTopics.Add(item.get());
    FItems.Add(item.release());
}

std::vector<TContentNode> TContent::TreeNodes() const
{
    std::vector<TContentNode> nodes;
    nodes.reserve(size_t(FItems.Count()));
    int currentLevel = 0;
    int lastNode = -1;
    for (TContentItem* item : FItems.List()) {
        TContentNode node;
        node.Item = item;
        if (lastNode < 0) {
            node.Parent = -1;
        } else if (item->Level() == currentLevel) {
            node.Parent = nodes[size_t(lastNode)].Parent;
        } else if (item->Level() > currentLevel) {
            node.Parent = lastNode; // one level deeper, however large the jump
        } else {
            int sibling = lastNode;
            // Climbs one parent per level lost and stops at the top. For levels 0, 1, 2, 0 the
            // last entry climbs from node 2 over 1 to 0 and takes that node's parent, -1.
            for (int up = currentLevel - item->Level(); up > 0 && nodes[size_t(sibling)].Parent >= 0; --up)
                sibling = nodes[size_t(sibling)].Parent;
            node.Parent = nodes[size_t(sibling)].Parent;
        }
        currentLevel = item->Level();
        nodes.push_back(node);
        lastNode = int(nodes.size()) - 1;
    }
    return nodes;
}

TContentItem* TContent::FindItem(const TTopic* topic) const
{
    FKey->Topic = const_cast<TTopic*>(topic);
    return FTopics.FindItem(FKey.get());
}

// Skips entries without a page, such as headings that have no topic of their own; null means there
// is no further page.
TContentItem* TContent::GetNextItem(const TContentItem* item) const
{
    if (!item)
        return nullptr;
    for (int i = item->Index() + 1; i < FItems.Count(); ++i)
        if (FItems[i]->Topic && FItems[i]->Topic != NoTopic())
            return FItems[i];
    return nullptr;
}

TContentItem* TContent::GetPrevItem(const TContentItem* item) const
{
    if (!item)
        return nullptr;
    // An Index beyond the list is cut to the count, so the search then starts at the last entry.
    for (int i = std::min(item->Index(), FItems.Count()) - 1; i >= 0; --i)
        if (FItems[i]->Topic && FItems[i]->Topic != NoTopic())
            return FItems[i];
    return nullptr;
}

void TContent::GetTocPrevNext(const TContentItem* item, TContentItem*& prev, TContentItem*& next) const
{
    prev = GetPrevItem(item);
    next = GetNextItem(item);
}

} // namespace helpviewer
