// Tests of the image filter steps: byte-exact streams, the registry and menu, copying and applying.
#include "drawing/imagefilter/filtersteps.h"
#include "drawing/imagefilter/sourcesteps.h"
#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "foundation/errors.h"

#include "tests/common/test_support.h"
#include "tests/drawing/imagefilter_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using fwktest::hex;
using namespace imagefiltertest;

namespace {

// Checks how filter steps are stored, created, copied and applied. WriteStep turns a step into
// bytes; ReadEffectStep takes the way back through the registry, while source and output steps are
// read by their own Read. Round trips write the step that was read once more and compare both byte
// strings, so a setting lost on the way shows up. The applying tests compare pixels, or the
// image's cache key where the very same picture must come back.
QByteArray WriteStep(const TBildFilterBasis& step)
{
    return written([&](TWriter& w) { step.Write(w); });
}

// Reads an effect step the way the chain does: the leading Boolean and identifier first.
std::unique_ptr<TBildFilterBasis> ReadEffectStep(const QByteArray& bytes, bool* allRead = nullptr)
{
    // The step is declared outside the callback because it must outlive the reader, which ends
    // with ReadAll.
    std::unique_ptr<TBildFilterBasis> step;
    const bool all = ReadAll(bytes, [&](TReader& r) {
        EXPECT_TRUE(r.ReadBoolean());
        // The identifier has to be consumed here, since it decides which class the registry
        // creates; the rest of the stream belongs to that class.
        const int id = r.ReadInteger();
        step = CreateBildFilter(id, nullptr, r, 37);
    });
    // Without the flag, bytes left over go unnoticed, so tests that care about the full length
    // must pass it.
    if (allRead)
        *allRead = all;
    return step;
}

} // namespace

TEST(ImageFilterSteps, GoldenStreamsOfFixedAndEffectSteps)
{
    const QByteArray emptyString = hex("12 00000000");
    const QByteArray freshSource =
        hex("09 0200 0200 08") + emptyString + emptyString + emptyString + emptyString + hex("09 0200 0200 0200 0200");
    TBF_OriginalBild source(nullptr);
    // Both sides are compared as hex text so that a mismatch prints readable bytes.
    EXPECT_EQ(WriteStep(source).toHex(), freshSource.toHex());

    // RahmenDicke 10.0 as an extended float; opaque colours in the 8-byte Int64 form.
    const QByteArray defaultOutput = hex("09 0201 0203 08 05 00000000000000A0 0240 13 A09E5FFF00000000 08"
                                         " 13 B9DAFFFF00000000 08 0200");
    TBF_AusgabeBild output(nullptr);
    EXPECT_EQ(WriteStep(output).toHex(), defaultOutput.toHex());

    TBF_ColorSubstitution substitution(nullptr);
    EXPECT_EQ(WriteStep(substitution).toHex(), hex("09 021A 0219 13 FFFFFFFF00000000 13 FFFFFFFF00000000").toHex());
    TBF_Mosaik mosaik(nullptr);
    EXPECT_EQ(WriteStep(mosaik).toHex(), hex("09 020D 0219").toHex());
    TBF_GaussianBlur gauss(nullptr);
    EXPECT_EQ(WriteStep(gauss).toHex(), hex("09 020A 0200 0200").toHex());
    TBF_Inverse inverse(nullptr);
    EXPECT_EQ(WriteStep(inverse).toHex(), hex("09 0215").toHex());
    TBF_HighPass highPass(nullptr);
    EXPECT_EQ(WriteStep(highPass).toHex(), hex("09 0220").toHex());
    TBF_StainedGlass glass(nullptr);
    EXPECT_EQ(WriteStep(glass).toHex(),
              hex("09 0224 0228 05 0000000000000080 0040 0200 08 0205 13 000000FF00000000").toHex());
    TBF_Emboss emboss(nullptr);
    EXPECT_EQ(WriteStep(emboss).toHex(), hex("09 0208 0200").toHex());
    // Choosing another filter changes the last integer alone, from 0200 to 021F; the step type 08
    // stays, so the kernel is a setting and not a type of its own.
    emboss.SetFilterType(cftEmboss45);
    EXPECT_EQ(WriteStep(emboss).toHex(), hex("09 0208 021F").toHex());
    // The strength 80 passed to the constructor is hex 50, the value after step type 06.
    TBF_SepiaMono oldSepia(nullptr, 80);
    EXPECT_EQ(WriteStep(oldSepia).toHex(), hex("09 0206 0250").toHex());

    // A colour below 0x80000000 takes the 32-bit integer form.
    output.RahmenFarbe = 0x7F000000;
    // 0x7F000000 still fits a signed 32-bit integer and is stored low byte first, hence 0000007F.
    // From 0x80000000 on it no longer fits, which is why opaque colours take eight bytes.
    EXPECT_TRUE(WriteStep(output).contains(hex("04 0000007F")));
}

TEST(ImageFilterSteps, FixedStepsReadBackByteIdentical)
{
    TBF_OriginalBild source(nullptr);
    source.BildQuelle = bqSerDru;
    source.SDFeld = QStringLiteral("Foto");
    source.SetKomplett(false);
    // Four different numbers, so that two sides mixed up between writing and reading change the
    // bytes.
    source.SetAusschnitt(TRect{1, 2, 30, 40});
    const QByteArray bytes = WriteStep(source);
    TBF_OriginalBild back(nullptr);
    // Only the Boolean is taken off here. Unlike an effect step, whose identifier picks the class
    // first, a fixed step reads everything after it by itself.
    EXPECT_TRUE(ReadAll(bytes, [&](TReader& r) {
        r.ReadBoolean();
        back.Read(r, 37);
    }));
    EXPECT_EQ(WriteStep(back), bytes);
    EXPECT_EQ(back.SDFeld, "Foto");
    // A mail-merge source writes no picture reference: one value (Boolean False) less.
    TBF_OriginalBild fileSource(nullptr);
    fileSource.SDFeld = QStringLiteral("Foto");
    fileSource.SetKomplett(false);
    fileSource.SetAusschnitt(TRect{1, 2, 30, 40});
    EXPECT_EQ(WriteStep(fileSource).size(), bytes.size() + 1);

    TBF_AusgabeBild output(nullptr);
    output.ImgOutSize = iosFullSize;
    output.Rahmen = true;
    // 2.5 is exact in binary, so the trip from float to extended and back cannot round it.
    output.RahmenDicke = 2.5f;
    output.RahmenFarbe = 0x7F102030;
    output.Streifen = true;
    output.StreifenNr = 3;
    const QByteArray outBytes = WriteStep(output);
    TBF_AusgabeBild outBack(nullptr);
    EXPECT_TRUE(ReadAll(outBytes, [&](TReader& r) {
        r.ReadBoolean();
        outBack.Read(r, 37);
    }));
    EXPECT_EQ(WriteStep(outBack), outBytes);
    EXPECT_EQ(outBack.RahmenFarbe, 0x7F102030u);
}

TEST(ImageFilterSteps, EveryEffectStepRoundTripsAndClones)
{
    std::set<int> seen;
    // The types run without a gap from 2 to 38, which makes the 37 counted below; a new type has
    // to move these bounds and the counts in this test and the menu test.
    for (int id = FirstEffektTyp; id <= LastEffektTyp; ++id) {
        SCOPED_TRACE(id);
        auto step = CreateBildFilter(id, nullptr);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->FilterTyp(), id);
        EXPECT_FALSE(BildFilterCaption(step->FilterTyp()).isEmpty());
        const QByteArray bytes = WriteStep(*step);
        bool allRead = false;
        auto back = ReadEffectStep(bytes, &allRead);
        ASSERT_TRUE(back);
        // Steps are read one after another from a stream, so a step that left bytes behind would
        // shift whatever follows it.
        EXPECT_TRUE(allRead);
        EXPECT_EQ(WriteStep(*back), bytes);
        auto clone = step->Clone();
        // typeid looks at the object's real class. Equal bytes alone would not reveal a Clone
        // inherited from a base class, because the type number is written from a field or method
        // and not from the class.
        EXPECT_EQ(typeid(*clone), typeid(*step));
        EXPECT_EQ(clone->Parent(), step->Parent());
        EXPECT_EQ(WriteStep(*clone), bytes);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 37u);
    // 0 and 1 are the types that the source and output steps write; the registry makes effect
    // steps only, and 39 is one past the last.
    EXPECT_FALSE(CreateBildFilter(0, nullptr));
    EXPECT_FALSE(CreateBildFilter(1, nullptr));
    EXPECT_FALSE(CreateBildFilter(39, nullptr));
}

TEST(ImageFilterSteps, ByteSettingsOutsideAByteAreAReadError)
{
    // Three-channel solarisation (20) stores blue, green and red thresholds as Integers.
    struct Case {
        const char* bytes;
        bool valid;
    };
    // Marker 02 is followed by one signed byte, 03 by two and 04 by four, low byte first. That is
    // why 255 needs 03FF00, while 02FF is -1. Each bad row puts its bad value in a different place
    // or range, so all three thresholds are covered.
    const Case cases[] = {
        {"09 0214 0210 0220 03FF00", true},      // 16, 32, 255
        {"09 0214 030001 0220 0230", false},     // 256
        {"09 0214 0210 02FF 0230", false},       // -1
        {"09 0214 0210 0220 0400000100", false}, // 65536 would have been cut to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        if (c.valid) {
            auto step = ReadEffectStep(hex(c.bytes));
            ASSERT_TRUE(step);
            // The cast holds because type hex 14, that is 20, makes the registry create this
            // class.
            const auto& solarise = static_cast<const TBF_Solarise3&>(*step);
            EXPECT_EQ(solarise.Blue, 16);
            EXPECT_EQ(solarise.Green, 32);
            EXPECT_EQ(solarise.Red, 255);
            continue;
        }
        try {
            ReadEffectStep(hex(c.bytes));
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "read without error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
        }
    }
}

// A filter or block size from a file comes into what the dialog offers: a layout that stored 1,000,000 kept it and
// wrote it back, and the dialog's size list showed no selection for it.
TEST(ImageFilterSteps, SizesReadFromAFileComeToTheNearestTheDialogOffers)
{
    struct Case {
        int written;
        int oil, average, dilate, fuzzy, abstract, glass;
    };
    // A value between two offered sizes goes to the nearer one and a tie to the smaller. Fuzzy
    // blur shows both: 17 lies midway between 15 and 19 and becomes 15, whereas 18 becomes 19.
    // Stained glass takes whole numbers such as 17 and 18 as they are and is only limited to 10 to
    // 100.
    const Case cases[] = {
        {1000000, 15, 17, 17, 19, 17, 100},
        {-5, 3, 3, 3, 3, 3, 10},
        {0, 3, 3, 3, 3, 3, 10},
        {8, 7, 7, 7, 7, 7, 10},
        {17, 15, 17, 17, 15, 17, 17},
        {18, 15, 17, 17, 19, 17, 18},
        {255, 15, 17, 17, 19, 17, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // The steps below are given the raw number directly, and the adjusted one is looked for
        // after the trip through the stream.
        const auto readBack = [](TBildFilterBasis& step) {
            auto back = ReadEffectStep(WriteStep(step));
            EXPECT_TRUE(back);
            return back;
        };
        TBF_OilPainting oil(nullptr);
        // Clamping before the cast matters: -5 cast straight to a byte would be 251 and end at the
        // largest size instead of the smallest.
        oil.FilterSize = uint8_t(std::clamp(c.written, 0, 255)); // stored as a byte
        TBF_ColorAverage average(nullptr);
        average.MatrixSize = c.written;
        TBF_DilateAndErode dilate(nullptr);
        dilate.MatrixSize = c.written;
        TBF_FuzzyBlur fuzzy(nullptr);
        fuzzy.FilterSize = c.written;
        TBF_AbstractColors abstract(nullptr);
        abstract.FilterSize = c.written;
        TBF_StainedGlass glass(nullptr);
        glass.BlockSize = c.written;
        // The step that readBack returns lives until the end of this statement, long enough to
        // read one number; a reference to it must not be kept.
        EXPECT_EQ(static_cast<TBF_OilPainting&>(*readBack(oil)).FilterSize, c.oil);
        EXPECT_EQ(static_cast<TBF_ColorAverage&>(*readBack(average)).MatrixSize, c.average);
        EXPECT_EQ(static_cast<TBF_DilateAndErode&>(*readBack(dilate)).MatrixSize, c.dilate);
        EXPECT_EQ(static_cast<TBF_FuzzyBlur&>(*readBack(fuzzy)).FilterSize, c.fuzzy);
        EXPECT_EQ(static_cast<TBF_AbstractColors&>(*readBack(abstract)).FilterSize, c.abstract);
        EXPECT_EQ(static_cast<TBF_StainedGlass&>(*readBack(glass)).BlockSize, c.glass);
    }
}

TEST(ImageFilterSteps, CloneIsIndependentAndSharesTheFilter)
{
    TBF_Helligkeit step(nullptr);
    step.Helligkeit = 40;
    auto clone = step.Clone();
    // Changing the copy and then checking the original shows that the setting is not shared.
    static_cast<TBF_Helligkeit&>(*clone).Helligkeit = 7;
    EXPECT_EQ(step.Helligkeit, 40);

    TBF_Blur blur(nullptr);
    blur.SetFilterType(cftBlur5x5);
    auto blurClone = blur.Clone();
    EXPECT_EQ(static_cast<TConvolutionStep&>(*blurClone).Filter(), blur.Filter());
    // Without this check two null filters would also pass as shared.
    EXPECT_NE(blur.Filter(), nullptr);
}

TEST(ImageFilterSteps, EffectMenuListsAllFiltersInOrder)
{
    const auto entries = BildFilterMenuEntries();
    ASSERT_EQ(entries.size(), 37);
    EXPECT_EQ(entries.first().Caption, "Abschwächen");
    EXPECT_EQ(entries.first().Tag, 34);
    EXPECT_EQ(entries.last().Caption, "Zweifarbig");
    EXPECT_EQ(entries.last().Tag, 28);
    // 37 different tags with 2 as the lowest and 38 as the highest leave no room for a gap or a
    // duplicate.
    std::set<int> tags;
    for (const auto& e : entries)
        tags.insert(e.Tag);
    EXPECT_EQ(tags.size(), 37u);
    EXPECT_EQ(*tags.begin(), 2);
    EXPECT_EQ(*tags.rbegin(), 38);
}

namespace {
// Overrides nothing but Clone, so Apply and Write show what a step inherits. It borrows the type
// number of the inverse filter, hex 15, without its effect.
class TPlainStep : public TBildFilterBasis {
public:
    TPlainStep() : TBildFilterBasis(bft_Inverse, nullptr) {}
    std::unique_ptr<TBildFilterBasis> Clone() const override { return std::make_unique<TPlainStep>(); }
};
} // namespace

TEST(ImageFilterSteps, StepsThatChangeNothingHandThePictureBack)
{
    const QImage picture = TestPicture();
    // The base hands back the very picture.
    TPlainStep plain;
    const QImage same = plain.Apply(picture);
    // Equal cache keys mean that both images share the same pixel data; a copy with identical
    // pixels would have a different key.
    EXPECT_EQ(same.cacheKey(), picture.cacheKey());
    EXPECT_EQ(WriteStep(plain).toHex(), hex("09 0215").toHex());

    // Steps whose parameters ask for no change give the picture back untouched.
    for (auto* step :
         std::initializer_list<TBildFilterBasis*>{new TBF_Helligkeit(nullptr), new TBF_Farben(nullptr),
                                                  new TBF_Deckungsgrad(nullptr), new TBF_ColorSubstitution(nullptr)}) {
        // Takes ownership at the start of the pass, so the step is deleted when the pass ends.
        std::unique_ptr<TBildFilterBasis> owner(step);
        SCOPED_TRACE(int(step->FilterTyp()));
        const QImage out = step->Apply(picture);
        EXPECT_EQ(out.cacheKey(), picture.cacheKey());
    }

    TBF_Farben grey(nullptr);
    grey.Graustufen = true;
    const QImage greyOut = grey.Apply(picture);
    const QRgb p = greyOut.pixel(5, 5);
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));

    TBF_Deckungsgrad half(nullptr);
    half.Deckungsgrad = 128;
    EXPECT_EQ(qAlpha(half.Apply(picture.copy()).pixel(3, 3)), 128);

    // The key colour is the bottom-left pixel; the range reaches TransSchwelle either way.
    QImage keyed(4, 4, QImage::Format_ARGB32);
    keyed.fill(qRgba(200, 100, 3, 255));
    // This pixel is 4 away from the key colour in each channel and must vanish; the next one is 5
    // away in red alone and must stay.
    keyed.setPixel(1, 1, qRgba(204, 104, 7, 255));
    keyed.setPixel(2, 2, qRgba(205, 100, 3, 255));
    TBF_Transparenz trans(nullptr);
    const QImage t = trans.Apply(keyed);
    EXPECT_EQ(qAlpha(t.pixel(0, 3)), 0);
    EXPECT_EQ(qAlpha(t.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(t.pixel(2, 2)), 255);
    // The anti-aliased rim of a red shape on the key colour keeps no pale fringe: it turns red, half opaque.
    QImage shape(3, 3, QImage::Format_ARGB32);
    shape.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 3; ++y) {
        // (255, 128, 128) is what red at about half coverage over white gives: (255 - 128) / 255
        // is close to 0.5, hence the alpha of about 128 expected below.
        shape.setPixel(1, y, qRgb(255, 128, 128));
        shape.setPixel(2, y, qRgb(255, 0, 0));
    }
    const QImage rim = trans.Apply(shape);
    EXPECT_EQ(qAlpha(rim.pixel(0, 1)), 0);
    // The mask strips the alpha, so the colour must match exactly while the alpha is checked with
    // a tolerance of 1.
    EXPECT_EQ(rim.pixel(1, 1) & 0xFFFFFFu, qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_NEAR(qAlpha(rim.pixel(1, 1)), 128, 1);
    EXPECT_EQ(rim.pixel(2, 1), qRgb(255, 0, 0));

    // A filter type the registry does not know leaves the picture alone.
    auto blur = ReadEffectStep(hex("09 021E 0229"));
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->Apply(picture).cacheKey(), picture.cacheKey());

    // HighPass read from a stream applies the same kernel as a new one.
    auto readHigh = ReadEffectStep(hex("09 0220"));
    TBF_HighPass newHigh(nullptr);
    EXPECT_EQ(readHigh->Apply(picture), newHigh.Apply(picture));
}

TEST(ImageFilterSteps, StrengthMapsToTheEffectParameter)
{
    const QImage picture = TestPicture();
    QImage direct = picture.copy();
    // Strength 50 stands for mosaic parameter 15. The same result is then demanded from the
    // general function and from the step, which ties all three ways together.
    BmpMosaik(direct, 15);
    EXPECT_EQ(ApplyBildEffekt(beMosaik, picture.copy(), 50), direct);
    TBF_Mosaik mosaik(nullptr);
    mosaik.Staerke = 50;
    EXPECT_EQ(mosaik.Apply(picture.copy()), direct);

    // Posterize with strength 0 uses level 1: nothing visible changes.
    EXPECT_EQ(ApplyBildEffekt(bePosterize, picture.copy(), 0), picture);
    // A negative strength gives parameter 0; solarise then keeps threshold 255.
    QImage solarised = picture.copy();
    BmpSolarise(solarised, 255);
    EXPECT_EQ(ApplyBildEffekt(beSolarise, picture.copy(), -20), solarised);
    QImage full = picture.copy();
    // The scale runs backwards for solarising: strength 100 gives threshold 0, and strength 0 or
    // less gives 255.
    BmpSolarise(full, 0);
    EXPECT_EQ(ApplyBildEffekt(beSolarise, picture.copy(), 100), full);
}

TEST(ImageFilterSteps, EveryEffectStepAppliesToAPicture)
{
    const QImage picture = TestPicture();
    for (int id = FirstEffektTyp; id <= LastEffektTyp; ++id) {
        SCOPED_TRACE(id);
        auto step = CreateBildFilter(id, nullptr);
        const QImage out = step->Apply(picture.copy());
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out.size(), picture.size());
    }
    // The loop above ran this step with its default morphology only, so the other modes are set
    // one after another on a single step.
    TBF_DilateAndErode morph(nullptr);
    for (auto m : {TBF_DilateAndErode::Erosion, TBF_DilateAndErode::Open, TBF_DilateAndErode::Closed}) {
        morph.Morphology = m;
        EXPECT_EQ(morph.Apply(picture.copy()).size(), picture.size());
    }
}

TEST(ImageFilterSteps, MissingPicturePlaceholderIsAFramedBoxAtAnySize)
{
    const QImage first = CreateMissingImageBitmap(TGPRect{0, 0, 108, 58}, true, false);
    const QImage second = CreateMissingImageBitmap(TGPRect{0, 0, 200, 120}, false, true);
    // Returned by value: the first stays valid after the second call.
    ASSERT_EQ(first.size(), QSize(108, 58));
    EXPECT_EQ(second.size(), QSize(200, 120));
    // Grey frame along (4, 4, 100, 50), transparent outside it.
    EXPECT_EQ(qAlpha(first.pixel(1, 1)), 0);
    const QRgb edge = first.pixel(50, 4);
    EXPECT_EQ(qAlpha(edge), 255);
    EXPECT_NEAR(qRed(edge), 0x80, 8);
    // Some red text on a white box in the middle.
    int red = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 10; x < 98; ++x) {
            const QRgb c = first.pixel(x, y);
            // The comparison adds 0 or 1. Asking for full alpha leaves out the half covered edges
            // of the red shapes.
            red += qRed(c) > 200 && qGreen(c) < 80 && qAlpha(c) == 255;
        }
    EXPECT_GT(red, 10);
    // The cross's diagonals are smoothed: their edges hold partly covered pixels on every row they cross.
    for (int y = 8; y < 16; ++y) {
        int partial = 0;
        for (int x = 4; x < 30; ++x)
            partial += qAlpha(first.pixel(x, y)) > 0 && qAlpha(first.pixel(x, y)) < 255;
        // Two pixels are the least for a single slanted line, one on either side of it; the row
        // number is printed on failure.
        EXPECT_GE(partial, 2) << y;
    }
    fwktest::savePng(first, QStringLiteral("imagefilter_placeholder.png"));
    // Too small for the drawing: a transparent picture, no crash.
    EXPECT_EQ(CreateMissingImageBitmap(TGPRect{0, 0, 6, 6}, true, false).size(), QSize(6, 6));
}
