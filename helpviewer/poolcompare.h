// Compare routines of the help-file model's sorted object pools.
#pragma once

#include <cstdint>
#include <functional>

namespace helpviewer {

inline int CompareInt(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Orders by identity, for pools that find the entries of an object.
inline int ComparePointer(const void* a, const void* b)
{
    return std::less<const void*>()(a, b) ? -1 : (std::less<const void*>()(b, a) ? 1 : 0);
}

} // namespace helpviewer
