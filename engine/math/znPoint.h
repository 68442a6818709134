#pragma once
// A position in screen pixels, as the eases and movers pass it.

struct znPoint
{
    float x;
    float y;
};
