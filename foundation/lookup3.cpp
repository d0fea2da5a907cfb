// lookup3's hashlittle, taken byte by byte so it gives the same result on every alignment.
#include "foundation/lookup3.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

constexpr uint32_t Rot(uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

// clang-format off
inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
    a -= c; a ^= Rot(c, 4);  c += b;
    b -= a; b ^= Rot(a, 6);  a += c;
    c -= b; c ^= Rot(b, 8);  b += a;
    a -= c; a ^= Rot(c, 16); c += b;
    b -= a; b ^= Rot(a, 19); a += c;
    c -= b; c ^= Rot(b, 4);  b += a;
}

inline void Final(uint32_t& a, uint32_t& b, uint32_t& c)
{
    c ^= b; c -= Rot(b, 14);
    a ^= c; a -= Rot(c, 11);
    b ^= a; b -= Rot(a, 25);
    c ^= b; c -= Rot(b, 16);
    a ^= c; a -= Rot(c, 4);
    b ^= a; b -= Rot(a, 14);
    c ^= b; c -= Rot(b, 24);
}
// clang-format on

// Little-endian word of up to four bytes.
inline uint32_t Word(const uint8_t* k, size_t n)
{
    uint32_t w = 0;
    for (size_t i = 0; i < n; ++i)
        w |= uint32_t(k[i]) << (8 * i);
    return w;
}

} // namespace

uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal)
{
    uint32_t a, b, c;
    a = b = c = 0xdeadbeef + uint32_t(Length) + InitVal;
    const auto* k = static_cast<const uint8_t*>(Key);
    while (Length > 12) {
        a += Word(k, 4);
        b += Word(k + 4, 4);
        c += Word(k + 8, 4);
        Mix(a, b, c);
        Length -= 12;
        k += 12;
    }
    if (Length == 0)
        return c; // zero-length tails need no final mixing
    a += Word(k, std::min<size_t>(Length, 4));
    if (Length > 4)
        b += Word(k + 4, std::min<size_t>(Length - 4, 4));
    if (Length > 8)
        c += Word(k + 8, Length - 8);
    Final(a, b, c);
    return c;
}

int32_t HashUtf16(const char16_t* Data, size_t Count)
{
    if constexpr (std::endian::native == std::endian::little)
        return int32_t(HashLittle(Data, Count * 2, 0));
    // The bytes are taken in little-endian order whatever the machine.
    std::vector<uint8_t> bytes(Count * 2);
    for (size_t i = 0; i < Count; ++i) {
        bytes[2 * i] = uint8_t(Data[i] & 0xFF);
        bytes[2 * i + 1] = uint8_t(Data[i] >> 8);
    }
    return int32_t(HashLittle(bytes.data(), bytes.size(), 0));
}

int32_t HashText(const QString& Text)
{
    return HashUtf16(reinterpret_cast<const char16_t*>(Text.utf16()), size_t(Text.size()));
}
