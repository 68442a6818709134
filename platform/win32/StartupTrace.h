#pragma once

// Start-up timing: with KESTROVA_STARTUP_TRACE set, each mark writes
// "startup: <ms> ms <what>" to standard error, so a slow start shows where
// it waits. The time counts from the value when it is a Unix time in
// seconds (a launcher's start), otherwise from the first mark.
namespace Platform
{

bool StartupTraceOn();
void StartupMark(const char* what);

} // namespace Platform
