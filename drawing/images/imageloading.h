// Getting pictures from streams, files and program resources, and saving them per kind.
#pragma once

#include "drawing/images/imagecodecs.h"

class QIODevice;

// Decodes the bytes from the stream's current position to its end; the stream stays the caller's.
TDecodedImage GPBitmapFromStream(QIODevice& stream);
// Reads the whole file at once (the file is closed again) and decodes it by its content.
TDecodedImage LoadGPBitmapFromFile(const QString& fileName);
// A picture of the program's own resources: one the program registered under the name or number, else the Qt
// resource ":/" + name. Raises EResNotFound when the program has none. By name it comes as 32-bit ARGB; by number
// in the format it was drawn in.
TDecodedImage LoadGPBitmapFromResName(const QString& resName);
TDecodedImage LoadGPBitmapFromResID(int resID);

// The kind of bytes a picture came from; 0 for one made in memory.
TImageKind GetImageFormat(const TDecodedImage& image);

// Saving at the stream's current position; failures raise EImageError or EWriteError.
void SaveBitmapAsJpeg(const QString& fileName, const QImage& bitmap, int quality);
void SaveBitmapAsJpegStream(const QImage& bitmap, QIODevice& stream, int quality);
void SaveBitmapAsBmp(const QImage& bitmap, QIODevice& stream);
void SaveBitmapAsGif(const QImage& bitmap, QIODevice& stream);
void SaveBitmapAsTiff(const QImage& bitmap, QIODevice& stream);
void SaveBitmapAsPng(const QImage& bitmap, QIODevice& stream);
// PNG, JPEG (quality 100), TIFF or GIF when the picture came from such bytes, BMP otherwise.
void SaveImageInRawFormat(const TDecodedImage& image, QIODevice& stream);
