// Base of the image filter steps, their type numbers and captions, the simple strength effects and the missing-picture placeholder.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class TReader;
class TWriter;
class TImageInfos;

// Stream type identifiers of the steps; the numbers are part of the layout file format.
enum TBildFilterTyp : uint8_t {
    bft_OriginalBild = 0,
    bft_Ausgabe = 1,
    bft_Helligkeit = 2,
    bft_Farben = 3,
    bft_Transparenz = 4,
    bft_Deckungsgrad = 5,
    bft_SepiaMono = 6,
    bft_SepiaColor = 7,
    bft_Emboss = 8,
    bft_SplitBlur = 9,
    bft_GaussianBlur = 10,
    bft_NoiseMono = 11,
    bft_NoiseColor = 12,
    bft_Mosaik = 13,
    bft_Triangle = 14,
    bft_RippleTri = 15,
    bft_RippleTooth = 16,
    bft_RippleRandom = 17,
    bft_Posterize = 18,
    bft_Solarise = 19,
    bft_Solarise3 = 20,
    bft_Inverse = 21,
    bft_EdgeDetection = 22,
    bft_Cartoon = 23,
    bft_OilPainting = 24,
    bft_ColorAverage = 25,
    bft_ColorSubstitution = 26,
    bft_SwapColors = 27,
    bft_Bitonal = 28,
    bft_Distortion = 29,
    bft_Blur = 30,
    bft_Motion = 31,
    bft_HighPass = 32,
    bft_Sharpen = 33,
    bft_Soften = 34,
    bft_DilateAndErode = 35,
    bft_StainedGlass = 36,
    bft_FuzzyBlur = 37,
    bft_AbstractColors = 38,
};
constexpr int FirstEffektTyp = bft_Helligkeit;
constexpr int LastEffektTyp = bft_AbstractColors;

// The caption of an effect step ("" for the source and output steps).
QString BildFilterCaption(TBildFilterTyp typ);

// Colours of the steps go to the stream as Int64 of their unsigned number, so opaque ones take the 8-byte form.
void WriteFilterColor(TWriter& writer, TARGB color);
TARGB ReadFilterColor(TReader& reader);

// One entry of the effect menu the image dialog offers.
struct TBildFilterMenuEntry {
    QString Caption;
    int Tag;
};
// The effect menu in its display order: 37 entries, identifiers 2 to 38 each once.
QList<TBildFilterMenuEntry> BildFilterMenuEntries();

// A step of an image filter chain. Apply receives the picture and returns the result: the same
// picture changed or a new one; the caller keeps only what is returned.
class TBildFilterBasis {
public:
    TBildFilterBasis(TBildFilterTyp filterTyp, TImageInfos* parent) : FFilterTyp(filterTyp), FParent(parent) {}
    virtual ~TBildFilterBasis() = default;
    TBildFilterBasis(const TBildFilterBasis&) = delete;
    TBildFilterBasis& operator=(const TBildFilterBasis&) = delete;

    TBildFilterTyp FilterTyp() const { return FFilterTyp; }
    TImageInfos* Parent() const { return FParent; }

    virtual void Read(TReader& reader, int fileVers);
    virtual void Write(TWriter& writer) const;
    virtual QImage Apply(QImage source);
    // Copies the parameters of a step of the same class; FilterTyp stays as constructed.
    virtual void Assign(const TBildFilterBasis& source);
    virtual std::unique_ptr<TBildFilterBasis> Clone() const = 0;

private:
    TBildFilterTyp FFilterTyp;
    TImageInfos* FParent;
};

// The simple effects a strength percentage drives; also the single effect of old layouts.
enum TBildEffekt : uint8_t {
    beKein = 0,
    beSepiaMono = 1,
    beSepiaColor = 2,
    beEmboss = 3,
    beSplitBlur = 4,
    beGaussianBlur = 5,
    beNoiseMono = 6,
    beNoiseColor = 7,
    beMosaik = 8,
    beTriangle = 9,
    beRippleTri = 10,
    beRippleTooth = 11,
    beRippleRandom = 12,
    bePosterize = 13,
    beSolarise = 14,
};

// The effect's parameter from a strength in percent of its limit; changes the picture in place.
QImage ApplyBildEffekt(TBildEffekt effekt, QImage bitmap, int staerke);

// The placeholder of a missing picture for OutRect (whole units of the caller's page unit).
// Returned by value, so a second call cannot invalidate a picture the caller still paints.
QImage CreateMissingImageBitmap(const TGPRect& outRect, bool pixelUnit, bool preview);
