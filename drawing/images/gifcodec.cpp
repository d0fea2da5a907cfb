// GIF encoding through giflib: exact palette for up to 256 colours, quantised beyond.
#include "drawing/images/imagecodecs.h"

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
bool IsTransparent(QRgb pixel)
{
    return qAlpha(pixel) < 128;
}

bool HasTransparentPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (IsTransparent(row[x]))
                return true;
    }
    return false;
}

// A palette of the picture's own colours, when it has at most MaxColours; transparent pixels are left
// for the caller.
bool ExactPalette(const QImage& image, int maxColours, std::vector<GifColorType>& palette,
                  std::vector<GifByteType>& indices)
{
    const int width = image.width();
    QHash<QRgb, int> lookup;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (IsTransparent(row[x]))
                continue;
            const QRgb rgb = row[x] & 0x00FFFFFF;
            auto it = lookup.constFind(rgb);
            if (it == lookup.constEnd()) {
                if (int(palette.size()) == maxColours)
                    return false;
                it = lookup.insert(rgb, int(palette.size()));
                palette.push_back(
                    GifColorType{GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
            }
            indices[size_t(y) * size_t(width) + size_t(x)] = GifByteType(it.value());
        }
    }
    return true;
}

// A palette of at most MaxColours chosen by giflib's quantiser.
void QuantisedPalette(const QImage& image, int maxColours, std::vector<GifColorType>& palette,
                      std::vector<GifByteType>& indices)
{
    const int width = image.width(), height = image.height();
    const size_t pixelCount = size_t(width) * size_t(height);
    std::vector<GifByteType> red(pixelCount), green(pixelCount), blue(pixelCount);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            red[i] = GifByteType(qRed(row[x]));
            green[i] = GifByteType(qGreen(row[x]));
            blue[i] = GifByteType(qBlue(row[x]));
        }
    }
    int size = maxColours;
    palette.assign(256, GifColorType{0, 0, 0});
    if (GifQuantizeBuffer(unsigned(width), unsigned(height), &size, red.data(), green.data(), blue.data(),
                          indices.data(), palette.data())
        == GIF_ERROR)
        throw EImageError(SaveErrorMessage());
    palette.resize(size_t(size));
}

// Adds the transparent entry to the palette and points the transparent pixels at it; answers its index.
int AddTransparentEntry(const QImage& image, std::vector<GifColorType>& palette, std::vector<GifByteType>& indices)
{
    const int transparentIndex = int(palette.size());
    palette.push_back(GifColorType{0, 0, 0});
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (IsTransparent(row[x]))
                indices[size_t(y) * size_t(image.width()) + size_t(x)] = GifByteType(transparentIndex);
    }
    return transparentIndex;
}

// The GIF stream of an indexed picture; TransparentIndex < 0 for none. (giflib reads the lines through
// a non-const pointer, hence the reference.)
QByteArray WriteGif(int width, int height, std::vector<GifColorType> palette, std::vector<GifByteType>& indices,
                    int transparentIndex)
{
    // Colour tables hold a power of two entries.
    int tableSize = 2;
    while (tableSize < int(palette.size()))
        tableSize *= 2;
    palette.resize(size_t(tableSize), GifColorType{0, 0, 0});

    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, GifWriteToBytes, &error);
    if (!gif)
        throw EImageError(SaveErrorMessage());
    ColorMapObject* map = GifMakeMapObject(tableSize, palette.data());
    bool ok = map != nullptr;
    if (ok) {
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    }
    if (ok && transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; y < height && ok; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(width), width) == GIF_OK;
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
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const bool hasTransparency = HasTransparentPixel(image);
    const int maxColours = hasTransparency ? 255 : 256;

    // Exact palette when the picture has few enough colours.
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indices(size_t(image.width()) * size_t(image.height()));
    if (!ExactPalette(image, maxColours, palette, indices))
        QuantisedPalette(image, maxColours, palette, indices);
    const int transparentIndex = hasTransparency ? AddTransparentEntry(image, palette, indices) : -1;
    return WriteGif(image.width(), image.height(), std::move(palette), indices, transparentIndex);
}
