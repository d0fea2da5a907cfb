// The shape field: a text-bearing area whose body is a preset vector outline, with an inner form carried along.
#pragma once

#include "document/fieldbase/feldtextbasis.h"
#include "vectorshapes/shapeforms.h"

#include <Qt>

#include <memory>

class TFillInfo;
class TGPExtPolygons;
class TLineInfo;

class TFeldShape : public TFeldTextBasis {
public:
    TFeldShape(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldShape(const TFeldShape* Source);
    TFeldShape(const TFeldShape* Source, float OffsetX, float OffsetY);
    ~TFeldShape() override;

    // The outline sets, the inner form's switches, line and fill of Source; the paths are dropped.
    void AssignShapeValues(const TFeldShape& Source);

    void PaintSchatten(TMyGraphics& Graphics) override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    bool CanEditTextRect() const override;
    void DrawEditTextRect(TMyGraphics& Graphics, float Scale, bool ShowText) override;
    void DrawFocusRect(bool Scaling) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void RemoveImagePathInfos() override;
    void ResetPaths() override;
    void UpdateUsedResources() override;
    // The area base never paints this field's area: the shape does.
    bool DoPaintFlaeche() const override { return false; }

    // The outline, its fill and line and the text into R (centred on the origin while painting).
    void DrawShape(TMyGraphics& Graphics, const TGPRectF& R);

    // Editing the text rectangle with the mouse, in layout coordinates.
    bool EditTextRectMouseDown(const TGPPointF& Mouse) override;
    // The program's cursor number over the text rectangle's edges (splitters), the default elsewhere.
    int EditTextRectMouseMove(const TGPPointF& Mouse) override;
    void EditTextRectLineMove(const TGPPointF& Mouse) override;

    TGPExtShapeForm OuterForm() const;
    void SetOuterForm(TGPExtShapeForm Value);
    TGPExtPolygons* OFPolygons() const { return FOFPolygons.get(); }
    bool UseInnerForm() const { return FUseInnerForm; }
    void SetUseInnerForm(bool Value) { FUseInnerForm = Value; }
    TGPExtShapeForm InnerForm() const;
    void SetInnerForm(TGPExtShapeForm Value);
    bool IFDoOuterFill() const { return FIFDoOuterFill; }
    void SetIFDoOuterFill(bool Value) { FIFDoOuterFill = Value; }
    TLineInfo* IFOuterFill() const { return FIFOuterFill.get(); }
    TFillInfo* IFInnerFill() const { return FIFInnerFill.get(); }
    const TGPGraphicsPath* FormPath() const { return FFormPath.get(); }
    const TGPGraphicsPath* OuterPath() const { return FOuterPath.get(); }
    const TGPGraphicsPath* InnerPath() const { return FInnerPath.get(); }
    const TGPRectF& InnerRect() const { return FInnerRect; }

private:
    void createShapeObjects();
    // The area: fill inside the outline and the outline's line (also the callback of masked text).
    void paintArea(TMyGraphics& Graphics, const TGPRectF& Rect, float Angle);

    std::unique_ptr<TGPExtPolygons> FOFPolygons;
    bool FUseInnerForm = false;
    std::unique_ptr<TGPExtPolygons> FIFPolygons;
    bool FIFDoOuterFill = true;
    std::unique_ptr<TLineInfo> FIFOuterFill;
    std::unique_ptr<TFillInfo> FIFInnerFill;
    std::unique_ptr<TGPGraphicsPath> FOuterPath;
    std::unique_ptr<TGPGraphicsPath> FFormPath;
    std::unique_ptr<TGPGraphicsPath> FInnerPath;
    TGPRectF FInnerRect;
};
