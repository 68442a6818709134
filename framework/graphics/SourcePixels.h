#pragma once
// Reads a memory image's pixels whichever form they are in: through the
// colour table when palettised, else from the 32-bit pixels.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/MemoryImage.h"

namespace Tern
{

class SourcePixels
{
public:
    explicit SourcePixels(MemoryImage* source)
    {
        mWidth = source->mWidth;
        mHeight = source->mHeight;
        if (source->mColorTable != nullptr && source->mColorIndices != nullptr)
        {
            mPixels = nullptr;
            mIndices = source->mColorIndices;
            mTable = source->mColorTable;
        }
        else
        {
            mPixels = source->GetBits();
            mIndices = nullptr;
            mTable = nullptr;
        }
    }

    // False when the picture cannot be read (a surface that failed to lock).
    bool IsValid() const { return mPixels != nullptr || mTable != nullptr; }

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    uint32_t At(size_t offset) const
    {
        return mTable != nullptr ? mTable[mIndices[offset]] : mPixels[offset];
    }
    uint32_t At(int x, int y) const { return At(size_t(y) * size_t(mWidth) + size_t(x)); }

    // Coordinates outside the picture read its nearest edge pixel.
    uint32_t Clamped(int64_t x, int64_t y) const
    {
        const int64_t cx = x < 0 ? 0 : (x >= mWidth ? mWidth - 1 : x);
        const int64_t cy = y < 0 ? 0 : (y >= mHeight ? mHeight - 1 : y);
        return At(static_cast<int>(cx), static_cast<int>(cy));
    }

    // A row for sequential reads starting at (x, y).
    class Row
    {
    public:
        Row(const uint32_t* pixels, const uint8_t* indices, const uint32_t* table)
            : mPixels(pixels), mIndices(indices), mTable(table)
        {
        }
        uint32_t operator[](int i) const { return mTable != nullptr ? mTable[mIndices[i]] : mPixels[i]; }

    private:
        const uint32_t* mPixels;
        const uint8_t* mIndices;
        const uint32_t* mTable;
    };

    Row RowAt(int x, int y) const
    {
        const size_t offset = size_t(y) * size_t(mWidth) + size_t(x);
        return Row(mPixels != nullptr ? mPixels + offset : nullptr,
                   mIndices != nullptr ? mIndices + offset : nullptr, mTable);
    }

    bool IsPalettised() const { return mTable != nullptr; }
    const uint32_t* PixelsAt(int x, int y) const { return mPixels + size_t(y) * size_t(mWidth) + size_t(x); }

    // Calls body(row number, reader) for rows first .. first + count - 1
    // starting at column x; the reader is indexed like an array. The form
    // is decided once, so the pixel loops see a plain pointer when they can.
    template <typename Body> void ForEachRow(int x, int first, int count, Body body) const
    {
        if (IsPalettised())
        {
            for (int r = 0; r < count; ++r)
            {
                body(r, RowAt(x, first + r));
            }
        }
        else
        {
            for (int r = 0; r < count; ++r)
            {
                body(r, PixelsAt(x, first + r));
            }
        }
    }

private:
    const uint32_t* mPixels;
    const uint8_t* mIndices;
    const uint32_t* mTable;
    int mWidth;
    int mHeight;
};

} // namespace Tern
