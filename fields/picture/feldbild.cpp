// The image field: picture placement (PicRect), aligning and sizing by the picture, painting and its record.
#include "fields/picture/feldbild.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppath.h"

namespace {

// Shows a picture held by FBildInfos and keeps FPicRect, the part of the field the picture really
// covers. Changes of position, size or alignment lead back to UpdatePicRect, which derives that
// rectangle from FOrgRect. While FAlignPic is set, the align getters and setters work on the
// picture's edges instead of the field's, so FPicRect has to be current before they are used.
// Painting passes the alignments on to FBildInfos, and changes that affect the look call
// FreeShowBitmap so that the field is drawn anew. The record holds the base values, the picture
// and then the alignments, whose extent depends on the file version.
TRectAlign ReadRectAlign(TReader& reader)
{
    const int32_t value = reader.ReadInteger();
    // Checked before the cast, so that no value outside the three alignments reaches the members
    // from a file.
    if (value < raNear || value > raFar)
        throw EReadError(errmsg::InvalidPropertyValue());
    return TRectAlign(value);
}

// Where a length of Size sits in Start..Start+Full by the alignment.
float Placed(TRectAlign align, float start, float full, float size)
{
    // With start 10, full 100 and size 40 the result is 10 for near, 70 for far and 40 for centre.
    // A size of 120 is allowed: centred it starts at 0 and overhangs by 10 on both sides.
    switch (align) {
    case raNear: return start;
    case raFar: return start + full - size;
    default: return start + (full - size) / 2;
    }
}

} // namespace

TFeldBild::TFeldBild(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY), FBildInfos(std::make_unique<TBildInfos>())
{
    SetFeldType(ftBild);
    FCanRotate = true;
}

TFeldBild::TFeldBild(const QString& FileName, TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldBild(Bereich, Preview, PosX, PosY)
{
    FBildInfos->LoadFromFile(FileName);
    SetIstNeu(false);
}

TFeldBild::TFeldBild(const QImage& Bitmap, TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldBild(Bereich, Preview, PosX, PosY)
{
    FBildInfos->LoadBitmap(Bitmap);
    SetIstNeu(false);
}

// Each copy creates its own TBildInfos and fills it through Assign; the pointer itself is never
// shared between fields.
TFeldBild::TFeldBild(const TFeldBild* Source) : TFeldBasis(Source), FBildInfos(std::make_unique<TBildInfos>())
{
    copyOwn(*Source);
}

TFeldBild::TFeldBild(const TFeldBild* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY), FBildInfos(std::make_unique<TBildInfos>())
{
    copyOwn(*Source);
}

// Defined here because the header only forward-declares TBildInfos, and unique_ptr needs the
// complete type to delete it.
TFeldBild::~TFeldBild() = default;

void TFeldBild::copyOwn(const TFeldBild& Source)
{
    FBildInfos->Assign(*Source.FBildInfos);
    FHAlign = Source.FHAlign;
    FVAlign = Source.FVAlign;
    FAlignPic = Source.FAlignPic;
    FPicRect = Source.FPicRect;
}

void TFeldBild::CopyValues(const TFeldBasis& Source)
{
    TFeldBasis::CopyValues(Source);
    // A source of another field type passes on its base values only; picture and alignments then
    // stay as they are.
    if (const auto* bild = dynamic_cast<const TFeldBild*>(&Source))
        copyOwn(*bild);
}

void TFeldBild::CopyProperties(const TFeldBild& Source)
{
    FBildInfos->CopyProperties(*Source.FBildInfos);
    FHAlign = Source.FHAlign;
    FVAlign = Source.FVAlign;
    FAlignPic = Source.FAlignPic;
    FreeShowBitmap();
}

void TFeldBild::SetHAlign(TRectAlign Value)
{
    FHAlign = Value;
    // Has to follow the assignment, since UpdatePicRect places the picture by the new alignment.
    refreshPicRect();
    FreeShowBitmap();
}

void TFeldBild::SetVAlign(TRectAlign Value)
{
    FVAlign = Value;
    refreshPicRect();
    FreeShowBitmap();
}

void TFeldBild::LoadFromFile(const QString& FileName)
{
    FBildInfos->LoadFromFile(FileName);
    refreshPicRect();
    FreeShowBitmap();
}

bool TFeldBild::HasImage() const
{
    return !FBildInfos->Empty();
}

QString TFeldBild::GetText(int, bool) const
{
    return FBildInfos->Datei();
}

// --- placement

void TFeldBild::UpdatePicRect(const TGPRectF& OrgRect)
{
    // Only width and height of the result are used; the position comes from the alignments. In a
    // field at X 0 with width 100, a picture 60 wide lies at 0, 20 or 40. When no size results,
    // the whole field counts as the picture, so the align methods still have a rectangle to work
    // with.
    const TGPRectF size = FBildInfos->CalcPicRect(OrgRect);
    if (size.Width <= 0 || size.Height <= 0) {
        FPicRect = OrgRect;
        return;
    }
    FPicRect = TGPRectF(Placed(FHAlign, OrgRect.X, OrgRect.Width, size.Width),
                        Placed(FVAlign, OrgRect.Y, OrgRect.Height, size.Height), size.Width, size.Height);
}

void TFeldBild::refreshPicRect()
{
    // CalcWinRect comes first because the next line reads FOrgRect. The setters that go through
    // SetAbsPosX or SetWidth rely on this pair.
    CalcWinRect();
    UpdatePicRect(FOrgRect);
}

void TFeldBild::UpdatePicFrame(TMyGraphics& Graphics, const TGPRectF& OutRect)
{
    FBildInfos->UpdatePicFrame(&Graphics, QImage(), OutRect, FHAlign, FVAlign, false, false);
}

void TFeldBild::ChangeWinRect(float NewX, float NewY, float NewW, float NewH)
{
    TFeldBasis::ChangeWinRect(NewX, NewY, NewW, NewH);
    // Runs after the base call, so that the picture is placed in the changed rectangle and not in
    // the previous one.
    UpdatePicRect(FOrgRect);
}

void TFeldBild::ChangePos(float DeltaX, float DeltaY, bool CanFlip)
{
    TFeldBasis::ChangePos(DeltaX, DeltaY, CanFlip);
    UpdatePicRect(FOrgRect);
}

void TFeldBild::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip)
{
    TFeldBasis::ChangeSize(dx, dy, SizeTypeSet, CanFlip);
    UpdatePicRect(FOrgRect);
}

// --- aligning by the picture

float TFeldBild::GetAlignLeft() const
{
    // The align getters all follow this switch, and the setters test the same flag, so a value
    // read here can be passed back to its setter in the same terms.
    return FAlignPic ? FPicRect.X : TFeldBasis::GetAlignLeft();
}
float TFeldBild::GetAlignTop() const
{
    return FAlignPic ? FPicRect.Y : TFeldBasis::GetAlignTop();
}
float TFeldBild::GetAlignRight() const
{
    return FAlignPic ? FPicRect.Right() : TFeldBasis::GetAlignRight();
}
float TFeldBild::GetAlignBottom() const
{
    return FAlignPic ? FPicRect.Bottom() : TFeldBasis::GetAlignBottom();
}
float TFeldBild::GetAlignWidth() const
{
    return FAlignPic ? FPicRect.Width : TFeldBasis::GetAlignWidth();
}
float TFeldBild::GetAlignHeight() const
{
    return FAlignPic ? FPicRect.Height : TFeldBasis::GetAlignHeight();
}

float TFeldBild::GetAlignCenterH() const
{
    return FAlignPic ? FPicRect.X + FPicRect.Width / 2 : TFeldBasis::GetAlignCenterH();
}

float TFeldBild::GetAlignCenterV() const
{
    return FAlignPic ? FPicRect.Y + FPicRect.Height / 2 : TFeldBasis::GetAlignCenterV();
}

void TFeldBild::SetAlignLeft(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignLeft(Value);
    // Value is the target for the picture's edge, so the picture's distance from the field's edge
    // is taken off. With the field at 10, the picture at 30 and Value 50, the field goes to 30 and
    // the picture lands on 50.
    SetAbsPosX(Value - (FPicRect.X - AbsPosX()));
    refreshPicRect();
}

void TFeldBild::SetAlignTop(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignTop(Value);
    SetAbsPosY(Value - (FPicRect.Y - AbsPosY()));
    refreshPicRect();
}

void TFeldBild::SetAlignRight(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignRight(Value);
    // The same correction at the far edge: with the picture ending at 90, the field at 110 and
    // Value 100, the base is asked for 120. The difference must be taken before refreshPicRect
    // replaces FPicRect.
    TFeldBasis::SetAlignRight(Value - (FPicRect.Right() - TFeldBasis::GetAlignRight()));
    refreshPicRect();
}

void TFeldBild::SetAlignBottom(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignBottom(Value);
    TFeldBasis::SetAlignBottom(Value - (FPicRect.Bottom() - TFeldBasis::GetAlignBottom()));
    refreshPicRect();
}

void TFeldBild::SetAlignCenterH(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignCenterH(Value);
    // For a centred picture both centres coincide and the correction is zero; it matters for near
    // and far alignment.
    TFeldBasis::SetAlignCenterH(Value - (FPicRect.X + FPicRect.Width / 2 - TFeldBasis::GetAlignCenterH()));
    refreshPicRect();
}

void TFeldBild::SetAlignCenterV(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignCenterV(Value);
    TFeldBasis::SetAlignCenterV(Value - (FPicRect.Y + FPicRect.Height / 2 - TFeldBasis::GetAlignCenterV()));
    refreshPicRect();
}

void TFeldBild::SetAlignWidth(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignWidth(Value);
    // A copy, so that the proportions below are those from before the field was resized.
    const TGPRectF pic = FPicRect;
    SetWidth(Value);
    // Where the picture fills the height, its proportions decide the height too.
    const TImgOutSize mode = FBildInfos->ImgOutSize();
    const bool landscape = FBildInfos->PicLandscape();
    // In the other modes only the width is changed. A picture of 40 by 60 with Value 80 gives a
    // height of 120; the width test keeps the division from running on zero.
    if ((mode == iosFullHeight || (mode == iosMaxSize && !landscape) || (mode == iosFullSize && landscape))
        && pic.Width > 0)
        SetHeight(Value * pic.Height / pic.Width);
    refreshPicRect();
}

void TFeldBild::SetAlignHeight(float Value)
{
    if (!FAlignPic)
        return TFeldBasis::SetAlignHeight(Value);
    const TGPRectF pic = FPicRect;
    SetHeight(Value);
    const TImgOutSize mode = FBildInfos->ImgOutSize();
    const bool landscape = FBildInfos->PicLandscape();
    // Mirror image of SetAlignWidth: the landscape tests are swapped because here the picture has
    // to fill the width. A picture of 60 by 40 with Value 80 gives a width of 120.
    if ((mode == iosFullWidth || (mode == iosMaxSize && landscape) || (mode == iosFullSize && !landscape))
        && pic.Height > 0)
        SetWidth(Value * pic.Width / pic.Height);
    refreshPicRect();
}

// --- moving to the area frame

void TFeldBild::afterFrameMove(bool horizontal, bool Shift, TRectAlign align)
{
    // Without Shift the stored alignment stays and only the position is corrected below.
    if (Shift) {
        if (horizontal)
            FHAlign = align;
        else
            FVAlign = align;
        FreeShowBitmap();
    }
    if (!FAlignPic)
        return;
    // The base move and a new alignment both affect FPicRect, and the SetAlign methods measure
    // from it.
    refreshPicRect();
    const TGPRectF r = FOrgRect;
    if (horizontal) {
        // The field's edge, already on the frame, becomes the picture's target. With the field at
        // 0 and a centred picture at 20, SetAlignLeft(0) shifts the field to -20 and the picture
        // to 0. With Shift the picture is already at 0 through its near alignment, and nothing
        // moves further.
        if (align == raNear)
            SetAlignLeft(r.X);
        else if (align == raCenter)
            SetAlignCenterH(r.X + r.Width / 2);
        else
            SetAlignRight(r.X + r.Width);
    } else {
        if (align == raNear)
            SetAlignTop(r.Y);
        else if (align == raCenter)
            SetAlignCenterV(r.Y + r.Height / 2);
        else
            SetAlignBottom(r.Y + r.Height);
    }
}

void TFeldBild::MoveLeft(bool Shift)
{
    // The base move has to come first: afterFrameMove takes the resulting FOrgRect as its target.
    // The other five moves depend on the same order.
    TFeldBasis::MoveLeft(Shift);
    afterFrameMove(true, Shift, raNear);
}

void TFeldBild::MoveHCenter(bool Shift)
{
    TFeldBasis::MoveHCenter(Shift);
    afterFrameMove(true, Shift, raCenter);
}

void TFeldBild::MoveRight(bool Shift)
{
    TFeldBasis::MoveRight(Shift);
    afterFrameMove(true, Shift, raFar);
}

void TFeldBild::MoveTop(bool Shift)
{
    TFeldBasis::MoveTop(Shift);
    afterFrameMove(false, Shift, raNear);
}

void TFeldBild::MoveVCenter(bool Shift)
{
    TFeldBasis::MoveVCenter(Shift);
    afterFrameMove(false, Shift, raCenter);
}

void TFeldBild::MoveBottom(bool Shift)
{
    TFeldBasis::MoveBottom(Shift);
    afterFrameMove(false, Shift, raFar);
}

// --- painting

void TFeldBild::PaintBild(TMyGraphics& Graphics, const TGPRectF& OutRect, float Angle)
{
    FBildInfos->PaintBild(&Graphics, OutRect, FHAlign, FVAlign, Angle);
}

void TFeldBild::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {.Draft = QStringLiteral("<Bild: ") + FBildInfos->Datei() + QLatin1Char('>')},
                [&] { PaintBild(Graphics, FRelRect, FAngle); });
    // A placeholder is not kept: the next paint after the picture arrives draws the field again.
    if (FBildInfos->PicturePending())
        FreeShowBitmap();
    // Brings FPicRect in line with the picture FBildInfos holds now; _Read and the constructors
    // that load a picture do not compute it after loading.
    UpdatePicRect(FOrgRect);
}

void TFeldBild::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    PaintBild(Graphics, FRelRect, FAngle);
}

void TFeldBild::PaintSchatten(TMyGraphics& Graphics)
{
    // Comes before the test for a shadow, so the picture frame is updated even when none is drawn.
    // The shadow follows that frame, not the field's rectangle.
    UpdatePicFrame(Graphics, FRelRect);
    if (FSchatten->Art() == 0)
        return;
    TGPGraphicsPath path;
    path.AddRectangle(FBildInfos->PicFrame());
    FSchatten->Paint(Graphics, path, FAngle);
}

void TFeldBild::DrawFocusRect(bool Scaling)
{
    TFeldBasis::DrawFocusRect(Scaling);
    // The extra outline appears only for a field selected in a group, and only when the picture
    // has an extent.
    if (!IsSelectedInGroup() || FPicRect.Width <= 0 || FPicRect.Height <= 0)
        return;
    // The picture's corners, turned with the field, as the green outline of focus paths.
    TGPGraphicsPath path;
    path.AddRectangle(FPicRect);
    if (FAngle != 0) {
        TGPMatrix turn;
        // FPicRect is kept unturned, so the field's angle has to be applied here, around the
        // field's centre.
        turn.RotateAt(-FAngle, FCenter);
        path.Transform(&turn);
    }
    DrawFocusPath(path);
}

void TFeldBild::FreeMoveBitmap()
{
    // Asked before the base call, so that the answer still describes the move being finished. A
    // move that did not change the size keeps the drawn bitmap.
    const bool resized = SizeChanged();
    TFeldBasis::FreeMoveBitmap();
    if (resized)
        FreeShowBitmap();
}

void TFeldBild::FreeImages(TLayoutBasisSeite* AktSeite)
{
    // Fields on the given page keep their picture; those on other pages invalidate it.
    if (Seite() != AktSeite)
        FBildInfos->Invalidate();
}

void TFeldBild::RemoveImagePathInfos()
{
    TFeldBasis::RemoveImagePathInfos();
    FBildInfos->RemovePathInfo();
}

void TFeldBild::UpdateSDInfos()
{
    if (FBildInfos->BildQuelle() == bqSerDru)
        FreeShowBitmap();
}

// --- storing

void TFeldBild::_Write(TWriter& Writer)
{
    // When the head is refused, nothing else of the record is written. The order below must match
    // _Read and _ReadAusrichtung.
    if (!WriteRecordHead(Writer))
        return;
    TFeldBasis::_Write(Writer);
    FBildInfos->Write(Writer);
    Writer.WriteInteger(int32_t(FHAlign));
    Writer.WriteInteger(int32_t(FVAlign));
    Writer.WriteBoolean(FAlignPic);
}

void TFeldBild::_Read(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    FBildInfos->Read(Reader, FileVersion, false, true);
    // Only possible after the picture has been read, as the alignments stand directly behind it in
    // the record.
    _ReadAusrichtung(Reader);
    FreeShowBitmap();
}

void TFeldBild::_ReadAusrichtung(TReader& Reader)
{
    if (FileVersion < 13)
        return; // the constructor's values
    FHAlign = ReadRectAlign(Reader);
    FVAlign = ReadRectAlign(Reader);
    // Versions 13 to 21 store the two alignments but not this flag, which is then false. Files
    // before 13 leave the method above, so a newly constructed field keeps centred alignments and
    // a true flag.
    FAlignPic = FileVersion >= 22 ? Reader.ReadBoolean() : false;
}
