// Generators of hostile and damaged inputs for the readers.
#include "tests/fuzz/hostile_inputs.h"

#include "drawing/images/imagecodecs.h"
#include "foundation/filer.h"
#include "foundation/protectedpicture.h"
#include "drawing/fontinfopersistent.h"
#include "fields/text/feldtext.h"
#include "tests/fuzz/program_layout.h"
#include "text/graphicfonts/graphicfont.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <zip.h>
#include <zlib.h>

namespace hostile {

namespace {

// Overwrites two existing bytes, high byte first as JPEG stores numbers, so at + 1 must lie inside
// the array. 3000 (0x0BB8) becomes 0B B8, and a value above 65535 loses its upper bits.
void PutBigEndian16(QByteArray& bytes, qsizetype at, int value)
{
    bytes[at] = char((value >> 8) & 0xFF);
    bytes[at + 1] = char(value & 0xFF);
}

// Appends the low size bytes of value, lowest first; a negative number that the caller cast to
// uint32_t comes out as its two's complement.
void AppendLittleEndian(QByteArray& bytes, uint64_t value, int size)
{
    // Size may exceed 8: the further bytes are zeros, because shifting a 64-bit value by 64 or
    // more is undefined. Callers use this to write 12 or 16 reserved bytes in one call.
    for (int i = 0; i < size; ++i)
        bytes.append(char(i < 8 ? (value >> (8 * i)) & 0xFF : 0));
}

// A picture with structure in it, one row at a time.
void FillRow(unsigned char* row, int width, int y, int components)
{
    // Each component gets its own slope in x and y, and the exclusive-or adds a fine texture that
    // keeps the rows from being flat. At x = 1, y = 2 the first three components are 10, 9 and 8.
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < components; ++c)
            row[x * components + c] = static_cast<unsigned char>((x * (c + 1) + y * (3 - c) + ((x ^ y) & 15)) & 0xFF);
}

// A ZIP archive of the named entries, each deflated or stored.
QByteArray ZipArchive(const std::vector<std::pair<QString, QByteArray>>& entries, bool deflate)
{
    // The archive is built as a real file, and the directory goes when dir leaves scope, so the
    // bytes have to be read back before the return.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves the buffer with the caller: libzip keeps only the pointer and
        // reads the bytes in zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // A successful zip_file_add takes over the source; after a failed one it still belongs to
        // this function and has to be freed here. Discarding the archive then drops the entries
        // added so far without writing.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return {};
        }
        zip_set_file_compression(archive, zip_uint64_t(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // Packing and writing happen in this call, so errors from the earlier steps can still surface
    // here; the result is then an empty array.
    if (zip_close(archive) != 0)
        return {};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The data streams of a help file with no macros, keywords, window classes, contents or buttons, around the
// given "Topics" stream.
std::vector<std::pair<QString, QByteArray>> HelpStreams(const QByteArray& topics)
{
    // Only the topics differ between callers. Each stream is a bare sequence of values without
    // names, so the order of the writes is the format.
    const QByteArray options = FilerStream([](TWriter& w) {
        w.WriteString(QStringLiteral("@@TTD@@"));
        w.WriteInteger(1);
        for (int i = 0; i < 7; ++i)
            w.WriteString(QString());
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteInteger(0);
    });
    // A single count of 0, shared by the three streams that are nothing but an empty list.
    const QByteArray none = FilerStream([](TWriter& w) { w.WriteInteger(0); });
    return {{QStringLiteral("Options.data"), options},
            {QStringLiteral("Macros.data"), FilerStream([](TWriter& w) {
                 w.WriteInteger(0);
                 w.WriteInteger(-1);
             })},
            {QStringLiteral("Keywords.data"), none},
            {QStringLiteral("ALinks.data"), none},
            {QStringLiteral("Windows.data"), FilerStream([](TWriter& w) { w.WriteBoolean(false); })},
            {QStringLiteral("Topics.data"), topics},
            {QStringLiteral("content.data"), FilerStream([](TWriter& w) {
                 w.WriteBoolean(false);
                 w.WriteInteger(0);
             })},
            {QStringLiteral("Buttons.data"), none}};
}

// From number 32768 on, a topic takes 23 bytes: 5 for its number, 2 for each of the two empty
// texts, and 2 for each of the seven small integers (five zeros, two of -1). Lower numbers are
// stored shorter, so their records are smaller.
QByteArray MinimalTopics(int count)
{
    return FilerStream([count](TWriter& w) {
        // The shortest form of an empty text: the string tag and a length byte of 0.
        auto emptyText = [&w] { w.Write("\x06\x00", 2); };
        // The count comes first and has to equal the number of records that follow, whose numbers
        // run from 1 without gaps.
        w.WriteInteger(count);
        for (int nr = 1; nr <= count; ++nr) {
            w.WriteInteger(nr);
            emptyText();
            w.WriteInteger(0);
            emptyText();
            w.WriteInteger(0);
            for (int links = 0; links < 3; ++links)
                w.WriteInteger(0);
            w.WriteInteger(-1);
            w.WriteInteger(-1);
        }
        w.WriteInteger(1);     // default topic
        w.WriteBoolean(false); // no link targets
    });
}

} // namespace

// Runs the callback on a writer over a memory buffer and returns what arrived there; the other
// generators build their filer data on it.
QByteArray FilerStream(const std::function<void(TWriter&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the bytes are taken, so that nothing it still
        // buffers is missing from the result.
        TWriter writer(&buffer, 2048);
        write(writer);
    }
    return buffer.data();
}

// Encodes generated rows with libjpeg. The standard error manager ends the process on a fatal
// error, such as a width of 0 or one above libjpeg's limit of 65500, so the caller must pass
// usable dimensions.
QByteArray JpegPicture(TJpegKind kind, int width, int height, int quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // libjpeg allocates and enlarges this memory itself, and destroying the compressor doesn't
    // release it; hence the copy and the std::free at the end.
    jpeg_mem_dest(&info, &output, &outputSize);
    const int components = kind == TJpegKind::Cmyk ? 4 : 3;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = kind == TJpegKind::Cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults are derived from in_color_space, so that must be set before. Quality and
    // progression come after, because this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (kind == TJpegKind::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * size_t(components));
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop. One row buffer
    // serves the whole picture.
    while (info.next_scanline < info.image_height) {
        FillRow(row.data(), width, int(info.next_scanline), components);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Output and its size are final only after this call, which writes the remaining data and the
    // end marker.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(output), qsizetype(outputSize));
    std::free(output);
    return bytes;
}

// Patches the dimensions in the frame header of a 16 x 16 picture and leaves the scan data as it
// was. The fields have 16 bits, so claims up to 65535 come through whole.
QByteArray JpegClaiming(TJpegKind kind, int width, int height)
{
    QByteArray bytes = JpegPicture(kind, 16, 16, 50);
    // The frame marker is FF C2 for progressive pictures and FF C0 for baseline ones; the CMYK
    // picture is baseline too.
    const char frame = kind == TJpegKind::Progressive ? char(0xC2) : char(0xC0);
    const qsizetype at = bytes.indexOf(QByteArray("\xFF", 1) + frame);
    // Marker, length (2), precision (1), height (2), width (2).
    PutBigEndian16(bytes, at + 5, height);
    // The width sits 7 bytes after the marker's start, behind the height. A claim of 30000 x 20000
    // puts 4E 20 at offset 5 and 75 30 at offset 7.
    PutBigEndian16(bytes, at + 7, width);
    return bytes;
}

QByteArray JpegCutAtScan()
{
    const QByteArray bytes = JpegPicture(TJpegKind::Baseline, 96, 64, 90);
    const qsizetype scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    // Keeps the headers whole and half of what starts at the scan marker FF DA. With the marker at
    // 600 in a file of 5000 bytes, 600 + 2200 = 2800 bytes remain.
    return bytes.left(scan + (bytes.size() - scan) / 2);
}

// Rewrites width and height in a finished 16 x 16 PNG; the compressed pixel data still describes
// the small picture.
QByteArray PngClaiming(int width, int height)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(qRgb(40, 80, 120));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // Signature (8), length (4), "IHDR" (4), width (4), height (4), …, checksum over type and data.
    const qsizetype type = 12;
    // PNG numbers are big-endian, so i = 0 takes the top byte. The width lands at offsets 16 to
    // 19, the height at 20 to 23.
    for (int i = 0; i < 4; ++i) {
        bytes[type + 4 + i] = char((uint32_t(width) >> (24 - 8 * i)) & 0xFF);
        bytes[type + 8 + i] = char((uint32_t(height) >> (24 - 8 * i)) & 0xFF);
    }
    // Must follow the patch, as it covers the new dimensions: 4 bytes of type and 13 of header
    // data make 17. The checksum field starts right behind them, at offset 29, and a stale value
    // there would make a reader reject the chunk before looking at the size.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + type), 17);
    for (int i = 0; i < 4; ++i)
        bytes[type + 17 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

QByteArray BilevelPng(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    {
        // The painter ends with this scope, before the image is saved. Ring radii run 200, 600,
        // 1000 and so on below half the shorter side: 10000 x 10000 gets twelve rings, the last of
        // radius 4600, and a side of 400 or less gets none.
        QPainter p(&image);
        p.setPen(QPen(Qt::color1, 30));
        for (int r = 200; r < std::min(width, height) / 2; r += 400)
            p.drawEllipse(QPoint(width / 2, height / 2), r, r);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lays the file out as header (8 bytes), one directory, the three bits-per-sample values, then the
// strip. Width and height are only claimed: 1000 x 1000 in RGB would need 3,000,000 bytes, while
// the uncompressed strip has 64.
QByteArray TiffClaiming(uint32_t width, uint32_t height, TTiffDamage damage)
{
    QByteArray strip;
    uint16_t compression = 1;
    if (damage == TTiffDamage::DeflateFewBytes) {
        compression = 8;
        const QByteArray zeros(64 * 1024, '\0');
        // The strip is first sized to zlib's worst case, then cut to the length that compress2
        // reports back through the same variable.
        uLongf length = compressBound(uLong(zeros.size()));
        strip.resize(qsizetype(length));
        compress2(reinterpret_cast<Bytef*>(strip.data()), &length, reinterpret_cast<const Bytef*>(zeros.constData()),
                  uLong(zeros.size()), 9);
        strip.resize(qsizetype(length));
    } else {
        strip = QByteArray(64, '\x7F');
    }
    // Must equal the number of entry() calls below, since the offsets that follow are computed
    // from it.
    const uint16_t entries = 11;
    const uint32_t ifdAt = 8;
    // Behind the directory's 2-byte count, 11 entries of 12 bytes and the 4-byte link to a next
    // directory: 8 + 2 + 132 + 4 = 146. The three 16-bit values there take 6 bytes, so the strip
    // starts at 152.
    const uint32_t valuesAt = ifdAt + 2 + entries * 12 + 4;
    const uint32_t stripAt = valuesAt + 6;
    // The explicit length keeps the closing zero byte, which is the high byte of the magic number
    // 42.
    QByteArray bytes("II*\0", 4);
    AppendLittleEndian(bytes, ifdAt, 4);
    AppendLittleEndian(bytes, entries, 2);
    // Writes one 12-byte entry. A single 16-bit value (type 3) belongs in the first half of the
    // value field, and the little-endian 4-byte write puts it exactly there. TIFF wants the
    // entries in ascending order of tag.
    auto entry = [&bytes](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        AppendLittleEndian(bytes, tag, 2);
        AppendLittleEndian(bytes, type, 2);
        AppendLittleEndian(bytes, count, 4);
        AppendLittleEndian(bytes, value, 4);
    };
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 3, valuesAt); // bits per sample: 8, 8, 8 at valuesAt
    entry(259, 3, 1, compression);
    entry(262, 3, 1, 2); // RGB
    // In the damaged case the offset is 1 MiB, while the file is 152 + 64 = 216 bytes long.
    entry(273, 4, 1, damage == TTiffDamage::StripPastTheEnd ? 1u << 20 : stripAt);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, height); // one strip
    entry(279, 4, 1, uint32_t(strip.size()));
    entry(284, 3, 1, 1);
    entry(339, 3, 1, 1); // unsigned samples
    // An offset of 0 says that no further directory follows.
    AppendLittleEndian(bytes, 0, 4);
    for (int i = 0; i < 3; ++i)
        AppendLittleEndian(bytes, 8, 2);
    bytes.append(strip);
    return bytes;
}

QByteArray TiffCut()
{
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) & 0xFF));
    const QByteArray bytes = EncodeTiff(image);
    return bytes.left(bytes.size() / 2);
}

// Writes through libtiff to a temporary file and reads that back; the result is empty if the file
// can't be created. A tileSize above 0 makes rowsPerStrip irrelevant and must be a multiple of 16,
// as TIFF requires.
QByteArray TiffPicture(int width, int height, int compression, int rowsPerStrip, int tileSize)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("picture.tif")));
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    std::vector<unsigned char> row(size_t(width) * 3);
    if (tileSize > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(tileSize));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(tileSize));
        std::vector<unsigned char> tile(size_t(tileSize) * size_t(tileSize) * 3);
        for (int ty = 0; ty < height; ty += tileSize)
            for (int tx = 0; tx < width; tx += tileSize) {
                // Tiles have full size even where they reach past the picture, so the last row and
                // column are repeated there. At width 100 with tiles of 64, the tile at 64 fills
                // its columns 36 to 63 from picture column 99.
                for (int y = 0; y < tileSize; ++y) {
                    FillRow(row.data(), width, std::min(ty + y, height - 1), 3);
                    for (int x = 0; x < tileSize; ++x)
                        for (int c = 0; c < 3; ++c)
                            tile[(size_t(y) * size_t(tileSize) + size_t(x)) * 3 + size_t(c)] =
                                row[size_t(std::min(tx + x, width - 1)) * 3 + size_t(c)];
                }
                TIFFWriteTile(tiff, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0);
            }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
        for (int y = 0; y < height; ++y) {
            FillRow(row.data(), width, y, 3);
            TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
        }
    }
    // Closing writes the outstanding data and the directory, so the file can't be read back before
    // this.
    TIFFClose(tiff);
    QFile file(QFile::decodeName(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray BmpClaiming(int width, int height, int bitsPerPixel, int compression, int paletteColours,
                       const QByteArray& data)
{
    // 14 bytes of file header, 40 of info header and 4 per palette entry: with 256 colours the
    // pixels start at 1078.
    const uint32_t pixelsAt = 54 + 4 * uint32_t(paletteColours);
    QByteArray bmp("BM");
    // File size and image size state the real length of data, so only the dimensions disagree with
    // the content.
    AppendLittleEndian(bmp, pixelsAt + uint32_t(data.size()), 4);
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, pixelsAt, 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, uint32_t(width), 4);
    // A negative height keeps its sign as two's complement, which BMP reads as rows stored from
    // the top down.
    AppendLittleEndian(bmp, uint32_t(height), 4);
    AppendLittleEndian(bmp, 1, 2);
    AppendLittleEndian(bmp, uint32_t(bitsPerPixel), 2);
    AppendLittleEndian(bmp, uint32_t(compression), 4);
    AppendLittleEndian(bmp, uint32_t(data.size()), 4);
    AppendLittleEndian(bmp, 2835, 4);
    AppendLittleEndian(bmp, 2835, 4);
    AppendLittleEndian(bmp, uint32_t(paletteColours), 4);
    AppendLittleEndian(bmp, 0, 4);
    for (int i = 0; i < paletteColours; ++i) {
        // Spreads the greys evenly from 0 to 255: with 16 colours the step is 17. A single colour
        // is black, which also avoids dividing by zero. The factor 0x010101 copies the grey into
        // blue, green and red and leaves the fourth byte 0.
        const int grey = paletteColours > 1 ? i * 255 / (paletteColours - 1) : 0;
        AppendLittleEndian(bmp, uint32_t(grey * 0x010101), 4);
    }
    return bmp + data;
}

// GIF dimensions have 16 bits, so a claim above 65535 would be cut to its low two bytes.
QByteArray GifClaiming(int width, int height)
{
    QByteArray gif("GIF89a");
    AppendLittleEndian(gif, uint32_t(width), 2);
    AppendLittleEndian(gif, uint32_t(height), 2);
    gif.append(QByteArray::fromHex("800000"
                                   "000000"
                                   "FFFFFF")); // two global colours
    gif.append(char(0x2C));
    // Left and top are 0, and the frame repeats the screen's dimensions, so it claims the whole
    // screen.
    AppendLittleEndian(gif, 0, 4);
    AppendLittleEndian(gif, uint32_t(width), 2);
    AppendLittleEndian(gif, uint32_t(height), 2);
    gif.append(QByteArray::fromHex("00"
                                   "02"
                                   "024401"
                                   "00"
                                   "3B")); // one pixel of LZW data, the end
    return gif;
}

// The first list carries size, hash, length and bytes of each picture, the second only size and
// hash. A true precedes each item and a false ends each list, so no count is stored.
QByteArray OldPicturesSection(const QList<QByteArray>& pictures)
{
    return FilerStream([&](TWriter& w) {
        int64_t oldHash = 0x5EED;
        for (const QByteArray& picture : pictures) {
            w.WriteBoolean(true);
            w.WriteInteger(int64_t(picture.size()));
            w.WriteInteger(oldHash++);
            w.WriteInteger(int64_t(picture.size()));
            w.Write(picture.constData(), picture.size());
        }
        w.WriteBoolean(false);
        // Starting over gives each reference the hash its picture was stored under: 0x5EED for the
        // first, 0x5EEE for the second. The numbers are counted up, not computed from the bytes,
        // so equal pictures still get different keys.
        oldHash = 0x5EED;
        for (const QByteArray& picture : pictures) {
            w.WriteBoolean(true);
            w.WriteInteger(int64_t(picture.size()));
            w.WriteInteger(oldHash++);
        }
        w.WriteBoolean(false);
    });
}

// The size field counts the 8 bytes of type and size as well: four parameters without a tail make
// 24. The tail isn't padded, so its length should be a multiple of 4, as EMF requires of records.
QByteArray EmfRecord(uint32_t type, const QList<int64_t>& parameters, const QByteArray& tail)
{
    QByteArray record;
    AppendLittleEndian(record, type, 4);
    AppendLittleEndian(record, uint64_t(8 + 4 * parameters.size() + tail.size()), 4);
    for (int64_t value : parameters)
        AppendLittleEndian(record, uint32_t(value), 4);
    return record + tail;
}

QByteArray Emf(const QList<QByteArray>& records, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    QByteArray body;
    for (const QByteArray& record : records)
        body += record;
    // The end record: no palette entries, their offset 16, and its own size again, 8 + 3 * 4 = 20.
    body += EmfRecord(14, {0, 16, 20});
    // Built after the body, because it states the length and record count of the whole file. Its
    // fields add up to the 88 bytes given as its size.
    QByteArray header;
    AppendLittleEndian(header, 1, 4);
    AppendLittleEndian(header, 88, 4);
    // Writes the rectangle twice, as bounds and then as frame. EMF measures the first in device
    // units and the second in hundredths of a millimetre, so the same numbers mean different
    // extents.
    for (int k = 0; k < 2; ++k)
        for (int32_t value : {left, top, right, bottom})
            AppendLittleEndian(header, uint32_t(value), 4);
    AppendLittleEndian(header, 0x464D4520, 4); // " EMF"
    AppendLittleEndian(header, 0x10000, 4);
    AppendLittleEndian(header, uint64_t(88 + body.size()), 4);
    // The two extra records are this header and the end record.
    AppendLittleEndian(header, uint64_t(records.size() + 2), 4);
    AppendLittleEndian(header, 4, 2); // handles
    AppendLittleEndian(header, 0, 2);
    AppendLittleEndian(header, 0, 12);               // no description, no palette
    for (uint32_t value : {1024u, 768u, 320u, 240u}) // reference device: pixels, millimetres
        AppendLittleEndian(header, value, 4);
    return header + body;
}

// For 2.5 MiB the result is the first block of 1 MiB, one copy of the repeated block and a rest of
// 0.5 MiB. Work and memory for packing stay small, since a full block of zeros is deflated just
// once however large inflated is.
QByteArray ZlibBomb(qint64 inflated, const QByteArray& prefix)
{
    // After a full flush the packer starts afresh, so each further 1 MiB of zeros packs to the same bytes: the
    // stream is made of the first block (with the prefix), one block repeated, and the rest.
    const qsizetype chunk = qsizetype(1) << 20;
    const QByteArray zeros(chunk, '\0');
    QByteArray first(qsizetype(std::min<qint64>(inflated, chunk)), '\0');
    // Overwrites the leading zeros without changing the block's length; a prefix longer than the
    // block is cut off.
    first.replace(0, std::min(prefix.size(), first.size()), prefix.left(first.size()));
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<char> buffer(size_t(1) << 20);
    auto pack = [&z, &buffer](const char* input, qsizetype size) {
        QByteArray out;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
        z.avail_in = uInt(size);
        // A full output buffer means that deflate may hold more, so it's called again until space
        // is left over.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            deflate(&z, Z_FULL_FLUSH);
            out.append(buffer.data(), qsizetype(buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
        return out;
    };
    // Must be the first use of the packer, because the zlib header comes out with this block.
    QByteArray stream = pack(first.constData(), first.size());
    // The checksum is kept by hand, as the packer sees the repeated block only once while the
    // inflated data contains it many times. 1 is Adler-32's starting value.
    uLong adler = adler32(1, reinterpret_cast<const Bytef*>(first.constData()), uInt(first.size()));
    qint64 left = inflated - first.size();
    const QByteArray repeated = left >= chunk ? pack(zeros.constData(), chunk) : QByteArray();
    for (; left >= chunk; left -= chunk) {
        stream.append(repeated);
        adler = adler32(adler, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(chunk));
    }
    if (left > 0) {
        stream.append(pack(zeros.constData(), qsizetype(left)));
        adler = adler32(adler, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(left));
    }
    // The packer is dropped without finishing, since its own checksum wouldn't match the assembled
    // stream. The final block and the checksum, high byte first as zlib wants it, are appended by
    // hand.
    deflateEnd(&z);
    stream.append("\x03\x00", 2); // an empty last block
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.append(char((adler >> shift) & 0xFF));
    return stream;
}

// Both sizes are 32-bit fields, so the stated size matches the content only while inflated stays
// below 4 GiB.
QByteArray ZipStreamBomb(qint64 inflated)
{
    const QByteArray content = ZlibBomb(inflated);
    QByteArray bytes;
    AppendLittleEndian(bytes, uint64_t(inflated), 4);
    AppendLittleEndian(bytes, uint64_t(content.size()), 4);
    bytes.append(char(1));
    bytes.append(content);
    return bytes;
}

QByteArray ProtectedPictureBomb(qint64 inflated, int bmpWidth, int bmpHeight)
{
    QByteArray bmp;
    if (bmpWidth > 0) {
        // Computed in 64 bits, because the product soon exceeds an int: 30000 x 30000 x 4 is 3.6
        // billion.
        const uint64_t pixels = uint64_t(bmpWidth) * uint64_t(bmpHeight) * 4;
        bmp.append("BM");
        AppendLittleEndian(bmp, 54 + pixels, 4);
        AppendLittleEndian(bmp, 0, 4);
        AppendLittleEndian(bmp, 54, 4);
        AppendLittleEndian(bmp, 40, 4);
        AppendLittleEndian(bmp, uint32_t(bmpWidth), 4);
        AppendLittleEndian(bmp, uint32_t(bmpHeight), 4);
        AppendLittleEndian(bmp, 1, 2);
        AppendLittleEndian(bmp, 32, 2);
        AppendLittleEndian(bmp, 0, 4);
        AppendLittleEndian(bmp, pixels, 4);
        // The last four header fields in one go, which completes the 54 bytes.
        AppendLittleEndian(bmp, 0, 16);
    }
    // The BMP header counts towards inflated, and the amount of zeros behind it doesn't depend on
    // the dimensions claimed.
    QByteArray body = ZlibBomb(inflated, bmp);
    QByteArray header;
    AppendLittleEndian(header, 0, 2); // no copyright text
    AppendLittleEndian(header, 0, 2); // no padding
    AppendLittleEndian(header, uint64_t(body.size()), 4);
    // The seed is the combined length of header and body, and it's also written unscrambled into
    // the file. Both parts must be complete here, before they are scrambled in place.
    const uint32_t seed = uint32_t(header.size() + body.size());
    TPvxScrambler scrambler;
    scrambler.Setup(seed, 2);
    // One scrambler, set up once, handles the header and then the body, each in its own mode.
    scrambler.Transform(header.data(), header.size(), TPvxScrambleMode::pmHeader);
    scrambler.Transform(body.data(), body.size(), TPvxScrambleMode::pmBody);
    QByteArray file;
    file.append(char(2));
    AppendLittleEndian(file, seed, 4);
    AppendLittleEndian(file, 0, 2);
    AppendLittleEndian(file, 0, 2);
    AppendLittleEndian(file, uint64_t(header.size()), 2);
    file.append(header);
    file.append(body);
    return file;
}

QByteArray HelpFileOfMinimalTopics(int count)
{
    return ZipArchive(HelpStreams(MinimalTopics(count)), true);
}

// The pages are stored, not deflated, so making the archive costs little per entry even for large
// counts.
QByteArray HelpFileOfEntries(int count)
{
    auto entries = HelpStreams(MinimalTopics(count));
    entries.reserve(entries.size() + size_t(count));
    for (int nr = 1; nr <= count; ++nr)
        entries.emplace_back(QStringLiteral("topics\\%1.html").arg(nr),
                             QStringLiteral("<html><body>Seite %1</body></html>").arg(nr).toUtf8());
    return ZipArchive(entries, false);
}

QByteArray TextOfCharacters(int count)
{
    static const char* const words[] = {
        "Herzliche", "Einladung", "zum",   "Sommerfest", "wir", "freuen", "uns", "auf",    "einen",         "schönen",
        "Abend",     "mit",       "Musik", "Grüßen",     "und", "Kerzen", "im",  "Garten", "Überraschungen"};
    QString text;
    text.reserve(count + 32);
    // A fixed start value makes the text the same in each run.
    uint32_t state = 5;
    int i = 0;
    while (text.size() < count) {
        // A linear congruential step that wraps at 32 bits. The word is picked from the upper
        // half, because the low bits of such a sequence repeat after short periods. The first
        // state is 1022226848; shifted by 16 that is 15597, and modulo 19 it gives word 17,
        // "Garten".
        state = state * 1664525u + 1013904223u;
        if (i > 0)
            text += (i % 53 == 0) ? QStringLiteral(".\r") : QStringLiteral(" ");
        text += QString::fromUtf8(words[(state >> 16) % (sizeof(words) / sizeof(words[0]))]);
        ++i;
    }
    // The last word can overshoot, so the text is cut, perhaps within a word. Count is in QString
    // characters; the UTF-8 result has more bytes, as each umlaut takes two.
    return text.left(count).toUtf8();
}

QByteArray GraphicFontOfMetafiles(int glyphs, int side)
{
    TGraphicFont font;
    // Asking for more glyphs than the font has slots just fills them all.
    for (int slot = 0; slot < std::min(glyphs, int(TGraphicFont::SlotCount)); ++slot) {
        // A rectangle over most of the reference device, in a frame of side x side hundredths of a millimetre.
        const QByteArray rectangle = EmfRecord(43, {10, 10, 1000, 700});
        auto glyph = std::make_unique<TGFCharInfo>(Emf({rectangle}, 0, 0, side, side));
        glyph->FBaseLine = 10;
        glyph->FLOffset = 5;
        glyph->FROffset = 5;
        font.SetCharInfo(slot, std::move(glyph));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // As in FilerStream, the writer must be gone before bytes is returned.
        TWriter writer(&buffer, 1024);
        font.WriteFont(&buffer, writer);
    }
    return bytes;
}

QByteArray LayoutWithLongText(int count)
{
    TProgramLayoutFixture layout;
    layout.karte.SetDefault(kaA4_A4_Hochformat);
    TLayoutBereich* bereich = layout.karte.GetSeite(0)->GetBereiche(0);
    auto* feld = new TFeldText(bereich, &layout.preview, 0, 0);
    feld->SetPosX(150);
    feld->SetPosY(150);
    feld->SetWidth(1800);
    feld->SetHeight(1000);
    feld->SetFixText(QString::fromUtf8(TextOfCharacters(count)));
    // Switched off before name and size are set, so that the field uses its own font with these
    // fixed values.
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(12);
    layout.felder.Add(feld);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    layout.datei.WriteLayout(out);
    return out.data();
}

QByteArray HelpFileWithPageOf(qint64 bytes)
{
    QByteArray page = "<html><body>";
    page.reserve(bytes + 64);
    const QByteArray end = "</body></html>";
    for (int paragraph = 0;; ++paragraph) {
        // Multiplying by 7919 modulo 10007 varies the numbers from one paragraph to the next: 0,
        // 7919, 5831. The product is 64-bit because an int would overflow from paragraph 271182
        // on.
        const QByteArray next = "<p>Absatz " + QByteArray::number(paragraph) + " einer sehr langen Seite, Zeile "
                                + QByteArray::number(qint64(paragraph) * 7919 % 10007) + ".</p>\n";
        // Stops at the first paragraph that would leave no room for the closing tags; spaces fill
        // the gap. The bare frame takes 26 bytes, so a smaller request still yields 26.
        if (page.size() + next.size() + end.size() > bytes)
            break;
        page += next;
    }
    // Exactly the size asked for, so that a message naming it names this page.
    page += QByteArray(std::max<qint64>(0, bytes - page.size() - end.size()), ' ') + end;
    auto entries = HelpStreams(MinimalTopics(1));
    entries.emplace_back(QStringLiteral("topics\\1.html"), page);
    return ZipArchive(entries, true);
}

} // namespace hostile
