// Reading date, time and date-time texts typed in the regional format (the German settings by default).
#pragma once

#include "foundation/datetime.h"

#include <QString>

// Date: one to three numbers split by the date separator, in the order of the short date format; a missing year is
// the current one, a year of one or two digits is widened by the century window. False for anything else.
bool TryStrToDate(const QString& Text, TDateTime& Value);
// Time: hours and minutes, optionally seconds, split by the time separator; the value is the fraction of a day.
bool TryStrToTime(const QString& Text, TDateTime& Value);
// A date, optionally followed by a blank and a time.
bool TryStrToDateTime(const QString& Text, TDateTime& Value);
