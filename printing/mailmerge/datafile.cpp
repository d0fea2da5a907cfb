// The data-file reader: bytes checked, decoded by byte-order mark or line by line, and cut into lines.
#include "printing/mailmerge/datafile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>

namespace {

bool startsWith(const QByteArray& Bytes, const char* Prefix, qsizetype Size)
{
    return Bytes.size() >= Size && memcmp(Bytes.constData(), Prefix, size_t(Size)) == 0;
}

bool hasUtf16Bom(const QByteArray& Bytes)
{
    return startsWith(Bytes, "\xFF\xFE", 2) || startsWith(Bytes, "\xFE\xFF", 2);
}

QString decodeLine(const char* Data, qsizetype Size)
{
    for (qsizetype i = 0; i < Size; ++i)
        if (uint8_t(Data[i]) >= 0x80)
            return IsValidUtf8(Data, Size) ? QString::fromUtf8(Data, Size) : codepage::fromAnsi(Data, Size);
    return QString::fromLatin1(Data, Size);
}

// Cuts at CR LF, LF or a lone CR; a line end at the very end makes no empty last line.
template <typename Char, typename Emit>
void forEachLine(const Char* Data, qsizetype Size, Emit onLine)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < Size; ++i) {
        const Char c = Data[i];
        if (c != Char('\n') && c != Char('\r'))
            continue;
        onLine(start, i - start);
        if (c == Char('\r') && i + 1 < Size && Data[i + 1] == Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < Size)
        onLine(start, Size - start);
}

} // namespace

bool IsValidUtf8(const char* Data, qsizetype Size)
{
    const auto* p = reinterpret_cast<const uint8_t*>(Data);
    qsizetype i = 0;
    while (i < Size) {
        // Plain ASCII eight bytes at a time.
        if (Size - i >= 8) {
            uint64_t word;
            memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (Size - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const uint8_t c = p[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
            || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

TDataFileProblem CheckDataFileBytes(const QByteArray& Bytes)
{
    if (startsWith(Bytes, "PK\x03\x04", 4) || startsWith(Bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return TDataFileProblem::dfpOfficeDocument;
    if (!hasUtf16Bom(Bytes) && Bytes.contains('\0'))
        return TDataFileProblem::dfpNoText;
    return TDataFileProblem::dfpNone;
}

QString DecodeDataFileText(const QByteArray& Bytes)
{
    if (hasUtf16Bom(Bytes)) {
        const bool littleEndian = uint8_t(Bytes.at(0)) == 0xFF;
        QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        return decoder.decode(QByteArrayView(Bytes).sliced(2));
    }
    const qsizetype skip = startsWith(Bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    const char* data = Bytes.constData() + skip;
    const qsizetype size = Bytes.size() - skip;
    // Line ends are plain ASCII and never inside a UTF-8 sequence: when the whole text is valid UTF-8, so is each
    // line that holds a byte of 0x80 or more, and the other lines read alike in either encoding.
    if (IsValidUtf8(data, size))
        return QString::fromUtf8(data, size);
    QString text;
    text.reserve(size);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n' && data[i] != '\r')
            continue;
        text += decodeLine(data + start, i - start);
        if (i < size)
            text += data[i] == '\n' ? u'\n' : u'\r';
        start = i + 1;
    }
    return text;
}

QList<QStringView> DataFileLineViews(QStringView Text)
{
    QList<QStringView> lines;
    forEachLine(Text.data(), Text.size(),
                [&](qsizetype start, qsizetype size) { lines.append(Text.sliced(start, size)); });
    return lines;
}

QStringList DecodeDataFileLines(const QByteArray& Bytes)
{
    const QString text = DecodeDataFileText(Bytes);
    QStringList lines;
    for (const QStringView line : DataFileLineViews(text))
        lines.append(line.toString());
    return lines;
}

TDataFileProblem ReadDataFileText(const QString& FileName, QString& Text)
{
    Text.clear();
    const QFileInfo info(FileName);
    if (!info.exists())
        return TDataFileProblem::dfpMissing;
    if (!info.isFile())
        return TDataFileProblem::dfpUnreadable;
    if (info.size() > MaxDataFileSize)
        return TDataFileProblem::dfpTooLarge;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return TDataFileProblem::dfpUnreadable;
    const qint64 size = file.size();
    if (size > MaxDataFileSize)
        return TDataFileProblem::dfpTooLarge;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (file.read(bytes.data(), size) != size || !file.atEnd())
        return TDataFileProblem::dfpUnreadable;
    if (const TDataFileProblem problem = CheckDataFileBytes(bytes); problem != TDataFileProblem::dfpNone)
        return problem;
    Text = DecodeDataFileText(bytes);
    return TDataFileProblem::dfpNone;
}

TDataFileProblem ReadDataFileLines(const QString& FileName, QStringList& Lines)
{
    Lines.clear();
    QString text;
    const TDataFileProblem problem = ReadDataFileText(FileName, text);
    for (const QStringView line : DataFileLineViews(text))
        Lines.append(line.toString());
    return problem;
}

void SplitSeparatedValues(QStringView Text, QChar Separator, QChar Delimiter, std::vector<QChar>& Scratch,
                          std::vector<QStringView>& Values)
{
    Values.clear();
    const bool delimited = !Delimiter.isNull();
    const QChar* d = Text.data();
    const qsizetype n = Text.size();
    // A built value is never longer than its part of the text, so the scratch never moves while views point in.
    if (delimited && Scratch.size() < size_t(n))
        Scratch.resize(size_t(n));
    QChar* out = Scratch.data();
    qsizetype i = 0;
    while (true) {
        const qsizetype start = i;
        bool quoted = false;
        if (delimited) {
            qsizetype q = i;
            if (Separator != u' ')
                while (q < n && d[q] == u' ')
                    ++q;
            if (q < n && d[q] == Delimiter) {
                QChar* const value = out;
                QChar* w = std::copy(d + start, d + q, out);
                qsizetype k = q + 1;
                while (k < n) {
                    if (d[k] != Delimiter) {
                        *w++ = d[k++];
                    } else if (k + 1 < n && d[k + 1] == Delimiter) {
                        *w++ = Delimiter;
                        k += 2;
                    } else {
                        quoted = true;
                        ++k;
                        break;
                    }
                }
                if (quoted) {
                    while (k < n && d[k] != Separator)
                        *w++ = d[k++];
                    Values.emplace_back(value, w - value);
                    out = w;
                    i = k;
                }
            }
        }
        if (!quoted) {
            while (i < n && d[i] != Separator)
                ++i;
            Values.push_back(Text.sliced(start, i - start));
        }
        if (i >= n)
            return;
        ++i; // the separator
    }
}

bool EndsInsideQuotes(QStringView Text, QChar Separator, QChar Delimiter, bool Inside, int* Separators)
{
    bool atStart = !Inside;
    const QChar* d = Text.data();
    const qsizetype n = Text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = d[k];
        if (Inside) {
            if (c == Delimiter) {
                if (k + 1 < n && d[k + 1] == Delimiter) {
                    ++k;
                } else {
                    Inside = false;
                    atStart = false;
                }
            }
        } else if (c == Separator) {
            atStart = true;
            if (Separators)
                ++*Separators;
        } else if (atStart && c == Delimiter && !Delimiter.isNull()) {
            Inside = true;
        } else if (!(atStart && c == u' ')) {
            atStart = false;
        }
    }
    return Inside;
}
