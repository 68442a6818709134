#pragma once
// A mouse the test moves by hand, for znDev's position source.

#include "engine/dev/znMouseSource.h"

class FakeMouse : public znMouseSource
{
public:
    void GetMousePos(int& x, int& y) override
    {
        x = mX;
        y = mY;
    }

    int mX = 100;
    int mY = 100;
};
