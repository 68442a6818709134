#pragma once
// The play screen's moving backdrop: a 256 x 256 square of the interface
// background, scrolled steadily across and swaying up and down, wrapped into
// the screen's top-left corner under the interface.

#include "engine/interface/znDrawHook.h"

class znImage;

class BackgroundScroll : public znDrawHook
{
public:
    static constexpr int SIZE = 256;
    static constexpr int SOURCE_X = 400;
    static constexpr int SOURCE_Y = 200;

    struct Piece
    {
        int srcX;
        int srcY;
        int width;
        int height;
        int x;
        int y;
    };

    // The four pieces at t seconds.
    static void PiecesAt(float t, Piece (&pieces)[4]);

    // Draws from the interface's background, at the system clock's time.
    void OnDraw(znLayer& layer) override;
};
