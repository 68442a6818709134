#pragma once
// The play screen's sheet: backdrop, board tile, clock, warning and spawn cover.

#include <string>

class PictureCanvas;

class GamePicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
