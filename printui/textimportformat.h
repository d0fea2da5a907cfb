// How the import wizard reads a text file's build: the guess of its format, the column marks of fixed-width lines
// and the records its previews show.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class TDataFileLines;

enum TTextFormatKind { tfkNone, tfkSeparated, tfkFixed };

struct TTextFormatGuess {
    TTextFormatKind Kind = tfkNone;
    QChar Separator = QChar(9);
    QChar Delimiter; // null: none
};

// Blank lines take no part. Three or more lines of which all from the second on are as long as the second, with
// columns that blanks part: fixed width (without such columns, only when no separator fits). Else the first of TAB, ";", "," and " " that stands in the first line and as often in the second, counted
// outside double-quoted text; the double quote is the delimiter when a value of those lines begins with one.
TTextFormatGuess GuessTextFormat(const TDataFileLines& Lines);

// The positions (from 0) where a column begins after blanks in every used line; the first line is left out when it
// holds the names.
QList<int> FindColumnMarks(const TDataFileLines& Lines, bool NamesFirst);
// The longest used line: how far the column view scrolls.
int LongestLineLength(const TDataFileLines& Lines, bool NamesFirst);

// Preview records are cut to this many characters: a line of many megabytes would otherwise be copied and split
// whole at every click, for a preview that shows a few thousand characters of a cell.
constexpr qsizetype MaxPreviewRecordLength = qsizetype(1) << 20;
// The first MaxCount records that are not blank, a line that leaves a quoted value open joined with the ones that
// close it, as the import reads records; each cut to MaxPreviewRecordLength.
QStringList PreviewRecords(const TDataFileLines& Lines, QChar Separator, QChar Delimiter, int MaxCount);
