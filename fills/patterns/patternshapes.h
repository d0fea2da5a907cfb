// The shapes and diamonds patterns: a preset outline, or rhombi as stars or tumbling cubes, on the repeat grid.
#pragma once

#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternrepeat.h"
#include "platform/gdiplus/gdiplus.h"
#include "vectorshapes/shapeforms.h"

#include <memory>

// A forward declaration is enough for the unique_ptr below because the constructors and the
// destructor are defined in the source file, where the type is complete.
class TGPExtPolygons;

// Repeats one preset outline, fitted into FWidth × FHeight and turned by FAngle about its centre.
// The base walks the grid; Draw only prepares the colour index and the pen, then each element
// comes back through DrawElement, which gets its outline from AddElementPath.
class TPatternShapes : public TPatternRepeat {
public:
    TPatternShapes();
    explicit TPatternShapes(TReader& Reader);
    explicit TPatternShapes(const TPatternBasic* Source);
    ~TPatternShapes() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    // This override hides the base's Draw with a FillBasic; the using declaration makes it
    // callable again.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    using TPatternRepeat::Draw;
    void Write(TWriter& Writer) const override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    // Leaves FAngle out, so a turned outline may reach beyond it: a 70 × 70 square at 45 degrees
    // spans about 99.
    TGPRectF GetElementRect() const override { return TGPRectF(0, 0, FWidth, FHeight); }
    double ElementFillWork() const override;

    TGPExtShapeForm ShapeForm() const;
    void SetShapeForm(TGPExtShapeForm Value);
    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    float Height() const { return FHeight; }
    void SetHeight(float Value) { FHeight = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool Square() const { return FSquare; }
    void SetSquare(bool Value) { FSquare = Value; }
    // Still owned by the pattern. CopyValues and ReadValues replace the object, so a pointer must
    // not be kept across them; the same goes for Line().
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    bool BlendReverse() const { return FBlendReverse; }
    void SetBlendReverse(bool Value) { FBlendReverse = Value; }

private:
    void setDefaults();

    std::unique_ptr<TGPExtPolygons> FShape;
    float FWidth = 70;
    float FHeight = 70;
    float FAngle = 0;
    bool FSquare = true;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    // Set by Draw for DrawElement; not copied or written.
    std::unique_ptr<TGPExtPen> FLinePen;
    bool FBlendCenter = false;
    bool FBlendReverse = false;
    // Scratch objects that AddElementPath reuses for every element, so one pattern object cannot
    // build outlines from two threads at once.
    TGPGraphicsPath FShapePath;
    TGPMatrix FMatrix;
};

// Paints either stars, which use the base's grid, or tumbling cubes, which interlock and so need
// the tighter walk of ForEachCube. Both consist of rhombi from rhombi(), so outlines, painting and
// work estimate agree on the shape.
class TPatternRauten : public TPatternRepeat {
public:
    TPatternRauten();
    explicit TPatternRauten(TReader& Reader);
    explicit TPatternRauten(const TPatternBasic* Source);
    ~TPatternRauten() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    using TPatternRepeat::Draw;
    void Write(TWriter& Writer) const override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    // Sized for a star; the walk of ForEachCube takes its steps from FGroesse instead.
    TGPRectF GetElementRect() const override { return TGPRectF(0, 0, FOuterSize, FOuterSize); }
    double ElementFillWork() const override;

    // The apexes of the cube grid over OutRect, row by row; False, visiting nothing, when the rows would
    // not move on or would exceed the element limit.
    bool ForEachCube(const TGPRectF& OutRect, const std::function<void(const TGPPointF& Center)>& Visit) const;
    // The same with the grid shifted by OffsetX, OffsetY instead of the pattern's offsets.
    bool ForEachCube(const TGPRectF& OutRect, float OffsetX, float OffsetY,
                     const std::function<void(const TGPPointF& Center)>& Visit) const;

    bool Stars() const { return FStars; }
    void SetStars(bool Value) { FStars = Value; }
    int Anzahl() const { return FAnzahl; }
    // Takes any value; a star with a count outside 1 to MaxRhombiPerStar has no rhombi.
    void SetAnzahl(int Value);
    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    // Owned by the pattern and replaced by CopyValues and ReadValues, as is Line().
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    bool BlendReverse() const { return FBlendReverse; }
    void SetBlendReverse(bool Value) { FBlendReverse = Value; }

private:
    // The long diagonal runs from apex along direction and is FGroesse long; the two sides at apex
    // lie halfAngle to either side of it. Both angles are in degrees.
    struct TRhombus {
        TGPPointF apex;
        float direction, halfAngle;
    };
    // The rhombi of one element; none for a star of no rhombus.
    std::vector<TRhombus> rhombi(const TGPPointF& Center) const;
    void addRhombus(TGPGraphicsPath* Path, const TRhombus& Rhombus) const;

    bool FStars = false;
    int FAnzahl = 6;
    // Length of a rhombus's long diagonal: the radius of a star, or the width of a cube.
    float FGroesse = 100;
    float FAngle = 0;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    bool FBlendCenter = false;
    bool FBlendReverse = false;
    // Twice FGroesse, kept beside it; code that assigns FGroesse must update this too.
    float FOuterSize = 200;
};

// A star of more rhombi than this draws nothing.
constexpr int MaxRhombiPerStar = 360;
