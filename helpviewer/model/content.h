// The table of contents: entries with depth, title, topic and icon; tree shape, icons, previous and next.
#pragma once

#include "foundation/objpool.h"

#include <QString>

#include <memory>
#include <vector>

namespace helpviewer {

class THelpModel;
class THelpReader;
class TTopic;

class TContentItem {
public:
    TContentItem() = default;
    TContentItem(THelpReader& reader, THelpModel& model);

    int Index() const { return FIndex; }
    int Level() const { return FLevel; }
    QString Titel;
    TTopic* Topic = nullptr;
    int IconIndex = -1;
    bool NewEntry = false;
    bool IsHeading = false;

    // The image of the entry in the contents tree; Open tells whether its node is expanded.
    int GetIconIndex(bool open, bool useFolders) const;

private:
    friend class TContent;
    int FIndex = 0;
    int FLevel = 0;
};

// Where an entry sits in the contents tree: its parent entry (-1 at the top level).
struct TContentNode {
    TContentItem* Item = nullptr;
    int Parent = -1;
};

class TContent {
public:
    TContent();
    ~TContent();

    bool UseFolders = false;
    int Count() const { return FItems.Count(); }
    TContentItem* Item(int index) const { return FItems.Items(index); }

    void Read(THelpModel& model);
    void Clear();
    void Add(std::unique_ptr<TContentItem> item, int level);
    int GetIconIndex(const TContentItem& item, bool open) const { return item.GetIconIndex(open, UseFolders); }

    // The tree in entry order: each entry with the index of its parent node.
    std::vector<TContentNode> TreeNodes() const;

    TContentItem* FindItem(const TTopic* topic) const;
    TContentItem* GetNextItem(const TContentItem* item) const;
    TContentItem* GetPrevItem(const TContentItem* item) const;
    void GetTocPrevNext(const TContentItem* item, TContentItem*& prev, TContentItem*& next) const;

private:
    TObjPool<TContentItem> FItems;  // file order, owning
    TObjPool<TContentItem> FTopics; // sorted by topic identity
    std::unique_ptr<TContentItem> FKey;
};

} // namespace helpviewer
