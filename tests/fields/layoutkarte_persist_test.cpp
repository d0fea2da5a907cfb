// The card layout's block in layout files: its framing, a round trip, the sheet format after reading, and the
// preview picture.
#include "tests/fields/card_fixtures.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <limits>

using namespace cardtest;
using fwktest::hex;

namespace {

QByteArray cardBlock(TLayoutKarte& Karte)
{
    return fwktest::written([&](TWriter& w) { Karte._Write(w); });
}

bool readCard(TLayoutKarte& Karte, QByteArray Data, int ProgVersion = 19, int Version = 37)
{
    TFileVersionGuard guard(ProgVersion, Version);
    QBuffer buffer(&Data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    return Karte._Read(reader);
}

struct CardPersistTest : CardTest {
    void SetUp() override
    {
        CardTest::SetUp();
        GetSeriendruckInfo().Reset();
    }
    void TearDown() override
    {
        GetSeriendruckInfo().Reset();
        CardTest::TearDown();
    }
};

} // namespace

// Card kind, the layout font, the layout values with the one sheet holding both pages, the mail-merge section.
TEST_F(CardPersistTest, TwoPageCardBlock)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    const QByteArray block = cardBlock(karte);
    const QByteArray font = fwktest::written(*karte.FontInfo());
    const QByteArray outside = fwktest::written([&](TWriter& w) { karte.AussenS()->_Write(w); });
    const QByteArray inside = fwktest::written([&](TWriter& w) { karte.InnenS()->_Write(w); });
    ASSERT_TRUE(block.startsWith(hex("02 04") + font + fwktest::kFloat0.left(1)));
    // One sheet (True, kind 0) with both pages, the end of the sheets, and no data source.
    EXPECT_TRUE(block.endsWith(hex("09 02 00") + outside + inside + hex("08") + hex("02 00")));
}

TEST_F(CardPersistTest, RoundTripRestoresKindValuesPagesAndMailMerge)
{
    bleed(true, true);
    karte.SetDefault(kaA4_A4_GedritteltH);
    karte.SetSelBlattFormat(ssDIN_A3);
    karte.FontInfo()->SetSize(14);
    karte.InnenS()->Fuellung()->Reset(0xFF00FF00, true);
    karte.AussenS()->GetBereiche(2)->SetRaender(5, 6, 7, 8);
    GetSeriendruckInfo().FileType = sdft_Word;
    GetSeriendruckInfo().FileName = QStringLiteral("brief.doc");
    const QByteArray first = cardBlock(karte);

    GetSeriendruckInfo().Reset();
    TLayoutKarte back(&preview);
    ASSERT_TRUE(readCard(back, first));
    EXPECT_EQ(back.KartenArt(), kaA4_A4_GedritteltH);
    EXPECT_EQ(back.SeitenAnz(), karte.SeitenAnz());
    EXPECT_FLOAT_EQ(back.AnschnLinks(), 50);
    EXPECT_TRUE(back.InnenS()->Fuellung()->DoFill());
    EXPECT_FLOAT_EQ(back.AussenS()->GetBereiche(2)->RandUnten(), 8);
    EXPECT_EQ(GetSeriendruckInfo().FileName, QStringLiteral("brief.doc"));
    EXPECT_EQ(cardBlock(back).toHex(' ').toStdString(), first.toHex(' ').toStdString());
}

// A format left unknown follows the kind with the stored bleed added, even with the bleed switched off.
TEST_F(CardPersistTest, UnknownSheetFormatTakesTheStoredBleed)
{
    struct Case {
        float bleed;
        bool on;
        TSheetSize expected;
    };
    const Case cases[] = {
        {50, false, ssDIN_SRA4}, // 2200 x 3070 fits neither A4 nor RA4
        {50, true, ssDIN_SRA4},
        {0, false, ssDIN_A4},
        // Any finite bleed reads; one beyond every sheet fits none.
        {std::numeric_limits<float>::max(), true, ssUnknown},
    };
    for (const Case& c : cases) {
        karte.SetDefault(kaA4_A5_KlappHoch);
        karte.SetAnschnitt(c.bleed, c.bleed, c.bleed, c.bleed);
        karte.SetAnschnitte(c.on);
        karte.SetAddAnschnitte(false);
        karte.SetSelBlattFormat(ssDIN_A3);
        karte.SetSelBlattFormat(ssUnknown);
        karte.SetAktBlattFormat(ssUnknown);
        TLayoutKarte back(&preview);
        ASSERT_TRUE(readCard(back, cardBlock(karte)));
        EXPECT_EQ(back.AktBlattFormat(), c.expected) << c.bleed << c.on;
    }
}

TEST_F(CardPersistTest, BadCardKindFailsTheRead)
{
    TLayoutKarte back(&preview);
    EXPECT_FALSE(readCard(back, hex("02 19")));
    EXPECT_FALSE(readCard(back, hex("02 FF")));
}

TEST_F(CardPersistTest, PreviewIsTheFrontAtAFifthOfAMillimetrePerPixel)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    const TFWKBereich* front = karte.GetBereich(stSeite1);
    const QByteArray block = fwktest::written([&](TWriter& w) {
        karte.WritePreview(w, [](TMyGraphics& g) {
            // A 10 mm square 10 mm from the top left, in layout units.
            TGPSolidBrush brush(0xFFFF0000);
            g.FillRectangle(&brush, TGPRectF(100, 100, 100, 100));
        });
    });
    ASSERT_TRUE(block.startsWith(hex("09 0A")));
    QByteArray data = block.mid(1);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    const QByteArray png = reader.ReadBinary();
    EXPECT_EQ(reader.BytesLeft(), 0);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    fwktest::savePng(image, QStringLiteral("card-preview.png"));
    EXPECT_EQ(image.width(), int(std::nearbyint(front->Breite() / 2)));
    EXPECT_EQ(image.height(), int(std::nearbyint(front->Hoehe() / 2)));
    EXPECT_EQ(image.pixel(75, 75), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(45, 45), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(105, 105), qRgb(255, 255, 255));

    TLayoutKarte unknown(&preview);
    EXPECT_EQ(fwktest::written([&](TWriter& w) { unknown.WritePreview(w, nullptr); }), hex("08"));
}

// Bleeds beyond every sheet read clamped to a metre: the pages they grow stay finite, so what is saved reads back
// and saves the same bytes again.
TEST_F(CardPersistTest, HugeStoredBleedsReadClampedAndSaveStably)
{
    for (const float stored : {std::numeric_limits<float>::max(), 2e4f, -2e4f}) {
        TLayoutKarte model(&preview);
        model.SetDefault(kaA4_A5_KlappHoch);
        model.SetAnschnitt(stored, stored, stored, stored);
        model.SetAnschnitte(true);
        model.SetAddAnschnitte(true);
        TLayoutKarte back(&preview);
        ASSERT_TRUE(readCard(back, cardBlock(model))) << stored;
        EXPECT_FLOAT_EQ(back.AnschnLinks(), stored > 0 ? 10000 : -10000);
        EXPECT_FLOAT_EQ(back.AnschnUnten(), stored > 0 ? 10000 : -10000);
        const QByteArray saved = cardBlock(back);
        TLayoutKarte again(&preview);
        ASSERT_TRUE(readCard(again, saved)) << stored;
        EXPECT_EQ(cardBlock(again).toHex(' ').toStdString(), saved.toHex(' ').toStdString()) << stored;
    }
}
