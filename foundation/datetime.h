// Date-time values as days since 30 December 1899 (the time as fraction), their arithmetic and formatting.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

using TDateTime = double;

constexpr int MSecsPerDay = 24 * 60 * 60 * 1000;

// Whole days of the value and the time of day in milliseconds (the fraction's absolute value, rounded).
QDate DateOf(TDateTime value);
int TimeOfDayMSecs(TDateTime value);

TDateTime EncodeDateTime(const QDate& date, int msecsOfDay = 0);

// Years 1 to 9999: the range that every date format can show.
bool IsValidDateRange(const QDate& date);

// Moves a date by whole months, keeping the day of month and clamping it to the target month.
QDate IncMonth(const QDate& date, int64_t months);

// Formats date and time by runs of the letters d, m, y, h, n, s (case does not matter);
// "/" is the regional date separator, ":" the regional time separator, text in double or single
// quotes is copied without quotes, any other character stands for itself.
QString FormatDateTime(const QString& format, const QDate& date, int msecsOfDay);
inline QString FormatDateTime(const QString& format, TDateTime value)
{
    return FormatDateTime(format, DateOf(value), TimeOfDayMSecs(value));
}
