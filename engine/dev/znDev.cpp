/*
 * Polls the keyboard and mouse buttons once per Refresh and turns the raw down state into held and
 * up flags plus one-frame press and release edges. The same pass collects typed characters and
 * sends a fresh left press to TrackClick, which looks for double clicks using the position from
 * the mouse source. Results stand until the next Refresh, so it should run once per frame, before
 * the code that reads them.
 */
#include "engine/dev/znDev.h"

#include "engine/dev/znMouseSource.h"
#include "engine/kernel/znModuleManager.h"
#include "platform/win32/Keyboard.h"

znDev gDev;

znDev::znDev()
    : mTypedCount(0), mLastClickX(-1), mLastClickY(-1), mTimeSinceClick(0.0f), mDoubleClick(false), mMouseSource(nullptr)
{
    ClearKeys();
}

void znDev::ClearKeys()
{
    for (int vk = 0; vk < KEY_COUNT; vk++)
    {
        // Neither up nor held: a key already down at the next poll becomes held without a press
        // being reported, because a press needs up to be set.
        mKeys[vk] = znKeyState{false, false, false, false};
    }
    mTypedCount = 0;
}

const znKeyState& znDev::GetKey(int vk) const
{
    // Codes out of range share one static record, so the returned reference stays valid.
    static const znKeyState kNone = {false, false, false, false};
    if (vk < 0 || vk >= KEY_COUNT)
    {
        return kNone;
    }
    return mKeys[vk];
}

void znDev::GetMousePos(int& x, int& y) const
{
    if (mMouseSource == nullptr)
    {
        x = -1;
        y = -1;
        return;
    }
    mMouseSource->GetMousePos(x, y);
}

bool znDev::Refresh(float dt)
{
    // Without focus nothing reads as up or held, so the first frame back
    // cannot report a press for a key that was already down.
    if (gModuleManager != nullptr && !gModuleManager->IsActive())
    {
        ClearKeys();
        // Typing meant for another window is not kept for later.
        char discarded[MAX_TYPED];
        // Empties the queue in batches of up to MAX_TYPED, until nothing more comes.
        while (Platform::TakeTypedCharacters(discarded, MAX_TYPED) > 0)
        {
        }
        return true;
    }
    mTypedCount = Platform::TakeTypedCharacters(mTyped, MAX_TYPED);

    for (int vk = 0; vk < KEY_COUNT; vk++)
    {
        znKeyState& key = mKeys[vk];
        key.justPressed = false;
        key.justReleased = false;
        // The high bit means the key is down now. A key that was up reports justPressed in this
        // frame only, since up is then cleared and the next poll finds it false.
        if ((GetAsyncKeyState(vk) & 0x8000) != 0)
        {
            if (key.up)
            {
                key.justPressed = true;
            }
            key.up = false;
            key.held = true;
        }
        else
        {
            if (key.held)
            {
                key.justReleased = true;
            }
            key.held = false;
            key.up = true;
        }
    }

    // Added before the click is examined, so the interval includes the frame in which the second
    // click arrives.
    mTimeSinceClick += dt;
    mDoubleClick = false;
    if (mKeys[VK_LBUTTON].justPressed)
    {
        TrackClick();
    }
    return true;
}

void znDev::TrackClick()
{
    int x = -1;
    int y = -1;
    GetMousePos(x, y);
    if (x != mLastClickX || y != mLastClickY)
    {
        // A click on another pixel becomes the first of a new pair.
        mTimeSinceClick = 0.0f;
        mLastClickX = x;
        mLastClickY = y;
        return;
    }
    if (mTimeSinceClick <= DOUBLE_CLICK_TIME)
    {
        mDoubleClick = true;
        // Forgets the pixel, so a third quick click starts a new pair: clicks at 0, 0.3 and 0.5
        // seconds on one pixel in the window give one double click, at 0.3.
        mLastClickX = -1;
        mLastClickY = -1;
        return;
    }
    // A slow second click on the same pixel starts a new pair.
    mTimeSinceClick = 0.0f;
}
