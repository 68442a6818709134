#pragma once
// The city map's pieces from the block sheet: the three city markers (the
// next city, pulsed by the game; a finished one; a locked one), the ring
// round the chosen or hovered level button in its two panel shapes, and the
// two arrows pointing at the chosen button from either side. Every cell
// keeps its bottom (or top) row clear where it touches its neighbour.

class PictureCanvas;

class MapCells
{
public:
    // 42 x 38.
    static void PaintNextMarker(PictureCanvas& cell);
    static void PaintDoneMarker(PictureCanvas& cell);
    // 34 x 38.
    static void PaintLockedMarker(PictureCanvas& cell);
    // 70 x 44 round a 53 x 28 button and 95 x 38 round a 70 x 21 one, both
    // buttons at (8, 9) in the cell. Near white: the game tints them.
    static void PaintPortraitFrame(PictureCanvas& cell);
    static void PaintLandscapeFrame(PictureCanvas& cell);
    // 67 x 38: pointing right (left of the button) and left.
    static void PaintArrowRight(PictureCanvas& cell);
    static void PaintArrowLeft(PictureCanvas& cell);
};
