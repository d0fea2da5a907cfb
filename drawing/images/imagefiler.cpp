// Pictures, point arrays and colour arrays as filer values.
#include "drawing/images/imagefiler.h"

#include "foundation/filer.h"

#include <QtEndian>

namespace {

// A point takes two Float values of at least two bytes each (an Int8 form).
constexpr qint64 MinPointBytes = 4;
// A colour takes one Int64 value of at least two bytes.
constexpr qint64 MinColorBytes = 2;

// Both callers have consumed the vaBinary tag, so the reader must stand on the four-byte
// little-endian length: 10 01 00 00 asks for 272 bytes.
std::optional<TDecodedImage> ReadImageBytes(TReader& reader)
{
    uchar count[4];
    reader.Read(count, 4);
    return DecodeImage(reader.ReadBytes(qFromLittleEndian<int32_t>(count)));
}

} // namespace

void WriteGPBitmapAs(TWriter& writer, const QImage& bitmap, TImageKind kind, int quality)
{
    if (kind == ikUnknown)
        return;
    writer.WriteBinary(EncodeImage(bitmap, kind, quality));
}

void WriteGPBitmap(TWriter& writer, const TDecodedImage& bitmap, TImageKind kind)
{
    if (kind == ikUnknown)
        kind = bitmap.RawFormat;
    WriteGPBitmapAs(writer, bitmap.Image, kind, 100);
}

std::optional<TDecodedImage> ReadGPBitmap(TReader& reader)
{
    // NextValue only looks at the tag. Another kind of value therefore stays whole for whoever
    // reads next, and ReadValue takes the tag once it is known to fit.
    if (reader.NextValue() != vaBinary)
        return std::nullopt;
    reader.ReadValue();
    return ReadImageBytes(reader);
}

std::optional<TDecodedImage> ReadGPImage(TReader& reader)
{
    if (reader.ReadValue() != vaBinary)
        return std::nullopt;
    return ReadImageBytes(reader);
}

void WritePointFArray(TWriter& writer, const TQPointFArray& points)
{
    writer.WriteInteger(int32_t(points.size()));
    for (const QPointF& p : points) {
        writer.WriteFloat(p.x());
        writer.WriteFloat(p.y());
    }
}

TQPointFArray ReadPointFArray(TReader& reader)
{
    // The count comes from the stream, so CheckCount has to run before the vector is allocated:
    // cast to size_t, a negative count would become a gigantic size.
    const int32_t count = reader.ReadInteger();
    reader.CheckCount(count, MinPointBytes);
    TQPointFArray points(static_cast<size_t>(count));
    for (QPointF& p : points) {
        p.setX(reader.ReadFloat());
        p.setY(reader.ReadFloat());
    }
    return points;
}

void WriteGPColors(TWriter& writer, const TGPColors& colors)
{
    writer.WriteInteger(int32_t(colors.size()));
    for (TARGB c : colors)
        writer.WriteInteger(int64_t(c));
}

TGPColors ReadGPColors(TReader& reader)
{
    // The count is checked before it sizes the vector, as in ReadPointFArray. Each colour is read
    // as 64 bits because an opaque one such as 0xFF000000 exceeds the positive int32_t range. The
    // mask keeps the low 32 bits, so a colour stored sign-extended as -16777216 also comes back as
    // 0xFF000000.
    const int32_t count = reader.ReadInteger();
    reader.CheckCount(count, MinColorBytes);
    TGPColors colors(static_cast<size_t>(count));
    for (TARGB& c : colors)
        c = TARGB(uint64_t(reader.ReadInt64()) & 0xFFFFFFFFu);
    return colors;
}
