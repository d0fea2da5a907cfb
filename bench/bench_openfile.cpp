// Benchmarks of the open dialog on a folder of 1,000 files (500 layouts with previews, 500 JPEGs of 3000 × 2000):
// showing the folder's tiles; all previews of the first screenful, against reading and scaling the same pictures
// whole with QImageReader; the GUI thread's longest gap between two ticks of a 1 ms timer until the last preview
// exists; and the previews of the last screenful after a jump to the end.
#include "app/layoutpreview.h"
#include "app/openfile/dlgopenfile.h"
#include "app/openfile/fraopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "drawing/images/imagecodecs.h"
#include "drawing/images/picturepreview.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/filer.h"
#include "foundation/options.h"
#include "foundation/zentral.h"

#include "bench/bench_timing.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

int filesPerKind()
{
    return benchtiming::SmokeRun() ? 20 : 500;
}

QSize jpegSize()
{
    return benchtiming::SmokeRun() ? QSize(600, 400) : QSize(3000, 2000);
}

// A photo-like picture: a gradient with circles, so the JPEG has detail to decode.
QImage photo(QSize Size)
{
    QImage image(Size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, Size.width(), Size.height());
    gradient.setColorAt(0, QColor(30, 80, 160));
    gradient.setColorAt(1, QColor(240, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 6));
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(QPoint((i * 97) % Size.width(), (i * 53) % Size.height()), 40 + i * 3, 30 + i * 2);
    return image;
}

// The head of a layout file with its stored preview, as the layout writer puts it: magic, program version 19,
// file version, the flag and the PNG; the rest of a layout is never read for a tile.
QByteArray layoutHead()
{
    QImage preview(742, 1050, QImage::Format_RGB32);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    painter.fillRect(100, 100, 500, 300, QColor(200, 40, 40));
    painter.drawText(150, 600, QStringLiteral("Einladung"));
    painter.end();
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    preview.save(&pngBuffer, "PNG");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TWriter writer(&buffer);
    writer.WriteString(TLayoutFile::Magic());
    writer.WriteInteger(19);
    writer.WriteInteger(37);
    writer.WriteBoolean(true);
    writer.WriteBinary(png);
    writer.FlushBuffer();
    return bytes;
}

struct TFolder {
    QTemporaryDir Dir;
    QString Path;
    QString Empty;
    QStringList Jpegs;

    TFolder()
    {
        Path = Dir.path() + QStringLiteral("/Dateien/");
        Empty = Dir.path() + QStringLiteral("/Leer/");
        QDir().mkpath(Path);
        QDir().mkpath(Empty);
        const QByteArray head = layoutHead();
        const QByteArray jpeg = EncodeJpeg(photo(jpegSize()), 85);
        for (int i = 0; i < filesPerKind(); ++i) {
            QFile layout(Path + QStringLiteral("L%1.fwl").arg(i, 3, 10, QLatin1Char('0')));
            layout.open(QIODevice::WriteOnly);
            layout.write(head);
            const QString name = Path + QStringLiteral("P%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            QFile picture(name);
            picture.open(QIODevice::WriteOnly);
            picture.write(jpeg);
            Jpegs.append(name);
        }
    }
};

TFolder& folder()
{
    static TFolder f;
    return f;
}

TDlgOpenFile& dialog()
{
    TDlgOpenFile& d = TDlgOpenFile::Instance();
    if (!d.isVisible()) {
        d.resize(1000, 700);
        d.show();
        QCoreApplication::processEvents();
    }
    return d;
}

// A fresh start: no cached preview, a new form.
void forgetPreviews()
{
    // The tiles go before the infos they show.
    TDlgOpenFile::FreeInstance();
    FreeOpenFileInfos();
    dialog();
}

bool previewsDone(const TOpenFileView& View, int First, int Last)
{
    for (int i = First; i <= Last; ++i)
        if (View.Frame(i)->FileInfo()->ImageState() == bfisUnknown)
            return false;
    return true;
}

// Runs the event loop until the tiles First..Last have their previews; the longest gap between two ticks of a 1 ms
// timer meanwhile goes to MaxGap.
double waitForPreviews(const TOpenFileView& View, int First, int Last, double* MaxGap = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    double lastTick = 0, maxGap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        maxGap = std::max(maxGap, now - lastTick);
        lastTick = now;
    });
    ticker.start();
    while (!previewsDone(View, First, Last))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ticker.stop();
    if (MaxGap)
        *MaxGap = maxGap;
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_FolderViewShowsItsTiles(benchmark::State& state)
{
    folder();
    const bool layouts = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        forgetPreviews();
        TDlgOpenFile& d = dialog();
        if (layouts)
            d.PrepareLayouts(false, false, QString(), nullptr);
        else
            d.PreparePictures(true, folder().Empty, QString());
        QElapsedTimer timer;
        state.ResumeTiming();
        timer.start();
        d.ChooseFolder(folder().Path);
        d.Tiles()->viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(d.Tiles()->FrameCount());
    }
    state.counters["tiles"] = dialog().Tiles()->FrameCount();
}
BENCHMARK(BM_FolderViewShowsItsTiles)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstScreenfulOfPreviews(benchmark::State& state)
{
    folder();
    double maxGap = 0;
    int first = 0, last = -1;
    for (auto _ : state) {
        state.PauseTiming();
        forgetPreviews();
        TDlgOpenFile& d = dialog();
        d.PreparePictures(true, folder().Empty, QString());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        d.ChooseFolder(folder().Path);
        d.Tiles()->VisibleRange(first, last);
        waitForPreviews(*d.Tiles(), first, last);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // The rest of the folder, with the GUI thread's longest pause.
        state.PauseTiming();
        waitForPreviews(*d.Tiles(), 0, d.Tiles()->FrameCount() - 1, &maxGap);
        state.ResumeTiming();
    }
    state.counters["tiles_in_view"] = last - first + 1;
    state.counters["max_gui_gap_ms"] = maxGap;
}
BENCHMARK(BM_FirstScreenfulOfPreviews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the same files read whole with QImageReader and scaled into 150 × 150 on one thread.
void BM_FirstScreenfulBaselineQImageReader(benchmark::State& state)
{
    folder();
    int first = 0, last = -1;
    {
        forgetPreviews();
        TDlgOpenFile& d = dialog();
        d.PreparePictures(true, folder().Empty, QString());
        d.ChooseFolder(folder().Path);
        d.Tiles()->VisibleRange(first, last);
        BitmapCreator().Clear();
    }
    for (auto _ : state) {
        for (int i = first; i <= last; ++i) {
            QImageReader reader(folder().Jpegs.at(i));
            reader.setAutoTransform(false);
            const QImage picture = reader.read();
            benchmark::DoNotOptimize(picture.scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    state.counters["tiles_in_view"] = last - first + 1;
}
BENCHMARK(BM_FirstScreenfulBaselineQImageReader)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewsAfterAJumpToTheEnd(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        state.PauseTiming();
        forgetPreviews();
        TDlgOpenFile& d = dialog();
        d.PreparePictures(true, folder().Empty, QString());
        d.ChooseFolder(folder().Path);
        QScrollBar* bar = d.Tiles()->verticalScrollBar();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->maximum());
        int first = 0, last = -1;
        d.Tiles()->VisibleRange(first, last);
        waitForPreviews(*d.Tiles(), first, last);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_PreviewsAfterAJumpToTheEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    QTemporaryDir options;
    OptionsFileName = options.filePath(QStringLiteral("FWK.opt"));
    GetProgOptionen().ReadOptions(OptionsFileName);
    SetLayoutPreviewProvider(CreateLayoutThumbnail);
    SetImagePreviewProvider(CreatePictureThumbnail);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TDlgOpenFile::FreeInstance();
    FreeOpenFileInfos();
    FreeProgOptionen();
    return 0;
}
