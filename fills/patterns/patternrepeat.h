// The base of patterns that repeat one element on a grid: offsets, spacing, staggered rows and the grid walk.
#pragma once

#include "fills/patterns/patternbasic.h"

#include <functional>

class TGPGraphicsPath;

// A grid beyond this many elements (only met with damaged values or absurd sizes) paints nothing.
constexpr double MaxPatternElements = 1000000;

// A repeating arrangement as the bounded painting sees it. Painting over a rectangle whose corner lies whole periods
// away from Origin gives the same elements in the same places.
struct TRepeatPeriod {
    TGPPointF Origin;
    double Width = 0;
    double Height = 0;
    // What painting one period costs, counted in painted outlines.
    double Work = 0;
    // How far an element may paint beyond its own period.
    double Reach = 0;
    // The part of the area that holds elements (a shifted grid leaves a strip free).
    TGPRectF Covered;
};

// Elements lie at least this share of their side apart, however far a negative distance would pull them together.
constexpr double MinElementStep = 0.1;
// From one element to the next: its side plus the distance, at least MinElementStep of the side, so that a negative
// distance larger than the element lets the elements overlap closely instead of leaving none.
double ElementStep(double Side, double Delta);
// Shift brought into [0, Step): where a grid shifted by it starts within its period.
float ShiftWithinPeriod(double Shift, double Step);
// OutRect without the strips of Left and Top a grid shifted right or down leaves before its first column or row
// (negative shifts leave none).
TGPRectF CoveredAfterShift(const TGPRectF& OutRect, double Left, double Top);

// Paints the elements over Area; Endless paints them as an endless repeat, any shift of the grid taken within a
// period.
using TRepeatPaint = std::function<void(TMyGraphics* Graphics, const TGPRectF& Area, bool Endless)>;

// Paints a repeating pattern over OutRect so that the work stays bounded by the device pixels covered, whatever the
// sizes and counts. While the elements have pixels enough, Paint paints them over OutRect directly. Smaller ones are
// painted once into a tile of a few periods at device resolution, which then fills the area; periods far below a
// pixel give the area the tile's average colour. A tile takes its colours in its own order, which at such sizes
// shows only as their mix.
void PaintRepeatBounded(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRepeatPeriod& Period,
                        const TRepeatPaint& Paint);

// FillBasic over OutRect where the outlines Outlines fills (in any colour) lie, by the same bounds: while they have
// pixels enough, false is answered and the caller clips to them itself; smaller ones are masked through a tile or
// their coverage.
bool FillThroughRepeatBounded(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRepeatPeriod& Period,
                              const TRepeatPaint& Outlines, TFillBasic* FillBasic);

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
    // What painting one element costs, in about microseconds: by default from the points of its outline and the
    // work of its fills.
    virtual double ElementWork() const;
    // What the fills of one element cost beyond a plain colour, in about microseconds.
    virtual double ElementFillWork() const { return 0; }
    // The period of the grid over OutRect; 0 × 0 when it has none.
    TRepeatPeriod GridPeriod(const TGPRectF& OutRect) const;

    // Calls Visit with the centre of every element of the grid over OutRect, row by row, continuing one step
    // past the right and bottom edges. False, visiting nothing, when a step is 0 or less, a value is not finite
    // or the grid would exceed MaxPatternElements.
    bool ForEachElement(const TGPRectF& OutRect, const std::function<void(const TGPPointF& Center)>& Visit) const;
    // The same with the grid shifted by OffsetX, OffsetY instead of the pattern's offsets.
    bool ForEachElement(const TGPRectF& OutRect, float OffsetX, float OffsetY,
                        const std::function<void(const TGPPointF& Center)>& Visit) const;
    // The grid over an endless tile of Period: without the strip a shifted grid leaves, its first centres lie
    // within a period of Area's corner, elements reaching in from before it included.
    bool ForEachElementEndless(const TGPRectF& Area, const TRepeatPeriod& Period,
                               const std::function<void(const TGPPointF& Center)>& Visit) const;

protected:
    float FOffsetX = 0;
    float FOffsetY = 0;
    float FDeltaX = 0;
    float FDeltaY = 0;
    bool FStagger = false;
};
