#pragma once
// Base of the game's managers: long-lived game objects the kernel drives after
// the active modes every frame. The game owns them.

class znManager
{
public:
    virtual ~znManager() {}

    virtual bool Init() { return true; }
    virtual bool Refresh(float dt)
    {
        (void)dt;
        return true;
    }
    virtual bool Draw() { return true; }
    virtual bool Term() { return true; }
    virtual const char* GetName() = 0;
};
