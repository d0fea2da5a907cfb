// Streaming and applying the effect steps of the image filter chain.
#include "drawing/imagefilter/filtersteps.h"

#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "drawing/bitmapfilters/colormatrix.h"
#include "drawing/images/pixelops.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "platform/colors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Byte-sized settings are stored as Integers; a value a byte cannot hold comes from a damaged file.
uint8_t ReadIntegerAsByte(TReader& reader)
{
    const int32_t value = reader.ReadInteger();
    // The check runs on the full 32-bit number, before the cast. A bare cast would turn 300 into
    // 44 and -1 into 255 and carry on with a setting nobody chose.
    if (value < 0 || value > 255)
        throw EReadError(errmsg::InvalidPropertyValue());
    return uint8_t(value);
}

// The one of Sizes nearest to Value (the smaller of two as near).
template <size_t N>
int NearestSize(int32_t Value, const int (&Sizes)[N])
{
    int nearest = Sizes[0];
    // The strict comparison keeps the earlier entry on a tie, so the tables must be in ascending
    // order for the smaller size to win: with 3, 5, 7 a stored 4 becomes 3 and a stored 100
    // becomes 7. The differences are taken in 64 bits because subtracting an extreme 32-bit value
    // could overflow.
    for (int size : Sizes)
        if (std::abs(int64_t(size) - Value) < std::abs(int64_t(nearest) - Value))
            nearest = size;
    return nearest;
}

} // namespace

// ---- Strength steps

void TStaerkeFilter::Read(TReader& reader, int)
{
    Staerke = reader.ReadInteger();
}

void TStaerkeFilter::Write(TWriter& writer) const
{
    // The base part goes out ahead of the step's own values. Read starts behind it, so whoever
    // creates a step from a stream must have consumed that part already.
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(Staerke);
}

QImage TStaerkeFilter::Apply(QImage source)
{
    // FEffekt was fixed by the constructor and picks the effect. Staerke is handed over as stored,
    // without a range check here.
    return ApplyBildEffekt(FEffekt, std::move(source), Staerke);
}

// The cast is unchecked, so the source must be a strength step. Just the number is taken over:
// identifier and effect stay those of the target.
void TStaerkeFilter::Assign(const TBildFilterBasis& source)
{
    Staerke = static_cast<const TStaerkeFilter&>(source).Staerke;
}

// ---- Convolution steps

void TConvolutionStep::SetFilterType(TConvolutionFilterType value)
{
    // Type and filter pointer are already in step when the type does not change. This also holds
    // for a fresh object, which starts with cftNone and a null filter.
    if (value == FFilterType)
        return;
    FFilterType = value;
    BindFilter();
}

// Has to run after each change of FFilterType that does not bring its own pointer along, or Apply
// would go on using the filter of the former type.
void TConvolutionStep::BindFilter()
{
    // The registry answers nullptr for cftNone and for types it does not know.
    FFilter = FFilterType == cftNone ? nullptr : ConvolutionFilters().GetFilter(FFilterType);
}

void TConvolutionStep::Read(TReader& reader, int)
{
    // The low byte of the stored number decides, so 259 reads as 3. If the registry has no filter
    // for it, FFilter becomes null while the type number is kept, and Write puts that number back
    // into the file.
    FFilterType = TConvolutionFilterType(uint8_t(reader.ReadInteger()));
    BindFilter();
}

void TConvolutionStep::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(FFilterType));
}

QImage TConvolutionStep::Apply(QImage source)
{
    // A null filter is a regular state, reached with cftNone or a type the registry does not know.
    // The picture then passes through the chain unchanged.
    if (!FFilter)
        return source;
    return BmpApplyConvolution(source, *FFilter);
}

void TConvolutionStep::Assign(const TBildFilterBasis& source)
{
    const auto& other = static_cast<const TConvolutionStep&>(source);
    FFilterType = other.FFilterType;
    // The pointer is copied rather than looked up again. Both steps then use the same registry
    // object, which has to outlive them.
    FFilter = other.FFilter;
}

TBF_Emboss::TBF_Emboss(TImageInfos* parent, TReader& reader, int fileVers) : TBF_Emboss(parent)
{
    Read(reader, fileVers);
}

QImage TBF_Emboss::Apply(QImage source)
{
    // The test is on the type and not on the pointer. A type unknown to the registry therefore
    // gets no relief: the base method sees the null filter and returns the picture as it came. The
    // relief takes no strength, hence the 0.
    if (FFilterType == cftNone)
        return ApplyBildEffekt(beEmboss, std::move(source), 0);
    return TConvolutionStep::Apply(std::move(source));
}

std::unique_ptr<TBildFilterBasis> TBF_Emboss::Clone() const
{
    // The copy belongs to the same parent as the original. The inherited Assign is enough, since
    // this step adds no field of its own.
    auto step = std::make_unique<TBF_Emboss>(Parent());
    step->Assign(*this);
    return step;
}

TBF_GaussianBlur::TBF_GaussianBlur(TImageInfos* parent, TReader& reader, int fileVers) : TBF_GaussianBlur(parent)
{
    Read(reader, fileVers);
}

void TBF_GaussianBlur::Read(TReader& reader, int)
{
    // Repeats the base's reading instead of calling it, so that the filter is bound once both
    // values are in. Write does call the base: a value added to TConvolutionStep::Write must be
    // read here too, or the strength is taken from the wrong place in the stream.
    FFilterType = TConvolutionFilterType(uint8_t(reader.ReadInteger()));
    Staerke = reader.ReadInteger();
    BindFilter();
}

void TBF_GaussianBlur::Write(TWriter& writer) const
{
    TConvolutionStep::Write(writer);
    writer.WriteInteger(Staerke);
}

QImage TBF_GaussianBlur::Apply(QImage source)
{
    // The strength counts in this branch alone. With a filter chosen it is still stored and
    // copied, but has no influence on the picture.
    if (FFilterType == cftNone)
        return ApplyBildEffekt(beGaussianBlur, std::move(source), Staerke);
    return TConvolutionStep::Apply(std::move(source));
}

void TBF_GaussianBlur::Assign(const TBildFilterBasis& source)
{
    TConvolutionStep::Assign(source);
    Staerke = static_cast<const TBF_GaussianBlur&>(source).Staerke;
}

std::unique_ptr<TBildFilterBasis> TBF_GaussianBlur::Clone() const
{
    auto step = std::make_unique<TBF_GaussianBlur>(Parent());
    step->Assign(*this);
    return step;
}

// ---- Parameter steps

void TBF_Helligkeit::Read(TReader& reader, int)
{
    // Contrast comes before brightness in the stream, while BmpBrightnessContrast takes them the
    // other way round. The order here must match Write, or old layouts swap the two.
    Kontrast = reader.ReadInteger();
    Helligkeit = reader.ReadInteger();
}

void TBF_Helligkeit::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(Kontrast);
    writer.WriteInteger(Helligkeit);
}

QImage TBF_Helligkeit::Apply(QImage source)
{
    // With both values at 0 the pass over the pixels is saved. Otherwise the picture is changed in
    // place and the same object is returned.
    if (Helligkeit != 0 || Kontrast != 0)
        BmpBrightnessContrast(source, Helligkeit, Kontrast);
    return source;
}

void TBF_Farben::Read(TReader& reader, int)
{
    Graustufen = reader.ReadBoolean();
    AnteilRot = reader.ReadInteger();
    AnteilGruen = reader.ReadInteger();
    AnteilBlau = reader.ReadInteger();
    Saettigung = reader.ReadInteger();
}

void TBF_Farben::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteBoolean(Graustufen);
    writer.WriteInteger(AnteilRot);
    writer.WriteInteger(AnteilGruen);
    writer.WriteInteger(AnteilBlau);
    writer.WriteInteger(Saettigung);
}

QImage TBF_Farben::Apply(QImage source)
{
    // Neutral settings must leave by this way. Sent through the matrix, a saturation of 256 would
    // become 256 / 255, about 1.004, and not exactly 1. Greyscale is excluded because it has work
    // to do even when the other values are neutral.
    if (!Graustufen && Saettigung == 256 && AnteilRot == 0 && AnteilGruen == 0 && AnteilBlau == 0)
        return source;
    // Divided by 255 although the dialog scales to 256: stored layouts look the way they always did.
    TGPColorMatrix matrix;
    // The order of the matrix calls matters, as each builds on the state left by the one before:
    // grey first, then the colour shares, then saturation. The colour shares are left out for grey
    // pictures. A share of 51 goes in as 0.2.
    matrix.GrayScale(Graustufen);
    if (!Graustufen)
        matrix.SetColors(float(AnteilRot) / 255.0f, float(AnteilGruen) / 255.0f, float(AnteilBlau) / 255.0f);
    // Applies to grey pictures as well, so the stored saturation still reaches the matrix when
    // Graustufen is set.
    matrix.Saturation(float(Saettigung) / 255.0f);
    return matrix.CreateBitmap(source, QImage::Format_ARGB32);
}

void TBF_TransparenzWerte::ReadBis35(TReader& reader, int fileVers)
{
    TransAuto = reader.ReadBoolean();
    // Layouts up to version 16 hold a platform colour and no threshold. The threshold is set to 4
    // explicitly, so a value left in a reused object cannot survive the read. Later versions store
    // a filter colour followed by the threshold.
    if (fileVers <= 16) {
        TransColor = ColorToARGB(TColor(uint32_t(reader.ReadInteger())));
        TransSchwelle = 4;
    } else {
        TransColor = ReadFilterColor(reader);
        TransSchwelle = reader.ReadInteger();
    }
}

void TBF_Transparenz::Read(TReader& reader, int)
{
    TransAuto = reader.ReadBoolean();
    TransColor = ReadFilterColor(reader);
    TransSchwelle = reader.ReadInteger();
}

void TBF_Transparenz::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteBoolean(TransAuto);
    WriteFilterColor(writer, TransColor);
    writer.WriteInteger(TransSchwelle);
}

QImage TBF_Transparenz::Apply(QImage source)
{
    // The automatic key below reads a pixel, which a null picture does not have.
    if (source.isNull())
        return source;
    // Row 0 is the top of a QImage, so the automatic key is the bottom left pixel. TransColor is
    // ignored in that case.
    const QRgb key = TransAuto ? source.pixel(0, source.height() - 1) : QRgb(TransColor);
    // Both bounds get alpha 255 whatever the alpha of the key is. The key itself is passed on with
    // its own alpha.
    QRgb low = qRgba(qRed(key), qGreen(key), qBlue(key), 255);
    QRgb high = low;
    const int t = TransSchwelle;
    // Widens the range by t on each side, channel by channel. With t = 4 and a key of (2, 128,
    // 254) it runs from (0, 124, 250) to (6, 132, 255). Without the limits 258 would wrap to 2, as
    // qRgba keeps the low eight bits. A threshold of 0 or less leaves both bounds at the key
    // colour, an exact match.
    if (t > 0) {
        low = qRgba(std::max(qRed(key) - t, 0), std::max(qGreen(key) - t, 0), std::max(qBlue(key) - t, 0), 255);
        high = qRgba(std::min(qRed(key) + t, 255), std::min(qGreen(key) + t, 255), std::min(qBlue(key) + t, 255), 255);
    }
    KeyOutColorRange(source, low, high, key);
    return source;
}

void TBF_Deckungsgrad::Read(TReader& reader, int)
{
    Deckungsgrad = reader.ReadInteger();
}

void TBF_Deckungsgrad::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(Deckungsgrad);
}

QImage TBF_Deckungsgrad::Apply(QImage source)
{
    // 255 and above mean no limit, so the picture is left alone. Negative values are raised to 0
    // before the cast, since -1 would otherwise turn into 255, the opposite end of the scale.
    if (Deckungsgrad < 255)
        BmpLimitAlpha(source, uint8_t(std::max(Deckungsgrad, 0)));
    return source;
}

void TBF_Solarise3::Read(TReader& reader, int)
{
    // The channels are stored in the order blue, green, red. Write and the call in Apply use the
    // same order.
    Blue = ReadIntegerAsByte(reader);
    Green = ReadIntegerAsByte(reader);
    Red = ReadIntegerAsByte(reader);
}

void TBF_Solarise3::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(Blue));
    writer.WriteInteger(int32_t(Green));
    writer.WriteInteger(int32_t(Red));
}

QImage TBF_Solarise3::Apply(QImage source)
{
    BmpSolariseChannels(source, Blue, Green, Red);
    return source;
}

QImage TBF_Inverse::Apply(QImage source)
{
    BmpInvert(source);
    return source;
}

void TBF_Cartoon::Read(TReader& reader, int)
{
    Schwellwert = ReadIntegerAsByte(reader);
    // Just the byte range is checked. The number is then passed to BmpCartoon as the smoothing
    // type it was stored as.
    SmoothFilter = TSmoothingFilterType(ReadIntegerAsByte(reader));
}

void TBF_Cartoon::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(Schwellwert));
    writer.WriteInteger(int32_t(SmoothFilter));
}

QImage TBF_Cartoon::Apply(QImage source)
{
    return BmpCartoon(source, Schwellwert, SmoothFilter);
}

void TBF_OilPainting::Read(TReader& reader, int)
{
    Schwellwert = ReadIntegerAsByte(reader);
    Intensitaet = ReadIntegerAsByte(reader);
    // Two stages apply here: a number outside 0 to 255 raises the read error, anything else moves
    // to the nearest offered size. So 4 becomes 3 and 200 becomes 15, while 300 ends the reading.
    FilterSize = uint8_t(NearestSize(ReadIntegerAsByte(reader), OilPaintingSizes));
    Cartoon = reader.ReadBoolean();
}

void TBF_OilPainting::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(Schwellwert));
    writer.WriteInteger(int32_t(Intensitaet));
    writer.WriteInteger(int32_t(FilterSize));
    writer.WriteBoolean(Cartoon);
}

QImage TBF_OilPainting::Apply(QImage source)
{
    // The arguments follow the order of the function and not that of the stream, where the
    // threshold comes first and Cartoon last.
    return BmpOilPaintingEffect(source, Cartoon, Intensitaet, FilterSize, Schwellwert);
}

void TBF_ColorAverage::Read(TReader& reader, int)
{
    // The whole integer range is accepted and moved to an offered size, without a read error: 0
    // becomes 3, 16 becomes 15 and 1000 becomes 17.
    MatrixSize = NearestSize(reader.ReadInteger(), ColorAverageSizes);
    ApplyBlue = reader.ReadBoolean();
    ApplyGreen = reader.ReadBoolean();
    ApplyRed = reader.ReadBoolean();
    ShiftType = TColorShiftType(ReadIntegerAsByte(reader));
}

void TBF_ColorAverage::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(MatrixSize);
    writer.WriteBoolean(ApplyBlue);
    writer.WriteBoolean(ApplyGreen);
    writer.WriteBoolean(ApplyRed);
    writer.WriteInteger(int32_t(ShiftType));
}

QImage TBF_ColorAverage::Apply(QImage source)
{
    return BmpColorAverage(source, MatrixSize, ApplyBlue, ApplyGreen, ApplyRed, ShiftType);
}

void TBF_ColorSubstitution::Read(TReader& reader, int)
{
    // The threshold is stored ahead of the two colours, although the call in Apply takes it last.
    Schwellwert = ReadIntegerAsByte(reader);
    SourceColor = ReadFilterColor(reader);
    NewColor = ReadFilterColor(reader);
}

void TBF_ColorSubstitution::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(Schwellwert));
    WriteFilterColor(writer, SourceColor);
    WriteFilterColor(writer, NewColor);
}

QImage TBF_ColorSubstitution::Apply(QImage source)
{
    // Replacing a colour by itself is skipped. That is the case for a new step, whose two colours
    // have the same default.
    if (NewColor != SourceColor)
        BmpColorSubstitution(source, SourceColor, NewColor, Schwellwert);
    return source;
}

void TBF_SwapColors::Read(TReader& reader, int)
{
    ColorSwap = TColorSwapType(ReadIntegerAsByte(reader));
    InvertColors = reader.ReadBoolean();
    HalfColor = reader.ReadBoolean();
}

void TBF_SwapColors::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(int32_t(ColorSwap));
    writer.WriteBoolean(InvertColors);
    writer.WriteBoolean(HalfColor);
}

QImage TBF_SwapColors::Apply(QImage source)
{
    // Works in place on the local picture. Its pixels are implicitly shared, so a QImage the
    // caller still holds keeps its old content.
    BmpSwapColors(source, ColorSwap, InvertColors, HalfColor);
    return source;
}

void TBF_Bitonal::Read(TReader& reader, int)
{
    // Dark, light, greyscale, threshold is the stored order. The call in Apply has the last two
    // the other way round.
    DarkColor = ReadFilterColor(reader);
    LightColor = ReadFilterColor(reader);
    Grayscale = reader.ReadBoolean();
    Schwellwert = ReadIntegerAsByte(reader);
}

void TBF_Bitonal::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    WriteFilterColor(writer, DarkColor);
    WriteFilterColor(writer, LightColor);
    writer.WriteBoolean(Grayscale);
    writer.WriteInteger(int32_t(Schwellwert));
}

QImage TBF_Bitonal::Apply(QImage source)
{
    BmpBitonal(source, DarkColor, LightColor, Schwellwert, Grayscale);
    return source;
}

void TBF_Distortion::Read(TReader& reader, int)
{
    Faktor = reader.ReadInteger();
}

void TBF_Distortion::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(Faktor);
}

QImage TBF_Distortion::Apply(QImage source)
{
    return BmpDistortion(source, Faktor);
}

void TBF_DilateAndErode::Read(TReader& reader, int)
{
    MatrixSize = NearestSize(reader.ReadInteger(), DilateErodeSizes);
    ApplyBlue = reader.ReadBoolean();
    ApplyGreen = reader.ReadBoolean();
    ApplyRed = reader.ReadBoolean();
    // Numbers from 4 to 255 get past this read. Apply answers them with the unchanged picture, and
    // Write stores them again as they are.
    Morphology = TMorphology(ReadIntegerAsByte(reader));
}

void TBF_DilateAndErode::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(MatrixSize);
    writer.WriteBoolean(ApplyBlue);
    writer.WriteBoolean(ApplyGreen);
    writer.WriteBoolean(ApplyRed);
    writer.WriteInteger(int32_t(Morphology));
}

QImage TBF_DilateAndErode::Apply(QImage source)
{
    // Binds the matrix size and the channel choice, so the cases below differ just in the order of
    // eroding and dilating.
    auto d = [this](const QImage& bitmap, bool erode) {
        return BmpDilateErode(bitmap, MatrixSize, erode, ApplyBlue, ApplyGreen, ApplyRed);
    };
    switch (Morphology) {
    case Dilatation: return d(source, false);
    case Erosion: return d(source, true);
    // The inner call runs first. Opening erodes and then dilates, which removes small bright
    // specks and brings larger shapes back to about their size. Closing is the reverse and fills
    // small dark gaps. Swapping the two flags would turn one into the other.
    case Open: return d(d(source, true), false);
    case Closed: return d(d(source, false), true);
    default: return source; // a damaged file
    }
}

void TBF_StainedGlass::Read(TReader& reader, int)
{
    // Limited to a range instead of moved to a table entry: 5 becomes 10, 250 becomes 100, and a
    // value between the limits such as 37 is kept.
    BlockSize = std::clamp(reader.ReadInteger(), MinStainedGlassBlock, MaxStainedGlassBlock);
    BlockFactor = reader.ReadFloat();
    DistanceType = TDistanceFormulaType(ReadIntegerAsByte(reader));
    HighlightEdges = reader.ReadBoolean();
    EdgeThreshold = ReadIntegerAsByte(reader);
    EdgeColor = ReadFilterColor(reader);
}

void TBF_StainedGlass::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(BlockSize);
    writer.WriteFloat(BlockFactor);
    writer.WriteInteger(int32_t(DistanceType));
    writer.WriteBoolean(HighlightEdges);
    writer.WriteInteger(int32_t(EdgeThreshold));
    WriteFilterColor(writer, EdgeColor);
}

QImage TBF_StainedGlass::Apply(QImage source)
{
    return BmpStainedGlass(source, BlockSize, BlockFactor, DistanceType, HighlightEdges, EdgeThreshold, EdgeColor);
}

void TBF_FuzzyBlur::Read(TReader& reader, int)
{
    // The table goes from 15 straight to 19. A stored 17 is equally near to both and becomes 15,
    // while 18 becomes 19.
    FilterSize = NearestSize(reader.ReadInteger(), FuzzyBlurSizes);
    EdgeFactor1 = reader.ReadFloat();
    EdgeFactor2 = reader.ReadFloat();
}

void TBF_FuzzyBlur::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(FilterSize);
    writer.WriteFloat(EdgeFactor1);
    writer.WriteFloat(EdgeFactor2);
}

QImage TBF_FuzzyBlur::Apply(QImage source)
{
    return BmpFuzzyBlur(source, FilterSize, EdgeFactor1, EdgeFactor2);
}

void TBF_AbstractColors::Read(TReader& reader, int)
{
    FilterSize = NearestSize(reader.ReadInteger(), AbstractColorsSizes);
    ApplyBlue = reader.ReadBoolean();
    ApplyGreen = reader.ReadBoolean();
    ApplyRed = reader.ReadBoolean();
    // The shift type is stored before the edge type, but BmpAbstractColors takes the edge type
    // first. The order here has to follow Write.
    ShiftType = TColorShiftType(ReadIntegerAsByte(reader));
    EdgeType = TEdgeTracingType(ReadIntegerAsByte(reader));
    Schwellwert = ReadIntegerAsByte(reader);
}

void TBF_AbstractColors::Write(TWriter& writer) const
{
    TBildFilterBasis::Write(writer);
    writer.WriteInteger(FilterSize);
    writer.WriteBoolean(ApplyBlue);
    writer.WriteBoolean(ApplyGreen);
    writer.WriteBoolean(ApplyRed);
    writer.WriteInteger(int32_t(ShiftType));
    writer.WriteInteger(int32_t(EdgeType));
    writer.WriteInteger(int32_t(Schwellwert));
}

QImage TBF_AbstractColors::Apply(QImage source)
{
    return BmpAbstractColors(source, FilterSize, Schwellwert, ApplyBlue, ApplyGreen, ApplyRed, EdgeType, ShiftType);
}

// ---- Registry

namespace {

// The extra arguments select the constructor: none gives a step with defaults, a reader and a
// version give one filled from the stream.
template <class Step, class... Args>
std::unique_ptr<TBildFilterBasis> Make(TImageInfos* parent, Args&&... args)
{
    return std::make_unique<Step>(parent, std::forward<Args>(args)...);
}

// One table serves both factories, so they cannot disagree about which identifiers exist. It is
// instantiated with and without the stream arguments, hence each step named here needs both
// constructors or the code does not compile. A new step needs a case here to be created at all.
template <class... Args>
std::unique_ptr<TBildFilterBasis> MakeStep(int typ, TImageInfos* parent, Args&&... args)
{
    switch (typ) {
    case bft_Helligkeit: return Make<TBF_Helligkeit>(parent, args...);
    case bft_Farben: return Make<TBF_Farben>(parent, args...);
    case bft_Transparenz: return Make<TBF_Transparenz>(parent, args...);
    case bft_Deckungsgrad: return Make<TBF_Deckungsgrad>(parent, args...);
    case bft_SepiaMono: return Make<TBF_SepiaMono>(parent, args...);
    case bft_SepiaColor: return Make<TBF_SepiaColor>(parent, args...);
    case bft_Emboss: return Make<TBF_Emboss>(parent, args...);
    case bft_SplitBlur: return Make<TBF_SplitBlur>(parent, args...);
    case bft_GaussianBlur: return Make<TBF_GaussianBlur>(parent, args...);
    case bft_NoiseMono: return Make<TBF_NoiseMono>(parent, args...);
    case bft_NoiseColor: return Make<TBF_NoiseColor>(parent, args...);
    case bft_Mosaik: return Make<TBF_Mosaik>(parent, args...);
    case bft_Triangle: return Make<TBF_Triangle>(parent, args...);
    case bft_RippleTri: return Make<TBF_RippleTri>(parent, args...);
    case bft_RippleTooth: return Make<TBF_RippleTooth>(parent, args...);
    case bft_RippleRandom: return Make<TBF_RippleRandom>(parent, args...);
    case bft_Posterize: return Make<TBF_Posterize>(parent, args...);
    case bft_Solarise: return Make<TBF_Solarise>(parent, args...);
    case bft_Solarise3: return Make<TBF_Solarise3>(parent, args...);
    case bft_Inverse: return Make<TBF_Inverse>(parent, args...);
    case bft_EdgeDetection: return Make<TBF_EdgeDetection>(parent, args...);
    case bft_Cartoon: return Make<TBF_Cartoon>(parent, args...);
    case bft_OilPainting: return Make<TBF_OilPainting>(parent, args...);
    case bft_ColorAverage: return Make<TBF_ColorAverage>(parent, args...);
    case bft_ColorSubstitution: return Make<TBF_ColorSubstitution>(parent, args...);
    case bft_SwapColors: return Make<TBF_SwapColors>(parent, args...);
    case bft_Bitonal: return Make<TBF_Bitonal>(parent, args...);
    case bft_Distortion: return Make<TBF_Distortion>(parent, args...);
    case bft_Blur: return Make<TBF_Blur>(parent, args...);
    case bft_Motion: return Make<TBF_Motion>(parent, args...);
    case bft_HighPass: return Make<TBF_HighPass>(parent, args...);
    case bft_Sharpen: return Make<TBF_Sharpen>(parent, args...);
    case bft_Soften: return Make<TBF_Soften>(parent, args...);
    case bft_DilateAndErode: return Make<TBF_DilateAndErode>(parent, args...);
    case bft_StainedGlass: return Make<TBF_StainedGlass>(parent, args...);
    case bft_FuzzyBlur: return Make<TBF_FuzzyBlur>(parent, args...);
    case bft_AbstractColors: return Make<TBF_AbstractColors>(parent, args...);
    // Nothing has been read at this point, so the stream still stands right behind the identifier.
    // The caller has to deal with the null pointer.
    default: return nullptr;
    }
}

} // namespace

std::unique_ptr<TBildFilterBasis> CreateBildFilter(int typ, TImageInfos* parent, TReader& reader, int fileVers)
{
    // The step reads its values inside its constructor. If that throws, the unfinished object is
    // released and the exception reaches the caller.
    return MakeStep(typ, parent, reader, fileVers);
}

std::unique_ptr<TBildFilterBasis> CreateBildFilter(int typ, TImageInfos* parent)
{
    return MakeStep(typ, parent);
}
