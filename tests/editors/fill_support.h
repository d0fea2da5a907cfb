// Helpers of the fill editor tests: private texture and structure folders, fill bytes, pictures and pixel probes.
#pragma once

#include "fills/fillinfo.h"
#include "fills/textures/structures.h"
#include "fills/textures/textures.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace filltest {

// Returns the PNG of a square picture. A second colour of 0 means one plain colour; any other
// value lays a chequer of 4 x 4 pixel squares over it. Pixel (4, 0) gives 1 + 0, which is odd, and
// takes the second colour, while (4, 4) gives 2 and keeps the first.
inline QByteArray PngBytes(QRgb colour, int size = 16, QRgb second = 0)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    if (second)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if ((x / 4 + y / 4) % 2)
                    image.setPixel(x, y, second);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Makes the folder first, because QFile creates the file but not the directories above it.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Texture and structure folders of the test's own; the program's lists hold what the test adds and are emptied again.
class TFillFolders {
public:
    TFillFolders()
    {
        // Both paths end in a slash because the Add methods append the file name directly.
        FillPatternFolder = Dir.path() + QStringLiteral("/Füllmuster/");
        StructureFolder = Dir.path() + QStringLiteral("/Strukturen/");
        QDir().mkpath(FillPatternFolder);
        QDir().mkpath(StructureFolder);
    }
    ~TFillFolders()
    {
        // Takes out just the textures added through this object, whereas the structure list is
        // emptied entirely, whoever filled it.
        for (TGPTexture* texture : Textures)
            GPTextures().Delete(texture);
        while (Strukturen().Count() > 0)
            Strukturen().Delete(Strukturen().ByName(0));
    }
    // The same bytes go to disk and into the list. The list receives ownership, so the returned
    // pointer is borrowed and ends with the destructor.
    TGPTexture* AddTexture(const QString& name, QRgb colour)
    {
        const QByteArray bytes = PngBytes(colour, 16, 0xFFFFFFFF);
        WriteFile(FillPatternFolder + name, bytes);
        TGPTexture* texture = GPTextures().AddItem(std::make_unique<TGPTexture>(name, bytes));
        Textures.push_back(texture);
        return texture;
    }
    TStruktur* AddStructure(const QString& name, QRgb colour)
    {
        const QByteArray bytes = PngBytes(colour, 16, 0x00000000);
        WriteFile(StructureFolder + name, bytes);
        return Strukturen().AddItem(std::make_unique<TStruktur>(name, bytes));
    }

    QTemporaryDir Dir;
    std::vector<TGPTexture*> Textures;

private:
    // Being a member, it is built before the constructor body changes the global folders and
    // destroyed after the destructor body has emptied the lists.
    const TFolderGuard FFolders;
};

inline QByteArray FillBytes(const TFillInfo& info)
{
    return fwktest::written([&](TWriter& w) { info.Write(w); }, 1 << 16);
}

inline void SavePng(const QImage& image, const QString& name)
{
    const QString path = fwktest::outputPath(QStringLiteral("editors/") + name);
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "PNG");
}

// Compares channel by channel and ignores alpha: with tolerance 12, a red of 200 matches 212 but
// not 213.
inline bool Near(QRgb a, QRgb b, int tolerance = 12)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline int CountPixels(const QImage& image, const std::function<bool(QRgb)>& match)
{
    return fwktest::countMatching(image, match);
}

} // namespace filltest
