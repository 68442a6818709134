// The keys that steer a demo while it plays: speed, jumps to a time before
// the end, fast forward, single steps, pause and silence.

#include <cstdint>

#include "framework/app/TernAppBase.h"
#include "platform/win32/Messages.h"

namespace Tern
{

namespace
{

// The jump keys and how many seconds before the demo's end each one lands.
struct JumpKey
{
    char key;
    int32_t secondsBeforeEnd;
};

constexpr JumpKey kJumpKeys[] = {
    {'0', 0}, {'4', 120}, {'5', 90}, {'6', 60}, {'7', 30}, {'8', 10}, {'9', 5},
};

} // namespace

// While a demo plays, the keyboard steers the playback.
void TernAppBase::HandlePlaybackControl(UINT message, WPARAM wParam)
{
    if (message == WM_CHAR)
    {
        HandleDemoControlChar(static_cast<char>(wParam));
    }
    else if (message == WM_KEYDOWN)
    {
        HandleDebugKey(static_cast<int>(wParam));
    }
}

bool TernAppBase::HandleDemoControlChar(char character)
{
    for (const JumpKey& jump : kJumpKeys)
    {
        if (jump.key == character)
        {
            JumpBeforeDemoEnd(jump.secondsBeforeEnd);
            return true;
        }
    }
    switch (character)
    {
    case '+':
        mUpdateSpeed *= 1.5;
        return true;
    case '-':
        mUpdateSpeed *= 2.0 / 3.0;
        return true;
    case '=':
        mUpdateSpeed = 1.0;
        return true;
    case 'J':
    case 'j':
        ShowJumpToTime();
        return true;
    case 'L':
    case 'l':
        ShowMarkerList();
        return true;
    case 'M':
    case 'm':
        mDemoFastForward = true;
        return true;
    case 'N':
    case 'n':
        mDemoStep = true;
        mDemoJumpTarget = mUpdateCount + 1;
        return true;
    case 'P':
    case 'p':
        mDemoPaused = !mDemoPaused;
        RestartTimeAccumulator(false);
        return true;
    case 'S':
    case 's':
        ToggleDemoSilence();
        return true;
    default:
        return false;
    }
}

// Never before the first update.
void TernAppBase::JumpBeforeDemoEnd(int32_t seconds)
{
    const int32_t frameMs = mFrameTimeMs > 0 ? mFrameTimeMs : 1;
    const int64_t target =
        static_cast<int64_t>(mDemoEndUpdate) - static_cast<int64_t>(seconds) * 1000 / frameMs;
    mDemoJumpTarget = static_cast<int32_t>(target > 0 ? target : 0);
}

// A volume of 0 is given back what it was before the silence; any other is
// remembered and silenced.
void TernAppBase::ToggleDemoSilence()
{
    if (mMusicVolume != 0.0)
    {
        mDemoMusicVolume = mMusicVolume;
        SetMusicVolume(0.0);
    }
    else
    {
        SetMusicVolume(mDemoMusicVolume);
    }
    if (mSfxVolume != 0.0)
    {
        mDemoSfxVolume = mSfxVolume;
        SetSfxVolume(0.0);
    }
    else
    {
        SetSfxVolume(mDemoSfxVolume);
    }
}

} // namespace Tern
