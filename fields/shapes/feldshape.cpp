// Shape field: defaults, copying, the record, painting of outline, area and text, and text-rectangle editing.
#include "fields/shapes/feldshape.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "platform/gdiplus/gpstateguard.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/fillline.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/lines/lineinfo.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"
#include "vectorshapes/extpolygons.h"

// Paints a field whose body is a vector outline with text inside it. DrawShape rebuilds the outer,
// form and inner paths from the given rectangle on each call, then paints the area and the text;
// paintArea works on the paths and the FInnerRect that DrawShape has just set. Each constructor
// calls createShapeObjects before shape values are touched, because polygons, fills and paths sit
// behind pointers filled there. Text-rectangle editing turns mouse points into field coordinates
// and leaves the hit test to the outer polygons.
TFeldShape::TFeldShape(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldTextBasis(Bereich, Preview, PosX, PosY)
{
    createShapeObjects();
    FCanRotate = true;
    SetFeldType(ftShape);
    SetDoOuterFill(true);
    OuterFill()->SetLineWidth(3);
    OuterFill()->FillLine()->SetDoFill(true);
    OuterFill()->FillLine()->FillBlending()->BlendInfo() = TBlendInfo(bfColor1, 0xFFFF7F50, 0xFFBC8F8F);
    InnerFill()->SetDoFill(true);
    InnerFill()->ChangeBGTo(bfHorz, 0xFFEE82EE, 0xFFD8BFD8);
}

TFeldShape::TFeldShape(const TFeldShape* Source) : TFeldTextBasis(Source)
{
    // The base copy constructor does not create the shape objects, so they are made here first;
    // AssignShapeValues writes straight through the pointers.
    createShapeObjects();
    AssignShapeValues(*Source);
}

TFeldShape::TFeldShape(const TFeldShape* Source, float OffsetX, float OffsetY)
    : TFeldTextBasis(Source, OffsetX, OffsetY)
{
    createShapeObjects();
    AssignShapeValues(*Source);
}

// Defined here and not in the header, where the polygon, line and fill classes are only declared:
// unique_ptr needs the complete types to delete them.
TFeldShape::~TFeldShape() = default;

void TFeldShape::createShapeObjects()
{
    FOFPolygons = std::make_unique<TGPExtPolygons>(esfFahne1);
    FIFPolygons = std::make_unique<TGPExtPolygons>(esfEllipse);
    FIFOuterFill = std::make_unique<TLineInfo>(bfColor1, 0xFFBFBF00, 0xFF808000, 1.0f);
    FIFInnerFill = std::make_unique<TFillInfo>(bfToOuter, 0xFF8A2BE2, 0xFF6495ED, true, frtNone);
    FOuterPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    // Winding fills overlapping figures of one direction as a whole, while the alternate mode of
    // the other two leaves a hole where one figure lies inside another.
    FFormPath = std::make_unique<TGPGraphicsPath>(FillModeWinding);
    FInnerPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    // Masked text leaves the area to this field: it is painted around the cut-out text.
    FSchriftInfo->FDoPaintFlaeche = [this](TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle) {
        // The lambda holds this, so it has to be set in each object anew. It reads the paths and
        // FInnerRect, which DrawShape builds before it hands the text over.
        paintArea(*Graphics, OutRect, Angle);
    };
}

void TFeldShape::AssignShapeValues(const TFeldShape& Source)
{
    if (&Source == this)
        return;
    FOFPolygons->Copy(*Source.FOFPolygons);
    FUseInnerForm = Source.FUseInnerForm;
    FIFPolygons->Copy(*Source.FIFPolygons);
    FIFDoOuterFill = Source.FIFDoOuterFill;
    FIFOuterFill->Copy(Source.FIFOuterFill.get());
    FIFInnerFill->Copy(Source.FIFInnerFill.get());
    ResetPaths();
}

void TFeldShape::CopyValues(const TFeldBasis& Source)
{
    TFeldTextBasis::CopyValues(Source);
    // A source of another field type gives only the values the text base can take; the outline and
    // the inner form stay as they are.
    if (const auto* shape = dynamic_cast<const TFeldShape*>(&Source))
        AssignShapeValues(*shape);
}

TGPExtShapeForm TFeldShape::OuterForm() const
{
    return FOFPolygons->ClipForm();
}

void TFeldShape::SetOuterForm(TGPExtShapeForm Value)
{
    // Setting the form already in force changes nothing, so edits made to its text rectangle
    // survive. A new form replaces the whole set.
    if (Value == FOFPolygons->ClipForm())
        return;
    FOFPolygons->Clear();
    FOFPolygons->Add(Value);
    if (FOFPolygons->StandardTR())
        FOFPolygons->TextRectStandard();
    // The text is laid out inside the outline, so characters built for the former one no longer
    // fit.
    ResetTextChars();
}

TGPExtShapeForm TFeldShape::InnerForm() const
{
    return FIFPolygons->ClipForm();
}

void TFeldShape::SetInnerForm(TGPExtShapeForm Value)
{
    if (Value == FIFPolygons->ClipForm())
        return;
    FIFPolygons->Clear();
    FIFPolygons->Add(Value);
    FInnerPath->Reset();
}

bool TFeldShape::CanEditTextRect() const
{
    return FTextInfo->CanEditTextRect();
}

void TFeldShape::RemoveImagePathInfos()
{
    TFeldTextBasis::RemoveImagePathInfos();
    FIFInnerFill->RemoveImagePathInfos();
}

void TFeldShape::ResetPaths()
{
    // FFormPath is left out on purpose of order: DrawShape calls this after filling FFormPath, and
    // derives the other two paths from it.
    FOuterPath->Reset();
    FInnerPath->Reset();
}

void TFeldShape::UpdateUsedResources()
{
    TFeldTextBasis::UpdateUsedResources();
    // The inner fill's resources count as used only while the inner form is switched on.
    if (FUseInnerForm)
        FIFInnerFill->UpdateUsedStruktur();
}

// ---- record

void TFeldShape::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    TFeldTextBasis::_Write(Writer);
    // _Read takes these six parts back in the same order, so any change here needs its counterpart
    // there.
    FOFPolygons->Write(Writer);
    Writer.WriteBoolean(FUseInnerForm);
    FIFPolygons->Write(Writer);
    Writer.WriteBoolean(FIFDoOuterFill);
    FIFOuterFill->Write(Writer);
    FIFInnerFill->Write(Writer);
}

void TFeldShape::_Read(TReader& Reader)
{
    TFeldTextBasis::_Read(Reader);
    FOFPolygons->Read(Reader, FileVersion);
    FUseInnerForm = Reader.ReadBoolean();
    FIFPolygons->Read(Reader, FileVersion);
    FIFDoOuterFill = Reader.ReadBoolean();
    FIFOuterFill->Read(Reader);
    FIFInnerFill->Read(Reader);
    // Paths and characters still belong to the values held before reading; the next paint builds
    // them again.
    ResetPaths();
    ResetTextChars();
}

// ---- painting

void TFeldShape::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {.Draft = GetTypName(), .AlwaysLive = !FText.isEmpty()},
                [&] { DrawShape(Graphics, FRelRect); });
}

void TFeldShape::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldTextBasis::PaintOnBitmap(Graphics);
    DrawShape(Graphics, FRelRect);
}

void TFeldShape::PaintSchatten(TMyGraphics& Graphics)
{
    if (FSchatten->Art() == 0)
        return;
    TGPGraphicsPath path;
    // Built from the full FRelRect in a path of its own, so the shadow needs no earlier DrawShape
    // and lacks the half-line inset used there.
    FOFPolygons->GetPath(path, FRelRect);
    FSchatten->Paint(Graphics, path, FAngle);
}

void TFeldShape::DrawShape(TMyGraphics& Graphics, const TGPRectF& R)
{
    // Undoes the rotation and the clips on each way out, including the early returns below.
    const TGraphicsStateGuard state(&Graphics);
    const float w = DoOuterFill() ? OuterFill()->LineWidth() : 0.0f;
    FTextAbstand = w + FAbstand;
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    // The form is pulled in by half the line width, so a line centred on it ends at R: with a
    // width of 3, a field 100 wide gives a form 97 wide that starts 1.5 further in.
    FInnerRect = DeflateRectF(R, w / 2, w / 2);
    FFormPath->Reset();
    FOFPolygons->GetPath(*FFormPath, FInnerRect);
    ResetPaths();
    // GetOuterPath and GetInnerPath are asked only for distances above zero; otherwise a copy of
    // the form serves as the edge.
    if (w > 0)
        FOFPolygons->GetOuterPath(*FFormPath, *FOuterPath, FInnerRect, w);
    else
        *FOuterPath = *FFormPath;
    if (FTextAbstand > 0)
        FOFPolygons->GetInnerPath(*FFormPath, *FInnerPath, FInnerRect, FTextAbstand);
    else
        *FInnerPath = *FFormPath;
    // The angle is 0 because the rotation is already set; FAngle would turn the area twice. For
    // masked text the callback paints it later.
    if (FSchriftInfo->FTextFuellung != tfMaske)
        paintArea(Graphics, R, 0);
    // Within the clip already in force (a page or an export region), never beyond it.
    Graphics.SetClip(FOuterPath.get(), CombineModeIntersect);
    // The margin comes off each side: a text rectangle of 80 by 40 with FAbstand 5 leaves 70 by
    // 30.
    FTextRect = DeflateRectF(FOFPolygons->GetTextRect(OuterFill()->GetInnerRect(R)), FAbstand, FAbstand);
    CreateTextChars(Graphics, FInnerPath.get());
    if (!FTextChars)
        return;
    Graphics.SetClip(FInnerPath.get(), CombineModeIntersect);
    // PaintTextChars receives FAngle itself, so the turn is taken back first. The clips set above
    // stay in place, since GDI+ does not move a clip with later transforms.
    if (FAngle != 0)
        Graphics.RotateTransform(FAngle);
    const TGPGraphicsPath* textPath = FTextPath.get();
    TGPGraphicsPath deformed;
    if (FTextInfo->TextRichtung() == trDeformiert && FOFPolygons->CanDeform()) {
        // The deformed path must live until PaintTextChars has run, hence the local outside this
        // block. If the deformation fails, no text is painted.
        if (!FOFPolygons->DeformPath(R, *FTextPath, deformed))
            return;
        textPath = &deformed;
    }
    FSchriftInfo->PaintTextChars(&Graphics, FTextChars.get(), textPath, FTextBounds, R, FTextRect, TextFont(),
                                 FTextInfo.get(), FAngle, 0, TGPPointF(0, 0), TextFont()->Color());
}

void TFeldShape::paintArea(TMyGraphics& Graphics, const TGPRectF& Rect, float Angle)
{
    const TGraphicsStateGuard state(&Graphics);
    if (Angle != 0)
        Graphics.RotateTransform(-Angle);
    if (DoOuterFill()) {
        if (InnerFill()->DoFill()) {
            // Ends the clip before the line is drawn, so that it limits the fill alone.
            const TGraphicsStateGuard clip(&Graphics);
            Graphics.SetClip(FOuterPath.get(), CombineModeIntersect);
            InnerFill()->FillPath(&Graphics, FInnerRect, FFormPath.get(), OuterFill()->LineWidth(),
                                  OuterFill()->LineAlignment());
        }
        OuterFill()->DrawPath(&Graphics, FFormPath.get());
    } else if (InnerFill()->DoFill()) {
        // Without a line, DrawShape has copied the form into FOuterPath, so clip and fill follow
        // the same outline.
        Graphics.SetClip(FOuterPath.get(), CombineModeIntersect);
        InnerFill()->FillPath(&Graphics, Rect, FOuterPath.get());
    }
}

// ---- text rectangle editing and focus

void TFeldShape::DrawEditTextRect(TMyGraphics& Graphics, float, bool ShowText)
{
    const TGraphicsStateGuard frame(&Graphics, BeginPaint(Graphics));
    const TGPRectF inner = OuterFill()->GetInnerRect(FRelRect);
    if (ShowText && !GetText(0, false).trimmed().isEmpty()) {
        const TGraphicsStateGuard state(&Graphics);
        FTextRect = DeflateRectF(FOFPolygons->GetTextRect(inner), FAbstand, FAbstand);
        Graphics.SetClip(FTextRect, CombineModeIntersect);
        // This layout is made without an inner path, unlike the one in DrawShape, so characters
        // are dropped before and after to keep the two apart.
        ResetTextChars();
        CreateTextChars(Graphics, nullptr);
        if (FTextPath) {
            SharedSolidBrush()->SetColor(0xFF0000FF);
            Graphics.FillPath(SharedSolidBrush(), FTextPath.get());
        }
        ResetTextChars();
    }
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    const TGPPen pen(0xFF808080, 1.0f);
    Graphics.DrawRectangle(&pen, inner);
    FOFPolygons->DrawEditTextRect(Graphics, inner);
}

bool TFeldShape::EditTextRectMouseDown(const TGPPointF& Mouse)
{
    const TGPPointF p = ToFeldPoint(Mouse);
    return FOFPolygons->EditTextRectMouseDown(p.X, p.Y);
}

int TFeldShape::EditTextRectMouseMove(const TGPPointF& Mouse)
{
    const TGPPointF p = ToFeldPoint(Mouse);
    // The polygons answer with Qt cursor shapes; callers expect the program's own numbers, and
    // other shapes become the default.
    switch (FOFPolygons->EditTextRectMouseMove(p.X, p.Y)) {
    case Qt::SplitHCursor: return crHSplit;
    case Qt::SplitVCursor: return crVSplit;
    default: return crDefault;
    }
}

void TFeldShape::EditTextRectLineMove(const TGPPointF& Mouse)
{
    const TGPPointF p = ToFeldPoint(Mouse);
    // This must be the rectangle DrawEditTextRect draws in, or the dragged edge would part from
    // the mouse.
    FOFPolygons->EditTextRectLineMove(p.X, p.Y, OuterFill()->GetInnerRect(FRelRect));
    if (FPreview)
        Invalidate();
}

void TFeldShape::DrawFocusRect(bool Scaling)
{
    if (!IsSelectedInGroup())
        return;
    TFeldTextBasis::DrawFocusRect(Scaling);
    const TRect win = GetWinRect();
    const float w = float(win.Right - win.Left), h = float(win.Bottom - win.Top);
    const TGPPointF centre((win.Left + win.Right) / 2.0f, (win.Top + win.Bottom) / 2.0f);
    TGPGraphicsPath path;
    // Built around the origin, then moved: a window rectangle from 100 to 300 gives a path from
    // -100 to 100 and a centre at 200.
    FOFPolygons->GetPath(path, TGPRectF(-w / 2, -h / 2, w, h));
    path.Translate(centre.X, centre.Y);
    // GDI+ turns clockwise for positive angles, so the minus makes FAngle count counter-clockwise,
    // as in DrawShape.
    path.RotateAt(-FAngle, centre);
    DrawFocusPath(path);
}
