// PDF files with each repeated object written once.
#include "platform/pdfsharing.h"
#include "platform/pdfsyntax.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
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

// Pieces of the source that mostly follow one another, read through a window of 1 MiB: a print run's file holds some
// twenty small objects a card, and a seek and a read apiece cost more than copying them.
class TWindowReader {
public:
    explicit TWindowReader(QIODevice& source) : FSource(source) {}
    bool read(qint64 at, qint64 length, QByteArray& bytes)
    {
        if (at < FStart || length < 0 || at + length > FStart + FWindow.size()) {
            constexpr qint64 Window = 1 << 20;
            FWindow.clear();
            FStart = at;
            if (!readAt(FSource, at, std::max(length, std::min(Window, FSource.size() - at)), FWindow))
                return false;
        }
        bytes = FWindow.mid(at - FStart, length);
        return true;
    }

private:
    QIODevice& FSource;
    QByteArray FWindow;
    qint64 FStart = 0;
};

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
    TWindowReader reader(source);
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
        if (!reader.read(offset, std::min<qint64>(header.size(), next - offset), start) || start != header)
            return false;
    }
    return !order.empty();
}

// The references of an object and what it is, while they are turned to the objects kept.
class TReferences {
public:
    explicit TReferences(TObjectTable& table) : FTable(table) {}
    // Every reference turned to the number Renumber gives its object, written yet or not (a file put together of
    // several, numbered anew).
    TReferences(TObjectTable& table, std::function<uint32_t(size_t)> renumber)
        : FTable(table), FRenumber(std::move(renumber))
    {
    }

    // The number object N has in the file put together, given it now when it has none yet.
    uint32_t number(size_t n) { return FRenumber(n); }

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
                out.append(text.constData() + i, end - i);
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
                out.append(text.constData() + i, stop - i);
                i = stop;
            } else if (startsNumber(text, i)) {
                i = reference(text, i, out);
            } else {
                // Up to the next character that may start a string, a dictionary or a reference, in one piece.
                qsizetype end = i + 1;
                while (end < text.size() && text[end] != '(' && text[end] != '<' && text[end] != '>'
                       && !startsNumber(text, end))
                    ++end;
                out.append(text.constData() + i, end - i);
                i = end;
            }
        }
        rest = i;
        return out;
    }

private:
    static bool startsNumber(const QByteArray& text, qsizetype at)
    {
        const char c = text[at];
        return c >= '0' && c <= '9' && (at == 0 || isDelimiter(text[at - 1]));
    }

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
            out.append(text.constData() + at, i - at);
            return i;
        }
        const size_t n = size_t(number);
        if (FRenumber) {
            if (!FTable.done[n])
                FTable.named[n] = true;
            appendNumber(out, FRenumber(n));
            out.append(" 0 R");
            return j + 1;
        }
        if (FTable.done[n]) {
            std::array<char, 12> digits{};
            const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), FTable.keptAs(n)).ptr;
            out.append(digits.data(), end - digits.data());
            out.append(" 0 R");
        } else {
            // Named before it is written: it stays, whatever it turns out to repeat.
            FTable.named[n] = true;
            out.append(text.constData() + at, j + 1 - at);
        }
        return j + 1;
    }

    static void appendNumber(QByteArray& out, uint32_t value)
    {
        std::array<char, 12> digits{};
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        out.append(digits.data(), end - digits.data());
    }

    TObjectTable& FTable;
    std::function<uint32_t(size_t)> FRenumber;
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

// Object Number of the file, read from Offset up to Next, with its references turned. Shareable when it is a
// dictionary small enough to compare, named by nothing before it, ending where the object ends, and of a kind that
// may stand for its repeats.
struct TTurnedObject {
    QByteArray Turned;
    qsizetype Header = 0; // "n 0 obj"
    qsizetype Body = 0;   // where the object's value starts
    bool Dictionary = false;
    bool Shareable = false;
};

bool readTurned(TWindowReader& reader, const TObjectTable& table, TReferences& references, uint32_t number,
                qint64 offset, qint64 next, TTurnedObject& object)
{
    QByteArray text;
    if (!reader.read(offset, next - offset, text))
        return false;
    object.Header = QByteArray::number(number).size() + 6;
    object.Body = object.Header;
    while (object.Body < text.size() && isWhite(text[object.Body]))
        ++object.Body;
    object.Dictionary = text.mid(object.Body, 2) == "<<";
    qsizetype end = 0;
    object.Turned = references.turn(text, object.Header, object.Dictionary, end);
    const QByteArrayView tail = QByteArrayView(text).sliced(end);
    object.Turned += tail;
    object.Shareable = object.Dictionary && text.size() <= MaxSharedObject && !table.named[number]
                       && tail.trimmed().startsWith("endobj") && mayBeShared(object.Turned);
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
    TWindowReader reader(Source);
    qint64 position = head.size();
    for (size_t i = 0; i < order.size(); ++i) {
        const uint32_t number = order[i];
        const size_t n = number;
        // The next object's offset is still in its slot: the objects are copied in the order of the file.
        const qint64 offset = table.places[n];
        const qint64 next = i + 1 < order.size() ? qint64(table.places[order[i + 1]]) : table.xrefOffset;
        TTurnedObject object;
        if (!readTurned(reader, table, references, number, offset, next, object))
            return false;
        const QByteArray& turned = object.Turned;
        table.done[n] = true;
        // An object named before it is written stays: what names it is written already.
        if (object.Shareable) {
            const auto [first, isNew] =
                firstOf.try_emplace(digestOf(QByteArrayView(turned).sliced(object.Header)), number);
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
        std::array<char, 21> line{};
        std::snprintf(line.data(), line.size(), "%010lld %05d %c \n", static_cast<long long>(value), generation, kind);
        xref.append(line.data(), 20);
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

namespace {

// The number of the object that Key names in Dictionary ("/Key n 0 R"), 0 when it names none.
uint32_t namedObject(const QByteArray& dictionary, QByteArrayView key)
{
    qsizetype at = dictionary.indexOf(key);
    while (at >= 0 && at + key.size() < dictionary.size() && !isDelimiter(dictionary[at + key.size()]))
        at = dictionary.indexOf(key, at + 1);
    if (at < 0)
        return 0;
    at += key.size();
    while (at < dictionary.size() && isWhite(dictionary[at]))
        ++at;
    uint64_t number = 0;
    const qsizetype digits = at;
    while (at < dictionary.size() && dictionary[at] >= '0' && dictionary[at] <= '9' && number < TObjectTable::Repeat)
        number = number * 10 + uint64_t(dictionary[at++] - '0');
    const QByteArray rest = dictionary.mid(at, 8).simplified();
    return at > digits && number < TObjectTable::Repeat && rest.startsWith("0 R") ? uint32_t(number) : 0;
}

// The whole of object N of a piece, from its header to the next object.
bool objectText(QIODevice& source, const TObjectTable& table, const std::vector<uint32_t>& order, uint32_t n,
                QByteArray& text)
{
    if (n == 0 || n >= table.count() || table.places[n] == 0)
        return false;
    // The next object in the file's order ends it; the order is sorted by place.
    const auto it = std::upper_bound(order.begin(), order.end(), table.places[n],
                                     [&table](uint32_t place, uint32_t o) { return place < table.places[o]; });
    const qint64 end = it == order.end() ? table.xrefOffset : qint64(table.places[*it]);
    return readAt(source, table.places[n], end - table.places[n], text);
}

} // namespace

bool CopyPdfPiecesSharingRepeats(const std::vector<QIODevice*>& Pieces, QIODevice& Out)
{
    if (Pieces.empty())
        return false;
    if (Pieces.size() == 1)
        return CopyPdfSharingRepeats(*Pieces.front(), Out);
    // The numbers of the whole file: 1 the page tree that holds each piece's tree, 2 the catalogue, then every object
    // kept in the order it is first named or written. A piece names only its own objects and those kept before it, so
    // its numbers follow one another and the table's lines for them are final when it ends: they wait in a file of
    // their own, and no table of the whole run is kept.
    constexpr uint32_t FirstNumber = 3;
    constexpr qint64 MaxOffset = 9999999999; // ten digits in the table
    QTemporaryFile lines(QDir::tempPath() + QStringLiteral("/fwk-pdf-XXXXXX.xref"));
    if (!lines.open())
        return false;
    std::unordered_map<TDigestKey, uint32_t, TDigestHash> firstOf; // an object's body -> its number in the file
    std::vector<uint32_t> kids;                                    // each piece's page tree
    qint64 leaves = 0;
    uint32_t info = 0;
    uint32_t nextNumber = FirstNumber;
    qint64 position = 0;
    const auto write = [&](const QByteArray& bytes) {
        if (Out.write(bytes) != bytes.size())
            return false;
        position += bytes.size();
        return true;
    };
    const auto entry = [](QByteArray& table, qint64 offset) {
        std::array<char, 21> line{};
        std::snprintf(line.data(), line.size(), "%010lld 00000 n \n", static_cast<long long>(offset));
        table.append(line.data(), 20);
    };
    for (size_t p = 0; p < Pieces.size(); ++p) {
        QIODevice& source = *Pieces[p];
        TObjectTable table;
        std::vector<uint32_t> order;
        if (!readCrossReference(source, table) || !objectOrder(source, table, order))
            return false;
        // The piece's catalogue names its page tree and nothing else; the file gets one catalogue of its own.
        const uint32_t catalog = namedObject(table.trailer, "/Root");
        const uint32_t pieceInfo = namedObject(table.trailer, "/Info");
        QByteArray catalogText;
        if (!objectText(source, table, order, catalog, catalogText))
            return false;
        const uint32_t tree = namedObject(catalogText, "/Pages");
        QByteArray rest = catalogText;
        rest.replace("/Type", "").replace("/Catalog", "").replace("/Pages", "").replace("endobj", "");
        rest = rest.mid(rest.indexOf("obj") + 3).simplified();
        if (tree == 0 || tree >= table.count() || rest != "<< " + QByteArray::number(tree) + " 0 R >>")
            return false;
        if (p == 0) {
            QByteArray head;
            if (!readAt(source, 0, table.places[order.front()], head) || !write(head))
                return false;
        }
        // The piece's numbers from First on and where their objects stand.
        const uint32_t first = nextNumber;
        std::vector<qint64> offsets;
        offsets.reserve(table.count());
        std::vector<uint32_t> numberOf(table.count(), 0);
        TReferences references(table, [&](size_t n) {
            if (table.left(n))
                return table.places[n] & ~TObjectTable::Repeat;
            if (numberOf[n] == 0) {
                numberOf[n] = nextNumber++;
                offsets.push_back(0);
            }
            return numberOf[n];
        });
        TWindowReader reader(source);
        for (size_t i = 0; i < order.size(); ++i) {
            const uint32_t number = order[i];
            const size_t n = number;
            const qint64 offset = table.places[n];
            const qint64 next = i + 1 < order.size() ? qint64(table.places[order[i + 1]]) : table.xrefOffset;
            table.done[n] = true;
            // Only the first piece's document information is kept.
            if (n == catalog || (n == pieceInfo && p > 0)) {
                table.places[n] = 0;
                continue;
            }
            TTurnedObject object;
            if (!readTurned(reader, table, references, number, offset, next, object))
                return false;
            QByteArray& turned = object.Turned;
            const qsizetype header = object.Header;
            if (n == tree) {
                // The piece's tree hangs from the file's.
                if (!object.Dictionary)
                    return false;
                turned.insert(object.Body + 2, " /Parent 1 0 R");
                bool ok = false;
                const qsizetype count = turned.indexOf("/Count");
                leaves += count < 0 ? 0 : turned.mid(count + 6, 24).simplified().split(' ').value(0).toLongLong(&ok);
                if (!ok)
                    return false;
            } else if (object.Shareable) {
                const TDigestKey key = digestOf(QByteArrayView(turned).sliced(header));
                if (const auto kept = firstOf.find(key); kept != firstOf.end()) {
                    table.places[n] = TObjectTable::Repeat | kept->second;
                    continue;
                }
                firstOf.emplace(key, references.number(n));
            }
            const uint32_t kept = references.number(n);
            table.places[n] = 0;
            if (kept < first || position > MaxOffset)
                return false;
            if (n == tree)
                kids.push_back(kept);
            if (n == pieceInfo)
                info = kept;
            offsets[kept - first] = position;
            turned.replace(0, header, QByteArray::number(kept) + " 0 obj");
            if (!write(turned))
                return false;
        }
        // A number named but never written (what named it was the piece's own catalogue, say) holds nothing.
        QByteArray entries;
        for (size_t k = 0; k < offsets.size(); ++k) {
            if (offsets[k] == 0) {
                offsets[k] = position;
                if (position > MaxOffset || !write(QByteArray::number(qint64(first + k)) + " 0 obj\nnull\nendobj\n"))
                    return false;
            }
            entry(entries, offsets[k]);
            if (entries.size() >= 64 * 1024 || k + 1 == offsets.size()) {
                if (lines.write(entries) != entries.size())
                    return false;
                entries.clear();
            }
        }
    }
    // The file's page tree and catalogue.
    QByteArray root = "1 0 obj\n<< /Type /Pages /Kids [";
    for (const uint32_t kid : kids)
        root += ' ' + QByteArray::number(kid) + " 0 R";
    root += " ] /Count " + QByteArray::number(leaves) + " >>\nendobj\n";
    QByteArray table = "xref\n0 3\n0000000000 65535 f \n";
    entry(table, position);
    if (!write(root))
        return false;
    entry(table, position);
    if (!write("2 0 obj\n<< /Type /Catalog /Pages 1 0 R >>\nendobj\n") || position > MaxOffset)
        return false;
    const qint64 tableAt = position;
    table += QByteArray::number(FirstNumber) + ' ' + QByteArray::number(nextNumber - FirstNumber) + '\n';
    if (Out.write(table) != table.size() || !lines.flush() || !lines.seek(0))
        return false;
    while (!lines.atEnd()) {
        const QByteArray block = lines.read(1 << 20);
        if (block.isEmpty() || Out.write(block) != block.size())
            return false;
    }
    QByteArray trailer = "trailer\n<< /Size " + QByteArray::number(nextNumber);
    if (info != 0)
        trailer += " /Info " + QByteArray::number(info) + " 0 R";
    trailer += " /Root 2 0 R >>\nstartxref\n" + QByteArray::number(tableAt) + "\n%%EOF\n";
    return Out.write(trailer) == trailer.size();
}
