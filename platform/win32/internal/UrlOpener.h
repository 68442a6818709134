#pragma once
// Who opens an address once ShellExecuteA has checked it. Tests install a
// recording opener over the driver table's choice.

#include <string>

#include "platform/win32/ShellExecute.h"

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
