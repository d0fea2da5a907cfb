// Picture files by extension: the kinds the drawing layer adds (TIF, GIF, PVX) and the rest by content.
#pragma once

#include "drawing/images/imagecodecs.h"

#include <functional>

struct TPictureFileFormat {
    QString Extension; // upper case, without the dot
    QString Description;
    std::function<TDecodedImage(const QByteArray&)> Load;
    std::function<QByteArray(const QImage&)> Save;
};

// Registers (or replaces) a picture kind by extension; the built-in kinds are there from the start.
void RegisterPictureFormat(const TPictureFileFormat& format);
void UnregisterPictureFormat(const QString& extension);
const TPictureFileFormat* FindPictureFormat(const QString& extension);

// Loads a picture file: a registered extension decides the reader, any other file is read by
// its content. Raises EImageError for files that are no picture.
TDecodedImage LoadPictureFile(const QString& fileName);
// Saves by extension: a registered kind with its own writer, otherwise the kind of the extension
// (bmp, jpg/jpeg, png); the previous file stays until the new one is complete.
void SavePictureFile(const QString& fileName, const QImage& image);
