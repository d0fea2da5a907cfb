// The effect steps of the image filter chain: strength, convolution and parameter steps.
#pragma once

#include "drawing/bitmapfilters/bmpartistic.h"
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/imagefilter/bildfilter.h"

// ---- Strength steps: one percentage that drives a simple effect.

class TStaerkeFilter : public TBildFilterBasis {
public:
    // The 0 is replaced by the constructor, which receives the default strength of the concrete
    // step or a given one.
    int32_t Staerke = 0;

    void Read(TReader& reader, int fileVers) override;
    void Write(TWriter& writer) const override;
    // The picture comes in by value and the result goes out, so a step may alter its argument or
    // return a new picture, and steps can be chained.
    QImage Apply(QImage source) override;
    void Assign(const TBildFilterBasis& source) override;

protected:
    // Protected because identifier and effect have to fit together. The template below supplies
    // them as a fixed pair.
    TStaerkeFilter(TBildFilterTyp typ, TBildEffekt effekt, TImageInfos* parent, int32_t staerke)
        : TBildFilterBasis(typ, parent), Staerke(staerke), FEffekt(effekt)
    {
    }

private:
    // Neither streamed nor copied by Assign, as it follows from the kind of step.
    TBildEffekt FEffekt;
};

// Ties an identifier to its effect and default strength at compile time, so a new strength step
// needs one alias and no class of its own. The defaults are 50, except 10 for the split blur and
// 25 for the mosaic.
template <TBildFilterTyp Typ, TBildEffekt Effekt, int DefaultStaerke>
class TStaerkeFilterT : public TStaerkeFilter {
public:
    explicit TStaerkeFilterT(TImageInfos* parent) : TStaerkeFilter(Typ, Effekt, parent, DefaultStaerke) {}
    TStaerkeFilterT(TImageInfos* parent, TReader& reader, int fileVers) : TStaerkeFilterT(parent)
    {
        // The delegated constructor has already completed a default step, so Read overwrites valid
        // values. No class below TStaerkeFilter in this hierarchy replaces Read, so the call lands
        // in TStaerkeFilter::Read.
        Read(reader, fileVers);
    }
    // Old layouts stored one simple effect with its strength.
    TStaerkeFilterT(TImageInfos* parent, int32_t staerke) : TStaerkeFilter(Typ, Effekt, parent, staerke) {}
    std::unique_ptr<TBildFilterBasis> Clone() const override
    {
        // The new step starts with the default strength, and Assign then replaces it. Without that
        // call a copy would lose the user's setting.
        auto step = std::make_unique<TStaerkeFilterT>(Parent());
        step->Assign(*this);
        return step;
    }
};

using TBF_SepiaMono = TStaerkeFilterT<bft_SepiaMono, beSepiaMono, 50>;
using TBF_SepiaColor = TStaerkeFilterT<bft_SepiaColor, beSepiaColor, 50>;
using TBF_SplitBlur = TStaerkeFilterT<bft_SplitBlur, beSplitBlur, 10>;
using TBF_NoiseMono = TStaerkeFilterT<bft_NoiseMono, beNoiseMono, 50>;
using TBF_NoiseColor = TStaerkeFilterT<bft_NoiseColor, beNoiseColor, 50>;
using TBF_Mosaik = TStaerkeFilterT<bft_Mosaik, beMosaik, 25>;
using TBF_Triangle = TStaerkeFilterT<bft_Triangle, beTriangle, 50>;
using TBF_RippleTri = TStaerkeFilterT<bft_RippleTri, beRippleTri, 50>;
using TBF_RippleTooth = TStaerkeFilterT<bft_RippleTooth, beRippleTooth, 50>;
using TBF_RippleRandom = TStaerkeFilterT<bft_RippleRandom, beRippleRandom, 50>;
using TBF_Posterize = TStaerkeFilterT<bft_Posterize, bePosterize, 50>;
using TBF_Solarise = TStaerkeFilterT<bft_Solarise, beSolarise, 50>;

// ---- Convolution steps: a filter of the shared registry, chosen by type.

class TConvolutionStep : public TBildFilterBasis {
public:
    // May name a type for which Filter() is null, for instance cftNone or a number read from a
    // file that the registry does not know.
    TConvolutionFilterType FilterType() const { return FFilterType; }
    // Looks up the filter along with the type. Code that sets FFilterType directly must call
    // BindFilter or copy the matching pointer as well.
    void SetFilterType(TConvolutionFilterType value);
    // Shared with the registry; never owned.
    const TGPConvolutionFilterBase* Filter() const { return FFilter; }

    void Read(TReader& reader, int fileVers) override;
    void Write(TWriter& writer) const override;
    QImage Apply(QImage source) override;
    void Assign(const TBildFilterBasis& source) override;

protected:
    TConvolutionStep(TBildFilterTyp typ, TImageInfos* parent) : TBildFilterBasis(typ, parent) {}
    void BindFilter();

    // Type and pointer form a pair: FFilter is the registry's answer for FFilterType, null for
    // cftNone. Methods that change one have to update the other.
    TConvolutionFilterType FFilterType = cftNone;
    const TGPConvolutionFilterBase* FFilter = nullptr;
};

template <TBildFilterTyp Typ, TConvolutionFilterType DefaultType>
class TConvolutionStepT : public TConvolutionStep {
public:
    // Goes through the setter so that the default filter is bound at once. Setting the type alone
    // would give a step that does nothing.
    explicit TConvolutionStepT(TImageInfos* parent) : TConvolutionStep(Typ, parent) { SetFilterType(DefaultType); }
    // Does not select DefaultType first. Read sets the type and binds the filter in any case, so a
    // lookup for the default would be wasted.
    TConvolutionStepT(TImageInfos* parent, TReader& reader, int fileVers) : TConvolutionStep(Typ, parent)
    {
        Read(reader, fileVers);
    }
    std::unique_ptr<TBildFilterBasis> Clone() const override
    {
        // Construction binds the default filter, then Assign puts the type and pointer of this
        // step in its place.
        auto step = std::make_unique<TConvolutionStepT>(Parent());
        step->Assign(*this);
        return step;
    }
};

using TBF_EdgeDetection = TConvolutionStepT<bft_EdgeDetection, cftEdgeDetection>;
using TBF_Blur = TConvolutionStepT<bft_Blur, cftBlur3x3>;
using TBF_Motion = TConvolutionStepT<bft_Motion, cftMotion>;
using TBF_Sharpen = TConvolutionStepT<bft_Sharpen, cftSharpen>;

// Without a chosen filter the simple relief.
class TBF_Emboss : public TConvolutionStep {
public:
    // No type is selected here, so a new step keeps cftNone and produces the simple relief.
    explicit TBF_Emboss(TImageInfos* parent) : TConvolutionStep(bft_Emboss, parent) {}
    TBF_Emboss(TImageInfos* parent, TReader& reader, int fileVers);
    // The old converter's form; the relief has no strength.
    TBF_Emboss(TImageInfos* parent, int32_t) : TBF_Emboss(parent) {}
    QImage Apply(QImage source) override;
    std::unique_ptr<TBildFilterBasis> Clone() const override;
};

// Without a chosen filter the simple blur driven by Staerke.
class TBF_GaussianBlur : public TConvolutionStep {
public:
    int32_t Staerke = 0;

    explicit TBF_GaussianBlur(TImageInfos* parent) : TConvolutionStep(bft_GaussianBlur, parent) {}
    TBF_GaussianBlur(TImageInfos* parent, TReader& reader, int fileVers);
    // The type stays cftNone, which is what makes the given strength take effect in Apply.
    TBF_GaussianBlur(TImageInfos* parent, int32_t staerke) : TBF_GaussianBlur(parent) { Staerke = staerke; }
    // Overridden together with Write and Assign because of the additional Staerke. Leaving out one
    // of them would lose the strength on loading, saving or copying.
    void Read(TReader& reader, int fileVers) override;
    void Write(TWriter& writer) const override;
    QImage Apply(QImage source) override;
    void Assign(const TBildFilterBasis& source) override;
    std::unique_ptr<TBildFilterBasis> Clone() const override;
};

// A fixed filter and no stored parameter.
template <TBildFilterTyp Typ, TConvolutionFilterType FixedType>
class TFixedConvolutionStepT : public TBildFilterBasis {
public:
    // The filter is looked up once, on construction, and cannot be changed afterwards.
    explicit TFixedConvolutionStepT(TImageInfos* parent)
        : TBildFilterBasis(Typ, parent), FFilter(ConvolutionFilters().GetFilter(FixedType))
    {
    }
    // The reader is left untouched because such a step stores no values of its own. The
    // constructor exists so that the factory can treat it like the other steps.
    TFixedConvolutionStepT(TImageInfos* parent, TReader&, int) : TFixedConvolutionStepT(parent) {}
    const TGPConvolutionFilterBase* Filter() const { return FFilter; }
    // If the registry has no filter for FixedType, the picture is returned unchanged.
    QImage Apply(QImage source) override { return FFilter ? BmpApplyConvolution(source, *FFilter) : source; }
    std::unique_ptr<TBildFilterBasis> Clone() const override
    {
        // No Assign is needed: a new object of the same template has the same filter.
        return std::make_unique<TFixedConvolutionStepT>(Parent());
    }

private:
    const TGPConvolutionFilterBase* FFilter;
};

using TBF_HighPass = TFixedConvolutionStepT<bft_HighPass, cftHighPass3x3>;
using TBF_Soften = TFixedConvolutionStepT<bft_Soften, cftSoften>;

// ---- Parameter steps.

// A parameter step keeps its values in a plain struct, so Assign copies them all at once.
#define FWK_PARAMETER_STEP(Name, Typ)                                                                                  \
    class Name : public TBildFilterBasis, public Name##Werte {                                                         \
    public:                                                                                                            \
        explicit Name(TImageInfos* parent) : TBildFilterBasis(Typ, parent) {}                                          \
        Name(TImageInfos* parent, TReader& reader, int fileVers) : Name(parent) { Read(reader, fileVers); }            \
        void Read(TReader& reader, int fileVers) override;                                                             \
        void Write(TWriter& writer) const override;                                                                    \
        QImage Apply(QImage source) override;                                                                          \
        void Assign(const TBildFilterBasis& source) override                                                           \
        {                                                                                                              \
            static_cast<Name##Werte&>(*this) = static_cast<const Name&>(source);                                       \
        }                                                                                                              \
        std::unique_ptr<TBildFilterBasis> Clone() const override                                                       \
        {                                                                                                              \
            auto step = std::make_unique<Name>(Parent());                                                              \
            step->Assign(*this);                                                                                       \
            return step;                                                                                               \
        }                                                                                                              \
    }

struct TBF_HelligkeitWerte {
    int32_t Kontrast = 0;
    int32_t Helligkeit = 0;
};
// The macro forms the name of the value struct by appending Werte, so that struct has to be
// declared first and under exactly that name. It also declares Read, Write and Apply, which each
// step must define itself.
FWK_PARAMETER_STEP(TBF_Helligkeit, bft_Helligkeit);

// These defaults are the exact combination for which Apply returns the picture untouched. Changing
// one of them would make a new step recolour the picture.
struct TBF_FarbenWerte {
    bool Graustufen = false;
    int32_t AnteilRot = 0;
    int32_t AnteilGruen = 0;
    int32_t AnteilBlau = 0;
    // Here 256 and not 255 is the neutral value.
    int32_t Saettigung = 256;
};
FWK_PARAMETER_STEP(TBF_Farben, bft_Farben);

// Kept apart from the step, so the old transparency setting can be read into the plain values
// without a filter step or a parent.
struct TBF_TransparenzWerte {
    // The transparency setting old layouts stored with the picture.
    void ReadBis35(TReader& reader, int fileVers);
    bool TransAuto = true;
    TARGB TransColor = 0xFFFFFFFF;
    // The distance allowed per channel above and below the key colour. With 4, a red of 100
    // matches from 96 to 104.
    int32_t TransSchwelle = 4;
};
FWK_PARAMETER_STEP(TBF_Transparenz, bft_Transparenz);

struct TBF_DeckungsgradWerte {
    // 255 means no limit. Lower values are passed on as the limit for alpha, and negative ones
    // count as 0.
    int32_t Deckungsgrad = 255;
};
FWK_PARAMETER_STEP(TBF_Deckungsgrad, bft_Deckungsgrad);

struct TBF_Solarise3Werte {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
};
FWK_PARAMETER_STEP(TBF_Solarise3, bft_Solarise3);

// Written out by hand, since the macro expects a value struct and stream methods of the step's
// own, and inverting has no parameters.
class TBF_Inverse : public TBildFilterBasis {
public:
    explicit TBF_Inverse(TImageInfos* parent) : TBildFilterBasis(bft_Inverse, parent) {}
    TBF_Inverse(TImageInfos* parent, TReader&, int) : TBF_Inverse(parent) {}
    QImage Apply(QImage source) override;
    std::unique_ptr<TBildFilterBasis> Clone() const override { return std::make_unique<TBF_Inverse>(Parent()); }
};

// The sizes the filter dialog offers each step; a size read from a file comes to the nearest of them.
inline constexpr int OilPaintingSizes[] = {3, 5, 7, 9, 11, 13, 15};
// Keep these tables in ascending order: on a tie the entry found first wins, and that has to be
// the smaller size. Removing a size also changes how stored layouts look, as their value then
// moves to a neighbour.
inline constexpr int ColorAverageSizes[] = {3, 5, 7, 9, 11, 13, 15, 17};
inline constexpr int DilateErodeSizes[] = {3, 5, 7, 9, 11, 13, 15, 17};
inline constexpr int FuzzyBlurSizes[] = {3, 5, 7, 9, 11, 13, 15, 19};
inline constexpr int AbstractColorsSizes[] = {3, 5, 7, 9, 11, 13, 15, 17};
// The stained glass's block sizes the dialog allows.
inline constexpr int MinStainedGlassBlock = 10;
// Both limits are allowed values themselves, so 10 and 100 are kept as read.
inline constexpr int MaxStainedGlassBlock = 100;

struct TBF_CartoonWerte {
    uint8_t Schwellwert = 80;
    TSmoothingFilterType SmoothFilter = sftMean5x5;
};
FWK_PARAMETER_STEP(TBF_Cartoon, bft_Cartoon);

struct TBF_OilPaintingWerte {
    uint8_t Schwellwert = 100;
    uint8_t Intensitaet = 25;
    // A byte here, whereas the other steps hold their size as a 32-bit integer. The entries of
    // OilPaintingSizes end at 15 and fit without loss.
    uint8_t FilterSize = 3;
    bool Cartoon = false;
};
FWK_PARAMETER_STEP(TBF_OilPainting, bft_OilPainting);

struct TBF_ColorAverageWerte {
    int32_t MatrixSize = 3;
    bool ApplyBlue = true;
    bool ApplyGreen = true;
    bool ApplyRed = true;
    TColorShiftType ShiftType = cstNone;
};
FWK_PARAMETER_STEP(TBF_ColorAverage, bft_ColorAverage);

// Source and new colour start out equal, which makes Apply skip the replacement until one of them
// is changed.
struct TBF_ColorSubstitutionWerte {
    TARGB SourceColor = 0xFFFFFFFF;
    TARGB NewColor = 0xFFFFFFFF;
    uint8_t Schwellwert = 25;
};
FWK_PARAMETER_STEP(TBF_ColorSubstitution, bft_ColorSubstitution);

struct TBF_SwapColorsWerte {
    TColorSwapType ColorSwap = cwtShiftRight;
    bool InvertColors = false;
    bool HalfColor = false;
};
FWK_PARAMETER_STEP(TBF_SwapColors, bft_SwapColors);

struct TBF_BitonalWerte {
    TARGB DarkColor = 0xFF8B4513;
    TARGB LightColor = 0xFFF5DEB3;
    bool Grayscale = true;
    uint8_t Schwellwert = 128;
};
FWK_PARAMETER_STEP(TBF_Bitonal, bft_Bitonal);

struct TBF_DistortionWerte {
    int32_t Faktor = 5;
};
FWK_PARAMETER_STEP(TBF_Distortion, bft_Distortion);

struct TBF_DilateAndErodeWerte {
    // The numbers are written to the file, so existing ones must keep their meaning. A new kind
    // also needs its own case in Apply, because other numbers leave the picture unchanged.
    enum TMorphology : uint8_t { Dilatation = 0, Erosion = 1, Open = 2, Closed = 3 };
    int32_t MatrixSize = 3;
    bool ApplyBlue = true;
    bool ApplyGreen = true;
    bool ApplyRed = true;
    TMorphology Morphology = Dilatation;
};
FWK_PARAMETER_STEP(TBF_DilateAndErode, bft_DilateAndErode);

struct TBF_StainedGlassWerte {
    // The default lies inside the limits that Read enforces, so it survives saving and loading.
    int32_t BlockSize = 40;
    double BlockFactor = 2.0;
    TDistanceFormulaType DistanceType = dftEuclidean;
    bool HighlightEdges = false;
    uint8_t EdgeThreshold = 5;
    TARGB EdgeColor = 0xFF000000;
};
FWK_PARAMETER_STEP(TBF_StainedGlass, bft_StainedGlass);

struct TBF_FuzzyBlurWerte {
    // Has to be an entry of FuzzyBlurSizes, or the value changes on the next load. The same holds
    // for the sizes of the other steps and their tables.
    int32_t FilterSize = 3;
    double EdgeFactor1 = 0.5;
    double EdgeFactor2 = 2.0;
};
FWK_PARAMETER_STEP(TBF_FuzzyBlur, bft_FuzzyBlur);

// The three channel flags are on by default, and both the shift and the edge type are stored as
// integers that must fit a byte.
struct TBF_AbstractColorsWerte {
    int32_t FilterSize = 3;
    bool ApplyBlue = true;
    bool ApplyGreen = true;
    bool ApplyRed = true;
    TColorShiftType ShiftType = cstNone;
    TEdgeTracingType EdgeType = ettBlack;
    uint8_t Schwellwert = 50;
};
FWK_PARAMETER_STEP(TBF_AbstractColors, bft_AbstractColors);

#undef FWK_PARAMETER_STEP

// A new effect step of the given identifier read from the stream (its identifier already read);
// nullptr for an identifier that names no effect step.
std::unique_ptr<TBildFilterBasis> CreateBildFilter(int typ, TImageInfos* parent, TReader& reader, int fileVers);
// A new effect step with default settings; nullptr for an identifier that names no effect step.
std::unique_ptr<TBildFilterBasis> CreateBildFilter(int typ, TImageInfos* parent);
