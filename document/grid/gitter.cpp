// The snap grid of a page.
#include "document/grid/gitter.h"

#include <cmath>
#include <cstdint>

namespace {

int64_t hundredths(float value)
{
    const double v = std::nearbyint(double(value) * 100.0);
    constexpr double limit = 9.0e18;
    if (std::isnan(v))
        return 0;
    return int64_t(v > limit ? limit : (v < -limit ? -limit : v));
}

// One axis of KorrigierePos.
float snapAxis(float v, bool einfangen, float gitter, float gVersatz, float fangDelta, bool einrasten, float raster,
               float rVersatz)
{
    bool snapped = false;
    if (einfangen) {
        const float a = FloatMod(v - gVersatz, gitter);
        if (a <= fangDelta) {
            v -= a;
            snapped = true;
        } else if (gitter - a <= fangDelta) {
            v += gitter - a;
            snapped = true;
        }
    }
    if (einrasten && !snapped) {
        const float a = FloatMod(v - rVersatz, raster);
        if (a > raster / 2)
            v += raster - a;
        else
            v -= a;
    }
    return v;
}

} // namespace

float FloatMod(float A, float B)
{
    const int64_t b = hundredths(B);
    if (b == 0)
        return 0;
    return float(double(hundredths(A) % b) / 100.0);
}

TGitter::TGitter(bool Sichtbar) : FNeuSichtbar(Sichtbar)
{
    Clear();
}

void TGitter::Clear()
{
    GitterX = GitterY = 50;
    Sichtbar = FNeuSichtbar;
    Einfangen = false;
    FangDeltaX = FangDeltaY = 20;
    RasterX = RasterY = 50;
    Einrasten = false;
}

void TGitter::KorrigierePos(float& X, float& Y) const
{
    X = snapAxis(X, Einfangen, GitterX, GVersatzX, FangDeltaX, Einrasten, RasterX, RVersatzX);
    Y = snapAxis(Y, Einfangen, GitterY, GVersatzY, FangDeltaY, Einrasten, RasterY, RVersatzY);
}
