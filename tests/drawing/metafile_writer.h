// Test-side metafile writer: WMF and EMF fixtures built record by record.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mftest {

// Little-endian values appended to a byte array.
struct TBytes {
    // Public, so a chained temporary such as TBytes().U16(1).U32(2).Data can hand over its bytes
    // at the end of the expression.
    QByteArray Data;
    TBytes& U8(int v)
    {
        // The cast keeps the low eight bits, so 0x1FF is stored as 0xFF and -1 as 0xFF, without
        // any range check.
        Data.append(char(uint8_t(v)));
        return *this;
    }
    // Takes an int so that negative coordinates come out in two's complement: -5 gives FB FF.
    // Anything beyond 16 bits is cut off silently, for example 65537 becomes 1.
    TBytes& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    TBytes& U32(uint32_t v) { return U16(int(v & 0xFFFF)).U16(int(v >> 16)); }
    TBytes& I32(int32_t v) { return U32(uint32_t(v)); }
    TBytes& F32(float f)
    {
        uint32_t bits;
        // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000 and is
        // stored as 00 00 80 3F.
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    TBytes& Raw(const QByteArray& b)
    {
        Data.append(b);
        return *this;
    }
    TBytes& Words(std::initializer_list<int> words)
    {
        for (int w : words)
            U16(w);
        return *this;
    }
};

// Red goes into the lowest byte, as in a GDI COLORREF, so Rgb(255, 0, 0) is 0x0000FF and not the
// 0xFF0000 of a QRgb. The components are not masked; a value above 255 would spill into the next
// one.
inline uint32_t Rgb(int r, int g, int b)
{
    return uint32_t(r | (g << 8) | (b << 16));
}

// A packed bottom-up 24-bit DIB (info header and pixels) of the picture.
inline QByteArray Dib(const QImage& image)
{
    TBytes b;
    const int w = image.width(), h = image.height();
    // DIB rows end on a four-byte boundary. Five pixels need 15 bytes, (15 + 3) & ~3 gives 16, so
    // one padding byte follows each row.
    const int stride = (w * 3 + 3) & ~3;
    // The positive height declares the rows as bottom-up, which is why the loop below starts with
    // the last image row. 2835 pixels per metre is about 72 dpi.
    b.U32(40).I32(w).I32(h).U16(1).U16(24).U32(0).U32(uint32_t(stride * h)).I32(2835).I32(2835).U32(0).U32(0);
    for (int y = h - 1; y >= 0; --y) {
        int n = 0;
        for (int x = 0; x < w; ++x, n += 3) {
            const QRgb c = image.pixel(x, y);
            b.U8(qBlue(c)).U8(qGreen(c)).U8(qRed(c));
        }
        // After the pixel loop n equals w * 3, so this writes just the bytes missing up to the
        // stride.
        for (; n < stride; ++n)
            b.U8(0);
    }
    return b.Data;
}

// A packed bottom-up 1-bit DIB with black (0) and white (1) in its colour table: dark pixels are 0.
inline QByteArray MonoDib(const QImage& image)
{
    TBytes b;
    const int w = image.width(), h = image.height();
    // One bit per pixel, rounded up to whole 32-bit units: 33 pixels give (64 / 32) * 4 = 8 bytes.
    const int stride = ((w + 31) / 32) * 4;
    // Two colour entries of four bytes follow the 40-byte header, so the pixels start at byte 48.
    // TEmfWriter::PatternBrush relies on this layout.
    b.U32(40).I32(w).I32(h).U16(1).U16(1).U32(0).U32(uint32_t(stride * h)).I32(2835).I32(2835).U32(2).U32(0);
    b.U32(0x000000).U32(0xFFFFFF);
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1. The row
        // starts out zeroed, so dark pixels need no write.
        for (int x = 0; x < w; ++x)
            if (qGray(image.pixel(x, y)) >= 128)
                row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
        b.Raw(row);
    }
    return b.Data;
}

// WMF: records of 16-bit words, sizes in words; placeable with a frame, or plain.
class TWmfWriter {
public:
    // With the default null frame Finish leaves out the placeable header and inch has no effect.
    explicit TWmfWriter(QRect frame = QRect(), int inch = 1440) : FFrame(frame), FInch(inch) {}
    TWmfWriter& Record(int function, std::initializer_list<int> words)
    {
        return Record(function, TBytes().Words(words).Data);
    }
    // The other overload and the helpers below end up here. The size field counts words, including
    // two for itself and one for the function, so an odd parameter block first gets a zero byte.
    // Select has one parameter word and therefore size 4.
    TWmfWriter& Record(int function, const QByteArray& params)
    {
        QByteArray p = params;
        if (p.size() % 2)
            p.append('\0');
        TBytes r;
        r.U32(uint32_t(3 + p.size() / 2)).U16(function).Raw(p);
        FRecords += r.Data;
        // The file header states the largest record, so each record has to pass through here to be
        // counted.
        FMaxRecord = std::max<uint32_t>(FMaxRecord, uint32_t(3 + p.size() / 2));
        return *this;
    }
    // Objects.
    TWmfWriter& Pen(int style, int width, uint32_t colour)
    {
        return Record(0x02FA, TBytes().U16(style).U16(width).U16(0).U32(colour).Data);
    }
    TWmfWriter& Brush(int style, uint32_t colour, int hatch = 0)
    {
        return Record(0x02FC, TBytes().U16(style).U32(colour).U16(hatch).Data);
    }
    TWmfWriter& Font(int height, const QByteArray& face, int escapement = 0, int weight = 400, int width = 0)
    {
        TBytes b;
        // The escapement is written twice, the second time as the orientation, so the glyphs turn
        // along with the line. With the eight single-byte fields this makes 18 bytes, after which
        // the zero-terminated face name begins; Record evens out an odd length.
        b.U16(height)
            .U16(width)
            .U16(escapement)
            .U16(escapement)
            .U16(weight)
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(0);
        QByteArray name = face;
        name.append('\0');
        b.Raw(name);
        return Record(0x02FB, b.Data);
    }
    TWmfWriter& Select(int index) { return Record(0x012D, {index}); }
    TWmfWriter& Delete(int index) { return Record(0x01F0, {index}); }
    // Shapes in the order GDI takes them, written in the record's reversed order.
    TWmfWriter& Rectangle(int l, int t, int r, int b) { return Record(0x041B, {b, r, t, l}); }
    TWmfWriter& Ellipse(int l, int t, int r, int b) { return Record(0x0418, {b, r, t, l}); }
    // For records that begin with a point count. Unlike in the shapes above, each point keeps x
    // before y.
    TWmfWriter& Points(int function, std::initializer_list<QPoint> pts)
    {
        TBytes b;
        b.U16(int(pts.size()));
        for (const QPoint& p : pts)
            b.U16(p.x()).U16(p.y());
        return Record(function, b.Data);
    }
    // The record stores y first, so the arguments are swapped here and callers keep the usual x, y
    // order.
    TWmfWriter& WindowOrg(int x, int y) { return Record(0x020B, {y, x}); }
    TWmfWriter& WindowExt(int x, int y) { return Record(0x020C, {y, x}); }

    // Works on a copy of the records, so a writer can be finished repeatedly or extended
    // afterwards. Without the end record the size in the header still matches the bytes written.
    QByteArray Finish(bool withEnd = true) const
    {
        QByteArray records = FRecords;
        if (withEnd)
            records += TBytes().U32(3).U16(0).Data;
        TBytes out;
        if (!FFrame.isNull()) {
            TBytes head;
            // Right and bottom are computed as origin plus size because QRect::right() is one
            // less: a frame of QRect(0, 0, 100, 50) must store 100 and 50, not 99 and 49.
            head.U32(0x9AC6CDD7)
                .U16(0)
                .U16(FFrame.left())
                .U16(FFrame.top())
                .U16(FFrame.left() + FFrame.width())
                .U16(FFrame.top() + FFrame.height())
                .U16(FInch)
                .U32(0);
            // The checksum is the XOR of the ten words before it, 20 bytes in all. The casts to
            // uint8_t matter: a sign-extended byte from 0x80 upwards would disturb the high half
            // of the word.
            uint16_t sum = 0;
            for (int i = 0; i < 20; i += 2)
                sum ^= uint16_t(uint8_t(head.Data[i]) | (uint8_t(head.Data[i + 1]) << 8));
            head.U16(sum);
            out.Raw(head.Data);
        }
        // This header is 18 bytes long, hence the 9 words; the total covers header and records but
        // not the placeable header. The object count is fixed at 16, so a fixture should not hold
        // more objects than that at once.
        out.U16(1).U16(9).U16(0x0300).U32(uint32_t(9 + records.size() / 2)).U16(16).U32(FMaxRecord).U16(0);
        out.Raw(records);
        return out.Data;
    }

private:
    QRect FFrame;
    int FInch;
    QByteArray FRecords;
    // Starts at the size of the end record, three words, which Finish adds without going through
    // Record.
    uint32_t FMaxRecord = 3;
};

// EMF: a header with the frame (hundredths of a millimetre) and a reference device of 100 pixels
// per 10 mm, so one device pixel is a tenth of a millimetre.
class TEmfWriter {
public:
    explicit TEmfWriter(QRect frame) : FFrame(frame) {}
    TEmfWriter& Record(uint32_t type, const QByteArray& payload)
    {
        QByteArray p = payload;
        // EMF records are multiples of four bytes, and the stored size includes the padding: a
        // payload of 6 bytes grows to 8 and gives a size of 16.
        while (p.size() % 4)
            p.append('\0');
        FRecords += TBytes().U32(type).U32(uint32_t(8 + p.size())).Raw(p).Data;
        ++FCount;
        return *this;
    }
    TEmfWriter& Record(uint32_t type, std::initializer_list<int32_t> values)
    {
        TBytes b;
        for (int32_t v : values)
            b.I32(v);
        return Record(type, b.Data);
    }
    TEmfWriter& Pen(uint32_t index, int style, int width, uint32_t colour)
    {
        // The caller picks the object's index here, whereas a WMF record carries none. Index 0
        // stands for the metafile itself and Finish declares 16 handles, so 1 to 15 are usable.
        return Record(38, TBytes().U32(index).U32(uint32_t(style)).I32(width).I32(0).U32(colour).Data);
    }
    TEmfWriter& Brush(uint32_t index, int style, uint32_t colour, int hatch = 0)
    {
        return Record(39, TBytes().U32(index).U32(uint32_t(style)).U32(colour).U32(uint32_t(hatch)).Data);
    }
    TEmfWriter& Font(uint32_t index, int height, const QString& face, int escapement = 0, int width = 0)
    {
        TBytes b;
        b.U32(index).I32(height).I32(width).I32(escapement).I32(escapement).I32(400);
        b.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
        // The face name fills a fixed field of 32 UTF-16 units, with zeros after its end. A name
        // of 32 or more characters is cut and has no terminator.
        for (int i = 0; i < 32; ++i)
            b.U16(i < face.size() ? face[i].unicode() : 0);
        return Record(82, b.Data);
    }
    TEmfWriter& Select(uint32_t index) { return Record(37, TBytes().U32(index).Data); }
    TEmfWriter& Rect(uint32_t type, QRect r)
    {
        // QRect(10, 20, 30, 40) is written as 10, 20, 40, 60: the far edges are origin plus size.
        return Record(type, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    // Poly records: 32-bit points for types below 85, 16-bit ones above.
    TEmfWriter& Poly(uint32_t type, const std::vector<QPoint>& pts)
    {
        TBytes b;
        // The bounding rectangle is left at zero, so a reader has to take the extent from the
        // points.
        b.I32(0).I32(0).I32(0).I32(0).U32(uint32_t(pts.size()));
        for (const QPoint& p : pts) {
            // Type 85 itself already belongs to the 16-bit records. PolyPoly draws the same line.
            if (type < 85)
                b.I32(p.x()).I32(p.y());
            else
                b.U16(p.x()).U16(p.y());
        }
        return Record(type, b.Data);
    }
    TEmfWriter& PolyPoly(uint32_t type, const std::vector<std::vector<QPoint>>& polys)
    {
        TBytes b;
        uint32_t total = 0;
        for (const auto& p : polys)
            total += uint32_t(p.size());
        // The counts of all polygons come before the first point. A triangle and a quadrilateral
        // give 2, 7, then 3, 4, then seven points in a row.
        b.I32(0).I32(0).I32(0).I32(0).U32(uint32_t(polys.size())).U32(total);
        for (const auto& p : polys)
            b.U32(uint32_t(p.size()));
        for (const auto& poly : polys)
            for (const QPoint& p : poly) {
                if (type < 85)
                    b.I32(p.x()).I32(p.y());
                else
                    b.U16(p.x()).U16(p.y());
            }
        return Record(type, b.Data);
    }
    // Dx, when given, holds each character's advance.
    TEmfWriter& TextW(QPoint ref, const QString& text, const std::vector<int>& dx = {})
    {
        TBytes b;
        // Offsets count from the start of the record: 8 bytes of type and size, 68 of fixed fields
        // and 8 of padding put the string at 84. A change to the fields below has to be repeated
        // in this sum.
        const uint32_t offString = 8 + 68 + 8;
        // The advances follow the string at the next multiple of four. For "abc" the string takes
        // 6 bytes, rounded up to 8, so they start at 92; without advances the offset is 0.
        const uint32_t offDx = dx.empty() ? 0 : uint32_t(offString + ((2 * text.size() + 3) & ~3));
        b.I32(0).I32(0).I32(0).I32(0).U32(1).F32(1).F32(1);
        b.I32(ref.x())
            .I32(ref.y())
            .U32(uint32_t(text.size()))
            .U32(offString)
            .U32(0)
            .I32(0)
            .I32(0)
            .I32(0)
            .I32(0)
            .U32(offDx);
        b.U32(0).U32(0); // padding up to the string
        for (QChar ch : text)
            b.U16(ch.unicode());
        // Brings the write position to the value computed for offDx; the 8 stands for the type and
        // size that Record puts in front.
        while ((b.Data.size() + 8) % 4)
            b.U8(0);
        // Needs one entry per character of the text; the lengths are not compared.
        for (int advance : dx)
            b.I32(advance);
        return Record(84, b.Data);
    }
    // EXTCREATEPEN with a solid brush; Entries are the dashes and gaps of a pen of the user's style.
    TEmfWriter& ExtPen(uint32_t index, uint32_t style, int width, uint32_t colour, const std::vector<int>& entries = {})
    {
        TBytes b;
        // The four zeros after the index are the offsets and sizes of a brush bitmap, which a
        // solid pen lacks. The entry count must match the values appended below.
        b.U32(index)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(style)
            .U32(uint32_t(width))
            .U32(0)
            .U32(colour)
            .U32(0)
            .U32(uint32_t(entries.size()));
        for (int e : entries)
            b.U32(uint32_t(e));
        return Record(95, b.Data);
    }
    // A pattern brush of a packed DIB: CREATEDIBPATTERNBRUSHPT, or CREATEMONOBRUSH when Mono.
    TEmfWriter& PatternBrush(uint32_t index, const QByteArray& dib, bool mono = false)
    {
        // Byte 14 of the info header is the low byte of the bit count. One bit means two palette
        // entries, 40 + 8 = 48; other depths are taken to have no palette. The length test
        // protects the read of that byte.
        const uint32_t header = dib.size() > 32 && uint8_t(dib[14]) == 1 ? 48 : 40;
        TBytes b;
        // Record header and six fields take 32 bytes, so the DIB starts at 32 and its pixels at 32
        // plus the header. The DIB must be at least as long as its header, or the unsigned
        // subtraction wraps.
        b.U32(index).U32(0).U32(32).U32(header).U32(32 + header).U32(uint32_t(dib.size()) - header).Raw(dib);
        return Record(mono ? 93 : 94, b.Data);
    }
    // A 24-bit picture stretched over Dest (STRETCHDIBITS) with a raster operation.
    TEmfWriter& StretchDib(QRect dest, const QImage& image, uint32_t rop = 0x00CC0020)
    {
        const QByteArray dib = Dib(image);
        // Eighteen fields of four bytes make the 72. The info header thus lies at 80 and the
        // pixels at 120, matching the order in which Dib writes them.
        const uint32_t offBmi = 8 + 72, cbBmi = 40, offBits = offBmi + cbBmi;
        TBytes b;
        b.I32(0)
            .I32(0)
            .I32(0)
            .I32(0)
            .I32(dest.left())
            .I32(dest.top())
            .I32(0)
            .I32(0)
            .I32(image.width())
            .I32(image.height())
            .U32(offBmi)
            .U32(cbBmi)
            .U32(offBits)
            .U32(uint32_t(dib.size() - 40))
            .U32(0)
            .U32(rop)
            .I32(dest.width())
            .I32(dest.height());
        b.Raw(dib);
        return Record(81, b.Data);
    }

    QByteArray Finish(bool withEnd = true) const
    {
        QByteArray records = FRecords;
        // The end record repeats its size of 20 in its last field, so a reader can find its start
        // from the end of the file.
        if (withEnd)
            records += TBytes().U32(14).U32(20).U32(0).U32(16).U32(20).Data;
        TBytes h;
        // Bounds in device pixels (tenths of a millimetre here), the frame, " EMF", version, size,
        // records, handles, reserved, no description, no palette, device 1000 px over 100 mm.
        h.U32(1).U32(88);
        // Hundredths of a millimetre divided by ten give device pixels; the integer division drops
        // the rest, so 1234 becomes 123.
        h.I32(FFrame.left() / 10)
            .I32(FFrame.top() / 10)
            .I32((FFrame.left() + FFrame.width()) / 10)
            .I32((FFrame.top() + FFrame.height()) / 10);
        h.I32(FFrame.left()).I32(FFrame.top()).I32(FFrame.left() + FFrame.width()).I32(FFrame.top() + FFrame.height());
        // The header is 88 bytes long, and that number appears both in its own size field and in
        // the file size. The two added to the record count are the header and the end record,
        // which do not pass through Record.
        h.U32(0x464D4520).U32(0x10000).U32(uint32_t(88 + records.size())).U32(uint32_t(FCount + 2)).U16(16).U16(0);
        h.U32(0).U32(0).U32(0).I32(1000).I32(1000).I32(100).I32(100);
        return h.Data + records;
    }

private:
    QRect FFrame;
    QByteArray FRecords;
    int FCount = 0;
};

} // namespace mftest
