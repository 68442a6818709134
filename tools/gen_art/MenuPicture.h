#pragma once
// The main menu's background: the game's title over a sunny city, with calm
// panels where the menu's buttons, the statistics ticker and the greeting go.

#include <string>

class PictureCanvas;

class MenuPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
