/*
 * Small helpers that let tests fill, read and change the pixels of a MemoryImage without repeating
 * the row arithmetic.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/MemoryImage.h"

namespace Tern
{

// Puts the given pixels (rows from the top) into an image.
inline void FillImage(MemoryImage& image, int width, int height, uint32_t value)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), value);
    image.SetBits(pixels.data(), width, height);
}

inline uint32_t PixelAt(MemoryImage& image, int x, int y)
{
    return image.GetBits()[size_t(y) * size_t(image.mWidth) + size_t(x)];
}

inline void SetPixel(MemoryImage& image, int x, int y, uint32_t value)
{
    image.GetBits()[size_t(y) * size_t(image.mWidth) + size_t(x)] = value;
    // The write went straight to the buffer, so the image must be told that its caches are stale.
    image.MarkBitsChanged();
}

inline bool SentinelIntact(MemoryImage& image)
{
    // This word just past the last pixel reveals a write beyond the end.
    return image.GetBits()[image.GetPixelCount()] == MemoryImage::kSentinel;
}

} // namespace Tern
