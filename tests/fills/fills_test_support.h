// Helpers of the fills tests: byte streams of records, painting canvases, pixel probes and picture files on disk.
#pragma once

#include "drawing/images/imagecodecs.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace fillstest {

constexpr TARGB White = 0xFFFFFFFF;
constexpr TARGB Black = 0xFF000000;
constexpr TARGB Red = 0xFFFF0000;
constexpr TARGB Green = 0xFF00FF00;
constexpr TARGB Blue = 0xFF0000FF;
constexpr TARGB Grey = 0xFF808080;

inline QByteArray written(const std::function<void(TWriter&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer);
        write(writer);
    }
    return buffer.data();
}

template <typename T>
QByteArray bytesOf(const T& object)
{
    return written([&](TWriter& w) { object.Write(w); });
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

// A white picture to paint on in pixel units.
struct Canvas {
    explicit Canvas(int width = 120, int height = 80) : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        graphics = std::make_unique<TMyGraphics>(&image, false, true);
    }
    // Ends painting so the pixels can be read.
    const QImage& done()
    {
        graphics.reset();
        return image;
    }
    TARGB at(int x, int y)
    {
        graphics.reset();
        return TARGB(image.pixel(x, y));
    }
    QImage image;
    std::unique_ptr<TMyGraphics> graphics;
};

inline ::testing::AssertionResult near(TARGB actual, TARGB expected, int tolerance = 12)
{
    if (std::abs(ARGBRed(actual) - ARGBRed(expected)) <= tolerance
        && std::abs(ARGBGreen(actual) - ARGBGreen(expected)) <= tolerance
        && std::abs(ARGBBlue(actual) - ARGBBlue(expected)) <= tolerance
        && std::abs(ARGBAlpha(actual) - ARGBAlpha(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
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
