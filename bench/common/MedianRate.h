#pragma once
// The timing loop of the benchmarks that report a median: a calibrated
// number of repetitions per run, the median over the runs.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "bench/common/BenchScenes.h"

namespace BenchScenes
{

// Runs `draw` in `runs` timed runs of about `runSeconds` each and returns the
// median repetitions per second. `reset` runs before each run, untimed.
inline double MedianRate(const std::function<void()>& draw, const std::function<void()>& reset, int runs,
                         double runSeconds)
{
    using Clock = std::chrono::steady_clock;
    reset();
    const Clock::time_point t0 = Clock::now();
    draw();
    const double once = std::chrono::duration<double>(Clock::now() - t0).count();
    const int reps = std::max(1, int(runSeconds / std::max(once, 1e-7)));
    std::vector<double> rates;
    for (int run = 0; run < runs; ++run)
    {
        reset();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < reps; ++i)
        {
            draw();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        rates.push_back(reps / seconds);
    }
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

} // namespace BenchScenes
