// How the Google Benchmark programs run each benchmark: warm up, repeat and report the median of process CPU.
#pragma once

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

namespace benchtiming {

// The first runs touch fresh memory and fill caches; five measured runs follow and the report gives
// their median (with mean and spread) instead of a single figure. CPU counts every thread of the process,
// so work handed to other threads is not hidden. A smoke run (SmokeRun) runs each benchmark once.
inline void MedianOfRuns(benchmark::internal::Benchmark* b)
{
    if (SmokeRun()) {
        b->Iterations(1)->Repetitions(1)->MeasureProcessCPUTime();
        return;
    }
    b->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true)->MeasureProcessCPUTime();
}

// As MedianOfRuns for a benchmark that must run a fixed count of iterations per run (each changes what the
// next one meets); the library allows no warm-up with a fixed count.
template <int Iterations>
void MedianOfFixedRuns(benchmark::internal::Benchmark* b)
{
    if (SmokeRun()) {
        b->Iterations(1)->Repetitions(1)->MeasureProcessCPUTime();
        return;
    }
    b->Iterations(Iterations)->Repetitions(5)->ReportAggregatesOnly(true)->MeasureProcessCPUTime();
}

} // namespace benchtiming
