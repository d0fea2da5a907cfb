// TIFF encoding and decoding through libtiff on memory buffers.
#include "drawing/images/imagecodecs.h"

#include <tiffio.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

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

// Damaged files are reported through our own error; libtiff's own messages stay quiet.
void SilenceLibTiff()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

TIFF* OpenTiff(TTiffMemory& memory, const char* mode)
{
    SilenceLibTiff();
    return TIFFClientOpen("memory", mode, &memory, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                          TiffMap, TiffUnmap);
}

} // namespace

QImage DecodeTiff(const QByteArray& bytes)
{
    TTiffMemory memory;
    memory.Source = &bytes;
    TIFF* tiff = OpenTiff(memory, "rm");
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    QImage image;
    if (width > 0 && height > 0 && int64_t(width) * height <= MaxImagePixels && width <= 0x7FFFFFFF
        && height <= 0x7FFFFFFF) {
        image = QImage(int(width), int(height), QImage::Format_ARGB32);
        // The first page only; the raster is R, G, B, A bytes per pixel, top row first.
        if (!image.isNull()
            && TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(image.bits()),
                                         ORIENTATION_TOPLEFT, 0)) {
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
    TIFFClose(tiff);
    return image;
}

QByteArray EncodeTiff(const QImage& image)
{
    if (image.isNull())
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    TTiffMemory memory;
    memory.Bytes = &bytes;
    TIFF* tiff = OpenTiff(memory, "w");
    if (!tiff)
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    bool ok = true;
    for (int y = 0; y < rgb.height() && ok; ++y)
        ok = TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0) >= 0;
    TIFFClose(tiff);
    if (!ok)
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    return bytes;
}
