// The five fill kinds (none, picture, blend, texture, hatch), their records in layout files and the shared empty fill.
#pragma once

#include "drawing/gpblendfill.h"
#include "drawing/hatchfill.h"
#include "platform/gdiplus/gdiplus.h"

#include <QString>

#include <cstdint>
#include <memory>

class TGPTexture;
class TImageInfos;
class TMyGraphics;
class TReader;
class TWriter;

enum TFillType : uint8_t { ftNone, ftImage, ftBlending, ftTexture, ftHatched };

// The kind of a stored Integer: its low byte, 0 to 4; any other is the read error "Ungültiger Eigenschaftswert".
TFillType FillTypeFromStored(int32_t Stored);
// Fill-kind numbers of layouts before version 13 (none, blend, texture, picture, hatch), low byte taken.
TFillType ConvertOldFillType(int32_t Stored);

class TFillBasic;
// Deletes a fill unless it is the shared empty fill.
struct TFillDeleter {
    void operator()(TFillBasic* Fill) const;
};
// A fill as its holder owns it: never null, the shared empty fill standing for none.
using TFillPtr = std::unique_ptr<TFillBasic, TFillDeleter>;

class TFillBasic {
public:
    explicit TFillBasic(TFillType FillBGType) : FFillType(FillBGType) {}
    virtual ~TFillBasic() = default;
    TFillBasic(const TFillBasic&) = delete;
    TFillBasic& operator=(const TFillBasic&) = delete;

    TFillType FillType() const { return FFillType; }

    // Reads a kind and returns a new fill of that kind with its values; kind 0 is the shared empty fill.
    static TFillPtr Load(TReader& Reader);

    // The kind's own values after the kind number.
    virtual void ReadValues(TReader& Reader) {}
    // The empty fill clones to itself.
    virtual TFillPtr Clone() const;
    // Takes Source's values when it is of the same kind; otherwise nothing happens.
    virtual void Copy(const TFillBasic* Source) {}
    // Streifen is handed on by the fill descriptor; no kind acts on it.
    virtual void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) {}
    // One plain colour that a pen can draw.
    virtual bool SolidFill() const { return false; }
    virtual void RemoveImagePathInfos() {}
    // The kind as an Integer, then the kind's values.
    virtual void Write(TWriter& Writer) const;

    // The fill clipped to Path; the graphics' state is restored afterwards, also on failure.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path);

protected:
    TFillType FFillType;
};

// The one fill of kind ftNone: holders compare with it and never free it.
TFillBasic* EmptyFill();

class TFillImage : public TFillBasic {
public:
    TFillImage();
    explicit TFillImage(TReader& Reader);
    explicit TFillImage(const TImageInfos& Bild);
    explicit TFillImage(const TFillBasic* Source);
    // Loads the picture file.
    explicit TFillImage(const QString& Filename);
    ~TFillImage() override;

    TImageInfos& Bild() const { return *FBild; }
    void LoadFromFile(const QString& Filename);

    // Image infos read by the form of the current file version: from 36 on the current one, before it the older.
    void ReadValues(TReader& Reader) override;
    TFillPtr Clone() const override;
    void Copy(const TFillBasic* Source) override;
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    // Forgets the folder of the source picture.
    void RemoveImagePathInfos() override;
    void Write(TWriter& Writer) const override;

private:
    std::unique_ptr<TImageInfos> FBild;
};

class TFillBlending : public TFillBasic {
public:
    TFillBlending();
    explicit TFillBlending(TReader& Reader);
    // The old colour record: each colour with its alpha, the gradient kind.
    explicit TFillBlending(const TColorInfo& ColorInfo);
    TFillBlending(TBlendFillType FillType, TARGB Color1, TARGB Color2);
    // bfColor1 with both colours Color.
    explicit TFillBlending(TARGB Color);
    explicit TFillBlending(const TFillBasic* Source);

    TBlendInfo& BlendInfo() { return FBlendInfo; }
    const TBlendInfo& BlendInfo() const { return FBlendInfo; }
    void SetSolidColor(TARGB Color);
    // The colour a pen draws a solid blend with: Color1 for bfColor1, Color2 otherwise.
    TARGB SolidColor() const;

    // Colour records of layouts before version 13: version 2; versions 3 to 9 and 10 to 12 by the current file version.
    void ReadV2(TReader& Reader);
    void ReadV12(TReader& Reader);

    void ReadValues(TReader& Reader) override;
    TFillPtr Clone() const override;
    void Copy(const TFillBasic* Source) override;
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    // bfColor1 and bfColor2 paint one colour.
    bool SolidFill() const override;
    void Write(TWriter& Writer) const override;

private:
    TBlendInfo FBlendInfo;
};

// Refers to an entry of the program's texture list, which it never owns.
class TFillTexture : public TFillBasic {
public:
    // The placeholder texture.
    TFillTexture();
    explicit TFillTexture(TReader& Reader);
    // The texture of that name, else the placeholder.
    explicit TFillTexture(const QString& MusterName);
    explicit TFillTexture(const TFillBasic* Source);

    TGPTexture* Texture() const { return FTexture; }
    void SetTexture(TGPTexture* Value);
    QString MusterName() const;
    // A name other than the current one looks the texture up by name.
    void SetMusterName(const QString& Value);

    // The texture ident alone (hash, size), as pattern element fills store it. An ident the list lacks
    // paints the placeholder but is written back as it was read, so saving again does not lose which
    // texture the layout asked for.
    void ReadIdent(TReader& Reader);
    void WriteIdent(TWriter& Writer) const;

    // The same texture, and the same ident kept for writing.
    bool SameAs(const TFillTexture& Other) const;

    void ReadValues(TReader& Reader) override { ReadIdent(Reader); }
    TFillPtr Clone() const override;
    void Copy(const TFillBasic* Source) override;
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void Write(TWriter& Writer) const override;

private:
    TGPTexture* FTexture;
    bool FKeepIdent = false;
    uint32_t FKeptHash = 0;
    uint32_t FKeptSize = 0;
};

class TFillHatch : public TFillBasic {
public:
    TFillHatch();
    explicit TFillHatch(TReader& Reader);
    // The old hatch record: style, each colour with its alpha.
    explicit TFillHatch(const THatchInfo& HatchInfo);
    explicit TFillHatch(const TFillBasic* Source);
    TFillHatch(THatchStyle Style, TARGB ForeColor, TARGB BackColor);

    TGPHatchInfo& HatchInfo() { return FHatchInfo; }
    const TGPHatchInfo& HatchInfo() const { return FHatchInfo; }

    void ReadValues(TReader& Reader) override;
    TFillPtr Clone() const override;
    void Copy(const TFillBasic* Source) override;
    using TFillBasic::Fill;
    // A hatch brush on the device's pixel grid, neither as a texture nor turned.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen) override;
    void Write(TWriter& Writer) const override;

private:
    TGPHatchInfo FHatchInfo;
};
