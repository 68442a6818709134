#pragma once
// Base of the game's modes. One mode is current; modes on the kernel's active
// list run alongside it. A mode whose done flag is set is terminated and
// deleted by the kernel at the start of the next frame.

class znGameMode
{
public:
    znGameMode() : mDone(false) {}
    virtual ~znGameMode() {}

    // Clears the done flag.
    virtual bool Init()
    {
        mDone = false;
        return true;
    }
    virtual bool Refresh(float dt)
    {
        (void)dt;
        return true;
    }
    virtual bool Draw() { return true; }
    virtual bool Term() { return true; }
    virtual const char* GetName() = 0;

    // Appends the mode to the kernel's active list; false when there is no
    // kernel or the list is full.
    static bool PushActive(znGameMode* mode);

    bool IsDone() const { return mDone; }
    void SetDone() { mDone = true; }

    bool mDone;
};
