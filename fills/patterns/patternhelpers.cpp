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

int ReadRecordCount(TReader& Reader, int ItemBytes)
{
    const int32_t count = Reader.ReadInteger();
    Reader.CheckCount(count, ItemBytes);
    return count;
}

int ReadInt64Count(TReader& Reader, int ItemBytes)
{
    const int64_t count = Reader.ReadInt64();
    Reader.CheckCount(count, ItemBytes);
    return int(count);
}

void DrawWovenRect(TGPGraphics* Graphics, const TGPRectF& Rect, THatchStyle HatchStyle, TARGB Color, bool Opaque,
                   bool Vertical)
{
    const TARGB color = Opaque ? (Color | 0xFF000000u) : Color;
    constexpr TARGB open = 0x00FFFFFF;
    if (Vertical)
        HatchFillRect(Graphics, Rect, HatchStyle, color, open, true, false);
    else
        HatchFillRect(Graphics, Rect, HatchStyle, open, color, true, false);
}

std::unique_ptr<TGPTextureBrush>
MakeTileBrush(double Width, double Height,
              const std::function<void(TMyGraphics& Graphics, const TGPRectF& Tile)>& Paint)
{
    const double w = std::ceil(Width), h = std::ceil(Height);
    if (!(w >= 1 && h >= 1 && w <= MaxPatternTileSide && h <= MaxPatternTileSide))
        return nullptr;
    // A larger tile is painted at a reduced scale into a picture of at most MaxPatternTilePixels, and the brush
    // stretches it back; its repeat stays w × h units.
    int width = int(w), height = int(h);
    if (w * h > MaxPatternTilePixels) {
        const double scale = std::sqrt(MaxPatternTilePixels / (w * h));
        width = std::max(1, int(std::floor(w * scale)));
        height = std::max(1, int(std::floor(h * scale)));
    }
    const double sx = width / w, sy = height / h;
    TGPBitmap bitmap{width, height};
    {
        TMyGraphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0x00FFFFFF);
        if (sx != 1 || sy != 1)
            g.ScaleTransform(float(sx), float(sy));
        Paint(g, TGPRectF(0, 0, float(w), float(h)));
    }
    auto brush = std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
    brush->ScaleTransform(float(1 / sx), float(1 / sy));
    return brush;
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

TGPTextureBrush* TLazyTile::Get(const std::function<std::unique_ptr<TGPTextureBrush>()>& Build)
{
    const std::lock_guard lock(FLock);
    if (FDue) {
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

void FillTurnedTexture(TMyGraphics* Graphics, const TGPRectF& OutRect, TGPTextureBrush* Brush, float Angle)
{
    if (!Graphics || !Brush)
        return;
    TGraphicsStateGuard state(Graphics);
    TGPRectF area = OutRect;
    if (Angle != 0) {
        const TGPPointF center = RectFCenter(OutRect);
        area = RotatedRectFBoundsAt(center, OutRect, double(Angle) * std::numbers::pi / 180);
        Graphics->RotateDeg(RectFCenter(area), -Angle);
    }
    // The brush keeps the scale a large tile was reduced by; only its place changes.
    TGPMatrix placed;
    Brush->GetTransform(&placed);
    float elements[6] = {1, 0, 0, 1, 0, 0};
    placed.GetElements(elements);
    Brush->ResetTransform();
    Brush->TranslateTransform(OutRect.X, OutRect.Y);
    Brush->ScaleTransform(elements[0], elements[3]);
    Graphics->FillRectangle(Brush, area);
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
        positions[size_t(i)] = float(i) / float(n - 1);
        colors[size_t(BlendReverse ? i : n - 1 - i)] = Fill->CurrentColor();
    }
    TGPPathGradientBrush brush(Path);
    brush.SetInterpolationColors(colors.data(), positions.data(), n);
    Graphics->FillPath(&brush, Path);
}

std::unique_ptr<TGPExtPen> PenWhileUsed(const TLineStyle& Line)
{
    return Line.Used() ? Line.CreatePen() : nullptr;
}
