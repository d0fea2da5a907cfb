// Picture files by extension.
#include "drawing/images/picturefiles.h"

#include "foundation/filestuff.h"
#include "foundation/protectedpicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

// Maps upper-case file extensions to pairs of load and save functions and turns picture files into
// decoded images and back. Loading takes the registered reader or else decodes by content; saving
// takes the registered writer or else picks an encoder from the extension, with BMP as the last
// resort. The registry is one map shared by the whole program and holds its built-in kinds from
// first use.
TDecodedImage LoadProtected(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TPVXImage picture;
    picture.LoadFromStream(buffer);
    return {picture.Image(), ikBmp};
}

QByteArray SaveProtected(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TPVXImage picture;
    picture.SetImage(image);
    picture.SaveToStream(buffer);
    return bytes;
}

// TIF and GIF files are read by their content too, so a misnamed file still opens as what it is.
std::map<QString, TPictureFileFormat>& Formats()
{
    // Being local to the function, the map is filled before the first caller sees it, even one
    // that registers a format during static initialisation.
    static std::map<QString, TPictureFileFormat> formats = {
        {QStringLiteral("TIF"),
         {QStringLiteral("TIF"), QStringLiteral("Tag Image File Format"), DecodeImage, EncodeTiff}},
        {QStringLiteral("GIF"),
         {QStringLiteral("GIF"), QStringLiteral("Graphics Interchange Format"), DecodeImage, EncodeGif}},
        {QStringLiteral("PVX"),
         {QStringLiteral("PVX"), QStringLiteral("Orvel's Grafik Format"), LoadProtected, SaveProtected}},
    };
    return formats;
}

QString UpperExtensionOf(const QString& fileName)
{
    // Only the part after the last dot counts; a name without a dot gives an empty extension,
    // which falls through to the defaults.
    return QFileInfo(fileName).suffix().toUpper();
}

} // namespace

void RegisterPictureFormat(const TPictureFileFormat& format)
{
    Formats()[format.Extension.toUpper()] = format;
}

void UnregisterPictureFormat(const QString& extension)
{
    Formats().erase(extension.toUpper());
}

// The pointer leads into the map: it survives other registrations but not the removal of its own
// entry.
const TPictureFileFormat* FindPictureFormat(const QString& extension)
{
    auto it = Formats().find(extension.toUpper());
    return it == Formats().end() ? nullptr : &it->second;
}

TDecodedImage LoadPictureFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    const QByteArray bytes = file.readAll();
    file.close();
    // An entry may lack a reader; calling an empty std::function would throw, so such a file is
    // decoded by content.
    if (const TPictureFileFormat* format = FindPictureFormat(UpperExtensionOf(fileName)); format && format->Load)
        return format->Load(bytes);
    return DecodeImage(bytes);
}

void SavePictureFile(const QString& fileName, const QImage& image)
{
    const QString extension = UpperExtensionOf(fileName);
    QByteArray bytes;
    if (const TPictureFileFormat* format = FindPictureFormat(extension); format && format->Save)
        bytes = format->Save(image);
    else if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG"))
        bytes = EncodeJpeg(image, 100);
    else if (extension == QLatin1String("PNG"))
        bytes = EncodeImage(image, ikPng);
    else
        bytes = EncodeImage(image, ikBmp);
    // All encoding is finished by now, so an encoder that throws leaves the old file untouched.
    SaveFileReplacing(fileName, bytes);
}
