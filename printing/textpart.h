// Text-part formats: templates that reshape a mail-merge value (cut, filter, change case) and add functions.
#pragma once

#include <QString>

// The marker that starts the value inside a template: "Þ" + value + text part.
inline constexpr char16_t kTextPartValueMark = u'\u00DE';

// Expands a template whose value follows the "Þ" marker. Never fails: at an unknown variable or
// function it stops and returns what was built so far, the reference included.
QString ExpandTextPart(const QString& templateText);

// The same for a value from outside: the value is taken literally, whatever "{", "$", "@" or "Þ"
// it holds, and the text part's first format block applies to all of it.
QString ExpandTextPart(const QString& value, const QString& textPart);
