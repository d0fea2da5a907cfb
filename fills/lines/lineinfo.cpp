// Outer lines: records of every version, copying, drawing the line, its gaps and multi-lines, derived rectangles.
#include "fills/lines/lineinfo.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

namespace {

TGPRectF Shrunk(const TGPRectF& rect, float d)
{
    return DeflateRectF(rect, d, d);
}

} // namespace

TLineInfo::TLineInfo() : TLineInfo(bfColor1, 0xFFFF0000, 0xFFFFFF00, 3.0f) {}

TLineInfo::TLineInfo(TBlendFillType FillType, TARGB Color1, TARGB Color2, float LineWidth)
    : FLineWidth(LineWidth), FFillLine(std::make_unique<TFillLine>(FillType, Color1, Color2, true)),
      FFillSpaces(std::make_unique<TFillLine>(bfVert, 0xFFFF0000, 0xFFFFFF00, false)),
      FMultiLines(std::make_unique<TMultiLineInfos>())
{
}

TLineInfo::TLineInfo(TReader& Reader) : TLineInfo()
{
    Read(Reader);
}

TLineInfo::TLineInfo(const TLineInfo* Source)
    : FLineWidth(Source->FLineWidth), FDashStyle(Source->FDashStyle), FDashCap(Source->FDashCap),
      FLineAlignment(Source->FLineAlignment), FFillLine(std::make_unique<TFillLine>(Source->FFillLine.get())),
      FFillSpaces(std::make_unique<TFillLine>(Source->FFillSpaces.get())), FDoMultiLines(Source->FDoMultiLines),
      FMultiLines(std::make_unique<TMultiLineInfos>(Source->FMultiLines.get()))
{
}

TLineInfo::~TLineInfo() = default;

TExtDashStyle TLineInfo::DashStyle() const
{
    return FDashStyle >= 0 && FDashStyle < ExtDashStyleCount ? TExtDashStyle(FDashStyle) : edsSolid;
}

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
    FFillLine->Copy(Source->FFillLine.get());
    FFillSpaces->Copy(Source->FFillSpaces.get());
    FMultiLines->Copy(Source->FMultiLines.get());
}

void TLineInfo::Read(TReader& Reader)
{
    FLineWidth = float(Reader.ReadFloat());
    FDashStyle = Reader.ReadInteger();
    FDashCap = Reader.ReadInteger();
    FLineAlignment = Reader.ReadInteger();
    FDoMultiLines = Reader.ReadBoolean();
    FFillLine = std::make_unique<TFillLine>(Reader);
    FFillSpaces = std::make_unique<TFillLine>(Reader);
    FMultiLines = std::make_unique<TMultiLineInfos>(Reader);
}

void TLineInfo::ReadV2(TReader& Reader)
{
    FFillLine->SetFillType(ftBlending);
    FFillLine->FillBlending()->ReadV2(Reader);
}

void TLineInfo::ReadV12(TReader& Reader)
{
    const TFillType kind = ConvertOldFillType(Reader.ReadInteger());
    FFillLine->SetFillType(kind);
    FLineWidth = float(Reader.ReadInteger());
    FFillLine->FillBlending()->ReadV12(Reader);
    FFillLine->FillTexture()->SetMusterName(Reader.ReadString());
    if (FileVersion >= 10)
        FFillLine->FillHatch()->HatchInfo().ReadV10(Reader);
    FFillLine->SetDoFill(kind != ftNone);
}

void TLineInfo::Write(TWriter& Writer) const
{
    Writer.WriteFloat(FLineWidth);
    Writer.WriteInteger(FDashStyle);
    Writer.WriteInteger(FDashCap);
    Writer.WriteInteger(FLineAlignment);
    Writer.WriteBoolean(FDoMultiLines);
    FFillLine->Write(Writer);
    FFillSpaces->Write(Writer);
    FMultiLines->Write(Writer);
}

void TLineInfo::FillWidened(TMyGraphics* graphics, const TGPGraphicsPath* path, const TGPExtPen& pen, TFillLine* fill)
{
    // The figures stay as they are: closing an open one would run the dashes back along it and
    // fill the gaps (closed outlines are closed already, so they lose nothing).
    TGPGraphicsPath widened(FillModeWinding);
    widened.AddPath(path, false);
    widened.Widen(&pen, nullptr, 0.1f);
    TGPRectF bounds;
    widened.GetBounds(bounds);
    fill->Fill(graphics, bounds, &widened);
}

void TLineInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path)
{
    if (!Graphics || !Path)
        return;
    TGPExtPen pen(0xFF000000, FLineWidth);
    pen.SetExtDashStyle(DashStyle());
    pen.SetDashCap(DashCap());
    pen.SetLineJoin(LineJoinBevel);

    // The gaps: the inverse dash draws exactly what the dashes leave out.
    if (FFillSpaces->DoFill() && DashStyle() != edsSolid) {
        pen.SetInverseDash(true);
        if (FFillSpaces->SolidFill()) {
            pen.SetColor(FFillSpaces->FillBlending()->SolidColor());
            Graphics->DrawPath(&pen, Path);
        } else {
            FillWidened(Graphics, Path, pen, FFillSpaces.get());
        }
        pen.SetInverseDash(false);
    }

    if (FFillLine->DoFill()) {
        if (FFillLine->SolidFill()) {
            pen.SetColor(FFillLine->FillBlending()->SolidColor());
            Graphics->DrawPath(&pen, Path);
        } else {
            FillWidened(Graphics, Path, pen, FFillLine.get());
        }
    }

    if (FDoMultiLines)
        FMultiLines->DrawPath(Graphics, Path, pen);
}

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
    switch (LineAlignment()) {
    case laCenter: InnerRect = Shrunk(InnerRect, FLineWidth / 2); break;
    case laInner: break;
    case laOuter: InnerRect = Shrunk(InnerRect, FLineWidth); break;
    }
}

void TLineInfo::UpdateInnerRect(TGPRectF& InnerRect) const
{
    InnerRect = Shrunk(InnerRect, FLineWidth);
}
