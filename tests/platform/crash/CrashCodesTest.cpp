/*
 * Feeds a table of signals, each with its si_code and fault address, through CrashCodes::ForSignal
 * and the resulting code through CrashCodes::Name, and compares both results with the row.
 */
#include "platform/crash/CrashCodes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string>

namespace
{

using Platform::CrashCodes;

// Goes to ForSignal as its last argument; a SIGSEGV at an address shortly below it counts as a
// stack overflow.
constexpr uintptr_t kStack = 0x7FFF00000000;

struct SignalCase
{
    int signal;
    int siCode;
    uintptr_t faultAddress;
    uint32_t code;
    const char* name;
};

TEST(CrashCodesTest, FaultSignalsMapOntoTheReportsCodes)
{
    // The reach is exclusive: kStack - 100 is a stack overflow, while a fault exactly
    // kStackOverflowReach below is a plain access violation. SIGABRT keeps its signal number as
    // the code, and Name has no text for it.
    const SignalCase cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, 0xC0000005, "Access Violation"},
        {SIGSEGV, SEGV_ACCERR, 0x1234, 0xC0000005, "Access Violation"},
        {SIGSEGV, SEGV_MAPERR, kStack - 100, 0xC00000FD, "Stack Overflow"},
        {SIGSEGV, SEGV_MAPERR, kStack - CrashCodes::kStackOverflowReach, 0xC0000005, "Access Violation"},
        {SIGFPE, FPE_INTDIV, 0, 0xC0000094, "Integer Divide by Zero"},
        {SIGFPE, FPE_INTOVF, 0, 0xC0000095, "Integer Overflow"},
        {SIGFPE, FPE_FLTDIV, 0, 0xC000008E, "Divide by Zero"},
        {SIGFPE, FPE_FLTINV, 0, 0xC0000090, "Float Invalid Operation"},
        {SIGILL, ILL_ILLOPC, 0, 0xC000001D, "Illegal Instruction"},
        {SIGILL, ILL_PRVOPC, 0, 0xC0000096, "Privileged Instruction"},
        {SIGBUS, BUS_ADRALN, 0, 0x80000002, "Data Type Misalignment"},
        {SIGBUS, BUS_ADRERR, 0, 0xC0000006, "In Page Error"},
        {SIGTRAP, TRAP_BRKPT, 0, 0x80000003, "Breakpoint"},
        {SIGTRAP, TRAP_TRACE, 0, 0x80000004, "Single step"},
        {SIGABRT, SI_TKILL, 0, SIGABRT, nullptr},
    };
    for (const SignalCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.signal) + "/" + std::to_string(c.siCode));
        const uint32_t code = CrashCodes::ForSignal(c.signal, c.siCode, c.faultAddress, kStack);
        EXPECT_EQ(code, c.code);
        const char* const name = CrashCodes::Name(code);
        // A null name becomes text first, since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(name != nullptr ? std::string(name) : "(none)", c.name != nullptr ? c.name : "(none)");
    }
}

} // namespace
