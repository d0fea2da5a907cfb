// PDF files with each repeated object written once.
#include "platform/pdfsharing.h"
#include "platform/pdfsyntax.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A repeated object is a small dictionary; anything larger is a stream or a page's own content.
constexpr qint64 MaxSharedObject = 64 * 1024;

// Per object number one 32-bit slot: before the object is copied its offset in the source, after that its offset
// in the copy or, with the top bit, the number of the earlier object it repeats. With the file's order of the
// objects that is eight bytes an object: a print run of many cards writes some twenty objects a card, and a table of
// offsets, lengths and numbers apiece would cost the run more than all else it keeps.
struct TObjectTable {
    static constexpr uint32_t Repeat = 0x80000000u;
    qint64 xrefOffset = 0;         // of the keyword "xref"
    std::vector<uint32_t> places;  // 0 for a free entry
    std::vector<bool> done, named; // copied (or left out) already; named before it was copied
    QByteArray trailer;            // the trailer's dictionary

    size_t count() const { return places.size(); }
    bool left(size_t n) const { return done[n] && (places[n] & Repeat); }
    uint32_t keptAs(size_t n) const { return left(n) ? places[n] & ~Repeat : uint32_t(n); }
    // A free entry of the copy: free in the source, or left out.
    bool isFree(size_t n) const { return !done[n] || left(n); }
};

bool readAt(QIODevice& source, qint64 at, qint64 length, QByteArray& bytes)
{
    if (at < 0 || length < 0 || !source.seek(at))
        return false;
    bytes = source.read(length);
    return bytes.size() == length;
}

using pdfsyntax::isDelimiter;
using pdfsyntax::isWhite;

// The one table of "xref" with its trailer, as Qt writes it, read a piece at a time; false for anything else, and
// for a file of 2 GiB or more, whose offsets the places cannot hold.
bool readCrossReference(QIODevice& source, TObjectTable& table)
{
    const qint64 size = source.size();
    if (size >= qint64(TObjectTable::Repeat))
        return false;
    QByteArray tail;
    if (!readAt(source, std::max<qint64>(0, size - 1024), std::min<qint64>(size, 1024), tail))
        return false;
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return false;
    bool ok = false;
    table.xrefOffset = tail.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    QByteArray head;
    if (!ok || table.xrefOffset <= 0 || table.xrefOffset >= size
        || !readAt(source, table.xrefOffset, std::min<qint64>(64, size - table.xrefOffset), head)
        || !head.startsWith("xref"))
        return false;
    qsizetype at = 4;
    while (at < head.size() && isWhite(head[at]))
        ++at;
    const qsizetype lineEnd = head.indexOf('\n', at);
    const QList<QByteArray> counts = head.mid(at, lineEnd - at).trimmed().split(' ');
    const int first = counts.value(0).toInt(&ok);
    bool countOk = false;
    const int count = counts.value(1).toInt(&countOk);
    constexpr int EntryLength = 20;
    const qint64 entries = table.xrefOffset + lineEnd + 1;
    if (lineEnd < 0 || !ok || !countOk || first != 0 || count < 1 || count > (size - entries) / EntryLength)
        return false;
    table.places.assign(size_t(count), 0);
    constexpr int PieceEntries = 4096;
    QByteArray piece;
    for (int i = 0; i < count; i += PieceEntries) {
        const int inPiece = std::min(PieceEntries, count - i);
        if (!readAt(source, entries + qint64(i) * EntryLength, qint64(inPiece) * EntryLength, piece))
            return false;
        for (int k = 0; k < inPiece; ++k) {
            const QByteArrayView entry = QByteArrayView(piece).sliced(qsizetype(k) * EntryLength, EntryLength);
            if (entry[17] == 'n') {
                const qint64 offset = entry.first(10).toLongLong(&ok);
                if (!ok || offset <= 0 || offset >= table.xrefOffset)
                    return false;
                table.places[size_t(i + k)] = uint32_t(offset);
            } else if (entry[17] != 'f') {
                return false;
            }
        }
    }
    const qint64 afterEntries = entries + qint64(count) * EntryLength;
    QByteArray rest;
    if (!readAt(source, afterEntries, size - afterEntries, rest))
        return false;
    const qsizetype trailer = rest.indexOf("trailer");
    const qsizetype end = rest.indexOf("startxref");
    if (trailer < 0 || end < trailer)
        return false;
    table.trailer = rest.mid(trailer + 7, end - trailer - 7).trimmed();
    table.done.assign(size_t(count), false);
    table.named.assign(size_t(count), false);
    return true;
}

// The numbers of the objects in the order of the file; false unless each starts where the table says and the
// objects lie apart.
bool objectOrder(QIODevice& source, const TObjectTable& table, std::vector<uint32_t>& order)
{
    order.reserve(size_t(std::count_if(table.places.begin(), table.places.end(), [](uint32_t p) { return p > 0; })));
    for (size_t n = 0; n < table.count(); ++n)
        if (table.places[n] > 0)
            order.push_back(uint32_t(n));
    std::sort(order.begin(), order.end(),
              [&table](uint32_t a, uint32_t b) { return table.places[a] < table.places[b]; });
    for (size_t i = 0; i < order.size(); ++i) {
        const qint64 offset = table.places[order[i]];
        const qint64 next = i + 1 < order.size() ? qint64(table.places[order[i + 1]]) : table.xrefOffset;
        if (next <= offset)
            return false;
        const QByteArray header = QByteArray::number(order[i]) + " 0 obj";
        QByteArray start;
        if (!readAt(source, offset, std::min<qint64>(header.size(), next - offset), start) || start != header)
            return false;
    }
    return !order.empty();
}

// The references of an object and what it is, while they are turned to the objects kept.
class TReferences {
public:
    explicit TReferences(TObjectTable& table) : FTable(table) {}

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
        if (!isReference || number >= qint64(FTable.count())) {
            out += text.mid(at, i - at);
            return i;
        }
        const size_t n = size_t(number);
        if (FTable.done[n])
            out += QByteArray::number(FTable.keptAs(n)) + " 0 R";
        else {
            // Named before it is written: it stays, whatever it turns out to repeat.
            FTable.named[n] = true;
            out += text.mid(at, j + 1 - at);
        }
        return j + 1;
    }

    TObjectTable& FTable;
};

// The first half of an object's SHA-256 digest: two objects alike in it are alike.
struct TDigestKey {
    quint64 High = 0;
    quint64 Low = 0;
    bool operator==(const TDigestKey&) const = default;
};

struct TDigestHash {
    size_t operator()(const TDigestKey& Key) const { return size_t(Key.High ^ (Key.Low * 0x9E3779B97F4A7C15ull)); }
};

TDigestKey digestOf(QByteArrayView Body)
{
    // Added into a hash of fixed length, so that no copy can read past what the digest holds.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(Body);
    std::array<char, 32> digest{};
    const QByteArrayView result = hash.resultView();
    std::copy_n(result.data(), std::min<qsizetype>(result.size(), qsizetype(digest.size())), digest.begin());
    TDigestKey key;
    memcpy(&key.High, digest.data(), 8);
    memcpy(&key.Low, digest.data() + 8, 8);
    return key;
}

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
    TObjectTable table;
    std::vector<uint32_t> order;
    QByteArray head;
    if (!readCrossReference(Source, table) || !objectOrder(Source, table, order)
        || !readAt(Source, 0, table.places[order.front()], head))
        return copyWhole(Source, Out);
    TReferences references(table);
    std::unordered_map<TDigestKey, uint32_t, TDigestHash> firstOf; // an object's body -> the object kept for it

    if (Out.write(head) != head.size())
        return false;
    qint64 position = head.size();
    for (size_t i = 0; i < order.size(); ++i) {
        const uint32_t number = order[i];
        const size_t n = number;
        // The next object's offset is still in its slot: the objects are copied in the order of the file.
        const qint64 offset = table.places[n];
        const qint64 next = i + 1 < order.size() ? qint64(table.places[order[i + 1]]) : table.xrefOffset;
        QByteArray text;
        if (!readAt(Source, offset, next - offset, text))
            return false;
        const qsizetype header = QByteArray::number(number).size() + 6; // "n 0 obj"
        qsizetype body = header;
        while (body < text.size() && isWhite(text[body]))
            ++body;
        const bool dictionary = text.mid(body, 2) == "<<";
        qsizetype rest = 0;
        QByteArray turned = references.turn(text, header, dictionary, rest);
        const QByteArrayView tail = QByteArrayView(text).sliced(rest);
        turned += tail;
        table.done[n] = true;
        // An object named before it is written stays: what names it is written already.
        if (dictionary && text.size() <= MaxSharedObject && !table.named[n] && tail.trimmed().startsWith("endobj")
            && mayBeShared(turned)) {
            const auto [first, isNew] = firstOf.try_emplace(digestOf(QByteArrayView(turned).sliced(header)), number);
            if (!isNew) {
                table.places[n] = TObjectTable::Repeat | first->second;
                continue;
            }
        }
        table.places[n] = uint32_t(position);
        if (Out.write(turned) != turned.size())
            return false;
        position += turned.size();
    }
    // The table written a piece at a time; free entries chain from object 0 through every number left out.
    const size_t count = table.count();
    QByteArray xref = "xref\n0 " + QByteArray::number(qint64(count)) + "\n";
    constexpr qsizetype PieceSize = 64 * 1024;
    xref.reserve(PieceSize + 64);
    size_t nextFree = 1;
    auto entry = [&xref](qint64 value, int generation, char kind) {
        xref += QByteArray::number(value).rightJustified(10, '0') + ' '
                + QByteArray::number(generation).rightJustified(5, '0') + ' ' + kind + " \n";
    };
    for (size_t n = 0; n < count; ++n) {
        if (n == 0 || table.isFree(n)) {
            nextFree = std::max(nextFree, n + 1);
            while (nextFree < count && !table.isFree(nextFree))
                ++nextFree;
            entry(nextFree < count ? qint64(nextFree) : 0, n == 0 ? 65535 : 1, 'f');
        } else {
            entry(table.places[n], 0, 'n');
        }
        if (xref.size() >= PieceSize) {
            if (Out.write(xref) != xref.size())
                return false;
            xref.clear();
        }
    }
    qsizetype rest = 0;
    xref += "trailer\n" + references.turn(table.trailer, 0, false, rest) + "\nstartxref\n"
            + QByteArray::number(position) + "\n%%EOF\n";
    return Out.write(xref) == xref.size();
}
