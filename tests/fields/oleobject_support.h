// An embedded object as an older layout stores it: a small compound file whose class stream names the class, in
// the container's stream form (signature, drawing aspect, length) or bare.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>

namespace oletest {

inline void put32(QByteArray& Data, int At, uint32_t Value)
{
    qToLittleEndian<uint32_t>(Value, Data.data() + At);
}

inline void put16(QByteArray& Data, int At, uint16_t Value)
{
    qToLittleEndian<uint16_t>(Value, Data.data() + At);
}

// The class stream: its fixed head, the user type, a registered clipboard format by name, the program identifier.
inline QByteArray classStream(const QByteArray& UserType, const QByteArray& ProgId)
{
    QByteArray s(28, '\0');
    put32(s, 4, 0xFFFE0001);
    const auto string = [&](const QByteArray& Text) {
        QByteArray length(4, '\0');
        put32(length, 0, uint32_t(Text.size() + 1));
        s += length + Text + QByteArray(1, '\0');
    };
    string(UserType);
    string("Embed Source");
    string(ProgId);
    return s;
}

// Sectors of 512 bytes: 0 the allocation table, 1 the directory, 2 the small-block table, 3 the small blocks
// (where the class stream lies, as in real files, for it is short).
inline QByteArray compoundFile(const QByteArray& UserType, const QByteArray& ProgId)
{
    const QByteArray stream = classStream(UserType, ProgId);
    QByteArray file(512 * 5, '\0');
    const char magic[8] = {char(0xD0), char(0xCF), char(0x11), char(0xE0),
                           char(0xA1), char(0xB1), char(0x1A), char(0xE1)};
    file.replace(0, 8, QByteArray(magic, 8));
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, 3);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, 9);
    put16(file, 0x20, 6);
    put32(file, 0x2C, 1);          // allocation table sectors
    put32(file, 0x30, 1);          // first directory sector
    put32(file, 0x38, 4096);       // small streams below this
    put32(file, 0x3C, 2);          // first small-block table sector
    put32(file, 0x40, 1);          // small-block table sectors
    put32(file, 0x44, 0xFFFFFFFE); // no further table list
    put32(file, 0x4C, 0);          // the allocation table is sector 0
    for (int i = 1; i < 109; ++i)
        put32(file, 0x4C + i * 4, 0xFFFFFFFF);
    const int fat = 512, dir = 1024, miniFat = 1536, mini = 2048;
    for (int i = 0; i < 128; ++i)
        put32(file, fat + i * 4, 0xFFFFFFFF);
    put32(file, fat + 0, 0xFFFFFFFD);
    put32(file, fat + 4, 0xFFFFFFFE);
    put32(file, fat + 8, 0xFFFFFFFE);
    put32(file, fat + 12, 0xFFFFFFFE);
    const int blocks = int((stream.size() + 63) / 64);
    for (int i = 0; i < 128; ++i)
        put32(file, miniFat + i * 4, i + 1 < blocks ? uint32_t(i + 1) : i + 1 == blocks ? 0xFFFFFFFE : 0xFFFFFFFF);
    const auto entry = [&](int Index, const QString& Name, int Type, uint32_t Start, uint32_t Size) {
        const int at = dir + Index * 128;
        for (int i = 0; i < Name.size(); ++i)
            put16(file, at + i * 2, Name[i].unicode());
        put16(file, at + 0x40, uint16_t((Name.size() + 1) * 2));
        file[at + 0x42] = char(Type);
        put32(file, at + 0x44, 0xFFFFFFFF);
        put32(file, at + 0x48, 0xFFFFFFFF);
        put32(file, at + 0x4C, Index == 0 ? 1 : 0xFFFFFFFF);
        put32(file, at + 0x74, Start);
        put32(file, at + 0x78, Size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 3, uint32_t(blocks * 64));
    entry(1, QStringLiteral("\u0001CompObj"), 2, 0, uint32_t(stream.size()));
    file.replace(mini, stream.size(), stream);
    return file;
}

// The container's stream form: signature, drawing aspect 1, the length, the compound file.
inline QByteArray framed(const QByteArray& File)
{
    QByteArray head(12, '\0');
    put32(head, 0, 0x434F4442);
    put32(head, 4, 1);
    put32(head, 8, uint32_t(File.size()));
    return head + File;
}

} // namespace oletest
