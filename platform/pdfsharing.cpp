// PDF files with each repeated object written once.
#include "platform/pdfsharing.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace {

// A repeated object is a small dictionary; anything larger is a stream or a page's own content.
constexpr qint64 MaxSharedObject = 64 * 1024;

struct TObjectSpan {
    int number = 0;
    qint64 offset = 0;
    qint64 length = 0; // up to the next object or the cross-reference table
};

struct TCrossReference {
    qint64 offset = 0;           // of the keyword "xref"
    std::vector<qint64> offsets; // per object number; -1 for a free entry
    QByteArray trailer;          // the trailer's dictionary
};

bool readAt(QIODevice& source, qint64 at, qint64 length, QByteArray& bytes)
{
    if (at < 0 || length < 0 || !source.seek(at))
        return false;
    bytes = source.read(length);
    return bytes.size() == length;
}

bool isWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return isWhite(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}'
           || c == '/' || c == '%';
}

// The one table of "xref" with its trailer, as Qt writes it; false for anything else.
bool readCrossReference(QIODevice& source, TCrossReference& table)
{
    const qint64 size = source.size();
    QByteArray tail;
    if (!readAt(source, std::max<qint64>(0, size - 1024), std::min<qint64>(size, 1024), tail))
        return false;
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return false;
    bool ok = false;
    table.offset = tail.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    QByteArray section;
    if (!ok || table.offset <= 0 || table.offset >= size || !readAt(source, table.offset, size - table.offset, section)
        || !section.startsWith("xref"))
        return false;
    qsizetype at = 4;
    while (at < section.size() && isWhite(section[at]))
        ++at;
    const qsizetype lineEnd = section.indexOf('\n', at);
    const QList<QByteArray> head = section.mid(at, lineEnd - at).trimmed().split(' ');
    const int first = head.value(0).toInt(&ok);
    bool countOk = false;
    const int count = head.value(1).toInt(&countOk);
    constexpr int EntryLength = 20;
    if (lineEnd < 0 || !ok || !countOk || first != 0 || count < 1 || count > (section.size() - lineEnd) / EntryLength)
        return false;
    at = lineEnd + 1;
    table.offsets.assign(size_t(count), -1);
    for (int i = 0; i < count; ++i, at += EntryLength) {
        const QByteArray entry = section.mid(at, EntryLength);
        if (entry[17] == 'n') {
            const qint64 offset = entry.left(10).toLongLong(&ok);
            if (!ok || offset <= 0 || offset >= table.offset)
                return false;
            table.offsets[size_t(i)] = offset;
        } else if (entry[17] != 'f') {
            return false;
        }
    }
    const qsizetype trailer = section.indexOf("trailer", at);
    const qsizetype end = section.indexOf("startxref", at);
    if (trailer < 0 || end < trailer)
        return false;
    table.trailer = section.mid(trailer + 7, end - trailer - 7).trimmed();
    return true;
}

// The objects in the order of the file, each up to the next; false unless each starts where the table says.
bool objectSpans(QIODevice& source, const TCrossReference& table, std::vector<TObjectSpan>& spans)
{
    for (size_t n = 0; n < table.offsets.size(); ++n)
        if (table.offsets[n] > 0)
            spans.push_back({int(n), table.offsets[n], 0});
    std::sort(spans.begin(), spans.end(),
              [](const TObjectSpan& a, const TObjectSpan& b) { return a.offset < b.offset; });
    for (size_t i = 0; i < spans.size(); ++i) {
        const qint64 next = i + 1 < spans.size() ? spans[i + 1].offset : table.offset;
        if (next <= spans[i].offset)
            return false;
        spans[i].length = next - spans[i].offset;
        const QByteArray header = QByteArray::number(spans[i].number) + " 0 obj";
        QByteArray start;
        if (!readAt(source, spans[i].offset, std::min<qint64>(header.size(), spans[i].length), start)
            || start != header)
            return false;
    }
    return !spans.empty();
}

// The references of an object and what it is, while they are turned to the objects kept.
class TReferences {
public:
    TReferences(std::vector<int>& keptAs, std::vector<bool>& copied, std::vector<bool>& named)
        : FKeptAs(keptAs), FCopied(copied), FNamed(named)
    {
    }

    // Text with every reference "n 0 R" outside strings turned to the object kept for n. Up to the end of its first
    // dictionary only, with Dictionary: a stream's bytes follow it. Rest receives where that ended.
    QByteArray turn(const QByteArray& text, qsizetype from, bool dictionary, qsizetype& rest)
    {
        QByteArray out = text.left(from);
        out.reserve(text.size());
        int depth = 0;
        qsizetype i = from;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '(') {
                const qsizetype end = stringEnd(text, i);
                out += text.mid(i, end - i);
                i = end;
            } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '<') {
                out += "<<";
                i += 2;
                ++depth;
            } else if (c == '>' && i + 1 < text.size() && text[i + 1] == '>') {
                out += ">>";
                i += 2;
                if (--depth == 0 && dictionary)
                    break;
            } else if (c == '<') {
                const qsizetype end = text.indexOf('>', i);
                const qsizetype stop = end < 0 ? text.size() : end + 1;
                out += text.mid(i, stop - i);
                i = stop;
            } else if (c >= '0' && c <= '9' && (i == 0 || isDelimiter(text[i - 1]))) {
                i = reference(text, i, out);
            } else {
                out += c;
                ++i;
            }
        }
        rest = i;
        return out;
    }

private:
    // The end of the literal string starting at Start: balanced parentheses, backslash escapes.
    static qsizetype stringEnd(const QByteArray& text, qsizetype start)
    {
        int depth = 0;
        for (qsizetype i = start; i < text.size(); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '(')
                ++depth;
            else if (text[i] == ')' && --depth == 0)
                return i + 1;
        }
        return text.size();
    }

    // A number at At: written turned when it starts a reference "n 0 R", else as it stands.
    qsizetype reference(const QByteArray& text, qsizetype at, QByteArray& out)
    {
        qsizetype i = at;
        qint64 number = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number < (qint64(1) << 40))
            number = number * 10 + (text[i++] - '0');
        qsizetype j = i;
        auto skipWhite = [&] {
            const qsizetype before = j;
            while (j < text.size() && isWhite(text[j]))
                ++j;
            return j > before;
        };
        const bool isReference = (i == text.size() || isDelimiter(text[i])) && skipWhite() && j < text.size()
                                 && text[j] == '0' && (++j, skipWhite()) && j < text.size() && text[j] == 'R'
                                 && (j + 1 == text.size() || isDelimiter(text[j + 1]));
        if (!isReference || number >= qint64(FKeptAs.size())) {
            out += text.mid(at, i - at);
            return i;
        }
        const size_t n = size_t(number);
        if (FCopied[n])
            out += QByteArray::number(FKeptAs[n]) + " 0 R";
        else {
            // Named before it is written: it stays, whatever it turns out to repeat.
            FNamed[n] = true;
            out += text.mid(at, j + 1 - at);
        }
        return j + 1;
    }

    std::vector<int>& FKeptAs;
    std::vector<bool>& FCopied;
    std::vector<bool>& FNamed;
};

// Objects whose identity counts: a page, the page tree, the catalogue, an annotation belong to one place.
bool mayBeShared(const QByteArray& body)
{
    for (const char* type : {"/Type /Page", "/Type /Catalog", "/Type /Annot", "/Parent"})
        if (body.contains(type))
            return false;
    return true;
}

bool copyWhole(QIODevice& source, QIODevice& out)
{
    if (!source.seek(0))
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size())
            return false;
    }
    return true;
}

} // namespace

bool CopyPdfSharingRepeats(QIODevice& Source, QIODevice& Out)
{
    TCrossReference table;
    std::vector<TObjectSpan> spans;
    QByteArray head;
    if (!readCrossReference(Source, table) || !objectSpans(Source, table, spans)
        || !readAt(Source, 0, spans.front().offset, head))
        return copyWhole(Source, Out);
    const size_t count = table.offsets.size();
    std::vector<int> keptAs(count);
    for (size_t n = 0; n < count; ++n)
        keptAs[n] = int(n);
    std::vector<bool> copied(count, false), named(count, false);
    TReferences references(keptAs, copied, named);
    QHash<QByteArray, int> firstOf; // digest of an object's body -> the object kept for it
    std::vector<qint64> offsets(count, -1);

    if (Out.write(head) != head.size())
        return false;
    qint64 position = head.size();
    for (const TObjectSpan& span : spans) {
        QByteArray text;
        if (!readAt(Source, span.offset, span.length, text))
            return false;
        const qsizetype header = QByteArray::number(span.number).size() + 6; // "n 0 obj"
        qsizetype body = header;
        while (body < text.size() && isWhite(text[body]))
            ++body;
        const bool dictionary = text.mid(body, 2) == "<<";
        qsizetype rest = 0;
        QByteArray turned = references.turn(text, header, dictionary, rest);
        const QByteArrayView tail = QByteArrayView(text).sliced(rest);
        turned += tail;
        const size_t n = size_t(span.number);
        copied[n] = true;
        // An object named before it is written stays: what names it is written already.
        if (dictionary && text.size() <= MaxSharedObject && !named[n] && tail.trimmed().startsWith("endobj")
            && mayBeShared(turned)) {
            const QByteArray digest =
                QCryptographicHash::hash(QByteArrayView(turned).sliced(header), QCryptographicHash::Sha256);
            const auto first = firstOf.constFind(digest);
            if (first != firstOf.constEnd()) {
                keptAs[n] = *first;
                continue;
            }
            firstOf.insert(digest, span.number);
        }
        offsets[n] = position;
        if (Out.write(turned) != turned.size())
            return false;
        position += turned.size();
    }
    // Free entries chain from object 0 through every number left out.
    QByteArray xref = "xref\n0 " + QByteArray::number(qint64(count)) + "\n";
    xref.reserve(xref.size() + qsizetype(count) * 20 + table.trailer.size() + 64);
    std::vector<size_t> free;
    for (size_t n = 1; n < count; ++n)
        if (offsets[n] < 0)
            free.push_back(n);
    auto entry = [&xref](qint64 value, int generation, char kind) {
        xref += QByteArray::number(value).rightJustified(10, '0') + ' '
                + QByteArray::number(generation).rightJustified(5, '0') + ' ' + kind + " \n";
    };
    for (size_t n = 0; n < count; ++n) {
        if (n == 0 || offsets[n] < 0) {
            const auto later = std::upper_bound(free.begin(), free.end(), n);
            entry(later == free.end() ? 0 : qint64(*later), n == 0 ? 65535 : 1, 'f');
        } else {
            entry(offsets[n], 0, 'n');
        }
    }
    qsizetype rest = 0;
    xref += "trailer\n" + references.turn(table.trailer, 0, false, rest) + "\nstartxref\n"
            + QByteArray::number(position) + "\n%%EOF\n";
    return Out.write(xref) == xref.size();
}
