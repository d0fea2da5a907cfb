// Frame and line field tests: a white bitmap with its graphics in layout units, probes, and record round trips.
#pragma once

#include "drawing/mygraphics.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"

#include "tests/common/canvas.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace shapetest {

// Fields need the shadow factory; other fixtures of this program take it away again after their tests.
inline void ensureShadow()
{
    InstallFeldSchatten();
}

// A white picture painted at one pixel per layout unit, smoothed; text keeps the graphics' own hint.
struct Surface : fwktest::CanvasOf<TMyGraphics> {
    explicit Surface(int width = 400, int height = 300)
        : CanvasOf(width, height, {.textAntiAlias = false, .smooth = true})
    {
    }
    QRgb at(int x, int y) { return image().pixel(x, y); }
};

inline bool near(QRgb a, QRgb b, int tolerance = 8)
{
    return fwktest::nearRgb(a, b, tolerance);
}

inline bool isWhite(QRgb c)
{
    return near(c, qRgb(255, 255, 255), 3);
}

// Reads a record after its framing into a fresh field at the given versions; the test fails when bytes are left.
template <typename Feld>
std::unique_ptr<Feld> readRecord(const QByteArray& bytes, int progVersion, int fileVersion)
{
    TFileVersionGuard guard(progVersion, fileVersion);
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    ensureShadow();
    auto feld = std::make_unique<Feld>(nullptr, nullptr, 0, 0);
    feld->_Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    return feld;
}

// The base record of versions up to 12 without area: old area number -1, position 10, 20, size 300 × 200,
// no automatic sizes, absolute position; from 8 the rotation, from 9 the fill-rotation flag.
inline void writeOldBase(TWriter& w, int version)
{
    for (int32_t v : {-1, 10, 20, 300, 200})
        w.WriteInteger(v);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteInteger(int32_t(0));
    if (version > 7)
        w.WriteFloat(0.0);
    if (version > 8)
        w.WriteBoolean(true);
}

// The base record of a field without area at position 10, 20, size 300 × 200, as a file of that version holds it
// (with a default shadow).
template <typename Feld>
QByteArray baseRecord(Feld&, int version)
{
    return fwktest::written([&](TWriter& w) {
        if (version <= 12) {
            writeOldBase(w, version);
            return;
        }
        if (version > 27)
            w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(-1));
        for (double v : {10.0, 20.0, 300.0, 200.0})
            w.WriteFloat(v);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
        w.WriteFloat(0.0);
        w.WriteBoolean(false);
        if (version > 16)
            TFeldSchatten().Write(w);
        if (version > 17)
            w.WriteBoolean(false);
        if (version > 27) {
            w.WriteInteger(int32_t(0));
            w.WriteInteger(int32_t(0));
        }
        if (version >= 32)
            w.WriteBoolean(false);
    });
}

template <typename Feld>
QByteArray record(Feld& feld)
{
    return fwktest::written([&](TWriter& w) { feld._Write(w); });
}

} // namespace shapetest
