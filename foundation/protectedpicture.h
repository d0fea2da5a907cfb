// Protected picture files (".pvx"): a scrambled header with a copyright text and a scrambled,
// zlib-compressed BMP body.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

class QIODevice;

// Which part of the file the scrambler works on; each part has its own key stream branch.
enum class TPvxScrambleMode { pmHeader, pmBody };

// Keyed, length-keeping byte transform; applied twice with the same key it gives the input back.
// One set-up keys the header and then the body, in this order on both sides.
class TPvxScrambler {
public:
    void Setup(uint32_t seed, uint8_t version);
    void Transform(char* block, qsizetype length, TPvxScrambleMode mode);

private:
    uint64_t FState = 0;
};

class TPVXImage {
public:
    static constexpr uint8_t CurrentVersion = 2;
    static QString DefaultCopyright();

    TPVXImage();

    // Reads a picture from the stream's current position; on any error the picture, its
    // version and its copyright stay as they were.
    void LoadFromStream(QIODevice& stream);
    void SaveToStream(QIODevice& stream) const;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& image) { FImage = image; }
    const QString& Copyright() const { return FCopyright; }
    void SetCopyright(const QString& value) { FCopyright = value; }
    uint8_t Version() const { return FVersion; }
    void SetVersion(uint8_t value) { FVersion = value; }

private:
    QImage FImage;
    QString FCopyright;
    uint8_t FVersion = CurrentVersion;
};
