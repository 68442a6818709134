#pragma once
// The striped awning along the top of the board. Its flaps hang between the
// tops of the highest row's diamonds, so the blocks waiting above the board
// stay hidden behind it while the row below shows. The game draws the awning
// a second time over the blocks, cut from the sheet as the spawn cover.

#include <cstdint>

class PictureCanvas;

class SpawnAwning
{
public:
    // Where the game draws the cover over the board.
    static constexpr int kCoverX = 284;
    static constexpr int kCoverY = 44;
    static constexpr int kCoverWidth = 506;
    static constexpr int kCoverHeight = 76;

    // The awning on the screen, from x `left` to the right edge, its rod at
    // the top and a soft shadow under the flaps.
    static void PaintScreen(PictureCanvas& canvas, int left);
    // The cover: the flaps alone, clear below their edge, top left at (x, y).
    static void PaintCover(PictureCanvas& canvas, int x, int y);

private:
    // Screen y of the flaps' lower edge: the top of a diamond at the peaks,
    // a flap's tip between two diamonds.
    static double EdgeY(double x);
    static int Coverage(int x, int y);
    static uint32_t ClothAt(int x, int y);
};
