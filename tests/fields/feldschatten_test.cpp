// The field shadow: its record in bytes, and drop shadow, glow and halo painted around a rectangle.
#include "fields/schatten/feldschatten.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "platform/gdiplus/gdiplus.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using fwktest::hex;

namespace {

const QByteArray kBreite20 = hex("05 00 00 00 00 00 00 00 A0 03 40");

TFeldSchatten readBack(QByteArray Data)
{
    QBuffer buffer(&Data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    TFeldSchatten schatten;
    schatten.Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    return schatten;
}

constexpr int PanelW = 160;
constexpr int PanelH = 140;
const QRgb PaperWhite = qRgb(255, 255, 255);

// The shadow of an 80 × 60 rectangle centred in panel Index, one layout unit a pixel.
void paintPanel(QImage& Image, int Index, const TFeldSchatten& Schatten, float Angle)
{
    TMyGraphics g(&Image, false, true);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.TranslateTransform(float(Index * PanelW + PanelW / 2), float(PanelH / 2));
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(-40, -30, 80, 60));
    Schatten.Paint(g, path, Angle);
}

bool white(const QImage& Image, int Index, int X, int Y)
{
    return Image.pixel(Index * PanelW + PanelW / 2 + X, PanelH / 2 + Y) == PaperWhite;
}

TFeldSchatten shadow(TSchattenArt Art, float Breite)
{
    TFeldSchatten s;
    s.SetArt(Art);
    s.SetBreite(Breite);
    s.SetGluehFarbe(0xFF00A000);
    s.SetVerlaufFarbe(0xFFD00000);
    return s;
}

} // namespace

TEST(FeldSchatten, DefaultShadowWritesTheKnownBytes)
{
    const TFeldSchatten schatten;
    EXPECT_EQ(schatten.Art(), 0);
    const QByteArray expected = hex("02 00 02 00") + kBreite20 + hex("13 80 80 80 CC 00 00 00 00")
                                + hex("13 C0 C0 C0 CC 00 00 00 00") + hex("13 FF 00 00 FF 00 00 00 00") + hex("08");
    EXPECT_EQ(fwktest::written(schatten).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(FeldSchatten, RecordWithSmallAndLargeColoursRoundTrips)
{
    TFeldSchatten schatten;
    schatten.SetArt(saVerlauf);
    schatten.SetRichtung(sdTopLeft);
    schatten.SetBreite(10);
    schatten.SetSchattenFarbe(0x00112233); // fits 32 bits signed: the four-byte form
    schatten.SetGluehFarbe(0x7FFFFFFF);
    schatten.SetVerlaufFarbe(0x80000000); // one above: the eight-byte form
    schatten.SetHarterSchatten(true);
    const QByteArray bytes = fwktest::written(schatten);
    const QByteArray expected = hex("02 03 02 02") + fwktest::kFloat10 + hex("04 33 22 11 00") + hex("04 FF FF FF 7F")
                                + hex("13 00 00 00 80 00 00 00 00") + hex("09");
    EXPECT_EQ(bytes.toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    const TFeldSchatten back = readBack(bytes);
    EXPECT_EQ(back.SchattenArt(), saVerlauf);
    EXPECT_EQ(back.Richtung(), sdTopLeft);
    EXPECT_FLOAT_EQ(back.Breite(), 10);
    EXPECT_EQ(back.SchattenFarbe(), 0x00112233u);
    EXPECT_EQ(back.GluehFarbe(), 0x7FFFFFFFu);
    EXPECT_EQ(back.VerlaufFarbe(), 0x80000000u);
    EXPECT_TRUE(back.HarterSchatten());
    EXPECT_EQ(fwktest::written(back), bytes);

    TFeldSchatten copy;
    copy.Assign(back);
    EXPECT_EQ(fwktest::written(copy), bytes);
}

TEST(FeldSchatten, BadValuesAreReadErrors)
{
    const QByteArray cases[] = {
        hex("02 04 02 00") + kBreite20,                                     // kind beyond the halo
        hex("02 00 02 04") + kBreite20,                                     // direction beyond top right
        hex("02 00 02 00") + kBreite20 + hex("13 00 00 00 00 01 00 00 00"), // colour beyond 32 bits
        hex("02 00 02 00") + kBreite20,                                     // cut short
    };
    for (const QByteArray& data : cases)
        EXPECT_THROW(readBack(data), EReadError) << data.toHex(' ').toStdString();
}

TEST(FeldSchatten, GlowAndHaloOnlyOutsideTheDropShadowBottomRight)
{
    QImage image(PanelW * 5, PanelH, QImage::Format_ARGB32_Premultiplied);
    image.fill(PaperWhite);
    TFeldSchatten hard = shadow(saSchatten, 20);
    hard.SetHarterSchatten(true);
    paintPanel(image, 0, hard, 0);
    paintPanel(image, 1, shadow(saGluehen, 12), 0);
    paintPanel(image, 2, shadow(saVerlauf, 12), 0);
    paintPanel(image, 3, shadow(saGluehen, 0.4f), 0);
    TFeldSchatten turned = shadow(saSchatten, 20);
    paintPanel(image, 4, turned, 45);
    fwktest::savePng(image, QStringLiteral("field-shadows.png"));

    // Drop shadow: below right of the field, never on it or above left of it.
    EXPECT_FALSE(white(image, 0, 50, 40));
    EXPECT_TRUE(white(image, 0, 0, 0));
    EXPECT_TRUE(white(image, 0, -45, -35));
    // Glow and halo: a ring just outside the edges, the inside left alone.
    for (int panel : {1, 2}) {
        EXPECT_FALSE(white(image, panel, 42, 0)) << panel;
        EXPECT_FALSE(white(image, panel, 0, -32)) << panel;
        EXPECT_TRUE(white(image, panel, 0, 0)) << panel;
        EXPECT_TRUE(white(image, panel, 37, 0)) << panel;
        EXPECT_TRUE(white(image, panel, 0, 27)) << panel;
    }
    EXPECT_GT(qRed(image.pixel(2 * PanelW + PanelW / 2 + 41, PanelH / 2)), 150); // the halo's red core
    // A glow of 0.4 rounds to no step at all.
    for (int y = 0; y < PanelH; ++y)
        for (int x = 3 * PanelW; x < 4 * PanelW; ++x)
            ASSERT_EQ(image.pixel(x, y), PaperWhite) << x << "," << y;
    // The turned field's shadow lies to the bottom right of the page, whatever the turn.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < PanelH; ++y)
        for (int x = 4 * PanelW; x < 5 * PanelW; ++x)
            if (image.pixel(x, y) != PaperWhite) {
                sx += x - (4 * PanelW + PanelW / 2);
                sy += y - PanelH / 2;
                ++n;
            }
    ASSERT_GT(n, 0);
    EXPECT_GT(sx / n, 8);
    EXPECT_GT(sy / n, 8);
}
