// Font files read directly: big-endian table reads, the sfnt table directory, which faces the layer can use,
// and single faces cut out of collection files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace fontfaces {

// Big-endian reads that give 0 past the end: font tables are trusted less than their length says.
struct TTableReader {
    const QByteArray& data;
    bool has(qsizetype offset, qsizetype size) const
    {
        return offset >= 0 && size >= 0 && offset + size <= data.size();
    }
    uint8_t u8(qsizetype o) const { return has(o, 1) ? uint8_t(data[o]) : 0; }
    uint16_t u16(qsizetype o) const { return has(o, 2) ? uint16_t(u8(o) << 8 | u8(o + 1)) : 0; }
    int16_t s16(qsizetype o) const { return int16_t(u16(o)); }
    uint32_t u32(qsizetype o) const { return has(o, 4) ? uint32_t(u16(o)) << 16 | u16(o + 2) : 0; }
};

// True when the face Index of the file is one the layer can measure and Qt can draw: an sfnt face whose head
// table gives an em size, with horizontal metrics and TrueType or CFF outlines. Only the headers are read.
bool faceIsUsable(const QString& fileName, int index);

// The first bytes (at most the length asked) of tables of the face Index, in the order asked; a table the
// face lacks comes back empty. Only the table directory and those bytes are read, not the whole file.
QList<QByteArray> readTableHeads(const QString& fileName, int index, const QList<QPair<uint32_t, qsizetype>>& tables);

// The face Index of a collection file as a font file of its own (Qt loads only the first face of a file);
// other files come back as they are, a damaged collection as nothing.
QByteArray faceOfCollection(const QByteArray& data, int index);

} // namespace fontfaces
