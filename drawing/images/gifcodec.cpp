// GIF encoding through giflib: exact palette for up to 256 colours, median cut and error diffusion beyond.
#include "drawing/images/imagecodecs.h"

#include "drawing/images/colorquantizer.h"
#include "platform/straightargb.h"

#include <gif_lib.h>

#include <QHash>

#include <vector>

namespace {

int GifWriteToBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString SaveErrorMessage()
{
    return QStringLiteral("Das Bild kann nicht gespeichert werden");
}

// Pixels below half opacity become the transparent palette entry.
constexpr int OpaqueAlpha = 128;

bool IsTransparent(QRgb pixel)
{
    return qAlpha(pixel) < OpaqueAlpha;
}

const QRgb* PixelRow(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// The picture as palette entries and one palette index per pixel, rows from the top.
struct TIndexedPicture {
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indices;
    int transparentIndex = -1;
};

bool HasTransparentPixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = PixelRow(image, y);
        for (int x = 0; x < image.width(); ++x)
            if (IsTransparent(row[x]))
                return true;
    }
    return false;
}

// One entry per colour when the opaque pixels have no more than MaxColours colours; false otherwise.
bool ExactPalette(const QImage& image, int maxColours, TIndexedPicture& picture)
{
    const int width = image.width();
    QHash<QRgb, int> lookup;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = PixelRow(image, y);
        for (int x = 0; x < width; ++x) {
            if (IsTransparent(row[x]))
                continue;
            const QRgb rgb = row[x] & 0x00FFFFFF;
            auto it = lookup.constFind(rgb);
            if (it == lookup.constEnd()) {
                if (int(picture.palette.size()) == maxColours)
                    return false;
                it = lookup.insert(rgb, int(picture.palette.size()));
                picture.palette.push_back(
                    GifColorType{GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
            }
            picture.indices[size_t(y) * size_t(width) + size_t(x)] = GifByteType(it.value());
        }
    }
    return true;
}

// A palette of at most MaxColours entries for a picture with more colours, its error diffused over the
// neighbouring pixels so that gradients keep their tone instead of breaking into bands.
void QuantisedPalette(const QImage& image, int maxColours, TIndexedPicture& picture)
{
    TQuantizedPicture quantized = QuantizeColors(image, maxColours, OpaqueAlpha);
    picture.palette.clear();
    for (QRgb c : quantized.palette)
        picture.palette.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
    picture.indices = std::move(quantized.indices);
}

// Transparent pixels take an entry of their own after the colours.
void MarkTransparentPixels(const QImage& image, TIndexedPicture& picture)
{
    const int width = image.width();
    picture.transparentIndex = int(picture.palette.size());
    picture.palette.push_back(GifColorType{0, 0, 0});
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = PixelRow(image, y);
        for (int x = 0; x < width; ++x)
            if (IsTransparent(row[x]))
                picture.indices[size_t(y) * size_t(width) + size_t(x)] = GifByteType(picture.transparentIndex);
    }
}

QByteArray WriteGif(int width, int height, TIndexedPicture& picture)
{
    // Colour tables hold a power of two entries.
    int tableSize = 2;
    while (tableSize < int(picture.palette.size()))
        tableSize *= 2;
    picture.palette.resize(size_t(tableSize), GifColorType{0, 0, 0});

    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, GifWriteToBytes, &error);
    if (!gif)
        throw EImageError(SaveErrorMessage());
    ColorMapObject* map = GifMakeMapObject(tableSize, picture.palette.data());
    bool ok = map != nullptr;
    if (ok) {
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    }
    if (ok && picture.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = picture.transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; y < height && ok; ++y)
        ok = EGifPutLine(gif, picture.indices.data() + size_t(y) * size_t(width), width) == GIF_OK;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        throw EImageError(SaveErrorMessage());
    return bytes;
}

} // namespace

QByteArray EncodeGif(const QImage& source)
{
    if (source.isNull())
        throw EImageError(SaveErrorMessage());
    const QImage image = StraightArgb32(source);
    const bool hasTransparency = HasTransparentPixels(image);
    const int maxColours = hasTransparency ? 255 : 256;

    TIndexedPicture picture;
    picture.indices.assign(size_t(image.width()) * size_t(image.height()), 0);
    if (!ExactPalette(image, maxColours, picture)) {
        picture.palette.clear();
        QuantisedPalette(image, maxColours, picture);
    }
    if (hasTransparency)
        MarkTransparentPixels(image, picture);
    return WriteGif(image.width(), image.height(), picture);
}
