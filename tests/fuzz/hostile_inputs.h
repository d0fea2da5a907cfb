// Generators of hostile and damaged inputs for the readers: small forged headers, cut files, packed bombs and
// help files of millions of tiny records. Made at test time, so nothing large is kept in the tree.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class TWriter;

namespace hostile {

// The bytes a filer writer puts out.
QByteArray FilerStream(const std::function<void(TWriter&)>& write);

enum class TJpegKind { Baseline, Progressive, Cmyk };

// A small real JPEG whose frame header claims width × height: a few hundred bytes behind a huge claim.
QByteArray JpegClaiming(TJpegKind kind, int width, int height);
// A real picture, cut in the middle of its scan data.
QByteArray JpegCutAtScan();
// A real picture of width × height in the given kind (rows generated one at a time, so even a 100-megapixel
// photo takes little memory to make).
QByteArray JpegPicture(TJpegKind kind, int width, int height, int quality = 80);

// A real PNG whose header claims width × height (checksum fixed, so only the pixel data is missing).
QByteArray PngClaiming(int width, int height);
// A real 1-bit PNG of width × height, black rings on white: a few kilobytes for a hundred megapixels.
QByteArray BilevelPng(int width, int height);

enum class TTiffDamage {
    ShortStrip,      // uncompressed, one strip of a few bytes
    StripPastTheEnd, // the strip's offset lies beyond the file
    DeflateFewBytes, // deflated, one strip of a few hundred bytes
};
// A hand-made little-endian TIFF of width × height, 8-bit RGB, one strip.
QByteArray TiffClaiming(uint32_t width, uint32_t height, TTiffDamage damage);
// A real TIFF cut in half.
QByteArray TiffCut();
// A real 8-bit RGB TIFF in the given libtiff compression, in strips of rowsPerStrip rows or, with a tile size
// above 0, in tiles of that size.
QByteArray TiffPicture(int width, int height, int compression, int rowsPerStrip, int tileSize = 0);

// A BMP whose header claims width × height at the given depth and compression (0 plain, 1 RLE8, 2 RLE4), with a
// palette of paletteColours grey entries and only data behind it.
QByteArray BmpClaiming(int width, int height, int bitsPerPixel, int compression, int paletteColours,
                       const QByteArray& data);
// A GIF whose logical screen and only frame claim width × height, with a few bytes of picture data.
QByteArray GifClaiming(int width, int height);
// The pictures section of an old layout (version 35, pictures keyed by size and old hash), then a reference
// to each picture as the fields of such a layout hold them, then the end.
QByteArray OldPicturesSection(const QList<QByteArray>& pictures);

// One EMF record of the given type: its 32-bit parameters, then any bytes.
QByteArray EmfRecord(uint32_t type, const QList<int64_t>& parameters, const QByteArray& tail = {});
// An enhanced metafile of the records (the end record added) whose frame and bounds are the rectangle.
QByteArray Emf(const QList<QByteArray>& records, int32_t left, int32_t top, int32_t right, int32_t bottom);

// A zlib stream of prefix followed by zeros up to inflated bytes in all; it takes about a thousandth of that.
QByteArray ZlibBomb(qint64 inflated, const QByteArray& prefix = {});
// The zip stream's saved form stating its inflated size honestly, with a ZlibBomb as content.
QByteArray ZipStreamBomb(qint64 inflated);
// A protected picture whose body inflates to inflated bytes: zeros, or a BMP header claiming width × height
// followed by zeros.
QByteArray ProtectedPictureBomb(qint64 inflated, int bmpWidth = 0, int bmpHeight = 0);

// A valid help file whose "Topics" stream holds count topics of the smallest form (23 bytes each from number
// 32768 on).
QByteArray HelpFileOfMinimalTopics(int count);
// A valid help file of count topics, each with its own page: count + 1 ZIP entries besides the data streams.
QByteArray HelpFileOfEntries(int count);
// A valid help file of one topic whose page holds bytes bytes of varied paragraphs, deflated as a help file's
// compiler packs it.
QByteArray HelpFileWithPageOf(qint64 bytes);

// Running text of count characters: words of the cards' language, a paragraph (CR) now and then, UTF-8.
QByteArray TextOfCharacters(int count);
// A graphic font file (".qmb") whose glyphs are each a small metafile claiming a frame of side hundredths of a
// millimetre: drawn at its own size, one glyph would take up to the metafile cap.
QByteArray GraphicFontOfMetafiles(int glyphs, int side);
// A layout file of an A4 card with one text field (18 x 10 cm) holding count characters of TextOfCharacters.
QByteArray LayoutWithLongText(int count);

} // namespace hostile
