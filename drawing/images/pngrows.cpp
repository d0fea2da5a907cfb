// PNG pictures read row by row through libpng, every kind of pixel turned into premultiplied ARGB32.
#include "drawing/images/pngrows.h"

#include "foundation/programtypes.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// Decodes a PNG held in memory through libpng, either as far as its header to learn the size or
// row by row into a callback. Both entry points check the signature, build a TPngReading that owns
// libpng's structures and the read position, and then set a jump point. From there libpng pulls
// bytes through readSource, and any error comes back through fail to that jump point as an empty
// or false result.
struct TPngSource {
    const QByteArray* Bytes = nullptr;
    size_t At = 0;
};

// Hands over exactly Length bytes or raises an error, because libpng takes no short read. At never
// passes the size, so the subtraction cannot wrap: with 100 bytes and At 96, a request for 8
// exceeds the 4 left.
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

// libpng's error handler must not return, so it jumps to the setjmp of the running function; the
// message is dropped.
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

    // Keeps a pointer to Bytes, which must outlive the reading, and gives libpng the address of
    // its own Source, one reason why copying is deleted.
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

bool ReadPngRows(const QByteArray& Bytes, const std::function<bool(QSize)>& Start,
                 const std::function<void(int Y, const QRgb* Row)>& Row)
{
    if (!isPng(Bytes))
        return false;
    TPngReading reading(Bytes);
    if (!reading.Ready())
        return false;
    // Nothing that needs freeing is made after the jump point: the row belongs to the reading.
    std::vector<QRgb>& row = reading.Row;
    if (setjmp(png_jmpbuf(reading.Png)))
        return false;
    png_structp png = reading.Png;
    png_infop info = reading.Info;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32.
    if (width == 0 || height == 0 || uint64_t(width) * height > uint64_t(MaxImagePixels)
        || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    // Every kind to eight bits of blue, green, red and alpha, as ARGB32 lies in memory; no gamma, as Qt reads it.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only to pixels that have none.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    // libpng writes this many bytes into a row buffer of width 4-byte pixels, so any other layout
    // must stop here.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    // Stopping on the caller's wish is no failure.
    if (!Start(QSize(int(width), int(height))))
        return true;
    row.resize(width);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
        for (QRgb& p : row)
            p = qPremultiply(p);
        Row(int(y), row.data());
    }
    return true;
}
