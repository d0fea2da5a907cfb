// The list operations of the per-character tables (rotations, offsets, colours): count, delete, insert, move.
#pragma once

#include <algorithm>
#include <vector>

// Indices outside the list change nothing.
template <typename T>
inline void listSetCount(std::vector<T>& list, int count)
{
    // A negative count empties the list. Entries added at the end are value-initialised, which is
    // 0 for numbers.
    list.resize(size_t(std::max(count, 0)), T{});
}

template <typename T>
inline void listDelete(std::vector<T>& list, int index)
{
    if (index >= 0 && index < int(list.size()))
        list.erase(list.begin() + index);
}

template <typename T>
inline void listInsert(std::vector<T>& list, const T& value, int index)
{
    // An index equal to the size is allowed and appends.
    if (index >= 0 && index <= int(list.size()))
        list.insert(list.begin() + index, value);
}

template <typename T>
inline void listMove(std::vector<T>& list, int fromIndex, int toIndex)
{
    const int n = int(list.size());
    if (fromIndex < 0 || fromIndex >= n || toIndex < 0 || toIndex >= n)
        return;
    // toIndex is the final position: moving 0 to 2 in A B C D gives B C A D. The second index j
    // walks the old list and steps over the moved entry, so the others keep their order.
    std::vector<T> moved(list.size());
    int j = 0;
    for (int i = 0; i < n; ++i) {
        if (i == toIndex) {
            moved[size_t(i)] = list[size_t(fromIndex)];
            continue;
        }
        if (j == fromIndex)
            ++j;
        moved[size_t(i)] = list[size_t(j++)];
    }
    list = std::move(moved);
}
