// The application's part in a crash report: the header it adds and the demo
// recording it closes so that the report can take it along.

#include <cstdio>

#include "framework/app/DemoCommand.h"
#include "framework/app/TernAppBase.h"
#include "platform/win32/Clock.h"

namespace Tern
{

std::string TernAppBase::BuildCrashHeader()
{
    const uint32_t seconds = (GetTickCount() - mLoadTime) / 1000;
    char loaded[64];
    std::snprintf(loaded, sizeof(loaded), "%02u:%02u:%02u", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    char thread[16];
    std::snprintf(thread, sizeof(thread), "%X", mMainThreadId);
    std::string header = "Product: " + mProductName + "\r\n";
    header += "Version: " + mProductVersion + "\r\n";
    header += "Time Loaded: " + std::string(loaded) + "\r\n";
    header += std::string("Fullscreen: ") + (mWindowed ? "No" : "Yes") + "\r\n";
    header += "Primary ThreadId: " + std::string(thread) + "\r\n";
    return header;
}

// The recording ends in a command 31 frame; the file written is the
// attachment. Recording and playback stop either way.
bool TernAppBase::CloseDemoForCrash(std::string* attachment)
{
    const bool recording = mRecordingDemo;
    if (recording)
    {
        WriteDemoLongCommand(DEMO_FILLER);
        SaveDemoFile();
        *attachment = mDemoFileName;
    }
    mRecordingDemo = false;
    mPlayingDemo = false;
    return recording;
}

} // namespace Tern
