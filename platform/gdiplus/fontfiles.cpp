// Font files read directly: the sfnt table directory, usable faces and faces cut out of collections.
#include "platform/gdiplus/fontfiles.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace fontfaces {

namespace {

// The sfnt table directory of a face within its file: where each table lies, offsets from the file start.
struct TSfntDirectory {
    // Zero cannot mark a missing face, because a plain font file starts its only face there.
    qsizetype start = -1;                         // the face's offset table; -1 when the file holds no such sfnt face
    std::vector<std::array<uint32_t, 4>> records; // tag, checksum, offset, length, in file order
};

// Reads the directory through Read (offset, length), which gives fewer bytes past the end.
TSfntDirectory readSfntDirectory(const std::function<QByteArray(qsizetype, qsizetype)>& read, int index)
{
    // Every early return hands back this empty directory, so callers see start -1 and no records.
    TSfntDirectory dir;
    const QByteArray header = read(0, 16);
    TTableReader h{header};
    qsizetype start = 0;
    if (header.startsWith("ttcf")) {
        if (index < 0 || uint32_t(index) >= h.u32(8))
            return dir;
        // The face offsets follow a 12-byte collection header, four bytes each: index 2 lies at
        // byte 20.
        const QByteArray offset = read(12 + 4 * qsizetype(index), 4);
        start = TTableReader{offset}.u32(0);
    } else if (index != 0) {
        return dir;
    }
    // The bytes stay in a named variable because TTableReader keeps only a reference to them.
    const QByteArray offsetTable = read(start, 12);
    TTableReader o{offsetTable};
    const uint32_t version = o.u32(0);
    if (!o.has(0, 12) || (version != 0x00010000 && version != 0x4F54544F && version != 0x74727565)) // 1.0, OTTO, true
        return dir;
    const int count = o.u16(4);
    const QByteArray records = read(start + 12, qsizetype(count) * 16);
    TTableReader r{records};
    // A directory cut short is rejected whole, so no record is filled with the zeros of reads past
    // the end.
    if (!r.has(0, qsizetype(count) * 16))
        return dir;
    // Set only after all checks, so a start of 0 or more means the records are complete.
    dir.start = start;
    for (int i = 0; i < count; ++i)
        dir.records.push_back({r.u32(16 * i), r.u32(16 * i + 4), r.u32(16 * i + 8), r.u32(16 * i + 12)});
    return dir;
}

constexpr uint32_t tag(const char (&name)[5])
{
    // Packs four characters in file byte order, "head" giving 0x68656164. Shorter names need their
    // padding space, as in "CFF "; the uint8_t casts keep a negative char from spreading its sign
    // bits.
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8
           | uint8_t(name[3]);
}

} // namespace

bool faceIsUsable(const QString& fileName, int index)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    auto read = [&file](qsizetype offset, qsizetype length) {
        return offset >= 0 && length >= 0 && file.seek(offset) ? file.read(length) : QByteArray();
    };
    const TSfntDirectory dir = readSfntDirectory(read, index);
    bool metrics = false, outlines = false;
    uint16_t unitsPerEm = 0;
    for (const auto& [name, checksum, offset, length] : dir.records) {
        metrics |= name == tag("hhea") && length >= 36;
        outlines |= name == tag("glyf") || name == tag("CFF ") || name == tag("CFF2");
        // The em size is at byte 18 of head. A short read gives 0, which fails the final test.
        if (name == tag("head") && length >= 54)
            unitsPerEm = TTableReader{read(offset, 54)}.u16(18);
    }
    return metrics && outlines && unitsPerEm > 0;
}

QList<QByteArray> readTableHeads(const QString& fileName, int index, const QList<QPair<uint32_t, qsizetype>>& tables)
{
    // Sized before anything can fail, so callers may index one entry per request even when the
    // file does not open.
    QList<QByteArray> result(tables.size());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    auto read = [&file](qsizetype offset, qsizetype length) {
        return offset >= 0 && length >= 0 && file.seek(offset) ? file.read(length) : QByteArray();
    };
    const TSfntDirectory dir = readSfntDirectory(read, index);
    for (qsizetype i = 0; i < tables.size(); ++i)
        for (const auto& [name, checksum, offset, length] : dir.records)
            if (name == tables[i].first) {
                // A request for 82 bytes of a 78-byte table returns 78, so callers must check the
                // size they got.
                result[i] = read(offset, std::min<qsizetype>(length, tables[i].second));
                break;
            }
    return result;
}

QByteArray faceOfCollection(const QByteArray& data, int index)
{
    if (!data.startsWith("ttcf"))
        return data;
    auto read = [&data](qsizetype offset, qsizetype length) { return data.mid(offset, length); };
    const TSfntDirectory dir = readSfntDirectory(read, index);
    if (dir.start < 0)
        return QByteArray();
    // The 12-byte header can be copied unchanged because the number of tables stays the same.
    QByteArray font = data.mid(dir.start, 12);
    QByteArray body;
    auto put32 = [&font](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            font.append(char(uint8_t(v >> shift)));
    };
    // Offsets must now count from the start of the new file. The header and directory take 12 + 16
    // * n bytes, a multiple of 4, so padding the body alone keeps each table aligned.
    const qsizetype bodyStart = 12 + 16 * qsizetype(dir.records.size());
    for (const auto& [name, checksum, offset, length] : dir.records) {
        // Widened before adding, so that on 64-bit builds two large 32-bit values cannot wrap
        // round and pass the test.
        if (qsizetype(offset) + qsizetype(length) > data.size())
            return QByteArray();
        put32(name);
        put32(checksum);
        // Taken before the table is appended. With three tables the body starts at 60; a first
        // table of 10 bytes is padded to 12, putting the second at 72.
        put32(uint32_t(bodyStart + body.size()));
        put32(length);
        body.append(data.constData() + offset, qsizetype(length));
        // The outer remainder turns a padding of 4 into 0 when the body is already aligned. The
        // recorded length leaves the padding out.
        body.append(QByteArray((4 - body.size() % 4) % 4, '\0'));
    }
    return font + body;
}

} // namespace fontfaces
