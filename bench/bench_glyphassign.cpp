// Benchmarks of the graphic-font editing: the glyph assignment dialog on a folder of 500 photos of 4000 × 3000 (time
// until the visible tiles show thumbnails, and the longest single loader step, which the user feels as a stall),
// and the graphic-font editor opened on a font with all 90 glyphs.
#include "drawing/images/imagecodecs.h"
#include "editors/graphicfonts/dlggraphicfonts.h"
#include "editors/graphicfonts/dlggraphicsfontchars.h"
#include "text/graphicfonts/graphicfont.h"
#include "widgets/dirtreeview.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

int pictureCount()
{
    return benchtiming::SmokeRun() ? 30 : 500;
}

QSize photoSize()
{
    return benchtiming::SmokeRun() ? QSize(800, 600) : QSize(4000, 3000);
}

// One photo-sized JPEG with soft gradients and shapes; the other names link to it, so the folder holds 500 files
// of that size without 500 copies on disk (each is read and decoded in full all the same).
const QString& photoFolder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QSize size = photoSize();
        QImage photo(size, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, QColor(30, 90, 160));
        gradient.setColorAt(1, QColor(230, 200, 120));
        painter.fillRect(photo.rect(), gradient);
        for (int i = 0; i < 40; ++i) {
            painter.setBrush(QColor::fromHsv((i * 37) % 360, 150, 220));
            painter.drawEllipse(QPoint((i * 997) % size.width(), (i * 613) % size.height()), size.width() / 12,
                                size.height() / 12);
        }
        painter.end();
        const QString first = dir.filePath(QStringLiteral("foto0000.jpg"));
        QFile file(first);
        file.open(QIODevice::WriteOnly);
        file.write(EncodeJpeg(photo, 85));
        file.close();
        for (int i = 1; i < pictureCount(); ++i)
            QFile::link(first, dir.filePath(QStringLiteral("foto%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        return dir.path();
    }();
    return path;
}

// The assignment dialog from opening to the thumbnails of every visible tile; beside it the pass that fills the file
// list, the longest step of the thumbnail loader and the longest event-loop pass after the fill (painting included).
void BM_AssignmentDialogThumbnails(benchmark::State& state)
{
    const QString folder = photoFolder();
    TGraphicFont font;
    double visibleMs = 0;
    double maxStepMs = 0;
    double allMs = 0;
    double fillMs = 0;
    double maxPassMs = 0;
    double visibleSum = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TDlgGraphicsFontChars dialog;
        dialog.DirTreeView1->SetDirectory(folder + QLatin1Char('/'));
        dialog.Prepare(&font);
        dialog.show();
        const auto visibleDone = [&] {
            if (dialog.FileFrames().empty())
                return false;
            for (TFraGraphicFontFile* tile : dialog.FileFrames())
                if (tile->InVisibleRect(0, 313) && !tile->ImageLoaded())
                    return false;
            return true;
        };
        double passMax = 0;
        bool visibleSeen = false;
        while (dialog.FileFrames().empty() || dialog.Loading()) {
            const bool filled = !dialog.FileFrames().empty();
            QElapsedTimer step;
            step.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            const double stepMs = double(step.nsecsElapsed()) / 1e6;
            if (filled)
                passMax = std::max(passMax, stepMs);
            else if (!dialog.FileFrames().empty())
                fillMs = std::max(fillMs, stepMs);
            if (!visibleSeen && visibleDone()) {
                visibleSeen = true;
                visibleMs = double(clock.nsecsElapsed()) / 1e6;
                state.SetIterationTime(visibleMs / 1000.0);
            }
        }
        allMs = double(clock.nsecsElapsed()) / 1e6;
        maxStepMs = std::max(maxStepMs, dialog.LongestLoaderStepMs());
        maxPassMs = std::max(maxPassMs, passMax);
        visibleSum += visibleMs;
        ++runs;
        dialog.hide();
        dialog.Finish(2);
    }
    // Means over the runs; the steps and passes as their worst over all runs, the first (cold) one included.
    state.counters["visible_ms"] = runs > 0 ? visibleSum / runs : 0;
    state.counters["max_step_ms"] = maxStepMs;
    state.counters["pictures"] = pictureCount();
    state.counters["until_stop_ms"] = allMs;
    state.counters["fill_ms"] = fillMs;
    state.counters["max_pass_ms"] = maxPassMs;
}

// The editor on a font whose 90 slots all hold a 300 × 400 picture.
void BM_EditorOnAFullFont(benchmark::State& state)
{
    TGraphicFont font;
    font.SetFilename(QStringLiteral("Voll"));
    QImage picture(300, 400, QImage::Format_ARGB32);
    for (int slot = 0; slot < TGraphicFont::SlotCount; ++slot) {
        picture.fill(QColor::fromHsv((slot * 4) % 360, 180, 200));
        auto glyph = std::make_unique<TGFCharInfo>(EncodeImage(picture, ikPng));
        glyph->FBaseLine = 10;
        font.SetCharInfo(slot, std::move(glyph));
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TDlgGraphicFonts editor;
        editor.Prepare(&font);
        editor.show();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        editor.hide();
    }
}

} // namespace

BENCHMARK(BM_AssignmentDialogThumbnails)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchtiming::SmokeRun() ? 1 : 3);
BENCHMARK(BM_EditorOnAFullFont)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchtiming::SmokeRun() ? 1 : 5);
