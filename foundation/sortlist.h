// Sorted item list with compare, naming and disposal callbacks, and the quicksort the pools share.
#pragma once

#include "foundation/errors.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Lines of text that each carry an item, as list and combo boxes take them.
template <typename T>
using TStringObjects = QList<QPair<QString, T*>>;

// The classic recursive quicksort over entries[l..r]; compare (a, b) < 0 when a sorts before b.
// Not stable: equal entries may change places.
template <typename T, typename Compare>
void QuickSort(std::vector<T*>& entries, qsizetype l, qsizetype r, const Compare& compare)
{
    qsizetype i;
    do {
        i = l;
        qsizetype j = r;
        T* const pivot = entries[size_t((l + r) >> 1)];
        do {
            while (compare(entries[size_t(i)], pivot) < 0)
                ++i;
            while (compare(entries[size_t(j)], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(entries[size_t(i)], entries[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j)
            QuickSort(entries, l, j, compare);
        l = i;
    } while (i < r);
}

template <typename T, typename Compare>
void QuickSort(std::vector<T*>& entries, const Compare& compare)
{
    if (entries.size() > 1)
        QuickSort(entries, 0, qsizetype(entries.size()) - 1, compare);
}

// A list of items, sorted when it has a compare callback. Lookups that find nothing give NoItem or -1.
// Items are disposed of (FreeItem, else ClearString and delete) only while AutoFree is set.
template <typename T>
class TSortList {
public:
    // Negative, zero or positive as Item sorts before, with or after Key; Data is the list's data word.
    using TSortListCompare = std::function<int(const T* item, const T* key, uint32_t data)>;
    using TSortListGetString = std::function<QString(const T* item)>;
    // Releases what an item holds before the item itself goes.
    using TSortListClearString = std::function<void(T* item)>;
    using TSortListCloneItem = std::function<T*(const T* item)>;
    using TSortListFreeItem = std::function<void(T*& item)>;
    using TSortListDelete = std::function<bool(const T* item)>;
    using TSortListSameItems = std::function<bool(const T* item1, const T* item2)>;

    TSortList() = default;
    TSortList(TSortListCompare compare, TSortListGetString getString, TSortListClearString clearString, bool autoFree)
        : FAutoFree(autoFree)
        , FSorted(bool(compare))
        , FCompare(std::move(compare))
        , FGetString(std::move(getString))
        , FClearString(std::move(clearString))
    {
    }
    TSortList(TSortListCompare compare, TSortListGetString getString, TSortListFreeItem freeItem)
        : FAutoFree(bool(freeItem))
        , FSorted(bool(compare))
        , FCompare(std::move(compare))
        , FGetString(std::move(getString))
        , FFreeItem(std::move(freeItem))
    {
    }
    virtual ~TSortList()
    {
        if (FAutoFree)
            DisposeAll();
    }

    TSortList(const TSortList&) = delete;
    TSortList& operator=(const TSortList&) = delete;

    // --- the plain list underneath

    int Count() const { return int(FList.size()); }
    T* Items(int index) const
    {
        CheckListIndex(index);
        return FList[size_t(index)];
    }
    T* operator[](int index) const { return Items(index); }
    void SetItem(int index, T* item)
    {
        CheckListIndex(index);
        FList[size_t(index)] = item;
    }
    int Capacity() const { return int(FList.capacity()); }
    void SetCapacity(int capacity) { FList.reserve(size_t(qMax(capacity, 0))); }
    void Exchange(int index1, int index2)
    {
        CheckListIndex(index1);
        CheckListIndex(index2);
        std::swap(FList[size_t(index1)], FList[size_t(index2)]);
    }
    void Move(int curIndex, int newIndex)
    {
        if (curIndex == newIndex)
            return;
        CheckListIndex(newIndex);
        T* item = Items(curIndex);
        FList.erase(FList.begin() + curIndex);
        FList.insert(FList.begin() + newIndex, item);
    }
    const std::vector<T*>& List() const { return FList; }

    // --- properties

    bool AutoFree() const { return FAutoFree; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value)
    {
        if (!FSorted && value)
            Sort();
        FSorted = value;
    }
    T* NoItem() const { return FNoItem; }
    void SetNoItem(T* item) { FNoItem = item; }
    const TSortListSameItems& SameItems() const { return FSameItems; }
    void SetSameItems(TSortListSameItems sameItems) { FSameItems = std::move(sameItems); }
    uint32_t Data() const { return FData; }
    void SetData(uint32_t data) { FData = data; }

    // --- adding and removing

    virtual int Add(T* item)
    {
        int index = Count();
        if (FSorted)
            Find(item, index);  // without a compare callback the item is appended
        FList.insert(FList.begin() + index, item);
        return index;
    }

    int AddNew(T* item)
    {
        const int index = IndexOf(item);
        return index >= 0 ? index : Add(item);
    }

    void Insert(int index, T* item)
    {
        if (index < 0 || index > Count())
            throw EListError(errmsg::IndexOutOfBounds(), index);
        if (FSorted)
            Add(item);
        else
            FList.insert(FList.begin() + index, item);
    }

    void Delete(int index)
    {
        if (index < 0 || index >= Count())
            throw EListError(errmsg::IndexOutOfBounds(), index);
        T* item = FList[size_t(index)];
        if (FAutoFree && item) {
            try {
                Dispose(item);
            } catch (...) {
                // A failing disposal must not keep the entry.
            }
        }
        FList.erase(FList.begin() + index);
    }

    void DeleteItem(T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
    }

    void DeleteWithKey(const T* key)
    {
        const int index = IndexOfKey(key);
        if (index >= 0)
            Delete(index);
    }

    void DeleteItems(const TSortListDelete& canDelete)
    {
        if (!canDelete)
            return;
        for (int i = Count() - 1; i >= 0; --i)
            if (canDelete(FList[size_t(i)]))
                Delete(i);
    }

    T* Remove(int index)
    {
        T* item = Items(index);
        FList.erase(FList.begin() + index);
        return item;
    }

    void RemoveItem(T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Remove(index);
    }

    void RemoveItems(const TSortListDelete& canDelete)
    {
        if (!canDelete)
            return;
        for (int i = Count() - 1; i >= 0; --i)
            if (canDelete(FList[size_t(i)]))
                Remove(i);
    }

    virtual void Clear()
    {
        if (FAutoFree)
            DisposeAll();
        FList.clear();
        FList.shrink_to_fit();
    }

    // Disposes of every item once, whatever AutoFree says.
    void FreeAndClear()
    {
        QSet<T*> disposed;
        for (T*& item : FList) {
            if (item && !disposed.contains(item)) {
                disposed.insert(item);
                try {
                    Dispose(item);
                } catch (...) {
                }
            }
            item = nullptr;
        }
        FList.clear();
    }

    // Clears, then takes copies (owned) or, without copyProc, the very items (shared) of source.
    void Assign(const TSortList& source, const TSortListCloneItem& copyProc = {})
    {
        Clear();
        for (T* item : source.FList) {
            if (copyProc)
                Add(copyProc(item));
            else
                FList.push_back(item);
        }
        if (FSorted)
            Sort();
    }

    void ChangeItems(const T* oldItem, T* newItem)
    {
        const int index = IndexOfKey(oldItem);
        if (index >= 0)
            FList[size_t(index)] = newItem;
    }

    // --- lookups

    // Bisection that stops at the first equal entry it meets; on a miss index is the insertion place.
    bool Find(const T* key, int& index) const
    {
        if (!HasCompare())
            return false;
        int lo = 0;
        int hi = Count() - 1;
        bool found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) >> 1;
            const int c = Compare(FList[size_t(mid)], key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    lo = mid;
                    found = true;
                    break;
                }
            }
        }
        index = lo;
        return found;
    }

    // As Find by compareProc, but a hit gives the first of the run of equal entries.
    bool FindFirst(const T* key, int& index, const TSortListCompare& compareProc) const
    {
        if (!compareProc)
            return false;
        int lo = 0;
        int hi = Count() - 1;
        bool found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) >> 1;
            const int c = compareProc(FList[size_t(mid)], key, FData);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    lo = mid;
                    found = true;
                    break;
                }
            }
        }
        if (found)
            while (lo > 0 && compareProc(FList[size_t(lo - 1)], key, FData) == 0)
                --lo;
        index = lo;
        return found;
    }

    T* FindItem(const T* key) const
    {
        const int index = IndexOfKey(key);
        return index >= 0 ? FList[size_t(index)] : FNoItem;
    }

    T* FindItem(const T* key, const TSortListCompare& sortProc) const
    {
        const int index = IndexOfKey(key, sortProc);
        return index >= 0 ? FList[size_t(index)] : FNoItem;
    }

    T* First() const { return FList.empty() ? FNoItem : FList.front(); }
    T* Last() const { return FList.empty() ? FNoItem : FList.back(); }

    // By SameItems when set, else by the very pointer.
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i) {
            const T* entry = FList[size_t(i)];
            if (FSameItems ? FSameItems(entry, item) : entry == item)
                return i;
        }
        return -1;
    }

    int IndexOfKey(const T* key) const
    {
        if (!HasCompare())
            return -1;
        if (FSorted) {
            int index;
            return Find(key, index) ? index : -1;
        }
        for (int i = 0; i < Count(); ++i)
            if (Compare(FList[size_t(i)], key) == 0)
                return i;
        return -1;
    }

    int IndexOfKey(const T* key, const TSortListCompare& sortProc) const
    {
        if (!sortProc)
            return -1;
        for (int i = 0; i < Count(); ++i)
            if (sortProc(FList[size_t(i)], key, FData) == 0)
                return i;
        return -1;
    }

    T* SearchItem(const T* key, const TSortListCompare& compare) const
    {
        const int index = IndexOfKey(key, compare);
        return index >= 0 ? FList[size_t(index)] : FNoItem;
    }

    // --- order

    void Reverse()
    {
        if (Count() < 2)
            return;
        FSorted = false;
        for (int i = 0; i <= (Count() - 1) / 2; ++i)
            std::swap(FList[size_t(i)], FList[size_t(Count() - 1 - i)]);
    }

    void Sort()
    {
        if (!HasCompare()) {
            FSorted = false;
            return;
        }
        QuickSort(FList, [this](const T* a, const T* b) { return Compare(a, b); });
        FSorted = true;
    }

    // A one-off order by another callback; Sorted keeps its value.
    void Sort(const TSortListCompare& compareFunc)
    {
        if (!compareFunc)
            return;
        QuickSort(FList, [&](const T* a, const T* b) { return compareFunc(a, b, FData); });
    }

    // --- filling displays

    void FillList(std::vector<T*>& list) const { list = FList; }

    void FillStrings(TStringObjects<T>& strings, T* emptyItem, bool doClear) const
    {
        if (!FGetString)
            return;
        if (doClear)
            strings.clear();
        if (emptyItem)
            AddLine(strings, emptyItem);
        AddEntries(strings, nullptr, false);
    }

    void FillStrings(TStringObjects<T>& strings, const QString& emptyText, T* emptyItem, bool doClear) const
    {
        if (!FGetString)
            return;
        if (doClear)
            strings.clear();
        strings.append({emptyText, emptyItem});
        AddEntries(strings, nullptr, false);
    }

    void FillStrings(TStringObjects<T>& strings, const QList<T*>& extraBefore, const QList<T*>& extraBehind = {}) const
    {
        if (!FGetString)
            return;
        strings.clear();
        for (T* item : extraBefore)
            if (item)
                AddLine(strings, item);
        AddEntries(strings, nullptr, true);
        for (T* item : extraBehind)
            if (item)
                AddLine(strings, item);
    }

    void FillStringsExclude(TStringObjects<T>& strings, const T* exclude, bool doClear) const
    {
        if (!FGetString)
            return;
        if (doClear)
            strings.clear();
        AddEntries(strings, exclude, false);
    }

    // List-view items: caption and item; the caption is taken as it comes.
    void FillListItems(TStringObjects<T>& listItems, const T* exclude) const
    {
        if (!FGetString)
            return;
        listItems.clear();
        for (T* item : FList)
            if (item && item != exclude)
                listItems.append({FGetString(item), item});
    }

private:
    bool HasCompare() const { return bool(FCompare); }
    int Compare(const T* item, const T* key) const { return FCompare ? FCompare(item, key, FData) : 0; }

    void CheckListIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(errmsg::ListIndexError(), index);
    }

    void Dispose(T*& item)
    {
        if (FFreeItem) {
            FFreeItem(item);
        } else {
            if (FClearString)
                FClearString(item);
            delete item;
        }
        item = nullptr;
    }

    // Bulk disposal skips nil entries and NoItem and goes on past a failing item.
    void DisposeAll()
    {
        for (T*& item : FList) {
            if (item && item != FNoItem) {
                try {
                    Dispose(item);
                } catch (...) {
                }
                item = nullptr;
            }
        }
    }

    void AddLine(TStringObjects<T>& strings, T* item) const
    {
        const QString text = FGetString(item);
        // An empty line would collapse in list boxes.
        strings.append({text.isEmpty() ? QStringLiteral(" ") : text, item});
    }

    void AddEntries(TStringObjects<T>& strings, const T* exclude, bool skipNoItem) const
    {
        for (T* item : FList) {
            if (!item || item == exclude || (skipNoItem && item == FNoItem))
                continue;
            AddLine(strings, item);
        }
    }

    std::vector<T*> FList;
    bool FAutoFree = false;
    bool FSorted = false;
    TSortListCompare FCompare;
    TSortListGetString FGetString;
    TSortListClearString FClearString;
    TSortListFreeItem FFreeItem;
    TSortListSameItems FSameItems;
    T* FNoItem = nullptr;
    uint32_t FData = 0;
};
