// Straight-alpha ARGB32 from premultiplied pictures by the program's own arithmetic.
#include "platform/straightargb.h"

#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpinplace.h"
#include "platform/vectorstate.h"

#include <QColorSpace>

#include <algorithm>

namespace {

// The rule for one pixel without a branch, so that the loops vectorise: Round(c * 255 / a) is
// Floor((2 (c * 255 + a div 2) + 1) / 2a), and in single precision the quotient lies less than 1/2a from its
// exact value, which is at least 1/2a away from a whole number, so truncating gives the rule's byte for every
// alpha and colour (the tests compare all of them). Opaque pixels keep their bytes, transparent ones become 0.
[[gnu::always_inline]] inline uint32_t StraightPixel(uint32_t p)
{
    const int a = int(p >> 24);
    const float half = 1.0f / float(2 * std::max(a, 1));
    const int rounding = (a & ~1) + 1;
    const auto channel = [&](int shift) {
        const int c = int(p >> shift & 0xFF);
        return uint32_t(std::min(int(float(c * 510 + rounding) * half), 255)) << shift;
    };
    const uint32_t keep = a == 0 ? 0u : 0xFFFFFFFFu;
    return (uint32_t(a) << 24 | channel(16) | channel(8) | channel(0)) & keep;
}

[[gnu::always_inline]] inline void StraightRow(uint32_t* __restrict out, const uint32_t* __restrict in, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = StraightPixel(in[x]);
}

[[gnu::always_inline]] inline void StraightRowInPlace(uint32_t* row, int width)
{
    for (int x = 0; x < width; ++x)
        row[x] = StraightPixel(row[x]);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target("avx2"))) void StraightRowWide(uint32_t* out, const uint32_t* in, int width)
{
    if (out == in)
        StraightRowInPlace(out, width);
    else
        StraightRow(out, in, width);
}
constexpr bool HasWideBuild = true;
#else
void StraightRowWide(uint32_t*, const uint32_t*, int) {}
constexpr bool HasWideBuild = false;
#endif

void StraightRowNarrow(uint32_t* out, const uint32_t* in, int width)
{
    if (out == in)
        StraightRowInPlace(out, width);
    else
        StraightRow(out, in, width);
}

// The rows of Source into Target (which may be Source itself), a large picture on the fill pool's threads.
void StraightRows(const QImage& source, QImage& target, bool inPlace)
{
    const int width = source.width();
    const bool wide = HasWideBuild && WidePixelLoops();
    uchar* out = target.bits();
    const uchar* in = inPlace ? out : source.constBits();
    const qsizetype inStride = source.bytesPerLine();
    const qsizetype outStride = target.bytesPerLine();
    // Parts of about a quarter of a million pixels: below that a hand-over costs more than it gains.
    RunRowsOnFillPool(source.height(), std::max(1, (1 << 18) / std::max(1, width)), [&](int first, int end) {
        ClearUpperVectorHalves();
        for (int y = first; y < end; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(in + y * inStride);
            auto* to = reinterpret_cast<uint32_t*>(out + y * outStride);
            if (wide)
                StraightRowWide(to, from, width);
            else
                StraightRowNarrow(to, from, width);
        }
        ClearUpperVectorHalves();
    });
}

} // namespace

QImage StraightArgb32(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32)
        return image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return image.convertToFormat(QImage::Format_ARGB32);
    // Every pixel is written: memory of a picture freed before serves without clearing, and new memory comes
    // in one step rather than a fault per page.
    QImage result = NewFramedImage(image.width(), image.height(), QImage::Format_ARGB32, 0);
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.setOffset(image.offset());
    result.setColorSpace(image.colorSpace());
    for (const QString& key : image.textKeys())
        result.setText(key, image.text(key));
    StraightRows(image, result, false);
    return result;
}

void StraightArgb32Row(uint32_t* out, const uint32_t* in, int width)
{
    if (HasWideBuild && WidePixelLoops()) {
        StraightRowWide(out, in, width);
        ClearUpperVectorHalves();
    } else {
        StraightRowNarrow(out, in, width);
    }
}

void MakeStraightArgb32(QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32)
        return;
    // A picture this caller alone holds is converted where it lies; a shared one is left to its other holders.
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !image.isDetached()) {
        image = StraightArgb32(image);
        return;
    }
    StraightRows(image, image, true);
    image.reinterpretAsFormat(QImage::Format_ARGB32);
}
