// Benchmark of the metafile player: a 2,000-record metafile painted into a graphic field at 96 and 300 dpi.
#include "drawing/metafile/metafile.h"
#include "drawing/mygraphics.h"
#include "fields/picture/feldgrafik.h"

#include "tests/drawing/metafile_writer.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

// The field in layout units (tenths of a millimetre): 80 x 60 mm.
constexpr float FieldWidth = 800;
constexpr float FieldHeight = 600;

// 2,000 records as clip art has them: pens and brushes made, chosen and freed, polygons, polylines,
// ellipses and rectangles.
QByteArray ClipArt(bool emf)
{
    QByteArray bytes;
    if (emf) {
        mftest::TEmfWriter w(QRect(0, 0, 8000, 6000));
        int records = 0;
        for (int i = 0; records < 2000; ++i) {
            const int x = (i * 37) % 700, y = (i * 53) % 500;
            w.Brush(1, 0, mftest::Rgb(i * 7 % 256, i * 13 % 256, i * 29 % 256)).Select(1);
            w.Pen(2, 0, 3, mftest::Rgb(0, 0, 0)).Select(2);
            w.Poly(86, {QPoint(x, y), QPoint(x + 60, y + 10), QPoint(x + 80, y + 70), QPoint(x + 10, y + 90),
                        QPoint(x - 20, y + 40)});
            w.Poly(85, {QPoint(x, y), QPoint(x + 30, y - 40), QPoint(x + 60, y + 40), QPoint(x + 90, y)});
            w.Rect(42, QRect(x + 20, y + 20, 40, 30));
            w.Record(40, {1}).Record(40, {2});
            records += 9;
        }
        bytes = w.Finish();
    } else {
        mftest::TWmfWriter w(QRect(0, 0, 800, 600));
        int records = 0;
        for (int i = 0; records < 2000; ++i) {
            const int x = (i * 37) % 700, y = (i * 53) % 500;
            w.Brush(0, mftest::Rgb(i * 7 % 256, i * 13 % 256, i * 29 % 256)).Select(0);
            w.Pen(0, 2, mftest::Rgb(0, 0, 0)).Select(1);
            w.Points(0x0324, {QPoint(x, y), QPoint(x + 60, y + 10), QPoint(x + 80, y + 70), QPoint(x + 10, y + 90)});
            w.Points(0x0325, {QPoint(x, y), QPoint(x + 30, y - 40), QPoint(x + 60, y + 40)});
            w.Ellipse(x + 20, y + 20, x + 60, y + 50);
            w.Delete(0).Delete(1);
            records += 9;
        }
        bytes = w.Finish();
    }
    return bytes;
}

void BM_MetafileInField(benchmark::State& state)
{
    const bool emf = state.range(0) != 0;
    const int dpi = int(state.range(1));
    const float pixelsPerUnit = float(dpi) / 254.0f;
    TFeldGrafik feld(nullptr, nullptr, 0, 0);
    feld.SetWidth(FieldWidth);
    feld.SetHeight(FieldHeight);
    feld.EndChanging();
    feld.SetGrafik(ClipArt(emf));
    QImage page(int(FieldWidth * pixelsPerUnit + 0.5f), int(FieldHeight * pixelsPerUnit + 0.5f),
                QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    TMyGraphics graphics(&page, false, true);
    graphics.ScaleTransform(pixelsPerUnit, pixelsPerUnit);
    graphics.TranslateTransform(FieldWidth / 2, FieldHeight / 2);
    const TGPRectF rect(-FieldWidth / 2, -FieldHeight / 2, FieldWidth, FieldHeight);
    for (auto _ : state) {
        feld.PaintGrafik(graphics, rect, 0);
        benchmark::ClobberMemory();
    }
    state.SetLabel(QStringLiteral("%1 %2 dpi").arg(emf ? QStringLiteral("EMF") : QStringLiteral("WMF")).arg(dpi).toStdString());
}
BENCHMARK(BM_MetafileInField)
    ->ArgsProduct({{0, 1}, {96, 300}})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
