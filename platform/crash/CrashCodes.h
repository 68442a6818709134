#pragma once
// The exception codes a crash report names, and the mapping of a fault
// signal onto them.

#include <cstdint>

namespace Platform
{

class CrashCodes
{
public:
    // A fault this close below or above the stack pointer is a stack overflow.
    static constexpr uintptr_t kStackOverflowReach = 64 * 1024;

    // The code of a fault signal; SIGABRT and signals not in the table give
    // the signal number itself.
    static uint32_t ForSignal(int signal, int siCode, uintptr_t faultAddress, uintptr_t stackPointer);
    // Null for a code without a name.
    static const char* Name(uint32_t code);
};

} // namespace Platform
