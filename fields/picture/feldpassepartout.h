// The passe-partout field: a mat of an outer outline and a cut-out, its fills and lines, a picture in the cut-out.
#pragma once

#include "document/fieldbase/feldbasis.h"
#include "fields/picture/ppformsize.h"
#include "foundation/programtypes.h"
#include "platform/gdiplus/gppath.h"

#include <memory>

class TFillInfo;
class TImageInfos;
class TLineStyle;
class TPassepartoutInfo;

// Which rectangle follows the picture's proportions while the picture is shown.
enum TPPImageAspectRatio : uint8_t { iarKeine, iarAeussere, iarInnere, iarImage };

class TFeldPassepartout : public TFeldBasis {
public:
    TFeldPassepartout(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldPassepartout(const TFeldPassepartout* Source);
    TFeldPassepartout(const TFeldPassepartout* Source, float OffsetX, float OffsetY);
    ~TFeldPassepartout() override;

    TPassepartoutInfo* OuterForm() const { return FOuterForm.get(); }
    TPassepartoutInfo* InnerForm() const { return FInnerForm.get(); }
    TPPFormSize& InnerSize() { return FInnerSize; }
    TPPFormSize& BildSize() { return FBildSize; }
    TFillInfo* FrameFill() const { return FFrameFill.get(); }
    TFillInfo* InnerFill() const { return FInnerFill.get(); }
    TLineStyle* OuterLine() const { return FOuterLine.get(); }
    TLineStyle* InnerLine() const { return FInnerLine.get(); }
    TImageInfos* InnerBild() const { return FInnerBild.get(); }
    bool FrameRaised() const { return FFrameRaised; }
    void SetFrameRaised(bool Value) { FFrameRaised = Value; }
    float RaisedWidth() const { return FRaisedWidth; }
    void SetRaisedWidth(float Value) { FRaisedWidth = Value; }
    bool ZeigeBild() const { return FZeigeBild; }
    void SetZeigeBild(bool Value) { FZeigeBild = Value; }
    TPPImageAspectRatio BildAspect() const { return FBildAspect; }
    void SetBildAspect(TPPImageAspectRatio Value) { FBildAspect = Value; }
    THAlignment BildHAusr() const { return FBildHAusr; }
    void SetBildHAusr(THAlignment Value) { FBildHAusr = Value; }
    TVAlignment BildVAusr() const { return FBildVAusr; }
    void SetBildVAusr(TVAlignment Value) { FBildVAusr = Value; }

    // The outer rectangle, the cut-out and the picture rectangle of the last drawing.
    const TGPRectF& OuterRect() const { return FOuterRect; }
    const TGPRectF& InnerRect() const { return FInnerRect; }
    const TGPRectF& BildRect() const { return FBildRect; }
    const TGPGraphicsPath& FramePath() const { return FFramePath; }

    // The mat drawn into R (origin at the field centre), turned by the field's angle.
    void DrawPassepartout(TMyGraphics& Graphics, const TGPRectF& R);
    // Drops the picture's prepared output.
    void InvalidateBild();

    void PaintSchatten(TMyGraphics& Graphics) override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    void DrawFocusRect(bool Scaling) override;
    bool HasFilling() const override;
    void NewFilling(const QString& Filename) override {}
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void ResetPaths() override;
    void UpdateUsedResources() override;

private:
    void create();
    void copyOwn(const TFeldPassepartout& Source);

    std::unique_ptr<TPassepartoutInfo> FOuterForm;
    std::unique_ptr<TPassepartoutInfo> FInnerForm;
    TPPFormSize FInnerSize;
    std::unique_ptr<TFillInfo> FFrameFill;
    std::unique_ptr<TLineStyle> FOuterLine;
    std::unique_ptr<TLineStyle> FInnerLine;
    bool FFrameRaised = false;
    float FRaisedWidth = 5;
    std::unique_ptr<TFillInfo> FInnerFill;
    std::unique_ptr<TImageInfos> FInnerBild;
    bool FZeigeBild = false;
    TPPImageAspectRatio FBildAspect = iarKeine;
    THAlignment FBildHAusr = halCenter;
    TVAlignment FBildVAusr = valCenter;
    TPPFormSize FBildSize;
    TGPRectF FOuterRect;
    TGPRectF FInnerRect;
    TGPRectF FBildRect;
    // Copies of the last outlines: the shadow and the focus outline use them after the forms' caches change.
    TGPGraphicsPath FOuterPath;
    TGPGraphicsPath FFramePath;
};
