// Tests of the image filter chain: streams of every version, the cached result and the previews.
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/errors.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpgraphics.h"

#include "tests/common/test_support.h"
#include "tests/drawing/imagefilter_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using fwktest::hex;
using namespace imagefiltertest;

namespace {

// Serialises a chain to bytes, which lets the tests compare whole chains, including step settings
// they don't check one by one.
QByteArray WriteChain(const TImageInfos& chain)
{
    return written([&](TWriter& w) { chain.Write(w); });
}

// Lists the type ids in chain order, so a comparison covers the number of steps and their sequence
// as well.
std::vector<int> StepTypes(const TImageInfos& chain)
{
    std::vector<int> types;
    for (int i = 0; i < chain.Count(); ++i)
        types.push_back(chain.GetEffekt(i)->FilterTyp());
    return types;
}

// The values of an old image record up to the effect block; the caller adds the rest.
void WriteOldHead(TWriter& w, int fileVers)
{
    w.WriteBoolean(false); // no stored picture
    w.WriteString(QString());
    w.WriteString(QString());
    // Output step: size mode, stripes, stripe number, frame.
    w.WriteInteger(int32_t(iosFullWidth));
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteBoolean(true);
    // Before version 13 the frame thickness is an integer and colours are 32-bit platform values
    // with red in the low byte. Later streams hold a float and ARGB colours, written as 64-bit
    // because 0xFFFF0000 does not fit a signed 32-bit integer.
    if (fileVers < 13) {
        w.WriteInteger(int32_t(3));
        w.WriteInteger(int32_t(0x000000FF)); // red as a platform colour
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0x00FFFFFF));
    } else {
        w.WriteFloat(3.0);
        w.WriteInteger(int64_t(0xFFFF0000u));
        w.WriteBoolean(false);
        w.WriteInteger(int64_t(0xFFFFFFFFu));
    }
    // Crop.
    w.WriteBoolean(true);
    for (int i = 0; i < 4; ++i)
        w.WriteInteger(int32_t(0));
}

} // namespace

TEST(ImageFilterChain, EmptyChainGoldenAndThreeStepsRoundTrip)
{
    TImageInfos empty;
    const QByteArray bytes = WriteChain(empty);
    // Source and output step are built without a chain to get their bytes alone. An empty chain is
    // exactly these two followed by 08, the False that says no further step comes.
    TBF_OriginalBild source(nullptr);
    TBF_AusgabeBild output(nullptr);
    const QByteArray expected = written([&](TWriter& w) {
                                    source.Write(w);
                                    output.Write(w);
                                })
                                + hex("08");
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    TImageInfos chain;
    chain.Add<TBF_Mosaik>()->Staerke = 70;
    chain.Add<TBF_ColorSubstitution>()->NewColor = 0xFF00FF00;
    chain.Add<TBF_Inverse>();
    const QByteArray chainBytes = WriteChain(chain);
    // Exactly one Boolean False after the steps: the inverse step's "09 02 15", then "08".
    EXPECT_TRUE(chainBytes.endsWith(hex("09 0215 08")));

    TImageInfos back;
    EXPECT_TRUE(ReadAll(chainBytes, [&](TReader& r) { back.Read(r, 37, false, false); }));
    EXPECT_EQ(StepTypes(back), (std::vector<int>{bft_Mosaik, bft_ColorSubstitution, bft_Inverse}));
    // Equal bytes also prove the strength 70 and the new colour, which are not read back one by
    // one.
    EXPECT_EQ(WriteChain(back), chainBytes);
    // Steps refer to the chain that holds them, so reading has to set the reader's chain as
    // parent.
    EXPECT_EQ(back.GetEffekt(0)->Parent(), &back);
}

TEST(ImageFilterChain, UnknownStepIdIsAReadError)
{
    TImageInfos chain;
    QByteArray bytes = WriteChain(chain);
    // Removes the closing 08 so that a further step can be appended: True, the unknown id 0x27, a
    // value, then a new end mark.
    bytes.chop(1);
    bytes += hex("09 0227 0205 08");
    TImageInfos back;
    EXPECT_THROW(ReadAll(bytes, [&](TReader& r) { back.Read(r, 37, false, false); }), EReadError);
    // The failed step must not remain in the chain.
    EXPECT_EQ(back.Count(), 0);
}

TEST(ImageFilterChain, OldLayoutVersion12BecomesOneStrengthStep)
{
    const QByteArray bytes = written([](TWriter& w) {
        WriteOldHead(w, 12);
        w.WriteBoolean(false); // no transparency: its slots follow and are dropped
        w.WriteBoolean(true);
        w.WriteInteger(int32_t(0x00FFFFFF));
        w.WriteInteger(int32_t(8)); // mosaic
        w.WriteInteger(int32_t(40));
    });
    TImageInfos chain;
    EXPECT_TRUE(ReadAll(bytes, [&](TReader& r) { chain.Read(r, 12, false, false); }));
    // Has to hold before the cast below, which relies on a step 0 of exactly this type.
    ASSERT_EQ(StepTypes(chain), (std::vector<int>{bft_Mosaik}));
    EXPECT_EQ(static_cast<TBF_Mosaik*>(chain.GetEffekt(0))->Staerke, 40);
    EXPECT_EQ(chain.ImgOutSize(), iosFullWidth);
    EXPECT_TRUE(chain.AusgabeBild()->Rahmen);
    EXPECT_FLOAT_EQ(chain.AusgabeBild()->RahmenDicke, 3.0f);
    // The platform red 0x000000FF arrives as ARGB with full alpha added.
    EXPECT_EQ(chain.AusgabeBild()->RahmenFarbe, 0xFFFF0000u);
    // Empty() is about the picture, not the steps: the chain has a mosaic step but nothing to
    // apply it to.
    EXPECT_TRUE(chain.Empty());
}

TEST(ImageFilterChain, OldLayoutVersion20ConvertsColourOpacityAndTransparency)
{
    const QByteArray bytes = written([](TWriter& w) {
        WriteOldHead(w, 20);
        w.WriteBoolean(true); // transparency stored with the picture
        w.WriteBoolean(false);
        w.WriteInteger(int64_t(0xFF102030u));
        w.WriteInteger(int32_t(9));
        // Grey, three shares, contrast, brightness, saturation.
        w.WriteBoolean(false);
        // The last value is the saturation. 255 is one below the neutral 256, which is enough to
        // produce a colour step.
        for (int v : {0, 0, 0, 30, 50, 255})
            w.WriteInteger(int32_t(v));
        w.WriteInteger(int32_t(128)); // opacity
        w.WriteInteger(int32_t(3));   // relief
        w.WriteInteger(int32_t(77));
    });
    TImageInfos chain;
    EXPECT_TRUE(ReadAll(bytes, [&](TReader& r) { chain.Read(r, 20, false, false); }));
    // Brightness and contrast become two steps of the same type with the colour step between them.
    // Transparency comes first in the stream but last in the chain, after relief and opacity.
    EXPECT_EQ(StepTypes(chain), (std::vector<int>{bft_Helligkeit, bft_Farben, bft_Helligkeit, bft_Emboss,
                                                  bft_Deckungsgrad, bft_Transparenz}));
    EXPECT_EQ(static_cast<TBF_Helligkeit*>(chain.GetEffekt(0))->Helligkeit, 50);
    EXPECT_EQ(static_cast<TBF_Farben*>(chain.GetEffekt(1))->Saettigung, 255);
    EXPECT_EQ(static_cast<TBF_Helligkeit*>(chain.GetEffekt(2))->Kontrast, 30);
    EXPECT_EQ(static_cast<TBF_Deckungsgrad*>(chain.GetEffekt(4))->Deckungsgrad, 128);
    const auto* trans = static_cast<TBF_Transparenz*>(chain.GetEffekt(5));
    EXPECT_FALSE(trans->TransAuto);
    EXPECT_EQ(trans->TransColor, 0xFF102030u);
    EXPECT_EQ(trans->TransSchwelle, 9);
}

TEST(ImageFilterChain, OldLayoutWithNeutralColoursMakesNoColourSteps)
{
    const QByteArray bytes = written([](TWriter& w) {
        WriteOldHead(w, 17);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteInteger(int64_t(0));
        w.WriteInteger(int32_t(0));
        w.WriteBoolean(false);
        // Neutral values are 0 for the shares, contrast and brightness but 256 for saturation.
        // With opacity 255 and effect 0 after them, nothing is left to convert.
        for (int v : {0, 0, 0, 0, 0, 256})
            w.WriteInteger(int32_t(v));
        w.WriteInteger(int32_t(255));
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
    });
    TImageInfos chain;
    EXPECT_TRUE(ReadAll(bytes, [&](TReader& r) { chain.Read(r, 17, false, false); }));
    EXPECT_EQ(chain.Count(), 0);
}

TEST(ImageFilterChain, OldPictureOwnedByTheChain)
{
    // Version 12 stores the picture's bytes inline; a picture owner keeps them outside the cache.
    const QByteArray png = EncodeImage(TestPicture(12, 9), ikPng);
    const QByteArray bytes = written([&](TWriter& w) {
        w.WriteBoolean(true);
        // The byte count stands directly before the picture data and is what the reader relies on
        // to find the strings behind it.
        w.WriteInteger(int32_t(png.size()));
        w.Write(png.constData(), png.size());
        w.WriteString(QString());
        w.WriteString(QString());
        w.WriteInteger(int32_t(iosMaxSize));
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0));
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(10));
        w.WriteInteger(int32_t(0));
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0));
        w.WriteBoolean(true);
        for (int i = 0; i < 4; ++i)
            w.WriteInteger(int32_t(0));
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
    });
    // The cache is shared by the whole program, so the test compares with the count found here and
    // does not expect zero.
    const int cached = ImageCache().Count();
    {
        TImageInfos chain;
        EXPECT_TRUE(ReadAll(bytes, [&](TReader& r) { chain.Read(r, 12, true, false); }));
        // With the third argument of Read set to true the picture belongs to the chain, and
        // reading adds no cache entry.
        EXPECT_EQ(ImageCache().Count(), cached);
        EXPECT_EQ(chain.GetOutBitmap().size(), QSize(12, 9));
        // A copy shares the picture through the cache.
        auto copy = chain.Clone();
        EXPECT_EQ(copy->GetOutBitmap().size(), QSize(12, 9));
    }
    // Both chains are gone after the block, and whatever the copy put into the cache must have
    // gone with them.
    EXPECT_EQ(ImageCache().Count(), cached);

    // A stated length beyond the stream is a read error, not an allocation.
    QByteArray bad = bytes;
    // Byte 0 is the Boolean and byte 1 the type tag of the length, so byte 2 is the first byte of
    // the length itself.
    bad[2] = char(0x7F);
    TImageInfos chain;
    EXPECT_THROW(ReadAll(bad, [&](TReader& r) { chain.Read(r, 12, true, false); }), EReadError);
}

TEST(ImageFilterChain, CachedResultIsANewPictureDroppedOnChange)
{
    TImageInfos chain;
    // Without a picture the result is a null image, not an error.
    EXPECT_TRUE(chain.GetOutBitmap().isNull());
    chain.OriginalBild()->LoadBitmap(TestPicture());
    EXPECT_FALSE(chain.Empty());

    const QImage source = chain.OriginalBild()->GetOutBitmap();
    const QImage out = chain.GetOutBitmap();
    // An empty chain shares the source step's pixels rather than holding a second full-size picture, yet
    // stays a copy in value: writing into the result leaves the source step's picture alone.
    EXPECT_EQ(out, source);
    EXPECT_EQ(out.constBits(), source.constBits());
    // An equal cacheKey means the same stored image, so the second call did not compute the result
    // again.
    EXPECT_EQ(chain.GetOutBitmap().cacheKey(), out.cacheKey());
    QImage written = chain.GetOutBitmap();
    // setPixel makes the image detach from the shared pixels first; the write lands in a copy of
    // its own.
    written.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(chain.OriginalBild()->GetOutBitmap(), source);
    EXPECT_NE(chain.OriginalBild()->GetOutBitmap().pixel(0, 0), written.pixel(0, 0));

    auto* inverse = chain.Add<TBF_Inverse>();
    const QImage inverted = chain.GetOutBitmap();
    // Adding a step is enough to drop the result; no call of Invalidate is needed here.
    EXPECT_NE(inverted.cacheKey(), out.cacheKey());
    EXPECT_EQ(qRed(inverted.pixel(0, 0)), 255 - qRed(source.pixel(0, 0)));
    // The in-place step did not touch the source step's picture.
    EXPECT_EQ(chain.OriginalBild()->GetOutBitmap(), source);

    // Moving a step that is not in the chain still drops the result.
    TBF_Inverse stranger(nullptr);
    chain.MoveEffekt(&stranger, 0);
    // The pixels would be the same after a recalculation, so a changed cacheKey is the sign that
    // the old result was dropped.
    EXPECT_NE(chain.GetOutBitmap().cacheKey(), inverted.cacheKey());

    const qint64 before = chain.GetOutBitmap().cacheKey();
    // The crop takes effect once the whole-picture setting is off. Both settings are made on the
    // source step, so Invalidate follows to have the chain's result built anew.
    chain.OriginalBild()->SetKomplett(false);
    chain.OriginalBild()->SetAusschnitt(TRect{0, 0, 10, 10});
    chain.Invalidate();
    EXPECT_EQ(chain.GetOutBitmap().size(), QSize(10, 10));
    EXPECT_NE(chain.GetOutBitmap().cacheKey(), before);

    chain.DeleteEffekt(inverse);
    EXPECT_EQ(chain.Count(), 0);
    // The crop belongs to the source step and outlives the deleted effect: what remains is the
    // uninverted 10 x 10 corner.
    EXPECT_EQ(chain.GetOutBitmap(), source.copy(0, 0, 10, 10));
}

TEST(ImageFilterChain, EachStepShowsThePictureBeforeAndAfterIt)
{
    TImageInfos chain;
    chain.OriginalBild()->LoadBitmap(TestPicture());
    auto* first = chain.Add<TBF_Inverse>();
    auto* last = chain.Add<TBF_Solarise>();
    // Before the first step the picture is that of the source step; after the last one it is the
    // result of the whole chain. The picture after the first step lies between and must differ
    // from the result.
    const QImage before = chain.GetBitmapBefore(first);
    EXPECT_EQ(before, chain.OriginalBild()->GetOutBitmap());
    EXPECT_EQ(chain.GetEffektBitmap(last), chain.GetOutBitmap());
    EXPECT_NE(chain.GetEffektBitmap(first), chain.GetOutBitmap());
}

TEST(ImageFilterChain, PaintingBitmapPlaceholderOrNone)
{
    TGPBitmap target(50, 40);
    TGPGraphics graphics(&target);
    graphics.SetPageUnit(UnitPixel);
    TImageInfos chain;
    // The placeholder takes its size from the target rectangle, rounded to whole pixels: 50.4 x
    // 39.6 gives 50 x 40.
    const QImage placeholder = chain.GetOutBitmap(&graphics, TGPRectF(0, 0, 50.4f, 39.6f), false, false);
    EXPECT_EQ(placeholder.size(), QSize(50, 40));
    chain.OriginalBild()->BildQuelle = bqSerDru;
    // For this source a missing picture is expected, so a null image is returned in place of the
    // placeholder.
    EXPECT_TRUE(chain.GetOutBitmap(&graphics, TGPRectF(0, 0, 50, 40), false, false).isNull());
}

TEST(ImageFilterChain, AssignSharesThePictureAndCopiesTheSteps)
{
    TImageInfos chain;
    chain.OriginalBild()->LoadBitmap(TestPicture(21, 13));
    chain.Add<TBF_Mosaik>()->Staerke = 33;
    TMemoryImage* picture = chain.OriginalBild()->MemImage();
    // Taken as the base because the picture may already have several holders; what counts is one
    // more with the copy and the same number again after it.
    const int refs = picture->RefCount();
    {
        TImageInfos copy;
        copy.Assign(chain);
        // The same object, not an equal one: assigning shares the encoded picture, while the steps
        // are duplicated and get the copy as parent.
        EXPECT_EQ(copy.OriginalBild()->MemImage(), picture);
        EXPECT_EQ(picture->RefCount(), refs + 1);
        EXPECT_EQ(WriteChain(copy), WriteChain(chain));
        EXPECT_EQ(copy.GetEffekt(0)->Parent(), &copy);
    }
    EXPECT_EQ(picture->RefCount(), refs);
}

// ---- The image field's picture

TEST(ImageFieldPicture, GreyLevelsAndExtents)
{
    TBildInfos bild;
    EXPECT_EQ(bild.ColDeckung(), 0u);
    EXPECT_EQ(bild.ColTransparenz(), 0xFFFFFFu);
    bild.SetDeckung(50);
    // 50 percent of 255 is 127.5, cut to 127 = 0x7F and used for all three channels.
    EXPECT_EQ(bild.ColDeckung(), 0x7F7F7Fu);
    bild.SetTransparenz(0);
    EXPECT_EQ(bild.ColTransparenz(), 0u);

    bild.SetVerlAnders(false);
    float fx = 0, fy = 0;
    bild.VignetteExtents(100, 200, fx, fy);
    // The shares differ so that the faded border is equally wide on both axes: 100 x 0.25 and 200
    // x 0.125 both give 25. Swapping the sides swaps the shares.
    EXPECT_FLOAT_EQ(fx, 0.25f);
    EXPECT_FLOAT_EQ(fy, 0.125f);
    bild.VignetteExtents(200, 100, fx, fy);
    EXPECT_FLOAT_EQ(fx, 0.125f);
    EXPECT_FLOAT_EQ(fy, 0.25f);
}

TEST(ImageFieldPicture, StreamRoundTripAndColourForm)
{
    TBildInfos bild;
    bild.SetVignette(true);
    bild.SetVignetteModus(vmFarbe);
    bild.SetDeckung(70);
    bild.SetVerlGleich(0.4f);
    const QByteArray bytes = written([&](TWriter& w) { bild.Write(w); });
    // The chain's end, then the vignette values; the colour 0xFFFF0000 in the 64-bit form.
    EXPECT_TRUE(bytes.contains(hex("08 09 0202 13 0000FFFF00000000 0205")));
    TBildInfos back;
    EXPECT_TRUE(ReadAll(bytes, [&](TReader& r) { back.Read(r, 37, false, true); }));
    EXPECT_EQ(back.VignetteFarbe(), 0xFFFF0000u);
    EXPECT_EQ(back.Deckung(), 70);
    // Writing again covers the settings not checked by name, such as the 0.4 for the extent.
    EXPECT_EQ(written([&](TWriter& w) { back.Write(w); }), bytes);
}

TEST(ImageFieldPicture, OldVignetteVersion9AndWithoutVignetteInfos)
{
    // Kept apart from the vignette values because the same bytes are read twice, once with them
    // and once without.
    const QByteArray chainPart = written([](TWriter& w) {
        WriteOldHead(w, 9);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
    });
    const QByteArray vignette = written([](TWriter& w) {
        w.WriteBoolean(true);
        w.WriteInteger(int32_t(vmSchwarz));
        w.WriteInteger(int32_t(0x0000FF00));
        w.WriteInteger(int32_t(7));
        w.WriteInteger(int32_t(bfElliptic));
        w.WriteInteger(int32_t(0x808080));
        w.WriteInteger(int32_t(0x404040));
    });
    TBildInfos bild;
    EXPECT_TRUE(ReadAll(chainPart + vignette, [&](TReader& r) { bild.Read(r, 9, false, true); }));
    EXPECT_TRUE(bild.Vignette());
    EXPECT_EQ(bild.VignetteModus(), vmSchwarz);
    EXPECT_EQ(bild.VignetteFarbe(), 0xFF00FF00u);
    // The old record holds opacity and transparency as greys: 0x80 is 128 of 255, about 50
    // percent, and 0x40 is 64, about 25.
    EXPECT_EQ(bild.Deckung(), 50);
    EXPECT_EQ(bild.Transparenz(), 25);

    TBildInfos plain;
    // Sets values unlike the defaults first, so the checks below show that reading without
    // vignette values resets them and does not just leave them alone.
    plain.SetVerlAnders(false);
    plain.SetVerlHorz(0.6f);
    EXPECT_TRUE(ReadAll(chainPart, [&](TReader& r) { plain.Read(r, 9, false, false); }));
    EXPECT_FALSE(plain.Vignette());
    EXPECT_EQ(plain.VignetteModus(), vmHintergrund);
    EXPECT_FLOAT_EQ(plain.VerlHorz(), 0.25f);
    EXPECT_TRUE(plain.VerlAnders());
}

namespace {

// Paints the field over a filled background into a fresh bitmap and returns the pixels. The
// graphics object ends with its block, before the bitmap is converted.
QImage PaintField(TBildInfos& bild, int w, int h, QRgb background = qRgb(255, 255, 255))
{
    TGPBitmap target(w, h);
    {
        TGPGraphics graphics(&target);
        graphics.SetPageUnit(UnitPixel);
        TGPSolidBrush white(background);
        graphics.FillRectangle(&white, TGPRectF(0, 0, float(w), float(h)));
        bild.PaintBild(&graphics, TGPRectF(0, 0, float(w), float(h)), raCenter, raCenter, 0);
    }
    return target.toStraightImage();
}

} // namespace

TEST(ImageFieldPicture, VignetteFadesTheEdges)
{
    QImage red(80, 60, QImage::Format_ARGB32);
    // The picture has no green, so the green in a painted pixel tells how much of the white
    // background shows through.
    red.fill(qRgb(220, 0, 0));
    TBildInfos bild;
    bild.OriginalBild()->LoadBitmap(red);
    bild.SetVignette(true);
    // BmpVignette() hands out the prepared mask and does not build one, so this call has to come
    // first; after a changed setting it returns null until the next preparation.
    bild.PrepareOutBitmap(true);
    const QImage v = bild.BmpVignette();
    ASSERT_FALSE(v.isNull());
    EXPECT_GT(qAlpha(v.pixel(40, 30)), 240);
    EXPECT_LT(qAlpha(v.pixel(0, 0)), 16);

    const QImage background = PaintField(bild, 80, 60);
    EXPECT_GT(qGreen(background.pixel(1, 1)), 230); // vmHintergrund: the white shows
    EXPECT_GT(qRed(background.pixel(40, 30)), 200);
    EXPECT_LT(qGreen(background.pixel(40, 30)), 20);

    bild.SetVignetteModus(vmSchwarz);
    const QImage black = PaintField(bild, 80, 60);
    // Over black the corner loses its red as well as its green, which tells this mode from the one
    // that lets the background through.
    EXPECT_LT(qRed(black.pixel(1, 1)), 30);
    EXPECT_LT(qGreen(black.pixel(1, 1)), 30);
    fwktest::savePng(black, QStringLiteral("imagefilter_vignette_black.png"));

    // Changing a setting drops the cached vignette.
    bild.SetDeckung(50);
    EXPECT_TRUE(bild.BmpVignette().isNull());
}

TEST(ImageFieldPicture, MailMergeWithoutPicturePaintsNothingUnlessFilled)
{
    TBildInfos bild;
    bild.OriginalBild()->BildQuelle = bqSerDru;
    bild.AusgabeBild()->Rahmen = true;
    bild.AusgabeBild()->RahmenDicke = 4;
    // Even with a frame 4 wide switched on nothing is drawn: (1, 1) lies in the frame's area and
    // (20, 15) in the middle, and both stay white.
    const QImage nothing = PaintField(bild, 40, 30);
    EXPECT_EQ(nothing.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(nothing.pixel(20, 15), qRgb(255, 255, 255));

    bild.AusgabeBild()->Fuellung = true;
    const QImage filled = PaintField(bild, 40, 30);
    // With the fill on, the field is painted even without a picture. The test sets no colours, so
    // fill and frame appear in the defaults of the output step.
    EXPECT_EQ(filled.pixel(20, 15), QRgb(0xFFFFDAB9));
    EXPECT_EQ(filled.pixel(1, 1), QRgb(0xFF5F9EA0));
}

// Bytes that cannot be decoded (the head of a PNG claiming 60,000 pixels a side, then filler) paint as the
// missing-picture placeholder, with or without effect steps and vignette, in place of an error.
TEST(ImageFieldPicture, APictureThatCannotBeDecodedPaintsAsThePlaceholder)
{
    // The length 29 is passed because the data contains zero bytes, where a plain C string would
    // end. It is 8 signature bytes, 4 for the length, 4 for IHDR and its 13 data bytes; 0xEA60 is
    // 60000.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 29);
    png.append(QByteArray(11 * 1024, '\x55'));
    // Precondition of the whole test: if the bytes could be decoded, no placeholder would be due.
    ASSERT_THROW(DecodeImage(png), EImageError);
    // Counts pixels by colour with the alpha masked out.
    const auto countWhere = [](const QImage& Image, QRgb Colour) {
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                n += (Image.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF) ? 1 : 0;
        return n;
    };
    for (const int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        TBildInfos bild;
        // The size is handed in with the bytes, so nothing has to be decoded at this point.
        bild.OriginalBild()->SetMemImage(&png, 60000, 60000);
        if (variant == 1)
            bild.Add<TBF_Inverse>();
        if (variant == 2)
            bild.SetVignette(true);
        EXPECT_TRUE(bild.OriginalBild()->GetOrgBitmap().isNull());
        QImage painted;
        ASSERT_NO_THROW(painted = PaintField(bild, 240, 160));
        fwktest::savePng(painted, QStringLiteral("imagefilter_undecodable_%1.png").arg(variant));
        // Lower limits, since the exact number of pixels depends on how lines and text are
        // rendered. The same colours are expected in variant 1, so the inverse step must not be
        // applied to the placeholder; red would turn to cyan.
        EXPECT_GT(countWhere(painted, 0xFF808080), 400) << "the crossed box";
        EXPECT_GT(countWhere(painted, 0xFFFF0000), 30) << "Hier fehlt Ihr Bild";
    }
}

TEST(ImageFilterChain, LoadingFilesKeepsBytesOrStoresBmpAsPng)
{
    QTemporaryDir dir;
    const QImage picture = TestPicture(16, 12);
    const QString bmpName = dir.filePath(QStringLiteral("Bild.BMP"));
    ASSERT_TRUE(picture.save(bmpName, "BMP"));
    TImageInfos fromBmp;
    fromBmp.LoadFromFile(bmpName);
    EXPECT_EQ(fromBmp.Datei(), "Bild.BMP");
    EXPECT_EQ(fromBmp.FullName(), bmpName);
    // A BMP is encoded anew as PNG, while name and path still refer to the file that was loaded.
    EXPECT_EQ(DetectImageKind(fromBmp.OriginalBild()->MemImage()->EncodedBytes()), ikPng);

    const QString jpgName = dir.filePath(QStringLiteral("bild.jpg"));
    const QByteArray jpeg = EncodeImage(picture, ikJpeg, 90);
    {
        // The file object closes at the end of the block, so the bytes are on disk before
        // LoadFromFile opens it.
        QFile file(jpgName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
    }
    TImageInfos fromJpeg;
    fromJpeg.LoadFromFile(jpgName);
    // Identical bytes show that the JPEG is stored as it came; encoding it again would lose
    // quality.
    EXPECT_EQ(fromJpeg.OriginalBild()->MemImage()->EncodedBytes(), jpeg);
    // Loading leaves the crop empty. The first request for the original bitmap decodes the file,
    // and then the crop becomes the full 16 x 12.
    EXPECT_TRUE(fromJpeg.OriginalBild()->Ausschnitt().IsEmpty());
    fromJpeg.OriginalBild()->GetOrgBitmap();
    EXPECT_EQ(fromJpeg.OriginalBild()->Ausschnitt().Right, 16);
    EXPECT_EQ(fromJpeg.OriginalBild()->Ausschnitt().Bottom, 12);
}
