// Reading date, time and date-time texts typed in the regional format.
#include "foundation/datetimeparse.h"

#include "foundation/basics.h"
#include "foundation/mydate.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace {

// Every part must be digits only; an empty list or a non-number fails.
bool readNumbers(const QString& text, QChar separator, int maxParts, std::vector<int>& numbers,
                 std::vector<int>* digits = nullptr)
{
    // Empty parts are kept by the split, so a doubled or trailing separator and an empty text all
    // fail below.
    const QStringList parts = text.trimmed().split(separator);
    if (parts.isEmpty() || parts.size() > maxParts)
        return false;
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        // At most four digits, which also keeps toInt from overflowing.
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (const QChar c : p)
            if (!IsDigitChar(c))
                return false;
        // Numbers read before a bad part stay in the vector, so it is meaningful only when the
        // result is true.
        numbers.push_back(p.toInt());
        if (digits)
            digits->push_back(int(p.size()));
    }
    return true;
}

int widenYear(int year)
{
    // The result lies in the hundred years from pivot on. With a pivot of 1974, 74 becomes 1974,
    // while 73 first becomes 1973 and then 2073.
    const int pivot = CenturyWindowYear() - TwoDigitYearCenturyWindow;
    year += pivot / 100 * 100;
    if (year < pivot)
        year += 100;
    return year;
}

} // namespace

bool TryStrToDate(const QString& Text, TDateTime& Value)
{
    std::vector<int> numbers;
    std::vector<int> digits;
    // A lone number is refused; at least two parts are needed.
    if (!readNumbers(Text, RegionalSettings().DateSeparator, 3, numbers, &digits) || numbers.size() < 2)
        return false;
    int day = 0, month = 0, year = QDate::currentDate().year();
    size_t n = 0;
    // The numbers are handed out in the order of the date layout; n advances only for parts that
    // take one.
    for (const TDatePartKind kind : DateLayout().Order) {
        // With two numbers the year is left out.
        if ((kind == TDatePartKind::Year2 || kind == TDatePartKind::Year4) && numbers.size() == 2)
            continue;
        if (n >= numbers.size())
            break;
        const int v = numbers[n];
        // The digits typed decide, not the value: "05" is widened, "0005" stays year 5.
        const int len = digits[n];
        ++n;
        if (kind == TDatePartKind::Day)
            day = v;
        else if (kind == TDatePartKind::Month)
            month = v;
        else
            year = len <= 2 ? widenYear(v) : v;
    }
    // Impossible days such as 31 February, and a day or month still 0, make the QDate invalid.
    const QDate date(year, month, day);
    if (!date.isValid() || !IsValidDateRange(date))
        return false;
    Value = EncodeDateTime(date);
    return true;
}

bool TryStrToTime(const QString& Text, TDateTime& Value)
{
    std::vector<int> numbers;
    if (!readNumbers(Text, RegionalSettings().TimeSeparator, 3, numbers) || numbers.size() < 2)
        return false;
    const int h = numbers[0];
    const int m = numbers[1];
    const int s = numbers.size() > 2 ? numbers[2] : 0;
    // No test for negative numbers is needed, as readNumbers lets only digits through.
    if (h > 23 || m > 59 || s > 59)
        return false;
    // 6:30 gives 23400000 ms, about 0.2708 of a day.
    Value = double(((h * 60 + m) * 60 + s) * 1000) / MSecsPerDay;
    return true;
}

bool TryStrToDateTime(const QString& Text, TDateTime& Value)
{
    const QString text = Text.trimmed();
    // The first blank ends the date, so a date with blanks around its separators fails here
    // although TryStrToDate alone takes it. Further blanks before the time are trimmed away.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    TDateTime date = 0;
    if (!TryStrToDate(blank < 0 ? text : text.left(blank), date))
        return false;
    TDateTime time = 0;
    if (blank >= 0 && !TryStrToTime(text.mid(blank + 1), time))
        return false;
    // Assigned only once both parts have been read, so a failure leaves Value as it was.
    Value = date + time;
    return true;
}
