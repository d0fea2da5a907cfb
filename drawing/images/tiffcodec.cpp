// TIFF encoding and decoding through libtiff on memory buffers. libtiff (and the codec libraries it pulls in) is
// loaded with the first TIFF picture, so that the program starts without them.
#include "drawing/images/tiffcodec.h"

#include "drawing/images/imagecodecs.h"
#include "platform/loadedlibrary.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The libtiff functions this file calls, resolved from the loaded library.
#define FWK_TIFF_FUNCTIONS(X)                                                                                          \
    X(TIFFClientOpen)                                                                                                  \
    X(TIFFClose)                                                                                                       \
    X(TIFFDefaultStripSize)                                                                                            \
    X(TIFFGetField)                                                                                                    \
    X(TIFFGetFieldDefaulted)                                                                                           \
    X(TIFFGetStrileByteCountWithErr)                                                                                   \
    X(TIFFGetStrileOffsetWithErr)                                                                                      \
    X(TIFFIsTiled)                                                                                                     \
    X(TIFFNumberOfStrips)                                                                                              \
    X(TIFFNumberOfTiles)                                                                                               \
    X(TIFFReadRGBAImageOriented)                                                                                       \
    X(TIFFSetErrorHandler)                                                                                             \
    X(TIFFSetField)                                                                                                    \
    X(TIFFSetWarningHandler)                                                                                           \
    X(TIFFTileSize64)                                                                                                  \
    X(TIFFVStripSize64)                                                                                                \
    X(TIFFWriteScanline)

struct TTiffApi {
    FWK_TIFF_FUNCTIONS(FWK_API_MEMBER)
};

// Never destroyed: pictures may be decoded on other threads while the program ends.
TLoadedLibrary<TTiffApi>& tiffLibrary()
{
    static auto* library =
        new TLoadedLibrary<TTiffApi>(QStringLiteral(FWK_LIBTIFF_SONAME), [](QLibrary& Library, TTiffApi& Api) {
            bool complete = true;
            FWK_TIFF_FUNCTIONS(FWK_API_RESOLVE)
            if (complete) {
                // Damaged files are reported through our own error, not libtiff's messages.
                Api.TIFFSetErrorHandler(nullptr);
                Api.TIFFSetWarningHandler(nullptr);
            }
            return complete;
        });
    return *library;
}

// The functions; EImageError when the library or one of them is missing.
const TTiffApi& tiffApi()
{
    TLoadedLibrary<TTiffApi>& library = tiffLibrary();
    if (const TTiffApi* api = library.Api())
        return *api;
    throw EImageError(
        QStringLiteral("TIFF-Bilder können nicht gelesen oder geschrieben werden: %1.").arg(library.MissingText()));
}

// A growable byte block that libtiff reads and writes through client procedures.
struct TTiffMemory {
    QByteArray* Bytes = nullptr;
    const QByteArray* Source = nullptr;
    toff_t Position = 0;

    toff_t Size() const { return toff_t(Source ? Source->size() : Bytes->size()); }
};

tmsize_t TiffRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* m = static_cast<TTiffMemory*>(handle);
    if (size <= 0 || m->Position >= m->Size())
        return 0;
    const tmsize_t n = tmsize_t(std::min<toff_t>(toff_t(size), m->Size() - m->Position));
    const char* data = m->Source ? m->Source->constData() : m->Bytes->constData();
    std::memcpy(buffer, data + m->Position, size_t(n));
    m->Position += toff_t(n);
    return n;
}

tmsize_t TiffWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* m = static_cast<TTiffMemory*>(handle);
    if (!m->Bytes || size < 0)
        return -1;
    const toff_t end = m->Position + toff_t(size);
    if (end > toff_t(m->Bytes->size()))
        m->Bytes->resize(qsizetype(end), '\0');
    std::memcpy(m->Bytes->data() + m->Position, buffer, size_t(size));
    m->Position = end;
    return size;
}

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<TTiffMemory*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = m->Position;
    else if (whence == SEEK_END)
        base = m->Size();
    m->Position = base + offset;
    return m->Position;
}

int TiffClose(thandle_t)
{
    return 0;
}

toff_t TiffSize(thandle_t handle)
{
    return static_cast<TTiffMemory*>(handle)->Size();
}

int TiffMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void TiffUnmap(thandle_t, void*, toff_t) {}

TIFF* OpenTiff(const TTiffApi& T, TTiffMemory& memory, const char* mode)
{
    return T.TIFFClientOpen("memory", mode, &memory, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                            TiffUnmap);
}

// The most one stored byte unpacks to under a compression: PackBits repeats a byte at most 128 times for two,
// deflate packs 258 bytes into two bits, an LZW code stands for at most 4096 bytes. 0 where no bound is known.
uint64_t MaxUnpackRatio(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    case COMPRESSION_LZW: return 4096;
    default: return 0;
    }
}

// True when every strip (or tile) of the page lies inside the file and holds data, and can hold the bytes its rows
// need (uncompressed ones all of them, packed ones within what their compression can unpack to). Checked before
// the picture is allocated, so a forged header with a few bytes behind it is refused at once instead of being
// decoded to filler.
bool StripsFitTheFile(const TTiffApi& T, TIFF* tiff, uint64_t fileSize, uint32_t height)
{
    const bool tiled = T.TIFFIsTiled(tiff);
    const uint32_t count = tiled ? T.TIFFNumberOfTiles(tiff) : T.TIFFNumberOfStrips(tiff);
    if (count == 0)
        return false;
    uint16_t compression = COMPRESSION_NONE;
    T.TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    uint32_t rowsPerStrip = height;
    T.TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, height);
    const uint32_t stripsPerPlane = uint32_t((uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip);
    for (uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const uint64_t offset = T.TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const uint64_t length = T.TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (error || length == 0 || offset > fileSize || length > fileSize - offset)
            return false;
        const uint64_t ratio = MaxUnpackRatio(compression);
        if (ratio == 0)
            continue;
        uint64_t needed = 0;
        if (tiled) {
            needed = uint64_t(T.TIFFTileSize64(tiff));
        } else {
            const uint32_t firstRow = (i % stripsPerPlane) * rowsPerStrip;
            needed = uint64_t(T.TIFFVStripSize64(tiff, std::min(rowsPerStrip, height - firstRow)));
        }
        if (length * ratio < needed)
            return false;
    }
    return true;
}

} // namespace

QSize TiffPixelSize(const QByteArray& bytes)
{
    const TTiffApi& T = tiffApi();
    TTiffMemory memory;
    memory.Source = &bytes;
    TIFF* tiff = OpenTiff(T, memory, "rm");
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    T.TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    T.TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    T.TIFFClose(tiff);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return {};
    return QSize(int(width), int(height));
}

QImage DecodeTiff(const QByteArray& bytes)
{
    const TTiffApi& T = tiffApi();
    TTiffMemory memory;
    memory.Source = &bytes;
    TIFF* tiff = OpenTiff(T, memory, "rm");
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    T.TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    T.TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    QImage image;
    if (width > 0 && height > 0 && int64_t(width) * height <= MaxImagePixels && width <= 0x7FFFFFFF
        && height <= 0x7FFFFFFF && StripsFitTheFile(T, tiff, uint64_t(bytes.size()), height)) {
        image = QImage(int(width), int(height), QImage::Format_ARGB32);
        // The first page only; the raster is R, G, B, A bytes per pixel, top row first. A strip that cannot be
        // read stops the reading: a damaged picture is an error, not a picture with holes.
        if (!image.isNull()
            && T.TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(image.bits()),
                                           ORIENTATION_TOPLEFT, 1)) {
            for (uint32_t y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(image.scanLine(int(y)));
                for (uint32_t x = 0; x < width; ++x) {
                    const uint32_t p = row[x];
                    row[x] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
                }
            }
        } else {
            image = QImage();
        }
    }
    T.TIFFClose(tiff);
    return image;
}

QByteArray EncodeTiff(const QImage& image)
{
    if (image.isNull())
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    const TTiffApi& T = tiffApi();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    TTiffMemory memory;
    memory.Bytes = &bytes;
    TIFF* tiff = OpenTiff(T, memory, "w");
    if (!tiff)
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    T.TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    T.TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    T.TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    T.TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    T.TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    T.TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    T.TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    T.TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, T.TIFFDefaultStripSize(tiff, 0));
    bool ok = true;
    for (int y = 0; y < rgb.height() && ok; ++y)
        ok = T.TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0) >= 0;
    T.TIFFClose(tiff);
    if (!ok)
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    return bytes;
}

void SetTiffLibraryForTesting(const QString& FileName)
{
    tiffLibrary().SetFileName(FileName);
}
