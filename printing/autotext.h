// Automatic texts: codes in braces for dates, times, weeks, random numbers, counters and variables.
#pragma once

#include "foundation/datetime.h"

#include <QString>

#include <array>
#include <cstdint>

// The program-wide values that some codes read; all zero at start, so the print date reads as
// 30 December 1899, the print time as midnight and every counter as 0.
struct TAutoTextValues {
    TDateTime PrintDate = 0;
    TDateTime PrintTime = 0;
    std::array<int32_t, 4> CounterValue{}; // index 0 = counter A
    std::array<int32_t, 4> CounterStart{};
    std::array<int32_t, 4> CounterEnd{}; // 2147483647 prints as a dash
};

TAutoTextValues& AutoTextValues();

// A print run's values while it lasts: the print date and time of its start, and the four counters numbering its
// cards from 1 to Cards. The counters go back to what they were when the run ends; the print date and time stay
// those of the last run.
class TAutoTextPrintRun {
public:
    explicit TAutoTextPrintRun(int Cards);
    ~TAutoTextPrintRun();
    TAutoTextPrintRun(const TAutoTextPrintRun&) = delete;
    TAutoTextPrintRun& operator=(const TAutoTextPrintRun&) = delete;
    // The card printed next, from 1.
    void SetCard(int N);

private:
    TAutoTextValues FBefore;
};

// Replaces every recognised code by its value; anything else, malformed codes included, is copied.
QString ExpandAutoText(const QString& text);

// The date formatted by the items of a date code, as "{ " + code + "}" would expand;
// an empty code gives the short date, a rejected one an empty text.
QString FormatDateCode(TDateTime date, const QString& code);

// Character selections of a value (positions from 1), read from the text `sel` at `pos`; `pos` is
// left on the first character after the selection. From the left: s, s,n, s,-n, s-e; from the right
// the same with positions counted from the last character (the selection after the "<").
QString SelectFromLeft(const QString& value, const QString& sel, int& pos);
QString SelectFromRight(const QString& value, const QString& sel, int& pos);
