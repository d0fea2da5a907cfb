// Numbers as text in the regional format: reading, the general format and fixed decimals.
#pragma once

#include <QString>

// Reads a decimal number with the regional decimal separator: blanks around it, an optional sign,
// digits with an optional fraction and an optional exponent; no thousands separators.
bool TryStrToFloat(const QString& text, double& value);

// Shortest text with up to 15 significant digits, scientific only for very large or small values;
// "0" for zero, "INF", "-INF" and "NAN" for the special values.
QString FloatToStrGeneral(double value);

// Fixed-point text with exactly `decimals` digits after the regional decimal separator (0 to 18).
QString FloatToStrFixed(double value, int decimals);
