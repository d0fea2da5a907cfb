// Convolution filters: square kernels with factor and bias, gradient pairs, two-stage filters and their registry.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One kernel row, and a kernel: square with an odd size, row index = kernel row.
using TDynArray = std::vector<float>;
using TDyn2DArray = std::vector<TDynArray>;
// Kernels are shared between filters, not copied.
using TSharedKernel = std::shared_ptr<const TDyn2DArray>;

enum TConvolutionFilterClass : uint8_t {
    cfcBlur = 0,
    cfcGaussian = 1,
    cfcMotion = 2,
    cfcEdge = 3,
    cfcEmboss = 4,
    cfcHighPass = 5,
    cfcSharpen = 6,
    cfcSoften = 7,
};

// The number image filter steps store; 0 means no filter.
enum TConvolutionFilterType : uint8_t {
    cftNone = 0,
    cftBlur3x3,
    cftBlur5x5,
    cftGaussian3x3,
    cftGaussian5x5,
    cftMotion,
    cftMotionLeftToRight,
    cftMotionRightToLeft,
    cftEdgeDetection,
    cftEdgeDetection45,
    cftHEdgeDetection,
    cftVEdgeDetection,
    cftEdgeDetectionTLBR,
    cftLaplacian3x3Filter,
    cftLaplacian3x3FilterGray,
    cftLaplacian5x5Filter,
    cftLaplacian5x5FilterGray,
    cftLaplacianOfGaussianFilter,
    cftLaplacian3x3OfGaussian3x3Filter,
    cftLaplacian3x3OfGaussian5x5Filter1,
    cftLaplacian3x3OfGaussian5x5Filter2,
    cftLaplacian5x5OfGaussian3x3Filter,
    cftLaplacian5x5OfGaussian5x5Filter1,
    cftLaplacian5x5OfGaussian5x5Filter2,
    cftSobel3x3Filter,
    cftSobel3x3FilterGray,
    cftPrewittFilter,
    cftPrewittFilterGray,
    cftKirschFilter,
    cftKirschFilterGray,
    cftEmboss,
    cftEmboss45,
    cftEmbossTLBR,
    cftIntenseEmboss,
    cftHighPass3x3,
    cftSharpen,
    cftSharpen3x3,
    cftSharpen3x3Factor,
    cftSharpen5x5,
    cftIntenseSharpen,
    cftSoften,
};
constexpr int ConvolutionFilterTypeCount = 41;

// A single-kernel filter; the two subclasses below add a second kernel or a second stage.
class TGPConvolutionFilterBase {
public:
    TGPConvolutionFilterBase(TConvolutionFilterClass filterClass, TConvolutionFilterType filterType)
        : FFilterClass(filterClass), FFilterType(filterType)
    {
    }
    virtual ~TGPConvolutionFilterBase() = default;

    TConvolutionFilterClass FFilterClass;
    TConvolutionFilterType FFilterType;
    QString FFilterName;
    float FFactor = 0;
    float FBias = 0;
    bool FGrayScale = false;
    TSharedKernel FMatrix;
};

// A gradient pair: the result is the length of the two kernels' answers; factor and bias are unused.
class TGPConvolutionFilter2Matrix : public TGPConvolutionFilterBase {
public:
    using TGPConvolutionFilterBase::TGPConvolutionFilterBase;
    TSharedKernel FMatrix2;
};

// Two stages: the own kernel first, then the kernel, factor and bias of FFilter2 (not owned).
class TGPConvolutionTwinFilter : public TGPConvolutionFilterBase {
public:
    using TGPConvolutionFilterBase::TGPConvolutionFilterBase;
    const TGPConvolutionFilterBase* FFilter2 = nullptr;
};

// One entry of a filter choice list: the shown name and the filter type it stands for.
struct TConvolutionFilterChoice {
    QString Name;
    TConvolutionFilterType FilterType;
    friend bool operator==(const TConvolutionFilterChoice&, const TConvolutionFilterChoice&) = default;
};

// The registry: one immutable filter object per type, alive for the program's whole run.
class TGPConvolutionFilters {
public:
    TGPConvolutionFilters();
    ~TGPConvolutionFilters();
    TGPConvolutionFilters(const TGPConvolutionFilters&) = delete;
    TGPConvolutionFilters& operator=(const TGPConvolutionFilters&) = delete;

    // The filter of that type, or nullptr (cftNone, or a number from a damaged layout).
    const TGPConvolutionFilterBase* GetFilter(int filterType) const;
    // The filters of one category in type order, headed by noneFilter (type cftNone) when it is not empty.
    QList<TConvolutionFilterChoice> FillStrings(TConvolutionFilterClass filterClass, const QString& noneFilter) const;

private:
    void BuildFilters();
    std::vector<std::unique_ptr<TGPConvolutionFilterBase>> FFilters; // index = filter type
};

// The program-wide registry.
TGPConvolutionFilters& ConvolutionFilters();

// Shared kernels, built once.
const TSharedKernel& GaussianKernel3x3();
const TSharedKernel& GaussianKernel5x5A();
const TSharedKernel& GaussianKernel5x5B();
const TSharedKernel& GaussianKernel7x7();
const TSharedKernel& MeanKernel3x3();
const TSharedKernel& MeanKernel5x5();
const TSharedKernel& KirschKernelH();
const TSharedKernel& KirschKernelV();
const TSharedKernel& LaplacianKernel3x3();
const TSharedKernel& LaplacianKernel5x5();
const TSharedKernel& LowPassKernel3x3();
const TSharedKernel& LowPassKernel5x5();
const TSharedKernel& PrewittKernelH();
const TSharedKernel& PrewittKernelV();
const TSharedKernel& SharpenKernel3x3();
const TSharedKernel& SobelKernelH();
const TSharedKernel& SobelKernelV();

// These return a new ARGB32 bitmap of the source's size; the caller replaces its bitmap with it.
// Past the picture's edges the kernel reads copies of the edge pixels, so every pixel is written; alpha is the
// source's.
QImage BmpConvolve(const QImage& source, const TDyn2DArray& kernel, float factor, float bias);
QImage BmpConvolveGradient(const QImage& source, const TDyn2DArray& kernel1, const TDyn2DArray& kernel2);
// Turns the picture grey first when the filter asks for it.
QImage BmpApplyConvolution(const QImage& source, const TGPConvolutionFilterBase& filter);
