#pragma once
// The award page and its icons.

#include <string>

class PictureCanvas;

class AwardPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
