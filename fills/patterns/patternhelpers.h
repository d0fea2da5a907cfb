// Helpers the pattern kinds share: record counts, woven stripe painting and the turned texture fill.
#pragma once

#include "drawing/gpextpen.h"
#include "foundation/storedrange.h"
#include "platform/gdiplus/gdiplus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TMyGraphics;
class TReader;
class TWriter;

// Bytes a record value takes at least: Boolean, Integer or Int64, Float.
constexpr int MinBooleanBytes = 1;
constexpr int MinIntegerBytes = 2;
constexpr int MinFloatBytes = 11;

// Pattern tiles painted from stored sizes are at most this many pixels a side, so a damaged value can
// neither exhaust memory nor stall the painting.
constexpr int MaxPatternTileSide = 4096;
// The largest counts the fill dialog offers; a stored count above is read as the largest, since the time an element
// takes grows with it while the picture shows no more.
constexpr int MaxDialogPetals = 40;
constexpr int MaxDialogStarCorners = 40;
constexpr int MaxDialogOuterCircles = 40;
constexpr int MaxDialogRays = 200;
constexpr int MaxDialogRhombi = 15;
constexpr int MaxDialogScatteredStars = 200;
// Loops over stored sizes stop after this many steps.
constexpr int MaxPatternSteps = 200000;

// A stored count that must fit into what is left of the record, each item taking at least ItemBytes.
int ReadRecordCount(TReader& Reader, int ItemBytes);
// A count written through the Int64 integer writer and read back as an Integer.
int ReadInt64Count(TReader& Reader, int ItemBytes);

// A stripe of a woven check: a row is the colour with open hatch lines, a column only the hatch lines, so that
// crossings show both; Opaque paints the colour at alpha 255.
void DrawWovenRect(TGPGraphics* Graphics, const TGPRectF& Rect, THatchStyle HatchStyle, TARGB Color, bool Opaque,
                   bool Vertical);

// What the fill dialog offers for a stored float; a value outside is brought into the range when read.
using TPatternRange = TStoredRange;
// Value brought into Range; what is not finite becomes Fallback.
float ReadRanged(TReader& Reader, TPatternRange Range, float Fallback);
// A stored hatch style outside the known ones reads as the solid fill.
THatchStyle ReadHatchStyle(TReader& Reader);

// A pattern tile built when it is first drawn or asked for, not when the pattern is read: a layout full of such
// fills opens at once, and a tile never shown costs nothing. Pictures of fields are also drawn on a worker thread,
// hence the lock.
class TLazyTile {
public:
    // The tile is built anew when next asked for.
    void Invalidate();
    TGPTextureBrush* Get(const std::function<std::unique_ptr<TGPTextureBrush>()>& Build);
    bool Built() const;

private:
    mutable std::mutex FLock;
    std::unique_ptr<TGPTextureBrush> FBrush;
    bool FDue = false;
};

// Paint over the rectangle Area that covers OutRect once the graphics is turned by Angle (degrees) about OutRect's
// centre; the graphics' state is restored afterwards.
void PaintTurned(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle,
                 const std::function<void(const TGPRectF& Area)>& Paint);

// Writes colours as a list: Int64 count, then the colours.
void WriteColorList(TWriter& Writer, const std::vector<TARGB>& Colors);
std::vector<TARGB> ReadColorList(TReader& Reader);

class TPatternFill;
class TLineStyle;

// The element fill step of the outline patterns: a multi-colour fill with BlendCenter runs its colours radially
// from the outline (the last taken) to the centre (the first taken; the other way round with BlendReverse);
// a run of fewer than two colours, and every other fill, paints through Fill.Fill over RefRect.
void FillPatternElement(TMyGraphics* Graphics, TPatternFill* Fill, const TGPGraphicsPath* Path, const TGPRectF& RefRect,
                        bool BlendCenter, bool BlendReverse);

// What FillPatternElement costs for one element besides its pixels, in about microseconds.
double PatternElementWork(const TPatternFill& Fill, bool BlendCenter);

// The pen of a line style while it is used, for one draw.
std::unique_ptr<TGPExtPen> PenWhileUsed(const TLineStyle& Line);

// Degrees to radians.
inline double PatternRadians(double Degrees)
{
    return Degrees * 3.14159265358979323846 / 180;
}

// List editing of the patterns' owned lists; indexes outside the list change nothing.
template <typename TList>
bool InsideList(const TList& List, int Index)
{
    return Index >= 0 && Index < int(List.size());
}

template <typename TList>
auto* ListItem(const TList& List, int Index)
{
    return InsideList(List, Index) ? List[size_t(Index)].get() : nullptr;
}

template <typename TList, typename TItem>
void ReplaceInList(TList& List, int Index, TItem Value)
{
    if (InsideList(List, Index) && Value)
        List[size_t(Index)] = std::move(Value);
}

template <typename TList>
void DeleteFromList(TList& List, int Index)
{
    if (InsideList(List, Index))
        List.erase(List.begin() + Index);
}

template <typename TList>
void ExchangeInList(TList& List, int Index1, int Index2)
{
    if (InsideList(List, Index1) && InsideList(List, Index2))
        std::swap(List[size_t(Index1)], List[size_t(Index2)]);
}

// Frees the transient pens of one draw however it ends.
class TDrawPens {
public:
    TDrawPens(std::initializer_list<std::unique_ptr<TGPExtPen>*> Pens) : FPens(Pens) {}
    ~TDrawPens()
    {
        for (auto* pen : FPens)
            pen->reset();
    }
    TDrawPens(const TDrawPens&) = delete;
    TDrawPens& operator=(const TDrawPens&) = delete;

private:
    std::vector<std::unique_ptr<TGPExtPen>*> FPens;
};
