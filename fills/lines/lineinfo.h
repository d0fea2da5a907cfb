// The outer line of areas and shapes: width, dashes, caps, alignment, fills of the line and its gaps, multi-lines.
#pragma once

#include "drawing/gpextpen.h"
#include "fills/fillline.h"
#include "fills/lines/multilines.h"
#include "foundation/storedrange.h"

#include <memory>

enum TLineAlignment : int { laCenter, laInner, laOuter };

// The widths the outline frame offers, 0.1 to 20 mm in tenths; a stored width comes into it when read.
constexpr TStoredRange LineInfoWidthRange{1, 200};

class TLineInfo {
public:
    // 3 units wide, solid, flat dash ends, centred; a solid opaque red line; the gaps' fill off.
    TLineInfo();
    // As above with that blend and width.
    TLineInfo(TBlendFillType FillType, TARGB Color1, TARGB Color2, float LineWidth);
    // The line record.
    explicit TLineInfo(TReader& Reader);
    explicit TLineInfo(const TLineInfo* Source);
    ~TLineInfo();
    TLineInfo(const TLineInfo&) = delete;
    TLineInfo& operator=(const TLineInfo&) = delete;

    float LineWidth() const { return FLineWidth; }
    void SetLineWidth(float Value) { FLineWidth = Value; }
    // Values read from a damaged file are kept for writing back; they paint as solid, flat and centred.
    TExtDashStyle DashStyle() const;
    void SetDashStyle(TExtDashStyle Value) { FDashStyle = Value; }
    TDashCap DashCap() const;
    void SetDashCap(TDashCap Value) { FDashCap = Value; }
    TLineAlignment LineAlignment() const;
    void SetLineAlignment(TLineAlignment Value) { FLineAlignment = Value; }
    TFillLine* FillLine() const { return &FFillLine; }
    // The fill of the gaps between the dashes to read; shared, as the stripes are, while it keeps the default (off).
    const TFillLine* FillSpaces() const { return &fillSpaces(); }
    // The same to change: the line takes a fill of its own first.
    TFillLine* FillSpaces();
    bool DoMultiLines() const { return FDoMultiLines; }
    void SetDoMultiLines(bool Value) { FDoMultiLines = Value; }
    // The stripes to read. A line that keeps the default stripes shares one set with every other such line (a
    // layout of many fields holds it once); the line's own set once it has one.
    const TMultiLineInfos* MultiLines() const { return &multiLines(); }
    // The stripes to change: the line takes a set of its own first, so that the shared one stays as it is.
    TMultiLineInfos* MultiLines();
    // Copies the given set.
    void SetMultiLines(const TMultiLineInfos* Value) { MultiLines()->Copy(Value); }

    // Copies Source's values into the own fills and multi-lines.
    void Copy(const TLineInfo* Source);

    // Layouts from version 13 on.
    void Read(TReader& Reader);
    // Before version 3: the line's blend in the colour record of version 2.
    void ReadV2(TReader& Reader);
    // Versions 3 to 12: old kind, width, blend, texture name and (from 10) the hatch of the line fill.
    void ReadV12(TReader& Reader);
    void Write(TWriter& Writer) const;

    // The line along Path. The alignment plays no part: the owner builds Path from GetLineRect.
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path);

    // Rectangles from an outer one; "shrunk by d": x and y grow by d, width and height lose 2d.
    TGPRectF GetInnerRect(const TGPRectF& OuterRect) const;
    // Where the middle of the line runs.
    TGPRectF GetLineRect(const TGPRectF& OuterRect) const;
    // Where the fill inside the line begins.
    TGPRectF GetFillRect(const TGPRectF& OuterRect) const;
    void UpdateFillRect(TGPRectF& InnerRect) const;
    void UpdateInnerRect(TGPRectF& InnerRect) const;

private:
    // Paints Fill inside Path widened with Pen, over the bounds of the widened band.
    static void FillWidened(TMyGraphics* graphics, const TGPGraphicsPath* path, const TGPExtPen& pen, TFillLine* fill);

    float FLineWidth = 3.0f;
    int32_t FDashStyle = edsSolid;
    int32_t FDashCap = DashCapFlat;
    int32_t FLineAlignment = laCenter;
    // Lives inside the line (every area field has one); handed out for changing.
    mutable TFillLine FFillLine;
    const TFillLine& fillSpaces() const;
    // Null while the gaps keep the default fill; kept once made, as the own stripes are.
    std::unique_ptr<TFillLine> FOwnFillSpaces;
    bool FDoMultiLines = false;
    const TMultiLineInfos& multiLines() const;
    // Null while the line keeps the default stripes; once made, the own set stays with the line (an editor may
    // hold it), also when it is copied or read back to the default values.
    std::unique_ptr<TMultiLineInfos> FOwnMultiLines;
};
