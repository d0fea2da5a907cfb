// The engine's PDF made ready to print: pages counted, title set, pages chosen.
#include "helpviewer/viewer/printpdf.h"

#include "platform/pdfsyntax.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace helpviewer {

namespace {

// Nesting deeper than this (of values, or of the page tree) is no file the engine writes.
constexpr int MaxDepth = 64;

using pdfsyntax::isDelimiter;
using pdfsyntax::isWhite;

// A "%" comment counts as white space up to its line end, which the next round skips. At the end
// of the text the result is the text's size, so callers test for that before they read a
// character.
qsizetype skipWhite(const QByteArray& t, qsizetype i)
{
    while (i < t.size()) {
        if (isWhite(t[i])) {
            ++i;
        } else if (t[i] == '%') {
            while (i < t.size() && t[i] != '\n' && t[i] != '\r')
                ++i;
        } else {
            break;
        }
    }
    return i;
}

// The end of the token of regular characters at I.
qsizetype tokenEnd(const QByteArray& t, qsizetype i)
{
    while (i < t.size() && !isDelimiter(t[i]))
        ++i;
    return i;
}

bool isUnsigned(QByteArrayView token)
{
    return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One entry of a dictionary: its key (with the slash) and where its value stands in the text.
struct TEntry {
    // From is the value's first character and To the position after its last.
    QByteArray Key;
    qsizetype From = 0;
    qsizetype To = 0;
};

// Declared ahead because dictionaries hold values and values can be dictionaries: the two
// functions call each other, and the depth they pass along bounds the recursion.
qsizetype valueEnd(const QByteArray& t, qsizetype i, int depth);

// The entries of the dictionary whose "<<" is at I; the position after its ">>", or -1 when it is none.
qsizetype dictionaryEnd(const QByteArray& t, qsizetype i, int depth, std::vector<TEntry>* entries)
{
    if (depth > MaxDepth || t.mid(i, 2) != "<<")
        return -1;
    i += 2;
    for (;;) {
        i = skipWhite(t, i);
        if (i + 1 < t.size() && t[i] == '>' && t[i + 1] == '>')
            return i + 2;
        if (i >= t.size() || t[i] != '/')
            return -1;
        // In "/Type /Page" at 0 the key ends at 5, the value starts at 6 and ends at 11. White
        // space between the two may be missing, as in "/Kids[".
        const qsizetype keyEnd = tokenEnd(t, i + 1);
        const qsizetype from = skipWhite(t, keyEnd);
        const qsizetype to = valueEnd(t, from, depth + 1);
        // A key directly before ">>" ends here too, since no value starts with ">".
        if (to < 0)
            return -1;
        // For a nested dictionary the list is null: its end is needed, but its keys must not mix
        // with the outer ones.
        if (entries)
            entries->push_back({t.mid(i, keyEnd - i), from, to});
        i = to;
    }
}

// The position after the value at I (a reference "n g R" counts as one), or -1 when none stands there.
qsizetype valueEnd(const QByteArray& t, qsizetype i, int depth)
{
    if (depth > MaxDepth || i >= t.size())
        return -1;
    const char c = t[i];
    if (c == '<' && i + 1 < t.size() && t[i + 1] == '<')
        return dictionaryEnd(t, i, depth, nullptr);
    if (c == '<') {
        const qsizetype end = t.indexOf('>', i);
        return end < 0 ? -1 : end + 1;
    }
    if (c == '(') {
        // Parentheses inside a string may nest: in "(a(b)c)" the count goes 1, 2, 1, 0 and the
        // string ends at the last one. A backslash skips the character after it, so an escaped
        // parenthesis is not counted.
        int open = 0;
        for (qsizetype k = i; k < t.size(); ++k) {
            if (t[k] == '\\')
                ++k;
            else if (t[k] == '(')
                ++open;
            else if (t[k] == ')' && --open == 0)
                return k + 1;
        }
        return -1;
    }
    if (c == '[') {
        // Each element is passed over by valueEnd, so a "]" inside a nested array or string does
        // not end this one.
        qsizetype k = skipWhite(t, i + 1);
        while (k < t.size() && t[k] != ']') {
            k = valueEnd(t, k, depth + 1);
            if (k < 0)
                return -1;
            k = skipWhite(t, k);
        }
        return k < t.size() ? k + 1 : -1;
    }
    if (c == '/')
        return tokenEnd(t, i + 1);
    const qsizetype end = tokenEnd(t, i);
    // A stray delimiter such as ")" is no value. Refusing it also means that a value found has at
    // least one character, so the loops over values move on.
    if (end == i)
        return -1;
    // A number may start a reference, so two more tokens are looked at: "3 0 R" is one value,
    // while in "3 0 5" the 3 stands alone and the result is its own end.
    if (isUnsigned(QByteArrayView(t).sliced(i, end - i))) {
        // "n g R": a reference.
        const qsizetype generation = skipWhite(t, end);
        const qsizetype generationEnd = tokenEnd(t, generation);
        const qsizetype r = skipWhite(t, generationEnd);
        // The R must be a token by itself, not the start of a longer word.
        if (generationEnd > generation && isUnsigned(QByteArrayView(t).sliced(generation, generationEnd - generation))
            && r < t.size() && t[r] == 'R' && tokenEnd(t, r) == r + 1)
            return r + 1;
    }
    return end;
}

// The object number of a reference "n 0 R"; nullopt for any other value.
std::optional<int> referenceTo(QByteArrayView value)
{
    // White space of any kind and length between the parts becomes one space, so exactly three
    // parts remain for a reference.
    const QList<QByteArray> parts = value.toByteArray().simplified().split(' ');
    bool ok = false;
    const int number = parts.value(0).toInt(&ok);
    if (parts.size() != 3 || !ok || number <= 0 || parts[1] != "0" || parts[2] != "R")
        return std::nullopt;
    return number;
}

// A dictionary's text with its entries.
struct TDictionary {
    // A copy of the dictionary from "<<" to ">>"; the entries' positions count from its start, not
    // from the start of the file.
    QByteArray Text;
    std::vector<TEntry> Entries;

    const TEntry* find(QByteArrayView key) const
    {
        // Of duplicate keys the first one counts.
        for (const TEntry& e : Entries)
            if (e.Key == key)
                return &e;
        return nullptr;
    }
    // The view points into Text, so it must not outlive the dictionary. It is empty when the key
    // is missing.
    QByteArrayView value(QByteArrayView key) const
    {
        const TEntry* e = find(key);
        return e ? QByteArrayView(Text).sliced(e->From, e->To - e->From) : QByteArrayView();
    }
    // The dictionary with these entries' values replaced (or added), the others as they were.
    QByteArray with(const std::map<QByteArray, QByteArray>& values) const
    {
        // "<</A 1/B 2>>" with /B set to 3 becomes "/A 1", a line break and "/B 3" between the
        // brackets: replaced entries move behind the kept ones.
        QByteArray out = "<<";
        for (const TEntry& e : Entries)
            if (!values.count(e.Key))
                out += e.Key + ' ' + Text.mid(e.From, e.To - e.From) + '\n';
        for (const auto& [key, value] : values)
            out += key + ' ' + value + '\n';
        // Takes off the last line break. At least one entry must have been written, or this would
        // cut into the "<<"; the callers each pass a value.
        out.chop(1);
        return out + ">>";
    }
};

std::optional<TDictionary> dictionaryAt(const QByteArray& text, qsizetype at)
{
    TDictionary dictionary;
    const qsizetype end = dictionaryEnd(text, at, 0, &dictionary.Entries);
    if (end < 0)
        return std::nullopt;
    dictionary.Text = text.mid(at, end - at);
    // The positions were found in the whole text: for a dictionary at 100, a value at 112 is moved
    // to 12.
    for (TEntry& e : dictionary.Entries) {
        e.From -= at;
        e.To -= at;
    }
    return dictionary;
}

// A PDF of the engine's form: one cross-reference table from object 0, every object plain and of generation 0.
class TEnginePdf {
public:
    // Goes from the end of the file to the table, then to the trailer, and checks each position
    // before using it. The bytes are not copied, so the array must live as long as this object is
    // asked for dictionaries or pages. After false the object is not to be used.
    bool Read(const QByteArray& pdf)
    {
        FPdf = &pdf;
        // The last one counts, since an updated file has one for each update.
        const qsizetype start = pdf.lastIndexOf("startxref");
        if (start < 0)
            return false;
        bool ok = false;
        FXref = pdf.mid(start + 9, 32).simplified().split(' ').value(0).toLongLong(&ok);
        if (!ok || FXref <= 0 || FXref >= start || !pdf.mid(FXref, 4).startsWith("xref"))
            return false;
        const qsizetype rangeAt = skipWhite(pdf, FXref + 4);
        const qsizetype rangeEnd = pdf.indexOf('\n', rangeAt);
        const QList<QByteArray> range = pdf.mid(rangeAt, rangeEnd - rangeAt).simplified().split(' ');
        const int count = range.value(1).toInt(&ok);
        constexpr int EntryLength = 20;
        // The count is checked against the room before the list is sized by it: with 250 bytes
        // left, at most 12 entries of 20 can stand there.
        if (rangeEnd < 0 || range.size() != 2 || range[0] != "0" || !ok || count < 1
            || count > (start - rangeEnd - 1) / EntryLength)
            return false;
        FOffsets.assign(size_t(count), 0);
        for (int n = 0; n < count; ++n) {
            const QByteArray entry = pdf.mid(rangeEnd + 1 + qsizetype(n) * EntryLength, EntryLength);
            // An entry is ten digits of offset, a space, five digits of generation, a space and
            // the letter at 17. Entries other than "n" keep offset 0, which Dictionary takes as no
            // object.
            if (entry[17] == 'n') {
                FOffsets[size_t(n)] = entry.left(10).toLongLong(&ok);
                if (!ok || FOffsets[size_t(n)] <= 0 || FOffsets[size_t(n)] >= FXref)
                    return false;
            }
        }
        const qsizetype trailerAt = pdf.indexOf("trailer", rangeEnd + 1 + qsizetype(count) * EntryLength);
        if (trailerAt < 0 || trailerAt > start)
            return false;
        const std::optional<TDictionary> trailer = dictionaryAt(pdf, skipWhite(pdf, trailerAt + 7));
        if (!trailer)
            return false;
        FTrailer = *trailer;
        return true;
    }

    qint64 XrefOffset() const { return FXref; }
    int Size() const { return int(FOffsets.size()); }
    const TDictionary& Trailer() const { return FTrailer; }

    // The dictionary that object N is (or starts with, for a stream).
    std::optional<TDictionary> Dictionary(int n) const
    {
        if (n <= 0 || n >= Size() || FOffsets[size_t(n)] == 0)
            return std::nullopt;
        const qint64 at = FOffsets[size_t(n)];
        const QByteArray header = QByteArray::number(n) + " 0 obj";
        // The offset must lead to the header of this very object; a table that points elsewhere
        // gives nothing instead of another object's dictionary.
        if (FPdf->mid(at, header.size()) != header)
            return std::nullopt;
        return dictionaryAt(*FPdf, skipWhite(*FPdf, at + header.size()));
    }

    // The pages in order, below the page tree's root; Inner collects the nodes between root and pages.
    bool Pages(int& root, QList<int>& pages, QList<int>& inner) const
    {
        // The way to the tree leads from the trailer's /Root to the catalogue and from its /Pages
        // to the root node; each step must be a reference.
        const std::optional<int> catalogue = referenceTo(FTrailer.value("/Root"));
        const std::optional<TDictionary> catalogueDict = catalogue ? Dictionary(*catalogue) : std::nullopt;
        const std::optional<int> tree = catalogueDict ? referenceTo(catalogueDict->value("/Pages")) : std::nullopt;
        if (!tree)
            return false;
        root = *tree;
        QSet<int> seen;
        return collect(root, 0, pages, inner, seen);
    }

private:
    // Walks the tree depth first, so the pages come in reading order. One bad node makes the whole
    // walk fail, and the lists may then be partly filled.
    bool collect(int node, int depth, QList<int>& pages, QList<int>& inner, QSet<int>& seen) const
    {
        // A node met twice would be a loop or a page hanging in two places; both are refused.
        if (depth > MaxDepth || seen.contains(node))
            return false;
        seen.insert(node);
        const std::optional<TDictionary> dictionary = Dictionary(node);
        if (!dictionary)
            return false;
        const QByteArrayView type = dictionary->value("/Type");
        if (type == "/Page") {
            pages.append(node);
            return true;
        }
        const TEntry* kids = dictionary->find("/Kids");
        if (type != "/Pages" || !kids)
            return false;
        // The root is left out because it stays the parent when pages are chosen.
        if (depth > 0)
            inner.append(node);
        const QByteArray& text = dictionary->Text;
        if (text[kids->From] != '[')
            return false;
        // To - 1 is the place of the "]". In "[4 0 R 5 0 R]" the values end at 6 and 12, and 12 is
        // that place, so the loop stops.
        for (qsizetype i = skipWhite(text, kids->From + 1); i < kids->To - 1; i = skipWhite(text, i)) {
            const qsizetype end = valueEnd(text, i, 0);
            const std::optional<int> kid =
                end < 0 ? std::nullopt : referenceTo(QByteArrayView(text).sliced(i, end - i));
            if (!kid || !collect(*kid, depth + 1, pages, inner, seen))
                return false;
            i = end;
        }
        return true;
    }

    // Not owned: points to the array given to Read.
    const QByteArray* FPdf = nullptr;
    qint64 FXref = 0;
    // Indexed by object number; 0 marks one that is not in use.
    std::vector<qint64> FOffsets;
    TDictionary FTrailer;
};

QByteArray reference(int n)
{
    return QByteArray::number(n) + " 0 R";
}

// The text goes as big-endian UTF-16 after its byte order mark, in hexadecimal, so no character
// needs escaping: "Ä" becomes <FEFF00C4>. A character beyond 16 bits takes two units.
QByteArray titleValue(const QString& title)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : title) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

} // namespace

int PdfPageCount(const QByteArray& pdf)
{
    TEnginePdf file;
    int root = 0;
    QList<int> pages, inner;
    // A file that cannot be read counts 0 pages, which the print buffer reports as pages that
    // could not be made.
    return file.Read(pdf) && file.Pages(root, pages, inner) ? int(pages.size()) : 0;
}

// Leaves the bytes of the PDF as they are and appends new versions of the changed objects, with a
// table and trailer of their own: an incremental update. Page numbers count from 1 and their order
// is the order printed. The result is empty when the file or the choice does not allow it.
QByteArray PdfForPrint(const QByteArray& pdf, const QString& title, const QList<int>& pages)
{
    TEnginePdf file;
    int root = 0;
    QList<int> leaves, inner;
    if (!file.Read(pdf) || !file.Pages(root, leaves, inner))
        return {};
    // New dictionaries by object number; the map's order lets the table below join neighbouring
    // numbers.
    std::map<int, QByteArray> changed;

    QList<int> all;
    for (int page = 1; page <= leaves.size(); ++page)
        all.append(page);
    // All pages in their own order need no change to the tree.
    if (pages != all) {
        // A page chosen twice would hang in the tree twice under one object number.
        if (pages.isEmpty() || QSet<int>(pages.begin(), pages.end()).size() != pages.size())
            return {};
        // The chosen pages hang from the root; the nodes between, which they leave, must pass nothing on to them.
        for (const int node : inner) {
            // Pages inherit these four entries from the nodes above them and would lose them when
            // moved to the root.
            const std::optional<TDictionary> dictionary = file.Dictionary(node);
            for (const char* inherited : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"})
                if (!dictionary || dictionary->find(inherited))
                    return {};
        }
        // With pages in objects 4, 5 and 6, the choice 3, 1 gives "[6 0 R 4 0 R]" and a count of
        // 2.
        QByteArray kids = "[";
        for (const int page : pages) {
            if (page < 1 || page > leaves.size())
                return {};
            const int leaf = leaves[page - 1];
            kids += reference(leaf) + ' ';
            const std::optional<TDictionary> dictionary = file.Dictionary(leaf);
            if (!dictionary)
                return {};
            // Pages that already hang from the root stay unwritten; one without a /Parent gets it
            // here.
            if (referenceTo(dictionary->value("/Parent")) != root)
                changed[leaf] = dictionary->with({{"/Parent", reference(root)}});
        }
        // The space after the last reference becomes the closing bracket.
        kids.back() = ']';
        const std::optional<TDictionary> tree = file.Dictionary(root);
        if (!tree)
            return {};
        changed[root] = tree->with({{"/Kids", kids}, {"/Count", QByteArray::number(pages.size())}});
    }
    const std::optional<int> info = referenceTo(file.Trailer().value("/Info"));
    // Without a title, or without an information dictionary to hold it, the title stays as the
    // engine wrote it.
    if (!title.isEmpty() && info)
        if (const std::optional<TDictionary> dictionary = file.Dictionary(*info))
            changed[*info] = dictionary->with({{"/Title", titleValue(title)}});
    if (changed.empty())
        return pdf;

    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    std::map<int, qint64> offsets;
    for (const auto& [n, dictionary] : changed) {
        // Offsets count from the start of the whole file, so the old bytes and what is already in
        // the update both go in.
        offsets[n] = pdf.size() + update.size();
        update += QByteArray::number(n) + " 0 obj\n" + dictionary + "\nendobj\n";
    }
    const qint64 xrefAt = pdf.size() + update.size();
    update += "xref\n";
    for (auto it = offsets.begin(); it != offsets.end();) {
        // Runs of consecutive numbers make one section each.
        auto end = it;
        // Objects 3, 4 and 7 make the sections "3 2" and "7 1".
        int count = 0;
        while (end != offsets.end() && end->first == it->first + count) {
            ++end;
            ++count;
        }
        update += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
        // Ten digits and ten more characters make the 20 bytes an entry must have.
        for (; it != end; ++it)
            update += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
    }
    // /Prev leads readers to the old table for the objects not changed. No new object numbers were
    // given out, so the old /Size still holds.
    std::map<QByteArray, QByteArray> trailer{{"/Prev", QByteArray::number(file.XrefOffset())}};
    update += "trailer\n" + file.Trailer().with(trailer) + "\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf + update;
}

bool PaintPdfPages(const QByteArray& pdf, const QList<int>& pages, QPrinter& printer)
{
    // Declared before the document, which reads from it, and so destroyed after it.
    QBuffer stream;
    stream.setData(pdf);
    stream.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&stream);
    if (document.status() != QPdfDocument::Status::Ready)
        return false;
    // A sheet's picture at 300 dpi holds its text sharp; one at a printer's finest resolution would take gigabytes.
    const qreal dpi = std::min(printer.resolution(), 300);
    // The PDF's sheet is the whole paper, its margins included.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int page = pages[i] - 1;
        // The painter's start gives the first sheet, so a new one is asked for from the second
        // page on.
        if (page < 0 || page >= document.pageCount() || (i > 0 && !printer.newPage()))
            return false;
        const QSizeF points = document.pagePointSize(page);
        // 72 points are an inch: a sheet of 595 by 842 points at 300 dpi becomes a picture of 2479
        // by 3508.
        const QImage picture = document.render(page, (points * dpi / 72.0).toSize());
        if (picture.isNull())
            return false;
        // The target is in the printer's own dots, so on a finer printer the picture is stretched
        // to the sheet's true size.
        painter.drawImage(QRectF(QPointF(0, 0), points * printer.resolution() / 72.0), picture);
    }
    return painter.end();
}

} // namespace helpviewer
