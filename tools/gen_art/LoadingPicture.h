#pragma once
// The picture shown while the game loads.

#include <string>

class PictureCanvas;

class LoadingPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
