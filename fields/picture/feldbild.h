// The image field: a processed picture placed in the field, aligned and sized by the picture it shows.
#pragma once

#include "document/fieldbase/feldbasis.h"
#include "drawing/gphelpers.h"

#include <memory>

class TBildInfos;

class TFeldBild : public TFeldBasis {
public:
    TFeldBild(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    TFeldBild(const QString& FileName, TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    TFeldBild(const QImage& Bitmap, TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldBild(const TFeldBild* Source);
    TFeldBild(const TFeldBild* Source, float OffsetX, float OffsetY);
    ~TFeldBild() override;

    TBildInfos* BildInfos() const { return FBildInfos.get(); }
    TRectAlign HAlign() const { return FHAlign; }
    void SetHAlign(TRectAlign Value);
    TRectAlign VAlign() const { return FVAlign; }
    void SetVAlign(TRectAlign Value);
    bool AlignPic() const { return FAlignPic; }
    void SetAlignPic(bool Value) { FAlignPic = Value; }
    // The rectangle the picture covers, in layout units.
    const TGPRectF& PicRect() const { return FPicRect; }

    void LoadFromFile(const QString& FileName);
    // The vignette and opacity settings and the alignments of Source, not its picture.
    void CopyProperties(const TFeldBild& Source);
    void PaintBild(TMyGraphics& Graphics, const TGPRectF& OutRect, float Angle);
    void UpdatePicRect(const TGPRectF& OrgRect);
    void UpdatePicFrame(TMyGraphics& Graphics, const TGPRectF& OutRect);

    float GetAlignBottom() const override;
    float GetAlignCenterH() const override;
    float GetAlignCenterV() const override;
    float GetAlignHeight() const override;
    float GetAlignLeft() const override;
    float GetAlignRight() const override;
    float GetAlignTop() const override;
    float GetAlignWidth() const override;
    bool HasImage() const override;
    void PaintSchatten(TMyGraphics& Graphics) override;
    void SetAlignBottom(float Value) override;
    void SetAlignCenterH(float Value) override;
    void SetAlignCenterV(float Value) override;
    void SetAlignHeight(float Value) override;
    void SetAlignLeft(float Value) override;
    void SetAlignRight(float Value) override;
    void SetAlignTop(float Value) override;
    void SetAlignWidth(float Value) override;
    void _Read(TReader& Reader) override;
    // The alignments behind the picture in the record, by the file version being read.
    void _ReadAusrichtung(TReader& Reader);
    void _Write(TWriter& Writer) override;
    void ChangeWinRect(float NewX, float NewY, float NewW, float NewH) override;
    void CopyValues(const TFeldBasis& Source) override;
    void FreeMoveBitmap() override;
    QString GetText(int AufnNr, bool Edit) const override;
    void ChangePos(float DeltaX, float DeltaY, bool CanFlip) override;
    void DrawFocusRect(bool Scaling) override;
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip) override;
    void FreeImages(TLayoutBasisSeite* AktSeite) override;
    void MoveLeft(bool Shift) override;
    void MoveHCenter(bool Shift) override;
    void MoveRight(bool Shift) override;
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void RemoveImagePathInfos() override;
    void UpdateSDInfos() override;

private:
    void copyOwn(const TFeldBild& Source);
    // After a base move to the area frame: the alignment follows with Shift, the picture touches the frame.
    void afterFrameMove(bool horizontal, bool Shift, TRectAlign align);
    void refreshPicRect();

    std::unique_ptr<TBildInfos> FBildInfos;
    TRectAlign FHAlign = raCenter;
    TRectAlign FVAlign = raCenter;
    TGPRectF FPicRect;
    bool FAlignPic = true;
};
