// Object pool: the ordered, optionally owning, sorted and locked container of the program's objects.
#pragma once

#include "foundation/errors.h"
#include "foundation/sortlist.h"

#include <QRecursiveMutex>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The combination operators of TObjPool::Assign; "destination" is the pool being assigned to.
enum TListAssignOp {
    laCopy,        // the source's entries
    laAnd,         // entries in both
    laOr,          // entries in either, the pool's first
    laXor,         // entries in exactly one
    laSrcUnique,   // the pool's entries that the source lacks
    laDestUnique,  // the source's entries that the pool lacks
};

enum TDirection { FromBeginning, FromEnd };

// An ordered list of object pointers. AutoFree: the pool deletes the objects it holds. ThreadSave:
// every mutating or searching operation runs under a re-entrant lock. A compare callback keeps the
// pool sorted and searchable by key; a get-string callback fills displays. Lookups that find nothing
// give NoItem (nil unless set), never an exception.
template <typename T>
class TObjPool {
public:
    // Compares an entry (first) with a key object (second).
    using TListSortCompare = std::function<int(const T* item, const T* key)>;
    // As above with the pool's data word; also serves bound methods.
    using TSortListCompare = std::function<int(const T* item, const T* key, uint32_t data)>;
    using TObjPoolGetString = std::function<QString(const T* obj)>;
    using TObjPoolSameItems = std::function<bool(const T* item1, const T* item2)>;

    TObjPool(bool autoFree, bool threadSave)
        : FAutoFree(autoFree)
    {
        if (threadSave)
            FLock = std::make_unique<QRecursiveMutex>();
    }
    TObjPool(TObjPoolGetString getString, bool autoFree, bool threadSave)
        : TObjPool(autoFree, threadSave)
    {
        FGetString = std::move(getString);
    }
    TObjPool(TListSortCompare compare, TObjPoolGetString getString, bool autoFree, bool threadSave)
        : TObjPool(autoFree, threadSave)
    {
        FListCompare = std::move(compare);
        FGetString = std::move(getString);
        FSorted = bool(FListCompare);
    }
    TObjPool(TSortListCompare compare, TObjPoolGetString getString, bool autoFree, bool threadSave)
        : TObjPool(autoFree, threadSave)
    {
        FSortCompare = std::move(compare);
        FGetString = std::move(getString);
        FSorted = bool(FSortCompare);
    }

    virtual ~TObjPool()
    {
        Locker lock(this);
        if (FAutoFree)
            FreeEntries(0);
        FList.clear();
    }

    TObjPool(const TObjPool&) = delete;
    TObjPool& operator=(const TObjPool&) = delete;

    // --- properties

    int Count() const { return int(FList.size()); }

    // Shrinking an owning pool deletes the entries beyond the new count; growing appends nil entries.
    void SetCount(int count)
    {
        Locker lock(this);
        FSorted = false;
        if (count < 0)
            throw EListError(errmsg::ListIndexError(), count);
        if (FAutoFree && count < Count())
            FreeEntries(count);
        FList.resize(size_t(count), nullptr);
    }

    T* Items(int index) const
    {
        CheckListIndex(index);
        return FList[size_t(index)];
    }
    T* operator[](int index) const { return Items(index); }

    // Replaces an entry; the old object is not deleted and Sorted keeps its value.
    void SetItem(int index, T* obj)
    {
        Locker lock(this);
        CheckListIndex(index);
        FList[size_t(index)] = obj;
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
    // Turning it on sorts, and stays on only when there is a compare callback.
    void SetSorted(bool value)
    {
        if (!FSorted && value)
            Sort();
        else
            FSorted = value;
    }
    const TObjPoolSameItems& SameItems() const { return FSameItems; }
    void SetSameItems(TObjPoolSameItems sameItems) { FSameItems = std::move(sameItems); }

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

    // --- adding and removing

    // A sorted pool puts the object before the entries that compare equal to it.
    int Add(T* obj)
    {
        Locker lock(this);
        int index = Count();
        if (FSorted)
            Find(obj, index);
        FList.insert(FList.begin() + index, obj);
        return index;
    }

    // Adds only when no entry has the object's key; -1 (and the caller keeps the object) otherwise.
    int AddNew(T* obj)
    {
        if (IndexOfKey(obj) >= 0)
            return -1;
        return Add(obj);
    }

    void Insert(int index, T* obj)
    {
        Locker lock(this);
        if (index < 0 || index > Count())
            throw EListError(errmsg::IndexOutOfBounds(), index);
        if (FSorted)
            Add(obj);
        else
            FList.insert(FList.begin() + index, obj);
    }

    // An owning pool deletes the object first; should that fail, the entry stays.
    void Delete(int index)
    {
        Locker lock(this);
        if (index < 0 || index >= Count())
            throw EListError(errmsg::IndexOutOfBounds(), index);
        if (FAutoFree)
            delete FList[size_t(index)];
        FList.erase(FList.begin() + index);
    }

    void DeleteItem(T* obj)
    {
        Locker lock(this);
        const int index = IndexOfReference(obj);
        if (index >= 0)
            Delete(index);
    }

    void DeleteWithKey(const T* obj)
    {
        Locker lock(this);
        const int index = IndexOfKey(obj);
        if (index >= 0)
            Delete(index);
    }

    // Takes the entry out without deleting it.
    T* Remove(int index)
    {
        Locker lock(this);
        T* obj = Items(index);
        FList.erase(FList.begin() + index);
        return obj;
    }

    void RemoveItem(T* obj)
    {
        Locker lock(this);
        const int index = IndexOfReference(obj);
        if (index >= 0)
            FList.erase(FList.begin() + index);
    }

    void RemoveAll()
    {
        Locker lock(this);
        while (!FList.empty())
            FList.pop_back();
    }

    void Clear()
    {
        Locker lock(this);
        if (FAutoFree)
            FreeEntries(0);
        FList.clear();
    }

    // Deletes every entry except NoItem whatever AutoFree says.
    void FreeAndClear()
    {
        FreeEntries(0);
        FList.clear();
    }

    // --- order

    void Exchange(int index1, int index2)
    {
        if (Count() <= 1)
            return;
        FSorted = false;
        CheckListIndex(index1);
        CheckListIndex(index2);
        std::swap(FList[size_t(index1)], FList[size_t(index2)]);
    }

    void Move(int curIndex, int newIndex)
    {
        FSorted = false;
        Locker lock(this);
        MoveEntry(curIndex, newIndex);
    }

    void MoveFirst(T* obj) { MoveTo(obj, [](int) { return 0; }, true); }
    void MoveUp(T* obj) { MoveTo(obj, [](int i) { return i - 1; }, true); }
    void MoveDown(T* obj) { MoveTo(obj, [](int i) { return i + 1; }, false); }
    void MoveLast(T* obj) { MoveTo(obj, [this](int) { return Count() - 1; }, false); }

    void Reverse()
    {
        if (Count() < 2)
            return;
        FSorted = false;
        for (int i = 0; i <= (Count() - 1) / 2; ++i)
            std::swap(FList[size_t(i)], FList[size_t(Count() - 1 - i)]);
    }

    // Sorts by the pool's own callback; Sorted tells whether there was one.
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

    // One-off orders: afterwards the pool no longer follows its own callback.
    void Sort(const TListSortCompare& compare)
    {
        Locker lock(this);
        if (compare)
            QuickSort(FList, compare);
        FSorted = false;
    }
    void Sort(const TSortListCompare& compare)
    {
        Locker lock(this);
        if (compare)
            QuickSort(FList, [&](const T* a, const T* b) { return compare(a, b, FData); });
        FSorted = false;
    }

    // Combines source (or, with listB, listB into source's entries) into this pool; shares references.
    void Assign(const TObjPool& source, TListAssignOp op = laCopy, const TObjPool* listB = nullptr)
    {
        Locker lock(this);
        const std::vector<T*>* from = &source.FList;
        if (listB) {
            FList = source.FList;
            from = &listB->FList;
        }
        const std::vector<T*> other = *from;  // a copy, so that Assign (self) is safe
        auto in = [](const std::vector<T*>& list, const T* obj) { return std::find(list.begin(), list.end(), obj) != list.end(); };
        switch (op) {
        case laCopy:
            FList = other;
            break;
        case laAnd:
            for (int i = Count() - 1; i >= 0; --i)
                if (!in(other, FList[size_t(i)]))
                    FList.erase(FList.begin() + i);
            break;
        case laOr:
            for (T* obj : other)
                if (!in(FList, obj))
                    FList.push_back(obj);
            break;
        case laXor: {
            std::vector<T*> extra;
            for (T* obj : other)
                if (!in(FList, obj))
                    extra.push_back(obj);
            for (int i = Count() - 1; i >= 0; --i)
                if (in(other, FList[size_t(i)]))
                    FList.erase(FList.begin() + i);
            FList.insert(FList.end(), extra.begin(), extra.end());
            break;
        }
        case laSrcUnique:
            for (int i = Count() - 1; i >= 0; --i)
                if (in(other, FList[size_t(i)]))
                    FList.erase(FList.begin() + i);
            break;
        case laDestUnique: {
            // Collected from the end, so the result runs backwards.
            std::vector<T*> unique;
            for (int i = int(other.size()) - 1; i >= 0; --i)
                if (!in(FList, other[size_t(i)]))
                    unique.push_back(other[size_t(i)]);
            FList = unique;
            break;
        }
        }
        if (FSorted)
            Sort();
    }

    // Puts newItem in the place of the entry with oldItem's key; nothing is deleted.
    void ChangeItems(const T* oldItem, T* newItem)
    {
        Locker lock(this);
        const int index = IndexOfKey(oldItem);
        if (index >= 0)
            FList[size_t(index)] = newItem;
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

    // Bisection to the first entry not below obj: index is the first of a run of equal entries,
    // or the insertion place when none compares equal.
    bool Find(const T* obj, int& index) const
    {
        Locker lock(this);
        if (!HasCompare())
            return false;
        int lo = 0;
        int hi = Count() - 1;
        bool found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) >> 1;
            const int c = Compare(FList[size_t(mid)], obj);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0)
                    found = true;
            }
        }
        index = lo;
        return found;
    }

    int IndexOfKey(const T* obj) const
    {
        Locker lock(this);
        if (!HasCompare())
            return -1;
        if (FSorted) {
            int index;
            return Find(obj, index) ? index : -1;
        }
        for (int i = 0; i < Count(); ++i)
            if (Compare(FList[size_t(i)], obj) == 0)
                return i;
        return -1;
    }

    T* FindItem(const T* obj) const
    {
        Locker lock(this);
        const int index = IndexOfKey(obj);
        return index >= 0 ? FList[size_t(index)] : FNoItem;
    }

    T* SearchObject(const T* obj, const TListSortCompare& compare) const
    {
        Locker lock(this);
        if (compare)
            for (T* entry : FList)
                if (compare(entry, obj) == 0)
                    return entry;
        return FNoItem;
    }

    // By SameItems when set, else by reference.
    int IndexOf(const T* item) const { return IndexOfItem(item, FromBeginning); }

    int IndexOfItem(const T* item, TDirection direction) const
    {
        auto matches = [&](const T* entry) { return FSameItems ? FSameItems(entry, item) : entry == item; };
        if (direction == FromBeginning) {
            for (int i = 0; i < Count(); ++i)
                if (matches(FList[size_t(i)]))
                    return i;
        } else {
            for (int i = Count() - 1; i >= 0; --i)
                if (matches(FList[size_t(i)]))
                    return i;
        }
        return -1;
    }

    // --- filling displays (only with a get-string callback)

    void FillStrings(TStringObjects<T>& strings, T* emptyObject, bool doClear) const
    {
        if (!FGetString)
            return;
        Locker lock(this);
        if (doClear)
            strings.clear();
        if (emptyObject)
            strings.append({FGetString(emptyObject), emptyObject});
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
        for (T* obj : extraBefore)
            if (obj)
                strings.append({FGetString(obj), obj});
        AddEntries(strings, nullptr, true);
        for (T* obj : extraBehind)
            if (obj)
                strings.append({FGetString(obj), obj});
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

    // List-view items: caption and object.
    void FillListItems(TStringObjects<T>& listItems, const T* exclude) const
    {
        if (!FGetString)
            return;
        Locker lock(this);
        listItems.clear();
        AddEntries(listItems, exclude, false);
    }

private:
    // Holds the pool's lock for a scope; also released when the operation raises.
    class Locker {
    public:
        explicit Locker(const TObjPool* pool) : FPool(pool) { FPool->LockList(); }
        ~Locker() { FPool->UnlockList(); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        const TObjPool* FPool;
    };

    bool HasCompare() const { return FListCompare || FSortCompare; }
    int Compare(const T* item, const T* key) const
    {
        if (FListCompare)
            return FListCompare(item, key);
        if (FSortCompare)
            return FSortCompare(item, key, FData);
        return 0;
    }

    void CheckListIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(errmsg::ListIndexError(), index);
    }

    int IndexOfReference(const T* obj) const
    {
        const auto it = std::find(FList.begin(), FList.end(), obj);
        return it == FList.end() ? -1 : int(it - FList.begin());
    }

    void MoveEntry(int curIndex, int newIndex)
    {
        if (curIndex == newIndex)
            return;
        CheckListIndex(newIndex);
        T* obj = Items(curIndex);
        FList.erase(FList.begin() + curIndex);
        FList.insert(FList.begin() + newIndex, obj);
    }

    // Moves a present object towards the front (or back) when it is not there yet; absent ones stay absent.
    template <typename Target>
    void MoveTo(T* obj, Target target, bool towardsFront)
    {
        FSorted = false;
        Locker lock(this);
        const int index = IndexOfReference(obj);
        if (index < 0)
            return;
        if (towardsFront ? index > 0 : index < Count() - 1)
            MoveEntry(index, target(index));
    }

    // Deletes entries from first to the end, skipping NoItem; one failing destructor does not stop the rest.
    void FreeEntries(int first)
    {
        for (size_t i = size_t(first); i < FList.size(); ++i) {
            T*& obj = FList[i];
            if (obj && obj != FNoItem) {
                try {
                    delete obj;
                } catch (...) {
                }
            }
            obj = nullptr;
        }
    }

    void AddEntries(TStringObjects<T>& strings, const T* exclude, bool skipNoItem) const
    {
        for (T* obj : FList) {
            if (!obj || obj == exclude || (skipNoItem && obj == FNoItem))
                continue;
            strings.append({FGetString(obj), obj});
        }
    }

    std::vector<T*> FList;
    std::unique_ptr<QRecursiveMutex> FLock;
    bool FAutoFree = false;
    bool FSorted = false;
    TListSortCompare FListCompare;
    TSortListCompare FSortCompare;
    TObjPoolGetString FGetString;
    TObjPoolSameItems FSameItems;
    uint32_t FData = 0;
    T* FNoItem = nullptr;
};
