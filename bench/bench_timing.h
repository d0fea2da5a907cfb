// Timing of the benchmark programs that print their own table: a warm-up run, repeated runs and their medians.
#pragma once

#include "platform/heappolicy.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace benchtiming {

// FWK_BENCH_SMOKE=1, as the tests start every program: each benchmark runs once on a small input, without
// warm-up or repeats, only to show that it still runs to its end.
inline bool SmokeRun()
{
    static const bool smoke = [] {
        const char* value = std::getenv("FWK_BENCH_SMOKE");
        return value && *value && *value != '0';
    }();
    return smoke;
}

// Drawing offscreen when no platform is named: the one change to the program's environment a benchmark makes, said
// in its output. For the baselines too, which keep Qt's and the C library's own settings otherwise.
inline void PrepareBareTimingRun()
{
    if (std::getenv("QT_QPA_PLATFORM"))
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::printf("QT_QPA_PLATFORM=offscreen set by the benchmark: drawn without a display\n");
    std::fflush(stdout);
}

// What every timing program of ours does before its application object: the allocator's settings the program makes
// at its start, then the bare run's offscreen platform. The locale and every other setting stay as the program has
// them for its users.
inline void PrepareTimingRun()
{
    SetProgramHeapPolicy();
    PrepareBareTimingRun();
}

// Windows a benchmark makes on first use must go while the application object still lives: the shared entry
// point runs these, newest first, after the benchmarks.
inline std::vector<std::function<void()>>& ApplicationEndHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
inline void BeforeApplicationEnds(std::function<void()> Hook)
{
    ApplicationEndHooks().push_back(std::move(Hook));
}
inline void RunApplicationEndHooks()
{
    auto& hooks = ApplicationEndHooks();
    while (!hooks.empty()) {
        auto hook = std::move(hooks.back());
        hooks.pop_back();
        hook();
    }
}

// The number of repeats given as the first argument, else the program's default.
inline int RepeatsFromArguments(int argc, char** argv, int fallback)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : fallback;
}

// CPU time of this thread: steadier than the wall clock on a busy machine.
inline double ThreadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time of the whole process: counts work the painting hands to other threads as well.
inline double ProcessMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The peak resident memory of this process in MiB, as the kernel counts it.
inline double PeakRssMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TTiming {
    double cpu = 0;  // median milliseconds of process CPU time (this thread and those it hands work to)
    double wall = 0; // median milliseconds of wall-clock time
};

// Milliseconds of process CPU time and of wall-clock time one call of Run takes.
struct TOneRun {
    double cpu, wall;
};

inline TOneRun TimedOnce(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ProcessMilliseconds();
    run();
    return {ProcessMilliseconds() - cpuStart, double(timer.nsecsElapsed()) / 1e6};
}

// Runs Prepare and Run once untimed (caches, glyphs, heap), then Repeats times timing only Run; a smoke run
// times Run once.
inline TTiming MedianRun(int repeats, const std::function<void()>& prepare, const std::function<void()>& run)
{
    if (SmokeRun()) {
        repeats = 1;
    } else {
        prepare();
        run();
    }
    std::vector<double> cpu, wall;
    for (int r = 0; r < std::max(1, repeats); ++r) {
        prepare();
        const TOneRun one = TimedOnce(run);
        cpu.push_back(one.cpu);
        wall.push_back(one.wall);
    }
    return {Median(cpu), Median(wall)};
}

// Ours and a baseline doing the same work, timed in pairs after a warm-up of each: within a pair one runs right after
// the other, the one going first changing from pair to pair, so that a machine speeding up or slowing down weighs
// on both alike. The medians of each, and as the ratios the medians of the pairs' own ratios (ours / baseline).
struct TPairTiming {
    TTiming ours, base;
    double cpuRatio = 0, wallRatio = 0;
};

inline TPairTiming PairedRun(int pairs, const std::function<void()>& ours, const std::function<void()>& base)
{
    if (SmokeRun()) {
        pairs = 1;
    } else {
        ours();
        base();
    }
    std::vector<double> oursCpu, oursWall, baseCpu, baseWall, cpuRatios, wallRatios;
    for (int r = 0; r < std::max(1, pairs); ++r) {
        TOneRun o{}, b{};
        if (r % 2 == 0) {
            o = TimedOnce(ours);
            b = TimedOnce(base);
        } else {
            b = TimedOnce(base);
            o = TimedOnce(ours);
        }
        oursCpu.push_back(o.cpu);
        oursWall.push_back(o.wall);
        baseCpu.push_back(b.cpu);
        baseWall.push_back(b.wall);
        cpuRatios.push_back(o.cpu / std::max(b.cpu, 1e-3));
        wallRatios.push_back(o.wall / std::max(b.wall, 1e-3));
    }
    return {{Median(oursCpu), Median(oursWall)},
            {Median(baseCpu), Median(baseWall)},
            Median(cpuRatios),
            Median(wallRatios)};
}

} // namespace benchtiming
