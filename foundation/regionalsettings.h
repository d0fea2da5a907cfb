// The regional format settings that print texts use: separators, date and time formats, month and day names.
#pragma once

#include <QChar>
#include <QString>

#include <array>

// Our own table, not the machine's locale, so that output is the same everywhere.
// Formats use the letters of FormatDateTime (datetime.h): "/" stands for DateSeparator, ":" for TimeSeparator.
struct TRegionalSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    std::array<QString, 12> ShortMonthNames; // index 0 = January
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames; // index 0 = Sunday
    std::array<QString, 7> LongDayNames;

    // The values the program expects: German, with a four-digit year in the short date.
    static TRegionalSettings German();
};

// The program-wide settings; German() until someone sets others.
const TRegionalSettings& RegionalSettings();
void SetRegionalSettings(const TRegionalSettings& settings);

// Sets other settings for one scope (tests) and puts the previous ones back.
class TRegionalSettingsScope {
public:
    explicit TRegionalSettingsScope(const TRegionalSettings& settings);
    ~TRegionalSettingsScope();
    TRegionalSettingsScope(const TRegionalSettingsScope&) = delete;
    TRegionalSettingsScope& operator=(const TRegionalSettingsScope&) = delete;

private:
    TRegionalSettings FPrevious;
};
