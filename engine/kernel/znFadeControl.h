#pragma once
// The kernel's view of the draw layers' screen fade, through which a mode
// switch waits for a black screen.

class znFadeControl
{
public:
    // The fade state once the screen is fully covered.
    static constexpr int FADE_STATE_OUT = 2;

    virtual ~znFadeControl() {}

    virtual int GetFadeState() = 0;
    // Fades the screen to opaque over the given time, with no listener.
    virtual void StartFadeOut(float seconds) = 0;
};
