// Reading the preview picture of a layout file: magic, program version, file version, the flag and the PNG.
#include "app/layoutpreview.h"

#include "document/preview/previewimage.h"
#include "drawing/images/pixelops.h"
#include "foundation/hashfiles.h"

#include <QFile>

QImage ReadLayoutPreviewImage(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the head of the file is read; its picture is decoded under the pixel cap, so a forged head cannot
    // claim gigabytes.
    TPreviewImage preview;
    try {
        preview.LoadFromStream(file);
    } catch (const std::exception&) {
        return {};
    }
    return preview.Image();
}

void CreateLayoutThumbnail(TImageFileInfo& Info)
{
    const QImage picture = ReadLayoutPreviewImage(Info.Fullname());
    if (picture.isNull()) {
        Info.SetPreview(QImage(), bfisNoImage);
        return;
    }
    Info.SetPreview(CreateFittedBitmap(picture, 150, 150), bfisCreated);
}
