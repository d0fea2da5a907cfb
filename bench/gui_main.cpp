// Entry point of the benchmark programs that need nothing but an offscreen application around the run.
#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchtiming::RunApplicationEndHooks();
    return 0;
}
