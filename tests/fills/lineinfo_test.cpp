// Outer lines and multi-lines: golden records of every version, damaged values, rectangles and what lines paint.
#include "fills/lines/lineinfo.h"

#include "fills/textures/textures.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <utility>

using fwktest::hex;
using namespace fillstest;

namespace {

// Floats in the extended form: eight significand bytes, then sign and exponent, little-endian.
const char* const Float3 = "05 00000000000000C0 0040";
const char* const Float0 = "05 0000000000000000 0000";
const char* const Float05 = "05 0000000000000080 FE3F";
const char* const Float04 = "05 0000000000CDCCCC FD3F"; // 0.4 as a Single, widened
const char* const Float02 = "05 0000000000CDCCCC FC3F"; // 0.2 as a Single, widened

// The default line's two line fills: red in one colour, filled; the gaps red to yellow vertically, off.
QByteArray defaultFills()
{
    const QByteArray texture = hex("02 03  02 00  02 00");
    const QByteArray hatch = hex("02 04  02 03  13 00BFBFFF00000000  13 8CE6F0FF00000000");
    return hex("02 02  09  02 02  13 0000FFFF00000000  13 00FFFFFF00000000  02 00") + texture + hatch
           + hex("02 02  08  02 02  13 0000FFFF00000000  13 00FFFFFF00000000  02 02") + texture + hatch;
}

QByteArray head(const char* width, int dash, int cap, int alignment, bool multi)
{
    return hex(width) + fwktest::bytes({2, dash, 2, cap, 2, alignment, multi ? 9 : 8});
}

std::unique_ptr<TLineInfo> readLine(const QByteArray& bytes, const std::function<void(TLineInfo&, TReader&)>& read)
{
    auto line = std::make_unique<TLineInfo>();
    EXPECT_TRUE(readAll(bytes, [&](TReader& r) { read(*line, r); }));
    return line;
}

std::unique_ptr<TLineInfo> readCurrent(const QByteArray& bytes)
{
    return readLine(bytes, [](TLineInfo& l, TReader& r) { l.Read(r); });
}

TGPGraphicsPath horizontalLine(float x1, float x2, float y)
{
    TGPGraphicsPath path;
    path.AddLine(x1, y, x2, y);
    return path;
}

} // namespace

TEST(LineInfo, GoldenRecordsWithTheDefaultNoneAndTwoStripes)
{
    CurrentVersion version;
    // The default line: width 3, solid, flat, centred, no multi-lines drawn, the default stripe kept.
    TLineInfo line;
    const QByteArray defaultStripe = hex("02 01  13 FF0000FF00000000") + hex(Float04) + hex(Float02);
    const QByteArray expected = head(Float3, 0, 0, 0, false) + defaultFills() + defaultStripe;
    EXPECT_EQ(bytesOf(line).toHex(), expected.toHex());

    // No stripes: the count 0 alone; reading it leaves none, not the default one.
    line.MultiLines()->Delete(0);
    const QByteArray none = head(Float3, 0, 0, 0, false) + defaultFills() + hex("02 00");
    EXPECT_EQ(bytesOf(line).toHex(), none.toHex());
    EXPECT_EQ(readCurrent(none)->MultiLines()->Count(), 0);

    // Two stripes, one colour above 0x7FFFFFFF (8-byte form), one below (4-byte form).
    line.MultiLines()->Add(std::make_unique<TMultiLineInfo>(0xFFFFFF00, 0.0f, 0.5f));
    line.MultiLines()->Add(std::make_unique<TMultiLineInfo>(0x40000080, 0.5f, 0.5f));
    line.SetDoMultiLines(true);
    line.SetDashStyle(edsDashLong10);
    line.SetDashCap(DashCapRound);
    line.SetLineAlignment(laOuter);
    const QByteArray two = head(Float3, 13, 2, 2, true) + defaultFills() + hex("02 02  13 00FFFFFF00000000")
                           + hex(Float0) + hex(Float05) + hex("04 80000040") + hex(Float05) + hex(Float05);
    EXPECT_EQ(bytesOf(line).toHex(), two.toHex());
    const auto back = readCurrent(two);
    ASSERT_EQ(back->MultiLines()->Count(), 2);
    EXPECT_EQ(back->MultiLines()->Lines(1)->Color(), 0x40000080u);
    EXPECT_EQ(back->DashStyle(), edsDashLong10);
    EXPECT_EQ(back->DashCap(), DashCapRound);
    EXPECT_EQ(back->LineAlignment(), laOuter);
    EXPECT_EQ(bytesOf(*back), two);
}

TEST(LineInfo, LinesWithTheDefaultStripesShareOneSetUntilOneChanges)
{
    CurrentVersion version;
    // Made, copied and read back with the default stripe, lines share one set.
    TLineInfo made;
    TLineInfo copied(&made);
    TLineInfo assigned;
    assigned.Copy(&made);
    const auto read = readCurrent(bytesOf(made));
    const TMultiLineInfos* shared = std::as_const(made).MultiLines();
    const TFillLine* sharedGaps = std::as_const(made).FillSpaces();
    for (const TLineInfo* line : {&copied, &assigned, read.get()}) {
        EXPECT_EQ(line->MultiLines(), shared);
        EXPECT_EQ(line->FillSpaces(), sharedGaps);
    }

    // A change to one line's stripes leaves the others' as they were.
    const QByteArray defaultRecord = bytesOf(made);
    TLineInfo& changed = copied;
    changed.MultiLines()->Lines(0)->SetColor(Green);
    changed.MultiLines()->Add(std::make_unique<TMultiLineInfo>(Blue, 0.0f, 0.1f));
    EXPECT_NE(std::as_const(changed).MultiLines(), shared);
    EXPECT_EQ(std::as_const(made).MultiLines(), shared);
    ASSERT_EQ(shared->Count(), 1);
    EXPECT_EQ(shared->Lines(0)->Color(), 0xFF0000FFu);
    EXPECT_EQ(bytesOf(made), defaultRecord);
    EXPECT_EQ(bytesOf(*read), defaultRecord);
    EXPECT_NE(bytesOf(changed), defaultRecord);
    // So too with the gaps' fill.
    TLineInfo gapsChanged(&made);
    gapsChanged.FillSpaces()->SetDoFill(true);
    gapsChanged.FillSpaces()->FillBlending()->SetSolidColor(Green);
    EXPECT_NE(std::as_const(gapsChanged).FillSpaces(), sharedGaps);
    EXPECT_FALSE(sharedGaps->DoFill());
    EXPECT_EQ(sharedGaps->FillBlending()->BlendInfo(), TBlendInfo(bfVert, 0xFFFF0000, 0xFFFFFF00));
    EXPECT_EQ(bytesOf(made), defaultRecord);
    EXPECT_EQ(bytesOf(*readCurrent(bytesOf(gapsChanged))), bytesOf(gapsChanged));

    // Copied or read, the changed stripes come along; a line that has stripes of its own keeps that set (an
    // editor may hold it) and takes the values.
    TMultiLineInfos* own = changed.MultiLines();
    changed.Copy(&made);
    EXPECT_EQ(changed.MultiLines(), own);
    EXPECT_EQ(bytesOf(changed), defaultRecord);
    own->Delete(0);
    const QByteArray noStripes = bytesOf(changed);
    EXPECT_TRUE(readAll(defaultRecord, [&](TReader& r) { changed.Read(r); }));
    EXPECT_EQ(changed.MultiLines(), own);
    EXPECT_EQ(bytesOf(changed), defaultRecord);
    EXPECT_EQ(readCurrent(noStripes)->MultiLines()->Count(), 0);
    EXPECT_EQ(bytesOf(*readCurrent(noStripes)), noStripes);

    // Lines of other widths paint the shared stripes, each at its own width.
    for (const float width : {20.0f, 40.0f}) {
        TLineInfo line;
        line.SetLineWidth(width);
        line.SetDoMultiLines(true);
        line.FillLine()->SetDoFill(false);
        Canvas canvas(120, 60);
        const TGPGraphicsPath path = horizontalLine(10, 110, 30);
        line.DrawPath(&canvas.g, &path);
        canvas.save(QStringLiteral("lineinfo_shared_stripes_%1.png").arg(int(width)));
        // The stripe covers 0.4 to 0.6 of the width around the middle of the line.
        EXPECT_TRUE(near(canvas.at(60, 30), Blue)) << width;
        EXPECT_FALSE(near(canvas.at(60, 30 - int(width * 0.4f)), Blue)) << width;
        EXPECT_EQ(std::as_const(line).MultiLines(), shared);
    }
}

TEST(LineInfo, DamagedDashCapAndAlignmentAreKeptButPaintPlain)
{
    CurrentVersion version;
    const QByteArray damaged = head(Float3, 40, 7, 9, false) + defaultFills() + hex("02 00");
    const auto line = readCurrent(damaged);
    EXPECT_EQ(line->DashStyle(), edsSolid);
    EXPECT_EQ(line->DashCap(), DashCapFlat);
    EXPECT_EQ(line->LineAlignment(), laCenter);
    EXPECT_EQ(bytesOf(*line), damaged);
    // A copy keeps them too.
    TLineInfo copy;
    copy.Copy(line.get());
    EXPECT_EQ(bytesOf(copy), damaged);
    EXPECT_EQ(bytesOf(TLineInfo(line.get())), damaged);
    // Painted as a plain solid line, the fill rectangle as centred.
    Canvas canvas(120, 40);
    const TGPGraphicsPath path = horizontalLine(10, 110, 20);
    line->DrawPath(&canvas.g, &path);
    for (int x = 12; x < 108; x += 7)
        EXPECT_TRUE(near(canvas.at(x, 20), Red)) << x;
    const TGPRectF fill = line->GetFillRect(TGPRectF(0, 0, 100, 50));
    EXPECT_FLOAT_EQ(fill.X, 1.5f);
    // A stripe count that cannot fit in the bytes left is a read error.
    EXPECT_THROW(readCurrent(head(Float3, 0, 0, 0, false) + defaultFills() + hex("02 05")), EReadError);
    EXPECT_THROW(readCurrent(head(Float3, 0, 0, 0, false) + defaultFills() + hex("02 FF")), EReadError);
}

TEST(LineInfo, OldRecordsOfVersions3To9And10To12And2)
{
    TLineInfo base;
    base.SetDashStyle(edsDot);
    base.SetLineAlignment(laInner);
    {
        // 3 to 9: old kind 1 (blend), width 5, blend (red, the transparent marker, vertical), a texture name.
        TFileVersionGuard guard(9, 9);
        const QByteArray v9 = hex("02 01  02 05  03 FF00  04 FFFFFF10  02 02  06 04 486F6C7A");
        TLineInfo line(&base);
        EXPECT_TRUE(readAll(v9, [&](TReader& r) { line.ReadV12(r); }));
        EXPECT_EQ(line.FillLine()->FillType(), ftBlending);
        EXPECT_TRUE(line.FillLine()->DoFill());
        EXPECT_FLOAT_EQ(line.LineWidth(), 5.0f);
        EXPECT_EQ(line.FillLine()->FillBlending()->BlendInfo(), TBlendInfo(bfVert, 0xFFFF0000, 0x00FFFFFF));
        EXPECT_EQ(line.FillLine()->FillTexture()->Texture(), TGPTextures::Placeholder());
        // Dash style, alignment, the gaps' fill and the stripes keep their values.
        EXPECT_EQ(line.DashStyle(), edsDot);
        EXPECT_EQ(line.LineAlignment(), laInner);
        EXPECT_EQ(line.MultiLines()->Count(), 1);
    }
    {
        // 10 to 12: old kind 4 (hatch), width 2, blend with alphas, no texture name, then the hatch.
        TFileVersionGuard guard(12, 12);
        const QByteArray v12 = hex("02 04  02 02  02 00 03 FF00 02 7F 03 FF00 02 00  12 00000000"
                                   "  02 05  03 FF00 03 FF00  04 0000FF00 02 00");
        TLineInfo line;
        EXPECT_TRUE(readAll(v12, [&](TReader& r) { line.ReadV12(r); }));
        EXPECT_EQ(line.FillLine()->FillType(), ftHatched);
        EXPECT_TRUE(line.FillLine()->DoFill());
        EXPECT_FLOAT_EQ(line.LineWidth(), 2.0f);
        EXPECT_EQ(line.FillLine()->FillBlending()->BlendInfo(), TBlendInfo(bfColor1, 0x7F000000, 0xFFFF0000));
        EXPECT_EQ(line.FillLine()->FillHatch()->HatchInfo(), TGPHatchInfo(THatchStyle(5), 0xFFFF0000, 0x000000FF));
        // Old kind 0: no line.
        const QByteArray off =
            hex("02 00  02 02  02 00 02 00 02 00 02 00 02 00  12 00000000  02 00 02 00 02 00 02 00 02 00");
        EXPECT_TRUE(readAll(off, [&](TReader& r) { line.ReadV12(r); }));
        EXPECT_FALSE(line.FillLine()->DoFill());
        EXPECT_EQ(line.FillLine()->FillType(), ftNone);
    }
    {
        // Below 3: only the line's colour record of version 2 (red, black, old kind 2: vertical).
        TFileVersionGuard guard(2, 2);
        TLineInfo line;
        line.FillLine()->SetFillType(ftTexture);
        EXPECT_TRUE(readAll(hex("03 FF00  02 00  02 02"), [&](TReader& r) { line.ReadV2(r); }));
        EXPECT_EQ(line.FillLine()->FillType(), ftBlending);
        EXPECT_EQ(line.FillLine()->FillBlending()->BlendInfo(), TBlendInfo(bfVert, 0xFFFF0000, 0xFF000000));
        EXPECT_FLOAT_EQ(line.LineWidth(), 3.0f);
    }
}

TEST(LineInfo, StripeColoursBeforeVersion13)
{
    TFileVersionGuard guard(12, 12);
    // clNone, clDefault and the marker are transparent; the highlight system colour takes its value
    // (0x00D77800 as a Windows colour); a plain colour turns opaque.
    const QByteArray stripes = hex("02 05") + hex("04 FFFFFF1F") + hex(Float0) + hex(Float05) + hex("04 00000020")
                               + hex(Float0) + hex(Float05) + hex("04 FFFFFF10") + hex(Float0) + hex(Float05)
                               + hex("04 0D000080") + hex(Float0) + hex(Float05) + hex("04 11223300") + hex(Float0)
                               + hex(Float05);
    std::unique_ptr<TMultiLineInfos> lines;
    EXPECT_TRUE(readAll(stripes, [&](TReader& r) { lines = std::make_unique<TMultiLineInfos>(r); }));
    ASSERT_EQ(lines->Count(), 5);
    const TARGB expected[] = {0, 0, 0, 0xFF0078D7, 0xFF112233};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines->Lines(i)->Color(), expected[i]) << i;
}

TEST(LineInfo, MultiLineListOperations)
{
    TMultiLineInfos lines;
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Lines(0)->Color(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(lines.Lines(0)->RelPos(), 0.4f);
    EXPECT_FLOAT_EQ(lines.Lines(0)->RelWidth(), 0.2f);
    lines.Add(std::make_unique<TMultiLineInfo>(Red, 0.9f, 0.5f));
    lines.Exchange(0, 1);
    EXPECT_EQ(lines.Lines(0)->Color(), Red);
    // The band is kept within the width: 0.9 to 1.0.
    EXPECT_FLOAT_EQ(lines.Lines(0)->BandStart(), 0.9f);
    EXPECT_FLOAT_EQ(lines.Lines(0)->BandEnd(), 1.0f);
    auto replaced = lines.SetLines(1, std::make_unique<TMultiLineInfo>(Green, 0, 1));
    EXPECT_EQ(replaced->Color(), 0xFF0000FFu);
    TMultiLineInfos copy(&lines);
    EXPECT_EQ(bytesOf(copy), bytesOf(lines));
    lines.Delete(0);
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_THROW(lines.Lines(1), EListError);
    EXPECT_THROW(lines.Delete(-1), EListError);
    copy.Copy(&lines);
    EXPECT_EQ(copy.Count(), 1);
}

TEST(LineInfo, FillAndLineRectanglesFollowTheAlignment)
{
    TLineInfo line;
    line.SetLineWidth(4);
    const TGPRectF outer(0, 0, 100, 50);
    const struct {
        TLineAlignment alignment;
        TGPRectF fill;
    } table[] = {
        {laCenter, TGPRectF(2, 2, 96, 46)},
        {laInner, TGPRectF(0, 0, 100, 50)},
        {laOuter, TGPRectF(4, 4, 92, 42)},
    };
    for (const auto& row : table) {
        line.SetLineAlignment(row.alignment);
        const TGPRectF fill = line.GetFillRect(outer);
        EXPECT_TRUE(fill.X == row.fill.X && fill.Y == row.fill.Y && fill.Width == row.fill.Width
                    && fill.Height == row.fill.Height)
            << int(row.alignment) << ": " << fill.X << " " << fill.Y << " " << fill.Width << " " << fill.Height;
    }
    const TGPRectF inner = line.GetInnerRect(TGPRectF(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(inner.X, 14);
    EXPECT_FLOAT_EQ(inner.Height, 42);
    const TGPRectF middle = line.GetLineRect(TGPRectF(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(middle.Y, 22);
    EXPECT_FLOAT_EQ(middle.Width, 96);
    TGPRectF r(0, 0, 10, 10);
    line.UpdateInnerRect(r);
    EXPECT_FLOAT_EQ(r.Width, 2);
}

TEST(LineInfo, DashedLineWithOnlyTheSpaceFillPaintsOnlyTheGaps)
{
    // Width 6 with dashes of 10 widths: dashes 10..70 and 130..190, gaps 70..130 and 190..210.
    TLineInfo line(bfColor1, Red, Red, 6);
    line.SetDashStyle(edsDashLong10);
    line.FillLine()->SetDoFill(false);
    line.FillSpaces()->SetDoFill(true);
    line.FillSpaces()->FillBlending()->SetSolidColor(Blue);
    const TGPGraphicsPath path = horizontalLine(10, 210, 30);
    Canvas canvas(220, 60);
    line.DrawPath(&canvas.g, &path);
    for (int x : {20, 40, 60, 140, 180})
        EXPECT_EQ(canvas.at(x, 30), White) << x;
    for (int x : {80, 100, 120, 200})
        EXPECT_TRUE(near(canvas.at(x, 30), Blue)) << x;
    EXPECT_EQ(canvas.at(100, 36), White);

    // A gradient in the gaps is painted inside the widened gaps only.
    line.FillSpaces()->FillBlending()->BlendInfo() = TBlendInfo(bfHorz, Green, Blue);
    Canvas gradient(220, 60);
    line.DrawPath(&gradient.g, &path);
    EXPECT_EQ(gradient.at(40, 30), White);
    EXPECT_NE(gradient.at(80, 30), White);
    EXPECT_EQ(gradient.at(100, 36), White);

    // A solid line never paints its gaps' fill.
    line.SetDashStyle(edsSolid);
    line.FillLine()->SetDoFill(true);
    Canvas solid(220, 60);
    line.DrawPath(&solid.g, &path);
    for (int x : {40, 100, 200})
        EXPECT_TRUE(near(solid.at(x, 30), Red)) << x;
}

TEST(LineInfo, GradientLineFillIsLaidOverTheWholeLineAndKeepsItsGaps)
{
    // The widened dashes are not closed back to the start: on an open line that would run the dashes
    // back along it and fill the gaps.
    TLineInfo line(bfHorz, Red, Blue, 8);
    line.SetDashStyle(edsDashLong5);
    const TGPGraphicsPath path = horizontalLine(10, 210, 30);
    Canvas canvas(220, 60);
    line.DrawPath(&canvas.g, &path);
    // Dashes of 40 from x = 10: the first dash is red-ish, the last blue-ish, the gaps stay white.
    const TARGB first = canvas.at(20, 30), last = canvas.at(200, 30);
    EXPECT_GT(ARGBRed(first), ARGBBlue(first));
    EXPECT_GT(ARGBBlue(last), ARGBRed(last));
    EXPECT_EQ(canvas.at(70, 30), White);
    EXPECT_EQ(canvas.at(20, 40), White);
}

TEST(LineInfo, StripesCoverTheirPartOfTheWidth)
{
    // A 20-wide line on y = 40 drawn left to right: position 0 lies on the left of the drawing
    // direction (the top edge, y = 30), position 1 on the bottom edge (y = 50).
    TLineInfo line(bfColor1, Red, Red, 20);
    line.FillLine()->SetDoFill(false);
    line.SetDoMultiLines(true);
    line.MultiLines()->Lines(0)->SetRelPos(0.9f);
    line.MultiLines()->Lines(0)->SetRelWidth(0.5f);
    line.MultiLines()->Lines(0)->SetColor(Green);
    const TGPGraphicsPath path = horizontalLine(10, 110, 40);
    Canvas canvas(120, 80);
    line.DrawPath(&canvas.g, &path);
    EXPECT_TRUE(near(canvas.at(60, 49), Green));
    for (int y : {32, 40, 46, 53})
        EXPECT_EQ(canvas.at(60, y), White) << y;

    // With the line on, later stripes paint over it and over earlier stripes.
    line.FillLine()->SetDoFill(true);
    line.MultiLines()->Add(std::make_unique<TMultiLineInfo>(Blue, 0.3f, 0.4f));
    line.MultiLines()->Add(std::make_unique<TMultiLineInfo>(Black, 0.45f, 0.1f));
    Canvas both(120, 80);
    line.DrawPath(&both.g, &path);
    EXPECT_TRUE(near(both.at(60, 33), Red));
    EXPECT_TRUE(near(both.at(60, 49), Green));
    EXPECT_TRUE(near(both.at(60, 37), Blue));
    EXPECT_TRUE(near(both.at(60, 40), Black));
}

TEST(LineInfo, EmptyStripeBandsDrawNothingAndDashedStripesKeepToTheDashes)
{
    TLineInfo line(bfColor1, Red, Red, 20);
    line.FillLine()->SetDoFill(false);
    line.SetDoMultiLines(true);
    line.MultiLines()->Lines(0)->SetRelPos(1.2f);
    line.MultiLines()->Add(std::make_unique<TMultiLineInfo>(Blue, 0.5f, -0.3f));
    line.MultiLines()->Add(std::make_unique<TMultiLineInfo>(Blue, -1.0f, 0.5f));
    const TGPGraphicsPath path = horizontalLine(10, 110, 40);
    Canvas canvas(120, 80);
    line.DrawPath(&canvas.g, &path);
    for (int y = 25; y <= 55; y += 3)
        EXPECT_EQ(canvas.at(60, y), White) << y;

    // Dashes of 2 widths with gaps of 2 widths: 40 on, 40 off from x = 10.
    TLineInfo dashed(bfColor1, Red, Red, 20);
    dashed.FillLine()->SetDoFill(false);
    dashed.SetDoMultiLines(true);
    dashed.SetDashStyle(edsDash22);
    dashed.MultiLines()->Lines(0)->SetRelPos(0);
    dashed.MultiLines()->Lines(0)->SetRelWidth(1);
    const TGPGraphicsPath longPath = horizontalLine(10, 170, 40);
    Canvas dashes(180, 80);
    dashed.DrawPath(&dashes.g, &longPath);
    EXPECT_TRUE(near(dashes.at(30, 40), 0xFF0000FF));
    EXPECT_EQ(dashes.at(70, 40), White);
    EXPECT_TRUE(near(dashes.at(110, 40), 0xFF0000FF));
}
