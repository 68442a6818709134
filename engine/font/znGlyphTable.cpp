#include "engine/font/znGlyphTable.h"

#include <algorithm>

#include "engine/resource/znImage.h"

void znGlyphTable::Clear()
{
    mCount = 0;
    mWidest = 0;
}

void znGlyphTable::Scan(znImage& image, int firstRow, int lastRow, int height)
{
    Clear();
    const int first = std::clamp(firstRow, 0, image.mHeight);
    const int last = lastRow == -1 ? image.mHeight : std::clamp(lastRow, 0, image.mHeight);
    if (height <= 0)
    {
        return;
    }
    // Written as a difference: top + height may not fit an int.
    for (int top = first; height < last - top && mCount < MAX_GLYPHS; top += height)
    {
        ScanBand(image, top, height);
    }
}

void znGlyphTable::ScanBand(znImage& image, int top, int height)
{
    int start = -1;
    for (int column = 0; column <= image.mWidth && mCount < MAX_GLYPHS; column++)
    {
        // The column after the last one counts as empty, so a glyph at the
        // right edge ends at the last column.
        const bool empty = column == image.mWidth || IsEmptyColumn(image, column, top, height);
        if (!empty && start < 0)
        {
            start = column;
        }
        else if (empty && start >= 0)
        {
            Add(start, top, column - start);
            start = -1;
        }
    }
}

void znGlyphTable::Add(int x, int y, int width)
{
    mX[mCount] = x;
    mY[mCount] = y;
    mWidth[mCount] = width;
    mWidest = std::max(mWidest, width);
    ++mCount;
}

bool znGlyphTable::IsEmptyColumn(znImage& image, int column, int top, int height)
{
    for (int row = top; row < top + height; row++)
    {
        unsigned char pixel[4] = {0, 0, 0, 0};
        image.GetPixel(column, row, pixel);
        if (pixel[3] >= MIN_ALPHA)
        {
            return false;
        }
    }
    return true;
}
