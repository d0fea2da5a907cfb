// Pictures, scripts and style sheets of the help file, cached by name, and the registries of button images.
#include "helpviewer/model/resources.h"

#include "helpviewer/helpfile.h"

#include "drawing/gphelpers.h"
#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/myimagelist.h"

#include <QImage>

namespace helpviewer {

// Help-file content is read on demand and kept by lower-case name, and button pictures are built
// from it. A picture request goes through the image cache, is decoded, loses its mask colour if it
// is a bitmap, and ends in an image list whose index is remembered under the lower-case id. That
// index decides whether a later load adds a picture or replaces one. Misses are cached too, as
// null streams, so "Logo.BMP" and "logo.bmp" cost one read between them. A lent stream belongs to
// the cache and dies with Clear.
QIODevice* TResourceCache::GetStream(const QString& name)
{
    const QString key = name.toLower();
    auto found = FEntries.find(key);
    if (found == FEntries.end()) {
        found = FEntries.emplace(key, FReader(name)).first;
        // Lent streams are read by position: keep them open for reading.
        if (QBuffer* stream = found->second.get(); stream && !stream->isOpen())
            stream->open(QIODevice::ReadOnly);
    }
    return found->second.get();
}

// The three readers capture the help file by reference and run only on a later GetStream, so the
// help file must outlive this object.
THelpResources::THelpResources(const THelpFile& helpFile)
    : Images([&helpFile](const QString& name) { return helpFile.GetImage(name); }),
      Scripts([&helpFile](const QString& name) { return helpFile.GetScript(name); }),
      Styles([&helpFile](const QString& name) { return helpFile.GetStyle(name); })
{
}

const TButtonImage& TButtonImages::NoButtonImage()
{
    static const TButtonImage none;
    return none;
}

// The result refers to the stored entry or to the shared empty one, whose ImageIdx of -1 is what
// the loaders test to choose between adding and replacing.
const TButtonImage& TButtonImages::FindImage(const QString& imageID) const
{
    const auto found = FUserImages.find(imageID.toLower());
    return found == FUserImages.end() ? NoButtonImage() : found->second;
}

namespace {

// One picture of the image cache as a button shows it: a ".bmp" file loses its transparent colour (MaskColor, or
// "@" for the bottom-left pixel; texts naming no colour stand for black), other formats keep their own alpha.
bool buttonPicture(TResourceCache& images, const QString& fileName, const QString& maskColor, QImage& picture)
{
    QIODevice* stream = images.GetStream(fileName);
    if (!stream)
        return false;
    // The stream is shared and stays where its last reader left it; without the rewind a second
    // load would read from the end and decode nothing.
    stream->seek(0);
    QImage image;
    if (!image.loadFromData(stream->readAll()))
        return false;
    if (!fileName.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
        picture = image;
        return true;
    }
    TGPBitmap bitmap(image);
    TARGB transparent = 0;
    if (maskColor == QStringLiteral("@")) {
        // Rows count from the top, so in a picture 16 pixels high the bottom-left pixel is (0,
        // 15).
        bitmap.GetPixel(0, image.height() - 1, transparent);
    } else {
        const TColor color = HtmlColorToColor(maskColor);
        // clDefault and clNone are markers rather than colours, so they are not passed to
        // ColorToARGB.
        transparent = (color == clDefault || color == clNone) ? 0 : ColorToARGB(color);
    }
    MakeColorTransparent(bitmap, transparent);
    picture = bitmap.toStraightImage();
    return true;
}

} // namespace

bool TButtonImages::LoadListImage(TMyImageList& list, TResourceCache& images, const QString& imageID,
                                  const QString& maskColor, const QString& fileName)
{
    QImage picture;
    if (!buttonPicture(images, fileName, maskColor, picture))
        return false;
    const TButtonImage& known = FindImage(imageID);
    if (known.ImageIdx < 0)
        FUserImages[imageID.toLower()] = {imageID, list.AddScaled(picture)};
    else
        list.ReplaceScaled(known.ImageIdx, picture);
    return true;
}

bool TButtonImages::LoadImagePair(TMyImageList& enabled, TMyImageList& disabled, TResourceCache& images,
                                  const QString& imageID, const QString& enabledName, const QString& enabledMask,
                                  const QString& disabledName, const QString& disabledMask)
{
    QImage shown, greyed;
    if (!buttonPicture(images, enabledName, enabledMask, shown))
        return false;
    // buttonPicture writes its result only on success, so a failure here leaves nothing
    // half-filled and the enabled picture can stand in.
    if (!buttonPicture(images, disabledName, disabledMask, greyed))
        greyed = shown;
    const TButtonImage& known = FindImage(imageID);
    if (known.ImageIdx < 0) {
        FUserImages[imageID.toLower()] = {imageID, enabled.AddScaled(shown)};
        // The index of this second add is not kept: one ImageIdx serves both lists. With 5
        // pictures in each, the new pair lands at index 5 in both; lists of unequal length would
        // break later replacements.
        disabled.AddScaled(greyed);
    } else {
        enabled.ReplaceScaled(known.ImageIdx, shown);
        disabled.ReplaceScaled(known.ImageIdx, greyed);
    }
    return true;
}

} // namespace helpviewer
