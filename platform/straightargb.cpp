// Straight-alpha ARGB32 from premultiplied pictures by the program's own arithmetic.
#include "platform/straightargb.h"

#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpinplace.h"
#include "platform/vectorstate.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

uint32_t StraightPixel(uint32_t p)
{
    const int a = int(p >> 24);
    return uint32_t(a) << 24 | uint32_t(StraightChannel(int(p >> 16 & 0xFF), a)) << 16
           | uint32_t(StraightChannel(int(p >> 8 & 0xFF), a)) << 8 | StraightChannel(int(p & 0xFF), a);
}

// The vector loops compute a channel's byte Round(c * 255 / a) = Floor((255 c + a div 2) / a) as the truncated
// c * (255 / a) + 1/2 + 1/4a, which is (255 c + a div 2 + 1/4 or 3/4) / a exactly: it lies at least 1/4a from a
// whole number, and the few roundings of single precision move it by less than 2^-14 (a sixteenth of 1/1020),
// so truncating gives the rule's byte on every processor (the tests compare every alpha and colour). A colour above
// its alpha gives more than 256, saturated to 255 as the bytes are packed; alpha 0 gives an infinite or undefined
// value, which converts to the smallest integer and saturates to 0. Four pixels a step in SSE2, eight with AVX2
// and FMA, sixteen with AVX-512; the last few by the rule itself. A step whose pixels are all opaque is its own
// straight form, and one whose pixels are all transparent becomes transparent black: neither divides (a photo is
// opaque throughout, a drawing mostly opaque or transparent).
#if defined(__SSE2__)
void StraightRowNarrow(uint32_t* out, const uint32_t* in, int width)
{
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128 quarter = _mm_set1_ps(1.0f / 1020.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i a = _mm_srli_epi32(p, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, byte)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), p);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_setzero_si128());
            continue;
        }
        const __m128 scale = _mm_div_ps(full, _mm_cvtepi32_ps(a));
        const __m128 offset = _mm_add_ps(_mm_mul_ps(scale, quarter), half);
        const auto channel = [&](__m128i c) {
            return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(c), scale), offset));
        };
        const __m128i b = channel(_mm_and_si128(p, byte));
        const __m128i g = channel(_mm_and_si128(_mm_srli_epi32(p, 8), byte));
        const __m128i r = channel(_mm_and_si128(_mm_srli_epi32(p, 16), byte));
        // Words B0-3 G0-3 and R0-3 A0-3, interleaved to B G R A per pixel, then bytes.
        const __m128i bg = _mm_packs_epi32(b, g);
        const __m128i ra = _mm_packs_epi32(r, a);
        const __m128i br = _mm_unpacklo_epi16(bg, ra);
        const __m128i ga = _mm_unpackhi_epi16(bg, ra);
        const __m128i pixels = _mm_packus_epi16(_mm_unpacklo_epi16(br, ga), _mm_unpackhi_epi16(br, ga));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
    }
    for (; x < width; ++x)
        out[x] = StraightPixel(in[x]);
}
#else
void StraightRowNarrow(uint32_t* out, const uint32_t* in, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = StraightPixel(in[x]);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// One channel's bytes, as in StraightRowNarrow.
__attribute__((target("avx2,fma"), always_inline)) inline __m256i StraightChannelsWide(__m256i c, __m256 scale,
                                                                                       __m256 offset)
{
    return _mm256_cvttps_epi32(_mm256_fmadd_ps(_mm256_cvtepi32_ps(c), scale, offset));
}

__attribute__((target("avx2,fma"))) void StraightRowWide(uint32_t* out, const uint32_t* in, int width)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256 quarter = _mm256_set1_ps(1.0f / 1020.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    // Green and red moved down to the low byte of each pixel; bytes B0-3 G0-3 R0-3 A0-3 back to pixel order.
    const __m256i green = _mm256_setr_epi8(1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1,
                                           5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1);
    const __m256i red = _mm256_setr_epi8(2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1, 2, -1, -1, -1, 6,
                                         -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1);
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                           13, 2, 6, 10, 14, 3, 7, 11, 15);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i a = _mm256_srli_epi32(p, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, byte)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), p);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256())) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_setzero_si256());
            continue;
        }
        const __m256 scale = _mm256_div_ps(full, _mm256_cvtepi32_ps(a));
        const __m256 offset = _mm256_fmadd_ps(scale, quarter, half);
        const __m256i b = StraightChannelsWide(_mm256_and_si256(p, byte), scale, offset);
        const __m256i g = StraightChannelsWide(_mm256_shuffle_epi8(p, green), scale, offset);
        const __m256i r = StraightChannelsWide(_mm256_shuffle_epi8(p, red), scale, offset);
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(b, g), _mm256_packs_epi32(r, a));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_shuffle_epi8(bytes, order));
    }
    for (; x < width; ++x)
        out[x] = StraightPixel(in[x]);
}

// Sixteen pixels a step, as StraightRowWide does eight: the byte shuffles and packs work within 16-byte lanes alike.
// The conversions and the shift are the zero-masked forms with every lane taken: the plain ones pass an undefined
// vector, which the compiler's headers make a warning of.
constexpr __mmask16 AllLanes = 0xFFFF;

__attribute__((target("avx2,fma,avx512f,avx512bw"), always_inline)) inline __m512 ChannelFloats(__m512i c)
{
    return _mm512_maskz_cvtepi32_ps(AllLanes, c);
}

__attribute__((target("avx2,fma,avx512f,avx512bw"), always_inline)) inline __m512i
StraightChannelsWidest(__m512i c, __m512 scale, __m512 offset)
{
    return _mm512_maskz_cvttps_epi32(AllLanes, _mm512_fmadd_ps(ChannelFloats(c), scale, offset));
}

// A 16-byte pattern four times.
__attribute__((target("avx2,fma,avx512f,avx512bw"), always_inline)) inline __m512i
EveryLane(const std::array<int8_t, 16>& bytes)
{
    std::array<int8_t, 64> all;
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = bytes[i % 16];
    return _mm512_loadu_si512(all.data());
}

__attribute__((target("avx2,fma,avx512f,avx512bw"))) void StraightRowWidest(uint32_t* out, const uint32_t* in,
                                                                            int width)
{
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512 full = _mm512_set1_ps(255.0f);
    const __m512 quarter = _mm512_set1_ps(1.0f / 1020.0f);
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512i green = EveryLane({1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1});
    const __m512i red = EveryLane({2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1});
    const __m512i order = EveryLane({0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15});
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m512i p = _mm512_loadu_si512(in + x);
        const __m512i a = _mm512_maskz_srli_epi32(AllLanes, p, 24);
        if (_mm512_cmpeq_epi32_mask(a, byte) == AllLanes) {
            _mm512_storeu_si512(out + x, p);
            continue;
        }
        if (_mm512_cmpeq_epi32_mask(a, _mm512_setzero_si512()) == AllLanes) {
            _mm512_storeu_si512(out + x, _mm512_setzero_si512());
            continue;
        }
        const __m512 scale = _mm512_div_ps(full, ChannelFloats(a));
        const __m512 offset = _mm512_fmadd_ps(scale, quarter, half);
        const __m512i b = StraightChannelsWidest(_mm512_and_si512(p, byte), scale, offset);
        const __m512i g = StraightChannelsWidest(_mm512_shuffle_epi8(p, green), scale, offset);
        const __m512i r = StraightChannelsWidest(_mm512_shuffle_epi8(p, red), scale, offset);
        const __m512i bytes = _mm512_packus_epi16(_mm512_packs_epi32(b, g), _mm512_packs_epi32(r, a));
        _mm512_storeu_si512(out + x, _mm512_shuffle_epi8(bytes, order));
    }
    if (x < width)
        StraightRowWide(out + x, in + x, width - x);
}

// Every processor with AVX2 has FMA as well, but that is not promised.
TPixelLoopWidth StraightRowsWidth()
{
    static const bool hasFma = __builtin_cpu_supports("fma");
    const TPixelLoopWidth width = PixelLoopWidth();
    return hasFma ? width : TPixelLoopWidth::Plain;
}

void StraightRowOf(TPixelLoopWidth width, uint32_t* out, const uint32_t* in, int pixels)
{
    switch (width) {
    case TPixelLoopWidth::Widest: StraightRowWidest(out, in, pixels); break;
    case TPixelLoopWidth::Wide: StraightRowWide(out, in, pixels); break;
    default: StraightRowNarrow(out, in, pixels); break;
    }
}
#else
TPixelLoopWidth StraightRowsWidth()
{
    return TPixelLoopWidth::Plain;
}

void StraightRowOf(TPixelLoopWidth, uint32_t* out, const uint32_t* in, int pixels)
{
    StraightRowNarrow(out, in, pixels);
}
#endif

// The rows of Source into Target (which may be Source itself), a large picture on the fill pool's threads.
void StraightRows(const QImage& source, QImage& target, bool inPlace)
{
    const int width = source.width();
    const TPixelLoopWidth wide = StraightRowsWidth();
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
            StraightRowOf(wide, to, from, width);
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
    QImage result = NewPictureLike(image, QImage::Format_ARGB32);
    if (!result.isNull())
        StraightRows(image, result, false);
    return result;
}

QImage NewPictureLike(const QImage& image, QImage::Format format)
{
    // Every pixel is the caller's to write: memory of a picture freed before serves without clearing.
    QImage result = NewFramedImage(image.width(), image.height(), format, 0);
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.setOffset(image.offset());
    result.setColorSpace(image.colorSpace());
    if (image.colorCount() > 0)
        result.setColorTable(image.colorTable());
    for (const QString& key : image.textKeys())
        result.setText(key, image.text(key));
    return result;
}

QImage PictureCopy(const QImage& image)
{
    if (image.isNull())
        return image;
    QImage result = NewPictureLike(image, image.format());
    if (result.isNull() || result.bytesPerLine() != image.bytesPerLine())
        return image.copy();
    std::memcpy(result.bits(), image.constBits(), size_t(image.sizeInBytes()));
    return result;
}

void StraightArgb32Row(uint32_t* out, const uint32_t* in, int width)
{
    const TPixelLoopWidth wide = StraightRowsWidth();
    StraightRowOf(wide, out, in, width);
    if (wide != TPixelLoopWidth::Plain)
        ClearUpperVectorHalves();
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
