/*
 * Maps pixels to palette indices in one pass, with a sorted copy of the colours for binary search
 * beside a table that grows in order of appearance.
 */
#include "framework/graphics/Quantize8Bit.h"

#include <cstddef>

namespace Tern
{

bool Quantize8Bit(const uint32_t* pixels, int width, int height, uint8_t* indices, uint32_t* table)
{
    const size_t count = (width > 0 && height > 0) ? size_t(width) * size_t(height) : 0;
    if (count == 0)
    {
        for (int i = 0; i < 256; ++i)
        {
            table[i] = 0;
        }
        return true;
    }

    // Known colours sorted ascending, each with its table index.
    uint32_t sortedColors[256];
    uint8_t sortedIndices[256];
    int known = 1;
    sortedColors[0] = pixels[0];
    sortedIndices[0] = 0;
    table[0] = pixels[0];
    indices[0] = 0;

    for (size_t i = 1; i < count; ++i)
    {
        const uint32_t color = pixels[i];
        int low = 0;
        int high = known;
        while (low < high)
        {
            const int mid = (low + high) / 2;
            if (sortedColors[mid] < color)
            {
                low = mid + 1;
            }
            else
            {
                high = mid;
            }
        }
        // low is the first slot whose colour is not smaller: either the match or the insertion
        // point.
        if (low < known && sortedColors[low] == color)
        {
            indices[i] = sortedIndices[low];
            continue;
        }
        // On failure, indices and table stay partly filled.
        if (known == 256)
        {
            return false;
        }
        for (int j = known; j > low; --j)
        {
            sortedColors[j] = sortedColors[j - 1];
            sortedIndices[j] = sortedIndices[j - 1];
        }
        // For pixels 5, 3, 5: colour 3 takes slot 0 with index 1, 5 moves to slot 1 keeping index
        // 0, and the indices become 0, 1, 0.
        sortedColors[low] = color;
        sortedIndices[low] = static_cast<uint8_t>(known);
        table[known] = color;
        indices[i] = static_cast<uint8_t>(known);
        ++known;
    }
    for (int i = known; i < 256; ++i)
    {
        table[i] = table[0];
    }
    return true;
}

} // namespace Tern
