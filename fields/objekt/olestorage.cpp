// The compound file of an embedded object, read only as far as its class name: header, sector chains, the
// directory, and the stream that names the class. Every count, index and length is checked against the data.
#include "fields/objekt/olestorage.h"


#include <algorithm>
#include <vector>

namespace olestorage {

namespace {

constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t NoStream = 0xFFFFFFFF;
constexpr int HeaderDifatEntries = 109;
constexpr int DirEntrySize = 128;
// Strings of the class stream are short; anything longer is damage.
constexpr uint32_t MaxClassStringLength = 1024;
const char Magic[8] = {char(0xD0), char(0xCF), char(0x11), char(0xE0), char(0xA1), char(0xB1), char(0x1A), char(0xE1)};

// Little-endian values at positions the callers have checked, byte by byte through at(): constData() may stand for
// the one-byte storage of an empty array, and the compiler's bounds check then warns of reads it takes to lie there.
uint16_t u16(const QByteArray& Data, qint64 At)
{
    return uint16_t(uint8_t(Data.at(At)) | uint8_t(Data.at(At + 1)) << 8);
}

uint32_t u32(const QByteArray& Data, qint64 At)
{
    return uint32_t(u16(Data, At)) | uint32_t(u16(Data, At + 2)) << 16;
}

class TCompoundFile {
public:
    explicit TCompoundFile(const QByteArray& Data) : FData(Data) { FValid = readHeader() && readFat(); }
    bool Valid() const { return FValid; }

    // The stream of that name (any directory entry), or an empty array.
    QByteArray Stream(const QString& Name) const
    {
        const QByteArray dir = chain(FFirstDirSector, -1);
        QByteArray rootStream;
        uint32_t rootStart = EndOfChain;
        qint64 rootSize = 0;
        for (qint64 at = 0; at + DirEntrySize <= dir.size(); at += DirEntrySize) {
            const int type = uint8_t(dir[at + 0x42]);
            const int nameBytes = std::min<int>(u16(dir, at + 0x40), 64);
            QString name;
            for (int i = 0; i + 1 < nameBytes; i += 2) {
                const char16_t c = u16(dir, at + i);
                if (c == 0)
                    break;
                name += QChar(c);
            }
            const uint32_t start = u32(dir, at + 0x74);
            const qint64 size = u32(dir, at + 0x78);
            if (type == 5) {
                rootStart = start;
                rootSize = size;
            } else if (type == 2 && name == Name) {
                if (size >= FMiniCutoff)
                    return chain(start, size);
                if (rootStream.isEmpty() && rootStart != EndOfChain)
                    rootStream = chain(rootStart, rootSize);
                return miniChain(start, size, rootStream);
            }
        }
        return {};
    }

private:
    bool readHeader()
    {
        if (FData.size() < 512 || !FData.startsWith(QByteArray(Magic, 8)))
            return false;
        const int shift = u16(FData, 0x1E);
        const int miniShift = u16(FData, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        FSectorSize = 1 << shift;
        FMiniSectorSize = 1 << miniShift;
        FFatSectors = u32(FData, 0x2C);
        FFirstDirSector = u32(FData, 0x30);
        FMiniCutoff = u32(FData, 0x38);
        FFirstMiniFat = u32(FData, 0x3C);
        FFirstDifat = u32(FData, 0x44);
        return FFatSectors <= uint32_t(FData.size() / FSectorSize);
    }

    // The sector's offset in the data, or -1 when it lies outside.
    qint64 sectorOffset(uint32_t Sector) const
    {
        const qint64 at = (qint64(Sector) + 1) * FSectorSize;
        return Sector < EndOfChain - 16 && at + FSectorSize <= FData.size() ? at : -1;
    }

    bool readFat()
    {
        std::vector<uint32_t> fatSectors;
        for (int i = 0; i < HeaderDifatEntries && fatSectors.size() < FFatSectors; ++i)
            fatSectors.push_back(u32(FData, 0x4C + i * 4));
        uint32_t difat = FFirstDifat;
        const qint64 perDifat = FSectorSize / 4 - 1;
        for (qint64 guard = 0; fatSectors.size() < FFatSectors && difat < EndOfChain - 16; ++guard) {
            const qint64 at = sectorOffset(difat);
            if (at < 0 || guard > FData.size() / FSectorSize)
                return false;
            for (qint64 i = 0; i < perDifat && fatSectors.size() < FFatSectors; ++i)
                fatSectors.push_back(u32(FData, at + i * 4));
            difat = u32(FData, at + perDifat * 4);
        }
        for (uint32_t sector : fatSectors) {
            const qint64 at = sectorOffset(sector);
            if (at < 0)
                return false;
            for (qint64 i = 0; i < FSectorSize / 4; ++i)
                FFat.push_back(u32(FData, at + i * 4));
        }
        const QByteArray miniFat = chain(FFirstMiniFat, -1);
        for (qint64 i = 0; i + 4 <= miniFat.size(); i += 4)
            FMiniFat.push_back(u32(miniFat, i));
        return true;
    }

    // The bytes of a chain of sectors in the data (Size -1: the whole chain); a broken chain ends it.
    QByteArray chain(uint32_t Start, qint64 Size) const
    {
        QByteArray out;
        std::vector<bool> seen(FFat.size());
        for (uint32_t sector = Start; sector < EndOfChain - 16;) {
            const qint64 at = sectorOffset(sector);
            // A chain that leaves the data or comes back to a sector ends there.
            if (at < 0 || sector >= FFat.size() || seen[sector])
                break;
            seen[sector] = true;
            out.append(FData.constData() + at, FSectorSize);
            if (Size >= 0 && out.size() >= Size)
                break;
            sector = FFat[sector];
        }
        return Size >= 0 ? out.left(Size) : out;
    }

    QByteArray miniChain(uint32_t Start, qint64 Size, const QByteArray& MiniStream) const
    {
        QByteArray out;
        std::vector<bool> seen(FMiniFat.size());
        for (uint32_t sector = Start; sector < EndOfChain - 16 && out.size() < Size;) {
            const qint64 at = qint64(sector) * FMiniSectorSize;
            if (sector >= FMiniFat.size() || seen[sector] || at + FMiniSectorSize > MiniStream.size())
                break;
            seen[sector] = true;
            out.append(MiniStream.constData() + at, FMiniSectorSize);
            sector = FMiniFat[sector];
        }
        return out.left(Size);
    }

    const QByteArray& FData;
    bool FValid = false;
    int FSectorSize = 512;
    int FMiniSectorSize = 64;
    uint32_t FFatSectors = 0;
    uint32_t FFirstDirSector = EndOfChain;
    qint64 FMiniCutoff = 4096;
    uint32_t FFirstMiniFat = EndOfChain;
    uint32_t FFirstDifat = EndOfChain;
    std::vector<uint32_t> FFat;
    std::vector<uint32_t> FMiniFat;
};

// A length-prefixed string of the class stream at Pos, which moves past it; False when it does not fit.
bool readString(const QByteArray& Data, qint64& Pos, QString& Text)
{
    if (Pos + 4 > Data.size())
        return false;
    const uint32_t length = u32(Data, Pos);
    Pos += 4;
    if (length > MaxClassStringLength || Pos + length > Data.size())
        return false;
    QByteArray bytes = Data.mid(Pos, length);
    Pos += length;
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    Text = QString::fromLatin1(bytes).trimmed();
    return true;
}

} // namespace

qint64 FramedObjectLength(const QByteArray& Data, qint64 Available)
{
    if (Data.size() < StreamHeaderSize || u32(Data, 0) != StreamSignature)
        return -1;
    const qint64 length = StreamHeaderSize + qint64(u32(Data, 8));
    return length <= (Available < 0 ? Data.size() : Available) ? length : -1;
}

QString ObjectClassName(const QByteArray& Data)
{
    const QByteArray file = FramedObjectLength(Data) > 0 ? Data.mid(StreamHeaderSize) : Data;
    const TCompoundFile compound(file);
    if (!compound.Valid())
        return {};
    const QByteArray info = compound.Stream(QStringLiteral("\u0001CompObj"));
    // A fixed head of 28 bytes, the user type, the clipboard format (a number or a name), the program identifier.
    qint64 pos = 28;
    QString userType, programId;
    if (!readString(info, pos, userType))
        return {};
    if (pos + 4 <= info.size()) {
        const uint32_t mark = u32(info, pos);
        if (mark == NoStream || mark == EndOfChain) {
            pos += 8;
        } else {
            QString format;
            if (!readString(info, pos, format))
                return userType;
        }
        if (!readString(info, pos, programId))
            programId.clear();
    }
    return programId.isEmpty() ? userType : programId;
}

} // namespace olestorage
