// Shape settings: defaults, copies, the record, and drawing once into a rectangle or stamped along a row.
#include "fills/passepartout/shapeinfo.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpgradientbrush.h"
#include "vectorshapes/extpolygons.h"

#include <vector>

namespace {

constexpr TARGB GrayscaleColor = 0xFFC0C0C0;

// Ends the pen's life however drawing ends.
struct TPenRelease {
    // A reference to the owner's member, so the destructor empties FLinePen itself and not a copy.
    std::unique_ptr<TGPExtPen>& pen;
    ~TPenRelease() { pen.reset(); }
};

} // namespace

TShapeInfo::TShapeInfo()
    : FShape(std::make_unique<TGPExtPolygons>(esfKarteKaro1)), FFill(std::make_unique<TPatternFill>()),
      FLine(std::make_unique<TLineStyle>(0xFF006400, 2, edsSolid, false))
{
    FFill->BlendInfo().SetColor1(0xFF90EE90);
    FFill->BlendInfo().SetColor2(0xFF228B22);
    FFill->BlendInfo().SetFill(bfToOuter);
}

// Does not go through the default constructor: shape, fill and line are null until Read has built
// them.
TShapeInfo::TShapeInfo(TReader& Reader)
{
    Read(Reader);
}

// Starts from the defaults, so a null Source gives a usable default shape.
TShapeInfo::TShapeInfo(const TShapeInfo* Source) : TShapeInfo()
{
    if (Source)
        Assign(Source);
}

TShapeInfo::~TShapeInfo() = default;

TGPExtShapeForm TShapeInfo::ShapeForm() const
{
    return FShape->ClipForm();
}

void TShapeInfo::SetShapeForm(TGPExtShapeForm Value)
{
    FShape->SetClipForm(Value);
}

// Copies the settings into objects of its own. The prepared path and pen are not taken along, so
// the copy needs its own BeginDrawing before it is stamped.
void TShapeInfo::Assign(const TShapeInfo* Source)
{
    if (!Source || Source == this)
        return;
    FShape = std::make_unique<TGPExtPolygons>(*Source->FShape);
    FFill = std::make_unique<TPatternFill>(Source->FFill.get());
    FLine = std::make_unique<TLineStyle>(Source->FLine.get());
    FWidth = Source->FWidth;
    FHeight = Source->FHeight;
    FAngle = Source->FAngle;
    FSquare = Source->FSquare;
    FBlendCenter = Source->FBlendCenter;
    FBlendReverse = Source->FBlendReverse;
}

void TShapeInfo::Read(TReader& Reader)
{
    FWidth = float(Reader.ReadFloat());
    FHeight = float(Reader.ReadFloat());
    FAngle = float(Reader.ReadFloat());
    FSquare = Reader.ReadBoolean();
    FBlendCenter = Reader.ReadBoolean();
    FBlendReverse = Reader.ReadBoolean();
    // Built apart first, so that a failing read leaves the previous objects in place.
    auto shape = std::make_unique<TGPExtPolygons>(Reader, FileVersion);
    auto fill = std::make_unique<TPatternFill>(Reader);
    auto line = std::make_unique<TLineStyle>(Reader);
    FShape = std::move(shape);
    FFill = std::move(fill);
    FLine = std::move(line);
}

void TShapeInfo::Write(TWriter& Writer) const
{
    Writer.WriteFloat(FWidth);
    Writer.WriteFloat(FHeight);
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FSquare);
    Writer.WriteBoolean(FBlendCenter);
    Writer.WriteBoolean(FBlendReverse);
    FShape->Write(Writer);
    FFill->Write(Writer);
    FLine->Write(Writer);
}

// The colours of a colour list as a radial blend: without BlendReverse the first lies in the centre.
bool TShapeInfo::centreBlend(TMyGraphics* graphics, const TGPGraphicsPath& path)
{
    // False tells fillShape that nothing was painted and that the ordinary fill has to do it.
    if (!FBlendCenter || FFill->FillType() != pftMultiColor)
        return false;
    const int n = FFill->FillColorsCount();
    if (n == 0)
        return false;
    // Handled apart also because the spacing of the positions divides by n - 1.
    if (n == 1) {
        // A blend of one colour is that colour.
        const TGPSolidBrush brush(FFill->CurrentColor());
        graphics->FillPath(&brush, &path);
        return true;
    }
    std::vector<TARGB> colors(size_t(n), 0);
    std::vector<float> positions(size_t(n), 0);
    for (int k = 0; k < n; ++k) {
        // Evenly spaced from 0 to 1: three colours lie at 0, 0.5 and 1.
        positions[size_t(k)] = float(k) * (1.0f / float(n - 1));
        const TARGB color = FFill->CurrentColor();
        // In a path gradient position 0 is the edge and 1 the centre. With three colours and no
        // reversal the first goes to index 2, the centre, and the last to index 0, the edge.
        colors[size_t(FBlendReverse ? k : n - 1 - k)] = color;
    }
    TGPPathGradientBrush brush(&path);
    brush.SetInterpolationColors(colors.data(), positions.data(), n);
    graphics->FillPath(&brush, &path);
    return true;
}

// The line is drawn after the fill so that it lies on top. FLinePen is null when the line style is
// not in use.
void TShapeInfo::fillShape(TMyGraphics* graphics, const TGPRectF& refRect, const TGPGraphicsPath& path)
{
    if (!centreBlend(graphics, path))
        FFill->Fill(graphics, refRect, &path, false, nullptr);
    if (FLinePen)
        graphics->DrawPath(FLinePen.get(), &path);
}

// Uses the same FShapePath and FLinePen as a row of stamps, so calling this between BeginDrawing
// and EndDrawing replaces the row's path and drops its pen.
void TShapeInfo::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool Grayscale)
{
    if (!Graphics)
        return;
    TPenRelease release{FLinePen};
    FFill->ResetColorIdx(0);
    if (FLine->Used())
        FLinePen = FLine->CreatePen();

    FShape->GetPath(FShapePath, OutRect);
    if (FAngle != 0) {
        // Matrix calls prepend, so the last one acts first: the centre moves to the origin, the
        // path turns, and the centre moves back. The turn follows the fitting, so the outline may
        // leave OutRect: a 100 × 100 square turned by 45 degrees spans about 141.
        const TGPPointF centre = RectFCenter(OutRect);
        FMatrix.Reset();
        FMatrix.Translate(centre.X, centre.Y);
        FMatrix.Rotate(FAngle);
        FMatrix.Translate(-centre.X, -centre.Y);
        FShapePath.Transform(&FMatrix);
    }

    // Fitted into a box of whole pixels, a fill alone covers the box's edge pixels fully, not half of them; a line
    // keeps the placement that centres it on whole pixels.
    const TPixelOffsetMode offset = Graphics->GetPixelOffsetMode();
    if (Grayscale || !FLinePen)
        Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    if (Grayscale) {
        // The brush is shared with other drawing code, so its colour has to be set before each
        // use.
        SharedSolidBrush()->SetColor(GrayscaleColor);
        Graphics->FillPath(SharedSolidBrush(), &FShapePath);
    } else {
        fillShape(Graphics, OutRect, FShapePath);
    }
    Graphics->SetPixelOffsetMode(offset);
}

// Builds the outline around the origin, from -50 to 50 for a width of 100, so that rotating here
// and scaling and turning in the stamping Draw need no shift to a centre.
void TShapeInfo::BeginDrawing()
{
    FShape->GetPath(FShapePath, TGPRectF(-FWidth / 2, -FHeight / 2, FWidth, FHeight));
    if (FAngle != 0) {
        FMatrix.Reset();
        FMatrix.Rotate(FAngle);
        FShapePath.Transform(&FMatrix);
    }
    // Reset once for the whole row; the stamping Draw does not reset the index.
    FFill->ResetColorIdx(0);
    FLinePen.reset();
    if (FLine->Used())
        FLinePen = FLine->CreatePen();
}

// Relies on the path and pen from BeginDrawing and leaves both unchanged. Size is applied to a
// copy, because scaling FShapePath itself would add up from stamp to stamp.
void TShapeInfo::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, float Size, float Direction)
{
    if (!Graphics)
        return;
    const TGPPointF centre = RectFCenter(OutRect);
    TGPGraphicsPath stamp(FShapePath);
    if (Size != 1) {
        TGPMatrix scale;
        scale.Scale(Size, Size);
        stamp.Transform(&scale);
    }
    // Restores the transformation when the stamp is done, so the next one starts from the caller's
    // coordinates.
    TGraphicsStateGuard state(Graphics);
    // The translation is set first and therefore acts last: the stamp turns about its own centre
    // and then moves to the centre of OutRect. Direction adds to FAngle, which is already in the
    // path.
    Graphics->TranslateTransform(centre.X, centre.Y);
    if (Direction != 0)
        Graphics->RotateTransform(Direction);
    // The fill is laid over the unscaled shape rectangle; the pen keeps its width.
    fillShape(Graphics, TGPRectF(-FWidth / 2, -FHeight / 2, FWidth, FHeight), stamp);
}

// Frees the pen but keeps the path; the next BeginDrawing rebuilds both.
void TShapeInfo::EndDrawing()
{
    FLinePen.reset();
}
