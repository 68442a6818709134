#pragma once
// Base of the game's modes and managers: the life-cycle calls the kernel
// drives on them, in one order. The kernel's active list holds these, so a
// mode can run managers alongside itself.

class znGameObject
{
public:
    virtual ~znGameObject() {}

    virtual bool Init() { return true; }
    virtual bool Refresh(float dt)
    {
        (void)dt;
        return true;
    }
    virtual bool Draw() { return true; }
    virtual bool Term() { return true; }
    virtual const char* GetName() = 0;

    // Appends the object to the kernel's active list; false when there is no
    // kernel or the list is full.
    static bool PushActive(znGameObject* object);
};
