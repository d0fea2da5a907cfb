// Partial dates, the date, time and date-time layouts and their texts.
#include "foundation/mydate.h"

#include "foundation/basics.h"

#include <QDate>

#include <optional>

namespace {

// The sample values whose formatted parts tell the order of the parts.
const QDate kLayoutSampleDate(2005, 10, 20);
// The sample time is 10:20:30 and 40 milliseconds. Hours, minutes and seconds differ, so each
// number found in the formatted text identifies its part, as 10, 20 and 2005 do in the sample
// date.
const int kLayoutSampleTimeMSecs = ((10 * 60 + 20) * 60 + 30) * 1000 + 40;

// Empty means that the current year applies. TCenturyWindowYearScope sets it for a limited time.
std::optional<int> gCenturyWindowYear;

// Splits a formatted sample into at most three digit runs; a later separator replaces an earlier one.
std::array<QString, 3> splitLayoutSample(const QString& sample, QChar& separator)
{
    // "20.10.2005" gives 20, 10 and 2005 with a point as separator. A sample without separators
    // leaves the caller's separator as it was, and runs not found stay empty.
    std::array<QString, 3> parts;
    int part = 0;
    for (const QChar c : sample) {
        if (IsDigitChar(c)) {
            parts[size_t(part)] += c;
            continue;
        }
        separator = c;
        if (++part == 3)
            break;
    }
    return parts;
}

// Blank or unreadable text counts as 0, which the partial dates use for an unknown part.
int partValue(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The three texts of a part have the same length. The positions are taken from Format alone but
// must fit the blank and zero forms as well.
struct TPartTexts {
    QString Format;
    QString Blank;
    QString Zero;
};

TPartTexts datePartTexts(TDatePartKind kind)
{
    switch (kind) {
    case TDatePartKind::Day: return {QStringLiteral("dd"), QStringLiteral("  "), QStringLiteral("00")};
    case TDatePartKind::Month: return {QStringLiteral("mm"), QStringLiteral("  "), QStringLiteral("00")};
    case TDatePartKind::Year2: return {QStringLiteral("yy"), QStringLiteral("  "), QStringLiteral("00")};
    case TDatePartKind::Year4: break;
    }
    return {QStringLiteral("yyyy"), QStringLiteral("    "), QStringLiteral("0000")};
}

TPartTexts timePartTexts(TTimePartKind kind)
{
    switch (kind) {
    case TTimePartKind::Hours: return {QStringLiteral("hh"), QStringLiteral("  "), QStringLiteral("00")};
    case TTimePartKind::Minutes: return {QStringLiteral("nn"), QStringLiteral("  "), QStringLiteral("00")};
    case TTimePartKind::Seconds: break;
    }
    return {QStringLiteral("ss"), QStringLiteral("  "), QStringLiteral("00")};
}

std::array<TDatePartKind, 3> dateOrder(const TRegionalSettings& settings, QChar& separator)
{
    const auto parts = splitLayoutSample(FormatDateTime(settings.ShortDateFormat, kLayoutSampleDate, 0), separator);
    std::array<TDatePartKind, 3> order{};
    for (size_t i = 0; i < 3; ++i) {
        const int v = partValue(parts[i]);
        // 10 and 20 must be tested before the year, since they are also below 2000. The sample
        // year reads as 5 in a two-digit format and as 2005 in a four-digit one.
        order[i] = v == 10     ? TDatePartKind::Month
                   : v == 20   ? TDatePartKind::Day
                   : v <= 2000 ? TDatePartKind::Year2
                               : TDatePartKind::Year4;
    }
    return order;
}

std::array<TTimePartKind, 3> timeOrder(const TRegionalSettings& settings, QChar& separator)
{
    // 30 December 1899 is day zero of TDateTime, so the value formatted here is a time alone.
    const auto parts = splitLayoutSample(
        FormatDateTime(settings.LongTimeFormat, QDate(1899, 12, 30), kLayoutSampleTimeMSecs), separator);
    std::array<TTimePartKind, 3> order{TTimePartKind::Hours, TTimePartKind::Hours, TTimePartKind::Hours};
    for (size_t i = 0; i < 3; ++i) {
        switch (partValue(parts[i])) {
        case 10: order[i] = TTimePartKind::Hours; break;
        case 20: order[i] = TTimePartKind::Minutes; break;
        case 30: order[i] = TTimePartKind::Seconds; break;
        default: break; // keeps the kind it had
        }
    }
    return order;
}

// Appends the three parts with the separator after the first and the second.
template <typename Kind, typename Texts>
TPartTexts joinParts(const std::array<Kind, 3>& order, QChar separator, Texts texts, std::array<int, 3>* pos = nullptr,
                     std::array<int, 3>* len = nullptr)
{
    TPartTexts out;
    for (size_t i = 0; i < 3; ++i) {
        const TPartTexts t = texts(order[i]);
        // Positions count from 1 and are noted before the part is appended. For dd.mm.yyyy they
        // are 1, 4 and 7, with lengths 2, 2 and 4.
        if (pos)
            (*pos)[i] = int(out.Format.size()) + 1;
        if (len)
            (*len)[i] = int(t.Format.size());
        out.Format += t.Format;
        out.Blank += t.Blank;
        out.Zero += t.Zero;
        if (i < 2) {
            out.Format += separator;
            out.Blank += separator;
            out.Zero += separator;
        }
    }
    return out;
}

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1 to 12, as it indexes the table. February has 29 days in 2000 but 28 in 1900.
int daysInMonth(int month, int year)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[size_t(month - 1)];
}

// A day needs a month of 1 to 12 (so no month table is indexed with anything else) and must lie within it.
bool validDayOfMonth(int day, int month, int year)
{
    // The month is checked first, so daysInMonth is not reached with a month outside the table.
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(month, year);
}

// The layouts follow the regional settings they were made from.
template <typename Layout>
struct TCachedLayout {
    // The settings text that Value was built from; a different one causes a rebuild.
    QString Key;
    Layout Value;
    bool Made = false;
};

// The control characters keep the two formats apart, so that text moved from the end of one to the
// start of the other gives a different key. Each setting a layout is made from must be part of
// this text, or a change to it would go unnoticed.
QString layoutKey(const TRegionalSettings& s)
{
    return s.ShortDateFormat + QChar(1) + s.LongTimeFormat + QChar(1) + s.DateSeparator + s.TimeSeparator;
}

// The returned reference points into the cache. A call after the regional settings have changed
// overwrites the layout behind it, so callers should not hold it across such a change.
template <typename Layout, typename Make>
const Layout& cachedLayout(TCachedLayout<Layout>& cache, Make make)
{
    const TRegionalSettings& s = RegionalSettings();
    const QString key = layoutKey(s);
    if (!cache.Made || cache.Key != key) {
        cache.Value = make(s);
        cache.Key = key;
        cache.Made = true;
    }
    return cache.Value;
}

} // namespace

TDateLayout MakeDateLayout(const TRegionalSettings& settings)
{
    TDateLayout layout;
    layout.Separator = settings.DateSeparator;
    // The order also replaces the separator with the one seen in the formatted sample, so it must
    // be found before the parts are joined.
    layout.Order = dateOrder(settings, layout.Separator);
    const TPartTexts t = joinParts(layout.Order, layout.Separator, datePartTexts, &layout.Pos, &layout.Len);
    layout.Format = t.Format;
    layout.BlankForm = t.Blank;
    layout.ZeroForm = t.Zero;
    QString maskBody = t.Zero;
    // The mask is written with slashes whatever the actual separator is: dd.mm.yyyy gives
    // !00/00/0000;0;_ as mask, while ZeroForm stays 00.00.0000.
    maskBody.replace(layout.Separator, QLatin1Char('/'));
    layout.Mask = QLatin1Char('!') + maskBody + QStringLiteral(";0;_");
    return layout;
}

TTimeLayout MakeTimeLayout(const TRegionalSettings& settings)
{
    TTimeLayout layout;
    layout.Separator = settings.TimeSeparator;
    layout.Order = timeOrder(settings, layout.Separator);
    const TPartTexts t = joinParts(layout.Order, layout.Separator, timePartTexts);
    layout.Format = t.Format;
    layout.BlankForm = t.Blank;
    layout.ZeroForm = t.Zero;
    QString maskBody = t.Zero;
    maskBody.replace(layout.Separator, QLatin1Char(':'));
    layout.MaskSeconds = QLatin1Char('!') + maskBody + QStringLiteral("; ;_");
    // Five characters are two parts of two digits with one separator between them, so 00:00:00
    // becomes 00:00.
    layout.MaskNoSeconds = QLatin1Char('!') + maskBody.left(5) + QStringLiteral("; ;_");
    return layout;
}

TDateTimeLayout MakeDateTimeLayout(const TRegionalSettings& settings)
{
    QChar dateSeparator = settings.DateSeparator;
    QChar timeSeparator = settings.TimeSeparator;
    const TPartTexts d = joinParts(dateOrder(settings, dateSeparator), dateSeparator, datePartTexts);
    const TPartTexts t = joinParts(timeOrder(settings, timeSeparator), timeSeparator, timePartTexts);
    TDateTimeLayout layout;
    layout.Format = d.Format + QLatin1Char(' ') + t.Format;
    layout.BlankForm = d.Blank + QLatin1Char(' ') + t.Blank;
    layout.ZeroForm = d.Zero + QLatin1Char(' ') + t.Zero;
    QString timeMask = t.Zero;
    // Only the time half is changed before the halves are joined, so the date half keeps its own
    // separator even if it is the same character.
    timeMask.replace(timeSeparator, QLatin1Char(':'));
    layout.Mask = QLatin1Char('!') + d.Zero + QLatin1Char(' ') + timeMask + QStringLiteral(";0;_");
    return layout;
}

const TDateLayout& DateLayout()
{
    static TCachedLayout<TDateLayout> cache;
    return cachedLayout(cache, MakeDateLayout);
}

const TTimeLayout& TimeLayout()
{
    static TCachedLayout<TTimeLayout> cache;
    return cachedLayout(cache, MakeTimeLayout);
}

const TDateTimeLayout& DateTimeLayout()
{
    static TCachedLayout<TDateTimeLayout> cache;
    return cachedLayout(cache, MakeDateTimeLayout);
}

int CenturyWindowYear()
{
    return gCenturyWindowYear ? *gCenturyWindowYear : QDate::currentDate().year();
}

// A previous value of 0 stands for no override, which the destructor turns back into an empty one.
// Scopes may be nested, as each puts back the year it found.
TCenturyWindowYearScope::TCenturyWindowYearScope(int year) : FPrevious(gCenturyWindowYear.value_or(0))
{
    gCenturyWindowYear = year;
}

TCenturyWindowYearScope::~TCenturyWindowYearScope()
{
    if (FPrevious > 0)
        gCenturyWindowYear = FPrevious;
    else
        gCenturyWindowYear.reset();
}

// An invalid date, or a year outside 1 to 9999, gives the empty date with all parts 0.
TMyDate PackDate(TDateTime value)
{
    const QDate d = DateOf(value);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return {};
    return TMyDate{uint8_t(d.day()), uint8_t(d.month()), uint16_t(d.year())};
}

TDateTime UnpackDate(TMyDate value)
{
    if (value.Int() == 0)
        return 0;
    // Unknown parts become 1: month 5 of 2005 without a day gives 1 May 2005, and the year alone
    // gives 1 January. Packing the result again therefore yields a full date. An impossible date
    // such as 31 February gives 0, the same as no date.
    const QDate d(value.Jahr, value.Monat == 0 ? 1 : value.Monat, value.Tag == 0 ? 1 : value.Tag);
    return d.isValid() ? EncodeDateTime(d) : 0;
}

QString PackedDateToText(TMyDate value, bool Short)
{
    if (value.Int() == 0)
        return {};
    const bool monthKnown = value.Monat >= 1 && value.Monat <= 12;
    if (!monthKnown) // also a stored day without a month: the year is all that can be shown
        return QString::number(value.Jahr);
    const TRegionalSettings& rs = RegionalSettings();
    // A day that does not exist in its month is left out, so 31 April 2005 is shown as month name
    // and year, like a date without a day.
    if (value.Tag != 0 && validDayOfMonth(value.Tag, value.Monat, value.Jahr) && value.Jahr >= 1)
        return FormatDateTime(rs.ShortDateFormat, QDate(value.Jahr, value.Monat, value.Tag), 0);
    const QString& name = rs.LongMonthNames[size_t(value.Monat - 1)];
    // The short form cuts the name to three letters, so "Oktober" with 2005 becomes "Okt 2005".
    return (Short ? name.left(3) : name) + QLatin1Char(' ') + QString::number(value.Jahr);
}

// The parts are written to value as they are read, so it is changed even when the result is false.
bool ParseDateText(const QString& text, TMyDate& value)
{
    const TDateLayout& layout = DateLayout();
    for (size_t i = 0; i < 3; ++i) {
        // The positions count from 1 but mid() from 0. With dd.mm.yyyy the month of "20.10.2005"
        // is taken from index 3 with length 2.
        const int v = partValue(text.mid(layout.Pos[i] - 1, layout.Len[i]));
        switch (layout.Order[i]) {
        case TDatePartKind::Day: value.Tag = uint8_t(v & 0xFF); break;
        case TDatePartKind::Month: value.Monat = uint8_t(v & 0xFF); break;
        case TDatePartKind::Year2:
        case TDatePartKind::Year4: value.Jahr = uint16_t(v & 0xFFFF); break;
        }
    }
    // Month 0 is accepted only together with day 0, which allows a year alone or a month with its
    // year. A day without a month fails in validDayOfMonth.
    const bool valid = value.Monat <= 12 && (value.Tag == 0 || validDayOfMonth(value.Tag, value.Monat, value.Jahr));
    if (valid && value.Jahr < 100) {
        // The pivot is the earliest year a short one can mean. With a window year of 2005 and a
        // window of 50 it is 1955: 55 becomes 1955, while 54 first gives 1954, lies before the
        // pivot and moves to 2054.
        const int pivot = CenturyWindowYear() - TwoDigitYearCenturyWindow;
        int year = value.Jahr + pivot / 100 * 100;
        if (year < pivot)
            year += 100;
        value.Jahr = uint16_t(year);
    }
    return valid;
}

// A value of 0 means no date, and only then does the zero argument choose the text.
QString DateToText(TDateTime value, TDateZero zero)
{
    const TDateLayout& layout = DateLayout();
    if (value != 0)
        return FormatDateTime(layout.Format, value);
    switch (zero) {
    case dzBlanks: return layout.BlankForm;
    case dzZeros: return layout.ZeroForm;
    case dzClear: break;
    }
    return {};
}

// The text for editing keeps unknown parts as zeros in the layout's fixed widths, because
// ParseDateText cuts it by position. Month 10 of 2005 without a day becomes "00.10.2005" in a
// dd.mm.yyyy layout. Otherwise the readable short form is used.
QString MyDateToText(TMyDate value, TDateZero zero, bool ForEdit)
{
    if (value.Int() == 0)
        return DateToText(0, zero);
    if (!ForEdit)
        return PackedDateToText(value, true);
    const TDateLayout& layout = DateLayout();
    QString text;
    for (size_t i = 0; i < 3; ++i) {
        switch (layout.Order[i]) {
        case TDatePartKind::Day: text += IntToStrZero(value.Tag, 2); break;
        case TDatePartKind::Month: text += IntToStrZero(value.Monat, 2); break;
        // The two-digit mask holds the year within its century.
        case TDatePartKind::Year2: text += IntToStrZero(value.Jahr % 100, 2); break;
        case TDatePartKind::Year4: text += IntToStrZero(value.Jahr, 4); break;
        }
        if (i < 2)
            text += layout.Separator;
    }
    return text;
}

QString TimeToText(TDateTime value, bool ShowSeconds, TNoTime noTime)
{
    const TTimeLayout& layout = TimeLayout();
    // Here a negative value means no time, since 0 is midnight and a valid time. Only ntNoZeros
    // hides midnight as well.
    if (value < 0) {
        if (noTime == ntBlanks)
            return ShowSeconds ? layout.BlankForm : layout.BlankForm.left(5);
        return {};
    }
    if (noTime == ntNoZeros && value == 0)
        return {};
    // Without seconds the first five characters of the format are used, matching the cut made for
    // the blank form and the mask.
    return FormatDateTime(ShowSeconds ? layout.Format : layout.Format.left(5), value);
}

// Unlike in TimeToText, 0 means no value here, so midnight of day zero cannot be shown as a date
// and time.
QString DateTimeToText(TDateTime value, TDateTimeZero zero)
{
    const TDateTimeLayout& layout = DateTimeLayout();
    if (value != 0)
        return FormatDateTime(layout.Format, value);
    switch (zero) {
    case dtzBlanks: return layout.BlankForm;
    case dtzZeros: return layout.ZeroForm;
    case dtzClear: break;
    }
    return {};
}
