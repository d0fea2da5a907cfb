// Repeating patterns: the grid values, their record, the grid walk and both draws.
#include "fills/patterns/patternrepeat.h"

#include "drawing/mygraphics.h"
#include "fills/fillkinds.h"
#include "fills/patterns/patternranges.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpstateguard.h"
#include "platform/gdiplus/gptexturebrush.h"
#include "foundation/filer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Grid arithmetic is done in Single, each step computed in double and rounded back.
float single(double value)
{
    return float(value);
}

bool finite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Number of values start, start + step, ... below end.
double stepsBelow(float start, float end, float step)
{
    return start < end ? std::ceil((double(end) - start) / step) : 0;
}

// The work (about microseconds) per device pixel up to which elements are painted one by one; past it they are
// too small for their count to show.
constexpr double DirectWorkPerPixel = 1.0 / 16;
// Below this much work an area is always painted directly, however few pixels it covers.
constexpr double DirectWorkFloor = 20000;
// A tile spans at least this many device pixels a side, and painting it costs at most TileWork; one whose elements
// cost more holds fewer periods, down to one, and may cost up to a quarter of painting the area directly.
constexpr double TileSpan = 48;
constexpr double TileWork = 40000;
// The picture from which an average colour is taken: a period is about this many pixels a side.
constexpr double AverageSpan = 24;
// A tile laid pixel onto pixel may drift from its periods by a pixel over this many.
constexpr double InStepSpan = 256;
// Periods below this many pixels a side show no element of their own, only the mix of their colours: the area
// takes their average colour.
constexpr double AveragePeriodPixels = 1;

struct TTileLayout {
    // Margin: periods painted beside and below the tile's own for elements reaching in; MarginBefore: those above.
    int Columns = 1, Rows = 1, Margin = 0, MarginBefore = 0;
    int Width = 0, Height = 0;
    // Where the tile's first pixel starts, in pixels before the period's origin.
    double ShiftX = 0, ShiftY = 0;
};

// Periods per tile side from Least up to Most whose pixels come nearest to a whole number, so that the tile's
// pixels keep in step with the device's over the area: every tile laid is off the true grid by that remainder.
int nearestWhole(int least, int most, double pixelsPerPeriod)
{
    int best = least;
    double bestError = 1;
    for (int n = least; n <= most && n * pixelsPerPeriod <= 1024; ++n) {
        const double error = std::abs(n * pixelsPerPeriod - std::nearbyint(n * pixelsPerPeriod));
        if (error < bestError - 1e-9) {
            best = n;
            bestError = error;
        }
        if (error < 0.01)
            break;
    }
    return best;
}

// Periods per side, the margins of periods painted around them for elements reaching in, and the picture's size at
// Scale pixels per unit; Columns 0 when the work would exceed Limit. Every element reaching into the tile is
// painted: one left out would be missing in every tile laid, a seam repeated across the area. Only where
// TrimBefore allows it, and the work asks for it, are rows above left out: elements are painted row by row, each
// over those before, so those lie beneath the tile's own.
TTileLayout tileLayout(const TRepeatPeriod& period, double scale, double span, double limit, bool trimBefore)
{
    TTileLayout t;
    t.Columns = int(std::max(1.0, std::ceil(span / (period.Width * scale))));
    t.Rows = int(std::max(1.0, std::ceil(span / (period.Height * scale))));
    const double reach = std::max(0.0, period.Reach);
    const int margin = int(std::min(64.0, std::ceil(reach / std::min(period.Width, period.Height))));
    auto work = [&](int columns, int rows, int before) {
        return double(columns + 2 * margin) * (rows + margin + before) * period.Work;
    };
    int before = margin;
    while (trimBefore && before > 0 && work(t.Columns, t.Rows, before) > limit)
        --before;
    t.Margin = margin;
    t.MarginBefore = before;
    if (work(t.Columns, t.Rows, before) > limit) {
        t.Columns = 0;
        return t;
    }
    if (span > 0) {
        // As many periods as the work allows, the columns leaving room for twice the rows: up to TileWork, or twice
        // the least tile where that costs more already.
        const double budget = std::min(limit, std::max(TileWork, 2 * work(t.Columns, t.Rows, before)));
        auto most = [&](int least, const std::function<double(int)>& workOf) {
            int n = least;
            while (n < 64 * least && workOf(n + 1) <= budget)
                ++n;
            return n;
        };
        t.Columns = nearestWhole(t.Columns, most(t.Columns, [&](int c) { return work(c, 2 * t.Rows, before); }),
                                 period.Width * scale);
        t.Rows = nearestWhole(t.Rows, most(t.Rows, [&](int r) { return work(t.Columns, r, before); }),
                              period.Height * scale);
    }
    t.Width = int(std::lround(t.Columns * period.Width * scale));
    t.Height = int(std::lround(t.Rows * period.Height * scale));
    return t;
}

// The tile's picture: Columns × Rows periods from Period.Origin at Scale pixels per unit.
std::unique_ptr<TGPBitmap> paintTile(const TRepeatPeriod& period, const TTileLayout& t, const TRepeatPaint& paint)
{
    auto bitmap = std::make_unique<TGPBitmap>(std::max(1, t.Width), std::max(1, t.Height));
    TMyGraphics g(bitmap.get());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.Clear(0x00FFFFFF);
    g.TranslateTransform(float(t.ShiftX), float(t.ShiftY));
    g.ScaleTransform(float(t.Width / (t.Columns * period.Width)), float(t.Height / (t.Rows * period.Height)));
    g.TranslateTransform(-period.Origin.X, -period.Origin.Y);
    const double x = period.Origin.X - t.Margin * period.Width, y = period.Origin.Y - t.MarginBefore * period.Height;
    paint(&g,
          TGPRectF(float(x), float(y), float((t.Columns + 2 * t.Margin) * period.Width),
                   float((t.Rows + t.MarginBefore + t.Margin) * period.Height)),
          true);
    return bitmap;
}

// The mean of the picture's premultiplied pixels, as a straight colour.
TARGB averageColor(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double a = 0, r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            a += qAlpha(line[x]), r += qRed(line[x]), g += qGreen(line[x]), b += qBlue(line[x]);
        }
    }
    const double n = double(image.width()) * image.height();
    if (!(n > 0) || !(a > 0))
        return 0x00FFFFFF;
    auto channel = [&](double c) { return uint8_t(std::clamp(std::lround(c / a * 255), 0L, 255L)); };
    return MakeARGB(uint8_t(std::lround(a / n)), channel(r), channel(g), channel(b));
}

// How a repeat is painted over an area: directly, through a tile or as its average colour; nothing when it covers
// no pixel.
enum class TRepeatWay { Direct, Tile, Average, Nothing };

struct TRepeatPlan {
    TRepeatWay Way = TRepeatWay::Direct;
    QTransform ToDevice;
    QRect Shown;
    double Scale = 0;
    TTileLayout Tile;
    // The device is unturned and unmirrored: the tile's pixels fall on the device's.
    bool Aligned = false;
};

// Layered: the elements are painted each over those before (else, as outlines of alternate filling, every one
// counts alike).
TRepeatPlan planRepeat(TMyGraphics* graphics, const TGPRectF& outRect, const TRepeatPeriod& period, bool layered)
{
    TRepeatPlan plan;
    plan.ToDevice = graphics->worldToDevice();
    plan.Scale = std::sqrt(std::abs(plan.ToDevice.determinant()));
    const QPaintDevice* device = graphics->device();
    const bool periodic = period.Width > 0 && period.Height > 0 && std::isfinite(period.Width * period.Height)
                          && std::isfinite(period.Origin.X + period.Origin.Y) && period.Work > 0;
    if (!device || !periodic || !(plan.Scale > 0) || !std::isfinite(plan.Scale))
        return plan;
    const QRectF shown = plan.ToDevice.mapRect(QRectF(outRect.X, outRect.Y, outRect.Width, outRect.Height))
                             .intersected(QRectF(0, 0, device->width(), device->height()));
    plan.Shown = shown.toAlignedRect();
    const double pixels = std::max(0.0, shown.width()) * std::max(0.0, shown.height());
    const double periods = (double(outRect.Width) / period.Width + 2) * (double(outRect.Height) / period.Height + 2);
    const double direct = periods * period.Work;
    if (direct <= std::max(DirectWorkFloor, pixels * DirectWorkPerPixel))
        return plan;
    if (!(pixels > 0)) {
        plan.Way = TRepeatWay::Nothing;
        return plan;
    }
    const double periodPixels = std::min(period.Width, period.Height) * plan.Scale;
    auto fits = [](const TTileLayout& t) {
        return t.Columns > 0 && t.Width > 0 && t.Height > 0 && t.Width <= MaxPatternTileSide
               && t.Height <= MaxPatternTileSide;
    };
    plan.Tile = tileLayout(period, plan.Scale, TileSpan, TileWork, false);
    // Periods showing their parts, which cost much: painted once into a tile of their own, they still cost far less
    // than painted over and over. Small ones take as few periods as make a pixel.
    if (!fits(plan.Tile) && periodPixels >= AveragePeriodPixels)
        plan.Tile = tileLayout(period, plan.Scale, periodPixels >= AverageSpan ? TileSpan : 1, direct / 4, layered);
    if (fits(plan.Tile)) {
        plan.Way = TRepeatWay::Tile;
        // On an unturned device the tile's pixels are laid onto the device's, not between them, where they keep in
        // step with the device's, off by a pixel over InStepSpan of them at most; else each device pixel takes its
        // share of theirs, as one taken whole would be dropped or doubled often, lines across the area.
        const QTransform& t = plan.ToDevice;
        const TTileLayout& tile = plan.Tile;
        auto inStep = [](double devicePerUnit, double periodSide, int periods, int pixels) {
            return std::abs(periods * periodSide * devicePerUnit - pixels) * InStepSpan <= pixels;
        };
        plan.Aligned = t.isAffine() && t.m12() == 0 && t.m21() == 0 && t.m11() > 0 && t.m22() > 0
                       && inStep(t.m11(), period.Width, tile.Columns, tile.Width)
                       && inStep(t.m22(), period.Height, tile.Rows, tile.Height);
        if (plan.Aligned) {
            const QPointF origin = t.map(QPointF(period.Origin.X, period.Origin.Y));
            plan.Tile.ShiftX = origin.x() - std::floor(origin.x());
            plan.Tile.ShiftY = origin.y() - std::floor(origin.y());
        }
        return plan;
    }
    // Periods whose tile costs more than a quarter of the area: they are painted directly, few as there are.
    if (periodPixels >= AveragePeriodPixels)
        return plan;
    // Periods far below a pixel: one period painted large enough to see its parts gives the colour of the area.
    plan.Way = TRepeatWay::Average;
    const double averageScale = AverageSpan / std::min(period.Width, period.Height);
    plan.Tile = tileLayout(period, averageScale, 0, TileWork, layered);
    // Elements costing much are painted in their period alone, those reaching in from beside it left out.
    if (plan.Tile.Columns == 0)
        plan.Tile.Margin = plan.Tile.MarginBefore = 0;
    plan.Tile.Columns = plan.Tile.Rows = 1;
    plan.Tile.Width = int(std::clamp(std::lround(period.Width * averageScale), 1L, long(4 * AverageSpan)));
    plan.Tile.Height = int(std::clamp(std::lround(period.Height * averageScale), 1L, long(4 * AverageSpan)));
    return plan;
}

// The tile's pixels onto world units, as a brush transform.
void placeTile(TGPTextureBrush& brush, const TRepeatPeriod& period, const TTileLayout& tile)
{
    const double unitsX = tile.Columns * period.Width / tile.Width, unitsY = tile.Rows * period.Height / tile.Height;
    brush.TranslateTransform(float(period.Origin.X - tile.ShiftX * unitsX),
                             float(period.Origin.Y - tile.ShiftY * unitsY));
    brush.ScaleTransform(float(unitsX), float(unitsY));
}

} // namespace

double ElementStep(double Side, double Delta)
{
    return std::max(Side + Delta, Side * MinElementStep);
}

float ShiftWithinPeriod(double Shift, double Step)
{
    const double rest = std::fmod(Shift, Step);
    return float(rest < 0 ? rest + Step : rest);
}

TGPRectF CoveredAfterShift(const TGPRectF& OutRect, double Left, double Top)
{
    const double left = std::max(0.0, Left), top = std::max(0.0, Top);
    return TGPRectF(float(OutRect.X + left), float(OutRect.Y + top), float(std::max(0.0, OutRect.Width - left)),
                    float(std::max(0.0, OutRect.Height - top)));
}

void PaintRepeatBounded(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRepeatPeriod& Period,
                        const TRepeatPaint& Paint)
{
    if (!Graphics)
        return;
    const TRepeatPlan plan = planRepeat(Graphics, OutRect, Period, true);
    if (plan.Way == TRepeatWay::Direct) {
        Paint(Graphics, OutRect, false);
        return;
    }
    if (plan.Way == TRepeatWay::Nothing)
        return;
    const TTileLayout& tile = plan.Tile;
    if (plan.Way == TRepeatWay::Tile) {
        const std::unique_ptr<TGPBitmap> bitmap = paintTile(Period, tile, Paint);
        TGPTextureBrush brush(bitmap.get(), WrapModeTile);
        placeTile(brush, Period, tile);
        // Laid onto the device's pixels, the tile's are taken as they are, not blended with their neighbours. The
        // half-pixel shift smoothed shapes take would put the tile's pixel edges on the device's pixel centres,
        // where the nearest pixel falls to either side as the tile's scale rounds: its elements were painted with
        // that shift already.
        TGraphicsStateGuard state(Graphics);
        Graphics->SetInterpolationMode(plan.Aligned ? InterpolationModeNearestNeighbor : InterpolationModeBilinear);
        Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
        Graphics->FillRectangle(&brush, Period.Covered);
        return;
    }
    const TARGB color = averageColor(paintTile(Period, tile, Paint)->toStraightImage());
    const TGPSolidBrush brush(color);
    Graphics->FillRectangle(&brush, Period.Covered);
}

bool FillThroughRepeatBounded(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRepeatPeriod& Period,
                              const TRepeatPaint& Outlines, TFillBasic* FillBasic)
{
    if (!Graphics || !FillBasic)
        return true;
    const TRepeatPlan plan = planRepeat(Graphics, OutRect, Period, false);
    if (plan.Way == TRepeatWay::Direct)
        return false;
    if (plan.Way == TRepeatWay::Nothing || plan.Shown.isEmpty())
        return true;
    // The fill is painted onto a layer of the device pixels shown, which the outlines then cut out.
    QImage layer(plan.Shown.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return true;
    layer.fill(Qt::transparent);
    const QTransform toLayer = plan.ToDevice * QTransform::fromTranslate(-plan.Shown.x(), -plan.Shown.y());
    {
        TMyGraphics g(&layer, false, true);
        const TGPMatrix matrix(toLayer);
        g.SetTransform(&matrix);
        FillBasic->Fill(&g, OutRect, false);
    }
    const std::unique_ptr<TGPBitmap> mask = paintTile(Period, plan.Tile, Outlines);
    {
        QPainter p(&layer);
        p.setTransform(toLayer);
        const QRectF covered = Period.Covered.toQRectF();
        QPainterPath outside;
        outside.addRect(OutRect.toQRectF().adjusted(-1, -1, 1, 1));
        outside.addRect(covered);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(outside, Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        if (plan.Way == TRepeatWay::Tile) {
            TGPTextureBrush brush(mask.get(), WrapModeTile);
            placeTile(brush, Period, plan.Tile);
            p.fillRect(covered, brush.toQBrush(toLayer));
        } else {
            p.fillRect(covered, QColor::fromRgba(averageColor(mask->toStraightImage())));
        }
    }
    QPainter& painter = Graphics->painter();
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawImage(plan.Shown.topLeft(), layer);
    painter.restore();
    return true;
}

void TPatternRepeat::CopyValues(const TPatternBasic* Source)
{
    TPatternBasic::CopyValues(Source);
    if (const auto* repeat = dynamic_cast<const TPatternRepeat*>(Source)) {
        FOffsetX = repeat->FOffsetX;
        FOffsetY = repeat->FOffsetY;
        FDeltaX = repeat->FDeltaX;
        FDeltaY = repeat->FDeltaY;
        FStagger = repeat->FStagger;
    }
}

void TPatternRepeat::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    FOffsetX = ReadRanged(Reader, RepeatOffsetRange, 0);
    FOffsetY = ReadRanged(Reader, RepeatOffsetRange, 0);
    FDeltaX = ReadRanged(Reader, RepeatOffsetRange, 0);
    FDeltaY = ReadRanged(Reader, RepeatOffsetRange, 0);
    FStagger = Reader.ReadBoolean();
}

void TPatternRepeat::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteFloat(FOffsetX);
    Writer.WriteFloat(FOffsetY);
    Writer.WriteFloat(FDeltaX);
    Writer.WriteFloat(FDeltaY);
    Writer.WriteBoolean(FStagger);
}

bool TPatternRepeat::ForEachElement(const TGPRectF& OutRect,
                                    const std::function<void(const TGPPointF& Center)>& Visit) const
{
    return ForEachElement(OutRect, FOffsetX, FOffsetY, Visit);
}

bool TPatternRepeat::ForEachElement(const TGPRectF& OutRect, float OffsetX, float OffsetY,
                                    const std::function<void(const TGPPointF& Center)>& Visit) const
{
    const TGPRectF e = GetElementRect();
    const float stepX = single(ElementStep(e.Width, FDeltaX));
    const float stepY = single(ElementStep(e.Height, FDeltaY));
    if (!finite({stepX, stepY, OffsetX, OffsetY, OutRect.X, OutRect.Y, OutRect.Width, OutRect.Height}) || !(stepX > 0)
        || !(stepY > 0))
        return false;

    const float x0 = single(double(OutRect.X) + e.Width / 2.0);
    const float xAlt = single(double(x0) - stepX);
    const float y0 = single(double(OutRect.Y) + e.Height / 2.0);
    const float xEnd = single(double(single(double(OutRect.X) + OutRect.Width)) + stepX);
    const float yEnd = single(double(single(double(OutRect.Y) + OutRect.Height)) + stepY);
    const float columnStep = FStagger ? single(2.0 * stepX) : stepX;
    const float firstX = single(double(x0) + OffsetX);
    const float altX = single(double(xAlt) + OffsetX);
    const float firstY = single(double(y0) + OffsetY);
    if (!finite({xEnd, yEnd, columnStep, firstX, altX, firstY}) || !(columnStep > 0))
        return false;

    const double rows = stepsBelow(firstY, yEnd, stepY);
    const double columns = std::max(stepsBelow(firstX, xEnd, columnStep), stepsBelow(altX, xEnd, columnStep));
    if (rows * columns > MaxPatternElements)
        return false;

    bool alternate = false;
    for (float y = firstY; y < yEnd;) {
        for (float x = alternate ? altX : firstX; x < xEnd;) {
            Visit(TGPPointF(x, y));
            const float next = single(double(x) + columnStep);
            // A step lost in the rounding of a far-off position would never reach the end.
            if (!(next > x))
                break;
            x = next;
        }
        if (FStagger)
            alternate = !alternate;
        const float next = single(double(y) + stepY);
        if (!(next > y))
            break;
        y = next;
    }
    return true;
}

double TPatternRepeat::ElementWork() const
{
    TGPGraphicsPath outline(FillModeAlternate);
    const_cast<TPatternRepeat*>(this)->AddElementPath(TGPPointF(0, 0), &outline);
    return 4 + 2.0 * outline.GetPointCount() + ElementFillWork();
}

TRepeatPeriod TPatternRepeat::GridPeriod(const TGPRectF& OutRect) const
{
    const TGPRectF e = GetElementRect();
    const double stepX = single(ElementStep(e.Width, FDeltaX)), stepY = single(ElementStep(e.Height, FDeltaY));
    TRepeatPeriod period;
    if (!(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX + stepY) || !std::isfinite(FOffsetX + FOffsetY))
        return period;
    // A staggered grid repeats after two columns and two rows, holding two elements.
    const double repeat = FStagger ? 2 : 1;
    period.Origin = TGPPointF(OutRect.X, OutRect.Y);
    period.Width = repeat * stepX;
    period.Height = repeat * stepY;
    period.Work = repeat * std::max(1.0, ElementWork());
    period.Reach = std::max(e.Width, e.Height) + 1;
    // A grid shifted right or down leaves a strip before its first column or row.
    period.Covered = CoveredAfterShift(OutRect, FOffsetX - (FStagger ? stepX : 0.0), FOffsetY);
    return period;
}

void TPatternRepeat::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    const TRepeatPeriod period = GridPeriod(OutRect);
    PaintRepeatBounded(Graphics, OutRect, period, [&](TMyGraphics* graphics, const TGPRectF& area, bool endless) {
        TGPGraphicsPath scratch(FillModeAlternate);
        const auto draw = [&](const TGPPointF& center) { DrawElement(graphics, &scratch, center); };
        if (!endless) {
            ForEachElement(area, draw);
            return;
        }
        ForEachElementEndless(area, period, draw);
    });
}

bool TPatternRepeat::ForEachElementEndless(const TGPRectF& Area, const TRepeatPeriod& Period,
                                           const std::function<void(const TGPPointF& Center)>& Visit) const
{
    const TGPRectF e = GetElementRect();
    const TGPRectF before(Area.X - e.Width / 2, Area.Y - e.Height / 2, Area.Width + e.Width / 2,
                          Area.Height + e.Height / 2);
    return ForEachElement(before, ShiftWithinPeriod(e.Width / 2.0 + FOffsetX, Period.Width),
                          ShiftWithinPeriod(e.Height / 2.0 + FOffsetY, Period.Height), Visit);
}

void TPatternRepeat::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic)
{
    if (!Graphics || !FillBasic)
        return;
    const TRepeatPeriod period = GridPeriod(OutRect);
    const auto tileOutlines = [&](TMyGraphics* graphics, const TGPRectF& area, bool) {
        // Only ever asked for an endless tile.
        TGPGraphicsPath path(FillModeAlternate);
        ForEachElementEndless(area, period, [&](const TGPPointF& center) { AddElementPath(center, &path); });
        const TGPSolidBrush black(0xFF000000);
        graphics->FillPath(&black, &path);
    };
    if (FillThroughRepeatBounded(Graphics, OutRect, period, tileOutlines, FillBasic))
        return;
    TGPGraphicsPath outlines(FillModeAlternate);
    if (!ForEachElement(OutRect, [&](const TGPPointF& center) { AddElementPath(center, &outlines); }))
        return;
    TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(&outlines, CombineModeIntersect);
    FillBasic->Fill(Graphics, OutRect, false);
}
