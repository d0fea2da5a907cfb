// Preview pictures of picture and graphic files: for the open dialog's tiles (made on the preview thread) and its
// enlarged view.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class TImageFileInfo;

// The picture of a file: a JPEG decoded at the smallest DCT size that still covers the picture fitted into Box,
// other pictures decoded whole (with the pixel cap), a metafile drawn fitted into Box (an empty Box: its own size,
// at most 2000 px). A null image when the file cannot be read or is no picture. Touches nothing but the file.
QImage LoadPreviewPicture(const QString& FileName, QSize Box);
// The same for the bytes of a picture file.
QImage PreviewPictureFromBytes(const QByteArray& Bytes, QSize Box);
// The tile preview of a picture or graphic file: fitted and centred into 150 × 150, or the state "no image".
void CreatePictureThumbnail(TImageFileInfo& Info);
