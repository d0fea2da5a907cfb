// The range an input offers for a stored value, and bringing a value read from a file into it.
#pragma once

#include <algorithm>
#include <cmath>

struct TStoredRange {
    float Min;
    float Max;
};

// Value within [Low, High]; a value that is not a number reads as Low. Values no input gives can make drawing
// cost without bound, so readers bring them back into what the dialogs offer.
inline float ClampStored(float Value, float Low, float High)
{
    return std::isnan(Value) ? Low : std::clamp(Value, Low, High);
}

inline float ClampStored(float Value, const TStoredRange& Range)
{
    return ClampStored(Value, Range.Min, Range.Max);
}
