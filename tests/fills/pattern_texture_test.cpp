// Texture-picture pattern: the record with its picture, the tile's size and tint, flip modes and painting.
#include "fills/patterns/patterntexture.h"

#include "tests/common/test_support.h"
#include "tests/fills/pattern_test_support.h"

#include <QImage>
#include <QTemporaryDir>

using namespace fillstest;

namespace {

// A 100 x 100 picture as a file would give it: grey left half, white right half, kept as PNG.
TDecodedImage testPicture(int side = 100)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 128));
    for (int y = 0; y < side; ++y)
        for (int x = side / 2; x < side; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    return DecodeImage(pngBytes(image));
}

std::unique_ptr<TPatternTexture> withPicture()
{
    auto texture = std::make_unique<TPatternTexture>();
    texture->SetTextureFile(QString());
    texture->SetBmpTextureOrg(testPicture());
    return texture;
}

} // namespace

TEST(TexturePattern, RecordWithoutAndWithItsPicture)
{
    CurrentVersion version;
    TPatternTexture texture;
    EXPECT_FALSE(texture.BmpTextureOrg().has_value()); // the default file is not there in the tests
    EXPECT_TRUE(texture.TextureFile().endsWith(QStringLiteral("Faltenwurf hell.jpg")));
    texture.SetTextureFile(QString());
    const QByteArray golden = hexJoin({"02 0F", False, "12 00000000", False, False, False, "03 B400", "02 32", "02 64",
                                       Ext1, Ext0, Ext0, Ext0, "02 00"});
    EXPECT_EQ(bytesOf(texture).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);
    // Without a picture nothing is painted.
    const QImage blank = paintPattern(texture, 50, 50);
    EXPECT_TRUE(near(pixelAt(blank, 25, 25), White, 0));

    // The picture travels in the record, whatever became of its file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tile.png"));
    writeFile(file, pngBytes(testPicture().Image));
    TPatternTexture loaded;
    loaded.SetTextureFile(file);
    ASSERT_TRUE(loaded.BmpTextureOrg().has_value());
    loaded.SetTextFaerben(true);
    loaded.SetTileSize(0.5f);
    loaded.SetAngle(30);
    loaded.SetTileFlipX(true);
    QFile::remove(file);
    EXPECT_TRUE(roundTrips(loaded));
    auto back = loadPattern(bytesOf(loaded));
    auto& read = dynamic_cast<TPatternTexture&>(*back);
    ASSERT_TRUE(read.BmpTextureOrg().has_value());
    EXPECT_EQ(read.BmpTextureOrg()->Image.size(), QSize(100, 100));

    // A tile made in memory is marked but has no picture in the record; reading goes on behind it.
    ASSERT_NE(read.BmpTextureOut(), nullptr);
    const QByteArray withTile = bytesOf(read);
    bool consumed = false;
    auto again = loadPattern(withTile, &consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(dynamic_cast<TPatternTexture&>(*again).TileSize(), 0.5f);
}

TEST(TexturePattern, TileSizeTintAndFlipModes)
{
    auto texture = withPicture();
    texture->SetTileSize(0.333f);
    ASSERT_NE(texture->BmpTextureOut(), nullptr);
    EXPECT_EQ(texture->BmpTextureOut()->size(), QSize(34, 34));
    // Scales that give no pixels give no tile; one too large for a picture keeps the picture's own size, which
    // painting enlarges.
    for (float scale : {0.0f, -1.0f}) {
        texture->SetTileSize(scale);
        EXPECT_EQ(texture->BmpTextureOut(), nullptr) << scale;
    }
    texture->SetTileSize(1000);
    ASSERT_NE(texture->BmpTextureOut(), nullptr);
    EXPECT_EQ(texture->BmpTextureOut()->size(), texture->BmpTextureOrg()->Image.size());
    texture->SetTileSize(1);

    texture->SetTextFaerben(true);
    texture->SetTextHue(0);
    texture->SetTextSat(100);
    texture->SetTextBri(100);
    const QRgb red = texture->BmpTextureOut()->pixel(10, 10);
    EXPECT_GT(qRed(red), qGreen(red) + 20);
    texture->SetTextBri(150);
    const QRgb pale = texture->BmpTextureOut()->pixel(10, 10);
    EXPECT_LT(qRed(pale) - qGreen(pale), qRed(red) - qGreen(red));

    TPatternTexture flips;
    flips.SetTileFlipX(true);
    flips.SetTileFlipY(true);
    EXPECT_EQ(flips.WrapMode(), WrapModeTileFlipXY);
    flips.SetTileFlipX(false);
    EXPECT_EQ(flips.WrapMode(), WrapModeTileFlipY);
    flips.SetTileFlipY(false);
    EXPECT_EQ(flips.WrapMode(), WrapModeTile);
}

TEST(TexturePattern, PaintsThePictureAnchoredToTheBrush)
{
    auto texture = withPicture();
    const QImage image = paintPattern(*texture, 250, 120);
    fwktest::savePng(image, QStringLiteral("pattern_texture.png"));
    EXPECT_TRUE(near(pixelAt(image, 20, 20), 0xFF808080, 3));
    EXPECT_TRUE(near(pixelAt(image, 70, 20), White, 3));
    EXPECT_TRUE(near(pixelAt(image, 120, 20), 0xFF808080, 3)); // the next tile
    texture->SetTileFlipX(true);
    const QImage mirrored = paintPattern(*texture, 250, 120);
    EXPECT_TRUE(near(pixelAt(mirrored, 120, 20), White, 3)); // the mirrored tile starts with its white half
}
