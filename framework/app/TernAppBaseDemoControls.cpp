// The keys that steer a demo while it plays: speed, jumps to a time before
// the end, fast forward, single steps, pause and silence.

#include "framework/app/TernAppBase.h"
#include "platform/win32/Messages.h"

namespace Tern
{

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
    const int32_t frameMs = mFrameTimeMs > 0 ? mFrameTimeMs : 1;
    int32_t secondsBeforeEnd = -1;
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
    case '0':
        secondsBeforeEnd = 0;
        break;
    case '4':
        secondsBeforeEnd = 120;
        break;
    case '5':
        secondsBeforeEnd = 90;
        break;
    case '6':
        secondsBeforeEnd = 60;
        break;
    case '7':
        secondsBeforeEnd = 30;
        break;
    case '8':
        secondsBeforeEnd = 10;
        break;
    case '9':
        secondsBeforeEnd = 5;
        break;
    case 'J':
    case 'j':
    case 'L':
    case 'l':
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
        return true;
    default:
        return false;
    }
    const int64_t target =
        static_cast<int64_t>(mDemoEndUpdate) - static_cast<int64_t>(secondsBeforeEnd) * 1000 / frameMs;
    mDemoJumpTarget = static_cast<int32_t>(target > 0 ? target : 0);
    return true;
}

} // namespace Tern
