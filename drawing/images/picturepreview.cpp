// Preview pictures of picture and graphic files.
#include "drawing/images/picturepreview.h"

#include "drawing/images/imagecodecs.h"
#include "drawing/images/pixelops.h"
#include "drawing/metafile/metafile.h"
#include "foundation/hashfiles.h"
#include "platform/gdiplus/gpgraphics.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Larger files are no pictures a preview is made of; reading them whole would only cost memory.
constexpr qint64 kMaxPreviewFileBytes = qint64(512) << 20;
constexpr int kTileSide = 150;
constexpr int kMaxMetafileSide = 2000;

QImage drawPreviewMetafile(const QByteArray& bytes, QSize box)
{
    TMetafile metafile(bytes);
    if (!metafile.IsValid())
        return {};
    const QSizeF own = metafile.Bounds().size();
    QSizeF target = box.isEmpty() ? own : QSizeF(box);
    // Only a drawing without a box is capped. One of 4000 by 1000 gets the scale min(0.5, 2) = 0.5
    // and becomes 2000 by 500.
    if (box.isEmpty() && std::max(own.width(), own.height()) > kMaxMetafileSide)
        target = QSizeF(kMaxMetafileSide, kMaxMetafileSide);
    const double scale = std::min(target.width() / own.width(), target.height() / own.height());
    // A very thin drawing can round to 0 on one side, which would make a null QImage, so each side
    // is at least 1.
    const int w = std::max(1, int(std::nearbyint(own.width() * scale)));
    const int h = std::max(1, int(std::nearbyint(own.height() * scale)));
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing need not cover them all.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the graphics object before the picture it draws on is returned.
        TGPGraphics graphics(&picture);
        metafile.Play(&graphics, TGPRectF(0, 0, float(w), float(h)));
    }
    // A valid header whose records drew nothing counts as no picture.
    if (metafile.Stats().Played == 0)
        return {};
    return picture;
}

} // namespace

QImage LoadPreviewPicture(const QString& FileName, QSize Box)
{
    QFile file(FileName);
    // The size is checked before readAll, so an oversized file never reaches memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPreviewFileBytes)
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    return PreviewPictureFromBytes(bytes, Box);
}

QImage PreviewPictureFromBytes(const QByteArray& Bytes, QSize Box)
{
    if (TMetafile::Detect(Bytes) != mfkNone)
        return drawPreviewMetafile(Bytes, Box);
    try {
        // JPEG is split off because its decoder takes the box and can decode smaller; the other
        // kinds ignore the box and come back whole.
        if (DetectImageKind(Bytes) == ikJpeg)
            return DecodeJpeg(Bytes, Box);
        return DecodeImage(Bytes).Image;
    } catch (const std::exception&) {
        return {};
    }
}

void CreatePictureThumbnail(TImageFileInfo& Info)
{
    const QImage picture = LoadPreviewPicture(Info.Fullname(), QSize(kTileSide, kTileSide));
    if (picture.isNull()) {
        // The failure is recorded as a state of its own, distinct from a finished preview.
        Info.SetPreview(QImage(), bfisNoImage);
        return;
    }
    Info.SetPreview(CreateFittedBitmap(picture, kTileSide, kTileSide), bfisCreated);
}
