// What variables read of the mail-merge data source: the printing flag and field values of the current record.
#pragma once

#include <QString>

#include <cstdint>

// Result of a field lookup by name.
enum SD_ValueError : uint8_t { sdveNoError, sdveFieldError, sdveNoRecord };

// Implemented by the mail-merge data source; variables reach it through the program-wide pointer below.
class TSDValueSource {
public:
    virtual ~TSDValueSource() = default;
    // A print run is under way: queries show their answers, not their placeholders.
    virtual bool IsPrinting() const = 0;
    // The shown value of a field in the current filtered record.
    virtual SD_ValueError GetFieldValue(const QString& name, QString& value) const = 0;
};

// The source variables read; none until the mail merge registers itself (then: not printing, no record).
TSDValueSource* SDValueSource();
void SetSDValueSource(TSDValueSource* source);
