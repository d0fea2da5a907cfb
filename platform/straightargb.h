// Straight-alpha ARGB32 from premultiplied pictures by the program's own arithmetic.
#pragma once

#include <QImage>

#include <cstdint>

// Qt's own conversion from premultiplied alpha rounds differently with the vector instructions each processor
// has, so the same picture gave other bytes on other machines. Pixels that are filtered, compared or stored come
// through here: premultiplied ARGB32 is divided out by one fixed rule, every other format goes through Qt (its
// conversions to ARGB32 of pictures without premultiplied alpha are exact). An ARGB32 picture is shared, not copied.
QImage StraightArgb32(const QImage& image);
void MakeStraightArgb32(QImage& image);
// One row of Width premultiplied ARGB32 pixels made straight, for a reader that takes a picture row by row.
void StraightArgb32Row(uint32_t* out, const uint32_t* in, int width);
// A picture of Image's size, resolution and texts in Format, from the program's picture memory (memory of a large
// picture freed before, or mapped in one step rather than a fault per page); its pixels are left to the caller.
// Null when memory runs out.
QImage NewPictureLike(const QImage& image, QImage::Format format);
// A copy of Image that is its own, from that memory as well.
QImage PictureCopy(const QImage& image);

// The rule: Round(c * 255 / a), at most 255; a transparent pixel becomes transparent black.
inline uint8_t StraightChannel(int premultiplied, int alpha)
{
    if (alpha <= 0)
        return 0;
    const int v = (premultiplied * 255 + alpha / 2) / alpha;
    return uint8_t(v > 255 ? 255 : v);
}
