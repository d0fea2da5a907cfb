// The preview block of layout files read as a picture.
#include "document/preview/previewimage.h"

#include "drawing/images/imagefiler.h"
#include "foundation/filer.h"

namespace {

// Program version 13 wrote the first files with a preview; from version 17 on a file version follows it.
constexpr int FirstPreviewVersion = 13;
constexpr int LastVersionWithoutFileVersion = 16;

[[noreturn]] void fail(const QString& Message)
{
    throw EImageError(Message);
}

} // namespace

void TPreviewImage::LoadFromStream(QIODevice& Stream)
{
    FImage = QImage();
    TReader reader(&Stream, 4096);
    // Whatever does not read as the head of a layout file is content of another kind.
    try {
        if (reader.ReadString() != PreviewMagic())
            fail(QStringLiteral("Unbekannter Inhalt"));
        const int32_t progVersion = reader.ReadInteger();
        if (progVersion < FirstPreviewVersion)
            fail(QStringLiteral("Frühere Datei-Version"));
        if (progVersion > LastVersionWithoutFileVersion)
            reader.ReadInteger();
        if (!reader.ReadBoolean())
            fail(QStringLiteral("Kein Image vorhanden"));
    } catch (const EReadError&) {
        fail(QStringLiteral("Unbekannter Inhalt"));
    }
    std::optional<TDecodedImage> picture;
    try {
        picture = ReadGPImage(reader);
    } catch (const EStreamError&) {
        // Bytes that are no picture, or fewer than the value announces.
    }
    if (!picture)
        fail(QStringLiteral("Fehler beim Lesen des Images"));
    FImage = picture->Image;
    reader.FlushBuffer();
    Stream.seek(Stream.size());
}
