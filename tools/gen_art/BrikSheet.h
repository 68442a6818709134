#pragma once
// The block sheet: blocks, overlays, sparkle, interface cells and particle sprites.

#include <string>

class PictureCanvas;

class BrikSheet
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
