/*
 * Catches fatal signals and takes the process from the fault to its end. Install resolves the
 * reporter's path and prepares the report writer before it hooks the signals, since that work is
 * not fit for a handler. On a fault, OnFault claims the report for one thread, builds and saves
 * the text, starts the reporter, runs the finisher and raises the signal again. The handler's
 * state lives in globals, because a signal handler receives no user pointer. Each further thread
 * needs its own PrepareThread call to have an alternate stack.
 */
#include "platform/crash/CrashHandler.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/crash/CrashReportWriter.h"

extern char** environ;

namespace Platform
{

namespace
{

const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr size_t kAltStackBytes = 256 * 1024;
constexpr unsigned kFinishSeconds = 5;

bool gInstalled = false;
CrashHandler::Finisher gFinisher = nullptr;
char gReporterPath[PATH_MAX] = {};
// Kernel id of the thread that owns the report; 0 means no crash so far.
std::atomic<long> gCrashingThread{0};
int gCrashSignal = 0;
// Static because each buffer holds 16 KiB and the handler must not allocate.
SignalText gReport;
SignalText gTitle;

// Owns one thread's alternate signal stack. After a stack overflow the normal stack has no room
// left for a handler. If setup fails, mMemory stays null and the destructor does nothing.
class AltStack
{
public:
    AltStack() : mMemory(nullptr)
    {
        void* const memory =
            mmap(nullptr, kAltStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
        {
            return;
        }
        stack_t stack = {};
        stack.ss_sp = memory;
        stack.ss_size = kAltStackBytes;
        if (sigaltstack(&stack, nullptr) != 0)
        {
            munmap(memory, kAltStackBytes);
            return;
        }
        mMemory = memory;
    }

    ~AltStack()
    {
        if (mMemory == nullptr)
        {
            return;
        }
        stack_t current = {};
        // The stack is switched off only if it is still ours, and before the unmap, so the kernel
        // is not left pointing at freed memory.
        if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == mMemory)
        {
            stack_t off = {};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
        munmap(mMemory, kAltStackBytes);
    }

    AltStack(const AltStack&) = delete;
    AltStack& operator=(const AltStack&) = delete;

private:
    void* mMemory;
};

// Restores the default action and raises the signal. Inside that signal's own handler it is
// blocked, so it stays pending and strikes when the handler returns.
void EndBySignal(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// The crash signal may still be blocked here, leaving raise without effect, so _exit ends the
// process instead: SIGSEGV (11) gives status 139.
void FinishExpired(int)
{
    EndBySignal(gCrashSignal);
    _exit(128 + gCrashSignal);
}

int StartReporter()
{
    if (gReporterPath[0] == '\0')
    {
        return -1;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
    {
        return -1;
    }
    // _Fork skips the pthread_atfork handlers, which could wait for a lock the crashed thread
    // holds.
    const pid_t child = _Fork();
    if (child == 0)
    {
        // The copy on standard input loses close-on-exec while both original ends close at execve,
        // so the reporter sees end of file once the parent closes its write end.
        dup2(ends[0], STDIN_FILENO);
        char* const argv[] = {gReporterPath, nullptr};
        execve(gReporterPath, argv, environ);
        _exit(127);
    }
    close(ends[0]);
    if (child < 0)
    {
        close(ends[1]);
        return -1;
    }
    return ends[1];
}

// Only the first faulting thread reports; others wait for the end.
bool TakeReport()
{
    const long self = syscall(SYS_gettid);
    long expected = 0;
    if (gCrashingThread.compare_exchange_strong(expected, self))
    {
        return true;
    }
    // compare_exchange_strong has put the owner's id in expected. If it is this thread, the report
    // itself faulted, and waiting would hang for good.
    if (expected != self)
    {
        for (;;)
        {
            pause();
        }
    }
    return false;
}

void RunFinisher(int reporterPipe)
{
    if (gFinisher == nullptr)
    {
        return;
    }
    struct sigaction expiry = {};
    expiry.sa_handler = FinishExpired;
    sigemptyset(&expiry.sa_mask);
    sigaction(SIGALRM, &expiry, nullptr);
    // A reporter gone before reading must not end the process by SIGPIPE:
    // the crash's own signal ends it.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    alarm(kFinishSeconds);
    gFinisher(gReport, gTitle, reporterPipe);
    alarm(0);
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    if (!TakeReport())
    {
        EndBySignal(signal);
        return;
    }
    // Set before the finisher's alarm starts, because FinishExpired reads it.
    gCrashSignal = signal;
    // The report is saved to disk before the reporter and finisher run, so it survives if either
    // of them fails.
    CrashReportWriter::Write(signal, info, context, gReport, gTitle);
    CrashHandler::WriteCrashFile(gReport);
    const int reporterPipe = StartReporter();
    RunFinisher(reporterPipe);
    if (reporterPipe >= 0)
    {
        close(reporterPipe);
    }
    EndBySignal(signal);
}

// realpath gives an absolute path, so a later change of working folder does not matter. It can
// leave partial text on failure, hence the second clearing; an empty path means no reporter.
void ResolveReporter(const char* reporterPath)
{
    gReporterPath[0] = '\0';
    if (reporterPath == nullptr || realpath(reporterPath, gReporterPath) == nullptr ||
        access(gReporterPath, X_OK) != 0)
    {
        gReporterPath[0] = '\0';
    }
}

} // namespace

void CrashHandler::Install(const char* reporterPath, Finisher finisher)
{
    ResolveReporter(reporterPath);
    gFinisher = finisher;
    CrashReportWriter::Prepare();
    PrepareThread();
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFaultSignals)
    {
        sigaction(signal, &action, nullptr);
    }
    gInstalled = true;
}

bool CrashHandler::IsInstalled()
{
    return gInstalled;
}

void CrashHandler::PrepareThread()
{
    thread_local AltStack stack;
    (void)stack;
}

void CrashHandler::WriteCrashFile(const SignalText& report)
{
    const int file = open("crash.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
    {
        return;
    }
    WriteAll(file, report.Get(), report.Length());
    WriteAll(file, "\n", 1);
    close(file);
}

void CrashHandler::WriteAll(int file, const char* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(file, bytes, size);
        if (written <= 0)
        {
            return;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

} // namespace Platform
