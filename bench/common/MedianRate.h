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

// One way of drawing a scene, timed against others.
struct Contender
{
    std::function<void()> draw;
    // Puts the contender's destination back; runs untimed before each of
    // its turns.
    std::function<void()> reset;
};

// Draws per second of each contender, round after round, each taking its
// turn in every round (so a change in the machine's load falls on all),
// timed by this thread's processor time; one vector of `rounds` rates per
// contender. A turn takes about roundSeconds / contenders.
inline std::vector<std::vector<double>> InterleavedRates(const std::vector<Contender>& contenders, int rounds,
                                                         double roundSeconds)
{
    std::vector<long> reps;
    for (const Contender& c : contenders)
    {
        c.reset();
        c.draw(); // warm caches and lazily built tables
        long steps = 0;
        const double start = ThreadSeconds();
        double used = 0.0;
        while (used < 0.005)
        {
            c.draw();
            ++steps;
            used = ThreadSeconds() - start;
        }
        reps.push_back(std::max(1L, long(double(steps) * roundSeconds / double(contenders.size()) / used)));
    }
    std::vector<std::vector<double>> rates(contenders.size());
    for (int round = 0; round < rounds; ++round)
    {
        for (size_t i = 0; i < contenders.size(); ++i)
        {
            contenders[i].reset();
            const double start = ThreadSeconds();
            for (long r = 0; r < reps[i]; ++r)
            {
                contenders[i].draw();
            }
            rates[i].push_back(double(reps[i]) / std::max(ThreadSeconds() - start, 1e-9));
        }
    }
    return rates;
}

// The median of values and their range.
struct Spread
{
    double median;
    double low;
    double high;
};

inline Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

} // namespace BenchScenes
