#pragma once
// The city map and its finished-city panels.

#include <string>

class PictureCanvas;

class MapPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
