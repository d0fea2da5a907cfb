// The base of patterns that repeat one element on a grid: offsets, spacing, staggered rows and the grid walk.
#pragma once

#include "fills/patterns/patternbasic.h"

#include <functional>

class TGPGraphicsPath;

// A grid beyond this many elements (only met with damaged values or absurd sizes) paints nothing.
constexpr double MaxPatternElements = 1000000;

class TPatternRepeat : public TPatternBasic {
public:
    using TPatternBasic::TPatternBasic;

    // Shift of the whole grid; not wrapped, so a large offset leaves a strip without elements.
    float OffsetX() const { return FOffsetX; }
    void SetOffsetX(float Value) { FOffsetX = Value; }
    float OffsetY() const { return FOffsetY; }
    void SetOffsetY(float Value) { FOffsetY = Value; }
    // Free space between neighbouring elements.
    float DeltaX() const { return FDeltaX; }
    void SetDeltaX(float Value) { FDeltaX = Value; }
    float DeltaY() const { return FDeltaY; }
    void SetDeltaY(float Value) { FDeltaY = Value; }
    // Every second row starts one step earlier and rows take every second column.
    bool Stagger() const { return FStagger; }
    void SetStagger(bool Value) { FStagger = Value; }

    // The grid values too when Source repeats elements as well.
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    // Every element through DrawElement, one scratch path serving them all.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    // FillBasic over OutRect, clipped to the outlines of all elements in one path of alternate fill mode, so
    // overlapping outlines cancel each other out.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic) override;
    void Write(TWriter& Writer) const override;

    // Adds the outline of one element centred at Center.
    virtual void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) {}
    // Paints one element centred at Center; Path is a scratch path.
    virtual void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) {}
    // Only width and height count.
    virtual TGPRectF GetElementRect() const { return {}; }

    // Calls Visit with the centre of every element of the grid over OutRect, row by row, continuing one step
    // past the right and bottom edges. False, visiting nothing, when a step is 0 or less, a value is not finite
    // or the grid would exceed MaxPatternElements.
    bool ForEachElement(const TGPRectF& OutRect, const std::function<void(const TGPPointF& Center)>& Visit) const;

protected:
    float FOffsetX = 0;
    float FOffsetY = 0;
    float FDeltaX = 0;
    float FDeltaY = 0;
    bool FStagger = false;
};
