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
    TFillBlending* FillBlending() const { return &FFillBlending; }
    TFillTexture* FillTexture() const { return &FFillTexture; }
    TFillHatch* FillHatch() const { return &FFillHatch; }

    // A line fill has the base Clone (the shared empty fill): it is duplicated with the Source constructor.
    void Copy(const TFillBasic* Source) override;
    using TFillBasic::Fill;
    // The chosen kind, only when DoFill.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    // A solid blend is chosen.
    bool SolidFill() const override;
    // Kind, DoFill and every slot alike: the two write the same record.
    bool SameAs(const TFillLine& Other) const;
    // Kind, DoFill, then the blend, texture and hatch as fill-kind records.
    void Write(TWriter& Writer) const override;

private:
    bool FDoFill = true;
    // Kept inside the line fill rather than each on its own: every outer line has two line fills, and a layout of
    // many fields would otherwise pay three small allocations for each. Handed out for changing, as before.
    mutable TFillBlending FFillBlending;
    mutable TFillTexture FFillTexture;
    mutable TFillHatch FFillHatch;
};
