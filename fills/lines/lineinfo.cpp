// Outer lines: records of every version, copying, drawing the line, its gaps and multi-lines, derived rectangles.
#include "fills/lines/lineinfo.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpareaops.h"

namespace {

// Takes the same distance off in both directions.
TGPRectF Shrunk(const TGPRectF& rect, float d)
{
    return DeflateRectF(rect, d, d);
}

// A path widened by a pen; the figures stay as they are: closing an open one would run the dashes back along
// it (closed outlines are closed already, so they lose nothing).
TGPGraphicsPath widenedBy(const TGPGraphicsPath* path, const TGPPen& pen)
{
    // Widen changes the path it is called on, so it works on a copy. Winding mode keeps places
    // filled where the widened outline overlaps itself; alternate mode could leave holes there.
    TGPGraphicsPath widened(FillModeWinding);
    widened.AddPath(path, false);
    // The last value is the flatness: how far the straight pieces may deviate from a true curve. A
    // smaller one follows curves more closely but produces more points.
    widened.Widen(&pen, nullptr, 0.1f);
    return widened;
}

// The gaps of a dashed line: what its dashes leave of the whole line. Drawn with the inverse dash, a closed
// outline would lose the square of a corner where a dash ends right at it.
TGPGraphicsPath gapsOf(const TGPGraphicsPath* path, const TGPExtPen& dashPen)
{
    // Only the shape counts, so the colour is arbitrary. Width and join must equal those of the
    // dash pen, or subtracting the dashes would leave slivers along the edges and at the corners.
    TGPPen solid(0xFF000000, dashPen.GetWidth());
    solid.SetLineJoin(dashPen.GetLineJoin());
    const QPainterPath gaps =
        CombineAreas(widenedBy(path, solid).toQPainterPath(), widenedBy(path, dashPen).toQPainterPath(), aoSubtract);
    TGPGraphicsPath result(FillModeWinding);
    result.AddQPainterPath(gaps);
    return result;
}

} // namespace

// An opaque red line, 3 wide; the yellow second colour shows only once a gradient is chosen.
TLineInfo::TLineInfo() : TLineInfo(bfColor1, 0xFFFF0000, 0xFFFFFF00, 3.0f) {}

TLineInfo::TLineInfo(TBlendFillType FillType, TARGB Color1, TARGB Color2, float LineWidth)
    : FLineWidth(LineWidth), FFillLine(FillType, Color1, Color2, true)
{
}

TLineInfo::TLineInfo(TReader& Reader) : TLineInfo()
{
    Read(Reader);
}

// Source must not be null. The parts a line may own are duplicated only if Source has them;
// otherwise the new line also uses the shared defaults.
TLineInfo::TLineInfo(const TLineInfo* Source)
    : FLineWidth(Source->FLineWidth), FDashStyle(Source->FDashStyle), FDashCap(Source->FDashCap),
      FLineAlignment(Source->FLineAlignment), FFillLine(&Source->FFillLine), FDoMultiLines(Source->FDoMultiLines)
{
    if (Source->FOwnFillSpaces)
        FOwnFillSpaces = std::make_unique<TFillLine>(Source->FOwnFillSpaces.get());
    if (Source->FOwnMultiLines)
        FOwnMultiLines = std::make_unique<TMultiLineInfos>(Source->FOwnMultiLines.get());
}

TLineInfo::~TLineInfo() = default;

// One default object serves each line without spaces of its own. TFillLine hands out changeable
// slots even when const, so changes must go through FillSpaces(), or they would show in all those
// lines.
const TFillLine& TLineInfo::fillSpaces() const
{
    static const TFillLine defaultSpaces(bfVert, 0xFFFF0000, 0xFFFFFF00, false);
    return FOwnFillSpaces ? *FOwnFillSpaces : defaultSpaces;
}

// The first call gives the line its own copy of the default. Code that only reads should use
// fillSpaces(), which allocates nothing.
TFillLine* TLineInfo::FillSpaces()
{
    if (!FOwnFillSpaces)
        FOwnFillSpaces = std::make_unique<TFillLine>(&fillSpaces());
    return FOwnFillSpaces.get();
}

const TMultiLineInfos& TLineInfo::multiLines() const
{
    static const TMultiLineInfos defaultStripes;
    return FOwnMultiLines ? *FOwnMultiLines : defaultStripes;
}

TMultiLineInfos* TLineInfo::MultiLines()
{
    if (!FOwnMultiLines)
        FOwnMultiLines = std::make_unique<TMultiLineInfos>(&multiLines());
    return FOwnMultiLines.get();
}

// The field keeps the stored number as it is and only this accessor interprets it. A stored -1 is
// drawn solid, yet Write puts -1 back.
TExtDashStyle TLineInfo::DashStyle() const
{
    return FDashStyle >= 0 && FDashStyle < ExtDashStyleCount ? TExtDashStyle(FDashStyle) : edsSolid;
}

// Numbers that are no dash cap, such as 1, which GDI+ leaves out, count as flat.
TDashCap TLineInfo::DashCap() const
{
    switch (FDashCap) {
    case DashCapRound: return DashCapRound;
    case DashCapTriangle: return DashCapTriangle;
    default: return DashCapFlat;
    }
}

TLineAlignment TLineInfo::LineAlignment() const
{
    return FLineAlignment == laInner || FLineAlignment == laOuter ? TLineAlignment(FLineAlignment) : laCenter;
}

void TLineInfo::Copy(const TLineInfo* Source)
{
    if (!Source || Source == this)
        return;
    FLineWidth = Source->FLineWidth;
    FDashStyle = Source->FDashStyle;
    FDashCap = Source->FDashCap;
    FLineAlignment = Source->FLineAlignment;
    FDoMultiLines = Source->FDoMultiLines;
    FFillLine.Copy(&Source->FFillLine);
    // If only this line has its own spaces, they take the default values but the object remains,
    // so pointers from FillSpaces() stay valid. If neither has any, nothing is allocated.
    if (FOwnFillSpaces || Source->FOwnFillSpaces)
        FillSpaces()->Copy(&Source->fillSpaces());
    if (FOwnMultiLines || Source->FOwnMultiLines)
        MultiLines()->Copy(&Source->multiLines());
}

void TLineInfo::Read(TReader& Reader)
{
    // The width is brought into its permitted range, while the three numbers after it are kept
    // unchecked for the accessors to interpret.
    FLineWidth = ClampStored(float(Reader.ReadFloat()), LineInfoWidthRange);
    FDashStyle = Reader.ReadInteger();
    FDashCap = Reader.ReadInteger();
    FLineAlignment = Reader.ReadInteger();
    FDoMultiLines = Reader.ReadBoolean();
    // Each part is read whole before it replaces the present one, as a damaged record stops the read halfway.
    const TFillLine fillLine(Reader);
    FFillLine.Copy(&fillLine);
    const TFillLine fillSpaces(Reader);
    // An existing object is changed in place to keep handed-out pointers valid. Without one,
    // spaces equal to the shared default are dropped and only differing ones cost an allocation.
    if (FOwnFillSpaces)
        FOwnFillSpaces->Copy(&fillSpaces);
    else if (!fillSpaces.SameAs(this->fillSpaces()))
        FOwnFillSpaces = std::make_unique<TFillLine>(&fillSpaces);
    TMultiLineInfos stripes(Reader);
    // Assigning to the object instead of the pointer keeps its address, as with the spaces above.
    if (FOwnMultiLines)
        *FOwnMultiLines = std::move(stripes);
    else if (!stripes.SameAs(multiLines()))
        FOwnMultiLines = std::make_unique<TMultiLineInfos>(std::move(stripes));
}

// The record holds colours only: width, dash values and DoFill keep what they had.
void TLineInfo::ReadV2(TReader& Reader)
{
    FFillLine.SetFillType(ftBlending);
    FFillLine.FillBlending()->ReadV2(Reader);
}

void TLineInfo::ReadV12(TReader& Reader)
{
    const TFillType kind = ConvertOldFillType(Reader.ReadInteger());
    FFillLine.SetFillType(kind);
    // The width is an integer in this record, a float in the current one.
    FLineWidth = ClampStored(float(Reader.ReadInteger()), LineInfoWidthRange);
    FFillLine.FillBlending()->ReadV12(Reader);
    FFillLine.FillTexture()->SetMusterName(Reader.ReadString());
    if (FileVersion >= 10)
        FFillLine.FillHatch()->HatchInfo().ReadV10(Reader);
    // The record has no DoFill of its own, so it follows from the kind: 0 gives ftNone and
    // switches the line off.
    FFillLine.SetDoFill(kind != ftNone);
}

void TLineInfo::Write(TWriter& Writer) const
{
    Writer.WriteFloat(FLineWidth);
    Writer.WriteInteger(FDashStyle);
    Writer.WriteInteger(FDashCap);
    Writer.WriteInteger(FLineAlignment);
    Writer.WriteBoolean(FDoMultiLines);
    FFillLine.Write(Writer);
    // Spaces and multi-lines are written even when the line owns none, using the shared defaults,
    // because Read expects both parts.
    fillSpaces().Write(Writer);
    multiLines().Write(Writer);
}

void TLineInfo::FillWidened(TMyGraphics* graphics, const TGPGraphicsPath* path, const TGPExtPen& pen, TFillLine* fill)
{
    // The bounds must come from the widened path: a horizontal line has no height itself, but with
    // a pen 3 wide it covers a strip 3 high for a gradient to span. The same path then serves as
    // the clip.
    const TGPGraphicsPath widened = widenedBy(path, pen);
    TGPRectF bounds;
    widened.GetBounds(bounds);
    fill->Fill(graphics, bounds, &widened);
}

void TLineInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path)
{
    if (!Graphics || !Path)
        return;
    // Dash style, cap and join must be set before the gaps are computed, as gapsOf derives its
    // shapes from this pen. The black is only a start value.
    TGPExtPen pen(0xFF000000, FLineWidth);
    pen.SetExtDashStyle(DashStyle());
    pen.SetDashCap(DashCap());
    pen.SetLineJoin(LineJoinBevel);

    // The gaps: exactly what the dashes leave out of the whole line, its corners included. Only a fill of the
    // line's own can be on: the shared default is off.
    TFillLine* spaces = FOwnFillSpaces.get();
    // The gaps are painted first, so the line and then the multi-lines lie on top. A solid line
    // has no gaps, which saves the costly area subtraction.
    if (spaces && spaces->DoFill() && DashStyle() != edsSolid) {
        const TGPGraphicsPath gaps = gapsOf(Path, pen);
        if (spaces->SolidFill()) {
            const TGPSolidBrush brush(spaces->FillBlending()->SolidColor());
            Graphics->FillPath(&brush, &gaps);
        } else {
            TGPRectF bounds;
            gaps.GetBounds(bounds);
            spaces->Fill(Graphics, bounds, &gaps);
        }
    }

    if (FFillLine.DoFill()) {
        // A single colour can go straight through the pen. Gradients, textures and hatches need
        // the widened outline as a clip instead.
        if (FFillLine.SolidFill()) {
            pen.SetColor(FFillLine.FillBlending()->SolidColor());
            Graphics->DrawPath(&pen, Path);
        } else {
            FillWidened(Graphics, Path, pen, &FFillLine);
        }
    }

    // Does not depend on FFillLine's DoFill: multi-lines are drawn even when the line itself is
    // off.
    if (FDoMultiLines)
        multiLines().DrawPath(Graphics, Path, pen);
}

// The full width is taken off whatever the alignment; GetFillRect is the one that respects it.
TGPRectF TLineInfo::GetInnerRect(const TGPRectF& OuterRect) const
{
    return Shrunk(OuterRect, FLineWidth);
}

TGPRectF TLineInfo::GetLineRect(const TGPRectF& OuterRect) const
{
    return Shrunk(OuterRect, FLineWidth / 2);
}

TGPRectF TLineInfo::GetFillRect(const TGPRectF& OuterRect) const
{
    TGPRectF rect = OuterRect;
    UpdateFillRect(rect);
    return rect;
}

void TLineInfo::UpdateFillRect(TGPRectF& InnerRect) const
{
    // With a width of 4, centred takes off 2, inner nothing and outer 4. LineAlignment() turns
    // unknown stored numbers into laCenter, so one of the cases applies.
    switch (LineAlignment()) {
    case laCenter: InnerRect = Shrunk(InnerRect, FLineWidth / 2); break;
    case laInner: break;
    case laOuter: InnerRect = Shrunk(InnerRect, FLineWidth); break;
    }
}

// Changes the rectangle in place by the same amount as GetInnerRect, so calling it twice takes the
// width off twice.
void TLineInfo::UpdateInnerRect(TGPRectF& InnerRect) const
{
    InnerRect = Shrunk(InnerRect, FLineWidth);
}
