// The passe-partout field: drawing the mat, its shadow and focus outline, copying and its record.
#include "fields/picture/feldpassepartout.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "drawing/imagefilter/imageinfos.h"
#include "drawing/mygraphics.h"
#include "fields/fieldreading.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/lines/linestyle.h"
#include "fills/passepartout/passepartoutinfo.h"
#include "platform/gdiplus/gpmatrix.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

namespace {

// Grows the rectangle by d on each side and keeps its centre; a negative d shrinks it. With d =
// -2, a 100 by 60 rectangle becomes 96 by 56.
TGPRectF Inflated(const TGPRectF& r, float d)
{
    return TGPRectF(r.X - d, r.Y - d, r.Width + 2 * d, r.Height + 2 * d);
}

} // namespace

TFeldPassepartout::TFeldPassepartout(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    create();
}

TFeldPassepartout::TFeldPassepartout(const TFeldPassepartout* Source) : TFeldBasis(Source)
{
    create();
    copyOwn(*Source);
}

TFeldPassepartout::TFeldPassepartout(const TFeldPassepartout* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    create();
    copyOwn(*Source);
}

TFeldPassepartout::~TFeldPassepartout() = default;

// Must run first in each constructor: copyOwn, drawing and reading use these objects without
// testing for null.
void TFeldPassepartout::create()
{
    SetFeldType(ftPassepartout);
    FCanRotate = true;
    FOuterForm = std::make_unique<TPassepartoutInfo>(pptRoundRect);
    FInnerForm = std::make_unique<TPassepartoutInfo>(pptOval);
    FOuterForm->FormInfos().SetSchaerfe(30);
    FInnerForm->FormInfos().SetSchaerfe(30);
    FFrameFill = std::make_unique<TFillInfo>(bfToOuter, 0xFF5F9EA0, 0xFF008080, true, frtReadFirst);
    FOuterLine = std::make_unique<TLineStyle>(0xFF4682B4, 1.0f, edsSolid, false);
    FInnerLine = std::make_unique<TLineStyle>(0xFF4682B4, 1.0f, edsSolid, false);
    FInnerFill = std::make_unique<TFillInfo>(bfDiagForew, 0xFFFAFAD2, 0xFFF5F5F5, false, frtReadFirst);
    FInnerBild = std::make_unique<TImageInfos>();
    // In alternate mode an area enclosed by two outlines counts as outside, which makes the inner
    // form a hole in the mat.
    FFramePath.SetFillMode(FillModeAlternate);
}

// Copies the contents into this field's own objects, so the two fields share no fills, lines or
// forms. The rectangles and paths of the last drawing are not taken over; they are set when this
// field is drawn itself.
void TFeldPassepartout::copyOwn(const TFeldPassepartout& Source)
{
    FOuterForm->Assign(Source.FOuterForm.get());
    FInnerForm->Assign(Source.FInnerForm.get());
    FInnerSize.Assign(&Source.FInnerSize);
    FFrameFill->Copy(Source.FFrameFill.get());
    FOuterLine->Assign(Source.FOuterLine.get());
    FInnerLine->Assign(Source.FInnerLine.get());
    FFrameRaised = Source.FFrameRaised;
    FRaisedWidth = Source.FRaisedWidth;
    FInnerFill->Copy(Source.FInnerFill.get());
    FInnerBild->Assign(*Source.FInnerBild);
    FZeigeBild = Source.FZeigeBild;
    FBildAspect = Source.FBildAspect;
    FBildHAusr = Source.FBildHAusr;
    FBildVAusr = Source.FBildVAusr;
    FBildSize.Assign(&Source.FBildSize);
    ResetPaths();
}

void TFeldPassepartout::CopyValues(const TFeldBasis& Source)
{
    TFeldBasis::CopyValues(Source);
    if (const auto* pp = dynamic_cast<const TFeldPassepartout*>(&Source))
        copyOwn(*pp);
}

bool TFeldPassepartout::HasFilling() const
{
    return FFrameFill->DoFill() || FInnerFill->DoFill();
}

// Only the caches inside the forms are dropped. FOuterPath and FFramePath keep the last outlines
// until the next drawing.
void TFeldPassepartout::ResetPaths()
{
    FOuterForm->Invalidate();
    FInnerForm->Invalidate();
}

void TFeldPassepartout::InvalidateBild()
{
    FInnerBild->Invalidate();
}

void TFeldPassepartout::UpdateUsedResources()
{
    FFrameFill->UpdateUsedStruktur();
    FInnerFill->UpdateUsedStruktur();
}

// --- drawing

void TFeldPassepartout::DrawPassepartout(TMyGraphics& Graphics, const TGPRectF& R)
{
    const TGraphicsStateGuard state(&Graphics);
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    // The aspect rules follow the picture only while it is shown.
    TGPRectF outer = R;
    // Only the outer rectangle uses the field's alignment settings; the cut-out and the picture
    // are centred further down.
    if (FZeigeBild && FBildAspect == iarAeussere)
        FInnerBild->AlignOutRect(outer, FBildHAusr, FBildVAusr);
    // Kept because DrawFocusRect later needs the size that FFramePath was built for.
    FOuterRect = outer;
    FOuterPath = *FOuterForm->GetFormPath(outer);

    // A line that is not used counts as width 0, so it takes no room from the mat.
    const float outerWidth = FOuterLine->Used() ? FOuterLine->Width() : 0;
    const float innerWidth = FInnerLine->Used() ? FInnerLine->Width() : 0;
    // Room for both lines is taken off before the size rule applies. With an outer width of 200
    // and two lines of width 5, 8 units go on each side, leaving 184; a relative size of 0.9 then
    // gives a cut-out 165.6 wide.
    TGPRectF inner = Inflated(outer, -0.8f * outerWidth - 0.8f * innerWidth);
    inner = FInnerSize.GetInnerRect(inner);
    if (FZeigeBild && FBildAspect == iarInnere)
        FInnerBild->AlignOutRect(inner, halCenter, valCenter);
    FInnerRect = inner;
    const TGPGraphicsPath* innerPath = FInnerForm->GetFormPath(inner);

    // Without the reset, the outlines of earlier drawings would pile up in the path.
    FFramePath.Reset();
    FFramePath.AddPath(&FOuterPath, false);
    FFramePath.AddPath(innerPath, false);

    // The order of painting matters from here on: cut-out fill, picture, mat, then lines. Each
    // later layer covers the edges of those before it, so the mat hides the rim where the picture
    // reaches beyond the cut-out.
    if (FInnerFill->DoFill())
        FInnerFill->FillPath(&Graphics, inner, innerPath);

    if (FZeigeBild) {
        // From the cut-out grown by one unit, clipped to the inner form built for the picture itself.
        TGPRectF picture = FBildSize.GetInnerRect(Inflated(inner, 1));
        // This changes the picture rectangle alone; mat and cut-out keep their sizes.
        if (FBildAspect == iarImage)
            FInnerBild->AlignOutRect(picture, halCenter, valCenter);
        FBildRect = picture;
        const std::unique_ptr<TGPGraphicsPath> clip = FInnerForm->CreatePath(picture);
        FInnerBild->Paint(&Graphics, picture, clip.get(), false);
    }

    {
        // The mat begins 0.8 line widths inside the outer rectangle, while a pen centred on its
        // path covers a full width. For a line of width 10 the mat starts at 8 and the line
        // reaches to 10, so the overlap of 2 leaves no gap between them.
        const std::unique_ptr<TGPGraphicsPath> frame = FOuterForm->CreatePath(Inflated(outer, -0.8f * outerWidth));
        const std::unique_ptr<TGPGraphicsPath> hole = FInnerForm->CreatePath(inner);
        frame->AddPath(hole.get(), false);
        // Needed for the hole: in alternate mode the appended inner outline is left out of the
        // fill.
        frame->SetFillMode(FillModeAlternate);
        FFrameFill->FillPath(&Graphics, outer, frame.get());
    }
    if (FOuterLine->Used()) {
        // Moved in by half the width, so that a centred pen keeps its outer edge on the outer
        // rectangle instead of spilling over it.
        const std::unique_ptr<TGPGraphicsPath> line = FOuterForm->CreatePath(Inflated(outer, -0.5f * outerWidth));
        FOuterLine->Draw(&Graphics, line.get());
    }
    if (FInnerLine->Used()) {
        // A sharp point of the cut-out mitres its line far beyond the outline; the line keeps within the mat.
        const TGraphicsStateGuard clip(&Graphics);
        // Intersecting keeps a clip that is already in force. FOuterPath fits here because the
        // clip is set under the same rotation as the drawing.
        Graphics.SetClip(&FOuterPath, CombineModeIntersect);
        // The path lies 0.2 widths outside the cut-out. On a straight edge, a centred line of
        // width 10 covers 7 units of the mat and 3 of the cut-out.
        const std::unique_ptr<TGPGraphicsPath> line = FInnerForm->CreatePath(Inflated(inner, 0.2f * innerWidth));
        FInnerLine->Draw(&Graphics, line.get());
    }
}

void TFeldPassepartout::Paint(TMyGraphics& Graphics)
{
    // The shadow follows the outline of this paint and leaves the mat itself out.
    PaintFramed(Graphics, {.Draft = GetTypName(), .UnderlayAfter = true},
                [&] { DrawPassepartout(Graphics, FRelRect); });
}

void TFeldPassepartout::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    DrawPassepartout(Graphics, FRelRect);
}

// Depends on DrawPassepartout having set FOuterPath; before the first drawing the path is empty
// and no shadow appears. The path is stored unturned, which is why the angle is handed over as
// well.
void TFeldPassepartout::PaintSchatten(TMyGraphics& Graphics)
{
    if (FSchatten->Art() != 0 && FOuterPath.GetPointCount() > 0)
        FSchatten->Paint(Graphics, FOuterPath, FAngle);
}

void TFeldPassepartout::DrawFocusRect(bool Scaling)
{
    TFeldBasis::DrawFocusRect(Scaling);
    // Applies only to a field selected within a group. The size tests also protect the divisions
    // by FOuterRect's width and height below.
    if (!IsSelectedInGroup() || FOuterRect.Width <= 0 || FOuterRect.Height <= 0 || FFramePath.GetPointCount() == 0)
        return;
    // Works on a copy, so FFramePath stays in drawing coordinates for the next call.
    TGPGraphicsPath path(FFramePath);
    TGPMatrix m;
    const TGPPointF centre(FWinRect.X + FWinRect.Width / 2, FWinRect.Y + FWinRect.Height / 2);
    // GDI+ matrices prepend by default, so the steps take effect in reverse: scale, rotate, then
    // move to the centre. With an outer width of 100 and a window width of 200, the unturned point
    // (50, 0) becomes (100, 0) and lands 100 to the right of the centre.
    m.Translate(centre.X, centre.Y);
    if (FAngle != 0)
        m.Rotate(-FAngle);
    m.Scale(FWinRect.Width / FOuterRect.Width, FWinRect.Height / FOuterRect.Height);
    path.Transform(&m);
    DrawFocusPath(path);
}

// --- storing

void TFeldPassepartout::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    TFeldBasis::_Write(Writer);
    FOuterForm->Write(Writer);
    FInnerForm->Write(Writer);
    FInnerSize.Write(Writer);
    FFrameFill->Write(Writer);
    FOuterLine->Write(Writer);
    FInnerLine->Write(Writer);
    Writer.WriteBoolean(FFrameRaised);
    Writer.WriteFloat(FRaisedWidth);
    FInnerFill->Write(Writer);
    FInnerBild->Write(Writer);
    Writer.WriteBoolean(FZeigeBild);
    // The enums are stored by number, so inserting or reordering enumerators would change the
    // meaning of stored fields.
    Writer.WriteInteger(int32_t(FBildAspect));
    Writer.WriteInteger(int32_t(FBildHAusr));
    Writer.WriteInteger(int32_t(FBildVAusr));
    FBildSize.Write(Writer);
}

// Reads in exactly the order _Write uses. The values carry no names, so a change to one method
// needs the same change in the other.
void TFeldPassepartout::_Read(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    FOuterForm->Read(Reader);
    FInnerForm->Read(Reader);
    FInnerSize.Read(Reader);
    FFrameFill->Read(Reader);
    FOuterLine->Read(Reader);
    FInnerLine->Read(Reader);
    FFrameRaised = Reader.ReadBoolean();
    FRaisedWidth = float(Reader.ReadFloat());
    FInnerFill->Read(Reader);
    FInnerBild->Read(Reader, FileVersion, false, false);
    FZeigeBild = Reader.ReadBoolean();
    // Each call names the highest enumerator as its limit; a value added at the end of an enum
    // must move that limit too.
    FBildAspect = ReadOrdinal<TPPImageAspectRatio>(Reader, iarImage);
    FBildHAusr = ReadOrdinal<THAlignment>(Reader, halRight);
    FBildVAusr = ReadOrdinal<TVAlignment>(Reader, valBottom);
    FBildSize.Read(Reader);
    // Forms, picture and show bitmap may still hold output prepared from the former values, so all
    // three are dropped once the whole record is in.
    ResetPaths();
    InvalidateBild();
    FreeShowBitmap();
}
