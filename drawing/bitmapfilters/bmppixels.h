// Pixel helpers shared by the bitmap filters: ARGB32 row access, byte clamping and rounding.
#pragma once

#include "platform/gdiplus/gpbitmap.h"
#include "platform/straightargb.h"
#include "platform/vectorstate.h"
#include "platform/wintypes.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Pixel loops that gain from wider vectors get more builds, for processors with AVX2 and for those with AVX-512,
// chosen per call by what the processor offers (see WidePixelLoops). Such a loop is written as an FWK_PIXEL_LOOP
// function and called through RunPixelLoop.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FWK_PIXEL_WIDE_BUILD 1
#else
#define FWK_PIXEL_WIDE_BUILD 0
#endif
#define FWK_PIXEL_LOOP [[gnu::always_inline]] inline

// Every filter works on QImage::Format_ARGB32: straight alpha, bytes B, G, R, A in memory.
namespace BmpPixels {

#if FWK_PIXEL_WIDE_BUILD
template <auto Loop, typename... TArgs>
__attribute__((target("avx2"))) auto RunWide(TArgs... args)
{
    return Loop(args...);
}

// AVX-512 brings fused multiply-adds, which would round sums of products once where the other builds round twice:
// they are not contracted, so that every build gives the same bytes.
template <auto Loop, typename... TArgs>
__attribute__((target("avx2,avx512f,avx512bw,avx512vl,prefer-vector-width=512"), optimize("fp-contract=off"))) auto
RunWidest(TArgs... args)
{
    return Loop(args...);
}
#endif

// Loop(args...) in the build the processor allows.
template <auto Loop, typename... TArgs>
inline void RunPixelLoop(TArgs... args)
{
#if FWK_PIXEL_WIDE_BUILD
    switch (PixelLoopWidth()) {
    case TPixelLoopWidth::Widest: RunWidest<Loop>(args...); return;
    case TPixelLoopWidth::Wide: RunWide<Loop>(args...); return;
    default: break;
    }
#endif
    Loop(args...);
}

// The same for a loop that answers a value.
template <auto Loop, typename... TArgs>
inline auto RunPixelLoopResult(TArgs... args)
{
#if FWK_PIXEL_WIDE_BUILD
    switch (PixelLoopWidth()) {
    case TPixelLoopWidth::Widest: return RunWidest<Loop>(args...);
    case TPixelLoopWidth::Wide: return RunWide<Loop>(args...);
    default: break;
    }
#endif
    return Loop(args...);
}

// The same for a loop written with vectors of a fixed size: WidestLoop, its vectors twice as long, in the AVX-512
// build.
template <auto Loop, auto WidestLoop, typename... TArgs>
inline void RunPixelLoopSized(TArgs... args)
{
#if FWK_PIXEL_WIDE_BUILD
    switch (PixelLoopWidth()) {
    case TPixelLoopWidth::Widest: RunWidest<WidestLoop>(args...); return;
    case TPixelLoopWidth::Wide: RunWide<Loop>(args...); return;
    default: break;
    }
#endif
    Loop(args...);
}

constexpr int B = 0;
constexpr int G = 1;
constexpr int R = 2;
constexpr int A = 3;

inline int ClampByte(int v)
{
    return v > 255 ? 255 : (v < 0 ? 0 : v);
}

// Nearest integer, halves to the even neighbour; v must lie well inside the int range.
inline int RoundEven(double v)
{
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v)); // uses the default rounding mode: nearest, ties to even
#else
    return int(std::nearbyint(v));
#endif
}

// ClampByte(Round(v)) for any double, NaN giving 0.
inline int ClampByteRound(double v)
{
    if (!(v > -1.0))
        return 0;
    if (v >= 256.0)
        return 255;
    return ClampByte(RoundEven(v));
}

// The same for a float, without branches: per-pixel loops whose values often leave 0..255 (a strong colour
// matrix) would otherwise pay a mispredicted jump per channel. NaN gives 0.
inline int ClampByteRoundFloat(float v)
{
#if defined(__SSE2__)
    // maxss answers its second operand when the first is NaN.
    const __m128 c = _mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_setzero_ps()), _mm_set_ss(255.0f));
    return _mm_cvtss_si32(c); // nearest, ties to even
#else
    return v > 0.0f ? int(std::nearbyint(v < 255.0f ? v : 255.0f)) : 0;
#endif
}

// ClampByte(Trunc(v)) for any double, NaN giving 0.
inline int ClampByteTrunc(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 256.0)
        return 255;
    return int(v);
}

// The grey value used throughout: Round(0.3 R + 0.59 G + 0.11 B).
inline int GreyOf(const uint8_t* px)
{
    return RoundEven(0.3 * px[R] + 0.59 * px[G] + 0.11 * px[B]);
}

inline int RedOf(TARGB c)
{
    return int((c >> 16) & 0xFF);
}
inline int GreenOf(TARGB c)
{
    return int((c >> 8) & 0xFF);
}
inline int BlueOf(TARGB c)
{
    return int(c & 0xFF);
}

// In-place routines convert a bitmap of another format first, so they always see straight ARGB32.
// Their pixel loops follow, so the vector registers are left clean for them (platform/vectorstate.h).
inline bool PrepareInPlace(QImage& bitmap)
{
    if (bitmap.isNull())
        return false;
    // The usual straight picture skips the call, which would make the compiler assume the pixels changed.
    if (bitmap.format() != QImage::Format_ARGB32)
        MakeStraightArgb32(bitmap);
    ClearUpperVectorHalves();
    return true;
}

// The rows of a picture that an in-place routine changes, as straight ARGB32. They are made ready a strip at a time,
// when the routine first asks for one of them: a premultiplied picture that the routine alone holds is made straight
// where it lies; a straight or premultiplied picture that others still hold gets new pixels from the program's
// picture memory, each strip copied (or made straight) into them. Each strip is so prepared and then changed while
// it is still in the processor's cache, instead of the whole picture being converted or copied first and read from
// memory again (for 12 megapixels 48 MB more to read and write, which cost more than many a filter). Rows never asked
// for are prepared when this goes. Other formats are converted whole first, as PrepareInPlace does.
class TInPlaceRows {
public:
    explicit TInPlaceRows(QImage& bitmap)
    {
        if (bitmap.isNull())
            return;
        const bool premultiplied = bitmap.format() == QImage::Format_ARGB32_Premultiplied;
        const bool straight = bitmap.format() == QImage::Format_ARGB32;
        QImage own;
        if ((premultiplied || straight) && !bitmap.isDetached())
            own = NewPictureLike(bitmap, QImage::Format_ARGB32);
        if (!own.isNull()) {
            FSource = bitmap;
            FStraighten = premultiplied;
            bitmap = std::move(own); // its one holder, so that bits() below does not copy it
        } else if (premultiplied && bitmap.isDetached()) {
            bitmap.reinterpretAsFormat(QImage::Format_ARGB32);
            FStraighten = true;
        } else if (!straight) {
            MakeStraightArgb32(bitmap);
        }
        FBits = bitmap.bits();
        FStride = bitmap.bytesPerLine();
        FWidth = bitmap.width();
        FHeight = bitmap.height();
        if (FStraighten || !FSource.isNull()) {
            FPending.assign(size_t(FHeight), 1);
            FStripRows = std::max(1, StripBytes / std::max(1, int(FStride)));
        }
        ClearUpperVectorHalves();
    }
    ~TInPlaceRows()
    {
        for (int y = 0; y < int(FPending.size()); y += FStripRows)
            prepare(y);
    }
    TInPlaceRows(const TInPlaceRows&) = delete;
    TInPlaceRows& operator=(const TInPlaceRows&) = delete;

    bool isNull() const { return FBits == nullptr; }
    int width() const { return FWidth; }
    int height() const { return FHeight; }

    uint8_t* row(int y)
    {
        if (!FPending.empty() && FPending[size_t(y)])
            prepare(y);
        return FBits + y * FStride;
    }

private:
    // About half the first-level cache of today's processors.
    static constexpr int StripBytes = 16 << 10;

    // The strip that holds row Y.
    void prepare(int y)
    {
        const int first = y / FStripRows * FStripRows;
        const int end = std::min(first + FStripRows, int(FPending.size()));
        for (int r = first; r < end; ++r)
            if (FPending[size_t(r)]) {
                auto* out = reinterpret_cast<uint32_t*>(FBits + r * FStride);
                const auto* in = FSource.isNull() ? out : reinterpret_cast<const uint32_t*>(FSource.constScanLine(r));
                if (FStraighten)
                    StraightArgb32Row(out, in, FWidth);
                else
                    std::memcpy(out, in, size_t(FWidth) * 4);
                FPending[size_t(r)] = 0;
            }
    }

    QImage FSource; // the pixels others hold, copied from; null when the routine's picture was its own
    bool FStraighten = false;
    uchar* FBits = nullptr;
    qsizetype FStride = 0;
    int FWidth = 0;
    int FHeight = 0;
    int FStripRows = 1;
    std::vector<uint8_t> FPending; // 1 for rows not prepared yet; empty when every row is ready from the start
};

inline uint8_t* Row(TInPlaceRows& rows, int y)
{
    return rows.row(y);
}

// Read access for routines that make a new bitmap: shares the data when it is ARGB32 already.
inline QImage Argb32Of(const QImage& source)
{
    ClearUpperVectorHalves();
    if (source.isNull() || source.format() == QImage::Format_ARGB32)
        return source;
    QImage converted = StraightArgb32(source);
    ClearUpperVectorHalves();
    return converted;
}

// The rows of a picture as straight ARGB32, for a routine that reads a few neighbouring rows at a time and makes a
// new bitmap: an ARGB32 picture's own rows; a premultiplied picture's made straight as they are first read, into
// a ring of the last Rows rows, so that such a picture is not copied whole first (for 12 megapixels a second
// 48 MB to write and read again). Rows must cover every row the routine holds at once.
class TStraightRows {
public:
    TStraightRows(const QImage& source, int rows)
    {
        if (source.format() == QImage::Format_ARGB32_Premultiplied && source.height() > rows) {
            FPicture = source;
            FRing.resize(size_t(rows) * size_t(std::max(source.width(), 0)));
            FTags.assign(size_t(rows), -1);
        } else {
            FPicture = Argb32Of(source);
        }
    }

    bool isNull() const { return FPicture.isNull(); }
    int width() const { return FPicture.width(); }
    int height() const { return FPicture.height(); }

    const uint8_t* row(int y)
    {
        if (FTags.empty())
            return FPicture.constScanLine(y);
        const size_t slot = size_t(y) % FTags.size();
        uint32_t* out = FRing.data() + slot * size_t(FPicture.width());
        if (FTags[slot] != y) {
            StraightArgb32Row(out, reinterpret_cast<const uint32_t*>(FPicture.constScanLine(y)), FPicture.width());
            FTags[slot] = y;
        }
        return reinterpret_cast<const uint8_t*>(out);
    }

    // Row Y of the picture as it is stored (premultiplied or not), for the processor to fetch ahead of its use;
    // null beyond the last row.
    const uint8_t* stored(int y) const { return y < FPicture.height() ? FPicture.constScanLine(y) : nullptr; }

    // Count pixels of row Y from Left on (all within the picture), straight, into Out: a row not in the ring has
    // only these made straight, so that the strips along the edges of a window filter do not make whole rows
    // straight again for a few pixels each.
    void copyPixels(int y, int left, int count, uint32_t* out)
    {
        if (count <= 0)
            return;
        const auto* from = reinterpret_cast<const uint32_t*>(FPicture.constScanLine(y)) + left;
        if (FTags.empty())
            std::memcpy(out, from, size_t(count) * 4);
        else if (FTags[size_t(y) % FTags.size()] == y)
            std::memcpy(out, reinterpret_cast<const uint32_t*>(row(y)) + left, size_t(count) * 4);
        else
            StraightArgb32Row(out, from, count);
    }

private:
    QImage FPicture;
    std::vector<uint32_t> FRing;
    std::vector<int> FTags; // the row each slot of the ring holds; empty when the picture's own rows serve
};

inline const uint8_t* Row(TStraightRows& rows, int y)
{
    return rows.row(y);
}

// A new bitmap starts fully transparent black (routines that write every pixel inside a frame count on the
// frame). Its memory comes in one step, not one fault per page: for a picture of some megapixels that cost more
// than most filters compute.
inline QImage NewBitmap(int width, int height)
{
    return NewZeroedImage(width, height, QImage::Format_ARGB32);
}

// The same for a routine that writes every pixel inside a frame of Frame pixels: only the frame is sure to be
// transparent black, so that reused memory is not cleared where the routine writes anyway.
inline QImage NewFramedBitmap(int width, int height, int frame)
{
    return NewFramedImage(width, height, QImage::Format_ARGB32, frame);
}

inline const uint8_t* Row(const QImage& image, int y)
{
    return image.constScanLine(y);
}

inline uint8_t* Row(QImage& image, int y)
{
    return image.scanLine(y);
}

// Window sizes from stored layouts: odd, within [lo, hi]; an even size acts like the odd one below it.
inline int ClampOddSize(int size, int lo, int hi)
{
    if (size < lo)
        size = lo;
    if (size > hi)
        size = hi;
    if (size % 2 == 0)
        size = size - 1 >= lo ? size - 1 : size + 1;
    return size;
}

inline double ClampDouble(double v, double lo, double hi)
{
    if (!(v >= lo)) // NaN too
        return lo;
    return v > hi ? hi : v;
}

} // namespace BmpPixels

namespace BmpPixels {

// ARGB32 with rows packed back to back, for routines that treat the pixels as one flat array.
inline QImage FlatArgb32Of(const QImage& source)
{
    QImage image = Argb32Of(source);
    if (!image.isNull() && image.bytesPerLine() != 4 * image.width())
        image = image.copy();
    return image;
}

} // namespace BmpPixels
