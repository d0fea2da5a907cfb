// PNG pictures read row by row through libpng: grey and palette pictures as packed indices, every other kind of
// pixel turned into premultiplied ARGB32.
#include "drawing/images/pngrows.h"

#include "foundation/programtypes.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

struct TPngSource {
    const QByteArray* Bytes = nullptr;
    size_t At = 0;
};

void readSource(png_structp Png, png_bytep Out, png_size_t Length)
{
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(Png));
    const size_t size = size_t(source->Bytes->size());
    if (Length > size - source->At)
        png_error(Png, "cut short");
    std::memcpy(Out, source->Bytes->constData() + source->At, Length);
    source->At += Length;
}

void quiet(png_structp, png_const_charp) {}

[[noreturn]] void fail(png_structp Png, png_const_charp)
{
    png_longjmp(Png, 1);
}

bool isPng(const QByteArray& Bytes)
{
    return Bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(Bytes.constData()), 0, 8) == 0;
}

// libpng's structures for one reading; freed with it.
struct TPngReading {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    TPngSource Source;
    std::vector<QRgb> Row;
    TPngRowForm Form;

    explicit TPngReading(const QByteArray& Bytes)
    {
        Source.Bytes = &Bytes;
        Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
        if (Png)
            Info = png_create_info_struct(Png);
        if (Info)
            png_set_read_fn(Png, &Source, readSource);
    }
    ~TPngReading() { png_destroy_read_struct(Png ? &Png : nullptr, Info ? &Info : nullptr, nullptr); }
    TPngReading(const TPngReading&) = delete;
    TPngReading& operator=(const TPngReading&) = delete;
    bool Ready() const { return Info != nullptr; }
};

} // namespace

QSize PngPixelSize(const QByteArray& Bytes)
{
    if (!isPng(Bytes))
        return {};
    TPngReading reading(Bytes);
    if (!reading.Ready())
        return {};
    png_uint_32 width = 0, height = 0;
    if (setjmp(png_jmpbuf(reading.Png)))
        return {};
    png_read_info(reading.Png, reading.Info);
    width = png_get_image_width(reading.Png, reading.Info);
    height = png_get_image_height(reading.Png, reading.Info);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return {};
    return QSize(int(width), int(height));
}

namespace {

// The premultiplied colours of a grey or palette picture's indices, as Qt reads them (no gamma); none for a picture of
// another kind or depth.
std::vector<QRgb> indexColours(png_structp Png, png_infop Info)
{
    const int bits = png_get_bit_depth(Png, Info);
    const int type = png_get_color_type(Png, Info);
    if (bits > 8 || (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_PALETTE))
        return {};
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p key = nullptr;
    if (!png_get_valid(Png, Info, PNG_INFO_tRNS) || !png_get_tRNS(Png, Info, &alphas, &alphaCount, &key))
        alphas = nullptr, alphaCount = 0, key = nullptr;
    const int count = 1 << bits;
    std::vector<QRgb> colours(size_t(count), qRgba(0, 0, 0, 255));
    if (type == PNG_COLOR_TYPE_GRAY) {
        for (int i = 0; i < count; ++i) {
            const int grey = i * 255 / (count - 1);
            colours[size_t(i)] = key && key->gray == i ? 0 : qRgb(grey, grey, grey);
        }
        return colours;
    }
    png_colorp palette = nullptr;
    int entries = 0;
    if (!png_get_PLTE(Png, Info, &palette, &entries) || entries <= 0)
        return {};
    // Indices beyond the palette show black, as libpng expands them.
    for (int i = 0; i < std::min(entries, count); ++i) {
        const int alpha = i < alphaCount ? alphas[i] : 255;
        colours[size_t(i)] = qPremultiply(qRgba(palette[i].red, palette[i].green, palette[i].blue, alpha));
    }
    return colours;
}

} // namespace

bool ReadPngRows(const QByteArray& Bytes, const std::function<bool(const TPngRowForm&)>& Start,
                 const std::function<bool(int Y, const uchar* Row)>& Row)
{
    if (!isPng(Bytes))
        return false;
    TPngReading reading(Bytes);
    if (!reading.Ready())
        return false;
    // Nothing that needs freeing is made after the jump point: the row and the form belong to the reading.
    std::vector<QRgb>& row = reading.Row;
    TPngRowForm& form = reading.Form;
    if (setjmp(png_jmpbuf(reading.Png)))
        return false;
    png_structp png = reading.Png;
    png_infop info = reading.Info;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || uint64_t(width) * height > uint64_t(MaxImagePixels)
        || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    form.Size = QSize(int(width), int(height));
    form.Colours = indexColours(png, info);
    size_t rowBytes = size_t(width) * 4;
    if (!form.Colours.empty()) {
        // Left packed: a line drawing's row is an eighth of a row of 32-bit pixels.
        form.IndexBits = png_get_bit_depth(png, info);
        rowBytes = (size_t(width) * size_t(form.IndexBits) + 7) / 8;
    } else {
        // Every other kind to eight bits of blue, green, red and alpha, as ARGB32 lies in memory; no gamma, as Qt
        // reads it.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
    }
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes)
        return false;
    if (!Start(form))
        return true;
    row.resize((rowBytes + 3) / 4);
    auto* bytes = reinterpret_cast<png_bytep>(row.data());
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, bytes, nullptr);
        if (!form.IndexBits)
            for (size_t x = 0; x < width; ++x)
                row[x] = qPremultiply(row[x]);
        if (!Row(int(y), bytes))
            break;
    }
    return true;
}
