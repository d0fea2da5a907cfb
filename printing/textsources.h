// The outside sources that print texts read: the clock and the random numbers, replaceable by tests.
#pragma once

#include "foundation/datetime.h"

#include <functional>

using TClockSource = std::function<TDateTime()>;
// A draw from 0 to n - 1.
using TRandomSource = std::function<int(int n)>;

// The current local date and time; the system clock unless replaced.
TDateTime CurrentDateTime();
// An empty function puts the system clock back.
void SetClockSource(TClockSource clock);

// A uniform draw from 0 to n - 1; the program-wide generator unless replaced.
int DrawRandom(int n);
// An empty function puts the program-wide generator back.
void SetRandomSource(TRandomSource source);
