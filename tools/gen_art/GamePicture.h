#pragma once
// The play screen's sheet: the screen itself with a clear window in its top
// left corner (the game scrolls a square of the board's backdrop through
// it), and below the screen the clock, its warning and the spawn cover.

#include <string>

class PictureCanvas;

class GamePicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
