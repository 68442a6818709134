#pragma once
// A stopwatch over the high-resolution counter, named performance records
// timed with the processor's time-stamp counter, and the shell's nesting
// counter.

#include <cstdint>
#include <string>

#include "platform/win32/Win32Types.h"

namespace Tern
{

class PerfTimer
{
public:
    PerfTimer();

    void Start();
    void Stop();
    // Milliseconds between Start and Stop, or up to now while running.
    double GetDuration();

private:
    void CalcDuration();

    LONGLONG mStart;
    double mDuration;
    bool mRunning;
};

// Where time-stamp counter values come from. The default reads the CPU's
// counter; tests install a source they control. Installing a source (null
// puts the default back) forgets the measured frequency.
typedef uint64_t (*PerfStampSource)();
void SetPerfStampSource(PerfStampSource source);
uint64_t ReadPerfStamp();

struct PerfRecordEvent
{
    std::string mName;
    bool mStart;
    uint64_t mStamp;
};

// keepRecordingOff: clear and restart the totals but leave recording off.
void StartPerfRecords(bool keepRecordingOff = false);
void StopPerfRecords();
bool IsPerfRecording();
// Marks placed around timed code; they only queue an event while recording.
void PerfRecordStart(const char* name);
void PerfRecordStop(const char* name);
void ProcessPerfRecord(const PerfRecordEvent& event);
std::string GetPerfResults();

// Time-stamp counter ticks per second, measured once and cached.
int64_t GetCpuFrequency();
// Measures the time-stamp counter over 10 ms of the high-resolution counter;
// 0 when that cannot be done.
int64_t CalibrateCpuClock();

// leave = false steps the counter up, true steps it down but never below 0;
// returns the new value.
int UpdateNestingCounter(bool leave);

} // namespace Tern
