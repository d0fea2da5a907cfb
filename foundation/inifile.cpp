// The options file's store: loading, line rules, typed values and the flush.
#include "foundation/inifile.h"

#include "foundation/filestuff.h"
#include "platform/codepage.h"

#include <QFile>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace {

// Trim blanks and control characters, as the line rules ask.
QString TrimLine(QStringView s)
{
    // Only characters up to U+0020 are cut, so a no-break space (U+00A0) at either end stays part
    // of the line.
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && s.at(start).unicode() <= ' ')
        ++start;
    // The end > start bound stops this scan on a line of blanks only: start has already reached
    // the end, and the result is empty.
    while (end > start && s.at(end - 1).unicode() <= ' ')
        --end;
    return s.mid(start, end - start).toString();
}

// Pairs the bytes by hand, so the result does not depend on the machine's byte order. The mark
// must already be cut off by the caller. An odd last byte is dropped, because size / 2 rounds
// down: 7 bytes give 3 characters.
QString DecodeUtf16(const char* data, qsizetype size, bool bigEndian)
{
    QString text(size / 2, Qt::Uninitialized);
    QChar* out = text.data();
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    for (qsizetype i = 0; i < size / 2; ++i)
        out[i] =
            bigEndian ? QChar(char16_t(p[2 * i] << 8 | p[2 * i + 1])) : QChar(char16_t(p[2 * i] | p[2 * i + 1] << 8));
    return text;
}

// Counterpart of DecodeUtf16, except that it puts the byte order mark in front itself. Empty text
// therefore still gives two bytes, and LoadFromBytes recognises the encoding from them.
QByteArray EncodeUtf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 2);
    bytes.append(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (bigEndian) {
            bytes.append(char(u >> 8));
            bytes.append(char(u & 0xFF));
        } else {
            bytes.append(char(u & 0xFF));
            bytes.append(char(u >> 8));
        }
    }
    return bytes;
}

// The date format written: the locale's short format with a four-digit year, so no century is lost.
QString DateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Without this test a format that already has "yyyy" would have each "yy" doubled into eight
    // letters. "M/d/yy" becomes "M/d/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

// Accepts leading spaces, one optional sign, then either decimal digits or "$" with a hexadecimal
// number. Value is assigned only on success, so a caller's preset survives a failed parse.
// Trailing blanks after decimal digits make the text invalid.
bool IniTextToInt(const QString& Text, int& Value)
{
    QString s = Text;
    // "0x1F" is the C form of "$1F".
    if (s.size() > 2 && s.at(0) == QLatin1Char('0') && (s.at(1) == QLatin1Char('x') || s.at(1) == QLatin1Char('X')))
        s = QLatin1Char('$') + s.mid(2);
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        negative = s.at(i++) == QLatin1Char('-');
    if (i < s.size() && s.at(i) == QLatin1Char('$')) {
        const QString digits = s.mid(i + 1);
        // Eight hexadecimal digits fill 32 bits; anything longer is refused.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        bool ok = false;
        const uint32_t u = digits.toUInt(&ok, 16);
        if (!ok)
            return false;
        // Hexadecimal text stands for the 32-bit pattern, so "$FFFFFFFF" gives -1. The negation is
        // done unsigned, where wrapping is defined: "-$1" also gives -1.
        Value = negative ? int32_t(0u - u) : int32_t(u);
        return true;
    }
    const QString digits = s.mid(i);
    if (digits.isEmpty())
        return false;
    int64_t v = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // Checked after each digit so that a long run of digits cannot overflow the 64-bit sum.
        // The limit is one above INT32_MAX because the sign is applied later: "-2147483648" must
        // get through here.
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    // Now that the sign is known, "2147483648" is refused while "-2147483648" is accepted.
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    Value = int(v);
    return true;
}

// Value is assigned only on success. The text is parsed with a dot whatever the current locale, so
// a file written under a comma locale still reads under another: "1,5" and "1.5" both give 1.5.
bool IniTextToFloat(const QString& Text, double& Value)
{
    QString s = Text.trimmed();
    if (s.isEmpty())
        return false;
    // Two separators would mean thousands grouping, which is ambiguous: "1.234,5" is refused
    // rather than guessed at.
    if (s.count(QLatin1Char(',')) + s.count(QLatin1Char('.')) > 1)
        return false;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

QString IniFloatToText(double Value)
{
    // General form with 15 significant digits; exponents without "+" and leading zeros ("1E-5", "1E20").
    QString text = QString::asprintf("%.15G", Value);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        // printf always writes a sign after the E, so exactly one character goes: "1E-05" leaves
        // "05", then "5", and ends as "1E-5".
        exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    // The separator is swapped last, once the exponent has been rebuilt. IniTextToFloat takes a
    // comma or a dot back.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// A file that cannot be opened leaves the store empty with encoding None. An empty name skips the
// open altogether, which CreateFromWideStringFile relies on to get a bare store.
TMyMemIniFile::TMyMemIniFile(const QString& FileName) : FFileName(FileName)
{
    QFile file(FileName);
    if (!FileName.isEmpty() && file.open(QIODevice::ReadOnly))
        LoadFromBytes(file.readAll());
}

std::unique_ptr<TMyMemIniFile> TMyMemIniFile::CreateFromWideStringFile(const QString& FileName)
{
    auto ini = std::make_unique<TMyMemIniFile>(QString());
    try {
        ini->SetText(LoadWideTextFile(FileName));
    } catch (const EFOpenError&) {
        // Settings are never fatal: an unreadable file gives an empty store.
    }
    // The name is attached even when reading failed, so a later UpdateFile writes to this path.
    // With encoding None that flush produces UTF-16LE with a mark.
    ini->FFileName = FileName;
    ini->FEncoding = TIniEncoding::None;
    return ini;
}

// Chooses the decoder by the byte order mark and remembers it in FEncoding for SaveToBytes. Each
// branch passes the text without its mark; otherwise the mark would stick to the first line and
// its section header would not be recognised. Bytes without a mark are taken as the ANSI code
// page.
void TMyMemIniFile::LoadFromBytes(const QByteArray& Bytes)
{
    const char* data = Bytes.constData();
    const qsizetype size = Bytes.size();
    if (size == 0) {
        // An empty file names no encoding: written back like a new one.
        FEncoding = TIniEncoding::None;
        SetText(QString());
    } else if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        FEncoding = TIniEncoding::Utf8;
        SetText(QString::fromUtf8(data + 3, size - 3));
    } else if (size >= 2 && std::memcmp(data, "\xFF\xFE", 2) == 0) {
        FEncoding = TIniEncoding::Utf16LE;
        SetText(DecodeUtf16(data + 2, size - 2, false));
    } else if (size >= 2 && std::memcmp(data, "\xFE\xFF", 2) == 0) {
        FEncoding = TIniEncoding::Utf16BE;
        SetText(DecodeUtf16(data + 2, size - 2, true));
    } else {
        FEncoding = TIniEncoding::Ansi;
        SetText(codepage::fromAnsi(Bytes));
    }
}

// Replaces the whole store. Comment lines, blank lines and lines ahead of the first section are
// not kept, so the next flush writes the file without them. FEncoding is left alone.
void TMyMemIniFile::SetText(const QString& Text)
{
    FSections.clear();
    TSection* current = nullptr;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    // The bound includes n so that empty text and a last line without a line break pass through
    // the same code. Text ending in a break yields one more empty line, which is skipped below.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && Text.at(end) != QLatin1Char('\r') && Text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = TrimLine(QStringView(Text).mid(start, end - start));
        // CR LF counts as one line end; a lone CR or a lone LF ends a line too.
        if (end < n && Text.at(end) == QLatin1Char('\r') && end + 1 < n && Text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // SectionFor may append to FSections and move its elements, which would invalidate an
            // older pointer; current is replaced in the same step. A repeated header, in whatever
            // case, continues the section already there instead of opening a second one.
            current = &SectionFor(TrimLine(QStringView(line).mid(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue; // lines before the first section belong nowhere
        // Only the first "=" separates, so " Path = a=b " is stored as "Path=a=b" with key "Path"
        // and value "a=b". Blanks are removed on both sides here because IndexOfName and
        // ReadString compare and cut without trimming.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            current->Lines.append(TrimLine(QStringView(line).left(eq)) + QLatin1Char('=')
                                  + TrimLine(QStringView(line).mid(eq + 1)));
        else
            current->Lines.append(line);
    }
}

// Builds the normal form that SetText reads back: CR LF line ends and a blank line after each
// section. Sections and lines keep their stored order.
QString TMyMemIniFile::Text() const
{
    QString text;
    for (const TSection& section : FSections) {
        text += QLatin1Char('[') + section.Name + QStringLiteral("]\r\n");
        for (const QString& line : section.Lines)
            text += line + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text;
}

QByteArray TMyMemIniFile::SaveToBytes() const
{
    const QString text = Text();
    switch (FEncoding) {
    case TIniEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case TIniEncoding::Utf16BE: return EncodeUtf16(text, true);
    case TIniEncoding::Ansi:
        // A name the code page cannot hold would be lost: such a file goes over to UTF-16.
        if (codepage::isAnsiRepresentable(text))
            return codepage::toAnsi(text);
        return EncodeUtf16(text, false);
    // A store with no encoding yet is written as UTF-16LE, the same as one loaded that way.
    case TIniEncoding::None:
    case TIniEncoding::Utf16LE: break;
    }
    return EncodeUtf16(text, false);
}

void TMyMemIniFile::UpdateFile()
{
    // Written beside the old file and renamed over it, so a crash or a full disk never leaves half a file.
    const QByteArray bytes = SaveToBytes();
    // Raises on failure, and then FEncoding below stays as it was, still matching the old file.
    SaveFileReplacing(FFileName, bytes);
    // Records what was really written. For an ANSI store a leading FF FE shows that SaveToBytes
    // went over to UTF-16; text with content begins with "[", so plain ANSI output cannot be
    // mistaken for it. Later flushes then stay in UTF-16LE.
    if (FEncoding == TIniEncoding::None || (FEncoding == TIniEncoding::Ansi && bytes.startsWith("\xFF\xFE")))
        FEncoding = TIniEncoding::Utf16LE;
}

const TMyMemIniFile::TSection* TMyMemIniFile::FindSection(const QString& Section) const
{
    for (const TSection& section : FSections)
        if (section.Name.compare(Section, Qt::CaseInsensitive) == 0)
            return &section;
    return nullptr;
}

// Finds or creates. The reference points into FSections and holds only until a section is added or
// removed. All sections are added here, which keeps their names unique apart from case.
TMyMemIniFile::TSection& TMyMemIniFile::SectionFor(const QString& Section)
{
    // Casting const away is sound because this method is itself non-const and the section belongs
    // to this object.
    if (const TSection* found = FindSection(Section))
        return const_cast<TSection&>(*found);
    FSections.append(TSection{Section, {}});
    return FSections.last();
}

// Lines without "=" never match, so they are carried along but cannot be read or replaced by key.
// With duplicate keys the first line wins, for reading and for writing.
qsizetype TMyMemIniFile::IndexOfName(const QStringList& Lines, const QString& Ident)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString& line = Lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(Ident, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Default is returned only when the section or key is missing; a key with nothing after "=" gives
// an empty string.
QString TMyMemIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const TSection* section = FindSection(Section);
    if (!section)
        return Default;
    const qsizetype i = IndexOfName(section->Lines, Ident);
    if (i < 0)
        return Default;
    const QString& line = section->Lines.at(i);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

// A missing key, an empty value and a malformed number all end in Default, since IniTextToInt
// refuses empty text.
int TMyMemIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    int value = Default;
    if (!IniTextToInt(ReadString(Section, Ident, QString()), value))
        return Default;
    return value;
}

// Goes through the integer form, so any number but 0 is true, while a word such as "true" is not a
// number and gives Default.
bool TMyMemIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TMyMemIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    double value = Default;
    if (!IniTextToFloat(ReadString(Section, Ident, QString()), value))
        return Default;
    return value;
}

QDate TMyMemIniFile::ReadDate(const QString& Section, const QString& Ident, const QDate& Default) const
{
    const QString text = ReadString(Section, Ident, QString());
    if (text.isEmpty())
        return Default;
    // The locale's form first, then forms other locales and tools write.
    const QLocale locale;
    // The first format that yields a valid date wins, so the order settles ambiguous text.
    // "3/4/2024" becomes 4 March through the last format, unless the locale's own format has
    // already read it as 3 April.
    for (const QString& format : {DateFormat(), locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("d.M.yyyy"), QStringLiteral("M/d/yyyy")}) {
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return date;
    }
    return Default;
}

// Replaces an existing line in place, so the order of keys in the file is stable, and the key
// takes on the spelling of Ident. A missing section is created by the write.
void TMyMemIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    TSection& section = SectionFor(Section);
    const QString line = Ident + QLatin1Char('=') + Value;
    const qsizetype i = IndexOfName(section.Lines, Ident);
    if (i >= 0)
        section.Lines[i] = line;
    else
        section.Lines.append(line);
}

void TMyMemIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TMyMemIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMyMemIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, IniFloatToText(Value));
}

// Uses the same DateFormat that ReadDate tries first, so a date written under one locale reads
// back under it with its full year.
void TMyMemIniFile::WriteDate(const QString& Section, const QString& Ident, const QDate& Value)
{
    WriteString(Section, Ident, QLocale().toString(Value, DateFormat()));
}

bool TMyMemIniFile::SectionExists(const QString& Section) const
{
    return FindSection(Section) != nullptr;
}

bool TMyMemIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    const TSection* section = FindSection(Section);
    return section && IndexOfName(section->Lines, Ident) >= 0;
}

QStringList TMyMemIniFile::ReadSectionValues(const QString& Section) const
{
    const TSection* section = FindSection(Section);
    return section ? section->Lines : QStringList();
}

QStringList TMyMemIniFile::ReadSections() const
{
    QStringList names;
    for (const TSection& section : FSections)
        names << section.Name;
    return names;
}

// Stopping at the first match is enough, as SectionFor keeps names unique. Returning at once also
// avoids going on with indexes that the removal has shifted.
void TMyMemIniFile::EraseSection(const QString& Section)
{
    for (qsizetype i = 0; i < FSections.size(); ++i)
        if (FSections.at(i).Name.compare(Section, Qt::CaseInsensitive) == 0) {
            FSections.removeAt(i);
            return;
        }
}

// Decodes two hexadecimal digits per byte and ignores an odd last digit. A missing key succeeds
// with empty Data, so callers must check the size. On false, Data is only partly filled and must
// be dropped, as the callers here do.
bool TMyMemIniFile::ReadBinary(const QString& Section, const QString& Ident, QByteArray& Data) const
{
    const QString text = ReadString(Section, Ident, QString());
    const qsizetype n = text.size() / 2;
    Data.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        bool ok = false;
        const uint v = QStringView(text).mid(2 * i, 2).toUInt(&ok, 16);
        if (!ok)
            return false;
        Data[i] = char(v);
    }
    return true;
}

void TMyMemIniFile::WriteBinary(const QString& Section, const QString& Ident, const QByteArray& Data)
{
    WriteString(Section, Ident, QString::fromLatin1(Data.toHex().toUpper()));
}

int TMyMemIniFile::GetDataSize(const QString& Section, const QString& Ident) const
{
    return int(ReadString(Section, Ident, QString()).size() / 2);
}

// Succeeds only when the stored size equals BufSize exactly, so a record whose layout has changed
// is refused as a whole. Buffer is not touched unless the value has been fully decoded.
bool TMyMemIniFile::ReadData(const QString& Section, const QString& Ident, void* Buffer, int BufSize) const
{
    QByteArray data;
    if (BufSize < 0 || GetDataSize(Section, Ident) != BufSize || !ReadBinary(Section, Ident, data))
        return false;
    if (BufSize > 0)
        std::memcpy(Buffer, data.constData(), size_t(BufSize));
    return true;
}

void TMyMemIniFile::WriteData(const QString& Section, const QString& Ident, const void* Buffer, int BufSize)
{
    WriteBinary(Section, Ident, QByteArray(static_cast<const char*>(Buffer), std::max(BufSize, 0)));
}

// Each key falls back on its own, so a section holding only "Size" still gives a complete font.
void TMyMemIniFile::ReadFont(const QString& Section, TIniFont& Font, int DefaultSize) const
{
    Font.Name = ReadString(Section, QStringLiteral("Name"), QStringLiteral("Arial"));
    Font.Size = ReadInteger(Section, QStringLiteral("Size"), DefaultSize);
    Font.Style = ReadInteger(Section, QStringLiteral("Style"), 0);
    Font.Color = TColor(ReadInteger(Section, QStringLiteral("Color"), 0));
}

void TMyMemIniFile::WriteFont(const QString& Section, const TIniFont& Font)
{
    WriteString(Section, QStringLiteral("Name"), Font.Name);
    WriteInteger(Section, QStringLiteral("Size"), Font.Size);
    WriteInteger(Section, QStringLiteral("Style"), Font.Style);
    WriteInteger(Section, QStringLiteral("Color"), int(Font.Color));
}

namespace {

// Reads little-endian 32-bit words and ignores up to three bytes left at the end. The bytes 2C 01
// 00 00 give 300. Each byte is widened to unsigned before shifting, so a high top byte does not
// overflow a signed int.
QList<int32_t> Words(const QByteArray& data)
{
    QList<int32_t> words;
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
    for (qsizetype i = 0; i + 4 <= data.size(); i += 4)
        words.append(
            int32_t(uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24));
    return words;
}

// Inverse of Words: low byte first on every machine, so the stored digits do not depend on the
// host.
QByteArray Bytes(const QList<int32_t>& words)
{
    QByteArray data;
    data.reserve(words.size() * 4);
    for (int32_t w : words) {
        const auto u = uint32_t(w);
        data.append(char(u & 0xFF));
        data.append(char((u >> 8) & 0xFF));
        data.append(char((u >> 16) & 0xFF));
        data.append(char(u >> 24));
    }
    return data;
}

} // namespace

void TMyMemIniFile::ReadListAsIntegers(const QString& Section, const QString& Ident, QList<int32_t>& List) const
{
    List.clear();
    QByteArray data;
    if (!ReadBinary(Section, Ident, data))
        return;
    const QList<int32_t> words = Words(data);
    if (words.isEmpty())
        return;
    // The stored count is not taken at face value: it is held between 0 and the words actually
    // present. A count of 5 followed by three words reads three.
    const qsizetype count = std::min<qsizetype>(std::max(words.first(), 0), words.size() - 1);
    for (qsizetype i = 1; i <= count; ++i)
        List.append(words.at(i));
}

// The count goes first, then the items: the list 7, -1 is stored as the words 2, 7, -1, that is
// "0200000007000000FFFFFFFF".
void TMyMemIniFile::WriteListAsIntegers(const QString& Section, const QString& Ident, const QList<int32_t>& List)
{
    QList<int32_t> words{int32_t(List.size())};
    words += List;
    WriteBinary(Section, Ident, Bytes(words));
}

// Reads the words WriteListView stores: column count, one width per column, then optionally sort
// column and direction. SortCol stays -1 when no sort order was stored or the value cannot be
// decoded.
void TMyMemIniFile::ReadListView(TListViewColumns& ListView, int& SortCol, bool& SortInv) const
{
    SortCol = -1;
    SortInv = false;
    QByteArray data;
    if (!ReadBinary(ListView.StateOwnerName(), ListView.StateName(), data))
        return;
    const QList<int32_t> words = Words(data);
    if (words.isEmpty())
        return;
    const int n = words.first();
    const int columns = ListView.ColumnCount();
    // Three limits apply: the stored count, the columns the view has now and the words present.
    // Columns beyond the stored ones keep their current width.
    for (int i = 0; i < n && i < columns && i + 1 < words.size(); ++i) {
        const int32_t w = words.at(i + 1);
        // A negative word marks a collapsed column: its width becomes 0, and the amount is its
        // maximum width, kept for showing it again.
        if (w < 0) {
            ListView.SetColumnWidth(i, 0);
            ListView.SetColumnMaxWidth(i, -w);
        } else {
            ListView.SetColumnWidth(i, w);
        }
    }
    // The sort words follow the stored column count, not the present one, so they are found even
    // when the view's columns have changed. With n = 3 they are words 4 and 5, and six words are
    // needed. Widening n before adding 3 avoids overflow.
    if (n >= 0 && words.size() >= qsizetype(n) + 3) {
        SortCol = words.at(n + 1);
        // A sort column that the view no longer has falls back to the first one.
        if (SortCol >= columns)
            SortCol = 0;
        SortInv = words.at(n + 2) != 0;
    }
}

// For callers that want the widths only; a stored sort order is read and discarded.
void TMyMemIniFile::ReadListView(TListViewColumns& ListView) const
{
    int sortCol = -1;
    bool sortInv = false;
    ReadListView(ListView, sortCol, sortInv);
}

void TMyMemIniFile::WriteListView(const TListViewColumns& ListView, int SortCol, bool SortInv)
{
    const int n = ListView.ColumnCount();
    QList<int32_t> words{n};
    for (int i = 0; i < n; ++i) {
        const int w = ListView.ColumnWidth(i);
        // Two columns, one 120 wide and one collapsed with maximum width 80, sorted by column 1 in
        // reverse, give the words 2, 120, -80, 1, 1.
        words.append(w <= 0 ? -ListView.ColumnMaxWidth(i) : w);
    }
    // Without a sort column both words are left out, and ReadListView tells this from the shorter
    // length.
    if (SortCol >= 0)
        words << SortCol << (SortInv ? 1 : 0);
    WriteBinary(ListView.StateOwnerName(), ListView.StateName(), Bytes(words));
}
