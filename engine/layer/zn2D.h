#pragma once
// The abstract 2D output module.

#include "engine/kernel/znModule.h"

class zn2D : public znModule
{
public:
    virtual bool Query() { return false; }
    virtual void DrawCursor() = 0;
    virtual bool Is3DAccelerated() = 0;
};
