// A persistent holder of one picture.
#include "drawing/images/mypicture.h"

#include "drawing/images/imageloading.h"

#include <QBuffer>

// Keeps one decoded picture together with its format, and its width and height beside it so that
// they can be asked without touching the image. SetImage, Clear and ReadData change all three
// together, Assign works through SetImage, and WriteData encodes the picture again in the format
// it was held with.
void TMyPicture::SetImage(const TDecodedImage* value)
{
    if (value && FImage && value == &*FImage)
        return;
    if (!value) {
        Clear();
        return;
    }
    // QImage::copy gives the holder its own pixels, even when the caller's image only wraps a
    // foreign buffer.
    const TDecodedImage copy{value->Image.copy(), value->RawFormat};
    Clear();
    FImage = copy;
    FWidth = copy.Image.width();
    FHeight = copy.Image.height();
}

void TMyPicture::Clear()
{
    FImage.reset();
    FWidth = 0;
    FHeight = 0;
}

void TMyPicture::Assign(const TMyPicture* source)
{
    if (source == this)
        return;
    SetImage(source ? source->Image() : nullptr);
}

void TMyPicture::ReadData(const QByteArray& bytes)
{
    Clear();
    const TDecodedImage image = DecodeImage(bytes);
    FImage = image;
    FWidth = image.Image.width();
    FHeight = image.Image.height();
}

QByteArray TMyPicture::WriteData() const
{
    if (!FImage)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveImageInRawFormat(*FImage, buffer);
    return bytes;
}
