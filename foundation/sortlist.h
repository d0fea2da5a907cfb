// Sorted item list with compare, naming and disposal callbacks.
#pragma once

#include "foundation/errors.h"
#include "foundation/pointerlist.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Negative, zero or positive as a sorts before, with or after b: what a compare callback answers.
template <typename T>
int CompareOrder(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A list of items, sorted when it has a compare callback. Lookups that find nothing give NoItem or -1.
// Items are disposed of (FreeItem, else ClearString and delete) only while AutoFree is set.
template <typename T>
class TSortList : public TPointerList<T> {
    using Base = TPointerList<T>;
    using Base::FList;
    using Base::FAutoFree;
    using Base::FSorted;
    using Base::FCompare;
    using Base::FGetString;
    using Base::FData;
    using Base::FNoItem;

public:
    // Negative, zero or positive as Item sorts before, with or after Key; Data is the list's data word.
    using TSortListCompare = typename Base::CompareFn;
    using TSortListGetString = typename Base::GetStringFn;
    // Releases what an item holds before the item itself goes.
    using TSortListClearString = std::function<void(T* item)>;
    using TSortListCloneItem = std::function<T*(const T* item)>;
    using TSortListFreeItem = std::function<void(T*& item)>;
    using TSortListDelete = std::function<bool(const T* item)>;
    using TSortListSameItems = typename Base::SameItemsFn;

    // A hit of Find is the first equal entry the bisection meets; empty display lines become a blank.
    TSortList() : Base(false, true, true) {}
    TSortList(TSortListCompare compare, TSortListGetString getString, TSortListClearString clearString, bool autoFree)
        : Base(autoFree, true, true), FClearString(std::move(clearString))
    {
        FSorted = bool(compare);
        FCompare = std::move(compare);
        FGetString = std::move(getString);
    }
    TSortList(TSortListCompare compare, TSortListGetString getString, TSortListFreeItem freeItem)
        : Base(bool(freeItem), true, true), FFreeItem(std::move(freeItem))
    {
        FSorted = bool(compare);
        FCompare = std::move(compare);
        FGetString = std::move(getString);
    }
    ~TSortList() override
    {
        if (FAutoFree)
            this->DisposeFrom(0);
    }

    using Base::Count;
    using Base::FindItem;
    using Base::IndexOf;
    using Base::IndexOfKey;
    using Base::Items;
    using Base::Sort;

    // --- the plain list underneath

    void Exchange(int index1, int index2)
    {
        this->CheckListIndex(index1);
        this->CheckListIndex(index2);
        std::swap(FList[size_t(index1)], FList[size_t(index2)]);
    }
    void Move(int curIndex, int newIndex) { this->MoveEntry(curIndex, newIndex); }

    // --- properties

    void SetSorted(bool value)
    {
        if (!FSorted && value)
            Sort();
        FSorted = value;
    }

    // --- adding and removing

    int AddNew(T* item)
    {
        const int index = IndexOf(item);
        return index >= 0 ? index : this->Add(item);
    }

    void Delete(int index) override
    {
        if (index < 0 || index >= Count())
            throw EListError(errmsg::IndexOutOfBounds(), index);
        T* item = FList[size_t(index)];
        if (FAutoFree && item) {
            try {
                DisposeItem(item);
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

    void DeleteItems(const TSortListDelete& canDelete)
    {
        if (!canDelete)
            return;
        for (int i = Count() - 1; i >= 0; --i)
            if (canDelete(FList[size_t(i)]))
                Delete(i);
    }

    void RemoveItem(T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            this->Remove(index);
    }

    void RemoveItems(const TSortListDelete& canDelete)
    {
        if (!canDelete)
            return;
        for (int i = Count() - 1; i >= 0; --i)
            if (canDelete(FList[size_t(i)]))
                this->Remove(i);
    }

    virtual void Clear()
    {
        if (FAutoFree)
            this->DisposeFrom(0);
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
                    DisposeItem(item);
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
                this->Add(copyProc(item));
            else
                FList.push_back(item);
        }
        if (FSorted)
            Sort();
    }

    // --- lookups

    // As Find by compareProc, but a hit gives the first of the run of equal entries.
    bool FindFirst(const T* key, int& index, const TSortListCompare& compareProc) const
    {
        if (!compareProc)
            return false;
        int lo;
        const bool found = this->Bisect(key, lo, compareProc, true);
        if (found)
            while (lo > 0 && compareProc(FList[size_t(lo - 1)], key, FData) == 0)
                --lo;
        index = lo;
        return found;
    }

    T* FindItem(const T* key, const TSortListCompare& sortProc) const
    {
        const int index = IndexOfKey(key, sortProc);
        return index >= 0 ? FList[size_t(index)] : FNoItem;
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

    // A one-off order by another callback; Sorted keeps its value.
    void Sort(const TSortListCompare& compareFunc)
    {
        if (!compareFunc)
            return;
        QuickSort(FList, [&](const T* a, const T* b) { return compareFunc(a, b, FData); });
    }

    // --- filling displays

    void FillList(std::vector<T*>& list) const { list = FList; }

protected:
    void DisposeItem(T*& item) override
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

private:
    TSortListClearString FClearString;
    TSortListFreeItem FFreeItem;
};
