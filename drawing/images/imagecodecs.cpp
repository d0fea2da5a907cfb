// Picture kind recognition and the dispatch to the codecs; PNG, BMP and GIF reading through Qt.
#include "drawing/images/imagecodecs.h"

#include "drawing/images/pngrows.h"
#include "platform/straightargb.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <cstdlib>

namespace {

bool StartsWith(const QByteArray& bytes, const char* magic, int length)
{
    return bytes.size() >= length && std::equal(magic, magic + length, bytes.constData());
}

QImage ReadWithQt(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false); // orientation tags are not applied
    // Qt's own limit (256 MiB) would refuse pictures below our cap; ours is checked on the header's size first.
    reader.setAllocationLimit(int(MaxImagePixels * 4 / (1024 * 1024)) + 64);
    const QSize size = reader.size();
    if (!size.isValid() || int64_t(size.width()) * size.height() > MaxImagePixels)
        return {};
    return reader.read();
}

// Whether the bytes are an icon file whose directory and pictures all lie within them: reserved 0, type 1, at
// least one entry, and every entry's data inside the file.
bool IsWholeIcon(const QByteArray& bytes)
{
    constexpr qsizetype HeaderBytes = 6, EntryBytes = 16;
    if (bytes.size() < HeaderBytes)
        return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int count = qFromLittleEndian<uint16_t>(data + 4);
    if (qFromLittleEndian<uint16_t>(data) != 0 || qFromLittleEndian<uint16_t>(data + 2) != 1 || count == 0
        || HeaderBytes + count * EntryBytes > bytes.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const uchar* entry = data + HeaderBytes + i * EntryBytes;
        const uint64_t size = qFromLittleEndian<uint32_t>(entry + 8);
        const uint64_t offset = qFromLittleEndian<uint32_t>(entry + 12);
        if (size == 0 || offset < uint64_t(HeaderBytes + count * EntryBytes) || offset + size > uint64_t(bytes.size()))
            return false;
    }
    return true;
}

// The largest picture of an icon file.
QImage ReadIcon(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    reader.setAllocationLimit(int(MaxImagePixels * 4 / (1024 * 1024)) + 64);
    QImage best;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        if (!size.isValid() || int64_t(size.width()) * size.height() > MaxImagePixels)
            continue;
        if (!best.isNull() && int64_t(size.width()) * size.height() <= int64_t(best.width()) * best.height())
            continue;
        const QImage image = reader.read();
        if (!image.isNull())
            best = image;
    }
    return best;
}

// Whether a BMP's bytes can hold the pixels its header claims. The reader allocates the whole picture before
// it reads a row, so a header of a few bytes could otherwise cost the full pixel cap. Uncompressed rows must
// all be there (the last one's padding may be missing); run-length data gives at most 255 pixels for two bytes.
bool BmpDataCoversClaim(const QByteArray& bytes)
{
    constexpr qsizetype FileHeaderBytes = 14;
    if (bytes.size() < FileHeaderBytes + 16)
        return true; // too short for a header: the reader refuses it on its own
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const uint32_t pixelOffset = qFromLittleEndian<uint32_t>(data + 10);
    const uint32_t infoSize = qFromLittleEndian<uint32_t>(data + FileHeaderBytes);
    int64_t width = 0;
    int64_t height = 0;
    int64_t bitsPerPixel = 0;
    uint32_t compression = 0;
    if (infoSize == 12) {
        width = qFromLittleEndian<uint16_t>(data + 18);
        height = qFromLittleEndian<uint16_t>(data + 20);
        bitsPerPixel = qFromLittleEndian<uint16_t>(data + 24);
    } else {
        if (bytes.size() < FileHeaderBytes + 20)
            return true;
        width = std::abs(int64_t(qFromLittleEndian<int32_t>(data + 18)));
        height = std::abs(int64_t(qFromLittleEndian<int32_t>(data + 22)));
        bitsPerPixel = qFromLittleEndian<uint16_t>(data + 28);
        compression = qFromLittleEndian<uint32_t>(data + 30);
    }
    const int64_t available = pixelOffset < uint32_t(bytes.size()) ? bytes.size() - int64_t(pixelOffset) : 0;
    constexpr uint32_t Rle8 = 1, Rle4 = 2;
    if (compression == Rle8 || compression == Rle4)
        return width * height <= available / 2 * 255;
    if (width == 0 || height == 0 || bitsPerPixel == 0 || width * height > MaxImagePixels)
        return true; // refused by the reader itself
    const int64_t rowBits = width * bitsPerPixel;
    const int64_t rowBytes = (rowBits + 31) / 32 * 4;
    return available >= rowBytes * (height - 1) + (rowBits + 7) / 8;
}

// Whether a GIF's data can fill the logical screen it claims: the reader allocates the whole screen first.
// An LZW code of at most 12 bits stands for at most 4096 pixels, so no encoder packs more than that per byte.
bool GifDataCoversClaim(const QByteArray& bytes)
{
    constexpr qsizetype HeaderBytes = 13;
    if (bytes.size() < HeaderBytes)
        return true; // the reader refuses it on its own
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int64_t width = qFromLittleEndian<uint16_t>(data + 6);
    const int64_t height = qFromLittleEndian<uint16_t>(data + 8);
    constexpr int64_t PixelsPerByte = 4096, SmallScreen = 65536;
    return width * height <= SmallScreen + (bytes.size() - HeaderBytes) * PixelsPerByte;
}

QByteArray WriteWithQt(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    return bytes;
}

} // namespace

QString ImageDecodeErrorMessage()
{
    return QStringLiteral("Das Bild kann nicht gelesen werden");
}

TImageKind DetectImageKind(const QByteArray& bytes)
{
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return ikPng;
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3))
        return ikJpeg;
    if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6))
        return ikGif;
    if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4))
        return ikTiff;
    if (StartsWith(bytes, "BM", 2) && bytes.size() >= 26)
        return ikBmp;
    return ikUnknown;
}

const char* ImageKindMimeType(TImageKind kind)
{
    switch (kind) {
    case ikJpeg: return "image/jpeg";
    case ikGif: return "image/gif";
    case ikTiff: return "image/tiff";
    case ikPng: return "image/png";
    default: return "image/bmp";
    }
}

QImage DecodeImageAsStored(const QByteArray& bytes)
{
    QImage image;
    switch (DetectImageKind(bytes)) {
    case ikJpeg: image = DecodeJpeg(bytes); break;
    case ikTiff: image = DecodeTiff(bytes); break;
    case ikPng: image = ReadWithQt(bytes, "PNG"); break;
    case ikGif:
        if (GifDataCoversClaim(bytes))
            image = ReadWithQt(bytes, "GIF");
        break;
    case ikBmp:
        if (BmpDataCoversClaim(bytes))
            image = ReadWithQt(bytes, "BMP");
        break;
    case ikUnknown:
        // Icons are read, but kept as a picture made in memory: layouts store no kind for them.
        if (IsWholeIcon(bytes))
            image = ReadIcon(bytes);
        break;
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EImageError(ImageDecodeErrorMessage());
    return image;
}

QSize ImagePixelSize(const QByteArray& bytes)
{
    const auto withQt = [&](const char* Format) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, Format);
        const QSize size = reader.size();
        return size.isValid() && !size.isEmpty() ? size : QSize();
    };
    switch (DetectImageKind(bytes)) {
    case ikPng: return PngPixelSize(bytes);
    case ikJpeg: return JpegPixelSize(bytes);
    case ikTiff: return TiffPixelSize(bytes);
    case ikGif: return withQt("GIF");
    case ikBmp: return withQt("BMP");
    case ikUnknown: break;
    }
    // An icon is small: its pictures are read to find the largest.
    if (!IsWholeIcon(bytes))
        return {};
    const QImage icon = ReadIcon(bytes);
    return icon.isNull() ? QSize() : icon.size();
}

TDecodedImage DecodeImage(const QByteArray& bytes)
{
    TDecodedImage result;
    result.RawFormat = DetectImageKind(bytes);
    QImage image = DecodeImageAsStored(bytes);
    result.Image = StraightArgb32(image);
    return result;
}

QByteArray EncodeImage(const QImage& image, TImageKind kind, int quality)
{
    if (image.isNull())
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    switch (kind) {
    case ikJpeg: return EncodeJpeg(image, quality);
    case ikGif: return EncodeGif(image);
    case ikTiff: return EncodeTiff(image);
    case ikPng: return WriteWithQt(image, "PNG");
    default: return WriteWithQt(image, "BMP");
    }
}
