// RTF reader: characters, control words, groups, tables and bullet text into a document, without recursion.
#include "text/richtext/rtfreader.h"

#include "platform/codepage.h"
#include "text/richtext/rtfcontrolwords.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace {

// RTF limits a control word to 32 letters; longer ones are read but match nothing.
constexpr int maxWordLength = 32;
constexpr int maxUnicodeSkip = 255;

// Text bytes in the ANSI code page, as UTF-16.
const std::array<char16_t, 256>& ansiTable()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            t[size_t(b)] = codepage::fromAnsi(&c, 1).at(0).unicode();
        }
        return t;
    }();
    return table;
}

bool isLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class TRTFReader {
public:
    explicit TRTFReader(const QByteArray& rtf)
        : FData(rtf.constData()), FSize(std::min<qsizetype>(rtf.size(), qstrnlen(rtf.constData(), size_t(rtf.size()))))
    {
    }

    std::unique_ptr<TRTFDocument> read();

private:
    struct TGroup {
        TRTFCharFormat format;
        int unicodeSkip;
    };

    bool atEnd() const { return FCurrent == 0; }
    // The current character is this syntax character (an escaped byte is always text).
    bool is(char c) const { return FCurrent == c && !FEscaped; }
    // The current character directly follows what came before: no line break of the input lies between. Only
    // such a character can be a control word's parameter or its delimiting space.
    bool adjoins() const { return !FAfterBreak; }
    char peekRaw() const { return FPos < FSize ? FData[FPos] : 0; }

    void readChar();
    std::string_view readControlWord();
    int readNumber();
    void skipNumber();
    void skipDelimiter();

    TRTFParagraph& paragraph() { return FDoc->Paragraphs.back(); }
    TRTFRun& run() { return paragraph().Runs.back(); }
    void appendText(char16_t c);
    void appendByte(char byte) { appendText(ansiTable()[uint8_t(byte)]); }
    void flushText();
    void newRun();
    void newParagraph();
    void beginGroup();
    void endGroup();

    void handleBackslash();
    void handleWord(TRTFWord word);
    void applyFormatWord(TRTFWord word, int n);
    void applyParagraphWord(TRTFWord word, int n);
    void readUnicode();
    void skipUnicodeReplacement();
    bool readFontTable();
    bool readColorTable();
    bool readBulletText();
    void skipGroupBody();
    void skipNestedGroup();
    void skipBinary(int count);

    const char* FData;
    qsizetype FSize;
    qsizetype FPos = 0;        // next byte to read
    qsizetype FCurrentPos = 0; // where the current character starts
    char FCurrent = 0;
    bool FEscaped = false;
    bool FAfterBreak = false; // tab, line feed or carriage return were skipped before the current character
    QString FPending;
    std::unique_ptr<TRTFDocument> FDoc;
    std::vector<TGroup> FGroups;
    int FUnicodeSkip = 1;
    uint8_t FTabAlignment = rtaLeft;
    uint8_t FTabLeader = rtlNone;
};

// Tab, line feed and carriage return of the input are layout of the RTF itself; "\'hh" is one byte of text.
void TRTFReader::readChar()
{
    FAfterBreak = false;
    for (;;) {
        while (FPos < FSize && (FData[FPos] == '\t' || FData[FPos] == '\n' || FData[FPos] == '\r')) {
            ++FPos;
            FAfterBreak = true;
        }
        FCurrentPos = FPos;
        FEscaped = false;
        if (FPos >= FSize) {
            FCurrent = 0;
            return;
        }
        FCurrent = FData[FPos++];
        if (FCurrent != '\\' || peekRaw() != '\'')
            return;
        ++FPos;
        int value = 0;
        for (int digits = 0; digits < 2 && hexValue(peekRaw()) >= 0; ++digits)
            value = value * 16 + hexValue(FData[FPos++]);
        // An escaped zero byte would end the text; it stands for nothing.
        if (value == 0)
            continue;
        FCurrent = char(value);
        FEscaped = true;
        return;
    }
}

std::string_view TRTFReader::readControlWord()
{
    const qsizetype start = FPos;
    while (FPos < FSize && isLetter(FData[FPos]))
        ++FPos;
    const qsizetype length = FPos - start;
    readChar();
    if (length > maxWordLength)
        return {};
    return std::string_view(FData + start, size_t(length));
}

// A backslash (next word), a space (eaten) or anything after a line break mean no number: -1. Values saturate.
int TRTFReader::readNumber()
{
    if (is('\\') || !adjoins())
        return -1;
    if (is(' ')) {
        readChar();
        return -1;
    }
    const bool negative = is('-');
    if (negative)
        readChar();
    long long value = 0;
    while (!FEscaped && adjoins() && FCurrent >= '0' && FCurrent <= '9') {
        value = std::min<long long>(value * 10 + (FCurrent - '0'), INT_MAX);
        readChar();
    }
    return int(negative ? -value : value);
}

// The parameter of a word whose value does not matter: never a space, which may start a name.
void TRTFReader::skipNumber()
{
    if (!adjoins())
        return;
    if (is('-'))
        readChar();
    while (!FEscaped && adjoins() && FCurrent >= '0' && FCurrent <= '9')
        readChar();
}

// Writers break long lines after a control word and go on with a space that is text: only a space right
// after the word ends it.
void TRTFReader::skipDelimiter()
{
    if (is(' ') && adjoins())
        readChar();
}

void TRTFReader::appendText(char16_t c)
{
    // Control characters have no glyph; tabs and line breaks come as words of their own.
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
        return;
    FPending += QChar(c);
}

void TRTFReader::flushText()
{
    if (FPending.isEmpty())
        return;
    run().Text = FPending;
    FPending.clear();
    newRun();
}

void TRTFReader::newRun()
{
    TRTFRun next;
    static_cast<TRTFCharFormat&>(next) = run();
    paragraph().Runs.push_back(std::move(next));
}

void TRTFReader::newParagraph()
{
    const TRTFParagraph& current = paragraph();
    TRTFParagraph next;
    static_cast<TRTFParaFormat&>(next) = current;
    TRTFRun first;
    static_cast<TRTFCharFormat&>(first) = current.Runs.back();
    next.Runs.push_back(std::move(first));
    FDoc->Paragraphs.push_back(std::move(next));
}

void TRTFReader::beginGroup()
{
    FGroups.push_back(TGroup{run(), FUnicodeSkip});
}

// A group's text belongs to it: flush it, then restore the character format the group began with.
void TRTFReader::endGroup()
{
    flushText();
    if (FGroups.empty())
        return;
    static_cast<TRTFCharFormat&>(run()) = FGroups.back().format;
    FUnicodeSkip = FGroups.back().unicodeSkip;
    FGroups.pop_back();
}

std::unique_ptr<TRTFDocument> TRTFReader::read()
{
    const char* brace = static_cast<const char*>(memchr(FData, '{', size_t(FSize)));
    if (!brace)
        return nullptr;
    FDoc = std::make_unique<TRTFDocument>();
    FPos = brace - FData + 1;
    beginGroup();
    readChar();
    while (!FGroups.empty() && !atEnd()) {
        if (FEscaped) {
            appendByte(FCurrent);
            if (FCurrent == ' ')
                flushText();
            readChar();
            continue;
        }
        switch (FCurrent) {
        case '\\': handleBackslash(); break;
        case '{':
            if (int(FGroups.size()) >= RTFMaxGroupDepth) {
                skipNestedGroup();
            } else {
                beginGroup();
                readChar();
            }
            break;
        case '}':
            endGroup();
            readChar();
            break;
        default:
            appendByte(FCurrent);
            if (FCurrent == ' ')
                flushText();
            readChar();
            break;
        }
    }
    // Groups the text never closed end with it, and their text stays.
    flushText();
    return std::move(FDoc);
}

void TRTFReader::handleBackslash()
{
    const char next = peekRaw();
    if (next == '*') {
        ++FPos;
        flushText();
        readChar();
        skipGroupBody();
    } else if (next == '{' || next == '}' || next == '\\') {
        ++FPos;
        FPending += QLatin1Char(next);
        readChar();
    } else if (isLetter(next)) {
        handleWord(RTFControlWord(readControlWord()));
    } else if (next == '~' || next == '-' || next == '_') {
        // Other programs write these: the non-breaking space, the optional hyphen (shown only where a line
        // breaks) and the non-breaking hyphen. They stay within the word.
        ++FPos;
        appendText(next == '~' ? u'\u00A0' : next == '-' ? u'\u00AD' : u'\u2011');
        readChar();
    } else {
        // The backslash is dropped; what follows is read as it stands.
        readChar();
    }
}

void TRTFReader::handleWord(TRTFWord word)
{
    if (const char16_t special = RTFSpecialCharacter(word)) {
        appendText(special);
        skipDelimiter();
        return;
    }
    if (word == rwU) {
        readUnicode();
        return;
    }
    flushText();
    switch (word) {
    case rwFonttbl:
        if (readFontTable())
            endGroup();
        return;
    case rwColortbl:
        if (readColorTable())
            endGroup();
        return;
    case rwPntext:
        if (readBulletText())
            endGroup();
        return;
    case rwSkipDestination: skipGroupBody(); return;
    case rwBin: skipBinary(readNumber()); return;
    case rwUc:
        if (const int n = readNumber(); n >= 0)
            FUnicodeSkip = std::min(n, maxUnicodeSkip);
        break;
    case rwAnsi:
    case rwFnil:
    case rwPnlvlblt:
    case rwPnlvlbody: break;
    // Tables are read as text: a row is a paragraph, and a cell ends with a tab so that cells stay apart.
    case rwPar:
    case rwRow: newParagraph(); break;
    case rwTab:
    case rwCell:
    case rwLine:
        run().Text = QChar(word == rwLine ? u'\n' : u'\t');
        newRun();
        break;
    case rwPard:
    case rwQl:
    case rwQr:
    case rwQc:
    case rwQj:
    case rwTqr:
    case rwTqc:
    case rwTqdec:
    case rwTldot:
    case rwTlhyph:
    case rwTlul:
    case rwTlth:
    case rwTleq: applyParagraphWord(word, 0); break;
    case rwFi:
    case rwLi:
    case rwRi:
    case rwTx: applyParagraphWord(word, readNumber()); break;
    case rwPlain:
    case rwUld:
    case rwUlnone:
    case rwSuper:
    case rwSub:
    case rwNosupersub: applyFormatWord(word, 0); break;
    case rwF:
    case rwFs:
    case rwCf:
    case rwHighlight:
    case rwChcbpat:
    case rwB:
    case rwI:
    case rwStrike:
    case rwUl: applyFormatWord(word, readNumber()); break;
    default:
        // The header words, colour parts outside the table and words of foreign RTF: the number goes.
        readNumber();
        break;
    }
    skipDelimiter();
}

void TRTFReader::applyFormatWord(TRTFWord word, int n)
{
    TRTFRun& r = run();
    auto setStyle = [&r](uint8_t bits, bool on) { r.Style = on ? uint8_t(r.Style | bits) : uint8_t(r.Style & ~bits); };
    switch (word) {
    case rwF: r.FontIndex = n; break;
    case rwFs: r.Size = std::clamp(float(n) / 2, RTFMinFontSize, RTFMaxFontSize); break;
    case rwCf: r.ColorIndex = n; break;
    // Character shading is how other writers mark text: it shows as a highlight.
    case rwHighlight:
    case rwChcbpat: r.HighlightIndex = n; break;
    case rwPlain: r.Style = 0; break;
    case rwB: setStyle(rsBold, n != 0); break;
    case rwI: setStyle(rsItalic, n != 0); break;
    case rwStrike: setStyle(rsStrikeOut, n != 0); break;
    case rwUl:
        setStyle(rsDottedUnderline, false);
        setStyle(rsUnderline, n != 0);
        break;
    case rwUld:
        setStyle(rsUnderline, false);
        setStyle(rsDottedUnderline, true);
        break;
    case rwUlnone: setStyle(rsUnderline | rsDottedUnderline, false); break;
    case rwSuper:
        setStyle(rsSubscript, false);
        setStyle(rsSuperscript, true);
        break;
    case rwSub:
        setStyle(rsSuperscript, false);
        setStyle(rsSubscript, true);
        break;
    case rwNosupersub: setStyle(rsSuperscript | rsSubscript, false); break;
    default: break;
    }
}

void TRTFReader::applyParagraphWord(TRTFWord word, int n)
{
    TRTFParagraph& p = paragraph();
    const int twips = std::clamp(n, -RTFMaxTwips, RTFMaxTwips);
    switch (word) {
    case rwPard:
        run().Style = 0;
        p.Alignment = rpaLeft;
        p.FirstIndent = p.LeftIndent = p.RightIndent = 0;
        p.Tabs.clear();
        break;
    case rwQl: p.Alignment = rpaLeft; break;
    case rwQr: p.Alignment = rpaRight; break;
    case rwQc: p.Alignment = rpaCenter; break;
    case rwQj: p.Alignment = rpaJustify; break;
    case rwFi: p.FirstIndent = twips; break;
    case rwLi: p.LeftIndent = twips; break;
    case rwRi: p.RightIndent = twips; break;
    case rwTqr: FTabAlignment = rtaRight; break;
    case rwTqc: FTabAlignment = rtaCenter; break;
    case rwTqdec: FTabAlignment = rtaDecimal; break;
    case rwTldot: FTabLeader = rtlDots; break;
    case rwTlhyph: FTabLeader = rtlHyphens; break;
    case rwTlul: FTabLeader = rtlUnderline; break;
    case rwTlth: FTabLeader = rtlThick; break;
    case rwTleq: FTabLeader = rtlDouble; break;
    case rwTx:
        // Kept in the order of their positions, whatever order the writer chose.
        if (int(p.Tabs.size()) < RTFMaxTabStops) {
            const TRTFTab tab{std::max(twips, 0), FTabAlignment, FTabLeader};
            const auto at = std::upper_bound(p.Tabs.begin(), p.Tabs.end(), tab.Position,
                                             [](int position, const TRTFTab& t) { return position < t.Position; });
            p.Tabs.insert(at, tab);
        }
        FTabAlignment = rtaLeft;
        FTabLeader = rtlNone;
        break;
    default: break;
    }
}

// "\uN" is the character N (16 bits); the replacement the writer put after it for older readers is skipped.
void TRTFReader::readUnicode()
{
    const int n = readNumber();
    skipDelimiter();
    skipUnicodeReplacement();
    appendText(char16_t(uint32_t(n) & 0xFFFF));
}

void TRTFReader::skipUnicodeReplacement()
{
    for (int i = 0; i < FUnicodeSkip && !atEnd() && !is('{') && !is('}'); ++i) {
        if (!is('\\')) {
            readChar();
            continue;
        }
        if (isLetter(peekRaw())) {
            readControlWord();
            skipNumber();
            skipDelimiter();
        } else {
            if (FPos < FSize)
                ++FPos;
            readChar();
        }
    }
}

// Entries in braces or separated by ";" alone; a space starts the name, which runs to ";". Each byte of a
// name is the character of the same code. Returns true when the table's closing brace was read.
bool TRTFReader::readFontTable()
{
    QString name;
    bool inName = false;
    bool named = false;
    int depth = 0;
    auto complete = [&] {
        FDoc->Fonts.push_back(TRTFFontEntry::ForName(name.trimmed()));
        name.clear();
        inName = named = false;
    };
    while (!atEnd()) {
        if (FEscaped) {
            if (inName)
                name += QChar(uint8_t(FCurrent));
            readChar();
        } else if (FCurrent == '{') {
            if (depth == 1) {
                skipNestedGroup();
                continue;
            }
            ++depth;
            readChar();
        } else if (FCurrent == '}') {
            readChar();
            if (depth == 0)
                return true;
            if (--depth == 0)
                complete();
        } else if (FCurrent == ';') {
            readChar();
            if (inName) {
                inName = false;
                named = true;
                if (depth == 0)
                    complete();
            }
        } else if (FCurrent == '\\') {
            const char next = peekRaw();
            if (isLetter(next)) {
                readControlWord();
                skipNumber();
                if (is(' ') && !inName && !named) {
                    readChar();
                    inName = true;
                }
            } else {
                if (next == '{' || next == '}' || next == '\\') {
                    ++FPos;
                    if (inName)
                        name += QLatin1Char(next);
                }
                readChar();
            }
        } else {
            if (inName)
                name += QChar(uint8_t(FCurrent));
            else if (FCurrent == ' ' && !named)
                inName = true;
            readChar();
        }
    }
    return false;
}

// Entries end at ";"; "}" ends the table. Returns true when that brace was read.
bool TRTFReader::readColorTable()
{
    int red = 0, green = 0, blue = 0;
    while (!atEnd()) {
        if (is('}')) {
            readChar();
            return true;
        }
        if (is(';')) {
            FDoc->Colors.push_back(TARGB(0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue)));
            red = green = blue = 0;
            readChar();
        } else if (is('{')) {
            skipNestedGroup();
        } else if (is('\\') && isLetter(peekRaw())) {
            const TRTFWord word = RTFControlWord(readControlWord());
            if (word == rwRed || word == rwGreen || word == rwBlue) {
                const int part = std::clamp(readNumber(), 0, 255);
                (word == rwRed ? red : word == rwGreen ? green : blue) = part;
            } else {
                skipNumber();
            }
        } else {
            readChar();
        }
    }
    return false;
}

// Up to the group's closing brace: "f" gives the bullet font, other words go, the rest is the bullet text
// (each byte the character of the same code). Returns true when the brace was read.
bool TRTFReader::readBulletText()
{
    TRTFParagraph& p = paragraph();
    skipDelimiter();
    while (!atEnd()) {
        if (FEscaped) {
            if (uint8_t(FCurrent) >= 0x20)
                p.BulletText += QChar(uint8_t(FCurrent));
            readChar();
        } else if (FCurrent == '}') {
            readChar();
            return true;
        } else if (FCurrent == '{') {
            skipNestedGroup();
        } else if (FCurrent == '\\') {
            const char next = peekRaw();
            if (isLetter(next)) {
                if (RTFControlWord(readControlWord()) == rwF)
                    p.BulletFontIndex = readNumber();
                else
                    skipNumber();
                skipDelimiter();
            } else {
                if (next == '{' || next == '}' || next == '\\') {
                    ++FPos;
                    p.BulletText += QLatin1Char(next);
                }
                readChar();
            }
        } else {
            if (uint8_t(FCurrent) >= 0x20)
                p.BulletText += QChar(uint8_t(FCurrent));
            readChar();
        }
    }
    return false;
}

// Steps over the rest of the current group, nested groups and binary data included, up to (not past)
// the brace that closes it.
void TRTFReader::skipGroupBody()
{
    int depth = 0;
    while (!atEnd()) {
        if (FEscaped) {
            readChar();
        } else if (FCurrent == '\\') {
            const char next = peekRaw();
            if (isLetter(next)) {
                if (RTFControlWord(readControlWord()) == rwBin)
                    skipBinary(readNumber());
                else
                    skipNumber();
            } else {
                if (next == '{' || next == '}' || next == '\\')
                    ++FPos;
                readChar();
            }
        } else if (FCurrent == '{') {
            ++depth;
            readChar();
        } else if (FCurrent == '}') {
            if (depth == 0)
                return;
            --depth;
            readChar();
        } else {
            readChar();
        }
    }
}

// The current "{" and its group, closing brace included.
void TRTFReader::skipNestedGroup()
{
    readChar();
    skipGroupBody();
    if (is('}'))
        readChar();
}

// Count raw bytes after the word (and its space), never more than are left.
void TRTFReader::skipBinary(int count)
{
    const qsizetype start = is(' ') ? FCurrentPos + 1 : FCurrentPos;
    FPos = start + std::min<qsizetype>(std::max(count, 0), FSize - start);
    readChar();
}

} // namespace

std::unique_ptr<TRTFDocument> ReadRTF(const QByteArray& rtf)
{
    return TRTFReader(rtf).read();
}
