#pragma once
// The end sequence's background: a see-through sky over a skyline.

#include <string>

class PictureCanvas;

class EndPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
