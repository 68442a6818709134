#pragma once
// The fault handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP or SIGABRT
// it writes the crash report to "crash.txt" using only async-signal-safe
// calls, starts the reporter program with a pipe to it, lets a finisher add
// what needs the heap under a 5 s alarm, then ends the process by the same
// signal with its default action.

#include "platform/crash/SignalText.h"

namespace Platform
{

class CrashHandler
{
public:
    // Runs on the crashed thread once phase one is done. The report and the
    // title may be extended; reporterPipe is -1 without a reporter.
    using Finisher = void (*)(SignalText& report, SignalText& title, int reporterPipe);

    // reporterPath may be null or name no file: no reporter is started.
    static void Install(const char* reporterPath, Finisher finisher);
    static bool IsInstalled();
    // An alternate signal stack for the calling thread, freed when it ends.
    static void PrepareThread();
    // "crash.txt" in the working folder: the text and a newline.
    static void WriteCrashFile(const SignalText& report);
    // Async-signal-safe; stops at the first failed write.
    static void WriteAll(int file, const char* bytes, size_t size);
};

} // namespace Platform
