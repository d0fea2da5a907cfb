// Helpers of the image filter chain tests: streams in memory and small test pictures.
#pragma once

#include "drawing/imagefilter/imageinfos.h"
#include "foundation/filer.h"

#include "tests/common/filer_support.h"

#include <QBuffer>

#include <functional>

namespace imagefiltertest {

using fwktest::written;

// Runs read on the bytes and reports whether every byte was consumed.
inline bool ReadAll(const QByteArray& bytes, const std::function<void(TReader&)>& read)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    read(reader);
    return reader.BytesLeft() == 0;
}

// A picture with four coloured quarters and a gradient, so that every effect changes something.
inline QImage TestPicture(int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2, top = y < height / 2;
            const int r = left ? 220 : 30, g = top ? 200 : 60, b = (x * 255) / std::max(width - 1, 1);
            image.setPixel(x, y, qRgba(r, g, b, 255));
        }
    return image;
}

} // namespace imagefiltertest
