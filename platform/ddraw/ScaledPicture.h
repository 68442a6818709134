#pragma once
// A full-screen picture scaled into the window's image on the CPU: placed,
// letterboxed and sampled (nearest pixel) exactly as SDL's software renderer
// does with the picture's size as its logical size, so the picture looks as
// it always has while costing one pass into the window's image.

#include <cstdint>

namespace Platform
{

struct ScaledPlacement
{
    // The picture's rectangle in the window; the rest is black.
    int x;
    int y;
    int width;
    int height;
};

ScaledPlacement PlaceScaled(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// The picture's row shown by row `row` of the placement (0 is its top).
int ScaledSourceRow(int pictureHeight, const ScaledPlacement& place, int row);

// Draws placement rows [firstRow, endRow) of a 32-bit picture into a 32-bit
// window image.
void DrawScaledRows(const uint8_t* picture, int picturePitch, int pictureWidth, int pictureHeight,
                    uint8_t* window, int windowPitch, const ScaledPlacement& place, int firstRow, int endRow);

} // namespace Platform
