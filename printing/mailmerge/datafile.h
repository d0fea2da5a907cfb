// Reading the text files that mail-merge data comes from: encodings, line ends, and what is refused unread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// Why a data file gave no lines.
enum class TDataFileProblem : uint8_t {
    dfpNone,
    dfpMissing,        // no such file
    dfpUnreadable,     // exists, but could not be opened or read whole
    dfpNoText,         // NUL bytes that are no UTF-16, or control characters as no text holds them
    dfpOfficeDocument, // a spreadsheet or word-processor document (ZIP or compound-file header)
    dfpTooLarge,       // over MaxDataFileSize
    dfpEmpty,          // no line that holds anything (the import wizard tells it; a source read again is just empty)
};

// Why the file gave no lines, in one German sentence; for dfpUnreadable what the system answers now.
QString DataFileProblemReason(TDataFileProblem Problem, const QString& FileName);

constexpr qint64 MaxDataFileSize = qint64(256) * 1024 * 1024;
// The most fields a data source may have: as many columns as a spreadsheet holds.
constexpr int MaxDataFileFields = 16384;

// What a data file held when it was read or written: its size and a hash of its bytes. Rows are written back into
// a file only while it still holds what they were read from.
struct TDataFileStamp {
    qint64 Size = -1; // -1: not known
    QByteArray Hash;
    bool Known() const { return Size >= 0; }
    friend bool operator==(const TDataFileStamp&, const TDataFileStamp&) = default;
};

// A stamp of bytes taken in pieces.
class TDataFileStamper {
public:
    TDataFileStamper();
    ~TDataFileStamper();
    TDataFileStamper(const TDataFileStamper&) = delete;
    TDataFileStamper& operator=(const TDataFileStamper&) = delete;
    void Add(QByteArrayView Bytes);
    TDataFileStamp Result() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

TDataFileStamp DataFileStampOf(QByteArrayView Bytes);
// The stamp of what the file holds now; not known when it cannot be read.
TDataFileStamp DataFileStampOfFile(const QString& FileName);

// The file's text (see DecodeDataFileText). Checks size and kind before anything is decoded; never allocates
// more than the file's size for its bytes.
TDataFileProblem ReadDataFileText(const QString& FileName, QString& Text);

// A data file read line by line, a piece of its bytes at a time: the whole text is never held at once (UTF-16
// files excepted, which are decoded whole). Lines are decoded and cut as DecodeDataFileText and DataFileLineViews
// do.
class TDataFileReader {
public:
    TDataFileReader();
    ~TDataFileReader();
    TDataFileReader(const TDataFileReader&) = delete;
    TDataFileReader& operator=(const TDataFileReader&) = delete;

    // Checks size and kind over the whole file first; dfpNone when its lines can be read.
    TDataFileProblem Open(const QString& FileName);
    // The next line into Line, whose memory is reused; false at the end or when reading failed.
    bool Next(QString& Line);
    // dfpUnreadable when reading failed after Open.
    TDataFileProblem Problem() const;
    // What the file held when Open checked it.
    TDataFileStamp Stamp() const;
    // The line end after the first line read: "\r\n", "\n" or "\r"; empty before one was read.
    const QString& LineEnd() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// An existing data file written back as it was read: its byte-order mark, its encoding and every line kept as it
// stands, bytes and line end. A cursor walks the file's lines; each is kept, replaced or dropped, and new lines go
// in before it. Lines given as text are encoded as the file is: UTF-16 or UTF-8 as it is written; a file without a
// mark in UTF-8 when it holds UTF-8 and nothing else beyond ASCII, else in Windows-1252. When a line needs a
// character Windows-1252 cannot hold, the whole file is written in UTF-8 with its mark instead, each line's text and
// line end kept: a file in two encodings would read wrong in either.
class TDataFileRewrite {
public:
    // Reads the whole file with the checks of reading; dfpNone when it can be written back.
    TDataFileProblem Open(const QString& FileName);
    // The line at the cursor, decoded as reading decodes it; false past the last line.
    bool Current(QString& Line) const;
    bool AtEnd() const { return FPos >= FBytes.size(); }
    // The line at the cursor holds only blanks and tabs (looked at without decoding it).
    bool CurrentBlank() const;
    // These three move the cursor on.
    void Keep();
    void Replace(const QString& Line); // keeps the line's line end
    void Drop();
    // Before the cursor, with the line end the file uses first.
    void Insert(const QString& Line);
    // The mark and the lines; the last with a line end only when the file's last line had one. Once, at the end.
    QByteArray Result();
    // What the file held when it was opened.
    const TDataFileStamp& Stamp() const { return FStamp; }

private:
    enum TEncoding : uint8_t { enUtf16LE, enUtf16BE, enUtf8, enAnsi };

    char16_t unitAt(qsizetype Pos) const;
    // Finds where the line at FPos ends and where the next one starts.
    void cut();
    void advance();
    QByteArray encode(const QString& Line) const;
    // Text, when given, is what Bytes encode; otherwise they are read back as reading decodes them.
    void put(QByteArrayView Bytes, QByteArrayView End, const QString* Text = nullptr);
    QByteArray asUtf8() const;

    QByteArray FBytes;
    TDataFileStamp FStamp;
    TEncoding FEncoding = enAnsi;
    int FUnit = 1;
    QByteArray FUsualEnd;
    bool FFinalEnd = true;
    qsizetype FPos = 0;  // the cursor's line: its first byte,
    qsizetype FEnd = 0;  // the byte behind its text,
    qsizetype FNext = 0; // the first byte of the next line
    QByteArray FOut;
    QByteArray FPendingEnd; // the line end of the line written last
    bool FWritten = false;
    // Windows-1252 files only: where each line's text lies in FOut, the texts of lines given as text, and whether
    // one of them needs UTF-8.
    struct TSpan {
        qsizetype Start;
        qsizetype Size;
        qsizetype Text; // index into FTexts, -1 for a line kept as it stood
    };
    std::vector<TSpan> FSpans;
    QStringList FTexts;
    bool FToUtf8 = false;
};

// The lines of a text kept as that one text and where each line starts: millions of short lines cost their text
// and four bytes each, not a string object apiece. Cut as DataFileLineViews cuts.
class TDataFileLines {
public:
    TDataFileLines() = default;
    static TDataFileLines FromText(QString Text);

    qsizetype size() const { return qsizetype(FStarts.size()); }
    bool isEmpty() const { return FStarts.empty(); }
    QStringView at(qsizetype Index) const;
    void clear();
    // What the file held that the lines were read from; not known for lines made from a text.
    const TDataFileStamp& Stamp() const { return FStamp; }
    // The line end after the first line; empty for a text of one line.
    const QString& LineEnd() const { return FLineEnd; }

    class const_iterator {
    public:
        const_iterator(const TDataFileLines* Lines, qsizetype Index) : FLines(Lines), FIndex(Index) {}
        QStringView operator*() const { return FLines->at(FIndex); }
        const_iterator& operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator!=(const const_iterator& Other) const { return FIndex != Other.FIndex; }

    private:
        const TDataFileLines* FLines;
        qsizetype FIndex;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    QString FText;
    std::vector<uint32_t> FStarts;
    TDataFileStamp FStamp;
    QString FLineEnd;
    friend TDataFileProblem ReadDataFileLines(const QString& FileName, TDataFileLines& Lines);
};

// The first line end of a text ("\r\n", "\n" or "\r"); empty without one.
QString DataFileLineEnd(QStringView Text);

// The file's lines kept compactly (see ReadDataFileText).
TDataFileProblem ReadDataFileLines(const QString& FileName, TDataFileLines& Lines);

// Refuses bytes that are no text: office documents, NUL bytes that are not the high bytes of UTF-16 (with a
// byte-order mark or without one), control characters other than TAB, line and page ends and the end-of-file mark
// beyond a stray few (more than one in 64 bytes).
TDataFileProblem CheckDataFileBytes(const QByteArray& Bytes);

// A byte-order mark selects UTF-8 or UTF-16 LE/BE, and so do zero bytes in every other place (UTF-16 without a
// mark); else each line is UTF-8 when it holds a byte of 0x80 or more and is valid UTF-8, else Windows-1252. The line
// ends stay as they stand.
QString DecodeDataFileText(const QByteArray& Bytes);
// Lines end at CR LF, LF or a lone CR; the last needs none. The views point into Text.
QList<QStringView> DataFileLineViews(QStringView Text);
// DecodeDataFileText cut into lines.
QStringList DecodeDataFileLines(const QByteArray& Bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(const char* Data, qsizetype Size);

// Separated values. A delimiter opens a quoted value only at the start of a value (blanks before it stay in the
// value); inside, a doubled delimiter stands for one and a single one closes it, and what follows up to the next
// separator is appended. Anywhere else a delimiter is a character of the value, and so is one whose quoted value
// never closes. The views point into Text or into Scratch. Only the first MaxValues values are kept, so that a line
// of millions of separators costs no more than its text; the result is the number of values the line holds.
qsizetype SplitSeparatedValues(QStringView Text, QChar Separator, QChar Delimiter, std::vector<QChar>& Scratch,
                               std::vector<QStringView>& Values,
                               qsizetype MaxValues = std::numeric_limits<qsizetype>::max());
// Scans Text by the same rules from inside a quoted value or from the start of one; true when it ends inside one.
// Separators outside quoted values are added to Separators when it is given.
bool EndsInsideQuotes(QStringView Text, QChar Separator, QChar Delimiter, bool Inside, int* Separators = nullptr);

// The last line of the record that begins at line First: a record runs over line ends only while a quoted value is
// open. One that stays open to the last line is read as line First alone. OpenToEnd starts high and carries
// from call to call (a scan that is inside a quoted value at the start of a line from there on never closes), so
// that stray delimiters cost one pass over the lines, not one per delimiter.
// Line(i, View) gives line i and answers false past the last line; Line(First) must exist.
template <typename LineAt>
qsizetype RecordLastLine(const LineAt& Line, qsizetype First, QChar Separator, QChar Delimiter, qsizetype& OpenToEnd)
{
    if (Delimiter.isNull())
        return First;
    QStringView view;
    Line(First, view);
    if (!view.contains(Delimiter) || !EndsInsideQuotes(view, Separator, Delimiter, false))
        return First;
    qsizetype last = First;
    bool inside = true;
    while (inside && last + 1 < OpenToEnd && Line(last + 1, view)) {
        ++last;
        inside = EndsInsideQuotes(view, Separator, Delimiter, true);
    }
    if (!inside)
        return last;
    OpenToEnd = std::min(OpenToEnd, First + 1);
    return First;
}
