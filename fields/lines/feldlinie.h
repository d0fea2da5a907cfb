// The line field: a horizontal or vertical line or a rectangular line frame, a blended band with pattern elements.
#pragma once

#include "document/fieldbase/feldbasis.h"
#include "drawing/blendfill.h"

enum TLinienType : int32_t { ltRahmen, ltHLinie, ltVLinie };
constexpr int LinienTypeLast = ltVLinie;
enum TMusterType : int32_t { mtKeins, mtRechteck, mtOval, mtRaute, mtSechseck, mtSchraeg1, mtSchraeg2 };
constexpr int MusterTypeLast = mtSchraeg2;

// A run never holds more elements than this; more only come from damaged or absurd values.
constexpr int MaxLinienElemente = 20000;

// What the line frame offers: a width of up to 50 mm (in tenths); pattern elements of 10 to 100 % of the width, 10 to
// 400 % of that long and as far apart. A line read from a file comes into these ranges.
constexpr TStoredRange LinienDickeRange{0, 500};
constexpr TStoredIntRange LinienMDickeRange{10, 100};
constexpr TStoredIntRange LinienMLaengeRange{10, 400};
constexpr TStoredIntRange LinienMAbstandRange{10, 400};

// A blend of an old colour record that paints one colour; the colour as ARGB.
bool IsSolidColorInfo(const TColorInfo& Info);
TARGB SolidColorInfoColor(const TColorInfo& Info);

class TFeldLinie : public TFeldBasis {
public:
    TFeldLinie(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldLinie(const TFeldLinie* Source);
    TFeldLinie(const TFeldLinie* Source, float OffsetX, float OffsetY);

    void AssignValues(const TFeldLinie& Source);

    QString GetTypName() const override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;

    void DrawLinie(TMyGraphics& Graphics, const TGPRectF& OutRect);
    // One line's band and elements; OutRect clips everything, LineRect is the band.
    void PaintHorzLine(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect, TMusterType Typ,
                       bool FramePart, bool Reverse);
    void PaintVertLine(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect, TMusterType Typ,
                       bool FramePart, bool Reverse);

    TLinienType LinienType() const { return FLinienType; }
    void SetLinienType(TLinienType Value) { FLinienType = Value; }
    float Dicke() const { return FDicke; }
    void SetDicke(float Value) { FDicke = Value; }
    bool Hintergrund() const { return FHintergrund; }
    void SetHintergrund(bool Value) { FHintergrund = Value; }
    const TColorInfo& HFuellung() const { return FHFuellung; }
    void SetHFuellung(const TColorInfo& Value) { FHFuellung = Value; }
    bool Muster() const { return FMuster; }
    void SetMuster(bool Value) { FMuster = Value; }
    TMusterType MusterType() const { return FMusterType; }
    void SetMusterType(TMusterType Value) { FMusterType = Value; }
    const TColorInfo& MFuellung() const { return FMFuellung; }
    void SetMFuellung(const TColorInfo& Value) { FMFuellung = Value; }
    int MusterDicke() const { return FMDicke; }
    void SetMusterDicke(int Value) { FMDicke = Value; }
    int MusterLaenge() const { return FMLaenge; }
    void SetMusterLaenge(int Value) { FMLaenge = Value; }
    int MusterAbstand() const { return FMAbstand; }
    void SetMusterAbstand(int Value) { FMAbstand = Value; }

    // Elements the last PaintHorzLine or PaintVertLine added (for tests of the caps).
    int LastElementCount() const { return FLastElementCount; }

private:
    void readColorInfo(TReader& Reader, TColorInfo& Info);
    void paintBand(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect, bool FramePart,
                   bool Vertical);

    TLinienType FLinienType = ltHLinie;
    float FDicke = 50;
    bool FHintergrund = true;
    TColorInfo FHFuellung{0x0000FF, 255, 0x00FFFF, 255, bfHorz, true};
    bool FMuster = false;
    TMusterType FMusterType = mtKeins;
    TColorInfo FMFuellung{0x00FFFF, 255, 0x0000FF, 255, bfHorz, true};
    int FMDicke = 100;
    int FMLaenge = 200;
    int FMAbstand = 200;
    int FLastElementCount = 0;
};
