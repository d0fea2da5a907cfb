// A small set of enumeration members (up to 32), one bit per ordinal: the document's set types.
#pragma once

#include <cstdint>
#include <initializer_list>

template <typename E>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> Members)
    {
        for (E m : Members)
            FBits |= bit(m);
    }
    static constexpr TEnumSet FromBits(uint32_t Bits)
    {
        TEnumSet s;
        s.FBits = Bits;
        return s;
    }

    constexpr bool Contains(E Member) const { return (FBits & bit(Member)) != 0; }
    constexpr void Include(E Member) { FBits |= bit(Member); }
    constexpr void Exclude(E Member) { FBits &= ~bit(Member); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr uint32_t Bits() const { return FBits; }
    friend constexpr bool operator==(const TEnumSet&, const TEnumSet&) = default;

private:
    // Ordinals outside 0..31 belong to no set.
    static constexpr uint32_t bit(E Member)
    {
        const int ordinal = int(Member);
        return ordinal >= 0 && ordinal < 32 ? uint32_t(1) << ordinal : 0;
    }

    uint32_t FBits = 0;
};
