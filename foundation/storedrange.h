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

// The range an input offers for a stored whole number (a count, a percentage).
struct TStoredIntRange {
    int Min;
    int Max;
};

inline int ClampStored(int Value, const TStoredIntRange& Range)
{
    return std::clamp(Value, Range.Min, Range.Max);
}

// An angle in degrees turned by whole turns into Low .. Low + 360, the one turn an input offers: a stored turn keeps
// its look. What is not finite reads as Fallback.
inline double WrapStoredDegrees(double Value, double Low, double Fallback = 0)
{
    if (!std::isfinite(Value))
        return Fallback;
    if (Value >= Low && Value <= Low + 360)
        return Value;
    const double turned = std::fmod(Value - Low, 360.0);
    return Low + (turned < 0 ? turned + 360 : turned);
}
