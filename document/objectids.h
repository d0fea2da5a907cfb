// The IDs of fields and layers: the range a stored ID must lie in, and the next free one without overflow.
#pragma once

#include <cstdint>
#include <limits>

// One below the largest integer, so that the highest ID plus one still fits.
constexpr int MaxObjectID = std::numeric_limits<int32_t>::max() - 1;

// IDs read from a file outside this range are replaced by fresh ones.
constexpr bool IsValidObjectID(int ID)
{
    return ID >= 1 && ID <= MaxObjectID;
}

// The highest ID plus one; once the highest has reached the end of the range, the lowest ID not taken.
// IdAt(i) gives the i-th of Count IDs in ascending order.
template <typename IdAt>
int NextObjectID(int Count, IdAt idAt)
{
    if (Count == 0)
        return 1;
    const int highest = idAt(Count - 1);
    if (highest < 1)
        return 1;
    if (highest < MaxObjectID)
        return highest + 1;
    int free = 1;
    for (int i = 0; i < Count && idAt(i) <= free; ++i)
        if (idAt(i) == free)
            ++free;
    return free;
}
