// Picture kind recognition and the dispatch to the codecs; PNG, BMP and GIF reading through Qt.
#include "drawing/images/imagecodecs.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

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
    case ikJpeg:
        return "image/jpeg";
    case ikGif:
        return "image/gif";
    case ikTiff:
        return "image/tiff";
    case ikPng:
        return "image/png";
    default:
        return "image/bmp";
    }
}

TDecodedImage DecodeImage(const QByteArray& bytes)
{
    TDecodedImage result;
    result.RawFormat = DetectImageKind(bytes);
    QImage image;
    switch (result.RawFormat) {
    case ikJpeg:
        image = DecodeJpeg(bytes);
        break;
    case ikTiff:
        image = DecodeTiff(bytes);
        break;
    case ikPng:
        image = ReadWithQt(bytes, "PNG");
        break;
    case ikGif:
        image = ReadWithQt(bytes, "GIF");
        break;
    case ikBmp:
        image = ReadWithQt(bytes, "BMP");
        break;
    case ikUnknown:
        break;
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EImageError(ImageDecodeErrorMessage());
    result.Image = image.format() == QImage::Format_ARGB32 ? image
                                                            : image.convertToFormat(QImage::Format_ARGB32);
    return result;
}

QByteArray EncodeImage(const QImage& image, TImageKind kind, int quality)
{
    if (image.isNull())
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    switch (kind) {
    case ikJpeg:
        return EncodeJpeg(image, quality);
    case ikGif:
        return EncodeGif(image);
    case ikTiff:
        return EncodeTiff(image);
    case ikPng:
        return WriteWithQt(image, "PNG");
    default:
        return WriteWithQt(image, "BMP");
    }
}
