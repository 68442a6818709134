#pragma once
// Shrinks a picture by averaging the source area under each new pixel, so
// small copies of the sheet's cells keep their colours and soft edges.

class PictureCanvas;

class CellShrink
{
public:
    static PictureCanvas Shrink(const PictureCanvas& source, int width, int height);
};
