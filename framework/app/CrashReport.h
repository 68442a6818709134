#pragma once
// The application's side of the crash handler: installs it, and once the
// report is on disk adds the application's header, closes a demo being
// recorded and hands the upload's texts to the reporter program.

#include <map>
#include <string>

#include "platform/crash/SignalText.h"

namespace Tern
{

class TernAppBase;

// The application the report asks for its header, demo and fields.
extern TernAppBase* gCrashReportApp;

class CrashReport
{
public:
    // From the application's constructor; nothing when the environment has
    // KESTROVA_NO_CRASH_REPORT (the test scripts set it).
    static void InstallAtStartup(TernAppBase* app);
    // Whatever the environment says; the reporter is looked for beside the
    // executable unless a path is given.
    static void Install(const std::string& reporterPath = std::string());
    // Empty: the report is not offered for sending.
    static void SetSubmitHost(const std::string& host);
    static std::string ReporterBesideExecutable();

private:
    static void Finish(Platform::SignalText& report, Platform::SignalText& title, int reporterPipe);
    static void SendToReporter(const std::string& text, const std::string& title, int reporterPipe);
};

} // namespace Tern
