// The area field: a rectangle with an inner fill and an optional outer line, base of every field with a filled rectangle.
#pragma once

#include "document/fieldbase/feldbasis.h"

#include <memory>

class TFillInfo;
class TLineInfo;

class TFeldFlaeche : public TFeldBasis {
public:
    // A plain area field: filled with a vertical blend from blue to cyan, its line (0.5 mm, cyan to blue) not drawn.
    TFeldFlaeche(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // A clone: the same values and ID.
    explicit TFeldFlaeche(const TFeldFlaeche* Source);
    // A copy moved by the offsets, ID 0.
    TFeldFlaeche(const TFeldFlaeche* Source, float OffsetX, float OffsetY);
    ~TFeldFlaeche() override;

    // Whether the outer line is drawn, the line and the fill of Source.
    void AssignFlaeche(const TFeldFlaeche& Source);

    bool DoOuterFill() const { return FDoOuterFill; }
    void SetDoOuterFill(bool Value) { FDoOuterFill = Value; }
    TLineInfo* OuterFill() const { return FOuterFill.get(); }
    TFillInfo* InnerFill() const { return FInnerFill.get(); }
    // The field's rectangle less what the outer line takes (window coordinates).
    TGPRectF GetInnerRect() const;
    float InnerWidth() const { return GetInnerRect().Width; }
    float InnerHeight() const { return GetInnerRect().Height; }

    void PaintSchatten(TMyGraphics& Graphics) override;
    // Shrinks by the outer line when it is drawn; the inner distance plays no part here.
    void CalcInnerRect(TGPRectF& Rect) const override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    bool HasFilling() const override;
    // The background becomes the picture of the file, and the area is filled.
    void NewFilling(const QString& Filename) override;
    // Draft underlay with the type name, or the shadow and the area (directly while selected without a cached
    // picture or while printing, otherwise through the show bitmap).
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void RemoveImagePathInfos() override;
    void UpdateUsedResources() override;
    // Whether the area is painted at all; subclasses with content of their own decide.
    virtual bool DoPaintFlaeche() const { return true; }

    // The shadow of the rectangle R (origin at the field centre).
    void PaintSchattenRect(TMyGraphics& Graphics, const TGPRectF& R);
    // The fill and the outer line into OutRect (centred on the origin), Angle being the field's angle in degrees.
    // Unless the fill turns with the field it stays upright inside the turned outline.
    void PaintFlaeche(TMyGraphics& Graphics, const TGPRectF& OutRect, float Angle);

protected:
    // For subclasses: the same fill and line objects, the fill not painted.
    struct TUnfilled {};
    TFeldFlaeche(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY, TUnfilled);

    // Readers of the class data by file version: 13 on, 3 to 12, and before 3.
    void _ReadV13(TReader& Reader);
    void _ReadV3(TReader& Reader);
    void _ReadV2(TReader& Reader);

private:
    void createFillings(bool filled);

    bool FDoOuterFill = false;
    std::unique_ptr<TLineInfo> FOuterFill;
    std::unique_ptr<TFillInfo> FInnerFill;
};
