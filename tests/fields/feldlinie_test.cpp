// Line field: its record and old forms, bands and pattern elements on every kind of line, and the step guards.
#include "fields/lines/feldlinie.h"

#include "tests/fields/shapefield_fixtures.h"

using fwktest::hex;
using namespace shapetest;

namespace {

// A solid element or band colour of an old colour record.
TColorInfo solid(TColor color, uint8_t alpha = 255)
{
    // Both colour slots get the same colour and alpha, so the result stays solid whichever of the
    // two is drawn.
    return TColorInfo{color, alpha, color, alpha, bfColor1, true};
}

// Only the line type is set here. Everything else keeps its constructor default, and the tests
// count on that, for example on the width of 50 in their pixel sums.
std::unique_ptr<TFeldLinie> linie(TLinienType typ)
{
    auto feld = std::make_unique<TFeldLinie>(nullptr, nullptr, 0, 0);
    feld->SetLinienType(typ);
    return feld;
}

} // namespace

TEST(FeldLinie, GoldenDefaultRecordAndRoundTrip)
{
    ensureShadow();
    TFileVersionGuard guard(19, 37);
    auto feld = linie(ltHLinie);
    EXPECT_EQ(feld->GetTypName(), QStringLiteral("horiz. Linie"));
    // The qualified call writes just the base class part. The expected bytes therefore follow any
    // change to the base record, and only the line field's own values are pinned as hex below.
    const QByteArray base = fwktest::written([&](TWriter& w) { feld->TFeldBasis::_Write(w); });
    // True, 65286; horizontal; width 50; band drawn; red to yellow (Windows colours), both opaque, horizontal;
    // no pattern, no element kind, yellow to red; thickness 100 %, length 200 %, gap 200 %.
    const QByteArray own = hex("02 01") + fwktest::kFloat50 + hex("09")
                           + hex("03 FF00  04 FFFF0000  03 FF00  03 FF00  02 04") + hex("08  02 00")
                           + hex("04 FFFF0000  03 FF00  03 FF00  03 FF00  02 04") + hex("02 64  03 C800  03 C800");
    const QByteArray bytes = record(*feld);
    EXPECT_EQ(bytes.toHex(' ').toStdString(), (hex("09 04 06FF0000") + base + own).toHex(' ').toStdString());

    // These values move away from the defaults pinned above, so a value lost in writing or reading
    // shows up as a difference.
    feld->SetLinienType(ltRahmen);
    feld->SetDicke(12.5f);
    feld->SetMuster(true);
    feld->SetMusterType(mtSchraeg2);
    feld->SetMFuellung(solid(0x102030, 0x80));
    feld->SetMusterAbstand(50);
    const QByteArray changed = record(*feld);
    // The first six bytes, 09 04 06 FF 00 00, stand before the base record. They are cut off
    // because readRecord starts at the base part, as it does with base + own in the next test.
    auto back = readRecord<TFeldLinie>(changed.mid(6), 19, 37);
    EXPECT_EQ(back->LinienType(), ltRahmen);
    EXPECT_EQ(back->MFuellung().ciAlpha1, 0x80);
    // Writing the read field again covers the values that have no check of their own.
    EXPECT_EQ(record(*back), changed);

    // Clones and copies carry every value.
    const TFeldLinie clone(feld.get());
    EXPECT_EQ(record(const_cast<TFeldLinie&>(clone)), changed);
}

TEST(FeldLinie, OldLineRecordsReadIntoTodaysForm)
{
    ensureShadow();
    struct Case {
        int version;
        bool floatWidth;
        int colourForm; // 2, 3 or 10
    };
    // Neighbouring versions pin each change of layout: 30 and 29 the width as float or integer, 10
    // and 9 the colours with or without alphas, 3 and 2 the two short colour forms.
    for (const Case c : {Case{37, true, 10}, Case{30, true, 10}, Case{29, false, 10}, Case{12, false, 10},
                         Case{10, false, 10}, Case{9, false, 3}, Case{3, false, 3}, Case{2, false, 2}}) {
        SCOPED_TRACE(c.version);
        auto feld = linie(ltVLinie);
        TFileVersionGuard writeGuard(19, c.version);
        const QByteArray base = baseRecord(*feld, c.version);
        auto colours = [&](TWriter& w, TColor c1, TColor c2) {
            if (c.colourForm == 10) {
                for (int32_t v : {int32_t(c1), int32_t(c2), 255, 0x40, int32_t(bfVert)})
                    w.WriteInteger(v);
            } else if (c.colourForm == 3) {
                // No alphas are stored in this form, so the reader has to supply 255 itself.
                for (int32_t v : {int32_t(c1), int32_t(c2), int32_t(bfVert)})
                    w.WriteInteger(v);
            } else {
                for (int32_t v : {int32_t(c1), int32_t(c2), 2})
                    w.WriteInteger(v);
            }
        };
        // The reader goes by order alone. One value too many or too few in the width or a colour
        // shifts all that follow, which the distinct closing numbers 50, 150 and 250 bring to
        // light.
        const QByteArray own = fwktest::written([&](TWriter& w) {
            w.WriteInteger(int32_t(ltRahmen));
            if (c.floatWidth)
                w.WriteFloat(7.5);
            else
                w.WriteInteger(int32_t(7));
            w.WriteBoolean(false);
            colours(w, 0x0000FF, 0x00FF00);
            w.WriteBoolean(true);
            w.WriteInteger(int32_t(mtOval));
            colours(w, 0xFF0000, 0x000000);
            for (int32_t v : {50, 150, 250})
                w.WriteInteger(v);
        });
        auto back = readRecord<TFeldLinie>(base + own, 19, c.version);
        EXPECT_EQ(back->LinienType(), ltRahmen) << c.version;
        EXPECT_FLOAT_EQ(back->Dicke(), c.floatWidth ? 7.5f : 7.0f) << c.version;
        EXPECT_FALSE(back->Hintergrund());
        EXPECT_TRUE(back->Muster());
        EXPECT_EQ(back->MusterType(), mtOval);
        EXPECT_EQ(back->HFuellung().ciColor1, 0x0000FFu) << c.version;
        EXPECT_EQ(back->MFuellung().ciColor1, 0xFF0000u) << c.version;
        // None of the three colour forms stores this flag, so reading must set it.
        EXPECT_TRUE(back->HFuellung().ciUsed);
        EXPECT_EQ(back->HFuellung().ciAlpha2, c.colourForm == 10 ? 0x40 : 255) << c.version;
        EXPECT_EQ(back->MusterDicke(), 50);
        EXPECT_EQ(back->MusterLaenge(), 150);
        EXPECT_EQ(back->MusterAbstand(), 250);
    }
}

TEST(FeldLinie, HorizontalRunsReachTheClipVerticalRunsAreWholeAndCentred)
{
    ensureShadow();
    Surface s(400, 460);
    auto h = linie(ltHLinie);
    h->SetMuster(true);
    h->SetHintergrund(false);
    h->SetMusterType(mtRechteck);
    h->SetMFuellung(solid(0));
    // Width 50: elements 100 long with gaps of 100, the last one cut by the clip.
    h->DrawLinie(s.g, TGPRectF(0, 0, 350, 100));
    // The step is 100 + 100 = 200, so elements start at 0 and 200. The next start, 400, lies
    // beyond the width of 350.
    EXPECT_EQ(h->LastElementCount(), 2);
    auto v = linie(ltVLinie);
    v->SetMuster(true);
    v->SetHintergrund(false);
    v->SetMusterType(mtRechteck);
    v->SetMFuellung(solid(0));
    // Length 450 with a step of 200 holds Round(2.25) = 2 elements, centred: 75..175 and 275..375.
    v->DrawLinie(s.g, TGPRectF(0, 0, 100, 450));
    // Two steps take 400 of the 450, which leaves 25 at either end. Each element sits in the
    // middle of its step, so the first starts at 25 + 50 = 75 and the second at 225 + 50 = 275.
    EXPECT_EQ(v->LastElementCount(), 2);
    s.save(QStringLiteral("lines_runs.png"));

    struct Probe {
        int x, y;
        bool ink;
    };
    for (const Probe p : {Probe{150, 50, false}, Probe{250, 50, true}, Probe{150, 20, false}, Probe{345, 50, false},
                          Probe{320, 50, false}, Probe{260, 27, true}, Probe{260, 23, false}}) {
        // The horizontal line lies at y 25..75 of its own rectangle, drawn after the vertical one at x 25..75.
        if (p.x < 100)
            continue;
        EXPECT_EQ(!isWhite(s.at(p.x, p.y)), p.ink) << p.x << "," << p.y;
    }
    // The first horizontal element also covers this column at y 25..75, so the probes keep out of
    // that range. The pairs 372 and 380, and x 20 and 30, bracket the end at 375 and the left edge
    // at 25.
    for (const Probe p : {Probe{50, 125, true}, Probe{50, 225, false}, Probe{50, 325, true}, Probe{50, 15, false},
                          Probe{50, 380, false}, Probe{50, 372, true}, Probe{20, 125, false}, Probe{30, 125, true}}) {
        EXPECT_EQ(!isWhite(s.at(p.x, p.y)), p.ink) << p.x << "," << p.y;
    }
}

TEST(FeldLinie, FramesPaintTheBandTwiceAndSlantTheirSides)
{
    ensureShadow();
    Surface s(820, 300);
    // A half-transparent black band: a single horizontal line against the frame, which paints it twice.
    auto single = linie(ltHLinie);
    // The band must be translucent, since opaque black would look the same painted once or twice.
    single->SetHFuellung(solid(0, 128));
    single->DrawLinie(s.g, TGPRectF(420, 0, 400, 100));
    auto frame = linie(ltRahmen);
    frame->SetHFuellung(solid(0, 128));
    frame->DrawLinie(s.g, TGPRectF(420, 120, 400, 180));
    const int once = qRed(s.at(600, 50));
    const int twice = qRed(s.at(600, 145));
    // Black at alpha 128 over white leaves 255 * 127 / 255 = 127. A second coat leaves about 127 *
    // 127 / 255 = 63, well under the limit of once - 40.
    EXPECT_NEAR(once, 127, 6);
    EXPECT_LT(twice, once - 40);

    // Slanted elements: the bottom side leans the other way than the top side, the two columns alike.
    auto slant = linie(ltRahmen);
    slant->SetMuster(true);
    slant->SetHintergrund(false);
    slant->SetMusterType(mtSchraeg1);
    slant->SetMFuellung(solid(0));
    slant->DrawLinie(s.g, TGPRectF(0, 0, 400, 300));
    s.save(QStringLiteral("lines.png"));
    // The probes lie 3 inside the edges of the 50 wide band: y 3 and 47 on the top side, 253 and
    // 297 on the bottom one. White and ink swap between the two sides, which shows the opposite
    // lean.
    EXPECT_TRUE(isWhite(s.at(10, 3)));
    EXPECT_FALSE(isWhite(s.at(10, 47)));
    EXPECT_FALSE(isWhite(s.at(310, 253)));
    EXPECT_TRUE(isWhite(s.at(310, 297)));
    // The right column starts at 400 - 50 = 350, so x 355 and 397 match x 5 and 47 of the left
    // column and must give the same results.
    EXPECT_FALSE(isWhite(s.at(355, 112)));
    EXPECT_TRUE(isWhite(s.at(397, 105)));
    EXPECT_FALSE(isWhite(s.at(5, 112)));
    EXPECT_TRUE(isWhite(s.at(47, 105)));
}

TEST(FeldLinie, StepsThatDoNotAdvanceDrawNoElementsAndCountsAreCapped)
{
    ensureShadow();
    Surface s(200, 200);
    struct Case {
        float dicke;
        int mDicke, mLaenge, mAbstand;
    };
    // The first case has a step of 0, the second one of -50 + 25 = -25; a loop advancing by either
    // would never reach the end. The others make the line width or the element thickness zero or
    // negative.
    for (const Case c : {Case{50, 100, 0, 0}, Case{50, 100, -100, 50}, Case{0, 100, 200, 200}, Case{-20, 100, 200, 200},
                         Case{50, 0, 200, 200}, Case{50, -100, 200, 200}}) {
        for (TLinienType typ : {ltHLinie, ltVLinie, ltRahmen}) {
            auto feld = linie(typ);
            feld->SetMuster(true);
            feld->SetMusterType(mtRaute);
            feld->SetDicke(c.dicke);
            feld->SetMusterDicke(c.mDicke);
            feld->SetMusterLaenge(c.mLaenge);
            feld->SetMusterAbstand(c.mAbstand);
            feld->DrawLinie(s.g, TGPRectF(0, 0, 200, 200));
            // The band is still switched on here, so the count has to cover pattern elements only.
            EXPECT_EQ(feld->LastElementCount(), 0) << c.dicke << " " << c.mLaenge << " " << c.mAbstand;
        }
    }
    // Tiny elements on an enormous line stop at the cap.
    auto feld = linie(ltHLinie);
    feld->SetMuster(true);
    feld->SetMusterType(mtRechteck);
    feld->SetDicke(1);
    // One percent of width 1 with no gap gives a step of 0.01, so a length of 1e9 would hold 1e11
    // elements, more than a 32-bit integer can count.
    feld->SetMusterLaenge(1);
    feld->SetMusterAbstand(0);
    feld->DrawLinie(s.g, TGPRectF(0, 0, 1e9f, 100));
    EXPECT_EQ(feld->LastElementCount(), MaxLinienElemente);
    feld->SetLinienType(ltVLinie);
    feld->DrawLinie(s.g, TGPRectF(0, 0, 100, 1e9f));
    EXPECT_EQ(feld->LastElementCount(), MaxLinienElemente);
}
