/*
 * Translates a fault signal into a Windows-style exception code, and such a code into display
 * text, by linear search of two constant tables. ForSignal scans kSignalCodes in order, then may
 * turn an access violation into a stack overflow by comparing the fault address with the stack
 * pointer. Its result can be handed to Name, which looks for an exact match. Neither lookup
 * allocates or changes state, so both can run inside a signal handler.
 */
#include "platform/crash/CrashCodes.h"

#include <climits>
#include <signal.h>

namespace Platform
{

namespace
{

// Wildcard for the siCode column. Zero would not do, because it is itself a real si_code
// (SI_USER).
constexpr int kAnyCode = INT_MIN;

struct SignalCode
{
    int signal;
    int siCode;
    uint32_t code;
};

// First match wins: the specific si_code rows come before the signal's catch-all.
const SignalCode kSignalCodes[] = {
    {SIGSEGV, kAnyCode, 0xC0000005},  {SIGBUS, BUS_ADRALN, 0x80000002},  {SIGBUS, BUS_ADRERR, 0xC0000006},
    {SIGBUS, BUS_OBJERR, 0xC0000006}, {SIGBUS, kAnyCode, 0xC0000005},    {SIGFPE, FPE_INTDIV, 0xC0000094},
    {SIGFPE, FPE_INTOVF, 0xC0000095}, {SIGFPE, FPE_FLTDIV, 0xC000008E},  {SIGFPE, FPE_FLTOVF, 0xC0000091},
    {SIGFPE, FPE_FLTUND, 0xC0000093}, {SIGFPE, FPE_FLTRES, 0xC000008F},  {SIGFPE, FPE_FLTSUB, 0xC000008C},
    {SIGFPE, kAnyCode, 0xC0000090},   {SIGILL, ILL_PRVOPC, 0xC0000096},  {SIGILL, ILL_PRVREG, 0xC0000096},
    {SIGILL, kAnyCode, 0xC000001D},   {SIGTRAP, TRAP_TRACE, 0x80000004}, {SIGTRAP, kAnyCode, 0x80000003},
};

struct CodeName
{
    uint32_t code;
    const char* name;
};

const CodeName kCodeNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kStackOverflow = 0xC00000FD;

// The smaller address is taken from the larger because the unsigned difference would otherwise
// wrap. With the stack pointer at 0x7000 and a fault at 0x6FF8 the distance is 8, which counts as
// near; a distance of exactly 64 KiB does not.
bool NearStack(uintptr_t faultAddress, uintptr_t stackPointer)
{
    const uintptr_t distance =
        faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
    return distance < CrashCodes::kStackOverflowReach;
}

} // namespace

uint32_t CrashCodes::ForSignal(int signal, int siCode, uintptr_t faultAddress, uintptr_t stackPointer)
{
    for (const SignalCode& row : kSignalCodes)
    {
        if (row.signal != signal || (row.siCode != kAnyCode && row.siCode != siCode))
        {
            continue;
        }
        // The signal is tested as well as the code because the SIGBUS catch-all row gives the same
        // code and must keep it.
        if (row.code == kAccessViolation && signal == SIGSEGV && NearStack(faultAddress, stackPointer))
        {
            return kStackOverflow;
        }
        return row.code;
    }
    // SIGABRT has no row, so it ends here and yields 6 on Linux.
    return static_cast<uint32_t>(signal);
}

const char* CrashCodes::Name(uint32_t code)
{
    for (const CodeName& row : kCodeNames)
    {
        if (row.code == code)
        {
            return row.name;
        }
    }
    return nullptr;
}

} // namespace Platform
