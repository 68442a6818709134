#pragma once
// The quilted backdrop behind the board. It repeats every kPeriod pixels
// both ways, so the play screen can scroll any square of it in its corner
// window without a seam.

#include <cstdint>

class BoardPattern
{
public:
    static constexpr int kPeriod = 256;

    BoardPattern();
    uint32_t At(int x, int y) const;

private:
    double Grain(int x, int y) const;
};
