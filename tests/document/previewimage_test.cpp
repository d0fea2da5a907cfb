// The preview block at the head of layout files, read as a picture: its versions, its failures and the stream
// position it leaves.
#include "tests/common/test_support.h"
#include "document/preview/previewimage.h"
#include "drawing/images/imagecodecs.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray pngBytes(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB16);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray binaryValue(const QByteArray& Payload)
{
    char length[4];
    qToLittleEndian<int32_t>(int32_t(Payload.size()), length);
    return QByteArray(1, '\x0A') + QByteArray(length, 4) + Payload;
}

// The block by hand: the magic as a short string, the program version as a one-byte integer, the file version
// (from program version 17 on), the Boolean, the picture.
QByteArray block(int ProgVersion, const QByteArray& Picture, bool HasImage = true,
                 const QByteArray& Magic = "@@FWK-FWL@@")
{
    QByteArray bytes = QByteArray(1, '\x06') + char(Magic.size()) + Magic;
    bytes += QByteArray(1, '\x02') + char(ProgVersion);
    if (ProgVersion > 16)
        bytes += fwktest::hex("02 25");
    bytes += HasImage ? fwktest::hex("09") : fwktest::hex("08");
    return bytes + Picture;
}

// Loads from the bytes; the error text, or "" on success.
QString load(const QByteArray& Bytes, TPreviewImage& Preview, qint64* Position = nullptr)
{
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    try {
        Preview.LoadFromStream(buffer);
    } catch (const EImageError& e) {
        error = e.Message();
    }
    if (Position)
        *Position = buffer.pos();
    return error;
}

} // namespace

TEST(PreviewImage, HeadBytesAndPictureSize)
{
    // The head as the writer of program version 19 and file version 37 puts it.
    const QByteArray picture = binaryValue(pngBytes(525, 740));
    EXPECT_EQ(block(19, QByteArray()).toHex(' '),
              fwktest::hex("06 0B 40 40 46 57 4B 2D 46 57 4C 40 40 02 13 02 25 09").toHex(' '));
    TPreviewImage preview;
    qint64 position = 0;
    // Layout data follow the block; the stream still ends up at its end.
    const QByteArray file = block(19, picture) + QByteArray(3000, '\x07');
    EXPECT_EQ(load(file, preview, &position), QString());
    EXPECT_EQ(preview.Image().size(), QSize(525, 740));
    // The picture was stored with 16 bits per pixel.
    const QRgb pixel = preview.Image().pixel(10, 10);
    EXPECT_NEAR(qRed(pixel), 200, 8);
    EXPECT_NEAR(qGreen(pixel), 40, 8);
    EXPECT_EQ(qAlpha(pixel), 255);
    EXPECT_EQ(position, file.size());
}

TEST(PreviewImage, ProgramVersions13To16CarryNoFileVersion)
{
    const QByteArray picture = binaryValue(pngBytes(20, 10));
    for (int version : {13, 16, 17, 19}) {
        TPreviewImage preview;
        EXPECT_EQ(load(block(version, picture), preview), QString()) << version;
        EXPECT_EQ(preview.Image().size(), QSize(20, 10)) << version;
    }
    // A file version behind program version 16 does not belong there.
    TPreviewImage preview;
    QByteArray wrong = block(16, picture);
    wrong.insert(15, fwktest::hex("02 25"));
    EXPECT_EQ(load(wrong, preview), QStringLiteral("Unbekannter Inhalt"));
}

TEST(PreviewImage, FailuresNameTheirCause)
{
    const QByteArray picture = binaryValue(pngBytes(20, 10));
    QByteArray damaged = pngBytes(20, 10);
    damaged.replace(30, 20, QByteArray(20, '\x55'));
    QByteArray truncated = binaryValue(pngBytes(20, 10));
    truncated.chop(10);
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Message;
    } cases[] = {
        {"program version 12", block(12, picture), "Frühere Datei-Version"},
        {"another magic", block(19, picture, true, "@@FWK-ZLM@@"), "Unbekannter Inhalt"},
        {"no string first", fwktest::hex("02 13 02 25 09") + picture, "Unbekannter Inhalt"},
        {"empty stream", QByteArray(), "Unbekannter Inhalt"},
        {"cut after the magic", block(19, picture).left(14), "Unbekannter Inhalt"},
        {"no picture", block(19, picture, false), "Kein Image vorhanden"},
        {"not a binary value", block(19, fwktest::hex("06 03 50 4E 47")), "Fehler beim Lesen des Images"},
        {"damaged PNG bytes", block(19, binaryValue(damaged)), "Fehler beim Lesen des Images"},
        {"fewer bytes than announced", block(19, truncated), "Fehler beim Lesen des Images"},
    };
    for (const auto& c : cases) {
        TPreviewImage preview;
        ASSERT_EQ(load(block(19, picture), preview), QString());
        EXPECT_EQ(load(c.Bytes, preview), QString::fromUtf8(c.Message)) << c.Name;
        EXPECT_TRUE(preview.Image().isNull()) << c.Name;
    }
}
