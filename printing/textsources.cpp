// The clock and the random numbers that print texts read.
#include "printing/textsources.h"

#include "foundation/random.h"

#include <QDateTime>

namespace {
TClockSource& clockSource()
{
    // Built on first use, so it also works when another file's static initialiser asks for the
    // time.
    static TClockSource source;
    return source;
}

TRandomSource& randomSource()
{
    static TRandomSource source;
    return source;
}
} // namespace

TDateTime CurrentDateTime()
{
    if (clockSource())
        return clockSource()();
    // Date and time come from one reading, so midnight cannot fall between the two.
    const QDateTime now = QDateTime::currentDateTime();
    return EncodeDateTime(now.date(), now.time().msecsSinceStartOfDay());
}

void SetClockSource(TClockSource clock)
{
    clockSource() = std::move(clock);
}

int DrawRandom(int n)
{
    // An empty std::function tests as false and falls through to Random.
    if (randomSource())
        return randomSource()(n);
    return Random(n);
}

void SetRandomSource(TRandomSource source)
{
    randomSource() = std::move(source);
}
