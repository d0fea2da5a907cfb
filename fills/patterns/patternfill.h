// The element fill of patterns: gradient, texture, hatch, a colour list taken in turn or a random colour per element.
#pragma once

#include "drawing/gpblendfill.h"
#include "drawing/hatchfill.h"
#include "fills/fillkinds.h"
#include "foundation/colornames.h"
#include "platform/gdiplus/gdiplus.h"

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class TGPTexture;
class TMyGraphics;
class TReader;
class TWriter;

// Stored as an Integer; a value outside the members (a damaged file) paints nothing and is written back.
enum TPatternFillType : int32_t { pftNone, pftBlending, pftTexture, pftHatched, pftMultiColor, pftRandomColors };

class TPatternFill {
public:
    // A vertical blend; the colour list holds medium orchid and misty rose.
    TPatternFill();
    // A colour list of one colour.
    explicit TPatternFill(TARGB Color);
    TPatternFill(TBlendFillType Fill, TARGB Color1, TARGB Color2);
    // A deep copy with brushes of its own, colour and row positions at 0.
    explicit TPatternFill(const TPatternFill* Source);
    // The element fill record.
    explicit TPatternFill(TReader& Reader);
    ~TPatternFill();
    TPatternFill(const TPatternFill&) = delete;
    TPatternFill& operator=(const TPatternFill&) = delete;

    TPatternFillType FillType() const { return FFillType; }
    void SetFillType(TPatternFillType Value) { FFillType = Value; }
    TBlendInfo& BlendInfo() { return FBlendInfo; }
    const TBlendInfo& BlendInfo() const { return FBlendInfo; }
    // An entry of the program's texture list (never owned), or the placeholder.
    TGPTexture* Texture() const { return FTexture.Texture(); }
    void SetTexture(TGPTexture* Value) { FTexture.SetTexture(Value); }
    TGPHatchInfo& HatchInfo() { return FHatchInfo; }
    const TGPHatchInfo& HatchInfo() const { return FHatchInfo; }
    bool RandomColors() const { return FRandomColors; }
    void SetRandomColors(bool Value) { FRandomColors = Value; }
    bool LineByLine() const { return FLineByLine; }
    void SetLineByLine(bool Value) { FLineByLine = Value; }
    // Texture and hatch are turned by 90 degrees.
    bool Tilt() const { return FTilt; }
    void SetTilt(bool Value) { FTilt = Value; }
    TRandomColorRange ColorRange() const { return FColorRange; }
    void SetColorRange(TRandomColorRange Value) { FColorRange = Value; }
    bool GrayAllowed() const { return FGrayAllowed; }
    void SetGrayAllowed(bool Value) { FGrayAllowed = Value; }
    int ColorIdx() const { return FColorIdx; }

    // --- One element. With CanRotate a hatch is painted as a texture that follows the world transform.
    // FillBrush, when given, replaces the list brush of a colour list.
    void Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, bool CanRotate, const TGPBrush* FillBrush);
    // OutRect is the rectangle a gradient is laid over.
    void Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* Path, bool CanRotate,
              const TGPBrush* FillBrush);
    // A gradient is laid over the bounds of the path's outline.
    void Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, bool CanRotate, const TGPBrush* FillBrush);
    // A copy of Path moved by Pos; Path stays as it is.
    void Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPPointF& Pos, bool CanRotate,
              const TGPBrush* FillBrush);

    // --- Colour choice. Each call without LineByLine moves on to the next colour; with RandomColors a
    // random entry. An empty list answers no brush (nothing is painted) and the colour 0x00FFFFFF.
    const TGPBrush* CurrentBrush();
    TARGB CurrentColor();
    // 0 for StartIdx 0 or less, else the smaller of StartIdx and the last index.
    void ResetColorIdx(int StartIdx);
    // Row position and colour position 0.
    void ResetLineIdx();
    // Moves the row position by Delta, wrapping to 0 past the end and to the last index before 0.
    void NextLineIdx(int Delta);
    // The colour position goes back to the row's start.
    void SameLineIdx() { FColorIdx = FLineIdx; }

    int ColorCount() const { return int(FFillColors.size()); }
    int FillColorsCount() const { return ColorCount(); }
    // 0x00FFFFFF outside the list.
    TARGB GetFillColors(int Index) const;
    // Inside the list only.
    void SetFillColors(int Index, TARGB Value);
    const TGPColors& FillColors() const { return FFillColors; }
    // The number of elements after which the colours repeat.
    int Repeats() const;
    // A colour list picking at random.
    bool HasRandom() const { return FFillType == pftMultiColor && FRandomColors; }
    // The kinds Tilt acts on.
    bool CanTilt() const { return FFillType == pftTexture || FFillType == pftHatched; }
    // The element is covered opaquely.
    bool IsSolidFill() const;
    // What one Fill of an element costs besides its pixels, in about microseconds: a few for a colour, a texture or
    // a linear blend, far more for the shaped and above all the conic blends.
    double FillWork() const;

    // --- List editing; indexes outside the list change nothing (an insert past the end appends).
    void AddColor(TARGB Color);
    void InsertColor(int Index, TARGB Color);
    // Colour and row positions go back to 0.
    void DeleteColor(int Index);
    // The entry moves to ToIndex, the others keep their order.
    void MoveColor(int FromIndex, int ToIndex);

    // The preview of the expand boxes of the fill editors, in pixels.
    void DrawInfoBox(QPainter* Canvas, const TRect& OutRect);

    void Write(TWriter& Writer) const;

private:
    void setDefaults();
    void rebuildBrushes();
    // The list index the next element takes, -1 for an empty list; moves the colour position on.
    int nextIndex();
    // The brush of a colour list or random colour for this element; nullptr when none.
    const TGPBrush* solidBrush(const TGPBrush* fillBrush);
    // Paints by kind; Path is null for a rectangle, RefRect the gradient's rectangle.
    void fillArea(TMyGraphics* graphics, const TGPRectF& refRect, const TGPGraphicsPath* path, bool canRotate,
                  const TGPBrush* fillBrush);

    TPatternFillType FFillType = pftBlending;
    TBlendInfo FBlendInfo;
    // Keeps the ident of a texture the list lacks, so that it is written back as read.
    TFillTexture FTexture;
    TGPHatchInfo FHatchInfo;
    TGPColors FFillColors;
    bool FRandomColors = false;
    bool FLineByLine = false;
    bool FTilt = false;
    TRandomColorRange FColorRange = rcrAll;
    bool FGrayAllowed = false;
    int FColorIdx = 0;
    int FLineIdx = 0;
    std::vector<std::unique_ptr<TGPSolidBrush>> FFillBrushes;
};
