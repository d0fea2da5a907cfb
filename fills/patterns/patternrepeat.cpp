// Repeating patterns: the grid values, their record, the grid walk and both draws.
#include "fills/patterns/patternrepeat.h"

#include "drawing/mygraphics.h"
#include "fills/fillkinds.h"
#include "platform/gdiplus/gpstateguard.h"
#include "foundation/filer.h"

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

} // namespace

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
    FOffsetX = float(Reader.ReadFloat());
    FOffsetY = float(Reader.ReadFloat());
    FDeltaX = float(Reader.ReadFloat());
    FDeltaY = float(Reader.ReadFloat());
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
    const TGPRectF e = GetElementRect();
    const float stepX = single(double(FDeltaX) + e.Width);
    const float stepY = single(double(FDeltaY) + e.Height);
    if (!finite({stepX, stepY, FOffsetX, FOffsetY, OutRect.X, OutRect.Y, OutRect.Width, OutRect.Height}) || !(stepX > 0)
        || !(stepY > 0))
        return false;

    const float x0 = single(double(OutRect.X) + e.Width / 2.0);
    const float xAlt = single(double(x0) - stepX);
    const float y0 = single(double(OutRect.Y) + e.Height / 2.0);
    const float xEnd = single(double(single(double(OutRect.X) + OutRect.Width)) + stepX);
    const float yEnd = single(double(single(double(OutRect.Y) + OutRect.Height)) + stepY);
    const float columnStep = FStagger ? single(2.0 * stepX) : stepX;
    const float firstX = single(double(x0) + FOffsetX);
    const float altX = single(double(xAlt) + FOffsetX);
    const float firstY = single(double(y0) + FOffsetY);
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

void TPatternRepeat::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    TGPGraphicsPath scratch(FillModeAlternate);
    ForEachElement(OutRect, [&](const TGPPointF& center) { DrawElement(Graphics, &scratch, center); });
}

void TPatternRepeat::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic)
{
    if (!Graphics || !FillBasic)
        return;
    TGPGraphicsPath outlines(FillModeAlternate);
    if (!ForEachElement(OutRect, [&](const TGPPointF& center) { AddElementPath(center, &outlines); }))
        return;
    TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(&outlines, CombineModeIntersect);
    FillBasic->Fill(Graphics, OutRect, false);
}
