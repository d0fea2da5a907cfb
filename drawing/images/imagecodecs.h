// Picture kinds, recognising them from bytes, decoding to 32-bit ARGB and encoding per kind.
#pragma once

#include "foundation/errors.h"
#include "foundation/programtypes.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

// Picture kinds as stored in layouts (one byte). 0 is no known kind (as an argument: the
// picture's own kind).
enum TImageKind : uint8_t { ikUnknown = 0, ikBmp = 1, ikJpeg = 2, ikGif = 3, ikTiff = 4, ikPng = 5 };

// A picture that cannot be decoded or encoded.
class EImageError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Message of every picture that cannot be decoded.
QString ImageDecodeErrorMessage();

// A decoded picture (always QImage::Format_ARGB32) with the kind of the bytes it came from;
// ikUnknown for a bitmap made in memory.
struct TDecodedImage {
    QImage Image;
    TImageKind RawFormat = ikUnknown;
};

TImageKind DetectImageKind(const QByteArray& bytes);
const char* ImageKindMimeType(TImageKind kind);

// Decodes PNG, JPEG, GIF (first frame), TIFF (first page), BMP or an icon (its largest picture, with the kind
// ikUnknown); throws EImageError when the bytes are not a picture of a known kind, are damaged or cut short, or
// claim more than MaxImagePixels (the cap is checked before anything is allocated for the pixels). Never returns
// an empty picture.
TDecodedImage DecodeImage(const QByteArray& bytes);
// The same picture at the depth its decoder gives (a 1-bit or 8-bit picture stays so, an eighth or a quarter of
// its 32-bit size); the same checks and errors.
QImage DecodeImageAsStored(const QByteArray& bytes);

// The picture's size as its header gives it, without decoding its pixels: the size DecodeImage gives (for an icon,
// that of its largest picture). An invalid size for bytes that are no picture of a known kind.
QSize ImagePixelSize(const QByteArray& bytes);

// Encodes in the file form of the kind; ikUnknown gives BMP. Quality (0..100) counts for JPEG.
QByteArray EncodeImage(const QImage& image, TImageKind kind, int quality = 100);

// The single codecs. JPEG and TIFF drop alpha; GIF keeps fully transparent pixels transparent.
QByteArray EncodeJpeg(const QImage& image, int quality);
QByteArray EncodeTiff(const QImage& image);
QByteArray EncodeGif(const QImage& image);
QImage DecodeJpeg(const QByteArray& bytes);
// Decoded at the smallest eighth of its size (libjpeg's DCT scaling) that still covers the picture fitted into Box,
// for previews; an empty Box decodes at full size. The pixel cap holds for the full size.
QImage DecodeJpeg(const QByteArray& bytes, QSize Box);
QImage DecodeTiff(const QByteArray& bytes);
QSize JpegPixelSize(const QByteArray& bytes);
QSize TiffPixelSize(const QByteArray& bytes);
