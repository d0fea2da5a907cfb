// Getting pictures from streams, files and resources, and saving them per kind.
#include "drawing/images/imageloading.h"

#include "foundation/filestuff.h"
#include "foundation/resources.h"
#include "platform/straightargb.h"

#include <QFile>
#include <QIODevice>

namespace {

// A short write counts as a failure just like the -1 of a device error, so a caller that gets no
// exception knows the device accepted every byte.
void WriteAll(QIODevice& stream, const QByteArray& bytes)
{
    if (stream.write(bytes) != bytes.size())
        throw EWriteError(errmsg::WriteError(stream));
}

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    return file.readAll();
}

} // namespace

TDecodedImage GPBitmapFromStream(QIODevice& stream)
{
    return DecodeImage(stream.readAll());
}

TDecodedImage LoadGPBitmapFromFile(const QString& fileName)
{
    return DecodeImage(ReadWholeFile(fileName));
}

// Registered pictures win over a Qt resource of the same name. They have no encoded bytes to take
// a kind from, so they are labelled ikPng, which is the kind SaveImageInRawFormat then passes on.
TDecodedImage LoadGPBitmapFromResName(const QString& resName)
{
    const QImage registered = FindResource(resName);
    if (!registered.isNull())
        return {StraightArgb32(registered), ikPng};
    const QString qtName = QStringLiteral(":/") + resName;
    // Tested first so that a missing resource raises EResNotFound; ReadWholeFile would raise
    // EFOpenError instead.
    if (!QFile::exists(qtName))
        throw EResNotFound(errmsg::ResourceNotFound().arg(resName));
    return LoadGPBitmapFromFile(qtName);
}

// Numbers have no Qt fallback: what FindResource does not know raises at once.
TDecodedImage LoadGPBitmapFromResID(int resID)
{
    const QImage registered = FindResource(resID);
    if (registered.isNull())
        throw EResNotFound(errmsg::ResourceNotFound().arg(resID));
    // As drawn: the numbered resources are opaque pictures, which converting would only copy.
    return {registered, ikPng};
}

TImageKind GetImageFormat(const TDecodedImage& image)
{
    return image.RawFormat;
}

// The picture is encoded before SaveFileReplacing is entered, so a null bitmap, which makes
// EncodeJpeg raise, leaves an existing file untouched. EncodeJpeg clamps the quality to 0..100, so
// 120 acts as 100.
void SaveBitmapAsJpeg(const QString& fileName, const QImage& bitmap, int quality)
{
    SaveFileReplacing(fileName, EncodeJpeg(bitmap, quality));
}

void SaveBitmapAsJpegStream(const QImage& bitmap, QIODevice& stream, int quality)
{
    WriteAll(stream, EncodeJpeg(bitmap, quality));
}

void SaveBitmapAsBmp(const QImage& bitmap, QIODevice& stream)
{
    WriteAll(stream, EncodeImage(bitmap, ikBmp));
}

void SaveBitmapAsGif(const QImage& bitmap, QIODevice& stream)
{
    WriteAll(stream, EncodeGif(bitmap));
}

void SaveBitmapAsTiff(const QImage& bitmap, QIODevice& stream)
{
    WriteAll(stream, EncodeTiff(bitmap));
}

void SaveBitmapAsPng(const QImage& bitmap, QIODevice& stream)
{
    WriteAll(stream, EncodeImage(bitmap, ikPng));
}

void SaveImageInRawFormat(const TDecodedImage& image, QIODevice& stream)
{
    WriteAll(stream, EncodeImage(image.Image, image.RawFormat, 100));
}
