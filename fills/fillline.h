// The fill of a line or of the spaces between its dashes: a blend, a texture and a hatch kept side by side, one chosen.
#pragma once

#include "fills/fillkinds.h"

class TFillLine : public TFillBasic {
public:
    // A solid-looking default: a vertical blend from opaque cyan to opaque blue, filled.
    TFillLine();
    // The chosen kind is the blend; the texture is the placeholder, the hatch the default one.
    TFillLine(TBlendFillType FillType, TARGB Color1, TARGB Color2, bool DoFill);
    // The line-fill record.
    explicit TFillLine(TReader& Reader);
    explicit TFillLine(const TFillLine* Source);
    ~TFillLine() override;

    // Any kind may be set, but only blend, texture and hatch paint.
    void SetFillType(TFillType Value) { FFillType = Value; }
    bool DoFill() const { return FDoFill; }
    void SetDoFill(bool Value) { FDoFill = Value; }
    TFillBlending* FillBlending() const { return FFillBlending.get(); }
    TFillTexture* FillTexture() const { return FFillTexture.get(); }
    TFillHatch* FillHatch() const { return FFillHatch.get(); }

    // A line fill has the base Clone (the shared empty fill): it is duplicated with the Source constructor.
    void Copy(const TFillBasic* Source) override;
    using TFillBasic::Fill;
    // The chosen kind, only when DoFill.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    // A solid blend is chosen.
    bool SolidFill() const override;
    // Kind, DoFill, then the blend, texture and hatch as fill-kind records.
    void Write(TWriter& Writer) const override;

private:
    bool FDoFill = true;
    std::unique_ptr<TFillBlending> FFillBlending;
    std::unique_ptr<TFillTexture> FFillTexture;
    std::unique_ptr<TFillHatch> FFillHatch;
};
