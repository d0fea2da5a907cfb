// Number helpers of the field geometry.
#include "document/fieldbase/fieldmath.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include <algorithm>
#include <cmath>
#include <limits>

int RoundClamped(double Value)
{
    // Far beyond any sheet, yet small enough that sums and differences of two stay within int.
    constexpr double limit = double(1 << 28);
    if (std::isnan(Value))
        return 0;
    const double r = std::nearbyint(Value);
    return int(r > limit ? limit : (r < -limit ? -limit : r));
}

TGPRectF NormalizedRectF(TGPRectF R)
{
    if (R.Width < 0) {
        R.X += R.Width;
        R.Width = -R.Width;
    }
    if (R.Height < 0) {
        R.Y += R.Height;
        R.Height = -R.Height;
    }
    return R;
}

float ReadFiniteSingle(TReader& Reader)
{
    const float v = float(Reader.ReadFloat());
    if (!std::isfinite(v))
        throw EReadError(errmsg::InvalidPropertyValue());
    return v;
}

void WriteFiniteSingle(TWriter& Writer, double Value)
{
    constexpr double Largest = std::numeric_limits<float>::max();
    Writer.WriteFloat(std::isnan(Value) ? 0.0 : std::clamp(Value, -Largest, Largest));
}
