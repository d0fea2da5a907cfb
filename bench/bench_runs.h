// How the Google Benchmark programs run each benchmark: warm up, repeat and report the median.
#pragma once

#include <benchmark/benchmark.h>

namespace benchtiming {

// The first runs touch fresh memory and fill caches; five measured runs follow and the report gives
// their median (with mean and spread) instead of a single figure. CPU counts every thread of the process,
// so work handed to other threads is not hidden.
inline void MedianOfRuns(benchmark::internal::Benchmark* b)
{
    b->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true)->MeasureProcessCPUTime();
}

} // namespace benchtiming
