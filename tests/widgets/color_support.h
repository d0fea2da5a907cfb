// Helpers of the colour-control tests: colour comparison with a tolerance.
#pragma once

#include <QColor>

#include <cstdlib>

namespace colortest {

// Red, green and blue each within the tolerance; alpha is not compared.
inline bool Near(QRgb a, QRgb b, int tolerance = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace colortest
