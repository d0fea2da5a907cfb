// The viewer's own text and file routines: case-insensitive searches, fields, numbers, file comparison.
#include "helpviewer/textroutines.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace helpviewer {

// Text and file helpers that keep no state between calls. The search routines count positions from
// 1 and use 0 for "not found", so they subtract 1 whenever they index a QString. TextBetween and
// ReplaceBetween build on PosText and PosTextBack, the number readers end in TryStrToInt, and
// CopyFileToFolder relies on SameFileContent to avoid storing a file twice.
QChar AnsiUpperChar(QChar c)
{
    const ushort code = c.unicode();
    if (code < 'a')
        return c;
    // Everything below 'a' has already left, so one upper bound is enough: 'q' (113) becomes 'Q'
    // (81).
    if (code <= 'z')
        return QChar(ushort(code - 32));
    if (code > 255)
        return c;
    // Latin-1 letters; ß, µ and ÿ have no upper case inside the first 256 characters.
    const QChar upper = c.toUpper();
    // ä (228) becomes Ä (196), while ÿ would become 376 and therefore stays as it is.
    return upper.unicode() <= 255 ? upper : c;
}

// Folds one character into one, so the length stays the same and positions in the result also fit
// the original.
QString AnsiUpperText(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = AnsiUpperChar(c);
    return result;
}

// Here start0 counts from 0. There is no range check: the caller must make sure that sub fits into
// str from there on.
static bool sameAnsiUpperAt(const QString& str, int start0, const QString& sub)
{
    for (int k = 0; k < sub.size(); ++k)
        if (AnsiUpperChar(str[start0 + k]) != AnsiUpperChar(sub[k]))
            return false;
    return true;
}

int PosText(const QString& subStr, const QString& str, int from)
{
    // The last 1-based start at which subStr still fits: 10 characters and a sub-text of 3 give 8.
    // A sub-text longer than str gives 0 or less, which the next test turns into "not found".
    const int lastStart = int(str.size()) - int(subStr.size()) + 1;
    if (subStr.isEmpty() || from <= 0 || from > lastStart)
        return 0;
    for (int p = from; p <= lastStart; ++p)
        if (sameAnsiUpperAt(str, p - 1, subStr))
            return p;
    return 0;
}

// Searches from the given position down to 1. Unlike PosText it compares by Qt's case folding, so
// letters above 255 match regardless of case too.
int PosTextBack(const QString& subStr, const QString& str, int from)
{
    if (subStr.isEmpty())
        return 0;
    // Deliberately one before the last possible start: a sub-text at the very end is never found.
    const int limit = int(str.size()) - int(subStr.size());
    // A start too far right is pulled back, not refused. In "abcabc" the limit for "abc" is 3, so
    // the search gives 1.
    if (from > limit)
        from = limit;
    for (int p = from; p >= 1; --p)
        if (QString::compare(str.mid(p - 1, subStr.size()), subStr, Qt::CaseInsensitive) == 0)
            return p;
    return 0;
}

// Gives the position of the start tag, not of the text found. With "x<b>hi</b>" and from 1, start
// is 2, inner 5 and end 7: result is "hi" and 2 comes back. A non-zero return with an empty result
// means that the tags touch.
int TextBetween(const QString& text, const QString& startTag, const QString& endTag, int from, QString& result)
{
    // Cleared before the search, so result must not be the same string as text or one of the tags.
    result.clear();
    const int start = PosText(startTag, text, from);
    if (start == 0)
        return 0;
    const int inner = start + int(startTag.size());
    const int end = PosText(endTag, text, inner);
    if (end == 0)
        return 0;
    result = text.mid(inner - 1, end - inner);
    return start;
}

// The sign of from picks the direction for the start tag: positive searches forward, negative
// backward from -from, and 0 changes nothing. The end tag is sought forward in either case, and
// one pair at most is replaced.
QString ReplaceBetween(const QString& text, const QString& startTag, const QString& endTag, bool withTags, int from,
                       const QString& newText)
{
    int start = 0;
    if (from > 0)
        start = PosText(startTag, text, from);
    else if (from < 0)
        start = PosTextBack(startTag, text, -from);
    if (start == 0)
        return text;
    const int inner = start + int(startTag.size());
    const int end = PosText(endTag, text, inner);
    if (end == 0)
        return text;
    QString result = text;
    // For "x<b>hi</b>" with start 2 and end 7, this replaces 7 + 4 - 2 = 9 characters, tags
    // included; the other branch replaces just the 2 between them.
    if (withTags)
        result.replace(start - 1, end + int(endTag.size()) - start, newText);
    else
        result.replace(inner - 1, end - inner, newText);
    return result;
}

// The order of the terminators decides, not their distance: "a=1;b,c" with key "a=" and
// terminators "," then ";" gives "1;b". If none follows the key, the rest of the text is returned.
QString TextAfterKey(const QString& text, const QString& key, const QStringList& terminators)
{
    const qsizetype keyPos = text.indexOf(key);
    // indexOf finds an empty key at 0, so that case needs its own test.
    if (key.isEmpty() || keyPos < 0)
        return QString();
    const qsizetype begin = keyPos + key.size();
    for (const QString& terminator : terminators) {
        const qsizetype end = terminator.isEmpty() ? -1 : text.indexOf(terminator, begin);
        if (end >= 0)
            return text.mid(begin, end - begin);
    }
    return text.mid(begin);
}

// The index counts from 0, unlike the text positions above. Empty fields count: in "a;;c" field 2
// is "c".
QString GetDelimitedField(const QString& text, QChar delimiter, int index)
{
    const QStringList fields = text.split(delimiter);
    if (index < 0 || index >= fields.size())
        return QString();
    return fields[index];
}

QString TextBeforeAnyOf(const QString& text, const QString& chars)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars.contains(text[i]))
            return text.left(i);
    return text;
}

// Without a match the whole text comes back, as in TextBeforeAnyOf; a match on the last character
// gives an empty text.
QString TextAfterAnyOf(const QString& text, const QString& chars)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars.contains(text[i]))
            return text.mid(i + 1);
    return text;
}

// Only a CR ends the first line; a text without one is returned unchanged, with no ellipsis.
QString FirstLineEllipsis(const QString& text)
{
    const qsizetype cr = text.indexOf(QChar('\r'));
    if (cr < 0)
        return text;
    return text.left(cr) + QStringLiteral(" \u2026");
}

bool TryStrToInt(const QString& text, int& value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QChar(' '))
        ++i;
    qsizetype digits = i;
    if (digits < text.size() && (text[digits] == QChar('-') || text[digits] == QChar('+')))
        ++digits;
    // Catches an empty text, blanks alone and a sign without digits.
    if (digits == text.size())
        return false;
    // Stricter than toLongLong, which would accept white space after the number.
    for (qsizetype k = digits; k < text.size(); ++k)
        if (text[k] < QChar('0') || text[k] > QChar('9'))
            return false;
    bool ok = false;
    // Parsed in 64 bits so that 2147483648 is read correctly and then refused by the range test
    // instead of wrapping. On failure value keeps what it had.
    const qlonglong n = text.mid(i).toLongLong(&ok, 10);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return false;
    value = int(n);
    return true;
}

// Takes only the first run of digits and minus signs, and that run must be a number as a whole:
// "Nr. 12" gives 12, but "12-14" gives the default.
int FirstNumberDef(const QString& text, int defaultValue)
{
    auto isRunChar = [](QChar c) { return c == QChar('-') || (c >= QChar('0') && c <= QChar('9')); };
    qsizetype begin = 0;
    while (begin < text.size() && !isRunChar(text[begin]))
        ++begin;
    if (begin == text.size())
        return defaultValue;
    qsizetype end = begin;
    while (end < text.size() && isRunChar(text[end]))
        ++end;
    int value = 0;
    return TryStrToInt(text.mid(begin, end - begin), value) ? value : defaultValue;
}

// The number must reach to the end of the text: "Bild 12" with from 0 gives 12, "12 px" the
// default. With 0 the search stops at the first digit, so a minus sign before it is lost; a
// positive from is a 1-based start and can include the sign.
int TextToIntFrom(const QString& text, int from, int defaultValue)
{
    qsizetype start = from - 1;
    if (from == 0) {
        start = 0;
        while (start < text.size() && !text[start].isDigit())
            ++start;
    }
    if (start < 0)
        start = 0;
    int value = 0;
    return TryStrToInt(text.mid(start), value) ? value : defaultValue;
}

// The index moves on even outside the text, where QChar(0) is returned, so a reading loop has to
// stop on that value.
QChar NextChar(const QString& text, int& index)
{
    const QChar result = (index >= 1 && index <= text.size()) ? text[index - 1] : QChar(0);
    ++index;
    return result;
}

// A text shorter than count never matches, and a count of 0 always does.
bool SameTextStart(const QString& a, const QString& b, int count)
{
    if (count < 0 || a.size() < count || b.size() < count)
        return false;
    return QString::localeAwareCompare(a.left(count), b.left(count)) == 0;
}

QString AnsiTextFromPChar(const char* bytes)
{
    return bytes ? codepage::fromAnsi(QByteArray(bytes)) : QString();
}

QString TempFileName(const QString& suffix)
{
    return QDir::temp().filePath(QStringLiteral("~ZLM")
                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")) + suffix
                                 + QStringLiteral(".tmp"));
}

// Folds ASCII letters only, so "Ä" and "ä" count as different.
static bool equalAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x.unicode() < 128)
            x = x.toLower();
        if (y.unicode() < 128)
            y = y.toLower();
        if (x != y)
            return false;
    }
    return true;
}

bool SameFileContent(const QString& fileA, const QString& fileB)
{
    // Equal names are answered without opening anything, so this holds even for a file that does
    // not exist.
    if (equalAsciiCase(fileA, fileB))
        return true;
    QFile a(fileA), b(fileB);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    // With equal sizes the blocks stay in step, and the loop need only watch the end of the first
    // file.
    if (a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        const QByteArray blockA = a.read(4096);
        const QByteArray blockB = b.read(4096);
        if (blockA != blockB)
            return false;
    }
    return true;
}

// Looks for an equal file under the same name, then under similar names, and copies only when both
// fail. An empty result means that the copy failed.
QString CopyFileToFolder(const QString& fileName, const QString& folder)
{
    const QFileInfo source(fileName);
    const QDir dir(folder);
    const QString target = dir.filePath(source.fileName());
    if (QFileInfo::exists(target) && SameFileContent(fileName, target))
        return target;
    const QString base = source.completeBaseName();
    const QString ext = source.suffix().isEmpty() ? QString() : QStringLiteral(".") + source.suffix();
    // "bild.png" searches for "bild*.png", which also lists "bilder.png"; the comparison of
    // contents decides.
    const QStringList candidates = dir.entryList({base + QStringLiteral("*") + ext}, QDir::Files, QDir::Name);
    for (const QString& candidate : candidates)
        if (SameFileContent(fileName, dir.filePath(candidate)))
            return candidate;
    // A new copy gets a number even when the plain name is free: "bild.png" becomes "bild1.png".
    for (int counter = 1;; ++counter) {
        const QString name = dir.filePath(base + QString::number(counter) + ext);
        if (QFileInfo::exists(name))
            continue;
        // QFile::copy never overwrites, so a name taken meanwhile is simply skipped.
        if (QFile::copy(fileName, name))
            return name;
        // The name is still free, so something else stopped the copy, and further numbers could go
        // on failing without end.
        if (!QFileInfo::exists(name))
            return QString();
    }
}

} // namespace helpviewer

namespace helpviewer {

int AnsiCompareText(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a.toLower(), b.toLower());
}

// Folds to lower case, which also fixes the order: "_" (95) comes before "A", compared as 97. When
// one text begins with the other, the shorter comes first.
int CompareTextAscii(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        ushort x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace helpviewer
