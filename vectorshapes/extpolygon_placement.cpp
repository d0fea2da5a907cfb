// Outline polygon: value changes of the rounded and cut rectangle presets where the user put them. A mirror, turn,
// move or resize keeps the preset form, so the next value change builds the preset anew and puts it back the same
// way. That placement is read off the outline itself, matched against the preset at the values it was built with,
// so that it holds as well for an outline read back from a layout or copied.
#include "vectorshapes/extpolygon.h"

#include "vectorshapes/extpolygons.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// How far, in parts of its size, the outline may lie from the placed preset and still count as that preset.
constexpr double MatchTolerance = 1e-4;
// A placement this close to the identity is none: the preset is re-shaped where it stands.
constexpr double IdentityTolerance = 1e-6;

// The presets whose builders follow the four values, so that their outline at any values is known.
bool followsValues(int form)
{
    return form >= esfRoundRect && form <= esfRectKonvex;
}

// Every drawn point of the polygon, ends and control points, in ring order.
std::vector<TGPPointF> drawnPoints(const TGPExtPolygon& polygon)
{
    std::vector<TGPPointF> points;
    for (const TGPPolyBasisPart* part : polygon.Parts().List()) {
        const std::vector<TGPPointF>& own = part->Path().Points();
        points.insert(points.end(), own.begin(), own.end());
    }
    return points;
}

bool samePartKinds(const TGPExtPolygon& a, const TGPExtPolygon& b)
{
    if (a.PartCount() != b.PartCount())
        return false;
    for (int i = 0; i < a.PartCount(); ++i)
        if (a.Part(i)->PartType() != b.Part(i)->PartType())
            return false;
    return true;
}

using TMatrix3 = std::array<std::array<double, 3>, 3>;

double determinant(const TMatrix3& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves m · x = rhs by Cramer's rule; det is m's determinant, not zero.
std::array<double, 3> solve(const TMatrix3& m, double det, const std::array<double, 3>& rhs)
{
    std::array<double, 3> x{};
    for (size_t column = 0; column < 3; ++column) {
        TMatrix3 replaced = m;
        for (size_t row = 0; row < 3; ++row)
            replaced[row][column] = rhs[row];
        x[column] = determinant(replaced) / det;
    }
    return x;
}

// The affine map that takes the points from onto the points to, fitted by least squares; none when to is no affine
// image of from.
std::optional<QTransform> affineMatch(const std::vector<TGPPointF>& from, const std::vector<TGPPointF>& to)
{
    if (from.size() != to.size() || from.empty())
        return std::nullopt;
    // Normal equations of x' = m11·x + m21·y + dx and y' = m12·x + m22·y + dy.
    TMatrix3 normal{};
    std::array<double, 3> rhsX{}, rhsY{};
    double left = to[0].X, right = to[0].X, top = to[0].Y, bottom = to[0].Y;
    for (size_t i = 0; i < from.size(); ++i) {
        const std::array<double, 3> row{from[i].X, from[i].Y, 1};
        for (size_t r = 0; r < 3; ++r) {
            for (size_t c = 0; c < 3; ++c)
                normal[r][c] += row[r] * row[c];
            rhsX[r] += row[r] * to[i].X;
            rhsY[r] += row[r] * to[i].Y;
        }
        left = std::min(left, double(to[i].X));
        right = std::max(right, double(to[i].X));
        top = std::min(top, double(to[i].Y));
        bottom = std::max(bottom, double(to[i].Y));
    }
    const double det = determinant(normal);
    const double count = double(from.size());
    // Points on one line leave the map open.
    if (!(std::abs(det) > 1e-9 * count * count * count))
        return std::nullopt;
    const std::array<double, 3> x = solve(normal, det, rhsX), y = solve(normal, det, rhsY);
    const QTransform map(x[0], y[0], x[1], y[1], x[2], y[2]);
    const double tolerance = MatchTolerance * std::max({1.0, right - left, bottom - top});
    for (size_t i = 0; i < from.size(); ++i) {
        const QPointF mapped = map.map(QPointF(from[i].X, from[i].Y));
        if (!(std::hypot(mapped.x() - to[i].X, mapped.y() - to[i].Y) <= tolerance))
            return std::nullopt;
    }
    return map;
}

bool isIdentity(const QTransform& t)
{
    return std::abs(t.m11() - 1) <= IdentityTolerance && std::abs(t.m12()) <= IdentityTolerance
           && std::abs(t.m21()) <= IdentityTolerance && std::abs(t.m22() - 1) <= IdentityTolerance
           && std::abs(t.dx()) <= IdentityTolerance && std::abs(t.dy()) <= IdentityTolerance;
}

} // namespace

std::unique_ptr<TGPExtPolygon> TGPExtPolygon::presetAtValues() const
{
    auto preset = std::make_unique<TGPExtPolygon>(nullptr, FValue1, FValue2, FValue3, FValue4);
    preset->SetClipForm(FClipForm);
    return preset;
}

void TGPExtPolygon::changeValues(float value1, float value2, float value3, float value4)
{
    std::optional<QTransform> placement;
    if (followsValues(FClipForm)) {
        const std::unique_ptr<TGPExtPolygon> preset = presetAtValues();
        if (samePartKinds(*preset, *this))
            placement = affineMatch(drawnPoints(*preset), drawnPoints(*this));
        // An outline that is no image of its preset any more, however it got so, is no longer re-shaped: values
        // set by part index would cross its sides.
        if (!placement)
            FClipForm = esfUserForm;
    }
    FValue1 = value1;
    FValue2 = value2;
    FValue3 = value3;
    FValue4 = value4;
    if (placement && !isIdentity(*placement))
        rebuildPlaced(*placement);
    else
        UpdateForm();
}

void TGPExtPolygon::rebuildPlaced(const QTransform& placement)
{
    const std::unique_ptr<TGPExtPolygon> preset = presetAtValues();
    const auto place = [&](const TGPPointF& p) {
        const QPointF mapped = placement.map(QPointF(p.X, p.Y));
        return TGPPointF(float(mapped.x()), float(mapped.y()));
    };
    FParts.Clear();
    for (const TGPPolyBasisPart* part : preset->FParts.List()) {
        std::unique_ptr<TGPPolyBasisPart> placed = part->Clone(this);
        placed->MapPoints(place);
        FParts.Add(placed.release());
    }
    // The text rectangle stays the preset's own, as the mirror or turn left it.
    FInnerRect = preset->FInnerRect;
    Update();
    if (FParent)
        FParent->PolygonReshaped(*this);
}
