// Partial dates (year, month and year, or a full day) and the date and time texts of the edits and grid cells.
#pragma once

#include "foundation/datetime.h"
#include "foundation/regionalsettings.h"

#include <QString>

#include <array>
#include <cstdint>

// A date of which the day, or the day and the month, may be missing (0); Int() 0 is no date.
struct TMyDate {
    uint8_t Tag = 0;
    uint8_t Monat = 0;
    uint16_t Jahr = 0;

    // The packed form that is passed around and stored: Jahr × 65536 + Monat × 256 + Tag.
    int32_t Int() const { return int32_t((uint32_t(Jahr) << 16) | (uint32_t(Monat) << 8) | Tag); }
    static TMyDate FromInt(int32_t value)
    {
        const auto u = uint32_t(value);
        return TMyDate{uint8_t(u & 0xFF), uint8_t((u >> 8) & 0xFF), uint16_t(u >> 16)};
    }
    bool operator==(const TMyDate& other) const { return Int() == other.Int(); }
};

// What an empty value shows.
enum TDateZero : uint8_t { dzClear, dzBlanks, dzZeros };
enum TNoTime : uint8_t { ntClear, ntBlanks, ntNoZeros }; // ntNoZeros: midnight shows nothing too
enum TDateTimeZero : uint8_t { dtzClear, dtzBlanks, dtzZeros };

enum class TDatePartKind : uint8_t { Day, Month, Year2, Year4 };
enum class TTimePartKind : uint8_t { Hours, Minutes, Seconds };

// Where the parts of a date stand in the edit text, read from the regional short date format.
struct TDateLayout {
    std::array<TDatePartKind, 3> Order{TDatePartKind::Day, TDatePartKind::Month, TDatePartKind::Year4};
    QChar Separator;
    QString Format;           // e.g. dd.mm.yyyy
    QString BlankForm;        // the format with blanks for letters
    QString ZeroForm;         // the format with "0" for letters
    std::array<int, 3> Pos{}; // 1-based start of each part
    std::array<int, 3> Len{}; // 2 or 4
    QString Mask;             // e.g. !00/00/0000;0;_
};

struct TTimeLayout {
    std::array<TTimePartKind, 3> Order{TTimePartKind::Hours, TTimePartKind::Minutes, TTimePartKind::Seconds};
    QChar Separator;
    QString Format; // e.g. hh:nn:ss
    QString BlankForm;
    QString ZeroForm;
    QString MaskSeconds;   // !00:00:00; ;_
    QString MaskNoSeconds; // !00:00; ;_
};

struct TDateTimeLayout {
    QString Format; // date format, one blank, time format
    QString BlankForm;
    QString ZeroForm;
    QString Mask;
};

TDateLayout MakeDateLayout(const TRegionalSettings& settings);
TTimeLayout MakeTimeLayout(const TRegionalSettings& settings);
TDateTimeLayout MakeDateTimeLayout(const TRegionalSettings& settings);

// The layouts of the program-wide regional settings, made again only when those settings change.
const TDateLayout& DateLayout();
const TTimeLayout& TimeLayout();
const TDateTimeLayout& DateTimeLayout();

// Two-digit years are read within the hundred years that start this many years before the current year.
constexpr int TwoDigitYearCenturyWindow = 50;
// The current year for the century window: the clock's, unless a scope fixes it (tests).
int CenturyWindowYear();
class TCenturyWindowYearScope {
public:
    explicit TCenturyWindowYearScope(int year);
    ~TCenturyWindowYearScope();
    TCenturyWindowYearScope(const TCenturyWindowYearScope&) = delete;
    TCenturyWindowYearScope& operator=(const TCenturyWindowYearScope&) = delete;

private:
    int FPrevious;
};

// Always a full date; an invalid value gives the empty date.
TMyDate PackDate(TDateTime value);
// A missing day counts as the 1st, a missing month as January; 0 for the empty date or an impossible one.
TDateTime UnpackDate(TMyDate value);

// "Okt 2005" (Short) or "Oktober 2005", "2005", or the full date in the short date format.
QString PackedDateToText(TMyDate value, bool Short);

// Reads the edit text by the date layout's positions into value (also when the answer is False).
// A day needs a month of 1 to 12 and must lie within it; two-digit years are widened by the century window.
bool ParseDateText(const QString& text, TMyDate& value);

QString DateToText(TDateTime value, TDateZero zero);
// ForEdit: every part zero-padded in layout order ("00.10.2005"), for the edit mask.
QString MyDateToText(TMyDate value, TDateZero zero, bool ForEdit);
// value < 0 is no time.
QString TimeToText(TDateTime value, bool ShowSeconds, TNoTime noTime);
QString DateTimeToText(TDateTime value, TDateTimeZero zero);
