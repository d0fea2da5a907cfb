// Pictures, scripts and style sheets of the help file, cached by name, and the registries of button images.
#pragma once

#include <QBuffer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QIODevice;
class TMyImageList;

namespace helpviewer {

class THelpFile;

// One folder of the help file read on demand: each name (case ignored) is read once, also when the file lacks it.
class TResourceCache {
public:
    using TReader = std::function<std::unique_ptr<QBuffer>(const QString& name)>;
    explicit TResourceCache(TReader reader) : FReader(std::move(reader)) {}

    // The stream of the name, lent to the caller (rewind before reading); nullptr when the file has none.
    QIODevice* GetStream(const QString& name);
    int Count() const { return int(FEntries.size()); }
    void Clear() { FEntries.clear(); }

private:
    TReader FReader;
    std::map<QString, std::unique_ptr<QBuffer>> FEntries; // by lower-case name
};

// The three caches of the open help file, the sources of the "image", "script" and "style" schemes.
class THelpResources {
public:
    explicit THelpResources(const THelpFile& helpFile);
    TResourceCache Images, Scripts, Styles;
};

// Where a macro's button image went in its image list.
struct TButtonImage {
    QString ImageID;
    int ImageIdx = -1;
};

class TButtonImages {
public:
    // The entry of the id (case ignored); NoButtonImage when there is none.
    const TButtonImage& FindImage(const QString& imageID) const;
    static const TButtonImage& NoButtonImage();
    // Loads one picture of the image cache into the list under the id, replacing the id's earlier picture.
    // A ".bmp" file gets its transparent colour from MaskColor ("@": the bottom-left pixel); other formats keep
    // their own transparency. False when the help file has no such picture or it cannot be decoded.
    bool LoadListImage(TMyImageList& list, TResourceCache& images, const QString& imageID, const QString& maskColor,
                       const QString& fileName);
    // A user button's pair: the enabled picture into one list, the disabled one into the other, at the same place
    // (the two lists only grow together). False, with nothing changed, when the enabled picture is missing; a
    // missing disabled picture takes the enabled one (the list greys it).
    bool LoadImagePair(TMyImageList& enabled, TMyImageList& disabled, TResourceCache& images, const QString& imageID,
                       const QString& enabledName, const QString& enabledMask, const QString& disabledName,
                       const QString& disabledMask);
    void Clear() { FUserImages.clear(); }
    int Count() const { return int(FUserImages.size()); }

private:
    std::map<QString, TButtonImage> FUserImages; // by lower-case id
};

} // namespace helpviewer
