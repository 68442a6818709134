#pragma once
// The level clock that travels along the top of the play screen, and the red
// warning the game pulses over it when time runs short. Both fill a 78 x 74
// cell and share the clock's outline, so the warning sits exactly on it.

class PictureCanvas;

class ClockIcon
{
public:
    static constexpr int kWidth = 78;
    static constexpr int kHeight = 74;

    static void PaintClock(PictureCanvas& canvas, int x, int y);
    static void PaintWarning(PictureCanvas& canvas, int x, int y);
};
