/*
 * Provides a stopwatch, named performance records and a small nesting counter. Marks around timed
 * code only append stamped events to a queue; StopPerfRecords then replays the queue through
 * ProcessPerfRecord, so the bookkeeping stays out of the timed code. The replay sums raw ticks by
 * name, and the ticks become milliseconds using the frequency measured by CalibrateCpuClock.
 * GetPerfResults prints those converted fields, so it shows current figures only after
 * StopPerfRecords. The stopwatch shares none of this state.
 */
#include "framework/app/PerfTimer.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/Thread.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace Tern
{

namespace
{

// Totals for one name. mOpenCount is the nesting depth, so a name started again while open adds a
// call but no time of its own.
struct PerfRecord
{
    int mCalls = 0;
    int mOpenCount = 0;
    uint64_t mStartStamp = 0;
    uint64_t mTotalTicks = 0;
    double mTotalMs = 0.0;
    // Kept in ticks and converted into a separate field, so stopping twice
    // does not convert an already converted value again.
    uint64_t mLongestTicks = 0;
    double mLongestMs = 0.0;
};

// Off x86 the stamps are nanoseconds of the steady clock, so calibration then comes out near
// 1,000,000,000 per second.
uint64_t DefaultPerfStamp()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
#endif
}

PerfStampSource gStampSource = DefaultPerfStamp;
std::map<std::string, PerfRecord> gPerfRecords;
std::deque<PerfRecordEvent> gPerfEvents;
bool gPerfRecording = false;
uint64_t gPerfRecordStart = 0;
// Ticks spent replaying events, taken out of the elapsed time when recording stops.
uint64_t gPerfOverhead = 0;
double gPerfTotalMs = 0.0;
// 0 means not measured yet; GetCpuFrequency fills it in.
int64_t gCpuFrequency = 0;
int gNestingCounter = 0;

void QueuePerfEvent(const char* name, bool start)
{
    if (!gPerfRecording || name == nullptr)
    {
        return;
    }
    // Braced initialisation runs left to right, so the name is copied before the stamp is read and
    // a start mark does not time its own copy.
    gPerfEvents.push_back(PerfRecordEvent{name, start, ReadPerfStamp()});
}

void AppendFormat(std::string& text, const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    if (length < 0)
    {
        return;
    }
    // vsnprintf returns the full length without the terminator: 255 characters still fit the small
    // buffer, 256 need the large one.
    if (length < static_cast<int>(sizeof(small)))
    {
        text.append(small, length);
        return;
    }
    std::vector<char> large(static_cast<size_t>(length) + 1);
    // The first pass used up the argument list, so it has to be started again.
    va_start(args, format);
    std::vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    text.append(large.data(), length);
}

} // namespace

PerfTimer::PerfTimer() : mStart(0), mDuration(0.0), mRunning(false) {}

void PerfTimer::CalcDuration()
{
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    if (!QueryPerformanceFrequency(&frequency))
    {
        mDuration = 0.0;
        return;
    }
    const LONGLONG ticks = now.QuadPart - mStart;
    // The product is exact in 64 bits for any realistic span; beyond that,
    // doubles rather than an overflow.
    const LONGLONG limit = INT64_MAX / 1000;
    if (ticks <= limit && ticks >= -limit)
    {
        // Multiplying before dividing keeps fractions: 25,000 ticks at 10,000,000 per second give
        // 2.5 ms.
        mDuration = static_cast<double>(ticks * 1000) / static_cast<double>(frequency.QuadPart);
    }
    else
    {
        mDuration = static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
    }
}

// Calling this while already running moves the starting point; the earlier span is not added.
void PerfTimer::Start()
{
    mRunning = true;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    mStart = now.QuadPart;
}

void PerfTimer::Stop()
{
    // A second Stop leaves the measured duration as it was instead of stretching it up to now.
    if (mRunning)
    {
        CalcDuration();
        mRunning = false;
    }
}

double PerfTimer::GetDuration()
{
    if (mRunning)
    {
        CalcDuration();
    }
    return mDuration;
}

void SetPerfStampSource(PerfStampSource source)
{
    gStampSource = source != nullptr ? source : DefaultPerfStamp;
    // Another source may tick at another rate, so the next conversion has to calibrate again.
    gCpuFrequency = 0;
}

uint64_t ReadPerfStamp()
{
    return gStampSource();
}

void StartPerfRecords(bool keepRecordingOff)
{
    gPerfRecords.clear();
    gPerfEvents.clear();
    gPerfOverhead = 0;
    gPerfTotalMs = 0.0;
    gPerfRecording = !keepRecordingOff;
    // Read last, so that clearing the old records is not counted as recorded time.
    gPerfRecordStart = ReadPerfStamp();
}

void StopPerfRecords()
{
    const uint64_t processStart = ReadPerfStamp();
    for (const PerfRecordEvent& event : gPerfEvents)
    {
        ProcessPerfRecord(event);
    }
    gPerfEvents.clear();
    const uint64_t now = ReadPerfStamp();
    // With a start at 1000, the replay beginning at 5000 and ending at 5600, the overhead is 600
    // and the elapsed time 5600 - 1000 - 600 = 4000 ticks.
    gPerfOverhead += now - processStart;
    gPerfRecording = false;

    // Asked for after the closing stamp, because a first call may calibrate for 10 ms or more.
    const double frequency = static_cast<double>(GetCpuFrequency());
    const double elapsed = static_cast<double>(now - gPerfRecordStart) - static_cast<double>(gPerfOverhead);
    gPerfTotalMs = elapsed * 1000.0 / frequency;
    for (auto& entry : gPerfRecords)
    {
        PerfRecord& record = entry.second;
        record.mTotalMs = static_cast<double>(record.mTotalTicks) * 1000.0 / frequency;
        record.mLongestMs = static_cast<double>(record.mLongestTicks) * 1000.0 / frequency;
    }
}

bool IsPerfRecording()
{
    return gPerfRecording;
}

void PerfRecordStart(const char* name)
{
    QueuePerfEvent(name, true);
}

void PerfRecordStop(const char* name)
{
    QueuePerfEvent(name, false);
}

// Only the outermost pair of a name is timed. Starts at 100 and 150 with stops at 180 and 300 give
// two calls, 200 total ticks and a longest of 200.
void ProcessPerfRecord(const PerfRecordEvent& event)
{
    if (event.mStart)
    {
        PerfRecord& record = gPerfRecords[event.mName];
        record.mCalls++;
        if (record.mOpenCount++ == 0)
        {
            record.mStartStamp = event.mStamp;
        }
        return;
    }
    // Looked up with find, since indexing would create an empty record for a name that was never
    // started.
    const auto found = gPerfRecords.find(event.mName);
    if (found == gPerfRecords.end())
    {
        return;
    }
    PerfRecord& record = found->second;
    // A stop without its start must not drive the count negative, or the
    // next start would never time.
    if (record.mOpenCount <= 0)
    {
        return;
    }
    if (--record.mOpenCount == 0)
    {
        const uint64_t ticks = event.mStamp - record.mStartStamp;
        record.mTotalTicks += ticks;
        if (ticks > record.mLongestTicks)
        {
            record.mLongestTicks = ticks;
        }
    }
}

// Lines come out in name order, as the map keeps them. Shares can add up to more than 100 when
// differently named records overlap.
std::string GetPerfResults()
{
    std::string text;
    AppendFormat(text, "Total Time: %.2f\n", gPerfTotalMs);
    for (const auto& entry : gPerfRecords)
    {
        const PerfRecord& record = entry.second;
        // An empty recording or a record never called has no share and no
        // average, rather than a NaN.
        const double share = gPerfTotalMs != 0.0 ? record.mTotalMs / gPerfTotalMs * 100.0 : 0.0;
        const double average = record.mCalls != 0 ? record.mTotalMs / record.mCalls : 0.0;
        AppendFormat(text, "%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", entry.first.c_str(),
                     record.mCalls, share, record.mTotalMs, average, record.mLongestMs);
    }
    return text;
}

int64_t GetCpuFrequency()
{
    if (gCpuFrequency <= 0)
    {
        const int64_t measured = CalibrateCpuClock();
        // A failed calibration is cached as 1, which keeps the divisions by the frequency away
        // from zero and avoids calibrating on every call.
        gCpuFrequency = measured > 0 ? measured : 1;
    }
    return gCpuFrequency;
}

int64_t CalibrateCpuClock()
{
    // Polls before concluding that the counter only moves while the thread
    // sleeps (as a test clock does), and how long to go on at all.
    const int kPollsPerYield = 1000;
    const int kMaxYields = 1000;
    const long kMaxPolls = 100000000;

    const HANDLE thread = GetCurrentThread();
    const int oldPriority = GetThreadPriority(thread);
    // Fewer interruptions between the paired reads of the two counters give a truer ratio. The
    // function has a single exit, so the old priority is put back on every path.
    SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);

    int64_t result = 0;
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency))
    {
        // A hundredth of a second; the matching ticks are multiplied by 100 below, so 30,000,000
        // ticks become 3,000,000,000 per second.
        const LONGLONG target = frequency.QuadPart / 100;
        const uint64_t startStamp = ReadPerfStamp();
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        LONGLONG last = start.QuadPart;
        int stillPolls = 0;
        int yields = 0;
        bool reached = false;
        for (long poll = 0; poll < kMaxPolls; poll++)
        {
            LARGE_INTEGER now;
            QueryPerformanceCounter(&now);
            if (now.QuadPart - start.QuadPart >= target)
            {
                reached = true;
                break;
            }
            if (now.QuadPart != last)
            {
                last = now.QuadPart;
                stillPolls = 0;
                continue;
            }
            if (++stillPolls < kPollsPerYield)
            {
                continue;
            }
            // The sleeps are counted over the whole run and not reset when the counter moves.
            // Giving up here leaves the result at 0.
            if (yields == kMaxYields)
            {
                break;
            }
            Sleep(1);
            yields++;
            stillPolls = 0;
        }
        if (reached)
        {
            const uint64_t ticks = ReadPerfStamp() - startStamp;
            result = static_cast<int64_t>(ticks * 100);
        }
    }

    SetThreadPriority(thread, oldPriority);
    return result;
}

// An unmatched leave at 0 returns 0, so the next enter still gives 1.
int UpdateNestingCounter(bool leave)
{
    if (!leave)
    {
        return ++gNestingCounter;
    }
    if (gNestingCounter > 0)
    {
        return --gNestingCounter;
    }
    return gNestingCounter;
}

} // namespace Tern
