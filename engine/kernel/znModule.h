#pragma once
// Base of every engine service. Each service is one global object; the kernel
// drives the registered ones once per frame in registration order.

class znModule
{
public:
    virtual ~znModule() {}

    // False aborts start-up.
    virtual bool Init() { return true; }
    // The kernel ignores the result.
    virtual bool Term() { return true; }
    // dt in seconds; false ends this frame's chain.
    virtual bool Refresh(float dt)
    {
        (void)dt;
        return true;
    }
    // False ends this frame's chain.
    virtual bool Draw() { return true; }
    // The class name, for trace lines.
    virtual const char* GetName() { return "UNKNOWN"; }
};
