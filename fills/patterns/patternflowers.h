// The flower, star and circles patterns: element outlines and painting on the repeat grid.
#pragma once

#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternrepeat.h"

#include <memory>

// Ring members of the flower and circles patterns: more than this paints nothing.
constexpr int MaxRingMembers = 3600;

// A centre circle with petals around it. The petals are one outline painted at turned positions,
// so every petal has the same shape. The element size is computed on request, which is why the
// setters need no follow-up work.
class TPatternFlower : public TPatternRepeat {
public:
    TPatternFlower();
    explicit TPatternFlower(TReader& Reader);
    explicit TPatternFlower(const TPatternBasic* Source);
    ~TPatternFlower() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    // Prepares the pens and leaves the painting to the base. The using declaration keeps the
    // base's other Draw overloads callable, which this override would otherwise hide.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    using TPatternRepeat::Draw;
    void Write(TWriter& Writer) const override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    // Relies on the pens made by Draw; called without it, the element is painted without lines.
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF GetElementRect() const override;
    double ElementWork() const override;

    float Radius() const { return FRadius; }
    void SetRadius(float Value) { FRadius = Value; }
    float Abstand() const { return FAbstand; }
    void SetAbstand(float Value) { FAbstand = Value; }
    float BlattLaenge() const { return FBlattLaenge; }
    void SetBlattLaenge(float Value) { FBlattLaenge = Value; }
    float BlattBreite() const { return FBlattBreite; }
    void SetBlattBreite(float Value) { FBlattBreite = Value; }
    int Blaetter() const { return FBlaetter; }
    void SetBlaetter(int Value) { FBlaetter = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool DiffColors() const { return FDiffColors; }
    void SetDiffColors(bool Value) { FDiffColors = Value; }
    // The pattern keeps ownership. CopyValues and ReadValues replace the fill and line objects, so
    // a pointer obtained earlier must not be used after either call.
    TPatternFill* CenterFill() const { return FCenterFill.get(); }
    TPatternFill* PentalFill() const { return FPentalFill.get(); }
    TLineStyle* CenterLine() const { return FCenterLine.get(); }
    TLineStyle* PentalLine() const { return FPentalLine.get(); }

private:
    TGPRectF petalRect(const TGPPointF& Center) const;

    float FRadius = 20;
    // The gap between the edge of the centre circle and the near end of a petal; a negative value
    // slides the petals under the centre.
    float FAbstand = 2;
    float FBlattLaenge = 40;
    float FBlattBreite = 20;
    // Petals are painted for 1 to MaxRingMembers; otherwise the centre stands alone.
    int FBlaetter = 8;
    // In degrees; a larger value turns the ring in the direction in which the petals follow each
    // other.
    float FAngle = 0;
    std::unique_ptr<TPatternFill> FCenterFill;
    std::unique_ptr<TLineStyle> FCenterLine;
    std::unique_ptr<TPatternFill> FPentalFill;
    std::unique_ptr<TLineStyle> FPentalLine;
    // True lets each petal take its own colour from the list; false gives one colour to all petals
    // of a flower.
    bool FDiffColors = false;
    // Made by Draw from the lines and neither copied nor stored; null stands for no line.
    std::unique_ptr<TGPExtPen> FCenterPen;
    std::unique_ptr<TGPExtPen> FPentalPen;
};

// A star whose tips lie on a circle and whose edges bend inwards or outwards. Its extent is kept
// in FOuterSize, so changes to the shape go through setters that refresh it.
class TPatternStar : public TPatternRepeat {
public:
    TPatternStar();
    explicit TPatternStar(TReader& Reader);
    explicit TPatternStar(const TPatternBasic* Source);
    ~TPatternStar() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    using TPatternRepeat::Draw;
    void Write(TWriter& Writer) const override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    // Uses the kept size, so asking for the rectangle does not build the outline each time.
    TGPRectF GetElementRect() const override { return TGPRectF(0, 0, FOuterSize, FOuterSize); }
    double ElementWork() const override;

    int Corners() const { return FCorners; }
    void SetCorners(int Value);
    float Concav() const { return FConcav; }
    void SetConcav(float Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool InColors() const { return FInColors; }
    void SetInColors(bool Value) { FInColors = Value; }
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    TARGB InnerColor() const { return FInnerColor; }
    void SetInnerColor(TARGB Value) { FInnerColor = Value; }
    // Owned by the star and replaced by CopyValues and ReadValues, so fetch it again after those.
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    float OuterSize() const { return FOuterSize; }

private:
    void updateOuterSize();

    int FCorners = 6;
    // Percentage by which an edge's control point moves from the chord to the centre: 0 gives
    // straight edges, 100 puts it on the centre, less than 0 bulges the edge.
    float FConcav = 40;
    float FRadius = 100;
    float FAngle = 0;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    // Colours the corners one by one instead of the whole star; it has an effect on painting only
    // when the fill is a colour list.
    bool FInColors = false;
    // Looked at in painting only together with FInColors and a colour list; it then takes
    // precedence over the gradient that uses FInnerColor.
    bool FBlendCenter = false;
    TARGB FInnerColor = 0xFFFFFFFF;
    // Derived and never stored. The default constructor does not compute it, so this value has to
    // stay twice the default radius as long as the default concavity is not negative.
    float FOuterSize = 200;
};

// An inner circle ringed by equal outer circles, built like the flower with circles for petals.
// The element size follows from the fields on request.
class TPatternCircles : public TPatternRepeat {
public:
    TPatternCircles();
    explicit TPatternCircles(TReader& Reader);
    explicit TPatternCircles(const TPatternBasic* Source);
    ~TPatternCircles() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    using TPatternRepeat::Draw;
    void Write(TWriter& Writer) const override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF GetElementRect() const override;
    double ElementWork() const override;

    float InnerRadius() const { return FInnerRadius; }
    void SetInnerRadius(float Value) { FInnerRadius = Value; }
    int OuterCircles() const { return FOuterCircles; }
    void SetOuterCircles(int Value) { FOuterCircles = Value; }
    float OuterDistance() const { return FOuterDistance; }
    void SetOuterDistance(float Value) { FOuterDistance = Value; }
    float OuterRadius() const { return FOuterRadius; }
    void SetOuterRadius(float Value) { FOuterRadius = Value; }
    float OuterAngle() const { return FOuterAngle; }
    void SetOuterAngle(float Value) { FOuterAngle = Value; }
    bool DiffColors() const { return FDiffColors; }
    void SetDiffColors(bool Value) { FDiffColors = Value; }
    // These objects belong to the pattern and are exchanged by CopyValues and ReadValues, which
    // leaves older pointers dangling.
    TPatternFill* InnerFill() const { return FInnerFill.get(); }
    TPatternFill* OuterFill() const { return FOuterFill.get(); }
    TLineStyle* InnerLine() const { return FInnerLine.get(); }
    TLineStyle* OuterLine() const { return FOuterLine.get(); }

private:
    float FInnerRadius = 20;
    std::unique_ptr<TPatternFill> FInnerFill;
    std::unique_ptr<TLineStyle> FInnerLine;
    int FOuterCircles = 6;
    // Measured from edge to edge between the inner and an outer circle, not between their centres.
    float FOuterDistance = 5;
    float FOuterRadius = 10;
    float FOuterAngle = 0;
    std::unique_ptr<TPatternFill> FOuterFill;
    std::unique_ptr<TLineStyle> FOuterLine;
    // Decides whether the colour list moves on per outer circle or once per ring; the inner circle
    // has its own fill and is not affected.
    bool FDiffColors = false;
    std::unique_ptr<TGPExtPen> FInnerPen;
    std::unique_ptr<TGPExtPen> FOuterPen;
};
