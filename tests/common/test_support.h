// Small helpers shared by the test executables: output folder for pictures, resident memory, byte literals, pixel
// counts.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>

// gcc tells with __SANITIZE_ADDRESS__, clang before 15 only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FWK_TEST_UNDER_ASAN 1
#endif
#endif

namespace fwktest {

// A sanitizer build runs several times slower and counts its shadow memory and quarantine as the process's own:
// bounds of time are looser there and bounds of memory mean nothing.
#if defined(__SANITIZE_ADDRESS__) || defined(FWK_TEST_UNDER_ASAN)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif

// Folder in the build tree where tests leave PNGs for a person to look at.
inline QString outputPath(const QString& fileName)
{
    QDir dir(QStringLiteral(FWK_TEST_OUTPUT_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(fileName);
}

inline bool savePng(const QImage& image, const QString& fileName)
{
    // A name may hold sub-folders ("print/page.png"), which a fresh build folder does not have yet.
    const QString path = outputPath(fileName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

// The process's resident memory in bytes, now ("VmRSS") or at its peak ("VmHWM"); -1 where it cannot be read.
inline qint64 residentBytes(const char* Field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(Field))
            return line.mid(qsizetype(strlen(Field)) + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts a new peak at the resident memory of now; false where the system does not allow it.
inline bool resetResidentPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 && refs.flush();
}

// Bytes from a list of integers, for golden fixtures written inline: bytes({0x02, 0x7F}).
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    result.reserve(int(values.size()));
    for (int v : values)
        result.append(char(uint8_t(v)));
    return result;
}

// Bytes from a hex string with optional blanks: hex("02 7F").
inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// How many pixels match.
inline int countMatching(const QImage& image, const std::function<bool(QRgb)>& match)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixel(x, y));
    return count;
}

// A picture of one colour shows nothing.
inline bool oneColour(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    return countMatching(image, [first](QRgb c) { return c == first; }) == image.width() * image.height();
}

// A colour far from grey: its channels spread more than 40 apart (what a disabled control must not show).
inline bool colourful(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 40;
}

} // namespace fwktest
