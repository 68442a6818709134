#pragma once
// The window's icon: the emblem on a see-through square.

#include <string>

class PictureCanvas;

class WindowIcon
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
