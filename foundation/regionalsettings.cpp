// The program-wide regional format settings.
#include "foundation/regionalsettings.h"

// Keeps one set of format settings for the whole program, German until something replaces it.
// Readers get a reference to it, SetRegionalSettings overwrites it for good, and a scope object
// swaps it and puts the former set back when it ends.
TRegionalSettings TRegionalSettings::German()
{
    TRegionalSettings s;
    s.DecimalSeparator = QLatin1Char(',');
    s.ThousandSeparator = QLatin1Char('.');
    s.DateSeparator = QLatin1Char('.');
    s.TimeSeparator = QLatin1Char(':');
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mrz"), QStringLiteral("Apr"),
                         QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                         QStringLiteral("Sep"), QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    s.LongMonthNames = {QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
                        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
                        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
                        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    // The day names start with Sunday at index 0, and the long names below keep the same order.
    s.ShortDayNames = {QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                       QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    s.LongDayNames = {QStringLiteral("Sonntag"),  QStringLiteral("Montag"),     QStringLiteral("Dienstag"),
                      QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                      QStringLiteral("Samstag")};
    return s;
}

namespace {
TRegionalSettings& currentRegionalSettings()
{
    // Built on first use, so it is also ready for calls made while other static objects are being
    // initialised.
    static TRegionalSettings settings = TRegionalSettings::German();
    return settings;
}
} // namespace

const TRegionalSettings& RegionalSettings()
{
    // The reference shows the live settings: after a later change it gives the new values, so copy
    // them to keep a state.
    return currentRegionalSettings();
}

void SetRegionalSettings(const TRegionalSettings& settings)
{
    currentRegionalSettings() = settings;
}

// The former settings are saved in the initialiser, before the body overwrites them.
TRegionalSettingsScope::TRegionalSettingsScope(const TRegionalSettings& settings) : FPrevious(currentRegionalSettings())
{
    currentRegionalSettings() = settings;
}

// Anything set through SetRegionalSettings within the scope is undone here too. Nested scopes must
// end in reverse order, as local objects do, or an outdated set comes back.
TRegionalSettingsScope::~TRegionalSettingsScope()
{
    currentRegionalSettings() = FPrevious;
}
