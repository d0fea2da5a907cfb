// Guessing a text file's format and finding its columns for the import wizard.
#include "printui/textimportformat.h"

#include "printing/mailmerge/datafile.h"

#include <algorithm>
#include <vector>

namespace {

bool isBlankImportLine(QStringView Line)
{
    return std::all_of(Line.begin(), Line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// Views into Lines, not copies: a first line may be megabytes long.
QList<QStringView> nonBlankLines(const TDataFileLines& Lines, qsizetype MaxCount)
{
    QList<QStringView> used;
    for (const QStringView line : Lines) {
        if (used.size() >= MaxCount)
            break;
        if (!isBlankImportLine(line))
            used.append(line);
    }
    return used;
}

// The separator counted outside double-quoted values, as a spreadsheet writes them.
int countOutsideQuotes(QStringView Record, QChar Separator)
{
    int count = 0;
    EndsInsideQuotes(Record, Separator, QChar(u'"'), false, &count);
    return count;
}

bool valueStartsWithQuote(QStringView Line, QChar Separator)
{
    bool atStart = true;
    for (const QChar c : Line) {
        if (atStart && c == u'"')
            return true;
        if (c == Separator)
            atStart = true;
        else if (c != u' ')
            atStart = false;
    }
    return false;
}

// Visits the lines whose columns count: blank ones and, with names, the first are left out.
template <typename Visit>
void forColumnLines(const TDataFileLines& Lines, bool NamesFirst, const Visit& Line)
{
    bool skipNames = NamesFirst;
    for (const QStringView line : Lines) {
        if (isBlankImportLine(line))
            continue;
        if (skipNames) {
            skipNames = false;
            continue;
        }
        Line(line);
    }
}

} // namespace

TTextFormatGuess GuessTextFormat(const TDataFileLines& Lines)
{
    // The first lines decide the kind and the separator; the lengths of fixed-width lines and the quotes are looked
    // for in all.
    TTextFormatGuess guess;
    const QList<QStringView> firstLines = nonBlankLines(Lines, 2);
    if (firstLines.size() < 2)
        return guess;
    const qsizetype width = firstLines.at(1).size();
    int used = 0;
    bool sameWidth = true;
    for (const QStringView line : Lines) {
        if (isBlankImportLine(line))
            continue;
        if (++used > 1 && line.size() != width) {
            sameWidth = false;
            break;
        }
    }
    // Lines of one width whose columns no blanks part (a separated file of values of one length) would give one
    // field: the separators come first then, and fixed width only when none fits.
    const bool fixed = used > 2 && sameWidth;
    if (fixed && !FindColumnMarks(Lines, true).isEmpty()) {
        guess.Kind = tfkFixed;
        return guess;
    }
    // A quoted value may run over a line end: the separators are counted in whole records.
    for (const QChar separator : {QChar(9), QChar(u';'), QChar(u','), QChar(u' ')}) {
        const QStringList first = PreviewRecords(Lines, separator, QChar(u'"'), 2);
        if (first.size() < 2)
            continue;
        const int count = countOutsideQuotes(first.at(0), separator);
        if (count > 0 && count == countOutsideQuotes(first.at(1), separator)) {
            guess.Kind = tfkSeparated;
            guess.Separator = separator;
            // A spreadsheet quotes only the values that need it, which may first come far down the list.
            for (const QStringView line : Lines)
                if (valueStartsWithQuote(line, separator)) {
                    guess.Delimiter = QChar(u'"');
                    break;
                }
            return guess;
        }
    }
    if (fixed)
        guess.Kind = tfkFixed;
    return guess;
}

QList<int> FindColumnMarks(const TDataFileLines& Lines, bool NamesFirst)
{
    std::vector<bool> occupied;
    forColumnLines(Lines, NamesFirst, [&occupied](QStringView Line) {
        if (size_t(Line.size()) > occupied.size())
            occupied.resize(size_t(Line.size()), false);
        for (qsizetype i = 0; i < Line.size(); ++i)
            if (Line.at(i) != u' ')
                occupied[size_t(i)] = true;
    });
    const qsizetype length = qsizetype(occupied.size());
    QList<int> marks;
    for (qsizetype i = 1; i < length; ++i)
        if (occupied[size_t(i)] && !occupied[size_t(i - 1)])
            marks.append(int(i));
    return marks;
}

int LongestLineLength(const TDataFileLines& Lines, bool NamesFirst)
{
    qsizetype length = 0;
    forColumnLines(Lines, NamesFirst, [&length](QStringView Line) { length = std::max(length, Line.size()); });
    return int(length);
}

QStringList PreviewRecords(const TDataFileLines& Lines, QChar Separator, QChar Delimiter, int MaxCount)
{
    QStringList records;
    qsizetype openToEnd = Lines.size();
    const auto lineAt = [&Lines](qsizetype i, QStringView& View) {
        if (i >= Lines.size())
            return false;
        View = Lines.at(i);
        return true;
    };
    for (qsizetype i = 0; i < Lines.size() && records.size() < MaxCount; ++i) {
        // A value that runs over a line end, as the import joins it.
        const qsizetype last = RecordLastLine(lineAt, i, Separator, Delimiter, openToEnd);
        QString line = Lines.at(i).left(MaxPreviewRecordLength).toString();
        while (i < last) {
            const QStringView next = Lines.at(++i);
            if (line.size() < MaxPreviewRecordLength) {
                line += u'\n';
                line += next.left(MaxPreviewRecordLength - line.size());
            }
        }
        if (!isBlankImportLine(line))
            records.append(line);
    }
    return records;
}
