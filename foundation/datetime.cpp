// Date-time values as days since 30 December 1899.
#include "foundation/datetime.h"

#include "foundation/regionalsettings.h"

#include <cmath>

namespace {

const qint64 kJulianDayOfZero = QDate(1899, 12, 30).toJulianDay();

QString zeroPaddedNumber(int value, int minDigits)
{
    return QStringLiteral("%1").arg(value, minDigits, 10, QLatin1Char('0'));
}

// Declared ahead because appendNested and formatInto call each other.
void formatInto(QString& out, const QString& format, const QDate& date, int msecs, int depth);

// The short and long date formats may hold "ddddd" themselves; one level is enough.
void appendNested(QString& out, const QString& format, const QDate& date, int msecs, int depth)
{
    // The caller's format runs at depth 0, nested ones at depths 1 and 2. A "ddddd" met at depth 2
    // adds nothing, which ends a short date format that names itself.
    if (depth < 2)
        formatInto(out, format, date, msecs, depth + 1);
}

void formatInto(QString& out, const QString& format, const QDate& date, int msecs, int depth)
{
    const TRegionalSettings& rs = RegionalSettings();
    const int n = format.size();
    int i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote without its partner copies the rest of the format; i then passes n and the
            // loop ends.
            int end = format.indexOf(c, i + 1);
            if (end < 0)
                end = n;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const QChar lower = c.toLower();
        int run = 1;
        // Only these letters form runs, and "Mm" counts as a run of two. Any other character keeps
        // run at 1 and is handled singly.
        if (QStringLiteral("dmyhns").contains(lower)) {
            while (i + run < n && format[i + run].toLower() == lower)
                ++run;
        }
        switch (lower.unicode()) {
        // QDate numbers the days Monday 1 to Sunday 7, while the name arrays begin with Sunday,
        // hence the remainder by 7.
        case 'd':
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += zeroPaddedNumber(date.day(), 2);
            else if (run == 3)
                out += rs.ShortDayNames[date.dayOfWeek() % 7];
            else if (run == 4)
                out += rs.LongDayNames[date.dayOfWeek() % 7];
            else if (run == 5)
                appendNested(out, rs.ShortDateFormat, date, msecs, depth);
            else
                appendNested(out, rs.LongDateFormat, date, msecs, depth);
            break;
        case 'm':
            if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += zeroPaddedNumber(date.month(), 2);
            else if (run == 3)
                out += rs.ShortMonthNames[date.month() - 1];
            else
                out += rs.LongMonthNames[date.month() - 1];
            break;
        case 'y': out += run <= 2 ? zeroPaddedNumber(date.year() % 100, 2) : zeroPaddedNumber(date.year(), 4); break;
        // Times are cut, not rounded: 45296000 ms gives hour 12, minute 754 % 60 = 34 and second
        // 45296 % 60 = 56.
        case 'h': out += zeroPaddedNumber(msecs / 3600000, run == 1 ? 1 : 2); break;
        case 'n': out += zeroPaddedNumber(msecs / 60000 % 60, run == 1 ? 1 : 2); break;
        case 's': out += zeroPaddedNumber(msecs / 1000 % 60, run == 1 ? 1 : 2); break;
        case '/': out += rs.DateSeparator; break;
        case ':': out += rs.TimeSeparator; break;
        default: out += c; break;
        }
        i += run;
    }
}

} // namespace

QDate DateOf(TDateTime value)
{
    // Written as a negated comparison so that NaN fails too; infinities and huge values must not
    // reach the integer conversion below.
    if (!(std::fabs(value) < 1e8))
        return QDate();
    // Truncation goes towards zero, so -1.25 is day -1 (29 December 1899), and its fraction still
    // reads as 06:00.
    return QDate::fromJulianDay(kJulianDayOfZero + qint64(std::trunc(value)));
}

int TimeOfDayMSecs(TDateTime value)
{
    const double fraction = std::fabs(value - std::trunc(value));
    // A fraction just below 1 can round up to a full day; it stays at the last millisecond, since
    // DateOf does not carry into the next day.
    return std::min(int(std::nearbyint(fraction * MSecsPerDay)), MSecsPerDay - 1);
}

TDateTime EncodeDateTime(const QDate& date, int msecsOfDay)
{
    return double(date.toJulianDay() - kJulianDayOfZero) + double(msecsOfDay) / MSecsPerDay;
}

bool IsValidDateRange(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

QDate IncMonth(const QDate& date, int64_t months)
{
    // Months are counted from year 0 with January as 0. 31 January 2024 plus 1 gives 24289, that
    // is year 2024 and index 1, and the day is clamped to 29 February.
    const int64_t total = int64_t(date.year()) * 12 + (date.month() - 1) + months;
    int64_t year = total / 12;
    int64_t month = total % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    // Checked while year is still 64 bits wide, before it is narrowed to int.
    if (year < 1 || year > 9999)
        return QDate();
    const QDate first(int(year), int(month) + 1, 1);
    return QDate(int(year), int(month) + 1, std::min(date.day(), first.daysInMonth()));
}

QString FormatDateTime(const QString& format, const QDate& date, int msecsOfDay)
{
    QString out;
    // An invalid date gives an empty text even for a pure time format; its month and weekday could
    // not index the name arrays.
    if (!date.isValid())
        return out;
    formatInto(out, format, date, msecsOfDay, 0);
    return out;
}
