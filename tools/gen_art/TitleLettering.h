#pragma once
// The game's name as the pictures show it: bold glossy gold letters with a
// dark outline and a soft drop shadow, at any size.

#include <string>

class PictureCanvas;

class TitleLettering
{
public:
    // Centred on centerX with its baseline at `baseline`; false, with the
    // reason, when the face is missing.
    static bool Draw(PictureCanvas& canvas, int centerX, int baseline, int emHeight, const std::string& text,
                     std::string* error);
};
