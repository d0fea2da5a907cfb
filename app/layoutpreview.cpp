// Reading the preview picture of a layout file: magic, program version, file version, the flag and the PNG.
#include "app/layoutpreview.h"

#include "drawing/images/imagecodecs.h"
#include "drawing/images/pixelops.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/filer.h"
#include "foundation/hashfiles.h"

#include <QFile>

QImage ReadLayoutPreviewImage(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        TReader reader(&file, 4096);
        if (reader.NextValue() != vaString && reader.NextValue() != vaLString && reader.NextValue() != vaWString)
            return {};
        if (reader.ReadString() != TLayoutFile::Magic())
            return {};
        const int32_t a = reader.ReadInteger();
        // Pictures came with program version 13; the file version follows from 17 on.
        if (a <= 12)
            return {};
        if (a > 16)
            reader.ReadInteger();
        if (!reader.ReadBoolean() || reader.NextValue() != vaBinary)
            return {};
        // The pixel cap holds before the picture's memory is taken: a forged head cannot claim gigabytes.
        return DecodeImage(reader.ReadBinary()).Image;
    } catch (const std::exception&) {
        return {};
    }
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
