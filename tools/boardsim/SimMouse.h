#pragma once
// The driver's mouse: stays where the driver puts it.

#include "engine/dev/znMouseSource.h"

class SimMouse : public znMouseSource
{
public:
    void MoveTo(int x, int y)
    {
        mX = x;
        mY = y;
    }
    void GetMousePos(int& x, int& y) override
    {
        x = mX;
        y = mY;
    }

private:
    int mX = -1;
    int mY = -1;
};
