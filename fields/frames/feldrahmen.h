// The frame field: a rectangle framed by lines, a picture frame, symbols or pattern lines, with its inside.
#pragma once

#include "document/fieldbase/feldbasis.h"
#include "fields/frames/rahmensymbole.h"
#include "fields/frames/rmusterinfo.h"
#include "foundation/programtypes.h"

#include <QImage>

#include <array>
#include <memory>
#include <vector>

// Declares the frame field, whose frame is one of several kinds drawn around an inside with an
// optional fill and picture. The values of all kinds exist side by side, so switching the kind
// loses none of them in memory, while a file record holds just the current kind's section.
// Accessors hand out plain pointers to objects the field keeps owning. Reading brings stored
// lengths and sizes into the ranges given here, and painting results are cached until ResetPaths
// drops them.
class TFillInfo;
class TImageInfos;
class TRahmenInfos;
class TShapeInfo;

// The numbers are stored in files, so their order is fixed. A new kind goes at the end, moves
// RahmenTypeLast and needs its case in both the writing and the reading of the kind section.
enum TRahmenType : int32_t { rtLinien, rtBild, rtSymbol, rtMuster, rtSchmuck };
// The upper bound when a stored kind is read; it has to name the last enumerator.
constexpr int RahmenTypeLast = rtSchmuck;
// The bevel of a picture frame.
enum TRBRahmenType : int32_t { brtFlach, brtErhoben, brtVertieft };
// Bounds the stored bevel in the same way and has to follow the enumeration.
constexpr int RBRahmenTypeLast = brtVertieft;

// What the frame-field frame offers, lengths in tenths of a millimetre: a picture frame up to 99 mm wide, symbols at
// most 10 mm apart, shrunk to 20 to 80 %. A frame read from a file comes into these ranges.
constexpr TStoredIntRange RahmenBreiteRange{0, 990};
// Whole tenths of a millimetre, so a stored 100 means 10 mm.
constexpr TStoredIntRange SymbolAbstandRange{0, 100};
// Percent of the full symbol size; the lower bound keeps a stored zero from shrinking symbols to
// nothing.
constexpr TStoredIntRange SymbolGroesseRange{20, 80};

class TFeldRahmen : public TFeldBasis {
public:
    TFeldRahmen(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // Copies own their objects, but share the picture frame's image with Source.
    explicit TFeldRahmen(const TFeldRahmen* Source);
    TFeldRahmen(const TFeldRahmen* Source, float OffsetX, float OffsetY);
    ~TFeldRahmen() override;

    // Every value of Source but the inner rectangle; owned objects are copied.
    void AssignValues(const TFeldRahmen& Source);

    QString GetTypName() const override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    // Takes the common values from a field of any type and the frame values only from another
    // frame field.
    void CopyValues(const TFeldBasis& Source) override;
    void GetUsedFonts() override;
    bool HasFilling() const override;
    // Makes the image file the inner fill and turns filling on, even if it was off.
    void NewFilling(const QString& Filename) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    // Has to run after changes that the caches can't be trusted to survive, as copying and reading
    // do; the simple setters below don't call it.
    void ResetPaths() override;
    void UpdateUsedResources() override;

    // The frame of the kind into OutRect (centred on the origin while painting).
    void PaintRahmen(TMyGraphics& Graphics, const TGPRectF& OutRect);
    void PaintInnen(TMyGraphics& Graphics, const TGPRectF& Rect);
    void PaintLinienRahmen(TMyGraphics& Graphics, const TGPRectF& R);
    void PaintBilderRahmen(TMyGraphics& Graphics, const TGPRectF& R);
    void PaintSymbolRahmen(TMyGraphics& Graphics, const TGPRectF& R);
    void PaintMusterRahmen(TMyGraphics& Graphics, const TGPRectF& R);
    void PaintZeichenSymbole(TMyGraphics& Graphics, const TGPRectF& R);
    void PaintEMFSymbole(TMyGraphics& Graphics, const TGPRectF& R);
    void PaintShapeSymbole(TMyGraphics& Graphics, const TGPRectF& R);

    void CreateMetaInfoH(const QByteArray& EMF, int Width, int Height);
    void CreateMetaInfoV(const QByteArray& EMF, int Width, int Height);
    // Afterwards SMetaInfoV returns null, and the record stores a single false in its place.
    void FreeMetaInfoV() { FRSMetaInfoV.reset(); }
    void ChangeMusterInfosSize(float) {}

    // --- Properties
    TRahmenType RahmenType() const { return FRahmenType; }
    // Changes the kind alone; the values of the former kind stay and return when it is chosen
    // again.
    void SetRahmenType(TRahmenType Value) { FRahmenType = Value; }
    const TGPRectF& InnerRect() const { return FInnerRect; }
    // Never null once constructed, like the other owned objects apart from the image and the
    // metafile infos. The field keeps ownership.
    TRahmenInfos* LinienInfos() const { return FRahmenInfos.get(); }
    TRMusterInfos* MusterInfos() const { return FRMusterInfos.get(); }
    TRBRahmenType BilderRahmenType() const { return FRBRahmenType; }
    void SetBilderRahmenType(TRBRahmenType Value) { FRBRahmenType = Value; }
    int BilderRahmenBreite() const { return FRahmenBreite; }
    // Stores the value as given, in tenths of a millimetre; the range is applied when a record is
    // read.
    void SetBilderRahmenBreite(int Value) { FRahmenBreite = Value; }
    int BilderRahmenFuellung() const { return FRFuellung; }
    void SetBilderRahmenFuellung(int Value) { FRFuellung = Value; }
    TColor BilderRahmenFarbe() const { return FRFarbe; }
    void SetBilderRahmenFarbe(TColor Value) { FRFarbe = Value; }
    const QString& BilderRahmenName() const { return FRMusterName; }
    // Loads the texture at once. If it can't be found, both the name and the image end up empty.
    void SetBilderRahmenName(const QString& Value);
    // Null while no texture is set; the pointer is valid until the name changes or values are
    // copied in.
    TGPBitmap* BilderRahmenImage() const { return FRMusterImage.get(); }
    bool FuellungInnen() const { return FFuellInnen; }
    void SetFuellungInnen(bool Value) { FFuellInnen = Value; }
    TFillInfo* InnerFill() const { return FInnerFill.get(); }
    TImageInfos* InnerBild() const { return FInnerBild.get(); }
    bool ZeigeBild() const { return FZeigeBild; }
    void SetZeigeBild(bool Value) { FZeigeBild = Value; }
    bool RahmenAnBild() const { return FRahmenAnBild; }
    void SetRahmenAnBild(bool Value) { FRahmenAnBild = Value; }
    THAlignment HBildAusr() const { return FHBildAusr; }
    void SetHBildAusr(THAlignment Value) { FHBildAusr = Value; }
    TVAlignment VBildAusr() const { return FVBildAusr; }
    void SetVBildAusr(TVAlignment Value) { FVBildAusr = Value; }
    TRSymbolArt SymbolArt() const { return FRSymbolArt; }
    void SetSymbolArt(TRSymbolArt Value) { FRSymbolArt = Value; }
    TRSFontChar* SFontCharH() const { return FRSFontCharH.get(); }
    TRSFontChar* SFontCharV() const { return FRSFontCharV.get(); }
    bool SFontVert() const { return FRSFontVert; }
    void SetSFontVert(bool Value) { FRSFontVert = Value; }
    // Null until a metafile is set or read. CreateMetaInfoH replaces the object, so a pointer kept
    // from before becomes invalid.
    TRSMetaInfo* SMetaInfoH() const { return FRSMetaInfoH.get(); }
    TRSMetaInfo* SMetaInfoV() const { return FRSMetaInfoV.get(); }
    bool SShapeVert() const { return FRSShapeVert; }
    void SetSShapeVert(bool Value) { FRSShapeVert = Value; }
    TShapeInfo* SShapeInfoH() const { return FRSShapeInfoH.get(); }
    TShapeInfo* SShapeInfoV() const { return FRSShapeInfoV.get(); }
    bool SSpiegeln() const { return FRSSpiegeln; }
    void SetSSpiegeln(bool Value) { FRSSpiegeln = Value; }
    int SMinAbstand() const { return FRSMinAbstand; }
    void SetSMinAbstand(int Value) { FRSMinAbstand = Value; }
    bool SFixAbstand() const { return FRSFixAbstand; }
    void SetSFixAbstand(bool Value) { FRSFixAbstand = Value; }
    TRSVarGroesse SVarGroesse() const { return FRSVarGroesse; }
    void SetSVarGroesse(TRSVarGroesse Value) { FRSVarGroesse = Value; }
    int SMinGroesse() const { return FRSMinGroesse; }
    void SetSMinGroesse(int Value) { FRSMinGroesse = Value; }

    // How often the caches were rebuilt (for tests of the caches).
    int SymbolPathBuilds() const { return FSymbolPathBuilds; }
    int MusterBitmapBuilds() const { return FMusterBitmapBuilds; }

private:
    // Has to run first in each constructor, before anything uses the owned objects.
    void createOwnedObjects();
    void readV35(TReader& Reader);
    void readV12(TReader& Reader);
    // current is true for the newest layout and matters only to the symbol section, which is
    // shorter in older records.
    void readKindSection(TReader& Reader, bool current);
    void readSymbolSection(TReader& Reader, bool current);
    void writeKindSection(TWriter& Writer) const;
    // Returns null when the stored flag says there is no symbol. The flag is consumed here, so the
    // info's constructor starts behind it.
    static std::unique_ptr<TRSMetaInfo> readMetaInfo(TReader& Reader);
    // A coloured pattern line on R; False when it is skipped (too small for one colour sequence).
    bool paintColoredMuster(TMyGraphics& Graphics, const TRMusterInfo& Info, int Index, const TGPRectF& R);
    // The character's path at the graphics' zoom, kept until the character, the zoom or the paths change.
    const TGPGraphicsPath& symbolPath(TMyGraphics& Graphics, const TRSFontChar& Char, int Slot);

    TRahmenType FRahmenType = rtLinien;
    // Neither stored in the record nor copied.
    TGPRectF FInnerRect;
    bool FFuellInnen = false;
    std::unique_ptr<TFillInfo> FInnerFill;
    std::unique_ptr<TImageInfos> FInnerBild;
    bool FZeigeBild = false;
    bool FRahmenAnBild = false;
    THAlignment FHBildAusr = halCenter;
    TVAlignment FVBildAusr = valCenter;
    std::unique_ptr<TRahmenInfos> FRahmenInfos;
    std::unique_ptr<TRMusterInfos> FRMusterInfos;
    TRBRahmenType FRBRahmenType = brtErhoben;
    // Tenths of a millimetre, so the default is 5 mm.
    int FRahmenBreite = 50;
    int FRFuellung = fueVerlauf;
    TColor FRFarbe = 0xC0C0C0;
    QString FRMusterName;
    // Shared so that copies of a field need not load or hold the texture twice. It is not stored;
    // reading gets it back through the name.
    std::shared_ptr<TGPBitmap> FRMusterImage;
    TRSymbolArt FRSymbolArt = rsaTTFont;
    bool FRSFontVert = false;
    std::unique_ptr<TRSFontChar> FRSFontCharH;
    std::unique_ptr<TRSFontChar> FRSFontCharV;
    std::unique_ptr<TRSMetaInfo> FRSMetaInfoH;
    std::unique_ptr<TRSMetaInfo> FRSMetaInfoV;
    bool FRSShapeVert = false;
    std::unique_ptr<TShapeInfo> FRSShapeInfoH;
    std::unique_ptr<TShapeInfo> FRSShapeInfoV;
    bool FRSSpiegeln = true;
    // Half a millimetre by default.
    int FRSMinAbstand = 5;
    bool FRSFixAbstand = false;
    TRSVarGroesse FRSVarGroesse = rsvGleich;
    // Percent, within SymbolGroesseRange.
    int FRSMinGroesse = 50;

    // Caches of what painting would otherwise rebuild every time.
    struct TSymbolPathCache {
        // Character and zoom tell what the path was made for. A null path means an empty slot,
        // whatever these two hold.
        TRSFontChar Char;
        float Faktor = 0;
        std::unique_ptr<TGPGraphicsPath> Path;
    };
    // Two slots, so that two different characters can be kept at the same time instead of
    // displacing each other.
    std::array<TSymbolPathCache, 2> FSymbolPaths;
    struct TMusterBitmapCache {
        // The pattern line and rectangle the bitmaps belong to; both are kept by value, so later
        // changes to the field's pattern lines don't alter them.
        TRMusterInfo Info;
        TGPRectF Rect;
        // Lets a line too small to draw be told apart from one with bitmaps.
        bool Skipped = false;
        std::array<std::shared_ptr<TGPBitmap>, 4> Sides;
    };
    // ResetPaths empties the whole list, unlike the symbol slots, which stay and only lose their
    // paths.
    std::vector<TMusterBitmapCache> FMusterBitmaps;
    int FSymbolPathBuilds = 0;
    int FMusterBitmapBuilds = 0;
};
