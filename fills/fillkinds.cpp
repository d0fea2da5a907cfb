// Fill kinds: the factory, reading and writing each kind, copying, cloning and painting into rectangles and paths.
#include "fills/fillkinds.h"

#include "drawing/imagefilter/imageinfos.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/textures/textures.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

namespace {

// Red, green and blue from the low three bytes of a Windows colour, with the stored alpha.
TARGB WithAlpha(TColor color, uint8_t alpha)
{
    // A Windows colour holds red in its lowest byte: 0x000080FF with alpha 0x40 gives red 0xFF,
    // green 0x80, blue 0, that is 0x40FF8000.
    return MakeARGB(alpha, int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Null when the source is null or of another kind, so a Copy built on it leaves its target
// unchanged in both cases.
template <typename Kind>
const Kind* SameKind(const TFillBasic* source)
{
    return dynamic_cast<const Kind*>(source);
}

} // namespace

TFillType FillTypeFromStored(int32_t Stored)
{
    // The higher bytes are ignored: 258 (0x102) gives 2, ftBlending, while 5 is refused. The mask
    // also rules out negative values, so one upper bound is enough.
    const int kind = Stored & 0xFF;
    if (kind > ftHatched)
        throw EReadError(errmsg::InvalidPropertyValue());
    return TFillType(kind);
}

// The old numbers differ from TFillType: an old 1 is a blend, but 1 is ftImage today, so a plain
// cast would swap kinds. Unlike FillTypeFromStored, an unknown number becomes ftNone instead of an
// error.
TFillType ConvertOldFillType(int32_t Stored)
{
    switch (Stored & 0xFF) {
    case 1: return ftBlending;
    case 2: return ftTexture;
    case 3: return ftImage;
    case 4: return ftHatched;
    default: return ftNone;
    }
}

void TFillDeleter::operator()(TFillBasic* Fill) const
{
    // Several holders may own the empty fill at once and it is a static object, so deleting it
    // would be undefined behaviour.
    if (Fill != EmptyFill())
        delete Fill;
}

TFillBasic* EmptyFill()
{
    // Created on the first call and the same object ever after, which lets holders recognise it by
    // comparing addresses.
    static TFillBasic empty(ftNone);
    return &empty;
}

// ---- TFillBasic

TFillPtr TFillBasic::Load(TReader& Reader)
{
    // The kind number is consumed here, so the reader constructors below start directly at the
    // kind's own values.
    switch (FillTypeFromStored(Reader.ReadInteger())) {
    case ftImage: return TFillPtr(new TFillImage(Reader));
    case ftBlending: return TFillPtr(new TFillBlending(Reader));
    case ftTexture: return TFillPtr(new TFillTexture(Reader));
    case ftHatched: return TFillPtr(new TFillHatch(Reader));
    case ftNone: break;
    }
    return TFillPtr(EmptyFill());
}

// A derived kind that does not override this clones to the empty fill and loses its values.
TFillPtr TFillBasic::Clone() const
{
    return TFillPtr(EmptyFill());
}

void TFillBasic::Write(TWriter& Writer) const
{
    // The overrides in this file call this before writing their values, as Load needs the number
    // first to choose the class.
    Writer.WriteInteger(int32_t(FFillType));
}

void TFillBasic::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
{
    if (!Graphics || !Path)
        return;
    TGraphicsStateGuard state(Graphics);
    // Intersecting keeps a clip the caller has already set; replacing it would let the fill paint
    // outside that area. The guard must be created before this line, or the narrowed clip would be
    // what it restores.
    Graphics->SetClip(Path, CombineModeIntersect);
    // The virtual overload, so the actual kind paints.
    Fill(Graphics, FillRect, false);
}

// ---- TFillImage

TFillImage::TFillImage() : TFillBasic(ftImage), FBild(std::make_unique<TImageInfos>()) {}

// The default constructor runs first, so FBild exists when the values are read into it.
TFillImage::TFillImage(TReader& Reader) : TFillImage()
{
    ReadValues(Reader);
}

TFillImage::TFillImage(const TImageInfos& Bild) : TFillImage()
{
    FBild->Assign(Bild);
}

TFillImage::TFillImage(const TFillBasic* Source) : TFillImage()
{
    Copy(Source);
}

TFillImage::TFillImage(const QString& Filename) : TFillImage()
{
    LoadFromFile(Filename);
}

// Defined here, where TImageInfos is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TFillImage::~TFillImage() = default;

void TFillImage::LoadFromFile(const QString& Filename)
{
    FBild->LoadFromFile(Filename);
}

void TFillImage::ReadValues(TReader& Reader)
{
    // FileVersion is shared state and not a parameter: it must hold the version of the layout
    // being read before a picture fill is loaded.
    if (FileVersion >= 36)
        FBild->Read(Reader, FileVersion, false, false);
    else
        FBild->ReadBis35(Reader, FileVersion, false, false);
}

TFillPtr TFillImage::Clone() const
{
    return TFillPtr(new TFillImage(this));
}

void TFillImage::Copy(const TFillBasic* Source)
{
    if (const auto* image = SameKind<TFillImage>(Source))
        FBild->Assign(*image->FBild);
}

void TFillImage::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    if (Graphics)
        FBild->Paint(Graphics, FillRect, false);
}

void TFillImage::RemoveImagePathInfos()
{
    FBild->RemovePathInfo();
}

void TFillImage::Write(TWriter& Writer) const
{
    TFillBasic::Write(Writer);
    FBild->Write(Writer);
}

// ---- TFillBlending

TFillBlending::TFillBlending() : TFillBasic(ftBlending) {}

TFillBlending::TFillBlending(TReader& Reader) : TFillBlending()
{
    ReadValues(Reader);
}

TFillBlending::TFillBlending(const TColorInfo& ColorInfo) : TFillBlending()
{
    FBlendInfo.Copy(ColorInfo);
}

TFillBlending::TFillBlending(TBlendFillType FillType, TARGB Color1, TARGB Color2)
    : TFillBasic(ftBlending), FBlendInfo(FillType, Color1, Color2)
{
}

TFillBlending::TFillBlending(TARGB Color) : TFillBlending(bfColor1, Color, Color) {}

TFillBlending::TFillBlending(const TFillBasic* Source) : TFillBlending()
{
    Copy(Source);
}

void TFillBlending::SetSolidColor(TARGB Color)
{
    // Replaces the whole blend, so nothing of an earlier gradient remains. Both colours are set,
    // and SolidColor returns Color whichever one it picks.
    FBlendInfo = TBlendInfo(bfColor1, Color, Color);
}

// Meaningful only while SolidFill is true; for a gradient it would just return the second colour.
TARGB TFillBlending::SolidColor() const
{
    return FBlendInfo.Fill() == bfColor1 ? FBlendInfo.Color1() : FBlendInfo.Color2();
}

void TFillBlending::ReadV2(TReader& Reader)
{
    FBlendInfo.ReadV2(Reader);
}

void TFillBlending::ReadV12(TReader& Reader)
{
    if (FileVersion < 10)
        FBlendInfo.ReadV3(Reader);
    else
        FBlendInfo.ReadV10(Reader);
}

void TFillBlending::ReadValues(TReader& Reader)
{
    FBlendInfo.Read(Reader);
}

TFillPtr TFillBlending::Clone() const
{
    return TFillPtr(new TFillBlending(this));
}

void TFillBlending::Copy(const TFillBasic* Source)
{
    if (const auto* blending = SameKind<TFillBlending>(Source))
        FBlendInfo.Copy(blending->FBlendInfo);
}

void TFillBlending::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    BlendFillRect(Graphics, FillRect, FBlendInfo);
}

bool TFillBlending::SolidFill() const
{
    // Relies on the order of TBlendFillType: the one-colour kinds must stay before bfVert. A new
    // gradient kind placed before it would be drawn as a plain colour.
    return FBlendInfo.Fill() < bfVert;
}

void TFillBlending::Write(TWriter& Writer) const
{
    TFillBasic::Write(Writer);
    FBlendInfo.Write(Writer);
}

// ---- TFillTexture

TFillTexture::TFillTexture() : TFillBasic(ftTexture), FTexture(TGPTextures::Placeholder()) {}

TFillTexture::TFillTexture(TReader& Reader) : TFillTexture()
{
    ReadValues(Reader);
}

TFillTexture::TFillTexture(const QString& MusterName) : TFillTexture()
{
    FTexture = GPTextures().FindTexture(MusterName);
}

TFillTexture::TFillTexture(const TFillBasic* Source) : TFillTexture()
{
    Copy(Source);
}

void TFillTexture::SetTexture(TGPTexture* Value)
{
    // FTexture is never null, which MusterName, Fill and WriteIdent rely on when they use it
    // unchecked.
    FTexture = Value ? Value : TGPTextures::Placeholder();
    // A texture chosen on purpose replaces the remembered ident; otherwise WriteIdent would go on
    // writing the old one.
    FKeepIdent = false;
}

QString TFillTexture::MusterName() const
{
    return FTexture->Name();
}

void TFillTexture::SetMusterName(const QString& Value)
{
    // Setting the name already shown changes nothing. This matters for a missing texture: its name
    // is the placeholder's, and setting that again must not drop the kept ident.
    if (Value != FTexture->Name())
        SetTexture(GPTextures().FindTexture(Value));
}

void TFillTexture::ReadIdent(TReader& Reader)
{
    uint32_t hash = 0, size = 0;
    ReadPictureIdent(Reader, hash, size);
    FTexture = GPTextures().GetItem(hash, size);
    // Kept only if the lookup ended at the placeholder and the ident is not all zero. Hash 7 with
    // size 0 is still kept; 0 and 0 is not, and then the placeholder writes its own ident.
    FKeepIdent = FTexture == TGPTextures::Placeholder() && (hash != 0 || size != 0);
    FKeptHash = hash;
    FKeptSize = size;
}

TFillPtr TFillTexture::Clone() const
{
    return TFillPtr(new TFillTexture(this));
}

bool TFillTexture::SameAs(const TFillTexture& Other) const
{
    // Two missing textures share the placeholder pointer, so only the kept hash and size tell them
    // apart.
    return FTexture == Other.FTexture && FKeepIdent == Other.FKeepIdent && FKeptHash == Other.FKeptHash
           && FKeptSize == Other.FKeptSize;
}

void TFillTexture::Copy(const TFillBasic* Source)
{
    if (const auto* texture = SameKind<TFillTexture>(Source)) {
        // Only the pointer is taken over, as the entry belongs to the texture list. The ident goes
        // with it, so a clone of a missing texture is also written back as it was read.
        FTexture = texture->FTexture;
        FKeepIdent = texture->FKeepIdent;
        FKeptHash = texture->FKeptHash;
        FKeptSize = texture->FKeptSize;
    }
}

void TFillTexture::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    FTexture->Fill(Graphics, FillRect, false);
}

void TFillTexture::Write(TWriter& Writer) const
{
    TFillBasic::Write(Writer);
    WriteIdent(Writer);
}

void TFillTexture::WriteIdent(TWriter& Writer) const
{
    if (FKeepIdent) {
        // Hash before size, the order in which ReadIdent takes them.
        WriteUnsigned(Writer, FKeptHash);
        WriteUnsigned(Writer, FKeptSize);
    } else {
        FTexture->WriteIdent(Writer);
    }
}

// ---- TFillHatch

TFillHatch::TFillHatch() : TFillBasic(ftHatched) {}

TFillHatch::TFillHatch(TReader& Reader) : TFillHatch()
{
    ReadValues(Reader);
}

// The old record keeps colour and alpha apart; WithAlpha joins them and puts red and blue in ARGB
// order.
TFillHatch::TFillHatch(const THatchInfo& HatchInfo)
    : TFillBasic(ftHatched), FHatchInfo(HatchInfo.hiHatchStyle, WithAlpha(HatchInfo.hiForeColor, HatchInfo.hiForeAlpha),
                                        WithAlpha(HatchInfo.hiBackColor, HatchInfo.hiBackAlpha))
{
}

TFillHatch::TFillHatch(const TFillBasic* Source) : TFillHatch()
{
    Copy(Source);
}

TFillHatch::TFillHatch(THatchStyle Style, TARGB ForeColor, TARGB BackColor)
    : TFillBasic(ftHatched), FHatchInfo(Style, ForeColor, BackColor)
{
}

void TFillHatch::ReadValues(TReader& Reader)
{
    FHatchInfo.ReadV13(Reader);
}

TFillPtr TFillHatch::Clone() const
{
    return TFillPtr(new TFillHatch(this));
}

void TFillHatch::Copy(const TFillBasic* Source)
{
    // Copies into the present hatch info, so references handed out by HatchInfo() stay valid.
    if (const auto* hatch = SameKind<TFillHatch>(Source))
        FHatchInfo.Copy(hatch->FHatchInfo);
}

void TFillHatch::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    HatchFillRectInfo(Graphics, FillRect, FHatchInfo, false, false);
}

void TFillHatch::Write(TWriter& Writer) const
{
    // The kind number first, then the hatch values, matching what Load and ReadValues consume.
    TFillBasic::Write(Writer);
    FHatchInfo.Write(Writer);
}
