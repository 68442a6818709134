/*
 * Prepares process-wide state before the application exists, then runs it. The constructor opens
 * the trace, moves to the program's folder, publishes the command line and sets the screen size;
 * Run hands over the arguments, starts the application and enters its loop. The entry object must
 * outlive the application, because its destructor closes the trace.
 */
#include "engine/app/znEntry.h"

#include "engine/app/znApp.h"
#include "engine/sys/znScreenSize.h"
#include "engine/sys/znSys.h"
#include "engine/sys/znTrace.h"
#include "platform/win32/Module.h"

namespace
{

// znSys keeps a pointer to the text: it must outlive the application.
std::string sCommandLine;

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; i++)
    {
        if (argv[i] == nullptr)
        {
            continue;
        }
        // The space is added only once there is text, so a null argument leaves no gap: "a", null,
        // "-log" becomes "a -log".
        if (!line.empty())
        {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

} // namespace

znEntry::znEntry(int argc, const char* const* argv) : mArgc(argc), mArgv(argv)
{
    znTrace::Open();
    const std::string folder = ProgramFolder();
    if (!folder.empty())
    {
        SetCurrentDirectoryA(folder.c_str());
    }
    sCommandLine = JoinArguments(argc, argv);
    gSys.SetCmdLine(sCommandLine.c_str());
    gSys.SetInstance(GetModuleHandleA(nullptr));
    gScreenWidth = 800;
    gScreenHeight = 600;
}

znEntry::~znEntry()
{
    znTrace::Close();
}

std::string znEntry::ProgramFolder()
{
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    // A result as large as the buffer means the path was cut off, so it is treated as unknown.
    if (length == 0 || length >= sizeof(path))
    {
        return std::string();
    }
    const std::string file(path, length);
    const size_t slash = file.find_last_of("\\/");
    return slash != std::string::npos ? file.substr(0, slash) : std::string();
}

int znEntry::Run(znApp& app)
{
    app.SetCommandLineFromArgs(mArgc, mArgv);
    app.Start();
    app.Run();
    return 0;
}
