// Shape settings: a small preset outline with size, rotation, element fill and line, drawn once or stamped in rows.
#pragma once

#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "platform/gdiplus/gdiplus.h"
#include "vectorshapes/shapeforms.h"

#include <memory>

class TGPExtPolygons;
class TMyGraphics;
class TReader;
class TWriter;

class TShapeInfo {
public:
    // A card diamond, 100 × 100, in a green blend towards the outside, without line.
    TShapeInfo();
    explicit TShapeInfo(TReader& Reader);
    explicit TShapeInfo(const TShapeInfo* Source);
    ~TShapeInfo();
    TShapeInfo(const TShapeInfo&) = delete;
    TShapeInfo& operator=(const TShapeInfo&) = delete;

    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    float Height() const { return FHeight; }
    void SetHeight(float Value) { FHeight = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    // The shape dialog keeps Height equal to Width while set; the class does not.
    bool Square() const { return FSquare; }
    void SetSquare(bool Value) { FSquare = Value; }
    // A colour list painted as a radial blend from the centre to the edge.
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    bool BlendReverse() const { return FBlendReverse; }
    void SetBlendReverse(bool Value) { FBlendReverse = Value; }
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    TGPExtPolygons* Shape() const { return FShape.get(); }
    TGPExtShapeForm ShapeForm() const;
    // Rebuilds the outline set from the preset.
    void SetShapeForm(TGPExtShapeForm Value);
    TGPRectF ShapeRect() const { return TGPRectF(0, 0, FWidth, FHeight); }

    void Assign(const TShapeInfo* Source);
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    // The shape once, fitted into OutRect; Grayscale paints it silver without line.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool Grayscale);

    // A row of stamps: BeginDrawing prepares the path, each Draw centres a copy on OutRect's centre,
    // scaled by Size and turned by Direction degrees; EndDrawing frees the pen.
    void BeginDrawing();
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, float Size, float Direction);
    void EndDrawing();

private:
    void fillShape(TMyGraphics* graphics, const TGPRectF& refRect, const TGPGraphicsPath& path);
    bool centreBlend(TMyGraphics* graphics, const TGPGraphicsPath& path);

    std::unique_ptr<TGPExtPolygons> FShape;
    float FWidth = 100;
    float FHeight = 100;
    float FAngle = 0;
    bool FSquare = true;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    bool FBlendCenter = false;
    bool FBlendReverse = false;
    TGPGraphicsPath FShapePath{FillModeAlternate};
    TGPMatrix FMatrix;
};
