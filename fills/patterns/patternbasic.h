// The generated pattern of a fill: its type, base class, record frame, factory and the shared empty pattern.
#pragma once

#include "platform/gdiplus/gptypes.h"

#include <cstdint>
#include <memory>

class TFillBasic;
class TMyGraphics;
class TReader;
class TWriter;

// Stored as an Integer.
enum TPatternType : int32_t {
    ptNone,
    ptFlower,
    ptStar,
    ptCircles,
    ptRays,
    ptStripes,
    ptThreads,
    ptTiles,
    ptVichy,
    ptTartan,
    ptKonfetti,
    ptQuadrate,
    ptShapes,
    ptRauten,
    ptXmasStar,
    ptTexturen
};
constexpr int PatternTypeCount = 16;

// Whether a pattern of the type paints its elements with the descriptor's element fill when created.
bool PatternCanFillByDefault(TPatternType Type);

class TPatternBasic;
// Deletes a pattern unless it is the shared empty pattern.
struct TPatternDeleter {
    void operator()(TPatternBasic* Pattern) const;
};
// A pattern as its holder owns it: never null, the shared empty pattern standing for none.
using TPatternPtr = std::unique_ptr<TPatternBasic, TPatternDeleter>;

class TPatternBasic {
public:
    TPatternBasic(TPatternType PatternType, bool CanFill) : FPatternType(PatternType), FCanPatternFill(CanFill) {}
    virtual ~TPatternBasic() = default;
    TPatternBasic(const TPatternBasic&) = delete;
    TPatternBasic& operator=(const TPatternBasic&) = delete;

    TPatternType PatternType() const { return FPatternType; }
    // The pattern is painted through its outlines with the descriptor's element fill.
    bool CanPatternFill() const { return FCanPatternFill; }

    // Reads the type and returns a new pattern of it with its values; type 0 is the shared empty pattern.
    // Any other type the program does not know is the read error "Ungültiger Eigenschaftswert": its values
    // could not be skipped, so reading on would take them for what follows.
    static TPatternPtr Load(TReader& Reader);
    // A deep copy; the empty pattern clones to itself.
    virtual TPatternPtr Clone() const;

    // Source is of the same class; the base copies CanPatternFill.
    virtual void CopyValues(const TPatternBasic* Source);
    // The values after the type; the base reads CanPatternFill.
    virtual void ReadValues(TReader& Reader);
    // Paints the pattern into OutRect; the caller has clipped to it.
    virtual void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) {}
    // Paints FillBasic through the pattern's outlines.
    virtual void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic) {}
    // The type, then (except for ptNone) CanPatternFill, then the class's values.
    virtual void Write(TWriter& Writer) const;

protected:
    TPatternType FPatternType;
    bool FCanPatternFill;
};

// The one pattern of type ptNone: holders compare with it and never free it.
TPatternBasic* EmptyPattern();
