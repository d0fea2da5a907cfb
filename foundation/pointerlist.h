// Ordered list of item pointers with compare, naming and lock: the common ground of TObjPool and TSortList.
#pragma once

#include "foundation/errors.h"

#include <QList>
#include <QPair>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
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

// The two containers differ in how a bisection ends, how items are disposed of and how display lines
// are made; everything else lives here once. With a lock every operation runs under it (re-entrant).
template <typename T>
class TPointerList {
public:
    // Negative, zero or positive as item sorts before, with or after key; data is the list's data word.
    using CompareFn = std::function<int(const T* item, const T* key, uint32_t data)>;
    using GetStringFn = std::function<QString(const T* item)>;
    using SameItemsFn = std::function<bool(const T* item1, const T* item2)>;

    virtual ~TPointerList() = default;

    TPointerList(const TPointerList&) = delete;
    TPointerList& operator=(const TPointerList&) = delete;

    // --- properties

    int Count() const { return int(FList.size()); }

    T* Items(int index) const
    {
        CheckListIndex(index);
        return FList[size_t(index)];
    }
    T* operator[](int index) const { return Items(index); }

    // Replaces an entry; the old item is not disposed of and Sorted keeps its value.
    void SetItem(int index, T* item)
    {
        Locker lock(this);
        CheckListIndex(index);
        FList[size_t(index)] = item;
    }

    int Capacity() const { return int(FList.capacity()); }
    void SetCapacity(int capacity) { FList.reserve(size_t(qMax(capacity, 0))); }
    uint32_t Data() const { return FData; }
    void SetData(uint32_t data) { FData = data; }
    const std::vector<T*>& List() const { return FList; }
    T* NoItem() const { return FNoItem; }
    void SetNoItem(T* item) { FNoItem = item; }
    bool AutoFree() const { return FAutoFree; }
    bool Sorted() const { return FSorted; }
    const SameItemsFn& SameItems() const { return FSameItems; }
    void SetSameItems(SameItemsFn sameItems) { FSameItems = std::move(sameItems); }

    // --- adding and removing

    // A sorted list puts the item where Find places it; without a compare callback it is appended.
    virtual int Add(T* item)
    {
        Locker lock(this);
        int index = Count();
        if (FSorted)
            Find(item, index);
        FList.insert(FList.begin() + index, item);
        return index;
    }

    void Insert(int index, T* item)
    {
        Locker lock(this);
        if (index < 0 || index > Count())
            throw EListError(errmsg::IndexOutOfBounds(), index);
        if (FSorted)
            Add(item);
        else
            FList.insert(FList.begin() + index, item);
    }

    virtual void Delete(int index) = 0;

    void DeleteWithKey(const T* key)
    {
        Locker lock(this);
        const int index = IndexOfKey(key);
        if (index >= 0)
            Delete(index);
    }

    // Takes the entry out without disposing of it.
    T* Remove(int index)
    {
        Locker lock(this);
        T* item = Items(index);
        FList.erase(FList.begin() + index);
        return item;
    }

    // Puts newItem in the place of the entry with oldItem's key; nothing is disposed of.
    void ChangeItems(const T* oldItem, T* newItem)
    {
        Locker lock(this);
        const int index = IndexOfKey(oldItem);
        if (index >= 0)
            FList[size_t(index)] = newItem;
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

    // Sorts by the list's own callback; Sorted tells whether there was one.
    void Sort()
    {
        Locker lock(this);
        if (!HasCompare()) {
            FSorted = false;
            return;
        }
        QuickSort(FList, [this](const T* a, const T* b) { return Compare(a, b); });
        FSorted = true;
    }

    // --- lookups

    T* First() const
    {
        Locker lock(this);
        return FList.empty() ? FNoItem : FList.front();
    }
    T* Last() const
    {
        Locker lock(this);
        return FList.empty() ? FNoItem : FList.back();
    }

    // Bisection by the list's callback; on a miss index is the insertion place. Which of a run of equal
    // entries a hit gives depends on the container (see the constructor).
    bool Find(const T* key, int& index) const
    {
        Locker lock(this);
        if (!HasCompare())
            return false;
        return Bisect(key, index, FCompare, FStopAtHit);
    }

    int IndexOfKey(const T* key) const
    {
        Locker lock(this);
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

    T* FindItem(const T* key) const
    {
        Locker lock(this);
        const int index = IndexOfKey(key);
        return index >= 0 ? FList[size_t(index)] : FNoItem;
    }

    // By SameItems when set, else by the very pointer.
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Matches(FList[size_t(i)], item))
                return i;
        return -1;
    }

    // --- filling displays (only with a get-string callback)

    void FillStrings(TStringObjects<T>& strings, T* emptyItem, bool doClear) const
    {
        if (!FGetString)
            return;
        Locker lock(this);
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
        Locker lock(this);
        if (doClear)
            strings.clear();
        strings.append({emptyText, emptyItem});
        AddEntries(strings, nullptr, false);
    }

    void FillStrings(TStringObjects<T>& strings, const QList<T*>& extraBefore, const QList<T*>& extraBehind = {}) const
    {
        if (!FGetString)
            return;
        Locker lock(this);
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
        Locker lock(this);
        if (doClear)
            strings.clear();
        AddEntries(strings, exclude, false);
    }

    // List-view items: caption and item; the caption is taken as it comes.
    void FillListItems(TStringObjects<T>& listItems, const T* exclude) const
    {
        if (!FGetString)
            return;
        Locker lock(this);
        listItems.clear();
        for (T* item : FList)
            if (item && item != exclude)
                listItems.append({FGetString(item), item});
    }

protected:
    // stopAtHit: a bisection ends at the first equal entry it meets (else it goes on to the first of
    // the run of equal entries). blankLines: display lines of empty text become one blank, so that
    // they do not collapse in list boxes.
    TPointerList(bool autoFree, bool stopAtHit, bool blankLines)
        : FAutoFree(autoFree), FStopAtHit(stopAtHit), FBlankLines(blankLines)
    {
    }

    // Holds the list's lock for a scope; also released when the operation raises.
    class Locker {
    public:
        explicit Locker(const TPointerList* list) : FOwner(list) { FOwner->LockList(); }
        ~Locker() { FOwner->UnlockList(); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        const TPointerList* FOwner;
    };

    void MakeLock() { FLock = std::make_unique<QRecursiveMutex>(); }
    void LockList() const
    {
        if (FLock)
            FLock->lock();
    }
    void UnlockList() const
    {
        if (FLock)
            FLock->unlock();
    }

    bool HasCompare() const { return bool(FCompare); }
    int Compare(const T* item, const T* key) const { return FCompare ? FCompare(item, key, FData) : 0; }
    bool Matches(const T* entry, const T* item) const { return FSameItems ? FSameItems(entry, item) : entry == item; }

    void CheckListIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(errmsg::ListIndexError(), index);
    }

    bool Bisect(const T* key, int& index, const CompareFn& compare, bool stopAtHit) const
    {
        int lo = 0;
        int hi = Count() - 1;
        bool found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) >> 1;
            const int c = compare(FList[size_t(mid)], key, FData);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    found = true;
                    if (stopAtHit) {
                        lo = mid;
                        break;
                    }
                }
            }
        }
        index = lo;
        return found;
    }

    void MoveEntry(int curIndex, int newIndex)
    {
        if (curIndex == newIndex)
            return;
        CheckListIndex(newIndex);
        T* item = Items(curIndex);
        FList.erase(FList.begin() + curIndex);
        FList.insert(FList.begin() + newIndex, item);
    }

    // Releases one item and clears the pointer; the containers dispose of items differently.
    virtual void DisposeItem(T*& item) = 0;

    // Disposes of entries from first to the end, skipping nil entries and NoItem; one failing item does
    // not stop the rest.
    void DisposeFrom(int first)
    {
        for (size_t i = size_t(first); i < FList.size(); ++i) {
            T*& item = FList[i];
            if (item && item != FNoItem) {
                try {
                    DisposeItem(item);
                } catch (...) {
                }
                item = nullptr;
            }
        }
    }

    void AddLine(TStringObjects<T>& strings, T* item) const
    {
        const QString text = FGetString(item);
        strings.append({FBlankLines && text.isEmpty() ? QStringLiteral(" ") : text, item});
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
    std::unique_ptr<QRecursiveMutex> FLock;
    bool FAutoFree = false;
    bool FSorted = false;
    CompareFn FCompare;
    GetStringFn FGetString;
    SameItemsFn FSameItems;
    T* FNoItem = nullptr;
    uint32_t FData = 0;

private:
    const bool FStopAtHit;
    const bool FBlankLines;
};
