// A small writer of filer values for hand-made records: each value spelled out from the encoding's rules.
#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>

// The layout version the writers store today.
constexpr int CurrentLayoutVersion = 37;

class TRecordBytes {
public:
    TRecordBytes& integer(int32_t v)
    {
        if (v >= -128 && v <= 127) {
            put(0x02);
            put(uint8_t(int8_t(v)));
        } else if (v >= -32768 && v <= 32767) {
            put(0x03);
            le(uint64_t(uint16_t(int16_t(v))), 2);
        } else {
            put(0x04);
            le(uint64_t(uint32_t(v)), 4);
        }
        return *this;
    }
    // A colour: the 64-bit kind only above the signed 32-bit range.
    TRecordBytes& color(uint32_t c)
    {
        if (c <= 0x7FFFFFFFu)
            return integer(int32_t(c));
        put(0x13);
        le(uint64_t(c), 8);
        return *this;
    }
    TRecordBytes& boolean(bool v)
    {
        put(v ? 0x09 : 0x08);
        return *this;
    }
    // The 10-byte extended form of a single: 64-bit significand with its integer bit, then sign and exponent.
    TRecordBytes& real(float f)
    {
        put(0x05);
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        const uint32_t sign = bits >> 31;
        const int exponent = int((bits >> 23) & 0xFF);
        const uint32_t fraction = bits & 0x7FFFFF;
        if (exponent == 0 && fraction == 0) {
            le(0, 8);
            le(uint64_t(sign << 15), 2);
            return *this;
        }
        const uint64_t significand = (uint64_t(0x800000 | fraction)) << 40;
        le(significand, 8);
        le(uint64_t((sign << 15) | uint32_t(exponent - 127 + 16383)), 2);
        return *this;
    }
    TRecordBytes& utf8(const QString& s)
    {
        const QByteArray u = s.toUtf8();
        put(0x14);
        le(uint64_t(u.size()), 4);
        FBytes += u;
        return *this;
    }
    TRecordBytes& ascii(const QByteArray& s)
    {
        put(0x06);
        put(uint8_t(s.size()));
        FBytes += s;
        return *this;
    }
    TRecordBytes& raw(const QByteArray& b)
    {
        FBytes += b;
        return *this;
    }
    const QByteArray& bytes() const { return FBytes; }

private:
    void put(uint8_t b) { FBytes.append(char(b)); }
    void le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            put(uint8_t(v >> (8 * i)));
    }
    QByteArray FBytes;
};
