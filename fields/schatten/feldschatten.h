// The shadow of a field: a drop shadow, a glow or a coloured halo around the outline the field hands it.
#pragma once

#include "document/fieldbase/feldschattenbasis.h"
#include "fills/patheffects.h"
#include "platform/wintypes.h"

#include <cstdint>

enum TSchattenArt : uint8_t { saKeine, saSchatten, saGluehen, saVerlauf };

class TFeldSchatten : public TFeldSchattenBasis {
public:
    TFeldSchatten() = default;
    explicit TFeldSchatten(const TFeldSchatten& Source) : TFeldSchattenBasis() { Assign(Source); }
    TFeldSchatten& operator=(const TFeldSchatten&) = delete;

    int Art() const override { return int(FSchattenArt); }
    void Assign(const TFeldSchattenBasis& Source) override;
    // Integer kind, Integer direction, Float width, the three colours as 64-bit integer values, Boolean hard.
    void Read(TReader& Reader) override;
    void Write(TWriter& Writer) const override;
    // Glow and halo only ever show outside the path: the path is cut out of the clip first.
    void Paint(TMyGraphics& Graphics, const TGPGraphicsPath& Path, float Angle) const override;

    TSchattenArt SchattenArt() const { return FSchattenArt; }
    void SetArt(TSchattenArt Value) { FSchattenArt = Value; }
    TGPShadowDirection Richtung() const { return FSchattenRichtung; }
    void SetRichtung(TGPShadowDirection Value) { FSchattenRichtung = Value; }
    float Breite() const { return FBreite; }
    void SetBreite(float Value) { FBreite = Value; }
    TARGB SchattenFarbe() const { return FSchattenFarbe; }
    void SetSchattenFarbe(TARGB Value) { FSchattenFarbe = Value; }
    TARGB GluehFarbe() const { return FGluehFarbe; }
    void SetGluehFarbe(TARGB Value) { FGluehFarbe = Value; }
    TARGB VerlaufFarbe() const { return FVerlaufFarbe; }
    void SetVerlaufFarbe(TARGB Value) { FVerlaufFarbe = Value; }
    bool HarterSchatten() const { return FHarterSchatten; }
    void SetHarterSchatten(bool Value) { FHarterSchatten = Value; }

private:
    void paintBorder(TMyGraphics& Graphics, const TGPGraphicsPath& Path, float Angle, TARGB Color,
                     float CoreFraction) const;

    TSchattenArt FSchattenArt = saKeine;
    TGPShadowDirection FSchattenRichtung = sdBottomRight;
    float FBreite = 20;
    TARGB FSchattenFarbe = 0xCC808080;
    TARGB FGluehFarbe = 0xCCC0C0C0;
    TARGB FVerlaufFarbe = 0xFF0000FF;
    bool FHarterSchatten = false;
};

// Makes TFeldSchatten the shadow every new field gets; called once at start.
void InstallFeldSchatten();
