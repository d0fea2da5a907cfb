// Bitmaps and colours of metafile records: a device-independent bitmap becomes a BMP file and is decoded.
#include "drawing/images/imagecodecs.h"
#include "drawing/metafile/metafilecanvas.h"
#include "drawing/metafile/metafileplay.h"
#include "drawing/metafile/metafilerecord.h"
#include "platform/straightargb.h"

#include <cstdlib>

namespace {

// Pattern brushes are small tiles; a larger bitmap is no pattern a drawing could mean.
constexpr int MaxPatternSide = 1024;

// Whether the width and height in a packed DIB's header are those of a pattern tile.
bool DibFitsPattern(const QByteArray& packed)
{
    try {
        const TMetafileRecord dib(packed.constData(), packed.size());
        const bool core = dib.U32(0) == 12;
        const int64_t width = core ? dib.U16(4) : dib.I32(4);
        const int64_t height = core ? dib.U16(6) : dib.I32(8);
        return width > 0 && width <= MaxPatternSide && height != 0 && std::abs(height) <= MaxPatternSide;
    } catch (const EMetafileRecord&) {
        return false;
    }
}

} // namespace

QImage DecodeDib(const QByteArray& info, const QByteArray& bits)
{
    return DecodeDib(info + bits);
}

QImage DecodeDib(const QByteArray& packed)
{
    try {
        const TMetafileRecord dib(packed.constData(), packed.size());
        const uint32_t headerSize = dib.U32(0);
        if (headerSize < 12 || headerSize > uint32_t(packed.size()))
            return {};
        qsizetype table = 0;
        if (headerSize == 12) {
            const int bpp = dib.U16(10);
            table = bpp <= 8 ? (qsizetype(1) << bpp) * 3 : 0;
        } else {
            const int bpp = dib.U16(14);
            const uint32_t compression = dib.U32(16);
            const uint32_t used = headerSize >= 36 ? dib.U32(32) : 0;
            if (used > 256 && bpp <= 8)
                return {};
            table = qsizetype(used != 0 ? used : (bpp <= 8 ? (1u << bpp) : 0)) * 4;
            if (used != 0 && bpp > 8)
                table = qsizetype(std::min<uint32_t>(used, 256)) * 4;
            if (compression == 3 && headerSize == 40)
                table += 12; // the three colour masks
        }
        const qsizetype offset = 14 + qsizetype(headerSize) + table;
        QByteArray file;
        file.reserve(14 + packed.size());
        const auto put32 = [&file](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                file.append(char(uint8_t(v >> (8 * i))));
        };
        file.append("BM", 2);
        put32(uint32_t(14 + packed.size()));
        put32(0);
        put32(uint32_t(offset));
        file.append(packed);
        return DecodeImage(file).Image;
    } catch (const EMetafileRecord&) {
        return {};
    } catch (const EImageError&) {
        return {};
    }
}

TARGB MetafileColor(uint32_t colorRef)
{
    return 0xFF000000u | ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

TMfBrush PatternBrush(const QByteArray& packedDib, bool mono)
{
    TMfBrush brush;
    // The header tells the size: a bitmap too large for a pattern is not decoded at all.
    const QImage image = DibFitsPattern(packedDib) ? DecodeDib(packedDib) : QImage();
    if (image.isNull() || image.width() > MaxPatternSide || image.height() > MaxPatternSide) {
        brush.Color = 0xFF808080;
        return brush;
    }
    brush.Style = mbsPattern;
    brush.Pattern = StraightArgb32(image);
    brush.Mono = mono;
    return brush;
}
