// Helpers of the fills tests: byte streams of records, painting canvases, pixel probes and picture files on disk.
#pragma once

#include "drawing/images/imagecodecs.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include "tests/common/canvas.h"
#include "tests/common/filer_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace fillstest {

using fwktest::Black;
using fwktest::Blue;
using fwktest::Green;
using fwktest::Red;
using fwktest::White;
constexpr TARGB Grey = 0xFF808080;

using fwktest::written;

template <typename T>
QByteArray bytesOf(const T& object)
{
    return fwktest::written(object);
}

// Runs read on the bytes; True when every byte was consumed.
inline bool readAll(const QByteArray& bytes, const std::function<void(TReader&)>& read)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    read(reader);
    return reader.BytesLeft() == 0;
}

// Layouts of the current version unless a test says otherwise.
struct CurrentVersion {
    TFileVersionGuard guard{19, 37};
};

// A white picture to paint on in pixel units, painted as the screen paints.
struct Canvas : fwktest::CanvasOf<TMyGraphics> {
    explicit Canvas(int width = 120, int height = 80) : CanvasOf(width, height, fwktest::screenSetup()) {}
};

inline ::testing::AssertionResult near(TARGB actual, TARGB expected, int tolerance = 12)
{
    return fwktest::NearColor{tolerance}(actual, expected);
}

// How many pixels of the picture are near the colour.
inline int countNear(const QImage& image, TARGB color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += bool(near(TARGB(image.pixel(x, y)), color, tolerance));
    return count;
}

// PNG bytes of a picture filled with one colour, or of the given picture.
inline QByteArray pngBytes(const QImage& image)
{
    return EncodeImage(image.convertToFormat(QImage::Format_ARGB32), ikPng);
}

inline QByteArray pngBytes(TARGB color, int width = 8, int height = 8)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(color));
    return pngBytes(image);
}

inline void writeFile(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace fillstest
