/*
 * Installs the crash handler and, when it calls back, builds the full report and sends it to the
 * reporter program. Finish adds the application's header to the text, then SendToReporter gathers
 * the remaining details from the application and writes one encoded message to the pipe. Both work
 * without an application, sending just the texts and the host.
 */
#include "framework/app/CrashReport.h"

#include <cstdlib>

#include "framework/app/CrashMessage.h"
#include "framework/app/TernAppBase.h"
#include "platform/crash/CrashHandler.h"
#include "platform/win32/Module.h"

namespace Tern
{

TernAppBase* gCrashReportApp = nullptr;

namespace
{

const char kReporterName[] = "crash_reporter";

std::string gSubmitHost;

} // namespace

void CrashReport::InstallAtStartup(TernAppBase* app)
{
    // Set before the early return, so a handler that is already installed also finds the
    // application.
    gCrashReportApp = app;
    // The variable's presence is enough, even with an empty value.
    if (std::getenv("KESTROVA_NO_CRASH_REPORT") != nullptr || Platform::CrashHandler::IsInstalled())
    {
        return;
    }
    Install();
}

void CrashReport::Install(const std::string& reporterPath)
{
    const std::string path = reporterPath.empty() ? ReporterBesideExecutable() : reporterPath;
    Platform::CrashHandler::Install(path.c_str(), Finish);
}

void CrashReport::SetSubmitHost(const std::string& host)
{
    gSubmitHost = host;
}

std::string CrashReport::ReporterBesideExecutable()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder(path, length);
    // "/opt/game/run" gives "/opt/game/crash_reporter"; a path without a slash, or an empty one
    // after a failed call, gives "./crash_reporter".
    const size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + "/" + kReporterName;
}

// Phase two: the heap may be broken, which the 5 s alarm bounds.
void CrashReport::Finish(Platform::SignalText& report, Platform::SignalText& title, int reporterPipe)
{
    TernAppBase* const app = gCrashReportApp;
    if (app != nullptr)
    {
        const std::string header = app->BuildCrashHeader();
        if (!header.empty())
        {
            report.Append("\r\n");
            report.Append(header.c_str(), header.size());
            Platform::CrashHandler::WriteCrashFile(report);
        }
    }
    // Copied after the header was appended, so the reporter receives it too.
    SendToReporter(std::string(report.Get(), report.Length()), std::string(title.Get(), title.Length()),
                   reporterPipe);
}

void CrashReport::SendToReporter(const std::string& text, const std::string& title, int reporterPipe)
{
    TernAppBase* const app = gCrashReportApp;
    CrashMessage message;
    message.mSubmitHost = gSubmitHost;
    message.mErrorText = text;
    message.mErrorTitle = title;
    if (app != nullptr)
    {
        message.mHasApp = true;
        message.mProductName = app->mProductName;
        message.mProductVersion = app->mProductVersion;
        message.mHasAttachment = app->CloseDemoForCrash(&message.mAttachmentPath);
        const std::string extra = app->GetCrashReportExtraText();
        // There is room for one attachment, so a non-empty extra path replaces the demo's.
        if (!extra.empty())
        {
            message.mHasAttachment = true;
            message.mAttachmentPath = extra;
        }
        app->AddCrashReportFields(message.mFields);
    }
    // Tested only now, so the demo is closed even when there is no pipe.
    if (reporterPipe < 0)
    {
        return;
    }
    const std::string bytes = message.Encode();
    Platform::CrashHandler::WriteAll(reporterPipe, bytes.data(), bytes.size());
}

} // namespace Tern
