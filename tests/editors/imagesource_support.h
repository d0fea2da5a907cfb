// Helpers of the image-source tests: a scripted set of choosers, fixture pictures and chain bytes.
#pragma once

#include "drawing/imagefilter/imageinfos.h"
#include "editors/imagesource/imagesourceservices.h"
#include "foundation/filer.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <deque>

namespace imagesourcetest {

// Answers the choosers from queues the test fills; an empty queue answers Cancel.
class TScriptedChoosers : public TImageSourceServices {
public:
    TScriptedChoosers() { SetImageSourceServices(this); }
    ~TScriptedChoosers() override { SetImageSourceServices(nullptr); }
    bool ChoosePictureFile(QString& ShowPath, const QString&, const QString& Title, QString& FileName) override
    {
        Titles.append(Title);
        if (Files.empty())
            return false;
        FileName = Files.front();
        Files.pop_front();
        ShowPath = FileName.left(FileName.lastIndexOf(QLatin1Char('/')) + 1);
        return true;
    }
    bool GalleryAvailable() const override { return Gallery; }
    bool ChooseGalleryPicture(QByteArray& Stream, QString& Thema, QString& BildName) override
    {
        if (GalleryBytes.isEmpty())
            return false;
        Stream = GalleryBytes;
        Thema = QStringLiteral("Blumen");
        BildName = QStringLiteral("Rose");
        return true;
    }
    bool SelectDirectory(const QString& Info, const QString&, bool, QString& NewPath) override
    {
        Titles.append(Info);
        if (Folder.isEmpty())
            return false;
        NewPath = Folder;
        return true;
    }

    std::deque<QString> Files;
    QString Folder;
    bool Gallery = true;
    QByteArray GalleryBytes;
    QStringList Titles;
};

// Four flat quarters (red, green, blue, yellow), so a pick anywhere inside one is exact.
inline QImage QuarterPicture(int width = 200, int height = 120)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2, top = y < height / 2;
            image.setPixel(x, y, top ? (left ? 0xFFFF0000u : 0xFF00FF00u) : (left ? 0xFF0000FFu : 0xFFFFFF00u));
        }
    return image;
}

inline QByteArray ChainBytes(const TImageInfos& infos)
{
    return fwktest::written([&](TWriter& w) { infos.Write(w); });
}

// A chain on the quarter picture with three steps: brightness, two colours, blur.
inline void FillThreeSteps(TImageInfos& infos, const QImage& picture = QuarterPicture())
{
    infos.OriginalBild()->LoadBitmap(picture);
    infos.OriginalBild()->Datei = QStringLiteral("quarters.png");
    infos.OriginalBild()->Pfad = QStringLiteral("/bilder/");
    infos.AddEffekt(bft_Helligkeit);
    infos.AddEffekt(bft_Bitonal);
    infos.AddEffekt(bft_Blur);
}

// Leaves a picture for a person in build/test-output/editors/.
inline void SavePicture(const QImage& image, const QString& name)
{
    const QString path = fwktest::outputPath(QStringLiteral("editors/") + name);
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "PNG");
}

} // namespace imagesourcetest
