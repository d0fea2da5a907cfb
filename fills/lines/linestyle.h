// The simple line of pattern elements, frames and passe-partouts: used flag, colour, width and dash style.
#pragma once

#include "drawing/gpextpen.h"
#include "foundation/storedrange.h"

#include <memory>

class TGPGraphicsPath;
class TMyGraphics;
class TReader;
class TWriter;

// The widths the line-style box offers, 0.1 to 5 mm in tenths; a stored width comes into it when read.
constexpr TStoredRange LineStyleWidthRange{1, 50};

class TLineStyle {
public:
    TLineStyle(TARGB Color, float Width, TExtDashStyle Style, bool Used);
    // The line-style record.
    explicit TLineStyle(TReader& Reader);
    explicit TLineStyle(const TLineStyle* Source);

    bool Used() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }
    TARGB Color() const { return FColor; }
    void SetColor(TARGB Value) { FColor = Value; }
    // In layout units (tenths of a millimetre).
    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    // A style read from a damaged file is kept for writing back and paints solid.
    TExtDashStyle Style() const;
    void SetStyle(TExtDashStyle Value) { FStyle = Value; }

    void Assign(const TLineStyle* Source);

    // A new pen in the colour, width and dash style.
    std::unique_ptr<TGPExtPen> CreatePen() const;
    void SetPen(TGPExtPen* Pen) const;
    // Draws whatever Used says: the owners test it first.
    void Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const;

    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

private:
    bool FUsed;
    TARGB FColor;
    float FWidth;
    int32_t FStyle;
};
