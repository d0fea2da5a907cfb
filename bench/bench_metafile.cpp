// Benchmark of the metafile player: a 2,000-record metafile painted into a graphic field at 96 and 300 dpi.
#include "drawing/mygraphics.h"
#include "fields/picture/feldgrafik.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpinplace.h"

#include "bench/bench_runs.h"

#include <QImage>
#include <QPoint>

#include <initializer_list>

namespace {

// The field in layout units (tenths of a millimetre): 80 x 60 mm.
constexpr float FieldWidth = 800;
// At one unit a pixel of the 96 dpi page is about 2.65 units wide; with FieldWidth this gives the
// 4:3 shape of the metafile's own frame.
constexpr float FieldHeight = 600;

// An EMF as clip art has it: a header of an 80 x 60 mm frame on a reference device of ten pixels a
// millimetre, then records that make, choose and free pens and brushes and draw polygons, Béziers and
// ellipses.
class TClipArtWriter {
public:
    // Appends one record: type, size in bytes, then the values. The size counts the two leading
    // words too, so three values give 8 + 12 = 20.
    void Record(uint32_t type, std::initializer_list<int32_t> values)
    {
        Put(type);
        Put(uint32_t(8 + 4 * values.size()));
        for (int32_t v : values)
            Put(uint32_t(v));
        ++FCount;
    }
    // 16-bit points behind empty bounds.
    void Poly16(uint32_t type, std::initializer_list<QPoint> points)
    {
        Put(type);
        // The 20 bytes are four words of bounds and one of point count; each point then packs into
        // a single word, so five points make 48 bytes.
        Put(uint32_t(8 + 20 + 4 * points.size()));
        for (int i = 0; i < 4; ++i)
            Put(0);
        Put(uint32_t(points.size()));
        for (const QPoint& p : points)
            Put(uint32_t(uint16_t(p.x()) | (uint32_t(uint16_t(p.y())) << 16)));
        ++FCount;
    }
    int Count() const { return FCount; }
    QByteArray Finish()
    {
        // The closing record must be appended before the header is built, because the header
        // states the total bytes and record count. It also changes FRecords, so Finish may be
        // called once per writer.
        Record(14, {0, 16, 20});
        QByteArray head;
        const auto put = [&head](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                head.append(char(uint8_t(v >> (8 * i))));
        };
        // These 22 words are the 88 header bytes. The frame is in hundredths of a millimetre, 8000
        // x 6000 for 80 x 60 mm, and the record count adds one for the header itself.
        for (uint32_t v : {1u,
                           88u,
                           0u,
                           0u,
                           800u,
                           600u,
                           0u,
                           0u,
                           8000u,
                           6000u,
                           0x464D4520u,
                           0x10000u,
                           uint32_t(88 + FRecords.size()),
                           uint32_t(FCount + 1),
                           16u,
                           0u,
                           0u,
                           0u,
                           1000u,
                           1000u,
                           100u,
                           100u})
            put(v);
        return head + FRecords;
    }

private:
    // Writes the low byte first, whatever the host's byte order, as the format demands.
    void Put(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            FRecords.append(char(uint8_t(v >> (8 * i))));
    }
    QByteArray FRecords;
    int FCount = 0;
};

QByteArray ClipArt()
{
    TClipArtWriter w;
    // Each pass adds nine records, so the loop ends after 223 passes with 2007, before the closing
    // record and header.
    for (int i = 0; w.Count() < 2000; ++i) {
        const int x = (i * 37) % 700, y = (i * 53) % 500;
        // Red sits in the lowest byte: i = 1 gives 7, 13 and 29 for red, green and blue.
        const int colour = (i * 7 % 256) | ((i * 13 % 256) << 8) | ((i * 29 % 256) << 16);
        w.Record(39, {1, 0, colour, 0}); // brush
        w.Record(37, {1});
        w.Record(38, {2, 0, 3, 0, 0}); // pen
        w.Record(37, {2});
        w.Poly16(86, {QPoint(x, y), QPoint(x + 60, y + 10), QPoint(x + 80, y + 70), QPoint(x + 10, y + 90),
                      QPoint(x - 20, y + 40)});
        w.Poly16(85, {QPoint(x, y), QPoint(x + 30, y - 40), QPoint(x + 60, y + 40), QPoint(x + 90, y)});
        w.Record(42, {x + 20, y + 20, x + 60, y + 50}); // ellipse
        // Freeing both handles lets the next pass create its brush and pen under 1 and 2 again,
        // within the header's 16 handles.
        w.Record(40, {1});
        w.Record(40, {2});
    }
    return w.Finish();
}

void BM_MetafileInField(benchmark::State& state)
{
    const int dpi = int(state.range(0));
    // An inch is 254 tenths of a millimetre, so 96 dpi gives about 0.378 and a page of 302 x 227
    // pixels.
    const float pixelsPerUnit = float(dpi) / 254.0f;
    InstallFeldSchatten();
    TFeldGrafik feld(nullptr, nullptr, 0, 0);
    feld.SetWidth(FieldWidth);
    feld.SetHeight(FieldHeight);
    feld.SetGrafik(ClipArt());
    feld.InnerFill()->SetDoFill(false); // the player alone, not the area behind it
    QImage page(int(FieldWidth * pixelsPerUnit + 0.5f), int(FieldHeight * pixelsPerUnit + 0.5f),
                QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    TMyGraphics graphics(&page, false, true);
    graphics.ScaleTransform(pixelsPerUnit, pixelsPerUnit);
    // The field is painted around its centre, so the origin moves to the middle of the page.
    graphics.TranslateTransform(FieldWidth / 2, FieldHeight / 2);
    const TGPRectF rect(-FieldWidth / 2, -FieldHeight / 2, FieldWidth, FieldHeight);
    for (auto _ : state) {
        PaintInPlace(graphics, [&] { feld.PaintGrafik(graphics, rect, 0); });
        // Makes the compiler treat the painted pixels as used. The page is not cleared between
        // passes, so each one paints over the last.
        benchmark::ClobberMemory();
    }
    state.SetLabel(QStringLiteral("2000 records, %1 dpi").arg(dpi).toStdString());
}
BENCHMARK(BM_MetafileInField)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
