// Fill kinds: golden records of every kind, the factory and its damaged kinds, old forms, copying, cloning, painting.
#include "fills/fillkinds.h"

#include "drawing/imagefilter/imageinfos.h"
#include "fills/textures/textures.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QTemporaryDir>

using fwktest::hex;
using namespace fillstest;

namespace {

// A texture in the program's list for the length of a test.
struct GlobalTexture {
    explicit GlobalTexture(const QByteArray& bytes, const QString& name = QStringLiteral("Holz.png"))
        : texture(GPTextures().AddItem(std::make_unique<TGPTexture>(name, bytes)))
    {
    }
    ~GlobalTexture() { GPTextures().Delete(texture); }
    TGPTexture* texture = nullptr;
};

TFillPtr loaded(const QByteArray& bytes, bool* allRead = nullptr)
{
    TFillPtr fill(EmptyFill());
    const bool all = readAll(bytes, [&](TReader& r) { fill = TFillBasic::Load(r); });
    if (allRead)
        *allRead = all;
    return fill;
}

} // namespace

TEST(FillKinds, GoldenRecordsOfEveryKind)
{
    CurrentVersion version;
    // Kind 0 alone.
    EXPECT_EQ(bytesOf(*EmptyFill()).toHex(), hex("02 00").toHex());
    // Blend: kind 2, both opaque colours in the 8-byte form (little-endian, zero-extended), kind bfVert.
    EXPECT_EQ(bytesOf(TFillBlending()).toHex(), hex("02 02  13 FF0000FF00000000  13 FFFF00FF00000000  02 02").toHex());
    // Colours below 0x80000000 take the 4-byte form; bfColor1 is 0.
    EXPECT_EQ(bytesOf(TFillBlending(TARGB(0x7F102030))).toHex(), hex("02 02  04 3020107F  04 3020107F  02 00").toHex());
    // Hatch: kind 4, backward diagonal (3), 0xFFBFBF00 on 0xFFF0E68C.
    EXPECT_EQ(bytesOf(TFillHatch()).toHex(), hex("02 04  02 03  13 00BFBFFF00000000  13 8CE6F0FF00000000").toHex());
    // Texture: kind 3 and the placeholder's ident (0, 0).
    EXPECT_EQ(bytesOf(TFillTexture()).toHex(), hex("02 03  02 00  02 00").toHex());
    // A texture whose hash lies above 0x7FFFFFFF: the hash in the 8-byte form, the size 5 in one byte.
    GlobalTexture holz(hex("EF CD AB 89 42"));
    TFillTexture texture;
    texture.SetTexture(holz.texture);
    EXPECT_EQ(holz.texture->Hash(), 0x89ABCDEFu);
    EXPECT_EQ(bytesOf(texture).toHex(), hex("02 03  13 EFCDAB8900000000  02 05").toHex());
    // Picture: kind 1, then the image infos record.
    TFillImage image;
    EXPECT_EQ(bytesOf(image).toHex(), (hex("02 01") + bytesOf(image.Bild())).toHex());

    // Each reads back as its kind with the same bytes.
    for (const QByteArray& record : {bytesOf(TFillBlending()), bytesOf(TFillHatch()), bytesOf(texture), bytesOf(image),
                                     bytesOf(TFillBlending(TARGB(0x7F102030)))}) {
        bool all = false;
        TFillPtr back = loaded(record, &all);
        EXPECT_TRUE(all);
        EXPECT_EQ(bytesOf(*back).toHex(), record.toHex());
    }
    EXPECT_EQ(static_cast<TFillTexture*>(loaded(bytesOf(texture)).get())->Texture(), holz.texture);
}

TEST(FillKinds, FactoryKindsAndDamagedKinds)
{
    CurrentVersion version;
    // Kind 0 is the shared empty fill and consumes only the Integer.
    bool all = false;
    TFillPtr none = loaded(hex("02 00"), &all);
    EXPECT_EQ(none.get(), EmptyFill());
    EXPECT_TRUE(all);
    // The low byte counts: 259 is kind 3, a texture.
    EXPECT_EQ(loaded(hex("03 0301  02 00  02 00"))->FillType(), ftTexture);
    // A kind past 4 cannot be skipped (its values are unknown), so it is a read error, not the empty fill.
    for (const char* stored : {"02 07", "02 05", "03 FF00", "02 FF"}) {
        try {
            loaded(hex(stored) + hex("02 00 02 00"));
            ADD_FAILURE() << stored << " was accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
        }
    }
    // A truncated record is a read error too.
    EXPECT_THROW(loaded(hex("02 02  13 FF0000FF00000000")), EReadError);
    EXPECT_THROW(loaded(hex("02 04  02 03  13 00BFBF")), EReadError);
}

TEST(FillKinds, ConvertOldFillTypeTable)
{
    const std::pair<int32_t, TFillType> table[] = {
        {0, ftNone},    {1, ftBlending},   {2, ftTexture}, {3, ftImage}, {4, ftHatched},          {5, ftNone},
        {259, ftImage}, {257, ftBlending}, {256, ftNone},  {-1, ftNone}, {0x7FFFFF04, ftHatched},
    };
    for (const auto& [stored, kind] : table)
        EXPECT_EQ(ConvertOldFillType(stored), kind) << stored;
}

TEST(FillKinds, CloneCopyAndSolidFill)
{
    // The empty fill clones to itself; a deleter never frees it.
    EXPECT_EQ(EmptyFill()->Clone().get(), EmptyFill());
    {
        TFillPtr held(EmptyFill());
    }
    EXPECT_EQ(EmptyFill()->FillType(), ftNone);

    TFillBlending blend(bfHorz, Red, Blue);
    TFillPtr blendClone = blend.Clone();
    EXPECT_NE(blendClone.get(), &blend);
    EXPECT_EQ(bytesOf(*blendClone), bytesOf(blend));
    TFillHatch hatch(HatchStyleCross, Green, White);
    EXPECT_EQ(bytesOf(*hatch.Clone()), bytesOf(hatch));
    TFillTexture texture;
    EXPECT_EQ(static_cast<TFillTexture*>(texture.Clone().get())->Texture(), TGPTextures::Placeholder());
    TFillImage image;
    EXPECT_EQ(image.Clone()->FillType(), ftImage);

    // Copy from another kind changes nothing.
    TFillBlending target(bfColor2, Green, Green);
    const QByteArray before = bytesOf(target);
    target.Copy(&hatch);
    target.Copy(EmptyFill());
    target.Copy(&texture);
    EXPECT_EQ(bytesOf(target), before);
    target.Copy(&blend);
    EXPECT_EQ(bytesOf(target), bytesOf(blend));
    TFillHatch hatchTarget;
    hatchTarget.Copy(&blend);
    EXPECT_EQ(hatchTarget.HatchInfo(), TGPHatchInfo());

    // Constructors from a source of another kind give the defaults.
    EXPECT_EQ(TFillBlending(&hatch).BlendInfo(), TBlendInfo());
    EXPECT_EQ(TFillHatch(&blend).HatchInfo(), TGPHatchInfo());

    // SolidFill: only one-colour blends.
    const std::pair<TBlendFillType, bool> blends[] = {
        {bfColor1, true}, {bfColor2, true}, {bfVert, false}, {bfConic, false}};
    for (const auto& [kind, solid] : blends)
        EXPECT_EQ(TFillBlending(kind, Red, Blue).SolidFill(), solid) << int(kind);
    EXPECT_FALSE(hatch.SolidFill());
    EXPECT_FALSE(texture.SolidFill());
    EXPECT_FALSE(image.SolidFill());
    EXPECT_FALSE(EmptyFill()->SolidFill());
    EXPECT_EQ(TFillBlending(bfColor1, Red, Blue).SolidColor(), Red);
    EXPECT_EQ(TFillBlending(bfColor2, Red, Blue).SolidColor(), Blue);
}

TEST(FillKinds, OldRecordsAndConstructors)
{
    // The old hatch record: Windows colours (red in the low byte) with their own alphas.
    THatchInfo old;
    old.hiHatchStyle = HatchStyleVertical;
    old.hiForeColor = 0x00332211;
    old.hiForeAlpha = 0x80;
    old.hiBackColor = 0x00FFFFFF;
    old.hiBackAlpha = 0;
    const TFillHatch hatch(old);
    EXPECT_EQ(hatch.HatchInfo(), TGPHatchInfo(HatchStyleVertical, 0x80112233, 0x00FFFFFF));

    TColorInfo colors;
    colors.ciColor1 = 0x000000FF;
    colors.ciAlpha1 = 255;
    colors.ciColor2 = 0x00FF0000;
    colors.ciAlpha2 = 10;
    colors.ciFill = bfHorz;
    EXPECT_EQ(TFillBlending(colors).BlendInfo(), TBlendInfo(bfHorz, 0xFFFF0000, 0x0A0000FF));
    TFillBlending solid(bfVert, Red, Blue);
    solid.SetSolidColor(Green);
    EXPECT_EQ(solid.BlendInfo(), TBlendInfo(bfColor1, Green, Green));

    // Versions 3 to 9: Integers Color1, Color2 (255: red), Fill; the marker 0x10FFFFFF is white with alpha 0.
    const QByteArray v3 = hex("04 FFFFFF10  03 FF00  02 04");
    // Versions 10 to 12: Integers Color1 (red), Color2 (black), Alpha1, Alpha2, Fill.
    const QByteArray v10 = hex("03 FF00  02 00  03 FF00  02 40  02 04");
    {
        TFileVersionGuard guard(9, 9);
        TFillBlending blend;
        EXPECT_TRUE(readAll(v3, [&](TReader& r) { blend.ReadV12(r); }));
        EXPECT_EQ(blend.BlendInfo(), TBlendInfo(bfHorz, 0x00FFFFFF, 0xFFFF0000));
    }
    {
        TFileVersionGuard guard(12, 12);
        TFillBlending blend;
        EXPECT_TRUE(readAll(v10, [&](TReader& r) { blend.ReadV12(r); }));
        EXPECT_EQ(blend.BlendInfo(), TBlendInfo(bfHorz, 0xFFFF0000, 0x40000000));
    }
    {
        // Version 2: two opaque colours and an old kind number (3: horizontal).
        TFileVersionGuard guard(2, 2);
        TFillBlending blend;
        EXPECT_TRUE(readAll(hex("03 FF00  02 00  02 03"), [&](TReader& r) { blend.ReadV2(r); }));
        EXPECT_EQ(blend.BlendInfo(), TBlendInfo(bfHorz, 0xFFFF0000, 0xFF000000));
    }
}

TEST(FillKinds, ImageFillReadsTheFormOfItsFileVersion)
{
    // From 36 on: the image infos record of today.
    TImageInfos fresh;
    const QByteArray current = hex("02 01") + bytesOf(fresh);
    {
        TFileVersionGuard guard(19, 36);
        bool all = false;
        TFillPtr fill = loaded(current, &all);
        EXPECT_TRUE(all);
        EXPECT_EQ(fill->FillType(), ftImage);
    }
    // Up to 35: the older record, whose effect slots become steps (here a mosaic of strength 40).
    const QByteArray old = hex("02 01") + written([](TWriter& w) {
                               w.WriteInteger(int32_t(0)); // source: a file
                               w.WriteBoolean(false);      // no stored picture
                               w.WriteString(QString());
                               w.WriteString(QString());
                               w.WriteInteger(int32_t(iosFullWidth));
                               w.WriteBoolean(false);
                               w.WriteInteger(int32_t(0));
                               w.WriteBoolean(false);
                               w.WriteFloat(3.0);
                               w.WriteInteger(int64_t(0xFFFF0000u));
                               w.WriteBoolean(false);
                               w.WriteInteger(int64_t(0xFFFFFFFFu));
                               w.WriteBoolean(true); // whole picture, then the crop rectangle
                               for (int i = 0; i < 4; ++i)
                                   w.WriteInteger(int32_t(0));
                               w.WriteBoolean(false); // no transparency: its three old slots follow
                               w.WriteBoolean(false);
                               w.WriteInteger(int64_t(0));
                               w.WriteInteger(int32_t(0));
                               w.WriteBoolean(false); // grey, three shares, contrast, brightness, saturation
                               for (int v : {0, 0, 0, 0, 0, 256})
                                   w.WriteInteger(int32_t(v));
                               w.WriteInteger(int32_t(255)); // opacity
                               w.WriteInteger(int32_t(8));   // mosaic
                               w.WriteInteger(int32_t(40));
                           });
    {
        TFileVersionGuard guard(19, 35);
        bool all = false;
        TFillPtr fill = loaded(old, &all);
        EXPECT_TRUE(all);
        const TImageInfos& bild = static_cast<TFillImage*>(fill.get())->Bild();
        ASSERT_EQ(bild.Count(), 1);
        EXPECT_EQ(bild.GetEffekt(0)->FilterTyp(), bft_Mosaik);
        EXPECT_EQ(bild.ImgOutSize(), iosFullWidth);
        // Read at 36, the old bytes do not fit.
        TFileVersionGuard newer(19, 36);
        EXPECT_THROW(loaded(old), EReadError);
    }
}

TEST(FillKinds, UnknownTextureIdentPaintsThePlaceholderAndIsWrittenBackAsRead)
{
    CurrentVersion version;
    // A layout names a texture this installation lacks.
    const QByteArray record = hex("02 03  13 44332291 00000000  03 0010");
    bool all = false;
    TFillPtr fill = loaded(record, &all);
    EXPECT_TRUE(all);
    auto* texture = static_cast<TFillTexture*>(fill.get());
    EXPECT_EQ(texture->Texture(), TGPTextures::Placeholder());
    EXPECT_EQ(texture->MusterName(), QStringLiteral("(Keine Textur)"));
    EXPECT_EQ(bytesOf(*texture).toHex(), record.toHex());
    // Clones and copies keep it; choosing a texture replaces it.
    EXPECT_EQ(bytesOf(*texture->Clone()).toHex(), record.toHex());
    TFillTexture copy;
    copy.Copy(texture);
    EXPECT_EQ(bytesOf(copy).toHex(), record.toHex());
    copy.SetTexture(TGPTextures::Placeholder());
    EXPECT_EQ(bytesOf(copy).toHex(), hex("02 03 02 00 02 00").toHex());

    Canvas canvas(40, 40);
    texture->Fill(&canvas.g, TGPRectF(0, 0, 20, 20), false);
    EXPECT_EQ(canvas.at(10, 10), Grey);
    EXPECT_EQ(canvas.at(30, 30), White);
}

TEST(FillKinds, TextureFillByNameAndMusterName)
{
    CurrentVersion version;
    GlobalTexture holz(pngBytes(Red), QStringLiteral("Eiche hell.png"));
    EXPECT_EQ(TFillTexture(QStringLiteral("EICHE HELL")).Texture(), holz.texture);
    EXPECT_EQ(TFillTexture(QStringLiteral("Buche")).Texture(), TGPTextures::Placeholder());
    TFillTexture fill;
    fill.SetMusterName(QStringLiteral("eiche hell"));
    EXPECT_EQ(fill.Texture(), holz.texture);
    EXPECT_EQ(fill.MusterName(), QStringLiteral("Eiche hell"));
}

TEST(FillKinds, PaintingEachKindStaysInsideItsRectangleAndPath)
{
    CurrentVersion version;
    GlobalTexture holz(pngBytes(Green));
    TFillTexture texture;
    texture.SetTexture(holz.texture);
    TFillBlending blend(bfColor1, Red, Red);
    TFillHatch hatch(HatchStyleSolid, Blue, White);
    const TGPRectF rect(10, 10, 40, 30);
    for (TFillBasic* fill : std::initializer_list<TFillBasic*>{&blend, &hatch, &texture}) {
        Canvas canvas(80, 60);
        fill->Fill(&canvas.g, rect, false);
        const TARGB expected = fill == &blend ? Red : fill == &hatch ? Blue : Green;
        EXPECT_TRUE(near(canvas.at(30, 25), expected));
        EXPECT_EQ(canvas.at(5, 5), White);
        EXPECT_EQ(canvas.at(60, 45), White);
    }
    // Clipped to a path: an ellipse inside the rectangle leaves its corners.
    Canvas canvas(80, 60);
    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(rect);
    blend.Fill(&canvas.g, rect, &ellipse);
    // The clip does not outlive the call.
    TGPSolidBrush black(Black);
    canvas.g.FillRectangle(&black, TGPRectF(0, 50, 10, 10));
    EXPECT_TRUE(near(canvas.at(30, 25), Red));
    EXPECT_EQ(canvas.at(11, 11), White);
    EXPECT_EQ(canvas.at(5, 55), Black);
    EXPECT_EQ(EmptyFill()->FillType(), ftNone);
}

TEST(FillKinds, ImageFillPaintsItsPictureAndForgetsItsFolder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bild.png"));
    writeFile(file, pngBytes(Blue, 16, 16));
    TFillImage image(file);
    EXPECT_FALSE(image.Bild().OriginalBild()->Pfad.isEmpty());
    Canvas canvas(60, 60);
    image.Fill(&canvas.g, TGPRectF(10, 10, 40, 40), false);
    EXPECT_TRUE(near(canvas.at(30, 30), Blue));
    EXPECT_EQ(canvas.at(3, 3), White);
    image.RemoveImagePathInfos();
    EXPECT_TRUE(image.Bild().OriginalBild()->Pfad.isEmpty());
    EXPECT_EQ(image.Bild().Datei(), QStringLiteral("bild.png"));
}
