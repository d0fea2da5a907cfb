// Automatic texts: the code parsers and the character selections.
#include "printing/autotext.h"

#include "printing/numberformat.h"
#include "printing/printerrors.h"
#include "foundation/regionalsettings.h"
#include "printing/textsources.h"
#include "printing/variables.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// Expands the codes in braces inside a text. ExpandAutoText copies plain text and, at each "{"
// with a known code character, lets one of the parsers read on through a TCodeReader. The parser
// returns the replacement and leaves the reader behind the code, or returns nothing, and then the
// brace stays as ordinary text. Date and time codes share parseCodeItems, which turns their
// letters into a format and their signed numbers into offsets. Print dates and counters come from
// the one shared TAutoTextValues, which a TAutoTextPrintRun fills when it starts and whose
// counters it puts back when it ends.
const int kMSecsPerDay = 24 * 60 * 60 * 1000;
// Offsets longer than this cannot be meant; the code is rejected rather than overflowing.
const int kMaxOffsetDigits = 9;

// ASCII digits only, where QChar::isDigit accepts those of other scripts too; the callers subtract
// '0' to get the value.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads the code's text from the character after the code character; `pos` ends after its "}".
struct TCodeReader {
    // Only a reference, so the string must be a named one that outlives the reader.
    const QString& Text;
    int Pos;

    bool AtEnd() const { return Pos >= Text.size(); }
    // Past the end this is a null character, which equals none of the characters the parsers test
    // for, so they can look without checking the length first.
    QChar Look() const { return AtEnd() ? QChar() : Text[Pos]; }
    QChar Peek(int ahead) const { return Pos + ahead < Text.size() ? Text[Pos + ahead] : QChar(); }
    // "+" always starts an offset, "-" only with a digit after it.
    bool AtOffset() const { return Look() == QLatin1Char('+') || (Look() == QLatin1Char('-') && isDigit(Peek(1))); }
    // Reads sign and digits; false for a number too long to be meant.
    bool ReadOffset(int64_t& offset)
    {
        // Call only when AtOffset() holds, since the sign is skipped unseen. A lone "+" gives the
        // offset 0.
        const bool negative = Look() == QLatin1Char('-');
        ++Pos;
        int64_t value = 0;
        int digits = 0;
        while (isDigit(Look())) {
            // The position is left inside the number here, so the caller has to give up the whole
            // code. Nine digits also keep the later products, such as hours in milliseconds, well
            // within 64 bits.
            if (++digits > kMaxOffsetDigits)
                return false;
            value = value * 10 + (Look().unicode() - '0');
            ++Pos;
        }
        offset = negative ? -value : value;
        return true;
    }
};

// Literal text inside a date-time format.
void appendLiteral(QString& format, QChar c)
{
    // Literals are quoted so that the formatter does not take them for format characters; the
    // double quote itself needs single quotes around it.
    if (c == QLatin1Char('"'))
        format += QStringLiteral("'\"'");
    else
        format += QLatin1Char('"') + QString(c) + QLatin1Char('"');
}

// One letter of a date or time code: the format letter it adds and the unit an offset after it moves.
struct TCodeLetter {
    char Letter; // upper case; the lower case letter means the same
    char FormatLetter;
    // Also the index into the offsets array of parseCodeItems, whose element 0 stays unused.
    int Unit; // 1..3; 0 is "no unit yet"
};

const TCodeLetter kDateLetters[] = {{'T', 'd', 1}, {'M', 'm', 2}, {'J', 'y', 3}};
const TCodeLetter kTimeLetters[] = {{'H', 'h', 1}, {'M', 'n', 2}, {'S', 's', 3}};

// The literal a date code shows for `c`; a null character rejects the code.
QChar dateLiteral(QChar c)
{
    if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('|') || c == QLatin1Char('/'))
        return c;
    // The backslash stands for the separator of the regional settings, while "/" stays a slash.
    if (c == QLatin1Char('\\'))
        return RegionalSettings().DateSeparator;
    // The em dash shows as a plain hyphen. It also allows a hyphen before a digit, where "-"
    // itself would start an offset.
    if (c == QLatin1Char('-') || c == QChar(0x2014))
        return QLatin1Char('-');
    return {};
}

// The literals of time codes. Here the semicolon stands for the regional separator, and the
// backslash and the colon stand for themselves.
QChar timeLiteral(QChar c)
{
    if (c == QLatin1Char(' ') || c == QLatin1Char('\\') || c == QLatin1Char('|') || c == QLatin1Char(':')
        || c == QLatin1Char('/') || c == QLatin1Char('-'))
        return c;
    if (c == QLatin1Char(';'))
        return RegionalSettings().TimeSeparator;
    return {};
}

// Reads a code's items up to its "}": letters become the format, an offset after a letter moves its unit,
// other characters are literals. False when the code is rejected.
template <size_t N>
bool parseCodeItems(TCodeReader& r, const TCodeLetter (&letters)[N], QChar (*literal)(QChar), QString& format,
                    int64_t (&offsets)[4])
{
    // The unit the next offset belongs to. "TT.MM+1.JJJJ}" gives the format dd"."mm"."yyyy and
    // offsets[2] = 1.
    int current = 0;
    for (;;) {
        if (r.AtEnd())
            return false;
        const QChar c = r.Look();
        const TCodeLetter* letter = nullptr;
        for (const TCodeLetter& l : letters)
            if (c == QLatin1Char(l.Letter) || c == QLatin1Char(char(l.Letter - 'A' + 'a')))
                letter = &l;
        if (letter) {
            format += QLatin1Char(letter->FormatLetter);
            current = letter->Unit;
            ++r.Pos;
            continue;
        }
        // Tested before the literals, so "-" with a digit after it is an offset and any other "-"
        // is left to the literal function.
        if (r.AtOffset()) {
            // An offset needs a letter directly before it or before another offset; "TT.+1}" is
            // rejected. A second offset after the same letter replaces the first, it is not added.
            if (current == 0 || !r.ReadOffset(offsets[current]))
                return false;
            continue;
        }
        if (c == QLatin1Char('}')) {
            ++r.Pos;
            return true;
        }
        const QChar shown = literal(c);
        if (shown.isNull())
            return false;
        appendLiteral(format, shown);
        // A literal ends the reach of the letter before it.
        current = 0;
        ++r.Pos;
    }
}

std::optional<QString> parseDateCode(TCodeReader& r, TDateTime value)
{
    // A code without items shows the date in the format "ddddd".
    if (r.Look() == QLatin1Char('}')) {
        ++r.Pos;
        if (!IsValidDateRange(DateOf(value)))
            return std::nullopt;
        return FormatDateTime(QStringLiteral("ddddd"), value);
    }
    QString format;
    int64_t offsets[4] = {0, 0, 0, 0};
    if (!parseCodeItems(r, kDateLetters, dateLiteral, format, offsets))
        return std::nullopt;
    QDate date = DateOf(value);
    if (!IsValidDateRange(date))
        return std::nullopt;
    // Days move first, then months, then years, and the order shows in the result: 28 February
    // 2023 with one day and one month more is 1 April, while the month first would give 29 March.
    // The range is checked in between, so that IncMonth starts from a date within it.
    date = date.addDays(offsets[1]);
    if (!IsValidDateRange(date))
        return std::nullopt;
    date = IncMonth(date, offsets[2]);
    // The years are moved only when the months left a valid date.
    if (date.isValid())
        date = IncMonth(date, offsets[3] * 12);
    if (!date.isValid())
        return std::nullopt;
    return FormatDateTime(format, date, TimeOfDayMSecs(value));
}

std::optional<QString> parseTimeCode(TCodeReader& r, TDateTime value)
{
    if (r.Look() == QLatin1Char('}')) {
        ++r.Pos;
        // Only the time of day counts, so a fixed date, day zero of the TDateTime count, goes with
        // it.
        return FormatDateTime(RegionalSettings().ShortTimeFormat, QDate(1899, 12, 30), TimeOfDayMSecs(value));
    }
    QString format;
    int64_t offsets[4] = {0, 0, 0, 0};
    if (!parseCodeItems(r, kTimeLetters, timeLiteral, format, offsets))
        return std::nullopt;
    // Only the time of day is shown, so the move wraps around midnight.
    const int64_t moved = TimeOfDayMSecs(value) + offsets[1] * 3600000 + offsets[2] * 60000 + offsets[3] * 1000;
    // The remainder keeps the sign of the moved time: 00:30 less one hour is -1800000 ms, and
    // adding a day gives 84600000 ms, which is 23:30.
    int64_t msecs = moved % kMSecsPerDay;
    if (msecs < 0)
        msecs += kMSecsPerDay;
    return FormatDateTime(format, QDate(1899, 12, 30), int(msecs));
}

std::optional<QString> parseWeekCode(TCodeReader& r, TDateTime value)
{
    // Weeks are counted by ISO 8601, and the year is the one the week belongs to, not always the
    // date's: 1 January 2021 lies in week 53 of 2020.
    const auto weekAndYear = [](const QDate& date, int& week, int& year) { week = date.weekNumber(&year); };
    QDate date = DateOf(value);
    if (!IsValidDateRange(date))
        return std::nullopt;
    if (r.Look() == QLatin1Char('}')) {
        ++r.Pos;
        int week = 0, year = 0;
        weekAndYear(date, week, year);
        return QStringLiteral("%1/%2").arg(week, 2, 10, QLatin1Char('0')).arg(year, 2, 10, QLatin1Char('0'));
    }
    enum { wuNone, wuWeek, wuYear };
    int64_t offsets[3] = {0, 0, 0};
    int current = wuNone;
    int weekLetters = 0, yearLetters = 0;
    bool yearFirst = false;
    // Separators are collected in one string wherever they stand in the code, and the result has
    // them together behind its first number.
    QString separators;
    for (;;) {
        if (r.AtEnd())
            return std::nullopt;
        const QChar c = r.Look();
        if (c == QLatin1Char('W') || c == QLatin1Char('w')) {
            ++weekLetters;
            current = wuWeek;
            ++r.Pos;
            continue;
        }
        if (c == QLatin1Char('J') || c == QLatin1Char('j')) {
            // Only a year letter ahead of every week letter puts the year first.
            if (weekLetters == 0 && yearLetters == 0)
                yearFirst = true;
            ++yearLetters;
            current = wuYear;
            ++r.Pos;
            continue;
        }
        if (r.AtOffset()) {
            if (current == wuNone || !r.ReadOffset(offsets[current]))
                return std::nullopt;
            continue;
        }
        if (c == QLatin1Char('}')) {
            ++r.Pos;
            break;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('|') || c == QLatin1Char('-'))
            separators += c;
        else
            return std::nullopt;
        current = wuNone;
        ++r.Pos;
    }
    // Three or more week letters leave no place for the week number.
    if (weekLetters == 0 || weekLetters > 2)
        return std::nullopt;
    // The offsets move the date, and week and year are then taken from the moved date, so a step
    // over the turn of the year comes out right in both.
    date = date.addDays(offsets[wuWeek] * 7);
    if (!IsValidDateRange(date))
        return std::nullopt;
    date = IncMonth(date, offsets[wuYear] * 12);
    if (!date.isValid())
        return std::nullopt;
    int week = 0, year = 0;
    weekAndYear(date, week, year);
    // The count of week letters is the least width: week 5 is "5" for one letter and "05" for two.
    const QString weekText = QStringLiteral("%1").arg(week, weekLetters, 10, QLatin1Char('0'));
    if (yearLetters == 0)
        return weekText + separators;
    // One or two year letters show the year modulo 100 (2024 gives 24), three or more the full
    // year.
    const QString yearText = QString::number(yearLetters < 3 ? year % 100 : year);
    if (yearFirst)
        return yearText + separators + weekText;
    return weekText + separators + yearText;
}

std::optional<QString> parseRandomCode(TCodeReader& r)
{
    // "{?05}" is a number padded to five digits, "{?5}" the same without padding.
    bool padded = false;
    int digits = 0;
    if (r.Look() == QLatin1Char('0')) {
        padded = true;
        ++r.Pos;
    }
    if (r.Look() >= QLatin1Char('1') && r.Look() <= QLatin1Char('9')) {
        digits = r.Look().unicode() - '0';
        ++r.Pos;
    }
    if (r.Look() != QLatin1Char('}'))
        return std::nullopt;
    ++r.Pos;
    // Without a digit from 1 to 9 the length is drawn too, and a leading 0 has no width to pad to.
    if (digits == 0) {
        digits = DrawRandom(9) + 1;
        padded = false;
    }
    // Ten to the power of the digits, at most 1000000000, which still fits an int.
    int limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    const int number = DrawRandom(limit);
    return padded ? QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')) : QString::number(number);
}

// An integer in the 32-bit range with optional blanks and sign; anything else counts as 0.
int64_t integerOrZero(const QString& text)
{
    // A number beyond 32 bits fails to convert and so counts as 0 as well. The 64-bit result lets
    // the caller negate even the smallest int.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// Reads an optional counter A to D (A when none is named), S or E for its start or end value, a
// width and an offset. With the counter at 7, "{#A3+10}" takes width 3 and offset 10 and shows
// "017".
std::optional<QString> parseCounterCode(TCodeReader& r)
{
    const int codeStart = r.Pos;
    const int close = r.Text.indexOf(QLatin1Char('}'), codeStart);
    if (close < 0)
        return std::nullopt;
    const TAutoTextValues& values = AutoTextValues();
    int counter = 0;
    enum { cvCurrent, cvStart, cvEnd } which = cvCurrent;
    const QChar letter = r.Look();
    if (letter >= QLatin1Char('A') && letter <= QLatin1Char('D')) {
        counter = letter.unicode() - 'A';
        ++r.Pos;
        if (r.Look() == QLatin1Char('S')) {
            which = cvStart;
            ++r.Pos;
        } else if (r.Look() == QLatin1Char('E')) {
            which = cvEnd;
            ++r.Pos;
        }
    }
    const auto isTerminator = [](QChar c) {
        return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('}');
    };
    int width = 0;
    // A digit is a width only when a sign or the closing brace follows.
    if (r.Look() >= QLatin1Char('2') && r.Look() <= QLatin1Char('9') && isTerminator(r.Peek(1))) {
        width = r.Look().unicode() - '0';
        ++r.Pos;
    }
    // From the sign on nothing is rejected any more: whatever stands before the brace goes through
    // integerOrZero, and unreadable text leaves the value unmoved.
    if (!isTerminator(r.Look()))
        return std::nullopt;
    const QString code = r.Text.mid(codeStart, close - codeStart);
    r.Pos = close + 1;

    int64_t offset = 0;
    // The plus is looked for first, so "+-5" is read here as -5.
    if (const int plus = code.indexOf(QLatin1Char('+')); plus >= 0)
        offset = integerOrZero(code.mid(plus + 1));
    else if (const int minus = code.indexOf(QLatin1Char('-')); minus >= 0)
        offset = -integerOrZero(code.mid(minus + 1));

    const int32_t selected = which == cvStart ? values.CounterStart[counter]
                             : which == cvEnd ? values.CounterEnd[counter]
                                              : values.CounterValue[counter];
    // The largest value marks an end without a number; it shows as a dash, whatever the width and
    // offset.
    if (which == cvEnd && selected == INT32_MAX)
        return QString(QChar(0x2014));
    const int64_t shown = int64_t(selected) + offset; // 64 bits: no overflow
    const QString digits = QString::number(shown < 0 ? -shown : shown);
    QString result = shown < 0 ? QStringLiteral("-") : QString();
    // The width counts digits only, the sign comes on top: -7 with width 3 is "-007".
    if (digits.size() < width)
        result += QString(width - digits.size(), QLatin1Char('0'));
    return result + digits;
}

// Reads a variable's name, then an optional selection in square brackets, then an optional comma
// with a number of decimals. `resumeAt` is set only where the scan has to go on inside the code;
// otherwise the reader's position counts.
std::optional<QString> parseVariableCode(TCodeReader& r, int& resumeAt)
{
    const QString& text = r.Text;
    int end = r.Pos;
    while (end < text.size() && text[end] != QLatin1Char(',') && text[end] != QLatin1Char('[')
           && text[end] != QLatin1Char('}'))
        ++end;
    // An empty name, or one that runs to the end of the text, is no code.
    if (end >= text.size() || end == r.Pos)
        return std::nullopt;
    TVarBasis* variable = ProgramVariables().Find(text.mid(r.Pos, end - r.Pos));
    if (!variable)
        return std::nullopt;
    QString value;
    try {
        value = variable->AktValue();
    } catch (const ECalcError&) {
        return std::nullopt; // a variable that cannot compute its value leaves the code as written
    }
    r.Pos = end;
    if (r.Look() == QLatin1Char('}')) {
        ++r.Pos;
        return value;
    }
    if (r.Look() == QLatin1Char('[')) {
        ++r.Pos;
        if (r.Look() == QLatin1Char('<')) {
            ++r.Pos;
            // The selection functions move the reader's own position and stop at the first
            // character they cannot use, which must be the "]".
            value = SelectFromRight(value, text, r.Pos);
        } else {
            value = SelectFromLeft(value, text, r.Pos);
        }
        if (r.Look() != QLatin1Char(']'))
            return std::nullopt;
        ++r.Pos;
    }
    if (r.Look() == QLatin1Char(',')) {
        const QChar digit = r.Peek(1);
        if (!isDigit(digit))
            return std::nullopt;
        double number = 0;
        // The number is read from the value after the selection. If it is none, the comma is
        // dropped and the rest stays: "abc" with ",2}" gives "abc2}".
        if (!TryStrToFloat(value, number)) {
            resumeAt = r.Pos + 1; // the rest is copied as plain text
            return value;
        }
        // The character after the digit is taken as the closing brace, whatever it is.
        r.Pos = std::min(r.Pos + 3, int(text.size()));
        return FloatToStrFixed(number, digit.unicode() - '0');
    }
    if (!r.AtEnd())
        ++r.Pos; // taken as the closing brace
    return value;
}

// Reads digits from `pos` on and stops at INT_MAX instead of overflowing. Without a digit the
// result is 0, and only `any` tells that from a written 0.
int readCount(const QString& sel, int& pos, bool& any)
{
    int64_t value = 0;
    any = false;
    while (pos < sel.size() && isDigit(sel[pos])) {
        any = true;
        value = std::min<int64_t>(value * 10 + (sel[pos].unicode() - '0'), INT_MAX);
        ++pos;
    }
    return int(value);
}

// The forms "3", "3,2" (a count from there on), "3,-2" (a count that ends there) and "3-2" (from
// one position to the other, in either order).
enum TSelectForm { sfSingle, sfCount, sfEndingAt, sfRange };

struct TSelection {
    int First = 0;
    int Second = 0;
    TSelectForm Form = sfSingle;
};

// Reads one selection and leaves `pos` behind it. A missing number is 0, which the select
// functions take as "whole value" for First and as "open" for Second.
TSelection readSelection(const QString& sel, int& pos)
{
    TSelection s;
    bool any = false;
    s.First = readCount(sel, pos, any);
    if (pos < sel.size() && sel[pos] == QLatin1Char(',')) {
        ++pos;
        // A comma without a number before it starts at the first character, while a written 0
        // stays 0 and selects everything.
        if (!any)
            s.First = 1;
        if (pos < sel.size() && sel[pos] == QLatin1Char('-')) {
            ++pos;
            s.Form = sfEndingAt;
        } else {
            s.Form = sfCount;
        }
        s.Second = readCount(sel, pos, any);
    } else if (pos < sel.size() && sel[pos] == QLatin1Char('-')) {
        ++pos;
        s.Form = sfRange;
        s.Second = readCount(sel, pos, any);
    }
    return s;
}

// Positions lo..hi (from 1) of the value, clipped to it.
QString span(const QString& value, int lo, int hi)
{
    // A selection may reach over either end, as in "2,-5", where lo is -2; it then gives what
    // there is of it.
    lo = std::max(lo, 1);
    hi = std::min(hi, int(value.size()));
    return hi < lo ? QString() : value.mid(lo - 1, hi - lo + 1);
}

} // namespace

// The one set of values of the program, created at first use. It is handed out by reference, so a
// change shows in the next expansion.
TAutoTextValues& AutoTextValues()
{
    static TAutoTextValues values;
    return values;
}

// The old values are kept before the body overwrites them. Runs that overlap must end in reverse
// order, or the wrong counters come back.
TAutoTextPrintRun::TAutoTextPrintRun(int Cards) : FBefore(AutoTextValues())
{
    TAutoTextValues& values = AutoTextValues();
    // One reading of the clock for both, so that date and time cannot fall on different sides of
    // midnight.
    values.PrintDate = values.PrintTime = CurrentDateTime();
    values.CounterStart.fill(1);
    values.CounterEnd.fill(std::max(1, Cards));
    values.CounterValue.fill(1);
}

// Puts back the counters only; the print date and time of the run stay in force after it.
TAutoTextPrintRun::~TAutoTextPrintRun()
{
    TAutoTextValues& values = AutoTextValues();
    values.CounterValue = FBefore.CounterValue;
    values.CounterStart = FBefore.CounterStart;
    values.CounterEnd = FBefore.CounterEnd;
}

// Sets all counters to the same card; their start and end values stay as the run set them.
void TAutoTextPrintRun::SetCard(int N)
{
    AutoTextValues().CounterValue.fill(N);
}

// Positions count from 1 at the left. For "abcdef", "2,3" gives "bcd", "4,-2" gives "cd" and "4-2"
// gives "bcd"; with the second number missing, "3,-" gives "abc" and both "3," and "3-" give
// "cdef".
QString SelectFromLeft(const QString& value, const QString& sel, int& pos)
{
    // Read before any return, so that `pos` is behind the selection even when the value is empty
    // or too short.
    const TSelection s = readSelection(sel, pos);
    const int len = value.size();
    if (s.First == 0)
        return value;
    if (s.First > len)
        return QString();
    switch (s.Form) {
    case sfSingle: return value.mid(s.First - 1, 1);
    case sfCount: return s.Second == 0 ? value.mid(s.First - 1) : value.mid(s.First - 1, s.Second);
    case sfEndingAt: return s.Second == 0 ? value.left(s.First) : span(value, s.First - s.Second + 1, s.First);
    case sfRange:
        if (s.Second == 0)
            return value.mid(s.First - 1);
        return span(value, std::min(s.First, s.Second), std::max(s.First, s.Second));
    }
    return value;
}

// Like SelectFromLeft, but the first number, and the second of a range, count from the right end;
// a count still runs in reading direction. For "abcdef", "2" gives "e", "4,2" gives "cd", and
// "2-4" gives "cde".
QString SelectFromRight(const QString& value, const QString& sel, int& pos)
{
    const TSelection s = readSelection(sel, pos);
    const int len = value.size();
    if (s.First == 0)
        return value;
    if (s.First > len)
        return QString();
    const int p = len - s.First + 1; // position of the b-th last character
    switch (s.Form) {
    case sfSingle: return value.mid(p - 1, 1);
    case sfCount: return s.Second == 0 ? value.mid(p - 1) : value.mid(p - 1, s.Second);
    case sfEndingAt: return s.Second == 0 ? value.left(p) : span(value, p - s.Second + 1, p);
    case sfRange: {
        // An open range runs away from the right end, so it takes everything up to p.
        if (s.Second == 0)
            return value.left(p);
        // Clipped to the length, so that q is at least 1: "2-99" on "abcdef" gives "abcde".
        const int q = len - std::min(s.Second, len) + 1;
        return span(value, std::min(p, q), std::max(p, q));
    }
    }
    return value;
}

QString ExpandAutoText(const QString& text)
{
    const int first = text.indexOf(QLatin1Char('{'));
    // The shortest code has two characters after its brace, the code character and "}"; a text
    // without room for that comes back unchanged.
    if (first < 0 || text.size() - first - 1 < 2)
        return text;
    QString result = text.left(first);
    const TAutoTextValues& values = AutoTextValues();
    int i = first;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('{') || text.size() - i - 1 < 2) {
            result += text[i++];
            continue;
        }
        TCodeReader r{text, i + 2};
        int resumeAt = -1;
        std::optional<QString> output;
        switch (text[i + 1].unicode()) {
        // "&" and "/" use the moment of the expansion, while "%", "!" and "\" use the date and
        // time held in the shared values, which are the same for all cards of a run.
        case '&': output = parseDateCode(r, CurrentDateTime()); break;
        case '%': output = parseDateCode(r, values.PrintDate); break;
        case '!': output = parseTimeCode(r, values.PrintTime); break;
        case '/': output = parseWeekCode(r, CurrentDateTime()); break;
        case '\\': output = parseWeekCode(r, values.PrintDate); break;
        case '?': output = parseRandomCode(r); break;
        case '#': output = parseCounterCode(r); break;
        case '$': output = parseVariableCode(r, resumeAt); break;
        default: break;
        }
        if (!output) {
            // Only the brace is copied and the scan goes on right after it, so a code further
            // inside still expands: "{x{#}" gives "{x" and the counter.
            result += text[i++];
            continue;
        }
        // The output is not scanned again, so braces in a variable's value stay as they are.
        result += *output;
        i = resumeAt >= 0 ? resumeAt : r.Pos;
    }
    return result;
}

// Formats a date by the inside of a date code, without its braces. An empty code gives the "ddddd"
// format, a rejected one an empty string.
QString FormatDateCode(TDateTime date, const QString& code)
{
    // The blank stands where ExpandAutoText has the code character.
    const QString text = QStringLiteral("{ ") + code + QLatin1Char('}');
    TCodeReader r{text, 2};
    const std::optional<QString> output = parseDateCode(r, date);
    if (!output)
        return QString();
    // A "}" within the code ends the date part early, and what follows is expanded as ordinary
    // text: "TT}{#" gives the day and then the counter.
    return *output + ExpandAutoText(text.mid(r.Pos));
}
