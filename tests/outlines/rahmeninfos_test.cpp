// Frame line set: inner rectangles, cached paths, drawing, line list edits and the stream in both layouts.
#include "outlines/frames/rahmeninfos.h"

#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/zentral.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"
#include "tests/outlines/outlines_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace outlinetest;
using fwktest::hex;

namespace {

const TGPRectF kOut(0, 0, 100, 100);

// Lines (width 2, distance 1) and (width 1, distance 0): 4 wide together.
void addTwoLines(TRahmenInfos& set)
{
    // Each line adds its width and its distance, (2 + 1) + (1 + 0) = 4. The unequal widths let the
    // tests tell which line an inset of half a width comes from.
    set.Add(0xFF000000, 2, 1);
    set.Add(0xFF000000, 1, 0);
}

// A white picture of 120 × 120 pixels painted as the screen paints.
struct Canvas : fwktest::CanvasOf<TMyGraphics> {
    Canvas() : CanvasOf(120, 120, fwktest::screenSetup()) {}
};

} // namespace

TEST(RahmenInfos, RectangleFrameInnerRectangles)
{
    TRahmenInfos set(ftRechteck);
    addTwoLines(set);
    EXPECT_EQ(set.Breite(), 4);
    for (bool fillRect : {false, true}) {
        Canvas canvas;
        TGPRectF inner;
        set.Draw(&canvas.g, kOut, inner, fillRect, false);
        // The total width 4 is taken off each side, 100 - 2 * 4 = 92, whether or not the fill flag
        // is set; the ellipse below differs here.
        EXPECT_EQ(inner, TGPRectF(4, 4, 92, 92));
    }
    // 4.5 is the total width 4 plus half of the last line's width 1; without the flag the
    // rectangle comes back unchanged.
    EXPECT_EQ(set.GetInnerRect(kOut, true), TGPRectF(4.5f, 4.5f, 91, 91));
    EXPECT_EQ(set.GetInnerRect(kOut, false), kOut);
    // Half of the first line's width 2 comes off each side, which puts the outer rectangle on the
    // middle of that line.
    EXPECT_EQ(set.GetOuterRect(kOut), TGPRectF(1, 1, 98, 98));
}

TEST(RahmenInfos, EllipseFrameInnerRectangles)
{
    TRahmenInfos set(ftEllipse);
    addTwoLines(set);
    Canvas canvas;
    TGPRectF inner;
    set.Draw(&canvas.g, kOut, inner, true, false);
    // With the fill flag the ellipse gives the rectangle that GetInnerRect gave for the rectangle
    // frame, half a unit further in than the total width 4.
    EXPECT_EQ(inner, TGPRectF(4.5f, 4.5f, 91, 91));
    set.Draw(&canvas.g, kOut, inner, false, false);
    EXPECT_EQ(inner, TGPRectF(4, 4, 92, 92));
    // The lines follow the ellipse: ink on its left end, none in the rectangle's corner or the middle.
    EXPECT_TRUE(canvas.inked(1, 50));
    EXPECT_FALSE(canvas.inked(3, 3));
    EXPECT_FALSE(canvas.inked(50, 50));
}

TEST(RahmenInfos, RectangleLinesAreDrawnInsideTheirRectangles)
{
    TRahmenInfos set(ftRechteck);
    // From the left edge at 10 this line covers 10 to 14, its distance reaches to 18 and the
    // second line covers 18 to 20; the samples at x = 11, 16 and 19 fall in these three bands.
    set.Add(0xFF000000, 4, 4);
    set.Add(rletKonkavEcke3, 0xFF000000, 2, 0, 12);
    Canvas canvas;
    set.Draw(&canvas.g, TGPRectF(10, 10, 100, 100), false, false);
    EXPECT_TRUE(canvas.inked(11, 60));  // first line, inset
    EXPECT_FALSE(canvas.inked(16, 60)); // the gap
    EXPECT_TRUE(canvas.inked(19, 60));  // second line
    EXPECT_TRUE(canvas.inked(21, 21));  // a filled corner mark
    EXPECT_FALSE(canvas.inked(60, 60));
}

TEST(RahmenInfos, HiddenLinesDrawNothing)
{
    TRahmenInfos set(ftEllipse);
    addTwoLines(set);
    set.SetLinienAnz(false);
    EXPECT_EQ(set.Breite(), 0);
    EXPECT_EQ(set.GetOuterRect(kOut), kOut);
    Canvas canvas;
    TGPRectF inner;
    set.Draw(&canvas.g, kOut, inner, true, false);
    EXPECT_EQ(inner, kOut);
    EXPECT_EQ(canvas.inkCount(), 0);
}

TEST(RahmenInfos, EmptyListDrawsNothingAndGivesEmptyPaths)
{
    for (TFormTyp form : {ftRechteck, ftEllipse}) {
        TRahmenInfos set(form);
        Canvas canvas;
        TGPRectF inner;
        set.Draw(&canvas.g, kOut, inner, true, true);
        EXPECT_EQ(inner, kOut);
        set.Draw(&canvas.g, set.GetFormPath());
        set.Clip(&canvas.g, kOut);
        EXPECT_EQ(canvas.inkCount(), 0);
        EXPECT_EQ(set.GetOuterPath(kOut, true)->GetPointCount(), 0);
        EXPECT_EQ(set.GetInnerPath(kOut, true)->GetPointCount(), 0);
        EXPECT_EQ(set.GetOuterRect(kOut), kOut);
        // The flagged inner rectangle depends on the form even without lines, so it is compared
        // with the form's own DeflateRect.
        EXPECT_EQ(set.GetInnerRect(kOut, true), set.Form().DeflateRect(kOut));
        EXPECT_EQ(set.Breite(), 0);
    }
}

TEST(RahmenInfos, InnerPathOfOneLineIsTheOuterPath)
{
    TRahmenInfos set(ftSternPoly, 0xFF000000, 4);
    const TGPGraphicsPath outer = *set.GetOuterPath(kOut, true);
    TGPRectF inner;
    const TGPGraphicsPath* path = set.GetInnerPath(kOut, inner, true);
    EXPECT_EQ(path->Points(), outer.Points());
    EXPECT_EQ(inner, kOut);

    // The second line must replace the paths made for one line: the inset becomes 4 + 2 = 6 and
    // the size 100 - 12 = 88.
    set.Add(0xFF000000, 2, 0);
    path = set.GetInnerPath(kOut, inner, true);
    EXPECT_EQ(inner, TGPRectF(6, 6, 88, 88));
    TGPRectF bounds;
    path->GetBounds(bounds);
    EXPECT_GT(bounds.X, 4);
}

TEST(RahmenInfos, OnlyTheCushionKeepsOutwardBulges)
{
    // The last four arguments are the bulges: the negative one reads back as 0, while 10 and 5 are
    // kept.
    TRahmenInfos cushion(ftKissen, 0xFF000000, 1, 0, -10, 10, 0, 5);
    EXPECT_EQ(cushion.AusbuchtungO(), 0);
    EXPECT_EQ(cushion.AusbuchtungR(), 10);
    EXPECT_EQ(cushion.AusbuchtungL(), 5);
    TRahmenInfos ellipse(ftEllipse, 0xFF000000, 1, 0, 10, 10, 10, 10);
    EXPECT_EQ(ellipse.AusbuchtungO(), 0);
}

TEST(RahmenInfos, DeleteKeepsAValidIndex)
{
    TRahmenInfos set(ftRechteck);
    for (int i = 0; i < 3; ++i)
        set.Add(0xFF000000, float(i + 1), 0);
    int idx = 2;
    // Delete takes the index by reference and moves it: deleting the last of three at 2 leaves 1,
    // deleting at 0 leaves 0 while lines remain, and emptying the list gives -1.
    set.Delete(idx);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(idx, 1);
    idx = 0;
    set.Delete(idx);
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(set.First()->Dicke(), 2);
    set.Delete(idx);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(idx, -1);
    idx = 0;
    EXPECT_THROW(set.Delete(idx), EListError);
}

TEST(RahmenInfos, CopyGivesLinesOfTheirOwn)
{
    TRahmenInfos source(ftStern);
    addTwoLines(source);
    source.SetLinienAnz(false);
    const TRahmenInfos copy(source);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_FALSE(copy.LinienAnz());
    EXPECT_EQ(copy.Form().Form(), ftStern);
    EXPECT_NE(copy.First(), source.First());
    // A line voids the cached paths of its parent when it changes, so a copied line must point to
    // the new set and not to the source.
    EXPECT_EQ(copy.First()->Parent(), &copy);
}

TEST(RahmenInfos, StreamInTheCurrentLayout)
{
    TFileVersionGuard guard(0, 37);
    TRahmenInfos set(ftRechteck);
    set.Add(0xFF000000, 1, 0);
    const QByteArray bytes = written(set);
    const QByteArray form = written(set.Form());
    const QByteArray line = hex("13 00 00 00 FF 00 00 00 00") + kFloat1 + kFloat0 + hex("02 00") + kFloat10;
    // The form comes first, then a short head whose last byte is the line count, then the lines;
    // the two-line set in the next test ends its head with 02.
    EXPECT_EQ(bytes.toHex(' '), (form + hex("09 02 01") + line).toHex(' '));

    TRahmenInfos read(ftEllipse);
    // Form and lines differ from the stored ones beforehand, so the checks show that reading
    // replaces them and does not append.
    addTwoLines(read);
    readAll(bytes, [&](TReader& r) { read.Read(r); });
    EXPECT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Form().Form(), ftRechteck);
    EXPECT_EQ(written(read), bytes);
}

TEST(RahmenInfos, OlderLayoutHoldsOnlyTheLines)
{
    TRahmenInfos set(ftSechseckH);
    {
        TFileVersionGuard guard(0, 30);
        // Two lines of integers: black width 2 distance 1 square corner size 5, alpha 255.
        const QByteArray oldLine = hex("02 00 02 02 02 01 02 00 02 05 03 FF 00");
        // The older layout stores no visibility, so it is turned off first to show that reading
        // turns it on again.
        set.SetLinienAnz(false);
        readAll(hex("02 02") + oldLine + oldLine, [&](TReader& r) { set.Read(r); });
    }
    EXPECT_TRUE(set.LinienAnz());
    EXPECT_TRUE(set.Form().Alt6EckForm());
    EXPECT_EQ(set.Form().Form(), ftSechseckH);
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Last()->Farbe(), 0xFF000000u);
    EXPECT_EQ(set.Last()->Delta(), 5);

    TFileVersionGuard guard(0, 37);
    const QByteArray line =
        hex("13 00 00 00 FF 00 00 00 00") + kFloat2 + kFloat1 + hex("02 00") + hex("05 00 00 00 00 00 00 00 A0 01 40");
    EXPECT_EQ(written(set).toHex(' '), (written(set.Form()) + hex("09 02 02") + line + line).toHex(' '));
}

TEST(RahmenInfos, CountBeyondTheStreamIsAReadError)
{
    TFileVersionGuard guard(0, 37);
    TRahmenInfos set(ftRechteck);
    QByteArray data = written(set.Form()) + hex("09 04 FF FF FF 7F");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    EXPECT_THROW(set.Read(reader), EReadError);
}

TEST(RahmenInfos, DamagedStreamsEndInReadErrorsOnly)
{
    TFileVersionGuard guard(0, 37);
    TRahmenInfos source(ftSternPoly);
    addTwoLines(source);
    source.Last()->SetTyp(rletKonkavRund2);
    const QByteArray good = written(source);
    // Every cut and every changed byte either reads or fails with the filer's error; what reads also draws.
    std::vector<QByteArray> variants;
    // Cuts run from the empty stream to one byte short; with three masks per byte a stream of n
    // bytes gives n + 3n variants.
    for (int cut = 0; cut < good.size(); ++cut)
        variants.push_back(good.left(cut));
    for (int i = 0; i < good.size(); ++i)
        for (char mask : {char(0x01), char(0x5A), char(0x80)}) {
            QByteArray data = good;
            data[i] = char(data[i] ^ mask);
            variants.push_back(data);
        }
    int readable = 0;
    for (QByteArray& data : variants) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer, 1024);
        TRahmenInfos set(ftRechteck);
        // Only EReadError counts as an accepted failure; any other exception leaves the test body
        // and fails the test.
        try {
            set.Read(reader);
        } catch (const EReadError&) {
            continue;
        }
        ++readable;
        Canvas canvas;
        set.Draw(&canvas.g, kOut, true, true);
        set.GetInnerPath(kOut, true);
    }
    // Without this the test would also pass if every variant were rejected and nothing had been
    // drawn.
    EXPECT_GT(readable, 0);
}

TEST(RahmenInfos, ClipKeepsDrawingInsideTheForm)
{
    TRahmenInfos set(ftEllipse, 0xFF000000, 2);
    Canvas canvas;
    // The clip is set before the fill covers all of kOut, so only the ellipse may turn red; (2, 2)
    // lies about 68 from the centre, beyond the radius 50, and stays white.
    set.Clip(&canvas.g, kOut);
    TGPSolidBrush red(0xFFFF0000);
    canvas.g.FillRectangle(&red, kOut);
    const QImage image = canvas.image();
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}
