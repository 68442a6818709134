#pragma once
// Phase one's report text, from the signal's information and the faulting
// thread's registers. Async-signal-safe once Prepare has run.

#include <signal.h>

#include "platform/crash/SignalText.h"

namespace Platform
{

class CrashReportWriter
{
public:
    // Loads the unwinder and reads the system's name, outside any handler.
    static void Prepare();
    static void Write(int signal, const siginfo_t* info, const void* context, SignalText& report,
                      SignalText& title);

private:
    static void WriteFirstLine(int signal, const siginfo_t* info, uintptr_t pc, uintptr_t sp,
                               SignalText& report);
    static void WriteLogicalAddress(uintptr_t pc, SignalText& report, SignalText& title);
    static void WriteStack(uintptr_t pc, uintptr_t fp, SignalText& report);
    static bool WriteUnwoundStack(uintptr_t pc, SignalText& report);
    static void WriteFramePointerStack(uintptr_t pc, uintptr_t fp, SignalText& report);
    static void WriteRegisters(const void* context, SignalText& report);
};

} // namespace Platform
