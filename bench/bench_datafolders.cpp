// Benchmark of moving the data folder: 1,000 small files from one folder into another on the same file system with
// the status window counting each file, against the system's mv of the same tree as the baseline.
#include "foundation/zentral.h"
#include "widgets/frmstatus.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

int fileCount()
{
    return benchtiming::SmokeRun() ? 20 : 1000;
}

// A source folder of small files and an empty target beside it, made anew for every run.
struct TMoveTree {
    QTemporaryDir Dir;
    QString Source;
    QString Target;

    void make()
    {
        Source = Dir.filePath(QStringLiteral("Quelle/"));
        Target = Dir.filePath(QStringLiteral("Ziel/"));
        QDir(Source).removeRecursively();
        QDir(Target).removeRecursively();
        QDir().mkpath(Source);
        const QByteArray text(200, 'x');
        for (int i = 0; i < fileCount(); ++i) {
            QFile file(Source + QStringLiteral("Datei%1.txt").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(text);
        }
    }
    bool moved() const
    {
        return !QFileInfo::exists(Source) && QDir(Target).entryList(QDir::Files).size() == fileCount();
    }
};

void BM_MoveFolderContents1000(benchmark::State& state)
{
    TMoveTree tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.make();
        FrmStatus().ShowStatus(QStringLiteral("Daten werden verschoben ..."), 1);
        state.ResumeTiming();
        MoveFolderContents(tree.Source, tree.Target);
        state.PauseTiming();
        FrmStatus().Hide(true);
        if (!tree.moved())
            state.SkipWithError("files left behind");
        state.ResumeTiming();
    }
}

void BM_MvBaseline1000(benchmark::State& state)
{
    TMoveTree tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.make();
        QDir().mkpath(tree.Target);
        state.ResumeTiming();
        const int code = QProcess::execute(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("mv \"$0\"/* \"$1\" && rmdir \"$0\""), tree.Source, tree.Target});
        state.PauseTiming();
        if (code != 0 || !tree.moved())
            state.SkipWithError("mv failed");
        state.ResumeTiming();
    }
}

// Wall time: mv runs in a process of its own, whose CPU time this process does not see.
void FixedWallRuns(benchmark::internal::Benchmark* b)
{
    if (benchtiming::SmokeRun()) {
        b->Iterations(1)->Repetitions(1);
        return;
    }
    b->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_MvBaseline1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(FixedWallRuns);
BENCHMARK(BM_MoveFolderContents1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(FixedWallRuns);

} // namespace
