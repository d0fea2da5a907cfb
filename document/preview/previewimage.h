// The preview picture at the head of every layout file, read so that file lists show thumbnails.
#pragma once

#include <QImage>
#include <QString>

class QIODevice;

// The first value of the preview block and so of every layout file.
inline QString PreviewMagic()
{
    return QStringLiteral("@@FWK-FWL@@");
}

class TPreviewImage {
public:
    // Reads the preview block from the stream's position; after it the stream stands at its end, so that a
    // caller sees the whole file as read. Fails with EImageError ("Unbekannter Inhalt", "Frühere
    // Datei-Version", "Kein Image vorhanden", "Fehler beim Lesen des Images"); the picture is empty then.
    void LoadFromStream(QIODevice& Stream);
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
};
