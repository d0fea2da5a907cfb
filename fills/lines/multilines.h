// Multi-lines: coloured stripes laid along a line at fixed places across its width.
#pragma once

#include "drawing/gpextpen.h"

#include <memory>
#include <vector>

class TGPGraphicsPath;
class TMyGraphics;
class TReader;
class TWriter;

class TMultiLineInfo {
public:
    TMultiLineInfo(TARGB Color, float RelPos, float RelWidth);
    // The stripe record.
    explicit TMultiLineInfo(TReader& Reader);
    explicit TMultiLineInfo(const TMultiLineInfo* Source);

    TARGB Color() const { return FColor; }
    void SetColor(TARGB Value);
    // Start of the stripe across the line's width: 0 at one edge, 1 at the other.
    float RelPos() const { return FRelPos; }
    void SetRelPos(float Value);
    // Width of the stripe as a part of the line's width.
    float RelWidth() const { return FRelWidth; }
    void SetRelWidth(float Value);
    // The part of the width the stripe covers: RelPos to RelPos + RelWidth, kept within 0..1.
    float BandStart() const;
    float BandEnd() const;

    // Along Path with Pen's width and dash style; a stripe whose band is empty draws nothing.
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen& Pen) const;
    // Colour, place and width alike.
    bool SameAs(const TMultiLineInfo& Other) const;
    void Write(TWriter& Writer) const;

private:
    void UpdateCompound();

    TARGB FColor;
    float FRelPos;
    float FRelWidth;
    TGPExtPen FPen;
};

class TMultiLineInfos {
public:
    // One opaque blue stripe over the middle fifth of the line.
    TMultiLineInfos();
    // A count, then that many stripe records.
    explicit TMultiLineInfos(TReader& Reader);
    explicit TMultiLineInfos(const TMultiLineInfos* Source);
    ~TMultiLineInfos();
    TMultiLineInfos(TMultiLineInfos&&) noexcept = default;
    TMultiLineInfos& operator=(TMultiLineInfos&&) noexcept = default;

    int Count() const { return int(FLines.size()); }
    TMultiLineInfo* Lines(int Index) const;
    // Puts Info in the place of the stripe at Index and hands that one back.
    std::unique_ptr<TMultiLineInfo> SetLines(int Index, std::unique_ptr<TMultiLineInfo> Info);
    void Add(std::unique_ptr<TMultiLineInfo> Info);
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    // Replaces the own stripes by copies of Source's.
    void Copy(const TMultiLineInfos* Source);

    // Every stripe in list order, so later stripes paint over earlier ones.
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen& Pen) const;
    // The same stripes in the same order.
    bool SameAs(const TMultiLineInfos& Other) const;
    void Write(TWriter& Writer) const;

private:
    void CheckIndex(int Index) const;

    std::vector<std::unique_ptr<TMultiLineInfo>> FLines;
};
