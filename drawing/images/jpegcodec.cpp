// JPEG encoding and decoding through libjpeg-turbo.
#include "drawing/images/imagecodecs.h"

#include <algorithm>
#include <cmath>
#include <cstdio> // jpeglib.h needs FILE
#include <csetjmp>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports fatal errors through error_exit; we jump back out of the library with it.
// The functions that call setjmp hold only plain locals, so no destructor is skipped.
struct TJpegErrorManager {
    jpeg_error_mgr Public;
    std::jmp_buf Jump;
};

void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegErrorManager*>(info->err)->Jump, 1);
}

// Warnings are quiet, except the two that say the data ran out: a cut picture is an error, not grey rows.
void JpegDecodeMessage(j_common_ptr info, int level)
{
    if (level == -1 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        JpegErrorExit(info);
}

// The working memory libjpeg may take for whole-picture buffers (progressive and multi-scan pictures keep every
// coefficient): 1 KiB per byte of file, at least 64 MiB, at most what the largest picture we decode needs
// (8 bytes per pixel for four full-size components). A few hundred forged bytes cannot claim gigabytes.
long JpegMemoryLimit(qsizetype fileSize)
{
    const int64_t perByte = int64_t(fileSize) * 1024;
    return long(std::clamp<int64_t>(perByte, int64_t(64) << 20, MaxImagePixels * 8));
}

bool CompressRows(const QImage* rgb, int quality, unsigned char** output, unsigned long* outputSize)
{
    jpeg_compress_struct info;
    TJpegErrorManager error;
    info.err = jpeg_std_error(&error.Public);
    error.Public.error_exit = JpegErrorExit;
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, outputSize);
    info.image_width = JDIMENSION(rgb->width());
    info.image_height = JDIMENSION(rgb->height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The picture's resolution goes into the JFIF header, in dots per inch.
    const auto dpi = [](int dotsPerMeter) {
        return UINT16(std::clamp(std::lround(dotsPerMeter * 0.0254), 1L, 65535L));
    };
    info.density_unit = 1;
    info.X_density = dpi(rgb->dotsPerMeterX());
    info.Y_density = dpi(rgb->dotsPerMeterY());
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb->constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool DecompressRows(const QByteArray* bytes, QImage* target, QSize box)
{
    jpeg_decompress_struct info;
    TJpegErrorManager error;
    info.err = jpeg_std_error(&error.Public);
    error.Public.error_exit = JpegErrorExit;
    error.Public.emit_message = JpegDecodeMessage;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = JpegMemoryLimit(bytes->size());
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes->constData()),
                 static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(&info, TRUE);
    // Refused before jpeg_start_decompress, which allocates the whole-picture buffers.
    if (int64_t(info.image_width) * info.image_height > MaxImagePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (box.width() > 0 && box.height() > 0 && info.image_width > 0 && info.image_height > 0) {
        // The smallest eighth of the size the DCT can give that still covers the picture fitted into the box.
        const double fit = std::min(double(box.width()) / info.image_width, double(box.height()) / info.image_height);
        info.scale_num = unsigned(std::clamp(int(std::ceil(fit * 8 - 1e-9)), 1, 8));
        info.scale_denom = 8;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA; // BGRA is ARGB32 in memory
    jpeg_start_decompress(&info);
    *target = QImage(int(info.output_width), int(info.output_height), QImage::Format_ARGB32);
    if (target->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = target->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            // Four-channel JPEGs store inverted CMYK; convert in place to B, G, R, A.
            for (JDIMENSION x = 0; x < info.output_width; ++x) {
                unsigned char* p = row + 4 * x;
                const unsigned k = p[3];
                const unsigned char r = static_cast<unsigned char>(p[0] * k / 255);
                const unsigned char g = static_cast<unsigned char>(p[1] * k / 255);
                const unsigned char b = static_cast<unsigned char>(p[2] * k / 255);
                p[0] = b;
                p[1] = g;
                p[2] = r;
                p[3] = 255;
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    const bool done = CompressRows(&rgb, std::clamp(quality, 0, 100), &output, &outputSize);
    QByteArray bytes;
    if (done)
        bytes = QByteArray(reinterpret_cast<const char*>(output), qsizetype(outputSize));
    std::free(output);
    if (!done)
        throw EImageError(QStringLiteral("Das Bild kann nicht gespeichert werden"));
    return bytes;
}

QSize JpegPixelSize(const QByteArray& bytes)
{
    jpeg_decompress_struct info;
    TJpegErrorManager error;
    info.err = jpeg_std_error(&error.Public);
    error.Public.error_exit = JpegErrorExit;
    error.Public.emit_message = JpegDecodeMessage;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const QSize size(int(std::min<JDIMENSION>(info.image_width, 0x7FFFFFFF)),
                     int(std::min<JDIMENSION>(info.image_height, 0x7FFFFFFF)));
    jpeg_destroy_decompress(&info);
    return size.isEmpty() ? QSize() : size;
}

QImage DecodeJpeg(const QByteArray& bytes)
{
    return DecodeJpeg(bytes, QSize());
}

QImage DecodeJpeg(const QByteArray& bytes, QSize box)
{
    QImage image;
    if (!DecompressRows(&bytes, &image, box))
        return {};
    return image;
}
