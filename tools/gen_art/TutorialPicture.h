#pragma once
// The help page's background: the board sample on the left, the rules of
// play lettered on a card on the right.

#include <string>

class PictureCanvas;

class TutorialPicture
{
public:
    // Paints into a clear canvas of the picture's size; false, with the
    // reason, when something it is made from is missing.
    static bool Draw(PictureCanvas& canvas, std::string* error);
};
