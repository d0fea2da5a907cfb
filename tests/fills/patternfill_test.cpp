// Pattern element fills: colour order and row positions, list editing, the record of every version, painting, info box.
#include "fills/patterns/patternfill.h"

#include "fills/textures/textures.h"
#include "foundation/random.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QPainter>

using fwktest::hex;
using namespace fillstest;

namespace {

constexpr TARGB A = 0xFF112233;
constexpr TARGB B = 0xFF445566;
constexpr TARGB C = 0xFF778899;

std::unique_ptr<TPatternFill> listOf(std::initializer_list<TARGB> colors)
{
    auto fill = std::make_unique<TPatternFill>(*colors.begin());
    fill->SetFillType(pftMultiColor);
    bool first = true;
    for (TARGB color : colors) {
        if (!first)
            fill->AddColor(color);
        first = false;
    }
    return fill;
}

TARGB brushColor(const TGPBrush* brush)
{
    return static_cast<const TGPSolidBrush*>(brush)->GetColor();
}

std::unique_ptr<TPatternFill> readBack(const QByteArray& bytes, bool* allRead = nullptr)
{
    std::unique_ptr<TPatternFill> fill;
    const bool all = readAll(bytes, [&](TReader& r) { fill = std::make_unique<TPatternFill>(r); });
    if (allRead)
        *allRead = all;
    return fill;
}

// The record of the default fill, derived from the record layout: kind 1, the blue-to-cyan vertical blend,
// the placeholder texture, the default hatch, two colours, three flags, colour class and grey flag.
const char* DefaultRecord = "02 01"
                            "  13 FF0000FF00000000  13 FFFF00FF00000000  02 02"
                            "  02 00  02 00"
                            "  02 03  13 00BFBFFF00000000  13 8CE6F0FF00000000"
                            "  02 02  13 D355BAFF00000000  13 E1E4FFFF00000000"
                            "  08 08 08"
                            "  02 00  08";

} // namespace

TEST(PatternFill, ColoursAreTakenInTurnAndResetStartsAgain)
{
    auto fill = listOf({A, B, C});
    const TARGB expected[] = {A, B, C, A, B, C, A, B};
    for (TARGB color : expected)
        EXPECT_EQ(brushColor(fill->CurrentBrush()), color);
    fill->ResetColorIdx(0);
    EXPECT_EQ(fill->CurrentColor(), A);
    EXPECT_EQ(fill->CurrentColor(), B);

    // Start positions: 0 or less is 0, beyond the list the last colour.
    const std::pair<int, int> starts[] = {{0, 0}, {-3, 0}, {1, 1}, {2, 2}, {7, 2}};
    for (const auto& [start, index] : starts) {
        fill->ResetColorIdx(start);
        EXPECT_EQ(fill->ColorIdx(), index) << start;
    }
    EXPECT_EQ(fill->Repeats(), 3);
    EXPECT_EQ(fill->GetFillColors(1), B);
    EXPECT_EQ(fill->GetFillColors(3), 0x00FFFFFFu);
    EXPECT_EQ(fill->GetFillColors(-1), 0x00FFFFFFu);
}

TEST(PatternFill, RowColoursWrapAtTheEndsOfTheList)
{
    auto fill = listOf({A, B, C, 0xFF000000});
    fill->SetLineByLine(true);
    fill->ResetLineIdx();
    // One colour for the whole row.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(brushColor(fill->CurrentBrush()), A);
    fill->NextLineIdx(-1);
    EXPECT_EQ(fill->ColorIdx(), 3);
    EXPECT_EQ(fill->CurrentColor(), 0xFF000000u);

    // Moves with their wrap: past the end to 0, before 0 to the last index, never a remainder.
    struct Step {
        int from, delta, to;
    };
    const Step steps[] = {{0, 1, 1}, {3, 1, 0}, {2, 2, 0}, {1, 5, 0}, {0, -1, 3}, {2, -1, 1}, {1, -4, 3}, {2, 0, 2}};
    for (const Step& s : steps) {
        fill->ResetLineIdx();
        if (s.from > 0)
            fill->NextLineIdx(s.from);
        fill->NextLineIdx(s.delta);
        EXPECT_EQ(fill->ColorIdx(), s.to) << s.from << " " << s.delta;
    }

    // Without LineByLine the row start is taken again by SameLineIdx.
    fill->SetLineByLine(false);
    fill->ResetLineIdx();
    fill->NextLineIdx(1);
    EXPECT_EQ(fill->CurrentColor(), B);
    EXPECT_EQ(fill->CurrentColor(), C);
    fill->SameLineIdx();
    EXPECT_EQ(fill->CurrentColor(), B);
}

TEST(PatternFill, ListEditingKeepsBrushesInStep)
{
    auto fill = listOf({A, B, C});
    fill->CurrentColor();
    fill->DeleteColor(1);
    EXPECT_EQ(fill->FillColors(), (TGPColors{A, C}));
    EXPECT_EQ(fill->ColorIdx(), 0);
    EXPECT_EQ(brushColor(fill->CurrentBrush()), A);
    EXPECT_EQ(brushColor(fill->CurrentBrush()), C);

    auto moved = listOf({A, B, C});
    moved->MoveColor(0, 2);
    EXPECT_EQ(moved->FillColors(), (TGPColors{B, C, A}));
    for (TARGB color : {B, C, A})
        EXPECT_EQ(brushColor(moved->CurrentBrush()), color);
    moved->MoveColor(2, 0);
    EXPECT_EQ(moved->FillColors(), (TGPColors{A, B, C}));

    moved->InsertColor(1, Red);
    moved->SetFillColors(3, Green);
    EXPECT_EQ(moved->FillColors(), (TGPColors{A, Red, B, Green}));
    moved->ResetColorIdx(0);
    for (TARGB color : {A, Red, B, Green})
        EXPECT_EQ(brushColor(moved->CurrentBrush()), color);

    // Indexes outside the list change nothing; an insert past the end appends.
    moved->SetFillColors(9, Blue);
    moved->DeleteColor(4);
    moved->DeleteColor(-1);
    moved->MoveColor(0, 4);
    moved->MoveColor(-1, 0);
    EXPECT_EQ(moved->FillColors(), (TGPColors{A, Red, B, Green}));
    moved->InsertColor(99, Blue);
    EXPECT_EQ(moved->GetFillColors(4), Blue);
}

TEST(PatternFill, EmptyColourListPaintsNothing)
{
    auto fill = listOf({A});
    fill->DeleteColor(0);
    EXPECT_EQ(fill->CurrentBrush(), nullptr);
    EXPECT_EQ(fill->CurrentColor(), 0x00FFFFFFu);
    fill->ResetColorIdx(5);
    EXPECT_EQ(fill->ColorIdx(), 0);
    fill->NextLineIdx(-1);
    EXPECT_EQ(fill->ColorIdx(), 0);
    fill->NextLineIdx(3);
    EXPECT_EQ(fill->ColorIdx(), 0);
    fill->SetRandomColors(true);
    EXPECT_EQ(fill->CurrentColor(), 0x00FFFFFFu);

    Canvas canvas(40, 40);
    fill->Fill(&canvas.g, TGPRectF(0, 0, 40, 40), false, nullptr);
    EXPECT_TRUE(near(canvas.at(20, 20), White));
    QImage box(60, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&box);
    fill->DrawInfoBox(&painter, TRect{0, 0, 60, 20});
    painter.end();
    EXPECT_TRUE(near(TARGB(box.pixel(30, 10)), White));
}

TEST(PatternFill, SolidAndRandomTable)
{
    struct Row {
        TPatternFillType kind;
        bool random;
        TARGB color2;
        bool solid, hasRandom, canTilt;
    };
    const Row rows[] = {
        {pftNone, false, Blue, false, false, false},           {pftBlending, false, Blue, true, false, false},
        {pftBlending, false, 0x80FFFFFF, false, false, false}, {pftTexture, false, Blue, true, false, true},
        {pftHatched, false, Blue, true, false, true},          {pftHatched, false, 0x00FFFFFF, false, false, true},
        {pftMultiColor, false, Blue, true, false, false},      {pftMultiColor, true, Blue, true, true, false},
        {pftRandomColors, true, Blue, true, false, false},     {TPatternFillType(9), false, Blue, false, false, false},
    };
    for (const Row& row : rows) {
        TPatternFill fill(bfVert, Red, row.color2);
        fill.SetFillType(row.kind);
        fill.SetRandomColors(row.random);
        fill.HatchInfo().SetBackColor(row.color2);
        EXPECT_EQ(fill.IsSolidFill(), row.solid) << int(row.kind);
        EXPECT_EQ(fill.HasRandom(), row.hasRandom) << int(row.kind);
        EXPECT_EQ(fill.CanTilt(), row.canTilt) << int(row.kind);
    }
}

TEST(PatternFill, RecordOfEveryVersion)
{
    CurrentVersion version;
    const TPatternFill fill;
    EXPECT_EQ(bytesOf(fill).toHex(), hex(DefaultRecord).toHex());

    // Constructors: one colour is a colour list; the copy is deep and starts at colour 0.
    const TPatternFill single(Red);
    EXPECT_EQ(single.FillType(), pftMultiColor);
    EXPECT_EQ(single.FillColors(), TGPColors{Red});
    auto source = listOf({A, B, C});
    source->SetTilt(true);
    source->SetColorRange(rcrDark);
    source->SetGrayAllowed(true);
    source->CurrentColor();
    const TPatternFill copy(source.get());
    EXPECT_EQ(bytesOf(copy), bytesOf(*source));
    EXPECT_EQ(copy.ColorIdx(), 0);

    // Write, read, write: the same bytes.
    bool all = false;
    auto back = readBack(bytesOf(*source), &all);
    EXPECT_TRUE(all);
    EXPECT_EQ(bytesOf(*back), bytesOf(*source));
    EXPECT_EQ(back->ColorRange(), rcrDark);

    // Up to version 28 the record ends after Tilt: class and grey flag keep their defaults.
    {
        TFileVersionGuard old(19, 28);
        QByteArray record = bytesOf(*source);
        record.chop(3);                                // Integer 4 (rcrDark) and True
        EXPECT_TRUE(record.endsWith(hex("08 08 09"))); // not random, not by rows, tilted
        auto v28 = readBack(record, &all);
        EXPECT_TRUE(all);
        EXPECT_EQ(v28->ColorRange(), rcrAll);
        EXPECT_FALSE(v28->GrayAllowed());
        EXPECT_TRUE(v28->Tilt());
        EXPECT_EQ(v28->FillColors(), (TGPColors{A, B, C}));
    }

    // Damaged records: a count beyond the bytes, a truncated record.
    QByteArray huge = hex(DefaultRecord);
    huge.replace(hex("02 02  13 D355"), hex("04 FFFFFF7F  13 D355"));
    EXPECT_THROW(readBack(huge), EReadError);
    QByteArray negative = hex(DefaultRecord);
    negative.replace(hex("02 02  13 D355"), hex("02 FF  13 D355"));
    EXPECT_THROW(readBack(negative), EReadError);
    EXPECT_THROW(readBack(hex(DefaultRecord).left(30)), EReadError);
}

TEST(PatternFill, UnknownKindsAndTexturesAreWrittenBackAsRead)
{
    CurrentVersion version;
    // Kind 9 and a texture ident no list knows.
    QByteArray record = hex(DefaultRecord);
    record.replace(0, 2, hex("02 09"));
    record.replace(hex("02 00  02 00  02 03"), hex("13 EFCDAB8900000000  02 07  02 03"));
    bool all = false;
    auto fill = readBack(record, &all);
    ASSERT_TRUE(all);
    EXPECT_EQ(int(fill->FillType()), 9);
    EXPECT_EQ(fill->Texture(), TGPTextures::Placeholder());
    EXPECT_EQ(bytesOf(*fill).toHex(), record.toHex());

    // A kind outside the members paints nothing, in a rectangle and in a path.
    Canvas canvas(40, 40);
    fill->Fill(&canvas.g, TGPRectF(0, 0, 40, 40), false, nullptr);
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(0, 0, 40, 40));
    fill->Fill(&canvas.g, &path, false, nullptr);
    EXPECT_TRUE(near(canvas.at(20, 20), White));
}

TEST(PatternFill, PaintsEachKind)
{
    // A colour list: successive elements take successive colours; FillBrush replaces the list brush.
    auto fill = listOf({Red, Green});
    Canvas canvas(60, 20);
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF(0, 0, 10, 10));
    fill->Fill(&canvas.g, TGPRectF(0, 0, 20, 20), false, nullptr);
    fill->Fill(&canvas.g, &square, TGPPointF(25, 5), false, nullptr);
    const TGPSolidBrush blue(Blue);
    fill->Fill(&canvas.g, TGPRectF(40, 0, 20, 20), false, &blue);
    EXPECT_TRUE(near(canvas.at(10, 10), Red));
    EXPECT_TRUE(near(canvas.at(30, 10), Green));
    EXPECT_TRUE(near(canvas.at(22, 2), White)); // the moved square starts at (25, 5)
    EXPECT_TRUE(near(canvas.at(50, 10), Blue));
    // The path itself was not moved.
    TGPRectF bounds;
    square.GetBounds(bounds);
    EXPECT_EQ(bounds, TGPRectF(0, 0, 10, 10));

    // A gradient in a path is laid over the path's own bounds: its ends are the two colours.
    TPatternFill blend(bfHorz, Red, Blue);
    Canvas gradient(100, 20);
    TGPGraphicsPath band;
    band.AddRectangle(TGPRectF(50, 0, 50, 20));
    blend.Fill(&gradient.g, &band, false, nullptr);
    EXPECT_TRUE(near(gradient.at(52, 10), Red, 20));
    EXPECT_TRUE(near(gradient.at(97, 10), Blue, 20));
    EXPECT_TRUE(near(gradient.at(25, 10), White));

    // Random colours: opaque, a new one per element, from the seeded program generator.
    TPatternFill random;
    random.SetFillType(pftRandomColors);
    ProgramRandom().SetSeed(7);
    Canvas randomCanvas(40, 20);
    random.Fill(&randomCanvas.g, TGPRectF(0, 0, 20, 20), false, nullptr);
    random.Fill(&randomCanvas.g, TGPRectF(20, 0, 20, 20), false, nullptr);
    const TARGB left = randomCanvas.at(10, 10);
    EXPECT_EQ(ARGBAlpha(left), 255);
    EXPECT_NE(left, White);
    EXPECT_NE(left, randomCanvas.at(30, 10));

    // An element fill of kind none paints nothing.
    TPatternFill none;
    none.SetFillType(pftNone);
    Canvas empty(20, 20);
    none.Fill(&empty.g, TGPRectF(0, 0, 20, 20), false, nullptr);
    EXPECT_TRUE(near(empty.at(10, 10), White));
}

TEST(PatternFill, InfoBoxDrawsOneBandPerColourInsideTheBox)
{
    auto fill = std::make_unique<TPatternFill>(MakeRGB(0, 0, 0));
    for (int i = 1; i < 10; ++i)
        fill->AddColor(MakeRGB(i * 25, 255 - i * 25, 128));
    struct Box {
        int width, bands, bandWidth;
    };
    for (const Box& box : {Box{60, 6, 10}, Box{300, 10, 30}}) {
        QImage image(box.width + 20, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        fill->DrawInfoBox(&painter, TRect{0, 0, box.width, 30});
        painter.end();
        for (int i = 0; i < box.bands; ++i)
            EXPECT_TRUE(near(TARGB(image.pixel(i * box.bandWidth + box.bandWidth / 2, 15)), fill->GetFillColors(i)))
                << box.width << " band " << i;
        // Right of the box: the canvas was cleared to white, no band reaches there.
        EXPECT_TRUE(near(TARGB(image.pixel(box.width + 10, 15)), White)) << box.width;
    }
}
