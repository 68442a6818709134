/*
 * Composes the crash report and its title inside the signal handler. Prepare must run first, in
 * normal context: it warms up the unwinder, opens the memory probe and stores the system line that
 * Write later appends. Write clears both texts, then adds the exception line, the module and
 * logical address, the stack and the registers. The stack comes from backtrace when that finds the
 * faulting address, otherwise from the frame-pointer chain. Off x86-64 the registers read as zero
 * and their section stays empty.
 */
#include "platform/crash/CrashReportWriter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/crash/CrashCodes.h"
#include "platform/crash/FrameWalk.h"

namespace Platform
{

namespace
{

// Limits both stack methods, and for backtrace the count includes the handler's own frames.
constexpr int kMaxFrames = 64;

// Filled by Prepare so that the handler need not call uname.
SignalText gOsVersion;

// An address as module, segment and offset, which stays the same wherever the module is loaded.
// Segment 0 means no segment was found; offset then holds the full address.
struct LogicalAddress
{
    const char* module;
    uint32_t segment;
    uintptr_t offset;
};

// The 1-based PT_LOAD segment of the module holding the address, and the
// offset within it.
LogicalAddress FindLogicalAddress(uintptr_t address)
{
    LogicalAddress found = {"", 0, address};
    Dl_info info = {};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fbase == nullptr)
    {
        return found;
    }
    const char* const path = info.dli_fname != nullptr ? info.dli_fname : "";
    const char* name = path;
    // Keeps what follows the last slash, so "/usr/lib/libm.so" becomes "libm.so". The result
    // points into the loader's own string, so nothing is copied.
    for (const char* c = path; *c != '\0'; ++c)
    {
        name = *c == '/' ? c + 1 : name;
    }
    found.module = name;
    const uintptr_t base = reinterpret_cast<uintptr_t>(info.dli_fbase);
    const ElfW(Ehdr)* const header = static_cast<const ElfW(Ehdr)*>(info.dli_fbase);
    // A shared object or position-independent program has addresses relative to its load base,
    // while a fixed one (ET_EXEC) holds absolute addresses and needs no bias.
    const uintptr_t bias = header->e_type == ET_DYN ? base : 0;
    // The program headers are read from the mapped image, so no file is opened in the handler.
    const ElfW(Phdr)* const segments = reinterpret_cast<const ElfW(Phdr)*>(base + header->e_phoff);
    uint32_t loadIndex = 0;
    for (int i = 0; i < header->e_phnum; ++i)
    {
        if (segments[i].p_type != PT_LOAD)
        {
            continue;
        }
        ++loadIndex;
        const uintptr_t start = bias + segments[i].p_vaddr;
        // Testing the start first keeps the unsigned subtraction from wrapping. With base 0x400000
        // and a second PT_LOAD at 0x1000, address 0x401234 gives segment 2, offset 0x234.
        if (address >= start && address - start < segments[i].p_memsz)
        {
            found.segment = loadIndex;
            found.offset = address - start;
            break;
        }
    }
    return found;
}

void AppendLogical(const LogicalAddress& logical, SignalText& text)
{
    text.AppendHex(logical.segment, 4);
    text.Append(":");
    text.AppendHex(logical.offset, 8);
}

void AppendRegister(SignalText& text, const char* name, uint64_t value, int digits)
{
    text.Append(name);
    text.AppendHex(value, digits);
}

struct Registers
{
    uintptr_t pc;
    uintptr_t sp;
    uintptr_t fp;
};

// Takes the registers from the saved context, since the live ones belong to the handler.
Registers ReadRegisters(const void* context)
{
    Registers registers = {0, 0, 0};
#if defined(__x86_64__)
    const mcontext_t& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
    registers.pc = static_cast<uintptr_t>(machine.gregs[REG_RIP]);
    registers.sp = static_cast<uintptr_t>(machine.gregs[REG_RSP]);
    registers.fp = static_cast<uintptr_t>(machine.gregs[REG_RBP]);
#else
    (void)context;
#endif
    return registers;
}

} // namespace

void CrashReportWriter::Prepare()
{
    void* frames[1];
    // The first backtrace call may load the unwinder library and allocate, which must not happen
    // in a handler. The frame itself is not used.
    backtrace(frames, 1);
    // A failed probe is tolerated: Readable then returns false, and a frame-pointer walk gives
    // just the faulting frame.
    FrameWalk::OpenProbe();
    utsname names = {};
    gOsVersion.Clear();
    gOsVersion.Append("OS Ver: ");
    if (uname(&names) == 0)
    {
        gOsVersion.Append(names.sysname);
        gOsVersion.Append(" ");
        gOsVersion.Append(names.release);
        gOsVersion.Append(" ");
        gOsVersion.Append(names.version);
        gOsVersion.Append(" ");
        gOsVersion.Append(names.machine);
    }
    // If uname fails, the line is the bare label.
    gOsVersion.Append("\r\n");
}

void CrashReportWriter::Write(int signal, const siginfo_t* info, const void* context, SignalText& report,
                              SignalText& title)
{
    const Registers registers = ReadRegisters(context);
    report.Clear();
    title.Clear();
    // This call and the next two follow the report's layout, as each one appends at the end.
    WriteFirstLine(signal, info, registers.pc, registers.sp, report);
    WriteLogicalAddress(registers.pc, report, title);
    WriteStack(registers.pc, registers.fp, report);
    report.Append("\r\n");
    WriteRegisters(context, report);
    report.Append("\r\n");
    report.Append(gOsVersion.Get(), gOsVersion.Length());
}

void CrashReportWriter::WriteFirstLine(int signal, const siginfo_t* info, uintptr_t pc, uintptr_t sp,
                                       SignalText& report)
{
    const uintptr_t faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    const uint32_t code = CrashCodes::ForSignal(signal, info->si_code, faultAddress, sp);
    // SIGABRT's code is its signal number, not an exception code, so the name table is not
    // consulted and the line reads "Unknown exception: (code 0x6)".
    const char* const name = signal == SIGABRT ? nullptr : CrashCodes::Name(code);
    if (name != nullptr)
    {
        report.Append("Exception: ");
        report.Append(name);
        report.Append(" (code 0x");
    }
    else
    {
        report.Append("Unknown exception: (code 0x");
    }
    report.AppendHex(code, 1, true);
    report.Append(") at address ");
    report.AppendHex(pc, 16);
    report.Append(" in thread ");
    report.AppendHex(static_cast<uint64_t>(syscall(SYS_gettid)), 1);
    report.Append("\r\n");
}

// Shares one lookup between the report and the title, so both show the same address, such as
// 0002:00000234.
void CrashReportWriter::WriteLogicalAddress(uintptr_t pc, SignalText& report, SignalText& title)
{
    const LogicalAddress logical = FindLogicalAddress(pc);
    report.Append("Module: ");
    report.Append(logical.module);
    report.Append("\r\nLogical Address: ");
    AppendLogical(logical, report);
    report.Append("\r\n\r\n");
    title.Append("Exception at ");
    AppendLogical(logical, title);
}

void CrashReportWriter::WriteStack(uintptr_t pc, uintptr_t fp, SignalText& report)
{
    if (!WriteUnwoundStack(pc, report))
    {
        WriteFramePointerStack(pc, fp, report);
    }
}

// The unwinder's frames from the faulting one on, named by their symbols.
bool CrashReportWriter::WriteUnwoundStack(uintptr_t pc, SignalText& report)
{
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    int first = 0;
    // backtrace starts in the handler, so its frames up to the faulting pc are skipped.
    while (first < count && reinterpret_cast<uintptr_t>(frames[first]) != pc)
    {
        ++first;
    }
    // The pc can be missing, for instance after a call through a null pointer. Nothing has been
    // written yet, so the fallback starts on a clean section.
    if (first == count)
    {
        return false;
    }
    for (int i = first; i < count; ++i)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(frames[i]);
        Dl_info info = {};
        report.AppendHex(address, 16);
        report.Append(" ");
        // dladdr can find the module but no symbol, so the name is tested too. With a symbol the
        // line ends in name+offset, otherwise in the logical address and module.
        if (dladdr(frames[i], &info) != 0 && info.dli_sname != nullptr)
        {
            report.Append(info.dli_sname);
            report.Append("+");
            report.AppendHex(address - reinterpret_cast<uintptr_t>(info.dli_saddr), 1);
        }
        else
        {
            const LogicalAddress logical = FindLogicalAddress(address);
            AppendLogical(logical, report);
            report.Append(" ");
            report.Append(logical.module);
        }
        report.Append("\r\n");
    }
    return true;
}

// Each line has the pc, the frame pointer, the logical address and the module. No symbols are
// looked up here.
void CrashReportWriter::WriteFramePointerStack(uintptr_t pc, uintptr_t fp, SignalText& report)
{
    FrameWalk::Frame frames[kMaxFrames];
    const int count = FrameWalk::Walk(pc, fp, frames, kMaxFrames);
    for (int i = 0; i < count; ++i)
    {
        const LogicalAddress logical = FindLogicalAddress(frames[i].pc);
        report.AppendHex(frames[i].pc, 16);
        report.Append("  ");
        report.AppendHex(frames[i].fp, 16);
        report.Append("  ");
        AppendLogical(logical, report);
        report.Append(" ");
        report.Append(logical.module);
        report.Append("\r\n");
    }
}

void CrashReportWriter::WriteRegisters(const void* context, SignalText& report)
{
#if defined(__x86_64__)
    const greg_t* const r = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    AppendRegister(report, "RAX:", r[REG_RAX], 16);
    AppendRegister(report, " RBX:", r[REG_RBX], 16);
    AppendRegister(report, " RCX:", r[REG_RCX], 16);
    AppendRegister(report, " RDX:", r[REG_RDX], 16);
    AppendRegister(report, " RSI:", r[REG_RSI], 16);
    AppendRegister(report, " RDI:", r[REG_RDI], 16);
    AppendRegister(report, "\r\nRIP:", r[REG_RIP], 16);
    AppendRegister(report, " RSP:", r[REG_RSP], 16);
    AppendRegister(report, "  RBP:", r[REG_RBP], 16);
    // CS, GS and FS share one register of the context; SS, DS and ES are not kept.
    const uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);
    // CS is in bits 0-15, GS in 16-31 and FS in 32-47. A value of 0x6300000033 prints CS 0033, FS
    // 0063 and GS 0000.
    AppendRegister(report, "\r\nCS:", segments & 0xFFFF, 4);
    AppendRegister(report, " SS:", 0, 4);
    AppendRegister(report, " DS:", 0, 4);
    AppendRegister(report, " ES:", 0, 4);
    AppendRegister(report, " FS:", (segments >> 32) & 0xFFFF, 4);
    AppendRegister(report, " GS:", (segments >> 16) & 0xFFFF, 4);
    AppendRegister(report, "\r\nFlags:", r[REG_EFL], 8);
    report.Append("\r\n");
#else
    (void)context;
#endif
}

} // namespace Platform
