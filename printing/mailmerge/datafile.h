// Reading the text files that mail-merge data comes from: encodings, line ends, and what is refused unread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Why a data file gave no lines.
enum class TDataFileProblem : uint8_t {
    dfpNone,
    dfpMissing,        // no such file
    dfpUnreadable,     // exists, but could not be opened or read whole
    dfpNoText,         // holds NUL bytes and no UTF-16 byte-order mark
    dfpOfficeDocument, // a spreadsheet or word-processor document (ZIP or compound-file header)
    dfpTooLarge,       // over MaxDataFileSize
};

constexpr qint64 MaxDataFileSize = qint64(256) * 1024 * 1024;

// The file's text (see DecodeDataFileText). Checks size and kind before anything is decoded; never allocates
// more than the file's size for its bytes.
TDataFileProblem ReadDataFileText(const QString& FileName, QString& Text);
// The same cut into lines.
TDataFileProblem ReadDataFileLines(const QString& FileName, QStringList& Lines);

// Refuses bytes that are no text: NUL bytes without a UTF-16 byte-order mark, office documents.
TDataFileProblem CheckDataFileBytes(const QByteArray& Bytes);

// A byte-order mark selects UTF-8 or UTF-16 LE/BE; without one each line is UTF-8 when it holds a byte of 0x80
// or more and is valid UTF-8, else Windows-1252. The line ends stay as they stand.
QString DecodeDataFileText(const QByteArray& Bytes);
// Lines end at CR LF, LF or a lone CR; the last needs none. The views point into Text.
QList<QStringView> DataFileLineViews(QStringView Text);
// DecodeDataFileText cut into lines.
QStringList DecodeDataFileLines(const QByteArray& Bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(const char* Data, qsizetype Size);
