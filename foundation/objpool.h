// Object pool: the ordered, optionally owning, sorted and locked container of the program's objects.
#pragma once

#include "foundation/pointerlist.h"
#include "foundation/sortlist.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The combination operators of TObjPool::Assign; "destination" is the pool being assigned to.
enum TListAssignOp {
    laCopy,       // the source's entries
    laAnd,        // entries in both
    laOr,         // entries in either, the pool's first
    laXor,        // entries in exactly one
    laSrcUnique,  // the pool's entries that the source lacks
    laDestUnique, // the source's entries that the pool lacks
};

enum TDirection { FromBeginning, FromEnd };

// An ordered list of object pointers. AutoFree: the pool deletes the objects it holds. ThreadSave:
// every mutating or searching operation runs under a re-entrant lock. A compare callback keeps the
// pool sorted and searchable by key; a get-string callback fills displays. Lookups that find nothing
// give NoItem (nil unless set), never an exception.
template <typename T>
class TObjPool : public TPointerList<T> {
    using Base = TPointerList<T>;
    using typename Base::Locker;
    using Base::FList;
    using Base::FAutoFree;
    using Base::FSorted;
    using Base::FCompare;
    using Base::FGetString;
    using Base::FSameItems;
    using Base::FData;
    using Base::FNoItem;

public:
    // Compares an entry (first) with a key object (second).
    using TListSortCompare = std::function<int(const T* item, const T* key)>;
    // As above with the pool's data word; also serves bound methods.
    using TSortListCompare = typename Base::CompareFn;
    using TObjPoolGetString = typename Base::GetStringFn;
    using TObjPoolSameItems = typename Base::SameItemsFn;

    // A hit of Find is the first of a run of equal entries, so Add puts an object before its equals.
    TObjPool(bool autoFree, bool threadSave) : Base(autoFree, false, false)
    {
        if (threadSave)
            this->MakeLock();
    }
    TObjPool(TObjPoolGetString getString, bool autoFree, bool threadSave) : TObjPool(autoFree, threadSave)
    {
        FGetString = std::move(getString);
    }
    TObjPool(TListSortCompare compare, TObjPoolGetString getString, bool autoFree, bool threadSave)
        : TObjPool(autoFree, threadSave)
    {
        if (compare)
            FCompare = [compare = std::move(compare)](const T* item, const T* key, uint32_t) {
                return compare(item, key);
            };
        FGetString = std::move(getString);
        FSorted = bool(FCompare);
    }
    TObjPool(TSortListCompare compare, TObjPoolGetString getString, bool autoFree, bool threadSave)
        : TObjPool(autoFree, threadSave)
    {
        FCompare = std::move(compare);
        FGetString = std::move(getString);
        FSorted = bool(FCompare);
    }

    ~TObjPool() override
    {
        Locker lock(this);
        if (FAutoFree)
            this->DisposeFrom(0);
        FList.clear();
    }

    using Base::Count;
    using Base::IndexOfKey;
    using Base::Items;
    using Base::LockList;
    using Base::Sort;
    using Base::UnlockList;

    // Shrinking an owning pool deletes the entries beyond the new count; growing appends nil entries.
    void SetCount(int count)
    {
        Locker lock(this);
        FSorted = false;
        if (count < 0)
            throw EListError(errmsg::ListIndexError(), count);
        if (FAutoFree && count < Count())
            this->DisposeFrom(count);
        FList.resize(size_t(count), nullptr);
    }

    // Turning it on sorts, and stays on only when there is a compare callback.
    void SetSorted(bool value)
    {
        if (!FSorted && value)
            Sort();
        else
            FSorted = value;
    }

    // --- adding and removing

    // Adds only when no entry has the object's key; -1 (and the caller keeps the object) otherwise.
    int AddNew(T* obj)
    {
        if (IndexOfKey(obj) >= 0)
            return -1;
        return this->Add(obj);
    }

    // An owning pool deletes the object first; should that fail, the entry stays.
    void Delete(int index) override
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
        FList.clear();
    }

    void Clear()
    {
        Locker lock(this);
        if (FAutoFree)
            this->DisposeFrom(0);
        FList.clear();
    }

    // Trades entries with another pool of the same kind; each keeps its own callbacks, lock and ownership.
    void SwapEntries(TObjPool& other)
    {
        Locker lock(this);
        Locker otherLock(&other);
        std::swap(FList, other.FList);
        std::swap(FSorted, other.FSorted);
    }

    // Deletes every entry except NoItem whatever AutoFree says.
    void FreeAndClear()
    {
        this->DisposeFrom(0);
        FList.clear();
    }

    // --- order

    void Exchange(int index1, int index2)
    {
        if (Count() <= 1)
            return;
        FSorted = false;
        this->CheckListIndex(index1);
        this->CheckListIndex(index2);
        std::swap(FList[size_t(index1)], FList[size_t(index2)]);
    }

    void Move(int curIndex, int newIndex)
    {
        FSorted = false;
        Locker lock(this);
        this->MoveEntry(curIndex, newIndex);
    }

    void MoveFirst(T* obj)
    {
        MoveTo(
            obj, [](int) { return 0; }, true);
    }
    void MoveUp(T* obj)
    {
        MoveTo(
            obj, [](int i) { return i - 1; }, true);
    }
    void MoveDown(T* obj)
    {
        MoveTo(
            obj, [](int i) { return i + 1; }, false);
    }
    void MoveLast(T* obj)
    {
        MoveTo(
            obj, [this](int) { return Count() - 1; }, false);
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
        const std::vector<T*> other = *from; // a copy, so that Assign (self) is safe
        auto in = [](const std::vector<T*>& list, const T* obj) {
            return std::find(list.begin(), list.end(), obj) != list.end();
        };
        switch (op) {
        case laCopy: FList = other; break;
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

    // --- lookups

    T* SearchObject(const T* obj, const TListSortCompare& compare) const
    {
        Locker lock(this);
        if (compare)
            for (T* entry : FList)
                if (compare(entry, obj) == 0)
                    return entry;
        return FNoItem;
    }

    int IndexOfItem(const T* item, TDirection direction) const
    {
        if (direction == FromBeginning)
            return this->IndexOf(item);
        for (int i = Count() - 1; i >= 0; --i)
            if (this->Matches(FList[size_t(i)], item))
                return i;
        return -1;
    }

protected:
    void DisposeItem(T*& item) override
    {
        delete item;
        item = nullptr;
    }

private:
    int IndexOfReference(const T* obj) const
    {
        const auto it = std::find(FList.begin(), FList.end(), obj);
        return it == FList.end() ? -1 : int(it - FList.begin());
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
            this->MoveEntry(index, target(index));
    }
};
