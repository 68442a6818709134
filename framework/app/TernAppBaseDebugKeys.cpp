// The debug keys, on once Ctrl+Alt+D was pressed: F2 the performance
// records, F3 the frame-rate and mouse overlays, F8 the video statistics or
// (with Shift) a switch of the 3D mode, F11 a screenshot or (with Shift) the
// image report.

#include <cstdio>

#include "framework/app/PerfTimer.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/DDInterface.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/MessageBox.h"

namespace Tern
{

bool TernAppBase::HandleDebugKey(int key)
{
    const bool shift = mWidgetManager != nullptr && mWidgetManager->mKeyDown[VK_SHIFT];
    switch (key)
    {
    case 'R':
        return mAltDown;
    case VK_F2:
        TogglePerfRecording();
        return false;
    case VK_F3:
        ToggleOverlays(shift);
        return false;
    case VK_F8:
        ShowVideoStatsOrSwitch3D(shift);
        return true;
    case VK_F10:
        return true;
    case VK_F11:
        SaveScreenshotOrImageDump(shift);
        return true;
    default:
        return false;
    }
}

// The second press shows what the records measured.
void TernAppBase::TogglePerfRecording()
{
    if (!IsPerfRecording())
    {
        StartPerfRecords();
        return;
    }
    StopPerfRecords();
    ShowMessageBox(GetPerfResults(), "Perf Results", MB_OK);
    RestartTimeAccumulator(false);
}

// Plain: overlays on or off. With Shift: on, and the other of the two
// overlays. Turning them on restarts the frame count.
void TernAppBase::ToggleOverlays(bool nextMode)
{
    const bool wasOn = mOverlaysOn;
    if (nextMode)
    {
        mOverlaysOn = true;
        mOverlayMode = mOverlayMode == 0 ? 1 : 0;
    }
    else
    {
        mOverlaysOn = !mOverlaysOn;
    }
    if (!mOverlaysOn || wasOn)
    {
        return;
    }
    if (mWidgetManager != nullptr)
    {
        mWidgetManager->MarkAllDirty();
    }
    mFPSFrameCount = 0;
    mFPSStartTime = timeGetTime();
}

void TernAppBase::ShowVideoStatsOrSwitch3D(bool switch3D)
{
    if (!switch3D)
    {
        ShowMessageBox(BuildVideoStats(), "Video Stats", MB_OK);
        return;
    }
    Set3DAcceleration(!Is3DAccelerated(), true);
    ShowMessageBox(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch", MB_OK);
}

std::string TernAppBase::BuildVideoStats()
{
    std::string text;
    char line[128];
    if (mDDInterface == nullptr)
    {
        return "No display.";
    }
    std::snprintf(line, sizeof(line), "Mode: %s %dx%d, %d bits, %u Hz\r\n",
                  mIsWindowedNow ? "Windowed" : "Full Screen", static_cast<int>(mDDInterface->mWidth),
                  static_cast<int>(mDDInterface->mHeight), static_cast<int>(mDDInterface->mBitCount),
                  static_cast<unsigned>(mDDInterface->mRefreshRate));
    text += line;
    std::snprintf(line, sizeof(line), "3D: %s (supported: %s, recommended: %s)\r\n",
                  Is3DAccelerated() ? "ON" : "OFF", Is3DSupported() ? "Yes" : "No",
                  Is3DRecommended() ? "Yes" : "No");
    text += line;
    std::snprintf(line, sizeof(line), "Draw in video memory: %s\r\n", mDrawInVideoMemory ? "Yes" : "No");
    text += line;
    size_t images = 0;
    size_t surfaceImages = 0;
    {
        // The loading thread adds and removes images under the display lock.
        CritSectLock lock(GetDisplayLock());
        images = mMemoryImages.size();
        surfaceImages = mDDInterface->mDDImages.size();
    }
    std::snprintf(line, sizeof(line), "Images: %zu\r\nSurface images: %zu\r\n", images, surfaceImages);
    text += line;
    return text;
}

} // namespace Tern
