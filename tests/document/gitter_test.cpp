// The snap grid: record, remainder arithmetic, snapping of placed fields, raster and capture of moved fields, drawing.
#include "tests/document/layer_fixtures.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace doctest;
using fwktest::hex;

namespace {

// Float values in the filer's 80-bit form, derived by hand: tag 05, eight significand bytes, two exponent bytes.
const char* const F0 = "05 00000000 00000000 0000";
const char* const F20 = "05 00000000 000000A0 0340";
const char* const F50 = "05 00000000 000000C8 0440";

QByteArray join(std::initializer_list<const char*> parts)
{
    QByteArray result;
    for (const char* p : parts)
        result += hex(p);
    return result;
}

QByteArray write(const TGitter& g)
{
    return fwktest::written(g);
}

void read(TGitter& g, const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    g.Read(reader);
}

QByteArray extended(double v)
{
    return fwktest::written([v](TWriter& w) { w.WriteFloat(v); });
}

} // namespace

TEST(Gitter, RecordOfANewShownGridIsTheDefaultsInOrder)
{
    TGitter g(true);
    const QByteArray golden = join({F50, F50, F0, F0, "09", "08", F20, F20, F50, F50, F0, F0, "08"});
    EXPECT_EQ(write(g).toHex(' '), golden.toHex(' '));

    // Every value comes back, and the bytes stay the same.
    TGitter source(false);
    source.GitterX = 12.5f;
    source.GitterY = 40;
    source.GVersatzX = 70;
    source.GVersatzY = -3.25f;
    source.Einfangen = true;
    source.FangDeltaX = 7;
    source.RasterX = 33;
    source.RVersatzY = 11;
    source.Einrasten = true;
    TGitter copy(true);
    read(copy, write(source));
    EXPECT_EQ(write(copy), write(source));
    EXPECT_FALSE(copy.Sichtbar);
    EXPECT_EQ(copy.GVersatzY, -3.25f);
}

TEST(Gitter, NonFiniteValuesEndTheReadAndLeaveTheGrid)
{
    TGitter source(true);
    const QByteArray good = write(source);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        for (int item : {0, 3, 8, 11}) {
            // Item n of the record starts at 11 bytes per float before it (and one per boolean).
            const int offsets[] = {0, 11, 22, 33, 44, 45, 46, 57, 68, 79, 90, 101, 112};
            QByteArray damaged = good;
            damaged.replace(offsets[item], 11, extended(bad));
            TGitter g(true);
            g.GitterX = 25;
            EXPECT_THROW(read(g, damaged), EReadError) << "item " << item;
            EXPECT_EQ(g.GitterX, 25) << "item " << item;
        }
    }
}

TEST(Gitter, TinySpacingIsKeptButDrawsAndSnapsNothing)
{
    TGitter g(true);
    g.GitterX = 0.001f;
    g.RasterX = 0.004f;
    g.RasterY = -5;
    g.Einfangen = g.Einrasten = true;
    TGitter copy(true);
    read(copy, write(g));
    EXPECT_EQ(copy.GitterX, 0.001f);
    EXPECT_EQ(copy.RasterY, -5);
    EXPECT_EQ(write(copy), write(g));

    float x = 123.4f, y = 77.7f;
    copy.KorrigierePos(x, y);
    EXPECT_FLOAT_EQ(x, 123.4f);
    EXPECT_FLOAT_EQ(y, 77.7f);

    // Drawing finishes and draws no vertical line.
    TestPreview preview(100, 1, QSize(200, 200));
    TGitter drawn(true);
    drawn.GitterX = 0.001f;
    drawn.GitterY = 100;
    auto g2 = WindowGraphics(preview);
    drawn.DrawGitter(*g2, preview);
    g2.reset();
    // Horizontal lines every 100 units (38 pixels) cross the column, vertical ones would fill it.
    int grey = 0;
    for (int y2 = 0; y2 < 200; ++y2)
        if (qRed(preview.Frame().pixel(40, y2)) < 200)
            ++grey;
    EXPECT_LE(grey, 12);
}

TEST(Gitter, FloatModAndKorrigierePos)
{
    EXPECT_FLOAT_EQ(FloatMod(-7, 5), -2);
    EXPECT_FLOAT_EQ(FloatMod(57.3f, 50), 7.3f);
    EXPECT_FLOAT_EQ(FloatMod(10, 0), 0);

    struct Case {
        bool einrasten;
        float x, expected;
    } cases[] = {
        {false, 118, 100}, {false, 131, 150}, {false, 125, 125}, {true, 125, 100}, {true, 126, 150}, {true, 118, 100},
    };
    for (const Case& c : cases) {
        TGitter g(false);
        g.Einfangen = true;
        g.Einrasten = c.einrasten;
        float x = c.x, y = c.x;
        g.KorrigierePos(x, y);
        EXPECT_FLOAT_EQ(x, c.expected) << c.x << (c.einrasten ? " raster" : "");
        EXPECT_FLOAT_EQ(y, c.expected) << c.x << (c.einrasten ? " raster" : "");
    }
}

TEST(Gitter, ClearKeepsTheOffsets)
{
    TGitter g(true);
    g.GVersatzX = g.RVersatzX = 10;
    g.GitterX = 7;
    g.FangDeltaY = 3;
    g.Sichtbar = false;
    g.Einfangen = g.Einrasten = true;
    g.Clear();
    EXPECT_EQ(g.GVersatzX, 10);
    EXPECT_EQ(g.RVersatzX, 10);
    EXPECT_EQ(g.GitterX, 50);
    EXPECT_EQ(g.FangDeltaY, 20);
    EXPECT_TRUE(g.Sichtbar);
    EXPECT_FALSE(g.Einfangen);
    EXPECT_FALSE(g.Einrasten);
    auto clone = g.Clone();
    EXPECT_EQ(write(*clone), write(g));
}

namespace {

// Moves a field step by step as the edit helper does: capture, then the move itself.
QList<float> dragX(TGitter& g, TFeldBasis* feld, std::initializer_list<float> steps)
{
    QList<float> moved;
    feld->StartMoving();
    for (float step : steps) {
        float dx = step, dy = 0;
        g.FeldEinfangen(feld, dx, dy);
        feld->ChangePos(dx, dy, false);
        moved << dx;
    }
    return moved;
}

} // namespace

TEST(Gitter, RasterAndCaptureOfAMovedField)
{
    LayerEnv env;
    TLayoutBereich* area = env.layout.Area(0, 0);
    ASSERT_EQ(area->GetGitterRect().X, 0);

    TGitter raster(true);
    raster.Einrasten = true;
    TestFeld* f = env.Field(area, 100, 300);
    EXPECT_EQ(dragX(raster, f, {10, 10, 10}), (QList<float>{0, 0, 50}));
    EXPECT_FLOAT_EQ(f->GetSnapPosX(), 150);

    TGitter capture(true);
    capture.Einfangen = true;
    TestFeld* c = env.Field(area, 28, 300);
    // 28 + 3 lands on the line at 50; then held until the unsnapped position is more than 20 past it (71), where
    // it jumps there.
    const QList<float> moved = dragX(capture, c, {3, 3, 3, 3, 3, 3, 3, 3, 3});
    EXPECT_EQ(moved, (QList<float>{22, 0, 0, 0, 0, 0, 0, 21, 3}));
    EXPECT_FLOAT_EQ(c->GetSnapPosX(), 74);

    // A hidden grid neither captures nor snaps, but answers whether anything moves; KorrigierePos still snaps.
    TGitter hidden(false);
    hidden.Einfangen = true;
    TestFeld* h = env.Field(area, 28, 300);
    h->StartMoving();
    float dx = 3, dy = 0;
    EXPECT_TRUE(hidden.FeldEinfangen(h, dx, dy));
    EXPECT_EQ(dx, 3);
    dx = 0;
    EXPECT_FALSE(hidden.FeldEinfangen(h, dx, dy));
    float x = 118, y = 0;
    hidden.KorrigierePos(x, y);
    EXPECT_EQ(x, 100);

    // Sizing captures the dragged edge, and nothing for a turned field.
    TestFeld* s = env.Field(area, 100, 300);
    s->StartSizing(haRight);
    dx = 5, dy = 0;
    EXPECT_FALSE(capture.FeldEinfangen(s, TSizeTypeSet{stRight}, dx, dy));
    EXPECT_FLOAT_EQ(dx, 0); // the right edge at 400 stays on its line
    s->FCanRotate = true;
    s->SetRotate(30);
    dx = 5;
    capture.FeldEinfangen(s, TSizeTypeSet{stRight}, dx, dy);
    EXPECT_EQ(dx, 5);
}

TEST(Gitter, NextRasterDistances)
{
    LayerEnv env;
    TestFeld* f = env.Field(env.layout.Area(0, 0), 120, 300, 300, 200);
    TGitter g(true);
    EXPECT_FLOAT_EQ(g.GetNextRightRaster(f, true), 30);
    EXPECT_FLOAT_EQ(g.GetNextLeftRaster(f, true), -20);
    EXPECT_FLOAT_EQ(g.GetNextTopRaster(f, true), -50);
    EXPECT_FLOAT_EQ(g.GetNextBottomRaster(f, true), 50);
    // Without the snap point: the right and bottom edges (420 and 500).
    EXPECT_FLOAT_EQ(g.GetNextRightRaster(f, false), 30);
    EXPECT_FLOAT_EQ(g.GetNextBottomRaster(f, false), 50);
}

TEST(Gitter, StatusNamesTheCaptureKinds)
{
    TGitter g(true);
    g.ZeigeStatus(QStringLiteral("Text"));
    EXPECT_EQ(HintText, QStringLiteral("Text"));
    g.Einfangen = true;
    g.Einrasten = true;
    g.ZeigeStatus(QStringLiteral("Text"));
    EXPECT_EQ(HintText, QStringLiteral("Text ~Umschalt~ verhindert Einfangen/Einrasten."));
    g.Einfangen = false;
    g.ZeigeStatus(QStringLiteral("T"));
    EXPECT_EQ(HintText, QStringLiteral("T ~Umschalt~ verhindert Einrasten."));
    EXPECT_TRUE(g.ZeigeSnapPos());
    g.Sichtbar = false;
    EXPECT_FALSE(g.ZeigeSnapPos());
}

TEST(Gitter, DrawingInAnAreaStartsAtTheOffset)
{
    LayerEnv env;
    TLayoutBereich* area = env.layout.Area(0, 0);
    TestPreview preview(100, 1, QSize(300, 200));
    TGitter g(true);
    g.GVersatzX = 70;
    g.GVersatzY = 400; // no horizontal line in the probed strip
    auto graphics = WindowGraphics(preview);
    g.DrawGitter(*graphics, preview, area);
    graphics.reset();
    fwktest::savePng(preview.Frame(), QStringLiteral("gitter_offset70.png"));

    // Columns of the frame: a dotted line darkens some pixels of its column (the pixel or one beside it).
    auto dark = [&](float x) {
        const int px = int(std::floor(x * 96 / 254));
        int n = 0;
        for (int y = 10; y < 150; ++y)
            for (int c = px - 1; c <= px + 1; ++c)
                if (qRed(preview.Frame().pixel(c, y)) < 235) {
                    ++n;
                    break;
                }
        return n;
    };
    EXPECT_GT(dark(70), 5);
    EXPECT_GT(dark(120), 5);
    EXPECT_EQ(dark(20), 0);
    EXPECT_EQ(dark(45), 0);
    EXPECT_EQ(dark(95), 0);
}

TEST(Gitter, TouchedLinesOnlyThroughTheSnapPoint)
{
    LayerEnv env;
    TestPreview preview(100, 1, QSize(300, 200));
    TestFeld* f = env.Field(env.layout.Area(0, 0), 100, 130);
    TGitter g(true);
    auto graphics = WindowGraphics(preview);
    g.DrawTouched(*graphics, preview, f);
    graphics.reset();
    // x 100 is on a line, y 130 is not: one vertical line in the touch pen, nothing else.
    const QRgb onLine = Probe(preview, 100, 300);
    EXPECT_TRUE(qRed(onLine) > qGreen(onLine) + 40 || qRed(onLine) > 240) << std::hex << onLine;
    int coloured = 0;
    for (int y = 0; y < 200; ++y)
        if (qRed(Probe(preview, 100, float(y) * 254 / 96)) < 250)
            ++coloured;
    EXPECT_GT(coloured, 20);
    EXPECT_EQ(Probe(preview, 150, 300), qRgb(255, 255, 255));
    EXPECT_EQ(Probe(preview, 300, 130), Probe(preview, 300, 140));
}

// With one area shown alone its grid starts inside the bleed; a field on one of those lines gets it drawn as
// touched, with the whole grid as with the touched lines alone.
TEST(Gitter, TouchedLinesOfTheAreaShownAloneStartInsideItsBleed)
{
    const TCurrentDocumentGuard document;
    LayerEnv env;
    TLayoutBereich* area = env.layout.Area(0, 0);
    env.layout.SetAnschnitte(true);
    env.layout.SetAnschnitt(30, 20, 0, 0);
    area->SetAnschnSeiten(TAnschnSeiten{asLinks, asOben});
    ASSERT_FLOAT_EQ(area->GetGitterRect().X, 30);
    AktBereich = area;
    TestFeld* f = env.Field(area, 130, 95); // x on the area's line 30 + 100, y on none
    TGitter g(true);
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole grid" : "touched lines");
        TestPreview preview(100, 1, QSize(300, 200));
        auto graphics = WindowGraphics(preview);
        if (whole)
            g.DrawGitter(*graphics, preview, static_cast<const TFeldBasis*>(f));
        else
            g.DrawTouched(*graphics, preview, f);
        graphics.reset();
        fwktest::savePng(preview.FFrame, whole ? QStringLiteral("grid-touched-bleed-whole.png")
                                               : QStringLiteral("grid-touched-bleed.png"));
        const QRgb onLine = Probe(preview, 130, 300);
        EXPECT_TRUE(qRed(onLine) > qGreen(onLine) + 40 || qRed(onLine) > 240) << std::hex << onLine;
        // The touch pen is dark red; the other lines are grey.
        int touched = 0;
        for (int y = 0; y < 200; ++y) {
            const QRgb c = Probe(preview, 130, float(y) * 254 / 96);
            if (qRed(c) > qGreen(c) + 40)
                ++touched;
        }
        EXPECT_GT(touched, 20);
    }
}
