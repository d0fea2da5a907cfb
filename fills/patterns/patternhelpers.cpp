// Helpers the pattern kinds share: record counts, woven stripe painting and the turned texture fill.
#include "fills/patterns/patternhelpers.h"

#include "drawing/gphelpers.h"
#include "drawing/hatchfill.h"
#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "foundation/filer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Reads and writes pattern values and does the painting steps that several patterns have in
// common. Counts pass CheckCount before a list is sized by them, and stored floats or hatch styles
// outside their range are replaced as they are read. A lazy tile guards its brush and its due flag
// with one mutex, and builds only after Invalidate. The element fill and its work estimate pick
// their case by the same test.
int ReadRecordCount(TReader& Reader, int ItemBytes)
{
    const int32_t count = Reader.ReadInteger();
    Reader.CheckCount(count, ItemBytes);
    return count;
}

int ReadInt64Count(TReader& Reader, int ItemBytes)
{
    const int64_t count = Reader.ReadInt64();
    // Checked before the narrowing below, which could turn a huge count into a small one.
    Reader.CheckCount(count, ItemBytes);
    return int(count);
}

void DrawWovenRect(TGPGraphics* Graphics, const TGPRectF& Rect, THatchStyle HatchStyle, TARGB Color, bool Opaque,
                   bool Vertical)
{
    const TARGB color = Opaque ? (Color | 0xFF000000u) : Color;
    // Alpha 0 lets what lies beneath show; the two calls swap it with the colour, so rows and
    // columns complement each other.
    constexpr TARGB open = 0x00FFFFFF;
    if (Vertical)
        HatchFillRect(Graphics, Rect, HatchStyle, color, open, true, false);
    else
        HatchFillRect(Graphics, Rect, HatchStyle, open, color, true, false);
}

float ReadRanged(TReader& Reader, TPatternRange Range, float Fallback)
{
    const double value = Reader.ReadFloat();
    return std::isfinite(value) ? ClampStored(float(value), Range) : Fallback;
}

THatchStyle ReadHatchStyle(TReader& Reader)
{
    const int32_t value = Reader.ReadInteger();
    return value >= 0 && value <= HatchStyleTotal ? THatchStyle(value) : HatchStyleTotal;
}

void TLazyTile::Invalidate()
{
    const std::lock_guard lock(FLock);
    FBrush.reset();
    FDue = true;
}

// Returns null until Invalidate has been called once. The pointer stays owned by the tile and dies
// with the next Invalidate. Build runs under the lock, so it must not call back into this tile.
TGPTextureBrush* TLazyTile::Get(const std::function<std::unique_ptr<TGPTextureBrush>()>& Build)
{
    const std::lock_guard lock(FLock);
    if (FDue) {
        // Cleared before building, so a Build that yields null is not repeated on every draw.
        FDue = false;
        FBrush = Build();
    }
    return FBrush.get();
}

bool TLazyTile::Built() const
{
    const std::lock_guard lock(FLock);
    return FBrush != nullptr;
}

void PaintTurned(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle,
                 const std::function<void(const TGPRectF& Area)>& Paint)
{
    if (!Graphics)
        return;
    TGraphicsStateGuard state(Graphics);
    TGPRectF area = OutRect;
    if (Angle != 0) {
        const TGPPointF center = RectFCenter(OutRect);
        // The bounds keep the centre: 100 x 40 turned by 90 degrees gives an area of 40 x 100.
        area = RotatedRectFBoundsAt(center, OutRect, double(Angle) * std::numbers::pi / 180);
        Graphics->RotateDeg(RectFCenter(area), -Angle);
    }
    Paint(area);
}

void WriteColorList(TWriter& Writer, const std::vector<TARGB>& Colors)
{
    Writer.WriteInteger(int64_t(Colors.size()));
    for (TARGB color : Colors)
        WriteUnsigned(Writer, color);
}

std::vector<TARGB> ReadColorList(TReader& Reader)
{
    const int count = ReadInt64Count(Reader, MinIntegerBytes);
    std::vector<TARGB> colors;
    colors.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        colors.push_back(ReadUnsigned(Reader));
    return colors;
}

void FillPatternElement(TMyGraphics* Graphics, TPatternFill* Fill, const TGPGraphicsPath* Path, const TGPRectF& RefRect,
                        bool BlendCenter, bool BlendReverse)
{
    const int n = Fill->ColorCount();
    if (Fill->FillType() != pftMultiColor || !BlendCenter || n < 2) {
        Fill->Fill(Graphics, RefRect, Path, false, nullptr);
        return;
    }
    std::vector<TARGB> colors(static_cast<size_t>(n));
    std::vector<float> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Three colours give 0, 0.5 and 1; the early return for n < 2 also keeps the divisor above
        // zero.
        positions[size_t(i)] = float(i) / float(n - 1);
        // With n = 3 the first colour taken goes to index 2, the centre, or to index 0 with
        // BlendReverse.
        colors[size_t(BlendReverse ? i : n - 1 - i)] = Fill->CurrentColor();
    }
    TGPPathGradientBrush brush(Path);
    brush.SetInterpolationColors(colors.data(), positions.data(), n);
    Graphics->FillPath(&brush, Path);
}

// Keep this condition in step with FillPatternElement, or the estimate describes the wrong branch.
double PatternElementWork(const TPatternFill& Fill, bool BlendCenter)
{
    // The colours run from the outline to the centre through a path gradient, as the shaped blends do.
    if (Fill.FillType() == pftMultiColor && BlendCenter && Fill.ColorCount() >= 2)
        return 50;
    return Fill.FillWork();
}

std::unique_ptr<TGPExtPen> PenWhileUsed(const TLineStyle& Line)
{
    // An unused line gives null, so callers must test the pen.
    return Line.Used() ? Line.CreatePen() : nullptr;
}
