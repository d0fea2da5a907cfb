// Bitmap storage in ARGB with straight-alpha pixel access through locks.
#include "platform/gdiplus/gpbitmap.h"

#include "platform/gdiplus/gpgraphics.h"
#include "platform/straightargb.h"

#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

#ifdef __linux__
// Older headers lack it; kernels without it answer EINVAL and the pages then arrive one fault at a time.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Below this, malloc's memory is as good.
constexpr size_t MappedImageMinBytes = size_t(16) << 10;
// Up to this, pictures share huge pages with others; larger ones are mapped alone.
constexpr size_t SharedImageMaxBytes = size_t(512) << 10;
constexpr size_t HugePage = size_t(2) << 20;

// Length bytes (whole small pages) from a huge-page boundary, asked for in huge pages; null when no memory can be
// had.
char* mapHugeAligned(size_t length)
{
    // A huge page needs an aligned start: map one more and trim both ends.
    const size_t mapped = length + HugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* base = static_cast<char*>(raw);
    const auto start = reinterpret_cast<uintptr_t>(raw);
    char* aligned = base + ((HugePage - start % HugePage) % HugePage);
    if (aligned > base)
        munmap(base, size_t(aligned - base));
    const size_t tail = size_t(base + mapped - (aligned + length));
    if (tail > 0)
        munmap(aligned + length, tail);
    madvise(aligned, length, MADV_HUGEPAGE);
    return aligned;
}

// Pictures of a few hundred KB (a field's picture) carved from shared huge pages: one fault per 2 MB instead of
// one per 4 KB. Freed space is reused; a page without pictures is given back.
class TPictureArena {
public:
    static TPictureArena& instance()
    {
        // Never destroyed: pictures may be freed after the statics.
        static TPictureArena* arena = new TPictureArena;
        return *arena;
    }

    // Zeroed memory of Bytes, null when none can be had.
    char* take(size_t bytes)
    {
        const size_t n = roundUp(bytes);
        char* p = nullptr;
        size_t dirty = 0;
        int prepare = 0;
        {
            std::lock_guard<std::mutex> locked(FLock);
            for (auto& chunk : FChunks)
                if ((p = carve(*chunk, n, dirty)))
                    break;
            if (!p) {
                char* base = nullptr;
                if (!FSpares.empty()) {
                    base = FSpares.back();
                    FSpares.pop_back();
                } else {
                    base = mapHugeAligned(HugePage);
                }
                if (!base)
                    return nullptr;
                auto chunk = std::make_unique<TChunk>();
                chunk->base = base;
                chunk->holes.emplace(0, HugePage);
                p = carve(*chunk, n, dirty);
                FChunks.push_back(std::move(chunk));
                prepare = SparePages - int(FSpares.size()) - FPreparing;
                FPreparing += std::max(prepare, 0);
            }
        }
        for (int i = 0; i < prepare; ++i)
            startSpare();
        // Space used before holds old pixels; never used space is still zero.
        if (dirty > 0)
            std::memset(p, 0, dirty);
        return p;
    }

    void give(char* p, size_t bytes)
    {
        const size_t n = roundUp(bytes);
        std::lock_guard<std::mutex> locked(FLock);
        for (auto it = FChunks.begin(); it != FChunks.end(); ++it) {
            TChunk& chunk = **it;
            if (p < chunk.base || p >= chunk.base + HugePage)
                continue;
            size_t offset = size_t(p - chunk.base), length = n;
            auto next = chunk.holes.lower_bound(offset);
            if (next != chunk.holes.end() && next->first == offset + length) {
                length += next->second;
                next = chunk.holes.erase(next);
            }
            if (next != chunk.holes.begin()) {
                auto previous = std::prev(next);
                if (previous->first + previous->second == offset) {
                    offset = previous->first;
                    length += previous->second;
                    chunk.holes.erase(previous);
                }
            }
            chunk.holes.emplace(offset, length);
            // One empty page is kept for the next picture, so that freeing and making one picture in turn does
            // not map a page each time.
            if (--chunk.live == 0 && std::any_of(FChunks.begin(), FChunks.end(), [&](const auto& other) {
                    return other.get() != &chunk && other->live == 0;
                })) {
                munmap(chunk.base, HugePage);
                FChunks.erase(it);
            }
            return;
        }
    }

private:
    // Pages kept ready: the system hands out and clears a fresh page slowly (milliseconds where memory is
    // virtualised), so the picture that first needs a new page would wait for it. Prepared on a pool thread
    // beside the work whenever a page is taken into use.
    static constexpr int SparePages = 2;

    void startSpare()
    {
        const auto prepare = [this] {
            char* base = mapHugeAligned(HugePage);
            if (base) {
                // Written while nobody else can see the page: it stays zero.
                for (size_t i = 0; i < HugePage; i += 4096)
                    reinterpret_cast<volatile char*>(base)[i] = 0;
            }
            std::lock_guard<std::mutex> locked(FLock);
            --FPreparing;
            if (base)
                FSpares.push_back(base);
        };
        QThreadPool* pool = QThreadPool::globalInstance();
        if (!pool || !pool->tryStart(prepare)) {
            // No thread free: the page is made when it is needed, as without spares.
            std::lock_guard<std::mutex> locked(FLock);
            --FPreparing;
        }
    }

    struct TChunk {
        char* base = nullptr;
        std::map<size_t, size_t> holes; // offset -> length
        size_t touched = 0;             // beyond this nothing was handed out yet
        int live = 0;
    };

    static size_t roundUp(size_t bytes) { return (bytes + 63) / 64 * 64; }

    // The first hole that takes N bytes; Dirty is how many of them held pixels before.
    static char* carve(TChunk& chunk, size_t n, size_t& dirty)
    {
        for (auto it = chunk.holes.begin(); it != chunk.holes.end(); ++it) {
            if (it->second < n)
                continue;
            const size_t offset = it->first, length = it->second;
            chunk.holes.erase(it);
            if (length > n)
                chunk.holes.emplace(offset + n, length - n);
            dirty = chunk.touched > offset ? std::min(n, chunk.touched - offset) : 0;
            chunk.touched = std::max(chunk.touched, offset + n);
            ++chunk.live;
            return chunk.base + offset;
        }
        return nullptr;
    }

    std::mutex FLock;
    std::vector<std::unique_ptr<TChunk>> FChunks;
    std::vector<char*> FSpares;
    int FPreparing = 0;
};

// Large pictures freed are kept mapped for the next ones of their size: a chain of filters, a picture made
// straight for a filter and a dialog that filters again as its values change make one such picture after
// another, and fresh memory costs the system a cleared page for every 2 MB (more where memory is virtualised),
// which outweighs many a filter. Two are kept, together at most 128 MB: a filter on a premultiplied photo of
// 12 megapixels frees its straight copy and, when the filter runs again, its last result.
class TLargeSpares {
public:
    static TLargeSpares& instance()
    {
        // Never destroyed: pictures may be freed after the statics.
        static TLargeSpares* spares = new TLargeSpares;
        return *spares;
    }

    // A kept mapping of exactly Length bytes, null when there is none; its old pixels are still in it.
    char* take(size_t length)
    {
        std::lock_guard<std::mutex> locked(FLock);
        for (auto it = FKept.rbegin(); it != FKept.rend(); ++it)
            if (it->second == length) {
                char* base = it->first;
                FKept.erase(std::next(it).base());
                return base;
            }
        return nullptr;
    }

    void give(char* base, size_t length)
    {
        std::vector<std::pair<char*, size_t>> dropped;
        {
            std::lock_guard<std::mutex> locked(FLock);
            FKept.emplace_back(base, length);
            size_t total = 0;
            for (const auto& kept : FKept)
                total += kept.second;
            // The oldest go first.
            while (!FKept.empty() && (FKept.size() > MaxKept || total > MaxKeptBytes)) {
                total -= FKept.front().second;
                dropped.push_back(FKept.front());
                FKept.erase(FKept.begin());
            }
        }
        for (const auto& [p, n] : dropped)
            munmap(p, n);
    }

    void clear()
    {
        std::vector<std::pair<char*, size_t>> dropped;
        {
            std::lock_guard<std::mutex> locked(FLock);
            dropped.swap(FKept);
        }
        for (const auto& [p, n] : dropped)
            munmap(p, n);
    }

private:
    static constexpr size_t MaxKept = 2;
    static constexpr size_t MaxKeptBytes = size_t(128) << 20;

    std::mutex FLock;
    std::vector<std::pair<char*, size_t>> FKept; // the newest last
};

struct TMappedPixels {
    char* base;
    size_t length;
    bool shared;
};

void releasePixels(void* info)
{
    auto* pixels = static_cast<TMappedPixels*>(info);
    if (pixels->shared)
        TPictureArena::instance().give(pixels->base, pixels->length);
    else if (pixels->length >= HugePage)
        TLargeSpares::instance().give(pixels->base, pixels->length);
    else
        munmap(pixels->base, pixels->length);
    delete pixels;
}

// Zeroes what lies outside the Frame pixels next to each edge: the rows above and below it, and in the rows between
// the bytes left and right of it (padding included).
void clearFrame(uchar* bits, int width, int height, int bytesPerLine, int depth, int frame)
{
    const int rows = std::min(frame, (height + 1) / 2);
    std::memset(bits, 0, size_t(rows) * size_t(bytesPerLine));
    std::memset(bits + size_t(height - rows) * size_t(bytesPerLine), 0, size_t(rows) * size_t(bytesPerLine));
    const qint64 left = std::min<qint64>((qint64(frame) * depth + 7) / 8, bytesPerLine);
    const qint64 right = std::max<qint64>(qint64(width - frame) * depth / 8, left);
    for (int y = rows; y < height - rows; ++y) {
        uchar* row = bits + size_t(y) * size_t(bytesPerLine);
        std::memset(row, 0, size_t(left));
        std::memset(row + right, 0, size_t(bytesPerLine - right));
    }
}

// Pixels without a fault per page: shared huge pages for middle sizes, from 2 MB on huge pages of their own
// (kept from a picture freed before, or new), between them a mapping with every page made present in one step.
// All are zero but those inside a frame of Frame pixels, which may hold old ones (where memory is reused).
QImage mappedImage(int width, int height, int bytesPerLine, QImage::Format format, size_t bytes, int depth, int frame)
{
    TMappedPixels pixels{nullptr, bytes, bytes <= SharedImageMaxBytes};
    bool reused = false;
    if (pixels.shared) {
        pixels.base = TPictureArena::instance().take(bytes);
    } else if (bytes >= HugePage) {
        // The part past the last whole huge page takes small pages: nothing is mapped beyond the picture.
        pixels.length = (bytes + 4095) / 4096 * 4096;
        pixels.base = TLargeSpares::instance().take(pixels.length);
        reused = pixels.base != nullptr;
        if (!reused)
            pixels.base = mapHugeAligned(pixels.length);
    } else {
        void* raw = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        pixels.base = raw == MAP_FAILED ? nullptr : static_cast<char*>(raw);
    }
    if (!pixels.base)
        return QImage();
    if (reused)
        clearFrame(reinterpret_cast<uchar*>(pixels.base), width, height, bytesPerLine, depth, frame);
    else if (!pixels.shared)
        madvise(pixels.base, pixels.length, MADV_POPULATE_WRITE);
    auto* info = new TMappedPixels(pixels);
    QImage image(reinterpret_cast<uchar*>(pixels.base), width, height, bytesPerLine, format, releasePixels, info);
    if (image.isNull())
        releasePixels(info);
    return image;
}
#endif

} // namespace

QImage NewZeroedImage(int width, int height, QImage::Format format)
{
    return NewFramedImage(width, height, format, std::max(width, height));
}

QImage NewFramedImage(int width, int height, QImage::Format format, int frame)
{
    if (width <= 0 || height <= 0)
        return QImage();
    frame = std::max(frame, 0);
#ifdef __linux__
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows padded to 32 bits, as QImage pads its own.
    const qint64 bytesPerLine = (qint64(width) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * height;
    if (depth > 0 && bytesPerLine <= std::numeric_limits<int>::max() && size_t(bytes) >= MappedImageMinBytes
        && bytes < (qint64(1) << 31)) {
        QImage image = mappedImage(width, height, int(bytesPerLine), format, size_t(bytes), depth, frame);
        if (!image.isNull())
            return image;
    }
#endif
    QImage image(width, height, format);
    if (!image.isNull())
        image.fill(0);
    return image;
}

void ReleaseSparePictureMemory()
{
#ifdef __linux__
    TLargeSpares::instance().clear();
#endif
}

QImage PaintTarget(QImage& Image)
{
    if (Image.isNull())
        return QImage();
    // bits() makes the pixels the image's own, as a painter beginning on it would.
    QImage target(Image.bits(), Image.width(), Image.height(), Image.bytesPerLine(), Image.format());
    target.setDotsPerMeterX(Image.dotsPerMeterX());
    target.setDotsPerMeterY(Image.dotsPerMeterY());
    target.setDevicePixelRatio(Image.devicePixelRatio());
    if (Image.colorCount() > 0)
        target.setColorTable(Image.colorTable());
    return target;
}

TGPImage::~TGPImage()
{
    if (FPaintingGraphics)
        FPaintingGraphics->imageGone();
}

void TGPImage::flushPainting() const
{
    if (FPaintingGraphics)
        FPaintingGraphics->endPainting();
}

QImage& TGPImage::paintImage()
{
    if (FImage.format() != QImage::Format_ARGB32_Premultiplied && !FImage.isNull())
        FImage.convertTo(QImage::Format_ARGB32_Premultiplied);
    return FImage;
}

TGPBitmap::TGPBitmap(int width, int height, TPixelFormat format, bool kept)
{
    if (width <= 0 || height <= 0) {
        FLastStatus = InvalidParameter;
        return;
    }
    // Premultiplied bitmaps are kept as Qt paints them; the others keep exact straight pixels until painted.
    const QImage::Format qtFormat =
        format == PixelFormat32bppPARGB ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    const bool opaque = format == PixelFormat24bppRGB || format == PixelFormat32bppRGB;
    FImage = kept ? NewZeroedImage(width, height, qtFormat) : QImage(width, height, qtFormat);
    if (FImage.isNull()) {
        FLastStatus = OutOfMemory;
        return;
    }
    // Bitmaps with alpha start transparent black, those without opaque black.
    if (opaque || !kept)
        FImage.fill(opaque ? 0xFF000000u : 0u);
}

TGPBitmap::TGPBitmap(const QImage& image)
{
    FImage =
        image.format() == QImage::Format_ARGB32_Premultiplied ? image : image.convertToFormat(QImage::Format_ARGB32);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        FDpiX = float(image.dotsPerMeterX() * 0.0254);
        FDpiY = float(image.dotsPerMeterY() * 0.0254);
    }
    if (FImage.isNull())
        FLastStatus = InvalidParameter;
}

TGPBitmap::TGPBitmap(const TGPBitmap& other) : TGPImage()
{
    other.flushPainting();
    FImage = other.FImage.copy();
    FDpiX = other.FDpiX;
    FDpiY = other.FDpiY;
    FLastStatus = other.FLastStatus;
}

TStatus TGPBitmap::SetResolution(float dpiX, float dpiY)
{
    if (dpiX <= 0 || dpiY <= 0)
        return InvalidParameter;
    FDpiX = dpiX;
    FDpiY = dpiY;
    return Ok;
}

TStatus TGPBitmap::GetPixel(int x, int y, TARGB& color) const
{
    flushPainting();
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height())
        return InvalidParameter;
    const QRgb p = FImage.pixel(x, y);
    color = FImage.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
    return Ok;
}

TStatus TGPBitmap::SetPixel(int x, int y, TARGB color)
{
    flushPainting();
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height())
        return InvalidParameter;
    FImage.setPixel(x, y, FImage.format() == QImage::Format_ARGB32_Premultiplied ? qPremultiply(color) : color);
    return Ok;
}

TStatus TGPBitmap::LockBits(const TGPRect* rect, unsigned flags, TPixelFormat format, TBitmapData& data)
{
    flushPainting();
    if (FImage.isNull())
        return InvalidParameter;
    if (format != PixelFormat32bppARGB)
        return NotImplemented;
    const TGPRect r = rect ? *rect : TGPRect{0, 0, FImage.width(), FImage.height()};
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X + r.Width > FImage.width()
        || r.Y + r.Height > FImage.height())
        return InvalidParameter;
    if (FImage.format() != QImage::Format_ARGB32)
        MakeStraightArgb32(FImage);
    // QImage::Format_ARGB32 on a little-endian machine is blue, green, red, alpha in memory.
    data.Width = unsigned(r.Width);
    data.Height = unsigned(r.Height);
    data.Stride = int(FImage.bytesPerLine());
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = FImage.scanLine(r.Y) + 4 * r.X;
    ++FLockCount;
    return Ok;
}

TStatus TGPBitmap::UnlockBits(TBitmapData& data)
{
    if (FLockCount == 0 || !data.Scan0)
        return InvalidParameter;
    --FLockCount;
    data.Scan0 = nullptr;
    return Ok;
}

QImage TGPBitmap::toStraightImage() const
{
    flushPainting();
    return StraightArgb32(FImage);
}

QImage TGPBitmap::takeStraightImage()
{
    flushPainting();
    QImage image = std::exchange(FImage, QImage());
    MakeStraightArgb32(image);
    return image;
}
