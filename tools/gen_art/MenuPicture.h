#pragma once
// The main menu's background.

#include <string>

class PictureCanvas;

class MenuPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
