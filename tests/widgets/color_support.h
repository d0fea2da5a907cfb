// Helpers of the colour-control tests: colour comparison with a tolerance.
#pragma once

#include "tests/common/canvas.h"

#include <QColor>

#include <cstdlib>

namespace colortest {

// Red, green and blue each within the tolerance; alpha is not compared.
inline bool Near(QRgb a, QRgb b, int tolerance = 8)
{
    return fwktest::nearRgb(a, b, tolerance);
}

} // namespace colortest
