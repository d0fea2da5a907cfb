// HTML as plain text: elements found by tag (with nesting), tag markers removed, inner text, character entities.
#include "helpviewer/htmledit/htmltext.h"

#include "helpviewer/textroutines.h"

#include <algorithm>

namespace helpviewer {

namespace {

// Finds, cuts out and edits HTML elements by scanning the text itself, without building a tree,
// and turns character references into characters. FindElementText is the core: the two element
// removers call it on a shrinking copy until it finds nothing more. Positions passed between
// functions are 1-based, so 1 is subtracted wherever a QString is indexed. DecodeEntities hands
// the name between "&" and ";" to EntityToChar, which searches the sorted entity table.
QChar charAt1(const QString& text, int pos)
{
    return (pos >= 1 && pos <= text.size()) ? text[pos - 1] : QChar(0);
}

// Ignores case. A comparison that would run past either end of the text is false, so callers may
// pass positions near the end unchecked.
bool sameUpperAt(const QString& text, int pos, const QString& what)
{
    if (pos < 1 || pos - 1 + what.size() > text.size())
        return false;
    for (int k = 0; k < what.size(); ++k)
        if (AnsiUpperChar(text[pos - 1 + k]) != AnsiUpperChar(what[k]))
            return false;
    return true;
}

QList<QPair<QString, int>> buildEntityList()
{
    // Index plus 192 is the code point. The null entries hold the places of 215 and 247, so the
    // names after them keep their codes; "&times;" and "&divide;" get no entry and stay undecoded.
    static const char* const latin1[] = {
        "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig", "Ccedil",
        "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc", "Iuml",
        "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",  nullptr /* times */,
        "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN", "szlig",
        "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig", "ccedil",
        "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc", "iuml",
        "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",  nullptr /* divide */,
        "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn", "yuml"};
    QList<QPair<QString, int>> list;
    for (int code = 192; code <= 255; ++code)
        if (latin1[code - 192])
            list.append({QString::fromLatin1(latin1[code - 192]), code});
    // A non-breaking space becomes an ordinary one: the searches treat it as a word boundary.
    list.append({QStringLiteral("nbsp"), 32});
    list.append({QStringLiteral("amp"), 38});
    list.append({QStringLiteral("lt"), 60});
    list.append({QStringLiteral("gt"), 62});
    list.append({QStringLiteral("apos"), 39});
    list.append({QStringLiteral("quot"), 34});
    list.append({QStringLiteral("copy"), 169});
    list.append({QStringLiteral("reg"), 174});
    // EntityToChar's binary search needs exactly this case-sensitive order, which also keeps
    // "Agrave" and "agrave" apart.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}

QList<QPair<QString, int>> buildTagList()
{
    QList<QPair<QString, int>> list;
    auto add = [&list](const char* name, int number) { list.append({QString::fromLatin1(name), number}); };
    add("A", 30);
    add("B", 3);
    add("I", 4);
    add("TT", 5);
    add("U", 6);
    add("STRIKE", 7);
    add("S", 7);
    add("BIG", 8);
    add("SMALL", 9);
    add("SUB", 10);
    add("SUP", 11);
    add("DIV", 26);
    add("FONT", 27);
    add("P", 28);
    add("MAP", 2);
    add("AREA", 2);
    add("IMG", 29);
    const char* const phrase[] = {"EM", "STRONG", "CODE", "SAMP", "KBD", "VAR", "CITE", "DFN"};
    for (int i = 0; i < 8; ++i)
        add(phrase[i], 12 + i);
    const char* const headings[] = {"H1", "H2", "H3", "H4", "H5", "H6"};
    for (int i = 0; i < 6; ++i)
        add(headings[i], 20 + i);
    for (const char* name :
         {"BR", "HR", "MAP", "LI", "OL", "UL", "TABLE", "TBODY", "TR", "TH", "TD", "TFOOT", "THEAD", "BUTTON"})
        add(name, 0);
    // MAP is added twice, with 2 and with 0; the stable sort keeps the entry with 2 in front.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    return list;
}

// Delphi-style integer text as the numeric references use it: decimal, or hexadecimal after "$", "x" or "0x".
int entityNumber(const QString& text)
{
    QString digits = text;
    int base = 10;
    if (digits.startsWith(QChar('$')) || digits.startsWith(QChar('x')) || digits.startsWith(QChar('X'))) {
        digits = digits.mid(1);
        base = 16;
    } else if (digits.startsWith(QStringLiteral("0x")) || digits.startsWith(QStringLiteral("0X"))) {
        digits = digits.mid(2);
        base = 16;
    }
    // 0 means failure here; EntityToChar turns down anything below 32, so it needs no separate
    // check. Ten hexadecimal digits are 40 bits and still fit the qlonglong below.
    if (digits.isEmpty() || digits.size() > 10)
        return 0;
    for (QChar c : digits)
        if (!(c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c))))
            return 0;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, base);
    return (ok && value <= INT32_MAX) ? int(value) : 0;
}

} // namespace

const QList<QPair<QString, int>>& HtmlEntityList()
{
    static const QList<QPair<QString, int>> list = buildEntityList();
    return list;
}

const QList<QPair<QString, int>>& HtmlTagList()
{
    static const QList<QPair<QString, int>> list = buildTagList();
    return list;
}

// Searches from "from" and, on success, moves it just behind the match, so a repeated call goes on
// from there. For "x<B>y</B>" and tag "B" it gives pos 2, len 8 and from 10. On false, from and
// pos may have changed, so only the return value tells whether there was a match.
bool FindElementText(const QString& text, const QString& tagName, const QString& attrText, bool openTagOnly, int& from,
                     int& len, int& pos, QString& elementText)
{
    const QString openMarker = QStringLiteral("<") + tagName;
    const QString closeMarker = QStringLiteral("/") + tagName + QStringLiteral(">");
    const int size = int(text.size());
    for (;;) {
        pos = PosText(openMarker, text, std::max(from, 1));
        if (pos == 0)
            return false;
        int i = pos + int(openMarker.size());
        const QChar after = charAt1(text, i);
        if (after != QChar(' ') && after != QChar('\r') && after != QChar('\n') && after != QChar('>')) {
            from = i; // a longer tag name such as TABLE for TAB
            continue;
        }
        while (i <= size && text[i - 1] != QChar('>'))
            ++i;
        if (i > size)
            return false;
        ++i; // behind the ">"
        // The attribute text is looked for, case-sensitively, in the opening tag only. After a
        // miss the search resumes right behind that tag, so elements nested in the rejected one
        // are still tried.
        if (!attrText.isEmpty() && !text.mid(pos - 1, i - pos).contains(attrText)) {
            from = i;
            continue;
        }
        if (openTagOnly) {
            len = i - pos;
            elementText = text.mid(pos - 1, len);
            from = i;
            return true;
        }
        int depth = 0;
        // Finds the closing tag that belongs to this opening one. In "<DIV><DIV></DIV></DIV>" the
        // inner opening tag raises depth to 1, the first closing tag lowers it to 0 and the second
        // ends the element.
        for (; i <= size; ++i) {
            if (text[i - 1] != QChar('<'))
                continue;
            if (sameUpperAt(text, i + 1, closeMarker)) {
                if (depth > 0) {
                    --depth;
                    continue;
                }
                i += 1 + int(closeMarker.size());
                len = i - pos;
                elementText = text.mid(pos - 1, len);
                from = i;
                return true;
            }
            const QChar behind = charAt1(text, i + 1 + int(tagName.size()));
            if (sameUpperAt(text, i + 1, tagName) && (behind == QChar(' ') || behind == QChar('>')))
                ++depth;
        }
        // The element is never closed: the search ends here instead of trying a later one.
        return false;
    }
}

QString RemoveElements(const QString& text, const QString& tagName, bool openTagOnly)
{
    QString result = text;
    int from = 1, len = 0, pos = 0;
    QString element;
    while (FindElementText(result, tagName, QString(), openTagOnly, from, len, pos, element)) {
        result.remove(pos - 1, len);
        // The removal shifts the text, so the returned position no longer fits. In
        // "<B>a</B><B>b</B>" it is 9, but only 8 characters remain and the second element would be
        // missed.
        from = 1;
    }
    return result;
}

// Removes the matching DIVs with all they contain; an empty attrText matches every DIV.
QString RemoveDivElements(const QString& text, const QString& attrText)
{
    QString result = text;
    int from = 1, len = 0, pos = 0;
    QString element;
    while (FindElementText(result, QStringLiteral("DIV"), attrText, false, from, len, pos, element)) {
        result.remove(pos - 1, len);
        from = 1;
    }
    return result;
}

// Cuts the first marker at or after "from" through the next ">"; if either is missing, the text
// comes back unchanged.
static QString removeMarker(const QString& text, const QString& marker, int from)
{
    const int start = PosText(marker, text, std::max(from, 1));
    if (start == 0)
        return text;
    const qsizetype end = text.indexOf(QChar('>'), start - 1 + marker.size());
    if (end < 0)
        return text;
    QString result = text;
    // start is 1-based and end 0-based: in "a<B>c" they are 2 and 3, so 3 characters go from index
    // 1 and "ac" remains.
    result.remove(start - 1, end - (start - 1) + 1);
    return result;
}

// Drops one opening and one closing tag and keeps the content. The second call can reuse "from"
// because the first removed nothing before it.
QString RemoveTagMarkers(const QString& text, const QString& tagName, int from)
{
    const QString opened = removeMarker(text, QStringLiteral("<") + tagName, from);
    return removeMarker(opened, QStringLiteral("</") + tagName, from);
}

QString ElementInnerText(const QString& elementText)
{
    const qsizetype gt = elementText.indexOf(QChar('>'));
    if (gt < 0)
        return QString();
    const qsizetype lt = elementText.lastIndexOf(QChar('<'));
    // At least one character must lie between the tags: "<B></B>" has gt 2 and lt 3 and gives an
    // empty string, "<B>x</B>" has lt 4 and gives "x". A lone tag ends here too.
    if (lt < gt + 2)
        return QString();
    return elementText.mid(gt + 1, lt - gt - 1);
}

QString InsertIntoElement(const QString& text, const QString& insert, int pos, bool afterOpenTag, int len)
{
    QString result = text;
    // Here pos alone locates the opening tag; len matters only for the other case.
    if (afterOpenTag) {
        const qsizetype gt = text.indexOf(QChar('>'), std::max(pos, 1) - 1);
        if (gt >= 0)
            result.insert(gt + 1, insert);
        return result;
    }
    // The closing tag of the element is the last "<" inside it; its last character is Pos + Len - 1.
    const qsizetype last = std::min<qsizetype>(qsizetype(pos) + len - 1, text.size()) - 1;
    // lastIndexOf would count a negative start from the end of the text, so empty text or an empty
    // range stops here.
    if (last < 0)
        return result;
    const qsizetype lt = text.lastIndexOf(QChar('<'), last);
    if (lt >= 0)
        result.insert(lt, insert);
    return result;
}

QString EntityToChar(const QString& name)
{
    const QString unchanged = QStringLiteral("&") + name + QStringLiteral(";");
    if (name.startsWith(QChar('#'))) {
        const int value = entityNumber(name.mid(1));
        // "#x41" gives 65 and so "A"; "#8364" is out of range and comes back as "&#8364;".
        return (value >= 32 && value <= 255) ? QString(QChar(ushort(value))) : unchanged;
    }
    const auto& list = HtmlEntityList();
    const auto it =
        std::lower_bound(list.begin(), list.end(), name,
                         [](const QPair<QString, int>& entry, const QString& key) { return entry.first < key; });
    // lower_bound gives the first entry not below the name, which may be a different one, hence
    // the comparison.
    if (it != list.end() && it->first == name)
        return QString(QChar(ushort(it->second)));
    return unchanged;
}

QString DecodeEntities(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    qsizetype semicolon = -2; // the next ";" found so far; kept so that long texts stay linear
    while (i < text.size()) {
        if (text[i] == QChar('&')) {
            // -2 means not searched yet, -1 that no ";" is left, which spares further searches. In
            // "&lt;b&gt;" the first search gives 3; at the second "&", index 5, that is outdated
            // and the next gives 8.
            if (semicolon != -1 && semicolon <= i)
                semicolon = text.indexOf(QChar(';'), i + 1);
            if (semicolon >= 0) {
                result += EntityToChar(text.mid(i + 1, semicolon - i - 1));
                // Continues behind the ";", so decoded text is not decoded again: "&amp;lt;"
                // becomes "&lt;".
                i = semicolon + 1;
                continue;
            }
        }
        result += text[i];
        ++i;
    }
    return result;
}

} // namespace helpviewer
