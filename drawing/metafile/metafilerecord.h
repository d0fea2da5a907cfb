// Bounded little-endian reading of one metafile record: every access is checked against its bytes.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cstdint>
#include <cstring>

// A record's field lies outside its bytes.
struct EMetafileRecord {};

// Reads integers, floats, points and rectangles out of a byte block that it points at but does not
// own, so the block must outlive the reader. The accessors reach memory only after Need has
// accepted the range, directly or through U8, U16 and U32, and otherwise throw EMetafileRecord.
// Callers can therefore decode fields straight away and catch that one type around the whole
// record.
class TMetafileRecord {
public:
    TMetafileRecord(const char* data, qsizetype size) : FData(reinterpret_cast<const uint8_t*>(data)), FSize(size) {}

    qsizetype Size() const { return FSize; }
    void Need(qsizetype offset, qsizetype count) const
    {
        // Subtracting offset from FSize, instead of adding count to offset, cannot overflow. With
        // 10 bytes, offset 8 accepts a count of 2 and throws for 3.
        if (offset < 0 || count < 0 || offset > FSize || count > FSize - offset)
            throw EMetafileRecord();
    }
    uint8_t U8(qsizetype offset) const
    {
        Need(offset, 1);
        return FData[offset];
    }
    uint16_t U16(qsizetype offset) const
    {
        Need(offset, 2);
        return uint16_t(FData[offset] | (FData[offset + 1] << 8));
    }
    int16_t I16(qsizetype offset) const { return int16_t(U16(offset)); }
    uint32_t U32(qsizetype offset) const
    {
        Need(offset, 4);
        return uint32_t(FData[offset]) | (uint32_t(FData[offset + 1]) << 8) | (uint32_t(FData[offset + 2]) << 16)
               | (uint32_t(FData[offset + 3]) << 24);
    }
    int32_t I32(qsizetype offset) const { return int32_t(U32(offset)); }
    float F32(qsizetype offset) const
    {
        const uint32_t bits = U32(offset);
        float value;
        static_assert(sizeof value == sizeof bits);
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QByteArray Bytes(qsizetype offset, qsizetype count) const
    {
        Need(offset, count);
        return QByteArray(reinterpret_cast<const char*>(FData + offset), count);
    }
    // Count elements of ElementSize bytes from Offset, checked before anything is allocated.
    void NeedArray(qsizetype offset, int64_t count, qsizetype elementSize) const
    {
        // Dividing the remaining bytes bounds count before the multiplication below, so the
        // product cannot overflow. Ten bytes left hold two elements of 4 bytes, and a count of 3
        // throws.
        if (count < 0 || count > (FSize - std::min(offset, FSize)) / elementSize)
            throw EMetafileRecord();
        Need(offset, qsizetype(count) * elementSize);
    }
    // Points of 32-bit or 16-bit coordinates.
    QPointF Point32(qsizetype offset) const { return QPointF(I32(offset), I32(offset + 4)); }
    QPointF Point16(qsizetype offset) const { return QPointF(I16(offset), I16(offset + 2)); }
    // RECTL: left, top, right, bottom.
    QRectF Rect32(qsizetype offset) const
    {
        return QRectF(QPointF(I32(offset), I32(offset + 4)), QPointF(I32(offset + 8), I32(offset + 12)));
    }

private:
    const uint8_t* FData;
    qsizetype FSize;
};
