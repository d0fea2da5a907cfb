// Line fills: the record with its three slots, damaged slots, copying, the solid test and painting the chosen kind.
#include "fills/fillline.h"

#include "fills/textures/textures.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

using fwktest::hex;
using namespace fillstest;

namespace {

// The three slots as the default line of an area writes them: red to yellow in one colour, the
// placeholder texture, the default hatch.
const char* const RedBlendSlot = "02 02  13 0000FFFF00000000  13 00FFFFFF00000000  02 00";
const char* const PlaceholderSlot = "02 03  02 00  02 00";
const char* const DefaultHatchSlot = "02 04  02 03  13 00BFBFFF00000000  13 8CE6F0FF00000000";

std::unique_ptr<TFillLine> readLine(const QByteArray& bytes)
{
    std::unique_ptr<TFillLine> line;
    EXPECT_TRUE(readAll(bytes, [&](TReader& r) { line = std::make_unique<TFillLine>(r); }));
    return line;
}

} // namespace

TEST(FillLine, GoldenRecordAndRoundTrip)
{
    CurrentVersion version;
    const TFillLine line(bfColor1, 0xFFFF0000, 0xFFFFFF00, true);
    // Kind 2 (blend), DoFill True, then the three slots as fill-kind records.
    const QByteArray expected = hex("02 02  09") + hex(RedBlendSlot) + hex(PlaceholderSlot) + hex(DefaultHatchSlot);
    EXPECT_EQ(bytesOf(line).toHex(), expected.toHex());

    TFillLine hatchOff(bfColor1, 0xFFFF0000, 0xFFFFFF00, false);
    hatchOff.SetFillType(ftHatched);
    hatchOff.FillHatch()->HatchInfo() = TGPHatchInfo(HatchStyleCross, 0x7F000000, 0xFFFFFFFF);
    const QByteArray hatchBytes = bytesOf(hatchOff);
    EXPECT_EQ(hatchBytes.toHex(), (hex("02 04  08") + hex(RedBlendSlot) + hex(PlaceholderSlot)
                                   + hex("02 04  02 04  04 0000007F  13 FFFFFFFF00000000"))
                                      .toHex());
    const auto back = readLine(hatchBytes);
    EXPECT_EQ(back->FillType(), ftHatched);
    EXPECT_FALSE(back->DoFill());
    EXPECT_EQ(back->FillHatch()->HatchInfo(), hatchOff.FillHatch()->HatchInfo());
    EXPECT_EQ(bytesOf(*back), hatchBytes);
}

TEST(FillLine, SlotOfAnotherKindIsReadWholeAndReplacedByItsOwnDefault)
{
    CurrentVersion version;
    // The blend slot holds a hatch, the texture slot the empty fill, the hatch slot a blend.
    const QByteArray damaged = hex("02 03  09") + hex(DefaultHatchSlot) + hex("02 00") + hex(RedBlendSlot) + hex("08");
    std::unique_ptr<TFillLine> line;
    bool all = false;
    all = readAll(damaged, [&](TReader& r) { line = std::make_unique<TFillLine>(r); });
    EXPECT_FALSE(all); // the trailing Boolean is not the line fill's
    ASSERT_TRUE(line);
    EXPECT_EQ(line->FillType(), ftTexture);
    EXPECT_EQ(line->FillBlending()->BlendInfo(), TBlendInfo());
    EXPECT_EQ(line->FillTexture()->Texture(), TGPTextures::Placeholder());
    EXPECT_EQ(line->FillHatch()->HatchInfo(), TGPHatchInfo());
    // The chosen kind is checked like any fill kind.
    EXPECT_THROW(readLine(hex("02 09  09") + hex(RedBlendSlot) + hex(PlaceholderSlot) + hex(DefaultHatchSlot)),
                 EReadError);
}

TEST(FillLine, CopiesOnlyFromLineFillsAndIsSolidOnlyAsSolidBlend)
{
    TFillLine source(bfHorz, Red, Blue, false);
    source.SetFillType(ftHatched);
    source.FillHatch()->HatchInfo().SetHatchStyle(HatchStyleCross);
    TFillLine target;
    const TFillBlending notALine(bfColor1, Green, Green);
    target.Copy(&notALine);
    EXPECT_EQ(target.FillType(), ftBlending);
    EXPECT_EQ(target.FillBlending()->BlendInfo(), TBlendInfo(bfVert, 0xFF00FFFF, 0xFF0000FF));
    target.Copy(&source);
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    const TFillLine copy(&source);
    EXPECT_EQ(bytesOf(copy), bytesOf(source));
    // Its Clone is the base one.
    EXPECT_EQ(source.Clone().get(), EmptyFill());

    const struct {
        TFillType kind;
        TBlendFillType blend;
        bool solid;
    } table[] = {
        {ftBlending, bfColor1, true}, {ftBlending, bfColor2, true}, {ftBlending, bfVert, false},
        {ftTexture, bfColor1, false}, {ftHatched, bfColor1, false}, {ftNone, bfColor1, false},
    };
    for (const auto& row : table) {
        TFillLine line(row.blend, Red, Red, true);
        line.SetFillType(row.kind);
        EXPECT_EQ(line.SolidFill(), row.solid) << int(row.kind) << " " << int(row.blend);
    }
}

TEST(FillLine, PaintsTheChosenKindOnlyWhenFilled)
{
    const TGPRectF rect(0, 0, 40, 40);
    TFillLine line(bfColor1, Red, Red, true);
    line.FillHatch()->HatchInfo() = TGPHatchInfo(HatchStyleSolid, Blue, Blue);
    {
        Canvas canvas(40, 40);
        line.Fill(&canvas.g, rect, false);
        EXPECT_EQ(canvas.at(20, 20), Red);
    }
    line.SetFillType(ftHatched);
    {
        Canvas canvas(40, 40);
        line.Fill(&canvas.g, rect, false);
        EXPECT_EQ(canvas.at(20, 20), Blue);
    }
    for (TFillType kind : {ftNone, ftImage, ftBlending, ftTexture, ftHatched}) {
        line.SetFillType(kind);
        line.SetDoFill(kind == ftNone || kind == ftImage);
        Canvas canvas(40, 40);
        line.Fill(&canvas.g, rect, false);
        EXPECT_EQ(canvas.at(20, 20), White) << int(kind);
    }
}
