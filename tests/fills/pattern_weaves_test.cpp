// Vichy, tartan and stripes patterns: records, tile sizes, woven crossings and the band walk.
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patternvichy.h"

#include "tests/common/test_support.h"
#include "tests/fills/pattern_test_support.h"

using namespace fillstest;

namespace {

const char* const VichyStripe = "13 0080008000000000";

} // namespace

TEST(VichyPattern, DefaultRecordAndRoundTrip)
{
    CurrentVersion version;
    TPatternVichy vichy;
    const QByteArray golden = hexJoin({"02 08", False,       "02 04", "02 35", // type, frame, Karos, solid
                                       "02 01", VichyStripe, Ext50,   Ext50,   // rows
                                       "02 01", VichyStripe, Ext50,   Ext50,   // columns
                                       Ext0,    False,       False,   Ext10,   Ext10, False, False, // angle, sizes
                                       Ext10,   Ext10,       False,   False,   False}); // gaps, start gaps, opaque
    EXPECT_EQ(bytesOf(vichy).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    vichy.SetVichyMuster(pvmKarosNurVert);
    vichy.SetHatchStyle(HatchStyleDiagonalCross);
    vichy.AddStripeV(std::make_unique<TPatternWebStripe>(0xFFFF0000));
    vichy.GetStripeV(1)->SetGap(7.5f);
    vichy.SetAngle(30);
    vichy.SetSameGapsH(true);
    vichy.SetStripeGapH(3);
    vichy.SetStartGapV(true);
    vichy.SetOpaque(true);
    EXPECT_TRUE(roundTrips(vichy));
}

TEST(VichyPattern, DefaultTileIsOnePeriodWithDarkerCrossings)
{
    TPatternVichy vichy;
    EXPECT_EQ(vichy.TileSize().Width, 100);
    EXPECT_EQ(vichy.TileSize().Height, 100);
    const QImage image = paintPattern(vichy, 200, 200);
    fwktest::savePng(image, QStringLiteral("pattern_vichy.png"));
    const TARGB once = overWhite(0x80008000);
    const TARGB twice = overWhite(MakeARGB(128 + 64, 0, 128, 0)); // two layers of alpha 128
    EXPECT_TRUE(near(pixelAt(image, 10, 10), twice, 6));
    EXPECT_TRUE(near(pixelAt(image, 70, 10), once, 6));
    EXPECT_TRUE(near(pixelAt(image, 10, 70), once, 6));
    EXPECT_TRUE(near(pixelAt(image, 70, 70), White, 3));
    // Painting starts one pixel before the period: the column covers its last pixel line and its first 49.
    EXPECT_LT(ARGBRed(pixelAt(image, 99, 70)), 250);
    EXPECT_TRUE(near(pixelAt(image, 48, 70), once, 6));
    EXPECT_TRUE(near(pixelAt(image, 51, 70), White, 3));
    EXPECT_TRUE(near(pixelAt(image, 110, 110), twice, 6)); // the next period

    // Common sizes count for the period too; an empty list or a cycle that does not move on paints nothing.
    vichy.SetVichyMuster(pvmHorzStreifen);
    vichy.SetSameSizesH(true);
    vichy.SetStripeSizeH(10);
    EXPECT_EQ(vichy.TileSize().Height, 60);
    vichy.GetStripeH(0)->SetGap(-10);
    EXPECT_TRUE(near(pixelAt(paintPattern(vichy, 50, 50), 25, 5), White, 0));
    vichy.DeleteStripeH(0);
    const QImage none = paintPattern(vichy, 50, 50);
    EXPECT_TRUE(near(pixelAt(none, 25, 25), White, 0));
}

TEST(TartanPattern, DefaultRecordAndRoundTrip)
{
    CurrentVersion version;
    const char* stripes = "02 02  13 FFFFFF9000000000 05 0000000000000080 FF3F 05 0000000000CDCCCC FD3F"
                          "       13 FFFFFF9000000000 05 0000000000000080 FF3F 05 00000000009A9999 FE3F";
    TPatternTartan tartan;
    const QByteArray golden = hexJoin({"02 09", False, "02 35", Ext0, False, "02 02", "13 0080009000000000", Ext100,
                                       ExtTenth, stripes, "13 FF00009000000000", Ext100, ExtTenth, stripes});
    EXPECT_EQ(bytesOf(tartan).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    tartan.AddBand(std::make_unique<TPatternTartanBand>(tartan.GetBand(0), 0xFFFF0000));
    tartan.LastBand()->SetOverlap(0.25f); // inside what the dialog gives, as a stored value must be to read back
    tartan.LastBand()->ClearStripes();
    tartan.SetHatchStyle(HatchStyleHorizontal);
    tartan.SetAngle(15);
    tartan.SetOpaque(true);
    EXPECT_TRUE(roundTrips(tartan));
}

TEST(TartanPattern, PeriodOf180RepeatsAndBandsWithoutPeriodPaintNothing)
{
    TPatternTartan tartan;
    EXPECT_FLOAT_EQ(float(tartan.TileSide()), 180);
    const QImage image = paintPattern(tartan, 400, 400);
    fwktest::savePng(image, QStringLiteral("pattern_tartan.png"));
    for (int y : {5, 45, 95, 150})
        for (int x : {5, 45, 95, 150})
            EXPECT_TRUE(near(pixelAt(image, x, y), pixelAt(image, x + 180, y + 180), 2)) << x << "," << y;
    // The first band is centred on the tile's left edge: green there, blue in the middle of the tile.
    EXPECT_GT(ARGBGreen(pixelAt(image, 20, 20)), ARGBBlue(pixelAt(image, 20, 20)));
    EXPECT_GT(ARGBBlue(pixelAt(image, 90, 90)), ARGBGreen(pixelAt(image, 90, 90)));

    tartan.GetBand(0)->SetOverlap(1);
    tartan.GetBand(1)->SetOverlap(1);
    EXPECT_TRUE(near(pixelAt(paintPattern(tartan, 50, 50), 25, 25), White, 0));
}

TEST(StripesPattern, DefaultRecordAndRoundTrip)
{
    CurrentVersion version;
    TPatternStripes stripes;
    const QByteArray fill = bytesOf(TPatternFill());
    const QByteArray golden =
        hexJoin({"02 05", False, "02 01", Ext10, Ext10}) + fill + hexJoin({Ext45, False, Ext10, False, Ext10});
    EXPECT_EQ(bytesOf(stripes).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    auto second = std::make_unique<TPatternStripe>();
    second->SetSize(4);
    second->Fill()->SetFillType(pftMultiColor);
    stripes.AddStripe(std::move(second));
    stripes.SetAngle(-20);
    stripes.SetSameGaps(true);
    stripes.SetStripeGap(2);
    EXPECT_TRUE(roundTrips(stripes));
}

namespace {

std::unique_ptr<TPatternStripes> twoColourStripes(float angle)
{
    auto stripes = std::make_unique<TPatternStripes>();
    auto red = std::make_unique<TPatternStripe>();
    auto blue = std::make_unique<TPatternStripe>();
    red->Fill()->SetFillType(pftMultiColor);
    blue->Fill()->SetFillType(pftMultiColor);
    while (red->Fill()->ColorCount() > 0)
        red->Fill()->DeleteColor(0);
    while (blue->Fill()->ColorCount() > 0)
        blue->Fill()->DeleteColor(0);
    red->Fill()->AddColor(Red);
    blue->Fill()->AddColor(Blue);
    stripes->SetStripe(0, std::move(red));
    stripes->AddStripe(std::move(blue));
    stripes->SetAngle(angle);
    return stripes;
}

} // namespace

TEST(StripesPattern, BandsOfEachAngleCase)
{
    // Horizontal: from the top edge, each band one unit thicker than its size.
    auto flat = twoColourStripes(0);
    const QImage horizontal = paintPattern(*flat, 100, 100);
    EXPECT_TRUE(near(pixelAt(horizontal, 50, 5), Red));
    EXPECT_TRUE(near(pixelAt(horizontal, 50, 10), Red));
    EXPECT_TRUE(near(pixelAt(horizontal, 50, 15), White));
    EXPECT_TRUE(near(pixelAt(horizontal, 50, 25), Blue));
    EXPECT_TRUE(near(pixelAt(horizontal, 50, 45), Red));

    // Vertical: from the left edge.
    auto upright = twoColourStripes(90);
    const QImage vertical = paintPattern(*upright, 100, 100);
    EXPECT_TRUE(near(pixelAt(vertical, 5, 50), Red));
    EXPECT_TRUE(near(pixelAt(vertical, 15, 50), White));
    EXPECT_TRUE(near(pixelAt(vertical, 25, 50), Blue));

    // Slanted: bands before the corner are skipped without using up a stripe, so the first band is red.
    auto slanted = twoColourStripes(45);
    const QImage diagonal = paintPattern(*slanted, 100, 100);
    fwktest::savePng(diagonal, QStringLiteral("pattern_stripes.png"));
    EXPECT_TRUE(near(pixelAt(diagonal, 1, 1), Red, 40));
    EXPECT_TRUE(near(pixelAt(diagonal, 50, 50), pixelAt(diagonal, 50 + 28, 50 + 28), 60));
}

TEST(StripesPattern, StripesThatDoNotMoveOnAreNotPainted)
{
    for (float angle : {0.0f, 90.0f, 30.0f}) {
        auto stripes = twoColourStripes(angle);
        stripes->GetStripe(0)->SetSize(0);
        stripes->GetStripe(1)->SetSize(5);
        stripes->GetStripe(1)->SetGap(-5);
        const QImage none = paintPattern(*stripes, 60, 60);
        EXPECT_TRUE(near(pixelAt(none, 30, 30), White, 0)) << angle;
        while (stripes->Count() > 0)
            stripes->DeleteStripe(0);
        const QImage empty = paintPattern(*stripes, 60, 60);
        EXPECT_TRUE(near(pixelAt(empty, 30, 30), White, 0)) << angle;
    }
}

// Stored values the fill dialog cannot give come into its ranges when read. A normal pattern read back paints as
// before.
TEST(WovenPatterns, HostileValuesReadIntoRange)
{
    CurrentVersion version;
    TPatternTartan tartan;
    tartan.GetBand(0)->SetSize(1e9f);
    tartan.GetBand(1)->SetSize(-500);
    tartan.GetBand(0)->SetOverlap(-7);
    tartan.GetBand(1)->SetOverlap(3);
    tartan.GetBand(0)->GetStripe(0)->SetSize(1e7f);
    tartan.GetBand(0)->GetStripe(1)->SetRelPos(-2);
    tartan.SetAngle(1e30f);
    tartan.SetHatchStyle(THatchStyle(9999));
    const TPatternPtr tartanBack = loadPattern(bytesOf(tartan));
    auto* t = dynamic_cast<TPatternTartan*>(tartanBack.get());
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->GetBand(0)->Size(), TartanBandSizeRange.Max);
    EXPECT_FLOAT_EQ(t->GetBand(1)->Size(), TartanBandSizeRange.Min);
    EXPECT_FLOAT_EQ(t->GetBand(0)->Overlap(), TartanOverlapRange.Min);
    EXPECT_FLOAT_EQ(t->GetBand(1)->Overlap(), TartanOverlapRange.Max);
    EXPECT_FLOAT_EQ(t->GetBand(0)->GetStripe(0)->Size(), TartanStripeSizeRange.Max);
    EXPECT_FLOAT_EQ(t->GetBand(0)->GetStripe(1)->RelPos(), TartanStripeRelPosRange.Min);
    EXPECT_FLOAT_EQ(t->Angle(), TartanAngleRange.Max);
    EXPECT_EQ(t->HatchStyle(), HatchStyleTotal);

    TPatternVichy vichy;
    vichy.GetStripeH(0)->SetSize(-10);
    vichy.GetStripeH(0)->SetGap(1e9f);
    vichy.GetStripeV(0)->SetSize(1e9f);
    vichy.GetStripeV(0)->SetGap(-1e9f);
    vichy.SetStripeSizeH(1e9f);
    vichy.SetStripeGapV(-3);
    vichy.SetAngle(-1e9f);
    vichy.SetVichyMuster(TPatternVichyMuster(77));
    vichy.SetHatchStyle(THatchStyle(-4));
    const TPatternPtr vichyBack = loadPattern(bytesOf(vichy));
    auto* v = dynamic_cast<TPatternVichy*>(vichyBack.get());
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->GetStripeH(0)->Size(), VichyStripeSizeRange.Min);
    EXPECT_FLOAT_EQ(v->GetStripeH(0)->Gap(), VichyStripeGapRange.Max);
    EXPECT_FLOAT_EQ(v->GetStripeV(0)->Size(), VichyStripeSizeRange.Max);
    EXPECT_FLOAT_EQ(v->GetStripeV(0)->Gap(), VichyStripeGapRange.Min);
    EXPECT_FLOAT_EQ(v->StripeSizeH(), VichyStripeSizeRange.Max);
    EXPECT_FLOAT_EQ(v->StripeGapV(), VichyStripeGapRange.Min);
    EXPECT_FLOAT_EQ(v->Angle(), VichyAngleRange.Min);
    EXPECT_EQ(v->VichyMuster(), pvmKaros);
    EXPECT_EQ(v->HatchStyle(), HatchStyleTotal);
    // The clamped values give periods the dialog could make: columns 1000 + 0, rows 10 + 1000.
    EXPECT_FLOAT_EQ(v->TileSize().Width, 1000);
    EXPECT_FLOAT_EQ(v->TileSize().Height, 1010);

    // Normal patterns read back paint as the originals do.
    TPatternTartan normalTartan;
    TPatternVichy normalVichy;
    for (TPatternBasic* original :
         {static_cast<TPatternBasic*>(&normalTartan), static_cast<TPatternBasic*>(&normalVichy)}) {
        const TPatternPtr back = loadPattern(bytesOf(*original));
        const QImage before = paintPattern(*original, 240, 240);
        const QImage after = paintPattern(*back, 240, 240);
        fwktest::savePng(after, QStringLiteral("pattern_woven_read_%1.png").arg(int(back->PatternType())));
        for (int y = 5; y < 240; y += 20)
            for (int x = 5; x < 240; x += 20)
                EXPECT_TRUE(near(pixelAt(before, x, y), pixelAt(after, x, y), 2)) << x << "," << y;
        if (back->PatternType() == ptTartan) {
            // Green where the first band lies, blue in the middle of the tile.
            EXPECT_GT(ARGBGreen(pixelAt(after, 20, 20)), ARGBBlue(pixelAt(after, 20, 20)));
            EXPECT_GT(ARGBBlue(pixelAt(after, 90, 90)), ARGBGreen(pixelAt(after, 90, 90)));
        } else {
            // Green crossings darker than a row alone, white between the stripes.
            EXPECT_LT(ARGBRed(pixelAt(after, 10, 10)), ARGBRed(pixelAt(after, 70, 10)));
            EXPECT_TRUE(near(pixelAt(after, 70, 70), White, 3));
        }
    }
}

// A tartan or vichy tile at the dialog's largest sizes keeps its picture within 4 MB: it is painted at a reduced
// A tartan or vichy at the dialog's largest sizes is laid out for the pixels it covers, with no picture of its period
// kept: it looks as the same pattern made ten times smaller and seen ten times nearer.
TEST(WovenPatterns, LargestRepeatsLookAsSmallerOnesSeenNearer)
{
    auto scaledTartan = [](float factor) {
        auto tartan = std::make_unique<TPatternTartan>();
        for (int i = 0; i < tartan->Count(); ++i) {
            TPatternTartanBand* band = tartan->GetBand(i);
            band->SetSize((i % 2 ? 1000 : TartanBandSizeRange.Max) * factor);
            for (int s = 0; s < band->Count(); ++s)
                band->GetStripe(s)->SetSize(band->GetStripe(s)->Size() * 10 * factor);
        }
        return tartan;
    };
    auto scaledVichy = [](float factor) {
        auto vichy = std::make_unique<TPatternVichy>();
        vichy->GetStripeH(0)->SetSize(VichyStripeSizeRange.Max * factor);
        vichy->GetStripeH(0)->SetGap(VichyStripeGapRange.Max * factor);
        vichy->GetStripeV(0)->SetSize(VichyStripeSizeRange.Max * factor);
        vichy->GetStripeV(0)->SetGap(600 * factor);
        return vichy;
    };
    // The whole of a pattern of Side units shown on 400 × 400 pixels.
    auto shown = [](TPatternBasic& pattern, double side) {
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            TMyGraphics g(&image, false, true);
            g.ScaleTransform(float(400 / side), float(400 / side));
            const TGPRectF rect(0, 0, float(side), float(side));
            g.SetClip(rect);
            pattern.Draw(&g, rect);
        }
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const auto bigTartan = scaledTartan(1), smallTartan = scaledTartan(0.1f);
    const auto bigVichy = scaledVichy(1), smallVichy = scaledVichy(0.1f);
    const double tartanSide = bigTartan->TileSide();
    ASSERT_GT(tartanSide, 3000);
    struct Case {
        TPatternBasic& Big;
        TPatternBasic& Small;
        double BigSide;
        const char* Name;
    };
    for (const Case& c : {Case{*bigTartan, *smallTartan, tartanSide, "tartan"},
                          Case{*bigVichy, *smallVichy, double(bigVichy->TileSize().Width) * 2, "vichy"}}) {
        const QImage big = shown(c.Big, c.BigSide);
        const QImage small = shown(c.Small, c.BigSide / 10);
        fwktest::savePng(big, QStringLiteral("pattern_%1_largest.png").arg(QLatin1String(c.Name)));
        // A thin stripe or an edge may fall on other pixels, with other anti-aliasing: compared are the average
        // colours of 5 × 5 pixels.
        auto mean = [](const QImage& image, int x, int y) {
            int r = 0, g = 0, b = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const TARGB c = pixelAt(image, x + dx, y + dy);
                    r += ARGBRed(c), g += ARGBGreen(c), b += ARGBBlue(c);
                }
            return MakeARGB(255, uint8_t(r / 25), uint8_t(g / 25), uint8_t(b / 25));
        };
        int differing = 0;
        for (int y = 3; y < 397; y += 7)
            for (int x = 3; x < 397; x += 7)
                differing += near(mean(big, x, y), mean(small, x, y), 10) ? 0 : 1;
        // Painting starts a unit before the period, a pixel on the nearer pattern: band edges a pixel apart leave up
        // to a tenth of the samples apart; a wrong repeat would leave most.
        EXPECT_LT(differing, 57 * 57 / 10) << c.Name;
    }
}
