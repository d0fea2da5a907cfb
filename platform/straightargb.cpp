// Straight-alpha ARGB32 from premultiplied pictures by the program's own arithmetic.
#include "platform/straightargb.h"

#include <QColorSpace>

#include <array>

namespace {

// Index alpha * 256 + channel.
const std::array<uint8_t, 65536>& StraightTable()
{
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[size_t(a * 256 + c)] = StraightChannel(c, a);
        return t;
    }();
    return table;
}

} // namespace

QImage StraightArgb32(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32)
        return image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return image.convertToFormat(QImage::Format_ARGB32);
    QImage result(image.size(), QImage::Format_ARGB32);
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.setOffset(image.offset());
    result.setColorSpace(image.colorSpace());
    for (const QString& key : image.textKeys())
        result.setText(key, image.text(key));
    const uint8_t* table = StraightTable().data();
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = in[x];
            const uint32_t a = p >> 24;
            if (a == 255 || a == 0) {
                out[x] = a == 0 ? 0u : p;
                continue;
            }
            const uint8_t* row = table + a * 256;
            out[x] = a << 24 | uint32_t(row[p >> 16 & 0xFF]) << 16 | uint32_t(row[p >> 8 & 0xFF]) << 8
                     | uint32_t(row[p & 0xFF]);
        }
    }
    return result;
}

void MakeStraightArgb32(QImage& image)
{
    if (!image.isNull() && image.format() != QImage::Format_ARGB32)
        image = StraightArgb32(image);
}
