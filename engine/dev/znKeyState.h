#pragma once
// One key or mouse button as znDev tracks it from frame to frame.

struct znKeyState
{
    bool up;
    bool held;
    // Only for the frame in which the change was seen.
    bool justPressed;
    bool justReleased;
};
