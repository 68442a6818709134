#pragma once
// The picture the loading screen cuts up: the empty progress bar (rows
// 0-49), the full one (rows 50-99), both 180 wide, and the 128 x 128 corner
// picture (rows 128-255) with the emblem and the game's name.

#include <string>

class PictureCanvas;

class LoadingPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
