/*
 * Collects present times in one record that lasts for the whole run; RecordPresent adds to it and
 * GetPresentTimes sums it up without changing it.
 */
#include "platform/ddraw/PresentTimes.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/win32/StartupTrace.h"

namespace Platform
{

namespace
{

// A long run keeps its first pictures' times: enough for a median, bounded
// memory.
const size_t kMaxTimes = 1 << 16;

struct Recorded
{
    std::vector<float> times;
    int count = 0;
    double firstShown = 0.0;
};

Recorded& GetRecorded()
{
    static Recorded* const recorded = new Recorded();
    return *recorded;
}

} // namespace

void RecordPresent(double ms)
{
    Recorded& recorded = GetRecorded();
    // The wall clock is read for the first picture only.
    if (recorded.count == 0)
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        recorded.firstShown = std::chrono::duration<double>(now).count();
        StartupMark("first picture");
    }
    if (recorded.times.size() < kMaxTimes)
    {
        recorded.times.push_back(static_cast<float>(ms));
    }
    // Counts on after the list is full, so the count can exceed the number of times behind the
    // median.
    ++recorded.count;
}

PresentTimes GetPresentTimes()
{
    const Recorded& recorded = GetRecorded();
    PresentTimes result = {recorded.count, 0.0, recorded.firstShown};
    if (!recorded.times.empty())
    {
        // nth_element reorders its input, hence the copy. An even number of times gives the upper
        // middle one: 1, 2, 3, 4 gives 3.
        std::vector<float> sorted = recorded.times;
        const size_t middle = sorted.size() / 2;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(middle), sorted.end());
        result.medianMs = sorted[middle];
    }
    return result;
}

} // namespace Platform
