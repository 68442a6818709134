#pragma once
// Opening a web address in the user's browser. Only "open" of an http or
// https address is carried out; everything else is refused before anything is
// started.

#include <string>

#include "platform/win32/Win32Types.h"

// Show commands.
constexpr INT SW_HIDE = 0;
constexpr INT SW_SHOWNORMAL = 1;
constexpr INT SW_NORMAL = 1;
constexpr INT SW_SHOWMINIMIZED = 2;
constexpr INT SW_SHOWMAXIMIZED = 3;
constexpr INT SW_MAXIMIZE = 3;
constexpr INT SW_SHOWNOACTIVATE = 4;
constexpr INT SW_SHOW = 5;
constexpr INT SW_MINIMIZE = 6;
constexpr INT SW_RESTORE = 9;
constexpr INT SW_SHOWDEFAULT = 10;

// Results at or below 32 are failures.
constexpr INT SE_ERR_FNF = 2;
constexpr INT SE_ERR_PNF = 3;
constexpr INT SE_ERR_ACCESSDENIED = 5;
constexpr INT SE_ERR_OOM = 8;
constexpr INT SE_ERR_NOASSOC = 31;

// Longest address handed on.
constexpr size_t kMaxUrlLength = 2048;

// operation: "open" or null. file: the address. parameters, directory and
// showCmd mean nothing for an address and are ignored.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCmd);

namespace Platform
{

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Called only with an address that passed the checks. True when the
    // browser could be started.
    virtual bool Open(const std::string& url) = 0;
};

// Installs the opener later calls use; null goes back to the one chosen from
// the environment (KESTROVA_URLOPENER=xdg-open|stderr, otherwise xdg-open when
// there is a display, stderr when there is not).
void SetUrlOpener(UrlOpener* opener);

} // namespace Platform
