// The shapes and diamonds patterns: records, element outlines and painting, and the tumbling-block grid.
#include "fills/patterns/patternshapes.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "vectorshapes/extpolygons.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

} // namespace

// --- shapes

TPatternShapes::TPatternShapes() : TPatternRepeat(ptShapes, true)
{
    setDefaults();
}

// Creates the shape, fill and line as well as setting plain values: AddElementPath,
// ElementFillWork and Draw dereference these objects without a null test.
void TPatternShapes::setDefaults()
{
    FOffsetX = 10;
    FOffsetY = 10;
    FDeltaX = 5;
    FDeltaY = 5;
    FStagger = true;
    FShape = std::make_unique<TGPExtPolygons>(esfHerz01);
    FFill = std::make_unique<TPatternFill>(bfToOuter, 0xFFFFA07A, 0xFFFF6347);
    FLine = std::make_unique<TLineStyle>(0xFFB22222, 2, edsSolid, true);
}

TPatternShapes::TPatternShapes(TReader& Reader) : TPatternRepeat(ptShapes, true)
{
    // Without setDefaults the shape, fill and line stay empty until ReadValues creates them.
    ReadValues(Reader);
}

// Starts from the defaults, so a Source of another class, which CopyValues ignores, still leaves a
// complete pattern.
TPatternShapes::TPatternShapes(const TPatternBasic* Source) : TPatternShapes()
{
    CopyValues(Source);
}

TPatternShapes::~TPatternShapes() = default;

TPatternPtr TPatternShapes::Clone() const
{
    return TPatternPtr(new TPatternShapes(this));
}

// Takes over nothing, not even the grid values, when Source is of another class or is this object.
// The owned objects are rebuilt as copies, so both patterns can be changed independently; pen,
// scratch path and matrix are working state and stay out.
void TPatternShapes::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternShapes*>(Source);
    if (!s || s == this)
        return;
    TPatternRepeat::CopyValues(Source);
    FShape = std::make_unique<TGPExtPolygons>(*s->FShape);
    FWidth = s->FWidth;
    FHeight = s->FHeight;
    FAngle = s->FAngle;
    FSquare = s->FSquare;
    FFill = std::make_unique<TPatternFill>(s->FFill.get());
    FLine = std::make_unique<TLineStyle>(s->FLine.get());
    FBlendCenter = s->FBlendCenter;
    FBlendReverse = s->FBlendReverse;
}

// The values carry no tags here, so their order and types must match Write exactly; a new field
// has to be added to both at the same place.
void TPatternShapes::ReadValues(TReader& Reader)
{
    TPatternRepeat::ReadValues(Reader);
    FWidth = float(Reader.ReadFloat());
    FHeight = float(Reader.ReadFloat());
    FAngle = float(Reader.ReadFloat());
    FSquare = Reader.ReadBoolean();
    FBlendCenter = Reader.ReadBoolean();
    FBlendReverse = Reader.ReadBoolean();
    FShape = std::make_unique<TGPExtPolygons>(Reader, FileVersion);
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
}

void TPatternShapes::Write(TWriter& Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer.WriteFloat(FWidth);
    Writer.WriteFloat(FHeight);
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FSquare);
    Writer.WriteBoolean(FBlendCenter);
    Writer.WriteBoolean(FBlendReverse);
    FShape->Write(Writer);
    FFill->Write(Writer);
    FLine->Write(Writer);
}

TGPExtShapeForm TPatternShapes::ShapeForm() const
{
    return FShape->ClipForm();
}

void TPatternShapes::SetShapeForm(TGPExtShapeForm Value)
{
    FShape->SetClipForm(Value);
}

// Appends to Path without resetting it, because outlines of many elements may be collected in one
// path. Shaping and turning happen in FShapePath, so what Path already holds is not turned again.
void TPatternShapes::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    const TGPRectF target(Center.X - FWidth / 2, Center.Y - FHeight / 2, FWidth, FHeight);
    FShape->GetPath(FShapePath, target);
    if (FAngle != 0) {
        // Each call is applied before the earlier ones, so points move to the origin, turn and
        // move back. With centre (100, 50) and 90 degrees, (135, 50) becomes (35, 0), then (0,
        // 35), then (100, 85).
        FMatrix.Reset();
        FMatrix.Translate(Center.X, Center.Y);
        FMatrix.Rotate(FAngle);
        FMatrix.Translate(-Center.X, -Center.Y);
        FShapePath.Transform(&FMatrix);
    }
    Path->AddPath(&FShapePath, false);
}

double TPatternShapes::ElementFillWork() const
{
    return PatternElementWork(*FFill, FBlendCenter);
}

// Needs FLinePen as Draw has set it up; an empty pen means no outline. The line comes after the
// fill so that it stays on top.
void TPatternShapes::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    Path->Reset();
    AddElementPath(Center, Path);
    // The fill gets the unturned rectangle, even when FAngle has turned the outline in Path.
    const TGPRectF target(Center.X - FWidth / 2, Center.Y - FHeight / 2, FWidth, FHeight);
    FillPatternElement(Graphics, FFill.get(), Path, target, FBlendCenter, FBlendReverse);
    if (FLinePen)
        Graphics->DrawPath(FLinePen.get(), Path);
}

void TPatternShapes::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // Each painting begins with the same colour index, so repeated painting does not continue
    // where the last one stopped.
    FFill->ResetColorIdx(0);
    // Must precede the base Draw, which reaches this pen through DrawElement.
    FLinePen = PenWhileUsed(*FLine);
    TDrawPens pens{&FLinePen};
    TPatternRepeat::Draw(Graphics, OutRect);
}

// --- diamonds

TPatternRauten::TPatternRauten()
    : TPatternRepeat(ptRauten, true), FFill(std::make_unique<TPatternFill>()),
      FLine(std::make_unique<TLineStyle>(0xFF0000FF, 2, edsSolid, true))
{
}

TPatternRauten::TPatternRauten(TReader& Reader) : TPatternRepeat(ptRauten, true)
{
    ReadValues(Reader);
}

TPatternRauten::TPatternRauten(const TPatternBasic* Source) : TPatternRauten()
{
    CopyValues(Source);
}

TPatternRauten::~TPatternRauten() = default;

TPatternPtr TPatternRauten::Clone() const
{
    return TPatternPtr(new TPatternRauten(this));
}

void TPatternRauten::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternRauten*>(Source);
    if (!s || s == this)
        return;
    TPatternRepeat::CopyValues(Source);
    FStars = s->FStars;
    FAnzahl = s->FAnzahl;
    FGroesse = s->FGroesse;
    FAngle = s->FAngle;
    FFill = std::make_unique<TPatternFill>(s->FFill.get());
    FLine = std::make_unique<TLineStyle>(s->FLine.get());
    FBlendCenter = s->FBlendCenter;
    FBlendReverse = s->FBlendReverse;
    FOuterSize = 2 * FGroesse;
}

void TPatternRauten::ReadValues(TReader& Reader)
{
    TPatternRepeat::ReadValues(Reader);
    FStars = Reader.ReadBoolean();
    // Only the upper end is limited; zero or negative counts pass and make rhombi() return an
    // empty star.
    FAnzahl = std::min(Reader.ReadInteger(), MaxDialogRhombi);
    FGroesse = float(Reader.ReadFloat());
    FAngle = float(Reader.ReadFloat());
    FBlendCenter = Reader.ReadBoolean();
    FBlendReverse = Reader.ReadBoolean();
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
    // The outer size is not part of the record, so it is derived again after reading.
    FOuterSize = 2 * FGroesse;
}

void TPatternRauten::Write(TWriter& Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer.WriteBoolean(FStars);
    Writer.WriteInteger(int32_t(FAnzahl));
    Writer.WriteFloat(FGroesse);
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FBlendCenter);
    Writer.WriteBoolean(FBlendReverse);
    FFill->Write(Writer);
    FLine->Write(Writer);
}

void TPatternRauten::SetAnzahl(int Value)
{
    FAnzahl = Value;
    FOuterSize = 2 * FGroesse;
}

// Keeps FOuterSize in step: a star's tips lie FGroesse from its centre, so its box is twice that
// wide and high.
void TPatternRauten::SetGroesse(float Value)
{
    FGroesse = Value;
    FOuterSize = 2 * FGroesse;
}

// Describes one element as apexes, directions and half angles in degrees, the common source for
// outlines, painting and work estimate. Angles run clockwise, as y grows downwards.
std::vector<TPatternRauten::TRhombus> TPatternRauten::rhombi(const TGPPointF& Center) const
{
    std::vector<TRhombus> result;
    if (!FStars) {
        const float g = FGroesse;
        // The long diagonals of the three faces form an equilateral triangle. For size 100 around
        // (0, 0) its corners are (-50, 0), (50, 0) and (0, -86.6), and the faces meet at (0,
        // -28.9). FAngle has no part in this.
        result.push_back({TGPPointF(Center.X - g / 2, Center.Y), 300, 30});
        result.push_back({TGPPointF(Center.X + g / 2, Center.Y), 180, 30});
        result.push_back({TGPPointF(Center.X + g / 2, Center.Y), 240, 30});
        return result;
    }
    // A star needs at least one rhombus; stored counts outside that are painted as nothing.
    if (FAnzahl < 1 || FAnzahl > MaxRhombiPerStar)
        return result;
    // Half angles of w / 2 make neighbours share an edge. Six rhombi give w = 60: the first points
    // up at -90 and ends at -60, where the second, at -30, begins. A positive FAngle turns the
    // star anticlockwise.
    const float w = 360.0f / float(FAnzahl);
    for (int i = 0; i < FAnzahl; ++i)
        result.push_back({Center, -90 - FAngle + float(i) * w, w / 2});
    return result;
}

void TPatternRauten::addRhombus(TGPGraphicsPath* Path, const TRhombus& Rhombus) const
{
    const double g = FGroesse, c = Rhombus.halfAngle, a = Rhombus.direction;
    // Side length, from half the long diagonal and the half angle: size 100 with 30 degrees gives
    // 50 / sin(60) = 57.7.
    const double s = (g / 2) / std::sin(PatternRadians(90 - c));
    auto at = [&](double angle, double d) {
        return TGPPointF(float(Rhombus.apex.X + d * std::cos(PatternRadians(angle))),
                         float(Rhombus.apex.Y + d * std::sin(PatternRadians(angle))));
    };
    const TGPPointF points[4] = {Rhombus.apex, at(a - c, s), at(a, g), at(a + c, s)};
    Path->AddPolygon(points, 4);
}

void TPatternRauten::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    for (const TRhombus& rhombus : rhombi(Center))
        addRhombus(Path, rhombus);
}

// The centre does not matter, as only the count is used: three for a cube, FAnzahl for a star,
// none for a count out of range.
double TPatternRauten::ElementFillWork() const
{
    return double(rhombi(TGPPointF(0, 0)).size()) * PatternElementWork(*FFill, FBlendCenter);
}

// Builds every rhombus at the origin pointing right and lets the transform place it, so the bounds
// handed to the fill follow the rhombus's own axes whatever its direction.
void TPatternRauten::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    for (const TRhombus& rhombus : rhombi(Center)) {
        Path->Reset();
        addRhombus(Path, {TGPPointF(0, 0), 0, rhombus.halfAngle});
        // Scoped to one rhombus, since its translation and rotation must not pile up on those of
        // the next.
        TGraphicsStateGuard state(Graphics);
        Graphics->TranslateTransform(rhombus.apex.X, rhombus.apex.Y);
        Graphics->RotateTransform(rhombus.direction);
        // Neighbouring rhombi share their edges: each face is filled half a device pixel beyond its outline, so
        // the smoothed edges overlap instead of letting the paper show between the faces.
        TGPGraphicsPath face(FillModeAlternate);
        const QTransform toDevice = Graphics->worldToDevice();
        // Device pixels per unit along the local x axis; the rotation just applied does not change
        // this length.
        const double pixels = std::hypot(toDevice.m11(), toDevice.m12());
        // Distance from the rhombus's centre to its sides. Size 100 with 30 degrees gives 25; at 2
        // pixels per unit grow is then 1 + 0.25 / 25 = 1.01, which moves each side out by half a
        // pixel.
        const double inradius = FGroesse / 2.0 * std::sin(PatternRadians(rhombus.halfAngle));
        const double grow = pixels > 0 && inradius > 0 ? 1 + 0.5 / pixels / inradius : 1;
        // A copy, scaled about the rhombus's centre (FGroesse / 2, 0), so Path keeps the exact
        // outline for the line.
        std::vector<TGPPointF> points = Path->Points();
        for (TGPPointF& p : points)
            p = TGPPointF(float(FGroesse / 2.0 + (p.X - FGroesse / 2.0) * grow), float(p.Y * grow));
        face.AddPolygon(points.data(), int(points.size()));
        TGPRectF bounds;
        face.GetBounds(bounds);
        FillPatternElement(Graphics, FFill.get(), &face, bounds, FBlendCenter, FBlendReverse);
        if (FLinePen)
            Graphics->DrawPath(FLinePen.get(), Path);
    }
}

bool TPatternRauten::ForEachCube(const TGPRectF& OutRect,
                                 const std::function<void(const TGPPointF& Center)>& Visit) const
{
    return ForEachCube(OutRect, FOffsetX, FOffsetY, Visit);
}

bool TPatternRauten::ForEachCube(const TGPRectF& OutRect, float OffsetX, float OffsetY,
                                 const std::function<void(const TGPPointF& Center)>& Visit) const
{
    const float g = FGroesse;
    // Row distance at which the hexagonal cubes interlock, 86.6 for size 100; it is also how far a
    // cube reaches above its centre.
    const float r = float(double(g) * std::sin(PatternRadians(120)));
    // The comparisons are negated so that NaN fails too, and one infinite or NaN term spoils the
    // whole sum.
    if (!(g > 0) || !(r > 0) || !std::isfinite(g)
        || !std::isfinite(OutRect.X + OutRect.Y + OutRect.Width + OutRect.Height + OffsetX + OffsetY))
        return false;
    // Upper bounds, tested before the first Visit so that a refusal visits nothing. Size 100 over
    // 300 × 200 without offsets gives 4 rows and 6 columns; the walk makes 3 rows of 4, 5 and 4
    // cubes.
    const double rows = std::ceil((double(OutRect.Height) + r - g / 2.0 - OffsetY) / r) + 1;
    const double columns = std::ceil((double(OutRect.Width) + 1.5 * g - OffsetX) / g) + 1;
    if (rows * columns > MaxPatternElements)
        return false;
    // Starting half a size down needs no row above: for size 100 without offset, that row would
    // end at y = -7.7.
    int row = 0;
    // Steps lost in the rounding of far-off positions end the walk.
    for (float y = OutRect.Y + g / 2 + OffsetY; y < OutRect.Y + OutRect.Height + r && y + r > y; y += r, ++row) {
        // Odd rows start half a cube to the left, so their cubes fit between those of the even
        // rows.
        const float start = (row % 2 == 0 ? OutRect.X : OutRect.X - g / 2) + OffsetX;
        for (float x = start; x < OutRect.X + OutRect.Width + g && x + g > x; x += g)
            Visit(TGPPointF(x, y));
    }
    return true;
}

void TPatternRauten::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    FFill->ResetColorIdx(0);
    FLinePen = PenWhileUsed(*FLine);
    TDrawPens pens{&FLinePen};
    if (FStars) {
        TPatternRepeat::Draw(Graphics, OutRect);
        return;
    }
    // Cubes repeat after one across and two rows down (rows alternate by half a cube), three rhombi each.
    const float g = FGroesse;
    const double r = double(g) * std::sin(PatternRadians(120));
    TRepeatPeriod period;
    // Otherwise the period stays 0 × 0.
    if (g > 0 && std::isfinite(g) && std::isfinite(FOffsetX + FOffsetY)) {
        period.Origin = TGPPointF(OutRect.X, OutRect.Y);
        period.Width = g;
        period.Height = 2 * r;
        // Two rows of one cube with three rhombi each make up a period.
        period.Work = 2 * 3 * (12.0 + PatternElementWork(*FFill, FBlendCenter));
        period.Reach = 2.0 * g;
        // Odd rows have their first centre half a cube before the offset: size 100 and offset 130
        // leave a strip of 80.
        period.Covered = CoveredAfterShift(OutRect, FOffsetX - g / 2.0, FOffsetY);
    }
    // Paints to the graphics and area it is handed, which need not be those of this call.
    PaintRepeatBounded(Graphics, OutRect, period, [&](TMyGraphics* graphics, const TGPRectF& area, bool endless) {
        TGPGraphicsPath scratch(FillModeAlternate);
        const auto draw = [&](const TGPPointF& center) { DrawElement(graphics, &scratch, center); };
        if (!endless) {
            ForEachCube(area, draw);
            return;
        }
        // The vertical shift wraps at two rows, since wrapping at one would swap even and odd
        // rows. For size 100, offsets (230, 200) become (30, 26.8).
        ForEachCube(area, ShiftWithinPeriod(FOffsetX, period.Width), ShiftWithinPeriod(FOffsetY, period.Height), draw);
    });
}
